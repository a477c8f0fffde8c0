/*
 * Supplies the Brazilian Portuguese format settings in places that are independent after start:
 * the changeable FormatSettings, the FisConsts variables, and the records that
 * CreateFormatSettings builds. The values come from the member defaults of TFormatSettings, and
 * its constructor adds the month and day names from the tables here. CreateFormatSettings reads
 * the FisConsts variables at each call, so a change to one of them shows in later records, while a
 * change to FormatSettings does not.
 */
#include "fiscal/core/fis_consts.h"

namespace {

// N is deduced from the table, so a table and an array of different lengths do not compile
// together.
template <std::size_t N>
std::array<QString, N> Names(const char *const (&names)[N])
{
    std::array<QString, N> out;
    // Some names hold letters outside ASCII, as in "março", so they are decoded as UTF-8.
    for (std::size_t i = 0; i < N; ++i)
        out[i] = QString::fromUtf8(names[i]);
    return out;
}

constexpr const char *ShortMonths[12] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                          "jul", "ago", "set", "out", "nov", "dez"};
constexpr const char *LongMonths[12] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                         "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
// Sunday comes first, so DayOfWeek minus one is the index: Saturday is 7 and gives 6, "sáb".
constexpr const char *ShortDays[7] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
constexpr const char *LongDays[7] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                      "quinta-feira", "sexta-feira",   "sábado"};

// Built once; records share these texts.
const std::array<QString, 12> &DefaultShortMonths()
{
    // A local static is built at the first call, so a TFormatSettings made during the start-up of
    // another source file already finds its names.
    static const auto names = Names(ShortMonths);
    return names;
}
const std::array<QString, 12> &DefaultLongMonths()
{
    static const auto names = Names(LongMonths);
    return names;
}
const std::array<QString, 7> &DefaultShortDays()
{
    static const auto names = Names(ShortDays);
    return names;
}
const std::array<QString, 7> &DefaultLongDays()
{
    static const auto names = Names(LongDays);
    return names;
}

} // namespace

TFormatSettings::TFormatSettings()
    : ShortMonthNames(DefaultShortMonths()), LongMonthNames(DefaultLongMonths()), ShortDayNames(DefaultShortDays()),
      LongDayNames(DefaultLongDays())
{
}

TFormatSettings FormatSettings;

namespace FisConsts {
namespace {
// Must stand before the variables below: within a file, these globals are initialized in the order
// of their definitions.
const TFormatSettings UserDefault;
}
QString CurrencyString = UserDefault.CurrencyString;
int CurrencyFormat = UserDefault.CurrencyFormat;
int NegCurrFormat = UserDefault.NegCurrFormat;
QChar ThousandSeparator = UserDefault.ThousandSeparator;
QChar DecimalSeparator = UserDefault.DecimalSeparator;
int CurrencyDecimals = UserDefault.CurrencyDecimals;
QChar DateSeparator = UserDefault.DateSeparator;
QString ShortDateFormat = UserDefault.ShortDateFormat;
QString LongDateFormat = UserDefault.LongDateFormat;
QChar TimeSeparator = UserDefault.TimeSeparator;
QString TimeAMString = UserDefault.TimeAMString;
QString TimePMString = UserDefault.TimePMString;
QString ShortTimeFormat = UserDefault.ShortTimeFormat;
QString LongTimeFormat = UserDefault.LongTimeFormat;
int TwoDigitYearCenturyWindow = UserDefault.TwoDigitYearCenturyWindow;
QChar ListSeparator = UserDefault.ListSeparator;
} // namespace FisConsts

namespace FisUtil {

TFormatSettings CreateFormatSettings()
{
    // The constructor has already filled the names, for which FisConsts has no variables; the
    // other fields are overwritten.
    TFormatSettings fs;
    fs.CurrencyString = FisConsts::CurrencyString;
    fs.CurrencyFormat = FisConsts::CurrencyFormat;
    fs.NegCurrFormat = FisConsts::NegCurrFormat;
    fs.ThousandSeparator = FisConsts::ThousandSeparator;
    fs.DecimalSeparator = FisConsts::DecimalSeparator;
    fs.CurrencyDecimals = FisConsts::CurrencyDecimals;
    fs.DateSeparator = FisConsts::DateSeparator;
    fs.ShortDateFormat = FisConsts::ShortDateFormat;
    fs.LongDateFormat = FisConsts::LongDateFormat;
    fs.TimeSeparator = FisConsts::TimeSeparator;
    fs.TimeAMString = FisConsts::TimeAMString;
    fs.TimePMString = FisConsts::TimePMString;
    fs.ShortTimeFormat = FisConsts::ShortTimeFormat;
    fs.LongTimeFormat = FisConsts::LongTimeFormat;
    fs.TwoDigitYearCenturyWindow = FisConsts::TwoDigitYearCenturyWindow;
    fs.ListSeparator = FisConsts::ListSeparator;
    return fs;
}

} // namespace FisUtil
