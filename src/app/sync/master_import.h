// Customers ("arqclic.dbf" into ARQCLIC) and products ("itens.dbf" into
// ITENS) taken from the legacy folder: each legacy row inserted, or written
// over the program's row of the same code, in one of two modes; the change
// stamps decide which rows the changes-only mode writes.
//
//   TImportacaoCadastro imp{kCadastroClientes, TModoImportacao::Alterados};
//   imp.carimboGravado = frmParametros->vDataHoraAltCli;   // "" on a first run
//   imp.Executa(dmConexao->conexFDB, dmConexao->adConexao, progresso);
//   // then NFCE_PARAM.DATA_HORA_CLI holds the run's start ("DD/MM/YYYY HH:MM:SS")
#pragma once

#include "fiscal/core/date_time.h"

#include <QString>

#include <span>

class TProgressoSync;
class TZConnection;

namespace dbf {
class DbfConnection;
}

// One mapped field: the same name on both sides; text fields are written as
// upper-case text ("" for an empty value), the others as the value read.
struct TCampoCadastro {
    const char16_t *nome;
    bool texto;
};

// What differs between the customer and the product import.
struct TCadastroLegado {
    QString tabelaLegado;              // "arqclic.dbf"
    QString tabela;                    // "ARQCLIC"
    std::span<const TCampoCadastro> campos; // the code first
    QString colunaCarimbo;             // NFCE_PARAM's stamp: "DATA_HORA_CLI"
    QString pergunta;                  // the question of the mode
    bool filtraGrupo;                  // products: only the chosen legacy group

    QString Chave() const { return QString::fromUtf16(campos.front().nome); }
};

extern const TCadastroLegado kCadastroClientes;
extern const TCadastroLegado kCadastroProdutos;

// The legacy rows' change stamp.
inline const QString kCarimboLegado = QStringLiteral("DataHoraAltInc");

enum class TModoImportacao {
    Todos,     // every legacy row is inserted or written over
    Alterados, // existing rows only when their stamp is later than the stored one
};

struct TImportacaoCadastro {
    const TCadastroLegado &cadastro;
    TModoImportacao modo;
    QString carimboGravado;   // the stored stamp as the parameters hold it
    QString grupo;            // the product group (empty: every group)
    TDateTime inicio = Now(); // the run's start: stamps legacy rows, then stored

    // With no stored stamp, first stamps every legacy row with the start
    // (an error of that is ignored). Reads the legacy rows (of the group),
    // then inserts or updates row by row; after the last row stores the
    // start as the stamp. Rows written before an error stay written; the
    // error is raised. Returns the rows written.
    int Executa(TZConnection &conexFDB, dbf::DbfConnection &legado, TProgressoSync &progresso) const;

    // Whether the changes-only mode writes an existing row with this legacy
    // stamp: always with no stored stamp, and when either stamp cannot be
    // read (each row decided afresh); otherwise when strictly later.
    bool Alterado(const QVariant &carimboLegado) const;
};

// The stored stamp of a register, read from the parameter row ("" without one).
QString fCarimboGravado(TZConnection &conexFDB, const TCadastroLegado &cadastro);
