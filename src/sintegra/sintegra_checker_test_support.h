// Test support: a checker of Sintegra files, read as the layout describes
// them. It reports, one message a fault with its line number: a line not
// 126 characters long (CR LF ends), a file not opened by one 10 and one 11,
// types out of ascending order or after the closing 90 lines, a 10 with
// dates that are no dates or run backwards, a 90 whose informant differs
// from the 10's or whose last position is not the number of 90 lines, a
// type count unlike the lines of that type (61R counts as 61, 60x as 60), a
// type written without a count, and a grand total ("99") unlike the lines.
//
//   QStringList faults = SintegraChecker::CheckFile(path);
//   EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
#pragma once

#include <QDate>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

namespace SintegraChecker {

inline QStringList CheckLines(const QStringList &lines)
{
    QStringList f;
    const auto falta = [&f](int linha, const QString &texto) { f << QStringLiteral("linha %1: %2").arg(linha).arg(texto); };
    QMap<QString, int> contagem;
    QString anterior;
    int linhas90 = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &l = lines[i];
        if (l.size() != 126)
            falta(i + 1, QStringLiteral("%1 caracteres").arg(l.size()));
        const QString tipo = l.left(2);
        if ((i == 0 && tipo != u"10") || (i == 1 && tipo != u"11") || (i > 1 && (tipo == u"10" || tipo == u"11")))
            falta(i + 1, QStringLiteral("tipo %1 fora do lugar").arg(tipo));
        if (tipo < anterior || (anterior == u"90" && tipo != u"90"))
            falta(i + 1, QStringLiteral("tipo %1 depois de %2").arg(tipo, anterior));
        anterior = tipo;
        if (tipo == u"90")
            ++linhas90;
        else
            ++contagem[tipo];
    }
    if (lines.size() < 3)
        return f << QStringLiteral("menos de três linhas");
    const QString &r10 = lines[0];
    const QDate inicio = QDate::fromString(r10.mid(107, 8), QStringLiteral("yyyyMMdd"));
    const QDate fim = QDate::fromString(r10.mid(115, 8), QStringLiteral("yyyyMMdd"));
    if (!inicio.isValid() || !fim.isValid() || fim < inicio)
        falta(1, QStringLiteral("período inválido: %1").arg(r10.mid(107, 16)));

    QMap<QString, int> declarados;
    int total = -1;
    for (int i = int(lines.size()) - linhas90; i < lines.size(); ++i) {
        const QString &l = lines[i];
        if (l.mid(2, 28) != r10.mid(2, 28))
            falta(i + 1, QStringLiteral("informante diferente do 10"));
        if (l.mid(125, 1) != QString::number(linhas90))
            falta(i + 1, QStringLiteral("número de linhas 90 \"%1\", e são %2").arg(l.mid(125, 1)).arg(linhas90));
        for (int p = 30; p + 10 <= 125 && l.mid(p, 2).trimmed().size() == 2; p += 10) {
            bool ok = false;
            const int n = l.mid(p + 2, 8).toInt(&ok);
            if (!ok)
                falta(i + 1, QStringLiteral("total sem número: %1").arg(l.mid(p, 10)));
            else if (l.mid(p, 2) == u"99")
                total = n;
            else
                declarados[l.mid(p, 2)] += n;
        }
    }
    if (linhas90 == 0)
        f << QStringLiteral("sem registro 90");
    else if (total != lines.size())
        f << QStringLiteral("total 99: %1, e são %2 linhas").arg(total).arg(lines.size());
    for (auto it = contagem.cbegin(); it != contagem.cend(); ++it) {
        if (it.key() == u"10" || it.key() == u"11")
            continue;
        if (declarados.value(it.key(), -1) != it.value())
            f << QStringLiteral("tipo %1: %2 linhas, 90 declara %3")
                     .arg(it.key())
                     .arg(it.value())
                     .arg(declarados.value(it.key(), -1));
    }
    for (auto it = declarados.cbegin(); it != declarados.cend(); ++it)
        if (!contagem.contains(it.key()))
            f << QStringLiteral("tipo %1 declarado no 90 e ausente").arg(it.key());
    return f;
}

// The file at path (Windows-1252 text, CR LF); an unreadable file is one fault.
inline QStringList CheckFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("não foi possível ler ") + path};
    const QByteArray bytes = file.readAll();
    if (!bytes.endsWith("\r\n"))
        return {QStringLiteral("o arquivo não termina em CR LF")};
    QStringList lines = QString::fromLatin1(bytes.chopped(2)).split(QStringLiteral("\r\n"));
    for (const QString &l : lines)
        if (l.contains(u'\n') || l.contains(u'\r'))
            return {QStringLiteral("fim de linha que não é CR LF")};
    return CheckLines(lines);
}

} // namespace SintegraChecker
