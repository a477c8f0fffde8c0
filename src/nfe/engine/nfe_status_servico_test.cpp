// The service-status query against the local tax authority: the request
// it checks, the answer fields, the log text, the files of the call and the
// component's state around it.
#include "nfe/engine/nfe_status_servico.h"

#include "fiscal/util/fis_util_date.h"
#include "nfe/engine/web_services_test_support.h"
#include "testing/qstring_printer.h"

#include <QRegularExpression>

using namespace pcnConversao;
using namespace EngineTest;
using namespace Qt::Literals::StringLiterals;

namespace {

// The tests run Executar through one call of status() and read the answer through later ones, so
// StatusServico() has to return the same object each time.
class StatusServicoTest : public WebServicesTest {
protected:
    TNFeStatusServico &status() { return ws().StatusServico(); }
};

} // namespace

TEST_F(StatusServicoTest, InOperationAnswers107)
{
    QStringList log;
    std::vector<TStatusFisNFe> estados;
    // Both handlers capture locals by reference, so they are valid only while this test body runs.
    // They are set before Executar because the events fire during the call.
    fis.OnGerarLog = [&](const QString &linha, bool &) { log << linha; };
    fis.OnStatusChange = [&](TComponent *) { estados.push_back(fis.Status()); };

    ASSERT_TRUE(status().Executar()) << Linhas(sefaz.Erros());
    EXPECT_TRUE(sefaz.Erros().empty()) << Linhas(sefaz.Erros());
    EXPECT_EQ(status().cStat(), 107);
    EXPECT_EQ(status().xMotivo(), u"Servico em Operacao");
    // Msg is xMotivo, CR LF and then xObs; xObs is empty here, which leaves the bare line end.
    EXPECT_EQ(status().Msg(), u"Servico em Operacao\r\n");
    EXPECT_EQ(status().versao(), u"4.00");
    EXPECT_EQ(status().tpAmb(), taHomologacao);
    EXPECT_EQ(status().cUF(), 35);
    EXPECT_EQ(status().TMed(), 1);
    EXPECT_EQ(status().verAplic(), u"AUTORIDADE-LOCAL");

    // Layout 4.00 sends no SOAP header; the header element is back afterwards.
    ASSERT_EQ(sefaz.Chamadas().size(), 1u);
    EXPECT_EQ(Q(sefaz.Chamadas()[0].mensagem),
              "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
              "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>");
    // InicializarServico empties the header element for 4.00 and FinalizarServico puts it back, so
    // the envelope lacks a header although HeaderElement reads as before.
    EXPECT_FALSE(status().EnvelopeSoap().contains(u"Header"));
    EXPECT_EQ(status().HeaderElement(), u"nfeCabecMsg");
    EXPECT_EQ(status().Servico(), u"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");
    EXPECT_EQ(status().URL(), sefaz.UrlBase() + u"/nfce/ws/NFeStatusServico4.asmx"_s);

    // One change comes from InicializarServico with the service's own status, the other from
    // FinalizarServico with stIdle.
    EXPECT_EQ(estados, (std::vector<TStatusFisNFe>{stNFeStatusServico, stIdle}));
    EXPECT_EQ(fis.Status(), stIdle);

    // The log text of the answer, after the start line.
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[0], u"Inicio TNFeStatusServico");
    // The receipt time differs on each run, so the expected text is built from the parsed answer.
    const QString recebimento = FisUtil::FormatDateTimeBr(status().dhRecbto());
    EXPECT_EQ(log[1], u"Versão Layout: 4.00 \r\nAmbiente: 2\r\nVersão Aplicativo: AUTORIDADE-LOCAL \r\n"
                      "Status Código: 107\r\nStatus Descrição: Servico em Operacao\r\nUF: SP\r\n"
                      "Recebimento: "_s + recebimento + u"\r\nTempo Médio: 1\r\nRetorno: \r\nObservação: \r\n"_s);

    // Request and answer, message and envelope, prefixed with the local time.
    const QStringList salvos = Salvos();
    ASSERT_EQ(salvos.size(), 4) << Q(salvos.join(u' '));
    for (const QString &parte : {u"ped-sta.xml"_s, u"ped-sta-soap.xml"_s, u"sta.xml"_s, u"sta-soap.xml"_s}) {
        // The anchored 14 digits (yyyymmddhhnnss) matter: without them "sta.xml" would also match
        // the "ped-sta.xml" file.
        const QRegularExpression nome(u"^\\d{14}-"_s + QRegularExpression::escape(parte) + u'$');
        EXPECT_EQ(salvos.filter(nome).size(), 1) << Q(parte);
    }
}

TEST_F(StatusServicoTest, ParalysedServiceIsNoError)
{
    // Code 108 is a well-formed answer, so Executar returns false instead of throwing, and the
    // reason stays readable.
    sefaz.StatusCStat = 108;
    sefaz.StatusMotivo = u"Servico Paralisado Momentaneamente (curto prazo)"_s;
    sefaz.StatusObs = u"Manutencao programada"_s;
    EXPECT_FALSE(status().Executar());
    EXPECT_EQ(status().cStat(), 108);
    EXPECT_EQ(status().xMotivo(), u"Servico Paralisado Momentaneamente (curto prazo)");
    EXPECT_EQ(status().Msg(), u"Servico Paralisado Momentaneamente (curto prazo)\r\nManutencao programada");
    EXPECT_EQ(fis.Status(), stIdle);
    EXPECT_TRUE(sefaz.Erros().empty()) << Linhas(sefaz.Erros());
}

TEST_F(StatusServicoTest, AverageTimeBecomesTheReceiptWait)
{
    TWebServicesConf &c = fis.Configuracoes().WebServices();
    sefaz.TMed = 3;
    ASSERT_TRUE(status().Executar());
    // The answer's 3 seconds must not touch the setting while AjustaAguardaConsultaRet is off;
    // once it is on, they are stored as 3000 milliseconds.
    EXPECT_EQ(c.AguardarConsultaRet, 0u);

    c.AjustaAguardaConsultaRet = true;
    ASSERT_TRUE(status().Executar());
    EXPECT_EQ(c.AguardarConsultaRet, 3000u);
}

// An SVRS answer stamped about an hour ahead outside daylight-saving time is
// moved back 60 minutes; another host, or a smaller difference, is not.
TEST_F(StatusServicoTest, SvrsReceiptTimeAnHourAheadIsMovedBack)
{
    // Host fragment taken as SVRS, minutes the authority stamps ahead, and minutes expected after
    // the call. With the local host 70 becomes 70 - 60 = 10 and 40 stays; in the last row the host
    // does not match, so 70 stays.
    struct Caso {
        const char *host;
        int minutos;
        int esperado;
    } casos[] = {
        {"127.0.0.1", 70, 10},
        {"127.0.0.1", 40, 40},
        {"svrs.rs.gov.br", 70, 70},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.host) + " " + std::to_string(c.minutos));
        status().HostSVRS = QString::fromLatin1(c.host);
        sefaz.MinutosRecebimento = c.minutos;
        ASSERT_TRUE(status().Executar());
        // TDateTime counts days, so the difference times 1440 gives minutes. The 1.5 tolerance
        // absorbs the time the call itself takes.
        const double minutos = (status().dhRecbto().Value - Now().Value) * 1440.0;
        EXPECT_NEAR(minutos, c.esperado, 1.5);
    }
}

TEST_F(StatusServicoTest, UnreachableAuthorityLeavesTheComponentIdle)
{
    sefaz.Parar();
    const QString erro = ErroDe([&] { status().Executar(); });
    EXPECT_TRUE(erro.startsWith(u"WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.\r\n"))
        << Q(erro);
    EXPECT_EQ(fis.Status(), stIdle);
    // The header element must be restored after a failed call too, or the next call would start
    // from an empty one.
    EXPECT_EQ(status().HeaderElement(), u"nfeCabecMsg");
    // The request was saved; no answer file.
    EXPECT_EQ(Salvos().filter(QRegularExpression(u"^\\d{14}-sta"_s)).size(), 0);
    // Two files: the message and its envelope, both written before the send fails.
    EXPECT_EQ(Salvos().filter(QRegularExpression(u"^\\d{14}-ped-sta"_s)).size(), 2);
}
