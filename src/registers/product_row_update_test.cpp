/*
 * Runs AtualizacaoProduto over a table of rows as read and rows as they now stand, and compares
 * the SQL text and the named values it returns. Parameters are named after the column's position,
 * so VENDA, at index 2, binds as P2, while CODIG_LIDO carries the code as read.
 */
#include "registers/product_row_update.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

// The header's example, then: nothing changed, the code itself changed, a value cleared.
TEST(AtualizacaoProduto, OnlyTheChangedColumnsByTheCodeRead)
{
    const QStringList colunas{"CODIG", "DESCR", "VENDA"};
    struct Caso {
        std::vector<QVariant> lida, atual;
        const char *sql;   // "" none
        QStringList valores;
    };
    const Caso casos[] = {
        {{"  7", "ARROZ", 3.5}, {"  7", "ARROZ", 12.25}, "update ITENS set VENDA = :P2 where CODIG = :CODIG_LIDO",
         {"P2=12.25", "CODIG_LIDO=  7"}},
        {{"  7", "ARROZ", 3.5}, {"  7", "ARROZ", 3.5}, "", {}},
        {{"  7", "ARROZ", 3.5}, {"  8", "ARROZ 1", 3.5},
         "update ITENS set CODIG = :P0, DESCR = :P1 where CODIG = :CODIG_LIDO",
         {"P0=  8", "P1=ARROZ 1", "CODIG_LIDO=  7"}},
        {{"  7", "ARROZ", 3.5}, {"  7", QVariant(), 3.5}, "update ITENS set DESCR = :P1 where CODIG = :CODIG_LIDO",
         {"P1=<null>", "CODIG_LIDO=  7"}},
    };
    for (const Caso &c : casos) {
        const auto r = AtualizacaoProduto(colunas, c.lida, c.atual);
        ASSERT_EQ(r.has_value(), *c.sql != 0) << c.sql;
        if (!r)
            continue;
        EXPECT_EQ(Q(r->sql), Q(QString(c.sql)));
        QStringList valores;
        // An invalid QVariant turns into an empty string, so it is spelled out as null to tell a
        // cleared value from an empty text.
        for (const auto &[nome, valor] : r->valores)
            valores << nome + "=" + (valor.isValid() ? valor.toString() : QString("<null>"));
        EXPECT_EQ(Q(valores), Q(c.valores));
    }
}
