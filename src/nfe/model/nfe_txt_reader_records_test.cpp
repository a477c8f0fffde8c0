/*
 * Feeds lines of the text layout to the reader and checks the model they fill. One full 4.00 sale
 * is compared field by field, then as XML against the same sale built in code, so kVenda400 and
 * VendaEmCodigo must change together. The other tests give LerTXT a version and just the records
 * under study, which shows how one record code reads differently by version. Records that lack the
 * entry they complete are expected to raise ENFeRTXTException and leave the model empty.
 */
#include "nfe/model/nfe_txt_reader.h"
#include "nfe/model/nfe_txt_test_support.h"

#include "nfe/model/nfe.h"
#include "nfe/model/nfe_writer.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace pcnConversao;
using namespace Qt::StringLiterals;

namespace {

// An NF-e sale in the 4.00 text layout: identification, parties, two
// items with ICMS, IPI, PIS and COFINS, totals, transport, billing, payment
// and additional information.
const char *const kVenda400[] = {
    "NOTAFISCAL|1|",
    "A|4.00|NFe35190612345678000195550010000000011123456789|",
    "B|35|12345678|VENDA DE MERCADORIA|55|1|1|2019-06-11T14:30:05-03:00|2019-06-11T15:00:00-03:00|1|1|3550308|1|1|"
    "9|2|1|1|1|0|vnFiscor 1.0|||",
    "C|LOJA EXEMPLO LTDA|LOJA EXEMPLO|123456789012|||4711302|3|",
    "C02|12345678000195|",
    "C05|RUA DAS FLORES|100|SALA 2|CENTRO|3550308|SAO PAULO|SP|01001000|1058|BRASIL|1133334444|",
    "E|CLIENTE &amp; CIA|1|987654321098|||cliente@example.com|",
    "E02|98765432000198|",
    "E05|AV BRASIL|2000||JARDIM|3550308|SAO PAULO|SP|01310100|1058|BRASIL|1122223333|",
    "H|1|Produto com garantia|",
    "I|001|7891234567895|PRODUTO UM|22021000||5102|UN|2.0000|10.5000000000|21.00|7891234567895|UN|2.0000|"
    "10.5000000000|1.50||0.50||1|PED123|1||S||SP123456|",
    "I05C|0300100|",
    "M|5.25|",
    "N|",
    "N02|0|00|3|21.00|18.00|3.78|2.00|0.42|",
    "O||||999|",
    "O07|50|1.05|",
    "O10|21.00|5.00|1.05|",
    "Q|",
    "Q02|01|21.00|1.65|0.35|",
    "S|",
    "S02|01|21.00|7.60|1.60|",
    "H|2||",
    "I|002|SEM GTIN|PRODUTO DOIS|22021000||5102|CX|1.0000|10.0000000000|10.00|SEM GTIN|CX|1.0000|"
    "10.0000000000|||||1|||||||",
    "M|1.00|",
    "N|",
    "N06|0|40|",
    "O||||999|",
    "O08|53|",
    "Q|",
    "Q04|07|",
    "S|",
    "S04|07|",
    "W|",
    "W02|21.00|3.78|0.00|0.42|0.00|0.00|0.00|0.00|31.00|1.50|0.00|0.50|0.00|1.05|0.00|0.35|1.60|0.00|33.05|6.25|",
    "X|0|",
    "X03|TRANSPORTADORA X|111222333444|RUA DO PORTO, 1|SAO PAULO|SP|",
    "X04|33444555000166|",
    "X18|ABC1D23|SP||",
    "X26|2|CAIXA|MARCA|1|10.500|11.250|",
    "X33|LACRE001|",
    "X33|LACRE002|",
    "Y|",
    "Y02|001|33.05|0.00|33.05|",
    "Y07|001|2019-07-11|33.05|",
    "YA|",
    "YA01|0|03|40.00|",
    "YA04|12345678000195|02|AUT123|",
    "YA09|6.95|",
    "Z||Pedido 123 - obrigado|",
    "Z04|PEDIDO|123|",
    "ZD01|12345678000195|FULANO|fulano@example.com|1133334444|",
};

// Makes the expected amounts the same type as the model's, so that they compare exactly and not as
// doubles.
Currency C(double v)
{
    return Currency::FromDouble(v);
}

// The same sale as kVenda400, built in code.
void VendaEmCodigo(TNFe &nfe)
{
    // Matches the A record. The ID of that record is not set here, and the two XML texts are still
    // expected to agree.
    nfe.infNFe.Versao = 4.00;
    TIde &ide = nfe.Ide;
    ide.cUF = 35;
    ide.cNF = 12345678;
    ide.natOp = u"VENDA DE MERCADORIA"_s;
    ide.modelo = 55;
    ide.serie = 1;
    ide.nNF = 1;
    // The text is "2019-06-11T14:30:05-03:00": the clock time is kept and the offset is not
    // applied to it.
    ide.dEmi = EncodeDateTime(2019, 6, 11, 14, 30, 5, 0);
    ide.dSaiEnt = EncodeDateTime(2019, 6, 11, 15, 0, 0, 0);
    ide.tpNF = tnSaida;
    ide.idDest = doInterna;
    ide.cMunFG = 3550308;
    ide.tpImp = tiRetrato;
    ide.tpAmb = taHomologacao;
    ide.indFinal = cfConsumidorFinal;
    ide.indPres = pcPresencial;
    // Record B also gives finNFe as 1 and procEmi as 0. They are not set here, so the model's
    // defaults must write the same XML as those values.
    ide.verProc = u"vnFiscor 1.0"_s;

    TEmit &e = nfe.Emit;
    e.CNPJCPF = u"12345678000195"_s;
    e.xNome = u"LOJA EXEMPLO LTDA"_s;
    e.xFant = u"LOJA EXEMPLO"_s;
    e.IE = u"123456789012"_s;
    e.CNAE = u"4711302"_s;
    e.CRT = crtRegimeNormal;
    e.EnderEmit.xLgr = u"RUA DAS FLORES"_s;
    e.EnderEmit.nro = u"100"_s;
    e.EnderEmit.xCpl = u"SALA 2"_s;
    e.EnderEmit.xBairro = u"CENTRO"_s;
    e.EnderEmit.cMun = 3550308;
    e.EnderEmit.xMun = u"SAO PAULO"_s;
    e.EnderEmit.UF = u"SP"_s;
    // The postal code is a whole number in the model: "01001000" loses its leading zero and
    // becomes 1001000.
    e.EnderEmit.CEP = 1001000;
    // cPais and xPais stay at their defaults, although C05 spells out 1058 and BRASIL; the XML
    // must come out the same.
    e.EnderEmit.fone = u"1133334444"_s;

    TDest &d = nfe.Dest;
    d.CNPJCPF = u"98765432000198"_s;
    // The line holds "&amp;"; the reader decodes the entity, so the model has the plain character.
    d.xNome = u"CLIENTE & CIA"_s;
    d.indIEDest = inContribuinte;
    d.IE = u"987654321098"_s;
    d.Email = u"cliente@example.com"_s;
    d.EnderDest.xLgr = u"AV BRASIL"_s;
    d.EnderDest.nro = u"2000"_s;
    d.EnderDest.xBairro = u"JARDIM"_s;
    d.EnderDest.cMun = 3550308;
    d.EnderDest.xMun = u"SAO PAULO"_s;
    d.EnderDest.UF = u"SP"_s;
    d.EnderDest.CEP = 1310100;
    d.EnderDest.fone = u"1122223333"_s;

    TDetCollectionItem &i1 = *nfe.Det.New();
    i1.infAdProd = u"Produto com garantia"_s;
    TProd &p1 = i1.Prod;
    // Set by hand, because the numbering by count is done by the reader's H handler.
    p1.nItem = 1;
    p1.cProd = u"001"_s;
    p1.cEAN = p1.cEANTrib = u"7891234567895"_s;
    p1.xProd = u"PRODUTO UM"_s;
    p1.NCM = u"22021000"_s;
    p1.CFOP = u"5102"_s;
    p1.uCom = p1.uTrib = u"UN"_s;
    p1.qCom = p1.qTrib = C(2);
    // Unit prices are doubles, unlike the amounts around them; the layout writes them with ten
    // decimals.
    p1.vUnCom = p1.vUnTrib = 10.5;
    p1.vProd = C(21);
    p1.vFrete = C(1.5);
    p1.vDesc = C(0.5);
    p1.xPed = u"PED123"_s;
    p1.nItemPed = u"1"_s;
    p1.indEscala = ieRelevante;
    p1.cBenef = u"SP123456"_s;
    // Comes from the separate I05C record, not from I.
    p1.CEST = u"0300100"_s;
    TImposto &t1 = i1.Imposto;
    t1.vTotTrib = C(5.25);
    t1.ICMS.CST = cst00;
    t1.ICMS.modBC = dbiValorOperacao;
    t1.ICMS.vBC = C(21);
    t1.ICMS.pICMS = C(18);
    // The tax amounts follow from the base of 21: 18% is 3.78 and, for the FCP below, 2% is 0.42.
    t1.ICMS.vICMS = C(3.78);
    t1.ICMS.pFCP = C(2);
    t1.ICMS.vFCP = C(0.42);
    t1.IPI.cEnq = u"999"_s;
    // The IPI group is spread over three records: O gives cEnq, O07 the CST and value, O10 the
    // base, rate and value again.
    t1.IPI.CST = ipi50;
    t1.IPI.vBC = C(21);
    t1.IPI.pIPI = C(5);
    t1.IPI.vIPI = C(1.05);
    t1.PIS.CST = pis01;
    t1.PIS.vBC = C(21);
    t1.PIS.pPIS = C(1.65);
    // 1.65% of 21 is 0.3465, rounded to 0.35.
    t1.PIS.vPIS = C(0.35);
    t1.COFINS.CST = cof01;
    t1.COFINS.vBC = C(21);
    t1.COFINS.pCOFINS = C(7.6);
    // 7.6% of 21 is 1.596, rounded to 1.60.
    t1.COFINS.vCOFINS = C(1.6);

    TDetCollectionItem &i2 = *nfe.Det.New();
    TProd &p2 = i2.Prod;
    p2.nItem = 2;
    p2.cProd = u"002"_s;
    p2.cEAN = p2.cEANTrib = u"SEM GTIN"_s;
    p2.xProd = u"PRODUTO DOIS"_s;
    p2.NCM = u"22021000"_s;
    p2.CFOP = u"5102"_s;
    p2.uCom = p2.uTrib = u"CX"_s;
    p2.qCom = p2.qTrib = C(1);
    p2.vUnCom = p2.vUnTrib = 10;
    p2.vProd = C(10);
    TImposto &t2 = i2.Imposto;
    t2.vTotTrib = C(1);
    t2.ICMS.CST = cst40;
    t2.IPI.cEnq = u"999"_s;
    t2.IPI.CST = ipi53;
    t2.PIS.CST = pis07;
    t2.COFINS.CST = cof07;

    TICMSTot &tot = nfe.Total.ICMSTot;
    tot.vBC = C(21);
    tot.vICMS = C(3.78);
    tot.vFCP = C(0.42);
    // Sum of the two products: 21 + 10.
    tot.vProd = C(31);
    tot.vFrete = C(1.5);
    tot.vDesc = C(0.5);
    tot.vIPI = C(1.05);
    tot.vPIS = C(0.35);
    tot.vCOFINS = C(1.6);
    // 31 of products + 1.50 freight - 0.50 discount + 1.05 IPI = 33.05.
    tot.vNF = C(33.05);
    // 5.25 from the first item plus 1.00 from the second.
    tot.vTotTrib = C(6.25);

    TTransp &tr = nfe.Transp;
    tr.modFrete = mfContaEmitente;
    tr.Transporta.CNPJCPF = u"33444555000166"_s;
    tr.Transporta.xNome = u"TRANSPORTADORA X"_s;
    tr.Transporta.IE = u"111222333444"_s;
    tr.Transporta.xEnder = u"RUA DO PORTO, 1"_s;
    tr.Transporta.xMun = u"SAO PAULO"_s;
    tr.Transporta.UF = u"SP"_s;
    tr.veicTransp.placa = u"ABC1D23"_s;
    tr.veicTransp.UF = u"SP"_s;
    TVolCollectionItem &vol = *tr.Vol.New();
    vol.qVol = 2;
    vol.esp = u"CAIXA"_s;
    vol.marca = u"MARCA"_s;
    vol.nVol = u"1"_s;
    vol.pesoL = C(10.5);
    vol.pesoB = C(11.25);
    // Two X33 lines after one X26 become two seals of the same volume.
    vol.Lacres.New()->nLacre = u"LACRE001"_s;
    vol.Lacres.New()->nLacre = u"LACRE002"_s;

    nfe.Cobr.Fat.nFat = u"001"_s;
    nfe.Cobr.Fat.vOrig = nfe.Cobr.Fat.vLiq = C(33.05);
    TDupCollectionItem &dup = *nfe.Cobr.Dup.New();
    dup.nDup = u"001"_s;
    dup.dVenc = EncodeDate(2019, 7, 11);
    dup.vDup = C(33.05);

    TpagCollectionItem &pag = *nfe.pag.New();
    pag.indPag = ipVista;
    pag.tPag = fpCartaoCredito;
    pag.vPag = C(40);
    // Has no field in the YA04 line; the reader supplies it, so the hand-built sale has to as
    // well.
    pag.tpIntegra = tiPagIntegrado;
    pag.CNPJ = u"12345678000195"_s;
    pag.tBand = bcMasterCard;
    pag.cAut = u"AUT123"_s;
    // Change on the payment: 40.00 - 33.05.
    nfe.pag.vTroco = C(6.95);

    nfe.InfAdic.infCpl = u"Pedido 123 - obrigado"_s;
    TobsContCollectionItem &obs = *nfe.InfAdic.obsCont.New();
    obs.xCampo = u"PEDIDO"_s;
    obs.xTexto = u"123"_s;
    nfe.infRespTec.CNPJ = u"12345678000195"_s;
    nfe.infRespTec.xContato = u"FULANO"_s;
    nfe.infRespTec.email = u"fulano@example.com"_s;
    nfe.infRespTec.fone = u"1133334444"_s;
}

// Gives the XML of a model as text, for comparing two models in every field that the writer puts
// out.
QString XmlSemAssinatura(TNFe &nfe)
{
    pcnNFeW::TNFeW w(nfe);
    // Has to be set before GerarXml. Neither sale is signed, so the comparison covers the data
    // alone.
    w.Opcoes.GerarTagAssinatura = taNunca;
    w.GerarXml();
    return w.Gerador.ArquivoFormatoXML;
}

} // namespace

// The 4.00 document reads into the model that the XML of the same sale gives.
TEST(TNFeRTXTRecords, ReadsASaleInTheTextLayoutIntoTheModel)
{
    QStringList linhas;
    for (const char *l : kVenda400)
        linhas.append(QString::fromUtf8(l));
    TNFe nfe;
    // An assertion and not an expectation: the checks below would be meaningless on a model that
    // was not filled.
    ASSERT_TRUE(LerLinhasTXT(nfe, linhas));

    EXPECT_EQ(nfe.infNFe.Versao, 4.0);
    // The expected ID includes the bar that closes the A line, unlike the fields of the other
    // records.
    EXPECT_EQ(Q(nfe.infNFe.ID), "NFe35190612345678000195550010000000011123456789|");
    EXPECT_EQ(nfe.Ide.nNF, 1);
    EXPECT_EQ(nfe.Ide.dEmi, EncodeDateTime(2019, 6, 11, 14, 30, 5, 0));
    EXPECT_EQ(nfe.Ide.idDest, doInterna);
    EXPECT_EQ(nfe.Ide.finNFe, fnNormal);
    EXPECT_EQ(nfe.Ide.procEmi, peAplicativoContribuinte);
    // The C line carries no CNPJ, so this value shows that C02 filled the number C left empty.
    EXPECT_EQ(Q(nfe.Emit.CNPJCPF), "12345678000195");
    EXPECT_EQ(Q(nfe.Emit.xFant), "LOJA EXEMPLO");
    EXPECT_EQ(nfe.Emit.CRT, crtRegimeNormal);
    EXPECT_EQ(Q(nfe.Emit.EnderEmit.xCpl), "SALA 2");
    EXPECT_EQ(Q(nfe.Dest.xNome), "CLIENTE & CIA");
    EXPECT_EQ(Q(nfe.Dest.CNPJCPF), "98765432000198");
    EXPECT_EQ(nfe.Dest.indIEDest, inContribuinte);
    EXPECT_EQ(nfe.Dest.EnderDest.CEP, 1310100);

    // Stops the test before the indexing below if an item is missing.
    ASSERT_EQ(nfe.Det.Count(), 2);
    const TDetCollectionItem &d1 = nfe.Det[0];
    EXPECT_EQ(d1.Prod.nItem, 1);
    EXPECT_EQ(Q(d1.infAdProd), "Produto com garantia");
    EXPECT_EQ(Q(d1.Prod.cProd), "001");
    EXPECT_EQ(Q(d1.Prod.cEAN), "7891234567895");
    EXPECT_EQ(Q(d1.Prod.CFOP), "5102");
    EXPECT_EQ(d1.Prod.qCom, C(2));
    EXPECT_DOUBLE_EQ(d1.Prod.vUnCom, 10.5);
    EXPECT_EQ(d1.Prod.vProd, C(21));
    EXPECT_DOUBLE_EQ(d1.Prod.vUnTrib, 10.5);
    EXPECT_EQ(d1.Prod.vFrete, C(1.5));
    EXPECT_EQ(d1.Prod.vDesc, C(0.5));
    EXPECT_EQ(d1.Prod.IndTot, itSomaTotalNFe);
    EXPECT_EQ(Q(d1.Prod.xPed), "PED123");
    EXPECT_EQ(d1.Prod.indEscala, ieRelevante);
    EXPECT_EQ(Q(d1.Prod.cBenef), "SP123456");
    EXPECT_EQ(Q(d1.Prod.CEST), "0300100");
    const TImposto &t1 = d1.Imposto;
    EXPECT_EQ(t1.vTotTrib, C(5.25));
    EXPECT_EQ(t1.ICMS.orig, oeNacional);
    EXPECT_EQ(t1.ICMS.CST, cst00);
    // The code "00" is a CST, so the CSOSN must stay at its empty value; one record sets one of
    // the two.
    EXPECT_EQ(t1.ICMS.CSOSN, csosnVazio);
    EXPECT_EQ(t1.ICMS.modBC, dbiValorOperacao);
    EXPECT_EQ(t1.ICMS.vBC, C(21));
    EXPECT_EQ(t1.ICMS.pICMS, C(18));
    EXPECT_EQ(t1.ICMS.vICMS, C(3.78));
    EXPECT_EQ(t1.ICMS.pFCP, C(2));
    EXPECT_EQ(t1.ICMS.vFCP, C(0.42));
    EXPECT_EQ(Q(t1.IPI.cEnq), "999");
    EXPECT_EQ(t1.IPI.CST, ipi50);
    EXPECT_EQ(t1.IPI.vBC, C(21));
    EXPECT_EQ(t1.IPI.pIPI, C(5));
    // Both O07 and O10 carry 1.05 here; which one prevails is tested in IpiPisCofinsRules.
    EXPECT_EQ(t1.IPI.vIPI, C(1.05));
    EXPECT_EQ(t1.PIS.CST, pis01);
    EXPECT_EQ(t1.PIS.pPIS, C(1.65));
    EXPECT_EQ(t1.PIS.vPIS, C(0.35));
    EXPECT_EQ(t1.COFINS.CST, cof01);
    EXPECT_EQ(t1.COFINS.vBC, C(21));
    EXPECT_EQ(t1.COFINS.vCOFINS, C(1.6));

    const TDetCollectionItem &d2 = nfe.Det[1];
    EXPECT_EQ(d2.Prod.nItem, 2);
    EXPECT_EQ(Q(d2.Prod.cEAN), "SEM GTIN");
    // An empty indEscala must give the "none" value and not the one that item 1 received.
    EXPECT_EQ(d2.Prod.indEscala, ieNenhum);
    EXPECT_EQ(d2.Imposto.ICMS.CST, cst40);
    EXPECT_EQ(d2.Imposto.ICMS.CSOSN, csosnVazio);
    EXPECT_EQ(d2.Imposto.IPI.CST, ipi53);
    EXPECT_EQ(d2.Imposto.PIS.CST, pis07);
    EXPECT_EQ(d2.Imposto.COFINS.CST, cof07);

    const TICMSTot &tot = nfe.Total.ICMSTot;
    EXPECT_EQ(tot.vBC, C(21));
    EXPECT_EQ(tot.vICMS, C(3.78));
    EXPECT_EQ(tot.vFCP, C(0.42));
    EXPECT_EQ(tot.vProd, C(31));
    EXPECT_EQ(tot.vIPI, C(1.05));
    EXPECT_EQ(tot.vCOFINS, C(1.6));
    EXPECT_EQ(tot.vNF, C(33.05));
    EXPECT_EQ(tot.vTotTrib, C(6.25));

    EXPECT_EQ(nfe.Transp.modFrete, mfContaEmitente);
    // The comma in a text field is kept as it is; it has no role as a separator.
    EXPECT_EQ(Q(nfe.Transp.Transporta.xEnder), "RUA DO PORTO, 1");
    EXPECT_EQ(Q(nfe.Transp.Transporta.CNPJCPF), "33444555000166");
    EXPECT_EQ(Q(nfe.Transp.veicTransp.placa), "ABC1D23");
    ASSERT_EQ(nfe.Transp.Vol.Count(), 1);
    EXPECT_EQ(nfe.Transp.Vol[0].qVol, 2);
    EXPECT_EQ(nfe.Transp.Vol[0].pesoB, C(11.25));
    // Both seals must hang on the single volume, in file order.
    ASSERT_EQ(nfe.Transp.Vol[0].Lacres.Count(), 2);
    EXPECT_EQ(Q(nfe.Transp.Vol[0].Lacres[1].nLacre), "LACRE002");

    EXPECT_EQ(Q(nfe.Cobr.Fat.nFat), "001");
    EXPECT_EQ(nfe.Cobr.Fat.vLiq, C(33.05));
    ASSERT_EQ(nfe.Cobr.Dup.Count(), 1);
    EXPECT_EQ(nfe.Cobr.Dup[0].dVenc, EncodeDate(2019, 7, 11));

    ASSERT_EQ(nfe.pag.Count(), 1);
    EXPECT_EQ(nfe.pag[0].indPag, ipVista);
    EXPECT_EQ(nfe.pag[0].tPag, fpCartaoCredito);
    EXPECT_EQ(nfe.pag[0].vPag, C(40));
    // The YA04 line has no such field; the value comes from the handler.
    EXPECT_EQ(nfe.pag[0].tpIntegra, tiPagIntegrado);
    EXPECT_EQ(nfe.pag[0].tBand, bcMasterCard);
    EXPECT_EQ(Q(nfe.pag[0].cAut), "AUT123");
    EXPECT_EQ(nfe.pag.vTroco, C(6.95));

    EXPECT_EQ(Q(nfe.InfAdic.infCpl), "Pedido 123 - obrigado");
    ASSERT_EQ(nfe.InfAdic.obsCont.Count(), 1);
    EXPECT_EQ(Q(nfe.InfAdic.obsCont[0].xTexto), "123");
    EXPECT_EQ(Q(nfe.infRespTec.xContato), "FULANO");
    // The text layout has no protocol, supplement or signature.
    EXPECT_TRUE(nfe.procNFe.nProt.isEmpty());
    EXPECT_TRUE(nfe.infNFeSupl.qrCode.isEmpty());
}

// The sale read from the text layout and the same sale built in code write
// the same XML.
TEST(TNFeRTXTRecords, WritesTheSameXmlAsTheSaleBuiltInCode)
{
    TNFe emCodigo;
    VendaEmCodigo(emCodigo);
    QStringList linhas;
    for (const char *l : kVenda400)
        linhas.append(QString::fromUtf8(l));
    TNFe lido;
    ASSERT_TRUE(LerLinhasTXT(lido, linhas));

    const QString esperado = XmlSemAssinatura(emCodigo);
    // Makes sure that the expected XML reaches down to the second seal, so that two equally
    // incomplete texts cannot pass as equal.
    ASSERT_TRUE(esperado.contains(u"<lacres><nLacre>LACRE002</nLacre></lacres>"));
    EXPECT_EQ(Q(XmlSemAssinatura(lido)), Q(esperado));
}

// Checks the numbering of items and the rule that a completing record needs its entry. Successful
// lines come first, then one failing file for each kind of missing entry.
TEST(TNFeRTXTRecords, ItemsCountThemselvesAndItemRecordsNeedAnItem)
{
    TNFe nfe;
    // The numbers 5 and 9 in the H lines are there to be ignored; both I05A lines must go to the
    // first item, which is the last one at that point.
    ASSERT_TRUE(LerTXT(nfe, "4.00", {"H|5|", "I05A|010101", "I05A|020202", "H|9|"}));
    ASSERT_EQ(nfe.Det.Count(), 2);
    EXPECT_EQ(nfe.Det[0].Prod.nItem, 1);
    EXPECT_EQ(nfe.Det[1].Prod.nItem, 2);
    ASSERT_EQ(nfe.Det[0].Prod.NVE.Count(), 2);
    EXPECT_EQ(Q(nfe.Det[0].Prod.NVE[1].NVE), "020202");

    // Records that complete the last entry of an empty list.
    struct Caso {
        // The lists refer to arrays that live as long as casos, in whose braces they are written;
        // a Caso copied to outlive it would point at dead data.
        std::initializer_list<const char *> registros;
        const char *registro;
    };
    // In each case the last record is the one that fails: I, N02 and UA3 lack an H, I25 lacks an
    // I18, I52 an I50, X33 an X26 and YA04 a payment.
    const Caso casos[] = {
        {{"I|001"}, "I"},          {{"N02|0|00"}, "N02"},     {{"H|1", "I25|1|1"}, "I25"},
        {{"H|1", "I52|1"}, "I52"}, {{"X33|L1"}, "X33"},       {{"YA04|123"}, "YA04"},
        {{"UA3|1"}, "UA3"},
    };
    for (const Caso &c : casos) {
        // A fresh model per case, so the count checked in the handler below cannot come from an
        // earlier case.
        TNFe n;
        try {
            LerTXT(n, "4.00", c.registros);
            // Reached only if nothing was raised, which is itself the failure.
            ADD_FAILURE() << c.registro << " read";
        } catch (const ENFeRTXTException &e) {
            EXPECT_EQ(Q(e.Registro()), c.registro);
            EXPECT_EQ(e.Linha(), int(c.registros.size()) + 2);
            // Even where "H|1" was read before the failure, no item may show up in the caller's
            // model.
            EXPECT_EQ(n.Det.Count(), 0);
        }
    }
}

// Reads each kind of product detail once in 4.00, then the records whose fields or codes differ in
// 3.10 and 2.00.
TEST(TNFeRTXTRecords, ProductDetails)
{
    TNFe nfe;
    // Order matters in this list: both I25 lines must follow I18, and I52 must follow I50.
    ASSERT_TRUE(LerTXT(nfe, "4.00",
                       {"H|1", "I18|DI123|2019-01-10|SANTOS|SP|2019-01-12|1|100,00|1|12345678000195|SP|EXP1",
                        "I25|1|2|FAB|5,00|DRAW1", "I25|2|1|FAB2", "I50|DRAW2",
                        "I52|RE1|35190612345678000195550010000000011123456789|3", "I80|LOTE1|10|2019-01-01|2020-01-01|AG",
                        "JA|1|9BWZZZ377VT004251|1|PRATA|100|1600|1000|1200|SERIE01|1|MOTOR1|1500|2,5|2019|2018|M|6|1|"
                        "R|1|123456|01|5|0",
                        "K|1234567890123|ISENTO|55,20", "LA|210203001|GLP|50|25|25|30|CODIF1|20|SP",
                        "LA07|1|0,5|0,50", "LA11|1|2|3|1000,000|1010,000", "LB|REC1"}));
    const TProd &p = nfe.Det[0].Prod;
    ASSERT_EQ(p.DI.Count(), 1);
    const TDICollectionItem &di = p.DI[0];
    EXPECT_EQ(Q(di.nDi), "DI123");
    EXPECT_EQ(di.dDesemb, EncodeDate(2019, 1, 12));
    EXPECT_EQ(di.tpViaTransp, tvMaritima);
    // "100,00" has a decimal comma, while the full sale uses a point; both forms are read.
    EXPECT_EQ(di.vAFRMM, C(100));
    EXPECT_EQ(Q(di.CNPJ), "12345678000195");
    EXPECT_EQ(Q(di.cExportador), "EXP1");
    ASSERT_EQ(di.adi.Count(), 2);
    // In "I25|1|2|FAB|..." the second field is the sequence, so 2 shows that the two leading
    // numbers are not swapped.
    EXPECT_EQ(di.adi[0].nSeqAdi, 2);
    EXPECT_EQ(Q(di.adi[0].nDraw), "DRAW1");
    // I52 completes the entry that I50 added and must not add another.
    ASSERT_EQ(p.detExport.Count(), 1);
    EXPECT_EQ(Q(p.detExport[0].nRE), "RE1");
    EXPECT_EQ(p.detExport[0].qExport, C(3));
    EXPECT_EQ(p.rastro[0].dVal, EncodeDate(2020, 1, 1));
    EXPECT_EQ(Q(p.veicProd.chassi), "9BWZZZ377VT004251");
    EXPECT_EQ(Q(p.veicProd.nSerie), "SERIE01");
    // A text field: "2,5" keeps its comma and is not turned into a number.
    EXPECT_EQ(Q(p.veicProd.dist), "2,5");
    EXPECT_EQ(p.veicProd.anoMod, 2019);
    EXPECT_EQ(p.veicProd.espVeic, 1);
    EXPECT_EQ(p.veicProd.lota, 5);
    ASSERT_EQ(p.med.Count(), 1);
    EXPECT_EQ(Q(p.med[0].cProdANVISA), "1234567890123");
    EXPECT_EQ(p.med[0].vPMC, C(55.2));
    EXPECT_EQ(p.comb.cProdANP, 210203001);
    EXPECT_EQ(p.comb.pGLP, C(50));
    EXPECT_EQ(p.comb.vPart, C(30));
    EXPECT_EQ(Q(p.comb.CODIF), "CODIF1");
    EXPECT_EQ(Q(p.comb.UFcons), "SP");
    EXPECT_EQ(p.comb.CIDE.vCIDE, C(0.5));
    EXPECT_EQ(p.comb.encerrante.nTanque, 3);
    EXPECT_EQ(p.comb.encerrante.vEncFin, C(1010));
    EXPECT_EQ(Q(p.nRECOPI), "REC1");

    // Below 4.00 the medicine carries its batch and the fuel its gas mix.
    TNFe v310;
    // The same codes are cut by other templates here: K starts with the batch instead of the
    // ANVISA code, and the second field of LA is pMixGN instead of a description.
    ASSERT_TRUE(LerTXT(v310, "3.10", {"H|1", "K|L1|2|2019-01-01|2020-01-01|9,90", "LA|1|12,5|C|20|PR"}));
    EXPECT_EQ(Q(v310.Det[0].Prod.med[0].nLote), "L1");
    EXPECT_EQ(v310.Det[0].Prod.med[0].vPMC, C(9.9));
    EXPECT_EQ(v310.Det[0].Prod.comb.pMixGN, C(12.5));

    TNFe v200;
    // The fuel records carry other codes in 2.00: L01 and L105 go through the handlers of LA and
    // LA07.
    ASSERT_TRUE(LerTXT(v200, "2.00",
                       {"H|1", "L01|1|C|20|PR", "L105|1|2|3", "L109|1|2|3|4", "L114|5|6", "L117|7|8|RS"}));
    const TComb &c = v200.Det[0].Prod.comb;
    EXPECT_EQ(c.cProdANP, 1);
    EXPECT_EQ(c.CIDE.vCIDE, C(3));
    EXPECT_EQ(c.ICMS.vICMSST, C(4));
    EXPECT_EQ(c.ICMSInter.vICMSSTDest, C(6));
    EXPECT_EQ(Q(c.ICMSCons.UFcons), "RS");
}

// Weapon serial numbers used to be read as numbers: "A12B3" became "123"
// and "007" became "7". They are texts.
TEST(TNFeRTXTRecords, WeaponSerialNumbersKeepLettersAndLeadingZeros)
{
    TNFe nfe;
    // The second weapon has empty serial numbers, which must read as empty text without failing
    // the record.
    ASSERT_TRUE(LerTXT(nfe, "4.00", {"H|1", "L|1|A12B3|007|PISTOLA", "L|0||"}));
    ASSERT_EQ(nfe.Det[0].Prod.arma.Count(), 2);
    const TarmaCollectionItem &a = nfe.Det[0].Prod.arma[0];
    EXPECT_EQ(a.tpArma, taUsoRestrito);
    EXPECT_EQ(Q(a.nSerie), "A12B3");
    EXPECT_EQ(Q(a.nCano), "007");
    EXPECT_EQ(Q(a.descr), "PISTOLA");
    EXPECT_TRUE(nfe.Det[0].Prod.arma[1].nSerie.isEmpty());
}

// Checks how the record and its code together choose CST or CSOSN, that a later N record clears
// the earlier one's values, and that FCP depends on the version.
TEST(TNFeRTXTRecords, OneIcmsHandlerForEveryIcmsRecord)
{
    struct Caso {
        const char *registro;
        TpcnCSTIcms cst;
        TpcnCSOSNIcms csosn;
    };
    // The code alone does not decide: 90 in N10a gives cstPart90, and 60 or 41 in N10b gives the
    // cstRep values. Three-digit codes such as 102 go to the CSOSN and leave the CST empty.
    const Caso casos[] = {
        {"N10a|0|90|3|100|", cstPart90, csosnVazio}, {"N10a|0|10|", cstPart10, csosnVazio},
        {"N10b|0|60|", cstRep60, csosnVazio},        {"N10b|0|41|", cstRep41, csosnVazio},
        {"N10d|1|102|", cstVazio, csosn102},         {"N06|0|40|", cst40, csosnVazio},
        {"N10h|0|900|", cstVazio, csosn900},
    };
    for (const Caso &c : casos) {
        TNFe nfe;
        ASSERT_TRUE(LerTXT(nfe, "4.00", {"H|1", c.registro}));
        EXPECT_EQ(nfe.Det[0].Imposto.ICMS.CST, c.cst) << c.registro;
        EXPECT_EQ(nfe.Det[0].Imposto.ICMS.CSOSN, c.csosn) << c.registro;
    }

    // The last N record wins for every property, also those it lacks.
    TNFe nfe;
    // N03 fills base, ST and FCP values, and then N10c, whose template lacks them, must put them
    // back to zero.
    ASSERT_TRUE(LerTXT(nfe, "4.00",
                       {"H|1", "N03|0|10|3|100|18|18|100|2|2|4|40|0|140|18|7,2|140|2|0,8", "N10c|2|101|1,25|1,25"}));
    const TICMS &i = nfe.Det[0].Imposto.ICMS;
    EXPECT_EQ(i.orig, oeEstrangeiraAdquiridaBrasil);
    // The 10 read from N03 must not survive next to CSOSN 101.
    EXPECT_EQ(i.CST, cstVazio);
    EXPECT_EQ(i.CSOSN, csosn101);
    EXPECT_TRUE(i.vBC.IsZero());
    EXPECT_TRUE(i.vICMSST.IsZero());
    EXPECT_TRUE(i.vFCPST.IsZero());
    EXPECT_EQ(i.pCredSN, C(1.25));

    // Below 4.00 there are no FCP fields.
    TNFe v310;
    // The line has two more values than the 3.10 template of N02 has fields; the surplus is passed
    // over.
    ASSERT_TRUE(LerTXT(v310, "3.10", {"H|1", "N02|0|00|3|100|18|18|2|2"}));
    EXPECT_EQ(v310.Det[0].Imposto.ICMS.vICMS, C(18));
    EXPECT_TRUE(v310.Det[0].Imposto.ICMS.pFCP.IsZero());
}

// Covers the cases in which several records write the same tax group, and which of their values
// remains.
TEST(TNFeRTXTRecords, IpiPisCofinsRules)
{
    TNFe nfe;
    // The two items differ in the last field of O10: empty in the first, 12,00 in the second. Both
    // have 10,00 from O07 before it.
    ASSERT_TRUE(LerTXT(nfe, "4.00",
                       {"H|1", "O|CNPJ|SELO|3|101", "O07|50|10,00", "O10|100|5|", "H|2", "O07|50|10,00",
                        "O10|100|12|12,00", "R|0,50", "R02|10|1|9,99", "T|0,70", "T02|10|7", "S03|03|5|0,5|2,50",
                        "UA|50", "UA3|4,00"}));
    EXPECT_EQ(nfe.Det[0].Imposto.IPI.vIPI, C(10));   // an empty VIPI keeps the O07 value
    EXPECT_EQ(nfe.Det[0].Imposto.IPI.qSelo, 3);
    EXPECT_TRUE(nfe.Det[0].Imposto.IPI.clEnq.isEmpty());
    const TImposto &t = nfe.Det[1].Imposto;
    // Here O10 does carry a value, so it replaces the 10 from O07.
    EXPECT_EQ(t.IPI.vIPI, C(12));
    EXPECT_EQ(t.IPI.pIPI, C(12));
    EXPECT_EQ(t.PISST.vPIS, C(0.5));   // R02's value field is not read
    EXPECT_EQ(t.PISST.vBc, C(10));
    EXPECT_EQ(t.COFINSST.vCOFINS, C(0.7));
    EXPECT_EQ(t.COFINS.CST, cof03);
    // S03 is charged by quantity: 5 units at 0.5 give 2.50, and the percentage base stays zero.
    EXPECT_TRUE(t.COFINS.vBC.IsZero());
    EXPECT_EQ(t.COFINS.qBCProd, C(5));
    EXPECT_EQ(t.COFINS.vCOFINS, C(2.5));
    // The returned share belongs to the item itself and not to its tax group.
    EXPECT_EQ(nfe.Det[1].pDevol, C(50));
    EXPECT_EQ(nfe.Det[1].vIPIDevol, C(4));

    TNFe v310;
    ASSERT_TRUE(LerTXT(v310, "3.10", {"H|1", "O|ENQ|CNPJ", "Q07|100|1|3,50", "UA|IMP|50|IPI|4,00"}));
    // The 3.10 template of O starts with clEnq, so the first value lands there; in 4.00 the first
    // value is the producer's CNPJ.
    EXPECT_EQ(Q(v310.Det[0].Imposto.IPI.clEnq), "ENQ");
    EXPECT_EQ(v310.Det[0].Imposto.PIS.vPIS, C(3.5));
    EXPECT_EQ(v310.Det[0].pDevol, C(50));
    EXPECT_TRUE(v310.Det[0].vIPIDevol.IsZero());   // only UA3 gives it

    TNFe v200;
    // In 2.00 the value comes in Q05 and the Q07 line has none, so Q07 must add the base without
    // clearing the 3.50. In the 3.10 case above Q07 brings the value itself.
    ASSERT_TRUE(LerTXT(v200, "2.00", {"H|1", "Q05|99|3,50", "Q07|100|1"}));
    EXPECT_EQ(v200.Det[0].Imposto.PIS.CST, pis99);
    EXPECT_EQ(v200.Det[0].Imposto.PIS.vPIS, C(3.5));
    EXPECT_EQ(v200.Det[0].Imposto.PIS.vBC, C(100));
}

TEST(TNFeRTXTRecords, ServiceTaxAndItsTotals)
{
    TNFe nfe;
    // The empty fields between SRV and 2 are there on purpose: they show that blanks keep their
    // positions and that the last value still reaches indIncentivo.
    ASSERT_TRUE(LerTXT(nfe, "4.00",
                       {"H|1", "U|100|5|5|3550308|01.01|1|2|3|4|5|1|SRV||||2", "W17|100|100|5|1|2|2019-05-01||||||1"}));
    const TISSQN &iss = nfe.Det[0].Imposto.ISSQN;
    EXPECT_EQ(iss.cMunFG, 3550308);
    EXPECT_EQ(Q(iss.cListServ), "01.01");
    EXPECT_EQ(iss.vISSRet, C(5));
    EXPECT_EQ(iss.indISS, iiExigivel);
    EXPECT_EQ(Q(iss.cServico), "SRV");
    // An empty whole number reads as 0 in this record and raises nothing.
    EXPECT_EQ(iss.cMun, 0);
    EXPECT_EQ(iss.cPais, 0);
    EXPECT_EQ(iss.indIncentivo, iiNao);
    EXPECT_EQ(nfe.Total.ISSQNtot.dCompet, EncodeDate(2019, 5, 1));
    EXPECT_EQ(nfe.Total.ISSQNtot.cRegTrib, RTISSMicroempresaMunicipal);

    // 2.00 templates have none of indISS, cMun, cPais, indIncentivo nor dCompet.
    TNFe v200;
    // A date is put in beforehand to show that W17 writes the field even when the template lacks
    // it; otherwise an untouched field would pass the test as well.
    v200.Total.ISSQNtot.dCompet = EncodeDate(2020, 1, 1);
    ASSERT_TRUE(LerTXT(v200, "2.00", {"H|1", "U|100|5|5|3550308|0101|N", "W17|100|100|5|1|2"}));
    EXPECT_EQ(v200.Det[0].Imposto.ISSQN.cMun, 0);
    // The sixth field of the 2.00 line is cSitTrib, where the 4.00 line has a deduction.
    EXPECT_EQ(v200.Det[0].Imposto.ISSQN.cSitTrib, ISSQNcSitTribNORMAL);
    EXPECT_TRUE(v200.Total.ISSQNtot.dCompet.IsZero());
    EXPECT_EQ(v200.Total.ISSQNtot.vCOFINS, C(2));
}

TEST(TNFeRTXTRecords, TransportRecords)
{
    TNFe nfe;
    // "x25a" is in lower case on purpose: record codes are matched in upper case.
    ASSERT_TRUE(LerTXT(nfe, "4.00",
                       {"X|9", "X05|12345678909", "X11|100|100|12|12|5353|3550308", "X22|AAA1111|SP|RNTC1",
                        "X22|BBB2222|PR|", "x25a|VAGAO1", "X25B|BALSA1"}));
    EXPECT_EQ(nfe.Transp.modFrete, mfSemFrete);
    EXPECT_EQ(Q(nfe.Transp.Transporta.CNPJCPF), "12345678909");
    EXPECT_EQ(nfe.Transp.retTransp.cMunFG, 3550308);
    EXPECT_EQ(Q(nfe.Transp.retTransp.CFOP), "5353");
    ASSERT_EQ(nfe.Transp.Reboque.Count(), 2);
    // The second trailer has its own UF and an empty last field, so nothing may carry over from
    // the first.
    EXPECT_EQ(Q(nfe.Transp.Reboque[1].UF), "PR");
    EXPECT_EQ(Q(nfe.Transp.vagao), "VAGAO1");
    EXPECT_EQ(Q(nfe.Transp.balsa), "BALSA1");

    // 3.10 puts Vagao and Balsa in X22; they are not read from there.
    TNFe v310;
    // The names stand in the positions of the 3.10 template, so an empty result means they were
    // skipped and not misplaced.
    ASSERT_TRUE(LerTXT(v310, "3.10", {"X22|AAA1111|SP|RNTC1|VAGAO|BALSA"}));
    EXPECT_TRUE(v310.Transp.vagao.isEmpty());
    EXPECT_TRUE(v310.Transp.balsa.isEmpty());

    // The withheld transport ICMS needs its municipality as a whole number.
    for (const char *x11 : {"X11|100|100|12|12|5353|", "X11|100|100|12|12|5353|SP"}) {
        TNFe n;
        // Unlike cMun of the U record, an empty municipality is an error here and not 0.
        EXPECT_THROW(LerTXT(n, "4.00", {x11}), ENFeRTXTException) << x11;
    }
}

TEST(TNFeRTXTRecords, PaymentsByVersion)
{
    TNFe v400;
    // The YA line carries a means and an amount to show that in 4.00 they are ignored and not
    // turned into a payment.
    ASSERT_TRUE(LerTXT(v400, "4.00", {"YA|01|10,00", "YA01|1|15|10,00", "YA04|11222333000181|99|A1"}));
    ASSERT_EQ(v400.pag.Count(), 1);   // YA is only the marker in 4.00
    EXPECT_EQ(v400.pag[0].indPag, ipPrazo);
    EXPECT_EQ(v400.pag[0].tPag, fpBoletoBancario);
    EXPECT_EQ(v400.pag[0].tpIntegra, tiPagIntegrado);
    EXPECT_EQ(Q(v400.pag[0].CNPJ), "11222333000181");

    TNFe v310;
    // One line holds payment and card: means 03, amount 50,00, integration 2, CNPJ, card brand 01
    // and authorisation.
    ASSERT_TRUE(LerTXT(v310, "3.10", {"YA|03|50,00|2|11222333000181|01|AUT"}));
    ASSERT_EQ(v310.pag.Count(), 1);
    EXPECT_EQ(v310.pag[0].tPag, fpCartaoCredito);
    EXPECT_EQ(v310.pag[0].vPag, C(50));
    // Read from the line, where the YA04 handler would have set the integrated value.
    EXPECT_EQ(v310.pag[0].tpIntegra, tiPagNaoIntegrado);
    EXPECT_EQ(v310.pag[0].tBand, bcVisa);
    EXPECT_EQ(Q(v310.pag[0].cAut), "AUT");
}

// Reads the remaining closing records in 4.00, then those whose fields differ or are missing in
// 2.00. Each group stands alone, with no items or totals around it.
TEST(TNFeRTXTRecords, ClosingGroups)
{
    TNFe nfe;
    // W04c, W04e and W04g are written with small letters, although the handler table has W04C,
    // W04E and W04G.
    ASSERT_TRUE(LerTXT(nfe, "4.00",
                       {"W04c|1,00", "W04e|2,00", "W04g|3,00", "W23|1|2|3|4|5|6|7", "Z|FISCO|CPL",
                        "Z07|CAMPO|TEXTO", "Z10|PROC1|0", "ZA|SP|PORTO|DESPACHO", "ZB|EMP|PED|CONT",
                        "ZC|2019/2020|06/2019|1000,5|2000|3000,25|500|50|450", "ZC04|1|10,5", "ZC04|2|11",
                        "ZC10|FRETE|50", "ZD07|1|HASH"}));
    EXPECT_EQ(nfe.Total.ICMSTot.vFCPUFDest, C(1));
    EXPECT_EQ(nfe.Total.ICMSTot.vICMSUFRemet, C(3));
    EXPECT_EQ(nfe.Total.retTrib.vRetPrev, C(7));
    EXPECT_EQ(Q(nfe.InfAdic.infAdFisco), "FISCO");
    EXPECT_EQ(Q(nfe.InfAdic.obsFisco[0].xCampo), "CAMPO");
    EXPECT_EQ(nfe.InfAdic.procRef[0].indProc, ipSEFAZ);
    EXPECT_EQ(Q(nfe.exporta.UFSaidaPais), "SP");
    EXPECT_EQ(Q(nfe.exporta.xLocDespacho), "DESPACHO");
    // ZA reads the fields of all versions; the ones that the 4.00 template lacks must come out
    // empty.
    EXPECT_TRUE(nfe.exporta.UFembarq.isEmpty());
    EXPECT_EQ(Q(nfe.compra.xCont), "CONT");
    EXPECT_EQ(Q(nfe.cana.safra), "2019/2020");
    // The monthly quantities are doubles, while the daily ones and the values are amounts, hence
    // the different comparison.
    EXPECT_DOUBLE_EQ(nfe.cana.qTotMes, 1000.5);
    EXPECT_DOUBLE_EQ(nfe.cana.qTotGer, 3000.25);
    EXPECT_EQ(nfe.cana.vLiqFor, C(450));
    // Each ZC04 adds a day to the single sugar cane group.
    ASSERT_EQ(nfe.cana.fordia.Count(), 2);
    EXPECT_EQ(nfe.cana.fordia[0].qtde, C(10.5));
    EXPECT_EQ(Q(nfe.cana.deduc[0].xDed), "FRETE");
    // ZD07 fills the same group as ZD01 but names its own tags, so either can come alone, as here.
    EXPECT_EQ(nfe.infRespTec.idCSRT, 1);
    EXPECT_EQ(Q(nfe.infRespTec.hashCSRT), "HASH");

    TNFe v200;
    ASSERT_TRUE(LerTXT(v200, "2.00", {"ZA|SP|SANTOS", "ZB|EMP|PED|CONT", "ZC|2019"}));
    // The mirror of the 4.00 case: the same first field of ZA goes to UFembarq and not to
    // UFSaidaPais.
    EXPECT_EQ(Q(v200.exporta.UFembarq), "SP");
    EXPECT_EQ(Q(v200.exporta.xLocEmbarq), "SANTOS");
    EXPECT_EQ(Q(v200.compra.xPed), "PED");
    EXPECT_TRUE(v200.cana.safra.isEmpty());   // no ZC template in 2.00
}
