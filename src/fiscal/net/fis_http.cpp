/*
 * Each HTTPGet forgets the previous answer, sets up a fresh curl handle from the object's settings
 * and lets two callbacks write straight into the object's body and header fields while the
 * transfer runs. The status is stored as soon as the transfer ends, and then three checks follow
 * in order: body over the limit, transfer failed, status other than 200. Each of them raises
 * EFisHTTPException only after the fields are filled, so a caller that catches it can still read
 * what arrived.
 */
#include "fiscal/net/fis_http.h"

#include "fiscal/net/curl_tls.h"
#include "fiscal/net/transfer_failure.h"
#include "fiscal/util/fis_util_text.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

// toStdString gives UTF-8, which Message() counts on when it turns what() back into a QString.
EFisHTTPException::EFisHTTPException(const QString &message, int resultCode)
    : std::runtime_error(FisUtil::FisStr(message).toStdString()), resultCode_(resultCode)
{
}

namespace {

// A long, because curl_easy_setopt is variadic and reads this option as a long.
constexpr long kMaxRedirects = 10;

void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
};

struct SlistDeleter {
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

// The body and its bound (0: none); a chunk past the bound ends the transfer.
struct Corpo {
    QByteArray *bytes;
    qint64 max;
    // Tells a stop for size from other write failures, since curl reports both as
    // CURLE_WRITE_ERROR.
    bool excedido = false;
};

// Returning fewer bytes than were offered makes curl abort the transfer. The chunk that would
// cross the bound is dropped whole: with max 10 and 8 bytes held, a chunk of 5 gives 13 > 10 and
// the body stays at 8. A body of exactly max bytes passes.
size_t WriteBody(char *data, size_t size, size_t count, void *user)
{
    auto *corpo = static_cast<Corpo *>(user);
    const qint64 n = static_cast<qint64>(size * count);
    if (corpo->max > 0 && corpo->bytes->size() + n > corpo->max) {
        corpo->excedido = true;
        return 0;
    }
    corpo->bytes->append(data, static_cast<qsizetype>(n));
    return size * count;
}

// Keeps the header lines of the last hop: a status line starts a new answer.
size_t WriteHeader(char *data, size_t size, size_t count, void *user)
{
    auto *headers = static_cast<QStringList *>(user);
    QByteArray line(data, static_cast<qsizetype>(size * count));
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (line.startsWith("HTTP/"))
        headers->clear();
    else if (!line.isEmpty())
        headers->append(QString::fromLatin1(line));
    return size * count;
}

} // namespace

TFisHTTP::TFisHTTP() = default;
TFisHTTP::~TFisHTTP() = default;

void TFisHTTP::LimparResposta()
{
    respHTTP_.clear();
    respHeaders_.clear();
    resultCode_ = 0;
}

QString TFisHTTP::RespHeader(const QString &name) const
{
    for (const QString &line : respHeaders_) {
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

void TFisHTTP::HTTPGet(const QString &url)
{
    GlobalInit();
    // Done before anything can throw, so a request that fails early does not leave the previous
    // answer readable as its own.
    LimparResposta();

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw EFisHTTPException(QStringLiteral("Erro ao iniciar o cliente HTTP"));
    CURL *c = curl.get();

    // Zeroed so that an empty first character later means curl wrote no detail.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = url.toUtf8();
    const QByteArray caFile = arquivoCA_.toLocal8Bit();
    const QByteArray proxy = proxyPort_.isEmpty() ? proxyHost_.toUtf8()
                                                  : (proxyHost_ + u':' + proxyPort_).toUtf8();
    const QByteArray proxyUser = proxyUser_.toUtf8();
    const QByteArray proxyPass = proxyPass_.toUtf8();

    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "vnFiscor");
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
    // The first request may be plain HTTP, but a redirect to it ends the transfer with an error.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    FisCurl::VerificarServidor(c, caFile);
    if (!proxy.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_PROXY, proxy.constData());
        if (!proxyUser.isEmpty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, proxyUser.constData());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, proxyPass.constData());
        }
    }
    FisCurl::LimitarTempo(c, timeOut_, timeOutPadrao_);
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    for (const QString &h : reqHeaders_) {
        // On failure this returns null and the old list still belongs to `headers`, which frees
        // it.
        curl_slist *list = curl_slist_append(headers.get(), h.toUtf8().constData());
        if (!list)
            throw EFisHTTPException(QStringLiteral("Erro ao iniciar o cliente HTTP"));
        (void)headers.release();
        // From the second header on, `list` is the same head pointer that `headers` held. Without
        // the release above, reset would free the list that was just extended.
        headers.reset(list);
    }
    if (headers)
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    Corpo corpo{&respHTTP_, maxResposta_};
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &corpo);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, WriteHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &respHeaders_);

    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    resultCode_ = static_cast<int>(status);

    // Checked before rc, because the aborted write also sets rc and would give a less exact
    // message.
    if (corpo.excedido)
        throw EFisHTTPException(
            QStringLiteral("Resposta maior que %1 bytes ao acessar %2").arg(maxResposta_).arg(url), resultCode_);
    if (rc != CURLE_OK) {
        const QString detail = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc));
        const QString contexto = QStringLiteral("Erro ao acessar %1").arg(url);
        throw EFisHTTPException(
            FisCurl::ErroDeCertificado(rc)
                ? FisCurl::MensagemDeFalha(rc, detail, contexto,
                                           QStringLiteral("autoridades certificadoras aceitas: as do sistema e as do "
                                                          "arquivo da propriedade \"ArquivoCA\" (%1)")
                                               .arg(arquivoCA_.isEmpty() ? QStringLiteral("não informado") : arquivoCA_))
                : FisCurl::MensagemDeFalha(rc, detail, contexto),
            resultCode_);
    }
    if (resultCode_ != 200)
        throw EFisHTTPException(QStringLiteral("Erro HTTP %1 ao acessar %2").arg(resultCode_).arg(url),
                                resultCode_);
}
