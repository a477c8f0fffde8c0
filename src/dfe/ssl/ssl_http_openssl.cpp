/*
 * Carries one HTTPS exchange over libcurl and turns a failure into a message in Portuguese.
 * ConfigConnection wipes the client held in FCliente and loads it with the facade's settings and
 * the call's own fields; Execute then runs it and either copies the answer to DataResp and
 * HeaderResp or throws EFisDFeException. The two error strings are emptied at configuration and
 * filled on failure, which is what GetLastErrorDesc reads afterwards. An answer with an HTTP error
 * status is not a failure here: status and body go back to the caller.
 */
#include "dfe/ssl/ssl_http_openssl.h"

#include "dfe/dfe_ssl.h"
#include "dfe/dfe_ssl_crypt.h"
#include "dfe/ssl/curl_transport.h"
#include "fiscal/net/transfer_failure.h"
#include "fiscal/xml/dfe_exception.h"

#include <curl/curl.h>

#include <QUrl>

namespace {

constexpr char kUserAgent[] = "Synapse OpenSSL Fis/1.0";
// The setting whose CA file the server's certificate is checked against.
constexpr char16_t kSettingCA[] = u"WebServices.ArquivoCA";

} // namespace

TDFeHttpOpenSSL::TDFeHttpOpenSSL(TDFeSSL &ADFeSSL)
    : TDFeSSLHttpClass(ADFeSSL), FCliente(std::make_unique<DFeCurl::TTroca>())
{
}

// Defined here because the header only forward-declares TTroca, and unique_ptr needs the complete
// type to delete it.
TDFeHttpOpenSSL::~TDFeHttpOpenSSL() = default;

QString TDFeHttpOpenSSL::ClassName() const
{
    return QStringLiteral("TDFeHttpOpenSSL");
}

QString TDFeHttpOpenSSL::NomeSSLType(TSSLType value)
{
    // Indexed by the enum's number, so the order must follow TSSLType. A value past the end comes
    // back as its digits: 8 gives "8".
    static const char *const kNomes[] = {"LT_all",     "LT_SSLv2",   "LT_SSLv3",   "LT_TLSv1",
                                         "LT_TLSv1_1", "LT_TLSv1_2", "LT_TLSv1_3", "LT_SSHv2"};
    const int i = static_cast<int>(value);
    return i >= 0 && i < int(std::size(kNomes)) ? QLatin1String(kNomes[i]) : QString::number(i);
}

void TDFeHttpOpenSSL::ConfigConnection()
{
    TDFeSSLHttpClass::ConfigConnection();
    DFeCurl::TTroca &cl = *FCliente;
    // The same client serves call after call, and certificate, proxy and headers are set only
    // under conditions; without this reset a call could go out with those of the one before.
    cl.Limpar();
    FErroDesc.clear();
    FLastErrorMsg.clear();

    // TLS version: below 1.2 is not offered.
    switch (FpDFeSSL.SSLType) {
    case LT_TLSv1_2:
        cl.VersaoTLS = DFeCurl::tls12;
        break;
    case LT_TLSv1_3:
        cl.VersaoTLS = DFeCurl::tls13;
        break;
    case LT_all:
    case LT_SSHv2:
        cl.VersaoTLS = DFeCurl::tlsPadrao;
        break;
    // The message is kept in FLastErrorMsg before the throw, so GetLastErrorDesc can still give
    // it: FErroDesc was emptied above and no exchange has run.
    default: {
        const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
        FLastErrorMsg = QStringLiteral("%1, não suporta %2")
                            .arg(QString::fromLatin1(info && info->ssl_version ? info->ssl_version : "OpenSSL"),
                                 NomeSSLType(FpDFeSSL.SSLType));
        throw EFisDFeException(FLastErrorMsg);
    }
    }
    cl.ArquivoCA = FpDFeSSL.ArquivoCA.toLocal8Bit();

    if (FpDFeSSL.UseCertificateHTTP) {
        cl.CertificadoPFX = FpDFeSSL.SSLCryptClass().GetCertPFXData();
        // No PFX bytes means no client certificate, so the password stays unset too.
        if (!cl.CertificadoPFX.isEmpty())
            cl.SenhaPFX = FpDFeSSL.Senha();
    }

    if (!FpDFeSSL.ProxyHost.isEmpty()) {
        // "proxy" with port "3128" becomes "proxy:3128". The password is passed on only along with
        // a user name.
        cl.Proxy = FpDFeSSL.ProxyPort.isEmpty() ? FpDFeSSL.ProxyHost : FpDFeSSL.ProxyHost + u':' + FpDFeSSL.ProxyPort;
        if (!FpDFeSSL.ProxyUser.isEmpty()) {
            cl.ProxyUsuario = FpDFeSSL.ProxyUser;
            cl.ProxySenha = FpDFeSSL.ProxyPass;
        }
    }

    // Time-outs: connection and the whole exchange, never none.
    cl.TempoTotal = FpDFeSSL.TempoLimite();
    cl.TempoConexao = FpDFeSSL.TempoLimite();

    // Headers: content type, SOAP action, the call's own lines; the Host
    // header carries no port.
    const QUrl url(URL);
    // The encoded form keeps the header in ASCII. QUrl gives an IPv6 address without its brackets,
    // and only such a host holds a colon, so "::1" is sent as "[::1]".
    QString host = url.host(QUrl::FullyEncoded);
    if (host.contains(u':'))
        host = u'[' + host + u']';
    if (!host.isEmpty())
        cl.AdicionarCabecalho(QStringLiteral("Host: ") + host);
    if (!MimeType.isEmpty())
        cl.AdicionarCabecalho(QStringLiteral("Content-Type: ") + MimeType);
    if (!SoapAction.isEmpty())
        cl.AdicionarCabecalho(QStringLiteral("SOAPAction: \"") + SoapAction + u'"');
    for (const QString &line : std::as_const(HeaderReq))
        cl.AdicionarCabecalho(line);
    cl.AgenteUsuario = kUserAgent;

    cl.Url = URL;
    // A Method set by the caller wins over the choice made from the body.
    cl.Metodo = Method.isEmpty() ? QByteArray(DataReq.isEmpty() ? "GET" : "POST") : Method.toLatin1();
    cl.Corpo = DataReq;
}

QString TDFeHttpOpenSSL::GetLastErrorDesc()
{
    return FErroDesc.isEmpty() ? FLastErrorMsg : FErroDesc;
}

void TDFeHttpOpenSSL::Execute()
{
    TDFeSSLHttpClass::Execute();
    DFeCurl::TTroca &cl = *FCliente;
    const bool ok = cl.Executar();
    // Status and code are stored before the outcome is looked at, so they can be read after the
    // exception. A trickled answer leaves 200 beside curl's 28 and still counts as no connection.
    HTTPResultCode = cl.Status();
    InternalErrorCode = cl.Codigo();
    // No server, or no whole answer within the time-out (a status line
    // followed by a trickle is no answer either).
    SemConexao = !ok && (InternalErrorCode == CURLE_OPERATION_TIMEDOUT ||
                         (HTTPResultCode == 0 && (InternalErrorCode == CURLE_COULDNT_RESOLVE_HOST ||
                                                  InternalErrorCode == CURLE_COULDNT_RESOLVE_PROXY ||
                                                  InternalErrorCode == CURLE_COULDNT_CONNECT)));

    if (!ok) {
        const QString detail = cl.Detalhe();
        const int rc = cl.Codigo();
        // What failed in Portuguese, curl's text on the next line; the
        // setting to look at where one is at stake.
        QString dica;
        // The first match wins, so the order counts and at most one hint is given. The time-out
        // hint quotes TempoLimite, not the raw setting: a TimeOut of 0 shows as 5000 ms.
        if (cl.ErroCertificadoServidor())
            dica = QStringLiteral("Autoridades certificadoras aceitas: as do sistema e as do arquivo da configuração "
                                  "\"%1\" (%2)")
                       .arg(QString::fromUtf16(kSettingCA),
                            FpDFeSSL.ArquivoCA.isEmpty() ? QStringLiteral("não informado") : FpDFeSSL.ArquivoCA);
        else if (rc == CURLE_OPERATION_TIMEDOUT)
            dica = QStringLiteral("Limite: %1 ms (configuração \"WebServices.TimeOut\")").arg(FpDFeSSL.TempoLimite());
        else if (cl.Encerrada())
            dica = QStringLiteral("O programa está sendo encerrado");
        // A server that refused a certificate closes the connection, often
        // before its alert is read; one that closed before TLS did not.
        else if (!cl.Abortada() && cl.RecusouCertificado() &&
                 (rc == CURLE_SEND_ERROR || rc == CURLE_RECV_ERROR || rc == CURLE_SSL_CONNECT_ERROR ||
                  rc == CURLE_GOT_NOTHING))
            dica = cl.ComCertificado() ? QStringLiteral("O servidor encerrou a conexão TLS: verifique se ele aceita o "
                                                        "certificado digital apresentado")
                                       : QStringLiteral("O servidor encerrou a conexão TLS: ele pode exigir um "
                                                        "certificado digital do cliente");
        // The short text is for a plain cancel; when the program is closing or the time ran out,
        // the fuller message with its hint is kept.
        if (cl.Abortada() && !cl.Encerrada() && rc != CURLE_OPERATION_TIMEDOUT)
            FErroDesc = QStringLiteral("Envio cancelado");
        else
            FErroDesc = FisCurl::MensagemDeFalha(rc, detail, QString(), dica);
        // The URL is the last argument and the description is joined on with +, so a "%20" in
        // either is never taken for a place marker.
        FLastErrorMsg = QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3")
                            .arg(InternalErrorCode)
                            .arg(HTTPResultCode)
                            .arg(URL) +
                        QStringLiteral("\r\n") + GetLastErrorDesc();
        throw EFisDFeException(FLastErrorMsg);
    }
    DataResp = cl.Resposta();
    HeaderResp.clear();
    for (const QString &line : cl.CabecalhosResposta())
        HeaderResp.append(line);
}

void TDFeHttpOpenSSL::Abortar()
{
    // FCliente is created in the constructor and never replaced, so another thread can reach it
    // while Execute is running.
    FCliente->Abortar();
}
