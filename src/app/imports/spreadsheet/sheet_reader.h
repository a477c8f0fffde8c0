// The first worksheet of a workbook as text, cell by cell, from A1 to its
// last used cell: ".xlsx" read directly (a zip of XML: the workbook's first
// sheet, its shared strings, inline strings and numbers), ".xls" through
// FreeXL. Numbers come as text in the workstation's general form.
//
//   TPlanilha p = LerPlanilha("/tmp/produtos.xlsx");
//   p.UltimaLinha;          // 3: lines 1 to 3
//   p.Celula(2, 1);         // "ARROZ"  (line 2, column A)
//   p.Celula(2, 2);         // "12,5"
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

// A workbook that cannot be read, or a file that is none.
class EPlanilhaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TPlanilha {
    // Lines and cells the range may hold (each line counts as a cell): far
    // above any real price list, and a bound on the memory a file can ask.
    static constexpr qsizetype kMaxCelulas = 2'000'000;

    // Lines from 1 to the last used line; each as long as the used columns.
    QList<QStringList> Linhas;

    int UltimaLinha() const { return int(Linhas.size()); }
    // The text of a cell (line and column from 1); empty outside the range.
    QString Celula(int linha, int coluna) const;
    // Sets a cell (line and column from 1), growing the range to hold it;
    // false, and nothing set, when the range would pass kMaxCelulas.
    [[nodiscard]] bool SetCelula(int linha, int coluna, const QString &texto);

private:
    qsizetype fCelulas = 0;
};

// By the file's extension (any case); raises EPlanilhaError.
TPlanilha LerPlanilha(const QString &arquivo);
TPlanilha LerXlsx(const QString &arquivo);
TPlanilha LerXls(const QString &arquivo);
