/*
 * Runs the cancellation and the status query against a simulated authority, with the message boxes
 * scripted beforehand, and judges them by what the database holds afterwards. Tests that need an
 * authorised NFC-e get one from Autorizada, then set the event code the authority will answer, or
 * damage the row, and call the road under test. Boxes must be scripted before the call that opens
 * them. Visualizar is checked because the send switches it on and has to put it back.
 */
#include "issuing/nfe_note_test_support.h"

#include "platform/ui/message_boxes.h"

#include <QFile>

using namespace Qt::StringLiterals;
using namespace IssuingTest;

namespace {

// Must match the texts fEnviaCancelamento passes to InputQuery; ExpectInput takes the label first
// and this title second, the reverse of InputQuery.
const QString kJustificativa = u"JUSTIFICATIVA DO CANCELAMENTO:"_s;
const QString kMotivo = u"Venda registrada em duplicidade"_s;
const QString kRotulo = u"Justificativa"_s;

// Adds to the common fixture an authorised sale, the count of logged cancellations and the current
// Visualizar setting.
class IssuedTest : public IssuingFixture {
public:
    // An authorised NFC-e; its NFCE_CAPA row.
    int Autorizada()
    {
        Venda v;
        v.itens = {Produto{u"1"_s, 10}};
        v.pagamentos = {{1, 10}};
        const int codigo = NovaVenda(v);
        // EXPECT and not ASSERT, since ASSERT needs a function returning void; after a failed send
        // the code is still returned.
        EXPECT_TRUE(conf().fEnviaNFCE(codigo, false, QString(), 0, QString()));
        return codigo;
    }
    int Cancelamentos()
    {
        // Counts the whole table, not one sale. NF-e cancellations are included, as they are
        // logged under the same command text.
        return int(Consulta("select count(*) as N from NFCE_LOTE where COMANDO = 'CANCELAMENTO NFCE'")
                       .FieldByName("N")
                       .AsInteger());
    }
    bool Visualizar() { return dm.FisNFCE.Configuracoes().WebServices().Visualizar; }
};

TEST_F(IssuedTest, ARegisteredCancellationMarksTheRowAndLogsOnce)
{
    // Each round cancels a new sale. For 155 the simulated reason reads like a refusal, yet the
    // row must be marked cancelled: the code decides, not the text.
    for (const int evento : {135, 155}) {
        SCOPED_TRACE(evento);
        const int codigo = Autorizada();
        sefaz.EventoCStat = evento;
        ScriptedBoxes caixas;
        caixas.ExpectInput(kRotulo, kJustificativa, kMotivo);
        // The event's own answer, not the batch's 128.
        caixas.Expect(evento == 135 ? u"135 - Evento registrado e vinculado a NF-e"_s
                                    : u"155 - Rejeicao: Evento nao registrado"_s,
                      ApplicationTitle());
        // The log keeps the row of the first round, so the second is measured as a difference.
        const int antes = Cancelamentos();
        EXPECT_TRUE(conf().fCancelaNFCE(codigo));
        EXPECT_TRUE(sefaz.Erros().empty()) << (sefaz.Erros().empty() ? std::string() : sefaz.Erros()[0]);
        EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"CANCELADA"_s);
        EXPECT_EQ(Capa(codigo, u"PROT_NF_CANC"_s).size(), 15);
        EXPECT_EQ(Consulta(QStringLiteral("select DT_ENVIO_CANC from NFCE_CAPA where CODIGO = %1").arg(codigo))
                      .FieldByName("DT_ENVIO_CANC")
                      .AsDate(),
                  QDate::currentDate());
        EXPECT_FALSE(Capa(codigo, u"HORA_ENVIO_CANC"_s).isEmpty());
        EXPECT_EQ(Cancelamentos(), antes + 1);
        EXPECT_FALSE(Visualizar());
    }
}

TEST_F(IssuedTest, ARefusedEventKeepsTheRowAndIsLogged)
{
    const int codigo = Autorizada();
    // 573 is not a registered code, but the batch itself was processed: the call returns true and
    // logs, while the row keeps its status and gets no protocol.
    sefaz.EventoCStat = 573;
    // Starting from true catches a restore that merely switches the setting off.
    dm.FisNFCE.Configuracoes().WebServices().Visualizar = true;  // restored to what it was
    ScriptedBoxes caixas;
    caixas.ExpectInput(kRotulo, kJustificativa, kMotivo);
    caixas.Expect(u"573 - Rejeicao: Evento nao registrado"_s, ApplicationTitle());
    EXPECT_TRUE(conf().fCancelaNFCE(codigo));
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"AUTORIZADA"_s);
    EXPECT_TRUE(Capa(codigo, u"PROT_NF_CANC"_s).isEmpty());
    EXPECT_EQ(Cancelamentos(), 1);
    EXPECT_TRUE(Visualizar());
}

TEST_F(IssuedTest, AnAbandonedJustificationOrAMissingKeySendsNothing)
{
    const int codigo = Autorizada();
    {
        ScriptedBoxes caixas;
        // Cancelling the box ends the call before an event is built, so no answer is shown and no
        // log row appears.
        caixas.ExpectInput(kRotulo, kJustificativa, QString(), mrCancel);
        EXPECT_FALSE(conf().fCancelaNFCE(codigo));
    }
    // With the key gone the call must stop even before asking for the justification.
    ExecSql(dm.conexFDB, QStringLiteral("update NFCE_CAPA set CHAVE_NF = '' where CODIGO = %1").arg(codigo));
    {
        ScriptedBoxes caixas;  // no box at all
        EXPECT_FALSE(conf().fCancelaNFCE(codigo));
    }
    EXPECT_EQ(Cancelamentos(), 0);
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"AUTORIZADA"_s);
}

TEST_F(IssuedTest, AnUnreachableAuthorityRaisesAndRestoresVisualizar)
{
    const int codigo = Autorizada();
    // Stopped only after the sale was authorised, which needs the authority.
    sefaz.Parar();
    ScriptedBoxes caixas;
    caixas.ExpectInput(kRotulo, kJustificativa, kMotivo);
    // The error leaves fEnviaCancelamento before anything is recorded, so no answer box is
    // scripted and neither row nor log may change; only the scope guard still runs.
    EXPECT_ANY_THROW(conf().fCancelaNFCE(codigo));
    EXPECT_FALSE(Visualizar());
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"AUTORIZADA"_s);
    EXPECT_EQ(Cancelamentos(), 0);
}

TEST_F(IssuedTest, AnNFeIsCancelledByTheKeyInItsProtocol)
{
    NotaTeste n;
    NovaNotaNFe(dm.conexFDB, n);
    ScriptedBoxes caixas;
    ASSERT_TRUE(conf().fEnviaNFe(n.numero, false, QString(), 0, QString()));
    caixas.ExpectInput(kRotulo, kJustificativa, kMotivo);
    caixas.Expect(u"135 - Evento registrado e vinculado a NF-e"_s, ApplicationTitle());
    EXPECT_TRUE(conf().fCancelaNFe(n.numero));
    const TZQuery sai = Consulta(u"select STATUS_NF, PROT_NF_CANC from ARQ_SAI where NR_NF = '000123'"_s);
    EXPECT_EQ(sai.FieldByName("STATUS_NF").AsString(), u"CANCELADA"_s);
    EXPECT_EQ(sai.FieldByName("PROT_NF_CANC").AsString().size(), 15);
    EXPECT_EQ(Cancelamentos(), 1);
    // No such note: the empty PROTO gives no key, and the call returns false without a box.
    EXPECT_FALSE(conf().fCancelaNFe(999));
}

TEST_F(IssuedTest, AQueryOfAGivenKeyRecordsTheAuthorisation)
{
    const int codigo = Autorizada();
    const QString chave = Capa(codigo, u"CHAVE_NF"_s);
    const QString protocolo = Capa(codigo, u"PROT_NF"_s);
    // Puts the row back to a sale whose answer never arrived. With CHAVE_NF emptied, the key can
    // only come from the argument, and the protocol must be the one first granted.
    ExecSql(dm.conexFDB,
            QStringLiteral("update NFCE_CAPA set CHAVE_NF = '', PROT_NF = '', STATUS_NF = 'PENDENTE' where CODIGO = %1")
                .arg(codigo));
    EXPECT_TRUE(conf().fConsultaNFCE(codigo, chave));
    EXPECT_EQ(Capa(codigo, u"CHAVE_NF"_s), chave);
    EXPECT_EQ(Capa(codigo, u"PROT_NF"_s), protocolo);
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"AUTORIZADA"_s);
    EXPECT_FALSE(Visualizar());
}

TEST_F(IssuedTest, AQueryWithoutTheFileAsksForTheStoredKey)
{
    const int codigo = Autorizada();
    // Without the XML file and with no key given, CHAVE_NF is the source left, so this reset keeps
    // it.
    ASSERT_TRUE(QFile::remove(Capa(codigo, u"CAM_XML"_s)));
    ExecSql(dm.conexFDB,
            QStringLiteral("update NFCE_CAPA set PROT_NF = '', STATUS_NF = 'PENDENTE' where CODIGO = %1").arg(codigo));
    EXPECT_TRUE(conf().fConsultaNFCE(codigo, QString()));
    EXPECT_EQ(Capa(codigo, u"STATUS_NF"_s), u"AUTORIZADA"_s);
    EXPECT_EQ(Capa(codigo, u"PROT_NF"_s).size(), 15);
    EXPECT_FALSE(Visualizar());
}

TEST_F(IssuedTest, AQueryWithoutAKeySaysSo)
{
    Venda v;
    v.itens = {Produto{u"1"_s, 10}};
    const int codigo = NovaVenda(v);
    conf();
    ScriptedBoxes caixas;
    // One box for each of the two calls below: a sale never sent has no key, and NF-e 999 has no
    // row.
    caixas.Expect(u"Chave NFE não encontrada!"_s, ApplicationTitle());
    caixas.Expect(u"Chave NFE não encontrada!"_s, ApplicationTitle());
    EXPECT_FALSE(conf().fConsultaNFCE(codigo, QString()));
    EXPECT_FALSE(conf().fConsultaNFe(999));
}

} // namespace
