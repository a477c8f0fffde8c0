/*
 * Holds a worksheet as lines of text that grow on demand under a cell limit, and picks the reader
 * by file extension.
 */
#include "app/imports/spreadsheet/sheet_reader.h"

#include <QFileInfo>

QString TPlanilha::Celula(int linha, int coluna) const
{
    if (linha < 1 || linha > Linhas.size())
        return QString();
    const QStringList &l = Linhas.at(linha - 1);
    return coluna >= 1 && coluna <= l.size() ? l.at(coluna - 1) : QString();
}

bool TPlanilha::SetCelula(int linha, int coluna, const QString &texto)
{
    if (linha < 1 || coluna < 1)
        return false;
    // Counts the growth before changing anything, so a refusal leaves the sheet as it was. On an
    // empty sheet, cell (2, 3) costs 2 lines plus 3 cells, 5 in all; setting it again costs
    // nothing. Subtracting from the limit avoids an overflowing sum.
    const qsizetype novasLinhas = qMax<qsizetype>(0, linha - Linhas.size());
    const qsizetype largura = linha <= Linhas.size() ? Linhas.at(linha - 1).size() : 0;
    const qsizetype novas = novasLinhas + qMax<qsizetype>(0, coluna - largura);
    if (novas > kMaxCelulas - fCelulas)
        return false;
    fCelulas += novas;
    while (Linhas.size() < linha)
        Linhas.append(QStringList());
    QStringList &l = Linhas[linha - 1];
    while (l.size() < coluna)
        l.append(QString());
    l[coluna - 1] = texto;
    return true;
}

TPlanilha LerPlanilha(const QString &arquivo)
{
    const QString ext = QFileInfo(arquivo).suffix().toLower();
    if (ext == u"xlsx")
        return LerXlsx(arquivo);
    if (ext == u"xls")
        return LerXls(arquivo);
    throw EPlanilhaError(
        QStringLiteral("Arquivo não é uma planilha .xlsx ou .xls: %1").arg(arquivo).toStdString());
}
