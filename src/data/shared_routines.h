// Routines the windows and the issuing service share: the fill text of a
// right-aligned code, the municipality code of a city, upper case of a to z
// and accent removal. The main window's methods of the same names call these.
//
//   SharedRoutines::fGeraEspacoCodigo("123", 13, " ")   // ten blanks, put before "123"
//   SharedRoutines::fRemoveAcento("AÇÃO ÓTIMA")         // "ACAO OTIMA"
//   SharedRoutines::fLocCodCidade(con, "SP", "CAMPINAS") // 3509502, 0 when not listed
#pragma once

#include <QString>

class TZConnection;

namespace SharedRoutines {

// carac repeated (quantMax - length of cod) times; empty when cod is that long.
QString fGeraEspacoCodigo(const QString &cod, int quantMax, const QString &carac);
// CODMUN of the first CODIGO_CID row with that UF and CIDADE; 0 when none.
// Raises EZSQLException on a database error.
int fLocCodCidade(TZConnection &con, const QString &UF, const QString &Cidade);
// The letters a to z upper-cased, every other character kept (accented
// letters keep their case); and two texts equal but for the case of a to z.
QString MaiusculasAZ(const QString &text);
bool MesmoTextoAZ(const QString &a, const QString &b);
// The text as US-ASCII with the best-fit mapping: an accented Latin letter
// becomes its base letter, any other character outside ASCII "?".
QString fRemoveAcento(const QString &aText);

} // namespace SharedRoutines
