#include "platform/ui/regional_settings.h"

#include <QLocale>

TFormatSettings RegionalSettings()
{
    const QLocale locale;
    TFormatSettings fs;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    if (decimal.size() == 1)
        fs.DecimalSeparator = decimal.front();
    if (group.size() == 1)
        fs.ThousandSeparator = group.front();
    return fs;
}
