/*
 * Tests the envEvento writer at two levels. The first tests compare the text, ids and alerts of
 * small batches, starting from the one cancellation that the fixture prepares and changing what
 * they are about. The parameterized test then turns that cancellation into each event kind of a
 * table, checks the detail alone against its schema, signs the batch and checks the result against
 * the batch schema. All of them rely on the fixture's fixed time offset, which is a global setting
 * and is put back after each test.
 */
#include "nfe/engine/evento_nfe.h"

#include "fiscal/validation/access_key.h"
#include "fiscal/core/local_time_offset.h"

#include "engine_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pcnConversao;
using namespace EngineTest;

namespace {

// Model 65, series 1, issuer CNPJ 11.222.333/0001-81.
const QString kChaveNota = QStringLiteral("35210611222333000181650010000001231000001322");

// Dates written with a fixed offset, whatever the machine's zone.
class EventoNFeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The zone settings are shared by the whole process, so the current ones are saved before
        // they are replaced; TearDown hands them back to whatever test runs next.
        fGuardado.Assign(TimeZoneConf());
        TTimeZoneConf conf;
        conf.SetModoDeteccao(tzManual);
        conf.SetTimeZoneStr(QStringLiteral("-03:00"));
        TimeZoneConf().Assign(conf);
        lote.idLote = 1;
        lote.Versao = QStringLiteral("1.00");
    }
    void TearDown() override { TimeZoneConf().Assign(fGuardado); }

    // One cancellation of kChaveNota, sequence 1.
    TInfEventoCollectionItem &Cancelamento()
    {
        // The list keeps the item and the reference points into it, so a test edits the event in
        // place before writing the batch.
        TInfEventoCollectionItem &item = *lote.Evento.New();
        TInfEvento &ev = item.InfEvento;
        ev.tpAmb = taHomologacao;
        ev.chNFe = kChaveNota;
        // Given with punctuation on purpose: the message must carry the bare digits
        // 11222333000181.
        ev.CNPJ = QStringLiteral("11.222.333/0001-81");
        ev.dhEvento = EncodeDateTime(2021, 6, 1, 10, 20, 30, 0);
        ev.tpEvento = teCancelamento;
        ev.nSeqEvento = 1;
        ev.detEvento.nProt = QStringLiteral("135210000000001");
        ev.detEvento.xJust = QStringLiteral("Venda registrada em duplicidade");
        return item;
    }

    // Looks for a part of the alert, since an alert line holds more than the message, such as the
    // rejected value.
    bool Alertou(const QString &mensagem) const
    {
        for (const QString &a : lote.Gerador.ListaDeAlertas)
            if (a.contains(mensagem))
                return true;
        return false;
    }

    TEventoNFe lote;

private:
    TTimeZoneConf fGuardado;
};

} // namespace

TEST_F(EventoNFeTest, CancellationIsWrittenInLayoutOrder)
{
    // No organ code is set, so the cOrgao of 35 expected below comes from the first two digits of
    // the key.
    Cancelamento();
    ASSERT_TRUE(lote.GerarXML()) << Q(lote.Gerador.ListaDeAlertas.join(u'\n'));
    const QString id = u"ID110111"_qs + kChaveNota + u"01"_qs;
    EXPECT_EQ(id.size(), 54);
    EXPECT_EQ(Q(lote.Evento[0].InfEvento.id), Q(id));
    // The whole text is compared, so a field that is moved, added or dropped fails here, as does a
    // change in the offset.
    EXPECT_EQ(Q(lote.Gerador.ArquivoFormatoXML),
              Q(u"<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>1</idLote>"
                "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento Id=\""_qs +
                id +
                u"\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>"_qs + kChaveNota +
                u"</chNFe><dhEvento>2021-06-01T10:20:30-03:00</dhEvento><tpEvento>110111</tpEvento>"
                "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
                "<descEvento>Cancelamento</descEvento><nProt>135210000000001</nProt>"
                "<xJust>Venda registrada em duplicidade</xJust></detEvento></infEvento></evento></envEvento>"_qs));
}

TEST_F(EventoNFeTest, IdOfTheEvent)
{
    TInfEventoCollectionItem &item = Cancelamento();
    // Two digits go into the Id unchanged, where a sequence of 1 is padded to 01.
    item.InfEvento.nSeqEvento = 10;
    EXPECT_TRUE(lote.GerarXML());
    EXPECT_TRUE(item.InfEvento.id.endsWith(kChaveNota + u"10"_qs)) << Q(item.InfEvento.id);

    // A key one digit short: a shorter Id, the Id alert, still written.
    item.InfEvento.nSeqEvento = 1;
    // 43 digits make the Id 2 + 6 + 43 + 2 = 53 characters and also fail the check of the key
    // itself, hence the two alerts.
    item.InfEvento.chNFe = kChaveNota.left(43);
    EXPECT_FALSE(lote.GerarXML());
    EXPECT_EQ(item.InfEvento.id.size(), 53);
    EXPECT_TRUE(Alertou(u"ID de Evento inválido"_qs));
    EXPECT_TRUE(Alertou(u"Chave de NFe inválida"_qs));
    EXPECT_TRUE(lote.Gerador.ArquivoFormatoXML.contains(u"<infEvento Id=\""_qs + item.InfEvento.id + u'"'));

    // A corrected batch succeeds on the same writer: old alerts do not linger.
    item.InfEvento.chNFe = kChaveNota;
    EXPECT_TRUE(lote.GerarXML()) << Q(lote.Gerador.ListaDeAlertas.join(u'\n'));
}

TEST_F(EventoNFeTest, AuthorDocument)
{
    // An individual's key: series 920, CPF 529.982.247-25 in the CNPJ field.
    const QString chaveCPF = FisDFeUtil::GerarChaveAcesso(35, EncodeDate(2021, 6, 1), u"00052998224725"_qs, 920, 5, 1,
                                                          12345678, 55);
    // One author case: the key and the document set on the event, and the element that must come
    // out of them.
    struct Caso {
        const char *nome;
        QString chave;
        QString cnpj;
        TpcnTpEvento tipo;
        QString esperado;  // the author element; empty: none
        // False when the check digits must raise an alert; the element is expected all the same.
        bool valido;
    };
    // In the manifestation case the zeros stay, so 00052998224725 is checked as a CNPJ and fails.
    // Twelve digits match neither form, which gives no element and no alert.
    const Caso casos[] = {
        {"from the key", kChaveNota, QString(), teCancelamento, u"<CNPJ>11222333000181</CNPJ>"_qs, true},
        {"CPF of an individual's key", chaveCPF, QString(), teCancelamento, u"<CPF>52998224725</CPF>"_qs, true},
        {"manifestation keeps the CNPJ", chaveCPF, QString(), teManifDestCiencia, u"<CNPJ>00052998224725</CNPJ>"_qs,
         false},
        {"a CPF given", kChaveNota, u"529.982.247-25"_qs, teCancelamento, u"<CPF>52998224725</CPF>"_qs, true},
        {"bad check digits", kChaveNota, u"11222333000180"_qs, teCancelamento, u"<CNPJ>11222333000180</CNPJ>"_qs, false},
        {"neither length", kChaveNota, u"123456789012"_qs, teCancelamento, QString(), true},
    };
    for (const Caso &c : casos) {
        // Each case needs a batch with a single event, or the author element of an earlier case
        // could satisfy the search.
        lote.Evento.Clear();
        TInfEvento &ev = Cancelamento().InfEvento;
        ev.chNFe = c.chave;
        ev.CNPJ = c.cnpj;
        ev.tpEvento = c.tipo;
        const bool ok = lote.GerarXML();
        const QString &xml = lote.Gerador.ArquivoFormatoXML;
        if (c.esperado.isEmpty()) {
            EXPECT_FALSE(xml.contains(u"<CNPJ>"_qs) || xml.contains(u"<CPF>"_qs)) << c.nome;
        } else {
            // The neighbouring tags are part of the search, so the author must stand exactly
            // between tpAmb and chNFe.
            EXPECT_TRUE(xml.contains(u"</tpAmb>"_qs + c.esperado + u"<chNFe>"_qs)) << c.nome << "\n" << Q(xml);
        }
        EXPECT_EQ(Alertou(u"Conteúdo inválido"_qs), !c.valido) << c.nome;
        if (c.valido && c.tipo == teCancelamento) {
            EXPECT_TRUE(ok) << c.nome << Q(lote.Gerador.ListaDeAlertas.join(u'\n'));
        }
    }
}

TEST_F(EventoNFeTest, ShortJustificationIsWrittenWithALengthAlert)
{
    // 14 characters, one below the minimum of 15.
    Cancelamento().InfEvento.detEvento.xJust = QStringLiteral("Quatorze letra");
    EXPECT_FALSE(lote.GerarXML());
    EXPECT_TRUE(lote.Gerador.ArquivoFormatoXML.contains(u"<xJust>Quatorze letra</xJust>"_qs));
    EXPECT_TRUE(Alertou(u"Tamanho menor que o mínimo permitido [Quatorze letra]"_qs))
        << Q(lote.Gerador.ListaDeAlertas.join(u'\n'));
}

TEST_F(EventoNFeTest, InterestedPartyWritesEveryPartyInOrder)
{
    TInfEvento &ev = Cancelamento().InfEvento;
    ev.tpEvento = teAtorInteressadoNFe;
    ev.detEvento.cOrgaoAutor = 35;
    ev.detEvento.verAplic = QStringLiteral("vnFiscor1");
    // A CPF between two CNPJ shows that the element is chosen party by party and that the order of
    // the list is kept.
    for (const char *doc : {"11222333000181", "52998224725", "33657677000156"})
        ev.detEvento.autXML.New()->CNPJCPF = QString::fromLatin1(doc);
    ev.detEvento.tpAutorizacao = taPermite;
    EXPECT_TRUE(lote.GerarXML()) << Q(lote.Gerador.ListaDeAlertas.join(u'\n'));
    // The protocol and justification left over from the cancellation do not appear, because this
    // event type does not read them. The searched text stops before the first accented letter of
    // the conditions of use.
    EXPECT_TRUE(lote.Gerador.ArquivoFormatoXML.contains(
        u"<autXML><CNPJ>11222333000181</CNPJ></autXML><autXML><CPF>52998224725</CPF></autXML>"
        "<autXML><CNPJ>33657677000156</CNPJ></autXML><tpAutorizacao>1</tpAutorizacao><xCondUso>O emitente"_qs))
        << Q(lote.Gerador.ArquivoFormatoXML);
}

// Each event kind the writer knows, signed here, against the authority's
// schema of its batch.
namespace {

// One row of the schema test: an event kind, the two schemas it must satisfy and the step that
// sets it up.
struct TipoEsquema {
    const char *nome;
    // The batch's schema and the schema of the detail alone.
    const char *esquema;
    const char *esquemaDetalhe;
    // Runs on an event already filled in as a cancellation, so a row sets only what differs; the
    // plain cancellation sets nothing.
    std::function<void(TInfEvento &)> preencher;
};

// GoogleTest finds this by the type's namespace and prints the row's name instead of its raw
// bytes.
void PrintTo(const TipoEsquema &t, std::ostream *os) { *os << t.nome; }

// The author fields that several kinds share. The organ code 35 also selects the offset of the
// dates in the detail.
void Autor(TDetEvento &d)
{
    d.cOrgaoAutor = 35;
    d.tpAutor = taEmpresaEmitente;
    d.verAplic = QStringLiteral("vnFiscor1.0");
}

// Each name becomes both a test name and a folder name, so it must be unique and hold only letters
// and digits.
const TipoEsquema kTiposEsquema[] = {
    {"Cancelamento", "envEventoCancNFe_v1.00.xsd", "e110111_v1.00.xsd", [](TInfEvento &) {}},
    // An issuer of the alphanumeric CNPJ, typed in lower case: the events' package takes it.
    {"CancelamentoCnpjAlfanumerico", "envEventoCancNFe_v1.00.xsd", "e110111_v1.00.xsd",
     [](TInfEvento &ev) {
         // The key on the next line carries the same CNPJ in capitals, 12ABC34501DE35, without
         // punctuation.
         ev.CNPJ = QStringLiteral("12.abc.345/01de-35");
         ev.chNFe = FisDFeUtil::GerarChaveAcesso(35, EncodeDate(2026, 7, 6), u"12ABC34501DE35"_qs, 1, 123, 1, 132, 65);
     }},
    {"CCe", "envCCe_v1.00.xsd", "e110110_v1.00.xsd",
     [](TInfEvento &ev) {
         ev.tpEvento = teCCe;
         ev.detEvento.xCorrecao = QStringLiteral("Endereço do destinatário: Rua das Flores, 10");
         // The empty string stores the standard conditions text; without this call the required
         // xCondUso would be empty.
         ev.detEvento.SetxCondUso(QString());
     }},
    {"Ciencia", "envConfRecebto_v1.00.xsd", "e210210_v1.00.xsd",
     [](TInfEvento &ev) {
         ev.tpEvento = teManifDestCiencia;
         // Replaces the 35 that would otherwise be taken from the key.
         ev.SetcOrgao(91);
     }},
    {"OperNaoRealizada", "envConfRecebto_v1.00.xsd", "e210240_v1.00.xsd",
     [](TInfEvento &ev) {
         ev.tpEvento = teManifDestOperNaoRealizada;
         ev.SetcOrgao(91);
     }},
    {"EPEC", "envEPEC_v1.00.xsd", "e110140NFe_v1.00.xsd",
     [](TInfEvento &ev) {
         // The model must be 55 here to reach the form where the state registration and all totals
         // stand inside dest; the fixture's key has model 65.
         ev.chNFe = FisDFeUtil::GerarChaveAcesso(35, EncodeDate(2021, 6, 1), u"11222333000181"_qs, 1, 124, 4, 132, 55);
         ev.tpEvento = teEPECNFe;
         ev.SetcOrgao(91);
         TDetEvento &d = ev.detEvento;
         Autor(d);
         d.dhEmi = EncodeDateTime(2021, 6, 1, 9, 0, 0, 0);
         d.tpNF = tnSaida;
         d.IE = QStringLiteral("111222333444");
         d.dest.UF = QStringLiteral("SP");
         d.dest.CNPJCPF = QStringLiteral("52998224725");
         d.vNF = Currency::FromDouble(150.5);
         d.vICMS = Currency::FromDouble(27.09);
         d.vST = Currency(0);
     }},
    {"PedProrrog", "envEvento_v1.00.xsd", "e111500_v1.00.xsd",
     [](TInfEvento &ev) {
         ev.tpEvento = tePedProrrog1;
         // Two items, with quantities 3 and 6, so that the repeated group is checked as well.
         for (int i = 1; i <= 2; ++i) {
             TitemPedidoCollectionItem &it = *ev.detEvento.itemPedido.New();
             it.numItem = i;
             it.qtdeItem = Currency(i * 3);
         }
     }},
    {"CanPedProrrog", "envEvento_v1.00.xsd", "e111502_v1.00.xsd",
     [](TInfEvento &ev) {
         ev.tpEvento = teCanPedProrrog1;
         // Built like an event Id, 2 + 6 + 44 + 2 characters, which is the exact width of 54 the
         // writer asks for.
         ev.detEvento.idPedidoCancelado = u"ID111500"_qs + kChaveNota + u"01"_qs;
     }},
    {"CancSubst", "envEventoCancSubst_v1.00.xsd", "e110112_v1.00.xsd",
     [](TInfEvento &ev) {
         ev.tpEvento = teCancSubst;
         Autor(ev.detEvento);
         // Generated rather than typed, because the writer verifies this key too; note 125 keeps
         // it apart from the event's own note 123.
         ev.detEvento.chNFeRef =
             FisDFeUtil::GerarChaveAcesso(35, EncodeDate(2021, 6, 1), u"11222333000181"_qs, 1, 125, 1, 133, 65);
     }},
    {"ComprEntrega", "envEventoEntregaNFe_v1.00.xsd", "e110130_v1.00.xsd",
     [](TInfEvento &ev) {
         ev.tpEvento = teComprEntregaNFe;
         TDetEvento &d = ev.detEvento;
         Autor(d);
         d.dhEntrega = EncodeDateTime(2021, 6, 2, 14, 0, 0, 0);
         d.nDoc = QStringLiteral("52998224725");
         d.xNome = QStringLiteral("Maria da Silva");
         d.latGPS = -23.5505;
         d.longGPS = -46.633308;
         // 28 characters, the exact length the field accepts.
         d.hashComprovante = QStringLiteral("2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
         d.dhHashComprovante = EncodeDateTime(2021, 6, 2, 14, 1, 0, 0);
     }},
    {"CancComprEntrega", "envEventoCancEntregaNFe_v1.00.xsd", "e110131_v1.00.xsd",
     [](TInfEvento &ev) {
         ev.tpEvento = teCancComprEntregaNFe;
         Autor(ev.detEvento);
         // The protocol of the cancelled event, kept different from the nProt that the fixture
         // sets.
         ev.detEvento.nProtEvento = QStringLiteral("135210000000002");
     }},
    {"AtorInteressado", "envEventoAtorInteressado_v1.00.xsd", "e110150_v1.00.xsd",
     [](TInfEvento &ev) {
         ev.tpEvento = teAtorInteressadoNFe;
         Autor(ev.detEvento);
         ev.detEvento.autXML.New()->CNPJCPF = QStringLiteral("33657677000156");
         ev.detEvento.tpAutorizacao = taPermite;
     }},
};

// Takes the prepared batch and the fixed offset from the fixture and adds one table row per run.
class EventoEsquemaTest : public EventoNFeTest, public ::testing::WithParamInterface<TipoEsquema> {};

} // namespace

TEST_P(EventoEsquemaTest, SignedBatchValidates)
{
    // One folder per test, so that tests may run side by side.
    const QString pasta = PastaTemporaria(u"evento_"_qs + QString::fromLatin1(GetParam().nome));
    QString chave, certificado;
    // An empty text means success. The test stops here on failure because the signing step needs
    // both files.
    ASSERT_EQ(Q(CriarCertificado(pasta, chave, certificado)), "");

    TInfEventoCollectionItem &item = Cancelamento();
    // Must come after Cancelamento, whose values it overrides.
    GetParam().preencher(item.InfEvento);
    // The fixed conditions text of this event has accents, and they have to reach the message.
    if (item.InfEvento.tpEvento == teAtorInteressadoNFe)
        lote.Gerador.Opcoes.RetirarAcentos = false;
    // This first run sets the event's id, which the signature reference is built from later.
    ASSERT_TRUE(lote.GerarXML()) << Q(lote.Gerador.ListaDeAlertas.join(u'\n'));

    // The detail alone, in the layout namespace, as the event service checks it.
    const QString &xml = lote.Gerador.ArquivoFormatoXML;
    // The detail has to be cut out before the second GerarXML, since xml refers to the writer's
    // own text and that run replaces it.
    const QString abertura = u"<detEvento versao=\"1.00\">"_qs;
    const qsizetype inicio = xml.indexOf(abertura);
    const qsizetype fim = xml.indexOf(u"</detEvento>"_qs);
    ASSERT_TRUE(inicio > 0 && fim > inicio);
    // Inside the batch the namespace is inherited from evento, so the piece cut out must declare
    // it itself. The 12 is the length of the closing detEvento tag, which mid has to include.
    const QString detalhe = u"<detEvento versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"_qs +
                            xml.mid(inicio + abertura.size(), fim + 12 - inicio - abertura.size());
    EXPECT_EQ(Q(Validar(detalhe, QString::fromLatin1(GetParam().esquemaDetalhe), pasta, u"detalhe.xml"_qs)), "");

    // The empty signature block, then the signer fills it in.
    item.signature.URI = u'#' + item.InfEvento.id;
    // With the URI set, this run writes the signature block too. The id comes out the same as
    // before, so the URI still matches it.
    ASSERT_TRUE(lote.GerarXML());
    Gravar(pasta + u"/lote.xml"_qs, lote.Gerador.ArquivoFormatoXML);
    // The signer works on files and signs the infEvento element; the schema check that follows
    // needs its output, hence the assertion.
    ASSERT_EQ(Q(Assinar(pasta + u"/lote.xml"_qs, pasta + u"/assinado.xml"_qs, u"infEvento"_qs, chave, certificado)), "");
    EXPECT_EQ(Q(ValidarArquivo(pasta + u"/assinado.xml"_qs, QString::fromLatin1(GetParam().esquema))), "");
}

// Names each run after its row, so that one kind can be picked with a filter, as in
// Tipos/EventoEsquemaTest.SignedBatchValidates/EPEC.
INSTANTIATE_TEST_SUITE_P(Tipos, EventoEsquemaTest, ::testing::ValuesIn(kTiposEsquema),
                         [](const auto &info) { return std::string(info.param.nome); });
