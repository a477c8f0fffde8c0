// The NF-e reader on real documents: an authorised NF-e with its protocol
// and an NFC-e with its QR Code read into the model with the values the
// files hold.
#include "nfe/model/nfe_reader_test_support.h"

#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/codes_nfe_layout.h"
#include "fiscal/codes/codes_payment_transport.h"
#include "fiscal/codes/codes_tax_situation.h"
#include "fiscal/util/pcn_auxiliar.h"
#include "testing/qstring_printer.h"
#include "testing/time_zone.h"

using namespace pcnConversao;
using namespace NFeReaderTest;
using namespace Qt::StringLiterals;

namespace {

// Amounts as text with four places, so that one table holds every kind.
QString Valor(Currency c)
{
    // Raw counts ten-thousandths: 537800 gives 53 and a remainder of 7800, hence "53.7800". The
    // padding matters for small remainders, as a raw 50 would otherwise read "0.50" and not
    // "0.0050". The split holds for amounts of zero or more; a negative one would carry its sign
    // into both parts.
    const qint64 r = c.Raw();
    return QString::number(r / Currency::Scale) + u'.' +
           QString::number(r % Currency::Scale).rightJustified(4, u'0');
}

// The text has no offset, so what it shows depends on the clock the value was converted to. That
// is why both tests fix the time zone.
QString Data(TDateTime d) { return pcnAuxiliar::DateTimeTodh(d); }

// One row of a comparison table. The value read is already turned into text, so numbers, dates,
// codes and strings share one type, and the name tells the rows apart in a failure.
struct Campo {
    const char *nome;
    QString lido;
    const char *esperado;
};

void Conferir(const std::vector<Campo> &campos)
{
    // EXPECT lets the loop go on after a mismatch, so one run reports all the wrong fields of a
    // sample.
    for (const Campo &c : campos)
        EXPECT_EQ(Q(c.lido), c.esperado) << c.nome;
}

void LerAmostra(TNFe &nfe, const QString &arquivo)
{
    // The reader works on the caller's model and fills it in place. The file has to be loaded into
    // Leitor before LerXml has anything to read.
    TNFeR r(nfe);
    // A failed ASSERT returns from this helper, not from the test. The item counts checked right
    // after the call then stop the test, because the model is still empty.
    ASSERT_TRUE(r.Leitor.CarregarArquivo(Amostra(arquivo)));
    ASSERT_TRUE(r.LerXml());
}

TEST(TNFeRSamples, AuthorisedNFeWithProtocol)
{
    // Has to come before the reading, since times with an offset are converted to the machine's
    // clock while they are read.
    const vnftest::TimeZone fuso("America/Sao_Paulo");   // a machine at Brasília's time
    TNFe nfe;
    LerAmostra(nfe, u"sped-nfe__nfe_layout4_com_prot.xml"_s);
    // The three counts are asserted before the table is built, because its rows index the first
    // item, payment and instalment at once, before any comparison runs.
    ASSERT_EQ(nfe.Det.Count(), 1);
    ASSERT_EQ(nfe.pag.Count(), 1);
    ASSERT_EQ(nfe.Cobr.Dup.Count(), 1);
    const TDetCollectionItem &item = nfe.Det[0];
    // The key appears in three forms: with the prefix NFe in the Id, with # before that in the
    // signature's URI, and as 44 bare digits in the protocol. Its digits also hold the number
    // 000000026 and the code 00001030, which the model keeps as 26 and 1030. The postal code is a
    // number too, so a leading zero is not shown.
    Conferir({
        {"chave", nfe.infNFe.ID, "NFe43180906929383000163550010000000261000010301"},
        {"versão", QString::number(nfe.infNFe.Versao), "4"},
        {"modelo", QString::number(nfe.Ide.modelo), "55"},
        {"número", QString::number(nfe.Ide.nNF), "26"},
        {"código numérico", QString::number(nfe.Ide.cNF), "1030"},
        {"emissão", Data(nfe.Ide.dEmi), "2018-09-25T00:00:00"},
        {"saída", Data(nfe.Ide.dSaiEnt), "2018-09-25T15:14:00"},
        {"destino", DestinoOperacaoToStr(nfe.Ide.idDest), "2"},
        {"ambiente", TpAmbToStr(nfe.Ide.tpAmb), "2"},
        {"CNPJ do emitente", nfe.Emit.CNPJCPF, "06929383000163"},
        {"regime do emitente", CRTToStr(nfe.Emit.CRT), "1"},
        {"município do emitente", QString::number(nfe.Emit.EnderEmit.cMun), "4319901"},
        {"CNPJ do destinatário", nfe.Dest.CNPJCPF, "58716523000119"},
        {"IE do destinatário", nfe.Dest.IE, "112006603110"},
        {"indicador de IE", indIEDestToStr(nfe.Dest.indIEDest), "1"},
        {"CEP do destinatário", QString::number(nfe.Dest.EnderDest.CEP), "4207040"},
        {"item", QString::number(item.Prod.nItem), "1"},
        {"código do produto", item.Prod.cProd, "11007"},
        {"GTIN", item.Prod.cEAN, "SEM GTIN"},
        {"CFOP", item.Prod.CFOP, "6101"},
        {"quantidade", Valor(item.Prod.qCom), "10.0000"},
        {"valor unitário", QString::number(item.Prod.vUnCom), "50"},
        {"valor do produto", Valor(item.Prod.vProd), "500.0000"},
        {"CSOSN", CSOSNIcmsToStr(item.Imposto.ICMS.CSOSN), "202"},
        {"modBCST", modBCSTToStr(item.Imposto.ICMS.modBCST), "4"},
        {"CST do PIS", CSTPISToStr(item.Imposto.PIS.CST), "49"},
        {"CST da COFINS", CSTCOFINSToStr(item.Imposto.COFINS.CST), "49"},
        {"valor dos produtos", Valor(nfe.Total.ICMSTot.vProd), "500.0000"},
        {"valor da nota", Valor(nfe.Total.ICMSTot.vNF), "500.0000"},
        {"frete", modFreteToStr(nfe.Transp.modFrete), "9"},
        {"fatura", nfe.Cobr.Fat.nFat, "173"},
        {"duplicata", nfe.Cobr.Dup[0].nDup, "001"},
        {"vencimento", Data(nfe.Cobr.Dup[0].dVenc), "2018-12-31T00:00:00"},
        {"forma de pagamento", FormaPagamentoToStr(nfe.pag[0].tPag), "01"},
        {"valor pago", Valor(nfe.pag[0].vPag), "500.0000"},
        {"URI da assinatura", nfe.signature.URI, "#NFe43180906929383000163550010000000261000010301"},
        {"digest", nfe.signature.DigestValue, "Hwr3X8T6PR7EUzdSHZYeHpn14e4="},
        {"protocolo", nfe.procNFe.nProt, "143180006932433"},
        {"recebimento", Data(nfe.procNFe.dhRecbto), "2018-09-25T16:21:05"},
        {"chave do protocolo", nfe.procNFe.chNFe, "43180906929383000163550010000000261000010301"},
        {"status", QString::number(nfe.procNFe.cStat), "100"},
        {"motivo", nfe.procNFe.xMotivo, "Autorizado o uso da NF-e"},
        {"aplicativo", nfe.procNFe.verAplic, "RS201809141107"},
    });
    // The certificate and the signature value are read whole, without the
    // blanks around them.
    EXPECT_TRUE(nfe.signature.X509Certificate.startsWith(u"MIIH2DCCBcCgAwIBAgIIYLHfq3ww"_s));
    // The beginning alone would also match a text cut short; the ending shows that the last
    // characters arrived and that no blank follows them.
    EXPECT_TRUE(nfe.signature.X509Certificate.endsWith(u"Edk="_s));
    EXPECT_TRUE(nfe.signature.SignatureValue.startsWith(u"EK204hk3"_s));
}

TEST(TNFeRSamples, NFCeWithQrCode)
{
    // The file's times are at -04:00 and São Paulo was at -03:00 on that day, so the times
    // expected below are one hour later than written.
    const vnftest::TimeZone fuso("America/Sao_Paulo");   // a machine at Brasília's time
    TNFe nfe;
    LerAmostra(nfe, u"sped-nfe__nfce_com_qrcode.xml"_s);
    // Two items are needed for the rows that use Det[1]; a shorter list must stop the test here.
    ASSERT_EQ(nfe.Det.Count(), 2);
    ASSERT_EQ(nfe.pag.Count(), 1);
    // The second item is the telling one: a reader that took the first match in the whole document
    // would return the first item's values for it.
    const TDetCollectionItem &item2 = nfe.Det[1];
    // Three rows expect an empty text: the recipient's number, the item's GTIN and the protocol.
    // The contingency time and its reason go with emission type 9.
    Conferir({
        {"chave", nfe.infNFe.ID, "NFe29181033657677000156650010001654399001654399"},
        {"modelo", QString::number(nfe.Ide.modelo), "65"},
        {"número", QString::number(nfe.Ide.nNF), "165439"},
        {"emissão", Data(nfe.Ide.dEmi), "2018-10-01T08:28:14"},   // 07:28:14-04:00
        {"tipo de emissão", TpEmisToStr(nfe.Ide.tpEmis), "9"},
        {"impressão", TpImpToStr(nfe.Ide.tpImp), "4"},
        {"contingência", Data(nfe.Ide.dhCont), "2018-10-01T15:54:34"},   // 14:54:34-04:00
        {"justificativa", nfe.Ide.xJust, "PROBLEMAS TECNICOS"},
        {"CNPJ do emitente", nfe.Emit.CNPJCPF, "33657677000156"},
        {"fantasia", nfe.Emit.xFant, "PMZ CENTRO NORTE S/A"},
        {"CNAE", nfe.Emit.CNAE, "4530703"},
        {"destinatário", nfe.Dest.CNPJCPF, ""},
        {"indicador de IE", indIEDestToStr(nfe.Dest.indIEDest), "9"},
        {"item 1", QString::number(nfe.Det[0].Prod.nItem), "1"},
        {"item 2", QString::number(item2.Prod.nItem), "2"},
        {"descrição do item 2", item2.Prod.xProd, "(292 - BAH0031D) -ROLAMENTO RODA DIANTEIRO SEM ABS UN"},
        {"GTIN vazio", item2.Prod.cEAN, ""},
        {"valor do item 2", Valor(item2.Prod.vProd), "53.7800"},
        {"CST do ICMS", CSTICMSToStr(item2.Imposto.ICMS.CST), "60"},
        {"tributos aproximados", Valor(item2.Imposto.vTotTrib), "18.4300"},
        {"base do PIS", Valor(item2.Imposto.PIS.vBC), "53.7800"},
        {"alíquota da COFINS", Valor(item2.Imposto.COFINS.pCOFINS), "7.6000"},
        {"informação do item", item2.infAdProd, "Valor Aprox. dos Tributos : R$ 18.43"},
        {"valor da nota", Valor(nfe.Total.ICMSTot.vNF), "150.0000"},
        {"PIS total", Valor(nfe.Total.ICMSTot.vPIS), "0.8900"},
        {"forma de pagamento", FormaPagamentoToStr(nfe.pag[0].tPag), "04"},
        {"valor pago", Valor(nfe.pag[0].vPag), "150.0000"},
        {"informação complementar", nfe.InfAdic.infCpl,
         "11899318;422-JERK DIONNY;CLIENTE RECUSOU INFORMAR CPF/CNPJ NO CUPOM"},
        {"consulta", nfe.infNFeSupl.urlChave, "http://hinternet.sefaz.ba.gov.br/nfce/consulta"},
        {"digest", nfe.signature.DigestValue, "m9ZrQTKMxv7A1Blnf/nmNGVX+N8="},
        {"protocolo", nfe.procNFe.nProt, ""},
    });
    EXPECT_TRUE(nfe.signature.X509Certificate.startsWith(u"MIIH8TCCBdmgAwIBAgIQeJR2"_s));
    // Compared in full, since the text is full of separators at which a careless reading could
    // stop. The key after p= has the same digits as the Id without its prefix, and 150.00 is the
    // total checked above.
    EXPECT_EQ(Q(nfe.infNFeSupl.qrCode),
              "http://hnfe.sefaz.ba.gov.br/servicos/nfce/modulos/geral/NFCEC_consulta_chave_acesso.aspx?p="
              "29181033657677000156650010001654399001654399|2|2|01|150.00|"
              "6d395a7251544b4d7876374131426c6e662f6e6d4e4756582b4e383d|1|9C886E1A36ADC68CAFDF114F3424CD30E8371631");
}

} // namespace
