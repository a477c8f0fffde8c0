#include "dfe/ssl/windows/ssl_http_indy.h"

#include "dfe/dfe_ssl.h"
#include "dfe/ssl/windows/soap_http_req_resp.h"
#include "fiscal/core/scope_guard.h"
#include "fiscal/xml/dfe_exception.h"
#include "platform/certstore/cert_context.h"
#include "platform/certstore/cert_store_error.h"

TDFeHttpIndy::TDFeHttpIndy(TDFeSSL &ADFeSSL)
    : TDFeSSLHttpClass(ADFeSSL), FIndyReqResp(std::make_shared<THTTPReqResp>())
{
}

TDFeHttpIndy::~TDFeHttpIndy() = default;

QString TDFeHttpIndy::ClassName() const
{
    return QStringLiteral("TDFeHttpIndy");
}

std::shared_ptr<THTTPReqResp> TDFeHttpIndy::IndyReqResp() const
{
    std::lock_guard<std::mutex> g(FLock);
    return FIndyReqResp;
}

void TDFeHttpIndy::ConfigConnection()
{
    TDFeSSLHttpClass::ConfigConnection();
    const std::shared_ptr<THTTPReqResp> http = IndyReqResp();
    if (!FpDFeSSL.ProxyHost.isEmpty())
        http->Proxy = FpDFeSSL.ProxyHost + u':' + FpDFeSSL.ProxyPort;
    http->URL = URL;
    http->UseUTF8InHeader = true;
    FMimeType = MimeType;
    http->SoapAction = SoapAction;
    http->ConnectTimeout = FpDFeSSL.TempoLimite();
    http->ReceiveTimeout = FpDFeSSL.TempoLimite();
    http->ArquivoCA = FpDFeSSL.ArquivoCA;
    http->OnBeforePost = [this](THTTPReqResp &r, void *data) { OnBeforePost(r, data); };
}

void TDFeHttpIndy::OnBeforePost(THTTPReqResp &, void *Data)
{
    auto &req = *static_cast<TSoapRequisicao *>(Data);
    if (FpDFeSSL.UseCertificateHTTP) {
        auto *ctx = static_cast<CertStore::TContextoCertificado *>(FpDFeSSL.CertContextWinApi());
        if (ctx) {
            try {
                ctx->AdquirirChave(FpDFeSSL.Senha());
            } catch (const CertStore::ECertStore &) {
                // The option refuses it below.
            }
        }
        if (!ctx || !req.DefinirCertificadoCliente(*ctx))
            throw EFisDFeException(QStringLiteral("Erro ao ajustar INTERNET_OPTION_CLIENT_CERT_CONTEXT: ") +
                                   QString::number(ctx ? req.UltimoErro() : 12185u));
    }
    if (!FpDFeSSL.ProxyUser.trimmed().isEmpty()) {
        if (!req.DefinirUsuarioProxy(FpDFeSSL.ProxyUser))
            throw EFisDFeException(QStringLiteral("Erro ao ajustar INTERNET_OPTION_PROXY_USERNAME: ") +
                                   QString::number(req.UltimoErro()));
        if (!FpDFeSSL.ProxyPass.trimmed().isEmpty() && !req.DefinirSenhaProxy(FpDFeSSL.ProxyPass))
            throw EFisDFeException(QStringLiteral("Erro ao ajustar INTERNET_OPTION_PROXY_PASSWORD: ") +
                                   QString::number(req.UltimoErro()));
    }
    if (!FMimeType.isEmpty())
        req.SubstituirCabecalho(QStringLiteral("Content-Type: ") + FMimeType);
}

void TDFeHttpIndy::Execute()
{
    TDFeSSLHttpClass::Execute();
    const std::shared_ptr<THTTPReqResp> http = IndyReqResp();
    {
        TScopeExit codigos([&] {
            InternalErrorCode = int(http->UltimoErro());
            HTTPResultCode = DataResp.isEmpty() ? 0 : 200;
        });
        http->Execute(DataReq, DataResp);
    }
}

void TDFeHttpIndy::Abortar()
{
    std::shared_ptr<THTTPReqResp> antigo;
    {
        std::lock_guard<std::mutex> g(FLock);
        antigo = FIndyReqResp;
        FIndyReqResp = std::make_shared<THTTPReqResp>();
    }
    antigo->Abortar();
}
