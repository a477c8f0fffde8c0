#include "fiscal/util/fis_util_whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace FisUtil {

namespace {

QByteArray Local(const QString &name) { return QFile::encodeName(name); }

[[noreturn]] void Falha(const char *acao, const QString &nome, int erro)
{
    throw std::runtime_error(QStringLiteral("Não foi possível %1 o arquivo \"%2\": %3")
                                 .arg(QLatin1String(acao), nome, MotivoFalhaArquivo(erro, nome))
                                 .toStdString());
}

// A run's hold on its temporary: an open file description lock over the
// whole file (exclusive on the run's own descriptor, shared to look at
// another's), which the writers' flock() around each write does not meet.
bool Trava(int fd, short tipo)
{
    struct flock trava {};
    trava.l_type = tipo;
    trava.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &trava) == 0;
}

// The start of a file this program writes: a SPED file's first record, or
// Sintegra's record 10 (126 characters and CR LF).
bool InicioDeArquivoFiscal(const QByteArray &inicio)
{
    if (inicio.startsWith("|0000|"))
        return true;
    return inicio.size() >= 128 && inicio.startsWith("10") && inicio.mid(126, 2) == "\r\n";
}

// The temporaries of the folder that runs stopped before their end left:
// held by no running generation (each holds its own under a lock), and
// started as a fiscal file, or empty with a text file's name ("<x>.txt.tmp",
// a run stopped before its first lines). A file that cannot be opened stays.
void RemoveTemporariosParados(const QString &pasta, const QString &proprio)
{
    const QStringList nomes = QDir(pasta).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
    for (const QString &nome : nomes) {
        const QString caminho = pasta + u'/' + nome;
        if (caminho == proprio)
            continue;
        const int fd = ::open(Local(caminho).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (Trava(fd, F_RDLCK)) {
            QByteArray inicio(128, '\0');
            const ssize_t lidos = ::read(fd, inicio.data(), inicio.size());
            if (lidos >= 0) {
                inicio.truncate(lidos);
                if (inicio.isEmpty() ? nome.endsWith(QStringLiteral(".txt.tmp"), Qt::CaseInsensitive)
                                     : InicioDeArquivoFiscal(inicio))
                    ::unlink(Local(caminho).constData());
            }
        }
        ::close(fd);
    }
}

// The kind of lock another holder keeps on the file: F_WRLCK (a run writing
// it), F_RDLCK (another start's clean-up looking at it) or F_UNLCK (none, or
// locks not kept where the file is).
short LockDeOutro(int fd)
{
    struct flock trava {};
    trava.l_type = F_WRLCK;
    trava.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &trava) != 0)
        return F_UNLCK;
    return trava.l_type;
}

// The temporary made (or a stopped run's one taken over) and emptied under
// this run's lock. Another start's clean-up may look at it under a shared
// lock for a moment (then the lock is tried again), or lock and remove it
// between its making and the lock (then it is made again). One that a
// running generation holds is never taken: -1 with errno EBUSY. -1 with
// errno when it cannot be made.
int AbreTemporarioTravado(const QByteArray &caminho)
{
    constexpr int kEsperasMaximas = 2000;   // a clean-up's look takes microseconds
    for (int espera = 0;;) {
        const int fd = ::open(caminho.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return -1;
        if (!Trava(fd, F_WRLCK) && (errno == EAGAIN || errno == EACCES)) {
            const short outro = LockDeOutro(fd);
            ::close(fd);
            if (outro == F_WRLCK || ++espera > kEsperasMaximas) {
                errno = EBUSY;
                return -1;
            }
            ::usleep(500);
            continue;
        }
        struct stat aberto {}, nome {};
        if (::fstat(fd, &aberto) == 0 && ::stat(caminho.constData(), &nome) == 0 && aberto.st_dev == nome.st_dev &&
            aberto.st_ino == nome.st_ino) {
            if (::ftruncate(fd, 0) == 0)
                return fd;
            const int erro = errno;
            ::close(fd);
            errno = erro;
            return -1;
        }
        ::close(fd);   // removed before it was locked: made again
    }
}

} // namespace

QString MotivoFalhaArquivo(int erro, const QString &caminho)
{
    const QString pasta = QFileInfo(caminho).absolutePath();
    switch (erro) {
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão de gravação na pasta \"%1\"").arg(pasta);
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("a pasta \"%1\" não existe").arg(pasta);
    case EROFS:
        return QStringLiteral("a pasta \"%1\" é somente leitura").arg(pasta);
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("sem espaço em disco na pasta \"%1\"").arg(pasta);
    case EISDIR:
        return QStringLiteral("já existe uma pasta com esse nome");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("o arquivo está em uso");
    default:
        return QStringLiteral("erro %1 do sistema na pasta \"%2\"").arg(erro).arg(pasta);
    }
}

void TArquivoTemporario::Inicia(const QString &nomeFinal)
{
    Descarta();
    fFinal = nomeFinal;
    const int fd = AbreTemporarioTravado(Local(Temporario()));
    if (fd < 0 && errno == EBUSY) {
        const QString nome = fFinal;
        fFinal.clear();
        throw std::runtime_error(QStringLiteral("O arquivo \"%1\" já está sendo gerado por outra execução (neste ou "
                                                "em outro computador): nada foi gravado. Aguarde o fim dela e gere o "
                                                "arquivo de novo")
                                     .arg(nome)
                                     .toStdString());
    }
    if (fd < 0)
        Falha("criar", fFinal, errno);
    fTrava = fd;
    fAtivo = true;
    RemoveTemporariosParados(QFileInfo(Temporario()).absolutePath(), QFileInfo(Temporario()).absoluteFilePath());
}

void TArquivoTemporario::Conclui()
{
    if (!fAtivo)
        return;
    if (std::rename(Local(Temporario()).constData(), Local(fFinal).constData()) != 0)
        Falha("gravar", fFinal, errno);
    fAtivo = false;
    ::close(fTrava);
    fTrava = -1;
}

void TArquivoTemporario::Descarta() noexcept
{
    if (!fAtivo)
        return;
    fAtivo = false;
    ::unlink(Local(Temporario()).constData());
    ::close(fTrava);
    fTrava = -1;
}

} // namespace FisUtil
