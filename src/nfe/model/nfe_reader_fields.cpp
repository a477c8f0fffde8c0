#include "nfe/model/nfe_reader_fields.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/local_time_offset.h"

#include <optional>

using namespace pcnConversao;
using pcnLeitor::TLeitor;

namespace pcnNFeR::campos {

QString Texto(TLeitor &l, QStringView tag) { return l.rCampo(tcStr, tag).AsString(); }

QString Bruto(TLeitor &l, QStringView tag) { return l.rCampo(tcEsp, tag).AsString(); }

int Inteiro(TLeitor &l, QStringView tag) { return l.rCampo(tcInt, tag).AsInteger(); }

Currency Valor(TLeitor &l, QStringView tag)
{
    // A plain decimal gives its amount at once, exactly as through the double.
    const QStringView conteudo = l.rConteudo(tag);
    if (conteudo.isEmpty())
        return Currency();
    if (const std::optional<Currency> valor = Currency::FromPlainDecimal({conteudo.utf16(), size_t(conteudo.size())}))
        return *valor;
    // Amounts never raise: a value beyond the fixed-point range reads as zero.
    try {
        return Currency::FromDouble(Real(l, tag));
    } catch (const EConvertError &) {
        return Currency();
    }
}

double Real(TLeitor &l, QStringView tag) { return l.rCampo(tcDe2, tag).AsFloat(); }

TDateTime Data(TLeitor &l, QStringView tag) { return l.rCampo(tcDat, tag).AsDateTime(); }

TDateTime DataHora(TLeitor &l, QStringView tag)
{
    // At the machine's clock, whatever offset the text carries.
    return NoRelogioLocal(l.rCampo(tcDatHor, tag).AsDateTime(), FusoDoTexto(l.rConteudo(tag).toString()));
}

TDateTime Hora(TLeitor &l, QStringView tag) { return l.rCampo(tcHor, tag).AsDateTime(); }

} // namespace pcnNFeR::campos
