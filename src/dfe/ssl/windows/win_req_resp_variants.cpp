/*
 * Maps the call's step slots onto the shared step work of the base class, once per platform. The
 * steps depend on each other through three members: the session in FSessao, then FConexao, which
 * needs that session and a host, then FRequisicao, which copies FConexao and gates the header and
 * send steps. Run out of order, a later step finds its flag false and fails. The variants differ
 * in the session arguments, in whether SSLType is read, and in the step that passes the headers.
 */
#include "dfe/ssl/windows/win_req_resp_variants.h"

#include "dfe/ssl/curl_transport.h"

namespace {
// Handed to Falhou when SSLType asks for a protocol older than TLS 1.2.
constexpr uint32_t kInvalidOption = 12009;
}

// --- WinHTTP

bool TFisWinHTTPReqResp::InternalOpenSession()
{
    return AbrirSessao("WinHTTP Fis/1.0", QStringLiteral("localhost"));
}

bool TFisWinHTTPReqResp::SetConnectionTimeOut()
{
    return AjustarTempos();
}

bool TFisWinHTTPReqResp::SetConnectionSSL()
{
    VerificarAbortado();
    if (!FSessao)
        return false;
    // Plain http has no TLS version to choose, so the step succeeds and leaves the session as it
    // is.
    if (Prot() != QLatin1String("https"))
        return true;
    switch (SSLType) {
    case LT_SSLv2:
    case LT_SSLv3:
    case LT_TLSv1:
    case LT_TLSv1_1:
        return Falhou(kInvalidOption);
    case LT_TLSv1_2:
        FSessao->VersaoTLS = DFeCurl::tls12;
        return true;
    default:
        FSessao->VersaoTLS = DFeCurl::tlsPadrao;
        return true;
    }
}

bool TFisWinHTTPReqResp::InternalOpenConnection()
{
    VerificarAbortado();
    // Assigned on each call, so a failed reopening also clears a flag left true by an earlier
    // connection.
    FConexao = FSessao != nullptr && !Host().isEmpty();
    return FConexao || Falhou(12005);
}

bool TFisWinHTTPReqResp::InternalOpenRequest()
{
    VerificarAbortado();
    FRequisicao = FConexao;
    return FRequisicao;
}

bool TFisWinHTTPReqResp::SetConnectionCertificate()
{
    return AjustarCertificado();
}

bool TFisWinHTTPReqResp::SetConnectionSecurityFlags()
{
    return AjustarSeguranca();
}

bool TFisWinHTTPReqResp::SetProxyUser()
{
    return AjustarUsuarioProxy();
}

bool TFisWinHTTPReqResp::SetHeaderReq()
{
    VerificarAbortado();
    return FRequisicao;  // the headers go with the send
}

bool TFisWinHTTPReqResp::SendData()
{
    VerificarAbortado();
    if (!FRequisicao)
        return false;
    // The headers must be in place before Enviar, which runs the exchange; SetHeaderReq of this
    // variant passes none.
    PassarCabecalhos();
    return Enviar();
}

bool TFisWinHTTPReqResp::ReceiveResponse()
{
    return LerCabecalhosResposta();
}

int TFisWinHTTPReqResp::ReadData(char *buffer, int size)
{
    return LerDados(buffer, size);
}

void TFisWinHTTPReqResp::CloseConnection()
{
    TFisWinReqResp::CloseConnection();
}

uint32_t TFisWinHTTPReqResp::GetLastHttpResultCode()
{
    return TFisWinReqResp::GetLastHttpResultCode();
}

// --- WinINet

bool TFisWinINetReqResp::InternalOpenSession()
{
    return AbrirSessao("WinINet Fis/1.0", QString());
}

bool TFisWinINetReqResp::SetConnectionTimeOut()
{
    return AjustarTempos();
}

bool TFisWinINetReqResp::SetConnectionSSL()
{
    VerificarAbortado();
    return FSessao != nullptr;
}

bool TFisWinINetReqResp::InternalOpenConnection()
{
    VerificarAbortado();
    FConexao = FSessao != nullptr && !Host().isEmpty();
    return FConexao || Falhou(12005);
}

bool TFisWinINetReqResp::InternalOpenRequest()
{
    VerificarAbortado();
    FRequisicao = FConexao;
    return FRequisicao;
}

bool TFisWinINetReqResp::SetConnectionCertificate()
{
    return AjustarCertificado();
}

bool TFisWinINetReqResp::SetConnectionSecurityFlags()
{
    return AjustarSeguranca();
}

bool TFisWinINetReqResp::SetProxyUser()
{
    return AjustarUsuarioProxy();
}

bool TFisWinINetReqResp::SetHeaderReq()
{
    VerificarAbortado();
    if (!FRequisicao)
        return false;
    // Passed here and not again in SendData, so this step has to come before the send.
    PassarCabecalhos();
    return true;
}

bool TFisWinINetReqResp::SendData()
{
    VerificarAbortado();
    // With no open request the exchange is not started.
    return FRequisicao && Enviar();
}

bool TFisWinINetReqResp::ReceiveResponse()
{
    return LerCabecalhosResposta();
}

int TFisWinINetReqResp::ReadData(char *buffer, int size)
{
    return LerDados(buffer, size);
}

void TFisWinINetReqResp::CloseConnection()
{
    TFisWinReqResp::CloseConnection();
}

uint32_t TFisWinINetReqResp::GetLastHttpResultCode()
{
    return TFisWinReqResp::GetLastHttpResultCode();
}
