// Printing the receipts: after a send, and the reprint of a stored NFC-e.
#include "issuing/send/reprint.h"

#include "data/dm_conexao.h"
#include "fiscal/core/scope_guard.h"
#include "issuing/send/print_decimals.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe.h"
#include "platform/db/z_query.h"
#include "receipt/fis_nfe_danfe_fr.h"

namespace Emissao {

void pImprimir(TContextoEmissao &r, const QString &modelo, bool preview)
{
    r.danfe.SetFastFile(modelo);
    r.danfe.MostraPreview = preview;
    // The guard also resets the preview when Imprimir throws, so a later receipt does not open in
    // preview by accident.
    TScopeExit semPreview([&r] { r.danfe.MostraPreview = false; });
    if (r.dm.FisNFCE.NotasFiscais()->Count() > 0)
        AplicaCasasDoDocumento(r.danfe, r.dm.FisNFCE.NotasFiscais()->Items(0).NFe());
    r.dm.FisNFCE.NotasFiscais()->Imprimir();
}

QString fModeloDoDocumento(const TContextoEmissao &r, const TNFe &nfe)
{
    // The templates are read from the settings fields at each call, so a changed field counts from
    // the next print on.
    return nfe.Ide.modelo == 55 ? r.conf.edModImpressaoNFe.Text : r.conf.edModImpressao.Text;
}

QString pImprimirRecibo(TContextoEmissao &r)
{
    // With a printer the work goes through pImprimir. The PDF branch does not pass there, so it
    // sets the template and the decimal places itself, and it needs a document in the list because
    // Items(0) is read unchecked.
    if (r.danfe.ImpressoraDisponivel()) {
        pImprimir(r, r.conf.edModImpressao.Text, false);
        return QString();
    }
    r.danfe.SetFastFile(r.conf.edModImpressao.Text);
    TNotasFiscais &notas = *r.dm.FisNFCE.NotasFiscais();
    AplicaCasasDoDocumento(r.danfe, notas.Items(0).NFe());
    r.danfe.ImprimirDANFEPDF(&notas.Items(0).NFe());
    return r.danfe.ArquivoPDF();
}

bool fImprimeDande(TContextoEmissao &r, int nNota)
{
    TZQuery q(&r.dm.conexFDB);
    q.SQL.Add(QStringLiteral("select CAM_XML from NFCE_CAPA where CODIGO = :CODIGO"));
    q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(nNota);
    q.Open();
    // A sale without a row gives an empty path, on which pReimprimir returns at once; the result
    // is true in that case as well.
    pReimprimir(r, q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("CAM_XML")).AsString(),
                r.conf.edModImpressao.Text);
    return true;
}

void pReimprimir(TContextoEmissao &r, const QString &camXml, const QString &modelo)
{
    if (camXml.isEmpty())
        return;
    TNotasFiscais &notas = *r.dm.FisNFCE.NotasFiscais();
    // Emptied first so that the loaded document is the one at Items(0), whose decimal places
    // pImprimir applies, and nothing listed earlier is printed with it. An empty path returns
    // before this and leaves the list untouched.
    notas.Clear();
    notas.LoadFromFile(camXml, false);
    pImprimir(r, modelo, true);
}

} // namespace Emissao
