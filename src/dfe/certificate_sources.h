// TFontesCertificado: the four places a certificate can come from (an
// address of PFX bytes, a PFX file, PFX bytes, a store serial number). The
// security facade holds the source in effect (they exclude one another
// there); the configuration's certificate group keeps the values given to
// it. Each holder has its own setters.
//
//   ssl.ArquivoPFX();                                  // the facade's
//   TFontesCertificado::NumeroSerieSemBrancos(" 0a 1b ")  // "0A1B"
#pragma once

#include <QByteArray>
#include <QString>

class TFontesCertificado {
public:
    const QString &URLPFX() const { return FURLPFX; }
    const QString &ArquivoPFX() const { return FArquivoPFX; }
    const QByteArray &DadosPFX() const { return FDadosPFX; }
    // Upper-cased without blanks.
    const QString &NumeroSerie() const { return FNumeroSerie; }

    // A serial number as it is held: every blank removed, upper-cased.
    static QString NumeroSerieSemBrancos(const QString &value);

protected:
    TFontesCertificado() = default;
    ~TFontesCertificado() = default;

    QString FURLPFX;
    QString FArquivoPFX;
    QByteArray FDadosPFX;
    QString FNumeroSerie;
};
