#include "platform/mail/smtp_mail.h"
#include "platform/mail/smtp_test_server_test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TSmtpConta Conta()
{
    TSmtpConta c;
    c.Host = u"127.0.0.1"_s;
    c.Port = SmtpTest::Compartilhado().Porta();
    c.Username = u"loja@example.com"_s;
    c.Password = u"segredo-smtp"_s;
    c.ArquivoCA = SmtpTest::Compartilhado().CaFile();
    c.TimeOutMs = 20000;
    return c;
}

TSmtpMensagem Mensagem()
{
    TSmtpMensagem m;
    m.From = u"loja@example.com"_s;
    m.FromName = u"BOM PREÇO"_s;
    m.To = {u"cliente@example.com"_s};
    m.Subject = u"Nota fiscal eletrônica"_s;
    m.Body = u"Segue a nota.\r\nObrigado pela preferência!"_s;
    m.anexos.push_back({u"nota.xml"_s, QByteArray("<?xml version=\"1.0\"?>\n<NFe>\xC3\xA7</NFe>\n")});
    return m;
}

TEST(EnviarSmtp, SendsOverStartTlsWithAuthWhenTheServerOffersIt)
{
    const size_t antes = SmtpTest::Compartilhado().Recebidas().size();
    EnviarSmtp(Conta(), Mensagem());  // TLS off: STARTTLS still taken, the server requires it
    const auto recebidas = SmtpTest::Compartilhado().Recebidas();
    ASSERT_EQ(recebidas.size(), antes + 1);
    const SmtpTest::Recebida &r = recebidas.back();
    EXPECT_EQ(r.de, u"loja@example.com"_s);
    EXPECT_EQ(r.para, QStringList{u"cliente@example.com"_s});
    EXPECT_EQ(SmtpTest::Cabecalho(r.mensagem, "Subject"), CabecalhoCodificado(u"Nota fiscal eletrônica"_s));
    EXPECT_EQ(SmtpTest::Cabecalho(r.mensagem, "From"), CabecalhoCodificado(u"BOM PREÇO"_s) + " <loja@example.com>");
    EXPECT_EQ(QString::fromUtf8(SmtpTest::Parte(r.mensagem)), u"Segue a nota.\r\nObrigado pela preferência!"_s);
    EXPECT_EQ(SmtpTest::Parte(r.mensagem, u"nota.xml"_s), Mensagem().anexos[0].dados);
    EXPECT_FALSE(r.mensagem.contains("segredo-smtp"));
}

TEST(EnviarSmtp, FailuresAreErrorsWithTheirReason)
{
    const struct {
        const char *caso;
        std::function<void(TSmtpConta &, TSmtpMensagem &)> mudar;
        const char *motivo;
    } casos[] = {
        {"untrusted server", [](TSmtpConta &c, TSmtpMensagem &) { c.ArquivoCA.clear(); }, "certificate"},
        {"implicit TLS on a STARTTLS port", [](TSmtpConta &c, TSmtpMensagem &) { c.SSL = true; c.Tentativas = 1; }, ""},
        {"no server on the port", [](TSmtpConta &c, TSmtpMensagem &) { c.Port = 1; }, "connect"},
        {"no recipient", [](TSmtpConta &, TSmtpMensagem &m) { m.To.clear(); }, "Nenhum destinat"},
    };
    const size_t antes = SmtpTest::Compartilhado().Recebidas().size();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TSmtpConta conta = Conta();
        conta.TimeOutMs = 5000;
        TSmtpMensagem m = Mensagem();
        c.mudar(conta, m);
        try {
            EnviarSmtp(conta, m);
            ADD_FAILURE() << "sent";
        } catch (const ESmtpError &e) {
            EXPECT_NE(std::string(e.what()).find(c.motivo), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("segredo-smtp"), std::string::npos);
        }
    }
    EXPECT_EQ(SmtpTest::Compartilhado().Recebidas().size(), antes);
}

TEST(CabecalhoCodificado, EncodesOnlyWhatIsNotPlainAscii)
{
    EXPECT_EQ(CabecalhoCodificado(u"NFC-e 42"_s), "NFC-e 42");
    EXPECT_EQ(CabecalhoCodificado(u"Preço"_s), "=?UTF-8?B?UHJlw6dv?=");
}

} // namespace
