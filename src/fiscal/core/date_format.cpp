/*
 * Turns a date-time into text by a mask and reads such text back, both steered by the names,
 * separators and masks of a TFormatSettings record. Formatting decodes the value once, then one
 * pass over the mask appends to a shared buffer and calls itself for masks held in the record.
 * Parsing moves a single cursor along the text; the date and time readers also swallow trailing
 * blanks, so the callers can demand that the end was reached. The Try functions write their result
 * only on success, and the Str functions turn a failure into EConvertError.
 */
#include "fiscal/core/date_format.h"

#include "fiscal/core/convert_error.h"

#include <QStringView>

namespace {

struct Parts {
    // weekDay runs from 1 (Sunday) to 7 (Saturday), so the name arrays are indexed with weekDay -
    // 1.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0, weekDay = 1;
};

bool StartsWithNoCase(QStringView s, qsizetype pos, QStringView what)
{
    return s.mid(pos).startsWith(what, Qt::CaseInsensitive);
}

char16_t Upper(QChar c)
{
    // Only ASCII letters are folded; an accented letter keeps its code and so is never taken for a
    // mask token.
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? static_cast<char16_t>(u - 32) : u;
}

class DateFormatter {
public:
    DateFormatter(TDateTime value, const TFormatSettings &fs) : fs_(fs)
    {
        DecodeDateTime(value, p_.year, p_.month, p_.day, p_.hour, p_.minute, p_.second, p_.msec);
        p_.weekDay = DayOfWeek(value);
    }

    QString Format(const QString &format)
    {
        // out_ is not cleared here, so a formatter object serves one Format call.
        Append(format.isEmpty() ? QStringLiteral("C") : format, 0);
        return out_;
    }

private:
    void Number(int value, int digits)
    {
        const QString n = QString::number(value);
        // Pads with zeros but never cuts: 7 with three digits gives "007", 14 with one digit stays
        // "14".
        if (n.size() < digits)
            out_ += QString(digits - n.size(), u'0');
        out_ += n;
    }

    // Whether an am/pm marker follows before the next hour in the mask.
    static bool TwelveHourAhead(QStringView f, qsizetype i)
    {
        bool quoted = false;
        for (; i < f.size(); ++i) {
            const QChar c = f[i];
            if (c == u'\'' || c == u'"') {
                quoted = !quoted;
            } else if (!quoted && (c == u'a' || c == u'A')) {
                // The first unquoted "a" settles the answer, even when it starts something else,
                // such as "aaa".
                return StartsWithNoCase(f, i, u"AM/PM") || StartsWithNoCase(f, i, u"A/P") ||
                       StartsWithNoCase(f, i, u"AMPM");
            } else if (!quoted && (c == u'h' || c == u'H')) {
                return false;
            }
        }
        return false;
    }

    void Append(QStringView f, int level)
    {
        // Masks from the record may refer to each other or to themselves, such as "ddddd" inside
        // ShortDateFormat; the depth limit ends that recursion by adding nothing.
        if (level > 2)
            return;
        char16_t lastToken = 0;
        bool twelveHour = false;
        qsizetype i = 0;
        while (i < f.size()) {
            const QChar starter = f[i];
            char16_t token = Upper(starter);
            if (token >= u'A' && token <= u'Z') {
                // Only letters update lastToken, so the ":" in "hh:mm" or a quoted text between
                // them still leaves "mm" as minutes. The token is then stored as N, so a later "m"
                // is the month again.
                if (token == u'M' && lastToken == u'H')
                    token = u'N';
                lastToken = token;
            }
            qsizetype next = i + 1;
            // Moves next past the run of identical characters as a side effect; a case that
            // doesn't call it consumes one character. The comparison is exact, so "Dd" is two
            // runs.
            auto count = [&] {
                while (next < f.size() && f[next] == starter)
                    ++next;
                return static_cast<int>(next - i);
            };
            switch (token) {
            case u'Y':
                if (count() <= 2)
                    Number(p_.year % 100, 2);
                else
                    Number(p_.year, 4);
                break;
            case u'M': {
                const int n = count();
                if (n <= 2)
                    Number(p_.month, n);
                else if (p_.month >= 1 && p_.month <= 12) // 0 outside the calendar
                    out_ += (n == 3 ? fs_.ShortMonthNames : fs_.LongMonthNames)[p_.month - 1];
                break;
            }
            case u'D': {
                const int n = count();
                if (n <= 2)
                    Number(p_.day, n);
                else if (n == 3)
                    out_ += fs_.ShortDayNames[p_.weekDay - 1];
                else if (n == 4)
                    out_ += fs_.LongDayNames[p_.weekDay - 1];
                else if (n == 5)
                    Append(fs_.ShortDateFormat, level + 1);
                else
                    Append(fs_.LongDateFormat, level + 1);
                break;
            }
            case u'H': {
                const int n = count();
                // The search starts after this run, since the run's own "h" would end it at once.
                if (TwelveHourAhead(f, next))
                    twelveHour = true;
                int h = p_.hour;
                if (twelveHour) {
                    // With a marker, 0 shows as 12, 14 as 2, and 12 stays 12.
                    if (h == 0)
                        h = 12;
                    else if (h > 12)
                        h -= 12;
                }
                Number(h, n > 2 ? 2 : n);
                break;
            }
            case u'N':
                Number(p_.minute, std::min(count(), 2));
                break;
            case u'S':
                Number(p_.second, std::min(count(), 2));
                break;
            case u'Z':
                // One or two letters print the bare number, three or more pad it: 7 ms is "7" or
                // "007".
                Number(p_.msec, count() < 3 ? 1 : 3);
                break;
            case u'T':
                Append(count() == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat, level + 1);
                break;
            case u'C':
                // Called only to step over the whole run, so "cc" prints the value once.
                count();
                Append(fs_.ShortDateFormat, level + 1);
                if (p_.hour != 0 || p_.minute != 0 || p_.second != 0 || p_.msec != 0) {
                    out_ += u' ';
                    Append(fs_.LongTimeFormat, level + 1);
                }
                break;
            case u'A':
                next = AmPm(f, i, twelveHour);
                break;
            case u'/':
                if (!fs_.DateSeparator.isNull())
                    out_ += fs_.DateSeparator;
                break;
            case u':':
                if (!fs_.TimeSeparator.isNull())
                    out_ += fs_.TimeSeparator;
                break;
            case u'\'':
            case u'"':
                // Copies up to the same quote character, so the other kind can stand inside.
                // Without a closing quote the rest of the mask is literal.
                while (next < f.size() && f[next] != starter)
                    out_ += f[next++];
                if (next < f.size())
                    ++next;
                break;
            default:
                // Letters without a meaning land here too, but they have already replaced
                // lastToken: in "hxm" the "m" is a month.
                out_ += starter;
            }
            i = next;
        }
    }

    // The markers starting with "a"; returns the index after the marker.
    qsizetype AmPm(QStringView f, qsizetype i, bool &twelveHour)
    {
        const bool pm = p_.hour >= 12;
        if (StartsWithNoCase(f, i, u"AM/PM")) {
            // The half is copied out of the mask, which keeps its letter case: "am/pm" at 14:30
            // gives "pm".
            out_ += f.mid(pm ? i + 3 : i, 2);
            // TwelveHourAhead serves hours placed before the marker; this flag serves those after
            // it, as in "am/pm h".
            twelveHour = true;
            return i + 5;
        }
        if (StartsWithNoCase(f, i, u"A/P")) {
            out_ += f.mid(pm ? i + 2 : i, 1);
            twelveHour = true;
            return i + 3;
        }
        if (StartsWithNoCase(f, i, u"AMPM")) {
            out_ += pm ? fs_.TimePMString : fs_.TimeAMString;
            twelveHour = true;
            return i + 4;
        }
        // Must be tested before the three-letter form, which is a prefix of it.
        if (StartsWithNoCase(f, i, u"AAAA")) {
            out_ += fs_.LongDayNames[p_.weekDay - 1];
            return i + 4;
        }
        if (StartsWithNoCase(f, i, u"AAA")) {
            out_ += fs_.ShortDayNames[p_.weekDay - 1];
            return i + 3;
        }
        out_ += f[i];
        return i + 1;
    }

    const TFormatSettings &fs_;
    Parts p_;
    QString out_;
};

// Scanner of date and time texts; positions are 0-based.
class DateScanner {
public:
    // Only references are kept, so the text and the settings must outlive the scanner.
    DateScanner(const QString &s, const TFormatSettings &fs) : s_(s), fs_(fs) {}

    qsizetype pos = 0;

    bool AtEnd() const { return pos >= s_.size(); }

    void Blanks()
    {
        while (pos < s_.size() && s_[pos] == u' ')
            ++pos;
    }

    void ToNumber()
    {
        while (pos < s_.size() && !IsDigit(s_[pos]))
            ++pos;
    }

    // Blanks stay skipped even when the character doesn't match.
    bool Char(QChar c)
    {
        Blanks();
        if (pos < s_.size() && s_[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }

    bool Symbol(const QString &symbol)
    {
        // Every text starts with an empty string, so an empty marker in the record would otherwise
        // match anywhere.
        if (symbol.isEmpty())
            return false;
        Blanks();
        if (StartsWithNoCase(s_, pos, symbol)) {
            pos += symbol.size();
            return true;
        }
        return false;
    }

    // Up to four digits (stops once the value reaches 1000).
    bool Number(int &value, int &length)
    {
        Blanks();
        qsizetype i = pos;
        int n = 0;
        // The limit is on the value, so n stays below 10000 and can't overflow. "20210" yields
        // 2021 and leaves the last "0"; leading zeros don't count towards the limit.
        while (i < s_.size() && IsDigit(s_[i]) && n < 1000)
            n = n * 10 + (s_[i++].unicode() - u'0');
        if (i == pos)
            return false;
        length = static_cast<int>(i - pos);
        pos = i;
        value = n;
        return true;
    }

    bool Date(TDateTime &date)
    {
        // The first of the letters y, e, m or d in ShortDateFormat decides: "dd/mm/yyyy" gives
        // DMY, "yyyy/mm/dd" YMD. With none of them the order is MDY.
        enum { MDY, DMY, YMD } order = MDY;
        for (QChar c : fs_.ShortDateFormat) {
            const char16_t u = Upper(c);
            if (u == u'E' || u == u'Y') {
                order = YMD;
                break;
            }
            if (u == u'M')
                break;
            if (u == u'D') {
                order = DMY;
                break;
            }
        }
        int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
        if (!(Number(n1, l1) && Char(fs_.DateSeparator) && Number(n2, l2)))
            return false;
        int y = 0, m = 0, d = 0;
        if (Char(fs_.DateSeparator)) {
            if (!Number(n3, l3))
                return false;
            // The digits typed count, not the value: "0021" is the year 21, while "21" gets a
            // century.
            int yearLength = l3;
            switch (order) {
            case MDY: y = n3; m = n1; d = n2; break;
            case DMY: y = n3; m = n2; d = n1; break;
            case YMD: y = n1; m = n2; d = n3; yearLength = l1; break;
            }
            if (yearLength <= 2) {
                // With the current year 2021 and a window of 50, base is 1971 and the century
                // 1900: 85 becomes 1985, while 21 becomes 1921, falls below base and moves to
                // 2021. A window of 0 keeps the current century.
                const int base = CurrentYear() - fs_.TwoDigitYearCenturyWindow;
                y += base / 100 * 100;
                if (fs_.TwoDigitYearCenturyWindow > 0 && y < base)
                    y += 100;
            }
        } else {
            y = CurrentYear();
            if (order == DMY) {
                d = n1;
                m = n2;
            } else {
                m = n1;
                d = n2;
            }
        }
        // One separator after the last number is tolerated.
        Char(fs_.DateSeparator);
        Blanks();
        return TryEncodeDate(y, m, d, date);
    }

    bool Time(TDateTime &time)
    {
        // -1 means that no marker was seen, 0 is AM and 12 is PM; the value is added to the hour
        // at the end.
        int base = -1;
        auto amPm = [&] {
            if (Symbol(fs_.TimeAMString) || Symbol(QStringLiteral("AM")))
                base = 0;
            else if (Symbol(fs_.TimePMString) || Symbol(QStringLiteral("PM")))
                base = 12;
        };
        amPm();
        if (base >= 0)
            Blanks();
        int hour = 0, minute = 0, second = 0, msec = 0, junk = 0;
        if (!Number(hour, junk))
            return false;
        if (Char(fs_.TimeSeparator)) {
            if (!Number(minute, junk))
                return false;
            if (Char(fs_.TimeSeparator)) {
                if (!Number(second, junk))
                    return false;
                // The digits are a count of milliseconds, so ",250" is 250 ms; 1000 or more is
                // refused by TryEncodeTime.
                if (Char(fs_.DecimalSeparator) && !Number(msec, junk))
                    return false;
            }
        }
        if (base < 0)
            amPm();
        if (base >= 0) {
            // A marker requires an hour from 1 to 12. 12 counts as 0 before base is added, so
            // 12:10 AM is 0:10 and 12:10 PM is 12:10.
            if (hour == 0 || hour > 12)
                return false;
            if (hour == 12)
                hour = 0;
            hour += base;
        }
        Blanks();
        return TryEncodeTime(hour, minute, second, msec, time);
    }

    // The position of an AM/PM marker after a blank between the date and
    // the first digit of the time, or -1.
    qsizetype AmPmBefore(qsizetype from, qsizetype firstDigit)
    {
        // Date has already skipped the blanks, so the search steps back one. In "11/06/2021 PM
        // 2:30" from is 11, the blank is at 10, and 11 is returned.
        for (qsizetype b = std::max<qsizetype>(from - 1, 0); b < firstDigit; ++b) {
            if (s_[b] != u' ')
                continue;
            // Symbol moves the cursor, but the caller still needs it at the first digit.
            const qsizetype save = pos;
            pos = b + 1;
            const bool found = Symbol(fs_.TimeAMString) || Symbol(QStringLiteral("AM")) ||
                               Symbol(fs_.TimePMString) || Symbol(QStringLiteral("PM"));
            pos = save;
            if (found)
                return b + 1;
        }
        return -1;
    }

private:
    // ASCII digits only, because Number subtracts '0' from the code.
    static bool IsDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

    static int CurrentYear()
    {
        int y = 0, m = 0, d = 0;
        // The qualified name is needed because the member Date hides the global function.
        DecodeDate(::Date(), y, m, d);
        return y;
    }

    const QString &s_;
    const TFormatSettings &fs_;
};

[[noreturn]] void Raise(const char *what, const QString &text)
{
    // Both arguments go in one arg call, so a "%2" inside the user's text is not replaced.
    throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)));
}

} // namespace

QString FormatDateTime(const QString &format, TDateTime value, const TFormatSettings &fs)
{
    return DateFormatter(value, fs).Format(format);
}

QString FormatDateTime(const QString &format, TDateTime value) { return FormatDateTime(format, value, FormatSettings); }

bool TryStrToDate(const QString &text, TDateTime &value, const TFormatSettings &fs)
{
    DateScanner sc(text, fs);
    TDateTime d;
    // Text left after the date is a failure, so a date followed by a time is refused here.
    if (!sc.Date(d) || !sc.AtEnd())
        return false;
    value = d;
    return true;
}

bool TryStrToTime(const QString &text, TDateTime &value, const TFormatSettings &fs)
{
    DateScanner sc(text, fs);
    TDateTime t;
    if (!sc.Time(t) || !sc.AtEnd())
        return false;
    value = t;
    return true;
}

bool TryStrToDateTime(const QString &text, TDateTime &value, const TFormatSettings &fs)
{
    DateScanner sc(text, fs);
    // Anything before the first digit is ignored for the date.
    sc.ToNumber();
    TDateTime date, time;
    // The time is read from the whole text, not from the cursor, so that a marker in front, as in
    // "PM 2:30", still counts.
    if (!sc.Date(date))
        return TryStrToTime(text, value, fs);
    const qsizetype afterDate = sc.pos;
    // Skips whatever separates date and time, such as the "T" in "11/06/2021T14:30".
    sc.ToNumber();
    if (!sc.AtEnd()) {
        const qsizetype marker = sc.AmPmBefore(afterDate, sc.pos);
        if (!TryStrToTime(text.mid(marker >= 0 ? marker : sc.pos), time, fs))
            return false;
    }
    // Before day zero the fraction is subtracted: day -1 at 06:00 is -1.25.
    value = TDateTime(date.Value >= 0 ? date.Value + time.Value : date.Value - time.Value);
    return true;
}

TDateTime StrToDateTime(const QString &text, const TFormatSettings &fs)
{
    TDateTime v;
    // Raise doesn't return, so v is handed back only after a successful parse.
    if (!TryStrToDateTime(text, v, fs))
        Raise("date and time", text);
    return v;
}

TDateTime StrToDate(const QString &text, const TFormatSettings &fs)
{
    TDateTime v;
    if (!TryStrToDate(text, v, fs))
        Raise("date", text);
    return v;
}

TDateTime StrToTime(const QString &text, const TFormatSettings &fs)
{
    TDateTime v;
    if (!TryStrToTime(text, v, fs))
        Raise("time", text);
    return v;
}
