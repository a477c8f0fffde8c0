// The format words of the Sintegra record layouts and the routines that
// write a value through them into a field of fixed width. A word names how a
// value fills its positions ("num": digits only, zero-filled on the left;
// "txt-~": punctuation and blanks taken out, padded on the right; "val": two
// implied decimals). Words are parsed at compile time, so a mistyped word
// does not build.
//
//   FormatText(u"12.345.678/0001-95"_s, SintegraWord("num"), 14)   // "12345678000195"
//   FormatNumber(1234.5, SintegraWord("val"), 13)                  // "0000000123450"
//   FormatDate(TDateTime())                                        // "18991230"
#pragma once

#include "fiscal/core/date_time.h"

#include <QString>

#include <cstdint>

namespace Sintegra {

// Held as int, as the formatter codes of the SPED tables (clang 14).
enum class TSintegraWord : int {
    Lit,                // "lit": the fixed text as it stands
    Num,                // "num": without the removed characters, "0" on the left; longer written whole
    Zer,                // "zer": as stored, "0" on the left; longer written whole
    Last6,              // "last6": the last six characters, "0" on the left to six
    Txt,                // "txt": blanks on the right, or cut to the width
    TxtStripped,        // "txt-": txt of the text without the removed characters
    TxtTrimmed,         // "txt~": txt of the text without blanks and controls at its ends
    TxtStrippedTrimmed, // "txt-~": the removed characters, then the ends, then txt
    Left0,              // "left0": "0" on the left, or cut to the width
    Left0Stripped,      // "left0-": left0 of the text without the removed characters
    AsIs,               // "asis": unchanged; the width is the record's check
    Code,               // "code": the text a code rule gives, unchanged
    Val,                // "val": two implied decimals, digits alone; longer written whole
    Qty,                // "qty": as val with three decimals
    Int,                // "int": digits, "0" on the left, cut to the first ones
    IntZ,               // "intz": digits, "0" on the left; longer written whole
    IntR,               // "intr": digits, "0" on the left; only the last ones written
    Dec,                // "dec": digits as they are
    Date,               // "date": yyyymmdd
    Blank,              // "blank": blanks
    Zeros,              // "zeros": "0" characters
};

namespace detail {
consteval bool Same(const char *a, const char *b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}
} // namespace detail

// Parses a format word; an unknown word stops the compilation.
consteval TSintegraWord SintegraWord(const char *word)
{
    struct Entry {
        const char *Text;
        TSintegraWord Word;
    };
    constexpr Entry words[] = {
        {"lit", TSintegraWord::Lit},       {"num", TSintegraWord::Num},
        {"zer", TSintegraWord::Zer},       {"last6", TSintegraWord::Last6},
        {"txt", TSintegraWord::Txt},       {"txt-", TSintegraWord::TxtStripped},
        {"txt~", TSintegraWord::TxtTrimmed}, {"txt-~", TSintegraWord::TxtStrippedTrimmed},
        {"left0", TSintegraWord::Left0},   {"left0-", TSintegraWord::Left0Stripped},
        {"asis", TSintegraWord::AsIs},     {"code", TSintegraWord::Code},
        {"val", TSintegraWord::Val},       {"qty", TSintegraWord::Qty},
        {"int", TSintegraWord::Int},       {"intz", TSintegraWord::IntZ},
        {"intr", TSintegraWord::IntR},     {"dec", TSintegraWord::Dec},
        {"date", TSintegraWord::Date},     {"blank", TSintegraWord::Blank},
        {"zeros", TSintegraWord::Zeros},
    };
    for (const Entry &e : words)
        if (detail::Same(e.Text, word))
            return e.Word;
    throw "format word: unknown";
}

// The words each kind of value takes; a layout row whose word does not fit
// its property's type does not build.
constexpr bool IsTextWord(TSintegraWord w)
{
    return w <= TSintegraWord::Code;
}
constexpr bool IsNumberWord(TSintegraWord w)
{
    return w == TSintegraWord::Val || w == TSintegraWord::Qty;
}
constexpr bool IsIntegerWord(TSintegraWord w)
{
    return w >= TSintegraWord::Int && w <= TSintegraWord::Dec;
}
constexpr bool IsFillWord(TSintegraWord w)
{
    return w == TSintegraWord::Blank || w == TSintegraWord::Zeros;
}

// What formatting a text changed, to be reported: control characters made
// blanks, and the text a word cut to its width (null when none was cut).
struct TSintegraAvisos {
    bool Controles = false;
    QString Cortado;
};

// The text through a text word, in `width` positions as the word fills them.
// A TAB, CR, LF or any other control character (below U+0020, and DEL) is
// first made one blank (CR LF one blank too), so that no text breaks its
// line. Characters the file's code page lacks are replaced as the file will
// hold them ("?" or a plain letter), so that every character is one position.
// `avisos`, when given, learns of the blanks and of a text cut to the width.
QString FormatText(const QString &value, TSintegraWord word, int width, TSintegraAvisos *avisos = nullptr);
// A real number through val or qty: rounded half away from zero on its
// 15-digit decimal form, separators dropped. A value that is no number (NaN,
// infinity), a negative one (the fields hold no sign) or one wider than the
// field raises std::domain_error, whose text says why ("não contém um número").
QString FormatNumber(double value, TSintegraWord word, int width);
// An integer through int, intz, intr or dec.
QString FormatInteger(int64_t value, TSintegraWord word, int width);
// yyyymmdd.
QString FormatDate(TDateTime value);
// blank or zeros.
QString FormatFill(TSintegraWord word, int width);

} // namespace Sintegra
