/*
 * Carries one HTTP exchange for the transports that derive from it. Enviar fills the request
 * fields, HTTPMethod stores the method and address and calls the virtual Execute, and Enviar then
 * reads the body and codes that Execute left. The steps share these public fields, so one object
 * serves one exchange at a time. A refused status and an exception both end in one
 * EFisDFeException built from the codes.
 */
#include "dfe/dfe_ssl_http.h"

#include "fiscal/xml/dfe_exception.h"
#include "fiscal/util/fis_util_encoding.h"

TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL &ADFeSSL) : FpDFeSSL(ADFeSSL)
{
    Clear();
}

TDFeSSLHttpClass::~TDFeSSLHttpClass() = default;

QString TDFeSSLHttpClass::ClassName() const
{
    return QStringLiteral("TDFeSSLHttpClass");
}

void TDFeSSLHttpClass::ConfigConnection()
{
    DataResp.clear();
    HTTPResultCode = 0;
    InternalErrorCode = 0;
    SemConexao = false;
}

QString TDFeSSLHttpClass::GetLastErrorDesc()
{
    return QString();
}

void TDFeSSLHttpClass::Execute()
{
    // An override that calls this first starts with an empty body and codes of 0, so the status of
    // an earlier exchange cannot pass for its own.
    ConfigConnection();
}

void TDFeSSLHttpClass::Abortar() {}

void TDFeSSLHttpClass::Clear()
{
    DataReq.clear();
    DataResp.clear();
    HeaderReq.clear();
    HeaderResp.clear();
    HTTPResultCode = 0;
    InternalErrorCode = 0;
    SemConexao = false;
    URL.clear();
    Method.clear();
    SoapAction.clear();
    MimeType.clear();
}

void TDFeSSLHttpClass::HTTPMethod(const QString &AMethod, const QString &AURL)
{
    Method = AMethod;
    URL = AURL;
    Execute();
}

QByteArray TDFeSSLHttpClass::Enviar(const QByteArray &ConteudoXML, const QString &AURL,
                                    const QString &ASoapAction, const QString &AMimeType,
                                    const QString &AAuthorizationHeader)
{
    DataReq.clear();
    QString method = QStringLiteral("GET");
    if (!ConteudoXML.isEmpty()) {
        DataReq = ConteudoXML;
        method = QStringLiteral("POST");
    }
    HeaderReq.clear();
    if (!AAuthorizationHeader.isEmpty())
        HeaderReq.AddHeader(QStringLiteral("Authorization"), AAuthorizationHeader);
    SoapAction = ASoapAction;
    MimeType = AMimeType;

    QByteArray result;
    bool failed = false;
    try {
        HTTPMethod(method, AURL);
        result = DataResp;
        failed = HTTPResultCode != 200 && HTTPResultCode != 201 && HTTPResultCode != 202;
    } catch (...) {
        // When Execute throws, the copy into result is skipped, so the message ends with an empty
        // answer text. With a status such as 500 it ends with the server's body.
        failed = true;
    }
    if (!failed)
        return result;
    const QString codigos = QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3")
                                .arg(InternalErrorCode)
                                .arg(HTTPResultCode)
                                .arg(URL);
    const QString resposta = FisUtil::UTF8ToNativeString(result);
    // A failure of the exchange itself is told first, in the user's words
    // (the transport's, with its technical line); the codes follow.
    if (const QString falha = GetLastErrorDesc(); !falha.isEmpty())
        throw EFisDFeException(falha + QStringLiteral("\r\n") + codigos + QStringLiteral("\r\n") + resposta);
    throw EFisDFeException(codigos + QStringLiteral("\r\n\r\n") + resposta);
}
