/*
 * Loads a list of databases from a text file, splits one line into host and path, and stores the
 * pair in an INI file. The caller carries the data from one function to the next; nothing is
 * shared between them. A list that can't be opened raises, while a line without the expected shape
 * gives empty or partial fields.
 */
#include "app/login/developer_databases.h"

#include "app/home/program_folder.h"
#include "fiscal/core/cp1252.h"
#include "fiscal/core/ini_file.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

QString ArquivoBancosDesenv()
{
    return ProgramFile(QStringLiteral("BD/MAQ. DESENVOLVEDOR.TXT"));
}

QStringList LerBancosDesenv(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Não foi possível abrir o arquivo: " + fileName).toStdString());
    const QByteArray bytes = f.readAll();
    const QByteArray bom("\xEF\xBB\xBF");
    const QString text = bytes.startsWith(bom) ? QString::fromUtf8(bytes.mid(bom.size())) : FromCp1252(bytes);
    QStringList lines;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        if (!line.trimmed().isEmpty())
            lines.append(line);
    return lines;
}

TBancoDesenv ExtraiBancoDesenv(const QString &line)
{
    const qsizetype start = line.indexOf(u':') + 1;
    // Leaves out the last character, whatever it is. For "X:" start is 2 and end is 1, so the text
    // is empty and mid isn't called.
    const qsizetype end = line.size() - 1;
    QString text = start < end ? line.mid(start, end - start) : QString();
    text = text.trimmed().remove(u'{').remove(u'}');

    TBancoDesenv banco;
    QString collected;
    for (QChar c : text) {
        if (c == u';') {
            banco.Host = collected;
            collected.clear();
        } else {
            collected.append(c);
        }
    }
    banco.Caminho = collected;
    return banco;
}

void GravarBancoDesenv(const QString &settingsFile, const TBancoDesenv &banco)
{
    const QString secao = QStringLiteral("PARAM_CONEXBD");
    TMemIniFile ini(settingsFile);
    // Comes before UpdateFile, so that the file is written with the owner's access only.
    ini.SetOwnerOnly(true);
    ini.WriteString(secao, QStringLiteral("camFDB"), banco.Caminho);
    ini.WriteString(secao, QStringLiteral("HostFDB"), banco.Host);
    ini.UpdateFile();
}
