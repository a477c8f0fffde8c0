/*
 * Posts SOAP requests through one exchange object that lives as long as its THTTPReqResp and is
 * refilled for every call. Execute loads it with the public fields, then lets OnBeforePost change
 * it through a TSoapRequisicao, which holds a reference to that same exchange, and only then runs
 * it. The outcome becomes either the response bytes or an ESOAPHTTPException, while FUltimoErro
 * keeps the platform code of a failure.
 */
#include "dfe/ssl/windows/soap_http_req_resp.h"

#include "dfe/ssl/curl_transport.h"
#include "dfe/ssl/windows/win_req_resp.h"
#include "fiscal/net/transfer_failure.h"
#include "fiscal/core/scope_guard.h"
#include "fiscal/util/fis_util_text.h"

namespace {
constexpr uint32_t kInvalidCa = 12045;
constexpr uint32_t kClientCertNoPrivateKey = 12185;
} // namespace

// toStdString stores the text as UTF-8, which is what Message() expects when it reads what() back.
ESOAPHTTPException::ESOAPHTTPException(const QString &message)
    : std::runtime_error(FisUtil::FisStr(message).toStdString())
{
}

// A failure is only recorded in this object. Execute copies the code when the hook ends with an
// exception, so a hook that wants to stop the post has to throw after a false result.
bool TSoapRequisicao::DefinirCertificadoCliente(const CertStore::TContextoCertificado &ctx)
{
    if (FTroca.DefinirCertificado(ctx))
        return true;
    FUltimoErro = kClientCertNoPrivateKey;
    return false;
}

bool TSoapRequisicao::DefinirUsuarioProxy(const QString &usuario)
{
    FTroca.ProxyUsuario = usuario;
    return true;
}

bool TSoapRequisicao::DefinirSenhaProxy(const QString &senha)
{
    FTroca.ProxySenha = senha;
    return true;
}

// Rebuilds the header list in its old order. The name is compared with its colon and without
// regard to case: "Content-Type: text/xml" looks for lines starting with "Content-Type:". Only the
// first match is replaced, later ones stay, and without a match the line goes to the end. The new
// line must contain a colon, since the match rests on the text before it.
void TSoapRequisicao::SubstituirCabecalho(const QString &linha)
{
    const QString nome = linha.left(linha.indexOf(u':') + 1);
    // The list is kept in a local copy because the exchange's own is emptied next.
    QStringList linhas = FTroca.Cabecalhos();
    FTroca.LimparCabecalhos();
    bool substituiu = false;
    for (const QString &l : std::as_const(linhas)) {
        if (!substituiu && l.startsWith(nome, Qt::CaseInsensitive)) {
            FTroca.AdicionarCabecalho(linha);
            substituiu = true;
        } else {
            FTroca.AdicionarCabecalho(l);
        }
    }
    if (!substituiu)
        FTroca.AdicionarCabecalho(linha);
}

THTTPReqResp::THTTPReqResp() : FTroca(std::make_unique<DFeCurl::TTroca>()) {}

THTTPReqResp::~THTTPReqResp() = default;

void THTTPReqResp::Execute(const QByteArray &Request, QByteArray &Response)
{
    DFeCurl::TTroca &t = *FTroca;
    t.Limpar();
    FUltimoErro = 0;
    t.Url = URL;
    t.Metodo = "POST";
    t.Corpo = Request;
    t.AdicionarCabecalho(UseUTF8InHeader ? QStringLiteral("Content-Type: text/xml; charset=\"utf-8\"")
                                         : QStringLiteral("Content-Type: text/xml"));
    t.AdicionarCabecalho(QStringLiteral("SOAPAction: \"") + SoapAction + u'"');
    // "host:" names no port: the HTTP proxies' own.
    t.Proxy = Proxy.endsWith(u':') ? Proxy + QStringLiteral("80") : Proxy;
    t.ArquivoCA = ArquivoCA.toLocal8Bit();
    t.TempoConexao = ConnectTimeout;
    t.TempoOcioso = ReceiveTimeout;

    TSoapRequisicao requisicao(t);
    if (OnBeforePost) {
        // requisicao is local to this call, so its error code is saved in FUltimoErro if the hook
        // throws.
        TScopeFail erro([&] { FUltimoErro = requisicao.UltimoErro(); });
        OnBeforePost(*this, &requisicao);
    }

    // Emptied before sending, so a failed exchange or a refused status does not leave an earlier
    // answer in the caller's buffer.
    Response.clear();
    if (!t.Executar()) {
        FUltimoErro = CodigoErroWinInet(t, kInvalidCa);
        throw ESOAPHTTPException(QStringLiteral("Erro ao enviar a requisição SOAP: ") + QString::number(FUltimoErro) +
                                 QStringLiteral(" - ") + FisCurl::MensagemDeFalha(t.Codigo(), t.Detalhe()));
    }
    const int status = t.Status();
    // 204 and 500 pass, 302 and 404 raise. FUltimoErro stays 0 in this case, because the server
    // did answer.
    if ((status < 200 || status > 299) && status != 500)
        throw ESOAPHTTPException(QStringLiteral("Resposta HTTP inválida: ") + t.LinhaStatus());
    Response = t.Resposta();
}

void THTTPReqResp::Abortar()
{
    FTroca->Abortar();
}
