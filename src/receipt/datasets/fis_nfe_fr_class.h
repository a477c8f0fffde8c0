// TFisNFeFRClass: the eighteen named data sets through which the report
// templates see a document, their fillers, and the report that prints them.
// CarregaDadosNFe copies the document NFe into all of them; every filler
// recreates its data set empty first, so nothing of an earlier document
// stays. The options the fillers read come from the receipt component that
// owns the object. PrepareReport loads the template FastFile, fills the data
// sets and lays the pages out (several documents into one job); the print
// operations then preview, print or write the PDF (print/ holds them).
//
//   TFisNFeDANFEClass danfe(nullptr);
//   TFisNFeFRClass fr(&danfe);
//   fr.SetNFe(&nfe);
//   fr.CarregaDadosNFe();
//   fr.DataSet(drDestinatario).FieldByName("Consumidor").AsString();
//   TFisNFeFRClass::CollateBr(u"São José d'Oeste"_s);     // "SAO JOSE D'OESTE"
//   fr.FastFile = u"/opt/vnfiscor/ARQ. NFCE/IMPRESSAO/nfce-80mm.fr3"_s;
//   fr.ImprimirDANFEPDF(&nfe);                 // fr.ArquivoPDFExportado(): ".../<key>-nfe.pdf"
#pragma once

#include "platform/dataset/client_data_set.h"
#include "platform/report/preview/preview_options.h"
#include "receipt/datasets/receipt_fields.h"

#include <QString>

#include <array>
#include <memory>

class TClientDataSetSource;
class TFisDFeDANFeReport;
class TFisNFeDANFEClass;
class TNFe;
struct TLocalNFe;

namespace Report {
class TReport;
class TReportComponent;
} // namespace Report

// The report's print mode (kept for the templates; every page prints as laid out).
enum TfrxPrintMode { pmDefault, pmSplit, pmJoin, pmScale };

class TFisNFeFRClass {
public:
    // Raises EFisNFeException "AOwner deve ser do tipo TFisDFeDANFeReport"
    // without an owner.
    explicit TFisNFeFRClass(TFisDFeDANFeReport *AOwner);
    ~TFisNFeFRClass();
    TFisNFeFRClass(const TFisNFeFRClass &) = delete;
    TFisNFeFRClass &operator=(const TFisNFeFRClass &) = delete;

    TFisDFeDANFeReport *DANFEClassOwner() const { return FDANFEClassOwner; }
    // The document being filled; not owned.
    TNFe *NFe() const { return FNFe; }
    void SetNFe(TNFe *ANFe) { FNFe = ANFe; }

    TClientDataSet &DataSet(TDataSetReciboId id) const { return *FDataSets[size_t(id)]; }
    // By the name the templates use; nullptr for an unknown name.
    TClientDataSet *DataSetPorNome(const QString &nome) const;

    // Fills every data set from NFe, Parametros first.
    void CarregaDadosNFe();
    void CarregaParametros();

    // Municipality names in upper case without accents; the length is kept.
    static QString CollateBr(const QString &Str);

    // --- print settings
    // The template: a path ending in ".fr3" (any case), else the template's own text.
    QString FastFile;
    bool IncorporarBackgroundPdf = true;
    bool IncorporarFontesPdf = true;   // fonts are always embedded
    bool OtimizaImpressaoPdf = true;
    TfrxPrintMode PrintMode = pmDefault;
    int PrintOnSheet = 0;
    unsigned BorderIcon = Report::biSystemMenu | Report::biMinimize | Report::biMaximize;
    bool ExibeCaptionButton = false;
    Report::TZoomMode ZoomModePadrao = Report::zmDefault;
    bool ThreadSafe = false;

    // --- the report
    Report::TReport &frxReport() const { return *FReport; }
    // The file the last PDF export wrote; empty after a failed preparation.
    const QString &ArquivoPDFExportado() const { return FArquivoPDFExportado; }

    // Enables the eighteen data sets in the report, in the report's order.
    void SetDataSetsToFrxReport();
    // Loads the template, fills the data sets and lays out the document, or
    // with none every document of the owner's NF-e component into one job.
    // Raises EFisNFeDANFEFR (no template, a missing template file, no NF-e
    // component); errors of the report engine pass unchanged.
    bool PrepareReport(TNFe *ANFE = nullptr);
    // Prepares, then the modal preview (owner's MostraPreview) or the printer.
    void ImprimirDANFE(TNFe *ANFE = nullptr);
    // Prepares and writes <PathPDF>/<NomeDocumento or key + "-nfe.pdf">.
    void ImprimirDANFEPDF(TNFe *ANFE = nullptr);
    // The owner's margins above zero replace those of every prepared page.
    void AjustaMargensReports();
    // Before each band and object prints: shows or hides the receipt's
    // named objects and draws the QR Code into the "ImgQrCode..." pictures.
    void frxReportBeforePrint(Report::TReportComponent &Sender);
    // The preview window's border icons.
    void frxReportPreview();

private:
    TFisNFeDANFEClass *Classe() const;
    // Recreated empty from its field table.
    TClientDataSet &Recria(TDataSetReciboId id);

    void CarregaIdentificacao();
    void CarregaEmitente();
    void CarregaDestinatario();
    void CarregaLocal(TDataSetReciboId id, const TLocalNFe &local);
    void CarregaTransportador();
    void CarregaVeiculo();
    void CarregaVolumes();
    void CarregaDadosProdutos();
    void CarregaCalculoImposto();
    void CarregaDuplicatas();
    void CarregaISSQN();
    void CarregaFatura();
    void CarregaPagamento();
    void CarregaInformacoesAdicionais();

    // The QR Code text of the NFC-e being printed.
    QString TextoQRCode() const;
    QString NomeArquivoPDF() const;

    TFisDFeDANFeReport *FDANFEClassOwner;
    TNFe *FNFe = nullptr;
    std::array<std::unique_ptr<TClientDataSet>, drCount> FDataSets;
    std::array<std::unique_ptr<TClientDataSetSource>, drCount> FFontes;
    std::unique_ptr<Report::TReport> FReport;
    QString FArquivoPDFExportado;
};
