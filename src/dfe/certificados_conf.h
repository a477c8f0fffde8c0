// TCertificadosConf: where the issuer's certificate comes from (PFX file,
// PFX bytes, an address or a store serial number) and its password. The
// group keeps the sources as they were given and passes each change on to
// the facade, which holds the one in effect; the password is held by the
// facade alone.
//
//   conf.Certificados().SetArquivoPFX("/certs/empresa.pfx");
//   conf.Certificados().SetSenha("1234");      // conf.SSL().Senha() is "1234"
#pragma once

#include "dfe/certificate_sources.h"
#include "fiscal/core/fis_component.h"

#include <QByteArray>
#include <QString>

class TConfiguracoes;

class TCertificadosConf : public TComponent, public TFontesCertificado {
public:
    explicit TCertificadosConf(TConfiguracoes &AConfiguracoes);

    // The facade's password (TDFeSSL::Senha): held scrambled there only.
    QByteArray Senha() const;
    void SetSenha(const QByteArray &value);

    // The sources (read through TFontesCertificado): each changed value is
    // kept here as given and passed to the facade's setter, which empties
    // the sources it excludes there and unloads a loaded certificate.
    void SetURLPFX(const QString &value);
    void SetArquivoPFX(const QString &value);
    void SetDadosPFX(const QByteArray &value);
    // Kept without blanks, upper-cased, and passed on (also when unchanged).
    void SetNumeroSerie(const QString &value);

    bool VerificarValidade = true;

protected:
    TConfiguracoes &fpConfiguracoes;

private:
    // Keeps a changed `value` in `campo` and passes it to the facade's `setter`.
    template <class T, class Setter>
    void Repassar(T &campo, const T &value, Setter setter);
};
