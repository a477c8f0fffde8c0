// Printing the receipts: after a send, and the reprint of a stored NFC-e.
#include "issuing/service/frm_conf_fis.h"

#include "data/dm_conexao.h"
#include "fiscal/core/scope_guard.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe.h"
#include "platform/db/z_query.h"
#include "receipt/fis_nfe_danfe_fr.h"

void TfrmConfFIS::pImprimir(const QString &modelo, bool preview)
{
    FDanfe.SetFastFile(modelo);
    FDanfe.MostraPreview = preview;
    TScopeExit semPreview([this] { FDanfe.MostraPreview = false; });
    FDm.FisNFCE.NotasFiscais()->Imprimir();
}

QString TfrmConfFIS::fModeloDoDocumento(const TNFe &nfe) const
{
    return nfe.Ide.modelo == 55 ? edModImpressaoNFe.Text : edModImpressao.Text;
}

QString TfrmConfFIS::pImprimirRecibo()
{
    if (FDanfe.ImpressoraDisponivel()) {
        pImprimir(edModImpressao.Text, false);
        return QString();
    }
    FDanfe.SetFastFile(edModImpressao.Text);
    TNotasFiscais &notas = *FDm.FisNFCE.NotasFiscais();
    FDanfe.ImprimirDANFEPDF(&notas.Items(0).NFe());
    return FDanfe.ArquivoPDF();
}

bool TfrmConfFIS::fImprimeDande(int nNota)
{
    TZQuery q(&FDm.conexFDB);
    q.SQL.Add(QStringLiteral("select CAM_XML from NFCE_CAPA where CODIGO = :CODIGO"));
    q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(nNota);
    q.Open();
    pReimprimir(q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("CAM_XML")).AsString(), edModImpressao.Text);
    return true;
}

void TfrmConfFIS::pReimprimir(const QString &camXml, const QString &modelo)
{
    if (camXml.isEmpty())
        return;
    TNotasFiscais &notas = *FDm.FisNFCE.NotasFiscais();
    notas.Clear();
    notas.LoadFromFile(camXml, false);
    pImprimir(modelo, true);
}
