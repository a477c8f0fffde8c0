/*
 * Checks the steps of a call without a network: the service defined here runs the real chain,
 * while canned back-ends record what would be sent and hand back a prepared answer. A test changes
 * the service's public texts or the component's configuration and hooks, calls Executar, and then
 * looks at the recorded request, the saved files, the log and the counters. CannedExchange holds
 * static state, so SetUp gives it a fresh answer before each test. The counters show how far a
 * call got, which tells a failure before the send from one after it.
 */
#include "dfe/web_service.h"

#include "dfe/dfe_test_support.h"
#include "dfe/fis_dfe.h"
#include "dfe/web_service_test_support.h"
#include "fiscal/core/date_format.h"
#include "fiscal/xml/dfe_exception.h"
#include "fiscal/util/fis_util_search.h"
#include "fiscal/core/local_time_offset.h"
#include "fiscal/xml/xml_writer.h"
#include "testing/file_bytes.h"
#include "testing/qstring_printer.h"
#include "testing/error_of.h"
#include "testing/test_paths.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace dfetest;

// A status query of layout 4.00 in the form the NF-e services give it:
// address, namespace and action set, no SOAP header, answer read from the
// result element.
class TServicoStatusTeste : public TDFeWebService {
public:
    explicit TServicoStatusTeste(TFisDFe *AOwner) : TDFeWebService(AOwner) {}

    QString url = QStringLiteral("https://homologacao.nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx");
    QString servico = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");
    QString acao = servico + QStringLiteral("/nfeStatusServicoNF");
    QString dados = QStringLiteral("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                   "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>");
    // True gives an envelope without Header; false brings in the state code and version elements.
    bool semCabecalho = true;
    bool falharDados = false;
    // Counts entries into TratarResposta: 0 means the call failed before the answer was read.
    int tratadas = 0;
    // Counts FinalizarServico: 0 means that initialisation failed, 1 that one call got past it.
    int finalizadas = 0;

    using TDFeWebService::AssinarXML;

protected:
    void InicializarServico() override
    {
        TDFeWebService::InicializarServico();
        if (semCabecalho)
            FPHeaderElement.clear();
    }
    void DefinirURL() override { FPURL = url; }
    void DefinirServicoEAction() override
    {
        FPServico = servico;
        FPSoapAction = acao;
    }
    void DefinirDadosMsg() override
    {
        // Fails in a step outside Executar's try, to show that such an error keeps its text.
        if (falharDados)
            throw EFisDFeException(QStringLiteral("mensagem inválida"));
        FPDadosMsg = dados;
        FPArqEnv = QStringLiteral("ped-sta");
    }
    QString GerarVersaoDadosSoap() override { return QStringLiteral("<versaoDados>3.10</versaoDados>"); }
    bool TratarResposta() override
    {
        // Counted first, so the entry shows even when VerificarSemResposta raises.
        ++tratadas;
        // Tries several result element names; when none is found the text is empty and
        // VerificarSemResposta raises.
        FPRetWS = FisUtil::SeparaDadosArray({QStringLiteral("nfeStatusServicoNF2Result"),
                                             QStringLiteral("NfeStatusServicoNFResult"),
                                             QStringLiteral("nfeResultMsg")},
                                            FPRetornoWS);
        VerificarSemResposta();
        // Set only after an answer was found, so a failed first call has no name for answer files.
        FPArqResp = QStringLiteral("sta");
        FPMsg = QStringLiteral("lido");
        return FPRetWS.contains(QLatin1String("<cStat>107</cStat>"));
    }
    void FinalizarServico() override { ++finalizadas; }
};

namespace {

// The expected envelope is written out in full rather than built from the service's fields, so a
// change in either shows up as a difference.
const QString kEnvelopeStatus400 = QStringLiteral(
    "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
    "<soap12:Body><nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
    "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
    "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>"
    "</nfeDadosMsg></soap12:Body></soap12:Envelope>");

// EnvelopeSoap and DadosMsg do not hold this declaration; it appears in the sent bytes and in the
// files.
const QByteArray kDecl("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

using vnftest::FileBytes;

class WebServiceCall : public ::testing::Test {
protected:
    void SetUp() override
    {
        dfe.Configuracoes().Geral().SetSSLHttpLib(httpWinHttp);
        dfe.SSL().UseCertificateHTTP = false;
        dfe.Configuracoes().WebServices().SetUF(QStringLiteral("SP"));
        // One folder per test, named after it and emptied first, so files of an earlier run are
        // not counted. The final slash lets tests append a file name.
        pasta = (vnftest::TestTmp() + "/web_service/") +
                QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) + u'/';
        QDir(pasta).removeRecursively();
        QDir().mkpath(pasta);
        dfe.Configuracoes().Arquivos().SetPathSalvar(pasta);
        dfe.OnGerarLog = [this](const QString &linha, bool &tratado) {
            log << linha;
            // Takes over errors only when a test asks for it; other lines, such as "Inicio", are
            // recorded and left untaken.
            tratado = tratarErros && linha.startsWith(QLatin1String("ERRO: "));
        };
        CannedExchange::Answer = ReadSefazSample(QStringLiteral("sped-nfe__retConsStatServ.xml"));
        ASSERT_FALSE(CannedExchange::Answer.isEmpty());
    }

    QStringList Arquivos() const { return QDir(pasta).entryList(QDir::Files, QDir::Name); }

    static constexpr auto ErrorOf = vnftest::ErrorOf<EFisDFeException>;

    // Declared before dfe, so it is built first and destroyed last; servico follows dfe because it
    // takes its address.
    CannedBackends canned;
    TFisDFe dfe{nullptr};
    TServicoStatusTeste servico{&dfe};
    QString pasta;
    QStringList log;
    bool tratarErros = false;
};

} // namespace

TEST_F(WebServiceCall, DefaultsAfterConstruction)
{
    TDFeWebService ws(&dfe);
    EXPECT_EQ(ws.SoapVersion(), u"soap12");
    EXPECT_EQ(ws.HeaderElement(), u"nfeCabecMsg");
    EXPECT_EQ(ws.BodyElement(), u"nfeDadosMsg");
    EXPECT_EQ(ws.SoapEnvelopeAtributtes(),
              u"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"");
    EXPECT_TRUE(ws.URL().isEmpty() && ws.Servico().isEmpty() && ws.SoapAction().isEmpty() &&
                ws.MimeType().isEmpty() && ws.ArqEnv().isEmpty() && ws.ArqResp().isEmpty());
    EXPECT_EQ(ws.ClassName(), u"TDFeWebService");
    EXPECT_EQ(servico.ClassName(), u"TServicoStatusTeste");
}

TEST_F(WebServiceCall, StatusRequestOfLayout400IsSentInTheExactEnvelope)
{
    EXPECT_TRUE(servico.Executar());
    EXPECT_EQ(servico.EnvelopeSoap(), kEnvelopeStatus400);
    // The bytes on the wire: the UTF-8 declaration, then the envelope.
    EXPECT_EQ(CannedExchange::Request, kDecl + kEnvelopeStatus400.toUtf8());
    EXPECT_EQ(CannedExchange::URL, servico.url);
    EXPECT_EQ(CannedExchange::SoapAction,
              u"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF");
    // The service left its MIME type empty, so this value was filled in further down the send.
    EXPECT_EQ(CannedExchange::MimeType, u"application/soap+xml; charset=utf-8");
    // One character per received byte, so toLatin1 gives the bytes back unchanged.
    EXPECT_EQ(servico.RetornoWS().toLatin1(), CannedExchange::Answer);
    EXPECT_TRUE(servico.RetWS().startsWith(QLatin1String("<retConsStatServ versao=\"3.10\"")));
    EXPECT_EQ(servico.Msg(), u"lido");
    EXPECT_EQ(servico.finalizadas, 1);
    EXPECT_EQ(log.value(0), u"Inicio TServicoStatusTeste");
}

TEST_F(WebServiceCall, HeaderHoldsStateCodeBeforeVersion)
{
    servico.semCabecalho = false;
    servico.Executar();
    EXPECT_TRUE(servico.EnvelopeSoap().contains(
        u"<soap12:Header><nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
        "<cUF>35</cUF><versaoDados>3.10</versaoDados></nfeCabecMsg></soap12:Header><soap12:Body>"))
        << servico.EnvelopeSoap().toStdString();
}

TEST_F(WebServiceCall, SavesRequestAndAnswerFilesByPrefixAndPartName)
{
    dfe.Configuracoes().Geral().Salvar = true;
    dfe.Configuracoes().WebServices().Salvar = true;
    // Times taken on both sides of the call bound the prefix; fixed-width digits compare as text
    // in time order.
    const QString antes = FormatDateTime(QStringLiteral("yyyymmddhhnnss"), Now());
    servico.Executar();
    const QString depois = FormatDateTime(QStringLiteral("yyyymmddhhnnss"), Now());

    const QStringList arquivos = Arquivos();
    ASSERT_EQ(arquivos.size(), 4) << arquivos.join(u' ').toStdString();
    // "yyyymmddhhnnss" + "-" + part name + ".xml" / "-soap.xml"
    QStringList partes;
    for (const QString &nome : arquivos) {
        // Fourteen digits, then the dash at index 14, so the part name starts at 15.
        const QString prefixo = nome.left(14);
        EXPECT_GE(prefixo, antes);
        EXPECT_LE(prefixo, depois);
        EXPECT_EQ(nome.at(14), u'-');
        partes << nome.mid(15);
    }
    // Sorted without the prefix, because the request and answer files may fall into different
    // seconds. A dash sorts before a dot, so ped-sta-soap.xml precedes ped-sta.xml.
    partes.sort();
    EXPECT_EQ(partes, QStringList({"ped-sta-soap.xml", "ped-sta.xml", "sta-soap.xml", "sta.xml"}));

    auto file = [&](const QString &parte) {
        for (const QString &nome : arquivos)
            if (nome.mid(15) == parte)
                return FileBytes(pasta + nome);
        return QByteArray();
    };
    EXPECT_EQ(file("ped-sta.xml"), kDecl + servico.dados.toUtf8());
    EXPECT_EQ(file("ped-sta-soap.xml"), kDecl + kEnvelopeStatus400.toUtf8());
    // RetWS is a fragment without declaration, so one is put in front; its characters are bytes
    // already, hence toLatin1.
    EXPECT_EQ(file("sta.xml"), kDecl + servico.RetWS().toLatin1());
    // The answer as received (it declares its own encoding).
    EXPECT_EQ(file("sta-soap.xml"), CannedExchange::Answer);
}

TEST_F(WebServiceCall, OnlyEnvelopesAreSavedWithGeneralSaveOff)
{
    // The two switches are independent: Geral.Salvar covers the bare message and result,
    // WebServices.Salvar the envelopes.
    dfe.Configuracoes().Geral().Salvar = false;
    dfe.Configuracoes().WebServices().Salvar = true;
    servico.Executar();
    const QStringList arquivos = Arquivos();
    ASSERT_EQ(arquivos.size(), 2);
    for (const QString &nome : arquivos)
        EXPECT_TRUE(nome.endsWith(QLatin1String("-soap.xml"))) << nome.toStdString();
}

TEST_F(WebServiceCall, ExpiredCertificateFailsBeforeAnyTraffic)
{
    dfe.Configuracoes().Geral().SetSSLCryptLib(cryWinCrypt);
    // Non-empty PFX data marks a certificate as configured, which the date check requires; the
    // canned back-end supplies the date from DatedCrypt.
    dfe.Configuracoes().Certificados().SetDadosPFX("pfx");
    DatedCrypt::Vencimento = EncodeDate(2020, 1, 15);
    dfe.Configuracoes().Geral().Salvar = true;
    dfe.Configuracoes().WebServices().Salvar = true;

    EXPECT_EQ(ErrorOf([&] { servico.Executar(); }),
              u"\r\nData de Validade do Certificado já expirou: 15/01/2020");
    EXPECT_EQ(CannedExchange::Calls, 0);
    EXPECT_EQ(servico.tratadas, 0);
    // The guard was set before the failing step, so the finalisation still ran.
    EXPECT_EQ(servico.finalizadas, 1);
    // SalvarEnvio has already run when the check fails, so request files may exist but answer
    // files may not.
    for (const QString &nome : Arquivos())
        EXPECT_TRUE(nome.contains(QLatin1String("ped-sta"))) << "answer file written: " << nome.toStdString();

    // The check is off: the same certificate is sent with.
    dfe.Configuracoes().Certificados().VerificarValidade = false;
    EXPECT_TRUE(servico.Executar());
    EXPECT_EQ(CannedExchange::Calls, 1);
}

TEST_F(WebServiceCall, ValidCertificateIsSentWith)
{
    dfe.Configuracoes().Geral().SetSSLCryptLib(cryWinCrypt);
    dfe.Configuracoes().Certificados().SetDadosPFX("pfx");
    DatedCrypt::Vencimento = TDateTime{Now().Value + 30};
    EXPECT_TRUE(servico.Executar());
    EXPECT_EQ(CannedExchange::Calls, 1);
}

TEST_F(WebServiceCall, ActionStarMeansNoSoapAction)
{
    // The star passes the check for a missing action and is then cleared, unlike an empty action,
    // which fails.
    servico.acao = QStringLiteral("*");
    servico.Executar();
    EXPECT_EQ(CannedExchange::Calls, 1);
    EXPECT_TRUE(CannedExchange::SoapAction.isEmpty());
    EXPECT_TRUE(servico.SoapAction().isEmpty());
}

TEST_F(WebServiceCall, FailedSendSkipsAnswerLogAndFiles)
{
    dfe.Configuracoes().Geral().Salvar = true;
    dfe.Configuracoes().WebServices().Salvar = true;
    CannedExchange::Status = 500;
    CannedExchange::Answer = "<fault/>";
    const QString erro = ErrorOf([&] { servico.Executar(); });
    EXPECT_TRUE(erro.startsWith(QStringLiteral("\r\nErro Interno: 0\r\nErro HTTP: 500\r\nURL: ") + servico.url)) << erro.toStdString();
    EXPECT_EQ(servico.tratadas, 0);
    EXPECT_EQ(servico.finalizadas, 1);
    EXPECT_EQ(Arquivos().size(), 2);  // the request files only
    EXPECT_EQ(log.size(), 2);         // "Inicio ..." and the error, no answer log
    EXPECT_TRUE(log.value(1).startsWith(u"ERRO: \r\nErro Interno"));
}

TEST_F(WebServiceCall, HandledFailureReturnsFalse)
{
    // The hook takes the error, so GerarException returns and Executar reports false instead of
    // raising.
    tratarErros = true;
    CannedExchange::Status = 503;
    EXPECT_FALSE(servico.Executar());
    EXPECT_EQ(servico.finalizadas, 1);
}

TEST_F(WebServiceCall, AnswerWithoutResultElement)
{
    CannedExchange::Answer = "<soap:Envelope><soap:Body><outro/></soap:Body></soap:Envelope>";
    EXPECT_EQ(ErrorOf([&] { servico.Executar(); }),
              u"\r\nErro ao obter resposta do webservice.\r\n"
              "<soap:Envelope><soap:Body><outro/></soap:Body></soap:Envelope>");
    EXPECT_EQ(servico.tratadas, 1);
}

TEST_F(WebServiceCall, InitialisationFailuresReachTheCallerWithoutFinalisation)
{
    // Each value is restored before the next is emptied, because the checks stop at the first one
    // missing. These texts have no leading line break: they are raised before Executar's try.
    servico.url.clear();
    EXPECT_EQ(ErrorOf([&] { servico.Executar(); }), u"URL não definida para: TServicoStatusTeste");
    servico.url = QStringLiteral("https://x/ws");
    servico.servico.clear();
    EXPECT_EQ(ErrorOf([&] { servico.Executar(); }), u"Servico não definido para: TServicoStatusTeste");
    servico.servico = QStringLiteral("urn:s");
    servico.acao.clear();
    EXPECT_EQ(ErrorOf([&] { servico.Executar(); }), u"SoapAction não definido para: TServicoStatusTeste");
    // The guard is set after initialisation, so nothing was finalised.
    EXPECT_EQ(servico.finalizadas, 0);
    EXPECT_EQ(CannedExchange::Calls, 0);

    TDFeWebService base(&dfe);
    EXPECT_EQ(ErrorOf([&] { base.Executar(); }), u"DefinirURL não implementado para: TDFeWebService");
}

TEST_F(WebServiceCall, MessageFailureFinalisesAndPassesUnchanged)
{
    servico.falharDados = true;
    // Outside Executar's try no line break or second text is added, but the guard is already in
    // place and finalises.
    EXPECT_EQ(ErrorOf([&] { servico.Executar(); }), u"mensagem inválida");
    EXPECT_EQ(servico.finalizadas, 1);
    EXPECT_EQ(CannedExchange::Calls, 0);
}

TEST_F(WebServiceCall, TransmitHookReplacesTheSendAndErrorHookMayRetry)
{
    int transmissoes = 0;
    dfe.OnTransmit = [&](const QByteArray &envio, const QString &url, const QString &acao, const QString &,
                         QByteArray &resposta, int &http, int &interno) {
        ++transmissoes;
        EXPECT_TRUE(envio.startsWith(kDecl));
        EXPECT_EQ(url, servico.url);
        EXPECT_EQ(acao, servico.acao);
        // HTTP 200 with a nonzero internal code is still a failure: round 1 gives 12 and throws,
        // the hook asks for a retry, round 2 gives 0 and succeeds. That makes 2 transmissions and
        // 1 failure.
        http = 200;
        interno = transmissoes == 1 ? 12 : 0;
        resposta = CannedExchange::Answer;
    };
    int falhas = 0;
    dfe.OnTransmitError = [&](int, int interno, const QString &, const QByteArray &, const QString &,
                              bool &retentar, bool &) {
        ++falhas;
        EXPECT_EQ(interno, 12);
        retentar = true;
    };
    EXPECT_TRUE(servico.Executar());
    EXPECT_EQ(transmissoes, 2);
    EXPECT_EQ(falhas, 1);
    EXPECT_EQ(CannedExchange::Calls, 0);

    // Without the error hook the internal code is the error.
    dfe.OnTransmitError = nullptr;
    // Back to 0 so that the next call is again the first and returns 12.
    transmissoes = 0;
    EXPECT_EQ(ErrorOf([&] { servico.Executar(); }), u"\r\nErro ao Transmitir");
}

TEST_F(WebServiceCall, ErrorHookMayTakeOverTheFailure)
{
    CannedExchange::Status = 500;
    dfe.OnTransmitError = [](int http, int, const QString &, const QByteArray &, const QString &, bool &,
                             bool &tratado) {
        // The code arrives although Enviar threw, because a guard reads it on the way out.
        EXPECT_EQ(http, 500);
        tratado = true;
    };
    // The send "ends normally" with no answer: the answer step finds none.
    EXPECT_EQ(ErrorOf([&] { servico.Executar(); }), u"\r\nErro ao obter resposta do webservice.");
    EXPECT_EQ(servico.tratadas, 1);
}

TEST_F(WebServiceCall, SignedMessageGoesIntoDadosMsg)
{
    // With no signing back-end the call fails, and the given text goes before the cause.
    dfe.Configuracoes().Geral().SetSSLXmlSignLib(xsNone);
    const QString erro = ErrorOf([&] { servico.AssinarXML(QStringLiteral("<a/>"), "a", "b", "Falha ao assinar"); });
    EXPECT_TRUE(erro.startsWith(u"Falha ao assinar\r\n")) << erro.toStdString();

    ScopedBackend signer(ScopedBackend::Signer, QStringLiteral("TDFeSSLXmlSignMsXml"));
    dfe.Configuracoes().Geral().SetSSLXmlSignLib(xsMsXml);
    // ç is two bytes in UTF-8, C3 A7, so it takes two characters in DadosMsg.
    servico.AssinarXML(QStringLiteral("<evento>ç</evento>"), "evento", "infEvento", QString());
    // The text goes to the signer as UTF-8; the result stays one byte a character.
    EXPECT_EQ(servico.DadosMsg().toLatin1(), QByteArray("<evento>\xC3\xA7</evento><Signature/>"));
}

TEST_F(WebServiceCall, WriterOptionsAndTimeZoneComeFromTheConfiguration)
{
    TGeralConf &geral = dfe.Configuracoes().Geral();
    geral.RetirarAcentos = false;
    geral.RetirarEspacos = false;
    geral.IdentarXML = true;
    geral.SetFormatoAlerta(QStringLiteral("%TAG%: %MSG%"));
    dfe.Configuracoes().WebServices().QuebradeLinha = QStringLiteral(";");
    dfe.Configuracoes().WebServices().TimeZoneConf.SetModoDeteccao(pcnConversao::tzManual);
    dfe.Configuracoes().WebServices().TimeZoneConf.SetTimeZoneStr(QStringLiteral("-05:00"));

    pcnGerador::TGeradorOpcoes opcoes;
    servico.AjustarOpcoes(opcoes);
    EXPECT_EQ(opcoes.FormatoAlerta, u"%TAG%: %MSG%");
    EXPECT_FALSE(opcoes.RetirarAcentos);
    EXPECT_FALSE(opcoes.RetirarEspacos);
    EXPECT_TRUE(opcoes.IdentarXML);
    EXPECT_EQ(opcoes.QuebraLinha, u";");
    EXPECT_EQ(pcnConversao::TimeZoneConf().TimeZoneStr(), u"-05:00");
    // The zone belongs to the whole process; without this reset later tests would run with -05:00.
    pcnConversao::TimeZoneConf().Assign(pcnConversao::TTimeZoneConf());
}

TEST_F(WebServiceCall, LogIsShownOnlyWhenVisualizarIsOn)
{
    QStringList vistos;
    TDFeWebService::ExibirMensagem = [&](const QString &m) { vistos << m; };
    // The callback is static and holds a reference to vistos, so it is removed before vistos goes
    // out of scope, also when the test ends early.
    struct Restore {
        ~Restore() { TDFeWebService::ExibirMensagem = nullptr; }
    } restore;
    class ComLog : public TServicoStatusTeste {
    public:
        using TServicoStatusTeste::TServicoStatusTeste;
        QString GerarMsgLog() override { return QStringLiteral("Status Código: 107"); }
    } comLog(&dfe);
    // Visualizar is still off here, so the text reaches the log hook only.
    comLog.Executar();
    EXPECT_TRUE(vistos.isEmpty());
    dfe.Configuracoes().WebServices().Visualizar = true;
    comLog.Executar();
    // "Inicio" is logged with Exibir false and so stays hidden; only the answer log is shown.
    EXPECT_EQ(vistos, QStringList{"Status Código: 107"});
}
