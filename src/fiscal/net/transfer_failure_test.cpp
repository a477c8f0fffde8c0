/*
 * Checks the failure messages in two ways. The first test provokes failures with libcurl against
 * loopback ports, a local TLS server and a host name that does not resolve, and feeds the code and
 * text obtained into MensagemDeFalha. The second passes fixed codes and texts, which covers causes
 * that are hard to provoke and the places of context and hint. Both compare the whole message, so
 * separators and capitals count too.
 */
#include "fiscal/net/transfer_failure.h"

#include "fiscal/net/curl_tls.h"
#include "testing/free_port.h"
#include "testing/https_test_server.h"
#include "testing/qstring_printer.h"

#include <curl/curl.h>

#include <gtest/gtest.h>

namespace {

// One real GET through libcurl: its code and its own text.
struct TFalha {
    CURLcode codigo = CURLE_OK;
    QString tecnico;
};

// Runs one blocking transfer and returns its result instead of asserting, so that the caller can
// compare it. The limit is a long because curl_easy_setopt is variadic and reads a long for this
// option.
TFalha Buscar(const std::string &url, const std::string &ca = {}, long limiteMs = 5000)
{
    CURL *c = curl_easy_init();
    // libcurl writes its text here during the transfer, so the buffer must live as long as the
    // handle. Zeroed, it reads as an empty text if nothing is written.
    char erro[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    // Keeps libcurl from using signals for its time-outs, which would act on the whole test
    // process.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limiteMs);
    // Drops the body but reports all of it as taken; a smaller count would end the transfer with
    // CURLE_WRITE_ERROR. The plus turns the lambda into a plain function pointer, which a variadic
    // call needs.
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, +[](char *, size_t s, size_t n, void *) { return s * n; });
    FisCurl::VerificarServidor(c, QByteArray::fromStdString(ca));
    const CURLcode rc = curl_easy_perform(c);
    curl_easy_cleanup(c);
    return {rc, QString::fromUtf8(erro)};
}

} // namespace

// The failures a user meets, made for real against loopback: each message
// says in Portuguese what failed, and keeps curl's own text as its second line.
TEST(TransferFailure, EachRealFailureSaysWhatFailedAndKeepsCurlsText)
{
    vnftest::Porta fechada(false);
    vnftest::Porta muda(true);   // accepts and never answers
    HttpsTestServer servidor([](const HttpsTestServer::Request &) { return HttpsTestServer::Response{200, {}, "x"}; });
    const std::string local = "https://127.0.0.1:";
    // The requests run while this array is being initialised, so the ports and the server must be
    // declared above it. The silent port gets 300 ms instead of 5000, since that case has to wait
    // out its whole limit. The last case speaks plain HTTP to the TLS port; its sentence is shared
    // by four codes in kMotivos, so the test does not depend on which of them libcurl returns.
    const struct {
        const char *nome;
        TFalha falha;
        const char16_t *primeira;
    } casos[] = {
        {"refused", Buscar(local + std::to_string(fechada.Numero()) + "/"),
         u"Conexão recusada: o servidor não atende (fora do ar, ou endereço ou porta errados)"},
        {"silent", Buscar(local + std::to_string(muda.Numero()) + "/", {}, 300),
         u"Tempo esgotado: o servidor não respondeu dentro do prazo"},
        {"host not found", Buscar("https://servidor-que-nao-existe.invalid/"),
         u"Servidor não encontrado: o nome do servidor não existe ou não há acesso à rede"},
        {"untrusted", Buscar(servidor.BaseUrl() + "/"),
         u"Certificado do servidor não confiável: a verificação TLS do servidor falhou"},
        {"plain http to a TLS port", Buscar("http://127.0.0.1:" + std::to_string(servidor.Port()) + "/"),
         u"A conexão com o servidor foi interrompida"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_NE(c.falha.codigo, CURLE_OK);
        // An empty text would leave out the second line, and the message expected below always has
        // one.
        ASSERT_FALSE(c.falha.tecnico.isEmpty());
        EXPECT_EQ(FisCurl::MensagemDeFalha(c.falha.codigo, c.falha.tecnico),
                  QString::fromUtf16(c.primeira) + QStringLiteral("\r\n") + c.falha.tecnico);
    }
}

// Where the reason goes among what was being done and the setting to look
// at; a cause shared by one code told apart by curl's text; an unknown code
// named by its number.
TEST(TransferFailure, TheMessageFormAroundTheReason)
{
    // The two time-outs share a code and differ by "too slow" in the text, just as the two send
    // errors differ by "RCPT failed".
    const struct {
        int codigo;
        const char *tecnico, *contexto, *dica;
        const char16_t *esperado;
    } casos[] = {
        {CURLE_OPERATION_TIMEDOUT, "Operation timed out after 5001 milliseconds with 0 bytes received", "", "",
         u"Tempo esgotado: o servidor não respondeu dentro do prazo\r\n"
         u"Operation timed out after 5001 milliseconds with 0 bytes received"},
        {CURLE_OPERATION_TIMEDOUT, "Operation too slow. Less than 64 bytes/sec transferred the last 10 seconds",
         "Erro ao baixar https://x/L.ZIP", "veja a chave TempoLimite",
         u"Erro ao baixar https://x/L.ZIP: tempo esgotado: o servidor parou de responder ou responde devagar "
         u"demais. Veja a chave TempoLimite\r\n"
         u"Operation too slow. Less than 64 bytes/sec transferred the last 10 seconds"},
        {CURLE_PEER_FAILED_VERIFICATION, "SSL certificate problem: self-signed certificate", "",
         "autoridades aceitas: as do sistema e as do arquivo \"ArquivoCA\" (não informado)",
         u"Certificado do servidor não confiável: a verificação TLS do servidor falhou. Autoridades aceitas: as do "
         u"sistema e as do arquivo \"ArquivoCA\" (não informado)\r\nSSL certificate problem: self-signed certificate"},
        {CURLE_SEND_ERROR, "RCPT failed: 550", "", "", u"O servidor de e-mail recusou o destinatário\r\nRCPT failed: 550"},
        {CURLE_SEND_ERROR, "Send failure: Broken pipe", "", "",
         u"A conexão com o servidor foi interrompida\r\nSend failure: Broken pipe"},
        {CURLE_LOGIN_DENIED, "", "", "", u"O servidor recusou o usuário ou a senha"},
        {CURLE_TFTP_NOTFOUND, " ", "", "", u"Falha de comunicação com o servidor (código 68)"},
    };
    // The last case has a code without a row in kMotivos, so its number 68 is shown, and its text
    // of one blank adds no second line.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tecnico);
        // Decoded as UTF-8 because the hints hold accented letters.
        EXPECT_EQ(FisCurl::MensagemDeFalha(c.codigo, QString::fromUtf8(c.tecnico), QString::fromUtf8(c.contexto),
                                           QString::fromUtf8(c.dica)),
                  QString::fromUtf16(c.esperado));
    }
}
