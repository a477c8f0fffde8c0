/*
 * Reads the version list text into package names, their digests and the history lines, and holds
 * the checks on package names and version strings. The parser makes one pass with two independent
 * states: the package section, which opens once and never reopens, and the history, which runs to
 * the end once begun.
 */
#include "updater/lista_versoes.h"

#include <QRegularExpression>

namespace {

bool AbreHistorico(const QString &linha)
{
    return linha.startsWith(u"[REG");
}

} // namespace

TListaVersoes LerListaVersoes(const QString &texto)
{
    TListaVersoes lista;
    // "\r\n" comes first in the pattern; otherwise each such break would yield an extra empty
    // line, and an empty line ends the package section.
    QStringList linhas = texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // What follows the text's last line break is no line.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    enum { Antes, Pacotes, Depois } secao = Antes;
    bool historico = false;
    for (const QString &bruta : linhas) {
        const QString linha = bruta.trimmed();
        historico = historico || AbreHistorico(linha);
        if (historico)
            lista.historico.append(linha);
        if (secao == Antes && linha == u"[HISTORICO ARQUIVO VERSAO]")
            secao = Pacotes;
        else if (secao == Pacotes && (linha.isEmpty() || AbreHistorico(linha)))
            secao = Depois;
        else if (secao == Pacotes) {
            static const QRegularExpression comDigest(QStringLiteral("^(.*\\S)\\s+([0-9A-Fa-f]{64})$"));
            const QRegularExpressionMatch m = comDigest.match(linha);
            lista.pacotes.append(m.hasMatch() ? m.captured(1) : linha);
            // Appended even without a digest, as an empty string, so pacotes and sha256 keep
            // matching indexes.
            lista.sha256.append(m.hasMatch() ? m.captured(2).toLower() : QString());
        }
    }
    return lista;
}

QString VersaoDoPacote(const QString &nome, const QString &codigo)
{
    // With codigo " 123 " the cut starts at index 5; a shorter name gives fewer than 12
    // characters, or none.
    return nome.mid(2 + codigo.trimmed().length(), 12);
}

bool VersaoValida(const QString &versao)
{
    static const QRegularExpression doze(QStringLiteral("^[0-9]{12}$"));
    return doze.match(versao).hasMatch();
}

bool NomePacoteValido(const QString &nome)
{
    if (nome.isEmpty() || nome == u"." || nome == u"..")
        return false;
    for (const QChar c : nome) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"/\\:&|<>^%\"").contains(c))
            return false;
    }
    return true;
}
