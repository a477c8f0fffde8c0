/*
 * Runs an HTTP request as a chain of steps over a libcurl exchange and reports failures with
 * WinINet codes and Portuguese texts. Execute drives the chain: it opens the session, sets time
 * limits, certificate and proxy, then sends, receives, reads and follows redirects in a loop. The
 * step methods check for an abort and for the state they depend on, while the helpers near the end
 * do the work on FSessao. A failing step leaves its code in InternalErrorCode, from which Execute
 * builds the exception. Abortar may come from another thread, so FSessaoLock guards the creation
 * and release of FSessao.
 */
#include "dfe/ssl/windows/win_req_resp.h"

#include "dfe/ssl/curl_transport.h"
#include "fiscal/core/cp1252.h"
#include "fiscal/util/fis_util_text.h"
#include "platform/certstore/cert_context.h"

#include <curl/curl.h>

#include <cstring>

namespace {

constexpr int kBloco = 32768;
// After ten redirects have been followed, an eleventh is not: that answer is returned to the
// caller as it came.
constexpr int kMaxRedirecionamentos = 10;

// The platform's codes.
enum : uint32_t {
    kTimeout = 12002,
    kInternalError = 12004,
    kInvalidUrl = 12005,
    kUnrecognizedScheme = 12006,
    kNameNotResolved = 12007,
    kOperationCancelled = 12017,
    kCannotConnect = 12029,
    kConnectionAborted = 12030,
    kConnectionReset = 12031,
    kInvalidServerResponse = 12152,
    kSecurityChannelError = 12157,
    kClientCertNoPrivateKey = 12185,
};

// The built-in texts of the codes the platform may have no text for.
struct TextoErro {
    uint32_t code;
    const char *text;
};
// Consulted only when kTextosPlataforma has no text for the code, so an entry present in both
// tables would show the platform's wording.
constexpr TextoErro kTextos[] = {
    {12002, "TimeOut de Requisição"},
    {12007, "O nome do servidor não pode ser resolvido"},
    {12029, "Conexão com o Servidor falhou"},
    {12030, "A conexão com o servidor foi redefinida ou encerrada, ou um protocolo SSL incompatível foi encontrado"},
    {12031, "A conexão com o servidor foi redefinida"},
    {12045, "Certificado raiz não é confiável pelo provedor de confiança"},
    {12057, "Revogação do Certificado não pode ser verificada porque o servidor de revogação está offline"},
    {12157, "Erro relacionado ao Canal Seguro"},
    {12175, "Um ou mais erros foram encontrados no certificado Secure Sockets Layer (SSL) enviado pelo servidor"},
    {12185, "O contexto para o certificado de cliente SSL não tem uma chave privada associada a ele. O certificado "
            "de cliente pode ter sido importado para o computador sem a chave privada"},
    {12186, "Falha ao obter a Chave Privada do Certificado para comunicação segura"},
};

// The platform's own message table: the codes of this layer that the
// built-in table does not cover.
constexpr TextoErro kTextosPlataforma[] = {
    {kInternalError, "Ocorreu um erro interno"},
    {kInvalidUrl, "A URL é inválida"},
    {kUnrecognizedScheme, "O esquema da URL não pôde ser reconhecido ou não é suportado"},
    {12009, "Protocolo de segurança não oferecido: somente TLS 1.2 ou superior"},
    {kOperationCancelled, "A operação foi cancelada"},
    {kInvalidServerResponse, "O servidor retornou uma resposta inválida ou não reconhecida"},
};

QString Procurar(const TextoErro *begin, const TextoErro *end, uint32_t code)
{
    // An empty string means that the code is not in the table; GetWinInetError relies on this to
    // go on to the next one.
    for (const TextoErro *t = begin; t != end; ++t)
        if (t->code == code)
            return QString::fromUtf8(t->text);
    return QString();
}

QString Preencher(const char *formato, const QString &descricao)
{
    // A plain text replacement, not printf formatting, so percent signs in the description do no
    // harm.
    return QString::fromUtf8(formato).replace(QStringLiteral("%s"), descricao);
}

bool EhAbsoluto(const QString &location)
{
    return location.startsWith(QLatin1String("//")) || location.contains(QLatin1String("://")) ||
           location.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

} // namespace

EFisWinReqResp::EFisWinReqResp(const QString &message) : std::runtime_error(FisUtil::FisStr(message).toStdString()) {}

TFisWinReqResp::TFisWinReqResp()
{
    Clear();
}

TFisWinReqResp::~TFisWinReqResp()
{
    // Abortar takes and releases FSessaoLock itself. It must finish before the lock is taken here,
    // because std::mutex cannot be locked twice by one thread.
    Abortar();
    std::lock_guard<std::mutex> g(FSessaoLock);
    FSessao.reset();
}

void TFisWinReqResp::Clear()
{
    // The empty address also empties protocol, host, port and path. The proxy settings are not
    // touched by Clear.
    SetURL(QString());
    FMethod = QStringLiteral("GET");
    MimeType = QStringLiteral("text/html");
    Charsets = QStringLiteral("utf-8");
    SOAPAction.clear();
    Data.clear();
    EncodeDataToUTF8 = false;
    HeaderReq.clear();
    HeaderResp.clear();
    CertContext = nullptr;
    SSLType = LT_all;
    TimeOut = 10000;
    Redirections = 0;
    HttpResultCode = 0;
    InternalErrorCode = 0;
}

void TFisWinReqResp::SetURL(const QString &value)
{
    // The empty value is let through so that Clear always resets the parts.
    if (value == FURL && !value.isEmpty())
        return;
    FURL = value;
    QString rest = value.trimmed();
    const qsizetype scheme = rest.indexOf(QLatin1String("://"));
    if (scheme >= 0) {
        FProt = rest.left(scheme).toLower();
        rest = rest.mid(scheme + 3);
    } else if (rest.startsWith(QLatin1String("//"))) {
        FProt = FProt.isEmpty() ? QStringLiteral("http") : FProt;
        rest = rest.mid(2);
    } else if (!rest.isEmpty()) {
        FProt = FProt.isEmpty() ? QStringLiteral("http") : FProt;
    } else {
        FProt.clear();
    }
    // The host ends at the first of the three marks, whichever comes first: "srv?x=1" gives host
    // srv and, after the slash is put in front, the path "/?x=1".
    qsizetype pathStart = rest.size();
    for (QChar stop : {u'/', u'?', u'#'}) {
        const qsizetype at = rest.indexOf(stop);
        if (at >= 0 && at < pathStart)
            pathStart = at;
    }
    QString hostPort = rest.left(pathStart);
    FURI = rest.mid(pathStart);
    // A fragment is meant for the client and is not sent to the server.
    if (const qsizetype hash = FURI.indexOf(u'#'); hash >= 0)
        FURI.truncate(hash);
    if (FURI.isEmpty() || FURI.startsWith(u'?'))
        FURI.prepend(u'/');
    // User data in the address is dropped. The last "@" counts, so one inside the password does
    // not cut the host short.
    const qsizetype at = hostPort.lastIndexOf(u'@');
    if (at >= 0)
        hostPort = hostPort.mid(at + 1);
    const qsizetype colon = hostPort.lastIndexOf(u':');
    const qsizetype bracket = hostPort.lastIndexOf(u']');
    // A colon inside the brackets of an IPv6 address is not a port mark: "[::1]" has no port,
    // "[::1]:8080" has 8080. The brackets stay in FHost.
    if (colon >= 0 && colon > bracket) {
        FHost = hostPort.left(colon);
        FPort = hostPort.mid(colon + 1);
    } else {
        FHost = hostPort;
        FPort.clear();
    }
    // Also covers an address that ends in a bare colon, such as "srv:".
    if (FPort.isEmpty() && !FProt.isEmpty())
        FPort = FProt == QLatin1String("https") ? QStringLiteral("443") : QStringLiteral("80");
    // The slash put in above would otherwise leave "/" as the path of an empty address.
    if (value.isEmpty())
        FURI.clear();
}

QString TFisWinReqResp::EnderecoAtual() const
{
    return FProt + QStringLiteral("://") + FHost + u':' + FPort + FURI;
}

QString TFisWinReqResp::MontarCabecalho() const
{
    THttpHeader linhas;
    const bool portaPadrao = (FProt == QLatin1String("https") && FPort == QLatin1String("443")) ||
                             (FProt == QLatin1String("http") && FPort == QLatin1String("80"));
    // The port is named only when it is not the protocol's own: srv for https on 443, but srv:8443
    // for https on 8443.
    linhas << QStringLiteral("Host: ") + FHost + (portaPadrao ? QString() : u':' + FPort);
    if (!MimeType.isEmpty())
        linhas << QStringLiteral("Content-Type: ") + MimeType +
                      (Charsets.isEmpty() ? QString() : QStringLiteral("; charset=") + Charsets);
    if (!Charsets.isEmpty())
        linhas << QStringLiteral("Accept-Charset: ") + Charsets;
    if (!SOAPAction.isEmpty()) {
        QString action = SOAPAction;
        // A quote inside the action is doubled before the whole is put between quotes.
        action.replace(u'"', QStringLiteral("\"\""));
        linhas << QStringLiteral("SOAPAction: \"") + action + u'"';
    }
    for (const QString &line : HeaderReq) {
        const qsizetype colon = line.indexOf(u':');
        // Lines without a colon, or with nothing before it, have no header name and are left out.
        if (colon <= 0)
            continue;
        linhas.AddHeader(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return linhas.join(QStringLiteral("\r\n"));
}

QString TFisWinReqResp::ProxyDoUsuario(bool https)
{
    static const char *const httpsNames[] = {"https_proxy", "HTTPS_PROXY"};
    static const char *const httpNames[] = {"http_proxy", "HTTP_PROXY"};
    QByteArray value;
    // The lower-case name wins, and the first variable that is not blank ends the search.
    for (const char *name : https ? httpsNames : httpNames) {
        value = qgetenv(name).trimmed();
        if (!value.isEmpty())
            break;
    }
    QString proxy = QString::fromLocal8Bit(value);
    if (const qsizetype scheme = proxy.indexOf(QLatin1String("://")); scheme >= 0)
        proxy = proxy.mid(scheme + 3);
    if (const qsizetype at = proxy.lastIndexOf(u'@'); at >= 0)
        proxy = proxy.mid(at + 1);
    while (proxy.endsWith(u'/'))
        proxy.chop(1);
    return proxy;
}

// --- the steps

void TFisWinReqResp::VerificarAbortado()
{
    if (FAbortado)
        throw EFisWinReqResp(QStringLiteral("Conexão foi abortada"));
}

// Records the code for the message and for the caller, and always returns false so that a step can
// end with "return Falhou(code)".
bool TFisWinReqResp::Falhou(uint32_t code)
{
    FUltimoErro = code;
    InternalErrorCode = code;
    HttpResultCode = GetLastHttpResultCode();
    return false;
}

uint32_t TFisWinReqResp::GetLastHttpResultCode()
{
    // Zero once the request or session is closed, so the status has to be read before
    // CloseConnection.
    return FRequisicao && FSessao ? uint32_t(FSessao->Status()) : 0;
}

bool TFisWinReqResp::IsConnectionActive()
{
    return FSessao && !FAbortado;
}

void TFisWinReqResp::InitExecute()
{
    // Closes what an earlier run left, then clears the abort flag: an abort made before Execute
    // does not stop the new run. HeaderReq is kept because it holds the caller's headers for this
    // request.
    CloseConnection();
    FAbortado = false;
    HeaderResp.clear();
    Redirections = 0;
    FUltimoErro = 0;
    FErroRecepcao = 0;
    FSemChave = false;
}

bool TFisWinReqResp::InternalOpenSession()
{
    // This check, repeated in the steps, raises the abort as its own exception, so the user does
    // not see it as a failure of whichever step came next.
    VerificarAbortado();
    return FSessao != nullptr;
}

bool TFisWinReqResp::InternalOpenConnection()
{
    VerificarAbortado();
    return FConexao;
}

bool TFisWinReqResp::InternalOpenRequest()
{
    VerificarAbortado();
    return FRequisicao;
}

bool TFisWinReqResp::SetHeaderReq()
{
    VerificarAbortado();
    return FRequisicao;
}

bool TFisWinReqResp::SendData()
{
    VerificarAbortado();
    return FRequisicao;
}

bool TFisWinReqResp::ReceiveResponse()
{
    VerificarAbortado();
    return FRequisicao;
}

int TFisWinReqResp::ReadData(char *, int)
{
    VerificarAbortado();
    // Zero means the end of the body, -1 a failure; the read loop in Execute depends on the
    // difference.
    return FRequisicao ? 0 : -1;
}

bool TFisWinReqResp::SetConnectionTimeOut()
{
    VerificarAbortado();
    return FSessao != nullptr;
}

bool TFisWinReqResp::SetConnectionSSL()
{
    VerificarAbortado();
    return FSessao != nullptr;
}

bool TFisWinReqResp::SetConnectionCertificate()
{
    VerificarAbortado();
    return FRequisicao;
}

bool TFisWinReqResp::SetConnectionSecurityFlags()
{
    VerificarAbortado();
    return FRequisicao;
}

bool TFisWinReqResp::SetProxyUser()
{
    VerificarAbortado();
    return FRequisicao;
}

void TFisWinReqResp::CloseConnection()
{
    FRequisicao = false;
    FConexao = false;
    // Releasing under the lock keeps Abortar in another thread from calling into a session while
    // it is being destroyed.
    std::lock_guard<std::mutex> g(FSessaoLock);
    FSessao.reset();
}

QString TFisWinReqResp::GetWinInetError(uint32_t code)
{
    // The platform's text comes first, the built-in one second. Code 12002 gives "Erro: 12002 -
    // TimeOut de Requisição"; code 0 gives an empty string; a code in neither table still shows
    // its number.
    QString text = Procurar(std::begin(kTextosPlataforma), std::end(kTextosPlataforma), code);
    text.replace(u'\r', QString()).replace(u'\n', QString());
    text = text.trimmed().left(1024);
    if (text.isEmpty())
        text = Procurar(std::begin(kTextos), std::end(kTextos), code);
    if (code != 0)
        text = QString::number(code) + QStringLiteral(" - ") + text;
    if (!text.isEmpty())
        text = QStringLiteral("Erro: ") + text;
    return text;
}

uint32_t TFisWinReqResp::CodigoDaFalha(const DFeCurl::TTroca &troca) const
{
    return CodigoErroWinInet(troca, CodigoCertificadoServidor());
}

// Turns the result of a libcurl exchange into one WinINet code. The order decides: a timeout comes
// before an abort, an abort before a server certificate error, and only then does the libcurl code
// count.
uint32_t CodigoErroWinInet(const DFeCurl::TTroca &troca, uint32_t codigoCertificadoServidor)
{
    const int rc = troca.Codigo();
    if (troca.EstourouOcioso() || rc == CURLE_OPERATION_TIMEDOUT)
        return kTimeout;
    if (troca.Abortada())
        return kOperationCancelled;
    if (troca.ErroCertificadoServidor())
        return codigoCertificadoServidor;
    const QString detalhe = troca.Detalhe();
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return kNameNotResolved;
    case CURLE_COULDNT_CONNECT:
        return kCannotConnect;
    case CURLE_URL_MALFORMAT:
        return kInvalidUrl;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return kUnrecognizedScheme;
    case CURLE_SSL_CERTPROBLEM:
        return kClientCertNoPrivateKey;
    case CURLE_WEIRD_SERVER_REPLY:
        return kInvalidServerResponse;
    case CURLE_SSL_CONNECT_ERROR:
        return kSecurityChannelError;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        // A TLS alert (the server refusing the client certificate, say) is
        // the secure channel's.
        if (detalhe.contains(QLatin1String("alert")))
            return kSecurityChannelError;
        // libcurl uses the same codes for several kinds of broken connection, so its text decides:
        // "Connection reset by peer" gives 12031, "Empty reply from server" gives 12030.
        return detalhe.contains(QLatin1String("reset"), Qt::CaseInsensitive) ? kConnectionReset
                                                                              : kConnectionAborted;
    default:
        return kInternalError;
    }
}

// Executar does the sending and the receiving in one call, while Execute expects two steps. A
// failure after the request has left is therefore kept in FErroRecepcao and true is returned, so
// that LerCabecalhosResposta reports it as a receive error. FSessao must exist. The lock is not
// held during the transfer, or Abortar would have to wait for its end.
bool TFisWinReqResp::Enviar()
{
    DFeCurl::TTroca &t = *FSessao;
    t.Url = EnderecoAtual();
    t.Metodo = FMethod.toLatin1();
    t.Corpo = FCorpoEnvio;
    FErroRecepcao = 0;
    // Reading starts again at the first byte; after a redirect the old position would skip part of
    // the new body.
    FLido = 0;
    // The missing key was noticed in AjustarCertificado but is reported here, under the sending
    // message and without touching the network.
    if (FSemChave)
        return Falhou(kClientCertNoPrivateKey);
    if (t.Executar()) {
        FUltimoErro = 0;
        return true;
    }
    // Records the code first, then throws the abort message in place of the sending one.
    if (FAbortado) {
        Falhou(kOperationCancelled);
        VerificarAbortado();
    }
    const uint32_t code = CodigoDaFalha(t);
    // A failed TLS handshake stays a sending error, whatever PedidoEnviado says.
    if (t.PedidoEnviado() && t.Codigo() != CURLE_SSL_CONNECT_ERROR) {
        // The request went out; the failure belongs to the answer.
        FErroRecepcao = code;
        return true;
    }
    return Falhou(code);
}

void TFisWinReqResp::Execute(QByteArray &response)
{
    InitExecute();
    // Closes the connection however Execute ends, by return or by exception.
    struct Fechar {
        TFisWinReqResp *self;
        ~Fechar() { self->CloseConnection(); }
    } fechar{this};

    // Throws when a step returned false, putting the text of InternalErrorCode in place of %s.
    auto passo = [this](bool ok, const char *formato) {
        if (!ok)
            throw EFisWinReqResp(Preencher(formato, GetWinInetError(InternalErrorCode)));
    };

    // A proxy set by the caller wins; the environment is asked only when there is none. "px:3128"
    // is split into px and 3128, and a value without a colon leaves the port empty.
    if (ProxyHost.isEmpty()) {
        const QString proxy = ProxyDoUsuario(FProt == QLatin1String("https"));
        if (!proxy.isEmpty()) {
            const qsizetype colon = proxy.indexOf(u':');
            ProxyHost = colon < 0 ? proxy : proxy.left(colon);
            ProxyPort = colon < 0 ? QString() : proxy.mid(colon + 1);
        }
    }
    passo(InternalOpenSession(), "Falha abrindo Sessão HTTP. %s");
    passo(SetConnectionTimeOut(), "Falha ajustando Timeout da Conexão. %s");
    passo(SetConnectionSSL(), "Falha ajustando SSL. %s");
    passo(InternalOpenConnection(), "Falha abrindo Conexão HTTP. %s");
    passo(InternalOpenRequest(), "Falha abrindo Requisição HTTP. %s");
    passo(SetConnectionCertificate(), "Falha ajustando certificado na Conexão. %s");
    passo(SetConnectionSecurityFlags(), "Falha ajustando parâmetros de segurança na Conexão. %s");
    passo(SetProxyUser(), "Falha ajustando Usuário no Proxy. %s");

    for (;;) {
        passo(SetHeaderReq(), "Falha ajustando o Cabeçalho da Requisição. %s");
        // With the flag set, Data is read as Windows-1252 and sent as UTF-8: the byte E7 (ç) goes
        // out as C3 A7. Otherwise the bytes go out unchanged.
        FCorpoEnvio = EncodeDataToUTF8 ? FromCp1252(Data).toUtf8() : Data;
        passo(SendData(), "Falha Enviando a Requisição. %s");
        HeaderReq.clear();

        passo(ReceiveResponse(), "Falha ao Receber Resposta. %s");
        // Emptied in each round, so the body of a redirect answer does not end up in front of the
        // final one.
        response.clear();
        // The block is left uninitialized because only the n bytes that ReadData reports are
        // copied out of it.
        QByteArray block(kBloco, Qt::Uninitialized);
        for (;;) {
            const int n = ReadData(block.data(), kBloco);
            // passo with false always throws, so a negative n does not reach the code below.
            if (n < 0)
                passo(false, "Falha ao Ler Dados da Resposta. %s");
            if (n <= 0)
                break;
            response.append(block.constData(), n);
        }

        // Both values are saved before the connection closes at the end of Execute, when the
        // session's status can no longer be read.
        InternalErrorCode = FUltimoErro;
        HttpResultCode = GetLastHttpResultCode();

        const uint32_t status = HttpResultCode;
        if (!(status == 301 || status == 302 || status == 303 || status == 307) ||
            Redirections >= kMaxRedirecionamentos)
            break;
        QString location;
        for (const QString &line : std::as_const(HeaderResp))
            if (line.startsWith(QLatin1String("Location:"), Qt::CaseInsensitive)) {
                location = line.mid(9);
                break;
            }
        // Without a ";" indexOf gives -1, and left(-1) returns the whole string, so a plain
        // address passes unchanged.
        location = location.left(location.indexOf(u';')).trimmed();
        if (location.isEmpty())
            break;
        const QString anterior = FProt;
        // A relative location goes after the current address's last "/";
        // one that starts with "/" is a path on the same server.
        QString destino;
        if (EhAbsoluto(location))
            destino = location;
        else if (location.startsWith(u'/'))
            destino = FProt + QStringLiteral("://") + FHost + u':' + FPort + location;
        else
            destino = FURL.left(FURL.lastIndexOf(u'/') + 1) + location;
        const QString urlAnterior = FURL;
        SetURL(destino);
        // No step down from https to plain http: the answer stays as it came.
        if (anterior == QLatin1String("https") && FProt != QLatin1String("https")) {
            // Puts the old address back, so that the object's URL matches the answer being
            // returned.
            SetURL(urlAnterior);
            break;
        }
        ++Redirections;
        Data.clear();
        HeaderReq.clear();
        // The next round must not find this answer's Location again.
        HeaderResp.clear();
        MimeType = QStringLiteral("text/html");
        // A 303 turns every method into GET, while 301 and 302 do so only for POST. A 307 keeps
        // the method.
        if ((FMethod != QLatin1String("GET") && status == 303) ||
            (FMethod == QLatin1String("POST") && (status == 301 || status == 302)))
            FMethod = QStringLiteral("GET");
    }
}

void TFisWinReqResp::Abortar()
{
    // The flag is set before the session is stopped, so that when Executar returns early Enviar
    // already sees the abort and does not report a network error. Without a session only the flag
    // is set, and the next step raises it.
    FAbortado = true;
    std::lock_guard<std::mutex> g(FSessaoLock);
    if (FSessao)
        FSessao->Abortar();
}

// --- step work both platforms share

bool TFisWinReqResp::AbrirSessao(const char *agente, const QString &semProxyPara)
{
    VerificarAbortado();
    // Prepared in a local pointer and moved into FSessao under the lock once it is complete, so
    // Abortar sees either no session or a finished one.
    auto troca = std::make_unique<DFeCurl::TTroca>();
    troca->AgenteUsuario = agente;
    if (!ProxyHost.isEmpty()) {
        bool numero = false;
        const int porta = ProxyPort.toInt(&numero);
        // The port is added only if it is a number other than zero: px with "3128" gives
        // "px:3128", with "0" or "abc" just "px".
        troca->Proxy = numero && porta != 0 ? ProxyHost + u':' + ProxyPort : ProxyHost;
        troca->SemProxyPara = semProxyPara;
    }
    std::lock_guard<std::mutex> g(FSessaoLock);
    FSessao = std::move(troca);
    return true;
}

bool TFisWinReqResp::AjustarTempos()
{
    VerificarAbortado();
    if (!FSessao)
        return false;
    // One setting limits connecting, idle time and the whole exchange alike. Zero or less leaves
    // the exchange's own limits in place.
    if (TimeOut > 0) {
        FSessao->TempoConexao = TimeOut;
        FSessao->TempoOcioso = TimeOut;
        FSessao->TempoTotal = TimeOut;
    }
    return true;
}

bool TFisWinReqResp::AjustarCertificado()
{
    VerificarAbortado();
    if (!FRequisicao)
        return false;
    // Plain http and a request without a certificate need nothing here, which counts as success.
    if (FProt != QLatin1String("https") || !CertContext)
        return true;
    // static_cast checks nothing at run time: CertContext must really point to a
    // TContextoCertificado that is still alive.
    auto *ctx = static_cast<CertStore::TContextoCertificado *>(CertContext);
    // A context without its key: the platform finds it out when sending.
    if (!FSessao->DefinirCertificado(*ctx))
        FSemChave = true;
    return true;
}

bool TFisWinReqResp::AjustarSeguranca()
{
    VerificarAbortado();
    if (!FRequisicao)
        return false;
    // The server's certificate and name are always checked.
    FSessao->ArquivoCA = ArquivoCA.toLocal8Bit();
    return true;
}

bool TFisWinReqResp::AjustarUsuarioProxy()
{
    VerificarAbortado();
    if (!FRequisicao)
        return false;
    // A password is passed on only together with a user. Blank text counts as not set, but a value
    // that is set goes over untrimmed.
    if (!ProxyUser.trimmed().isEmpty()) {
        FSessao->ProxyUsuario = ProxyUser;
        if (!ProxyPass.trimmed().isEmpty())
            FSessao->ProxySenha = ProxyPass;
    }
    return true;
}

void TFisWinReqResp::PassarCabecalhos()
{
    // The session is kept across redirects, so the headers of the previous round have to go first
    // or they would be sent again.
    FSessao->LimparCabecalhos();
    for (const QString &line : MontarCabecalho().split(QStringLiteral("\r\n")))
        FSessao->AdicionarCabecalho(line);
    // In libcurl a header name with nothing after the colon removes the header that it would
    // otherwise add by itself.
    FSessao->AdicionarCabecalho(QStringLiteral("Accept:"));  // no accept types
}

bool TFisWinReqResp::LerCabecalhosResposta()
{
    VerificarAbortado();
    if (!FRequisicao)
        return false;
    // An error that Enviar held back comes out here, so that Execute shows it with the receiving
    // message.
    if (FErroRecepcao != 0)
        return Falhou(FErroRecepcao);
    QStringList linhas;
    // The status line, when there is one, goes before the headers, as in the raw answer.
    if (!FSessao->LinhaStatus().isEmpty())
        linhas << FSessao->LinhaStatus();
    linhas << FSessao->CabecalhosResposta();
    HeaderResp.SetText(linhas.join(QStringLiteral("\r\n")));
    return true;
}

// Hands out the body, already complete in memory, in pieces from FLido on. A body of 70000 bytes
// read in blocks of 32768 gives 32768, 32768, 4464 and then 0, which ends the loop in Execute.
int TFisWinReqResp::LerDados(char *buffer, int size)
{
    VerificarAbortado();
    if (!FRequisicao)
        return -1;
    const QByteArray &body = FSessao->Resposta();
    const qsizetype n = qMin<qsizetype>(size, body.size() - FLido);
    if (n > 0)
        std::memcpy(buffer, body.constData() + FLido, size_t(n));
    // A negative n counts as zero, so the position never moves back and -1 stays reserved for a
    // request that is not open.
    FLido += qMax<qsizetype>(n, 0);
    return int(qMax<qsizetype>(n, 0));
}
