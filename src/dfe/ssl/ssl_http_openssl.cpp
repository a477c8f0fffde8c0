#include "dfe/ssl/ssl_http_openssl.h"

#include "dfe/dfe_ssl.h"
#include "dfe/dfe_ssl_crypt.h"
#include "dfe/ssl/curl_transport.h"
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
    DFeCurl::TTroca &cl = *FCliente;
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
        if (!cl.CertificadoPFX.isEmpty())
            cl.SenhaPFX = FpDFeSSL.Senha();
    }

    if (!FpDFeSSL.ProxyHost.isEmpty()) {
        cl.Proxy = FpDFeSSL.ProxyPort.isEmpty() ? FpDFeSSL.ProxyHost : FpDFeSSL.ProxyHost + u':' + FpDFeSSL.ProxyPort;
        if (!FpDFeSSL.ProxyUser.isEmpty()) {
            cl.ProxyUsuario = FpDFeSSL.ProxyUser;
            cl.ProxySenha = FpDFeSSL.ProxyPass;
        }
    }

    // Time-outs: connection and the whole exchange.
    if (FpDFeSSL.TimeOut > 0) {
        cl.TempoTotal = FpDFeSSL.TimeOut;
        cl.TempoConexao = FpDFeSSL.TimeOut;
    }

    // Headers: content type, SOAP action, the call's own lines; the Host
    // header carries no port.
    const QUrl url(URL);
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
    HTTPResultCode = cl.Status();
    InternalErrorCode = cl.Codigo();
    SemConexao = !ok && HTTPResultCode == 0 &&
                 (InternalErrorCode == CURLE_COULDNT_RESOLVE_HOST || InternalErrorCode == CURLE_COULDNT_RESOLVE_PROXY ||
                  InternalErrorCode == CURLE_COULDNT_CONNECT || InternalErrorCode == CURLE_OPERATION_TIMEDOUT);

    if (!ok) {
        const QString detail = cl.Detalhe();
        const int rc = cl.Codigo();
        if (cl.ErroCertificadoServidor())
            FErroDesc = QStringLiteral("Certificado do servidor não confiável: %1. Autoridades certificadoras "
                                       "aceitas: as do sistema e as do arquivo da configuração \"%2\" (%3)")
                            .arg(detail, QString::fromUtf16(kSettingCA),
                                 FpDFeSSL.ArquivoCA.isEmpty() ? QStringLiteral("não informado") : FpDFeSSL.ArquivoCA);
        else if (rc == CURLE_ABORTED_BY_CALLBACK || (cl.Abortada() && rc != CURLE_OPERATION_TIMEDOUT))
            FErroDesc = QStringLiteral("Envio cancelado");
        else
            FErroDesc = detail;
        // A server that refused a certificate closes the connection, often
        // before its alert is read; one that closed before TLS did not.
        if (!cl.Abortada() && cl.RecusouCertificado() &&
            (rc == CURLE_SEND_ERROR || rc == CURLE_RECV_ERROR || rc == CURLE_SSL_CONNECT_ERROR ||
             rc == CURLE_GOT_NOTHING))
            FErroDesc += cl.ComCertificado()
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
    DataResp = cl.Resposta();
    HeaderResp.clear();
    for (const QString &line : cl.CabecalhosResposta())
        HeaderResp.append(line);
}

void TDFeHttpOpenSSL::Abortar()
{
    FCliente->Abortar();
}
