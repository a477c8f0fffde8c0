// The NF-e receipt class: option setters and every text builder.
#include "receipt/text/fis_nfe_danfe_class.h"

#include "receipt/receipt_test_support.h"

using namespace Qt::Literals::StringLiterals;
using namespace pcnConversao;

namespace {

// What the tests expect from SeparadorDetalhamentos while QuebraLinhaEmDetalhamentos keeps its
// default; the Vehicle test switches it off to see the other separator.
const QString CRLF = u"\r\n"_s;

// Each test starts with default options and a document without items, so every expectation depends
// only on what the test itself sets.
class DANFEClass : public ::testing::Test {
protected:
    // The layout version changes which medicine lines are printed; the Medicine test lowers it to
    // 3.10 to see the others.
    DANFEClass() { nfe.infNFe.Versao = 4.00; }
    // Appends a new item on each call and returns a reference into nfe's list. The value of 100
    // makes a tax amount equal its own percentage of the products.
    TDetCollectionItem &Item()
    {
        TDetCollectionItem &item = *nfe.Det.New();
        item.Prod.vProd = Currency(100);
        return item;
    }
    TFisNFeDANFEClass danfe{nullptr};
    TNFe nfe;
};

TEST_F(DANFEClass, HeaderExample)
{
    danfe.ImprimeDescPorPercentual = true;
    EXPECT_DOUBLE_EQ(danfe.ManterVDesc(Currency(5), 10, 2), 25);
}

TEST_F(DANFEClass, Defaults)
{
    EXPECT_EQ(danfe.ImprimeValor, iuComercial);
    EXPECT_TRUE(danfe.ImprimeDetalhamentoEspecifico);
    EXPECT_TRUE(danfe.ExibeResumoCanhoto);
    EXPECT_EQ(danfe.ExibeCampoDePagamento, eipNunca);
    // Vehicle details default to a chosen subset, so the set is compared whole; fuel details
    // default to all, so one member is sampled.
    EXPECT_EQ(danfe.DetVeiculos,
              (TDetVeiculos{dv_chassi, dv_xCor, dv_nSerie, dv_tpComb, dv_nMotor, dv_anoMod, dv_anoFab}));
    EXPECT_TRUE(danfe.DetCombustiveis.Contains(dc_vCIDE));
    EXPECT_FALSE(danfe.FormularioContinuo);
}

TEST_F(DANFEClass, CustomPercentageOnlyWithItsMode)
{
    // The mode is still ptValorProdutos, so the 12 is dropped and has to be set again after the
    // switch.
    danfe.SetTributosPercentualPersonalizado(12);
    EXPECT_EQ(danfe.TributosPercentualPersonalizado(), 0);
    danfe.SetTributosPercentual(ptPersonalizado);
    danfe.SetTributosPercentualPersonalizado(12);
    // The custom percentage comes back as it is, whatever the three totals are.
    EXPECT_EQ(danfe.ManterVTribPerc(30, 100, 200), 12);
    // Leaving the custom mode wipes its value, so a later return to it starts from 0.
    danfe.SetTributosPercentual(ptValorNF);
    EXPECT_EQ(danfe.TributosPercentualPersonalizado(), 0);
    // 30 is 30% of products worth 100 and 15% of a document worth 200. When the total that the
    // mode uses is 0 the result is 0, even though the other total is filled.
    const struct {
        TpcnPercentualTributos modo;
        double produtos, nota, esperado;
    } casos[] = {{ptValorProdutos, 100, 200, 30}, {ptValorProdutos, 0, 200, 0}, {ptValorNF, 100, 200, 15},
                 {ptValorNF, 100, 0, 0}};
    for (const auto &c : casos) {
        danfe.SetTributosPercentual(c.modo);
        EXPECT_DOUBLE_EQ(danfe.ManterVTribPerc(30, c.produtos, c.nota), c.esperado);
    }
}

TEST_F(DANFEClass, PrintedDiscount)
{
    // The first row returns the money value. As a percentage, 5 on 10 x 2 gives 25, while a zero
    // quantity, a zero discount and a negative discount each give 0.
    const struct {
        bool percentual;
        int desconto;
        double unitario, quantidade, esperado;
    } casos[] = {{false, 5, 10, 2, 5}, {true, 5, 10, 2, 25}, {true, 5, 10, 0, 0}, {true, 0, 10, 2, 0},
                 {true, -1, 10, 2, 0}};
    for (const auto &c : casos) {
        danfe.ImprimeDescPorPercentual = c.percentual;
        EXPECT_DOUBLE_EQ(danfe.ManterVDesc(Currency(c.desconto), c.unitario, c.quantidade), c.esperado);
    }
}

TEST_F(DANFEClass, BadItemIndexGivesEmptyTexts)
{
    // Fills the data each builder looks for, so an empty result below can come only from the
    // index.
    TDetCollectionItem &item = Item();
    item.Imposto.vTotTrib = Currency(10);
    item.Prod.veicProd.chassi = u"9BWZZZ377VT004251"_s;
    item.Prod.med.New()->cProdANVISA = u"1234567890123"_s;
    item.Prod.rastro.New()->nLote = u"L1"_s;
    item.Prod.arma.New()->nSerie = u"S1"_s;
    item.Prod.comb.cProdANP = 210203001;
    danfe.ExibeTotalTributosItem = true;
    // With one item, -1 and 1 are the nearest invalid indexes on either side.
    for (int i : {-1, nfe.Det.Count()}) {
        EXPECT_EQ(danfe.ManterValAprox(nfe, i), QString()) << i;
        EXPECT_EQ(danfe.ManterVeiculos(nfe, i), QString()) << i;
        EXPECT_EQ(danfe.ManterMedicamentos(nfe, i), QString()) << i;
        EXPECT_EQ(danfe.ManterRastro(nfe, i), QString()) << i;
        EXPECT_EQ(danfe.ManterArma(nfe, i), QString()) << i;
        EXPECT_EQ(danfe.ManterCombustivel(nfe, i), QString()) << i;
        EXPECT_EQ(danfe.ManterinfAdProd(nfe, i), QString()) << i;
    }
    // Proves that the same data does produce text at a valid index.
    EXPECT_FALSE(danfe.ManterinfAdProd(nfe, 0).isEmpty());
}

TEST_F(DANFEClass, ApproximateTaxes)
{
    TDetCollectionItem &item = Item();
    // These three charges add 20 to the base, but only in ptValorNF; the other rows must ignore
    // them.
    item.Prod.vFrete = Currency(10);
    item.Imposto.IPI.vIPI = Currency(5);
    item.Imposto.ICMS.vICMSST = Currency(5);
    // Covers the switch being off, a zero tax, and a zero product value, which keeps the amount
    // but loses the percentage. The ptPersonalizado row shows that this mode also works from the
    // product value here.
    const struct {
        bool exibe;
        int vTotTrib, vProd;
        TpcnPercentualTributos modo;
        QString esperado;
    } casos[] = {
        {false, 12, 100, ptValorProdutos, QString()},
        {true, 0, 100, ptValorProdutos, QString()},
        {true, 12, 100, ptValorProdutos, CRLF + u"Val Aprox Tributos: 12,00 (12,00%)"_s},
        {true, 12, 0, ptValorProdutos, CRLF + u"Val Aprox Tributos: 12,00"_s},
        {true, 12, 0, ptPersonalizado, CRLF + u"Val Aprox Tributos: 12,00"_s},
        {true, 12, 100, ptValorNF, CRLF + u"Val Aprox Tributos: 12,00 (10,00%)"_s},   // base 120
    };
    for (const auto &c : casos) {
        danfe.ExibeTotalTributosItem = c.exibe;
        danfe.SetTributosPercentual(c.modo);
        item.Imposto.vTotTrib = Currency(c.vTotTrib);
        item.Prod.vProd = Currency(c.vProd);
        EXPECT_EQ(danfe.ManterValAprox(nfe, 0), c.esperado) << c.vTotTrib << " " << c.vProd;
    }
}

TEST_F(DANFEClass, Vehicle)
{
    TveicProd &v = Item().Prod.veicProd;
    v.xCor = u"PRATA"_s;
    v.nSerie = u"123"_s;
    v.tpComb = u"02"_s;
    v.nMotor = u"M1"_s;
    v.anoMod = 2024;
    v.anoFab = 2023;
    // The chassis is filled last on purpose: without it, the other filled fields print nothing.
    EXPECT_EQ(danfe.ManterVeiculos(nfe, 0), QString());   // no chassis, no lines
    v.chassi = u"9BWZZZ377VT004251"_s;
    // The fuel code prints with its description, 02-GASOLINA, and the separator appears both
    // before the first line and after the last.
    EXPECT_EQ(danfe.ManterVeiculos(nfe, 0),
              CRLF + u"CHASSI: 9BWZZZ377VT004251"_s + CRLF + u"NOME DA COR: PRATA"_s + CRLF +
                  u"NÚMERO DE SÉRIE: 123"_s + CRLF + u"COMBUSTÍVEL: 02-GASOLINA"_s + CRLF + u"NÚMERO DO MOTOR: M1"_s +
                  CRLF + u"ANO DO MODELO: 2024"_s + CRLF + u"ANO DE FABRICAÇÃO: 2023"_s + CRLF);
    // Picks two details outside the default set. The chassis still has to be filled but is no
    // longer printed, and a capacity of 0 is shown rather than skipped.
    danfe.DetVeiculos = TDetVeiculos{dv_tpOp, dv_lota};
    // Details now run on one line with " - " between them, still leading and trailing.
    danfe.QuebraLinhaEmDetalhamentos = false;
    EXPECT_EQ(danfe.ManterVeiculos(nfe, 0),
              u" - TIPO DA OPERAÇÃO: 1-VENDA CONCESSIONÁRIA - CAPACIDADE MÁXIMA DE LOTAÇÃO: 0 - "_s);
}

TEST_F(DANFEClass, Medicine)
{
    TmedCollectionItem &med = *Item().Prod.med.New();
    med.cProdANVISA = u"1234567890123"_s;
    med.nLote = u"L7"_s;
    med.qLote = Currency(2);
    med.dFab = EncodeDate(2024, 1, 2);
    med.dVal = EncodeDate(2026, 1, 2);
    med.vPMC = Currency(12);
    // With no detail selected the ANVISA code still prints, so in this layout it doesn't depend on
    // the set.
    danfe.DetMedicamentos = TDetMedicamentos{};
    EXPECT_EQ(danfe.ManterMedicamentos(nfe, 0), CRLF + u"C.P. ANVISA 1234567890123"_s + CRLF);
    danfe.DetMedicamentos = TDetMedicamentos::All();
    // In 4.00, selecting everything adds only the maximum price; the batch, quantity and dates
    // filled above stay out.
    EXPECT_EQ(danfe.ManterMedicamentos(nfe, 0),
              CRLF + u"C.P. ANVISA 1234567890123"_s + CRLF + u"PMC: R$12,00"_s + CRLF);
    // In 3.10 the batch, quantity and dates appear and the ANVISA code disappears, though the
    // document data is otherwise unchanged.
    nfe.infNFe.Versao = 3.10;
    EXPECT_EQ(danfe.ManterMedicamentos(nfe, 0), CRLF + u"LOTE: L7"_s + CRLF + u"QTD: 2,000"_s + CRLF +
                                                    u"FAB: 02/01/2024"_s + CRLF + u"VAL: 02/01/2026"_s + CRLF +
                                                    u"PMC: R$12,00"_s + CRLF);
}

TEST_F(DANFEClass, BatchAndWeapon)
{
    TProd &p = Item().Prod;
    TRastroCollectionItem &r = *p.rastro.New();
    r.nLote = u"L1"_s;
    r.qLote = Currency(3);
    r.dFab = EncodeDate(2024, 2, 1);
    r.dVal = EncodeDate(2025, 2, 1);
    // The quantity has two decimals here, against three in the medicine lines. The aggregation
    // code is still empty and so has no line.
    EXPECT_EQ(danfe.ManterRastro(nfe, 0), CRLF + u"LOTE: L1"_s + CRLF + u"QTD: 3,00"_s + CRLF + u"FAB: 01/02/2024"_s +
                                              CRLF + u"VAL: 01/02/2025"_s + CRLF);
    r.cAgreg = u"99"_s;
    EXPECT_TRUE(danfe.ManterRastro(nfe, 0).endsWith(u"C.AGREGAÇÃO: 99"_s + CRLF));
    // An empty set gives an empty string, without even a separator.
    danfe.DetRastros = TDetRastros{};
    EXPECT_EQ(danfe.ManterRastro(nfe, 0), QString());

    TarmaCollectionItem &a = *p.arma.New();
    a.nSerie = u"S1"_s;
    a.nCano = u"C1"_s;
    a.descr = u"PISTOLA"_s;
    // The weapon type was never set; its default still prints, as 0-USO PERMITIDO.
    EXPECT_EQ(danfe.ManterArma(nfe, 0), CRLF + u"TIPO DE ARMA: 0-USO PERMITIDO"_s + CRLF + u"No. SÉRIE ARMA: S1"_s +
                                            CRLF + u"No. SÉRIE CANO: C1"_s + CRLF + u"DESCRIÇÃO ARMA: PISTOLA"_s +
                                            CRLF);
}

TEST_F(DANFEClass, Fuel)
{
    TComb &c = Item().Prod.comb;
    c.cProdANP = 320102001;
    c.UFcons = u"SP"_s;
    c.CIDE.vCIDE = Currency(3);   // no base: no CIDE lines
    // Besides the CIDE lines, the empty CODIF, temperature quantity and pump readings are left out
    // too.
    EXPECT_EQ(danfe.ManterCombustivel(nfe, 0),
              CRLF + u"CÓD. PRODUTO ANP: 320102001"_s + CRLF + u"UF DE CONSUMO: SP"_s + CRLF);
    c.CODIF = u"X9"_s;
    c.qTemp = Currency(10);
    // A base above zero brings in all three CIDE lines. The amount prints as stored, 3,00, and is
    // not recomputed from 100 x 0.05.
    c.CIDE.qBCProd = Currency(100);
    c.CIDE.vAliqProd = Currency::FromDouble(0.05);
    c.encerrante.nBico = 2;
    c.encerrante.nTanque = 1;
    c.encerrante.vEncIni = Currency(1000);
    c.encerrante.vEncFin = Currency(1050);
    EXPECT_EQ(danfe.ManterCombustivel(nfe, 0),
              CRLF + u"CÓD. PRODUTO ANP: 320102001"_s + CRLF + u"AUTORIZAÇÃO/CODIF: X9"_s + CRLF +
                  u"QTD. FATURADA TEMP. AMBIENTE: 10,0000"_s + CRLF + u"UF DE CONSUMO: SP"_s + CRLF +
                  u"BASE DE CÁLCULO CIDE: 100,0000"_s + CRLF + u"ALÍQUOTA CIDE: 0,0500"_s + CRLF +
                  u"VALOR CIDE: 3,00"_s + CRLF + u"ENCERRANTE"_s + CRLF + u"BICO: 2"_s + CRLF + u"TANQUE: 1"_s +
                  CRLF + u"NO INÍCIO: 1.000,000"_s + CRLF + u"NO FINAL: 1.050,000"_s + CRLF);
    // Nozzle and tank printed without a pump number; once filled, the pump takes its place between
    // them.
    c.encerrante.nBomba = 4;
    EXPECT_TRUE(danfe.ManterCombustivel(nfe, 0).contains(u"BICO: 2"_s + CRLF + u"BOMBA: 4"_s + CRLF + u"TANQUE"_s));
    // The ANP product code decides whether there is any fuel text: at 0 all the other filled
    // fields are ignored.
    c.cProdANP = 0;
    EXPECT_EQ(danfe.ManterCombustivel(nfe, 0), QString());
}

TEST_F(DANFEClass, AdditionalProductTextInOrder)
{
    TDetCollectionItem &item = Item();
    item.infAdProd = u"extra"_s;
    item.Imposto.vTotTrib = Currency(1);
    item.Prod.rastro.New()->nLote = u"L"_s;
    // An untouched weapon entry is enough, since its type always gives a line.
    item.Prod.arma.New();
    danfe.ExibeTotalTributosItem = true;
    const QString texto = danfe.ManterinfAdProd(nfe, 0);
    // The base's text comes first with its own leading separator, then the taxes, 1 of 100 being
    // 1,00%, then the batch.
    EXPECT_TRUE(texto.startsWith(CRLF + u"extra"_s + CRLF + u"Val Aprox Tributos: 1,00 (1,00%)"_s + CRLF + u"LOTE"_s))
        << Q(texto);
    // The prefix check stops at the batch, so the weapon's place after it is tested separately.
    EXPECT_LT(texto.indexOf(u"LOTE"_s), texto.indexOf(u"TIPO DE ARMA"_s));
    danfe.ImprimeDetalhamentoEspecifico = false;
    // Without the details, the text ends at the percentage with no trailing separator.
    EXPECT_EQ(danfe.ManterinfAdProd(nfe, 0), CRLF + u"extra"_s + CRLF + u"Val Aprox Tributos: 1,00 (1,00%)"_s);
}

TEST_F(DANFEClass, ReferencedDocuments)
{
    // Characters 21 and 22 read 55, 55 and 65, so the keys are two NF-e and one NFC-e.
    const QString nfe1 = u"35240311222333000181550010000001231000001322"_s;
    const QString nfe2 = u"35240311222333000181550010000001241000001329"_s;
    const QString nfce = u"35240311222333000181650010000000071000000071"_s;
    for (const QString &chave : {nfe1, nfe2, nfce})
        nfe.Ide.NFref.New()->refNFe = chave;
    // The second NF-e joins the first under one prefix, and the NFC-e opens its own. Keys print in
    // groups of four, and one separator closes the whole text.
    EXPECT_EQ(danfe.ManterDocreferenciados(nfe),
              u"NFe Ref.:(3524 0311 2223 3300 0181 5500 1000 0001 2310 0000 1322), "_s
              u"(3524 0311 2223 3300 0181 5500 1000 0001 2410 0000 1329), "_s
              u"NFCe Ref.:(3524 0311 2223 3300 0181 6500 1000 0000 0710 0000 0071)"_s +
                  CRLF);

    // A second document has one entry for each remaining kind. The result follows the order of the
    // list, so the CT-e comes last although the builder tests it before the others here.
    TNFe outros;
    TNFrefCollectionItem &ecf = *outros.Ide.NFref.New();
    ecf.RefECF.modelo = ECFModRef2D;
    ecf.RefECF.nECF = u"001"_s;
    ecf.RefECF.nCOO = u"000123"_s;
    TNFrefCollectionItem &nf = *outros.Ide.NFref.New();
    nf.RefNF.CNPJ = u"11222333000181"_s;
    nf.RefNF.serie = 1;
    nf.RefNF.nNF = 55;
    nf.RefNF.modelo = 1;
    TNFrefCollectionItem &nfp = *outros.Ide.NFref.New();
    nfp.RefNFP.nNF = 9;
    nfp.RefNFP.serie = 2;
    nfp.RefNFP.modelo = u"04"_s;
    nfp.RefNFP.CNPJCPF = u"12345678909"_s;
    nfp.RefNFP.IE = u"ISENTO"_s;
    // The state is given by its numeric code and printed as its abbreviation: 35 becomes SP.
    nfp.RefNFP.cUF = 35;
    outros.Ide.NFref.New()->refCTe = u"35240311222333000181570010000000011000000010"_s;
    EXPECT_EQ(danfe.ManterDocreferenciados(outros),
              u"ECF Ref.:(modelo: 2D ECF: 001 COO: 000123), NF Ref.:(série: 1 número: 55 emit: 11.222.333/0001-81 "_s
              u"modelo: 1), NFP Ref.:(série: 2 número: 9 modelo: 04 emit: 123.456.789-09 IE: ISENTO UF: SP), "_s
              u"CTe Ref.:(3524 0311 2223 3300 0181 5700 1000 0000 0110 0000 0010)"_s +
                  CRLF);
    // Uses the first document, which has just produced text, so only the option can explain the
    // empty result.
    danfe.ExibeDadosDocReferenciados = false;
    EXPECT_EQ(danfe.ManterDocreferenciados(nfe), QString());
}

TEST_F(DANFEClass, Payments)
{
    TpagCollectionItem &dinheiro = *nfe.pag.New();
    dinheiro.tPag = fpDinheiro;
    dinheiro.vPag = Currency(20);
    TpagCollectionItem &cartao = *nfe.pag.New();
    cartao.tPag = fpCartaoCredito;
    cartao.vPag = Currency::FromDouble(15.5);
    EXPECT_EQ(danfe.ManterPagamentos(nfe), QString());   // eipNunca
    // The payment box is a different place from the additional information, so this mode gives no
    // text either.
    danfe.ExibeCampoDePagamento = eipQuadro;
    EXPECT_EQ(danfe.ManterPagamentos(nfe), QString());
    danfe.ExibeCampoDePagamento = eipAdicionais;
    // Both payments share one pair of parentheses, in the order added, and 15.5 prints with two
    // decimals.
    EXPECT_EQ(danfe.ManterPagamentos(nfe), u"Pagamento(s): (Dinheiro R$20,00, Cartão de Crédito R$15,50)"_s + CRLF);
}

TEST_F(DANFEClass, ContingencyNote)
{
    const QString tecnico = u"DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS;"_s;
    // Offline, contingency and SVC-RS share the general note. The DPEC row has no start or reason
    // yet, so each shows two blanks: the label's own and the placeholder.
    const struct {
        TpcnTipoEmissao tpEmis;
        QString esperado;
    } casos[] = {
        {teNormal, QString()},
        {teOffLine, tecnico},
        {teContingencia, tecnico},
        {teSVCRS, tecnico},
        {teDPEC, u"DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO BRASIL;"_s
                 u"DATA/HORA INÍCIO:  ;MOTIVO CONTINGÊNCIA:  ;"_s},
    };
    // teDPEC has to stay the last row, because the check after the loop relies on the emission
    // type it leaves in nfe.
    for (const auto &c : casos) {
        nfe.Ide.tpEmis = c.tpEmis;
        EXPECT_EQ(danfe.ManterContingencia(nfe), c.esperado) << int(c.tpEmis);
    }
    nfe.Ide.dhCont = EncodeDateTime(2024, 3, 15, 9, 5, 0, 0);
    nfe.Ide.xJust = u"SEM INTERNET"_s;
    // Once the start and reason are filled, they replace the blanks; only the end is compared, as
    // the fixed opening was checked above.
    EXPECT_TRUE(danfe.ManterContingencia(nfe).endsWith(
        u"DATA/HORA INÍCIO: 15/03/2024 09:05:00;MOTIVO CONTINGÊNCIA: SEM INTERNET;"_s));
}

} // namespace
