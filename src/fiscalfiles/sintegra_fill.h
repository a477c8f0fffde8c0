// The record fillers of the Sintegra window: goods receipts into 50, 54 and
// their 75, authorised NFC-e sales into 61, 61R and their 75, read from the
// program's database for a period (both days included).
//
//   Sintegra::TFisSintegra sintegra;
//   SintegraFill::pGerarRegistro54(dmConexao->conexFDB, sintegra, ini, fim);
//   SintegraFill::CstSintegra(u"60"_s)          // "060"
#pragma once

#include "fiscal/core/date_time.h"

#include <QString>

class TZConnection;

namespace Sintegra {
class TFisSintegra;
}

namespace SintegraFill {

// A two-character CST as its three-digit form ("60" -> "060"); any other
// text as stored. Raises EConvertError for two characters that are no number.
QString CstSintegra(const QString &cst);

// One 50 per receipt, CFOP and ICMS rate.
void pGerarRegistro50(TZConnection &con, Sintegra::TFisSintegra &s, TDateTime ini, TDateTime fim);
// One 54 per item of a registered product, numbered within its receipt, and its 75.
void pGerarRegistro54(TZConnection &con, Sintegra::TFisSintegra &s, TDateTime ini, TDateTime fim);
// One 61 per send date, model, series and rate, one 61R per product and its
// 75; authorised sales only (Registro10's dates must be set).
void pGerarRegistro61(TZConnection &con, Sintegra::TFisSintegra &s, TDateTime ini, TDateTime fim);

} // namespace SintegraFill
