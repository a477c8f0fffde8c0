#include "sped/common/sped_field_format.h"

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

QString FormatField(const TFisTXTClass &w, Currency value, const TSpedFmt &f)
{
    return FormatField(w, value.ToDouble(), f);
}

QString FormatField(const TFisTXTClass &w, const QVariant &value, const TSpedFmt &f)
{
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
    return w.LFill(value, QStringLiteral("ddmmyyyy"), f.Nulo);
}

} // namespace SpedRecords
