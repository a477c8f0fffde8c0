// TFisCEP: the addresses of a Brazilian postal code (CEP) from a web service.
// The protocol is the program's own: an HTTPS GET of the address that the
// installation gives (URL, "{CEP}" standing for the eight digits), the access
// key in the header "Authorization: Bearer <key>", and a JSON answer
//   {"enderecos": [{"Tipo_Logradouro": "RUA", "Logradouro": "AUGUSTA", "Complemento": "",
//                   "Bairro": "CONSOLACAO", "Municipio": "SAO PAULO", "UF": "SP"}, ...]}
// with no address for a code the service does not know.
//
//   TFisCEP cep;
//   cep.SetWebService(wsCorreios);
//   cep.SetURL("https://cep.example.com.br/v1/{CEP}");
//   cep.SetChaveAcesso(chave);
//   cep.SetOnBuscaEfetuada([&] { for (const TFisCEPEndereco &e : cep.Enderecos()) ... });
//   cep.BuscarPorCEP("01310100");       // 1 address; EFisCEPException on failure
#pragma once

#include "fiscal/net/fis_http.h"

#include <QString>

#include <functional>
#include <stdexcept>
#include <vector>

inline constexpr qint64 kMaxRespostaCEP = 64 * 1024;
// The bound of a lookup whose time-out is 0 (or not set).
inline constexpr int kTimeOutCEPPadrao = 15000;

class EFisCEPException : public std::runtime_error {
public:
    explicit EFisCEPException(const QString &message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// The services the lookup can reach: none chosen, or the national postal
// service's address lookup.
enum TFisCEPWebService { wsNenhum, wsCorreios };

struct TFisCEPEndereco {
    QString CEP;
    QString Tipo_Logradouro;
    QString Logradouro;
    QString Complemento;
    QString Bairro;
    QString Municipio;
    QString UF;
};

// Proxy (ProxyHost, ...), time-out (TimeOut, ms, the whole request; 0 and
// the default: kTimeOutCEPPadrao) and the trusted CA file (ArquivoCA) are
// TFisHTTP's. Only an https address is used (the key goes in its header),
// and an answer is read up to kMaxRespostaCEP.
class TFisCEP : public TFisHTTP {
public:
    TFisCEP();
    ~TFisCEP() override;

    TFisCEPWebService WebService() const { return webService_; }
    void SetWebService(TFisCEPWebService ws) { webService_ = ws; }
    // The service's address, "{CEP}" where the digits go.
    const QString &URL() const { return url_; }
    void SetURL(const QString &url) { url_ = url; }
    // The service's access key; sent only in the request header.
    const QString &ChaveAcesso() const { return chaveAcesso_; }
    void SetChaveAcesso(const QString &key) { chaveAcesso_ = key; }

    // Looks the code up (its digits; a "-" is ignored), keeps the addresses
    // found in Enderecos, raises OnBuscaEfetuada and returns their number.
    // Raises EFisCEPException for a code that is not eight digits (nothing is
    // sent), without a service or address, and when the service does not
    // answer, answers with an error status or with something else than the
    // addresses, or its answer passes kMaxRespostaCEP; Enderecos is then
    // empty. An address that is not https is refused, nothing sent.
    int BuscarPorCEP(const QString &cep);

    const std::vector<TFisCEPEndereco> &Enderecos() const { return enderecos_; }
    void SetOnBuscaEfetuada(std::function<void()> handler) { onBuscaEfetuada_ = std::move(handler); }

    // The addresses of an answer; raises EFisCEPException when it is not one.
    static std::vector<TFisCEPEndereco> LerResposta(const QByteArray &json);

private:
    TFisCEPWebService webService_ = wsNenhum;
    QString url_;
    QString chaveAcesso_;
    std::vector<TFisCEPEndereco> enderecos_;
    std::function<void()> onBuscaEfetuada_;
};
