#include "issuing/nfe_note_test_support.h"

#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/codes_nfe_layout.h"
#include "issuing/builder/nfe_document.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_fixtures_test_support.h"

#include <functional>

using namespace Qt::StringLiterals;
using namespace pcnConversao;
using namespace IssuingTest;

namespace {

TEST(RateioNota, SharesByValueTheLastTakingTheRemainder)
{
    const struct {
        double tProdu;
        std::vector<double> totais;
        double valor;
        std::vector<double> partes;
    } casos[] = {
        {100, {30, 70}, 10, {3, 7}},
        {30, {10, 10, 10}, 10, {3.33, 3.33, 3.34}},
        {30, {10, 10, 10}, 0, {0, 0, 0}},
        {0, {0, 0}, 5, {0, 5}},  // nothing to spread by: all on the last
        {50, {50}, 0.01, {0.01}},
        {10, {}, 3, {}},
    };
    for (const auto &c : casos) {
        const std::vector<double> p = RateioNota(c.tProdu, c.totais, c.valor);
        ASSERT_EQ(p.size(), c.partes.size());
        for (size_t i = 0; i < p.size(); ++i)
            EXPECT_DOUBLE_EQ(p[i], c.partes[i]) << c.tProdu << " item " << i;
    }
}

class NFeBuilderTest : public IssuingFixture {
public:
    TNFe *Gerar(const NotaTeste &n)
    {
        conf();
        NovaNotaNFe(dm.conexFDB, n);
        dm.FisNFCE.NotasFiscais()->Clear();
        dm.FisNFCE.Configuracoes().Geral().SetModeloDF(moNFe);
        dm.FisNFCE.Configuracoes().Geral().VersaoDF = ve400;
        resultado = TfrmConfFISTeste::GerarNFe(conf(), n.numero);
        return dm.FisNFCE.NotasFiscais()->Count() ? &dm.FisNFCE.NotasFiscais()->Items(0).NFe() : nullptr;
    }
    QString AssinadoValido()
    {
        TNotasFiscais &notas = *dm.FisNFCE.NotasFiscais();
        notas.Assinar();
        return NFeFixtures::ValidateWithXsd(notas.Items(0).XMLAssinado());
    }
    bool resultado = false;
};

struct Caso {
    const char *nome;
    std::function<void(NotaTeste &)> preparar;
    std::function<void(const TNFe &)> verificar;
};

// One note per case; each document, signed, passes the official schema.
TEST_F(NFeBuilderTest, TableOfCases)
{
    const Caso casos[] = {
        {"freight 10.00 over 30.00 and 70.00", [](NotaTeste &n) { n.frete = 10; },
         [](const TNFe &nfe) {
             EXPECT_EQ(nfe.Det[0].Prod.vFrete, Currency(3));
             EXPECT_EQ(nfe.Det[1].Prod.vFrete, Currency(7));
             EXPECT_EQ(nfe.Total.ICMSTot.vFrete, Currency(10));
             EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency(110));
             EXPECT_EQ(nfe.pag[0].vPag, Currency(110));
             EXPECT_EQ(nfe.Det[0].Imposto.vTotTrib, Currency(33));
         }},
        {"freight 10.00 over three items of 10.00",
         [](NotaTeste &n) {
             n.frete = 10;
             n.itens = {{u"1"_s, 10}, {u"2"_s, 10}, {u"3"_s, 10}};
         },
         [](const TNFe &nfe) {
             EXPECT_EQ(nfe.Det[0].Prod.vFrete, Currency::FromDouble(3.33));
             EXPECT_EQ(nfe.Det[1].Prod.vFrete, Currency::FromDouble(3.33));
             EXPECT_EQ(nfe.Det[2].Prod.vFrete, Currency::FromDouble(3.34));
             EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency(40));
         }},
        {"other charges, insurance and discount shared", [](NotaTeste &n) { n.outras = 5; n.seguro = 1; n.desconto = 2; },
         [](const TNFe &nfe) {
             EXPECT_EQ(nfe.Det[0].Prod.vOutro, Currency::FromDouble(1.5));
             EXPECT_EQ(nfe.Det[1].Prod.vOutro, Currency::FromDouble(3.5));
             EXPECT_EQ(nfe.Det[1].Prod.vSeg, Currency::FromDouble(0.7));
             EXPECT_EQ(nfe.Det[0].Prod.vDesc, Currency::FromDouble(0.6));
             EXPECT_EQ(nfe.Det[0].Imposto.ICMS.vBC, Currency::FromDouble(29.4));
             EXPECT_EQ(nfe.Det[0].Imposto.ICMS.vICMS, Currency::FromDouble(5.29));
             EXPECT_EQ(nfe.Total.ICMSTot.vOutro, Currency(5));
             EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency(104));
         }},
        {"a CPF: non-contributor, final consumer", [](NotaTeste &) {},
         [](const TNFe &nfe) {
             EXPECT_EQ(nfe.Dest.indIEDest, inNaoContribuinte);
             EXPECT_EQ(nfe.Ide.indFinal, cfConsumidorFinal);
             EXPECT_EQ(nfe.Dest.CNPJCPF, u"12345678909"_s);
             EXPECT_EQ(nfe.Dest.EnderDest.cMun, 3550308);
             EXPECT_EQ(nfe.Dest.EnderDest.CEP, 1310100);
             EXPECT_EQ(nfe.Ide.natOp, u"VENDA DE MERCADORIA"_s);
             EXPECT_EQ(nfe.Ide.modelo, 55);
             EXPECT_EQ(nfe.Ide.tpImp, tiRetrato);
             EXPECT_EQ(nfe.Det[0].Prod.cProd, u"            1"_s);
             EXPECT_EQ(nfe.Det[0].Prod.xProd, u"PRODUTO 1"_s);
             EXPECT_EQ(nfe.Det[0].Prod.uCom, u"UN"_s);
         }},
        {"a CNPJ with ISENTO: exempt, not final",
         [](NotaTeste &n) {
             n.cgc1 = u"11222333000181"_s;
             n.iesta = u"ISENTO"_s;
         },
         [](const TNFe &nfe) {
             EXPECT_EQ(nfe.Dest.indIEDest, inIsento);
             EXPECT_EQ(nfe.Ide.indFinal, cfNao);
         }},
        {"a CNPJ with an IE: contributor, not final",
         [](NotaTeste &n) {
             n.cgc1 = u"11222333000181"_s;
             n.iesta = u"110042490114"_s;
         },
         [](const TNFe &nfe) {
             EXPECT_EQ(nfe.Dest.indIEDest, inContribuinte);
             EXPECT_EQ(nfe.Dest.IE, u"110042490114"_s);
             EXPECT_EQ(nfe.Ide.indFinal, cfNao);
         }},
        {"FRETE 3 keeps the issuer's account", [](NotaTeste &n) { n.modFrete = u"3"_s; },
         [](const TNFe &nfe) { EXPECT_EQ(nfe.Transp.modFrete, mfContaEmitente); }},
        {"FRETE 1 and a carrier with plate and state",
         [](NotaTeste &n) {
             n.modFrete = u"1"_s;
             n.cgc3 = u"11222333000181"_s;
             n.placa = u"ABC1D23  RJ"_s;
         },
         [](const TNFe &nfe) {
             EXPECT_EQ(nfe.Transp.modFrete, mfContaDestinatario);
             EXPECT_EQ(nfe.Transp.Transporta.xNome, u"TRANSPORTES RAPIDO LTDA"_s);
             EXPECT_EQ(nfe.Transp.Transporta.xEnder, u"RUA B - 5"_s);
             EXPECT_EQ(nfe.Transp.veicTransp.placa.trimmed(), u"ABC1D23"_s);
             EXPECT_EQ(nfe.Transp.veicTransp.UF, u"RJ"_s);
         }},
        {"an item with ST and a term payment",
         [](NotaTeste &n) {
             n.tipag = u"3"_s;
             n.itens = {{u"1"_s, 100, u"010"_s, 18, 140, 40, 18, 7.2}};
         },
         [](const TNFe &nfe) {
             const TICMS &icms = nfe.Det[0].Imposto.ICMS;
             EXPECT_EQ(icms.vBCST, Currency(140));
             EXPECT_EQ(icms.pMVAST, Currency(40));
             EXPECT_EQ(icms.vICMSST, Currency::FromDouble(7.2));
             EXPECT_EQ(nfe.Total.ICMSTot.vST, Currency::FromDouble(7.2));
             EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency::FromDouble(107.2));
             EXPECT_EQ(nfe.Ide.indPag, ipPrazo);
             EXPECT_EQ(nfe.pag[0].tPag, fpCartaoCredito);
             EXPECT_EQ(nfe.pag[0].tpIntegra, tiPagNaoIntegrado);
         }},
    };
    int numero = 100;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        NotaTeste n;
        n.numero = ++numero;
        c.preparar(n);
        TNFe *nfe = Gerar(n);
        ASSERT_TRUE(resultado);
        ASSERT_NE(nfe, nullptr);
        c.verificar(*nfe);
        EXPECT_EQ(nfe->Ide.nNF, n.numero);
        EXPECT_EQ(nfe->Ide.cNF, n.numero + 10);
        EXPECT_EQ(AssinadoValido(), QString());
    }
}

TEST_F(NFeBuilderTest, AMissingNoteOrProductFailsWithItsCause)
{
    TBoxScript caixas{TBoxScript::OthersAnswered};  // every box answered with OK, its text kept
    conf();
    EXPECT_FALSE(TfrmConfFISTeste::GerarNFe(conf(), 999));
    NotaTeste n;
    NovaNotaNFe(dm.conexFDB, n);
    ExecSql(dm.conexFDB, "delete from ITENS where CODIG = '            2'");
    dm.FisNFCE.NotasFiscais()->Clear();
    EXPECT_FALSE(TfrmConfFISTeste::GerarNFe(conf(), n.numero));
    EXPECT_FALSE(conf().fEnviaNFe(n.numero, false, QString(), 0, QString()));
    EXPECT_EQ(caixas.Texts(), QStringList{u"ERRO EM CADASTRO OU PARAMETRO\rCADASTROS E PARAMETROS ANTES DE EMITIR A NOTA"
                                         u"\rITEM 2: CADASTRO DO PRODUTO NÃO ENCONTRADO! COD.: 2"_s});
    EXPECT_TRUE(sefaz.Erros().empty());
}

} // namespace
