// The formatter codes of the SPED record tables and the one routine that
// writes a field value through them. A code names a field operation of
// TFisTXTClass: "t" text, "t?" text or the delimiter alone, "t60" a text of
// the layout's 60 characters at most (a longer one cut to them, reported),
// "c9" a code or number of 9 characters at most (a longer one refused),
// "z7" a code zero-filled to 7 (a longer one refused), "zt9" zero-filled to 9
// and a longer value cut to 9 (reported), "i" integer, "m2" number under the
// writer's mask, "m2?", "m2w8", "m\"#0.000\"?" with a mask of its own, "d3"
// three decimals with ',', "dt"/"dt?" date ddmmyyyy, "vl2" optional number
// (Variant) under the writer's mask, "vd4" optional number (Variant) with four
// decimals and ','. A trailing '?' writes the delimiter alone for an empty
// value; a Variant holding a text is the number it reads as ("1,5"). Codes
// are parsed at compile time, so a mistyped code does not build.
// A number holds at most 15 integer digits (kDigitosInteiros) and is never
// written in exponent form; an amount (m, vl) also goes through the
// four-place type, up to 922337203685477,5807.
//
//   constexpr TSpedFmt f = SpedFmt("z7");
//   FormatField(writer, 123, f)               // "|0000123"
//   FormatField(writer, Currency(0), SpedFmt("m2?"))   // "|"
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "fiscal/txtfile/fis_txt_class.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace SpedRecords {

// Held as int: clang 14 miscomputes an immediate invocation of SpedFmt whose
// result starts with a one-byte enumeration.
enum class TSpedFmtKind : int { Text, Zero, Int, Money, Dec, Date, Var, VarDec, Code, ZeroCut };

// The integer digits a number field holds.
inline constexpr int kDigitosInteiros = 15;

struct TSpedFmt {
    TSpedFmtKind Kind = TSpedFmtKind::Text;
    int Size = 0;     // z<n>, zt<n>, t<n>, c<n>: n; m<d>w<s> and vl<d>w<s>: s
    int Decimals = 0; // m<d>, d<d>, vl<d>, vd<d>
    bool Nulo = false;
    char16_t Mask[16] = {}; // m"mask": the mask, else empty (the writer's CurMascara)

    QString MaskText() const { return QString(reinterpret_cast<const QChar *>(Mask)); }
};

namespace detail {
consteval int Digits(const char *&p)
{
    int n = 0;
    if (*p < '0' || *p > '9')
        throw "formatter code: digits expected";
    while (*p >= '0' && *p <= '9')
        n = n * 10 + (*p++ - '0');
    return n;
}
} // namespace detail

// Parses a formatter code; an unknown code stops the compilation.
consteval TSpedFmt SpedFmt(const char *code)
{
    TSpedFmt f;
    const char *p = code;
    switch (*p++) {
    case 't':
        f.Kind = TSpedFmtKind::Text;
        if (*p >= '0' && *p <= '9')
            f.Size = detail::Digits(p);
        break;
    case 'c':
        f.Kind = TSpedFmtKind::Code;
        f.Size = detail::Digits(p);
        break;
    case 'z':
        f.Kind = TSpedFmtKind::Zero;
        if (*p == 't') {
            ++p;
            f.Kind = TSpedFmtKind::ZeroCut;
        }
        f.Size = detail::Digits(p);
        break;
    case 'i':
        f.Kind = TSpedFmtKind::Int;
        break;
    case 'm':
        f.Kind = TSpedFmtKind::Money;
        if (*p == '"') {
            int i = 0;
            for (++p; *p && *p != '"'; ++p) {
                if (i >= 15)
                    throw "formatter code: mask too long";
                f.Mask[i++] = char16_t(*p);
            }
            if (*p++ != '"')
                throw "formatter code: unterminated mask";
        } else {
            f.Decimals = detail::Digits(p);
            if (*p == 'w') {
                ++p;
                f.Size = detail::Digits(p);
            }
        }
        break;
    case 'd':
        if (*p == 't') {
            ++p;
            f.Kind = TSpedFmtKind::Date;
        } else {
            f.Kind = TSpedFmtKind::Dec;
            f.Decimals = detail::Digits(p);
        }
        break;
    case 'v':
        if (*p == 'd') {
            ++p;
            f.Kind = TSpedFmtKind::VarDec;
            f.Decimals = detail::Digits(p);
            break;
        }
        if (*p++ != 'l')
            throw "formatter code: vl or vd expected";
        f.Kind = TSpedFmtKind::Var;
        f.Decimals = detail::Digits(p);
        if (*p == 'w') {
            ++p;
            f.Size = detail::Digits(p);
        }
        break;
    default:
        throw "formatter code: unknown";
    }
    if (*p == '?') {
        f.Nulo = true;
        ++p;
    }
    if (*p != '\0')
        throw "formatter code: trailing characters";
    return f;
}

// The delimiter followed by the value as the code writes it. A code that does
// not fit the value's kind raises std::logic_error (a fault of the table); a
// NaN or infinite number (or date), or a Variant that holds no number, raises
// std::domain_error ("NaN", "+Inf", "\"abc\""), an amount too large for four
// places or a number of more than 15 integer digits std::range_error with the
// value in plain digits ("1000000000000000,00"). A text or integer longer than
// z<n> or zt<n> comes out cut here; the record tables refuse it for z<n>.
QString FormatField(const TFisTXTClass &w, const QString &value, const TSpedFmt &f);
QString FormatField(const TFisTXTClass &w, int64_t value, const TSpedFmt &f);
QString FormatField(const TFisTXTClass &w, double value, const TSpedFmt &f);
QString FormatField(const TFisTXTClass &w, Currency value, const TSpedFmt &f);
QString FormatField(const TFisTXTClass &w, const QVariant &value, const TSpedFmt &f);
QString FormatField(const TFisTXTClass &w, TDateTime value, const TSpedFmt &f);
inline QString FormatField(const TFisTXTClass &w, int value, const TSpedFmt &f)
{
    return FormatField(w, int64_t{value}, f);
}
// Coded fields written by their ordinal.
template <class E>
    requires std::is_enum_v<E>
QString FormatField(const TFisTXTClass &w, E value, const TSpedFmt &f)
{
    return FormatField(w, int64_t(value), f);
}

// An amount as "#0.00" writes it ("1234,57", "-0,01", "0,00" for -0,004).
QString CentavosBr(Currency value);

// The value as a text or integer field of fixed width (z<n>, zt<n>) writes it
// before the cut (trimmed, the delimiter taken out as the writer says) when
// it is longer than the width; else a null text.
QString WidthOverflow(const TFisTXTClass &w, const QString &value, const TSpedFmt &f);
// The text field that starts at `from` of the line (delimiter first), made
// safe for its line: a TAB, CR, LF or any other control character (below
// U+0020, and DEL) becomes one blank (CR LF one blank too), a delimiter
// inside it is taken out, each reported through OnError with the record and
// the field.
void SaneText(TFisTXTClass &w, QStringView record, QStringView field, QString &line, qsizetype from);
// A number field's refusal (a NaN or infinite value, or a Variant that holds
// no number, which every numeric format raises as std::domain_error) raised
// again as EFisTXTClassErro naming the record and the field.
[[noreturn]] void RefuseNumber(QStringView record, QStringView field, const std::domain_error &e);
// An amount too large for the four-place type, or a number of more integer
// digits than a field holds (std::range_error from the formats), raised
// again as EFisTXTClassErro naming the record and the field.
[[noreturn]] void RefuseAmount(QStringView record, QStringView field, const std::range_error &e);
// A code or number longer than its field (c<n>, z<n>) raised as
// EFisTXTClassErro naming the record and the field.
[[noreturn]] void RefuseCode(QStringView record, QStringView field, QStringView value, int size);
// Reports through OnError a value cut to its field's width.
void ReportCut(TFisTXTClass &w, QStringView record, QStringView field, const QString &value,
               const QString &fieldText);

// A value a table's function leaves out: the delimiter alone.
template <class T>
QString FormatField(const TFisTXTClass &w, const std::optional<T> &value, const TSpedFmt &f)
{
    return value ? FormatField(w, *value, f) : w.Delimitador();
}

// FormatField appended to a line: the same text, without a text of its own
// for the common kinds (texts, integers, amounts under the masks "#0.00" and
// the like).
void AppendField(const TFisTXTClass &w, const QString &value, const TSpedFmt &f, QString &line);
void AppendField(const TFisTXTClass &w, int64_t value, const TSpedFmt &f, QString &line);
void AppendField(const TFisTXTClass &w, Currency value, const TSpedFmt &f, QString &line);
void AppendField(const TFisTXTClass &w, double value, const TSpedFmt &f, QString &line);
void AppendField(const TFisTXTClass &w, TDateTime value, const TSpedFmt &f, QString &line);
template <class V>
void AppendField(const TFisTXTClass &w, const V &value, const TSpedFmt &f, QString &line)
{
    if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
        AppendField(w, int64_t(value), f, line);
    else
        line += FormatField(w, value, f);
}

} // namespace SpedRecords
