#include "registers/frm_consulta_prod.h"
#include "registers/stock_test_support.h"

#include "platform/ui/grid/db_grid.h"

#include <QLabel>

namespace {

class ConsultaProd : public EstoqueTest {
protected:
    void SetUp() override
    {
        EstoqueTest::SetUp();
        Produto("42", "BOLACHA", 7.5, "00003 - CASA DO PAO");
        Produto("7", "ARROZ", 2);
        Exec("update ITENS set VENDA = 3.5");
    }
    static int Coluna(TfrmConsultaProd &f, const char *campo)
    {
        for (int i = 0; i < f.dbListaProd->ColumnCount(); ++i)
            if (f.dbListaProd->Column(i).FieldName == QLatin1String(campo))
                return i;
        return -1;
    }
};

} // namespace

TEST(NomeFornecedor, FromTheNinthCharacter)
{
    const std::pair<const char *, const char *> casos[] = {
        {"00003 - CASA DO PAO", "CASA DO PAO"}, {"00003 - nome", "NOME"}, {"00003", ""}, {"", ""}};
    for (const auto &[guardado, exibido] : casos)
        EXPECT_EQ(Q(NomeFornecedorExibido(guardado)), Q(QString(exibido))) << guardado;
    EXPECT_EQ(NomeFornecedorExibido("00003 - " + QString(300, u'A')).size(), 200);
}

// The list in description order, its first product shown; code 42 shows the
// product stored with eleven blanks; the same product again reads nothing.
TEST_F(ConsultaProd, CodeSearchShowsTheProduct)
{
    TfrmConsultaProd frm(Principal());
    Mostrar(frm);
    EXPECT_EQ(frm.qryListaProduto.RecordCount(), 2);
    EXPECT_EQ(Q(frm.lbProduto->text()), Q(CodigoProduto("7") + " - ARROZ"));
    Digita(frm.edCodProd, "42");
    EXPECT_EQ(Q(frm.codAntigo), Q(QString(11, u' ') + "42"));
    EXPECT_EQ(Q(frm.lbProduto->text()), Q(QString(11, u' ') + "42 - BOLACHA"));
    EXPECT_EQ(Q(frm.lbPreco->text()), Q(QString("3,50")));
    EXPECT_EQ(Q(frm.lbEstoque->text()), Q(QString("7,50")));
    EXPECT_EQ(Q(frm.lbFornecedor->text()), Q(QString("CASA DO PAO")));
    EXPECT_EQ(Q(frm.edDescProd->text()), Q(QString("BOLACHA")));

    qryConsultaFB.Close();
    qryConsultaFB.SQL.Clear();
    Digita(frm.edCodProd, "42");
    EXPECT_FALSE(qryConsultaFB.Active());
    EXPECT_EQ(qryConsultaFB.SQL.Count(), 0);
    Screenshot(frm, "consulta_prod.png");
}

// An unknown code sends the focus to the list, which shows its current product.
TEST_F(ConsultaProd, UnknownCodeMovesToTheList)
{
    TfrmConsultaProd frm(Principal());
    Mostrar(frm);
    Digita(frm.edCodProd, "42");
    Digita(frm.edCodProd, "99");
    EXPECT_EQ(Foco(), frm.dbListaProd);
    EXPECT_EQ(Q(frm.lbProduto->text()), Q(CodigoProduto("7") + " - ARROZ"));
}

// Several by description: the pick list; the choice shows it and hides the list; Esc there closes.
TEST_F(ConsultaProd, DescriptionSearchAndEsc)
{
    Produto("8", "ARROZ INTEGRAL", 1);
    TfrmConsultaProd frm(Principal());
    Mostrar(frm);
    Digita(frm.edDescProd, "ARROZ");
    ASSERT_TRUE(frm.dbListaProduto->Visivel());
    Tecla(Qt::Key_Down);
    Tecla(Qt::Key_Return);
    EXPECT_FALSE(frm.dbListaProduto->Visivel());
    EXPECT_EQ(Q(frm.lbProduto->text()), Q(CodigoProduto("8") + " - ARROZ INTEGRAL"));
    Digita(frm.edDescProd, "ARROZ");
    ASSERT_TRUE(frm.dbListaProduto->Visivel());
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(frm.isVisible());
}

// Typed into, the list searches by description and writes nothing: "BOL"
// and Enter show the biscuit, every ITENS row stays as it was (isql-fb),
// and no cell takes an edit.
TEST_F(ConsultaProd, TypingInTheListSearchesAndWritesNothing)
{
    const QString antes = "R " + CodigoProduto("7").replace(u' ', u'_') + "|ARROZ|3.50";
    const auto linhas = [this] {
        return Isql("select replace(CODIG, ' ', '_') || '|' || DESCR || '|' || VENDA as R from ITENS order by DESCR");
    };
    const QStringList original = linhas();
    ASSERT_EQ(original.size(), 2);
    EXPECT_EQ(Q(original[0]), Q(antes));
    TfrmConsultaProd frm(Principal());
    Mostrar(frm);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Foco() == frm.dbListaProd; }));
    for (const char c : QByteArray("bol"))
        QTest::keyClick(Foco(), c);
    EXPECT_EQ(Foco(), frm.edDescProd);
    EXPECT_EQ(Q(frm.edDescProd->text()), Q(QString("BOL")));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Q(frm.lbProduto->text()), Q(QString(11, u' ') + "42 - BOLACHA"));

    frm.dbListaProd->setFocus();
    QAbstractItemModel *m = frm.dbListaProd->model();
    const QModelIndex venda = m->index(0, Coluna(frm, "VENDA"));
    EXPECT_FALSE(m->flags(venda) & Qt::ItemIsEditable);
    frm.dbListaProd->setCurrentIndex(venda);
    Tecla(Qt::Key_F2);   // the edit key of a grid
    QTest::keyClicks(Foco(), "12,25");
    Tecla(Qt::Key_Down);
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(Q(linhas()), Q(original));
}

// No products: an empty list, the panel blank.
TEST_F(ConsultaProd, EmptyTable)
{
    Exec("delete from ITENS");
    TfrmConsultaProd frm(Principal());
    Mostrar(frm);
    EXPECT_EQ(frm.qryListaProduto.RecordCount(), 0);
    EXPECT_TRUE(frm.lbProduto->text().isEmpty());
}
