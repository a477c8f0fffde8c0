/*
 * Runs one HTTP exchange at a time on a libcurl handle that TTroca keeps for its whole life. The
 * caller sets the public fields and headers and calls Executar, which blocks while the callbacks
 * in Impl collect the answer, watch for silence and note what the TLS trace says about
 * certificates. The getters then describe that exchange until the next Executar clears it. Abortar
 * is built to be called from another thread meanwhile: it sets a flag and shuts the socket down,
 * and the flag stays set until Limpar.
 */
#include "dfe/ssl/curl_transport.h"

#include "fiscal/net/curl_tls.h"
#include "platform/certstore/cert_context.h"
#include "platform/certstore/cert_store_error.h"
#include "platform/certstore/openssl_init.h"
#include "platform/certstore/pkcs12.h"

#include <curl/curl.h>

#include <QRandomGenerator>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

namespace DFeCurl {

namespace {

using Clock = std::chrono::steady_clock;

// curl_global_init has to run before other use of libcurl; call_once also makes a second thread
// wait until the first has finished. OpenSSL is set up first, so libcurl finds it initialised.
void IniciarCurl()
{
    static std::once_flag once;
    std::call_once(once, [] {
        CertStore::IniciarOpenSSL();
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

// A line break inside a value would start a new header line, so it is removed: "A: 1\r\nB: 2"
// becomes the single line "A: 1B: 2".
QByteArray SemQuebras(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('\r', QByteArray());
    bytes.replace('\n', QByteArray());
    return bytes;
}

// An alert's name or OpenSSL's text of it is about a certificate ("bad
// certificate", "unknown CA", "certificate required", "access denied", ...).
bool FalaDeCertificado(const QByteArray &text)
{
    const QByteArray t = text.toLower();
    return t.contains("certificate") || t.contains("unknown ca") || t.contains("access denied");
}

} // namespace

// Negative limits count as 0, meaning not set. The other unset limits get the default only when
// the total is unset too: (0, 0, 2000) becomes default, default, 2000, whereas (0, 5000, 0) stays
// as it is, and Executar then sets no connection limit and leaves the idle check off.
TLimitesTroca LimitesDaTroca(int conexao, int total, int ocioso)
{
    TLimitesTroca l{std::max(conexao, 0), std::max(total, 0), std::max(ocioso, 0)};
    if (l.total == 0) {
        l.total = FisCurl::kLimitePadraoMs;
        if (l.conexao == 0)
            l.conexao = FisCurl::kLimitePadraoMs;
        if (l.ocioso == 0)
            l.ocioso = FisCurl::kLimitePadraoMs;
    }
    return l;
}

struct TTroca::Impl {
    CURL *curl = nullptr;
    QList<QByteArray> cabecalhos;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    int status = 0;
    QByteArray resposta;
    QStringList respHeaders;
    QString linhaStatus;
    int codigo = 0;
    bool enviado = false;

    // Atomic because Abortar may write it while the thread in Executar reads it. The flags after
    // it need no such care among the callbacks, which run in Executar's thread.
    std::atomic<bool> abortado{false};
    bool encerrada = false;
    bool ocioso = false;
    int tempoOcioso = 0;
    Clock::time_point ultimoMovimento;
    curl_off_t ultimoTotal = -1;

    std::mutex sockLock;
    curl_socket_t sock = CURL_SOCKET_BAD;

    bool respondeuHello = false;     // the server's hello came: the handshake was under way
    bool pediuCertificado = false;   // the server asked for the client's certificate
    bool alertaCertificado = false;  // the server sent an alert about a certificate

    // The TLS trace (no header or body is looked at): the server's hello and its alerts.
    static int Rastrear(CURL *, curl_infotype type, char *data, size_t size, void *user)
    {
        if (type != CURLINFO_TEXT)
            return 0;
        auto *self = static_cast<Impl *>(user);
        const QByteArray line = QByteArray::fromRawData(data, static_cast<qsizetype>(size));
        // These are the texts libcurl writes with its OpenSSL backend. A certificate request or an
        // alert counts only once the server's hello has been seen.
        if (line.contains("(IN), TLS handshake, Server hello"))
            self->respondeuHello = true;
        else if (self->respondeuHello && line.contains("(IN), TLS handshake, Request CERT"))
            self->pediuCertificado = true;
        else if (self->respondeuHello && line.contains("(IN), TLS alert, ") && FalaDeCertificado(line))
            self->alertaCertificado = true;
        return 0;
    }

    static size_t WriteBody(char *data, size_t size, size_t count, void *user)
    {
        static_cast<Impl *>(user)->resposta.append(data, static_cast<qsizetype>(size * count));
        return size * count;
    }

    // Keeps the header lines of the last answer: a status line starts anew.
    static size_t WriteHeader(char *data, size_t size, size_t count, void *user)
    {
        auto *self = static_cast<Impl *>(user);
        QByteArray line(data, static_cast<qsizetype>(size * count));
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // One transfer can bring several header blocks, for example a proxy's reply to CONNECT
        // before the server's own; clearing here leaves the last one.
        if (line.startsWith("HTTP/")) {
            self->respHeaders.clear();
            self->linhaStatus = QString::fromLatin1(line);
        } else if (!line.isEmpty()) {
            self->respHeaders.append(QString::fromLatin1(line));
        }
        return size * count;
    }

    // A return of 1 ends the transfer with CURLE_ABORTED_BY_CALLBACK, and the flags tell the
    // reasons apart afterwards. libcurl calls this only about once a second when nothing moves, so
    // a stop can come that much late.
    static int Progresso(void *user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow)
    {
        auto *self = static_cast<Impl *>(user);
        if (self->abortado)
            return 1;
        if (FisCurl::TransferenciasEncerradas()) {
            self->encerrada = true;
            return 1;
        }
        if (self->tempoOcioso > 0) {
            const Clock::time_point now = Clock::now();
            const curl_off_t total = dlnow + ulnow;
            // ultimoTotal starts at -1, so the first call counts as movement even with 0 bytes.
            // With an idle limit of 1000, a sum that stays at 500 for more than 1000 ms ends the
            // exchange; time spent waiting for the answer counts as well.
            if (total != self->ultimoTotal) {
                self->ultimoTotal = total;
                self->ultimoMovimento = now;
            } else if (now - self->ultimoMovimento > std::chrono::milliseconds(self->tempoOcioso)) {
                self->ocioso = true;
                return 1;
            }
        }
        return 0;
    }

    static curl_socket_t AbrirSocket(void *user, curlsocktype, curl_sockaddr *addr)
    {
        auto *self = static_cast<Impl *>(user);
        const curl_socket_t s = socket(addr->family, addr->socktype | SOCK_CLOEXEC, addr->protocol);
        // Abortar sets its flag before it takes this lock, and here the socket is stored before
        // the flag is read. Whichever comes second sees the other's work, so an abort during the
        // opening is not missed.
        std::lock_guard<std::mutex> g(self->sockLock);
        self->sock = s;
        if (self->abortado && s != CURL_SOCKET_BAD)
            shutdown(s, SHUT_RDWR);
        return s;
    }

    static int FecharSocket(void *user, curl_socket_t s)
    {
        auto *self = static_cast<Impl *>(user);
        // Closing under the lock keeps Abortar from shutting down a descriptor number that the
        // system has already given to something else. libcurl may try several addresses, so
        // closing an older socket must not make a newer one forgotten, hence the comparison.
        std::lock_guard<std::mutex> g(self->sockLock);
        if (self->sock == s)
            self->sock = CURL_SOCKET_BAD;
        return close(s);
    }

    // abortado and sock are left out: an abort asked for before Executar still has to stop it, and
    // a connection that libcurl keeps open may serve the next exchange without a call to
    // AbrirSocket.
    void LimparResposta()
    {
        status = 0;
        resposta.clear();
        respHeaders.clear();
        linhaStatus.clear();
        codigo = 0;
        enviado = false;
        encerrada = false;
        ocioso = false;
        respondeuHello = false;
        pediuCertificado = false;
        alertaCertificado = false;
        errorBuffer[0] = '\0';
    }
};

TTroca::TTroca() : d(std::make_unique<Impl>())
{
    IniciarCurl();
    d->curl = curl_easy_init();
}

TTroca::~TTroca()
{
    // Cleanup closes kept connections and can call FecharSocket, which needs d; members are
    // destroyed only after this body.
    if (d->curl)
        curl_easy_cleanup(d->curl);
}

void TTroca::Limpar()
{
    Url.clear();
    Metodo = "GET";
    Corpo.clear();
    AgenteUsuario.clear();
    d->cabecalhos.clear();
    VersaoTLS = tlsPadrao;
    ArquivoCA.clear();
    CertificadoPFX.fill('\0');
    CertificadoPFX.clear();
    SenhaPFX.fill('\0');
    SenhaPFX.clear();
    Proxy.clear();
    ProxyUsuario.clear();
    ProxySenha.clear();
    SemProxyPara.clear();
    TempoConexao = TempoTotal = TempoOcioso = 0;
    d->LimparResposta();
    d->abortado = false;
}

// Packs key, certificate and chain into an in-memory PKCS#12 for Executar, under a new random
// password. Both fields are assigned only after GravarPKCS12 has succeeded, so a return of false
// leaves an earlier pair as it was.
bool TTroca::DefinirCertificado(const CertStore::TContextoCertificado &ctx)
{
    const CertStore::TProvedorPtr provedor = ctx.Provedor();
    if (!provedor || provedor->Chave().Nula())
        return false;
    QByteArray senha = QByteArray::number(QRandomGenerator::system()->generate64(), 36) +
                       QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    CertStore::TConteudoPKCS12 conteudo;
    conteudo.Chave = provedor->Chave();
    conteudo.Certificado = ctx.Certificado();
    conteudo.Cadeia = ctx.CadeiaOrdenada().mid(1);
    try {
        CertificadoPFX = CertStore::GravarPKCS12(conteudo, senha, false);
    } catch (const CertStore::ECertStore &) {
        return false;
    }
    SenhaPFX = senha;
    return true;
}

void TTroca::AdicionarCabecalho(const QString &linha)
{
    const QByteArray bytes = SemQuebras(linha);
    if (!bytes.trimmed().isEmpty())
        d->cabecalhos.append(bytes);
}

void TTroca::LimparCabecalhos()
{
    d->cabecalhos.clear();
}

QStringList TTroca::Cabecalhos() const
{
    QStringList out;
    for (const QByteArray &h : d->cabecalhos)
        out << QString::fromUtf8(h);
    return out;
}

bool TTroca::Executar()
{
    d->LimparResposta();
    CURL *c = d->curl;
    if (!c) {
        d->codigo = CURLE_FAILED_INIT;
        return false;
    }
    // Drops the options of the last exchange but keeps open connections and the TLS session cache,
    // so a repeated call can reuse them.
    curl_easy_reset(c);

    // The value joins a lowest and a highest version: by default 1.2 and upwards; tls12 sets both
    // ends to 1.2, and tls13 allows nothing older than 1.3.
    long version = long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_DEFAULT);
    if (VersaoTLS == tls12)
        version = long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2);
    else if (VersaoTLS == tls13)
        version = long(CURL_SSLVERSION_TLSv1_3) | long(CURL_SSLVERSION_MAX_DEFAULT);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, version);
    FisCurl::VerificarServidor(c, ArquivoCA);

    if (!CertificadoPFX.isEmpty()) {
        curl_blob blob{const_cast<char *>(CertificadoPFX.constData()), static_cast<size_t>(CertificadoPFX.size()),
                       CURL_BLOB_COPY};
        curl_easy_setopt(c, CURLOPT_SSLCERT_BLOB, &blob);
        curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "P12");
        curl_easy_setopt(c, CURLOPT_KEYPASSWD, SenhaPFX.constData());
    }

    const QByteArray proxy = Proxy.toUtf8();
    const QByteArray proxyUser = ProxyUsuario.toUtf8();
    const QByteArray proxyPass = ProxySenha.toUtf8();
    const QByteArray noProxy = SemProxyPara.toUtf8();
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.constData());  // "" ignores the environment
    if (!proxy.isEmpty()) {
        if (!proxyUser.isEmpty())
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, proxyUser.constData());
        if (!proxyPass.isEmpty())
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, proxyPass.constData());
        if (!noProxy.isEmpty())
            curl_easy_setopt(c, CURLOPT_NOPROXY, noProxy.constData());
    }

    const TLimitesTroca limites = LimitesDaTroca(TempoConexao, TempoTotal, TempoOcioso);
    FisCurl::LimitarTempo(c, limites.total);   // the progress function is this exchange's own (below)
    // The connection limit is cut to the total: 30000 with a total of 10000 gives 10000.
    if (limites.conexao > 0)
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min(limites.conexao, limites.total)));
    d->tempoOcioso = limites.ocioso;
    d->ultimoMovimento = Clock::now();
    d->ultimoTotal = -1;

    curl_slist *headers = nullptr;
    for (const QByteArray &h : std::as_const(d->cabecalhos))
        headers = curl_slist_append(headers, h.constData());
    headers = curl_slist_append(headers, "Expect:");  // no "100-continue" round
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    if (!AgenteUsuario.isEmpty())
        curl_easy_setopt(c, CURLOPT_USERAGENT, AgenteUsuario.constData());
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));

    const QByteArray url = Url.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, d->errorBuffer);
    const QByteArray metodo = Metodo.toUpper();
    // A body selects POST whatever Metodo says, and a name other than GET or POST is put back
    // below: GET with a body goes out as POST, PUT with a body as PUT, DELETE without one as
    // DELETE.
    if (metodo == "POST" || !Corpo.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // libcurl does not copy POSTFIELDS, so Corpo must stay unchanged until curl_easy_perform
        // returns.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, Corpo.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Corpo.size()));
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    if (!metodo.isEmpty() && metodo != "POST" && metodo != "GET")
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, metodo.constData());

    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Impl::WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, d.get());
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Impl::WriteHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, d.get());
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Impl::Progresso);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, d.get());
    curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, &Impl::AbrirSocket);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, d.get());
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, &Impl::FecharSocket);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, d.get());
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Impl::Rastrear);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, d.get());
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);  // the trace goes to Rastrear alone

    const CURLcode rc = curl_easy_perform(c);
    curl_slist_free_all(headers);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    d->status = static_cast<int>(status);
    // A silence that this exchange's own check ended is a time-out.
    d->codigo = static_cast<int>(d->ocioso ? CURLE_OPERATION_TIMEDOUT : rc);
    long requestSize = 0;
    curl_off_t uploaded = 0;
    curl_easy_getinfo(c, CURLINFO_REQUEST_SIZE, &requestSize);
    curl_easy_getinfo(c, CURLINFO_SIZE_UPLOAD_T, &uploaded);
    // The body counts as sent when the uploaded bytes reach its size: 800 of 1200 gives false.
    // Without a body, having sent request bytes is enough.
    d->enviado = requestSize > 0 && uploaded >= static_cast<curl_off_t>(Corpo.size());
    // The options point into this call's buffers.
    curl_easy_reset(c);
    return rc == CURLE_OK;
}

// The flag comes before the lock, an order AbrirSocket relies on. Shutting a connected socket down
// wakes a transfer that waits on it, without waiting for the next progress call. The descriptor is
// not closed here, since libcurl still uses it and closes it through FecharSocket.
void TTroca::Abortar()
{
    d->abortado = true;
    std::lock_guard<std::mutex> g(d->sockLock);
    if (d->sock != CURL_SOCKET_BAD)
        shutdown(d->sock, SHUT_RDWR);
}

int TTroca::Status() const { return d->status; }
// The references show later exchanges too, since Executar empties and refills the same objects;
// copy what must be kept.
const QByteArray &TTroca::Resposta() const { return d->resposta; }
const QStringList &TTroca::CabecalhosResposta() const { return d->respHeaders; }
const QString &TTroca::LinhaStatus() const { return d->linhaStatus; }
int TTroca::Codigo() const { return d->codigo; }
bool TTroca::Abortada() const { return d->abortado; }
bool TTroca::EstourouOcioso() const { return d->ocioso; }
bool TTroca::Encerrada() const { return d->encerrada; }
bool TTroca::PedidoEnviado() const { return d->enviado; }

// The idle case comes before libcurl's text, which would only speak of a callback that stopped the
// transfer. An empty error buffer, as after a failed curl_easy_init, gives way to the general text
// for the code.
QString TTroca::Detalhe() const
{
    if (d->codigo == CURLE_OK)
        return QString();
    if (d->ocioso)
        return QStringLiteral("Nenhum dado em %1 ms").arg(d->tempoOcioso);
    return QString::fromUtf8(d->errorBuffer[0] ? d->errorBuffer : curl_easy_strerror(CURLcode(d->codigo)));
}

bool TTroca::RecusouCertificado() const
{
    if (d->alertaCertificado)
        return true;
    // OpenSSL's message can carry the alert as well, for example "tlsv13 alert certificate
    // required".
    const QByteArray detalhe(d->errorBuffer);
    if (d->respondeuHello && detalhe.contains("alert") && FalaDeCertificado(detalhe))
        return true;
    // A TLS 1.3 server judges the client's certificate after the handshake;
    // its alert is often lost to the reset of the connection that follows.
    return d->pediuCertificado && d->status == 0 && d->resposta.isEmpty();
}

bool TTroca::ErroCertificadoServidor() const
{
    return FisCurl::ErroDeCertificado(CURLcode(d->codigo));
}

} // namespace DFeCurl
