// TFisNFeDANFEFR: the receipt component of the program (the data module's
// fisDanfe). It owns the data sets and the report of its receipts
// (FisNFeFRClass), whose print settings it publishes, and the watermark
// appended to their status message. ImprimirDANFE previews or prints;
// ImprimirDANFEPDF writes the PDF and names it in ArquivoPDF.
//
//   TFisNFeDANFEFR danfe(nullptr);
//   danfe.SetFisNFe(&fisNFe);
//   danfe.SetFastFile(u"/opt/vnfiscor/ARQ. NFCE/IMPRESSAO/nfce-80mm.fr3"_s);
//   danfe.ImprimirDANFEPDF(&nfe);            // danfe.ArquivoPDF(): "<PathPDF>/<key>-nfe.pdf"
//   danfe.MostraPreview = true;
//   danfe.ImprimirDANFE();                   // every document of fisNFe, one job, in the preview
#pragma once

#include "receipt/datasets/fis_nfe_fr_class.h"
#include "receipt/text/fis_nfe_danfe_class.h"

#include <memory>

// The settings of FisNFeFRClass that the component publishes: type, name.
#define VNF_DANFE_FR_SETTINGS(X)                                                                                \
    X(QString, FastFile)                                                                                        \
    X(bool, IncorporarBackgroundPdf)                                                                            \
    X(bool, IncorporarFontesPdf)                                                                                \
    X(bool, OtimizaImpressaoPdf)                                                                                \
    X(TfrxPrintMode, PrintMode)                                                                                 \
    X(int, PrintOnSheet)                                                                                        \
    X(unsigned, BorderIcon)                                                                                     \
    X(bool, ExibeCaptionButton)                                                                                 \
    X(Report::TZoomMode, ZoomModePadrao)                                                                        \
    X(bool, ThreadSafe)

class TFisNFeDANFEFR : public TFisNFeDANFEClass {
public:
    explicit TFisNFeDANFEFR(TComponent *AOwner)
        : TFisNFeDANFEClass(AOwner), FFisNFeFRClass(std::make_unique<TFisNFeFRClass>(this))
    {
    }

    QString ClassName() const override { return QStringLiteral("TFisNFeDANFEFR"); }

    // Appended to the Parametros status message.
    QString MarcaDaguaMSG;

    TFisNFeFRClass &FisNFeFRClass() const { return *FFisNFeFRClass; }

#define VNF_DANFE_FR_PROPERTY(Tipo, Nome)                                                                       \
    Tipo Nome() const { return FFisNFeFRClass->Nome; }                                                          \
    void Set##Nome(const Tipo &AValue) { FFisNFeFRClass->Nome = AValue; }
    VNF_DANFE_FR_SETTINGS(VNF_DANFE_FR_PROPERTY)
#undef VNF_DANFE_FR_PROPERTY

    // One document, or every document of the linked NF-e component's list
    // as one job: the preview with MostraPreview, else the printer.
    void ImprimirDANFE(TNFe *NFE = nullptr) override;
    // The PDF of one document or of the whole list; ArquivoPDF names the
    // file written, empty when nothing was prepared.
    void ImprimirDANFEPDF(TNFe *NFE = nullptr) override;

private:
    std::unique_ptr<TFisNFeFRClass> FFisNFeFRClass;
};
