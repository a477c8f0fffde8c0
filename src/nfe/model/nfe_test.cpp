/*
 * Checks the document model by itself, with no reader or writer involved: the values a fresh tree
 * starts with, how the version is read and turned into text, and how the repeating groups own
 * their items. The tests build a TNFe or TInfNFe of their own, so they share no model state and
 * need no order. The version test also changes the process-wide default locale and puts it back.
 * Deeper levels are reached through the pointers that New returns, which hold while the list keeps
 * the item.
 */
#include "nfe/model/nfe.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace pcnConversao;

TEST(TNFe, NewDocumentHasEveryGroupAtItsDefaults)
{
    TNFe nfe;
    // The raw field stays 0.0 while the getter answers 2.00: an unset version is resolved on
    // reading and is not stored in the field.
    EXPECT_EQ(nfe.infNFe.Versao, 0.0);
    EXPECT_EQ(nfe.infNFe.GetVersao(), 2.00);
    EXPECT_EQ(nfe.infNFe.VersaoStr(), QStringLiteral("versao=\"2.00\""));
    EXPECT_TRUE(nfe.infNFe.ID.isEmpty());

    // Issuer and recipient addresses start in Brazil (1058), while pickup and delivery start at 0
    // with no country name, so the two kinds of address cannot share one set of defaults.
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(nfe.Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(nfe.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(nfe.Retirada.cPais, 0);
    EXPECT_EQ(nfe.Entrega.cPais, 0);
    EXPECT_TRUE(nfe.Retirada.xPais.isEmpty());
    EXPECT_EQ(nfe.Emit.CRT, crtRegimeNormal);
    EXPECT_EQ(nfe.Dest.indIEDest, inContribuinte);

    EXPECT_EQ(nfe.Ide.indPag, ipVista);
    EXPECT_EQ(nfe.Ide.tpNF, tnEntrada);
    EXPECT_EQ(nfe.Ide.tpImp, tiSemGeracao);
    EXPECT_EQ(nfe.Ide.tpEmis, teNormal);
    EXPECT_EQ(nfe.Ide.tpAmb, taProducao);
    EXPECT_EQ(nfe.Ide.finNFe, fnNormal);
    EXPECT_EQ(nfe.Ide.indIntermed, iiSemOperacao);
    EXPECT_EQ(nfe.Ide.procEmi, peAplicativoContribuinte);
    EXPECT_EQ(nfe.Ide.cNF, 0);
    EXPECT_EQ(nfe.Ide.dEmi.Value, 0.0);

    EXPECT_EQ(nfe.Transp.modFrete, mfContaEmitente);
    EXPECT_EQ(nfe.Total.ISSQNtot.cRegTrib, RTISSMicroempresaMunicipal);
    EXPECT_TRUE(nfe.pag.vTroco.IsZero());
    EXPECT_TRUE(nfe.Total.ICMSTot.vNF.IsZero());
    EXPECT_EQ(nfe.cana.qTotGer, 0.0);

    EXPECT_TRUE(nfe.signature.DigestValue.isEmpty());
    EXPECT_TRUE(nfe.procNFe.nProt.isEmpty());
}

TEST(TNFe, VersionReadingAndAttributeText)
{
    // `lida` is what GetVersao must answer for `versao`; `texto` is the whole attribute, with its
    // name and quotes.
    struct Case {
        double versao;
        double lida;
        const char *texto;
    };
    // Zero and a negative number both fall back to 2.00, and 3.1 must come out with two decimals,
    // as "3.10".
    const Case cases[] = {
        {0, 2.00, "versao=\"2.00\""},    {-1, 2.00, "versao=\"2.00\""},
        {4, 4.00, "versao=\"4.00\""},    {3.1, 3.10, "versao=\"3.10\""},
        {3, 3.00, "versao=\"3.00\""},
    };
    // The text never follows the locale's decimal separator.
    const QLocale antes;
    // German writes a decimal comma, so text formatted through the default locale would give
    // "4,00" here and fail.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const Case &c : cases) {
        TInfNFe inf;
        inf.Versao = c.versao;
        EXPECT_DOUBLE_EQ(inf.GetVersao(), c.lida) << c.versao;
        EXPECT_EQ(inf.VersaoStr(), QString::fromLatin1(c.texto)) << c.versao;
    }
    // The EXPECT checks above let the loop run on, so this line is reached even after a failure.
    // An ASSERT there would return early and leave the German locale to later tests.
    QLocale::setDefault(antes);
}

// Every repeating group of the tree: starts empty, New appends one item,
// Clear frees them.
TEST(TNFe, EveryRepeatingGroupIsAnOwningListWithNew)
{
    // These three items are the parents of the nested lists in the table. Det, DI and Vol have no
    // row of their own because clearing them would free the items that other rows still use.
    TNFe nfe;
    TDetCollectionItem *item = nfe.Det.New();
    TDICollectionItem *di = item->Prod.DI.New();
    TVolCollectionItem *vol = nfe.Transp.Vol.New();

    // The lists have different types, so each row hides its own behind three callables.
    struct List {
        const char *name;
        std::function<int()> count;
        std::function<void()> add;
        std::function<void()> clear;
    };
// `#expr` turns the expression into the name shown on failure. The lambdas capture by reference,
// so the document and the parent pointers must outlive the table.
#define VNF_LIST(expr) {#expr, [&] { return (expr).Count(); }, [&] { (expr).New(); }, [&] { (expr).Clear(); }}
    const List lists[] = {
        VNF_LIST(nfe.Ide.NFref),          VNF_LIST(nfe.autXML),
        VNF_LIST(item->Prod.NVE),         VNF_LIST(di->adi),
        VNF_LIST(item->Prod.detExport),   VNF_LIST(item->Prod.rastro),
        VNF_LIST(item->Prod.med),         VNF_LIST(item->Prod.arma),
        VNF_LIST(nfe.Transp.Reboque),     VNF_LIST(vol->Lacres),
        VNF_LIST(nfe.Cobr.Dup),           VNF_LIST(nfe.pag),
        VNF_LIST(nfe.InfAdic.obsCont),    VNF_LIST(nfe.InfAdic.obsFisco),
        VNF_LIST(nfe.InfAdic.procRef),    VNF_LIST(nfe.cana.fordia),
        VNF_LIST(nfe.cana.deduc),
    };
#undef VNF_LIST
    for (const List &l : lists) {
        EXPECT_EQ(l.count(), 0) << l.name;
        l.add();
        l.add();
        EXPECT_EQ(l.count(), 2) << l.name;
        l.clear();
        EXPECT_EQ(l.count(), 0) << l.name;
    }
    // Clearing the nested lists must leave their parents in place: one item, one DI and one
    // volume.
    EXPECT_EQ(nfe.Det.Count(), 1);
    EXPECT_EQ(item->Prod.DI.Count(), 1);
    EXPECT_EQ(nfe.Transp.Vol.Count(), 1);
}

TEST(TNFe, NewAppendsInOrderWithSubGroupsPresentAndEmpty)
{
    TNFe nfe;
    TNFrefCollectionItem *a = nfe.Ide.NFref.New();
    a->refNFe = QStringLiteral("A");
    TNFrefCollectionItem *b = nfe.Ide.NFref.New();
    b->refNFe = QStringLiteral("B");
    ASSERT_EQ(nfe.Ide.NFref.Count(), 2);
    // The first pointer is still the item at index 0 after a second New, so adding items does not
    // move earlier ones.
    EXPECT_EQ(nfe.Ide.NFref.Items(0), a);
    EXPECT_EQ(nfe.Ide.NFref.Items(1)->refNFe, QStringLiteral("B"));
    for (const TNFrefCollectionItem &r : nfe.Ide.NFref) {
        EXPECT_EQ(r.RefNF.nNF, 0);
        EXPECT_EQ(r.RefNFP.nNF, 0);
        EXPECT_TRUE(r.RefNFP.modelo.isEmpty());
        EXPECT_EQ(r.RefECF.modelo, ECFModRefVazio);
        EXPECT_TRUE(r.RefECF.nCOO.isEmpty());
    }
}

TEST(TNFe, ItemsOutsideTheListRaiseOutOfRange)
{
    TNFe nfe;
    EXPECT_THROW(nfe.autXML.Items(0), std::out_of_range);
    nfe.autXML.New()->CNPJCPF = QStringLiteral("12345678909");
    EXPECT_EQ(nfe.autXML.Items(0)->CNPJCPF, QStringLiteral("12345678909"));
    // With one item, Count() is 1 and the valid index is 0, so this asks for the place just past
    // the end.
    EXPECT_THROW(nfe.autXML.Items(nfe.autXML.Count()), std::out_of_range);
    EXPECT_THROW(nfe.autXML.Items(-1), std::out_of_range);
    EXPECT_THROW(nfe.Det.Items(0), std::out_of_range);
}

TEST(TNFe, NewItemHasProductAndAllTaxGroupsAtDefaults)
{
    TNFe nfe;
    const TDetCollectionItem &item = *nfe.Det.New();
    const TProd &p = item.Prod;
    EXPECT_EQ(p.IndTot, itSomaTotalNFe);
    EXPECT_EQ(p.indEscala, ieNenhum);
    EXPECT_EQ(p.veicProd.tpOP, toVendaConcessionaria);
    EXPECT_EQ(p.veicProd.condVeic, cvAcabado);
    EXPECT_EQ(p.comb.cProdANP, 0);
    // Counts are not negative, so a sum of zero proves that the six lists are empty.
    EXPECT_EQ(p.NVE.Count() + p.DI.Count() + p.detExport.Count() + p.rastro.Count() + p.med.Count() +
                  p.arma.Count(),
              0);

    const TImposto &t = item.Imposto;
    EXPECT_EQ(t.ICMS.orig, oeNacional);
    EXPECT_EQ(t.ICMS.CST, cst00);
    EXPECT_EQ(t.ICMS.CSOSN, csosnVazio);
    EXPECT_EQ(t.ICMS.modBC, dbiMargemValorAgregado);
    EXPECT_EQ(t.ICMS.modBCST, dbisPrecoTabelado);
    EXPECT_EQ(t.ICMS.motDesICMS, mdiTaxi);
    EXPECT_EQ(t.IPI.CST, ipi00);
    EXPECT_EQ(t.PIS.CST, pis01);
    EXPECT_EQ(t.COFINS.CST, cof01);
    EXPECT_EQ(t.ISSQN.cSitTrib, ISSQNcSitTribVazio);
    EXPECT_EQ(t.ISSQN.indISS, iiExigivel);
    EXPECT_EQ(t.ISSQN.indISSRet, iirSim);
    EXPECT_EQ(t.ISSQN.indIncentivo, iiSim);
    EXPECT_TRUE(t.ICMSUFDest.vICMSUFDest.IsZero());

    // Reached through the list again because `item` is a const reference and New changes the DI
    // list.
    TDICollectionItem *di = nfe.Det.Items(0)->Prod.DI.New();
    EXPECT_EQ(di->tpViaTransp, tvMaritima);
    EXPECT_EQ(di->tpIntermedio, tiContaPropria);
    EXPECT_EQ(nfe.Det.Items(0)->Prod.arma.New()->tpArma, taUsoPermitido);
}

TEST(TNFe, UnitValuesKeepEveryDecimalQuantitiesKeepFour)
{
    TNFe nfe;
    TProd &p = nfe.Det.New()->Prod;
    p.vUnCom = 1.0123456789;
    p.vUnTrib = 1.0123456789;
    // Currency keeps four decimals: 1.23456 rounds to 1.2346, held as the whole number 12346. The
    // unit values are doubles and keep their ten decimals.
    p.qCom = Currency::FromDouble(1.23456);
    EXPECT_DOUBLE_EQ(p.vUnCom, 1.0123456789);
    EXPECT_DOUBLE_EQ(p.vUnTrib, 1.0123456789);
    EXPECT_EQ(p.qCom.Raw(), 12346);
    p.CFOP = QStringLiteral("5.102");
    EXPECT_EQ(p.CFOP, QStringLiteral("5.102")); // stored as given
}

TEST(TNFe, PaymentAndVolumeItemsComeWithTheirDefaults)
{
    TNFe nfe;
    const TpagCollectionItem &pag = *nfe.pag.New();
    EXPECT_EQ(pag.indPag, ipNenhum);
    EXPECT_EQ(pag.tPag, fpDinheiro);
    EXPECT_EQ(pag.tpIntegra, tiNaoInformado);
    EXPECT_EQ(pag.tBand, bcVisa);
    EXPECT_TRUE(nfe.pag.vTroco.IsZero());
    EXPECT_EQ(nfe.InfAdic.procRef.New()->indProc, ipSEFAZ);

    // Each volume has a seal list of its own.
    TVolCollectionItem *v1 = nfe.Transp.Vol.New();
    // The second volume exists before the first gets its seal, so a list shared between them would
    // show up in its count.
    TVolCollectionItem *v2 = nfe.Transp.Vol.New();
    v1->Lacres.New()->nLacre = QStringLiteral("L1");
    EXPECT_EQ(v1->Lacres.Count(), 1);
    EXPECT_EQ(v2->Lacres.Count(), 0);
}

// Deleting an item frees its whole subtree and leaves the others intact;
// destroying the document frees every level (no leak under valgrind).
TEST(TNFe, DeletingAnItemFreesItsWholeSubtree)
{
    auto nfe = std::make_unique<TNFe>();
    for (int i = 0; i < 3; ++i) {
        TDICollectionItem *di = nfe->Det.New()->Prod.DI.New();
        di->adi.New()->nAdicao = 1;
        di->adi.New()->nAdicao = 2;
    }
    // Marks the middle item before the first is deleted, so that it can be recognised once it has
    // moved from index 1 to 0.
    nfe->Det.Items(1)->Prod.nItem = 2;
    nfe->Det.Delete(0);
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(nfe->Det.Count(), 2);
    EXPECT_EQ(nfe->Det.Items(0)->Prod.nItem, 2);
    EXPECT_EQ(nfe->Det.Items(0)->Prod.DI.Items(0)->adi.Items(1)->nAdicao, 2);
    nfe.reset();
}
