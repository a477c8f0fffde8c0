#include "registers/frm_baixa_manual.h"
#include "registers/stock_store.h"
#include "registers/stock_test_support.h"

#include "platform/ui/grid/db_grid.h"

#include <QLabel>
#include <QLineEdit>

namespace {

class BaixaManual : public EstoqueTest {
protected:
    void SetUp() override
    {
        EstoqueTest::SetUp();
        Produto("5", "CAFE TORRADO", 5);
        Produto("6", "CAFE SOLUVEL", 1);
    }
    // "NOVO", the product by its code, the quantity, the type and Enter on it.
    static void Movimento(TfrmBaixaManual &f, const char *codigo, const char *quant, const char *tipo)
    {
        Clica(f.btNovo);
        Digita(f.edCodProd, codigo);
        Digita(f.edBaixa, quant, false);
        Digita(f.edTpMov, tipo);
    }
};

} // namespace

TEST(TipoMovimento, OnlyEAndS)
{
    const std::pair<const char *, bool> casos[] = {{"E", true}, {"S", true}, {"X", false}, {"", false},
                                                   {"e", false}, {"ES", false}};
    for (const auto &[tipo, valido] : casos)
        EXPECT_EQ(TipoMovimentoValido(tipo), valido) << tipo;
}

// An exit of 2 of a stock of 5 leaves 3 and logs the movement; the window is idle again.
TEST_F(BaixaManual, ExitLowersTheStockAndLogsIt)
{
    TfrmBaixaManual frm(Principal());
    Mostrar(frm);
    // Each label sits just above its field.
    for (QLineEdit *campo : {frm.edCodProd, frm.edBaixa, frm.edTpMov}) {
        const int acima = campo->y() - 40;
        bool rotulo = false;
        for (QLabel *l : frm.pnlDados->findChildren<QLabel *>())
            rotulo |= l->x() == campo->x() && l->y() >= acima && l->y() < campo->y();
        EXPECT_TRUE(rotulo) << campo->objectName().toStdString();
    }
    {
        ScriptedBoxes boxes;
        Movimento(frm, "5", "2", "s");
    }
    EXPECT_FALSE(frm.pnlDados->isEnabled());
    EXPECT_TRUE(frm.edCodProd->text().isEmpty());
    EXPECT_EQ(Q(Estoque("5")), Q(QString("3.00")));
    EXPECT_EQ(Q(Isql("select COD_PROD, TP_MOV, QUANT, DATA - current_date as D from MOV_AVULSA_PROD")),
              Q(QStringList{"COD_PROD 5", "TP_MOV S", "QUANT 2.000000000000000", "D 0"}));
    {
        ScriptedBoxes boxes;
        Movimento(frm, "5", "1,5", "E");
    }
    EXPECT_EQ(Q(Estoque("5")), Q(QString("4.50")));
}

// Nothing to save: quantity 0, an empty type, an empty quantity field (conversion error).
TEST_F(BaixaManual, NothingToSaveWritesNothingAndSaysNothing)
{
    TfrmBaixaManual frm(Principal());
    Mostrar(frm);
    {
        ScriptedBoxes boxes;
        Movimento(frm, "5", "0", "S");
        Digita(frm.edBaixa, "2", false);
        frm.edTpMov->clear();
        Digita(frm.edTpMov, "");
    }
    EXPECT_TRUE(frm.pnlDados->isEnabled());
    EXPECT_EQ(Q(frm.edEstAtual->text()), Q(QString("5,0000")));
    EXPECT_EQ(Conta("MOV_AVULSA_PROD"), 0);
    EXPECT_EQ(Q(Estoque("5")), Q(QString("5.00")));
}

// A type other than S or E: the message on leaving the field and on Enter; nothing written.
TEST_F(BaixaManual, WrongTypeOnLeavingAndOnEnter)
{
    TfrmBaixaManual frm(Principal());
    Mostrar(frm);
    Clica(frm.btNovo);
    Digita(frm.edCodProd, "5");
    Digita(frm.edBaixa, "2", false);
    {
        ScriptedBoxes boxes;
        boxes.Expect("Deve ser Informado para este Campo S ou E", ApplicationTitle());
        Digita(frm.edTpMov, "X", false);
        frm.edBaixa->setFocus(Qt::MouseFocusReason);
    }
    EXPECT_EQ(Foco(), frm.edTpMov);
    {
        ScriptedBoxes boxes;
        boxes.Expect("Deve ser Informado para este Campo S ou E", ApplicationTitle());
        Tecla(Qt::Key_Return);
    }
    EXPECT_EQ(Foco(), frm.edTpMov);
    EXPECT_EQ(Conta("MOV_AVULSA_PROD"), 0);
}

// Another station moves the stock after the lookup: the save moves it from there.
TEST_F(BaixaManual, StockChangedMeanwhileIsKept)
{
    TfrmBaixaManual frm(Principal());
    Mostrar(frm);
    Clica(frm.btNovo);
    Digita(frm.edCodProd, "5");
    {
        TZConnection outra;
        outra.HostName = "LOCALHOST";
        outra.Database = RegistersTestSupport::Banco().path;
        TZQuery q(&outra);
        q.SQL.Add("update ITENS set ESTOQUE = 10 where CODIG = '" + CodigoProduto("5") + "'");
        q.ExecSQL();
    }
    ScriptedBoxes boxes;
    Digita(frm.edBaixa, "2", false);
    Digita(frm.edTpMov, "S");
    EXPECT_EQ(Q(Estoque("5")), Q(QString("8.00")));
}

// An unknown code; a code no lookup found is refused by the save too.
TEST_F(BaixaManual, UnknownProduct)
{
    TfrmBaixaManual frm(Principal());
    Mostrar(frm);
    Clica(frm.btNovo);
    {
        ScriptedBoxes boxes;
        boxes.Expect("Produto Não Cadastrado!", ApplicationTitle());
        Digita(frm.edCodProd, "99");
    }
    EXPECT_EQ(Foco(), frm.edCodProd);
    {
        ScriptedBoxes boxes;
        boxes.Expect("Produto Não Cadastrado!", ApplicationTitle());
        Digita(frm.edBaixa, "2", false);
        Digita(frm.edTpMov, "E");
    }
    EXPECT_EQ(Conta("MOV_AVULSA_PROD"), 0);
}

// Several products by description: the pick list 72 high; the choice copies the product.
TEST_F(BaixaManual, PickListByDescription)
{
    TfrmBaixaManual frm(Principal());
    Mostrar(frm);
    Clica(frm.btNovo);
    Digita(frm.edNomeProd, "CAFE");
    ASSERT_TRUE(frm.dbListaProduto->Visivel());
    EXPECT_EQ(frm.dbListaProduto->Grade()->height(), 72);
    Tecla(Qt::Key_Down);
    Tecla(Qt::Key_Return);
    EXPECT_FALSE(frm.dbListaProduto->Visivel());
    EXPECT_EQ(Foco(), frm.edNomeProd);
    EXPECT_EQ(Q(frm.edCodProd->text()), Q(CodigoProduto("5")));
    EXPECT_EQ(Q(frm.edFornecedor->text()), Q(QString("00003 - ACME")));
    EXPECT_EQ(Q(frm.edEstAtual->text()), Q(QString("5,0000")));
    Screenshot(frm, "baixa_manual.png");
}
