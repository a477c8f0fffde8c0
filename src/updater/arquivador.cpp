/*
 * Runs 7-Zip and turns its technical listing into entries that can be judged before anything is
 * unpacked. The listing is cut into key and value lines; a path opens an entry and the lines after
 * it fill that entry. Extraction lists the archive first and throws on a refusal that concerns it,
 * so the unpacking command is then not reached. Both commands pass through one runner, which turns
 * a non-zero exit code into ERenova.
 */
#include "updater/arquivador.h"

#include "platform/process/process_runner.h"
#include "updater/renova_erro.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

bool PareceModo(const QString &s)
{
    // The length is tested first, which also keeps at(0) off an empty string. "drwxr-xr-x" passes;
    // "D" and "AL" fail on length.
    return s.length() == 10 && QStringView(u"-dlcbps").contains(s.at(0));
}

void PoeCampo(TEntradaPacote &e, const QString &chave, const QString &valor)
{
    if (chave == u"Path")
        e.caminho = valor;
    else if (chave == u"Folder")
        e.pasta = valor == u"+";
    else if (chave == u"Mode")
        e.modo = valor;
    else if (chave == u"Attributes") {
        // "D drwxr-xr-x", " -rw-r--r--" or "A": Windows letters, then the Unix mode.
        const QStringList partes = valor.split(u' ', Qt::SkipEmptyParts);
        // "D drwxr-xr-x" sets atributos to "D" and modo to the rest; a lone "A" leaves modo
        // untouched.
        for (const QString &p : partes) {
            if (PareceModo(p))
                e.modo = p;
            else
                e.atributos = p;
        }
    } else if (chave == u"Symbolic Link")
        e.link = valor;
    else if (chave == u"Hard Link")
        e.hardLink = valor;
    else if (chave == u"Device Major")
        e.dispositivo = valor;
}

QString UltimasLinhas(const QByteArray &saida)
{
    QStringList linhas = QString::fromUtf8(saida).split(u'\n', Qt::SkipEmptyParts);
    // Only the last four non-empty lines go into the error message, joined into one.
    while (linhas.size() > 4)
        linhas.removeFirst();
    return linhas.join(u' ').simplified();
}

} // namespace

QString LocalizaArquivador()
{
    for (const QString &nome : {QStringLiteral("7z"), QStringLiteral("7zz")}) {
        const QString achado = QStandardPaths::findExecutable(nome);
        if (!achado.isEmpty())
            return achado;
    }
    return {};
}

QList<TEntradaPacote> LerListagem(const QByteArray &saida)
{
    QList<TEntradaPacote> entradas;
    bool aberta = false;
    for (const QString &linha : QString::fromUtf8(saida).split(QRegularExpression(QStringLiteral("\r?\n")))) {
        // The search is for " =" without a space after it, so a key with an empty value still
        // parses. In "Path = a b.txt" the key ends at 4 and the value starts at 7; a later " ="
        // stays part of the value.
        const qsizetype igual = linha.indexOf(QStringLiteral(" ="));
        if (igual <= 0)
            continue;
        const QString chave = linha.left(igual);
        const QString valor = linha.mid(igual + 3);
        if (chave == u"Path") {
            entradas.append(TEntradaPacote());
            aberta = true;
        }
        // Lines before the first Path have no entry to go to, and last() must not be called on an
        // empty list.
        if (aberta)
            PoeCampo(entradas.last(), chave, valor);
    }
    return entradas;
}

QString RecusaDaEntrada(const TEntradaPacote &e)
{
    const QString &c = e.caminho;
    if (c.isEmpty())
        return QStringLiteral("item sem nome");
    if (c.startsWith(u'/') || c.startsWith(u'\\')
        || QRegularExpression(QStringLiteral("^[A-Za-z]:")).match(c).hasMatch())
        return QStringLiteral("caminho absoluto: %1").arg(c);
    // Whole components are compared, under both separators: "a..b" passes, "a\..\b" does not.
    if (c.split(QRegularExpression(QStringLiteral("[/\\\\]"))).contains(QStringLiteral("..")))
        return QStringLiteral("caminho com \"..\": %1").arg(c);
    // Without a Unix mode the entry counts as a regular file, and the link fields, the device
    // field and the Windows letters still decide.
    const QChar tipo = e.modo.isEmpty() ? u'-' : e.modo.at(0);
    if (!e.link.isEmpty() || !e.hardLink.isEmpty() || tipo == u'l' || e.atributos.contains(u'L'))
        return QStringLiteral("link: %1").arg(c);
    if (!e.dispositivo.isEmpty() || tipo == u'c' || tipo == u'b')
        return QStringLiteral("dispositivo: %1").arg(c);
    // What is left here are types such as "p" (a FIFO) and "s" (a socket).
    if (tipo != u'-' && tipo != u'd')
        return QStringLiteral("arquivo especial: %1").arg(c);
    return {};
}

QByteArray TArquivador::Executa(const QStringList &argumentos, const QString &pasta, const QString &arquivo) const
{
    QByteArray saida;
    const int rc = Process::ExecutaComando(programa_, argumentos, pasta, &saida);
    if (rc != 0)
        throw ERenova(QStringLiteral("Erro do 7-Zip (%1) com o arquivo %2: %3")
                          .arg(rc)
                          .arg(QFileInfo(arquivo).fileName(), UltimasLinhas(saida)));
    return saida;
}

QList<TEntradaPacote> TArquivador::Lista(const QString &arquivo) const
{
    const QString pasta = QFileInfo(arquivo).absolutePath();
    return LerListagem(
        Executa({QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("-ba"), QStringLiteral("--"), arquivo},
                pasta, arquivo));
}

void TArquivador::Extrai(const QString &arquivo, const QString &destino, const QStringList &entradas) const
{
    for (const TEntradaPacote &e : Lista(arquivo)) {
        const QString recusa = RecusaDaEntrada(e);
        // With no names given, any refused entry stops the extraction; with names given, only a
        // refused entry among them does.
        if (!recusa.isEmpty() && (entradas.isEmpty() || entradas.contains(e.caminho)))
            throw ERenova(QStringLiteral("Arquivo %1 recusado: %2").arg(QFileInfo(arquivo).fileName(), recusa));
    }
    // "-y" answers prompts so the run does not wait for input, "-o" and the folder must form one
    // argument, and "--" keeps a file name that starts with "-" from being read as a switch.
    QStringList argumentos{QStringLiteral("x"),   QStringLiteral("-y"),
                           QStringLiteral("-bd"), QStringLiteral("-o") + destino,
                           QStringLiteral("--"),  arquivo};
    argumentos += entradas;
    Executa(argumentos, destino, arquivo);
}
