// The NF-e reader: totals, transport, billing, payment, the closing groups,
// the signature, the NFC-e supplement and the protocol.
#include "nfe/model/nfe_reader_test_support.h"

#include "fiscal/core/convert_error.h"
#include "testing/qstring_printer.h"
#include "testing/time_zone.h"

using namespace pcnConversao;
using namespace NFeReaderTest;
using namespace Qt::StringLiterals;

namespace {

// Feeds hand-built XML fragments to the NF-e reader and compares the model it fills with the
// values written in them. A fragment is wrapped by Documento, read through LerDocumento or
// directly by a TNFeR, and then checked field by field on a TNFe. Some tests seed the model or
// read into it twice, which shows what a read keeps and what it empties. Amounts are compared
// through Raw(), which counts ten-thousandths, so 100.00 is expected as 1000000.
TEST(TNFeRClosing, TotalsTransportAndBilling)
{
    // Several tag names recur in different groups with different values: vServ is 200 in ISSQNtot
    // and 100 in retTransp, and UF is SP for the carrier and PR for the first reboque. A field
    // read from the wrong group therefore gives a wrong number instead of passing by chance.
    const QString corpo =
        u"<total><ICMSTot><vBC>100.00</vBC><vICMS>18.00</vICMS><vFCPUFDest>1</vFCPUFDest><vST>2</vST>"
        "<vProd>150.00</vProd><vFrete>3</vFrete><vDesc>4</vDesc><vIPIDevol>5</vIPIDevol><vOutro>6</vOutro>"
        "<vNF>155.00</vNF><vTotTrib>30.10</vTotTrib></ICMSTot>"
        "<ISSQNtot><vServ>200</vServ><vISS>10</vISS><dCompet>2024-03-01</dCompet><vISSRet>2</vISSRet>"
        "<cRegTrib>5</cRegTrib></ISSQNtot>"
        "<retTrib><vRetPIS>1</vRetPIS><vIRRF>2</vIRRF><vRetPrev>3</vRetPrev></retTrib></total>"
        "<transp><modFrete>1</modFrete><transporta><CNPJ>11222333000181</CNPJ><xNome>TRANSP</xNome>"
        "<IE>123</IE><xEnder>RUA T</xEnder><xMun>CAMPINAS</xMun><UF>SP</UF></transporta>"
        "<retTransp><vServ>100</vServ><vBCRet>100</vBCRet><pICMSRet>12</pICMSRet><vICMSRet>12</vICMSRet>"
        "<CFOP>5353</CFOP><cMunFG>3509502</cMunFG></retTransp>"
        "<veicTransp><placa>ABC1D23</placa><UF>SP</UF><RNTC>RN1</RNTC></veicTransp>"
        "<reboque><placa>REB0001</placa><UF>PR</UF></reboque><reboque><placa>REB0002</placa></reboque>"
        "<vol><qVol>2</qVol><esp>CAIXA</esp><marca>M</marca><nVol>1-2</nVol><pesoL>10.500</pesoL>"
        "<pesoB>11.000</pesoB><lacres><nLacre>L1</nLacre></lacres><lacres><nLacre>L2</nLacre></lacres></vol>"
        "<vol><qVol>1</qVol></vol><vagao>V</vagao></transp>"
        "<cobr><fat><nFat>F1</nFat><vOrig>155</vOrig><vDesc>5</vDesc><vLiq>150</vLiq></fat>"
        "<dup><nDup>001</nDup><dVenc>2024-04-15</dVenc><vDup>75.00</vDup></dup>"
        "<dup><nDup>002</nDup><dVenc>2024-05-15</dVenc><vDup>75.00</vDup></dup></cobr>"_s;
    TNFe nfe;
    LerDocumento(nfe, Documento(corpo));

    const TICMSTot &t = nfe.Total.ICMSTot;
    EXPECT_EQ(t.vBC.Raw(), 1000000);
    EXPECT_EQ(t.vICMS.Raw(), 180000);
    EXPECT_EQ(t.vFCPUFDest.Raw(), 10000);
    EXPECT_EQ(t.vProd.Raw(), 1500000);
    EXPECT_EQ(t.vIPIDevol.Raw(), 50000);
    EXPECT_EQ(t.vNF.Raw(), 1550000);
    EXPECT_EQ(t.vTotTrib.Raw(), 301000);
    EXPECT_EQ(nfe.Total.ISSQNtot.vServ.Raw(), 2000000);
    EXPECT_EQ(nfe.Total.ISSQNtot.dCompet, DataHora(2024, 3, 1));
    EXPECT_EQ(nfe.Total.ISSQNtot.vISSRet.Raw(), 20000);
    // The written code 5 has to arrive as an enumerator, not as a number.
    EXPECT_EQ(nfe.Total.ISSQNtot.cRegTrib, RTISSMEI);
    EXPECT_EQ(nfe.Total.retTrib.vIRRF.Raw(), 20000);

    const TTransp &tr = nfe.Transp;
    EXPECT_EQ(tr.modFrete, mfContaDestinatario);
    // The tag is CNPJ, but the model keeps the carrier's document in the field CNPJCPF.
    EXPECT_EQ(Q(tr.Transporta.CNPJCPF), "11222333000181");
    EXPECT_EQ(Q(tr.Transporta.xEnder), "RUA T");
    EXPECT_EQ(tr.retTransp.pICMSRet.Raw(), 120000);
    EXPECT_EQ(Q(tr.retTransp.CFOP), "5353");
    EXPECT_EQ(tr.retTransp.cMunFG, 3509502);
    EXPECT_EQ(Q(tr.veicTransp.placa), "ABC1D23");
    EXPECT_EQ(Q(tr.veicTransp.RNTC), "RN1");
    // The counts use ASSERT because the next lines index into the list; a short list ends the test
    // here instead of being read past its end.
    ASSERT_EQ(tr.Reboque.Count(), 2);
    // PR is written only in the first reboque, while veicTransp just before it says SP, so this
    // shows that the trailer's own UF was read.
    EXPECT_EQ(Q(tr.Reboque[0].UF), "PR");
    EXPECT_EQ(Q(tr.Reboque[1].placa), "REB0002");
    ASSERT_EQ(tr.Vol.Count(), 2);
    EXPECT_EQ(tr.Vol[0].qVol, 2);
    EXPECT_EQ(Q(tr.Vol[0].nVol), "1-2");
    // 10.500 is 105000 ten-thousandths; qVol above is a plain integer and needs no Raw().
    EXPECT_EQ(tr.Vol[0].pesoL.Raw(), 105000);
    ASSERT_EQ(tr.Vol[0].Lacres.Count(), 2);
    EXPECT_EQ(Q(tr.Vol[0].Lacres[1].nLacre), "L2");
    // The second vol has no lacres, so a count other than 0 would mean that the seals of the first
    // volume had leaked into it.
    EXPECT_EQ(tr.Vol[1].Lacres.Count(), 0);
    EXPECT_EQ(Q(tr.vagao), "V");

    EXPECT_EQ(Q(nfe.Cobr.Fat.nFat), "F1");
    EXPECT_EQ(nfe.Cobr.Fat.vLiq.Raw(), 1500000);
    ASSERT_EQ(nfe.Cobr.Dup.Count(), 2);
    // The number is text, so its leading zeros must survive.
    EXPECT_EQ(Q(nfe.Cobr.Dup[1].nDup), "002");
    EXPECT_EQ(nfe.Cobr.Dup[1].dVenc, DataHora(2024, 5, 15));
    EXPECT_EQ(nfe.Cobr.Dup[1].vDup.Raw(), 750000);
}

// The payment form follows the version: pag elements in 3.10, detPag
// elements with the change in 4.00, nothing in 2.00.
TEST(TNFeRClosing, PaymentsByVersion)
{
    // Each pag is one payment here, and only the second has a card; its fields sit one level
    // deeper than tPag and vPag.
    const QString v310 = u"<pag><tPag>01</tPag><vPag>10.00</vPag></pag>"
                         "<pag><tPag>03</tPag><vPag>20.00</vPag><card><CNPJ>11222333000181</CNPJ><tBand>02</tBand>"
                         "<cAut>A1</cAut></card></pag>"_s;
    // A single pag wraps both payments, and vTroco stands beside the detPag elements. The change
    // therefore belongs to the payment list as a whole, which is why it is checked on nfe.pag and
    // not on one of its entries.
    const QString v400 = u"<pag><detPag><indPag>0</indPag><tPag>01</tPag><vPag>50.00</vPag></detPag>"
                         "<detPag><tPag>99</tPag><xPag>PIX LOJA</xPag><vPag>10.00</vPag><card><tpIntegra>1</tpIntegra>"
                         "<CNPJ>11222333000181</CNPJ><tBand>99</tBand><cAut>X9</cAut></card></detPag>"
                         "<vTroco>5.00</vTroco></pag>"_s;
    {
        TNFe nfe;
        // The seed tells a field that was left alone from one that was read as absent and set to
        // zero.
        nfe.pag.vTroco = Currency(7);
        LerDocumento(nfe, Documento(v310, u"3.10"_s));
        ASSERT_EQ(nfe.pag.Count(), 2);
        EXPECT_EQ(nfe.pag[0].tPag, fpDinheiro);
        EXPECT_EQ(nfe.pag[1].tPag, fpCartaoCredito);
        EXPECT_EQ(nfe.pag[1].vPag.Raw(), 200000);
        EXPECT_EQ(nfe.pag[1].tBand, bcMasterCard);
        EXPECT_EQ(Q(nfe.pag[1].cAut), "A1");
        EXPECT_EQ(nfe.pag.vTroco, Currency(7)) << "3.10 has no change";
    }
    {
        TNFe nfe;
        LerDocumento(nfe, Documento(v400));
        ASSERT_EQ(nfe.pag.Count(), 2);
        EXPECT_EQ(nfe.pag[0].indPag, ipVista);
        EXPECT_EQ(nfe.pag[0].vPag.Raw(), 500000);
        // The code 99 occurs twice in this payment with two meanings: in tPag it becomes fpOutro,
        // in tBand bcOutros. Each tag needs its own conversion.
        EXPECT_EQ(nfe.pag[1].tPag, fpOutro);
        EXPECT_EQ(Q(nfe.pag[1].xPag), "PIX LOJA");
        EXPECT_EQ(nfe.pag[1].tpIntegra, tiPagIntegrado);
        EXPECT_EQ(nfe.pag[1].tBand, bcOutros);
        EXPECT_EQ(nfe.pag.vTroco.Raw(), 50000);
    }
    {
        TNFe nfe;
        // The seeded entry must survive as the only one. The document does carry two pag elements,
        // so a count of 0 would mean the list was cleared, and 2 or 3 that the elements were read.
        nfe.pag.New()->vPag = Currency(3);
        LerDocumento(nfe, Documento(v310, u"2.00"_s));
        ASSERT_EQ(nfe.pag.Count(), 1);
        EXPECT_EQ(nfe.pag[0].vPag, Currency(3));
    }
}

TEST(TNFeRClosing, ClosingGroups)
{
    // The fragment mixes what the closing groups have to cope with: attributes in double and in
    // single quotes, escaped angle brackets, repeated elements, and groups that carry both an
    // attribute and child elements.
    const QString corpo =
        u"<infIntermed><CNPJ>11222333000181</CNPJ><idCadIntTran>LOJA1</idCadIntTran></infIntermed>"
        "<infAdic><infAdFisco>FISCO</infAdFisco><infCpl>PEDIDO &lt;123&gt;</infCpl>"
        "<obsCont xCampo=\"Vendedor\"><xTexto>ANA</xTexto></obsCont><obsCont xCampo='Caixa'><xTexto>2</xTexto></obsCont>"
        "<obsFisco xCampo=\"Lei\"><xTexto>ART 1</xTexto></obsFisco>"
        "<procRef><nProc>P123</nProc><indProc>1</indProc></procRef></infAdic>"
        "<exporta><UFSaidaPais>SP</UFSaidaPais><xLocExporta>SANTOS</xLocExporta><xLocDespacho>PORTO</xLocDespacho>"
        "</exporta><compra><xNEmp>E1</xNEmp><xPed>P2</xPed><xCont>C3</xCont></compra>"
        "<cana><safra>2023/2024</safra><ref>03/2024</ref><forDia dia=\"1\"><qtde>10.5</qtde></forDia>"
        "<forDia dia=\"2\"><qtde>11</qtde></forDia><qTotMes>21.5</qTotMes><qTotAnt>100</qTotAnt>"
        "<qTotGer>121.5</qTotGer><deduc><xDed>FRETE</xDed><vDed>1.5</vDed></deduc><vFor>300</vFor>"
        "<vTotDed>1.5</vTotDed><vLiqFor>298.5</vLiqFor></cana>"
        "<infRespTec><CNPJ>99888777000166</CNPJ><xContato>SUPORTE</xContato><email>s@x.com</email>"
        "<fone>1140004000</fone><idCSRT>01</idCSRT><hashCSRT>aGFzaA==</hashCSRT></infRespTec>"_s;
    TNFe nfe;
    LerDocumento(nfe, Documento(corpo));
    EXPECT_EQ(Q(nfe.infIntermed.idCadIntTran), "LOJA1");
    EXPECT_EQ(Q(nfe.InfAdic.infAdFisco), "FISCO");
    // The entities are decoded, so &lt;123&gt; arrives as <123>.
    EXPECT_EQ(Q(nfe.InfAdic.infCpl), "PEDIDO <123>");
    ASSERT_EQ(nfe.InfAdic.obsCont.Count(), 2);
    EXPECT_EQ(Q(nfe.InfAdic.obsCont[0].xCampo), "Vendedor");
    EXPECT_EQ(Q(nfe.InfAdic.obsCont[0].xTexto), "ANA");
    // This xCampo is written in single quotes. Unlike the nItem of a det, it is accepted in either
    // quote.
    EXPECT_EQ(Q(nfe.InfAdic.obsCont[1].xCampo), "Caixa");
    ASSERT_EQ(nfe.InfAdic.obsFisco.Count(), 1);
    EXPECT_EQ(Q(nfe.InfAdic.obsFisco[0].xCampo), "Lei");
    ASSERT_EQ(nfe.InfAdic.procRef.Count(), 1);
    EXPECT_EQ(nfe.InfAdic.procRef[0].indProc, ipJusticaFederal);
    EXPECT_EQ(Q(nfe.exporta.UFSaidaPais), "SP");
    EXPECT_EQ(Q(nfe.exporta.xLocDespacho), "PORTO");
    EXPECT_EQ(Q(nfe.compra.xCont), "C3");
    EXPECT_EQ(Q(nfe.cana.safra), "2023/2024");
    ASSERT_EQ(nfe.cana.fordia.Count(), 2);
    // The day comes from the attribute of forDia and the quantity from its child element, so both
    // have to be taken from the same occurrence.
    EXPECT_EQ(nfe.cana.fordia[1].dia, 2);
    EXPECT_EQ(nfe.cana.fordia[0].qtde.Raw(), 105000);
    // qTotGer is a floating-point field, hence the tolerant comparison; the amounts around it are
    // fixed-point and are compared exactly.
    EXPECT_DOUBLE_EQ(nfe.cana.qTotGer, 121.5);
    ASSERT_EQ(nfe.cana.deduc.Count(), 1);
    EXPECT_EQ(nfe.cana.vLiqFor.Raw(), 2985000);
    EXPECT_EQ(Q(nfe.infRespTec.xContato), "SUPORTE");
    // idCSRT is an integer, so "01" loses its zero, while the hash below stays the text that was
    // written.
    EXPECT_EQ(nfe.infRespTec.idCSRT, 1);
    EXPECT_EQ(Q(nfe.infRespTec.hashCSRT), "aGFzaA==");
}

// The two integers read from text raise when they are no numbers.
TEST(TNFeRClosing, RetTranspAndForDiaNeedTheirNumbers)
{
    // Two cases for each integer: cMunFG missing and then not numeric, the dia attribute missing
    // and then not numeric. An absent number raises just like a malformed one, it does not become
    // zero.
    const QString casos[] = {
        u"<transp><modFrete>0</modFrete><retTransp><vServ>1</vServ></retTransp></transp>"_s,
        u"<transp><retTransp><cMunFG>SP</cMunFG></retTransp></transp>"_s,
        u"<cana><safra>S</safra><forDia><qtde>1</qtde></forDia></cana>"_s,
        u"<cana><forDia dia=\"x\"><qtde>1</qtde></forDia></cana>"_s,
    };
    for (const QString &corpo : casos) {
        TNFe nfe;
        TNFeR r(nfe);
        // ide stands before the failing group, so that there is something already read when the
        // exception comes.
        r.Leitor.Arquivo = Documento(u"<ide><nNF>3</nNF></ide>"_s + corpo);
        EXPECT_THROW(r.LerXml(), EConvertError) << Q(corpo);
        // What was read before the failure stays in the model; the reader does not roll it back.
        EXPECT_EQ(nfe.Ide.nNF, 3);
    }
}

// The signature value is wrapped in line breaks and indentation on purpose, and the reference
// points to the document's own Id, so the tests can check trimming and the URI together.
const QString kAssinatura =
    u"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference URI=\"#"_s + kId +
    u"\"><DigestValue>ZGlnZXN0</DigestValue></Reference></SignedInfo><SignatureValue>\r\n  c2lnbmF0dXJl\r\n"
    "</SignatureValue><KeyInfo><X509Data><X509Certificate>Y2VydA==</X509Certificate></X509Data></KeyInfo>"
    "</Signature>"_s;

// The signature is always read; a document without one empties it.
TEST(TNFeRClosing, SignatureValues)
{
    TNFe nfe;
    LerDocumento(nfe, Documento(QString(), u"4.00"_s, kAssinatura));
    EXPECT_EQ(Q(nfe.signature.URI), Q(u"#"_s + kId));
    EXPECT_EQ(Q(nfe.signature.DigestValue), "ZGlnZXN0");
    // The line break and two spaces in front and the line break behind are gone.
    EXPECT_EQ(Q(nfe.signature.SignatureValue), "c2lnbmF0dXJl");
    EXPECT_EQ(Q(nfe.signature.X509Certificate), "Y2VydA==");

    // The second read goes into the same model, so values left over from the first would show up
    // below.
    LerDocumento(nfe, Documento(QString()));
    EXPECT_TRUE(nfe.signature.URI.isEmpty());
    EXPECT_TRUE(nfe.signature.DigestValue.isEmpty());
    EXPECT_TRUE(nfe.signature.SignatureValue.isEmpty());
    EXPECT_TRUE(nfe.signature.X509Certificate.isEmpty());
}

TEST(TNFeRClosing, QrCodeWithOrWithoutCData)
{
    const QString url = u"https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=3524|2|2|1|ABC"_s;
    // The same address in three forms: inside CDATA, as plain text, and inside a doubled CDATA.
    // The third needs both layers of markers removed, since taking off one would leave the inner
    // opening in the text.
    const QString formas[] = {
        u"<qrCode><![CDATA["_s + url + u"]]></qrCode>"_s,
        u"<qrCode>"_s + url + u"</qrCode>"_s,
        u"<qrCode><![CDATA[<![CDATA["_s + url + u"]]>]]></qrCode>"_s,
    };
    for (const QString &qr : formas) {
        TNFe nfe;
        LerDocumento(nfe, Documento(QString(), u"4.00"_s,
                                    u"<infNFeSupl>"_s + qr + u"<urlChave>https://x/consulta</urlChave></infNFeSupl>"_s +
                                        kAssinatura));
        // The form is added to the message because the loop would otherwise not say which of the
        // three failed.
        EXPECT_EQ(Q(nfe.infNFeSupl.qrCode), Q(url)) << Q(qr);
        EXPECT_EQ(Q(nfe.infNFeSupl.urlChave), "https://x/consulta");
    }
}

// A bare document keeps the model's protocol; nfeProc fills it, with the
// receipt at its written clock time.
TEST(TNFeRClosing, ProtocolOnlyFromAnAuthorisedDocument)
{
    // The receipt below is written with the offset -03:00. With the zone fixed, the expected
    // 10:31:02 does not depend on where the test runs.
    const vnftest::TimeZone fuso("America/Sao_Paulo");   // a machine at Brasília's time
    TNFe bare;
    bare.procNFe.nProt = u"ANTERIOR"_s;
    LerDocumento(bare, Documento(QString()));
    EXPECT_EQ(Q(bare.procNFe.nProt), "ANTERIOR");

    // The protocol brings its own Signature with a different DigestValue and Reference URI, placed
    // after the document's. The reader thus meets two candidates for the same signature fields.
    const QString prot =
        u"<protNFe versao=\"4.00\"><infProt Id=\"ID135240000000001\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4"
        "</verAplic><chNFe>35240312345678000195650010000001231000001234</chNFe><dhRecbto>2024-03-15T10:31:02-03:00"
        "</dhRecbto><nProt>135240000000001</nProt><digVal>ZGlnZXN0</digVal><cStat>100</cStat><xMotivo>"
        "Autorizado o uso da NF-e</xMotivo><cMsg>200</cMsg><xMsg>Mensagem &amp; aviso</xMsg></infProt>"
        "<Signature><SignedInfo><Reference URI=\"#ID135240000000001\"/></SignedInfo>"
        "<DigestValue>cHJvdA==</DigestValue></Signature></protNFe>"_s;
    TNFe nfe;
    LerDocumento(nfe, Autorizado(Documento(QString(), u"4.00"_s, kAssinatura), prot));
    const TProcNFe &p = nfe.procNFe;
    EXPECT_EQ(p.tpAmb, taHomologacao);
    EXPECT_EQ(Q(p.verAplic), "SP_NFE_PL009_V4");
    EXPECT_EQ(Q(p.chNFe), "35240312345678000195650010000001231000001234");
    EXPECT_EQ(p.dhRecbto, DataHora(2024, 3, 15, 10, 31, 2));
    EXPECT_EQ(Q(p.nProt), "135240000000001");
    // digVal repeats the digest of the document's signature, not the one in the protocol's own
    // Signature.
    EXPECT_EQ(Q(p.digVal), "ZGlnZXN0");
    EXPECT_EQ(p.cStat, 100);
    EXPECT_EQ(Q(p.xMotivo), "Autorizado o uso da NF-e");
    EXPECT_EQ(p.cMsg, 200);
    EXPECT_EQ(Q(p.xMsg), "Mensagem & aviso");
    // The document's signature comes first, not the protocol's.
    EXPECT_EQ(Q(nfe.signature.DigestValue), "ZGlnZXN0");
    // The protocol's reference is #ID135240000000001, so a mix of the two signatures would show
    // here even if the digest were right.
    EXPECT_EQ(Q(nfe.signature.URI), Q(u"#"_s + kId));
}

} // namespace
