// TCertificadosConf: where the issuer's certificate comes from (PFX file,
// PFX bytes, an address or a store serial number) and its password. The
// group keeps the sources as they were given and passes each change on to
// the facade, which holds the one in effect; the password is held by the
// facade alone.
//
//   conf.Certificados().SetArquivoPFX("/certs/empresa.pfx");
//   conf.Certificados().SetSenha("1234");      // conf.SSL().Senha() is "1234"
#pragma once

#include "fiscal/core/fis_component.h"

#include <QByteArray>
#include <QString>

class TConfiguracoes;

class TCertificadosConf : public TComponent {
public:
    explicit TCertificadosConf(TConfiguracoes &AConfiguracoes);

    // Each changed value is kept here and passed to the facade's setter
    // (which empties the sources it excludes there and unloads a loaded
    // certificate); the values kept here stay as given.
    const QString &URLPFX() const { return FURLPFX; }
    void SetURLPFX(const QString &value);
    const QString &ArquivoPFX() const { return FArquivoPFX; }
    void SetArquivoPFX(const QString &value);
    const QByteArray &DadosPFX() const { return FDadosPFX; }
    void SetDadosPFX(const QByteArray &value);
    // Kept without blanks, upper-cased, and passed on.
    const QString &NumeroSerie() const { return FNumeroSerie; }
    void SetNumeroSerie(const QString &value);
    // The facade's password (TDFeSSL::Senha): held scrambled there only.
    QByteArray Senha() const;
    void SetSenha(const QByteArray &value);

    bool VerificarValidade = true;

protected:
    TConfiguracoes &fpConfiguracoes;

private:
    // Keeps a changed `value` in `campo` and passes it to the facade's `setter`.
    template <class T, class Setter>
    void Repassar(T &campo, const T &value, Setter setter);

    QString FURLPFX;
    QString FArquivoPFX;
    QByteArray FDadosPFX;
    QString FNumeroSerie;
};
