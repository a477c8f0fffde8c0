// The sales of a period that a fiscal file leaves out, and why: a file takes
// the NFC-e sent in the period in the situations it knows; one issued in the
// period and never sent, in contingency or sent outside the period is not in
// it. One line for "Lista de erros" each: number, issue date, situation and
// the reason.
//
//   VendasForaDoArquivo(con, ini, fim, {u"AUTORIZADA"_s, u"CANCELADA"_s})
//   // {"NFC-e 000000002 de 17/12/2026 (CONTIGENCIA) fora do arquivo: emitida em contingência, ainda não autorizada"}
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class TZConnection;

struct TVendaDoPeriodo {
    qint64 numero = 0;     // NUMERO_NF; 0 when none was given
    QDate emissao, envio;  // DATA_NF, DT_ENVIO (null or 1899-12-30 when not sent)
    QString situacao;      // STATUS_NF
};

// The line of a sale the file leaves out; none when the file takes it
// (sent between ini and fim in one of the situations).
std::optional<QString> VendaForaDoArquivo(const TVendaDoPeriodo &v, const QDate &ini, const QDate &fim,
                                          const QStringList &situacoes);

// Every NFC-e issued or sent between ini and fim (days) that the file leaves
// out, in the order they were issued.
QStringList VendasForaDoArquivo(TZConnection &con, const QDate &ini, const QDate &fim, const QStringList &situacoes);
