#include "issuing/builder/ibscbs_document.h"

#include "issuing/builder/nfce_document.h"

#include "fiscal/core/currency_literal_test_support.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_writer.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace CurrencyLiterals;

namespace {

// A sale of product "1" (no classification: the default) and product "2"
// (cClassTrib 200047, 40 % off the rates), 10.00 each, 1.00 off the sale.
TVendaNFCe VendaDeDoisProdutos()
{
    TVendaNFCe v;
    for (int i = 1; i <= 2; ++i) {
        const QString cod = QString::number(i);
        v.itens.push_back({i, cod, u"PRODUTO "_s + cod, u"UN"_s, 1, 10, 10, 18});
        TProdutoCadastro p{u"22021000"_s, u"5102"_s, u"UN"_s, QString(), u"000"_s, u"102"_s, u"01"_s, u"01"_s, 18};
        if (i == 2) {
            p.CST_IBSCBS = u"200"_s;
            p.CCLASSTRIB = u"200047"_s;
        }
        v.produtos.insert(QString(12, u' ') + cod, p);
    }
    v.SUBTOTAL = 20;
    v.DESC_VLR = 1;
    v.pagamentos = {{1, 19}};
    return v;
}

TContextoNFCe Contexto(const char *crt, QDate dia)
{
    TContextoNFCe c;
    c.emitente.UF = u"SP"_s;
    c.emitente.CNPJ = u"11222333000181"_s;
    c.emitente.CEP = u"01310-100"_s;
    c.emitente.CRT = QString::fromLatin1(crt);
    c.cMun = 3550308;
    c.numero = {65, 1, 42};
    c.agora = EncodeDateTime(uint16_t(dia.year()), uint16_t(dia.month()), uint16_t(dia.day()), 10, 30, 0, 0);
    return c;
}

// A CRT 3 NFC-e of 2026: each item's group from its product (the default
// classification for a product without one), the totals their sums (W35-10,
// W41-10, W56-10), and every figure it had before unchanged (vNF: VB01-10's
// exception for 2026), as the same sale of 2025, which carries no group.
TEST(MontaIbsCbsNFCe, TheSaleOfARegularRegimeShop)
{
    TNFe nfe;
    ASSERT_TRUE(MontaNFCe(VendaDeDoisProdutos(), Contexto("3", QDate(2026, 3, 2)), nfe).ItensOk());
    const TIBSCBS &g1 = *nfe.Det[0].Imposto.IBSCBS, &g2 = *nfe.Det[1].Imposto.IBSCBS;
    EXPECT_EQ(g1.CST, u"000"_s);
    EXPECT_EQ(g1.cClassTrib, u"000001"_s);
    EXPECT_EQ(g2.cClassTrib, u"200047"_s);
    // Bases: 10.00 less 0.50 of the discount, less the ICMS of 18 % (1.71).
    EXPECT_EQ(g1.gIBSCBS->vBC, 7.79_c);
    EXPECT_EQ(g1.gIBSCBS->gIBSUF.vIBSUF, 0.01_c);
    EXPECT_EQ(g1.gIBSCBS->gCBS.vCBS, 0.07_c);
    EXPECT_FALSE(g1.gIBSCBS->gCBS.gRed);
    EXPECT_EQ(g2.gIBSCBS->gCBS.gRed->pRedAliq, 40_c);
    EXPECT_EQ(g2.gIBSCBS->gCBS.gRed->pAliqEfet, 0.54_c);
    EXPECT_EQ(g2.gIBSCBS->gCBS.vCBS, 0.04_c);   // 7.79 x 0.54 % = 0.042066
    EXPECT_EQ(g2.gIBSCBS->gIBSUF.vIBSUF, 0_c);  // 7.79 x 0.06 % = 0.004674
    EXPECT_FALSE(g2.gIBSCBS->gIBSMun.gRed);     // the municipal rate is zero
    const TIBSCBSTot &t = *nfe.Total.IBSCBSTot;
    EXPECT_EQ(t.vBCIBSCBS, 15.58_c);
    EXPECT_EQ(t.gIBS->gIBSUF.vIBSUF, 0.01_c);
    EXPECT_EQ(t.gIBS->vIBS, 0.01_c);
    EXPECT_EQ(t.gCBS->vCBS, 0.11_c);

    TNFe antes;
    MontaNFCe(VendaDeDoisProdutos(), Contexto("3", QDate(2025, 12, 30)), antes);
    EXPECT_FALSE(antes.Det[0].Imposto.IBSCBS);
    EXPECT_FALSE(antes.Total.IBSCBSTot);
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, antes.Total.ICMSTot.vNF);
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, 19_c);
    EXPECT_EQ(nfe.Total.ICMSTot.vICMS, antes.Total.ICMSTot.vICMS);

    TNFeW w(nfe);
    w.GerarXml();
    const QString xml = w.Gerador.ArquivoFormatoXML;
    EXPECT_TRUE(xml.contains(u"<IBSCBS><CST>200</CST><cClassTrib>200047</cClassTrib><gIBSCBS><vBC>7.79</vBC>"_s))
        << Q(xml);
    EXPECT_TRUE(xml.contains(u"<gRed><pRedAliq>40"_s) && xml.contains(u"<pAliqEfet>0.54"_s)) << Q(xml);
    EXPECT_TRUE(xml.contains(u"<IBSCBSTot><vBCIBSCBS>15.58</vBCIBSCBS>"_s)) << Q(xml);
}

// A shop in the Simples Nacional: no group (its rules await a later note);
// a year without a published rate: refused before anything is sent.
TEST(MontaIbsCbsNFCe, NoGroupForTheSimplesNacionalAndNoGuessedRate)
{
    TNFe simples;
    MontaNFCe(VendaDeDoisProdutos(), Contexto("1", QDate(2026, 3, 2)), simples);
    EXPECT_FALSE(simples.Det[0].Imposto.IBSCBS);
    EXPECT_FALSE(simples.Total.IBSCBSTot);
    TNFe nfe;
    try {
        MontaNFCe(VendaDeDoisProdutos(), Contexto("3", QDate(2027, 1, 4)), nfe);
        ADD_FAILURE() << "built without a CBS rate for 2027";
    } catch (const EAliquotaIbsCbs &e) {
        EXPECT_TRUE(e.Message().contains(u"CBS para o ano de 2027"_s)) << Q(e.Message());
    }
}


// The settings' default classification goes to the product without one; a
// default the table refuses stops the build of a note that carries the group,
// naming the setting, and leaves a note without the group alone.
TEST(MontaIbsCbsNFCe, TheSettingsDefaultForAProductWithoutAClassification)
{
    TContextoNFCe ctx = Contexto("3", QDate(2026, 3, 2));
    ctx.classeIbsCbsPadrao = {u"200"_s, u"200034"_s};
    TNFe nfe;
    ASSERT_TRUE(MontaNFCe(VendaDeDoisProdutos(), ctx, nfe).ItensOk());
    EXPECT_EQ(nfe.Det[0].Imposto.IBSCBS->cClassTrib, u"200034"_s);
    EXPECT_EQ(nfe.Det[1].Imposto.IBSCBS->cClassTrib, u"200047"_s);   // the product's own

    ctx.classeIbsCbsPadrao = {u"000"_s, u"000003"_s};   // not allowed in an NFC-e
    TNFe recusada;
    try {
        MontaNFCe(VendaDeDoisProdutos(), ctx, recusada);
        ADD_FAILURE() << "built with a default the table refuses";
    } catch (const EIbsCbs &e) {
        EXPECT_TRUE(e.Message().contains(u"CCLASSTRIB_PADRAO=000003"_s)) << Q(e.Message());
    }
    TContextoNFCe simples = Contexto("1", QDate(2026, 3, 2));
    simples.classeIbsCbsPadrao = ctx.classeIbsCbsPadrao;
    TNFe semGrupo;
    EXPECT_TRUE(MontaNFCe(VendaDeDoisProdutos(), simples, semGrupo).ItensOk());
}

} // namespace
