// fGerarNFe: one stored note (ARQ_SAI with its ARQ_SAI1 rows) into an NF-e
// in the NF-e component's list, its XML generated. The note is read, the
// document built from plain values; nothing is written back.
#include "issuing/service/frm_conf_fis.h"

#include "data/dm_conexao.h"
#include "issuing/builder/document_parts.h"
#include "issuing/builder/nfe_document.h"
#include "issuing/builder/register_checks.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe.h"

bool TfrmConfFIS::fGerarNFe(int NumNFe, bool contigencia)
{
    FCausaMontagem.clear();
    try {
        const TNotaNFe nota = LerNotaNFe(FDm.conexFDB, NumNFe);
        const TContextoNFCe ctx = fContextoNFCe(TNumeroNFCe{}, contigencia);
        if (const QStringList cadastro = FalhasCadastroNFe(nota, ctx); !cadastro.isEmpty()) {
            FCausaMontagem = cadastro.join(u'\r');
            return false;
        }
        TNFe &nfe = FDm.FisNFCE.NotasFiscais()->Add().NFe();
        tpPgto = CodigoPrazo(nota.TIPAG.trimmed().toInt()) ? 1 : 0;
        const QStringList falhas = MontaNFe(nota, ctx, nfe);
        modelo = QString::number(nfe.Ide.modelo);
        serie = QString::number(nfe.Ide.serie);
        numero = uint32_t(nfe.Ide.nNF);
        const TICMSTot &tot = nfe.Total.ICMSTot;
        vBaseICMS = tot.vBC.ToDouble();
        vlrICMS = tot.vICMS.ToDouble();
        vlrPIS = tot.vPIS.ToDouble();
        vlrCPFINS = tot.vCOFINS.ToDouble();
        if (!falhas.isEmpty()) {
            FCausaMontagem = falhas.join(u'\r');
            return false;
        }
        FDm.FisNFCE.NotasFiscais()->GerarNFe();
        return true;
    } catch (const std::exception &e) {
        FCausaMontagem = QString::fromUtf8(e.what());
        return false;
    }
}
