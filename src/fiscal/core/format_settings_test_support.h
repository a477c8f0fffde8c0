// Test support for the utility tests: readable QString values in failures
// (testing/qstring_printer.h) and a guard that restores the process-wide format
// settings.
#pragma once

#include "fiscal/core/fis_consts.h"
#include "testing/qstring_printer.h"

#include <QString>

// Restores FormatSettings and the FisConsts copy when it goes out of scope.
class FormatSettingsGuard {
public:
    FormatSettingsGuard() : saved_(FormatSettings), savedDate_(FisConsts::DateSeparator),
                            savedTime_(FisConsts::TimeSeparator), savedDecimal_(FisConsts::DecimalSeparator),
                            savedThousand_(FisConsts::ThousandSeparator), savedShortDate_(FisConsts::ShortDateFormat) {}
    ~FormatSettingsGuard()
    {
        FormatSettings = saved_;
        FisConsts::DateSeparator = savedDate_;
        FisConsts::TimeSeparator = savedTime_;
        FisConsts::DecimalSeparator = savedDecimal_;
        FisConsts::ThousandSeparator = savedThousand_;
        FisConsts::ShortDateFormat = savedShortDate_;
    }

private:
    TFormatSettings saved_;
    QChar savedDate_, savedTime_, savedDecimal_, savedThousand_;
    QString savedShortDate_;
};

// Settings of a US English system: "." decimal, "," thousands, m/d/y.
inline TFormatSettings EnglishSettings()
{
    TFormatSettings fs;
    fs.DecimalSeparator = u'.';
    fs.ThousandSeparator = u',';
    fs.ShortDateFormat = QStringLiteral("M/d/yyyy");
    return fs;
}
