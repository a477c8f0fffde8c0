#include "app/sync/stock_recompute.h"

#include "app/sync/sale_test_support.h"
#include "app/sync/sync_progress.h"
#include "app/sync/sync_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace sync_test;

namespace {

void Produto(TZConnection &con, const QString &codig, double estoque)
{
    TZQuery q(&con);
    q.SQL.Add("insert into ITENS (CODIG, DESCR, ESTOQUE) values (:C, :D, :E)");
    q.ParamByName("C").SetAsString(codig);
    q.ParamByName("D").SetAsString("PRODUTO" + codig.trimmed());
    q.ParamByName("E").SetAsFloat(estoque);
    q.ExecSQL();
}

// A sale with one item of the product (the code without its blanks).
void Venda(TZConnection &con, int codigo, const QVariant &numero, const QString &status, const QString &prod,
           double quant)
{
    Sale(con, codigo, numero, status);
    Item(con, codigo, 1, prod, quant, 1);
}

double Estoque(TZConnection &con, const QString &codig)
{
    TZQuery q(&con);
    q.SQL.Add("select ESTOQUE from ITENS where CODIG = :C");
    q.ParamByName("C").SetAsString(codig);
    q.Open();
    return q.FieldByName("ESTOQUE").AsFloat();
}

} // namespace

// Counted +10, received 5, "E" 2, "S" 1 and two numbered sales of 3 give
// 10; what must not count is there too: a sale never numbered, cancelled
// and withdrawn sales, a movement of another type, a cancelled NF-e. A
// saved NF-e counts; an item's code stored with its blanks is the product's.
// What changed is returned; a second run changes nothing.
TEST(pReprocessaEstoque, StockFromItsMovements)
{
    SyncDatabase db;
    TZConnection &con = db.connection;
    Produto(con, "            1", 99);
    Produto(con, "            2", 99);
    Produto(con, "            3", 0);
    Produto(con, "             ", 55);

    ExecSql(con, "insert into AJUSTE_EST (CODIGO_AJUS, COD_PROD, QUANT, QUANT_AJUST, DATA) "
              "values (1, '            1', 10, 10, current_date)");
    ExecSql(con, "insert into COMPRAS_CAP (REG, DATA, HORA, DOCUMENTO, FORNEC) "
              "values (1, current_date, current_time, '1', '00001')");
    ExecSql(con, "insert into COMPRAS_ITENS (REG, COD_PROD, DESC_PROD, QUANT, V_UNIT) values (1, '            1', 'X', 5, 1)");
    const struct {
        const char *tipo;
        double quant;
    } movimentos[] = {{"E", 2}, {"S", 1}, {"X", 100}, {"e", 100}};
    for (const auto &m : movimentos) {
        TZQuery q(&con);
        q.SQL.Add("insert into MOV_AVULSA_PROD (DATA, COD_PROD, TP_MOV, QUANT) "
                  "values (current_date, '            1', :T, :Q)");
        q.ParamByName("T").SetAsString(m.tipo);
        q.ParamByName("Q").SetAsFloat(m.quant);
        q.ExecSQL();
    }
    Venda(con, 1, 10, "AUTORIZADA", "1", 3);
    Venda(con, 2, 11, "CONTIGENCIA", "1", 3);
    Venda(con, 3, QVariant(), "GERADA", "1", 4);
    Venda(con, 4, 0, "GERADA", "1", 4);
    Venda(con, 5, 12, "CANCELADA", "1", 7);
    Venda(con, 6, 13, "EXCLUIDA", "1", 2);
    Venda(con, 7, 14, "PENDENTE", "3", 2.5);
    Venda(con, 8, 15, "AUTORIZADA", "            3", 100); // stored with blanks, as an imported XML may
    for (const char *nota : {"'000001', 'AUTORIZADA'", "'000002', 'CANCELADA'", "'000003', null"})
        ExecSql(con, QStringLiteral("insert into ARQ_SAI (SERIE, NR_NF, STATUS_NF) values ('001', %1)").arg(nota));
    for (const char *item : {"'000001', '            2', 2", "'000002', '            2', 5", "'000003', '            2', 0.5"})
        ExecSql(con, QStringLiteral("insert into ARQ_SAI1 (nr_nf, codig, qtd) values (%1)").arg(item));

    TSemProgresso progresso;
    const std::vector<TEstoqueAlterado> mudou = pReprocessaEstoque(con, progresso);

    EXPECT_DOUBLE_EQ(Estoque(con, "            1"), 10);
    EXPECT_DOUBLE_EQ(Estoque(con, "            2"), -2.5);  // two NF-e of three
    EXPECT_DOUBLE_EQ(Estoque(con, "            3"), -102.5);
    EXPECT_DOUBLE_EQ(Estoque(con, "             "), 55); // blank code keeps its stock
    EXPECT_EQ(progresso.maximo, 4);
    EXPECT_EQ(progresso.passos, 4);
    EXPECT_EQ(progresso.ultimoAviso, "            3 - PRODUTO3");
    EXPECT_EQ(TextoReprocessamento(mudou),
              "ESTOQUE REPROCESSADO: 3 PRODUTOS ALTERADOS\r1 - PRODUTO1: 99 -> 10\r2 - PRODUTO2: 99 -> -2,5\r"
              "3 - PRODUTO3: 0 -> -102,5");

    EXPECT_TRUE(pReprocessaEstoque(con, progresso).empty());
    EXPECT_EQ(TextoReprocessamento({}), QString());
}

// A stored sale counts once it is numbered, and no longer once cancelled.
TEST(pReprocessaEstoque, SaleCountsFromNumberedUntilCancelled)
{
    SyncDatabase db;
    TZConnection &con = db.connection;
    Produto(con, "            7", 0);
    Venda(con, 1, QVariant(), "GERADA", "7", 2);
    const struct {
        const char *change;
        double stock;
    } steps[] = {
        {"update NFCE_CAPA set STATUS_NF = 'GERADA'", -0.0},
        {"update NFCE_CAPA set NUMERO_NF = 1, STATUS_NF = 'AUTORIZADA'", -2},
        {"update NFCE_CAPA set STATUS_NF = 'CANCELADA'", 0},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.change);
        ExecSql(con, s.change);
        TSemProgresso progresso;
        pReprocessaEstoque(con, progresso);
        EXPECT_DOUBLE_EQ(Estoque(con, "            7"), s.stock);
    }
}

// A failing product stops the run with the database's error; those before
// it keep their new stock.
TEST(pReprocessaEstoque, ErrorStopsAndKeepsWhatWasDone)
{
    SyncDatabase db;
    TZConnection &con = db.connection;
    Produto(con, "            1", 5);
    Produto(con, "            2", 5);
    ExecSql(con, "create exception E_ESTOQUE 'estoque recusado'");
    ExecSql(con, "create trigger T_ESTOQUE for ITENS before update as begin "
              "if (new.CODIG = '            2') then exception E_ESTOQUE; end");
    TSemProgresso progresso;
    try {
        pReprocessaEstoque(con, progresso);
        ADD_FAILURE() << "no error";
    } catch (const EZSQLException &e) {
        EXPECT_TRUE(e.Message().contains("estoque recusado")) << Q(e.Message());
    }
    EXPECT_DOUBLE_EQ(Estoque(con, "            1"), 0);
    EXPECT_DOUBLE_EQ(Estoque(con, "            2"), 5);
}
