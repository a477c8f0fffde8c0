/*
 * Turns floating-point and currency values into text, by a mask or in a general form, and reads
 * them back. On the way out each finite value first becomes a Decimal, a sign with a string of
 * digits and an exponent, so rounding works on decimal digits and not on binary fractions. With a
 * mask, FormatDecimal picks a section by the sign, scans it, rounds the digits to its placeholders
 * and renders them; without one, General writes the digits directly. Reading brings the text to a
 * plain form with "." before converting it. The overloads without settings use the global
 * FormatSettings.
 */
#include "fiscal/core/number_format.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/currency.h"
#include "fiscal/core/plain_decimal.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace {

// value = 0.d1d2d3... * 10^exponent. No trailing zeros in digits; no digits
// is zero (never negative).
struct Decimal {
    bool negative = false;
    // Characters '0' to '9', the most significant first: 12.5 is "125" with exponent 2, 0.05 is
    // "5" with exponent -1.
    std::string digits;
    int exponent = 0;
    bool IsZero() const { return digits.empty(); }
};

// Restores the rules of Decimal after a change. Zeros at the end can go without touching the
// exponent, because the digits stand after the point. Clearing the sign of a zero is what keeps
// "-0" out of the output.
void Strip(Decimal &d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) {
        d.negative = false;
        d.exponent = 0;
    }
}

// The decimal form of a finite double with `significant` digits at most
// (std::to_chars rounds to nearest).
template <int significant>
Decimal FromDoubleDigits(double v)
{
    Decimal d;
    // Also true for -0.0, which therefore loses its sign.
    if (v == 0.0)
        return d;
    char buf[significant + 32];
    // The precision counts digits after the point and one more stands before it, hence the minus
    // one.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, significant - 1);
    const char *p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits.push_back(*p);
    int e = 0;
    // Steps over the "e" and a "+", because std::from_chars accepts a minus but not a plus.
    if (p < res.ptr)
        ++p;
    if (p < res.ptr && *p == '+')
        ++p;
    std::from_chars(p, res.ptr, e);
    // Scientific form has one digit before the point and Decimal none: 12.5 arrives as 1.25e+01
    // and gets exponent 2.
    d.exponent = e + 1;
    Strip(d);
    return d;
}

// The 15-significant-digit decimal form of a finite double.
Decimal FromDouble(double v) { return FromDoubleDigits<15>(v); }

// Every digit of the decimal expansion of a finite double (at most 767
// significant digits; the expansion of a binary fraction always ends).
Decimal FromDoubleExact(double v) { return FromDoubleDigits<767>(v); }

Decimal FromCurrency(Currency c)
{
    Decimal d;
    const int64_t raw = c.Raw();
    d.negative = raw < 0;
    // Negated as unsigned, since the smallest int64_t has no positive counterpart and negating it
    // as signed would overflow.
    const uint64_t mag = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, mag);
    d.digits.assign(buf, res.ptr);
    // The raw value counts ten-thousandths, so four of its digits are decimals: 1.5 is 15000, five
    // digits, exponent 1. For 0.05 it is 500, exponent -1.
    d.exponent = static_cast<int>(d.digits.size()) - 4;
    Strip(d);
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero.
void RoundAt(Decimal &d, int keep)
{
    if (d.IsZero() || keep >= static_cast<int>(d.digits.size()))
        return;
    // The cut lies at least one place to the left of the first digit, so the value is less than
    // half a unit and becomes zero. With keep 0 the first digit still decides: at two decimals
    // 0.005 becomes 0.01 and 0.004 becomes zero.
    if (keep < 0) {
        d = Decimal();
        return;
    }
    // The first dropped digit is enough: from 5 up the rest is at least half a unit, whatever
    // follows.
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        // All kept digits were nines, or none were kept, so the carry becomes a new first digit:
        // 9.995 cut to three digits goes from "999" to "1000" with exponent 2, which is 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[i];
        }
    }
    Strip(d);
}

QString Special(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// General format with `precision` significant digits at most in fixed form.
QString General(const Decimal &d, int precision, const TFormatSettings &fs)
{
    if (d.IsZero())
        return QStringLiteral("0");
    const QString digits = QString::fromLatin1(d.digits.data(), static_cast<qsizetype>(d.digits.size()));
    QString out = d.negative ? QStringLiteral("-") : QString();
    // Beyond these limits the value is written with an exponent: 0.0001 has exponent -3 and stays
    // fixed, 0.00001 has -4 and becomes "1E-5". With a precision of 15, 1e15 becomes "1E15".
    if (d.exponent > precision || d.exponent < -3) {
        out += digits[0];
        if (digits.size() > 1)
            out += fs.DecimalSeparator + digits.mid(1);
        out += u'E' + QString::number(d.exponent - 1);
    } else if (d.exponent <= 0) {
        out += u'0' + QString(fs.DecimalSeparator) + QString(-d.exponent, u'0') + digits;
    } else if (digits.size() <= d.exponent) {
        // A whole number whose final zeros were stripped gets them back: "12" with exponent 4 is
        // "1200".
        out += digits + QString(d.exponent - digits.size(), u'0');
    } else {
        out += digits.left(d.exponent) + fs.DecimalSeparator + digits.mid(d.exponent);
    }
    return out;
}

// One section of a number mask.
struct Section {
    QStringView text;
    int digitCount = 0;    // "0" and "#" placeholders before the exponent
    int decimalIndex = -1; // placeholders before the first "."
    // Placeholder indexes run on across the decimal point. The start values stand for a mask
    // without "0": no placeholder index is as large as the first or as small as the second.
    int firstZero = INT_MAX;
    int lastZero = -1;
    bool thousands = false;
    bool scientific = false;
    qsizetype expPos = -1; // the "E", then its sign
    qsizetype expEnd = -1; // just after the exponent's zeros
    int expDigits = 0;
};

// Expects s[i] to be a quote, and only the same kind of quote closes the text. Callers leave their
// index on the closing quote and let the loop step past it.
qsizetype SkipQuoted(QStringView s, qsizetype i)
{
    const QChar q = s[i];
    ++i;
    while (i < s.size() && s[i] != q)
        ++i;
    return i; // at the closing quote, or the end
}

// Up to three sections separated by ";" outside quotes; the rest is ignored.
struct Sections {
    QStringView part[3];
    int count = 0;
};

// The parts are views into `format`, which must outlive them. At least one part comes back, since
// an empty mask gives one empty section.
Sections SplitSections(QStringView format)
{
    Sections out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'' || c == u'"') {
            i = SkipQuoted(format, i);
        } else if (c == u';') {
            out.part[out.count++] = format.mid(start, i - start);
            start = i + 1;
            // The third section has its own search below, because it ends at a further ";" and
            // what follows that is dropped.
            if (out.count == 2)
                break;
        }
    }
    if (out.count < 3) {
        qsizetype end = format.size();
        for (qsizetype i = start; i < format.size(); ++i) {
            const QChar c = format[i];
            if (c == u'\'' || c == u'"') {
                i = SkipQuoted(format, i);
            } else if (c == u';') {
                end = i;
                break;
            }
        }
        out.part[out.count++] = format.mid(start, end - start);
    }
    return out;
}

// Measures a section without writing anything. "#,##0.00" has six placeholders, four of them
// before the point, with firstZero 3, lastZero 5 and thousands on.
Section Scan(QStringView s)
{
    Section sec;
    sec.text = s;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        switch (c.unicode()) {
        case u'0':
            sec.firstZero = std::min(sec.firstZero, sec.digitCount);
            sec.lastZero = sec.digitCount;
            ++sec.digitCount;
            break;
        case u'#':
            ++sec.digitCount;
            break;
        case u'.':
            // Only the first point counts; a later one changes nothing.
            if (sec.decimalIndex < 0)
                sec.decimalIndex = sec.digitCount;
            break;
        case u',':
            sec.thousands = true;
            break;
        case u'\'':
        case u'"':
            i = SkipQuoted(s, i);
            break;
        case u'E':
        case u'e':
            // An "E" without a sign after it is plain text.
            if (i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-')) {
                sec.scientific = true;
                sec.expPos = i;
                qsizetype j = i + 2;
                while (j < s.size() && s[j] == u'0' && sec.expDigits < 4) {
                    ++sec.expDigits;
                    ++j;
                }
                sec.expEnd = j;
                // Ends the scan, so a "0" or "#" after the exponent is not counted as a
                // placeholder; Render copies it as text.
                i = s.size();
            }
            break;
        default:
            break;
        }
    }
    // Without a point all placeholders belong to the whole part, and Decimals gives 0.
    if (sec.decimalIndex < 0)
        sec.decimalIndex = sec.digitCount;
    return sec;
}

int Decimals(const Section &sec) { return sec.digitCount - sec.decimalIndex; }

// Scientific masks keep as many digits as they have placeholders. Fixed ones keep the whole part
// and the decimals: 12.345 under "0.00" has exponent 2, keeps 2 + 2 digits and becomes 12.35.
void RoundFor(const Section &sec, Decimal &d)
{
    if (sec.scientific)
        RoundAt(d, sec.decimalIndex + Decimals(sec));
    else
        RoundAt(d, d.exponent + Decimals(sec));
}

QString Render(const Section &sec, const Decimal &d, bool minus, const TFormatSettings &fs)
{
    const int decimals = Decimals(sec);
    const int len = static_cast<int>(d.digits.size());
    // Positions outside the stored digits read as zero, on both sides: 0.05 has exponent -1, so
    // its first decimal is index -1, a zero, and the second is the 5.
    auto digitAt = [&](int idx) { return idx >= 0 && idx < len ? d.digits[idx] : '0'; };

    std::string intDigits, decDigits;
    int exp10 = 0;
    if (!sec.scientific) {
        for (int k = 0; k < d.exponent; ++k)
            intDigits.push_back(digitAt(k));
        for (int j = 0; j < decimals; ++j)
            decDigits.push_back(digitAt(d.exponent + j));
    } else if (d.IsZero()) {
        if (sec.decimalIndex > 0)
            intDigits = "0";
        decDigits.assign(decimals, '0');
    } else {
        // The digits before the point take up decimalIndex places and the exponent makes up the
        // rest: 12345 under "0.00E+00" is rounded to "123", gives 5 - 1 = 4 and is written
        // "1.23E+04".
        exp10 = d.exponent - sec.decimalIndex;
        for (int k = 0; k < sec.decimalIndex; ++k)
            intDigits.push_back(digitAt(k));
        for (int j = 0; j < decimals; ++j)
            decDigits.push_back(digitAt(sec.decimalIndex + j));
    }
    // From the first "0" to the point, and from the point to the last "0", places are filled even
    // when the number has no digit for them. "#,##0.00" requires one whole digit and two decimals,
    // so 0.5 is written "0.50".
    const int minInt = sec.firstZero < sec.decimalIndex ? sec.decimalIndex - sec.firstZero : 0;
    const int minDec = sec.lastZero >= sec.decimalIndex ? sec.lastZero - sec.decimalIndex + 1 : 0;
    if (static_cast<int>(intDigits.size()) < minInt)
        intDigits.insert(0, minInt - intDigits.size(), '0');
    while (static_cast<int>(decDigits.size()) > minDec && decDigits.back() == '0')
        decDigits.pop_back();

    const int n = static_cast<int>(intDigits.size());
    const bool group = sec.thousands && !sec.scientific && !fs.ThousandSeparator.isNull();
    QString out;
    // The minus comes before everything in the mask, literal text included.
    if (minus)
        out += u'-';
    auto putInt = [&](int idx) {
        out += QChar(intDigits[idx]);
        const int place = n - idx;
        // `place` counts from the right, so a separator follows the digits at places 4, 7 and so
        // on: 1234567 is split after 1 and after 4.
        if (group && place > 1 && place % 3 == 1)
            out += fs.ThousandSeparator;
    };

    const QStringView s = sec.text;
    int k = 0;
    bool afterExponent = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype close = SkipQuoted(s, i);
            out += s.mid(i + 1, close - i - 1);
            i = close;
            continue;
        }
        // expPos is -1 in a mask without an exponent and then never matches.
        if (i == sec.expPos) {
            out += c;
            if (exp10 < 0)
                out += u'-';
            else if (s[i + 1] == u'+')
                out += u'+';
            const QString e = QString::number(std::abs(exp10));
            out += QString(std::max<qsizetype>(0, sec.expDigits - e.size()), u'0') + e;
            // expEnd is just after the exponent's zeros, and the loop adds one.
            i = sec.expEnd - 1;
            afterExponent = true;
            continue;
        }
        if (afterExponent) {
            out += c;
            continue;
        }
        switch (c.unicode()) {
        case u'0':
        case u'#':
            // A number with more whole digits than placeholders writes the surplus at the first
            // one, so no digit is lost: 123 under "0" writes "12" here and the 3 at the
            // placeholder itself.
            if (k == 0)
                for (int idx = 0; idx < n - sec.decimalIndex; ++idx)
                    putInt(idx);
            if (k < sec.decimalIndex) {
                const int place = sec.decimalIndex - k;
                // A placeholder to the left of the first digit writes nothing.
                if (place <= n)
                    putInt(n - place);
            } else {
                const int j = k - sec.decimalIndex;
                if (j < static_cast<int>(decDigits.size())) {
                    // The separator is written with the first decimal and not at the mask's point,
                    // so 5 under "0.##" is "5" with nothing after it.
                    if (j == 0)
                        out += fs.DecimalSeparator;
                    out += QChar(decDigits[j]);
                }
            }
            ++k;
            break;
        case u'.':
        case u',':
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Picks the section by the sign of the value, rounds for it and renders.
// A value that rounds to zero is written as zero, without a sign.
QString FormatDecimal(const QString &format, Decimal d, int generalPrecision, const TFormatSettings &fs)
{
    const Sections all = SplitSections(format);
    const QStringView *sections = all.part;
    auto sectionFor = [&](const Decimal &v, bool &minus) {
        minus = false;
        if (v.IsZero())
            return all.count > 2 && !sections[2].isEmpty() ? 2 : 0;
        if (v.negative) {
            // A negative section of its own gets no minus; the mask has to supply any sign.
            // Without one the first section is used and the minus is added.
            if (all.count > 1 && !sections[1].isEmpty())
                return 1;
            minus = true;
        }
        return 0;
    };
    bool minus = false;
    int index = sectionFor(d, minus);
    // Only the first section can be empty here, as the other two are chosen only when they hold
    // text.
    if (sections[index].isEmpty())
        return General(d, generalPrecision, fs);
    Section sec = Scan(sections[index]);
    // From 1e18 up a fixed mask is set aside for the general form.
    if (!sec.scientific && d.exponent > 18)
        return General(d, generalPrecision, fs);
    const bool wasZero = d.IsZero();
    RoundFor(sec, d);
    // -0.004 under "0.00" has become zero, so the section is picked again as for a zero and the
    // earlier minus is dropped: the text is "0.00".
    if (!wasZero && d.IsZero()) {
        index = sectionFor(d, minus);
        if (sections[index].isEmpty())
            return General(d, generalPrecision, fs);
        sec = Scan(sections[index]);
    }
    return Render(sec, d, minus, fs);
}

// ASCII digits only; QChar::isDigit also accepts digits of other scripts, which would not survive
// the conversion to char in TryStrToFloat.
bool IsDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

} // namespace

QString FormatFloat(const QString &format, double value, const TFormatSettings &fs)
{
    if (!std::isfinite(value))
        return Special(value);
    if (format.isEmpty())
        return General(FromDouble(value), 15, fs);
    return FormatDecimal(format, FromDouble(value), 15, fs);
}

QString FormatFloat(const QString &format, double value) { return FormatFloat(format, value, FormatSettings); }

QString FormatFixed(double value, int decimals, const TFormatSettings &fs)
{
    if (!std::isfinite(value))
        return Special(value);
    QString mask = QStringLiteral("0");
    if (decimals > 0)
        mask += u'.' + QString(decimals, u'0');
    // The full expansion rounds by the value the double really holds. 1.005 is stored slightly
    // below that, so two decimals give "1.00", while FormatFloat with "0.00" starts from 15 digits
    // and gives "1.01".
    return FormatDecimal(mask, FromDoubleExact(value), 15, fs);
}

QString FormatCurr(const QString &format, Currency value, const TFormatSettings &fs)
{
    // With four decimals a 64-bit amount has at most 15 whole digits and its smallest step is
    // 0.0001, so the exponent stays between -3 and 15 and General never writes a currency with an
    // "E".
    if (format.isEmpty())
        return General(FromCurrency(value), 19, fs);
    return FormatDecimal(format, FromCurrency(value), 19, fs);
}

QString FormatCurr(const QString &format, Currency value) { return FormatCurr(format, value, FormatSettings); }

QString FloatToStr(double value, const TFormatSettings &fs)
{
    if (!std::isfinite(value))
        return Special(value);
    return General(FromDouble(value), 15, fs);
}

QString FloatToStr(double value) { return FloatToStr(value, FormatSettings); }

QString CurrToStr(Currency value, const TFormatSettings &fs) { return General(FromCurrency(value), 19, fs); }

QString CurrToStr(Currency value) { return CurrToStr(value, FormatSettings); }

double RoundDecimal(double value, int power)
{
    if (!std::isfinite(value))
        return value;
    Decimal d = FromDouble(value);
    // `power` is the power of ten to round to: -2 turns 12.345 into 12.35, and 2 turns 1250 into
    // 1300.
    RoundAt(d, d.exponent - power);
    if (d.IsZero())
        return 0.0;
    const std::string text = (d.negative ? "-0." : "0.") + d.digits + 'e' + std::to_string(d.exponent);
    double out = value; // kept when the rounded value leaves the double range
    std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
    return out;
}

// Rebuilds the text in the form std::from_chars reads: no plus signs, "." as separator, no outer
// blanks. On failure `value` keeps what it had.
bool TryStrToFloat(const QString &text, double &value, const TFormatSettings &fs)
{
    qsizetype i = 0, end = text.size();
    while (i < end && text[i] == u' ')
        ++i;
    while (end > i && text[end - 1] == u' ')
        --end;

    std::string buf;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            buf.push_back('-');
        ++i;
    }
    int mantissaDigits = 0;
    // Matches the exponent of Decimal: 12.5 gives 2, 0.5 gives 0 and 0.05 gives -1. It is needed
    // only to tell overflow from underflow.
    int magnitude = 0; // decimal position of the first significant digit
    bool significant = false, fraction = false;
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (IsDigit(c)) {
            ++mantissaDigits;
            if (c != u'0')
                significant = true;
            if (!fraction && significant)
                ++magnitude;
            else if (fraction && !significant)
                --magnitude;
            buf.push_back(static_cast<char>(c.unicode()));
        } else if (c == fs.DecimalSeparator && !fraction) {
            fraction = true;
            buf.push_back('.');
        } else {
            break;
        }
    }
    // Refuses a lone sign or separator, while "5." and ".5" have a digit and go on.
    if (mantissaDigits == 0)
        return false;
    int exponent = 0;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        buf.push_back('e');
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) {
            if (text[i] == u'-')
                buf.push_back('-');
            ++i;
        }
        const qsizetype first = i;
        for (; i < end && IsDigit(text[i]); ++i) {
            buf.push_back(static_cast<char>(text[i].unicode()));
            // Capped so that a long row of exponent digits cannot overflow the int; the digits
            // themselves go to `buf` in full.
            exponent = std::min(exponent * 10 + (text[i].unicode() - u'0'), 100000);
        }
        if (i == first)
            return false;
        // Looks at the character just before the exponent's first digit in `buf`, which is either
        // the minus or the "e".
        if (buf[buf.size() - (i - first) - 1] == '-')
            exponent = -exponent;
    }
    // Anything left over refuses the whole text, a thousands separator included.
    if (i != end)
        return false;

    double v = 0.0;
    const auto res = std::from_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars reports too large and too small alike. "1e400" gives 1 + 400 and is refused;
        // "1e-400" gives 1 - 400 and is read as zero with its sign kept.
        if (magnitude + exponent > 0)
            return false; // overflow
        v = buf[0] == '-' ? -0.0 : 0.0;
    } else if (res.ec != std::errc() || res.ptr != buf.data() + buf.size()) {
        return false;
    }
    value = v;
    return true;
}

bool TryStrToFloat(const QString &text, double &value) { return TryStrToFloat(text, value, FormatSettings); }

double StrToFloat(const QString &text, const TFormatSettings &fs)
{
    double v = 0.0;
    if (!TryStrToFloat(text, v, fs))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

double StrToFloat(const QString &text) { return StrToFloat(text, FormatSettings); }

Currency StrToCurr(const QString &text, const TFormatSettings &fs)
{
    const QString trimmed = text.trimmed();
    const QChar decimal = fs.DecimalSeparator;
    const QString plain = QString(trimmed).replace(decimal, u'.');
    // A view into the buffer of `plain`, which therefore has to live until the parse is done.
    const std::u16string_view view(reinterpret_cast<const char16_t *>(plain.utf16()), size_t(plain.size()));
    // When the separator is not ".", a "." in the text is refused: after the replacement "1.5"
    // could not be told from "1,5". The amount never passes through a double, so no binary
    // rounding enters it.
    const std::optional<TPlainDecimal> d =
        decimal == u'.' || !trimmed.contains(u'.') ? ParsePlainDecimal(view) : std::nullopt;
    const std::optional<Currency> value = d ? Currency::FromDecimal(*d) : std::nullopt;
    if (!value)
        throw EConvertError(QStringLiteral("'%1' is not a valid currency value").arg(text));
    return *value;
}

Currency StrToCurr(const QString &text) { return StrToCurr(text, FormatSettings); }
