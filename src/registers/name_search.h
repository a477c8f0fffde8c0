// TBuscaPorNome: the Enter in a product's or supplier's name field. With text
// in the field it selects the rows whose name column contains the text, in the
// order of that column: none leaves the window as it is, one is left current in
// the query for the window to fill its fields, several fill the field's pick
// list (one value per list column) and show it.
//
//   const TBuscaPorNome busca{edNomeFor, dbListaFor.get(), QStringLiteral("select CODIGO, COMERC from ARQFOR"),
//                             QStringLiteral("COMERC")};
//   if (busca.Enter(key, q) == TAchados::Um)
//       edCodFor->setText(q.FieldByName(QStringLiteral("CODIGO")).AsString());
#pragma once

#include <QString>

#include <functional>

class QKeyEvent;
class QLineEdit;
class TListaEscolha;
class TZQuery;

enum class TAchados {
    Ignorada, // not Enter, or the field is empty: the key goes on
    Nenhum,
    Um,
    Varios,   // shown in the pick list, which has the focus
};

struct TBuscaPorNome {
    QLineEdit *campo;
    TListaEscolha *lista;
    QString select;      // "select <columns> from <table>"; it holds every column of the list
    QString colunaNome;  // the column searched and ordered by
    // A list column's value in the current row; unset, the column read as text.
    std::function<QString(const TZQuery &linha, const QString &coluna)> valor = {};

    // Raises EZSQLException when the query fails.
    TAchados Enter(QKeyEvent *key, TZQuery &q) const;
};
