// The workstation's regional number settings as the windows read them: the
// decimal and digit-grouping separators of the locale in force (QLocale's
// default, which is the system's unless the program sets another). The
// engine never reads these; only windows do, for the numbers a cashier
// types and reads.
//
//   const TFormatSettings fs = RegionalSettings();   // "," and "." on pt_BR
//   edTotal->setText(FormatFixed(total, 2, fs));
#pragma once

#include "fiscal/core/fis_consts.h"

TFormatSettings RegionalSettings();
