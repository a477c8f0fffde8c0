/*
 * Tests the stock rules on a real schema with a single product, "7". Helpers insert sales and
 * notes directly, without moving stock, so a test decides whether the move comes from an Altera
 * function or from Move by hand. The tests compare the rule in code with its SQL form, follow the
 * shelf through changes of a sale and a note, including rollbacks, and check the stock calculated
 * up to given days.
 */
#include "data/stock_movement.h"

#include "data/schema/schema_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// One database of the program's schema for these tests; the tables they
// use emptied before each.
class StockMovement : public ::testing::Test {
protected:
    // Created at the first use and kept for the later tests, which is why the constructor has to
    // empty the tables.
    static TempSchemaDatabase &Banco()
    {
        static TempSchemaDatabase db;
        return db;
    }
    // Leaves one registered product with stock 0, its code right-aligned to 13 as Move looks it up
    // in its second try.
    StockMovement()
    {
        for (const char *t : {"NFCE_ITENS", "NFCE_CAPA", "ARQ_SAI1", "ARQ_SAI", "COMPRAS_ITENS", "COMPRAS_CAP",
                              "AJUSTE_EST", "MOV_AVULSA_PROD", "ITENS"})
            ExecSql(con, u"delete from "_s + QLatin1String(t));
        ExecSql(con, u"insert into ITENS (CODIG, DESCR, ESTOQUE) values ('            7', 'CAFE', 0)"_s);
    }

    // A sale of `quant` of product 7 (as the counter stores the code), unnumbered when numero is 0.
    int Venda(int numero, const QString &situacao, double quant, const QDate &dia = QDate(2024, 5, 10))
    {
        TZQuery q(&con);
        q.SQL.Add(u"insert into NFCE_CAPA (DATA_NF, HORA_NF, NUMERO_NF, STATUS_NF) values (:D, '10:00', :N, :S) "
                  "returning CODIGO"_s);
        q.ParamByName("D").SetAsDate(dia);
        // An unnumbered sale gets a null number rather than 0, so the SQL condition is tried with
        // null.
        q.ParamByName("N").SetValue(numero > 0 ? QVariant(numero) : QVariant());
        q.ParamByName("S").SetAsString(situacao);
        q.ExecSQL();
        const int codigo = int(q.FieldByName("CODIGO").AsInteger());
        // The code goes in as '7', while NFe stores it with its leading blanks; both have to end
        // under the same key.
        ExecSql(con, u"insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, QUANT_VEND, "
                     "PR_VENDA, VLR_TOTAL) values (%1, 1, '7', 'CAFE', '', 'UN', %2, 1, 1)"_s
                         .arg(codigo)
                         .arg(quant));
        return codigo;
    }
    void NFe(const QString &nr, const QString &situacao, double quant, const QDate &dia = QDate(2024, 5, 10))
    {
        TZQuery q(&con);
        q.SQL.Add(u"insert into ARQ_SAI (NR_NF, SERIE, DTEMI, STATUS_NF) values (:NR, '001', :D, :S)"_s);
        q.ParamByName("NR").SetAsString(nr);
        q.ParamByName("D").SetAsDate(dia);
        q.ParamByName("S").SetAsString(situacao);
        q.ExecSQL();
        ExecSql(con, u"insert into ARQ_SAI1 (nr_nf, seq, codig, qtd) values ('%1', 1, '            7', %2)"_s
                         .arg(nr)
                         .arg(quant));
    }
    double Prateleira()
    {
        TZQuery q(&con);
        q.SQL.Add(u"select ESTOQUE from ITENS where CODIG = '            7'"_s);
        q.Open();
        return q.FieldByName("ESTOQUE").AsFloat();
    }
    double Calculado(std::optional<QDate> ate = std::nullopt)
    {
        // Gives 0 when the product has no movement, as it is then not in the result.
        return Estoque::Calculado(con, ate).value(Estoque::Codigo(u"7"_s));
    }

    TZConnection &con = Banco().connection;
};

} // namespace

// Which documents have their goods off the shelf, by the rule and by the
// SQL condition the sums use: the two agree on every case.
TEST_F(StockMovement, TheRuleAndItsSqlAgreeOnWhichDocumentsTakeTheirGoods)
{
    using Estoque::TDocumento;
    struct Caso {
        TDocumento tipo;
        int numero;
        const char16_t *situacao;
        bool baixa;
    };
    // The last case has a trailing blank: the rule and the SQL both trim it, so the note still
    // counts as cancelled.
    const Caso casos[] = {
        {TDocumento::NFCe, 0, u"GERADA", false},       {TDocumento::NFCe, 5, u"GERADA", true},
        {TDocumento::NFCe, 5, u"PENDENTE", true},      {TDocumento::NFCe, 5, u"CONTIGENCIA", true},
        {TDocumento::NFCe, 5, u"AUTORIZADA", true},    {TDocumento::NFCe, 5, u"CANCELADA", false},
        {TDocumento::NFCe, 5, u"EXCLUIDA", false},     {TDocumento::NFCe, 0, u"EXCLUIDA", false},
        {TDocumento::NFCe, 5, u"INUTILIZADA", false},  {TDocumento::NFCe, 5, u"", true},
        {TDocumento::NFe, 1, u"", true},               {TDocumento::NFe, 1, u"AUTORIZADA", true},
        {TDocumento::NFe, 1, u"CONTIGENCIA", true},    {TDocumento::NFe, 1, u"CANCELADA", false},
        {TDocumento::NFe, 1, u"INUTILIZADA", false},   {TDocumento::NFe, 1, u"CANCELADA ", false},
    };
    int nota = 0;
    for (const Caso &c : casos) {
        const QString situacao = QString::fromUtf16(c.situacao);
        SCOPED_TRACE(Q((c.tipo == TDocumento::NFCe ? u"NFC-e "_s : u"NF-e "_s) + QString::number(c.numero) + u' ' +
                       situacao));
        EXPECT_EQ(Estoque::BaixaEstoque(c.tipo, c.numero > 0, situacao), c.baixa);
        QHash<QString, double> saida;
        if (c.tipo == TDocumento::NFCe) {
            saida = Estoque::SaidaDaVenda(con, Venda(c.numero, situacao, 2));
        } else {
            // A new number for each note, 000001, 000002 and so on, keeps the items of earlier
            // cases out of the sum.
            const QString nr = u"%1"_s.arg(++nota, 6, 10, QLatin1Char('0'));
            NFe(nr, situacao, 2);
            saida = Estoque::SaidaDaNFe(con, nr);
        }
        QHash<QString, double> esperada;
        if (c.baixa)
            esperada.insert(Estoque::Codigo(u"7"_s), 2.0);
        // Compares the whole result, so a document that takes nothing must give no entry at all,
        // not one with quantity 0.
        EXPECT_EQ(saida, esperada);
    }
}

// The shelf follows every change of a document, in the change's
// transaction, and always equals what the movements give; a change that
// fails moves nothing.
TEST_F(StockMovement, EveryChangeOfADocumentMovesItsDifferenceAndTheShelfEqualsTheMovements)
{
    ExecSql(con, u"insert into AJUSTE_EST (CODIGO_AJUS, COD_PROD, QUANT, QUANT_AJUST, DATA) values "
                 "(1, '            7', 10, 10, '2024-05-01')"_s);
    // The count was inserted directly, so its 10 are put on the shelf by hand. "7" matches no row
    // as given and is found in the aligned form.
    ASSERT_TRUE(Estoque::Move(con, u"7"_s, 10));
    EXPECT_FALSE(Estoque::Move(con, u"8"_s, 1));   // not registered
    // Checks the stored stock and the one summed from the movements, so a move missed or made
    // twice shows up as a difference between them.
    const auto confere = [&](double esperado) {
        EXPECT_DOUBLE_EQ(Prateleira(), esperado);
        EXPECT_DOUBLE_EQ(Calculado(), esperado);
    };
    const auto executa = [&](const QString &sql) { return [this, sql] { ExecSql(con, sql); }; };

    const int venda = Venda(0, u"GERADA"_s, 3);
    confere(10);                                   // stored, not numbered
    // The number alone makes the sale count: nothing before, 3 after, so -3 takes the shelf from
    // 10 to 7.
    Estoque::AlteraVenda(con, venda, executa(u"update NFCE_CAPA set NUMERO_NF = 41 where CODIGO = %1"_s.arg(venda)));
    confere(7);
    // From 3 to 4, only the one more leaves: 7 becomes 6.
    Estoque::AlteraVenda(con, venda, executa(u"update NFCE_ITENS set QUANT_VEND = 4 where COD_CAPA_NF = %1"_s.arg(venda)));
    confere(6);
    // Both situations take the goods, so the sums are equal and nothing moves.
    Estoque::AlteraVenda(con, venda, executa(u"update NFCE_CAPA set STATUS_NF = 'AUTORIZADA' where CODIGO = %1"_s.arg(venda)));
    confere(6);
    // 4 before and none after: the 4 come back, 6 to 10.
    Estoque::AlteraVenda(con, venda, executa(u"update NFCE_CAPA set STATUS_NF = 'CANCELADA' where CODIGO = %1"_s.arg(venda)));
    confere(10);

    // An NF-e: saved, its item changed, then cancelled.
    Estoque::AlteraNFe(con, u"000001"_s, [&] { NFe(u"000001"_s, QString(), 2.5); });
    confere(7.5);
    Estoque::AlteraNFe(con, u"000001"_s, executa(u"update ARQ_SAI1 set qtd = 1 where nr_nf = '000001'"_s));
    confere(9);
    Estoque::AlteraNFe(con, u"000001"_s, executa(u"update ARQ_SAI set STATUS_NF = 'CANCELADA' where NR_NF = '000001'"_s));
    confere(10);

    // Inside a transaction the caller holds: its own, rolled back as a whole.
    {
        // AlteraNFe finds this transaction open and does not commit it. The shelf shows 10 - 4 = 6
        // inside, and leaving the block without a Commit undoes the note and the move together.
        TZTransaction t(con);
        Estoque::AlteraNFe(con, u"000002"_s, [&] { NFe(u"000002"_s, u"AUTORIZADA"_s, 4); });
        EXPECT_DOUBLE_EQ(Prateleira(), 6);
    }
    confere(10);
    // A change that raises: nothing of it stays, the stock unmoved.
    const int outra = Venda(42, u"AUTORIZADA"_s, 1);   // stored numbered, its move by hand
    ASSERT_TRUE(Estoque::Move(con, u"7"_s, -1));
    confere(9);
    // The update runs before the throw, so a correct total afterwards needs the rollback: the sale
    // is still AUTORIZADA and takes its 1, and the shelf stays at 9.
    EXPECT_THROW(Estoque::AlteraVenda(con, outra,
                                      [&] {
                                          ExecSql(con, u"update NFCE_CAPA set STATUS_NF = 'CANCELADA' where CODIGO = %1"_s.arg(outra));
                                          throw std::runtime_error("falhou");
                                      }),
                 std::runtime_error);
    confere(9);
    // The transaction opened for the change must be closed after the error too.
    EXPECT_FALSE(con.InTransaction());
}

// The stock of a day counts the movements dated up to it.
TEST_F(StockMovement, TheStockOfADayCountsTheMovementsUpToIt)
{
    ExecSql(con, u"insert into AJUSTE_EST (CODIGO_AJUS, COD_PROD, QUANT, QUANT_AJUST, DATA) values "
                 "(1, '            7', 20, 20, '2024-04-30')"_s);
    ExecSql(con, u"insert into COMPRAS_CAP (REG, DATA, HORA, DOCUMENTO, FORNEC) values (1, '2024-05-20', '09:00', "
                 "'10', '00001')"_s);
    ExecSql(con, u"insert into COMPRAS_ITENS (REG, COD_PROD, DESC_PROD, QUANT, V_UNIT) values (1, '            7', "
                 "'CAFE', 6, 3)"_s);
    // Type 'X' is neither entry nor exit, so its 50 must not show in any total.
    for (const char *mov : {"'2024-05-02', 'S', 1", "'2024-05-03', 'X', 50"})
        ExecSql(con, u"insert into MOV_AVULSA_PROD (DATA, TP_MOV, QUANT, COD_PROD) values (%1, '            7')"_s
                         .arg(QLatin1String(mov)));
    Venda(1, u"AUTORIZADA"_s, 2, QDate(2024, 5, 31));
    // Dated before most of the days checked, but cancelled, so its 5 never count.
    Venda(2, u"CANCELADA"_s, 5, QDate(2024, 5, 5));
    NFe(u"000001"_s, u"AUTORIZADA"_s, 3, QDate(2024, 6, 1));
    struct Caso {
        QDate dia;
        double estoque;
    };
    // Day by day: nothing yet, the count's 20, less the manual exit of 1 is 19, plus 6 received
    // less 2 sold is 23, less the note's 3 is 20. The movements of the day itself are included.
    for (const Caso &c : {Caso{QDate(2024, 4, 29), 0}, Caso{QDate(2024, 4, 30), 20}, Caso{QDate(2024, 5, 19), 19},
                          Caso{QDate(2024, 5, 31), 23}, Caso{QDate(2024, 6, 1), 20}}) {
        SCOPED_TRACE(Q(c.dia.toString(Qt::ISODate)));
        EXPECT_DOUBLE_EQ(Calculado(c.dia), c.estoque);
    }
    // Without a date everything counts, the same as on 1 June, the day of the last movement.
    EXPECT_DOUBLE_EQ(Calculado(), 20);
}
