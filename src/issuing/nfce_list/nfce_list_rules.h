// The NFC-e list's logic without its window: the search statement of the
// filters, the colour of a row by its status and the number field's
// rewriting; which status allows which action, and the two local actions
// on a stored sale (withdraw and reset to pending), are the roads' too
// (send/nfce_status_rules.h).
//
//   TFiltroNFCE f;  f.pIniGerada = "01/03/2021";  f.pFimGerada = "05/03/2021";
//   TZQuery q = PesquisaNFCE(con, f, QDate::currentDate());   // opened, highest CODIGO first
//   CorStatusNFCE("AUTORIZADA")->verde;                        // 220 (money green)
//   NumeroNotaDigitado("7");                                   // "000007"
#pragma once

#include "issuing/send/nfce_status_rules.h"

#include <QDate>
#include <QString>

#include <optional>

class TZConnection;
class TZQuery;

// The filter fields as typed; a date field holds "dd/mm/yyyy" or its empty mask.
struct TFiltroNFCE {
    QString codCliente, nomeCliente, nrNota;
    QString pIniGerada, pFimGerada, pIniEnviada, pFimEnviada;
    QString status;
};

// The rows of NFCE_CAPA matching the filters (each bound a parameter, the
// periods inclusive); with no filter, those generated in the 30 days up to
// hoje. Ordered by CODIGO descending, opened. Raises EConvertError for a code,
// number or date that does not convert.
TZQuery PesquisaNFCE(TZConnection &con, const TFiltroNFCE &f, const QDate &hoje);

struct TCorRGB {
    int vermelho, verde, azul;
    bool operator==(const TCorRGB &) const = default;
};
// The colour of a row's status; "GERADA" the system window colour (nullopt
// with janela set), any unknown status nullopt (the grid's own colours).
std::optional<TCorRGB> CorStatusNFCE(const QString &status, bool *janela = nullptr);

// The number field on leaving it: six digits with leading zeros, a fraction
// to the nearest whole number; empty for text that is no number.
QString NumeroNotaDigitado(const QString &texto);
