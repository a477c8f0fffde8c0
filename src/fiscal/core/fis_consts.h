// Format settings: the platform's record of separators, masks and names,
// the process-wide settings in force (`FormatSettings`), and the copy of the
// user's settings that the fiscal unit keeps from program start.
//
// The user's settings are not read from the operating system: every machine
// starts with those of a Brazilian Portuguese Windows, so output is the same
// under any Linux locale. Tests may change `FormatSettings` and restore it.
//
//   TFormatSettings fs = FisUtil::CreateFormatSettings();
//   fs.DecimalSeparator = u'.';
#pragma once

#include <QChar>
#include <QString>

#include <array>

struct TFormatSettings {
    QString CurrencyString = QStringLiteral("R$");
    int CurrencyFormat = 2;  // "R$ 1"
    int NegCurrFormat = 9;   // "-R$ 1"
    QChar ThousandSeparator = u'.';
    QChar DecimalSeparator = u',';
    int CurrencyDecimals = 2;
    QChar DateSeparator = u'/';
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
    QChar TimeSeparator = u':';
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    int TwoDigitYearCenturyWindow = 50;
    QChar ListSeparator = u';';
    // Index 0 is January / Sunday.
    std::array<QString, 12> ShortMonthNames;
    std::array<QString, 12> LongMonthNames;
    std::array<QString, 7> ShortDayNames;
    std::array<QString, 7> LongDayNames;

    // The Brazilian Portuguese settings described above.
    TFormatSettings();
};

// The process-wide format settings of the moment.
extern TFormatSettings FormatSettings;

// Copy of the user's settings made at program start.
namespace FisConsts {
extern QString CurrencyString;
extern int CurrencyFormat;
extern int NegCurrFormat;
extern QChar ThousandSeparator;
extern QChar DecimalSeparator;
extern int CurrencyDecimals;
extern QChar DateSeparator;
extern QString ShortDateFormat;
extern QString LongDateFormat;
extern QChar TimeSeparator;
extern QString TimeAMString;
extern QString TimePMString;
extern QString ShortTimeFormat;
extern QString LongTimeFormat;
extern int TwoDigitYearCenturyWindow;
extern QChar ListSeparator;
} // namespace FisConsts

namespace FisUtil {
// A new record filled from the FisConsts copy (names as the platform gives).
TFormatSettings CreateFormatSettings();
} // namespace FisUtil
