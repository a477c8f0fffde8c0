/*
 * Works out which UTC offset a fiscal date-time is written with, and moves clock times between
 * offsets. GetUTC reads the process-wide settings and answers with the fixed text, the state table
 * or the operating system's present offset. The state table joins two lists of states with a
 * season computed from the Sundays of the year and Easter. In the other direction, FusoDoTexto
 * takes the offset off the end of a text, and NoRelogioLocal uses it to restate the time at the
 * offset GetUTC gives.
 */
#include "fiscal/core/local_time_offset.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/text_trim.h"

#include <QDateTime>
#include <QStringView>

#include <algorithm>
#include <ctime>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace pcnConversao {

namespace {

// The lookups compare exactly, so "sp" is in none of these lists. MT and MS stand both here and
// among the western states: they have a summer offset, but one hour behind SP's.
constexpr QStringView DaylightSavingStates[] = {
    u"MT", u"MS", u"GO", u"MG", u"ES", u"RJ", u"SP", u"PR", u"SC", u"RS", u"DF",
};
constexpr QStringView WesternStates[] = {u"AM", u"RR", u"RO", u"MT", u"MS"};
constexpr QStringView EasternStates[] = {
    u"AP", u"PA", u"MA", u"PI", u"TO", u"GO", u"CE", u"RN", u"PB", u"PE", u"AL",
    u"SE", u"BA", u"MG", u"ES", u"RJ", u"SP", u"PR", u"SC", u"RS", u"DF",
};

template <std::size_t N>
bool OneOf(const QString &uf, const QStringView (&list)[N])
{
    return std::find(std::begin(list), std::end(list), QStringView(uf)) != std::end(list);
}

TDateTime FirstSunday(int year, int month)
{
    TDateTime d = EncodeDate(year, month, 1);
    while (DayOfWeek(d) != 1)
        d.Value += 1;
    return d;
}

// The first Sunday falls on day 1 to 7, so the third falls on day 15 to 21.
TDateTime ThirdSunday(int year, int month)
{
    return TDateTime(FirstSunday(year, month).Value + 14);
}

// Easter by Gauss's rule, without its two exceptions.
TDateTime Easter(int year)
{
    // For 2018: a = (19 * 4 + 24) % 30 = 10 and b = (4 + 8 + 60 + 5) % 7 = 0. The sum 10 is not
    // below 10, so Easter is 10 - 9 = 1 April, and CarnivalSunday gives 11 February.
    const int a = (19 * (year % 19) + 24) % 30;
    const int b = (2 * (year % 4) + 4 * (year % 7) + 6 * a + 5) % 7;
    return a + b < 10 ? EncodeDate(year, 3, a + b + 22) : EncodeDate(year, 4, a + b - 9);
}

// The Sunday two days before carnival Tuesday (Easter minus 47 days).
TDateTime CarnivalSunday(int year)
{
    return TDateTime(Easter(year).Value - 49);
}

bool InDaylightSavingSeason(TDateTime t)
{
    int year, month, day;
    DecodeDate(t, year, month, day);
    // A season spans the new year, so January to September belong to the one begun the year
    // before. July 2018 is tested against the season ending in February 2018 and falls after its
    // end.
    const int startYear = month >= 10 ? year : year - 1;
    const int endYear = startYear + 1;

    if (endYear >= 2020) // no season has ended since 2019
        return false;
    TDateTime end = ThirdSunday(endYear, 2);
    // An end that meets carnival moves one week: in 2012 both fell on 19 February, so the season
    // ran to the 26th.
    if (end == CarnivalSunday(endYear))
        end.Value += 7;

    if (startYear <= 2017) {
        if (t < ThirdSunday(startYear, 10))
            return false;
    } else if (startYear == 2018) {
        if (t < FirstSunday(startYear, 11))
            return false;
    }
    // `end` is the midnight that opens the Sunday and is itself included: 17 February 2019 at
    // 00:00:00 is in, one second later is out.
    return t <= end;
}

QString FormatOffset(int minutes)
{
    // The sign is taken before the absolute value, so hours and minutes split from a positive
    // number: -210 gives "-03:30".
    const QChar sign = minutes < 0 ? u'-' : u'+';
    minutes = std::abs(minutes);
    const int h = minutes / 60, m = minutes % 60;
    const QChar text[6] = {sign, QChar(u'0' + h / 10 % 10), QChar(u'0' + h % 10), u':',
                           QChar(u'0' + m / 10), QChar(u'0' + m % 10)};
    return QString(text, 6);
}

// Two decimal digits at `pos`, or -1.
int TwoDigits(const QString &s, int pos)
{
    // Needs pos + 1 inside the text; both callers check the length of 6 first.
    const QChar a = s.at(pos), b = s.at(pos + 1);
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return -1;
    return (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
}

void CheckTimeZoneStr(const QString &s)
{
    auto fail = [](const char *message) { throw std::runtime_error(message); };
    // The length comes first because the later checks index fixed positions. A non-digit makes
    // TwoDigits answer -1, so it is reported as an hour or minute out of range.
    if (s.size() != 6)
        fail("Tamanho de TimeZone deve ser 6. Ex: -03:00");
    if (s.at(0) != u'+' && s.at(0) != u'-')
        fail("Primeiro caractere deve ser \"+,-\". Ex: -03:00");
    if (s.at(3) != u':')
        fail("Quarto caractere deve ser \":\". Ex: -03:00");
    const int hours = TwoDigits(s, 1);
    if (hours < 0 || hours > 14)
        fail("Hora deve estar entre -11 a +14. Ex: -03:00");
    const int minutes = TwoDigits(s, 4);
    if (minutes < 0 || minutes > 59)
        fail("Minuto deve estar entre 0 a 59. Ex: -03:00");
}

} // namespace

void TTimeZoneConf::Assign(const TTimeZoneConf &source)
{
    FModoDeteccao = source.FModoDeteccao;
    FTimeZoneStr = source.FTimeZoneStr;
}

void TTimeZoneConf::SetModoDeteccao(TTimeZoneModoDeteccao value)
{
    // Choosing tzManual again must not touch a text already set.
    if (value == FModoDeteccao)
        return;
    FModoDeteccao = value;
    if (value != tzManual)
        FTimeZoneStr.clear();
    else if (FTimeZoneStr.isEmpty())
        FTimeZoneStr = GetUTCSistema();
}

void TTimeZoneConf::SetTimeZoneStr(const QString &value)
{
    if (value == FTimeZoneStr)
        return;
    // Keeps the rule that the text is empty outside tzManual, whatever the caller passes.
    if (FModoDeteccao != tzManual) {
        FTimeZoneStr.clear();
        return;
    }
    if (Trim(value).isEmpty()) {
        FTimeZoneStr = GetUTCSistema();
        return;
    }
    // Raises before the assignment, so a refused value leaves the old text in place.
    CheckTimeZoneStr(value);
    FTimeZoneStr = value;
}

TTimeZoneConf &TimeZoneConf()
{
    static TTimeZoneConf conf;
    return conf;
}

QString GetUTCSistema()
{
    // tzset() follows a change of the zone; localtime_r alone would not, and
    // QDateTime looks the zone up again for its offset.
    tzset();
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&agora, &local))
        return FormatOffset(QDateTime::currentDateTime().offsetFromUtc() / 60);
    // tm_gmtoff counts seconds east of UTC: -10800 becomes -180 minutes, then "-03:00".
    return FormatOffset(int(local.tm_gmtoff / 60));
}

bool IsHorarioDeVerao(const QString &UF, TDateTime dataHora)
{
    // Other states answer here, before the date is decoded at all.
    if (!OneOf(UF, DaylightSavingStates))
        return false;
    try {
        return InDaylightSavingSeason(dataHora);
    } catch (const EConvertError &) { // a date-time outside the calendar
        return false;
    }
}

QString GetUTC(const QString &UF, TDateTime dataHora)
{
    const TTimeZoneConf &conf = TimeZoneConf();
    switch (conf.ModoDeteccao()) {
    case tzManual:
        return conf.TimeZoneStr();
    case tzPCN:
        return GetUTCDoEstado(UF, dataHora);
    case tzSistema:
    default:
        return GetUTCSistema();
    }
}

QString GetUTCDoEstado(const QString &UF, TDateTime dataHora)
{
    // Replaced before both lookups, so an empty or contingency code also gets DF's summer offset.
    const QString uf = UF.isEmpty() || UF == u"90" || UF == u"91" ? QStringLiteral("DF") : UF;
    const bool verao = IsHorarioDeVerao(uf, dataHora);
    if (OneOf(uf, WesternStates))
        return verao ? QStringLiteral("-03:00") : QStringLiteral("-04:00");
    if (OneOf(uf, EasternStates))
        return verao ? QStringLiteral("-02:00") : QStringLiteral("-03:00");
    if (uf == u"AC")
        return QStringLiteral("-05:00");
    // Codes in no list, such as "EX", end here and have no summer offset.
    return QStringLiteral("-03:00");
}

namespace {

// The minutes east of UTC of an offset text, when it is one.
std::optional<int> MinutosDoFuso(const QString &fuso)
{
    if (fuso == u"Z")
        return 0;
    if (fuso.size() != 6 || (fuso[0] != u'+' && fuso[0] != u'-') || fuso[3] != u':')
        return std::nullopt;
    const int h = TwoDigits(fuso, 1), m = TwoDigits(fuso, 4);
    if (h < 0 || m < 0 || h > 14 || m > 59)
        return std::nullopt;
    // The sign covers hours and minutes together: "-03:30" is -210, not -180 + 30.
    return (fuso[0] == u'-' ? -1 : 1) * (h * 60 + m);
}

} // namespace

QString FusoDoTexto(const QString &dataHora)
{
    const QString t = dataHora.trimmed();
    if (t.endsWith(u'Z'))
        return QStringLiteral("+00:00");
    // After the time: "yyyy-mm-ddThh:nn:ss" and the offset.
    if (t.size() < 25 || !MinutosDoFuso(t.right(6)))
        return QString();
    return t.right(6);
}

TDateTime NoRelogioLocal(TDateTime horaDeParede, const QString &fuso)
{
    const std::optional<int> de = MinutosDoFuso(fuso);
    // A zero date-time means no value and must stay zero, not become a few hours before or after
    // it.
    if (!de || horaDeParede.IsZero())
        return horaDeParede;
    constexpr double kMinutosDia = 24.0 * 60.0;
    // Wall clock is UTC plus offset, so the offset is subtracted: 10:16:05 at -180 minutes becomes
    // 13:16:05.
    const TDateTime utc(horaDeParede.Value - *de / kMinutosDia);
    const std::optional<int> para = MinutosDoFuso(GetUTC(QString(), utc));
    // FormatOffset can write a system offset beyond 14 hours, which MinutosDoFuso refuses; the
    // time then stays as it came.
    if (!para)
        return horaDeParede;
    return TDateTime(utc.Value + *para / kMinutosDia);
}

} // namespace pcnConversao
