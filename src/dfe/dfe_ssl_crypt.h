// TDFeSSLCryptClass: the contract of the certificate back-ends (certificate
// loading from PFX data, a file, an address or a store, its data, digests and
// RSA signatures) and the base that every one of them extends. The base
// loads nothing itself: its operations raise "... não suportado em: " or
// "... não implementado em: " followed by the class name.
//
//   class TDFeOpenSSL : public TDFeSSLCryptClass {
//       QString ClassName() const override { return "TDFeOpenSSL"; }
//       void CarregarCertificadoDeDadosPFX() override;   // from FpDFeSSL.DadosPFX()
//       ...
//   };
#pragma once

#include "dfe/dados_certificado.h"
#include "dfe/dfe_ssl_types.h"

#include <QByteArray>
#include <QString>

class QIODevice;
class TDFeSSL;

class TDFeSSLCryptClass {
public:
    explicit TDFeSSLCryptClass(TDFeSSL &ADFeSSL);
    virtual ~TDFeSSLCryptClass();
    TDFeSSLCryptClass(const TDFeSSLCryptClass &) = delete;
    TDFeSSLCryptClass &operator=(const TDFeSSLCryptClass &) = delete;

    // The class name the errors and the back-end choice show.
    virtual QString ClassName() const;

    // The Windows certificate context of the loaded certificate, or nullptr.
    virtual void *GetCertContextWinApi();
    // PFX bytes of the loaded certificate; the base gives the facade's DadosPFX.
    virtual QByteArray GetCertPFXData();
    // The file's bytes become the facade's DadosPFX, then CarregarCertificadoDeDadosPFX.
    virtual void CarregarCertificadoDeArquivoPFX();
    // The bytes fetched from URLPFX become the facade's DadosPFX, then
    // CarregarCertificadoDeDadosPFX.
    virtual void CarregarCertificadoDeURLPFX();
    virtual void CarregarCertificadoDeDadosPFX();
    virtual void CarregarCertificadoDeNumeroSerie();
    // Fills DadosCertificado from the loaded certificate; the base does nothing.
    virtual void LerInfoCertificadoCarregado();
    // Empties DadosCertificado and ListaCertificados.
    virtual void Clear();
    // Name and version of the underlying library; the base gives empty text.
    virtual QString Versao();
    // Raw digest of all the stream's bytes (read from its start); with
    // `Assina`, the PKCS #1 v1.5 RSA signature of it with the certificate's key.
    virtual QByteArray CalcHash(QIODevice &AStream, TSSLDgst Digest, bool Assina);
    virtual bool ValidarHash(QIODevice &AStream, TSSLDgst Digest, const QByteArray &Hash, bool Assinado);
    // Releases the loaded certificate; the base clears and marks it not loaded.
    virtual void DescarregarCertificado();
    // Lets the user pick a certificate; its serial number or empty text.
    virtual QString SelecionarCertificado();
    // Fills ListaCertificados with the certificates of the store.
    virtual void LerCertificadosStore();
    virtual bool CarregarCertificadoPublico(const QByteArray &DadosX509Base64);

    // Unloads, clears, loads from the first source given (URLPFX, DadosPFX,
    // ArquivoPFX, NumeroSerie) and reads its data.
    void CarregarCertificado();
    // Loads when not loaded.
    void CarregarCertificadoSeNecessario();
    // Loads when not loaded and no serial number is known.
    void CarregarCertificadoSeVazio();

    // The certificate's data, loading it first when needed (CarregarCertificadoSeVazio).
    QString CertNumeroSerie();
    QString CertSubjectName();
    QString CertRazaoSocial();
    QString CertCNPJ();
    QString CertIssuerName();
    QString CertCertificadora();
    TDateTime CertDataVenc();
    TSSLTipoCertificado CertTipo();

    bool CertificadoLido() const { return FpCertificadoLido; }
    TDadosCertificado &DadosCertificado() { return FpDadosCertificado; }
    TListaCertificados &ListaCertificados() { return FpListaCertificados; }

protected:
    // Raises EFisDFeException "\"<operation>\" não suportado em: <class>".
    [[noreturn]] void NaoSuportado(const QString &operation) const;

    TDFeSSL &FpDFeSSL;
    TDadosCertificado FpDadosCertificado;
    TListaCertificados FpListaCertificados;
    bool FpCertificadoLido = false;
};
