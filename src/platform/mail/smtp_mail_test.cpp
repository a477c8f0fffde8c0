/*
 * Sends messages through EnviarSmtp to local SMTP servers and checks what arrived, what was
 * refused and why; the date, Message-ID, address and header helpers are checked directly against
 * sample values. Conta() and Mensagem() build a pair that is accepted as it stands, and each
 * failure case alters a fresh copy. The server from Compartilhado() keeps its messages and command
 * log from test to test, so tests compare with a count or log taken before sending.
 */
#include "platform/mail/smtp_mail.h"
#include "platform/mail/smtp_test_server_test_support.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <clocale>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// An account the shared server accepts: its one user, and its self-signed certificate as an extra
// authority, without which verification fails. SSL and TLS stay false, so these sends rely on
// STARTTLS being taken up without being asked for. The system picks the port when the server
// starts.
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

// Name, subject and body hold non-ASCII letters so that they need encoding, and the attachment
// holds the UTF-8 bytes C3 A7, which must come back byte for byte.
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
    // The server writes a message's files before it answers 250, so a send that returned is
    // already listed here. The list is a copy read from disk, kept in a variable because r refers
    // into it.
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
    // Dated now, with an id of the sender's domain.
    const QDateTime data = QDateTime::fromString(QString::fromLatin1(SmtpTest::Cabecalho(r.mensagem, "Date")), Qt::RFC2822Date);
    ASSERT_TRUE(data.isValid()) << SmtpTest::Cabecalho(r.mensagem, "Date").toStdString();
    // Two minutes of slack cover a slow run, yet an offset wrong by half an hour still fails,
    // since secsTo compares instants.
    EXPECT_LE(std::abs(data.secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_TRUE(QRegularExpression(u"^<[0-9a-f]{32}@example\\.com>$"_s)
                    .match(QString::fromLatin1(SmtpTest::Cabecalho(r.mensagem, "Message-ID")))
                    .hasMatch())
        << SmtpTest::Cabecalho(r.mensagem, "Message-ID").toStdString();
}

TEST(EnviarSmtp, FailuresAreErrorsWithTheirReason)
{
    // Without ArquivoCA only the system's store is left, which does not hold the self-signed
    // certificate. SSL on the STARTTLS port begins a TLS handshake while the server greets in
    // plain text. Port 1 is expected to have no listener.
    const struct {
        const char *caso;
        std::function<void(TSmtpConta &, TSmtpMensagem &)> mudar;
        const char *motivo;
    } casos[] = {
        {"untrusted server", [](TSmtpConta &c, TSmtpMensagem &) { c.ArquivoCA.clear(); },
         "Erro ao enviar o e-mail: certificado do servidor não confiável: a verificação TLS do servidor falhou\r\n"
         "SSL certificate problem: "},
        {"implicit TLS on a STARTTLS port", [](TSmtpConta &c, TSmtpMensagem &) { c.SSL = true; c.Tentativas = 1; },
         "Erro ao enviar o e-mail: "},
        {"no server on the port", [](TSmtpConta &c, TSmtpMensagem &) { c.Port = 1; },
         "Erro ao enviar o e-mail: conexão recusada: o servidor não atende (fora do ar, ou endereço ou porta errados)"
         "\r\nFailed to connect to "},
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
            // Searched for as a part, not compared whole, because the rest can be wording of
            // libcurl or the TLS library, which varies between versions.
            EXPECT_NE(std::string(e.what()).find(c.motivo), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("segredo-smtp"), std::string::npos);
        }
    }
    EXPECT_EQ(SmtpTest::Compartilhado().Recebidas().size(), antes);
}

// Puts Qt's default locale in Portuguese and asks the same of the C library; a formatter that
// followed either would translate the day and month names.
TEST(DataDoCabecalho, EnglishNamesAndTheOffsetWhateverTheLocale)
{
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    std::setlocale(LC_ALL, "pt_BR.UTF-8");
    // desvio becomes sign, hours and minutes: 5 * 3600 + 1800 = 19800 s gives +0530, and -34200 s
    // gives -0930, with the minutes counted away from zero like the hours. The day has no leading
    // zero (1 Mar).
    const struct {
        QDate dia;
        QTime hora;
        int desvio;  // seconds ahead of UTC
        const char *esperado;
    } casos[] = {
        {{2026, 12, 16}, {21, 5, 9}, -3 * 3600, "Wed, 16 Dec 2026 21:05:09 -0300"},
        {{2026, 3, 1}, {0, 0, 0}, 0, "Sun, 1 Mar 2026 00:00:00 +0000"},
        {{2024, 2, 29}, {23, 59, 59}, 5 * 3600 + 1800, "Thu, 29 Feb 2024 23:59:59 +0530"},
        {{2025, 8, 9}, {7, 8, 9}, -(9 * 3600 + 1800), "Sat, 9 Aug 2025 07:08:09 -0930"},
        {{2025, 6, 30}, {12, 0, 0}, 14 * 3600, "Mon, 30 Jun 2025 12:00:00 +1400"},
    };
    for (const auto &c : casos) {
        const QDateTime quando(c.dia, c.hora, QTimeZone(c.desvio));
        const QByteArray data = DataDoCabecalho(quando);
        EXPECT_EQ(data, c.esperado);
        // Reading the text back must give the same instant, which catches a wrong offset as well
        // as a wrong clock time.
        EXPECT_EQ(QDateTime::fromString(QString::fromLatin1(data), Qt::RFC2822Date), quando) << c.esperado;
    }
    // Both locales belong to the whole process, so they are set back before other tests run.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(antes);
}

// The id is 32 hex digits and the sender's domain, or localhost when the sender is not a plain
// address. So the CR LF case cannot carry its Bcc line into the header, and an empty sender still
// gives a complete id.
TEST(NovoMessageId, UniqueAndOfTheSendersDomain)
{
    const struct {
        const char16_t *remetente;
        const char *dominio;
    } casos[] = {
        {u"loja@example.com", "example.com"},
        {u"Loja <vendas@mail.loja-boa.com.br>", "localhost"},  // not a plain address
        {u"vendas@mail.loja-boa.com.br", "mail.loja-boa.com.br"},
        {u"", "localhost"},
        {u"sem-arroba", "localhost"},
        {u"x@dom\r\nBcc: outro@example.com", "localhost"},
    };
    for (const auto &c : casos) {
        const QByteArray id = NovoMessageId(QString::fromUtf16(c.remetente));
        EXPECT_TRUE(QRegularExpression(u"^<[0-9a-f]{32}@"_s + QRegularExpression::escape(QString::fromLatin1(c.dominio)) +
                                       u">$"_s)
                        .match(QString::fromLatin1(id))
                        .hasMatch())
            << id.toStdString();
        EXPECT_NE(id, NovoMessageId(QString::fromUtf16(c.remetente)));
    }
}

// Guards the commands and headers: a CR LF in an address, a name or an
// attachment's name added SMTP commands and header lines of its own.
TEST(EnviarSmtp, ControlCharactersInAddressesNamesAndFileNamesAreRefusedBeforeAnythingIsSent)
{
    // The first case holds both a CR LF and a >, yet expects the control character error, so that
    // check must come before the one for a plain address. An empty sender counts as an invalid
    // address.
    const struct {
        const char *caso;
        std::function<void(TSmtpMensagem &)> mudar;
        const char *erro;
    } casos[] = {
        {"recipient adds a command",
         [](TSmtpMensagem &m) { m.To = {u"cliente@example.com>\r\nRCPT TO:<outro@example.com"_s}; },
         "Caractere de controle no campo destinatário do e-mail"},
        {"display name adds a header",
         [](TSmtpMensagem &m) { m.FromName = u"BOM PRECO\r\nBcc: outro@example.com"_s; },
         "Caractere de controle no campo nome do remetente do e-mail"},
        {"attachment name adds a header",
         [](TSmtpMensagem &m) { m.anexos[0].nome = u"nota.xml\"\r\nX-Injetado: 1\r\nX: \""_s; },
         "Caractere de controle no campo nome do anexo do e-mail"},
        {"sender, a lone LF", [](TSmtpMensagem &m) { m.From = u"loja@example.com\nRSET"_s; },
         "Caractere de controle no campo remetente do e-mail"},
        {"copy, a tab", [](TSmtpMensagem &m) { m.CC = {u"a@example.com\tb"_s}; },
         "Caractere de controle no campo cópia do e-mail"},
        {"reply-to, a C1 control", [](TSmtpMensagem &m) { m.ReplyTo = {u"a@example.com\u0085"_s}; },
         "Caractere de controle no campo responder a do e-mail"},
        // Characters that end the address in MAIL FROM:<...> or a header.
        {"recipient, a >", [](TSmtpMensagem &m) { m.To = {u"cliente@example.com>X"_s}; },
         "Endereço inválido no campo destinatário do e-mail"},
        {"copy, a second address", [](TSmtpMensagem &m) { m.CC = {u"a@example.com,b@example.com"_s}; },
         "Endereço inválido no campo cópia do e-mail"},
        {"no sender", [](TSmtpMensagem &m) { m.From.clear(); }, "Endereço inválido no campo remetente do e-mail"},
    };
    const size_t antes = SmtpTest::Compartilhado().Recebidas().size();
    // The log gains a line for each connection as well as each command, so if it is unchanged the
    // check ran before curl connected.
    const QByteArray comandos = SmtpTest::Compartilhado().Comandos();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TSmtpMensagem m = Mensagem();
        c.mudar(m);
        try {
            EnviarSmtp(Conta(), m);
            ADD_FAILURE() << "sent";
        } catch (const ESmtpError &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.erro));
        }
    }
    EXPECT_EQ(SmtpTest::Compartilhado().Recebidas().size(), antes);
    EXPECT_EQ(SmtpTest::Compartilhado().Comandos(), comandos);   // not even a connection
}

// Guards the password: with a user and a server that offers no TLS, curl
// sent AUTH in the clear. The send fails before it, saying why.
TEST(EnviarSmtp, APasswordIsNeverSentToAServerWithoutTls)
{
    // No other test here uses this server, so its log and messages start empty and can be checked
    // without a count taken before.
    SmtpTest::Servidor &aberto = SmtpTest::SemTls();
    TSmtpConta conta = Conta();
    conta.Port = aberto.Porta();
    conta.ArquivoCA = aberto.CaFile();
    conta.Tentativas = 1;
    try {
        EnviarSmtp(conta, Mensagem());
        ADD_FAILURE() << "sent";
    } catch (const ESmtpError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  u"O servidor SMTP não oferece conexão segura (TLS): o e-mail não foi enviado, para que a senha "
                  u"não trafegue sem proteção"_s);
    }
    // EHLO in the log shows that the server was asked what it offers; the absence of AUTH and MAIL
    // shows that the send stopped at that answer.
    const QByteArray comandos = aberto.Comandos();
    EXPECT_TRUE(comandos.contains("EHLO")) << comandos.constData();   // it was reached
    EXPECT_FALSE(comandos.contains("AUTH")) << comandos.constData();
    EXPECT_FALSE(comandos.contains("MAIL")) << comandos.constData();
    EXPECT_TRUE(aberto.Recebidas().empty());

    // Without a user nothing secret goes out: the message is sent in the clear.
    conta.Username.clear();
    conta.Password.clear();
    EnviarSmtp(conta, Mensagem());
    ASSERT_EQ(aberto.Recebidas().size(), 1u);
    EXPECT_FALSE(aberto.Comandos().contains("AUTH"));
}

TEST(EnderecoValido, APlainAddressOnly)
{
    for (const char16_t *bom : {u"cliente@example.com", u"a.b+c@sub.example.com.br", u" loja@example.com "})
        EXPECT_TRUE(EnderecoValido(QString::fromUtf16(bom))) << QString::fromUtf16(bom).toStdString();
    for (const char16_t *ruim : {u"", u"MERCADO DEMO", u"@example.com", u"loja@", u"a@b@c", u"a b@example.com",
                                 u"<a@example.com>", u"a@example.com>", u"a@(x).com", u"a\\b@example.com",
                                 u"a;b@example.com", u"\"a\"@example.com", u"a@[127.0.0.1]"})
        EXPECT_FALSE(EnderecoValido(QString::fromUtf16(ruim))) << QString::fromUtf16(ruim).toStdString();
}

TEST(CabecalhoCodificado, EncodesOnlyWhatIsNotPlainAscii)
{
    EXPECT_EQ(CabecalhoCodificado(u"NFC-e 42"_s), "NFC-e 42");
    // The word is six bytes in UTF-8 (50 72 65 C3 A7 6F), so Base64 gives two groups of four
    // without padding: UHJl and w6dv.
    EXPECT_EQ(CabecalhoCodificado(u"Preço"_s), "=?UTF-8?B?UHJlw6dv?=");
}

} // namespace
