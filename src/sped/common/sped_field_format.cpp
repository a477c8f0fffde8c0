#include "sped/common/sped_field_format.h"

#include "fiscal/core/text_trim.h"
#include "fiscal/core/variant_number.h"

#include <charconv>
#include <cmath>
#include <optional>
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
    case TSpedFmtKind::Code:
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

namespace {

// A number that no numeric format writes: NaN or infinite.
void Finito(double value)
{
    if (std::isnan(value))
        throw std::domain_error("NaN");
    if (std::isinf(value))
        throw std::domain_error(value > 0 ? "+Inf" : "-Inf");
}

// An amount the four-place type cannot hold: std::range_error with the value
// as written ("1000000000000000,00").
void Cabe(double value)
{
    if (std::fabs(std::nearbyint(value * double(Currency::Scale))) >= 9.2e18)
        throw std::range_error(QString::number(value, 'f', 2).replace(u'.', u',').toStdString());
}

} // namespace

QString FormatField(const TFisTXTClass &w, double value, const TSpedFmt &f)
{
    Finito(value);
    switch (f.Kind) {
    case TSpedFmtKind::Money:
        Cabe(value);
        return w.LFill(value, f.Size, f.Decimals, f.Nulo, u'0', f.MaskText());
    case TSpedFmtKind::Dec:
        return w.DFill(value, f.Decimals, f.Nulo);
    default:
        Unfit("number");
    }
}

namespace {

// An amount under a mask "#0" or "#0.0...0" (up to 8 places) straight from
// its four places: halves away from zero, no sign for a value that rounds to
// zero. The same text as the mask formatter's, without its general machinery.
struct TDecimais {
    char buf[48];
    const char *begin = nullptr; // null: too large for this form
    QLatin1StringView View() const { return QLatin1StringView(begin, buf + sizeof buf - begin); }

    TDecimais(Currency value, int casas)
    {
        static constexpr uint64_t kPot[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        const int64_t raw = value.Raw();
        const bool negativo = raw < 0;
        const uint64_t abs = negativo ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
        uint64_t q;
        if (casas <= 4) {
            const uint64_t div = kPot[4 - casas];
            q = abs / div + (div > 1 && abs % div >= div / 2 ? 1 : 0);
        } else {
            const uint64_t mul = kPot[casas - 4];
            if (abs > UINT64_MAX / mul)
                return;
            q = abs * mul;
        }
        char *p = buf + sizeof buf;
        uint64_t resto = q;
        for (int i = 0; i < casas; ++i) {
            *--p = char('0' + resto % 10);
            resto /= 10;
        }
        if (casas > 0)
            *--p = ',';
        do {
            *--p = char('0' + resto % 10);
            resto /= 10;
        } while (resto > 0);
        if (negativo && q > 0)
            *--p = '-';
        begin = p;
    }
};

// The places of a mask "#0" or "#0." followed by up to 8 zeros; -1 for any other.
int CasasDe(QStringView mask)
{
    if (mask.size() < 2 || mask[0] != u'#' || mask[1] != u'0')
        return -1;
    if (mask.size() == 2)
        return 0;
    if (mask[2] != u'.' || mask.size() > 3 + 8 || mask.size() == 3)
        return -1;
    for (qsizetype i = 3; i < mask.size(); ++i)
        if (mask[i] != u'0')
            return -1;
    return int(mask.size() - 3);
}

// The places of a money field's mask (its own, else the writer's), or -1.
int CasasMoney(const TFisTXTClass &w, const TSpedFmt &f)
{
    if (f.Kind != TSpedFmtKind::Money)
        return -1;
    if (f.Mask[0] != 0)
        return CasasDe(QStringView(reinterpret_cast<const QChar *>(f.Mask)));
    return CasasDe(w.CurMascara());
}

// The double as the number LFill takes it: to four places, ties to even;
// nothing outside the range of the four-place amount.
std::optional<Currency> QuatroCasas(double value)
{
    const double scaled = std::nearbyint(value * double(Currency::Scale));
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        return std::nullopt;
    return Currency::FromRaw(static_cast<int64_t>(scaled));
}

// Appends the amount under a mask of `casas` places; false when it does not fit the form.
bool AppendDecimais(QString &line, Currency value, int casas)
{
    const TDecimais d(value, casas);
    if (!d.begin)
        return false;
    line += d.View();
    return true;
}

} // namespace

QString CentavosBr(Currency value) { return TDecimais(value, 2).View().toString(); }

QString FormatField(const TFisTXTClass &w, Currency value, const TSpedFmt &f)
{
    QString out;
    AppendField(w, value, f, out);
    return out;
}

QString FormatField(const TFisTXTClass &w, const QVariant &value, const TSpedFmt &f)
{
    if (IsNumericVariant(value))
        Finito(value.toDouble());
    if (f.Kind == TSpedFmtKind::Var && IsNumericVariant(value))
        Cabe(value.toDouble());
    if (f.Kind == TSpedFmtKind::VarDec)
        return w.VDFill(value, f.Decimals);
    if (f.Kind != TSpedFmtKind::Var)
        Unfit("Variant");
    return w.VLFill(value, f.Size, f.Decimals, u'0', f.MaskText());
}

QString FormatField(const TFisTXTClass &w, TDateTime value, const TSpedFmt &f)
{
    if (f.Kind != TSpedFmtKind::Date)
        Unfit("date");
    Finito(value.Value);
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

namespace {

// A character that would break the line or the field: CR, LF, TAB and every
// other control character (below U+0020, and DEL).
bool Controle(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

} // namespace

void SaneText(TFisTXTClass &w, QStringView record, QStringView field, QString &line, qsizetype from)
{
    const QString &delim = w.Delimitador();
    const qsizetype start = from + delim.size();
    bool controls = false;
    bool delimiter = false;
    for (qsizetype i = start; i < line.size(); ++i) {
        const QChar c = line[i];
        if (Controle(c))
            controls = true;
        else if (!delim.isEmpty() && c == delim[0] && QStringView(line).sliced(i).startsWith(delim))
            delimiter = true;
    }
    if (!controls && !delimiter)
        return;
    QString value = line.mid(start);
    if (controls) {
        // CR LF is one line break: one blank.
        value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        for (QChar &c : value)
            if (Controle(c))
                c = u' ';
        w.Check(false, QStringLiteral("(%1) Campo %2: caractere de controle trocado por espaço no texto \"%3\"")
                           .arg(record, field, value));
    }
    if (delimiter) {
        w.Check(false, QStringLiteral("(%1) Campo %2: o delimitador \"%3\" foi retirado do texto \"%4\"")
                           .arg(record, field, delim, value));
        value.remove(delim);
    }
    line.truncate(start);
    line += value;
}

[[noreturn]] void RefuseNumber(QStringView record, QStringView field, const std::domain_error &e)
{
    throw EFisTXTClassErro(QStringLiteral("(%1) Campo %2: o valor %3 não é um número e o registro não foi escrito")
                               .arg(record, field, QString::fromUtf8(e.what())));
}

void RefuseAmount(QStringView record, QStringView field, const std::range_error &e)
{
    throw EFisTXTClassErro(QStringLiteral("(%1) Campo %2: o valor %3 não cabe no campo e o registro não foi escrito")
                               .arg(record, field, QString::fromUtf8(e.what())));
}

void RefuseCode(QStringView record, QStringView field, QStringView value, int size)
{
    throw EFisTXTClassErro(QStringLiteral("(%1) Campo %2: o valor \"%3\" não cabe nas %4 posições do campo e o "
                                          "registro não foi escrito")
                               .arg(record, field, value)
                               .arg(size));
}

void ReportCut(TFisTXTClass &w, QStringView record, QStringView field, const QString &value,
               const QString &fieldText)
{
    w.Check(false, QStringLiteral("(%1) Campo %2: o valor \"%3\" é maior que o campo e foi escrito \"%4\"")
                       .arg(record, field, value, fieldText.mid(w.Delimitador().size())));
}

namespace {

bool Aparado(QChar c) { return c.unicode() <= u' '; }

// The text as the text LFill writes it, trimmed by the same rule, as a view.
QStringView Aparada(const TFisTXTClass &w, const QString &value)
{
    qsizetype b = 0, e = value.size();
    if (w.TrimString()) {
        while (b < e && Aparado(value[b]))
            ++b;
        while (e > b && Aparado(value[e - 1]))
            --e;
    }
    return QStringView(value).sliced(b, e - b);
}

} // namespace

void AppendField(const TFisTXTClass &w, const QString &value, const TSpedFmt &f, QString &line)
{
    const QString &delim = w.Delimitador();
    const bool plain = (f.Kind == TSpedFmtKind::Text || f.Kind == TSpedFmtKind::Code || f.Kind == TSpedFmtKind::Zero) &&
                       !(w.ReplaceDelimitador() && !delim.isEmpty() && value.contains(delim));
    if (!plain) {
        line += FormatField(w, value, f);
        return;
    }
    line += delim;
    if (f.Nulo && value.isEmpty())
        return;
    const QStringView v = Aparada(w, value);
    if (f.Kind == TSpedFmtKind::Zero) {
        if (v.size() >= f.Size) {
            line += v.first(f.Size);
            return;
        }
        line += QString(f.Size - v.size(), u'0');
    }
    line += v;
}

void AppendField(const TFisTXTClass &w, int64_t value, const TSpedFmt &f, QString &line)
{
    if (f.Kind != TSpedFmtKind::Int) {
        line += FormatField(w, value, f);
        return;
    }
    line += w.Delimitador();
    if (f.Nulo && value == 0)
        return;
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    line += QLatin1StringView(buf, res.ptr - buf);
}

void AppendField(const TFisTXTClass &w, Currency value, const TSpedFmt &f, QString &line)
{
    const int casas = CasasMoney(w, f);
    if (casas >= 0) {
        const qsizetype from = line.size();
        line += w.Delimitador();
        if ((f.Nulo && value.IsZero()) || AppendDecimais(line, value, casas))
            return;
        line.truncate(from);
    }
    line += FormatField(w, value.ToDouble(), f);
}

void AppendField(const TFisTXTClass &w, TDateTime value, const TSpedFmt &f, QString &line)
{
    // Days 1 (1899-12-31) to 2958465 (9999-12-31) as "ddmmyyyy"; any other through the general form.
    if (f.Kind != TSpedFmtKind::Date || !(value.Value >= 1 && value.Value < 2958466)) {
        line += FormatField(w, value, f);
        return;
    }
    int y, m, d;
    DecodeDate(value, y, m, d);
    const char digits[8] = {char('0' + d / 10), char('0' + d % 10), char('0' + m / 10), char('0' + m % 10),
                            char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10),
                            char('0' + y % 10)};
    line += w.Delimitador();
    line += QLatin1StringView(digits, 8);
}

void AppendField(const TFisTXTClass &w, double value, const TSpedFmt &f, QString &line)
{
    const int casas = CasasMoney(w, f);
    if (casas >= 0) {
        const qsizetype from = line.size();
        line += w.Delimitador();
        if (f.Nulo && value == 0)
            return;
        if (const std::optional<Currency> amount = QuatroCasas(value); amount && AppendDecimais(line, *amount, casas))
            return;
        line.truncate(from);
    }
    line += FormatField(w, value, f);
}

} // namespace SpedRecords
