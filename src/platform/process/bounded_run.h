// Running a helper program on an untrusted file and taking what it writes,
// within bounds: the file as its standard input (opened here, read-only),
// its standard output and error read apart, a time after which it is
// killed, and a size past which its output is refused and it is killed. The
// helper limits itself further (its memory, its files); whatever ends it,
// this process goes on.
//
//   Process::TLimites limites{30000, 64 << 20};
//   const Process::TSaidaLimitada r = Process::ExecutaLimitado("/opt/vnfiscor/vnFiscorXls", {}, "p.xls", limites);
//   if (r.Terminou() && r.codigo == 0) Ler(r.saida);
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Process {

struct TLimites {
    int tempoMs = 30000;          // killed after this long
    qint64 maxSaida = 64 << 20;   // bytes of standard output; more kills it
};

struct TSaidaLimitada {
    bool iniciou = false;         // false: missing or not executable, or the file could not be opened
    int erroInicio = 0;           // errno when it did not start
    int codigo = -1;              // exit code; 128 + the signal that ended it
    bool tempoEsgotado = false;   // killed at the time bound
    bool saidaExcedida = false;   // killed at the output bound
    QByteArray saida;             // standard output (up to maxSaida)
    QByteArray erros;             // standard error (its first 64 KB)

    // It ran to its own end (not killed here).
    bool Terminou() const { return iniciou && !tempoEsgotado && !saidaExcedida; }
};

TSaidaLimitada ExecutaLimitado(const QString &programa, const QStringList &argumentos, const QString &entrada,
                               const TLimites &limites);

} // namespace Process
