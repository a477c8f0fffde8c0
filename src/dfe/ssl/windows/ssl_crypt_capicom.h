// TDFeCapicom: the certificate back-end chosen by cryCapicom. It keeps the
// work of the Windows back-end (TDFeWinCrypt) and adds the CAPICOM
// certificate object, here a second context of the certificate store layer:
// found by serial number in the store at the facade's location, or loaded
// from the PFX file the load started from; its data are read from it, and a
// memory store "FisStore" holds it alone for the CAPICOM signer. A
// certificate given as PFX bytes alone cannot be used ("Certificado Digital
// não Carregado!").
//
//   TDFeSSL ssl;
//   ssl.SetSSLCryptLib(cryCapicom);
//   ssl.SetArquivoPFX("/certs/empresa.pfx");
//   ssl.SetSenha("1234");
//   ssl.CertNumeroSerie();
#pragma once

#include "dfe/ssl/windows/ssl_crypt_wincrypt.h"

class TDFeCapicom : public TDFeWinCrypt {
public:
    explicit TDFeCapicom(TDFeSSL &ADFeSSL);
    ~TDFeCapicom() override;

    QString ClassName() const override;

    void CarregarCertificadoDeArquivoPFX() override;
    void CarregarCertificadoDeNumeroSerie() override;
    void LerInfoCertificadoCarregado() override;
    void DescarregarCertificado() override;
    QString SelecionarCertificado() override;

    // The CAPICOM certificate and the memory store that holds it alone
    // (null until the certificate's data are read).
    const CertStore::TContextoPtr &Certificado() const { return FCertificado; }
    const CertStore::TStorePtr &CertStoreMem() const { return FCertStoreMem; }

private:
    // The CAPICOM store at the facade's location ordinal and store name.
    CertStore::TStorePtr AbrirStoreCapicom() const;

    CertStore::TContextoPtr FCertificado;
    CertStore::TStorePtr FCertStoreMem;
};
