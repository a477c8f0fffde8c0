/*
 * Finds schema files in two package folders and merges both into one. The documents' package has
 * priority: ArquivoOficial looks there first, and CopiarPara uses it as the source for each name,
 * so a file present in both is copied from the documents' side.
 */
#include "dfe/schema_packages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace SchemaPackages {

namespace {

QString Pacote(const QString &pastaPacotes, const char16_t *nome)
{
    return pastaPacotes + u'/' + QString::fromUtf16(nome);
}

QStringList Esquemas(const QString &pasta)
{
    // A missing folder lists as empty too, so both cases raise the same error.
    const QStringList nomes = QDir(pasta).entryList({QStringLiteral("*.xsd")}, QDir::Files, QDir::Name);
    if (nomes.isEmpty())
        throw std::runtime_error(("Pacote de schemas não encontrado: " + pasta).toStdString());
    return nomes;
}

} // namespace

QString ArquivoOficial(const QString &pastaPacotes, const QString &nome)
{
    const QString documentos = Pacote(pastaPacotes, kDocumentos) + u'/' + nome;
    return QFileInfo::exists(documentos) ? documentos : Pacote(pastaPacotes, kEventos) + u'/' + nome;
}

void CopiarPara(const QString &pastaPacotes, const QString &destino)
{
    if (!QDir().mkpath(destino))
        throw std::runtime_error(("Não foi possível criar a pasta " + destino).toStdString());
    // Both lists are complete before the first file is replaced, so a missing package leaves
    // existing schemas untouched.
    QStringList nomes = Esquemas(Pacote(pastaPacotes, kDocumentos));
    for (const QString &n : Esquemas(Pacote(pastaPacotes, kEventos)))
        if (!nomes.contains(n))
            nomes << n;
    for (const QString &n : nomes) {
        const QString alvo = destino + u'/' + n;
        // QFile::copy refuses to overwrite, so an earlier copy must go first.
        QFile::remove(alvo);
        if (!QFile::copy(ArquivoOficial(pastaPacotes, n), alvo))
            throw std::runtime_error(("Não foi possível gravar " + alvo).toStdString());
    }
}

} // namespace SchemaPackages
