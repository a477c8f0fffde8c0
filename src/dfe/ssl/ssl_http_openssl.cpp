#include "dfe/ssl/ssl_http_openssl.h"

#include "dfe/dfe_ssl.h"
#include "dfe/dfe_ssl_crypt.h"
#include "dfe/ssl/openssl_init.h"
#include "fiscal/curl_tls.h"
#include "fiscal/dfe_exception.h"

#include <curl/curl.h>

#include <QUrl>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace {

constexpr char kUserAgent[] = "Synapse OpenSSL Fis/1.0";
// The setting whose CA file the server's certificate is checked against.
constexpr char16_t kSettingCA[] = u"WebServices.ArquivoCA";

void IniciarCurl()
{
    static std::once_flag once;
    std::call_once(once, [] {
        DFeOpenSSL::IniciarOpenSSL();
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

// A header line without line breaks, so that no value can add lines.
QByteArray LinhaSegura(const QString &line)
{
    QByteArray bytes = line.toUtf8();
    bytes.replace('\r', QByteArray());
    bytes.replace('\n', QByteArray());
    return bytes;
}

} // namespace

struct TDFeHttpOpenSSL::Cliente {
    CURL *curl = nullptr;
    curl_slist *headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    QByteArray body;
    QStringList respHeaders;
    QString erroDesc;  // the client's description of the last failure
    bool comCertificado = false;

    std::atomic<bool> abortado{false};
    std::mutex sockLock;
    curl_socket_t sock = CURL_SOCKET_BAD;

    Cliente() { curl = curl_easy_init(); }
    ~Cliente()
    {
        if (curl)
            curl_easy_cleanup(curl);
        curl_slist_free_all(headers);
    }

    void Limpar()
    {
        curl_easy_reset(curl);
        curl_slist_free_all(headers);
        headers = nullptr;
        errorBuffer[0] = '\0';
        body.clear();
        respHeaders.clear();
        erroDesc.clear();
        comCertificado = false;
        abortado = false;
    }

    void AddHeader(const QByteArray &line) { headers = curl_slist_append(headers, line.constData()); }

    static size_t WriteBody(char *data, size_t size, size_t count, void *user)
    {
        static_cast<Cliente *>(user)->body.append(data, static_cast<qsizetype>(size * count));
        return size * count;
    }

    // Keeps the header lines of the last answer: a status line starts anew.
    static size_t WriteHeader(char *data, size_t size, size_t count, void *user)
    {
        auto *self = static_cast<Cliente *>(user);
        QByteArray line(data, static_cast<qsizetype>(size * count));
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith("HTTP/"))
            self->respHeaders.clear();
        else if (!line.isEmpty())
            self->respHeaders.append(QString::fromLatin1(line));
        return size * count;
    }

    static int Progresso(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Cliente *>(user)->abortado ? 1 : 0;
    }

    static curl_socket_t AbrirSocket(void *user, curlsocktype, curl_sockaddr *addr)
    {
        auto *self = static_cast<Cliente *>(user);
        const curl_socket_t s = socket(addr->family, addr->socktype | SOCK_CLOEXEC, addr->protocol);
        std::lock_guard<std::mutex> g(self->sockLock);
        self->sock = s;
        if (self->abortado && s != CURL_SOCKET_BAD)
            shutdown(s, SHUT_RDWR);
        return s;
    }

    static int FecharSocket(void *user, curl_socket_t s)
    {
        auto *self = static_cast<Cliente *>(user);
        std::lock_guard<std::mutex> g(self->sockLock);
        if (self->sock == s)
            self->sock = CURL_SOCKET_BAD;
        return close(s);
    }

    void Abortar()
    {
        abortado = true;
        std::lock_guard<std::mutex> g(sockLock);
        if (sock != CURL_SOCKET_BAD)
            shutdown(sock, SHUT_RDWR);
    }
};

TDFeHttpOpenSSL::TDFeHttpOpenSSL(TDFeSSL &ADFeSSL) : TDFeSSLHttpClass(ADFeSSL)
{
    IniciarCurl();
    FCliente = std::make_unique<Cliente>();
    if (!FCliente->curl)
        throw EFisDFeException(QStringLiteral("Erro ao iniciar o cliente HTTP"));
}

TDFeHttpOpenSSL::~TDFeHttpOpenSSL() = default;

QString TDFeHttpOpenSSL::ClassName() const
{
    return QStringLiteral("TDFeHttpOpenSSL");
}

QString TDFeHttpOpenSSL::NomeSSLType(TSSLType value)
{
    static const char *const kNomes[] = {"LT_all",     "LT_SSLv2",   "LT_SSLv3",   "LT_TLSv1",
                                         "LT_TLSv1_1", "LT_TLSv1_2", "LT_TLSv1_3", "LT_SSHv2"};
    const int i = static_cast<int>(value);
    return i >= 0 && i < int(std::size(kNomes)) ? QLatin1String(kNomes[i]) : QString::number(i);
}

void TDFeHttpOpenSSL::ConfigConnection()
{
    TDFeSSLHttpClass::ConfigConnection();
    Cliente &cl = *FCliente;
    cl.Limpar();
    FLastErrorMsg.clear();
    CURL *c = cl.curl;

    // TLS version: below 1.2 is not offered.
    long version = 0;
    switch (FpDFeSSL.SSLType) {
    case LT_TLSv1_2:
        version = long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2);
        break;
    case LT_TLSv1_3:
        version = long(CURL_SSLVERSION_TLSv1_3) | long(CURL_SSLVERSION_MAX_DEFAULT);
        break;
    case LT_all:
    case LT_SSHv2:
        version = long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_DEFAULT);
        break;
    default: {
        const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
        FLastErrorMsg = QStringLiteral("%1, não suporta %2")
                            .arg(QString::fromLatin1(info && info->ssl_version ? info->ssl_version : "OpenSSL"),
                                 NomeSSLType(FpDFeSSL.SSLType));
        throw EFisDFeException(FLastErrorMsg);
    }
    }
    curl_easy_setopt(c, CURLOPT_SSLVERSION, version);
    FisCurl::VerificarServidor(c, FpDFeSSL.ArquivoCA.toLocal8Bit());

    // Client certificate.
    if (FpDFeSSL.UseCertificateHTTP) {
        const QByteArray pfx = FpDFeSSL.SSLCryptClass().GetCertPFXData();
        if (!pfx.isEmpty()) {
            curl_blob blob{const_cast<char *>(pfx.constData()), static_cast<size_t>(pfx.size()), CURL_BLOB_COPY};
            curl_easy_setopt(c, CURLOPT_SSLCERT_BLOB, &blob);
            curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "P12");
            QByteArray senha = FpDFeSSL.Senha();
            curl_easy_setopt(c, CURLOPT_KEYPASSWD, senha.constData());
            senha.fill('\0');
            cl.comCertificado = true;
        }
    }

    // Proxy.
    if (!FpDFeSSL.ProxyHost.isEmpty()) {
        const QString proxy = FpDFeSSL.ProxyPort.isEmpty() ? FpDFeSSL.ProxyHost
                                                           : FpDFeSSL.ProxyHost + u':' + FpDFeSSL.ProxyPort;
        curl_easy_setopt(c, CURLOPT_PROXY, proxy.toUtf8().constData());
        if (!FpDFeSSL.ProxyUser.isEmpty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, FpDFeSSL.ProxyUser.toUtf8().constData());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, FpDFeSSL.ProxyPass.toUtf8().constData());
        }
    }

    // Time-outs: connection and the whole exchange.
    if (FpDFeSSL.TimeOut > 0) {
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(FpDFeSSL.TimeOut));
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(FpDFeSSL.TimeOut));
    }

    // Headers: content type, SOAP action, the call's own lines; the Host
    // header carries no port; no "Expect: 100-continue" round.
    const QUrl url(URL);
    QString host = url.host(QUrl::FullyEncoded);
    if (host.contains(u':'))
        host = u'[' + host + u']';
    if (!host.isEmpty())
        cl.AddHeader("Host: " + host.toUtf8());
    if (!MimeType.isEmpty())
        cl.AddHeader("Content-Type: " + LinhaSegura(MimeType));
    if (!SoapAction.isEmpty())
        cl.AddHeader("SOAPAction: \"" + LinhaSegura(SoapAction) + '"');
    for (const QString &line : std::as_const(HeaderReq))
        if (!line.trimmed().isEmpty())
            cl.AddHeader(LinhaSegura(line));
    cl.AddHeader("Expect:");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cl.headers);
    curl_easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));

    // Request.
    curl_easy_setopt(c, CURLOPT_URL, URL.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, cl.errorBuffer);
    if (Method == QLatin1String("POST") || !DataReq.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, DataReq.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(DataReq.size()));
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    if (!Method.isEmpty() && Method != QLatin1String("POST") && Method != QLatin1String("GET"))
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, Method.toLatin1().constData());

    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Cliente::WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &cl);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Cliente::WriteHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &cl);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Cliente::Progresso);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &cl);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, &Cliente::AbrirSocket);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, &cl);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, &Cliente::FecharSocket);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, &cl);
}

QString TDFeHttpOpenSSL::GetLastErrorDesc()
{
    return FCliente->erroDesc.isEmpty() ? FLastErrorMsg : FCliente->erroDesc;
}

void TDFeHttpOpenSSL::Execute()
{
    TDFeSSLHttpClass::Execute();
    Cliente &cl = *FCliente;
    const CURLcode rc = curl_easy_perform(cl.curl);
    long status = 0;
    curl_easy_getinfo(cl.curl, CURLINFO_RESPONSE_CODE, &status);
    HTTPResultCode = static_cast<int>(status);
    InternalErrorCode = static_cast<int>(rc);

    if (rc != CURLE_OK) {
        const QString detail = QString::fromUtf8(cl.errorBuffer[0] ? cl.errorBuffer : curl_easy_strerror(rc));
        if (FisCurl::ErroDeCertificado(rc))
            cl.erroDesc = QStringLiteral("Certificado do servidor não confiável: %1. Autoridades certificadoras "
                                         "aceitas: as do sistema e as do arquivo da configuração \"%2\" (%3)")
                              .arg(detail, QString::fromUtf16(kSettingCA),
                                   FpDFeSSL.ArquivoCA.isEmpty() ? QStringLiteral("não informado")
                                                                : FpDFeSSL.ArquivoCA);
        else if (rc == CURLE_ABORTED_BY_CALLBACK || (cl.abortado && rc != CURLE_OPERATION_TIMEDOUT))
            cl.erroDesc = QStringLiteral("Envio cancelado");
        else
            cl.erroDesc = detail;
        // A server that refuses the client certificate may close the
        // connection before its TLS alert is read.
        if (!cl.abortado && !detail.contains(QLatin1String("alert")) &&
            (rc == CURLE_SEND_ERROR || rc == CURLE_RECV_ERROR || rc == CURLE_SSL_CONNECT_ERROR ||
             rc == CURLE_GOT_NOTHING))
            cl.erroDesc += cl.comCertificado
                               ? QStringLiteral(" (o servidor encerrou a conexão TLS: verifique se ele aceita o "
                                                "certificado digital apresentado)")
                               : QStringLiteral(" (o servidor encerrou a conexão TLS: ele pode exigir um "
                                                "certificado digital do cliente)");
        FLastErrorMsg = QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3")
                            .arg(InternalErrorCode)
                            .arg(HTTPResultCode)
                            .arg(URL) +
                        QStringLiteral("\r\n") + GetLastErrorDesc();
        throw EFisDFeException(FLastErrorMsg);
    }
    DataResp = cl.body;
    HeaderResp.clear();
    for (const QString &line : std::as_const(cl.respHeaders))
        HeaderResp.append(line);
}

void TDFeHttpOpenSSL::Abortar()
{
    FCliente->Abortar();
}
