#include "sped/common/sped_field_format.h"

#include "fiscal/core/text_trim.h"

#include <stdexcept>

namespace SpedRecords {

namespace {

[[noreturn]] void Unfit(const char *kind)
{
    throw std::logic_error(std::string("formatter code does not fit a ") + kind + " field");
}

} // namespace

QString FormatField(const TFisTXTClass &w, const QString &value, const TSpedFmt &f)
{
    switch (f.Kind) {
    case TSpedFmtKind::Text:
        return w.LFill(value, 0, f.Nulo);
    case TSpedFmtKind::Zero:
        return w.LFill(value, f.Size, f.Nulo);
    default:
        Unfit("text");
    }
}

QString FormatField(const TFisTXTClass &w, int64_t value, const TSpedFmt &f)
{
    switch (f.Kind) {
    case TSpedFmtKind::Int:
        return w.LFill(value, 0, f.Nulo);
    case TSpedFmtKind::Zero:
        return w.LFill(value, f.Size, f.Nulo);
    case TSpedFmtKind::Dec:
        return w.DFill(double(value), f.Decimals, f.Nulo);
    default:
        Unfit("integer");
    }
}

QString FormatField(const TFisTXTClass &w, double value, const TSpedFmt &f)
{
    switch (f.Kind) {
    case TSpedFmtKind::Money:
        return w.LFill(value, f.Size, f.Decimals, f.Nulo, u'0', f.MaskText());
    case TSpedFmtKind::Dec:
        return w.DFill(value, f.Decimals, f.Nulo);
    default:
        Unfit("number");
    }
}

// An amount under the SPED writers' mask "#0.00" straight from its four
// places: halves away from zero, no sign for a value that rounds to zero.
// The same text as the mask formatter's, without its general machinery.
namespace {

// The digits of "#0.00" behind `prefix`, in one allocation.
QString Centavos(const QString &prefix, Currency value)
{
    const int64_t raw = value.Raw();
    const bool negativo = raw < 0;
    const uint64_t abs = negativo ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    const uint64_t centavos = abs / 100 + (abs % 100 >= 50 ? 1 : 0);
    char buf[32];
    char *end = buf + sizeof buf;
    char *p = end;
    *--p = char('0' + centavos % 10);
    *--p = char('0' + centavos / 10 % 10);
    *--p = ',';
    uint64_t inteiros = centavos / 100;
    do {
        *--p = char('0' + inteiros % 10);
        inteiros /= 10;
    } while (inteiros > 0);
    if (negativo && centavos > 0)
        *--p = '-';
    QString out;
    out.reserve(prefix.size() + (end - p));
    out += prefix;
    out += QLatin1StringView(p, end - p);
    return out;
}

} // namespace

QString CentavosBr(Currency value) { return Centavos(QString(), value); }

QString FormatField(const TFisTXTClass &w, Currency value, const TSpedFmt &f)
{
    if (f.Kind == TSpedFmtKind::Money && f.Mask[0] == 0 && w.CurMascara() == u"#0.00") {
        if (f.Nulo && value.IsZero())
            return w.Delimitador();
        return Centavos(w.Delimitador(), value);
    }
    return FormatField(w, value.ToDouble(), f);
}

QString FormatField(const TFisTXTClass &w, const QVariant &value, const TSpedFmt &f)
{
    if (f.Kind != TSpedFmtKind::Var)
        Unfit("Variant");
    return w.VLFill(value, f.Size, f.Decimals, u'0', f.MaskText());
}

QString FormatField(const TFisTXTClass &w, TDateTime value, const TSpedFmt &f)
{
    if (f.Kind != TSpedFmtKind::Date)
        Unfit("date");
    return w.LFill(value, QStringLiteral("ddmmyyyy"), f.Nulo);
}

QString WidthOverflow(const TFisTXTClass &w, const QString &value, const TSpedFmt &f)
{
    if (f.Size <= 0 || value.size() <= f.Size)
        return QString();
    QString text = value;
    if (w.ReplaceDelimitador() && !w.Delimitador().isEmpty())
        text.remove(w.Delimitador());
    if (w.TrimString())
        text = Trim(text);
    return text.size() > f.Size ? text : QString();
}

void SaneText(TFisTXTClass &w, QStringView record, QStringView field, QString &fieldText)
{
    const QString &delim = w.Delimitador();
    const qsizetype from = delim.size();
    bool breaks = false;
    bool delimiter = false;
    for (qsizetype i = from; i < fieldText.size(); ++i) {
        const QChar c = fieldText[i];
        if (c == u'\r' || c == u'\n')
            breaks = true;
        else if (!delim.isEmpty() && c == delim[0] && QStringView(fieldText).sliced(i).startsWith(delim))
            delimiter = true;
    }
    if (breaks) {
        fieldText.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        fieldText.replace(u'\r', u' ');
        fieldText.replace(u'\n', u' ');
    }
    if (delimiter) {
        QString value = fieldText.mid(from);
        w.Check(false, QStringLiteral("(%1) Campo %2: o delimitador \"%3\" foi retirado do texto \"%4\"")
                           .arg(record, field, delim, value));
        value.remove(delim);
        fieldText = delim + value;
    }
}

void ReportCut(TFisTXTClass &w, QStringView record, QStringView field, const QString &value,
               const QString &fieldText)
{
    w.Check(false, QStringLiteral("(%1) Campo %2: o valor \"%3\" é maior que o campo e foi escrito \"%4\"")
                       .arg(record, field, value, fieldText.mid(w.Delimitador().size())));
}

} // namespace SpedRecords
