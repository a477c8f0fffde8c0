// TFisNFeReceiptLink: what the NF-e component asks of the receipt component
// linked as its DANFE. The receipt classes live in the receipt library above
// the engine and implement this; the engine prints and makes the e-mail's
// PDF through it, and keeps the two-way link.
//
//   fisNFe.SetDANFE(&fisDanfe);               // fisDanfe.FisNFe() == &fisNFe
//   fisNFe.NotasFiscais()->Items(0).Imprimir(); // fisDanfe.ImprimirDANFE(&nfe)
#pragma once

#include "fiscal/codes/codes_document.h"

#include <QString>

class TComponent;
class TFisNFe;
class TNFe;

class TFisNFeReceiptLink {
public:
    virtual ~TFisNFeReceiptLink() = default;

    // The kind of receipt: the preset of a new document's Ide.tpImp.
    virtual pcnConversao::TpcnTipoImpressao TipoDANFE() const = 0;
    // Prints one document, or every document of the linked component's list.
    virtual void ImprimirDANFE(TNFe *NFE = nullptr) = 0;
    // Writes the receipt as PDF; ArquivoPDF names the file written.
    virtual void ImprimirDANFEPDF(TNFe *NFE = nullptr) = 0;
    virtual QString ArquivoPDF() const = 0;

    // The back link to the NF-e component.
    virtual TFisNFe *FisNFe() const = 0;
    virtual void SetFisNFe(TComponent *AValue) = 0;
};
