// The system's 7-Zip command-line archiver, run by argument list (no shell):
// an archive's entries are listed ("7z l -slt -ba") and checked before
// anything is unpacked, and only into an empty staging folder. An entry is
// refused when its path is absolute or holds "..", or when it is a link or a
// device (RecusaDaEntrada gives the reason); one refused entry refuses the
// archive.
//
//   TArquivador arq(LocalizaArquivador());          // "/usr/bin/7zz"
//   arq.Extrai("/opt/vnfiscor/pacote.7z", staging);  // raises ERenova on a refused entry
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The archiver on the PATH ("7z", else Debian's "7zz"); empty when there is none.
QString LocalizaArquivador();

// One entry of a technical listing.
struct TEntradaPacote {
    QString caminho;
    bool pasta = false;
    QString modo; // the Unix mode as "-rw-r--r--", when the archive keeps one
    QString atributos; // the Windows attribute letters ("A", "D", ...)
    QString link; // target of a symbolic link
    QString hardLink; // target of a hard link
    QString dispositivo; // device major number
};

// The entries of the output of "7z l -slt -ba".
QList<TEntradaPacote> LerListagem(const QByteArray &saida);

// Why the entry is refused; empty when it is accepted.
QString RecusaDaEntrada(const TEntradaPacote &entrada);

class TArquivador {
public:
    explicit TArquivador(QString programa)
        : programa_(std::move(programa))
    {
    }
    const QString &Programa() const { return programa_; }

    // The entries of the archive; raises ERenova when it cannot be read.
    QList<TEntradaPacote> Lista(const QString &arquivo) const;

    // Checks every entry, then unpacks the archive (only the named entries,
    // when given) into the folder `destino`, which must exist. Raises ERenova
    // on a refused entry or an archiver error.
    void Extrai(const QString &arquivo, const QString &destino, const QStringList &entradas = {}) const;

private:
    QByteArray Executa(const QStringList &argumentos, const QString &pasta, const QString &arquivo) const;

    QString programa_;
};
