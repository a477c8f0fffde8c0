// The two platforms of the Windows HTTP request object: TFisWinHTTPReqResp
// (agent "WinHTTP Fis/1.0", the TLS protocols by SSLType, the headers given
// with the send) and TFisWinINetReqResp (agent "WinINet Fis/1.0", the TLS
// protocols of the system, the headers added to the request).
//
//   std::unique_ptr<TFisWinReqResp> req = std::make_unique<TFisWinINetReqResp>();
#pragma once

#include "dfe/ssl/windows/win_req_resp.h"

class TFisWinHTTPReqResp : public TFisWinReqResp {
public:
    bool InternalOpenSession() override;
    bool InternalOpenConnection() override;
    bool InternalOpenRequest() override;
    bool SetHeaderReq() override;
    bool SendData() override;
    bool ReceiveResponse() override;
    int ReadData(char *buffer, int size) override;
    bool SetConnectionTimeOut() override;
    // https: LT_TLSv1_2 offers TLS 1.2 alone; LT_all, LT_TLSv1_3 and LT_SSHv2
    // TLS 1.2 and up; the older protocols are refused.
    bool SetConnectionSSL() override;
    bool SetConnectionCertificate() override;
    bool SetConnectionSecurityFlags() override;
    bool SetProxyUser() override;
    void CloseConnection() override;
    uint32_t GetLastHttpResultCode() override;

protected:
    uint32_t CodigoCertificadoServidor() const override { return 12175; }
};

class TFisWinINetReqResp : public TFisWinReqResp {
public:
    bool InternalOpenSession() override;
    bool InternalOpenConnection() override;
    bool InternalOpenRequest() override;
    bool SetHeaderReq() override;
    bool SendData() override;
    bool ReceiveResponse() override;
    int ReadData(char *buffer, int size) override;
    bool SetConnectionTimeOut() override;
    // Nothing: SSLType has no effect (TLS 1.2 and up).
    bool SetConnectionSSL() override;
    bool SetConnectionCertificate() override;
    bool SetConnectionSecurityFlags() override;
    bool SetProxyUser() override;
    void CloseConnection() override;
    uint32_t GetLastHttpResultCode() override;

protected:
    uint32_t CodigoCertificadoServidor() const override { return 12045; }
};
