// Dates of the fiscal-file windows: a typed date read as dd/MM/yyyy whatever
// the workstation's locale, the period bound as query values, and the
// first and last day of a month.
//
//   TDateTime d;
//   FiscalFiles::LerData(u"31/07/2008"_s, d);        // true; "31/02/2008" or "  /  /    ": false
//   FiscalFiles::UltimoDiaDoMes(EncodeDate(2024, 2, 10))  // 29/02/2024
#pragma once

#include "fiscal/core/date_time.h"

#include <QDate>
#include <QString>

namespace FiscalFiles {

bool LerData(const QString &texto, TDateTime &data);
// The date as dd/MM/yyyy.
QString TextoData(TDateTime data);
QDate ParaQDate(TDateTime data);
TDateTime PrimeiroDiaDoMes(TDateTime dia);
TDateTime UltimoDiaDoMes(TDateTime dia);

} // namespace FiscalFiles
