/*
 * Turns values into fields that start with the delimiter, gathers the joined fields as lines in a
 * buffer and appends that buffer to a file in Windows-1252. The formatters only return text; a
 * line enters the buffer through Add, which by default closes it with the delimiter, and reaches
 * the file through WriteBuffer, called by hand or by Add once a slice is full. The integer form
 * and the unmasked number form end in the text LFill, so filling and cutting are settled there.
 * Writing appends, so set the file name first and call Reset before a new generation.
 */
#include "fiscal/txtfile/fis_txt_class.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/cp1252.h"
#include "fiscal/core/currency.h"
#include "fiscal/util/fis_util_date.h"
#include "fiscal/util/fis_util_file.h"
#include "fiscal/util/fis_util_number.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/core/number_format.h"
#include "fiscal/core/text_trim.h"
#include "fiscal/core/variant_number.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaType>
#include <QVariant>

#include <algorithm>
#include <cmath>

// toStdString gives UTF-8 and Message() decodes with fromUtf8; both ends must agree, or accented
// texts come back garbled.
EFisTXTClassErro::EFisTXTClassErro(const QString &message)
    : std::runtime_error(FisUtil::FisStr(message).toStdString())
{
}

namespace {

bool IsNullOrEmpty(const QVariant &v)
{
    // A variant made from nullptr is valid, so isValid alone would let it through to the number
    // conversion.
    return !v.isValid() || v.isNull();
}

// A variant's number; a text goes through the platform's conversion, which
// raises EConvertError when it is no number.
double VariantToDouble(const QVariant &v)
{
    if (IsNumericVariant(v))
        return v.toDouble();
    return StrToFloat(v.toString());
}

// The value as a four-place amount (QuatroCasas); EConvertError beyond it.
Currency ToAmount(double value)
{
    if (const std::optional<Currency> amount = TFisTXTClass::QuatroCasas(value))
        return *amount;
    throw EConvertError(QStringLiteral("'%1' is not a valid currency value").arg(value));
}

QString FormatError(const QString &format)
{
    return QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format);
}

// The format-string rules of the messages: %s, %d, %f with optional "-",
// width and ".precision" (%f defaults to 2 decimals), and %%. A specifier
// without its argument raises EConvertError.
QString FormatMessage(const QString &format, const QVariantList &args)
{
    QString out;
    // Moves on only for a real specifier: "%%" takes no argument, and arguments left over at the
    // end are ignored.
    qsizetype argIndex = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        // j runs ahead through the specifier and i is set to it at the end, on the type letter,
        // which the loop's ++i then steps over.
        qsizetype j = i + 1;
        if (j < format.size() && format[j] == u'%') {
            out += u'%';
            i = j;
            continue;
        }
        const bool left = j < format.size() && format[j] == u'-';
        if (left)
            ++j;
        int width = 0;
        // Width and precision are capped, so that no digit string overflows them.
        while (j < format.size() && FisUtil::CharIsNum(format[j]))
            width = std::min(width * 10 + format[j++].digitValue(), 9999);
        // -1 means no precision was given, which differs from 0: "%f" takes two decimals, "%.0f"
        // none, and "%.0s" cuts the text to nothing.
        int precision = -1;
        if (j < format.size() && format[j] == u'.') {
            precision = 0;
            ++j;
            while (j < format.size() && FisUtil::CharIsNum(format[j]))
                precision = std::min(precision * 10 + format[j++].digitValue(), 9999);
        }
        // Catches a format that ends inside a specifier, such as "100%", as well as too few
        // arguments; both index accesses below rely on it.
        if (j >= format.size() || argIndex >= args.size())
            throw EConvertError(FormatError(format));
        const QVariant &arg = args[argIndex++];
        QString text;
        switch (format[j].toLower().unicode()) {
        case u's':
            text = arg.toString();
            if (precision >= 0)
                text.truncate(precision);
            break;
        case u'd': {
            bool ok = false;
            const qlonglong n = arg.toLongLong(&ok);
            // toLongLong would accept a double by rounding it, so floating types are refused by
            // type. A text such as "12" passes.
            if (!ok || arg.typeId() == QMetaType::Double || arg.typeId() == QMetaType::Float)
                throw EConvertError(FormatError(format));
            text = QString::number(n);
            if (precision > text.size())
                text = FisUtil::PadLeft(text, precision, u'0');
            break;
        }
        case u'f': {
            if (!IsNumericVariant(arg))
                throw EConvertError(FormatError(format));
            text = FormatFloat(FisUtil::FloatMask(precision < 0 ? 2 : precision, false), arg.toDouble());
            break;
        }
        default:
            throw EConvertError(FormatError(format));
        }
        // The width is a minimum. PadLeft and PadRight also cut to the size given, so without this
        // test "%3d" with 12345 would print "123".
        if (text.size() < width)
            text = left ? FisUtil::PadRight(text, width) : FisUtil::PadLeft(text, width);
        out += text;
        i = j;
    }
    return out;
}

} // namespace

std::optional<Currency> TFisTXTClass::QuatroCasas(double Value)
{
    // NaN and infinities must leave here, since converting them to int64_t is undefined.
    if (!std::isfinite(Value))
        return std::nullopt;
    const double scaled = Value * double(Currency::Scale);
    // Below 2^53 units the product is the exact one rounded to a double, as ever.
    if (std::fabs(scaled) < 0x1p53)
        return Currency::FromRaw(static_cast<int64_t>(std::nearbyint(scaled)));
    // Past it a double holds at most 13 binary places: the fraction times
    // 10,000 is exact, and the whole part is an integer.
    const double inteira = std::trunc(Value);
    // Lets whole parts up to 922337203685477 through, which keeps the cast to int64_t below in
    // range.
    if (std::fabs(inteira) >= 0x1p63 / double(Currency::Scale))
        return std::nullopt;
    // Needs 128 bits, because the fraction can push a permitted whole part past int64_t:
    // 922337203685477.75 gives 9223372036854777500, above INT64_MAX, and is refused by the next
    // test.
    const __int128 raw = __int128(static_cast<int64_t>(inteira)) * Currency::Scale +
                         static_cast<int64_t>(std::nearbyint((Value - inteira) * double(Currency::Scale)));
    if (raw > INT64_MAX || raw < INT64_MIN)
        return std::nullopt;
    return Currency::FromRaw(static_cast<int64_t>(raw));
}

TFisTXTClass::TFisTXTClass() = default;
TFisTXTClass::~TFisTXTClass() = default;

int TFisTXTClass::Add(QString AString, bool AddDelimiter)
{
    // Trimming comes before the emptiness test, so that a line of blanks counts as empty.
    if (fTrimString)
        AString = Trim(AString);
    if (AString.isEmpty())
        return -1;
    if (AddDelimiter)
        AString += fDelimitador;
    fConteudo.append(std::move(AString));
    // Taken before the write below, which may empty the buffer; the index is then the place the
    // line had. If that write raises, the line is already in the buffer, and adding it again would
    // double it.
    const int index = int(fConteudo.size()) - 1;
    if (fLinhasBuffer > 0 && fConteudo.size() >= fLinhasBuffer)
        WriteBuffer();
    return index;
}

void TFisTXTClass::WriteBuffer()
{
    if (fNomeArquivo.isEmpty())
        throw EFisTXTClassErro(QStringLiteral("\"NomeArquivo\" não especificado"));
    QByteArray bytes;
    qsizetype size = 0;
    // Windows-1252 takes one byte per character, so the text lengths plus two for CR LF give the
    // size to reserve.
    for (const QString &line : std::as_const(fConteudo))
        size += line.size() + 2;
    bytes.reserve(size);
    for (const QString &line : std::as_const(fConteudo)) {
        bytes += ToCp1252(line);
        bytes += "\r\n";
    }
    FisUtil::WriteToTXT(fNomeArquivo, bytes, true, false, false);
    // Clearing follows the write, so that an exception keeps the lines for another attempt.
    if (fLinhasBuffer > 0)
        fConteudo.clear();
}

void TFisTXTClass::Reset()
{
    // Done first, so the old lines are gone even when the file can be neither deleted nor emptied.
    fConteudo.clear();
    if (fNomeArquivo.isEmpty() || !QFileInfo::exists(fNomeArquivo))
        return;
    if (QFile::remove(fNomeArquivo))
        return;
    // A file that cannot be deleted is emptied, so the new lines are not
    // appended to the old ones.
    QFile file(fNomeArquivo);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFisTXTClassErro(
            QStringLiteral("Arquivo \"%1\" não pode ser apagado nem esvaziado").arg(fNomeArquivo));
}

void TFisTXTClass::Check(bool Condicao, const QString &Msg)
{
    // A failed check raises nothing itself; after the handler returns, the caller carries on.
    if (!Condicao && fOnError)
        fOnError(FisUtil::FisStr(Msg));
}

void TFisTXTClass::Check(bool Condicao, const QString &Msg, const QVariantList &Args)
{
    const QString text = FormatMessage(Msg, Args);
    Check(Condicao, text);
}

QString TFisTXTClass::LFill(const QString &Value, int Size, bool Nulo, QChar Caracter) const
{
    // Looks at the value as passed, before trimming and delimiter removal.
    if (Nulo && Value.isEmpty())
        return fDelimitador;
    QString value = Value;
    // The delimiter goes before trimming, which then also removes blanks that stood next to it,
    // and both go before filling, so that Size counts the final characters: "a|b" with Size 4
    // gives "00ab".
    if (fReplaceDelimitador && !fDelimitador.isEmpty())
        value.remove(fDelimitador);
    if (fTrimString)
        value = Trim(value);
    if (Size > 0)
        value = FisUtil::PadLeft(value, Size, Caracter);
    return fDelimitador + value;
}

QString TFisTXTClass::LFill(double Value, int Size, int Decimal, bool Nulo, QChar Caracter,
                            const QString &Mascara) const
{
    const QString &mask = Mascara.isEmpty() ? fCurMascara : Mascara;
    // Tests the unrounded value: 0.001 with the mask "#0.00" and Nulo still prints "0,00".
    if (Nulo && Value == 0)
        return fDelimitador;
    if (!mask.isEmpty() && mask != u"#")
        return fDelimitador + FisUtil::FormatFloatBr(ToAmount(Value), mask);
    // Implied decimals: the digits without the decimal comma.
    QString digits = FisUtil::FormatFloatBr(Value, FisUtil::FloatMask(Decimal, false));
    digits.remove(u',');
    // The integer form tests for zero again after rounding, so 0.001 with two decimals gives the
    // delimiter alone. It also drops leading zeros: 0.5 becomes "050", then 50, then "0050" with
    // Size 4.
    if (Nulo)
        return LFill(StrToInt64(digits), Size, true, Caracter);
    return LFill(digits, Size, false, Caracter);
}

QString TFisTXTClass::LFill(int64_t Value, int Size, bool Nulo, QChar Caracter) const
{
    if (Nulo && Value == 0)
        return fDelimitador;
    return LFill(QString::number(Value), Size, false, Caracter);
}

QString TFisTXTClass::LFill(TDateTime Value, const QString &Mask, bool Nulo) const
{
    if (Nulo && Value.Value == 0)
        return fDelimitador;
    return fDelimitador + FisUtil::FormatDateTimeBr(Value, Mask);
}

QString TFisTXTClass::RFill(const QString &Value, int Size, QChar Caracter) const
{
    QString value = fTrimString ? Trim(Value) : Value;
    if (Size > 0)
        value = FisUtil::PadRight(value, Size, Caracter);
    // Runs after the filling and covers blanks inside the text too.
    if (Caracter == u'?')
        value.replace(u' ', u'?');
    return fDelimitador + value;
}

QString TFisTXTClass::DFill(double Value, int Decimal, bool Nulo) const
{
    if (Nulo && Value == 0)
        return fDelimitador;
    return fDelimitador + FisUtil::FormatFloatBr(Value, FisUtil::FloatMask(Decimal, false));
}

QString TFisTXTClass::VDFill(const QVariant &Value, int Decimal) const
{
    if (IsNullOrEmpty(Value))
        return fDelimitador;
    return DFill(VariantToDouble(Value), Decimal, false);
}

QString TFisTXTClass::VLFill(const QVariant &Value, int Size, int Decimal, QChar Caracter,
                             const QString &Mascara) const
{
    if (IsNullOrEmpty(Value))
        return fDelimitador;
    // Decided by type, not content: a text "12" is refused here, while VDFill converts it.
    if (!IsNumericVariant(Value))
        throw EFisTXTClassErro(QStringLiteral("Parâmetro \"Value\" não possui um valor numérico."));
    return LFill(Value.toDouble(), Size, Decimal, false, Caracter, Mascara);
}
