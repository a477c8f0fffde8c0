// DFeCurl::TTroca: one HTTP(S) exchange over libcurl, shared by every
// transport back-end (each adds its own headers, options and error texts).
// The server's certificate and host name are always verified against the
// system's CA store plus a CA file; nothing below TLS 1.2 is offered; the
// client certificate goes as PKCS#12 bytes with their password; redirections
// are not followed (the back-ends that follow them do it themselves).
// Abortar may be called from another thread: the exchange ends at once.
//
//   DFeCurl::TTroca t;
//   t.Url = "https://127.0.0.1:8443/ws";
//   t.Metodo = "POST";
//   t.Corpo = envelope;
//   t.AdicionarCabecalho("Content-Type: application/soap+xml");
//   if (!t.Executar()) t.Codigo(), t.Detalhe();   // curl's code and text
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace CertStore {
class TContextoCertificado;
}

namespace DFeCurl {

enum TVersaoTLS { tlsPadrao, tls12, tls13 };  // 1.2 and up, 1.2 only, 1.3 and up

// The time-outs an exchange runs with (milliseconds, 0 for none): those
// given, except that the whole exchange is never unbounded (0 stands for
// FisCurl::kLimitePadraoMs), nor is connecting or a silence when the
// whole-exchange limit was not given either.
//   LimitesDaTroca(0, 0, 0)      == {60000, 60000, 60000}
//   LimitesDaTroca(0, 5000, 0)   == {0, 5000, 0}
struct TLimitesTroca {
    int conexao = 0, total = 0, ocioso = 0;
    bool operator==(const TLimitesTroca &) const = default;
};
TLimitesTroca LimitesDaTroca(int conexao, int total, int ocioso);

class TTroca {
public:
    TTroca();
    ~TTroca();
    TTroca(const TTroca &) = delete;
    TTroca &operator=(const TTroca &) = delete;

    // Back to no settings; the answer is dropped.
    void Limpar();

    // --- request
    QString Url;
    QByteArray Metodo = "GET";  // "GET", "POST" or another verb
    QByteArray Corpo;
    QByteArray AgenteUsuario;
    // One header line; CR and LF are removed, so no value can add lines.
    void AdicionarCabecalho(const QString &linha);
    void LimparCabecalhos();
    QStringList Cabecalhos() const;

    // --- TLS
    TVersaoTLS VersaoTLS = tlsPadrao;
    QByteArray ArquivoCA;  // PEM file trusted besides the system's store
    QByteArray CertificadoPFX;
    QByteArray SenhaPFX;
    // The certificate of a context, with its chain and the key already
    // reached, as the client certificate (PKCS#12 bytes under a password of
    // this exchange alone); false when the context holds no key.
    bool DefinirCertificado(const CertStore::TContextoCertificado &ctx);

    // --- proxy ("host", "host:port"); empty: none, whatever the environment says
    QString Proxy;
    QString ProxyUsuario;
    QString ProxySenha;
    QString SemProxyPara;  // hosts reached directly, comma-separated

    // --- time-outs in milliseconds, 0 for none: to connect, for the whole
    // exchange, and without any byte moving once connected (LimitesDaTroca:
    // the whole exchange is never unbounded). Every exchange also ends when
    // its answer comes slower than FisCurl::kTaxaMinimaBps, and at once when
    // the program is ending (FisCurl::EncerrarTransferencias).
    int TempoConexao = 0;
    int TempoTotal = 0;
    int TempoOcioso = 0;

    // Runs the exchange; false when no answer came (see Codigo, Detalhe).
    bool Executar();
    // Ends a running exchange as soon as it can; any thread.
    void Abortar();

    // --- the answer of the last Executar
    int Status() const;
    const QByteArray &Resposta() const;
    // The header lines of the final answer, without its status line.
    const QStringList &CabecalhosResposta() const;
    const QString &LinhaStatus() const;
    // curl's code (0 when the answer came) and its description.
    int Codigo() const;
    QString Detalhe() const;
    bool Abortada() const;
    // The exchange stopped because no byte moved for TempoOcioso.
    bool EstourouOcioso() const;
    // The exchange stopped because the program is ending.
    bool Encerrada() const;
    // The whole request (head and body) had been sent when it stopped.
    bool PedidoEnviado() const;
    // The failure is the server's certificate (untrusted, or the CA file unusable).
    bool ErroCertificadoServidor() const;
    // The handshake was under way (the server's hello came) and the server
    // refused a certificate: it sent an alert about one, or it had asked for
    // the client's and dropped the connection before any answer.
    bool RecusouCertificado() const;
    // A client certificate was offered.
    bool ComCertificado() const { return !CertificadoPFX.isEmpty(); }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace DFeCurl
