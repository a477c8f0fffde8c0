// TCertificadosConf: where the issuer's certificate comes from (PFX file,
// PFX bytes, an address or a store serial number) and its password, held
// scrambled and passed on to the facade.
//
//   conf.Certificados().SetArquivoPFX("/certs/empresa.pfx");
//   conf.Certificados().SetSenha("1234");
#pragma once

#include "fiscal/core/fis_component.h"

#include <QByteArray>
#include <QString>

class TConfiguracoes;

class TCertificadosConf : public TComponent {
public:
    explicit TCertificadosConf(TConfiguracoes &AConfiguracoes);

    // Each changed value is stored and passed to the facade's setter.
    const QString &URLPFX() const { return FURLPFX; }
    void SetURLPFX(const QString &value);
    const QString &ArquivoPFX() const { return FArquivoPFX; }
    void SetArquivoPFX(const QString &value);
    const QByteArray &DadosPFX() const { return FDadosPFX; }
    void SetDadosPFX(const QByteArray &value);
    // Stored without blanks, upper-cased, and passed on.
    const QString &NumeroSerie() const { return FNumeroSerie; }
    void SetNumeroSerie(const QString &value);
    // Held scrambled with a key of its own; the clear value goes to the facade.
    QByteArray Senha() const;
    void SetSenha(const QByteArray &value);

    bool VerificarValidade = true;

protected:
    TConfiguracoes &fpConfiguracoes;

private:
    QString FURLPFX;
    QString FArquivoPFX;
    QByteArray FDadosPFX;
    QString FNumeroSerie;
    QByteArray FSenha;
    QByteArray FK;
};
