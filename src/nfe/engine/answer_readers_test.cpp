// The answer readers' rules beyond the samples: which groups are read for
// which codes, repeated groups, and failures that must not raise.
#include "nfe/engine/ret_cons_reci_nfe.h"
#include "nfe/engine/ret_cons_sit_nfe.h"
#include "nfe/engine/ret_cons_stat_serv.h"
#include "nfe/engine/ret_env_nfe.h"
#include "nfe/engine/ret_evento_nfe.h"
#include "nfe/engine/ret_inut_nfe.h"

#include "fiscal/util/pcn_auxiliar.h"

#include "engine_test_support.h"
#include "testing/qstring_printer.h"
#include "testing/time_zone.h"

#include <gtest/gtest.h>

using namespace pcnConversao;
using EngineTest::Q;

namespace {

// One key serves the sample builders and the expected values alike, so a key read from an answer
// can be compared with the constant.
const QString kChave = QStringLiteral("35210611222333000181650010000001231000001322");

// Builds one protocol group as text. The Id is "ID" followed by nProt, so 135210000000001 gives
// ID135210000000001, and xMotivo stays the same whatever cStat is. Tests compare the element a
// reader keeps with this very text, so a change of spacing or order here changes both sides
// together.
QString Protocolo(const QString &nProt, int cStat)
{
    return u"<protNFe versao=\"4.00\"><infProt Id=\"ID"_qs + nProt + u"\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>"_qs +
           kChave + u"</chNFe><dhRecbto>2021-06-01T10:00:00-03:00</dhRecbto><nProt>"_qs + nProt +
           u"</nProt><digVal>abc=</digVal><cStat>"_qs + QString::number(cStat) +
           u"</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>"_qs;
}

// Wraps corpo in a status answer whose root fields are fixed except cStat. The groups are appended
// as given, so a test can pair any root code with any groups.
QString Situacao(int cStat, const QString &corpo)
{
    return u"<retConsSitNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
           "<verAplic>SP</verAplic><cStat>"_qs +
           QString::number(cStat) + u"</cStat><xMotivo>x</xMotivo><cUF>35</cUF><dhRecbto>2021-06-02T08:00:00-03:00"
                                    "</dhRecbto><chNFe>"_qs +
           kChave + u"</chNFe>"_qs + corpo + u"</retConsSitNFe>"_qs;
}

// Builds a stored event holding both the request and its answer. nProt goes only into the answer;
// the request's detEvento names the fixed protocol 135210000000001, so a reader that mixed the two
// would show it. nSeq follows a literal 0 in the Id, which gives two digits for 1 to 9 only.
QString ProcEvento(const QString &nProt, int nSeq)
{
    return u"<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110111"_qs + kChave + u"0"_qs +
           QString::number(nSeq) + u"\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>"_qs +
           kChave + u"</chNFe><dhEvento>2021-06-02T09:00:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>"_qs +
           QString::number(nSeq) +
           u"</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento>"
           "<nProt>135210000000001</nProt><xJust>Venda registrada em duplicidade</xJust></detEvento></infEvento>"
           "</evento><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao>"
           "<cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>"_qs +
           kChave + u"</chNFe><tpEvento>110111</tpEvento><nSeqEvento>"_qs + QString::number(nSeq) +
           u"</nSeqEvento><dhRegEvento>2021-06-02T09:00:05-03:00</dhRegEvento><nProt>"_qs + nProt +
           u"</nProt></infEvento></retEvento></procEventoNFe>"_qs;
}

} // namespace

// One reader takes two answers in turn: the first must leave the old protocol alone, the second
// must replace it.
TEST(TRetConsSitNFe, ProtocolOnlyForCodesThatCarryIt)
{
    TRetConsSitNFe r;
    // Marks standing for an earlier read: the protocol marks must survive code 217, while the 7 in
    // the cancellation status must go back to 0.
    r.protNFe.nProt = u"anterior"_qs;
    r.XMLprotNFe = u"anterior"_qs;
    r.retCancNFe.cStat = 7;
    // Code 217 names no protocol even when the text holds one.
    r.Leitor.Arquivo = Situacao(217, Protocolo(u"135210000000001"_qs, 100));
    // True means the answer was read, not that the query found a protocol; the outcome itself is
    // in cStat.
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.cStat, 217);
    EXPECT_EQ(Q(r.protNFe.nProt), "anterior");
    EXPECT_EQ(Q(r.XMLprotNFe), "anterior");
    EXPECT_EQ(r.retCancNFe.cStat, 0);

    // Cancelled: the protocol and the old-style cancellation block.
    r.Leitor.Arquivo = Situacao(101, Protocolo(u"135210000000002"_qs, 100) +
                                         u"<retCancNFe versao=\"4.00\"><infCanc><tpAmb>2</tpAmb><verAplic>V2</verAplic>"
                                         "<cStat>101</cStat><xMotivo>Cancelada</xMotivo><cUF>35</cUF><chNFe>"_qs +
                                         kChave +
                                         u"</chNFe><dhRecbto>2021-06-03T10:00:00</dhRecbto><nProt>135210000000003"
                                         "</nProt></infCanc></retCancNFe>"_qs);
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(Q(r.protNFe.nProt), "135210000000002");
    // The protocol keeps its own status, 100, apart from the root's 101.
    EXPECT_EQ(r.protNFe.cStat, 100);
    EXPECT_EQ(Q(r.protNFe.digVal), "abc=");
    // The kept text is the whole protNFe element with its tags, character for character.
    EXPECT_EQ(Q(r.XMLprotNFe), Q(Protocolo(u"135210000000002"_qs, 100)));
    EXPECT_EQ(r.retCancNFe.cStat, 101);
    EXPECT_EQ(Q(r.retCancNFe.nProt), "135210000000003");
    EXPECT_EQ(Q(r.retCancNFe.verAplic), "V2");
    EXPECT_EQ(Q(r.retCancNFe.chNFE), Q(kChave));
    // This date carries no offset, so its clock time is expected back unchanged.
    EXPECT_EQ(Q(pcnAuxiliar::DateTimeTodh(r.retCancNFe.dhRecbto)), "2021-06-03T10:00:00");
}

// The numbers ending in 11, 12 and 13 tell the three events apart; a second read with one event
// ending in 21 then shows whether the list was emptied first.
TEST(TRetConsSitNFe, EventsInDocumentOrderAndRebuiltOnEveryRead)
{
    TRetConsSitNFe r;
    r.Leitor.Arquivo = Situacao(101, Protocolo(u"135210000000002"_qs, 100) + ProcEvento(u"135210000000011"_qs, 1) +
                                         ProcEvento(u"135210000000012"_qs, 2) + ProcEvento(u"135210000000013"_qs, 3));
    ASSERT_TRUE(r.LerXml());
    ASSERT_EQ(r.procEventoNFe.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const TRetEventoNFe &e = r.procEventoNFe[i].RetEventoNFe;
        EXPECT_EQ(e.InfEvento.nSeqEvento, i + 1);
        // Checked with ASSERT because the next line indexes the answer list.
        ASSERT_EQ(e.retEvento.Count(), 1);
        // For i = 0 the text 13521000000001 plus 1 gives 135210000000011, the number handed to the
        // first ProcEvento.
        EXPECT_EQ(Q(e.retEvento[0].RetInfEvento.nProt), Q(u"13521000000001"_qs + QString::number(i + 1)));
        EXPECT_TRUE(e.XML.startsWith(u"<procEventoNFe"_qs));
    }
    // Valid indexes are 0 to 2; one past the end raises instead of returning an item.
    EXPECT_THROW(r.procEventoNFe.Items(3), std::out_of_range);

    r.Leitor.Arquivo = Situacao(100, Protocolo(u"135210000000002"_qs, 100) + ProcEvento(u"135210000000021"_qs, 1));
    ASSERT_TRUE(r.LerXml());
    // One, not four: the second read drops the three events of the first. The root code is 100
    // here, so events are read for that code as well as for 101.
    ASSERT_EQ(r.procEventoNFe.Count(), 1);
    EXPECT_EQ(Q(r.procEventoNFe[0].RetEventoNFe.retEvento[0].RetInfEvento.nProt), "135210000000021");
}

TEST(AnswerReaders, MissingRootReturnsFalseAndKeepsFields)
{
    // The child names are ones the readers know, under a root none of them looks for, so a reader
    // that searched for tags without checking the root would pick up 999.
    const QString outro = u"<retOutro versao=\"4.00\"><cStat>999</cStat><tpAmb>2</tpAmb></retOutro>"_qs;
    // The braces matter: with round brackets the line would declare a function instead of creating
    // a reader.
    TRetConsStatServ s{QString()};
    // A value other than 0 shows that a failed read does not reset the field.
    s.cStat = 1;
    s.Leitor.Arquivo = outro;
    EXPECT_FALSE(s.LerXml());
    EXPECT_EQ(s.cStat, 1);

    TRetConsSitNFe c;
    c.cStat = 2;
    c.Leitor.Arquivo = outro;
    EXPECT_FALSE(c.LerXml());
    EXPECT_EQ(c.cStat, 2);

    TretEnvNFe e;
    e.Leitor.Arquivo = outro;
    EXPECT_FALSE(e.LerXml());
    EXPECT_EQ(e.cStat, 0);

    TRetConsReciDFe rec(u"NFe"_qs);
    rec.Leitor.Arquivo = outro;
    EXPECT_FALSE(rec.LerXML());

    TRetEventoNFe ev;
    ev.Leitor.Arquivo = outro;
    EXPECT_FALSE(ev.LerXml());

    TRetInutNFe i;
    i.Leitor.Arquivo = outro;
    EXPECT_FALSE(i.LerXml());
    EXPECT_EQ(i.cStat, 0);
}

// A malformed date makes the reader answer false; what it read before stays.
TEST(AnswerReaders, MalformedDateIsAFailureNotAnException)
{
    TRetConsStatServ s{QString()};
    // The bad date, with month 13, day 45 and hour 99, stands between cStat and tMed, so the two
    // fields show how far the read got.
    s.Leitor.Arquivo = u"<retConsStatServ versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>107</cStat>"
                       "<xMotivo>ok</xMotivo><cUF>35</cUF><dhRecbto>2023-13-45T99:00:00</dhRecbto><tMed>3</tMed>"
                       "</retConsStatServ>"_qs;
    // Starts as true so that the check below can pass only if LerXml really returned false.
    bool ok = true;
    EXPECT_NO_THROW(ok = s.LerXml());
    EXPECT_FALSE(ok);
    EXPECT_EQ(s.cStat, 107);
    // Still 0 although the text says 3: the read ended at the date, before tMed was taken.
    EXPECT_EQ(s.tMed, 0);

    TRetEventoNFe e;
    // Here the bad date lies inside a nested event, and the batch status read before it must stay
    // 128.
    e.Leitor.Arquivo = u"<retEnvEvento versao=\"1.00\"><cStat>128</cStat><retEvento><infEvento><cStat>135</cStat>"
                       "<dhRegEvento>ontem</dhRegEvento></infEvento></retEvento></retEnvEvento>"_qs;
    EXPECT_NO_THROW(ok = e.LerXml());
    EXPECT_FALSE(ok);
    EXPECT_EQ(e.cStat, 128);
}

TEST(TRetConsStatServ, SuffixAndReturnFields)
{
    // The offset -03:00 in the text equals this zone's, so 03:00:00 comes back as 03:00:00; in
    // another zone the expected time would differ.
    const vnftest::TimeZone fuso("America/Sao_Paulo");   // a machine at Brasília's time
    // The suffix completes the root name the reader looks for: CTe makes it retConsStatServCTe.
    TRetConsStatServ s(u"CTe"_qs);
    s.Leitor.Arquivo = u"<retConsStatServCTe versao=\"3.00\"><tpAmb>1</tpAmb><cStat>107</cStat><tMed>2</tMed>"
                       "<dhRetorno>2023-06-11T03:00:00-03:00</dhRetorno><xObs>Volta logo</xObs></retConsStatServCTe>"_qs;
    ASSERT_TRUE(s.LerXml());
    EXPECT_EQ(Q(s.versao), "3.00");
    EXPECT_EQ(s.tpAmb, taProducao);
    EXPECT_EQ(Q(pcnAuxiliar::DateTimeTodh(s.dhRetorno)), "2023-06-11T03:00:00");
    EXPECT_EQ(Q(s.xObs), "Volta logo");
}

TEST(TRetConsReciDFe, ProtocolsOnlyForAProcessedBatch)
{
    // The receipt's own cStat is a parameter, apart from the status inside each protocol, since
    // the receipt's code decides whether protocols are read.
    const auto recibo = [](int cStat, const QString &corpo) {
        return u"<retConsReciNFe versao=\"4.00\"><tpAmb>2</tpAmb><nRec>351000109901280</nRec><cStat>"_qs +
               QString::number(cStat) + u"</cStat><xMotivo>m</xMotivo><cUF>35</cUF>"_qs + corpo +
               u"</retConsReciNFe>"_qs;
    };
    const QString dois = Protocolo(u"135210000000001"_qs, 100) + Protocolo(u"135210000000002"_qs, 302);

    TRetConsReciDFe emProcessamento(u"NFe"_qs);
    emProcessamento.Leitor.Arquivo = recibo(105, dois);
    ASSERT_TRUE(emProcessamento.LerXML());
    // Code 105 yields no items though the text holds two protocols, and the read still succeeds.
    EXPECT_EQ(emProcessamento.ProtDFe.Count(), 0);

    TRetConsReciDFe r(u"NFe"_qs);
    // Code 104 lets the protocols in, whether their own status is 100 or 302. The third has no
    // content and must still take a place in the list, so the count is 3.
    r.Leitor.Arquivo = recibo(104, dois + u"<protNFe versao=\"4.00\"></protNFe>"_qs);
    ASSERT_TRUE(r.LerXML());
    ASSERT_EQ(r.ProtDFe.Count(), 3);
    EXPECT_EQ(Q(r.ProtDFe[0].nProt), "135210000000001");
    EXPECT_EQ(Q(r.ProtDFe[0].Id), "ID135210000000001");
    EXPECT_EQ(Q(r.ProtDFe[0].XMLprotDFe), Q(Protocolo(u"135210000000001"_qs, 100)));
    EXPECT_EQ(r.ProtDFe[1].cStat, 302);
    EXPECT_EQ(Q(r.ProtDFe[1].XMLprotDFe), Q(Protocolo(u"135210000000002"_qs, 302)));
    // No infProt: only the element is kept.
    const TProtDFeCollectionItem &vazio = r.ProtDFe[2];
    EXPECT_EQ(Q(vazio.XMLprotDFe), "<protNFe versao=\"4.00\"></protNFe>");
    EXPECT_TRUE(vazio.chDFe.isEmpty() && vazio.nProt.isEmpty() && vazio.Id.isEmpty());
    EXPECT_EQ(vazio.cStat, 0);
    EXPECT_THROW(r.ProtDFe.Items(3), std::out_of_range);
}

TEST(TRetEventoNFe, RegistrationFields)
{
    TRetEventoNFe r;
    // The first event fills the optional fields; the second has just a code and a reason, to show
    // what an absent field reads as. The 15-digit idLote does not fit 32 bits.
    r.Leitor.Arquivo =
        u"<retEnvEvento versao=\"1.00\"><idLote>999999999999999</idLote><tpAmb>2</tpAmb><verAplic>AN</verAplic>"
        "<cOrgao>91</cOrgao><cStat>128</cStat><xMotivo>Lote de Evento Processado</xMotivo>"
        "<retEvento versao=\"1.00\"><infEvento Id=\"ID891210000000001\"><tpAmb>2</tpAmb><verAplic>AN</verAplic>"
        "<cOrgao>91</cOrgao><cStat>135</cStat><xMotivo>Registrado</xMotivo><chNFe>"_qs +
        kChave +
        u"</chNFe><tpEvento>210210</tpEvento><xEvento>Ciencia da Operacao</xEvento><nSeqEvento>1</nSeqEvento>"
        "<CPFDest>52998224725</CPFDest><emailDest>a@b.com</emailDest><cOrgaoAutor>35</cOrgaoAutor>"
        "<dhRegEvento>2021-06-02T09:00:05-03:00</dhRegEvento><nProt>891210000000001</nProt>"
        "<chNFePend>35210611222333000181650010000001241000001323</chNFePend>"
        "<chNFePend>35210611222333000181650010000001251000001324</chNFePend></infEvento></retEvento>"
        "<retEvento versao=\"1.00\"><infEvento><cStat>573</cStat><xMotivo>Duplicidade</xMotivo></infEvento>"
        "</retEvento></retEnvEvento>"_qs;
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.idLote, 999999999999999);
    EXPECT_EQ(r.cOrgao, 91);
    ASSERT_EQ(r.retEvento.Count(), 2);
    const TRetInfEvento &e = r.retEvento[0].RetInfEvento;
    EXPECT_EQ(Q(e.Id), "ID891210000000001");
    EXPECT_EQ(e.tpEvento, teManifDestCiencia);
    EXPECT_EQ(Q(e.xEvento), "Ciencia da Operacao");
    // An 11-digit CPF from the CPFDest element lands in CNPJDest.
    EXPECT_EQ(Q(e.CNPJDest), "52998224725");
    EXPECT_EQ(Q(e.emailDest), "a@b.com");
    // 35 differs from the event's cOrgao of 91, so confusing the two elements would show.
    EXPECT_EQ(e.cOrgaoAutor, 35);
    ASSERT_EQ(e.chNFePend.Count(), 2);
    EXPECT_EQ(Q(e.chNFePend[1].ChavePend), "35210611222333000181650010000001251000001324");
    // Inside a batch the kept text starts at infEvento, not at the retEvento around it.
    EXPECT_TRUE(e.XML.startsWith(u"<infEvento Id="_qs));
    EXPECT_EQ(r.retEvento[1].RetInfEvento.cStat, 573);
    // Empty, so nothing of the first event's Id carries over to the second.
    EXPECT_TRUE(r.retEvento[1].RetInfEvento.Id.isEmpty());

    // A lone retEvento is read as well.
    TRetEventoNFe so;
    so.Leitor.Arquivo = u"<retEvento versao=\"1.00\"><infEvento><cStat>135</cStat><nProt>1</nProt></infEvento>"
                        "</retEvento>"_qs;
    ASSERT_TRUE(so.LerXml());
    // There is no batch level here, so the event's own 135 also shows as the root status.
    EXPECT_EQ(so.cStat, 135);
    ASSERT_EQ(so.retEvento.Count(), 1);
}

// A stored correction letter without xCondUso reads the fixed conditions;
// a stored event without its answer is still read.
TEST(TRetEventoNFe, StoredEventWithoutAnswer)
{
    TRetEventoNFe r;
    // The text has no xCondUso, no retEvento and no signature, and it carries a CPF where other
    // events have a CNPJ; the checks below cover each of these cases.
    r.Leitor.Arquivo = u"<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110110"_qs + kChave +
                       u"01\"><cOrgao>35</cOrgao><CPF>52998224725</CPF><tpEvento>110110</tpEvento><detEvento "
                       "versao=\"1.00\"><descEvento>Carta de Correcao</descEvento><xCorrecao>Texto da correcao"
                       "</xCorrecao></detEvento></infEvento></evento></procEventoNFe>"_qs;
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.InfEvento.tpEvento, teCCe);
    EXPECT_EQ(Q(r.InfEvento.CNPJ), "52998224725");
    EXPECT_EQ(Q(r.InfEvento.detEvento.xCorrecao), "Texto da correcao");
    EXPECT_EQ(Q(r.InfEvento.detEvento.xCondUso()), Q(TDetEvento::CondicoesDeUsoCCe()));
    EXPECT_EQ(r.retEvento.Count(), 0);
    EXPECT_TRUE(r.signature.URI.isEmpty());
}

TEST(TRetInutNFe, RequestGroupAloneIsRead)
{
    TRetInutNFe r;
    // The text starts at infInut, with no retInutNFe around it, so versao must come from infInut
    // itself.
    r.Leitor.Arquivo = u"<infInut versao=\"4.00\"><tpAmb>2</tpAmb><cStat>102</cStat><cUF>35</cUF><ano>21</ano>"
                       "<CNPJ>11222333000181</CNPJ><mod>65</mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin>"
                       "<nProt>135210000000009</nProt></infInut>"_qs;
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.cStat, 102);
    // The element is called mod in the text and Modelo in the reader.
    EXPECT_EQ(r.Modelo, 65);
    EXPECT_EQ(r.nNFFin, 12);
    EXPECT_EQ(Q(r.versao), "4.00");
}
