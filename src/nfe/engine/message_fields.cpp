/*
 * Each function asks the caller's reader for one field by tag and converts it to a plain type; no
 * state is kept here, so the reader's current group decides what is found.
 */
#include "nfe/engine/message_fields.h"

#include "fiscal/core/local_time_offset.h"
#include "fiscal/util/fis_util_text.h"

using namespace pcnConversao;

namespace MessageFields {

QString Str(pcnLeitor::TLeitor &l, const QString &tag) { return l.rCampo(tcStr, tag).AsString(); }

int Int(pcnLeitor::TLeitor &l, const QString &tag) { return l.rCampo(tcInt, tag).AsInteger(); }

int64_t Int64(pcnLeitor::TLeitor &l, const QString &tag)
{
    const QString digitos = FisUtil::OnlyNumber(l.rCampo(tcEsp, tag).AsString());
    bool ok = false;
    const qlonglong n = digitos.toLongLong(&ok);
    // Empty text and a number beyond the 64-bit range, such as 20 nines, both fail the conversion
    // and end as 0.
    return ok ? n : 0;
}

// Reads the tag twice: as a typed value for the time, and as raw text for its offset.
TDateTime DataHora(pcnLeitor::TLeitor &l, const QString &tag)
{
    // At the machine's clock, whatever offset the authority wrote.
    return NoRelogioLocal(l.rCampo(tcDatHor, tag).AsDateTime(), FusoDoTexto(l.rConteudo(tag).toString()));
}

double Decimal(pcnLeitor::TLeitor &l, const QString &tag) { return l.rCampo(tcDe6, tag).AsFloat(); }

Currency Valor(pcnLeitor::TLeitor &l, const QString &tag) { return Currency::FromDouble(l.rCampo(tcDe2, tag).AsFloat()); }

TpcnTipoAmbiente TpAmb(pcnLeitor::TLeitor &l)
{
    // Required by the conversion but not passed on, so callers cannot tell an unknown code from a
    // real taProducao.
    bool ok = false;
    return StrToTpAmb(ok, Str(l, QStringLiteral("tpAmb")));
}

QString Versao(pcnLeitor::TLeitor &l, const QString &tag)
{
    return l.rAtributo(QStringLiteral("versao"), tag).AsString();
}

} // namespace MessageFields
