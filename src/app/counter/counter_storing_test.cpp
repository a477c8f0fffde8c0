/*
 * Stores sales through the counter's own keys and fields and reads the rows back, mostly with
 * isql-fb, so that the result is checked apart from the program's own data access. The fixture
 * opens a sale with two known products; helpers then add items, close the sale for payment, pay
 * and store it without sending. Other tests fill the counter from a stored row, as the NFC-e list
 * does, and store or inspect it. One test leaves the window out and calls `GravaVenda` from two
 * threads against a real Firebird server.
 */
#include "app/counter/counter_test_support.h"
#include "app/counter/sale_rows.h"
#include "app/shell/counter_for_list.h"

#include "testing/firebird_server.h"

#include <QRegularExpression>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

// isql-fb's answer in list form with the blanks of its columns squeezed.
QString Lista(QString out)
{
    // Line breaks are kept, so a check can span neighbouring columns, as in "SEQ 1\nCOD_PROD
    // 125\n".
    out.replace(QRegularExpression(QStringLiteral("[ \t]+")), QStringLiteral(" "));
    return out;
}

} // namespace

// Fixture with a sale already open on the counter. `Venda30`, `Paga` and `GravaSemEnviar` are
// meant to be called in that order, because payment fields are used only after F8 has closed the
// items and storing needs the payment.
class CounterStoring : public CounterTest {
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        Produto("124", "FEIJAO 1KG", 10.00, "UN", "7891000100110");
        Produto("125", "ARROZ 1KG", 5.00, "UN", "7891000100127");
        // Opens the sale for every test; those that insert a stored row of their own leave it
        // again with F4 first.
        Tecla(Qt::Key_F2);
    }
    // A sale of 30.00 closed for payment.
    void Venda30()
    {
        // Three units at 10.00 give the 30.00 on which the amounts in the tests rest.
        Item("124", "3");
        Tecla(Qt::Key_F8);
        // An open drop-down list would catch the keys meant for the next field.
        caixa->cbFormaPgto->hidePopup();
    }
    // Adds one payment. The amount is written with a dot and `N` turns it into the form of the
    // current regional setting, so one literal serves all of them.
    void Paga(const QString &forma, const char *valorUs)
    {
        caixa->cbFormaPgto->setCurrentText(forma);
        Digita(caixa->edVlrPgto, N(valorUs));
        caixa->cbFormaPgto->hidePopup();
    }
    // Stores with F3, answering No to sending now.
    void GravaSemEnviar()
    {
        // Runs the timer's slot by hand: it is what enables the store button once the payment is
        // enough, and the test need not wait for the tick.
        caixa->tVerificaGravarTimer();
        ScriptedBoxes boxes;
        boxes.Expect("Deseja enviar NFCE agora?", "Atenção", mrNo);
        Tecla(Qt::Key_F3);
    }
    // isql-fb on the database, the program's connection closed meanwhile.
    QString Isql(const QString &script)
    {
        dm->conexFDB.Disconnect();
        // List mode prints one column per line as name and value, which lets a test look for a
        // single field such as "TOT 30.00".
        return Lista(RunIsql(dm->conexFDB.Database, QStringLiteral("SET LIST ON;\n") + script));
    }
};

INSTANTIATE_TEST_SUITE_P(Regional, CounterStoring, CounterRegionals(), CounterRegionalName);

// The limit is inclusive: 30.00 received for 30.00 is stored, 29.99 is not.
TEST_P(CounterStoring, ReceivedEqualToTheTotalStoresOneCentBelowDoesNothing)
{
    Venda30();
    Paga("01|Dinheiro", "29.99");
    caixa->tVerificaGravarTimer();
    EXPECT_FALSE(caixa->btGravaNFCE->isEnabled());
    // Called directly, past the disabled button, so that the comparison inside the method itself
    // is tested too.
    caixa->btGravaNFCEClick(); // one cent short: nothing, no question
    EXPECT_EQ(Valor("select count(*) from NFCE_CAPA"), "0");

    // The payment of 29.99 has to go first, or the next one would bring the amount received to
    // 59.99.
    caixa->cdsFormaPgto.EmptyDataSet();
    Paga("01|Dinheiro", "30");
    GravaSemEnviar();
    EXPECT_TRUE(caixa->btGerar->isEnabled()); // idle again
    EXPECT_FALSE(caixa->pnlDadosVenda->isEnabled());
    EXPECT_EQ(caixa->cdsItens.RecordCount(), 0);

    // The brackets tell an empty text from a null: in SQL a concatenation with null is null, so
    // "NOME []" proves that an empty string was stored.
    const QString out = Isql("select CODIGO, STATUS_NF, DEST_COD, DEST_CODCID, '[' || DEST_NOME || ']' as NOME, "
                             "'[' || DEST_UF || ']' as UF, '[' || DEST_CPF_CNPJ || ']' as CGC, "
                             "cast(SUBTOTAL as numeric(9,2)) as SUB, cast(TOTAL as numeric(9,2)) as TOT, "
                             "cast(VLR_REC as numeric(9,2)) as REC, cast(VLR_TROCO as numeric(9,2)) as TROCO, "
                             "iif(DATA_NF = current_date, 'HOJE', 'OUTRO') as DIA from NFCE_CAPA;\n"
                             "select SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, cast(QUANT_VEND as numeric(9,4)) as Q, "
                             "cast(PR_VENDA as numeric(9,4)) as P, cast(VLR_TOTAL as numeric(9,2)) as T, "
                             "cast(ALIQICMS as numeric(9,2)) as A from NFCE_ITENS;\n"
                             "select COD_FORMA, DESC_FORMA, cast(VLR_FORMA as numeric(9,2)) as V from NFCE_PGTO;\n");
    // Without a customer the code and the city code are 0 and the texts empty. The payment keeps
    // the whole text of the list, "01|Dinheiro", next to its code as the number 1.
    for (const char *linha :
         {"CODIGO 1\n", "STATUS_NF GERADA\n", "DEST_COD 0\n", "DEST_CODCID 0\n", "NOME []\n", "UF []\n", "CGC []\n",
          "SUB 30.00\n", "TOT 30.00\n", "REC 30.00\n", "TROCO 0.00\n", "DIA HOJE", "SEQ 1\n", "COD_PROD 124\n",
          "NOME_PROD FEIJAO 1KG\n", "COD_BARRA 7891000100110\n", "UN_PROD UN\n", "Q 3.0000\n", "P 10.0000\n",
          "T 30.00\n", "A 0.00\n", "COD_FORMA 1\n", "DESC_FORMA 01|Dinheiro\n", "V 30.00\n"})
        EXPECT_TRUE(out.contains(QString::fromLatin1(linha))) << linha << "\n" << out.toStdString();
}

// The sale holds a copy of the customer's data in its own header row, not just the code.
TEST_P(CounterStoring, ASaleWithACustomerCopiesTheCustomer)
{
    Exec("INSERT INTO CODIGO_CID (UF, CIDADE, CODMUN) VALUES ('SP', 'CAMPINAS', 3509502)");
    // The customer's city is spelt "Campinas" and the table of cities has "CAMPINAS": the code
    // 3509502 must be found regardless of case, while the row keeps the customer's own spelling.
    Exec("INSERT INTO ARQCLIC (CODIGO, COMERC, FANTASI, ENDERECO, NUMERO, COMPL, BAIRRO, MUN, UF, CEP, FONE, IMUNI, "
         "IESTA, CGC) VALUES ('00007', 'MERCADO SETE LTDA', 'SETE', 'RUA A', '10', 'SALA 2', 'CENTRO', 'Campinas', "
         "'SP', '13010000', '1932320000', '123', '244.111.222.333', '11.222.333/0001-81')");
    // Typing 7 has to find the customer stored under '00007'.
    Digita(caixa->edCodCliente, "7");
    ASSERT_EQ(caixa->edNomeCliente->text(), "MERCADO SETE LTDA");
    Venda30();
    // Paying 50 for 30.00 gives the change of 20.00 checked below.
    Paga("01|Dinheiro", "50");
    GravaSemEnviar();
    const QString out = Isql("select DEST_COD, DEST_CODCID, DEST_NOME, DEST_FANTASIA, DEST_ENDERECO, DEST_NUM, "
                             "DEST_COMPL, DEST_BAIRRO, DEST_CIDADE, DEST_UF, DEST_CEP, DEST_FONE, DEST_INSCMUN, "
                             "DEST_INSCESTADUAL, DEST_CPF_CNPJ, cast(VLR_TROCO as numeric(9,2)) as TROCO from NFCE_CAPA;");
    for (const char *linha :
         {"DEST_COD 7\n", "DEST_CODCID 3509502\n", "DEST_NOME MERCADO SETE LTDA\n", "DEST_FANTASIA SETE\n",
          "DEST_ENDERECO RUA A\n", "DEST_NUM 10\n", "DEST_COMPL SALA 2\n", "DEST_BAIRRO CENTRO\n",
          "DEST_CIDADE Campinas\n", "DEST_UF SP\n", "DEST_CEP 13010000\n", "DEST_FONE 1932320000\n",
          "DEST_INSCMUN 123\n", "DEST_INSCESTADUAL 244.111.222.333\n", "DEST_CPF_CNPJ 11.222.333/0001-81\n",
          "TROCO 20.00\n"})
        EXPECT_TRUE(out.contains(QString::fromLatin1(linha))) << linha << "\n" << out.toStdString();
}

// Storing under an existing key rewrites that sale: date, time and status stay, the total follows
// the counter, and the items are numbered from 1 again.
TEST_P(CounterStoring, StoringALoadedSaleKeepsItsDateTimeAndStatusAndRenumbersItsItems)
{
    Tecla(Qt::Key_F4);
    Exec("INSERT INTO NFCE_CAPA (DATA_NF, HORA_NF, STATUS_NF, TOTAL) VALUES ('2026-01-02', '10:11:12', 'GERADA', 5)");
    // The old item carries SEQ 7, a value that would show up in the result if the row were kept
    // instead of replaced.
    Exec("INSERT INTO NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, QUANT_VEND, PR_VENDA, "
         "VLR_TOTAL) VALUES (1, 7, '125', 'ARROZ 1KG', '', 'UN', 1, 5, 5)");
    // What the NFC-e list does when it loads the row back.
    caixa->pLimpaCampos();
    // The key marks the sale as already stored; with it the header is updated, and no second one
    // is added.
    caixa->CodigoNota = 1;
    caixa->btGerar->setEnabled(false);
    caixa->pnlDadosVenda->setEnabled(true);
    caixa->pnlCupomVisual->setEnabled(true);
    caixa->consultaNF = true;
    for (const char *cod : {"125", "124"}) {
        caixa->cdsItens.Append();
        caixa->cdsItens.FieldByName("COD").SetAsString(cod);
        caixa->cdsItens.FieldByName("QUANT").SetAsString(N("1.000"));
        caixa->cdsItens.FieldByName("VALOR").SetAsString(QString(cod) == "125" ? N("5.00") : N("10.00"));
        caixa->cdsItens.FieldByName("DESCRICAO").SetAsString(QString(cod) == "125" ? "ARROZ 1KG" : "FEIJAO 1KG");
        caixa->cdsItens.FieldByName("UN").SetAsString("UN");
        caixa->cdsItens.FieldByName("ALIQ_ICMS").SetAsString(N("0.00"));
        caixa->cdsItens.Post();
    }
    caixa->consultaNF = false;
    // Called once both items are in: 1 x 5.00 + 1 x 10.00 = 15.00, which the payment below meets
    // exactly.
    caixa->pCalculaSubTotal();
    Paga("01|Dinheiro", "15");
    GravaSemEnviar();
    EXPECT_EQ(caixa->CodigoNota, 1);
    const QString out = Isql("select count(*) as LINHAS from NFCE_CAPA;\n"
                             "select DATA_NF, HORA_NF, STATUS_NF, cast(TOTAL as numeric(9,2)) as TOT from NFCE_CAPA;\n"
                             "select SEQ, COD_PROD from NFCE_ITENS order by SEQ;");
    for (const char *linha : {"LINHAS 1\n", "DATA_NF 2026-01-02\n", "HORA_NF 10:11:12.0000\n", "STATUS_NF GERADA\n",
                              "TOT 15.00\n", "SEQ 1\nCOD_PROD 125\n", "SEQ 2\nCOD_PROD 124\n"})
        EXPECT_TRUE(out.contains(QString::fromLatin1(linha))) << linha << "\n" << out.toStdString();
}

// A failure in the middle of storing keeps the rows already written, and the next attempt replaces
// them instead of adding to them.
TEST_P(CounterStoring, APaymentCodeThatIsNoNumberStopsThereAndStoringAgainRewrites)
{
    Venda30();
    Paga("01|Dinheiro", "10");
    // The two payments reach 30.00, so the sale passes the check on the amount and fails only when
    // the code "X1" has to become a number.
    Paga("X1|Outro", "20");
    caixa->tVerificaGravarTimer();
    {
        ScriptedBoxes boxes;
        boxes.Expect("'X1' is not a valid integer value", ApplicationTitle());
        Tecla(Qt::Key_F3);
    }
    // The key reaches the counter although `GravaVenda` raised, thanks to the scope guard in
    // `pGravaDadosTb`. Without it the second F3 would create another sale.
    EXPECT_EQ(caixa->CodigoNota, 1);
    EXPECT_FALSE(caixa->btGerar->isEnabled()); // the sale stays on the counter
    EXPECT_EQ(Valor("select count(*) from NFCE_ITENS"), "1");
    // The payments are written in order: the one before "X1" is in the table, the bad one is not.
    EXPECT_EQ(Valor("select list(COD_FORMA) from NFCE_PGTO"), "1");

    {
        ScriptedBoxes boxes;
        boxes.Expect("Deseja realmente excluir Pagamento ?", "Atenção", mrYes);
        // The double click removes the current row, so the cursor must stand on "X1"; otherwise
        // the good payment would be deleted.
        ASSERT_TRUE(caixa->cdsFormaPgto.Locate("COD", "X1"));
        caixa->dbFormaPgtoDblClick();
        caixa->cbFormaPgto->hidePopup();
    }
    Paga("99|Outro", "20");
    GravaSemEnviar();
    // Had the first attempt's rows been kept, there would be two items and three payments here
    // instead of one and two.
    const QString out = Isql("select count(*) as LINHAS from NFCE_CAPA;\n"
                             "select count(*) as ITENS from NFCE_ITENS;\n"
                             "select count(*) as PGTOS from NFCE_PGTO;\n"
                             "select COD_FORMA, cast(VLR_FORMA as numeric(9,2)) as V from NFCE_PGTO order by COD_FORMA;");
    for (const char *linha : {"LINHAS 1\n", "ITENS 1\n", "PGTOS 2\n", "COD_FORMA 1\nV 10.00\n", "COD_FORMA 99\nV 20.00\n"})
        EXPECT_TRUE(out.contains(QString::fromLatin1(linha))) << linha << "\n" << out.toStdString();
}

// Two counters storing at the same moment against one server: each sale
// keeps its own key, items and payments.
TEST(CounterStoringServer, TwoConnectionsStoringAtOnceEachGetTheirOwnSale)
{
    vnftest::FirebirdServer server("counter-server");
    ASSERT_TRUE(server.Running()) << server.Diagnostics().toStdString();
    ASSERT_TRUE(QFile::copy(SchemaDatabaseTemplate(), server.Path("NFCE.FDB")));
    // `QFile::copy` carries over the permissions of the template, so the owner's right to write is
    // set explicitly.
    QFile::setPermissions(server.Path("NFCE.FDB"), QFile::ReadOwner | QFile::WriteOwner);

    constexpr int kVendas = 20;
    // Both threads wait until each has its connection, so that the sales really overlap and one
    // thread does not finish while the other is still connecting.
    std::atomic<int> prontos{0};
    // One list per thread, so neither needs a lock; they are read only after both joins.
    QStringList erros[2];
    auto balcao = [&](int n) {
        // An exception that leaves a thread's function ends the whole process, so it is kept as
        // text and reported by the test.
        try {
            TZConnection con;
            con.HostName = QStringLiteral("127.0.0.1");
            con.Port = server.Port();
            con.Password = server.Password();
            con.Database = server.Path("NFCE.FDB");
            con.Connect();
            ++prontos;
            while (prontos < 2)
                std::this_thread::yield();
            for (int v = 0; v < kVendas; ++v) {
                Counter::TVendaBalcao venda;
                const QString marca = QStringLiteral("CAIXA%1").arg(n);
                // The sales of the two threads differ in each part: thread 0 stores one item,
                // total 10 and payment "01", thread 1 two items, total 20 and payment "03". The
                // mark in `marca` is written to both items and payment.
                venda.total = venda.subTotal = venda.recebido = 10 * (n + 1);
                for (int i = 0; i <= n; ++i)
                    venda.itens.push_back({QString::number(i), marca, QString(), "UN", 1, 10, 10, 0});
                venda.pagamentos.push_back({n == 0 ? "01" : "03", marca, venda.total});
                Counter::GravaVenda(con, venda);
            }
        } catch (const std::exception &e) {
            erros[n] << QString::fromUtf8(e.what());
        }
    };
    std::thread a(balcao, 0), b(balcao, 1);
    a.join();
    b.join();
    ASSERT_TRUE(erros[0].isEmpty() && erros[1].isEmpty()) << (erros[0] + erros[1]).join(" | ").toStdString();

    // A sale counts as mixed if an item's mark differs from its payment's, if the number of items
    // does not fit the payment code (one for code 1, else two), or if it has not exactly one
    // payment. Equal counts of rows and distinct keys show that no key was given twice.
    const QString out = Lista(server.Isql("NFCE.FDB", R"(SET LIST ON;
select count(*) as VENDAS, count(distinct CODIGO) as CHAVES from NFCE_CAPA;
select count(*) as MISTURADOS from NFCE_CAPA c where
  exists (select 1 from NFCE_ITENS i join NFCE_PGTO p on p.COD_CAPA_NF = i.COD_CAPA_NF
          where i.COD_CAPA_NF = c.CODIGO and i.NOME_PROD <> p.DESC_FORMA)
  or (select count(*) from NFCE_ITENS i where i.COD_CAPA_NF = c.CODIGO) <>
     (select iif(max(p.COD_FORMA) = 1, 1, 2) from NFCE_PGTO p where p.COD_CAPA_NF = c.CODIGO)
  or (select count(*) from NFCE_PGTO p where p.COD_CAPA_NF = c.CODIGO) <> 1;
select count(*) as CAIXA0 from NFCE_PGTO where DESC_FORMA = 'CAIXA0';
select count(*) as CAIXA1 from NFCE_PGTO where DESC_FORMA = 'CAIXA1';
)"));
    for (const char *linha : {"VENDAS 40\n", "CHAVES 40\n", "MISTURADOS 0\n", "CAIXA0 20\n", "CAIXA1 20\n"})
        EXPECT_TRUE(out.contains(QString::fromLatin1(linha))) << linha << "\n" << out.toStdString();
}

// The NFC-e list loads a stored sale into this counter through its link.
TEST_P(CounterStoring, TheNFCeListLoadsACancelledSaleShownOnlyAndAGeneratedOneSendable)
{
    Exec("INSERT INTO NFCE_CAPA (DATA_NF, HORA_NF, STATUS_NF, DEST_COD, DEST_NOME, SUBTOTAL, DESC_VLR, DESC_PERC, "
         "TOTAL, VLR_REC, VLR_TROCO) VALUES ('2026-01-02', '10:11:12', 'CANCELADA', 7, 'MARIA', 12.5, 0, 0, 12.5, 20, 7.5)");
    Exec("INSERT INTO NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, QUANT_VEND, PR_VENDA, "
         "VLR_TOTAL, ALIQICMS) VALUES (1, 1, '125', 'ARROZ 1KG', '', 'UN', 2.5, 5, 12.5, 0)");
    Exec("INSERT INTO NFCE_PGTO (COD_CAPA_NF, COD_FORMA, DESC_FORMA, VLR_FORMA) VALUES (1, 1, '01|Dinheiro', 20)");
    TCaixaNFCE link = CaixaParaConsulta(*caixa);
    // The row stays CANCELADA in both rounds; the status handed to the loading function alone
    // decides whether the sale can be sent.
    for (const char *status : {"CANCELADA", "GERADA"}) {
        SCOPED_TRACE(status);
        caixa->consultaNF = true;  // as while the list is shown
        CarregaVendaNoCaixa(dm->conexFDB, 1, QString::fromLatin1(status), link);
        caixa->consultaNF = false;
        EXPECT_EQ(caixa->CodigoNota, 1);
        EXPECT_EQ(caixa->edNomeCliente->text(), "MARIA");
        EXPECT_EQ(caixa->edTroco->text(), N("7.50"));
        // Also holds in the second round, so loading replaces what the counter showed instead of
        // appending to it.
        ASSERT_EQ(caixa->cdsItens.RecordCount(), 1);
        caixa->cdsItens.First();
        EXPECT_EQ(caixa->cdsItens.FieldByName("QUANT").AsString(), N("2.500"));
        EXPECT_EQ(caixa->cdsItens.FieldByName("TOTAL").AsString(), N("12.50"));
        EXPECT_EQ(caixa->cdsFormaPgto.RecordCount(), 1);
        const bool enviavel = QString::fromLatin1(status) == "GERADA";
        // A generated sale can be sent and its store timer runs; a cancelled one is for viewing
        // only, with both off.
        EXPECT_EQ(caixa->btEnviaBFCE->isEnabled(), enviavel);
        EXPECT_EQ(caixa->tVerificaGravar->isActive(), enviavel);
        // The counter is occupied in both cases, so no new sale may be started over the loaded
        // one.
        EXPECT_FALSE(caixa->btGerar->isEnabled());
    }
}

// Discounts typed in the Brazilian form store the same rows under every
// locale (ctest runs the window tests under C.UTF-8, en_US.UTF-8 and
// pt_BR.UTF-8, and the suite under two default Qt locales); a dot that is no
// thousands separator is refused naming the field.
TEST_P(CounterStoring, TypedDiscountsStoreTheSameRowsUnderEveryLocale)
{
    // In "1.234,5" the dot stands before a group of three digits and is read as a thousands
    // separator, giving 1234,50.
    const struct {
        const char *typed, *shown;
    } cases[] = {{"2", "2,00"}, {"2,5", "2,50"}, {"1.234,5", "1234,50"}, {"0,80", "0,80"}};
    bool first = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        if (!first) {
            Exec("update NFCE_CAPA set STATUS_NF = 'AUTORIZADA'");   // no sale left pending
            Tecla(Qt::Key_F2);
        }
        first = false;
        Item("124", "200");
        Tecla(Qt::Key_F8);
        caixa->cbFormaPgto->hidePopup();
        // Typed as it stands, without `N`, because the Brazilian form has to be accepted under
        // each regional setting.
        Digita(caixa->edDesValor, QString::fromLatin1(c.typed));
        EXPECT_EQ(caixa->edDesValor->text(), QString::fromLatin1(c.shown));
        // The items come to 200 x 10.00 = 2000.00 and 2000 is paid, so the change always equals
        // the discount: 2,5 leaves a total of 1997.50 and a change of 2.50.
        Paga("01|Dinheiro", "2000");
        GravaSemEnviar();
    }
    Exec("update NFCE_CAPA set STATUS_NF = 'AUTORIZADA'");
    Tecla(Qt::Key_F2);
    Item("124", "1");
    Tecla(Qt::Key_F8);
    caixa->cbFormaPgto->hidePopup();
    {
        ScriptedBoxes boxes;
        boxes.Expect("O valor \"2.5\" do campo Desconto (R$) não é um número válido.", ApplicationTitle(), mrOk);
        // A single digit follows the dot, so it cannot separate thousands. The text is refused and
        // left in the field for the user to correct.
        Digita(caixa->edDesValor, "2.5");
    }
    EXPECT_EQ(caixa->edDesValor->text(), "2.5");
    // The whole output is compared, which also shows that the refused fifth sale left no row.
    EXPECT_EQ(Isql("select CODIGO, cast(DESC_VLR as numeric(9,2)) as DESCONTO, cast(TOTAL as numeric(9,2)) as TOT, "
                   "cast(VLR_TROCO as numeric(9,2)) as TROCO from NFCE_CAPA order by CODIGO;"),
              "\nCODIGO 1\nDESCONTO 2.00\nTOT 1998.00\nTROCO 2.00\n"
              "\nCODIGO 2\nDESCONTO 2.50\nTOT 1997.50\nTROCO 2.50\n"
              "\nCODIGO 3\nDESCONTO 1234.50\nTOT 765.50\nTROCO 1234.50\n"
              "\nCODIGO 4\nDESCONTO 0.80\nTOT 1999.20\nTROCO 0.80\n\n\n");
}

// Guards the half cents binary arithmetic lost: 1,5 x 0,35 = 0,525 and
// 0,5 x 1,15 = 0,575 are shown, added up and stored as 0,53 and 0,58
// (before: 0,52 and 0,57).
TEST_P(CounterStoring, HalfCentLineTotalsRoundUpOnScreenAndInTheRows)
{
    Produto("126", "BALA", 0.35);
    Produto("127", "PIRULITO", 1.15);
    Item("126", "1.5");
    Item("127", "0.5");
    EXPECT_EQ(Coluna(caixa->cdsItens, "TOTAL"), QStringList({N("0.53"), N("0.58")}));
    // The rounded lines are added, 0.53 + 0.58 = 1.11; rounding only the sum of 0.525 and 0.575
    // would give 1.10.
    EXPECT_EQ(caixa->edVlrTotalVenda->text(), N("1.11"));
    Tecla(Qt::Key_F8);
    caixa->cbFormaPgto->hidePopup();
    EXPECT_EQ(caixa->edTotalRec->text(), N("1.11"));
    Paga("01|Dinheiro", "2");
    EXPECT_EQ(caixa->edTroco->text(), N("0.89"));
    GravaSemEnviar();
    // The line totals are read with four decimals, so that an unrounded 0.525 in the table would
    // show instead of being rounded by the cast.
    const QString linhas = Isql("select cast(VLR_TOTAL as numeric(9,4)) as VLR from NFCE_ITENS order by SEQ;"
                                "select cast(SUBTOTAL as numeric(9,2)) as SUB, cast(TOTAL as numeric(9,2)) as TOT, "
                                "cast(VLR_TROCO as numeric(9,2)) as TROCO from NFCE_CAPA;");
    EXPECT_TRUE(linhas.contains("VLR 0.5300\n\nVLR 0.5800\n")) << linhas.toStdString();
    EXPECT_TRUE(linhas.contains("SUB 1.11\nTOT 1.11\nTROCO 0.89\n")) << linhas.toStdString();
}
