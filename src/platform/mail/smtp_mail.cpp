/*
 * Sends a plain text e-mail with attachments over SMTP through libcurl. EnviarSmtp checks
 * addresses and names before any connection is made, fixes the date and message id, and calls
 * Tentar until an attempt succeeds or the allowed number is spent. Tentar builds the whole request
 * anew on its own curl handle and reports failures as ESmtpError, the one type the retry loop
 * catches; any other exception ends the sending at once.
 */
#include "platform/mail/smtp_mail.h"

#include "fiscal/net/curl_tls.h"
#include "fiscal/net/transfer_failure.h"

#include <QDateTime>
#include <QUuid>

#include <curl/curl.h>

#include <algorithm>
#include <memory>

// Checks the shape only: after trimming there must be exactly one '@' with text on both sides, and
// no blanks, control characters or punctuation that delimits addresses in a header line. A domain
// without a dot passes.
bool EnderecoValido(const QString &endereco)
{
    const QString e = endereco.trimmed();
    const qsizetype arroba = e.indexOf(u'@');
    if (arroba <= 0 || arroba == e.size() - 1 || e.indexOf(u'@', arroba + 1) >= 0)
        return false;
    for (const QChar ch : e)
        if (ch.isSpace() || ch.category() == QChar::Other_Control || QStringView(u"<>()[]\\,;:\"").contains(ch))
            return false;
    return true;
}

namespace {

// One deleter for the three libcurl types; the pointer held by each unique_ptr selects the
// overload.
struct TCurlLivre {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
    void operator()(curl_mime *m) const { curl_mime_free(m); }
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

// With an empty name this gives the bare address in angle brackets, the form the SMTP envelope
// needs; with a name it gives the form for the From header.
QByteArray Endereco(const QString &nome, const QString &endereco)
{
    const QByteArray e = '<' + endereco.trimmed().toUtf8() + '>';
    return nome.isEmpty() ? e : CabecalhoCodificado(nome) + ' ' + e;
}

QByteArray Lista(const QStringList &enderecos)
{
    QByteArrayList l;
    for (const QString &e : enderecos)
        l << Endereco(QString(), e);
    return l.join(", ");
}

// The MIME type of an attachment by its extension.
const char *Tipo(const QString &nome)
{
    if (nome.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
        return "application/xml";
    if (nome.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return "application/pdf";
    return "application/octet-stream";
}

// The header lines made once per message, kept by every attempt.
struct TCabecalhosFixos {
    QByteArray Data;
    QByteArray MessageId;
};

// Addresses, names and file names go into SMTP commands and header lines
// as they stand: a control character (CR and LF above all) would add
// commands or headers of its own.
void RecusarControle(const QString &texto, const char *campo)
{
    for (const QChar ch : texto)
        if (ch.category() == QChar::Other_Control)
            throw ESmtpError(std::string("Caractere de controle no campo ") + campo + " do e-mail");
}

void RecusarControle(const QStringList &textos, const char *campo)
{
    for (const QString &t : textos)
        RecusarControle(t, campo);
}

void RecusarEndereco(const QString &endereco, const char *campo)
{
    if (!EnderecoValido(endereco))
        throw ESmtpError(std::string("Endereço inválido no campo ") + campo + " do e-mail");
}

void RecusarEndereco(const QStringList &enderecos, const char *campo)
{
    for (const QString &e : enderecos)
        RecusarEndereco(e, campo);
}

// Control characters are looked for first because EnderecoValido trims its input: a CR LF at the
// end of an address would be cut there and go unreported. The subject needs no such check, since
// CabecalhoCodificado turns text with control characters into base64.
void Validar(const TSmtpMensagem &m)
{
    RecusarControle(m.From, "remetente");
    RecusarControle(m.FromName, "nome do remetente");
    RecusarControle(m.To, "destinatário");
    RecusarControle(m.CC, "cópia");
    RecusarControle(m.ReplyTo, "responder a");
    for (const TSmtpAnexo &a : m.anexos)
        RecusarControle(a.nome, "nome do anexo");
    RecusarEndereco(m.From, "remetente");
    RecusarEndereco(m.To, "destinatário");
    RecusarEndereco(m.CC, "cópia");
    RecusarEndereco(m.ReplyTo, "responder a");
}

void Tentar(const TSmtpConta &conta, const TSmtpMensagem &m, const TCabecalhosFixos &fixos)
{
    std::unique_ptr<CURL, TCurlLivre> curl(curl_easy_init());
    if (!curl)
        throw ESmtpError("curl_easy_init falhou");
    CURL *c = curl.get();
    const QByteArray url = (conta.SSL ? "smtps://" : "smtp://") + conta.Host.trimmed().toUtf8() + ':' +
                           QByteArray::number(conta.Port);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    const QByteArray usuario = conta.Username.toUtf8(), senha = conta.Password.toUtf8();
    // A password goes only over TLS: with a user, STARTTLS is required.
    const bool exigeTls = conta.SSL || conta.TLS || !usuario.isEmpty();
    // CURLUSESSL_ALL makes the transfer fail when TLS cannot be had. CURLUSESSL_TRY, left for
    // accounts with no user and neither flag set, goes on in plain text.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(exigeTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    // This sets the minimum; a later TLS version can still be negotiated.
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    FisCurl::VerificarServidor(c, conta.ArquivoCA.toUtf8());
    if (!usuario.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    }
    FisCurl::LimitarTempo(c, conta.TimeOutMs, kTimeOutSmtpPadrao);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process when
    // sending from a thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);

    const QByteArray de = Endereco(QString(), m.From);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    std::unique_ptr<curl_slist, TCurlLivre> destinos;
    std::vector<QByteArray> guardados;
    // The server delivers to the envelope recipients, not to those in the header lines, so the CC
    // addresses have to be listed here too.
    for (const QString &e : m.To + m.CC) {
        guardados.push_back(Endereco(QString(), e));
        // curl_slist_append returns the head of the grown list, so ownership is given up for the
        // call and taken back from its result. Keeping the old pointer as well would free the list
        // twice.
        destinos.reset(curl_slist_append(destinos.release(), guardados.back().constData()));
    }
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinos.get());

    std::unique_ptr<curl_slist, TCurlLivre> cabecalhos;
    const auto cabecalho = [&](const QByteArray &linha) {
        cabecalhos.reset(curl_slist_append(cabecalhos.release(), linha.constData()));
    };
    cabecalho("From: " + Endereco(m.FromName, m.From));
    cabecalho("To: " + Lista(m.To));
    if (!m.CC.isEmpty())
        cabecalho("Cc: " + Lista(m.CC));
    if (!m.ReplyTo.isEmpty())
        cabecalho("Reply-To: " + Lista(m.ReplyTo));
    cabecalho("Subject: " + CabecalhoCodificado(m.Subject));
    cabecalho("Date: " + fixos.Data);
    cabecalho("Message-ID: " + fixos.MessageId);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.get());

    std::unique_ptr<curl_mime, TCurlLivre> mime(curl_mime_init(c));
    curl_mimepart *texto = curl_mime_addpart(mime.get());
    const QByteArray corpo = m.Body.toUtf8();
    curl_mime_data(texto, corpo.constData(), size_t(corpo.size()));
    curl_mime_type(texto, "text/plain; charset=UTF-8");
    // Quoted-printable keeps the text in 7-bit characters and breaks long lines, which SMTP limits
    // in length.
    curl_mime_encoder(texto, "quoted-printable");
    for (const TSmtpAnexo &a : m.anexos) {
        curl_mimepart *p = curl_mime_addpart(mime.get());
        // libcurl copies the data, and the explicit size lets attachments contain zero bytes.
        curl_mime_data(p, a.dados.constData(), size_t(a.dados.size()));
        // Setting a file name also makes libcurl mark the part as an attachment. The name is
        // copied, so the temporary may go.
        curl_mime_filename(p, a.nome.toUtf8().constData());
        curl_mime_type(p, Tipo(a.nome));
        curl_mime_encoder(p, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    // Zeroed so that an empty buffer after the transfer shows that libcurl left no detail; the
    // general text for the code is then used instead.
    char erro[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    const CURLcode rc = curl_easy_perform(c);
    // This is an ESmtpError like the others, so EnviarSmtp retries it too.
    if (rc == CURLE_USE_SSL_FAILED)
        throw ESmtpError("O servidor SMTP não oferece conexão segura (TLS): o e-mail não foi enviado, para que a "
                         "senha não trafegue sem proteção");
    if (rc != CURLE_OK)
        throw ESmtpError(FisCurl::MensagemDeFalha(rc, QString::fromUtf8(erro[0] ? erro : curl_easy_strerror(rc)),
                                                  QStringLiteral("Erro ao enviar o e-mail"))
                             .toStdString());
}

} // namespace

// Printable ASCII passes unchanged. With any other character the whole text becomes one encoded
// word: "Olá" gives =?UTF-8?B?T2zDoQ==?=. Line breaks are encoded in the same way, so they cannot
// start a new header line.
QByteArray CabecalhoCodificado(const QString &texto)
{
    bool ascii = true;
    for (const QChar ch : texto)
        if (ch.unicode() < 0x20 || ch.unicode() > 0x7E)
            ascii = false;
    if (ascii)
        return texto.toLatin1();
    return "=?UTF-8?B?" + texto.toUtf8().toBase64() + "?=";
}

// Uses its own name tables because mail headers need English day and month names in any locale.
// The date must be valid: dayOfWeek() and month() count from 1 and index the tables after
// subtracting 1.
QByteArray DataDoCabecalho(const QDateTime &quando)
{
    static const char *const kDias[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const kMeses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = quando.date();
    const QTime t = quando.time();
    const int desvio = quando.offsetFromUtc() / 60;
    // The sign is written apart from the digits. An offset of -210 minutes gives 210, then 210 /
    // 60 * 100 + 210 % 60 = 330, padded and signed as -0330.
    const int minutos = desvio < 0 ? -desvio : desvio;
    return QByteArray(kDias[d.dayOfWeek() - 1]) + ", " + QByteArray::number(d.day()) + ' ' + kMeses[d.month() - 1] +
           ' ' + QByteArray::number(d.year()) + ' ' + t.toString(QStringLiteral("HH:mm:ss")).toLatin1() + ' ' +
           (desvio < 0 ? '-' : '+') + QByteArray::number(minutos / 60 * 100 + minutos % 60).rightJustified(4, '0');
}

// The random UUID makes the id unique, so the domain may fall back to localhost when the sender
// has none or it holds other characters, such as accented letters.
QByteArray NovoMessageId(const QString &remetente)
{
    const qsizetype arroba = remetente.indexOf(u'@');
    QByteArray dominio = arroba < 0 ? QByteArray() : remetente.mid(arroba + 1).trimmed().toUtf8();
    // Only what a message id's domain may hold.
    const bool valido = std::all_of(dominio.begin(), dominio.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    });
    // all_of is true for an empty domain, hence the separate test.
    if (dominio.isEmpty() || !valido)
        dominio = "localhost";
    return '<' + QUuid::createUuid().toByteArray(QUuid::Id128) + '@' + dominio + '>';
}

void EnviarSmtp(const TSmtpConta &conta, const TSmtpMensagem &m)
{
    if (m.To.isEmpty() && m.CC.isEmpty())
        throw ESmtpError("Nenhum destinatário informado");
    Validar(m);
    // Made before the loop so that every attempt carries the same Message-ID. If an attempt fails
    // after the server took the message, the copies can still be recognised as one e-mail.
    const TCabecalhosFixos fixos{DataDoCabecalho(QDateTime::currentDateTime()), NovoMessageId(m.From)};
    // Zero or a negative count still gives one attempt.
    const int tentativas = conta.Tentativas < 1 ? 1 : conta.Tentativas;
    // The loop ends by the return or by the rethrow. With 3 attempts, failures 1 and 2 are retried
    // at once, without a pause, and failure 3 reaches the caller.
    for (int n = 1;; ++n) {
        try {
            Tentar(conta, m, fixos);
            return;
        } catch (const ESmtpError &) {
            if (n >= tentativas)
                throw;
        }
    }
}
