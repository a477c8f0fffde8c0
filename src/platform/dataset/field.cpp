/*
 * Converts between the type a caller uses and the type a field was declared with. A field keeps no
 * value of its own: reads fetch the variant from the data set by field index, and writes hand one
 * back the same way. The setters first bring the value to the declared type, with numbers, flags
 * and dates largely meeting in StoreNumber, so the getters can rely on what the variant holds. An
 * invalid variant stands for null, and the typed getters turn it into an empty or zero value.
 */
#include "platform/dataset/field.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/cp1252.h"
#include "fiscal/util/fis_util_date.h"
#include "fiscal/core/number_format.h"
#include "platform/dataset/client_data_set.h"
#include "platform/dataset/database_error.h"

#include <QChar>

#include <cmath>

// Gives the text as the code page would hold it, cut to size characters; zero or less means no
// cut. Plain ASCII takes a short way, as it needs no conversion. Otherwise the limit counts
// converted characters, so an emoji, two units in the QString, uses one place as a question mark.
QString AnsiFieldText(const QString &text, int size)
{
    const qsizetype n = text.size();
    bool plain = true;
    for (qsizetype i = 0; i < n && plain; ++i)
        plain = text[i].unicode() < 0x80;
    if (plain)
        return size > 0 && n > size ? text.left(size) : text;

    QString out;
    out.reserve(n);
    for (qsizetype i = 0; i < n && (size <= 0 || out.size() < size); ++i) {
        char32_t c = text[i].unicode();
        // Both halves of a pair are taken together, so they yield one question mark instead of
        // two. A half without its partner goes on alone and is replaced as well.
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // Cp1252Byte giving 0 is read as not in the code page. What passes fits in one 16-bit
        // unit, so the cast loses nothing.
        if (c < 0x80 || Cp1252Byte(c) != 0)
            out.append(QChar(char16_t(c)));
        else
            out.append(u'?');
    }
    return out;
}


// A Currency is taken as it is and text is parsed as a decimal; only the remaining types go
// through a double, which cannot hold 18 digits exactly.
Currency CurrencyOfValue(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>();
    if (value.typeId() == QMetaType::QString)
        return StrToCurr(value.toString());
    return Currency::FromDouble(value.toDouble());
}

TField::TField(TClientDataSet &dataSet, int index, TFieldDef def)
    : fDataSet(dataSet), fIndex(index), fDef(std::move(def))
{
}

const QVariant &TField::Stored() const
{
    return fDataSet.Value(fIndex);
}

// The one way out for writes, so the data set can refuse them when no row is being edited.
void TField::Store(QVariant value)
{
    fDataSet.SetFieldValue(fIndex, std::move(value));
}

// Only an invalid variant is null; one holding an empty QString is valid, which is why empty text
// counts as a value.
bool TField::IsNull() const
{
    return !Stored().isValid();
}

void TField::Clear()
{
    Store(QVariant());
}

QVariant TField::Value() const
{
    return Stored();
}

void TField::SetValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        Clear();
        return;
    }
    switch (fDef.DataType) {
    case ftString:
        SetAsString(value.toString());
        break;
    case ftFloat:
        // Text goes through StrToFloat because it is written with a decimal comma; QVariant's own
        // conversion would give 0 for 1234,5.
        SetAsFloat(value.typeId() == QMetaType::QString ? StrToFloat(value.toString()) : value.toDouble());
        break;
    case ftCurrency:
        SetAsCurrency(CurrencyOfValue(value));
        break;
    case ftInteger:
        SetAsInteger(value.typeId() == QMetaType::QString ? StrToInt(value.toString()) : value.toInt());
        break;
    case ftBoolean:
        SetAsBoolean(value.toBool());
        break;
    case ftDateTime:
        SetAsDateTime(TDateTime(value.toDouble()));
        break;
    case ftBlob:
    case ftGraphic:
        SetAsBytes(value.toByteArray());
        break;
    }
}

QString TField::AsString() const
{
    const QVariant &v = Stored();
    if (!v.isValid())
        return QString();
    switch (fDef.DataType) {
    case ftString:
        return v.toString();
    case ftFloat:
        return FloatToStr(v.toDouble());
    case ftCurrency:
        return CurrToStr(v.value<Currency>());
    case ftInteger:
        return QString::number(v.toInt());
    case ftBoolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ftDateTime:
        return FisUtil::FormatDateTimeBr(TDateTime(v.toDouble()));
    case ftBlob:
    case ftGraphic:
        return FromCp1252(v.toByteArray());
    }
    return QString();
}

void TField::SetAsString(const QString &value)
{
    switch (fDef.DataType) {
    case ftString:
        Store(AnsiFieldText(value, fDef.Size));
        break;
    case ftFloat:
        // Blank text means null for numbers and dates, and must be caught before the parser sees
        // it. In a text field it is kept as typed.
        value.trimmed().isEmpty() ? Clear() : SetAsFloat(StrToFloat(value));
        break;
    case ftCurrency:
        value.trimmed().isEmpty() ? Clear() : SetAsCurrency(StrToCurr(value));
        break;
    case ftInteger:
        value.trimmed().isEmpty() ? Clear() : SetAsInteger(StrToInt(value.trimmed()));
        break;
    case ftBoolean:
        // Any text other than True, in any letter case, or 1 becomes false, blank text included;
        // nothing is raised.
        SetAsBoolean(value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || value == u"1");
        break;
    case ftDateTime:
        value.trimmed().isEmpty() ? Clear() : SetAsDateTime(FisUtil::StringToDateTime(value));
        break;
    case ftBlob:
    case ftGraphic:
        SetAsBytes(ToCp1252(value));
        break;
    }
}

double TField::AsFloat() const
{
    const QVariant &v = Stored();
    if (!v.isValid())
        return 0;
    if (fDef.DataType == ftString)
        return StrToFloat(v.toString());
    if (fDef.DataType == ftCurrency)
        return v.value<Currency>().ToDouble();
    return v.toDouble();
}

// The common end for numeric writes. The flag inteiro says that the value came from an integer:
// text is then written without passing through FloatToStr, and a currency is built from whole
// units, so -7 becomes raw -70000.
void TField::StoreNumber(double value, bool inteiro)
{
    switch (fDef.DataType) {
    case ftString:
        SetAsString(inteiro ? QString::number(qint64(value)) : FloatToStr(value));
        break;
    case ftInteger:
        // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives
        // -3.
        Store(int(std::lround(value)));
        break;
    case ftBoolean:
        Store(value != 0);
        break;
    case ftBlob:
    case ftGraphic:
        throw EDatabaseError(QStringLiteral("Invalid value for field '%1'").arg(fDef.Name));
    case ftCurrency:
        Store(QVariant::fromValue(inteiro ? Currency(int64_t(value)) : Currency::FromDouble(value)));
        break;
    case ftFloat:
    case ftDateTime:
        Store(value);
        break;
    }
}

void TField::SetAsFloat(double value) { StoreNumber(value, false); }

Currency TField::AsCurrency() const
{
    return IsNull() ? Currency() : CurrencyOfValue(Stored());
}

// Currency and text fields receive the exact digits, without a double in between; the other types
// take the nearest double.
void TField::SetAsCurrency(Currency value)
{
    if (fDef.DataType == ftCurrency)
        Store(QVariant::fromValue(value));
    else if (fDef.DataType == ftString)
        SetAsString(CurrToStr(value));
    else
        StoreNumber(value.ToDouble(), false);
}

int TField::AsInteger() const
{
    const QVariant &v = Stored();
    if (!v.isValid())
        return 0;
    switch (fDef.DataType) {
    case ftString:
        return StrToInt(v.toString().trimmed());
    case ftFloat:
    case ftDateTime:
        return int(std::lround(v.toDouble()));
    case ftCurrency:
        // After rounding to no decimals the raw value is a multiple of Scale, so the division
        // drops nothing: raw 26750 (2,675) becomes 30000, then 3.
        return int(v.value<Currency>().Rounded(0).Raw() / Currency::Scale);
    default:
        return v.toInt();
    }
}

void TField::SetAsInteger(int value) { StoreNumber(value, true); }

bool TField::AsBoolean() const
{
    const QVariant &v = Stored();
    if (!v.isValid())
        return false;
    if (fDef.DataType == ftString)
        return v.toString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || v.toString() == u"1";
    if (fDef.DataType == ftCurrency)
        return !v.value<Currency>().IsZero();
    return v.toBool();
}

void TField::SetAsBoolean(bool value)
{
    if (fDef.DataType == ftString)
        SetAsString(value ? QStringLiteral("True") : QStringLiteral("False"));
    else if (fDef.DataType == ftBoolean)
        Store(value);
    else
        SetAsInteger(value ? 1 : 0);
}

TDateTime TField::AsDateTime() const
{
    const QVariant &v = Stored();
    if (!v.isValid())
        return TDateTime();
    if (fDef.DataType == ftString)
        return FisUtil::StringToDateTime(v.toString());
    // Dates are stored as a double, so AsFloat gives the value back directly.
    return TDateTime(AsFloat());
}

void TField::SetAsDateTime(TDateTime value)
{
    if (fDef.DataType == ftString)
        SetAsString(FisUtil::FormatDateTimeBr(value));
    else
        SetAsFloat(value.Value);
}

QByteArray TField::AsBytes() const
{
    const QVariant &v = Stored();
    if (!v.isValid())
        return QByteArray();
    if (fDef.DataType == ftBlob || fDef.DataType == ftGraphic)
        return v.toByteArray();
    // Other types give the bytes of their displayed text: a float of 1.5 yields the three
    // characters 1,5.
    return ToCp1252(AsString());
}

void TField::SetAsBytes(const QByteArray &value)
{
    if (fDef.DataType == ftBlob || fDef.DataType == ftGraphic)
        Store(value);
    else
        SetAsString(FromCp1252(value));
}
