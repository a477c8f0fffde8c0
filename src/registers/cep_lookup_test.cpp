// The register's postal-code lookup against a local HTTPS server.
#include "registers/frm_cad_cliente.h"
#include "registers/register_codes.h"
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
    // Built on first use and shared by the tests of this program, so recorded paths pile up from
    // one test to the next. A test that looks at Paths() calls ClearPaths() first.
    static HttpsTestServer server([](const HttpsTestServer::Request &r) {
        const auto json = [](const std::string &body) {
            return HttpsTestServer::Response{200, {"Content-Type: application/json; charset=utf-8"}, body};
        };
        // The town in mixed case and the state in lower case let the test see that the form turns
        // both into capitals.
        if (r.path == "/cep/01310100")
            return json(R"({"enderecos": [{"CEP": "01310-100", "Tipo_Logradouro": "AVENIDA", "Logradouro": "PAULISTA",
                "Complemento": "LADO PAR", "Bairro": "BELA VISTA", "Municipio": "São Paulo", "UF": "sp"}]})");
        // Two complete addresses that differ in street, district, town and state. The second has
        // an empty complement, so a value left over from an earlier address would show.
        if (r.path == "/cep/30110001")
            return json(R"({"enderecos": [
                {"Tipo_Logradouro": "RUA", "Logradouro": "UM", "Complemento": "A", "Bairro": "B1", "Municipio": "C1", "UF": "RJ"},
                {"Tipo_Logradouro": "RUA", "Logradouro": "DOIS", "Complemento": "", "Bairro": "FUNCIONARIOS",
                 "Municipio": "Belo Horizonte", "UF": "mg"}]})");
        if (r.path == "/cep/99999999")
            return json(R"({"enderecos": []})");
        // 10 << 20 is 10,485,760 spaces inside an empty array. The JSON stays well formed, so a
        // failure on this path cannot be put down to bad syntax.
        if (r.path == "/cep/11111111")   // ten megabytes
            return json(R"({"enderecos": [)" + std::string(10 << 20, ' ') + "]}");
        // Any other path fails, which is what 12345678 and 12345679 rely on below.
        return HttpsTestServer::Response{500, {}, "erro"};
    });
    return server;
}

// The form is a member, so each test gets a fresh one, built after the RegistersTest base that
// supplies Principal().
class CepLookup : public RegistersTest {
protected:
    // The {CEP} mark is left in the address for the form to fill in. The form already exists when
    // this runs, so the tests depend on it reading these settings later than its construction.
    // ArquivoCA names the test server's CA file, needed for its certificate to be accepted.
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
        // Puts the cursor at the start of the masked field, so the digits fill the mask from its
        // first place.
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
    // One request in all, with the eight digits and without the mask's hyphen.
    EXPECT_EQ(Servidor().Paths(), std::vector<std::string>{"/cep/01310100"});
    EXPECT_EQ(Q(frm.edLogradouro->text()), Q(QString("AVENIDA PAULISTA")));
    EXPECT_EQ(Q(frm.edCompl->text()), Q(QString("LADO PAR")));
    EXPECT_EQ(Q(frm.edBairro->text()), Q(QString("BELA VISTA")));
    EXPECT_EQ(Q(frm.edCidade->text()), Q(QStringLiteral("SÃO PAULO")));
    EXPECT_EQ(Q(frm.cbUF->currentText()), Q(QString("SP")));
    EXPECT_EQ(Foco(), frm.edTelefone);
    EXPECT_EQ(Q(MaskedText(frm.edCep)), Q(QString("01310-100")));

    frm.edCep->setFocus(Qt::MouseFocusReason);
    // The second CEP is typed over the first in the same record, so the fields still hold the
    // first address when the answer comes.
    frm.edCep->selectAll();
    QTest::keyClicks(frm.edCep, "30110001");
    QTest::keyClick(frm.edCep, Qt::Key_Tab);
    EXPECT_EQ(Q(frm.edLogradouro->text()), Q(QString("RUA DOIS")));
    // The empty complement has to wipe out LADO PAR from the first lookup.
    EXPECT_EQ(Q(frm.edCompl->text()), Q(QString()));
    EXPECT_EQ(Q(frm.edBairro->text()), Q(QString("FUNCIONARIOS")));
    EXPECT_EQ(Q(frm.edCidade->text()), Q(QString("BELO HORIZONTE")));
    EXPECT_EQ(Q(frm.cbUF->currentText()), Q(QString("MG")));
}

// An empty list is a completed lookup, not a failure: the CEP stays and the focus moves to the
// phone, while the failures in the next test bring it back.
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
    // Both live until the test ends, since the addresses in the table carry their port numbers.
    vnftest::Porta mudo(true), fechado(false);
    struct Caso {
        const char *nome;
        std::string base;
        const char *cep;
    };
    // The plain http case points at the running server and asks for a CEP it knows, so the scheme
    // of the address is the one thing that differs from a lookup that works.
    const Caso casos[] = {
        {"HTTP 500", Servidor().BaseUrl(), "12345678"},
        {"time-out", "https://127.0.0.1:" + std::to_string(mudo.Numero()), "01310100"},
        {"refused", "https://127.0.0.1:" + std::to_string(fechado.Numero()), "01310100"},
        {"http: the key would go in the clear", "http://127.0.0.1:" + std::to_string(Servidor().Port()), "01310100"},
        {"ten megabytes", Servidor().BaseUrl(), "11111111"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // 700 ms keeps the silent server from holding up the test for the default ten seconds.
        Configura(c.base, 700);
        ScriptedBoxes boxes;
        boxes.ExpectFailure(QStringLiteral("Erro ao Buscar CEP"), ApplicationTitle());
        // Clears what the previous case typed before DigitaCep starts another new customer.
        frm.btLimparClick();
        DigitaCep(c.cep);
        EXPECT_EQ(Foco(), frm.edCep);
        EXPECT_TRUE(frm.edLogradouro->text().isEmpty());
    }
}

// Told once for the value: leaving the field again and "GRAVAR" go on, the
// CEP stored as typed; another value that fails is told again.
TEST_F(CepLookup, AFailedLookupIsToldOnceAndTheRecordIsStored)
{
    Configura(Servidor().BaseUrl(), 700);
    {
        // The inner scope ends this script before the empty one below takes over.
        ScriptedBoxes boxes;
        boxes.ExpectFailure(QStringLiteral("Erro ao Buscar CEP"), ApplicationTitle());
        DigitaCep("12345678");
        EXPECT_EQ(Foco(), frm.edCep);
    }
    // Expects no box at all, so telling the same failure a second time would not go unnoticed.
    ScriptedBoxes nenhuma;
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Foco(), frm.edTelefone);
    // Two more ways out of the unchanged field follow: typing in another field, and a click on the
    // save button while the CEP has the focus.
    frm.edCep->setFocus(Qt::MouseFocusReason);
    Digita(frm.edNomeCli, "ANA", false);
    frm.edCep->setFocus(Qt::MouseFocusReason);
    Clica(frm.btGravar);
    EXPECT_EQ(frm.Estado(), TEstadoCadastro::Ocioso);
    EXPECT_EQ(Q(Linhas("select CODIGO, COMERC, CEP from ARQCLIC")), Q(QStringList{"00001|ANA|12345-678"}));

    Clica(frm.btNovo);
    frm.edCep->setFocus(Qt::MouseFocusReason);
    frm.edCep->home(false);
    ScriptedBoxes outra;
    outra.ExpectFailure(QStringLiteral("Erro ao Buscar CEP"), ApplicationTitle());
    // Differs from the stored CEP in the last digit alone, which is enough to make it a new value
    // that is looked up and told again.
    QTest::keyClicks(frm.edCep, "12345679");
    Tecla(Qt::Key_Tab);
}

// Without a service (no section CEP, or no address in it) a typed CEP is
// taken as typed and no box is shown; a CEP of fewer digits is refused,
// with or without one, and cleared it goes on.
TEST_F(CepLookup, WithoutAServiceTheCepIsTakenAsTyped)
{
    for (const char *ini : {"", "[CEP]\r\nURL=\r\nTimeOut=700\r\n"}) {
        SCOPED_TRACE(ini);
        // Without this the second pass would find two matching rows and the count of 1 would fail.
        Exec("delete from ARQCLIC");
        EscreveIni(QString::fromLatin1(ini));
        frm.btLimparClick();
        ScriptedBoxes nenhuma;
        DigitaCep("01310100");
        EXPECT_EQ(Foco(), frm.edTelefone);
        EXPECT_TRUE(frm.edLogradouro->text().isEmpty());
        Digita(frm.edNomeCli, "ANA", false);
        Clica(frm.btGravar);
        EXPECT_EQ(Conta("ARQCLIC", "CEP = '01310-100' and COMERC = 'ANA'"), 1);
    }
    // The empty base skips Configura and so keeps the settings from the last pass above, a CEP
    // section with an empty address.
    for (const std::string &base : {std::string(), Servidor().BaseUrl()}) {
        if (!base.empty())
            Configura(base);
        frm.btLimparClick();
        {
            ScriptedBoxes boxes;
            boxes.Expect(kCepInvalido, ApplicationTitle());
            // Four of the eight digits, so the mask is left partly filled.
            DigitaCep("0131");
            EXPECT_EQ(Foco(), frm.edCep);
        }
        ScriptedBoxes nenhuma;
        frm.edCep->selectAll();
        Tecla(Qt::Key_Delete);
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(Foco(), frm.edTelefone);
    }
}

TEST_F(CepLookup, TheEmptyMaskSendsNothing)
{
    Configura(Servidor().BaseUrl());
    Servidor().ClearPaths();
    DigitaCep("");
    // An untouched mask counts as no CEP: the focus goes on as after a good one.
    EXPECT_EQ(Foco(), frm.edTelefone);
    EXPECT_TRUE(Servidor().Paths().empty());
}

// Emptied in an edit, the CEP and the phone are stored empty, never as
// their masks' literals ("     -   ", "(  )         ").
TEST_F(CepLookup, AnEmptiedCepAndPhoneAreStoredEmpty)
{
    // Inserted directly, so both columns start filled and the empty values checked at the end must
    // come from the edit.
    Exec("insert into ARQCLIC (CODIGO, COMERC, CEP, FONE) values ('00042', 'ANA', '01310-100', '(31)988887777')");
    Configura(Servidor().BaseUrl());
    Servidor().ClearPaths();
    Mostrar(frm);
    Clica(frm.btConsultar);
    Digita(frm.edCodCli, "42");
    Clica(frm.btEditar);
    ScriptedBoxes nenhuma;
    for (QLineEdit *ed : {frm.edCep, frm.edTelefone}) {
        ed->setFocus(Qt::MouseFocusReason);
        ed->selectAll();
        Tecla(Qt::Key_Delete);
    }
    Clica(frm.btGravar);
    EXPECT_EQ(frm.Estado(), TEstadoCadastro::Ocioso);
    // coalesce treats null and the empty string alike, so either may be stored, while a leftover
    // mask such as "(  )" would not match.
    EXPECT_EQ(Conta("ARQCLIC", "CODIGO = '00042' and coalesce(CEP, '') = '' and coalesce(FONE, '') = ''"), 1);
    // Emptying the field must not start a lookup, although a service is configured.
    EXPECT_TRUE(Servidor().Paths().empty());
}
