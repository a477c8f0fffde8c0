// The register's postal-code lookup against a local HTTPS server.
#include "registers/frm_cad_cliente.h"
#include "registers/registers_test_support.h"

#include "platform/ui/edit_mask.h"
#include "testing/free_port.h"
#include "testing/https_test_server.h"

#include <QComboBox>

#include <mutex>

namespace {

// The program's one server: one address, two addresses, none, or an error.
HttpsTestServer &Servidor()
{
    static HttpsTestServer server([](const HttpsTestServer::Request &r) {
        const auto json = [](const std::string &body) {
            return HttpsTestServer::Response{200, {"Content-Type: application/json; charset=utf-8"}, body};
        };
        if (r.path == "/cep/01310100")
            return json(R"({"enderecos": [{"CEP": "01310-100", "Tipo_Logradouro": "AVENIDA", "Logradouro": "PAULISTA",
                "Complemento": "LADO PAR", "Bairro": "BELA VISTA", "Municipio": "São Paulo", "UF": "sp"}]})");
        if (r.path == "/cep/30110001")
            return json(R"({"enderecos": [
                {"Tipo_Logradouro": "RUA", "Logradouro": "UM", "Complemento": "A", "Bairro": "B1", "Municipio": "C1", "UF": "RJ"},
                {"Tipo_Logradouro": "RUA", "Logradouro": "DOIS", "Complemento": "", "Bairro": "FUNCIONARIOS",
                 "Municipio": "Belo Horizonte", "UF": "mg"}]})");
        if (r.path == "/cep/99999999")
            return json(R"({"enderecos": []})");
        if (r.path == "/cep/11111111")   // ten megabytes
            return json(R"({"enderecos": [)" + std::string(10 << 20, ' ') + "]}");
        return HttpsTestServer::Response{500, {}, "erro"};
    });
    return server;
}

class CepLookup : public RegistersTest {
protected:
    void Configura(const std::string &base, int timeOut = 10000)
    {
        EscreveIni(QStringLiteral("[CEP]\r\nURL=%1/cep/{CEP}\r\nChaveAcesso=chave-de-teste\r\nTimeOut=%2\r\nArquivoCA=%3\r\n")
                       .arg(QString::fromStdString(base))
                       .arg(timeOut)
                       .arg(QString::fromStdString(Servidor().CaFile())));
    }
    // A new customer with the CEP typed and left with Tab.
    void DigitaCep(const char *cep)
    {
        Mostrar(frm);
        Clica(frm.btNovo);
        frm.edCep->setFocus(Qt::MouseFocusReason);
        frm.edCep->home(false);
        QTest::keyClicks(frm.edCep, cep);
        QTest::keyClick(frm.edCep, Qt::Key_Tab);
    }
    TfrmCadCliente frm{Principal()};
};

} // namespace

TEST_F(CepLookup, OneAddressFillsTheFieldsAndTwoFillFromTheLast)
{
    Configura(Servidor().BaseUrl());
    Servidor().ClearPaths();
    DigitaCep("01310100");
    EXPECT_EQ(Servidor().Paths(), std::vector<std::string>{"/cep/01310100"});
    EXPECT_EQ(Q(frm.edLogradouro->text()), Q(QString("AVENIDA PAULISTA")));
    EXPECT_EQ(Q(frm.edCompl->text()), Q(QString("LADO PAR")));
    EXPECT_EQ(Q(frm.edBairro->text()), Q(QString("BELA VISTA")));
    EXPECT_EQ(Q(frm.edCidade->text()), Q(QStringLiteral("SÃO PAULO")));
    EXPECT_EQ(Q(frm.cbUF->currentText()), Q(QString("SP")));
    EXPECT_EQ(Foco(), frm.edTelefone);
    EXPECT_EQ(Q(MaskedText(frm.edCep)), Q(QString("01310-100")));

    frm.edCep->setFocus(Qt::MouseFocusReason);
    frm.edCep->selectAll();
    QTest::keyClicks(frm.edCep, "30110001");
    QTest::keyClick(frm.edCep, Qt::Key_Tab);
    EXPECT_EQ(Q(frm.edLogradouro->text()), Q(QString("RUA DOIS")));
    EXPECT_EQ(Q(frm.edCompl->text()), Q(QString()));
    EXPECT_EQ(Q(frm.edBairro->text()), Q(QString("FUNCIONARIOS")));
    EXPECT_EQ(Q(frm.edCidade->text()), Q(QString("BELO HORIZONTE")));
    EXPECT_EQ(Q(frm.cbUF->currentText()), Q(QString("MG")));
}

TEST_F(CepLookup, NoAddressIsToldAndTheFocusGoesOn)
{
    Configura(Servidor().BaseUrl());
    ScriptedBoxes boxes;
    boxes.Expect(QStringLiteral("Nenhum Endereço encontrado"), ApplicationTitle());
    DigitaCep("99999999");
    EXPECT_EQ(Q(MaskedText(frm.edCep)), Q(QString("99999-999")));
    EXPECT_TRUE(frm.edLogradouro->text().isEmpty());
    EXPECT_EQ(Foco(), frm.edTelefone);
}

// An error status, a server that never answers and a refused connection.
TEST_F(CepLookup, AFailedLookupIsToldAndTheFocusComesBack)
{
    vnftest::Porta mudo(true), fechado(false);
    struct Caso {
        const char *nome;
        std::string base;
        const char *cep;
    };
    const Caso casos[] = {
        {"HTTP 500", Servidor().BaseUrl(), "12345678"},
        {"time-out", "https://127.0.0.1:" + std::to_string(mudo.Numero()), "01310100"},
        {"refused", "https://127.0.0.1:" + std::to_string(fechado.Numero()), "01310100"},
        {"incomplete", Servidor().BaseUrl(), "0131"},
        {"http: the key would go in the clear", "http://127.0.0.1:" + std::to_string(Servidor().Port()), "01310100"},
        {"ten megabytes", Servidor().BaseUrl(), "11111111"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Configura(c.base, 700);
        ScriptedBoxes boxes;
        boxes.ExpectFailure(QStringLiteral("Erro ao Buscar CEP"), ApplicationTitle());
        frm.btLimparClick();
        DigitaCep(c.cep);
        EXPECT_EQ(Foco(), frm.edCep);
        EXPECT_TRUE(frm.edLogradouro->text().isEmpty());
    }
}

TEST_F(CepLookup, TheEmptyMaskSendsNothing)
{
    Configura(Servidor().BaseUrl());
    Servidor().ClearPaths();
    DigitaCep("");
    EXPECT_EQ(Foco(), frm.edTelefone);
    EXPECT_TRUE(Servidor().Paths().empty());
}
