// TDFeSSL: the security facade of a document component. Loading the issuer's
// certificate, signing and validating XML, digests and the HTTPS send all go
// through it to three replaceable back-ends chosen by SSLCryptLib,
// SSLHttpLib and SSLXmlSignLib. A fresh facade holds the base classes, which
// refuse every operation naming their class.
//
// XML, PFX data, the password and digests are byte texts (QByteArray); XML
// as its UTF-8 bytes. Sends of one facade never overlap: each holds the
// facade's lock for the whole exchange, also from the send thread.
//
//   TDFeSSL ssl;
//   ssl.SetSSLCryptLib(cryOpenSSL);
//   ssl.SetSSLHttpLib(httpOpenSSL);
//   ssl.SetArquivoPFX("/certs/empresa.pfx");
//   ssl.SetSenha("1234");
//   QByteArray answer = ssl.Enviar(envelope, url, action);
#pragma once

#include "dfe/certificate_sources.h"
#include "dfe/dados_certificado.h"
#include "dfe/dfe_ssl_classes.h"
#include "dfe/dfe_ssl_types.h"
#include "fiscal/core/date_time.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QIODevice;
class TDFeSSLCryptClass;
class TDFeSSLHttpClass;
class TDFeSSLXmlSignClass;
class TDFeSendThread;

// May sign the text (`ConteudoXML`, in-out) before the signer back-end does;
// a changed text counts as signed.
using TDFeSSLAntesDeAssinar =
    std::function<void(QByteArray &ConteudoXML, const QString &docElement, const QString &infElement,
                       const QString &SignatureNode, const QString &SelectionNamespaces,
                       const QString &IdSignature)>;

class TDFeSSL : public TFontesCertificado {
public:
    TDFeSSL();
    virtual ~TDFeSSL();
    TDFeSSL(const TDFeSSL &) = delete;
    TDFeSSL &operator=(const TDFeSSL &) = delete;

    // Back to the values after construction, with the base back-ends.
    void Clear();

    // --- back-end choices; each setter replaces its back-end object. A
    // choice whose class the program lacks, and xsXmlSec, raise
    // EFisDFeException and leave the current back-end and value.
    TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
    void SetSSLCryptLib(TSSLCryptLib value);
    TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
    void SetSSLHttpLib(TSSLHttpLib value);
    TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
    void SetSSLXmlSignLib(TSSLXmlSignLib value);

    TDFeSSLCryptClass &SSLCryptClass() const { return *FSSLCryptClass; }
    TDFeSSLHttpClass &SSLHttpClass() const { return *FSSLHttpClass; }
    TDFeSSLXmlSignClass &SSLXmlSignClass() const { return *FSSLXmlSignClass; }
    // The class of the current transport (the send thread makes its own object of it).
    const TDFeSSLHttpClassRef &SSLHttpClassRef() const { return FSSLHttpClassRef; }

    // --- certificate sources (read through TFontesCertificado): the one in
    // effect. They exclude one another: a non-empty value empties the
    // others (but an address and a file stand together); a change unloads a
    // loaded certificate.
    void SetURLPFX(const QString &value);
    void SetArquivoPFX(const QString &value);
    void SetDadosPFX(const QByteArray &value);
    // Compared as given, stored without blanks.
    void SetNumeroSerie(const QString &value);
    // The password or PIN, held scrambled with a key of its own, here only
    // (the configuration's Certificados.Senha reads and sets this one);
    // reading unscrambles. Never logged or shown.
    QByteArray Senha() const;
    void SetSenha(const QByteArray &value);

    // --- plain settings; the configuration's WebServices group reads and
    // sets the proxy, time-out, TLS and CA ones here.
    TSSLType SSLType = LT_all;
    TSSLDgst SSLDgst = dgstSHA1;
    TSSLStoreLocation StoreLocation = slCurrentUser;
    QString StoreName = QStringLiteral("My");
    QString ProxyHost;
    QString ProxyPort;
    QString ProxyUser;
    QString ProxyPass;
    int TimeOut = 5000;              // milliseconds; 0: kTimeOutPadraoMs
    bool TimeOutPorThread = false;
    // The bound of every send: TimeOut, or the default when TimeOut is 0 or
    // less (a send is never unbounded).
    static constexpr int kTimeOutPadraoMs = 5000;
    int TempoLimite() const { return TimeOut > 0 ? TimeOut : kTimeOutPadraoMs; }
    bool UseCertificateHTTP = true;  // client certificate on the TLS connection
    QString NameSpaceURI;
    // PEM file of CA certificates the transports trust besides the system's
    // store (the authorities chain to roots Debian does not ship).
    QString ArquivoCA;
    TDFeSSLAntesDeAssinar AntesDeAssinar;

    // --- certificate data (loaded on first need)
    bool CertificadoLido() const;
    void *CertContextWinApi();
    QString CertNumeroSerie();
    TDateTime CertDataVenc();
    QString CertCertificadora();
    QString CertIssuerName();
    QString CertSubjectName();
    QString CertRazaoSocial();
    QString CertCNPJ();
    TSSLTipoCertificado CertTipo();
    TDadosCertificado &DadosCertificado();
    TListaCertificados &ListaCertificados();

    // --- operations
    void CarregarCertificado();
    void CarregarCertificadoSeNecessario();
    void DescarregarCertificado();
    virtual bool CarregarCertificadoPublico(const QByteArray &DadosX509Base64);
    void LerCertificadosStore();
    // The serial number picked (the certificate is then loaded), or empty.
    QString SelecionarCertificado();

    QByteArray Assinar(const QByteArray &ConteudoXML, const QString &docElement, const QString &infElement,
                       const QString &SignatureNode = QString(), const QString &SelectionNamespaces = QString(),
                       const QString &IdSignature = QString(), const QString &IdAttr = QString());
    bool Validar(const QByteArray &ConteudoXML, const QString &ArqSchema, QString &MsgErro);
    // Sends and returns the answer body; the MIME type defaults to SOAP 1.2
    // in UTF-8.
    QByteArray Enviar(QByteArray &ConteudoXML, const QString &AURL, const QString &ASoapAction,
                      const QString &AMimeType = QString(), const QString &AAuthorizationHeader = QString());
    // The digest (with `Assina`, its signature) of the stream (nullptr: "Stream
    // inválido") or of the bytes, as hexadecimal, Base64 or raw bytes.
    QByteArray CalcHash(QIODevice *AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                        bool Assina = false);
    QByteArray CalcHash(const QByteArray &AData, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                        bool Assina = false);
    // Raises when a 14-digit document number does not share the
    // certificate's company root (its first 8 digits).
    void ValidarCNPJCertificado(const QString &CNPJDocumento);

    // Of the transport's last exchange.
    int HTTPResultCode() const;
    int InternalErrorCode() const;
    // The last exchange found no server (see TDFeSSLHttpClass::SemConexao).
    bool SemConexao() const;

private:
    friend class TDFeSendThread;

    void ReplaceHttpClass(const TDFeSSLHttpClassRef &ref);
    // The certificate sources as bits, for what a non-empty one empties.
    enum TFonteCertificado : unsigned { fcURLPFX = 1, fcArquivoPFX = 2, fcDadosPFX = 4, fcNumeroSerie = 8 };
    // A changed `valor` makes `fonte` hold `guardado`; when that is not
    // empty, the sources of `esvazia` become empty. Then unloads.
    template <class T>
    void TrocarFonte(T &fonte, const T &valor, const T &guardado, unsigned esvazia);
    void ReapAbandoned();

    TSSLCryptLib FSSLCryptLib = cryNone;
    TSSLHttpLib FSSLHttpLib = httpNone;
    TSSLXmlSignLib FSSLXmlSignLib = xsNone;
    std::unique_ptr<TDFeSSLCryptClass> FSSLCryptClass;
    std::unique_ptr<TDFeSSLHttpClass> FSSLHttpClass;
    TDFeSSLHttpClassRef FSSLHttpClassRef;
    std::unique_ptr<TDFeSSLXmlSignClass> FSSLXmlSignClass;

    QByteArray FSenha;  // scrambled
    QByteArray FK;      // its key

    // Held for the whole of every exchange.
    std::recursive_mutex FHttpSend;
    // Send threads given up at their time-out: aborted, and waited for
    // before the facade goes.
    std::vector<std::shared_ptr<TDFeSendThread>> FAbandoned;
    std::mutex FAbandonedLock;
};
