/*
 * Drives the counter window as a cashier would, with typed text, keys and clicks, and checks the
 * edits, the focus, the pick lists and the message boxes that follow. Each test stores its own
 * customers, products or sales first, then acts on a sale that the fixture has already opened. A
 * message box is announced to a ScriptedBoxes object before the action that brings it up, and the
 * block around that object limits it to that action. The service behind frmConfFIS is reached
 * through fiscal, which records the calls made and lets a test decide what a discard leaves in the
 * database.
 */
#include "app/counter/counter_test_support.h"

#include "platform/ui/grid/db_grid.h"

#include <QDate>
#include <QFrame>
#include <QLabel>

// Every test here starts with a sale open, since the customer and product edits are used straight
// away. The base SetUp must run first because it provides the window that F2 is sent to.
class CounterSearches : public CounterTest {
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        Tecla(Qt::Key_F2);
        // An assertion rather than an expectation: without an open sale, the lookups that follow
        // would fail for reasons that have nothing to do with them.
        ASSERT_TRUE(caixa->pnlDadosVenda->isEnabled());
    }
};

// Each test runs once per regional setting, which is why amounts that depend on the decimal
// separator are written through N().
INSTANTIATE_TEST_SUITE_P(Regional, CounterSearches, CounterRegionals(), CounterRegionalName);

// Padding is added for the search and trimmed again by pPreencheProduto, so "123" reads back as
// typed, while a code of 13 characters goes through unchanged.
TEST_P(CounterSearches, ProductCodesAreRightAlignedTo13UnlessThatLong)
{
    Produto("123", "ARROZ", 3.99);
    Produto("1234567890123", "FEIJAO", 7.5);
    Digita(caixa->edCodProd, "123");
    EXPECT_EQ(caixa->edDescProd->text(), "ARROZ");
    EXPECT_EQ(caixa->edCodProd->text(), "123");
    Digita(caixa->edCodProd, "1234567890123");
    EXPECT_EQ(caixa->edDescProd->text(), "FEIJAO");
    EXPECT_EQ(caixa->edPrVendaProd->text(), N("7.50"));
    {
        ScriptedBoxes boxes; // "0123" is not "123"
        boxes.Expect("Produto não Cadastrado!", ApplicationTitle());
        Digita(caixa->edCodProd, "0123");
    }
    EXPECT_EQ(caixa->edCodProd->text(), "");
    EXPECT_EQ(Foco(), caixa->edCodProd);
}

// The three outcomes of leaving the code edit: a customer found, whose code comes back padded; an
// unknown code; and a customer of another state. The last two leave the same empty edits and
// focus, and differ only in the message.
TEST_P(CounterSearches, CustomerByCode)
{
    Cliente("00007", "MERCADO SETE", "SP");
    Cliente("00008", "LOJA OITO", "MG");
    Digita(caixa->edCodCliente, "7");
    EXPECT_EQ(caixa->edCodCliente->text(), "00007");
    EXPECT_EQ(caixa->edNomeCliente->text(), "MERCADO SETE");
    EXPECT_EQ(Foco(), caixa->edNomeCliente);
    {
        ScriptedBoxes boxes; // unknown: both cleared, no message
        Digita(caixa->edCodCliente, "99");
    }
    EXPECT_EQ(caixa->edCodCliente->text(), "");
    EXPECT_EQ(caixa->edNomeCliente->text(), "");
    EXPECT_EQ(Foco(), caixa->edCodCliente);
    {
        ScriptedBoxes boxes;
        boxes.Expect("Cliente fora do UF do emitente\rEmita NFE para o mesmo.", ApplicationTitle());
        Digita(caixa->edCodCliente, "8");
    }
    EXPECT_EQ(caixa->edCodCliente->text(), "");
    EXPECT_EQ(caixa->edNomeCliente->text(), "");
    EXPECT_EQ(Foco(), caixa->edCodCliente);
}

TEST_P(CounterSearches, CustomerByNameWithThePickList)
{
    // The names are chosen to expose wildcards: as a like pattern, "100%" would also match
    // "PADARIA 1000 PAES", and "PADARIA_" would match all of them. The fourth customer is of
    // another state, so a search for "PADARIA" must list three rows, not four.
    Cliente("00001", "PADARIA 100% PAO", "SP", "11.111.111/0001-11");
    Cliente("00002", "PADARIA BOM PAO", "SP", "22.222.222/0001-22");
    Cliente("00003", "PADARIA 1000 PAES", "SP");
    Cliente("00004", "PADARIA DE MINAS", "MG");
    // "%" and "_" are matched as typed, never as wildcards.
    Digita(caixa->edNomeCliente, "100%");
    EXPECT_EQ(caixa->edCodCliente->text(), "00001");
    EXPECT_EQ(caixa->edNomeCliente->text(), "PADARIA 100% PAO");
    // No name holds these digits, so this match can only come from the CGC.
    Digita(caixa->edNomeCliente, "222.222");
    EXPECT_EQ(caixa->edCodCliente->text(), "00002");
    Digita(caixa->edNomeCliente, "PADARIA_");
    EXPECT_EQ(caixa->edCodCliente->text(), "");
    EXPECT_EQ(caixa->edNomeCliente->text(), "");
    EXPECT_EQ(Foco(), caixa->edNomeCliente);

    Digita(caixa->edNomeCliente, "PADARIA"); // three of the state: the pick list
    EXPECT_TRUE(caixa->dbListaCliente->isVisible());
    EXPECT_EQ(Foco(), caixa->dbListaCliente);
    EXPECT_EQ(caixa->dbListaCliente->model()->rowCount(), 3);
    EXPECT_EQ(caixa->dbListaCliente->width(), 948); // on a screen wider than 1280
    caixa->dbListaCliente->setCurrentIndex(caixa->dbListaCliente->model()->index(1, 0));
    // The code of the second row is read from the list instead of being written here, because the
    // customer search has no order by and promises no order.
    const QString escolhido = caixa->cdsListaCliente.FieldByName("CODIGO").AsString();
    QTest::keyClicks(caixa->dbListaCliente, "99"); // typed into the list: it writes no code
    EXPECT_EQ(caixa->cdsListaCliente.FieldByName("CODIGO").AsString(), escolhido);
    // Return chooses the row as a double click does; the focus then goes to the name edit, and
    // that hides the list.
    QTest::keyClick(caixa->dbListaCliente, Qt::Key_Return);
    EXPECT_FALSE(caixa->dbListaCliente->isVisible());
    EXPECT_EQ(Foco(), caixa->edNomeCliente);
    EXPECT_EQ(caixa->edCodCliente->text(), escolhido);

    Digita(caixa->edNomeCliente, "PADARIA");
    QTest::keyClick(caixa->dbListaCliente, Qt::Key_Escape); // Esc: nothing chosen, the name cleared
    EXPECT_FALSE(caixa->dbListaCliente->isVisible());
    EXPECT_EQ(caixa->edCodCliente->text(), "");
    EXPECT_EQ(caixa->edNomeCliente->text(), "");
}

// Guards the searches against values longer than the column they are
// compared with: Firebird's "string right truncation" reached the cashier.
// Such a value finds nothing.
TEST_P(CounterSearches, ValuesLongerThanTheirColumnFindNothing)
{
    // Each value is just over its limit: 14 characters for a product code padded to 13, 121 for a
    // description cast to 120, 81 for a name limited to 80, and 6 for a customer code padded to 5.
    Produto("7891234567890", "ARROZ", 3.99);
    Cliente("00007", "MERCADO SETE", "SP");
    {
        ScriptedBoxes boxes;
        boxes.Expect("Produto não Cadastrado!", ApplicationTitle());
        Digita(caixa->edCodProd, "78912345678901"); // a 14-digit GTIN
    }
    EXPECT_EQ(Foco(), caixa->edCodProd);
    {
        ScriptedBoxes boxes;
        boxes.Expect("Produto não Cadastrado!", ApplicationTitle());
        Digita(caixa->edDescProd, QString(121, u'A'));
    }
    {
        ScriptedBoxes boxes;
        boxes.Expect("Cliente não encontrado: o nome tem no máximo 80 caracteres", ApplicationTitle());
        Digita(caixa->edNomeCliente, QString(81, u'M'));
    }
    EXPECT_EQ(caixa->edNomeCliente->text(), "");
    EXPECT_EQ(Foco(), caixa->edNomeCliente);
    {
        ScriptedBoxes boxes; // as an unknown code: both cleared, no message
        Digita(caixa->edCodCliente, "123456");
    }
    EXPECT_EQ(caixa->edCodCliente->text(), "");
    EXPECT_EQ(Foco(), caixa->edCodCliente);
    Digita(caixa->edCodProd, "7891234567890"); // the searches go on
    EXPECT_EQ(caixa->edDescProd->text(), "ARROZ");
}

// The product checks, one row per refusal: the product, what the cashier
// does, the message.
TEST_P(CounterSearches, Refusals)
{
    // Each product fails one check only. 10 has no price; 11 has CST 060 without a CEST; 12 is
    // complete, with rate 0, and is refused only for what is typed or left out; 13 and 14 share a
    // barcode; 15 has its CEST but pairs CST 060 with a rate of 18.
    Produto("10", "PRECO ZERO", 0);
    Produto("11", "REFRIGERANTE ST", 5, "UN", "", "060", "");
    Produto("12", "CERVEJA ST", 5, "UN", "", "060", "0302100", 0, 0);
    Produto("13", "SABAO A", 2, "UN", "7890000000013");
    Produto("14", "SABAO B", 2, "UN", "7890000000013");
    Produto("15", "CERVEJA COM ICMS", 5, "UN", "", "060", "0302100", 0, 18);
    struct Caso {
        const char *nome;
        // The actions are stored here and run in the loop, once the edits are cleared and the
        // expected box is announced.
        std::function<void()> acao;
        const char *mensagem;
    } casos[] = {
        {"unknown code", [&] { Digita(caixa->edCodProd, "999"); }, "Produto não Cadastrado!"},
        {"unknown description", [&] { Digita(caixa->edDescProd, "NADA DISSO"); }, "Produto não Cadastrado!"},
        {"zero price", [&] { Digita(caixa->edCodProd, "10"); }, "PRECO NÃO PODE SER ZERO"},
        {"ST without CEST", [&] { Digita(caixa->edCodProd, "11"); },
         "PRODUTO COM SUBSTITUIÇÃO TRIBUTARIA OBRIGATORIO TER CEST!"},
        {"barcode of two products",
         [&] {
             caixa->edCodBarraProd->setText("7890000000013");
             caixa->edCodBarraProd->setFocus();
             QTest::keyClick(caixa->edCodBarraProd, Qt::Key_Return);
         },
         "Mais de um produto com mesmo codigo de barra"},
        {"required edit empty",
         [&] {
             // Product 12 passes the lookup, so the refusal comes from the quantity, which is left
             // empty.
             Digita(caixa->edCodProd, "12");
             caixa->btConfirmaProd->click();
         },
         "Campos Obrigatorio não informado"},
        {"CST 060 with a rate",
         [&] {
             // Product 15 also passes the lookup; its rate of 18 is judged only at confirmation,
             // so a quantity is needed to get that far.
             Digita(caixa->edCodProd, "15");
             Digita(caixa->edQuantProd, "1");
             caixa->btConfirmaProd->click();
         },
         "CST INVALIDO!"},
    };
    for (Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears what the case before left in the edits, so that each refusal comes from its own
        // cause.
        caixa->btCancProdClick();
        ScriptedBoxes boxes;
        boxes.Expect(QString::fromUtf8(c.mensagem), ApplicationTitle());
        c.acao();
        EXPECT_EQ(caixa->cdsItens.RecordCount(), 0);
    }
    // The regime "1" needs no CEST.
    fiscal.emitCRT = "1";
    // The same product that was refused above for its missing CEST is now filled in.
    Digita(caixa->edCodProd, "11");
    EXPECT_EQ(caixa->edDescProd->text(), "REFRIGERANTE ST");

    // With the rate edit shown: an empty rate, a rate off the list.
    caixa->edIcms->show();
    caixa->lbIcms->show();
    caixa->btCancProdClick();
    // Product 12 carries a rate of its own, 0, but with the edit shown it is not taken over, so
    // confirming with the edit empty is refused.
    Digita(caixa->edCodProd, "12");
    Digita(caixa->edQuantProd, "1");
    {
        ScriptedBoxes boxes;
        boxes.Expect("ICMS não Informado!", ApplicationTitle());
        caixa->btConfirmaProd->click();
    }
    {
        ScriptedBoxes boxes;
        boxes.Expect("ALIQUOTA INVALIDA", ApplicationTitle());
        // The rate is judged on leaving the edit: 19 is refused and the focus stays, whereas 18
        // below is accepted and reaches vICMS.
        Digita(caixa->edIcms, "19");
        EXPECT_EQ(Foco(), caixa->edIcms);
    }
    Digita(caixa->edIcms, "18");
    EXPECT_EQ(caixa->vICMS, Currency(18));
    {
        ScriptedBoxes boxes; // the typed rate judges CST 060
        boxes.Expect("CST INVALIDO!", ApplicationTitle());
        caixa->btConfirmaProd->click();
    }
    {
        ScriptedBoxes boxes; // a rate that is no number: the program's message naming the field
        boxes.Expect("O valor \"abc\" do campo ICMS não é um número válido.", ApplicationTitle());
        Digita(caixa->edIcms, "abc");
    }
    // None of the refusals since the start of the test may have added an item.
    EXPECT_EQ(caixa->cdsItens.RecordCount(), 0);
}

// A product found by description, barcode or the pick list brings its own
// CST and rate to the check at confirmation, as one found by its code does.
TEST_P(CounterSearches, EveryFoundProductBringsItsOwnCstAndRate)
{
    // 20 and 22 have CST 060 with rate 0, 21 has CST 000 with 18. Loading 21 before each search
    // leaves the opposite values behind, so a search that failed to replace them would show: CST
    // 060 with a leftover 18 would be refused at confirmation.
    Produto("20", "AGUA ST", 2, "UN", "7890000000020", "060", "0302100", 0, 0);
    Produto("21", "SUCO TRIBUTADO", 4, "UN", "7890000000021", "000", "", 0, 18);
    Produto("22", "SUCO ST", 4, "UN", "7890000000022", "060", "0302100", 0, 0);
    Digita(caixa->edCodProd, "21"); // CST 000 with 18 remembered
    caixa->btCancProdClick();

    Digita(caixa->edDescProd, "AGUA ST"); // one row by description
    EXPECT_EQ(caixa->vCST, "060");
    EXPECT_EQ(caixa->vICMS, Currency(0));
    Digita(caixa->edQuantProd, "1");
    caixa->btConfirmaProd->click();
    EXPECT_EQ(caixa->cdsItens.RecordCount(), 1);

    Digita(caixa->edCodProd, "21");
    caixa->edCodBarraProd->setText("7890000000022");
    caixa->edCodBarraProd->setFocus();
    QTest::keyClick(caixa->edCodBarraProd, Qt::Key_Return); // by barcode
    EXPECT_EQ(caixa->edDescProd->text(), "SUCO ST");
    EXPECT_EQ(caixa->vCST, "060");
    EXPECT_EQ(caixa->vICMS, Currency(0));

    // Product 21 is loaded again, so the values of 22 from the barcode search cannot pass for
    // those of the pick list.
    Digita(caixa->edCodProd, "21");
    Digita(caixa->edDescProd, "SUCO"); // two rows: the pick list
    EXPECT_TRUE(caixa->dbListaProduto->isVisible());
    EXPECT_EQ(caixa->dbListaProduto->height(), 150);
    EXPECT_EQ(Foco(), caixa->dbListaProduto);
    // "SUCO ST" sorts before "SUCO TRIBUTADO", so product 22 is the first row and Return chooses
    // it without moving.
    EXPECT_EQ(caixa->cdsListaProduto.FieldByName("DESCR").AsString(), "SUCO ST"); // in order of DESCR
    QTest::keyClicks(caixa->dbListaProduto, "BISC"); // typed into the list: it writes no code
    EXPECT_EQ(caixa->cdsListaProduto.FieldByName("CODIG").AsString().trimmed(), "22");
    QTest::keyClick(caixa->dbListaProduto, Qt::Key_Return);
    EXPECT_FALSE(caixa->dbListaProduto->isVisible());
    EXPECT_EQ(caixa->edCodProd->text(), "22");
    EXPECT_EQ(caixa->edCodBarraProd->text(), "7890000000022");
    EXPECT_EQ(caixa->vCST, "060");
    Digita(caixa->edQuantProd, "2");
    caixa->btConfirmaProd->click();
    // Product 21 was looked up three times but not confirmed, so only the two confirmed products
    // are in the sale, in the order of their confirmation.
    EXPECT_EQ(Coluna(caixa->cdsItens, "COD"), QStringList({"20", "22"}));
}

TEST_P(CounterSearches, ANewSaleWaitsForTheLastStoredOneToBeSettled)
{
    // Ends the sale opened by SetUp, so that the F2 presses below ask for a new one.
    Tecla(Qt::Key_F4);
    // Two sales are stored, and only the second is unsettled. It has the highest CODIGO, which
    // makes it the one that is checked, and the box names it as sale 2.
    Exec("INSERT INTO NFCE_CAPA (DATA_NF, HORA_NF, STATUS_NF) VALUES (CURRENT_DATE, CURRENT_TIME, 'AUTORIZADA')");
    Exec("INSERT INTO NFCE_CAPA (DATA_NF, HORA_NF, STATUS_NF, TOTAL) VALUES (CURRENT_DATE, CURRENT_TIME, 'GERADA', 12.5)");
    // The box names the sale and offers what can be done with it.
    const QString pendente = "NFCE Anterior Pendente!\rVENDA 2 DE " + QDate::currentDate().toString("dd/MM/yyyy") +
                             ", TOTAL 12,50\rAINDA SEM NÚMERO DE NFC-e\r\rSIM: ENVIAR NOVAMENTE\rNÃO: DESCARTAR A "
                             "VENDA\rCANCELAR: DECIDIR DEPOIS";
    struct Caso {
        const char *nome;
        TModalResult resposta;
        const char *servico;   // what the issuing service's withdrawal leaves; null: it keeps the sale
        bool novaVenda;
    } casos[] = {
        {"left for later", mrCancel, nullptr, false},
        {"discarded, the service kept it", mrNo, nullptr, false},
        {"discarded", mrNo, "EXCLUIDA", true},
    };
    // The order of the cases matters: the first two leave sale 2 pending for the next, and the
    // third settles it. Moved earlier, that case would leave the others without a box.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        fiscal.chamadas.clear();
        // Plays the service's part in a discard: it either sets the status or leaves the row
        // alone. With the row unchanged, fResolvePendente finds the sale still pending, although
        // the cashier answered No.
        fiscal.aoDescartar = [&c, this](int nNota) {
            if (c.servico)
                Exec(QStringLiteral("UPDATE NFCE_CAPA SET STATUS_NF = '%1' WHERE CODIGO = %2")
                         .arg(QLatin1String(c.servico))
                         .arg(nNota));
        };
        {
            ScriptedBoxes boxes;
            boxes.Expect(pendente, ApplicationTitle(), c.resposta);
            Tecla(Qt::Key_F2);
        }
        // Only the answer No reaches the service; Cancel makes no call at all.
        EXPECT_EQ(fiscal.chamadas, c.resposta == mrNo ? QStringList{"fDescartaNFCE(2)"} : QStringList());
        EXPECT_EQ(caixa->btGerar->isEnabled(), !c.novaVenda);
        EXPECT_EQ(caixa->pnlDadosVenda->isEnabled(), c.novaVenda);
    }
    // The hook refers to the case of the loop above, so it is removed once the loop is over.
    fiscal.aoDescartar = nullptr;
    Tecla(Qt::Key_F4);
    // The four statuses that fVendaPendente takes as settled. Sale 2 is still the latest row, so
    // its status alone decides, and F2 must open the sale with no box; F4 then ends it for the
    // next round.
    for (const char *status : {"AUTORIZADA", "CANCELADA", "EXCLUIDA", "CONTIGENCIA"}) {
        SCOPED_TRACE(status);
        Exec(QStringLiteral("UPDATE NFCE_CAPA SET STATUS_NF = '%1' WHERE CODIGO = 2").arg(status));
        Tecla(Qt::Key_F2);
        EXPECT_FALSE(caixa->btGerar->isEnabled());
        EXPECT_EQ(Foco(), caixa->edCodCliente);
        Tecla(Qt::Key_F4);
    }
}

TEST_P(CounterSearches, ScreenshotOfASale)
{
    Cliente("00007", "MERCADO SETE", "SP");
    Produto("123", "ARROZ TIPO 1 5KG", 23.90, "UN", "7891000100103");
    Produto("124", "FEIJAO CARIOCA 1KG", 8.49, "UN", "7891000100110");
    Produto("125", "OLEO DE SOJA 900ML", 7.99, "UN", "7891000100127");
    Digita(caixa->edCodCliente, "7");
    // The lines come to 2 x 23.90 = 47.80, 3 x 8.49 = 25.47 and 11.99, which add up to 85.26. Less
    // the discount of 5 that leaves 80.26, and the payments of 50 and 36 give 86, so the change is
    // 5.74.
    Item("123", "2");
    Item("124", "3");
    Item("125", "1.5");
    Tecla(Qt::Key_F8);
    Digita(caixa->edDesValor, N("5"));
    caixa->cbFormaPgto->hidePopup();
    caixa->cbFormaPgto->setCurrentText("01|Dinheiro");
    Digita(caixa->edVlrPgto, N("50"));
    caixa->cbFormaPgto->hidePopup();
    caixa->cbFormaPgto->setCurrentText("03|Cartão de Crédito");
    Digita(caixa->edVlrPgto, N("36"));
    caixa->cbFormaPgto->hidePopup();
    // Called directly, so that the totals do not depend on waiting for a timer to fire.
    caixa->tVerificaGravarTimer();
    EXPECT_EQ(caixa->edVlrTotalVenda->text(), N("85.26")); // 7.99 x 1.5 = 11.985, rounded half up to 11.99
    EXPECT_EQ(caixa->edTotalRec->text(), N("80.26"));
    EXPECT_EQ(caixa->edTroco->text(), N("5.74"));
    // Lets pending events, repaints among them, be handled before the picture is taken. The
    // regional setting is part of its name, so one run does not overwrite another's.
    QApplication::processEvents();
    Screenshot(*frm, (std::string("counter_sale_") + GetParam() + ".png").c_str());
}
