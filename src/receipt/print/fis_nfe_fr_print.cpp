// The print side of TFisNFeFRClass: template loading, preparation of one
// document or the whole list into one job, margins, preview, printer, PDF.
#include "receipt/datasets/fis_nfe_fr_class.h"

#include "fiscal/validation/access_key.h"
#include "fiscal/util/fis_util_text.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nota_fiscal.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe.h"
#include "platform/report/report.h"
#include "receipt/base/fis_dfe_danfe_report.h"
#include "receipt/print/client_data_set_source.h"
#include "receipt/print/danfe_fr_error.h"

#include <QDir>
#include <QFileInfo>

// Rebuilds the list on each preparation; without the clear, a second print would register the same
// sources again. The report gets plain pointers, and FFontes keeps ownership.
void TFisNFeFRClass::SetDataSetsToFrxReport()
{
    QList<Report::TReportDataSource *> &lista = FReport->DataSets();
    lista.clear();
    for (TDataSetReciboId id : kOrdemRelatorio)
        lista.append(FFontes[size_t(id)].get());
}

// With a document, prepares that one; with null, prepares every document of the linked component's
// list into one job. The template is resolved and loaded first, so a bad path throws before any
// data set is filled. Returns the result of the last preparation, or false when the list is empty.
bool TFisNFeFRClass::PrepareReport(TNFe *ANFE)
{
    SetDataSetsToFrxReport();
    if (FastFile.trimmed().isEmpty())
        throw EFisNFeDANFEFR(QStringLiteral("Caminho do arquivo de impressão do DANFE não assinalado."));
    // Anything that does not end in ".fr3", in either case, is taken as the template's text itself
    // rather than a path.
    if (FastFile.right(4).toUpper() != u".FR3") {
        FReport->LoadFromText(FastFile.toUtf8());
    } else {
        if (!QFileInfo(FastFile).isFile())
            throw EFisNFeDANFEFR(QStringLiteral("Caminho do arquivo de impressão do DANFE \"%1\" inválido.").arg(FastFile));
        FReport->LoadFromFile(FastFile);
    }

    TFisDFeDANFeReport &owner = *FDANFEClassOwner;
    FReport->PrintOptions.Copies = owner.NumCopias;
    FReport->PrintOptions.ShowDialog = owner.MostraSetup;
    FReport->PreviewOptions.ShowCaptions = ExibeCaptionButton;
    FReport->PreviewOptions.ZoomMode = ZoomModePadrao;
    // An empty document name or printer leaves what the report already has.
    if (!owner.NomeDocumento.isEmpty())
        FReport->PrintOptions.JobName = owner.NomeDocumento;
    if (!owner.Impressora.isEmpty())
        FReport->PrintOptions.PrinterName = owner.Impressora;

    bool preparado = false;
    if (ANFE) {
        FNFe = ANFE;
        CarregaDadosNFe();
        preparado = FReport->PrepareReport(true);
    } else {
        TFisNFe *fisNFe = owner.FisNFe();
        if (!fisNFe)
            throw EFisNFeDANFEFR(QStringLiteral("Propriedade FisNFe não assinalada."));
        // The last document printed may be gone from the list by now.
        FNFe = nullptr;
        TNotasFiscais &notas = *fisNFe->NotasFiscais();
        for (int i = 0; i < notas.Count(); ++i) {
            FNFe = &notas.Items(i).NFe();
            CarregaDadosNFe();
            // Only the first document starts a new job, the others add their pages to it: three
            // documents pass true, false, false.
            preparado = FReport->PrepareReport(i == 0);
        }
    }
    // FNFe is null here only after an empty list, when there are no new pages to adjust. After a
    // full list it stays on the last document.
    if (FNFe)
        AjustaMargensReports();
    return preparado;
}

// Works on the prepared pages, not on the template, so it must follow preparation. A margin of
// zero or less keeps the template's own: with only MargemSuperior at 8, just the top changes.
void TFisNFeFRClass::AjustaMargensReports()
{
    const TFisDFeDANFeReport &owner = *FDANFEClassOwner;
    for (Report::TPreparedPage &p : FReport->PreparedPages()) {
        if (owner.MargemSuperior > 0)
            p.Margins.Top = owner.MargemSuperior;
        if (owner.MargemInferior > 0)
            p.Margins.Bottom = owner.MargemInferior;
        if (owner.MargemEsquerda > 0)
            p.Margins.Left = owner.MargemEsquerda;
        if (owner.MargemDireita > 0)
            p.Margins.Right = owner.MargemDireita;
    }
}

void TFisNFeFRClass::frxReportPreview() { FReport->PreviewOptions.BorderIcons = BorderIcon; }

void TFisNFeFRClass::ImprimirDANFE(TNFe *ANFE)
{
    if (!PrepareReport(ANFE))
        return;
    if (FDANFEClassOwner->MostraPreview) {
        frxReportPreview();
        FReport->ShowPreparedReport();
    } else {
        FReport->Print();
    }
}

// A given name is used as it is, with no extension added. Otherwise the name comes from the key of
// FNFe, so this must be called after PrepareReport; for a list that is the last document's key.
QString TFisNFeFRClass::NomeArquivoPDF() const
{
    const QString nome = FDANFEClassOwner->NomeDocumento.trimmed();
    if (!nome.isEmpty())
        return nome;
    return FisDFeUtil::LimparChave(FNFe ? FNFe->infNFe.ID : QString()) + QStringLiteral("-nfe.pdf");
}

void TFisNFeFRClass::ImprimirDANFEPDF(TNFe *ANFE)
{
    // Cleared first and set only once the export has returned, so after an exception or an empty
    // job it does not name an earlier file.
    FArquivoPDFExportado.clear();
    if (!PrepareReport(ANFE))
        return;
    Report::TPdfProperties &props = FReport->PdfProperties;
    props.Author = props.Creator = props.Producer = FDANFEClassOwner->Sistema;
    props.Title = props.Subject = props.Keywords = QStringLiteral("Nota Fiscal Eletrônica");

    QString pasta = FDANFEClassOwner->PathPDF();
    if (!pasta.endsWith(u'/'))
        pasta += u'/';
    const QString arquivo = pasta + NomeArquivoPDF();
    // Creates the folder of the final path rather than just pasta, because NomeDocumento may
    // itself contain a subfolder, as in "2024/nota.pdf".
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    FReport->ExportToPdf(arquivo);
    FArquivoPDFExportado = arquivo;
}
