// The counter's routines that other windows borrow: the fill text of a
// right-aligned code, the municipality code of a city and accent removal.
// The main window's methods of the same names call these.
//
//   Counter::fGeraEspacoCodigo("123", 13, " ")   // ten blanks, put before "123"
//   Counter::fRemoveAcento("AÇÃO ÓTIMA")         // "ACAO OTIMA"
//   Counter::fLocCodCidade(con, "SP", "CAMPINAS") // 3509502, 0 when not listed
#pragma once

#include <QString>

class TZConnection;

namespace Counter {

// carac repeated (quantMax - length of cod) times; empty when cod is that long.
QString fGeraEspacoCodigo(const QString &cod, int quantMax, const QString &carac);
// CODMUN of the first CODIGO_CID row with that UF and CIDADE; 0 when none.
// Raises EZSQLException on a database error.
int fLocCodCidade(TZConnection &con, const QString &UF, const QString &Cidade);
// The text as US-ASCII with the best-fit mapping: an accented Latin letter
// becomes its base letter, any other character outside ASCII "?".
QString fRemoveAcento(const QString &aText);

} // namespace Counter
