/*
 * Drives the counter's send, contingency transmission and voiding commands against a local tax
 * authority whose answers each test sets, and checks what reached the issuing service. The fake
 * behind `fiscal` records its calls as text, answers sends from a queue and runs a hook during
 * each one. The fixture leaves one stored sale, key 1, open on the counter. A test then sets the
 * authority's answer, queues the expected boxes in the order they will appear, presses the button
 * or key, and compares the recorded calls, the rows and the emission form. The form lives in the
 * shared data module, so a send must always leave it normal again.
 */
#include "app/counter/counter_test_support.h"

#include "nfe/engine/local_authority_test_support.h"
#include "nfe/engine/nfe_status_servico.h"
#include "nfe/engine/web_services.h"
#include "testing/test_certificates.h"
#include "testing/test_paths.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTimer>

#include <tuple>

using pcnConversao::teNormal;
using pcnConversao::teOffLine;

// The counter's sends against the local tax authority, the issuing service
// a fake that records its calls.
class CounterSending : public CounterTest {
protected:
    // `sefaz` is built from the CA of `cert`, which works because members are initialised in the
    // order they are declared: `cert` has to stay above `sefaz` in the class.
    CounterSending() : cert(TestCertificados::Gerar()), sefaz(cert.caPem) {}
    void SetUp() override
    {
        // The base set-up runs first, because the data module, the counter and the database used
        // below come from it.
        CounterTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        TConfiguracoesNFe &c = dm->FisNFCE.Configuracoes();
        c.Geral().SetSSLLib(libOpenSSL);
        c.Geral().SetModeloDF(pcnConversao::moNFCe);
        c.Geral().VersaoDF = pcnConversao::ve400;      // what the issuing service's settings give
        c.Geral().SetFormaEmissao(pcnConversao::teNormal);
        c.Certificados().SetDadosPFX(cert.pfx);
        c.Certificados().SetSenha(cert.senha);
        c.Arquivos().SetPathSchemas((vnftest::SharedDir() + "/schemas/PL_009_V4"));
        c.Arquivos().PathInu = pasta.filePath("inu");
        c.Arquivos().SetPathSalvar(pasta.filePath("docs"));
        c.WebServices().SetUF(QStringLiteral("SP"));
        c.WebServices().SetAmbiente(pcnConversao::taHomologacao);
        // Five seconds is ample for a local answer; the tests about an authority out of reach set
        // their own, shorter or zero, bound.
        c.WebServices().SetTimeOut(5000);
        sefaz.Configurar(dm->FisNFCE, pasta.path(), QStringLiteral("SP"));
        // The form is noted during the send, since `btEnviaBFCEClick` puts it back to normal on
        // leaving and a later look would show only `teNormal`. A test that sets its own `aoEnviar`
        // replaces this hook and must record the form itself if it needs it.
        fiscal.aoEnviar = [this](int, bool) { formas.push_back(Forma()); };

        // A stored sale on the counter, as storing leaves it before the send.
        Produto("124", "FEIJAO 1KG", 10.00);
        Tecla(Qt::Key_F2);
        Item("124", "1");
        Exec("INSERT INTO NFCE_CAPA (DATA_NF, HORA_NF, STATUS_NF) VALUES (CURRENT_DATE, CURRENT_TIME, 'GERADA')");
        // The row just inserted is the first in the table and so has key 1, which is why the
        // expected calls read `fEnviaNFCE(1,...`. Rows added by a test start at 2.
        caixa->CodigoNota = 1;
    }
    static pcnConversao::TpcnTipoEmissao Forma()
    {
        return dmConexao->FisNFCE.Configuracoes().Geral().FormaEmissao();
    }
    // Counts the requests for one service since the fixture was built. The count is not reset
    // between the cases of a loop, so a loop has to compare it with the value taken before.
    int Chamadas(const char *servico) const
    {
        int n = 0;
        for (const auto &c : sefaz.Chamadas())
            n += c.servico == QLatin1String(servico);
        return n;
    }

    TestCertificados::Certificado cert;
    QTemporaryDir pasta{TempTemplate("sefaz")};
    EngineTest::TAutoridadeLocal sefaz;
    std::vector<pcnConversao::TpcnTipoEmissao> formas; // the emission form at each send
};

// Each test runs once per regional setting, so typed and shown numbers must not depend on one
// decimal separator.
INSTANTIATE_TEST_SUITE_P(Regional, CounterSending, CounterRegionals(), CounterRegionalName);

// The next number is 41 + 1 = 42, which series 1 has already used, so `fConfereSequencia` asks
// before sending. The number it offers is the highest of all series, hence 57 from series 2 and
// not 42.
TEST_P(CounterSending, ANumberAlreadyUsedIsConfirmedAgainstTheHighestStored)
{
    Exec("UPDATE NFCE_PARAM SET SEQUENCIA_NF = 41, SERIE_NF = '1'");
    Exec("INSERT INTO NFCE_CAPA (DATA_NF, HORA_NF, STATUS_NF, NUMERO_NF, SERIE_NF) "
         "VALUES (CURRENT_DATE, CURRENT_TIME, 'AUTORIZADA', 42, '1')");
    Exec("INSERT INTO NFCE_CAPA (DATA_NF, HORA_NF, STATUS_NF, NUMERO_NF, SERIE_NF) "
         "VALUES (CURRENT_DATE, CURRENT_TIME, 'AUTORIZADA', 57, '2')");
    struct Caso {
        const char *nome;
        // `enviar` answers the question about sending now and `caixa` closes the number box.
        // `digitado` is what stands in the box at that moment, and counts only when it is closed
        // with OK: the 99 of the cancelled case is dropped for the offered 57.
        TModalResult enviar, caixa;
        const char *digitado;
        const char *sequencia;
        bool enviado;
    } casos[] = {
        {"confirmed", mrYes, mrOk, "57", "57", true},
        {"cancelled: the offered number", mrYes, mrCancel, "99", "57", true},
        {"empty", mrYes, mrOk, "  ", "41", false},
        {"not now", mrNo, mrOk, "", "41", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A confirmed case leaves 57 behind, which would make 58 the next number. That one is
        // free, so without this reset the following case would meet no question at all.
        Exec("UPDATE NFCE_PARAM SET SEQUENCIA_NF = 41");
        fiscal.chamadas.clear();
        const int antes = Chamadas("NFeStatusServico4");
        {
            ScriptedBoxes boxes;
            boxes.Expect("Deseja enviar NFCE agora?", "Atenção", c.enviar);
            // The boxes follow the order of the check: the question first, the number only after
            // Yes, and the refusal only when the number is blank.
            if (c.enviar == mrYes)
                boxes.ExpectInput("SEQUENCIA NFCE.:", "CONFIRMAÇÃO VALOR SEQUENCIA NFCE", c.digitado, c.caixa);
            if (c.enviar == mrYes && !c.enviado)
                boxes.Expect("SEQUENCIA INVALIDA!\rREENVIE A NOTA E INFORME SEQUENCIA CORRETA", ApplicationTitle());
            caixa->btEnviaBFCEClick();
        }
        EXPECT_EQ(Valor("select SEQUENCIA_NF from NFCE_PARAM"), c.sequencia);
        EXPECT_EQ(fiscal.chamadas.size(), c.enviado ? 1 : 0) << fiscal.chamadas.join(" | ").toStdString();
        // A refused check returns before the status service is asked, so the authority must see no
        // request either, and the stored sequence stays at 41.
        EXPECT_EQ(Chamadas("NFeStatusServico4") - antes, c.enviado ? 1 : 0);
    }
}

// The status answer decides between online and contingency.
TEST_P(CounterSending, TheStatusAnswerDecidesOnlineOrContingency)
{
    // An answer of 107 means in operation whatever its wording. With another code the reason
    // decides, compared without case for a to z only: "SERVIçO EM OPERAçãO" matches "Serviço em
    // Operação", while the capital Ç and à of the next case do not, and the sale goes out in
    // contingency.
    struct Caso {
        int cStat;
        const char *motivo;
        bool contigencia;
    } casos[] = {
        {107, "Serviço em Operação", false},
        {107, "Servico em Operacao", false}, // as one authority words it
        {108, "Serviço Paralisado Momentaneamente (curto prazo)", true},
        {109, "SERVIçO EM OPERAçãO", false}, // only a to z compared without case
        {109, "SERVIÇO EM OPERAÇÃO", true},
        {109, "", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.motivo);
        sefaz.StatusCStat = c.cStat;
        sefaz.StatusMotivo = QString::fromUtf8(c.motivo);
        fiscal.chamadas.clear();
        formas.clear();
        fiscal.respostasEnvio = {false}; // the sale stays on the counter for the next case
        {
            ScriptedBoxes boxes;
            // Only contingency warns the user; an online send shows no box before the issuing
            // service is called.
            if (c.contigencia)
                boxes.Expect("NOTA SERA EMITIDA EM MODO CONTIGENCIA\rTRANSMITIR NFCE DENTRO DE 24HS", ApplicationTitle());
            caixa->btEnviaBFCEClick();
        }
        // The recorded arguments are note, contingency flag, XML path, number and key. A first
        // send has no path, number or key to pass, so they appear as empty, 0 and empty; only the
        // later transmission fills them.
        EXPECT_EQ(fiscal.chamadas,
                  QStringList{QStringLiteral("fEnviaNFCE(1,%1,,0,)").arg(c.contigencia ? "true" : "false")});
        // The form at the moment of the send must agree with the flag, and must be normal again
        // once the command has returned.
        EXPECT_EQ(formas, std::vector{c.contigencia ? teOffLine : teNormal});
        EXPECT_EQ(Forma(), teNormal);
        // A failed send skips `btLimpaNFCEClick`, which would enable this button, so a disabled
        // one shows that the sale is still open.
        EXPECT_FALSE(caixa->btGerar->isEnabled());
    }
}

// A store whose connection drops goes on selling: an authority that cannot
// be reached (nobody listening, no answer in time) is not in operation.
TEST_P(CounterSending, AnAuthorityOutOfReachSendsInOfflineContingency)
{
    // The two cases cannot be swapped: a stopped authority stays stopped, and the transmission
    // checked after the loop relies on that too.
    struct Caso {
        const char *nome;
        bool parar;
        int atrasoMs;
    } casos[] = {{"no answer in time", false, 1500}, {"nobody listening", true, 0}};
    // The delay of 1500 ms is three times this bound, so the first case ends by time-out and not
    // by a late answer.
    dm->FisNFCE.Configuracoes().WebServices().SetTimeOut(500);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        sefaz.AtrasoMs = c.atrasoMs;
        if (c.parar)
            sefaz.Parar();
        fiscal.chamadas.clear();
        formas.clear();
        fiscal.respostasEnvio = {false}; // the sale stays on the counter for the next case
        {
            ScriptedBoxes boxes;
            boxes.Expect("NOTA SERA EMITIDA EM MODO CONTIGENCIA\rTRANSMITIR NFCE DENTRO DE 24HS", ApplicationTitle());
            caixa->btEnviaBFCEClick();
        }
        // `ExecutarStatus` turns a lost connection into false instead of an error, so the sale is
        // still sent, flagged as contingency.
        EXPECT_EQ(fiscal.chamadas, QStringList{"fEnviaNFCE(1,true,,0,)"});
        EXPECT_EQ(formas, std::vector{teOffLine});
        EXPECT_EQ(Forma(), teNormal);
    }
    // The later transmission waits for the authority.
    fiscal.chamadas.clear();
    {
        // The transmission asks the status first and gives up when the authority is not reached,
        // before it reads the waiting receipts.
        ScriptedBoxes boxes;
        boxes.Expect("SERVIDOR FORA DO AR\rTENTE MAIS TARDE", ApplicationTitle());
        caixa->pTransContigencia();
    }
    EXPECT_TRUE(fiscal.chamadas.isEmpty());
}

// TimeOut=0 is the setting's default of 5,000 ms, never no bound: an
// authority that trickles its status answer a byte every half second (each
// byte passed the old check of silence) ends within it, and the sale goes
// out in contingency.
TEST_P(CounterSending, AStatusAnswerTrickledWithTimeOutZeroEndsWithinTheDefaultBound)
{
    // The time-out is set to zero before the click, and the status request alone has to use up the
    // time measured below.
    dm->FisNFCE.Configuracoes().WebServices().SetTimeOut(0);
    sefaz.Gotejar(QStringLiteral("NFeStatusServico4"), 500);
    fiscal.respostasEnvio = {false};
    QElapsedTimer relogio;
    relogio.start();
    {
        ScriptedBoxes boxes;
        boxes.Expect("NOTA SERA EMITIDA EM MODO CONTIGENCIA\rTRANSMITIR NFCE DENTRO DE 24HS", ApplicationTitle());
        caixa->btEnviaBFCEClick();
    }
    const qint64 ms = relogio.elapsed();
    // The lower limit shows that the default of 5,000 ms was waited for and the request did not
    // simply fail at once. The upper one leaves room for a slow machine while still catching a
    // wait that each new byte would extend.
    EXPECT_GE(ms, 4500);
    EXPECT_LT(ms, 8000);
    // A single request: the time-out is not followed by a second try, which would double the
    // user's wait.
    EXPECT_EQ(Chamadas("NFeStatusServico4"), 1);
    EXPECT_EQ(fiscal.chamadas, QStringList{"fEnviaNFCE(1,true,,0,)"});
    sefaz.Gotejar(QStringLiteral("NFeStatusServico4"), 0);
}

// An authority that answers with an error is reached: the send is an error
// and the sale stays.
TEST_P(CounterSending, AnAuthorityAnsweringAnHttpErrorIsAnErrorAndTheSaleStays)
{
    // With an HTTP 500 the connection itself worked, so `ExecutarStatus` raises the failure again
    // instead of returning false. The click ends in its error box before the issuing service is
    // called, and no contingency is declared.
    sefaz.StatusHttp = 500;
    // The wording after the title is not fixed here, so the boxes are answered and logged instead
    // of being scripted; the check below compares only the beginning.
    TBoxScript boxes(TBoxScript::OthersAnswered);
    caixa->btEnviaBFCEClick();
    ASSERT_EQ(boxes.Log().size(), 1);
    EXPECT_TRUE(boxes.Log()[0].startsWith(ApplicationTitle() + " | ERRO AO ENVIAR NOTA\r")) << boxes.Log()[0].toStdString();
    EXPECT_TRUE(fiscal.chamadas.isEmpty());
    EXPECT_FALSE(caixa->btGerar->isEnabled());
    EXPECT_EQ(caixa->cdsItens.RecordCount(), 1);
    EXPECT_EQ(Valor("select STATUS_NF from NFCE_CAPA where CODIGO = 1"), "GERADA");
    // The scope guard in `btEnviaBFCEClick` restores the form on the error path as well.
    EXPECT_EQ(Forma(), teNormal);
}

// The query-back depends on the key, not on the result of the send: a refused send with a key of
// 44 characters is still queried, one with 43 is not. The e-mail goes out only after a success,
// and before the query.
TEST_P(CounterSending, EmailAfterASuccessQueryBackWhenTheDocumentWasBuilt)
{
    caixa->enviaEmailAut = true;
    caixa->vVerificaXML = true;
    const QString chave = QStringLiteral("35261211222333000181650010000000421000000420");
    ASSERT_EQ(chave.size(), 44);
    struct Caso {
        bool resultado;
        QString chave;
        QStringList chamadas;
    } casos[] = {
        {false, chave, {"fEnviaNFCE(1,false,,0,)", "fConsultaNFCE(1," + chave + ")"}},
        {false, chave.left(43), {"fEnviaNFCE(1,false,,0,)"}},
        {true, chave, {"fEnviaNFCE(1,false,,0,)", "fEnviaEmail(1)", "fConsultaNFCE(1," + chave + ")"}},
    };
    for (const Caso &c : casos) {
        fiscal.chamadas.clear();
        fiscal.respostasEnvio = {c.resultado};
        // The key is set from within the send because the click clears both key fields at its
        // start; a value given beforehand would be lost.
        fiscal.aoEnviar = [&](int, bool) { caixa->vChaveEnvidada = c.chave; };
        caixa->btEnviaBFCEClick();
        // In the last case the query still names note 1 although the successful send has already
        // cleared the counter, so clearing must leave `CodigoNota` alone.
        EXPECT_EQ(fiscal.chamadas, c.chamadas);
        EXPECT_EQ(Forma(), teNormal);
    }
    EXPECT_TRUE(caixa->btGerar->isEnabled()); // the successful send ends idle
}

// Each receipt goes in a batch of its own: one that fails leaves the others
// to go, and the box names the ones left.
TEST_P(CounterSending, ContingencyTransmissionGoesPastAFailure)
{
    // These rows get the keys 2, 3 and 4 after the fixture's sale. That sale is GERADA, so the
    // transmission must not pick it up.
    for (int n : {101, 102, 103})
        Exec(QStringLiteral("INSERT INTO NFCE_CAPA (DATA_NF, HORA_NF, STATUS_NF, NUMERO_NF, CAM_XML, CHAVE_NF) VALUES "
                            "(CURRENT_DATE, CURRENT_TIME, 'CONTIGENCIA', %1, '/xml/%1.xml', 'K%1')")
                 .arg(n));
    fiscal.respostasEnvio = {true, false, true};
    // Replaces the fixture's hook, hence the form is recorded here again. The hook runs before the
    // answer leaves the queue, so `front()` is the result of the very send in progress, and only
    // an accepted receipt is marked as authorised.
    fiscal.aoEnviar = [this](int nNota, bool) {
        formas.push_back(Forma());
        if (fiscal.respostasEnvio.front())
            Exec(QStringLiteral("UPDATE NFCE_CAPA SET STATUS_NF = 'AUTORIZADA' WHERE CODIGO = %1").arg(nNota));
    };
    {
        ScriptedBoxes boxes;
        // Three receipts less one failure gives "2 DE 3"; the box names the receipt by its number,
        // 102, and not by its key, 3.
        boxes.Expect("ERRO AO ENVIAR NFCE: 102\rNOTAS TRANSMITIDAS: 2 DE 3", ApplicationTitle());
        caixa->pTransContigencia();
    }
    // The receipts go in the order of their keys, each with the path, number and access key stored
    // in its row.
    EXPECT_EQ(fiscal.chamadas, QStringList({"fEnviaNFCE(2,true,/xml/101.xml,101,K101)",
                                            "fEnviaNFCE(3,true,/xml/102.xml,102,K102)",
                                            "fEnviaNFCE(4,true,/xml/103.xml,103,K103)"}));
    EXPECT_EQ(formas, std::vector({teOffLine, teOffLine, teOffLine}));
    EXPECT_EQ(Forma(), teNormal); // the next document is built normal again
    EXPECT_EQ(Valor("select list(NUMERO_NF) from NFCE_CAPA where STATUS_NF = 'CONTIGENCIA'"), "102");

    Exec("UPDATE NFCE_CAPA SET STATUS_NF = 'AUTORIZADA'");
    fiscal.chamadas.clear();
    {
        // With no row waiting the loop collects no failure, so the success box appears without a
        // single send.
        ScriptedBoxes boxes; // none left
        boxes.Expect("NOTAS TRANSMITIDAS COM SUCESSO", ApplicationTitle());
        caixa->pTransContigencia();
    }
    EXPECT_TRUE(fiscal.chamadas.isEmpty());

    // One receipt waits again, so the empty call list below is due to the answer 108 and not to an
    // empty table.
    Exec("UPDATE NFCE_CAPA SET STATUS_NF = 'CONTIGENCIA' WHERE NUMERO_NF = 103");
    sefaz.StatusCStat = 108;
    sefaz.StatusMotivo = "Serviço Paralisado Momentaneamente (curto prazo)";
    {
        ScriptedBoxes boxes;
        boxes.Expect("SERVIDOR FORA DO AR\rTENTE MAIS TARDE", ApplicationTitle());
        caixa->pTransContigencia();
    }
    EXPECT_TRUE(fiscal.chamadas.isEmpty());
}

// "SIM" in the pending sale's box sends it again as F5 does; once it is
// authorised the next sale starts, else the counter waits with it.
TEST_P(CounterSending, APendingSaleSentAgainFromItsBoxLetsTheNextSaleStart)
{
    // F4 leaves the fixture's sale first, so that F2 below starts from an idle counter and finds
    // the row as a pending sale.
    Tecla(Qt::Key_F4);
    Exec("UPDATE NFCE_CAPA SET STATUS_NF = 'PENDENTE', NUMERO_NF = 7, SERIE_NF = '1', TOTAL = 10 WHERE CODIGO = 1");
    Exec("INSERT INTO NFCE_LOTE (DATA, HORA, NOTA, COMANDO, RETORNO) VALUES "
         "(CURRENT_DATE, CURRENT_TIME, 1, 'ENVIO NFCE', 'Rejeição: Informado NCM inexistente')");
    // The box is built from the row and the last answer in `NFCE_LOTE`: number 7 is padded to
    // 000007 and the total 10 is shown as 10,00 under each regional setting.
    const QString texto = "NFCE Anterior Pendente!\rVENDA 1 DE " + QDate::currentDate().toString("dd/MM/yyyy") +
                          ", TOTAL 10,00\rNFC-e 000007, SÉRIE 1, NÃO AUTORIZADA\rÚLTIMA RESPOSTA: Rejeição: "
                          "Informado NCM inexistente\r\rSIM: ENVIAR NOVAMENTE\rNÃO: DESCARTAR A VENDA E INUTILIZAR "
                          "O NÚMERO 000007\rCANCELAR: DECIDIR DEPOIS";
    fiscal.aoEnviar = [this](int nNota, bool) {
        if (fiscal.respostasEnvio.front())
            Exec(QStringLiteral("UPDATE NFCE_CAPA SET STATUS_NF = 'AUTORIZADA' WHERE CODIGO = %1").arg(nNota));
    };
    // The refused send has to come first: it leaves the row PENDENTE, so the second F2 meets the
    // same box. Once authorised there would be nothing left to ask.
    for (const bool autorizada : {false, true}) {
        SCOPED_TRACE(autorizada);
        fiscal.chamadas.clear();
        fiscal.respostasEnvio = {autorizada};
        {
            ScriptedBoxes boxes;
            boxes.Expect(texto, ApplicationTitle(), mrYes);
            Tecla(Qt::Key_F2);
        }
        EXPECT_EQ(fiscal.chamadas, QStringList{"fEnviaNFCE(1,false,,0,)"});
        // After a refusal the sale panel stays closed and the start button enabled; after an
        // authorisation the F2 already pressed goes on to open the next sale.
        EXPECT_EQ(caixa->pnlDadosVenda->isEnabled(), autorizada);
        EXPECT_EQ(caixa->btGerar->isEnabled(), !autorizada);
    }
    EXPECT_EQ(Foco(), caixa->edCodCliente);
}

// One tick sets `cupomContigencia`, and both rounds below ask on the strength of it: answering No
// does not silence the question for the next sale.
TEST_P(CounterSending, AfterTheFirstReminderTickEveryStoredSaleAsks)
{
    caixa->tVerificaContigencia->setInterval(5);
    caixa->tVerificaContigencia->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return caixa->cupomContigencia; }, 5000));
    caixa->tVerificaContigencia->stop();
    for (TModalResult transmitir : {mrNo, mrYes}) {
        Tecla(Qt::Key_F4);
        // No sale may be left unfinished, or F2 would stop at the box for the pending one.
        Exec("UPDATE NFCE_CAPA SET STATUS_NF = 'AUTORIZADA'");
        Tecla(Qt::Key_F2);
        Item("124", "1");
        Tecla(Qt::Key_F8);
        caixa->cbFormaPgto->hidePopup();
        caixa->cbFormaPgto->setCurrentText("01|Dinheiro");
        Digita(caixa->edVlrPgto, N("10"));
        caixa->cbFormaPgto->hidePopup();
        // The timer's slot is called directly instead of waiting for its tick, so that the paid
        // sale can be stored at once.
        caixa->tVerificaGravarTimer();
        ScriptedBoxes boxes;
        boxes.Expect("Deseja enviar NFCE agora?", "Atenção", mrNo);
        boxes.Expect("EXISTE CUPOM EM MODO CONTIGENCIA\rDESEJA TRANSMITIR TODOS AGORA?", "Atenção", transmitir);
        if (transmitir == mrYes)
            boxes.Expect("NOTAS TRANSMITIDAS COM SUCESSO", ApplicationTitle());
        Tecla(Qt::Key_F3);
    }
    // Sending was declined in both rounds and the No round transmits nothing, which leaves the one
    // status request of the Yes round.
    EXPECT_EQ(Chamadas("NFeStatusServico4"), 1); // only the transmission asked the authority
}

TEST_P(CounterSending, VoidingAsksThreeTimesAndSendsTheRange)
{
    qputenv("VNFISCOR_HOME", pasta.path().toUtf8());
    const QString titulo = QStringLiteral("WebServices Inutilização ");
    // Cancels at the first, second and third prompt in turn. Only the prompts up to the cancelled
    // one are queued, so a further prompt after Cancel would be unexpected.
    for (int cancelado = 0; cancelado < 3; ++cancelado) {
        SCOPED_TRACE(cancelado);
        ScriptedBoxes boxes;
        const char *prompts[] = {"Número Inicial", "Número Final", "Justificativa"};
        for (int i = 0; i <= cancelado; ++i)
            boxes.ExpectInput(QString::fromUtf8(prompts[i]), titulo, "10", i == cancelado ? mrCancel : mrOk);
        caixa->pacInutiNFCeClick();
    }
    EXPECT_EQ(Chamadas("NFeInutilizacao4"), 0);

    // A number left empty or not a number is refused, naming its field.
    for (const auto &[inicial, final_, campo] : {std::tuple{"", "12", "Número Inicial"},
                                                 std::tuple{"10", "x", "Número Final"}}) {
        ScriptedBoxes boxes;
        boxes.ExpectInput(QString::fromUtf8("Número Inicial"), titulo, inicial, mrOk);
        boxes.ExpectInput(QString::fromUtf8("Número Final"), titulo, final_, mrOk);
        boxes.ExpectInput("Justificativa", titulo, "Numeracao pulada por falha no sistema", mrOk);
        boxes.Expect(QString::fromUtf8("Informe um número válido em \"%1\".").arg(QString::fromUtf8(campo)),
                     ApplicationTitle());
        caixa->pacInutiNFCeClick();
    }
    EXPECT_EQ(Chamadas("NFeInutilizacao4"), 0);

    sefaz.InutMotivo = QString::fromUtf8("Inutilização de número homologado");
    TBoxScript boxes(TBoxScript::OthersAnswered);
    boxes.AnswerOthers({{mrOk, "10"}, {mrOk, "12"}, {mrOk, "Numeracao pulada por falha no sistema"}});
    caixa->pacInutiNFCeClick();
    // The variable belongs to the whole process, so it is removed before the first ASSERT that
    // could leave the test early.
    qunsetenv("VNFISCOR_HOME");
    ASSERT_EQ(Chamadas("NFeInutilizacao4"), 1) << boxes.Log().join(" | ").toStdString();
    QString pedido;
    for (const auto &c : sefaz.Chamadas())
        if (c.servico == u"NFeInutilizacao4")
            pedido = c.mensagem;
    // The request carries the year in two digits, so 2026 becomes 26.
    const QString ano = QString::number(QDate::currentDate().year() % 100);
    // Model and series are never typed: `pacInutiNFCeClick` takes them from the parameters, while
    // the range and the justification come from the three prompts.
    for (const QString &parte : QStringList{"<CNPJ>11222333000181</CNPJ>", "<ano>" + ano + "</ano>", "<mod>65</mod>",
                                 "<serie>1</serie>", "<nNFIni>10</nNFIni>", "<nNFFin>12</nNFFin>",
                                 "<xJust>Numeracao pulada por falha no sistema</xJust>"})
        EXPECT_TRUE(pedido.contains(parte)) << parte.toStdString() << "\n" << pedido.toStdString();
    // Three prompts and the box with the answer make four entries.
    ASSERT_EQ(boxes.Log().size(), 4) << boxes.Log().join(" | ").toStdString();
    EXPECT_EQ(boxes.Log()[0], "input " + titulo + " | Número Inicial");  // an input box
    EXPECT_EQ(boxes.Log()[2], "input " + titulo + " | Justificativa");
    // The answer as its code and reason, no XML.
    EXPECT_TRUE(boxes.Log()[3].endsWith(QString::fromUtf8("102 - Inutilização de número homologado")))
        << boxes.Log()[3].toStdString();
    EXPECT_FALSE(boxes.Log()[3].contains(u'<')) << boxes.Log()[3].toStdString();
}
