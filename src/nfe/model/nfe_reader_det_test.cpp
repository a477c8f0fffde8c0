// The NF-e reader: items with their product details and taxes.
#include "nfe/model/nfe_reader_test_support.h"

#include "fiscal/core/convert_error.h"
#include "testing/qstring_printer.h"

using namespace pcnConversao;
using namespace NFeReaderTest;
using namespace Qt::StringLiterals;

namespace {

// Builds documents out of det items and checks the products, product details and taxes that the
// reader stores for them. ComItens puts ide first, then the items, then this total, and passes the
// text to Documento; the tests read it and look at nfe.Det. The total is more than decoration:
// LerDet takes items only from the text between the first item start tag and the first "<total",
// so without it nothing would be read. Amounts are compared through Raw() in ten-thousandths, so
// 2.5000 is 25000.
const QString kTotal = u"<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total>"_s;

// A document of the given items, closed by total.
QString ComItens(const QString &itens, const QString &versao = u"4.00"_s, const QString &ide = QString())
{
    // The total has to follow the items, because LerDet accepts the region only when its end lies
    // behind its start. The ide goes in front and supplies tpNF, on which the IPI default depends.
    return Documento(ide + itens + kTotal, versao);
}

// The numbers 5, 9 and 1 are neither sorted nor equal to the positions, so the test fails if the
// reader sorts the items or counts them itself.
TEST(TNFeRDet, ItemsInDocumentOrderWithTheirNumbers)
{
    TNFe nfe;
    // LerDet clears the list before its loop, so this old item must be gone and the count below is
    // 3, not 4.
    nfe.Det.New()->Prod.cProd = u"antigo"_s;
    // The line break between the first two items sends LerDet down its other path: it copies the
    // region without the breaks and reads every item from that copy, instead of in place in the
    // document.
    LerDocumento(nfe, ComItens(Item(5, u"<prod><cProd>A</cProd></prod>"_s) + u"\r\n  "_s +
                               Item(9, u"<prod><cProd>B</cProd></prod>"_s) + Item(1, u"<prod><cProd>C</cProd></prod>"_s)));
    ASSERT_EQ(nfe.Det.Count(), 3);
    const int numeros[] = {5, 9, 1};
    const char *codigos[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(nfe.Det[i].Prod.nItem, numeros[i]);
        EXPECT_EQ(Q(nfe.Det[i].Prod.cProd), codigos[i]);
    }
}

// The product with its fields; line breaks of the item region are dropped.
TEST(TNFeRDet, ProductFields)
{
    // The line break inside xProd is deliberate, as is the entity after it. One is removed from
    // the whole item region before the items are cut, the other is decoded when the field is read.
    const QString prod =
        u"<prod><cProd>001</cProd><cEAN>7891234567895</cEAN><xProd>CAFE\r\nTORRADO &amp; MOIDO</xProd>"
        "<NCM>09012100</NCM><CEST>1709600</CEST><indEscala>N</indEscala><CNPJFab>11222333000181</CNPJFab>"
        "<cBenef>SP070001</cBenef><EXTIPI>01</EXTIPI><CFOP>5102</CFOP><uCom>KG</uCom><qCom>2.5000</qCom>"
        "<vUnCom>12.3456789012</vUnCom><vProd>30.86</vProd><cEANTrib>7891234567895</cEANTrib><uTrib>KG</uTrib>"
        "<qTrib>2.5000</qTrib><vUnTrib>12.3456789012</vUnTrib><vFrete>1.10</vFrete><vSeg>0.20</vSeg>"
        "<vDesc>0.30</vDesc><vOutro>0.40</vOutro><indTot>1</indTot><xPed>PED1</xPed><nItemPed>3</nItemPed>"
        "<nFCI>B01F70AF-10BF-4B1F-848C-65FF57F616FE</nFCI></prod><infAdProd>LOTE 7</infAdProd>"_s;
    TNFe nfe;
    LerDocumento(nfe, ComItens(Item(1, prod)));
    ASSERT_EQ(nfe.Det.Count(), 1);
    const TProd &p = nfe.Det[0].Prod;
    EXPECT_EQ(Q(p.cProd), "001");
    EXPECT_EQ(Q(p.cEAN), "7891234567895");
    // The break is dropped and not replaced by a space, so the two words run together.
    EXPECT_EQ(Q(p.xProd), "CAFETORRADO & MOIDO");
    EXPECT_EQ(Q(p.NCM), "09012100");
    EXPECT_EQ(Q(p.CEST), "1709600");
    EXPECT_EQ(p.indEscala, ieNaoRelevante);
    EXPECT_EQ(Q(p.CNPJFab), "11222333000181");
    EXPECT_EQ(Q(p.cBenef), "SP070001");
    EXPECT_EQ(Q(p.EXTIPI), "01");
    EXPECT_EQ(Q(p.CFOP), "5102");
    EXPECT_EQ(Q(p.uCom), "KG");
    EXPECT_EQ(p.qCom.Raw(), 25000);
    // The unit price has ten decimals, which a four-place amount could not hold; it is a
    // floating-point field and is compared with a tolerance.
    EXPECT_DOUBLE_EQ(p.vUnCom, 12.3456789012);
    EXPECT_EQ(p.vProd.Raw(), 308600);
    EXPECT_EQ(p.qTrib.Raw(), 25000);
    EXPECT_DOUBLE_EQ(p.vUnTrib, 12.3456789012);
    EXPECT_EQ(p.vFrete.Raw(), 11000);
    EXPECT_EQ(p.vSeg.Raw(), 2000);
    EXPECT_EQ(p.vDesc.Raw(), 3000);
    EXPECT_EQ(p.vOutro.Raw(), 4000);
    EXPECT_EQ(p.IndTot, itSomaTotalNFe);
    EXPECT_EQ(Q(p.xPed), "PED1");
    EXPECT_EQ(Q(p.nItemPed), "3");
    EXPECT_EQ(Q(p.nFCI), "B01F70AF-10BF-4B1F-848C-65FF57F616FE");
    EXPECT_EQ(Q(nfe.Det[0].infAdProd), "LOTE 7");

    // Amounts round to four places; an absent indTot is not summed.
    TNFe outro;
    LerDocumento(outro, ComItens(Item(1, u"<prod><qCom>1.23456</qCom></prod>"_s)));
    // 1.23456 is 12345.6 ten-thousandths and becomes 12346; cutting off the digits would give
    // 12345.
    EXPECT_EQ(outro.Det[0].Prod.qCom.Raw(), 12346);
    EXPECT_EQ(outro.Det[0].Prod.IndTot, itNaoSomaTotalNFe);
    // indEscala and its neighbours exist from 4.00 on only.
    TNFe v310;
    // The same product text is read again under the older version. LerProd hands the version on to
    // LerCampos, so the tags are present in the XML and still leave the model's defaults in place.
    LerDocumento(v310, ComItens(Item(1, prod), u"3.10"_s));
    EXPECT_EQ(v310.Det[0].Prod.indEscala, ieNenhum);
    EXPECT_TRUE(v310.Det[0].Prod.cBenef.isEmpty());
}

TEST(TNFeRDet, ProductDetails)
{
    // Many tag names occur in more than one group: nDraw in adi and detExport, nLote and dVal in
    // rastro and med, nSerie in veicProd and arma, vICMS-like amounts in the comb subgroups,
    // UFCons twice. The values differ, so each group has to be read from its own part of the text.
    const QString prod =
        u"<prod><cProd>X</cProd><NVE>AA0001</NVE><NVE>BB0002</NVE>"
        "<DI><nDI>123</nDI><dDI>2024-01-02</dDI><xLocDesemb>SANTOS</xLocDesemb><UFDesemb>SP</UFDesemb>"
        "<dDesemb>2024-01-05</dDesemb><tpViaTransp>04</tpViaTransp><vAFRMM>9.99</vAFRMM>"
        "<tpIntermedio>2</tpIntermedio><CPF>12345678909</CPF><UFTerceiro>RJ</UFTerceiro><cExportador>EXP</cExportador>"
        "<adi><nAdicao>1</nAdicao><nSeqAdic>2</nSeqAdic><cFabricante>FAB</cFabricante><vDescDI>0.50</vDescDI>"
        "<nDraw>20240001</nDraw></adi><adi><nAdicao>3</nAdicao></adi></DI>"
        "<detExport><nDraw>111</nDraw><exportInd><nRE>222</nRE><chNFe>K</chNFe><qExport>4.5</qExport></exportInd>"
        "</detExport><detExport><nDraw>333</nDraw></detExport>"
        "<rastro><nLote>L1</nLote><qLote>10</qLote><dFab>2024-01-01</dFab><dVal>2025-01-01</dVal>"
        "<cAgreg>AG</cAgreg></rastro>"
        "<veicProd><tpOp>2</tpOp><chassi>9BWZZZ377VT004251</chassi><cCor>01</cCor><xCor>PRATA</xCor>"
        "<pot>100</pot><cilin>1600</cilin><pesoL>1000</pesoL><pesoB>1100</pesoB><nSerie>S1</nSerie>"
        "<tpComb>02</tpComb><nMotor>M1</nMotor><CMT>1500</CMT><dist>2500</dist><anoMod>2024</anoMod>"
        "<anoFab>2023</anoFab><tpPint>S</tpPint><tpVeic>06</tpVeic><espVeic>1</espVeic><VIN>R</VIN>"
        "<condVeic>2</condVeic><cMod>123456</cMod><cCorDENATRAN>10</cCorDENATRAN><lota>5</lota>"
        "<tpRest>0</tpRest></veicProd>"
        "<med><cProdANVISA>1234567890123</cProdANVISA><xMotivoIsencao>M</xMotivoIsencao><nLote>ML</nLote>"
        "<qLote>2</qLote><dFab>2023-06-01</dFab><dVal>2026-06-01</dVal><vPMC>45.67</vPMC></med>"
        "<arma><tpArma>1</tpArma><nSerie>A1</nSerie><nCano>C1</nCano><descr>PISTOLA</descr></arma>"
        "<comb><cProdANP>320102001</cProdANP><descANP>GASOLINA</descANP><qMixGN>1.5</qMixGN><pGLP>10</pGLP>"
        "<pGNn>20</pGNn><pGNi>30</pGNi><vPart>40</vPart><CODIF>987</CODIF><qTemp>100.1234</qTemp>"
        "<UFCons>SP</UFCons><CIDE><qBCProd>1</qBCProd><vAliqProd>2</vAliqProd><vCIDE>3</vCIDE></CIDE>"
        "<encerrante><nBico>1</nBico><nBomba>2</nBomba><nTanque>3</nTanque><vEncIni>100.000</vEncIni>"
        "<vEncFin>150.000</vEncFin></encerrante>"
        "<ICMSComb><vBCICMS>1</vBCICMS><vICMS>2</vICMS><vBCICMSST>3</vBCICMSST><vICMSST>4</vICMSST></ICMSComb>"
        "<ICMSInter><vBCICMSSTDest>5</vBCICMSSTDest><vICMSSTDest>6</vICMSSTDest></ICMSInter>"
        "<ICMSCons><vBCICMSSTCons>7</vBCICMSSTCons><vICMSSTCons>8</vICMSSTCons><UFCons>RJ</UFCons></ICMSCons>"
        "</comb></prod>"_s;
    TNFe nfe;
    LerDocumento(nfe, ComItens(Item(1, prod)));
    const TProd &p = nfe.Det[0].Prod;

    ASSERT_EQ(p.NVE.Count(), 2);
    EXPECT_EQ(Q(p.NVE[1].NVE), "BB0002");

    ASSERT_EQ(p.DI.Count(), 1);
    const TDICollectionItem &di = p.DI[0];
    EXPECT_EQ(Q(di.nDi), "123");
    EXPECT_EQ(di.dDi, DataHora(2024, 1, 2));
    EXPECT_EQ(Q(di.xLocDesemb), "SANTOS");
    EXPECT_EQ(di.dDesemb, DataHora(2024, 1, 5));
    EXPECT_EQ(di.tpViaTransp, tvAerea);
    EXPECT_EQ(di.vAFRMM.Raw(), 99900);
    EXPECT_EQ(di.tpIntermedio, tiContaOrdem);
    // The intermediary is given by CPF here. LerProdDI reads the field through rCampoCNPJCPF, so
    // either document ends up in CNPJ.
    EXPECT_EQ(Q(di.CNPJ), "12345678909");
    EXPECT_EQ(Q(di.UFTerceiro), "RJ");
    EXPECT_EQ(Q(di.cExportador), "EXP");
    // The adi elements are cut out of the current DI, one level deeper, and are added to that DI's
    // own list.
    ASSERT_EQ(di.adi.Count(), 2);
    EXPECT_EQ(di.adi[0].nAdicao, 1);
    EXPECT_EQ(di.adi[0].nSeqAdi, 2);
    EXPECT_EQ(Q(di.adi[0].cFabricante), "FAB");
    EXPECT_EQ(di.adi[0].vDescDI.Raw(), 5000);
    EXPECT_EQ(Q(di.adi[0].nDraw), "20240001");
    EXPECT_EQ(di.adi[1].nAdicao, 3);

    ASSERT_EQ(p.detExport.Count(), 2);
    EXPECT_EQ(Q(p.detExport[0].nDraw), "111");
    EXPECT_EQ(Q(p.detExport[0].nRE), "222");
    EXPECT_EQ(Q(p.detExport[0].chNFe), "K");
    EXPECT_EQ(p.detExport[0].qExport.Raw(), 45000);
    EXPECT_EQ(Q(p.detExport[1].nDraw), "333");
    // The second detExport has no exportInd. LerProddetExport still extracts it, and the empty
    // result makes these fields read empty instead of repeating the 222 of the first.
    EXPECT_TRUE(p.detExport[1].nRE.isEmpty());

    ASSERT_EQ(p.rastro.Count(), 1);
    // L1 is the batch of rastro; the one of med is ML and is checked further down.
    EXPECT_EQ(Q(p.rastro[0].nLote), "L1");
    EXPECT_EQ(p.rastro[0].qLote.Raw(), 100000);
    EXPECT_EQ(p.rastro[0].dVal, DataHora(2025, 1, 1));
    EXPECT_EQ(Q(p.rastro[0].cAgreg), "AG");

    const TveicProd &v = p.veicProd;
    EXPECT_EQ(v.tpOP, toFaturamentoDireto);
    EXPECT_EQ(Q(v.chassi), "9BWZZZ377VT004251");
    EXPECT_EQ(Q(v.Cilin), "1600");
    EXPECT_EQ(Q(v.pesoB), "1100");
    EXPECT_EQ(v.anoMod, 2024);
    EXPECT_EQ(v.anoFab, 2023);
    // Written as 06, but the field is an integer, so the zero is lost; cCorDENATRAN below is text
    // and stays as written.
    EXPECT_EQ(v.tpVeic, 6);
    EXPECT_EQ(Q(v.VIN), "R");
    EXPECT_EQ(v.condVeic, cvInacabado);
    EXPECT_EQ(Q(v.cCorDENATRAN), "10");
    EXPECT_EQ(v.lota, 5);

    ASSERT_EQ(p.med.Count(), 1);
    EXPECT_EQ(Q(p.med[0].cProdANVISA), "1234567890123");
    EXPECT_EQ(Q(p.med[0].nLote), "ML");
    EXPECT_EQ(p.med[0].dFab, DataHora(2023, 6, 1));
    EXPECT_EQ(p.med[0].vPMC.Raw(), 456700);

    ASSERT_EQ(p.arma.Count(), 1);
    EXPECT_EQ(p.arma[0].tpArma, taUsoRestrito);
    EXPECT_EQ(Q(p.arma[0].descr), "PISTOLA");

    const TComb &c = p.comb;
    EXPECT_EQ(c.cProdANP, 320102001);
    EXPECT_EQ(Q(c.descANP), "GASOLINA");
    // The tag in the XML is qMixGN while the model's field is pMixGN.
    EXPECT_EQ(c.pMixGN.Raw(), 15000);
    EXPECT_EQ(c.vPart.Raw(), 400000);
    EXPECT_EQ(Q(c.CODIF), "987");
    // All four decimals are used: 100.1234 is exactly 1001234, so nothing may be rounded away.
    EXPECT_EQ(c.qTemp.Raw(), 1001234);
    // Two UFCons lie inside comb, SP directly and RJ in ICMSCons. LerProdComb takes the first one
    // for comb and also copies it to ICMSCons, where it would stay if that group were absent.
    EXPECT_EQ(Q(c.UFcons), "SP");
    EXPECT_EQ(c.CIDE.vCIDE.Raw(), 30000);
    EXPECT_EQ(c.encerrante.nTanque, 3);
    EXPECT_EQ(c.encerrante.vEncFin.Raw(), 1500000);
    EXPECT_EQ(c.ICMS.vICMSST.Raw(), 40000);
    EXPECT_EQ(c.ICMSInter.vICMSSTDest.Raw(), 60000);
    EXPECT_EQ(c.ICMSCons.vICMSSTCons.Raw(), 80000);
    // The older ICMSCons overwrites the first UFCons it was given.
    EXPECT_EQ(Q(c.ICMSCons.UFcons), "RJ");
}

// The ICMS situation is refined from the subgroup's name.
TEST(TNFeRDet, ICMSSituations)
{
    // One row of the table: the XML of a subgroup and the two codes expected from it. A row fills
    // either cst or csosn, and the other must come out as its empty value.
    struct Caso {
        const char16_t *grupo;
        TpcnCSTIcms cst;
        TpcnCSOSNIcms csosn;
    };
    // The rows come in pairs that share a written CST. A 10 in ICMSPart becomes cstPart10 but in
    // ICMS10 stays cst10; a 60 in ICMSST becomes cstRep60 but in ICMS60 stays cst60.
    // LerImpostoICMS first reads the plain code, then looks for ICMSPart and ICMSST and lets
    // CSTDoGrupo adjust it.
    const Caso casos[] = {
        {u"<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>18.00</pICMS>"
         "<vICMS>18.00</vICMS></ICMS00>",
         cst00, csosnVazio},
        {u"<ICMSPart><orig>0</orig><CST>10</CST><pBCOp>100</pBCOp><UFST>RJ</UFST></ICMSPart>", cstPart10, csosnVazio},
        {u"<ICMSPart><orig>0</orig><CST>90</CST></ICMSPart>", cstPart90, csosnVazio},
        {u"<ICMS10><orig>0</orig><CST>10</CST></ICMS10>", cst10, csosnVazio},
        {u"<ICMSST><orig>0</orig><CST>60</CST><vBCSTDest>5</vBCSTDest></ICMSST>", cstRep60, csosnVazio},
        {u"<ICMSST><orig>0</orig><CST>41</CST></ICMSST>", cstRep41, csosnVazio},
        {u"<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>1.00</vBCSTRet></ICMS60>", cst60, csosnVazio},
        {u"<ICMSSN102><orig>2</orig><CSOSN>102</CSOSN></ICMSSN102>", cstVazio, csosn102},
        {u"<ICMSSN900><orig>0</orig><CSOSN>900</CSOSN><pCredSN>1.25</pCredSN></ICMSSN900>", cstVazio, csosn900},
    };
    for (const Caso &c : casos) {
        const QString grupo = QString::fromUtf16(c.grupo);
        TNFe nfe;
        LerDocumento(nfe, ComItens(Item(1, u"<prod/><imposto><vTotTrib>3.21</vTotTrib><ICMS>"_s + grupo +
                                               u"</ICMS></imposto>"_s)));
        ASSERT_EQ(nfe.Det.Count(), 1);
        const TImposto &t = nfe.Det[0].Imposto;
        EXPECT_EQ(t.ICMS.CST, c.cst) << Q(grupo);
        EXPECT_EQ(t.ICMS.CSOSN, c.csosn) << Q(grupo);
        // vTotTrib belongs to imposto itself and is read before the tax groups, so it has to be
        // the same whatever the ICMS subgroup is.
        EXPECT_EQ(t.vTotTrib.Raw(), 32100);
    }

    // The table checks the codes, this document the amounts. It has no prod, which must not keep
    // the taxes from being read.
    TNFe nfe;
    LerDocumento(nfe, ComItens(Item(1, u"<imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC>"
                                       "<vBC>100.00</vBC><pICMS>18.00</pICMS><vICMS>18.00</vICMS></ICMS00></ICMS>"
                                       "<ICMSUFDest><vBCUFDest>100</vBCUFDest><pICMSInterPart>100</pICMSInterPart>"
                                       "<vICMSUFDest>2.5</vICMSUFDest></ICMSUFDest></imposto>"_s)));
    const TImposto &t = nfe.Det[0].Imposto;
    EXPECT_EQ(t.ICMS.modBC, dbiValorOperacao);
    EXPECT_EQ(t.ICMS.vBC.Raw(), 1000000);
    EXPECT_EQ(t.ICMS.pICMS.Raw(), 180000);
    EXPECT_EQ(t.ICMS.vICMS.Raw(), 180000);
    // A percentage of 100 is 1000000 in ten-thousandths, the same scale as the money fields.
    EXPECT_EQ(t.ICMSUFDest.pICMSInterPart.Raw(), 1000000);
    EXPECT_EQ(t.ICMSUFDest.vICMSUFDest.Raw(), 25000);
}

// IPI: a present IPITrib or IPINT gives the CST; without them the default
// follows the document's direction as it stands (53 entry, 03 exit).
TEST(TNFeRDet, IPIGroupsAndTheirDefault)
{
    // One row of the table: the document's direction, the IPI group and the CST that must result.
    struct Caso {
        const char16_t *tpNF;
        const char16_t *ipi;
        TpcnCstIpi cst;
    };
    // The first row is the telling one for IPINT: an exit document would default to 03, so 53 can
    // only come from the group. In the second row the default would be 53 as well. Rows three and
    // four have neither subgroup and differ only in tpNF, and in the last row IPITrib replaces the
    // default 03 with 50.
    const Caso casos[] = {
        {u"1", u"<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>", ipi53},
        {u"0", u"<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>", ipi53},
        {u"1", u"<IPI><cEnq>999</cEnq></IPI>", ipi03},
        {u"0", u"<IPI><cEnq>999</cEnq></IPI>", ipi53},
        {u"1", u"<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>100</vBC><pIPI>5</pIPI><vIPI>5</vIPI></IPITrib></IPI>",
         ipi50},
    };
    for (const Caso &c : casos) {
        TNFe nfe;
        // LerImpostoIPI looks at the direction already stored in the model, so ide has to be read
        // before the items.
        LerDocumento(nfe, ComItens(Item(1, u"<imposto>"_s + QString::fromUtf16(c.ipi) + u"</imposto>"_s), u"4.00"_s,
                                   u"<ide><tpNF>"_s + QString::fromUtf16(c.tpNF) + u"</tpNF></ide>"_s));
        EXPECT_EQ(nfe.Det[0].Imposto.IPI.CST, c.cst) << Q(QString::fromUtf16(c.ipi));
        EXPECT_EQ(Q(nfe.Det[0].Imposto.IPI.cEnq), "999");
    }
    TNFe nfe;
    // This is the tax by unit instead of by rate: 2 units at 1.5 give the written 3. CNPJProd,
    // qSelo and cEnq come from IPI itself, the rest from IPITrib inside it.
    LerDocumento(nfe, ComItens(Item(1, u"<imposto><IPI><CNPJProd>11222333000181</CNPJProd><qSelo>7</qSelo>"
                                       "<cEnq>999</cEnq><IPITrib><CST>50</CST><qUnid>2</qUnid><vUnid>1.5</vUnid>"
                                       "<vIPI>3</vIPI></IPITrib></IPI></imposto>"_s)));
    const TIPI &ipi = nfe.Det[0].Imposto.IPI;
    EXPECT_EQ(Q(ipi.CNPJProd), "11222333000181");
    EXPECT_EQ(ipi.qSelo, 7);
    EXPECT_EQ(ipi.qUnid.Raw(), 20000);
    EXPECT_EQ(ipi.vUnid.Raw(), 15000);
    EXPECT_EQ(ipi.vIPI.Raw(), 30000);
}

TEST(TNFeRDet, OtherItemTaxes)
{
    // PIS and COFINS have a further subgroup, PISAliq and COFINSQtde. LerImposto does not extract
    // it but reads the fields from the outer group, so the subgroup's name plays no part. The
    // impostoDevol stands outside imposto and is read by LerItem.
    const QString imposto =
        u"<imposto><II><vBC>10</vBC><vDespAdu>1</vDespAdu><vII>2</vII><vIOF>0.5</vIOF></II>"
        "<PIS><PISAliq><CST>01</CST><vBC>100</vBC><pPIS>1.65</pPIS><vPIS>1.65</vPIS></PISAliq></PIS>"
        "<PISST><vBC>50</vBC><pPIS>0.65</pPIS><vPIS>0.33</vPIS></PISST>"
        "<COFINS><COFINSQtde><CST>03</CST><qBCProd>10</qBCProd><vAliqProd>0.5</vAliqProd><vCOFINS>5</vCOFINS>"
        "</COFINSQtde></COFINS><COFINSST><vBC>40</vBC><pCOFINS>3</pCOFINS><vCOFINS>1.2</vCOFINS></COFINSST>"
        "<ISSQN><vBC>200</vBC><vAliq>5</vAliq><vISSQN>10</vISSQN><cMunFG>3550308</cMunFG><cListServ>14.01</cListServ>"
        "<vDeducao>1</vDeducao><vISSRet>2</vISSRet><indISS>1</indISS><cServico>S1</cServico><cMun>3550308</cMun>"
        "<cPais>1058</cPais><nProcesso>P1</nProcesso><indIncentivo>2</indIncentivo></ISSQN></imposto>"
        "<impostoDevol><pDevol>50.00</pDevol><IPI><vIPIDevol>12.34</vIPIDevol></IPI></impostoDevol>"_s;
    TNFe nfe;
    LerDocumento(nfe, ComItens(Item(1, imposto)));
    const TDetCollectionItem &d = nfe.Det[0];
    const TImposto &t = d.Imposto;
    EXPECT_EQ(t.II.vBc.Raw(), 100000);
    EXPECT_EQ(t.II.vIOF.Raw(), 5000);
    EXPECT_EQ(t.PIS.CST, pis01);
    EXPECT_EQ(t.PIS.pPIS.Raw(), 16500);
    EXPECT_EQ(t.PISST.vBc.Raw(), 500000);
    EXPECT_EQ(t.PISST.pPis.Raw(), 6500);
    // PIS and PISST use the same tag names; 0.33 here against 1.65 in PIS shows that the two
    // groups were kept apart.
    EXPECT_EQ(t.PISST.vPIS.Raw(), 3300);
    EXPECT_EQ(t.COFINS.CST, cof03);
    EXPECT_EQ(t.COFINS.qBCProd.Raw(), 100000);
    EXPECT_EQ(t.COFINS.vCOFINS.Raw(), 50000);
    EXPECT_EQ(t.COFINSST.pCOFINS.Raw(), 30000);
    EXPECT_EQ(t.ISSQN.vISSQN.Raw(), 100000);
    EXPECT_EQ(t.ISSQN.cMunFG, 3550308);
    // The service code looks like a number but is text, so it is compared as written.
    EXPECT_EQ(Q(t.ISSQN.cListServ), "14.01");
    EXPECT_EQ(t.ISSQN.indISS, iiExigivel);
    EXPECT_EQ(t.ISSQN.cPais, 1058);
    EXPECT_EQ(t.ISSQN.indIncentivo, iiNao);
    EXPECT_EQ(d.pDevol.Raw(), 500000);
    // This amount comes from the IPI inside impostoDevol and is stored on the item, not in its IPI
    // group.
    EXPECT_EQ(d.vIPIDevol.Raw(), 123400);
    // Absent groups keep the model's values.
    EXPECT_EQ(t.ICMS.CST, cst00);
    // The default 03 or 53 is set only once an IPI group is found in imposto. The IPI inside
    // impostoDevol does not count as one, so the CST is untouched.
    EXPECT_EQ(t.IPI.CST, ipi00);
}

// Only "<det nItem=" followed by the document's quote starts an item, and
// only up to the first "<total".
TEST(TNFeRDet, ItemRegionAndItemNumbers)
{
    // The item is complete, but with no "<total" behind it the region has no end, and LerDet
    // treats the document as having no items.
    TNFe semTotal;
    LerDocumento(semTotal, Documento(Item(1, u"<prod><cProd>A</cProd></prod>"_s)));
    EXPECT_EQ(semTotal.Det.Count(), 0);

    // A number written with a leading zero still finds its item.
    TNFe zero;
    // StrToInt turns "01" into 1, but the item's start tag is rebuilt from the text as written.
    // Rebuilt from the number it would be nItem="1" and would not match.
    LerDocumento(zero, ComItens(u"<det nItem=\"01\"><prod><cProd>A</cProd></prod></det>"_s +
                                Item(2, u"<prod><cProd>B</cProd></prod>"_s)));
    ASSERT_EQ(zero.Det.Count(), 2);
    EXPECT_EQ(zero.Det[0].Prod.nItem, 1);
    EXPECT_EQ(Q(zero.Det[0].Prod.cProd), "A");
    EXPECT_EQ(Q(zero.Det[1].Prod.cProd), "B");

    // An nItem in the other quote, or not a number, raises; the items read
    // so far stay and the reader holds the failing item's text.
    for (const QString &ruim : {u"<det nItem='2'><prod/></det>"_s, u"<det nItem=\"x\"><prod/></det>"_s}) {
        // In the first case the search for the document's quote finds none, so the number is
        // empty; in the second it is found but holds a letter. Both reach StrToInt and raise
        // there.
        TNFe nfe;
        TNFeR r(nfe);
        r.Leitor.Arquivo = ComItens(Item(1, u"<prod><cProd>A</cProd></prod>"_s) + ruim);
        EXPECT_THROW(r.LerXml(), EConvertError) << Q(ruim);
        // The new entry is added only after its number has been converted, so the failing item
        // leaves none behind.
        EXPECT_EQ(nfe.Det.Count(), 1);
        // LerDet puts "Item " and the item's text into Arquivo before it starts or, when it reads
        // in place, as the exception leaves the loop. The caller sees the same text on both paths.
        EXPECT_TRUE(r.Leitor.Arquivo.startsWith(u"Item <det nItem="_s)) << Q(r.Leitor.Arquivo);
    }

    // A malformed date inside an item raises the same way.
    TNFe nfe;
    TNFeR r(nfe);
    // The date has the right shape but names a day that does not exist, so checking the pattern
    // alone would let it through. The failure comes later than those above, while the product is
    // being read.
    r.Leitor.Arquivo = ComItens(Item(1, u"<prod><rastro><dVal>2024-02-30</dVal></rastro></prod>"_s));
    EXPECT_THROW(r.LerXml(), EConvertError);
}

// The same codes met again, alternating from item to item, each read as its own.
TEST(TNFeRDet, CodesRepeatedAcrossItems)
{
    // The sequence holds a direct repeat (49, 49), returns to an earlier code (01) and one seen
    // only once (99). A reader that carried a code over from the item before would fail on one of
    // the changes.
    const char *csts[] = {"01", "49", "49", "01", "99", "01"};
    QString itens;
    for (int i = 0; i < 6; ++i)
        itens += Item(i + 1, u"<prod/><imposto><PIS><PISAliq><CST>"_s + QString::fromLatin1(csts[i]) +
                                 u"</CST></PISAliq></PIS></imposto>"_s);
    TNFe nfe;
    LerDocumento(nfe, ComItens(itens));
    ASSERT_EQ(nfe.Det.Count(), 6);
    // The codes are turned back into text for the comparison, so the table above serves as both
    // input and expected result, and i names the item that failed.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Q(CSTPISToStr(nfe.Det[i].Imposto.PIS.CST)), csts[i]) << i;
}

} // namespace
