// fGerarNFe: one stored note (ARQ_SAI with its ARQ_SAI1 rows) into an NF-e
// in the NF-e component's list, its XML generated. The note is read, the
// document built from plain values; nothing is written back.
#include "issuing/builder/build_road.h"

#include "data/dm_conexao.h"
#include "issuing/builder/document_parts.h"
#include "issuing/builder/nfe_document.h"
#include "issuing/builder/register_checks.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe.h"

namespace Emissao {

// Borrows the NFC-e's context, so both documents take issuer, date and IBS/CBS settings from one
// place. The empty TNumeroNFCe is enough, as no number is copied from it.
TContextoNFe fContextoNFe(const TContextoEmissao &r, bool contigencia)
{
    const TContextoNFCe nfce = fContextoNFCe(r, TNumeroNFCe{}, contigencia);
    // Copied field by field: a field added to both contexts must be added here as well.
    TContextoNFe ctx;
    ctx.emitente = nfce.emitente;
    ctx.cMun = nfce.cMun;
    ctx.principal = nfce.principal;
    ctx.agora = nfce.agora;
    ctx.homologacao = nfce.homologacao;
    ctx.contingencia = nfce.contingencia;
    ctx.aliquotasIbsCbs = nfce.aliquotasIbsCbs;
    ctx.classeIbsCbsPadrao = nfce.classeIbsCbsPadrao;
    return ctx;
}

// Returns false with the reasons in r.causaMontagem, whether they come from the register checks,
// from MontaNFe or from an exception.
bool fGerarNFe(TContextoEmissao &r, int NumNFe, bool contigencia)
{
    r.causaMontagem.clear();
    try {
        const TNotaNFe nota = LerNotaNFe(r.dm.conexFDB, NumNFe);
        TContextoNFe ctx = fContextoNFe(r, contigencia);
        if (nota.DH_EMISSAO)
            ctx.agora = *nota.DH_EMISSAO;   // built again: the document already sent
        // Checked before Add, so a note with register failures puts no document in the list.
        if (const QStringList cadastro = FalhasCadastroNFe(nota, ctx); !cadastro.isEmpty()) {
            r.causaMontagem = cadastro.join(u'\r');
            return false;
        }
        // From here on the list holds the new document, even if the build then fails.
        TNFe &nfe = r.dm.FisNFCE.NotasFiscais()->Add().NFe();
        TFigurasDocumento &f = r.figuras;
        // Text that is no number converts to 0 before CodigoPrazo judges it.
        f.tpPgto = CodigoPrazo(nota.TIPAG.trimmed().toInt()) ? 1 : 0;
        const QStringList falhas = MontaNFe(nota, ctx, nfe);
        // The figures are copied before the failures are looked at, so r.figuras is filled for a
        // failed build too.
        f.modelo = QString::number(nfe.Ide.modelo);
        f.serie = QString::number(nfe.Ide.serie);
        f.numero = uint32_t(nfe.Ide.nNF);
        const TICMSTot &tot = nfe.Total.ICMSTot;
        f.vBaseICMS = tot.vBC.ToDouble();
        f.vlrICMS = tot.vICMS.ToDouble();
        f.vlrPIS = tot.vPIS.ToDouble();
        f.vlrCPFINS = tot.vCOFINS.ToDouble();
        if (!falhas.isEmpty()) {
            r.causaMontagem = falhas.join(u'\r');
            return false;
        }
        r.dm.FisNFCE.NotasFiscais()->GerarNFe();
        return true;
    } catch (const std::exception &e) {
        r.causaMontagem = QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace Emissao
