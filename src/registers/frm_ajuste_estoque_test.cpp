#include "registers/frm_ajuste_estoque.h"
#include "registers/stock_test_support.h"

#include "platform/ui/grid/db_grid.h"
#include "platform/ui/text_fit_test_support.h"

namespace {

class AjusteEstoque : public EstoqueTest {
protected:
    // The stock recomputation's stand-in: counts and manual movements of every product.
    void Reprocessa()
    {
        ++reprocessamentos;
        Exec("update ITENS i set ESTOQUE = "
             "coalesce((select sum(a.QUANT_AJUST) from AJUSTE_EST a where a.COD_PROD = i.CODIG), 0) + "
             "coalesce((select sum(iif(m.TP_MOV = 'E', m.QUANT, -m.QUANT)) from MOV_AVULSA_PROD m "
             "where m.COD_PROD = i.CODIG), 0)");
    }
    TPrincipalCadastro PrincipalAjuste()
    {
        TPrincipalCadastro p = Principal();
        p.REPROCESSAMENTO1Click = [this] { Reprocessa(); };
        return p;
    }
    // A line: the product by its code, the count, Enter and Yes.
    static void Linha(TfrmAjusteEstoque &f, const char *codigo, const char *quant)
    {
        Digita(f.edCodProd, codigo);
        ScriptedBoxes boxes;
        boxes.Expect("Ajustar Estoque do Produto ?", "Atenção", mrYes);
        Digita(f.edAjuste, quant);
    }
    static void Grava(TfrmAjusteEstoque &f, TModalResult reprocessar)
    {
        ScriptedBoxes boxes;
        boxes.Expect("Deseja Reprocessar Produto Prmeiro?", "Atenção", reprocessar);
        Clica(f.btGravar);
    }
    QStringList Ajustes()
    {
        return Isql("select CODIGO_AJUS || '|' || trim(COD_PROD) || '|' || cast(QUANT as numeric(8,2)) || '|' || "
                    "cast(QUANT_AJUST as numeric(8,2)) || '|' || FORNECEDOR || '|' || (DATA - current_date) as R "
                    "from AJUSTE_EST order by CODIGO_AJUS, QUANT_AJUST desc");
    }
    int reprocessamentos = 0;
};

} // namespace

// Count numbers per save, differences to the stock at the moment of writing
// (a product listed twice against its first count), Enter without a product.
TEST_F(AjusteEstoque, CountsLogTheirDifferences)
{
    Produto("1", "ARROZ", 5);
    Produto("2", "FEIJAO", 3);
    Produto("3", "MILHO", 4, "00007 - OUTRO");
    TfrmAjusteEstoque frm(PrincipalAjuste());
    Mostrar(frm);
    Clica(frm.btNovo);
    {
        ScriptedBoxes nada;
        Digita(frm.edAjuste, "9");   // no product looked up: nothing added, nothing asked
    }
    EXPECT_EQ(frm.cdsItens.RecordCount(), 0);
    Linha(frm, "1", "5");
    Linha(frm, "2", "1");
    Linha(frm, "3", "7,5");
    EXPECT_EQ(frm.cdsItens.RecordCount(), 3);
    EXPECT_EQ(Foco(), frm.edCodProd);
    EXPECT_TRUE(frm.edEstAtual->text().isEmpty());
    Grava(frm, mrNo);
    EXPECT_FALSE(frm.pnlDados->isEnabled());
    EXPECT_FALSE(frm.cdsItens.Active());

    Clica(frm.btNovo);
    Linha(frm, "1", "8");
    Linha(frm, "1", "6");
    Grava(frm, mrNo);
    EXPECT_EQ(reprocessamentos, 0);
    EXPECT_EQ(Q(Ajustes()), Q(QStringList{
                                "R 1|3|7.50|3.50|00007 - OUTRO|0",
                                "R 1|1|5.00|0.00|00003 - ACME|0",
                                "R 1|2|1.00|-2.00|00003 - ACME|0",
                                "R 2|1|8.00|3.00|00003 - ACME|0",
                                "R 2|1|6.00|-2.00|00003 - ACME|0",
                            }));
    EXPECT_EQ(Q(Estoque("1")), Q(QString("6.00")));
    EXPECT_EQ(Q(Estoque("2")), Q(QString("1.00")));
    EXPECT_EQ(Q(Estoque("3")), Q(QString("7.50")));
}

// Recomputed first, the differences bring a later recomputation to the counted quantities.
TEST_F(AjusteEstoque, RecomputationFirstThenCount)
{
    Produto("1", "ARROZ", 9);   // a stock the logs do not explain
    Exec("insert into MOV_AVULSA_PROD (DATA, COD_PROD, TP_MOV, QUANT) values (current_date, '" + CodigoProduto("1") +
         "', 'E', 2)");
    TfrmAjusteEstoque frm(PrincipalAjuste());
    Mostrar(frm);
    Clica(frm.btNovo);
    Linha(frm, "1", "5");
    Grava(frm, mrYes);
    EXPECT_EQ(reprocessamentos, 1);
    Reprocessa();
    EXPECT_EQ(Q(Estoque("1")), Q(QString("5.00")));
}

// An unknown code; removing a line by a double click on the list.
TEST_F(AjusteEstoque, UnknownProductAndRemovedLine)
{
    Produto("1", "ARROZ", 5);
    TfrmAjusteEstoque frm(PrincipalAjuste());
    Mostrar(frm);
    Clica(frm.btNovo);
    {
        ScriptedBoxes boxes;
        boxes.Expect("Produto Não Cadastrado!", ApplicationTitle());
        Digita(frm.edCodProd, "77");
    }
    EXPECT_EQ(Foco(), frm.edCodProd);
    Linha(frm, "1", "5");
    {
        ScriptedBoxes boxes;
        boxes.Expect("Deseja Realmente excluir Produto?", "Atenção", mrYes);
        frm.dbgItensDblClick();
    }
    EXPECT_EQ(frm.cdsItens.RecordCount(), 0);
    {
        ScriptedBoxes nada;
        Clica(frm.btGravar);   // an empty list: nothing asked
    }
    EXPECT_EQ(Conta("AJUSTE_EST"), 0);
    Screenshot(frm, "ajuste_estoque.png");
}

// A long description and supplier show their starts in the narrow fields,
// and the counted quantity shows with its decimals.
TEST_F(AjusteEstoque, LongTextsShowTheirStartAndCountsTheirDecimals)
{
    const QString descricao = "ARROZ PARBOILIZADO TIPO 1 PACOTE DE CINCO QUILOS MARCA DA CASA SELECIONADO";
    const QString fornecedor = "00009 - DISTRIBUIDORA DE CEREAIS E ALIMENTOS DO VALE DO RIO DOCE LTDA";
    Produto("4", descricao, 5, fornecedor);
    TfrmAjusteEstoque frm(PrincipalAjuste());
    Mostrar(frm);
    Clica(frm.btNovo);
    Linha(frm, "4", "7,5");
    Digita(frm.edCodProd, "4");
    EXPECT_EQ(Q(frm.edNomeProd->text()), Q(descricao));
    // Enter took the focus on to the description, all of it selected, its start in sight.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return frm.edNomeProd->selectedText() == descricao && frm.edNomeProd->cursorPosition() == 0; }, 2000))
        << frm.edNomeProd->cursorPosition();
    EXPECT_EQ(Q(frm.edFornecedor->text()), Q(fornecedor));
    const QModelIndex quant = frm.dbgItens->model()->index(0, 3);
    EXPECT_EQ(Q(quant.data().toString()), Q(QString("7,50")));
    Screenshot(frm, "ajuste_estoque_textos_longos.png");
    const QStringList cortados = TextFit::TextosCortados(frm);
    EXPECT_TRUE(cortados.isEmpty()) << Q(cortados.join(u'\n'));
}
