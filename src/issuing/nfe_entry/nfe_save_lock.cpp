/*
 * Guards one settings file against concurrent saves with two layers. A short flock on a file
 * beside it covers each read and write of the settings, while the EMUSO key outlasts those calls
 * and marks a whole save as in progress. Each public function takes the flock for its own
 * duration, and numbering keeps it until the new number is written.
 */
#include "issuing/nfe_entry/nfe_save_lock.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/ini_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kEmUso = QStringLiteral("EMUSO");
const QString kSeqNFe = QStringLiteral("SEQNFE");
const QString kValidEst = QStringLiteral("VALID_EST");

// The settings file read, one key written and the file saved: the
// document is always read afresh under the lock.
void Grava(const QString &arquivoIni, const QString &chave, const QString &valor)
{
    // Takes no lock itself; the callers already hold it. A second TTravaArquivoIni on the same
    // file would wait for the first, even in the same process.
    TMemIniFile ini(arquivoIni);
    ini.WriteString(kSecaoNF, chave, valor);
    ini.UpdateFile();
}

}  // namespace

TTravaArquivoIni::TTravaArquivoIni(const QString &arquivoIni)
{
    const QByteArray caminho = QFile::encodeName(arquivoIni + QStringLiteral(".lock"));
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile, which would otherwise
    // prolong the lock.
    fd_ = ::open(caminho.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        throw std::runtime_error("Não foi possível abrir " + caminho.toStdString() + ": " + std::strerror(errno));
    // A signal can interrupt the wait, so EINTR tries again.
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            // Kept before close, which may change errno. The destructor does not run when a
            // constructor throws, so the descriptor is closed here.
            const int erro = errno;
            ::close(fd_);
            throw std::runtime_error("Não foi possível travar " + caminho.toStdString() + ": " + std::strerror(erro));
        }
    }
}

TTravaArquivoIni::~TTravaArquivoIni()
{
    ::close(fd_);   // releases the lock
}

bool fTomaEmUso(const QString &arquivoIni)
{
    TTravaArquivoIni trava(arquivoIni);
    TMemIniFile ini(arquivoIni);
    if (ini.ReadBool(kSecaoNF, kEmUso, false))
        return false;
    ini.WriteBool(kSecaoNF, kEmUso, true);
    ini.UpdateFile();
    return true;
}

void pForcaEmUso(const QString &arquivoIni)
{
    TTravaArquivoIni trava(arquivoIni);
    Grava(arquivoIni, kEmUso, QStringLiteral("1"));
}

void pLiberaEmUso(const QString &arquivoIni)
{
    TTravaArquivoIni trava(arquivoIni);
    Grava(arquivoIni, kEmUso, QStringLiteral("0"));
}

bool fEmUso(const QString &arquivoIni)
{
    TTravaArquivoIni trava(arquivoIni);
    return TMemIniFile(arquivoIni).ReadBool(kSecaoNF, kEmUso, false);
}

TNumeracao fNumeraNovaNota(const QString &arquivoIni,
                           const std::function<std::optional<QString>(int64_t seqNFe)> &reserva)
{
    TTravaArquivoIni trava(arquivoIni);
    TMemIniFile ini(arquivoIni);
    int64_t ultimo = 0;
    // Blank, non-numeric or negative text ends here, before `reserva` is called.
    if (!TryStrToInt64(ini.ReadString(kSecaoNF, kSeqNFe, QString()).trimmed(), ultimo) || ultimo < 0)
        return {TNumeracao::SemSequencia, {}};
    // Runs with the lock held, so `reserva` must not call this file's functions on the same
    // settings file. If it throws, the lock is released and SEQNFE stays.
    const std::optional<QString> numero = reserva(ultimo);
    if (!numero)
        return {TNumeracao::Recusada, {}};
    Grava(arquivoIni, kSeqNFe, *numero);
    return {TNumeracao::Numerada, *numero};
}

TSequenciaNFe fLeSequencia(const QString &arquivoIni)
{
    TTravaArquivoIni trava(arquivoIni);
    const TMemIniFile ini(arquivoIni);
    return {ini.ReadString(kSecaoNF, kSeqNFe, QString()).trimmed(), ini.ReadBool(kSecaoNF, kValidEst, false)};
}

void pGravaSequencia(const QString &arquivoIni, const TSequenciaNFe &s)
{
    TTravaArquivoIni trava(arquivoIni);
    TMemIniFile ini(arquivoIni);
    ini.WriteString(kSecaoNF, kSeqNFe, s.seqNFe);
    ini.WriteBool(kSecaoNF, kValidEst, s.validaEstoque);
    ini.UpdateFile();
}
