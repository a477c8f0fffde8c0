#include "sintegra/sintegra_field_format.h"

#include "fiscal/core/cp1252.h"
#include "fiscal/core/date_format.h"
#include "fiscal/core/number_format.h"
#include "fiscal/core/text_trim.h"
#include "fiscal/util/fis_util_text.h"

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
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return FromCp1252(ToCp1252(text));
    return text;
}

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

} // namespace

QString FormatText(const QString &value, TSintegraWord word, int width)
{
    const QString text = InCodePage(value);
    switch (word) {
    case TSintegraWord::Lit:
    case TSintegraWord::AsIs:
    case TSintegraWord::Code:
        return text;
    case TSintegraWord::Num:
        return TBStrZero(TiraPontos(text), width);
    case TSintegraWord::Zer:
        return TBStrZero(text, width);
    case TSintegraWord::Last6:
        return TBStrZero(text.right(6), 6);
    case TSintegraWord::Txt:
        return PadRight(text, width);
    case TSintegraWord::TxtStripped:
        return PadRight(TiraPontos(text), width);
    case TSintegraWord::TxtTrimmed:
        return PadRight(Trim(text), width);
    case TSintegraWord::TxtStrippedTrimmed:
        return PadRight(Trim(TiraPontos(text)), width);
    case TSintegraWord::Left0:
        return PadLeft(text, width, u'0');
    case TSintegraWord::Left0Stripped:
        return PadLeft(TiraPontos(text), width, u'0');
    default:
        WrongWord("a text");
    }
}

QString FormatNumber(double value, TSintegraWord word, int width)
{
    if (!std::isfinite(value))
        throw std::domain_error("not a number");
    static const TFormatSettings fixed;
    QString mask;
    if (word == TSintegraWord::Val)
        mask = QStringLiteral("0.00");
    else if (word == TSintegraWord::Qty)
        mask = QStringLiteral("0.000");
    else
        WrongWord("a real number");
    return TBStrZero(DigitsOnly(FormatFloat(mask, value, fixed)), width);
}

QString FormatInteger(int64_t value, TSintegraWord word, int width)
{
    const QString digits = QString::number(value);
    switch (word) {
    case TSintegraWord::Int:
        return FisUtil::IntToStrZero(value, width);
    case TSintegraWord::IntZ:
        return TBStrZero(digits, width);
    case TSintegraWord::IntR:
        return TBStrZero(digits, width).right(width);
    case TSintegraWord::Dec:
        return digits;
    default:
        WrongWord("an integer");
    }
}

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
