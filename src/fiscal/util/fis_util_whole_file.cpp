#include "fiscal/util/fis_util_whole_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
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
    const int fd = ::open(Local(Temporario()).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        Falha("criar", fFinal, errno);
    ::close(fd);
    fAtivo = true;
}

void TArquivoTemporario::Conclui()
{
    if (!fAtivo)
        return;
    if (std::rename(Local(Temporario()).constData(), Local(fFinal).constData()) != 0)
        Falha("gravar", fFinal, errno);
    fAtivo = false;
}

void TArquivoTemporario::Descarta() noexcept
{
    if (!fAtivo)
        return;
    fAtivo = false;
    ::unlink(Local(Temporario()).constData());
}

} // namespace FisUtil
