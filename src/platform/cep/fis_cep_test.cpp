#include "platform/cep/cep_settings.h"
#include "platform/cep/fis_cep.h"
#include "fiscal/net/request_bounds.h"

#include "platform/protect/protected_value.h"
#include "testing/https_test_server.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>

namespace {

// One server for the program: /cep/<digits> answers the addresses kept for
// those digits, any other path a 500; it records the last request's headers.
class CEPServer {
public:
    static CEPServer &Get()
    {
        static CEPServer s;
        return s;
    }
    std::string Url() const { return server.BaseUrl() + "/cep/{CEP}"; }
    std::vector<std::string> LastHeaders()
    {
        std::lock_guard l(mutex);
        return headers;
    }
    HttpsTestServer server{[this](const HttpsTestServer::Request &r) {
        {
            std::lock_guard l(mutex);
            headers = r.headers;
        }
        if (r.path == "/cep/01310100")
            return HttpsTestServer::Response{
                200, {"Content-Type: application/json"},
                R"({"enderecos": [{"CEP": "01310-100", "Tipo_Logradouro": "AVENIDA", "Logradouro": "PAULISTA",
                   "Complemento": "ATÉ 610", "Bairro": "BELA VISTA", "Municipio": "São Paulo", "UF": "sp"}]})"};
        if (r.path == "/cep/11111111")   // ten megabytes of addresses that never end
            return HttpsTestServer::Response{200, {"Content-Type: application/json"},
                                             R"({"enderecos": [)" + std::string(10 << 20, ' ')};
        return HttpsTestServer::Response{500, {}, "falhou"};
    }};
    std::mutex mutex;
    std::vector<std::string> headers;
};

std::unique_ptr<TFisCEP> NovaConsulta()
{
    auto cep = std::make_unique<TFisCEP>();
    cep->SetWebService(wsCorreios);
    cep->SetURL(QString::fromStdString(CEPServer::Get().Url()));
    cep->SetArquivoCA(QString::fromStdString(CEPServer::Get().server.CaFile()));
    cep->SetChaveAcesso(QStringLiteral("chave-de-teste-31-caracteres-00"));
    cep->SetTimeOut(10000);
    return cep;
}

} // namespace

TEST(FisCEP, LooksTheDigitsUpWithTheKeyInTheHeaderAndRaisesTheEvent)
{
    auto cep = NovaConsulta();
    int eventos = 0;
    cep->SetOnBuscaEfetuada([&] { ++eventos; });
    CEPServer::Get().server.ClearPaths();
    ASSERT_EQ(cep->BuscarPorCEP(QStringLiteral("01310-100")), 1);
    EXPECT_EQ(eventos, 1);
    EXPECT_EQ(CEPServer::Get().server.Paths(), std::vector<std::string>{"/cep/01310100"});
    const auto h = CEPServer::Get().LastHeaders();
    EXPECT_NE(std::find(h.begin(), h.end(), "Authorization: Bearer chave-de-teste-31-caracteres-00"), h.end());
    const TFisCEPEndereco &e = cep->Enderecos().at(0);
    EXPECT_EQ(e.Tipo_Logradouro, "AVENIDA");
    EXPECT_EQ(e.Logradouro, "PAULISTA");
    EXPECT_EQ(e.Complemento, u"ATÉ 610");
    EXPECT_EQ(e.Bairro, "BELA VISTA");
    EXPECT_EQ(e.Municipio, u"São Paulo");
    EXPECT_EQ(e.UF, "sp");
}

// A code that is not eight digits, or no service chosen, sends nothing.
TEST(FisCEP, RefusesWithoutSendingWhatCannotBeLookedUp)
{
    CEPServer::Get().server.ClearPaths();
    for (const char *codigo : {"", "     -   ", "0131010", "013101000", "0131a100", "123  -   "}) {
        auto cep = NovaConsulta();
        EXPECT_THROW(cep->BuscarPorCEP(QString::fromLatin1(codigo)), EFisCEPException) << codigo;
    }
    auto semServico = NovaConsulta();
    semServico->SetWebService(wsNenhum);
    EXPECT_THROW(semServico->BuscarPorCEP(QStringLiteral("01310100")), EFisCEPException);
    auto semEndereco = NovaConsulta();
    semEndereco->SetURL(QString());
    EXPECT_THROW(semEndereco->BuscarPorCEP(QStringLiteral("01310100")), EFisCEPException);
    EXPECT_TRUE(CEPServer::Get().server.Paths().empty());
}

// The error names the address asked, never the key.
TEST(FisCEP, AnErrorStatusRaisesWithoutTheKey)
{
    auto cep = NovaConsulta();
    int eventos = 0;
    cep->SetOnBuscaEfetuada([&] { ++eventos; });
    try {
        cep->BuscarPorCEP(QStringLiteral("99999999"));
        FAIL() << "no error for 500";
    } catch (const EFisCEPException &e) {
        EXPECT_TRUE(e.Message().contains("500")) << e.what();
        EXPECT_TRUE(e.Message().contains("/cep/99999999")) << e.what();
        EXPECT_FALSE(e.Message().contains("chave-de-teste")) << e.what();
    }
    EXPECT_EQ(eventos, 0);
    EXPECT_TRUE(cep->Enderecos().empty());
}

// Guards the key and the memory: an http address sent the key in the clear,
// and the answer was read whole, however long.
TEST(FisCEP, OnlyHttpsIsUsedAndTheAnswerIsReadUpToItsBound)
{
    CEPServer::Get().server.ClearPaths();
    for (const QString &url : {QStringLiteral("http://127.0.0.1:%1/cep/{CEP}"), QStringLiteral("HTTP://x/{CEP}"),
                               QStringLiteral("ftp://127.0.0.1:%1/{CEP}"), QStringLiteral("127.0.0.1:%1/cep/{CEP}")}) {
        auto cep = NovaConsulta();
        cep->SetURL(url.contains(u'%') ? url.arg(CEPServer::Get().server.Port()) : url);
        try {
            cep->BuscarPorCEP(QStringLiteral("01310100"));
            ADD_FAILURE() << Q(url);
        } catch (const EFisCEPException &e) {
            EXPECT_EQ(e.Message(), "O endereço do serviço de CEP (chave URL da seção CEP) deve começar com https://: "
                                   "a chave de acesso não é enviada sem criptografia");
        }
    }
    EXPECT_TRUE(CEPServer::Get().server.Paths().empty());

    auto cep = NovaConsulta();
    try {
        cep->BuscarPorCEP(QStringLiteral("11111111"));
        ADD_FAILURE() << "ten megabytes read";
    } catch (const EFisCEPException &e) {
        EXPECT_TRUE(e.Message().startsWith("Resposta maior que 65536 bytes ao acessar https://")) << e.what();
    }
    EXPECT_LE(cep->RespHTTP().size(), kMaxRespostaCEP);
    EXPECT_TRUE(cep->Enderecos().empty());
}

// Against a service that trickles its answer (one byte every half second), a
// lookup whose time-out is 0 ends within the default bound, saying so.
TEST(FisCEP, ATrickledAnswerEndsWithinTheDefaultBoundWhenTheTimeOutIsZero)
{
    using Clock = std::chrono::steady_clock;
    auto cep = NovaConsulta();
    cep->SetTimeOut(0);
    CEPServer::Get().server.SetTrickle("/cep/01310100", 500);
    const auto inicio = Clock::now();
    try {
        cep->BuscarPorCEP(QStringLiteral("01310100"));
        ADD_FAILURE() << "the trickle was read to its end";
    } catch (const EFisCEPException &e) {
        EXPECT_TRUE(e.Message().startsWith("Erro ao acessar https://")) << e.what();
        EXPECT_TRUE(e.Message().contains(": tempo esgotado: ")) << e.what();
    }
    const auto passou = Clock::now() - inicio;
    CEPServer::Get().server.SetTrickle("/cep/01310100", 0);
    EXPECT_GE(passou, std::chrono::milliseconds(kTimeOutCEPPadrao - 500));
    EXPECT_LT(passou, std::chrono::milliseconds(kTimeOutCEPPadrao + 2500));
    EXPECT_TRUE(cep->Enderecos().empty());
}

TEST(FisCEP, AnswersReadAsAddressesOrRefused)
{
    const auto dois = TFisCEP::LerResposta(
        R"({"enderecos": [{"Logradouro": "A", "UF": "MG"}, {"Logradouro": "B", "Bairro": "CENTRO"}]})");
    ASSERT_EQ(dois.size(), 2u);
    EXPECT_EQ(dois[0].Logradouro, "A");
    EXPECT_EQ(dois[0].UF, "MG");
    EXPECT_EQ(dois[1].Bairro, "CENTRO");
    EXPECT_TRUE(dois[1].Tipo_Logradouro.isEmpty());
    EXPECT_TRUE(TFisCEP::LerResposta(R"({"enderecos": []})").empty());
    for (const char *ruim : {"", "<html/>", "[]", R"({"enderecos": {}})", R"({"erro": true})", R"({"enderecos": [1]})"})
        EXPECT_THROW(TFisCEP::LerResposta(ruim), EFisCEPException) << ruim;
}

// A key written by hand is read and stored protected; the file never keeps it plain.
TEST(CEPSettings, APlainKeyIsReadAndStoredProtected)
{
    QDir().mkpath(vnftest::TestTmp());
    QTemporaryDir dir(vnftest::TestTmp() + "/cep-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    Protect::SetKeyFilePath(dir.filePath("protecao.key"));
    const QString ini = dir.filePath("vnFiscor.ini");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[CEP]\r\nURL=https://cep.example.com.br/v1/{CEP}\r\nChaveAcesso=abc123\r\nTimeOut=2500\r\n");
    }
    {
        QFile f(dir.filePath("sem_limite.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[CEP]\r\nTimeOut=0\r\n");
    }
    for (int vez = 0; vez < 2; ++vez) {
        TFisCEP cep;
        CarregarConfiguracaoCEP(cep, ini);
        EXPECT_EQ(cep.ChaveAcesso(), "abc123");
        EXPECT_EQ(cep.URL(), "https://cep.example.com.br/v1/{CEP}");
        EXPECT_EQ(cep.TimeOut(), 2500);
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray texto = f.readAll();
        EXPECT_FALSE(texto.contains("abc123"));
        EXPECT_TRUE(texto.contains("ChaveAcesso=PROT1:"));
        EXPECT_EQ(f.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    }
    TFisCEP padrao;
    CarregarConfiguracaoCEP(padrao, dir.filePath("nenhum.ini"));
    EXPECT_EQ(FisCurl::LimiteTotal(padrao.TimeOut(), padrao.TimeOutPadrao()), kTimeOutCEPPadrao);
    TFisCEP semLimite;   // a lookup always has its limit: 0 is the default
    CarregarConfiguracaoCEP(semLimite, dir.filePath("sem_limite.ini"));
    EXPECT_EQ(FisCurl::LimiteTotal(semLimite.TimeOut(), semLimite.TimeOutPadrao()), kTimeOutCEPPadrao);
    EXPECT_TRUE(padrao.ChaveAcesso().isEmpty());
    Protect::SetKeyFilePath(QString());
}
