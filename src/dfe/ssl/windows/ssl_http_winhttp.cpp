#include "dfe/ssl/windows/ssl_http_winhttp.h"

#include "dfe/dfe_ssl.h"
#include "dfe/ssl/windows/win_req_resp_variants.h"
#include "fiscal/core/scope_guard.h"
#include "platform/certstore/cert_context.h"
#include "platform/certstore/cert_store_error.h"

QString DicaArquivoCA(const QString &arquivoCA)
{
    return QStringLiteral(". Autoridades certificadoras aceitas: as do sistema e as do arquivo da configuração "
                          "\"WebServices.ArquivoCA\" (%1)")
        .arg(arquivoCA.isEmpty() ? QStringLiteral("não informado") : arquivoCA);
}

TDFeHttpWinHttp::TDFeHttpWinHttp(TDFeSSL &ADFeSSL) : TDFeSSLHttpClass(ADFeSSL)
{
    if (FpDFeSSL.SSLHttpLib() == httpWinINet)
        FWinReqResp = std::make_unique<TFisWinINetReqResp>();
    else
        FWinReqResp = std::make_unique<TFisWinHTTPReqResp>();
}

TDFeHttpWinHttp::~TDFeHttpWinHttp() = default;

QString TDFeHttpWinHttp::ClassName() const
{
    return QStringLiteral("TDFeHttpWinHttp");
}

void TDFeHttpWinHttp::ConfigConnection()
{
    TDFeSSLHttpClass::ConfigConnection();
    TFisWinReqResp &req = *FWinReqResp;
    req.Clear();
    req.ProxyHost = FpDFeSSL.ProxyHost;
    req.ProxyPort = FpDFeSSL.ProxyPort;
    req.ProxyUser = FpDFeSSL.ProxyUser;
    req.ProxyPass = FpDFeSSL.ProxyPass;
    req.SetURL(URL);
    req.SetMethod(Method);
    req.MimeType = MimeType;
    req.SOAPAction = SoapAction;
    req.HeaderReq = HeaderReq;
    req.CertContext = nullptr;
    if (FpDFeSSL.UseCertificateHTTP) {
        auto *ctx = static_cast<CertStore::TContextoCertificado *>(FpDFeSSL.CertContextWinApi());
        // The context brings its key along, as a platform context does.
        if (ctx) {
            try {
                ctx->AdquirirChave(FpDFeSSL.Senha());
            } catch (const CertStore::ECertStore &) {
                // Sent without a key: the platform reports it.
            }
        }
        req.CertContext = ctx;
    }
    req.SSLType = FpDFeSSL.SSLType;
    req.TimeOut = FpDFeSSL.TempoLimite();
    req.ArquivoCA = FpDFeSSL.ArquivoCA;
    if (!DataReq.isEmpty())
        req.Data = DataReq;
}

QString TDFeHttpWinHttp::GetLastErrorDesc()
{
    QString desc = FWinReqResp->GetWinInetError(uint32_t(InternalErrorCode));
    if (InternalErrorCode == 12045 || InternalErrorCode == 12175)
        desc += DicaArquivoCA(FpDFeSSL.ArquivoCA);
    return desc;
}

void TDFeHttpWinHttp::Execute()
{
    TDFeSSLHttpClass::Execute();
    TFisWinReqResp &req = *FWinReqResp;
    {
        TScopeExit codigos([&] {
            HTTPResultCode = int(req.HttpResultCode);
            InternalErrorCode = int(req.InternalErrorCode);
        });
        req.Execute(DataResp);
    }
    HeaderResp = req.HeaderResp;
}

void TDFeHttpWinHttp::Abortar()
{
    FWinReqResp->Abortar();
}
