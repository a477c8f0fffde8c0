/*
 * Compares the two value lists by position and grows the set clause, the parameters and the
 * changed indexes together; the key's value is bound last.
 */
#include "registers/product_row_update.h"

std::optional<TAtualizacaoProduto> AtualizacaoProduto(const QStringList &colunas, const std::vector<QVariant> &lida,
                                                      const std::vector<QVariant> &atual)
{
    TAtualizacaoProduto r;
    QStringList sets;
    for (int i = 0; i < colunas.size() && size_t(i) < lida.size() && size_t(i) < atual.size(); ++i) {
        if (atual[size_t(i)] == lida[size_t(i)])
            continue;
        // Numbered by column position, so each parameter name is unique.
        const QString param = QStringLiteral("P") + QString::number(i);
        sets << colunas[i] + QStringLiteral(" = :") + param;
        r.valores.emplace_back(param, atual[size_t(i)]);
        r.colunas.push_back(i);
    }
    const qsizetype codig = colunas.indexOf(QStringLiteral("CODIG"));
    if (sets.isEmpty() || codig < 0 || size_t(codig) >= lida.size())
        return std::nullopt;
    r.sql = QStringLiteral("update ITENS set ") + sets.join(QStringLiteral(", ")) +
            QStringLiteral(" where CODIG = :CODIG_LIDO");
    // The key is the code as read, so an edit of CODIG itself still finds its row.
    r.valores.emplace_back(QStringLiteral("CODIG_LIDO"), lida[size_t(codig)]);
    return r;
}
