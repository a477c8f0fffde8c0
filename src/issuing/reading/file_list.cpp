/*
 * Lists folder entries by mask and recovers the real letter case of a path. The two functions
 * share no state, but they combine: a mask's folder part is opened as written, so a path in
 * doubtful case goes through fCaminhoReal first.
 */
#include "issuing/reading/file_list.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The search of one mask: its folder part (up to the last "/") and its name pattern.
void ListarArquivosPath(const QString &mascara, QStringList &lista, bool incluirCaminho, bool incluirDiretorios,
                        bool incluirPontos)
{
    // Without a "/" the index is -1, so the folder part is empty, the whole mask is the pattern
    // and the current folder is searched.
    const qsizetype barra = mascara.lastIndexOf(u'/');
    const QString pasta = mascara.left(barra + 1);
    const QString padrao = mascara.mid(barra + 1);
    QDir dir(pasta.isEmpty() ? QStringLiteral(".") : pasta);
    const QFileInfoList entradas =
        dir.entryInfoList({padrao}, QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &e : entradas) {
        const QString nome = e.fileName();
        const bool ponto = nome == u"." || nome == u"..";
        // "." and ".." are folders too, so they need both flags to be listed.
        if (e.isDir() && !incluirDiretorios)
            continue;
        if (ponto && !incluirPontos)
            continue;
        lista << (incluirCaminho ? pasta + nome : nome);
    }
}

} // namespace

int fListarArquivos(const QString &Mascara, QStringList &Lista, bool IncluirCaminho, bool IncluirDiretorios,
                    bool IncluirPontos)
{
    // Lista may already hold entries, so the answer is the growth. An entry that matches two masks
    // is added and counted twice.
    const qsizetype antes = Lista.size();
    for (const QString &m : Mascara.split(u';', Qt::SkipEmptyParts))
        ListarArquivosPath(m, Lista, IncluirCaminho, IncluirDiretorios, IncluirPontos);
    return int(Lista.size() - antes);
}

QString fCaminhoReal(const QString &Caminho)
{
    QString real = Caminho.startsWith(u'/') ? QStringLiteral("/") : QString();
    bool achou = true;
    for (const QString &parte : Caminho.split(u'/', Qt::SkipEmptyParts)) {
        const QString pasta = real.isEmpty() ? QStringLiteral(".") : real;
        QString nome = parte;
        // The exact name wins, so the folder is read only when it is missing. Once a part has no
        // match, achou stays false and the later parts are copied without a search.
        if (achou && !QFileInfo::exists(pasta + u'/' + parte)) {
            achou = false;
            const QStringList entradas = QDir(pasta).entryList(
                QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
            for (const QString &e : entradas)
                if (e.compare(parte, Qt::CaseInsensitive) == 0) {
                    nome = e;
                    achou = true;
                    break;
                }
        }
        real += nome + u'/';
    }
    // The loop ends each part with "/", so the last one is removed unless the caller wrote it. An
    // empty path stays empty.
    if (!Caminho.endsWith(u'/') && real.size() > 1)
        real.chop(1);
    return real;
}
