// The program's built-in raw-data resources (the services table), looked up
// by name without regard to letter case. The table is generated at build
// time (tools/gen_services_table.cpp).
//
//   QByteArray ini = LerRecursoInterno(QStringLiteral("FisNFeServicos"));
#pragma once

#include <QByteArray>
#include <QString>

struct TRecursoInterno {
    const char *Nome;
    const char *Dados;
    unsigned long Tamanho;
};

// Defined by the generated resource file.
extern const TRecursoInterno kRecursosInternos[];
extern const int kNumRecursosInternos;

bool ExisteRecursoInterno(const QString &nome);
// The resource's bytes; EFisDFeException "Recurso \"<nome>\" não encontrado"
// when there is none of that name.
QByteArray LerRecursoInterno(const QString &nome);
