/*
 * Turns a libcurl code and its technical text into the message a user reads. MensagemDeFalha asks
 * MotivoDaFalha for the reason, then puts the context before it and the hint and the technical
 * text after it. MotivoDaFalha first looks at the text for the codes that cover several causes,
 * then searches kMotivos by code, and last falls back to a sentence with the number. Reasons start
 * in lower case because they may follow a context.
 */
#include "fiscal/net/transfer_failure.h"

#include <curl/curl.h>

namespace FisCurl {

namespace {

// The texts are zero-terminated UTF-16 literals, as QString::fromUtf16 without a length requires.
// They must not be empty, since MensagemDeFalha changes their first character.
struct TMotivo {
    CURLcode codigo;
    const char16_t *texto;
};

// One line per cause a user can act on; the rest is a communication failure.
constexpr TMotivo kMotivos[] = {
    {CURLE_OPERATION_TIMEDOUT, u"tempo esgotado: o servidor não respondeu dentro do prazo"},
    {CURLE_ABORTED_BY_CALLBACK, u"operação interrompida antes da resposta do servidor"},
    {CURLE_COULDNT_CONNECT, u"conexão recusada: o servidor não atende (fora do ar, ou endereço ou porta errados)"},
    {CURLE_COULDNT_RESOLVE_HOST, u"servidor não encontrado: o nome do servidor não existe ou não há acesso à rede"},
    {CURLE_COULDNT_RESOLVE_PROXY, u"proxy não encontrado: o nome do proxy não existe ou não há acesso à rede"},
    {CURLE_PEER_FAILED_VERIFICATION, u"certificado do servidor não confiável: a verificação TLS do servidor falhou"},
    {CURLE_SSL_CACERT_BADFILE, u"certificado do servidor não confiável: o arquivo de autoridades certificadoras "
                               u"não pôde ser lido"},
    {CURLE_SSL_ISSUER_ERROR, u"certificado do servidor não confiável: a verificação TLS do servidor falhou"},
    {CURLE_SSL_CERTPROBLEM, u"o certificado digital do cliente não pôde ser usado na conexão segura (TLS)"},
    {CURLE_SSL_CONNECT_ERROR, u"falha na conexão segura (TLS) com o servidor"},
    {CURLE_SSL_CIPHER, u"falha na conexão segura (TLS) com o servidor"},
    {CURLE_SSL_SHUTDOWN_FAILED, u"falha na conexão segura (TLS) com o servidor"},
    {CURLE_SSL_CLIENTCERT, u"o servidor recusou o certificado digital do cliente"},
    {CURLE_USE_SSL_FAILED, u"o servidor não oferece conexão segura (TLS)"},
    {CURLE_LOGIN_DENIED, u"o servidor recusou o usuário ou a senha"},
    {CURLE_SEND_ERROR, u"a conexão com o servidor foi interrompida"},
    {CURLE_RECV_ERROR, u"a conexão com o servidor foi interrompida"},
    {CURLE_GOT_NOTHING, u"a conexão com o servidor foi interrompida"},
    {CURLE_PARTIAL_FILE, u"a conexão com o servidor foi interrompida"},
    {CURLE_WEIRD_SERVER_REPLY, u"o servidor deu uma resposta inválida"},
    {CURLE_HTTP2, u"o servidor deu uma resposta inválida"},
    {CURLE_HTTP_RETURNED_ERROR, u"o servidor respondeu com erro"},
    {CURLE_UNSUPPORTED_PROTOCOL, u"endereço de protocolo não permitido"},
    {CURLE_URL_MALFORMAT, u"endereço inválido"},
    {CURLE_TOO_MANY_REDIRECTS, u"redirecionamentos demais"},
    {CURLE_WRITE_ERROR, u"não foi possível guardar o que chegou"},
    {CURLE_OUT_OF_MEMORY, u"memória insuficiente"},
    {CURLE_FILESIZE_EXCEEDED, u"resposta maior que o permitido"},
};

// SMTP reports a refused sender, recipient or message as a send error.
const char16_t *MotivoSmtp(const QString &tecnico)
{
    // Matches the beginning of the text, so the server's reply code behind it does not matter:
    // "RCPT failed: 550" names the recipient. A null result tells the caller to go on with the
    // general reasons.
    if (tecnico.startsWith(QLatin1String("RCPT failed")))
        return u"o servidor de e-mail recusou o destinatário";
    if (tecnico.startsWith(QLatin1String("MAIL failed")))
        return u"o servidor de e-mail recusou o remetente";
    if (tecnico.startsWith(QLatin1String("DATA failed")))
        return u"o servidor de e-mail recusou a mensagem";
    return nullptr;
}

} // namespace

QString MotivoDaFalha(int codigoCurl, const QString &tecnico)
{
    // This must come before the table, which also lists both codes and would call a refused
    // recipient an interrupted connection. "Send failure: Broken pipe" matches no SMTP prefix and
    // does reach the table.
    if (codigoCurl == CURLE_SEND_ERROR || codigoCurl == CURLE_RECV_ERROR)
        if (const char16_t *smtp = MotivoSmtp(tecnico))
            return QString::fromUtf16(smtp);
    // The minimum rate: a server that trickles its answer.
    if (codigoCurl == CURLE_OPERATION_TIMEDOUT && tecnico.contains(QLatin1String("too slow"), Qt::CaseInsensitive))
        return QStringLiteral("tempo esgotado: o servidor parou de responder ou responde devagar demais");
    for (const TMotivo &m : kMotivos)
        if (m.codigo == codigoCurl)
            return QString::fromUtf16(m.texto);
    // Reached by any code without a row in kMotivos, so a reason is never empty.
    return QStringLiteral("falha de comunicação com o servidor (código %1)").arg(codigoCurl);
}

QString MensagemDeFalha(int codigoCurl, const QString &tecnico, const QString &contexto, const QString &dica)
{
    QString primeira = MotivoDaFalha(codigoCurl, tecnico);
    // Without a context the reason opens the message and gets a capital; after "contexto: " it
    // keeps its lower case.
    if (contexto.isEmpty())
        primeira[0] = primeira[0].toUpper();
    else
        primeira = contexto + QStringLiteral(": ") + primeira;
    // The hint becomes a sentence of its own, so its first letter is raised: "veja a chave" is
    // added as ". Veja a chave". The test for empty also protects front(), which needs a
    // character.
    if (!dica.isEmpty())
        primeira += QStringLiteral(". ") + dica.front().toUpper() + dica.mid(1);
    // A text of blanks alone counts as none, so no CR LF is left hanging at the end.
    const QString segunda = tecnico.trimmed();
    return segunda.isEmpty() ? primeira : primeira + QStringLiteral("\r\n") + segunda;
}

} // namespace FisCurl
