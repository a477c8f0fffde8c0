// TFisNFeDANFEClass: the NF-e layer of the receipt components. It adds the
// options only a DANFE has and the builders (Manter...) that turn parts of
// a document into the ready-made texts of the receipt data sets: the lines
// under an item (approximate taxes, vehicle, medicine, batch, weapon and
// fuel details), referenced documents, the contingency note, the payments
// of the additional-information box, the printed discount and the
// approximate-tax percentage. Every builder is a pure function of the
// options and the document.
//
//   TFisNFeDANFEClass danfe(nullptr);
//   danfe.ImprimeDescPorPercentual = true;
//   danfe.ManterVDesc(Currency(5), 10, 2);         // 25
//   danfe.ExibeCampoDePagamento = eipAdicionais;
//   danfe.ManterPagamentos(nfe);  // "Pagamento(s): (Dinheiro R$20,00, Cartão de Crédito R$15,50)\r\n"
#pragma once

#include "receipt/base/fis_dfe_danfe_report.h"
#include "receipt/text/member_sets.h"

enum TImprimirUnidQtdeValor { iuComercial, iuTributavel, iuComercialETributavel };
enum TpcnImprimeDescAcrescItem { idaiSempre, idaiNunca, idaiComValor };
enum TPosRecibo { prCabecalho, prRodape, prEsquerda };
enum TPosReciboLayout { prlPadrao, prlBarra };
enum TpcnPercentualTributos { ptValorProdutos, ptValorNF, ptPersonalizado };
enum TpcnInformacoesDePagamento { eipNunca, eipAdicionais, eipQuadro };

class TFisNFeDANFEClass : public TFisDFeDANFeReport {
public:
    explicit TFisNFeDANFEClass(TComponent *AOwner);

    QString ClassName() const override { return QStringLiteral("TFisNFeDANFEClass"); }

    TImprimirUnidQtdeValor ImprimeValor = iuComercial;
    bool ImprimeDescPorPercentual = false;
    bool ImprimeDetalhamentoEspecifico = true;
    TpcnImprimeDescAcrescItem ImprimeDescAcrescItem = idaiSempre;
    TPosRecibo PosCanhoto = prCabecalho;
    TPosReciboLayout PosCanhotoLayout = prlPadrao;
    bool ExibeResumoCanhoto = true;
    QString TextoResumoCanhoto;
    bool ExibeCampoFatura = true;
    bool ExibeDadosISSQN = false;
    bool ExibeDadosDocReferenciados = true;
    TDetVeiculos DetVeiculos{dv_chassi, dv_xCor, dv_nSerie, dv_tpComb, dv_nMotor, dv_anoMod, dv_anoFab};
    TDetMedicamentos DetMedicamentos = TDetMedicamentos::All();
    TDetArmamentos DetArmamentos = TDetArmamentos::All();
    TDetCombustiveis DetCombustiveis = TDetCombustiveis::All();
    TDetRastros DetRastros = TDetRastros::All();
    // Any value but ptPersonalizado also zeroes TributosPercentualPersonalizado,
    // which stores 0 unless TributosPercentual is ptPersonalizado.
    TpcnPercentualTributos TributosPercentual() const { return FTributosPercentual; }
    void SetTributosPercentual(TpcnPercentualTributos AValue);
    double TributosPercentualPersonalizado() const { return FTributosPercentualPersonalizado; }
    void SetTributosPercentualPersonalizado(double AValue);
    bool ExpandirDadosAdicionaisAuto = false;
    TpcnInformacoesDePagamento ExibeCampoDePagamento = eipNunca;
    using TFisDFeReport::FormularioContinuo;

    // The base's text, then ManterValAprox and, with
    // ImprimeDetalhamentoEspecifico, vehicle, medicine, batch, weapon and
    // fuel lines.
    QString ManterinfAdProd(const TNFe &aNFE, int inItem) override;

    // Item builders: empty for an index outside the item list; every line
    // they write ends with SeparadorDetalhamentos.
    virtual QString ManterVeiculos(const TNFe &aNFE, int inItem);
    virtual QString ManterMedicamentos(const TNFe &aNFE, int inItem);
    virtual QString ManterArma(const TNFe &aNFE, int inItem);
    virtual QString ManterCombustivel(const TNFe &aNFE, int inItem);
    virtual QString ManterRastro(const TNFe &aNFE, int inItem);
    // The discount of an item row, or its percentage of vUnCom x qCom.
    virtual double ManterVDesc(Currency dvDesc, double dVUnCom, double dQCom);
    virtual QString ManterDocreferenciados(const TNFe &aNFE);
    virtual QString ManterContingencia(const TNFe &aNFE);
    // The approximate-tax percentage of the document.
    virtual double ManterVTribPerc(double dVTotTrib, double dVProd, double dVNF);
    // Sep + "Val Aprox Tributos: " + value and its percentage; no trailing Sep.
    virtual QString ManterValAprox(const TNFe &aNFE, int inItem);
    QString ManterPagamentos(const TNFe &aNFE);

private:
    TpcnPercentualTributos FTributosPercentual = ptValorProdutos;
    double FTributosPercentualPersonalizado = 0;
};
