// The update that writes a product row edited in a list: only the columns
// whose value changed, the row found by its code as it was read, every value
// bound. The column names are the table's own, never typed text.
//
//   AtualizacaoProduto({"CODIG", "VENDA"}, {"  7", 3.5}, {"  7", 12.25})
//   // sql "update ITENS set VENDA = :P1 where CODIG = :CODIG_LIDO", valores {P1: 12.25, CODIG_LIDO: "  7"}
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

struct TAtualizacaoProduto {
    QString sql;
    std::vector<std::pair<QString, QVariant>> valores;   // parameter name, value (invalid: null)
    std::vector<int> colunas;                            // the changed columns' indexes
};

// Nothing when no value changed. `lida` and `atual` hold one value per column
// of `colunas`, which includes CODIG.
std::optional<TAtualizacaoProduto> AtualizacaoProduto(const QStringList &colunas, const std::vector<QVariant> &lida,
                                                      const std::vector<QVariant> &atual);
