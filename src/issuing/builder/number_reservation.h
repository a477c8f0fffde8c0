// The NFC-e number of a sale, reserved when its document is built: a sale
// that already carries a number (a rejected or failed attempt) keeps it;
// otherwise one transaction advances NFCE_PARAM.SEQUENCIA_NF and writes the
// new number with the model and series into the sale's NFCE_CAPA row, so
// that two counters building at the same moment never share a number. An
// update conflict with another counter's reservation is retried.
//
//   TNumeroNFCe n = ReservaNumeroNFCe(dmConexao->conexFDB, codigo);
//   n.numero;   // 42 after a sequence of 41; the same on the next call
#pragma once

#include <QString>

class TZConnection;

struct TNumeroNFCe {
    int modelo = 0;
    int serie = 0;
    int numero = 0;
};

// Raises EZSQLException (nothing reserved) when the database fails, the
// parameter row or the sale is missing, or the conflicts go on past the retries.
TNumeroNFCe ReservaNumeroNFCe(TZConnection &con, int codigo);
