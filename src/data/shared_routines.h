// Routines the windows and the issuing service share: the fill text of a
// right-aligned code and the municipality code of a city. The main window's
// methods of the same names call these (its fRemoveAcento calls the
// foundation's FisUtil::fRemoveAcento).
//
//   SharedRoutines::fGeraEspacoCodigo("123", 13, " ")   // ten blanks, put before "123"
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

} // namespace SharedRoutines
