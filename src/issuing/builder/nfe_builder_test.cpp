/*
 * Builds NF-e documents from notes stored in a test database and checks the result field by field.
 * Gerar stores a note, empties the component's list and runs the builder; AssinadoValido then
 * signs what was built and validates it against the schema. The table of cases changes a default
 * note in one respect at a time, and Coerente adds the sums that have to hold whatever the case.
 * Two further tests cover the freight codes, and the notes that must fail with a readable cause.
 */
#include "issuing/nfe_note_test_support.h"

#include "fiscal/core/currency_literal_test_support.h"

#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/codes_nfe_layout.h"
#include "issuing/builder/nfe_document.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_fixtures_test_support.h"

#include <functional>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace pcnConversao;
using namespace IssuingTest;
using namespace CurrencyLiterals;

namespace {

class NFeBuilderTest : public IssuingFixture {
public:
    // Leaves the builder's answer in resultado and returns the document in the list, or nullptr
    // when the list is empty, as after a failed register check. The pointer belongs to the list
    // and must not be used after the next call, which clears it.
    TNFe *Gerar(const NotaTeste &n)
    {
        conf();
        NovaNotaNFe(dm.conexFDB, n);
        dm.FisNFCE.NotasFiscais()->Clear();
        // The component is the one the NFC-e uses too, so model and layout version are set before
        // each build.
        dm.FisNFCE.Configuracoes().Geral().SetModeloDF(moNFe);
        dm.FisNFCE.Configuracoes().Geral().VersaoDF = ve400;
        resultado = TfrmConfFISTeste::GerarNFe(conf(), n.numero);
        return dm.FisNFCE.NotasFiscais()->Count() ? &dm.FisNFCE.NotasFiscais()->Items(0).NFe() : nullptr;
    }
    // Returns the validator's message, empty for a valid document. Needs a document in the list,
    // so it comes after a successful Gerar.
    QString AssinadoValido()
    {
        TNotasFiscais &notas = *dm.FisNFCE.NotasFiscais();
        notas.Assinar();
        return NFeFixtures::ValidateWithXsd(notas.Items(0).XMLAssinado(), u"PL_010e_v1.01"_s);
    }
    bool resultado = false;
};

// What every NF-e holds: item sums equal the totals, the note total is
// products - discount + ST + freight + insurance + other + II + IPI, the
// payment is the note total, each item's approximate taxes are its own.
void Coerente(const TNFe &nfe)
{
    const TICMSTot &t = nfe.Total.ICMSTot;
    // Sums the items independently of the builder. The import tax is not among them: vII enters
    // the check below from the total alone.
    Currency vProd, vDesc, vST, vFrete, vSeg, vOutro, vIPI, vTotTrib;
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TProd &p = nfe.Det[i].Prod;
        const TImposto &imp = nfe.Det[i].Imposto;
        vProd += p.vProd;
        vDesc += p.vDesc;
        vFrete += p.vFrete;
        vSeg += p.vSeg;
        vOutro += p.vOutro;
        vST += imp.ICMS.vICMSST;
        vIPI += imp.IPI.vIPI;
        vTotTrib += imp.vTotTrib;
        // Checked item by item, as an error in one item could be hidden by an opposite one in the
        // sum.
        EXPECT_EQ(imp.vTotTrib, imp.ICMS.vICMS + imp.ICMS.vICMSST + imp.IPI.vIPI + imp.PIS.vPIS + imp.COFINS.vCOFINS)
            << "item " << i + 1;
    }
    EXPECT_EQ(std::make_tuple(vProd, vDesc, vST, vFrete, vSeg, vOutro, vIPI, vTotTrib),
              std::make_tuple(t.vProd, t.vDesc, t.vST, t.vFrete, t.vSeg, t.vOutro, t.vIPI, t.vTotTrib));
    EXPECT_EQ(t.vNF, t.vProd - t.vDesc + t.vST + t.vFrete + t.vSeg + t.vOutro + t.vII + t.vIPI);
    // Fatal, because pag[0] is read next; it ends this function only, and the calling test goes
    // on.
    ASSERT_EQ(nfe.pag.Count(), 1);
    EXPECT_EQ(nfe.pag[0].vPag, t.vNF);
}

struct CasoNFe {
    const char *nome;
    // Changes the default note before it is stored; an empty function keeps the defaults.
    std::function<void(NotaTeste &)> preparar;
    std::function<void(const TNFe &)> verificar;
};

// One note per case; each document, signed, passes the official schema.
TEST_F(NFeBuilderTest, TableOfCases)
{
    const CasoNFe casos[] = {
        {"freight 10.00 over 30.00 and 70.00", [](NotaTeste &n) { n.frete = 10; },
         [](const TNFe &nfe) {
             // Shared by value: 10.00 x 30 / 100 = 3.00 and 10.00 x 70 / 100 = 7.00, which makes a
             // note of 100.00 + 10.00 = 110.00.
             EXPECT_EQ(nfe.Det[0].Prod.vFrete, Currency(3));
             EXPECT_EQ(nfe.Det[1].Prod.vFrete, Currency(7));
             EXPECT_EQ(nfe.Total.ICMSTot.vFrete, Currency(10));
             EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency(110));
             EXPECT_EQ(nfe.pag[0].vPag, Currency(110));
             // Its ICMS, not its value: the freight is in the base (33.00 x 18 %).
             EXPECT_EQ(nfe.Det[0].Imposto.ICMS.vBC, Currency(33));
             EXPECT_EQ(nfe.Det[0].Imposto.vTotTrib, 5.94_c);
             EXPECT_EQ(nfe.Transp.Vol.Count(), 0);   // no volume typed, no weight
         }},
        {"freight 10.00 over three items of 10.00",
         [](NotaTeste &n) {
             n.frete = 10;
             n.itens = {{u"1"_s, 10}, {u"2"_s, 10}, {u"3"_s, 10}};
         },
         [](const TNFe &nfe) {
             // 10.00 / 3 rounds to 3.33, and three times that is 9.99; the last item takes the
             // missing cent so that the shares add up to the freight.
             EXPECT_EQ(nfe.Det[0].Prod.vFrete, 3.33_c);
             EXPECT_EQ(nfe.Det[1].Prod.vFrete, 3.33_c);
             EXPECT_EQ(nfe.Det[2].Prod.vFrete, 3.34_c);
             EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency(40));
         }},
        {"other charges, insurance and discount shared", [](NotaTeste &n) { n.outras = 5; n.seguro = 1; n.desconto = 2; },
         [](const TNFe &nfe) {
             // The default items weigh 30 % and 70 %: other charges 5.00 give 1.50 and 3.50,
             // insurance 1.00 gives 0.70 to the second, discount 2.00 gives 0.60 to the first.
             EXPECT_EQ(nfe.Det[0].Prod.vOutro, 1.5_c);
             EXPECT_EQ(nfe.Det[1].Prod.vOutro, 3.5_c);
             EXPECT_EQ(nfe.Det[1].Prod.vSeg, 0.7_c);
             EXPECT_EQ(nfe.Det[0].Prod.vDesc, 0.6_c);
             // 30.00 less 0.60 of discount plus 0.30 of insurance and 1.50 of other charges.
             EXPECT_EQ(nfe.Det[0].Imposto.ICMS.vBC, 31.2_c);
             // 31.20 x 18 % = 5.616, rounded to 5.62.
             EXPECT_EQ(nfe.Det[0].Imposto.ICMS.vICMS, 5.62_c);
             EXPECT_EQ(nfe.Total.ICMSTot.vOutro, Currency(5));
             // 100.00 - 2.00 + 1.00 + 5.00 = 104.00.
             EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency(104));
         }},
        {"a CPF: non-contributor, final consumer", [](NotaTeste &) {},
         [](const TNFe &nfe) {
             EXPECT_EQ(nfe.Dest.indIEDest, inNaoContribuinte);
             EXPECT_EQ(nfe.Ide.indFinal, cfConsumidorFinal);
             EXPECT_EQ(nfe.Dest.CNPJCPF, u"12345678909"_s);
             EXPECT_EQ(nfe.Dest.EnderDest.cMun, 3550308);
             // The CEP is held as a number, so its leading zero is gone.
             EXPECT_EQ(nfe.Dest.EnderDest.CEP, 1310100);
             EXPECT_EQ(nfe.Ide.natOp, u"VENDA DE MERCADORIA"_s);
             EXPECT_EQ(nfe.Ide.modelo, 55);
             EXPECT_EQ(nfe.Ide.tpImp, tiRetrato);
             // The product code goes out with the blanks of its 13-character register form.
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
             // The word ISENTO in the state registration decides this; the next case differs from
             // it just by a real number there.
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
        {"IPI at 10 % with other expenses, other values and insurance",
         [](NotaTeste &n) {
             n.itens = {{u"1"_s, 90}, {u"2"_s, 140}};
             for (ItemNota &i : n.itens)
                 i.aliqip = 10;
             n.itens[1].cstipi = u"99"_s;
             n.despesa = 2;
             n.outras = 1;
             n.seguro = 4;
         },
         [](const TNFe &nfe) {
             const TIPI &ipi = nfe.Det[0].Imposto.IPI;
             EXPECT_EQ(ipi.CST, ipi50);
             // The base is the product value alone; the item's shares of expenses and insurance
             // stay out of it.
             EXPECT_EQ(ipi.vBC, Currency(90));
             EXPECT_EQ(ipi.pIPI, Currency(10));
             EXPECT_EQ(ipi.vIPI, Currency(9));
             EXPECT_EQ(nfe.Det[1].Imposto.IPI.CST, ipi99);
             // 9.00 from the first item and 14.00 from the second, 10 % of 90.00 and 140.00.
             EXPECT_EQ(nfe.Total.ICMSTot.vIPI, Currency(23));
             // vOutro joins two fields of the note, despesa 2.00 and outras 1.00. The first item's
             // share is 3.00 x 90 / 230 = 1.1739, so 1.17.
             EXPECT_EQ(nfe.Total.ICMSTot.vOutro, Currency(3));
             EXPECT_EQ(nfe.Det[0].Prod.vOutro, 1.17_c);
             EXPECT_EQ(nfe.Total.ICMSTot.vSeg, Currency(4));
             // 230.00 + 23.00 of IPI + 3.00 + 4.00 = 260.00.
             EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency(260));
         }},
        {"a carrier found by its code, the note's plate in the register's form",
         [](NotaTeste &n) {
             n.cgc3 = u"00001"_s;
             n.placaNota = u"abc-1234/mg"_s;
         },
         [](const TNFe &nfe) {
             // The note holds the short code 00001, and the document must carry the CNPJ of the
             // carrier found by it.
             EXPECT_EQ(nfe.Transp.Transporta.CNPJCPF, u"11222333000181"_s);
             EXPECT_EQ(nfe.Transp.Transporta.xMun, u"SAO PAULO"_s);
             // The typed text is put in capitals, loses its hyphen and is split at the slash into
             // plate and state.
             EXPECT_EQ(nfe.Transp.veicTransp.placa, u"ABC1234"_s);
             EXPECT_EQ(nfe.Transp.veicTransp.UF, u"MG"_s);
         }},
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
             // Here plate and state are parted by blanks instead of a slash, and the plate has a
             // letter in its fifth place.
             EXPECT_EQ(nfe.Transp.veicTransp.placa, u"ABC1D23"_s);
             EXPECT_EQ(nfe.Transp.veicTransp.UF, u"RJ"_s);
         }},
        {"an item with ST and a term payment",
         [](NotaTeste &n) {
             n.tipag = u"3"_s;
             // The ST figures agree with each other: 100.00 plus 40 % is a base of 140.00, 18 % of
             // it is 25.20, and less the item's own 18.00 of ICMS that leaves 7.20.
             n.itens = {{u"1"_s, 100, u"010"_s, 18, 140, 40, 18, 7.2}};
         },
         [](const TNFe &nfe) {
             const TICMS &icms = nfe.Det[0].Imposto.ICMS;
             EXPECT_EQ(icms.vBCST, Currency(140));
             EXPECT_EQ(icms.pMVAST, Currency(40));
             EXPECT_EQ(icms.vICMSST, 7.2_c);
             EXPECT_EQ(nfe.Total.ICMSTot.vST, 7.2_c);
             // The ST is charged on top: 100.00 + 7.20.
             EXPECT_EQ(nfe.Total.ICMSTot.vNF, 107.2_c);
             EXPECT_EQ(nfe.Ide.indPag, ipPrazo);
             EXPECT_EQ(nfe.pag[0].tPag, fpCartaoCredito);
             EXPECT_EQ(nfe.pag[0].tpIntegra, tiPagNaoIntegrado);
         }},
    };
    int numero = 100;
    for (const CasoNFe &c : casos) {
        SCOPED_TRACE(c.nome);
        NotaTeste n;
        n.numero = ++numero;
        // The number is set first, so a case could still override it; the checks below read
        // n.numero back.
        c.preparar(n);
        TNFe *nfe = Gerar(n);
        // Prints the builder's own cause when a case fails, and stops before the document is used.
        ASSERT_TRUE(resultado) << TfrmConfFISTeste::Causa(conf()).toStdString();
        ASSERT_NE(nfe, nullptr);
        c.verificar(*nfe);
        Coerente(*nfe);
        EXPECT_EQ(nfe->Ide.nNF, n.numero);
        // The random code of the access key is derived from the number here: note 101 carries 111.
        EXPECT_EQ(nfe->Ide.cNF, n.numero + 10);
        // Comes last because it signs the document; the checks above look at it as built.
        EXPECT_EQ(AssinadoValido(), QString());
    }
}

// Each stored FRETE goes out as the freight mode of its code.
TEST_F(NFeBuilderTest, EveryFreightCodeKeepsItsMeaning)
{
    const std::pair<const char *, TpcnModalidadeFrete> casos[] = {
        {"0", mfContaEmitente},    {"1", mfContaDestinatario},   {"2", mfContaTerceiros},
        {"3", mfProprioRemetente}, {"4", mfProprioDestinatario}, {"9", mfSemFrete},
        {"7", mfContaEmitente},    // no such mode: the issuer's account
    };
    int numero = 200;
    for (const auto &[frete, modo] : casos) {
        SCOPED_TRACE(frete);
        NotaTeste n;
        n.numero = ++numero;
        n.modFrete = QString::fromLatin1(frete);
        const TNFe *nfe = Gerar(n);
        // Fatal, as the document is dereferenced on the next line.
        ASSERT_TRUE(resultado) << Q(TfrmConfFISTeste::Causa(conf()));
        EXPECT_EQ(nfe->Transp.modFrete, modo);
    }
}

TEST_F(NFeBuilderTest, AMissingNoteOrProductFailsWithItsCause)
{
    TBoxScript caixas{TBoxScript::OthersAnswered};  // every box answered with OK, its text kept
    conf();
    // No note 999 is stored, so this is the path of a note that cannot be read.
    EXPECT_FALSE(TfrmConfFISTeste::GerarNFe(conf(), 999));
    NotaTeste n;
    NovaNotaNFe(dm.conexFDB, n);
    // Removes the register row of the default note's second item, while the note itself stays as
    // stored.
    ExecSql(dm.conexFDB, "delete from ITENS where CODIG = '            2'");
    dm.FisNFCE.NotasFiscais()->Clear();
    EXPECT_FALSE(TfrmConfFISTeste::GerarNFe(conf(), n.numero));
    EXPECT_FALSE(conf().fEnviaNFe(n.numero, false, QString(), 0, QString()));
    // The whole list is compared: the two failed builds and the failed send together show one box.
    // Its lines are separated by carriage returns, and the cause names the item by position and
    // the code without its blanks.
    EXPECT_EQ(caixas.Texts(), QStringList{u"ERRO EM CADASTRO OU PARAMETRO\rCADASTROS E PARAMETROS ANTES DE EMITIR A NOTA"
                                         u"\rITEM 2: CADASTRO DO PRODUTO NÃO ENCONTRADO! COD.: 2"_s});
    EXPECT_TRUE(sefaz.Erros().empty());

    // A plate of neither form stops the build, naming it.
    NotaTeste placa;
    placa.numero = 124;
    // A carrier that exists, so that the plate is what stops this note.
    placa.cgc3 = u"00001"_s;
    placa.placa = u"XY-12"_s;
    NovaNotaNFe(dm.conexFDB, placa);
    dm.FisNFCE.NotasFiscais()->Clear();
    EXPECT_FALSE(TfrmConfFISTeste::GerarNFe(conf(), placa.numero));
    EXPECT_FALSE(conf().fEnviaNFe(placa.numero, false, QString(), 0, QString()));
    // Just the end of the last box is compared, so its heading may change without breaking the
    // test.
    EXPECT_TRUE(caixas.Texts().last().endsWith(u"\rPLACA DO VEICULO INVALIDA: XY-12"_s)) << Q(caixas.Texts().last());
}

} // namespace
