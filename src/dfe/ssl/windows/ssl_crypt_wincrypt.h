// TDFeWinCrypt: the certificate back-end chosen by cryWinCrypt, over the
// certificate store layer (platform/certstore) in place of CryptoAPI. It
// loads the certificate from the system store named by the facade's
// StoreName (a folder of PKCS#12 files) by serial number, or from PFX bytes;
// reads its data; sets the PIN of a hardware-key (A3) certificate; computes
// digests and RSA signatures; lists the store and shows the selection
// window; hands its certificate context to the Windows HTTP transports and
// exports it as PFX bytes when a transport needs them.
//
// The key of a store certificate opens with the facade's Senha (the store
// file's password); PKCS#12 keys are never hardware keys, so the A3 steps
// run only for keys that a device layer provides.
//
//   TDFeSSL ssl;
//   ssl.SetSSLCryptLib(cryWinCrypt);
//   ssl.LerCertificadosStore();                     // ssl.ListaCertificados()
//   ssl.SetNumeroSerie("00A1B2C3");
//   ssl.SetSenha("1234");
//   ssl.CertCNPJ();                                 // loads it from "My"
#pragma once

#include "dfe/dfe_ssl_crypt.h"
#include "platform/certstore/cert_store.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class TDFeWinCrypt : public TDFeSSLCryptClass {
public:
    explicit TDFeWinCrypt(TDFeSSL &ADFeSSL);
    ~TDFeWinCrypt() override;

    QString ClassName() const override;

    // The loaded certificate's context (CertStore::TContextoCertificado),
    // loading it when not yet read.
    void *GetCertContextWinApi() override;
    // The facade's DadosPFX, else the certificate exported with its chain
    // under the facade's Senha; worked out once until unload.
    QByteArray GetCertPFXData() override;
    void CarregarCertificadoDeDadosPFX() override;
    // Raises "Certificado Série: \"<serial>\", não encontrado!".
    void CarregarCertificadoDeNumeroSerie() override;
    void LerInfoCertificadoCarregado() override;
    QString Versao() override;
    QByteArray CalcHash(QIODevice &AStream, TSSLDgst Digest, bool Assina) override;
    bool ValidarHash(QIODevice &AStream, TSSLDgst Digest, const QByteArray &Hash, bool Assinado) override;
    void DescarregarCertificado() override;
    // The store's certificates in the selection window; the serial picked
    // (then loaded) or empty.
    QString SelecionarCertificado() override;
    void LerCertificadosStore() override;
    // Loads a certificate without key from Base64 DER (data only).
    bool CarregarCertificadoPublico(const QByteArray &DadosX509Base64) override;

    // The serial numbers, each followed by ",", of the hardware-key
    // certificates whose PIN this process has set.
    static QString CertificadosA3ComPin();

protected:
    // Opens the system store of the facade's StoreName and StoreLocation
    // unless a store is open.
    void AbrirStore();
    // Fills `dados` from a certificate (algorithm of the loading and the listing).
    void PreencherDados(TDadosCertificado &dados, CertStore::TContextoCertificado &ctx, bool verificarHardware);
    // The key's provider of the loaded certificate, or raises the provider message.
    CertStore::TProvedorPtr AdquirirChave(CertStore::TContextoCertificado &ctx);

    CertStore::TContextoPtr FpCertContext;
    CertStore::TStorePtr FpStore;
    QByteArray FpPFXData;

private:
    void DefinirPinA3();
};

// --- routines of this unit that other back-ends call

// Imports PFX bytes into a memory store and picks the certificate whose key
// can be reached; the caller keeps both. Raises
// "PFXDataToCertContextWinApi: ..." by step.
void PFXDataToCertContextWinApi(const QByteArray &AData, const QByteArray &APass, CertStore::TStorePtr &AStore,
                                CertStore::TContextoPtr &ACertContext);
// The provider type, provider name and container name of the certificate's
// key (reached with `segredo`).
void GetProviderInfo(CertStore::TContextoCertificado &ACertContext, const QByteArray &segredo,
                     uint32_t &ProviderType, QString &ProviderName, QString &ContainerName);
// The message for a key-provider error code (0: the thread's last error).
QString MsgErroGetCryptProvider(uint32_t errorCode = 0);
// The name of a digest kind ("dgstSHA256").
QString NomeDigestDFe(TSSLDgst Digest);

// The PIN steps of a hardware key, for the loading and the unloading: hands
// `pin` to the device of `provedor`; a software key is left alone. Raises
// the PIN messages; other codes only when `reportarOutros`.
void DefinirPinChave(CertStore::TProvedorChave &provedor, const QByteArray &pin, bool reportarOutros);
