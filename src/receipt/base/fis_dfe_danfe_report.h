// TFisDFeDANFeReport: the base of the NF-e receipt components. It adds the
// two-way link to the NF-e component (FisNFe here, DANFE there), the kind of
// receipt, the DANFE print options, the print operations a concrete receipt
// class overrides (the base ones raise "<operation> não implementado em: "
// + class name) and the text routines that turn parts of a document into
// the lines printed on the receipt.
//
//   TFisDFeDANFeReport danfe(nullptr);
//   danfe.SetFisNFe(&fisNFe);                       // fisNFe.DANFE() == &danfe
//   danfe.ManterInfContr(nfe);                      // "A: x;B: y; "
//   danfe.ManterCodigo("SEM GTIN", "001");          // "001"
//   danfe.ImprimirDANFE();                          // EFisNFeException
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/codes_tax_situation.h"
#include "fiscal/core/currency.h"
#include "nfe/engine/receipt_link.h"
#include "receipt/base/fis_dfe_report.h"

#include <QString>

class TFisNFe;
class TNFe;

// How the approximate tax total is shown.
enum TpcnTributos { trbNenhum, trbNormal, trbSeparadamente };
// Where an item's additional information goes.
enum TinfAdcProd { infNenhum, infDescricao, infSeparadamente };

class TFisDFeDANFeReport : public TFisDFeReport, public TFisNFeReceiptLink {
public:
    explicit TFisDFeDANFeReport(TComponent *AOwner);
    ~TFisDFeDANFeReport() override;

    // The class name that the print errors name.
    virtual QString ClassName() const { return QStringLiteral("TFisDFeDANFeReport"); }

    // --- link to the NF-e component
    TFisNFe *FisNFe() const override { return FFisNFe; }
    // Raises "FisDANFE.NFE deve ser do tipo TFisNFe" (the old link stays)
    // for anything but an NF-e component; both sides keep the link.
    void SetFisNFe(TComponent *AValue) override;

    pcnConversao::TpcnTipoImpressao TipoDANFE() const override { return FTipoDANFE; }
    virtual void SetTipoDANFE(pcnConversao::TpcnTipoImpressao AValue) { FTipoDANFE = AValue; }
    QString ArquivoPDF() const override { return TFisDFeReport::ArquivoPDF(); }

    bool QuebraLinhaEmDetalhamentos = true;
    bool ImprimeTotalLiquido = true;
    TpcnTributos ImprimeTributos = trbNormal;
    bool ExibeICMSDesoneradoComoDesconto = false;
    bool ExibeTotalTributosItem = false;
    TinfAdcProd ExibeInforAdicProduto = infDescricao;
    bool ImprimeCodigoEan = false;
    bool ImprimeInfContr = true;
    bool ImprimeNomeFantasia = false;

    QString Protocolo;           // printed instead of the document's own
    bool Cancelada = false;      // print as cancelled
    Currency vTribFed;
    Currency vTribEst;
    Currency vTribMun;
    QString FonteTributos;
    QString ChaveTributos;

    // The document folder structure of the linked component's first
    // document; the initial path unchanged without one.
    QString GetSeparadorPathPDF(const QString &aInitialPath) override;

    // --- print operations; a null document means every document of the
    // linked component's list.
    void ImprimirDANFE(TNFe *NFE = nullptr) override;
    // Sets Cancelada around ImprimirDANFE, cleared also when it fails.
    virtual void ImprimirDANFECancelado(TNFe *NFE = nullptr);
    virtual void ImprimirDANFEResumido(TNFe *NFE = nullptr);
    void ImprimirDANFEPDF(TNFe *NFE = nullptr) override;
    virtual void ImprimirDANFEResumidoPDF(TNFe *NFE = nullptr);
    virtual void ImprimirEVENTO(TNFe *NFE = nullptr);
    virtual void ImprimirEVENTOPDF(TNFe *NFE = nullptr);
    virtual void ImprimirINUTILIZACAO(TNFe *NFE = nullptr);
    virtual void ImprimirINUTILIZACAOPDF(TNFe *NFE = nullptr);

    // --- text routines
    // CR LF with QuebraLinhaEmDetalhamentos, else " - ".
    virtual QString SeparadorDetalhamentos();
    virtual QString ManterCodigo(const QString &scEAN, const QString &scProd);
    virtual QString ManterNomeImpresso(const QString &sXNome, const QString &sXFant);
    virtual QString ManterUnidades(const QString &sUCom, const QString &sUTrib);
    virtual QString ManterQuantidades(double dQCom, double dQTrib);
    virtual QString ManterValoresUnitarios(double dVUnCom, double dVUnTrib);
    virtual QString ManterInfAdFisco(const TNFe &ANFe);
    // " CNPJ: " or " CPF: " and the formatted number; empty for empty.
    virtual QString TrataDocumento(const QString &sCNPJCPF);
    virtual QString ManterinfAdProd(const TNFe &ANFe, int inItem);
    virtual QString ManterInfCompl(const TNFe &ANFe);
    virtual QString ManterInfContr(const TNFe &ANFe);
    virtual QString ManterObsFisco(const TNFe &ANFe);
    virtual QString ManterProcreferenciado(const TNFe &ANFe);
    virtual QString ManterVprod(double dVProd, double dvDesc);
    virtual QString ManterCst(pcnConversao::TpcnCRT dCRT, pcnConversao::TpcnCSOSNIcms dCSOSN,
                              pcnConversao::TpcnCSTIcms dCST);
    virtual QString ManterdvTotTrib(double ddvTotTrib);
    // The item's xProd followed by ManterinfAdProd; empty for a bad index.
    QString ManterXProd(const TNFe &ANFe, int inItem);

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;
    [[noreturn]] void NaoImplementado(const QString &operacao) const;

private:
    TFisNFe *FFisNFe = nullptr;
    pcnConversao::TpcnTipoImpressao FTipoDANFE = pcnConversao::tiRetrato;
};
