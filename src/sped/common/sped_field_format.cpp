#include "sped/common/sped_field_format.h"

#include "fiscal/core/number_format.h"
#include "fiscal/core/text_trim.h"
#include "fiscal/core/variant_number.h"
#include "fiscal/util/fis_util_number.h"

#include <algorithm>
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

// The number in plain digits with `decimals` places and ',' (no exponent), as a refusal names it.
std::string Plain(double value, int decimals)
{
    return QString::number(value, 'f', std::max(decimals, 0)).replace(u'.', u',').toStdString();
}

// A number written with more integer digits than a field holds, or in
// exponent form: std::range_error with the value as written, or in plain
// digits for the exponent form. `written` is the field's text after the
// delimiter.
void Inteiros(QStringView written, double value, int decimals)
{
    if (written.contains(u'E', Qt::CaseInsensitive))
        throw std::range_error(Plain(value, decimals));
    qsizetype digits = 0;
    for (const QChar c : written) {
        if (c == u',')
            break;
        digits += c.isDigit();
    }
    if (digits > kDigitosInteiros)
        throw std::range_error(written.toString().toStdString());
}

// The same for an integer.
void Inteiros(int64_t value)
{
    constexpr int64_t kLimite = 1'000'000'000'000'000; // 10^kDigitosInteiros
    static_assert(kDigitosInteiros == 15);
    if (value >= kLimite || value <= -kLimite)
        throw std::range_error(std::to_string(value));
}

// A field's text after the delimiter.
QStringView Escrito(const TFisTXTClass &w, const QString &field)
{
    return QStringView(field).sliced(w.Delimitador().size());
}

} // namespace

QString FormatField(const TFisTXTClass &w, const QString &value, const TSpedFmt &f)
{
    switch (f.Kind) {
    case TSpedFmtKind::Text:
    case TSpedFmtKind::Code:
        return w.LFill(value, 0, f.Nulo);
    case TSpedFmtKind::Zero:
    case TSpedFmtKind::ZeroCut:
        return w.LFill(value, f.Size, f.Nulo);
    default:
        Unfit("text");
    }
}

QString FormatField(const TFisTXTClass &w, int64_t value, const TSpedFmt &f)
{
    switch (f.Kind) {
    case TSpedFmtKind::Int:
        Inteiros(value);
        return w.LFill(value, 0, f.Nulo);
    case TSpedFmtKind::Zero:
    case TSpedFmtKind::ZeroCut:
        return w.LFill(value, f.Size, f.Nulo);
    case TSpedFmtKind::Dec:
        return FormatField(w, double(value), f);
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
    if (!TFisTXTClass::QuatroCasas(value))
        throw std::range_error(Plain(value, 2));
}

// The number with `decimals` places (DFill), refused past the integer digits a field holds.
QString Decimais(const TFisTXTClass &w, double value, int decimals, bool nulo)
{
    QString field = w.DFill(value, decimals, nulo);
    Inteiros(Escrito(w, field), value, decimals);
    return field;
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
        return Decimais(w, value, f.Decimals, f.Nulo);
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
    if (f.Kind != TSpedFmtKind::Var && f.Kind != TSpedFmtKind::VarDec)
        Unfit("Variant");
    if (!value.isValid() || value.isNull())
        return w.Delimitador();
    // A text is read as the number it holds ("1,5"), under either form.
    double number = 0;
    if (IsNumericVariant(value))
        number = value.toDouble();
    else if (!TryStrToFloat(value.toString(), number))
        throw std::domain_error((u'"' + value.toString() + u'"').toStdString());
    Finito(number);
    if (f.Kind == TSpedFmtKind::VarDec)
        return Decimais(w, number, f.Decimals, false);
    Cabe(number);
    return w.VLFill(QVariant(number), f.Size, f.Decimals, u'0', f.MaskText());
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
    const bool zero = f.Kind == TSpedFmtKind::Zero || f.Kind == TSpedFmtKind::ZeroCut;
    const bool plain = (f.Kind == TSpedFmtKind::Text || f.Kind == TSpedFmtKind::Code || zero) &&
                       !(w.ReplaceDelimitador() && !delim.isEmpty() && value.contains(delim));
    if (!plain) {
        line += FormatField(w, value, f);
        return;
    }
    line += delim;
    if (f.Nulo && value.isEmpty())
        return;
    const QStringView v = Aparada(w, value);
    if (zero) {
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
    Inteiros(value);
    line += w.Delimitador();
    if (f.Nulo && value == 0)
        return;
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    line += QLatin1StringView(buf, res.ptr - buf);
}

void AppendField(const TFisTXTClass &w, Currency value, const TSpedFmt &f, QString &line)
{
    // d<n> straight from the four places too: exact where a double keeps 15 digits.
    const int casas = f.Kind == TSpedFmtKind::Dec && f.Decimals <= 8 ? f.Decimals : CasasMoney(w, f);
    if (casas >= 0) {
        const qsizetype from = line.size();
        line += w.Delimitador();
        if ((f.Nulo && value.IsZero()) || AppendDecimais(line, value, casas))
            return;
        line.truncate(from);
    }
    // Under any other mask the amount keeps its four places too: a double
    // holds 15 digits, and its nearest to the largest amounts is beyond them.
    const QString mask = f.Kind == TSpedFmtKind::Dec ? FisUtil::FloatMask(f.Decimals, false)
                         : f.Kind != TSpedFmtKind::Money ? QString()
                         : f.Mask[0] != 0 ? f.MaskText()
                                          : w.CurMascara();
    if (!mask.isEmpty() && mask != u"#") {
        line += w.Delimitador();
        if (!(f.Nulo && value.IsZero()))
            line += FisUtil::FormatFloatBr(value, mask);
        return;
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
        if (const std::optional<Currency> amount = TFisTXTClass::QuatroCasas(value); amount && AppendDecimais(line, *amount, casas))
            return;
        line.truncate(from);
    }
    line += FormatField(w, value, f);
}

} // namespace SpedRecords
