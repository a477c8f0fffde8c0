/*
 * Types customers and carriers into the entry window by keys and checks what their searches bring:
 * fields filled, a list opened, or everything cleared. Each test takes a window from Janela and
 * presses spIncluir before typing. The match grid and the F2 panel are both checked through
 * cdsClientes, whose RecordCount tells how the last search went. A list is answered by making a
 * row current with Linha and then sending Return, Esc or a double click, and where the focus lands
 * is part of the result.
 */
#include "issuing/nfe_entry/frm_venda_test_support.h"

#include "platform/ui/edit_mask.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/window_registry.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QListWidget>

namespace {

// Only makes the row current; the choice itself is the Return or double click the caller sends
// afterwards.
void Linha(TDBGrid *grade, int linha) { grade->setCurrentIndex(grade->model()->index(linha, 0)); }

// The customer register F2 opens, as a window the modal script hands back.
class CadastroClienteRegistrado {
public:
    CadastroClienteRegistrado()
    {
        RegisterWindow(QStringLiteral("TfrmCadCliente"), [](QWidget *owner) {
            auto *d = new QDialog(owner);
            d->setObjectName(QStringLiteral("TfrmCadCliente"));
            return d;
        });
    }
    // Frees the name at the end of the scope, so a test can call AbrePainelClientes twice and
    // register it afresh each time.
    ~CadastroClienteRegistrado() { UnregisterWindow(QStringLiteral("TfrmCadCliente")); }
};

// F2 in the customer code: the register (closed at once), then the search panel.
void AbrePainelClientes(TfrmVenda &frm)
{
    // Both objects must stand before F2 is pressed, because the register opens inside keyClick and
    // the script has to close it there. Declared first, the registration is destroyed last and
    // outlives the script.
    CadastroClienteRegistrado cadastro;
    TModalScript janelas;
    janelas.Expect(QStringLiteral("TfrmCadCliente"), [](QDialog &d) { d.close(); });
    frm.edCod->setFocus();
    QTest::keyClick(frm.edCod, Qt::Key_F2);
    EXPECT_TRUE(janelas.Failures().isEmpty()) << janelas.Failures().join(u'\n').toStdString();
}

}  // namespace

// MERCADO BLOQUEADO (00008, CNPJ 11222555000100, type "B") is refused by
// every way to it, and the customer fields stay empty.
TEST_F(NFeEntryTest, ABlockedCustomerIsRefusedInEveryPath)
{
    struct Caminho {
        const char *nome;
        std::function<void(TfrmVenda &)> escolhe;
    };
    // The lambdas return void because ASSERT_TRUE needs it. A failed one leaves only its lambda,
    // so the checks after the call still run for that path.
    const Caminho caminhos[] = {
        {"code", [](TfrmVenda &f) {
             f.edCod->setFocus();
             QTest::keyClicks(f.edCod, "8");
             QTest::keyClick(f.edCod, Qt::Key_Return);
         }},
        {"CNPJ", [](TfrmVenda &f) { Digita(f.edCnpj, "11222555000100"); }},
        {"name", [](TfrmVenda &f) { Digita(f.edNome, "BLOQUEADO"); }},
        {"match grid", [](TfrmVenda &f) {
             Digita(f.edCnpj, "11222");
             ASSERT_TRUE(f.dbListaCliente->isVisible());
             Linha(f.dbListaCliente, 0);   // ordered by name: BLOQUEADO first
             QTest::keyClick(f.dbListaCliente, Qt::Key_Return);
         }},
        {"search panel", [](TfrmVenda &f) {
             AbrePainelClientes(f);
             ASSERT_TRUE(f.pnlListaClientes->isVisible());
             Linha(f.dbListaClientes, 0);
             // An item view takes mouse events on its viewport, and visualRect gives the row's
             // place in those same coordinates.
             QTest::mouseDClick(f.dbListaClientes->viewport(), Qt::LeftButton, {},
                                f.dbListaClientes->visualRect(f.dbListaClientes->model()->index(0, 0)).center());
         }},
    };
    // One window serves all the paths, so each also starts from whatever the previous refusal left
    // behind.
    auto frm = Janela();
    for (const Caminho &c : caminhos) {
        SCOPED_TRACE(c.nome);
        Clica(frm->spIncluir);
        {
            ScriptedBoxes boxes;
            boxes.Expect(QStringLiteral("CLIENTE BLOQUEADO"), ApplicationTitle());
            c.escolhe(*frm);
            // Runs inside the braces so that a box raised by a queued event still meets the
            // script.
            QCoreApplication::processEvents();
        }
        // The typed text has to go as well, and edUF, which no path types, would betray a customer
        // partly taken.
        for (QLineEdit *ed : {frm->edCod, frm->edCnpj, frm->edNome, frm->edUF})
            EXPECT_TRUE(ed->text().isEmpty()) << ed->objectName().toStdString();
        EXPECT_FALSE(frm->dbListaCliente->isVisible());
        EXPECT_FALSE(frm->pnlListaClientes->isVisible());
    }
}

TEST_F(NFeEntryTest, ACnpjFragmentOfTwoCustomersOpensTheGridAndEscReturnsToTheCnpj)
{
    auto frm = Janela();
    Clica(frm->spIncluir);
    Digita(frm->edCnpj, "11222");
    ASSERT_TRUE(frm->dbListaCliente->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), frm->dbListaCliente);
    EXPECT_EQ(frm->cdsClientes.RecordCount(), 2);
    QTest::keyClick(frm->dbListaCliente, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), frm->edCnpj);
    EXPECT_FALSE(frm->dbListaCliente->isVisible());

    // The same fragment again searches nothing: the text has not changed.
    QTest::keyClick(frm->edCnpj, Qt::Key_Tab);
    EXPECT_FALSE(frm->dbListaCliente->isVisible());
    // By name, Enter on the second row takes it; the focus goes to the emission date.
    Digita(frm->edNome, "MERCADO");
    ASSERT_TRUE(frm->dbListaCliente->isVisible());
    // MERCADO matches both customers; by name BLOQUEADO is row 0 and SETE row 1.
    Linha(frm->dbListaCliente, 1);
    QTest::keyClick(frm->dbListaCliente, Qt::Key_Return);
    EXPECT_EQ(frm->edCod->text(), "00007");
    EXPECT_EQ(frm->edNome->text(), "MERCADO SETE");
    EXPECT_EQ(frm->edInscEstadual->text(), "778899");
    EXPECT_EQ(QApplication::focusWidget(), frm->edEmissao);
    // No customer: the fields cleared, the focus to the name.
    Digita(frm->edCnpj, "999");
    // Customer 00007 was in the fields until now, so this shows that a failed search drops the
    // earlier choice.
    EXPECT_TRUE(frm->edCod->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), frm->edNome);
}

TEST_F(NFeEntryTest, EachFilterOfTheSearchPanelSearchesByItsOwnText)
{
    // A third customer makes the whole list 3 rows, told apart from a single hit, and its dotted
    // CGC is there for the filter text "1.2".
    Exec("insert into ARQCLIC (CODIGO, COMERC, CGC, UF, TIPO) values ('00010', 'ZEBU CARNES', '1.2', 'MG', 'A')");
    auto frm = Janela();
    Clica(frm->spIncluir);
    AbrePainelClientes(*frm);
    ASSERT_TRUE(frm->pnlListaClientes->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), frm->dbListaClientes);
    EXPECT_EQ(frm->cdsClientes.RecordCount(), 3);   // the whole list
    struct Caso {
        QLineEdit *filtro;
        const char *texto;
        int linhas;   // 3: no hit, the whole list again
        const char *primeiro;
    };
    // The code is padded to five digits before the search: "7" finds 00007, while "70" becomes
    // 00070, finds nothing and brings back the 3 rows, first by name 00008.
    const Caso casos[] = {
        {frm->edLocCod, "7", 1, "00007"},          {frm->edLocCod, "70", 3, "00008"},
        {frm->edLocCNPJ, "555", 1, "00008"},        {frm->edLocCNPJ, "1.2", 1, "00010"},
        {frm->edlocNome, "ZEBU", 1, "00010"},       {frm->edlocNome, "NINGUEM", 3, "00008"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        // Each filter appears twice in the table, so the text of its earlier case is removed
        // first.
        c.filtro->clear();
        Digita(c.filtro, QString::fromLatin1(c.texto));
        EXPECT_EQ(frm->cdsClientes.RecordCount(), c.linhas);
        EXPECT_EQ(frm->cdsClientes.FieldByName("CODIGO").AsString(), c.primeiro);
        if (c.linhas == 1) {
            EXPECT_EQ(QApplication::focusWidget(), frm->dbListaClientes);
        }
    }
    EXPECT_EQ(frm->edLocCod->text(), "00070");
    // Esc goes back to the field that searched last (the code), leaving the panel hides it.
    frm->dbListaClientes->setFocus();
    QTest::keyClick(frm->dbListaClientes, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), frm->edCod);
    EXPECT_FALSE(frm->pnlListaClientes->isVisible());
    // Leaving it from a filter with hits hides it too.
    AbrePainelClientes(*frm);
    // The focus goes through a filter of the panel first, so that the move to edNome is one from
    // inside the panel to outside it.
    frm->edLocCNPJ->setFocus();
    frm->edNome->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), frm->edNome);
    EXPECT_FALSE(frm->pnlListaClientes->isVisible());
}

TEST_F(NFeEntryTest, SeveralCarriersOpenTheirGrid)
{
    Exec("insert into ARQCLIT (CODIGO, COMERC, CGC, PLACA) values ('00004', 'RAPIDO NORTE', '1', 'XYZ-9876/RJ')");
    auto frm = Janela();
    Clica(frm->spIncluir);
    Digita(frm->edCodTransp, "RAPIDO");
    ASSERT_TRUE(frm->dbListaTransp->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), frm->dbListaTransp);
    QTest::keyClick(frm->dbListaTransp, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), frm->edCodTransp);
    EXPECT_FALSE(frm->dbListaTransp->isVisible());
    // Unlike the CNPJ above, the unchanged text searches again here: Esc chose no carrier, and Tab
    // reopens the grid.
    QTest::keyClick(frm->edCodTransp, Qt::Key_Tab);
    ASSERT_TRUE(frm->dbListaTransp->isVisible());
    Linha(frm->dbListaTransp, 0);   // by name: RAPIDO NORTE
    QTest::keyClick(frm->dbListaTransp, Qt::Key_Return);
    EXPECT_EQ(frm->edCodTransp->text(), "00004");
    EXPECT_EQ(frm->edDescTransp->text(), "RAPIDO NORTE");
    EXPECT_EQ(frm->edPlacaUFTransp->text(), "XYZ-9876/RJ");
    EXPECT_FALSE(frm->dbListaTransp->isVisible());
}
