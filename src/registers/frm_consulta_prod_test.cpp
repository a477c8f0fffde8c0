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

// A price changed in the list is stored in that row only when the cursor leaves it.
TEST_F(ConsultaProd, PriceEditedInTheListIsStored)
{
    TfrmConsultaProd frm(Principal());
    Mostrar(frm);
    QAbstractItemModel *m = frm.dbListaProd->model();
    frm.dbListaProd->setFocus();
    frm.dbListaProd->setCurrentIndex(m->index(0, Coluna(frm, "VENDA")));
    ASSERT_TRUE(m->setData(m->index(0, Coluna(frm, "VENDA")), "12,25", Qt::EditRole));
    EXPECT_EQ(Q(Isql("select VENDA from ITENS where CODIG = '" + CodigoProduto("7") + "'")),
              Q(QStringList{"VENDA 3.50"}));
    Tecla(Qt::Key_Down);
    EXPECT_EQ(Q(Isql("select trim(CODIG) || '|' || VENDA || '|' || DESCR as R from ITENS order by CODIG")),
              Q(QStringList{"R 7|12.25|ARROZ", "R 42|3.50|BOLACHA"}));
    EXPECT_EQ(Q(frm.lbProduto->text()), Q(QString(11, u' ') + "42 - BOLACHA"));
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(frm.isVisible());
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

// A row changed and not left is written when the window closes.
TEST_F(ConsultaProd, ChangedRowWrittenOnClose)
{
    TfrmConsultaProd frm(Principal());
    Mostrar(frm);
    QAbstractItemModel *m = frm.dbListaProd->model();
    frm.dbListaProd->setFocus();
    ASSERT_TRUE(m->setData(m->index(0, Coluna(frm, "DESCR")), "ARROZ TIPO 1", Qt::EditRole));
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(Q(Isql("select trim(CODIG) || '|' || DESCR as R from ITENS order by CODIG")),
              Q(QStringList{"R 7|ARROZ TIPO 1", "R 42|BOLACHA"}));
}
