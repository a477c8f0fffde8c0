/*
 * Finds the folder the updater works in and moves one ini section into and out of the settings
 * struct. Reading applies the defaults and makes file names absolute at once, so later code does
 * not depend on the current directory. Writing changes only the installed version and finds the
 * ini through the same path helper as reading.
 */
#include "updater/ajustes_renova.h"

#include "fiscal/core/ini_file.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kSecao = QStringLiteral("ATUALIZACAO");

QString NaPasta(const QString &pasta, const QString &arquivo)
{
    // An empty name must stay empty: joined to the folder it would become the folder's own path
    // and no longer mean "not set".
    if (arquivo.isEmpty())
        return arquivo;
    return QDir::cleanPath(QDir(pasta).absoluteFilePath(arquivo));
}

} // namespace

QString PastaDoAtualizador()
{
    const QString home = qEnvironmentVariable("VNFISCOR_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString ArquivoAjustesRenova(const QString &pasta)
{
    return pasta + QStringLiteral("/vnRenova.ini");
}

TAjustesRenova LerAjustesRenova(const QString &pasta)
{
    const TMemIniFile ini(ArquivoAjustesRenova(pasta));
    TAjustesRenova a;
    a.servidor = ini.ReadString(kSecao, QStringLiteral("Servidor"), QString());
    while (a.servidor.endsWith(u'/'))
        a.servidor.chop(1);
    a.arquivoCA = NaPasta(pasta, ini.ReadString(kSecao, QStringLiteral("ArquivoCA"), QString()));
    // A key written but left empty is the default, as one not written.
    QString chave = ini.ReadString(kSecao, QStringLiteral("ChavePublica"), QString()).trimmed();
    a.chavePublica = NaPasta(pasta, chave.isEmpty() ? QStringLiteral("vnRenova.pem") : chave);
    a.tempoLimite = ini.ReadInteger(kSecao, QStringLiteral("TempoLimite"), 30);
    // Zero and negative limits count as not set: -5 gives 30.
    if (a.tempoLimite <= 0)
        a.tempoLimite = 30;
    a.tempoTotal = ini.ReadInteger(kSecao, QStringLiteral("TempoTotal"), 600);
    if (a.tempoTotal <= 0)
        a.tempoTotal = 600;
    a.versaoInstalada = ini.ReadString(kSecao, QStringLiteral("VersaoInstalada"), QString()).trimmed();
    return a;
}

void GravaVersaoInstalada(const QString &pasta, const QString &versao)
{
    TMemIniFile ini(ArquivoAjustesRenova(pasta));
    ini.WriteString(kSecao, QStringLiteral("VersaoInstalada"), versao);
    ini.UpdateFile();
}
