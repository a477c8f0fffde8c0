// The before-print handler of TFisNFeFRClass: which of the receipt's named
// objects print, by the document's model, and the QR Code of the NFC-e
// drawn into every picture whose name starts with "ImgQrCode".
#include "receipt/datasets/fis_nfe_fr_class.h"

#include "fiscal/validation/access_key.h"
#include "fiscal/util/fis_util_text.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/model/nfe.h"
#include "platform/report/report.h"
#include "receipt/base/fis_dfe_danfe_report.h"
#include "receipt/base/qrcode_paint.h"

#include <QImage>

using namespace pcnConversao;

namespace {

// Does nothing when the template has no object of that name, so a template may leave out any of
// the objects named below.
void Mostrar(Report::TReport &r, const QString &nome, bool visivel)
{
    if (Report::TReportComponent *c = r.FindObject(nome))
        c->Visible = visivel;
}

// "ImgLogo" takes the visibility of the band that holds the logo, when both exist.
void LogoSegue(Report::TReport &r, const QString &banda)
{
    Report::TReportComponent *b = r.FindObject(banda);
    Report::TReportComponent *logo = r.FindObject(QStringLiteral("ImgLogo"));
    if (b && logo)
        logo->Visible = b->Visible;
}

} // namespace

// The document's own text wins and is returned as it stands; one that is empty or only blanks
// counts as missing. The text is then computed by the linked NF-e component, and without a
// component the result is empty.
QString TFisNFeFRClass::TextoQRCode() const
{
    const TNFe &nfe = *FNFe;
    if (!nfe.infNFeSupl.qrCode.trimmed().isEmpty())
        return nfe.infNFeSupl.qrCode;
    TFisNFe *fisNFe = FDANFEClassOwner->FisNFe();
    if (!fisNFe)
        return QString();
    // A foreign identifier takes precedence over CNPJCPF; with neither filled in, the recipient
    // goes in as an empty string.
    const QString destinatario = nfe.Dest.idEstrangeiro.isEmpty() ? nfe.Dest.CNPJCPF : nfe.Dest.idEstrangeiro;
    return fisNFe->GetURLQRCode(nfe.Ide.cUF, nfe.Ide.tpAmb, FisDFeUtil::LimparChave(nfe.infNFe.ID), destinatario,
                                nfe.Ide.dEmi, nfe.Total.ICMSTot.vNF, nfe.Total.ICMSTot.vICMS,
                                nfe.signature.DigestValue, nfe.infNFe.Versao);
}

// Sender matters only for the QR Code pictures. The other objects are looked up by name and set
// again on each call, from the current document and its data sets, so nothing carries over from
// the document before.
void TFisNFeFRClass::frxReportBeforePrint(Report::TReportComponent &Sender)
{
    if (!FNFe)
        return;
    Report::TReport &r = *FReport;
    const TIde &ide = FNFe->Ide;
    const bool temLogo = !DataSet(drParametros).FieldByName(QStringLiteral("Imagem")).AsString().isEmpty();
    if (ide.modelo == 55) {
        if (ide.tpImp == tiSimplificado) {
            Mostrar(r, QStringLiteral("PageHeader1"), temLogo);
            LogoSegue(r, QStringLiteral("PageHeader1"));
        }
    } else if (ide.modelo == 65) {
        Mostrar(r, QStringLiteral("ReportTitle1"), temLogo);
        LogoSegue(r, QStringLiteral("ReportTitle1"));
        // The prefix is nine characters long, so "ImgQrCode" and "ImgQrCode2" both match.
        if (Sender.Name.left(9) == u"ImgQrCode")
            if (auto *figura = dynamic_cast<Report::TPictureObject *>(&Sender)) {
                QImage bmp;
                const QString texto = TextoQRCode();
                if (!texto.isEmpty())
                    PintarQRCode(texto, bmp, qrUTF8NoBOM);
                // Assigned even when there is no text: the null image then replaces whatever the
                // picture held from an earlier document.
                figura->Picture = bmp;
            }
        Mostrar(r, QStringLiteral("Memo25"),
                !DataSet(drParametros).FieldByName(QStringLiteral("Contingencia_Valor")).AsString().isEmpty());
        Mostrar(r, QStringLiteral("ValorTributos"),
                DataSet(drCalculoImposto).FieldByName(QStringLiteral("VTotTrib")).AsFloat() > 0);
        // Every emission type other than teNormal counts as contingency here, not just the offline
        // one.
        const bool contingencia = ide.tpEmis != teNormal;
        Mostrar(r, QStringLiteral("ChildContingenciaCabecalho"), contingencia);
        Mostrar(r, QStringLiteral("ChildContingenciaIdentificacao"), contingencia);
    }
}
