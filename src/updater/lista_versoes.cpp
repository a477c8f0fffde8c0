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
        else if (secao == Pacotes)
            lista.pacotes.append(linha);
    }
    return lista;
}

QString VersaoDoPacote(const QString &nome, const QString &codigo)
{
    return nome.mid(2 + codigo.trimmed().length(), 12);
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
