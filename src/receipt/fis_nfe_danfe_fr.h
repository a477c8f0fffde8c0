// TFisNFeDANFEFR: the receipt component of the program (the data module's
// fisDanfe). It owns the data sets of its receipts (FisNFeFRClass) and the
// watermark appended to their status message. Printing, preview and PDF
// through the report engine are not part of it yet: its print operations
// still raise "... não implementado em: TFisNFeDANFEFR".
//
//   TFisNFeDANFEFR danfe(nullptr);
//   danfe.FisNFeFRClass().SetNFe(&nfe);
//   danfe.FisNFeFRClass().CarregaDadosNFe();
#pragma once

#include "receipt/datasets/fis_nfe_fr_class.h"
#include "receipt/text/fis_nfe_danfe_class.h"

#include <memory>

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

private:
    std::unique_ptr<TFisNFeFRClass> FFisNFeFRClass;
};
