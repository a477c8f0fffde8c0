/*
 * Turns single values into the text of fixed-width fields, with a format word choosing how each is
 * written. Text has its control characters blanked and is passed through the code page before
 * being padded, while numbers, integers, dates and fills each have their own entry point. A word
 * given to an entry point that does not handle it throws std::logic_error, and a number that
 * cannot be written throws std::domain_error. Nothing is kept between calls except constant format
 * settings; notices about altered text go to the caller's TSintegraAvisos.
 */
#include "sintegra/sintegra_field_format.h"

#include "fiscal/core/cp1252.h"
#include "fiscal/core/date_format.h"
#include "fiscal/core/number_format.h"
#include "fiscal/core/text_trim.h"
#include "fiscal/util/fis_util_text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Sintegra {

namespace {

using FisUtil::PadLeft;
using FisUtil::PadRight;
using FisUtil::TBStrZero;
using FisUtil::TiraPontos;

// The text as the file's code page holds it: one character a position.
QString InCodePage(const QString &text)
{
    // Pure ASCII text is returned as it is; a single character from U+0080 up sends the whole text
    // through the round trip.
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return FromCp1252(ToCp1252(text));
    return text;
}

// Drops the sign and the decimal separator along with everything else: "-12.50" gives "1250".
// FormatNumber therefore tests the sign on the value itself.
QString DigitsOnly(const QString &text)
{
    QString digits;
    digits.reserve(text.size());
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

[[noreturn]] void WrongWord(const char *kind)
{
    throw std::logic_error(std::string("format word does not take ") + kind);
}

// A character that would break the line: CR, LF, TAB and every other
// control character (below U+0020, and DEL).
bool Controle(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

// The text with each control character a blank (CR LF one blank); `controles` set when there was one.
QString SemControles(const QString &value, bool *controles)
{
    // The flag is only ever set, not cleared, so one flag can gather the result of several fields.
    if (std::none_of(value.begin(), value.end(), Controle))
        return value;
    if (controles)
        *controles = true;
    QString text = value;
    // The pair has to go first, or the loop below would turn CR LF into two blanks and shift the
    // text by one position.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &c : text)
        if (Controle(c))
            c = u' ';
    return text;
}

// The text a padding word fills its field with, before it pads or cuts it.
QString TextoDaPalavra(const QString &text, TSintegraWord word)
{
    switch (word) {
    case TSintegraWord::TxtStripped:
    case TSintegraWord::Left0Stripped:
        return TiraPontos(text);
    case TSintegraWord::TxtTrimmed:
        return Trim(text);
    case TSintegraWord::TxtStrippedTrimmed:
        return Trim(TiraPontos(text));
    default:
        return text;
    }
}

} // namespace

QString FormatText(const QString &value, TSintegraWord word, int width, TSintegraAvisos *avisos)
{
    // Converting before measuring matters: the width comparison below then counts characters as
    // the file holds them.
    const QString text = InCodePage(SemControles(value, avisos ? &avisos->Controles : nullptr));
    switch (word) {
    // These words ignore the width, so the caller gets the text at whatever length it has.
    case TSintegraWord::Lit:
    case TSintegraWord::AsIs:
    case TSintegraWord::Code:
        return text;
    case TSintegraWord::Num:
        return TBStrZero(TiraPontos(text), width);
    case TSintegraWord::Zer:
        return TBStrZero(text, width);
    // The width is fixed at 6 whatever the caller passes: "123456789" gives "456789".
    case TSintegraWord::Last6:
        return TBStrZero(text.right(6), 6);
    case TSintegraWord::Txt:
    case TSintegraWord::TxtStripped:
    case TSintegraWord::TxtTrimmed:
    case TSintegraWord::TxtStrippedTrimmed:
    case TSintegraWord::Left0:
    case TSintegraWord::Left0Stripped: {
        const QString inteiro = TextoDaPalavra(text, word);
        // Keeps the whole text from before the cut, after any stripping or trimming. A later cut
        // with the same avisos replaces it.
        if (avisos && inteiro.size() > width)
            avisos->Cortado = inteiro;
        if (word == TSintegraWord::Left0 || word == TSintegraWord::Left0Stripped)
            return PadLeft(inteiro, width, u'0');
        return PadRight(inteiro, width);
    }
    default:
        WrongWord("a text");
    }
}

QString FormatNumber(double value, TSintegraWord word, int width)
{
    // Must come before the range test, since NaN compares false with everything and would slip
    // past it.
    if (!std::isfinite(value))
        throw std::domain_error("não contém um número");
    static const TFormatSettings fixed;
    QString mask;
    if (word == TSintegraWord::Val)
        mask = QStringLiteral("0.00");
    else if (word == TSintegraWord::Qty)
        mask = QStringLiteral("0.000");
    else
        WrongWord("a real number");
    // Has to agree with the decimals in the mask, because the field holds no separator and its
    // last digits are the decimals.
    const int casas = word == TSintegraWord::Val ? 2 : 3;
    const auto naoCabe = [&] {
        return std::domain_error(QStringLiteral("não cabe nas suas %1 posições (%2)")
                                     .arg(width)
                                     .arg(QString::number(value, 'f', casas).replace(u'.', u','))
                                     .toStdString());
    };
    // With width 5 and two decimals the limit is 1000, leaving three positions for the integer
    // part.
    if (std::fabs(value) >= std::pow(10.0, width - casas))
        throw naoCabe();
    const QString text = FormatFloat(mask, value, fixed);
    const QString digits = DigitsOnly(text);
    // A second test on the digits themselves, as a value just under the limit can gain a digit
    // when rounded to the mask.
    if (digits.size() > width)
        throw naoCabe();
    // The fields hold no sign: a negative amount is refused, not written as its absolute value.
    if (value < 0 && std::any_of(digits.begin(), digits.end(), [](QChar c) { return c != u'0'; }))
        throw std::domain_error(
            QStringLiteral("não aceita o valor negativo %1").arg(QString(text).replace(u'.', u',')).toStdString());
    // A negative value gets here only when all its digits are zero, and is then written as zero.
    return TBStrZero(digits, width);
}

QString FormatInteger(int64_t value, TSintegraWord word, int width)
{
    const QString digits = QString::number(value);
    switch (word) {
    case TSintegraWord::Int:
        return FisUtil::IntToStrZero(value, width);
    case TSintegraWord::IntZ:
        return TBStrZero(digits, width);
    // Bounds the result to the last width characters, where Dec below applies no width at all.
    case TSintegraWord::IntR:
        return TBStrZero(digits, width).right(width);
    case TSintegraWord::Dec:
        return digits;
    default:
        WrongWord("an integer");
    }
}

// Needs no word or width: the mask gives eight digits, year first, such as 20240131.
QString FormatDate(TDateTime value)
{
    static const TFormatSettings fixed;
    return FormatDateTime(QStringLiteral("yyyymmdd"), value, fixed);
}

QString FormatFill(TSintegraWord word, int width)
{
    if (word == TSintegraWord::Blank)
        return QString(width, u' ');
    if (word == TSintegraWord::Zeros)
        return QString(width, u'0');
    WrongWord("a fill");
}

} // namespace Sintegra
