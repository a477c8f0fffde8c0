#include "registers/frm_entrada.h"
#include "registers/goods_receipt_rules.h"
#include "registers/goods_receipt_test_support.h"

#include "platform/ui/edit_mask.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/input_block.h"

#include <QLabel>
#include <QTreeWidget>

namespace {

const QString kCod1 = QString(12, u' ') + "1";
const QString kCod2 = QString(12, u' ') + "2";

class Entrada : public EntradaTest {
protected:
    void SetUp() override
    {
        EntradaTest::SetUp();
        Exec("insert into ARQFOR (CODIGO, COMERC, CGC) values ('00003', 'ACME', '11')");
    }
    // A typed receipt header: number, supplier 3 (Enter looks it up), emission date.
    static void Digitado(TfrmEntrada &f, const char *numero)
    {
        Digita(f.edNumDoc, numero, false);
        Digita(f.edCodFor, "3");
        Digita(f.edDataEmissao, "25092018", false);
    }
    // A typed line: the product by its code, quantity, unit value, Enter on the total.
    static void Linha(TfrmEntrada &f, const char *codigo, const char *quant, const char *unit)
    {
        Digita(f.edCodProd, codigo);
        Digita(f.edQtde, quant, false);
        Digita(f.edVlrUnit, unit, false);
        Digita(f.edVlrTot, "");
    }
    // The typed totals panel: the edits given (by label), the others as the record has them.
    static void Totais(TfrmEntrada &f, const std::vector<std::pair<int, const char *>> &valores)
    {
        Clica(f.btInfTotaisNF);
        for (const auto &[i, v] : valores)
            Digita(f.edTotaisNF[size_t(i)], v, false);
        Clica(f.btConfirmar);
        EXPECT_FALSE(f.pnlTotaisNF->isVisible());
    }
    // Loads the stored receipt in consult mode.
    static void Carrega(TfrmEntrada &f, const char *numero)
    {
        Clica(f.btConsultar);
        Digita(f.edNumDoc, numero, false);
        Digita(f.edCodFor, "3");
    }
};

} // namespace

// The sample NF-e: its header, a new supplier, one line per item and a
// product created with the entry codes.
TEST_F(Entrada, ImportOfTheSampleXml)
{
    TfrmEntrada frm(PrincipalEntrada());
    Mostrar(frm);
    Clica(frm.btNovo);
    bool bloqueada = false;
    leitura = [&](const QString &f) {
        bloqueada = TInputBlock::Active();
        LeModelo(f);
    };
    {
        ScriptedBoxes boxes;
        boxes.ExpectOpenFile("Importar XML", Amostra());
        Clica(frm.btImpXML);
    }
    EXPECT_TRUE(bloqueada);
    EXPECT_FALSE(TInputBlock::Active());
    EXPECT_EQ(Q(frm.edNumDoc->text()), Q(QString("26")));
    EXPECT_EQ(Q(frm.edCodFor->text()), Q(QString("00001")));
    EXPECT_EQ(Q(frm.edNomeFor->text()), Q(QString("UMA RAZAO SOCIAL DE TESTE QUALQUER")));
    EXPECT_EQ(Q(MaskedText(frm.edDataEmissao)), Q(QString("25/09/2018")));
    EXPECT_EQ(Q(frm.edChaveNFe->text()), Q(QString("43180906929383000163550010000000261000010301")));
    EXPECT_EQ(Q(frm.edMod->text()), Q(QString("55")));
    EXPECT_EQ(Q(frm.edSerie->text()), Q(QString("001")));
    EXPECT_TRUE(frm.pnlImpXML->isVisible());
    ASSERT_EQ(frm.cdsItens.RecordCount(), 1);
    frm.cdsItens.First();
    EXPECT_EQ(Q(frm.cdsItens.FieldByName("CODPROD").AsString()), Q(kCod1));
    EXPECT_EQ(Q(frm.cdsItens.FieldByName("CFOP").AsString()), Q(QString("2102")));
    EXPECT_EQ(frm.cdsItens.FieldByName("QUANT").AsFloat(), 10.0);
    EXPECT_EQ(Q(frm.cdsItens.FieldByName("FORNECEDOR").AsString()),
              Q(QString("00001 - UMA RAZAO SOCIAL DE TESTE QUALQUER")));
    EXPECT_EQ(Q(frm.lbVlrProd->text()), Q(QString("500,00")));
    EXPECT_EQ(Q(frm.edTotNF->text()), Q(QString("500,00")));
    EXPECT_EQ(Q(Linhas("select CODIG, DESCR, UNITA, VENDA, COEFI, CLFISCAL, CFOP, CEST, CST, CSTS, CSTPIS, CSTCOFINS, "
                       "FORNECEDOR from ITENS")),
              Q(QStringList{kCod1 + "|UM PRODUTO TESTE QUALQUER|UN|0|1|64011000|5405|1234567|000|102|99|99|"
                                    "00001 - UMA RAZAO SOCIAL DE TESTE QUALQUER"}));
    EXPECT_EQ(TMemIniFile(Ini()).ReadInteger("SEQ_PROD", "SEQ_PROD", 0), 1);
    Clica(frm.btFecharNFeImp);
    Screenshot(frm, "entrada_importada.png");
}

// Entry CFOPs by the table; one product per description and supplier text;
// codes skip those in use and the counter advances per product created.
TEST_F(Entrada, ImportCreatesOneProductPerDescriptionAndSupplier)
{
    EscreveIni("[SEQ_PROD]\r\nSEQ_PROD=100\r\n");
    Exec("insert into ITENS (CODIG, DESCR, FORNECEDOR) values ('          101', 'OUTRO', '00003 - ACME')");
    Exec("insert into ITENS (CODIG, DESCR, FORNECEDOR) values ('           90', 'SUCO', '00009 - OUTRA')");
    leitura = [this](const QString &) {
        Cabecalho("77", "00003");
        Itens({{"AGUA", "6403"}, {"SUCO", "5405"}, {"AGUA", "6403", "2", "10", "20"}, {"BISCOITO", "5102"},
               {"PAO", "6102"}});
    };
    TfrmEntrada frm(PrincipalEntrada());
    Mostrar(frm);
    Clica(frm.btNovo);
    ScriptedBoxes boxes;
    boxes.ExpectOpenFile("Importar XML", "/compras/77.xml");
    Clica(frm.btImpXML);
    QStringList linhas;
    for (frm.cdsItens.First(); !frm.cdsItens.Eof(); frm.cdsItens.Next())
        linhas << frm.cdsItens.FieldByName("CODPROD").AsString().trimmed() + " " +
                      frm.cdsItens.FieldByName("CFOP").AsString();
    EXPECT_EQ(Q(linhas), Q(QStringList{"102 2403", "103 1403", "102 2403", "104 1102", "105 2102"}));
    EXPECT_EQ(Q(Linhas("select trim(CODIG), DESCR, CFOP, CST, CSTS from ITENS where FORNECEDOR = '00003 - ACME' "
                       "and CODIG > '          101' order by CODIG")),
              Q(QStringList{"102|AGUA|5405|060|500", "103|SUCO|5405|060|500", "104|BISCOITO|5405|000|102",
                            "105|PAO|5405|000|102"}));
    EXPECT_EQ(TMemIniFile(Ini()).ReadInteger("SEQ_PROD", "SEQ_PROD", 0), 105);
    EXPECT_EQ(Q(frm.lbVlrProd->text()), Q(QString("60,00")));
}

TEST_F(Entrada, ImportRefusalsAndFailures)
{
    // A number, a supplier or a line already there: no file dialog.
    for (int caso = 0; caso < 3; ++caso) {
        Exec("insert into ITENS (CODIG, DESCR) values ('" + kCod1 + "', 'ARROZ')");
        TfrmEntrada frm(PrincipalEntrada());
        Mostrar(frm);
        Clica(frm.btNovo);
        if (caso == 0)
            Digita(frm.edNumDoc, "5", false);
        else if (caso == 1)
            Digita(frm.edCodFor, "3");
        else
            Linha(frm, "1", "1", "2");
        ScriptedBoxes boxes;
        boxes.Expect("Numero NF e Fonecedor não pode ser informado!", ApplicationTitle());
        Clica(frm.btImpXML);
        Exec("delete from ITENS");
    }
    // Already received: cleared, nothing written but the new supplier.
    Exec("insert into COMPRAS_CAP (DATA, HORA, DOCUMENTO, FORNEC) values (current_date, current_time, '26', '00001')");
    {
        TfrmEntrada frm(PrincipalEntrada());
        Mostrar(frm);
        Clica(frm.btNovo);
        ScriptedBoxes boxes;
        boxes.ExpectOpenFile("Importar XML", Amostra());
        boxes.Expect("NOTA JA LANÇADA NO SISTEMA", ApplicationTitle());
        Clica(frm.btImpXML);
        EXPECT_TRUE(frm.edNumDoc->text().isEmpty());
        EXPECT_FALSE(frm.pnlImpXML->isVisible());
        EXPECT_FALSE(frm.pnlDados->isEnabled());
        EXPECT_FALSE(TInputBlock::Active());
    }
    EXPECT_EQ(Conta("COMPRAS_CAP"), 1);
    EXPECT_EQ(Conta("COMPRAS_ITENS"), 0);
    EXPECT_EQ(Conta("ITENS"), 0);
    EXPECT_EQ(Conta("ARQFOR", "CGC = '06929383000163'"), 1);
    // An unreadable number on the second item: the first line and its product stay, input released.
    leitura = [this](const QString &) {
        Cabecalho("88", "00003");
        Itens({{"FEIJAO", "5102"}, {"MILHO", "5102", "abc"}});
    };
    TfrmEntrada frm(PrincipalEntrada());
    Mostrar(frm);
    Clica(frm.btNovo);
    ScriptedBoxes boxes;
    boxes.ExpectOpenFile("Importar XML", "/compras/88.xml");
    boxes.Expect("'abc' is not a valid floating point value", ApplicationTitle());
    Clica(frm.btImpXML);
    EXPECT_FALSE(TInputBlock::Active());
    EXPECT_EQ(frm.cdsItens.RecordCount(), 1);
    EXPECT_EQ(Q(frm.lbVlrProd->text()), Q(QString("10,00")));
    EXPECT_EQ(Q(Linhas("select DESCR from ITENS")), Q(QStringList{"FEIJAO"}));
}

// A difference asks its question in the table's order: Yes opens the
// adjustment panel and writes nothing, No goes on.
TEST_F(Entrada, ChecksAskInOrderAndYesOpensTheAdjustment)
{
    Exec("insert into ITENS (CODIG, DESCR) values ('" + kCod1 + "', 'ARROZ')");
    TfrmEntrada frm(PrincipalEntrada());
    Mostrar(frm);
    Clica(frm.btNovo);
    Digitado(frm, "10");
    Linha(frm, "1", "5", "10");
    EXPECT_EQ(Q(frm.lbVlrTotal->text()), Q(QString("50,00")));
    Totais(frm, {{0, "51"}, {1, "50"}, {13, "2"}});   // T. PROD and V. OUTROS differ
    {
        ScriptedBoxes boxes;
        boxes.Expect("DIFRENÇA NO TOTAL DO PRODUTO!\rDESEJA CONTINUAR?", "Atenção", mrNo);
        boxes.Expect("DIFRENÇA EM OUTROS!\rDESEJA CONTINUAR?", "Atenção", mrYes);
        Clica(frm.btGravar);
    }
    EXPECT_TRUE(frm.pnlAjustImpostos->isVisible());
    Screenshot(frm, "entrada_ajuste.png");
    EXPECT_EQ(Conta("COMPRAS_CAP"), 0);
    Clica(frm.btFecharAjust);
    EXPECT_FALSE(frm.pnlAjustImpostos->isVisible());
    {
        ScriptedBoxes boxes;
        boxes.Expect("DIFRENÇA NO TOTAL DO PRODUTO!\rDESEJA CONTINUAR?", "Atenção", mrNo);
        boxes.Expect("DIFRENÇA EM OUTROS!\rDESEJA CONTINUAR?", "Atenção", mrNo);
        Clica(frm.btGravar);
    }
    EXPECT_EQ(Q(Linhas("select DOCUMENTO, FORNEC, DATA_EMISSAO, TOTAL, TOTAL_PROD, INFO_TOTPROD, INFO_VOUTROS "
                       "from COMPRAS_CAP")),
              Q(QStringList{"10|00003|2018-09-25|50|50|51|2"}));
}

// Stock as isql-fb reads it: a second save of the same lines changes
// nothing, another connection's change is kept, a removed line and a
// deletion take their quantities back.
TEST_F(Entrada, StockFollowsTheStoredLines)
{
    Exec("insert into ITENS (CODIG, DESCR, ESTOQUE) values ('" + kCod1 + "', 'ARROZ', 10)");
    Exec("insert into ITENS (CODIG, DESCR) values ('" + kCod2 + "', 'FEIJAO')");
    TfrmEntrada frm(PrincipalEntrada());
    Mostrar(frm);
    Clica(frm.btNovo);
    Digitado(frm, "123");
    Linha(frm, "1", "5", "10");
    Linha(frm, "2", "3", "20");
    Totais(frm, {{0, "110"}, {1, "110"}});
    {
        ScriptedBoxes boxes;   // equal totals ask nothing
        Clica(frm.btGravar);
    }
    EXPECT_FALSE(frm.pnlDados->isEnabled());
    EXPECT_EQ(Q(Estoque(kCod1)), Q(QString("15.000")));
    EXPECT_EQ(Q(Estoque(kCod2)), Q(QString("3.000")));
    EXPECT_EQ(Conta("COMPRAS_ITENS"), 2);

    ExecIsql("update ITENS set ESTOQUE = ESTOQUE + 100 where CODIG = '" + kCod1 + "'");
    Carrega(frm, "123");
    ASSERT_EQ(frm.cdsItens.RecordCount(), 2);
    EXPECT_EQ(Q(frm.edTotProd->text()), Q(QString("110,00")));
    EXPECT_EQ(Q(MaskedText(frm.edDataEmissao)), Q(QString("25/09/2018")));
    {
        ScriptedBoxes boxes;
        Clica(frm.btGravar);
    }
    EXPECT_EQ(Q(Estoque(kCod1)), Q(QString("115.000")));
    EXPECT_EQ(Q(Estoque(kCod2)), Q(QString("3.000")));
    EXPECT_EQ(Conta("COMPRAS_CAP"), 1);

    Carrega(frm, "123");
    {
        const QRect celula = frm.dbgItens->visualRect(frm.dbgItens->model()->index(1, 0));
        QTest::mouseClick(frm.dbgItens->viewport(), Qt::LeftButton, {}, celula.center());
        ScriptedBoxes boxes;
        boxes.Expect("Deseja Realmente excluir Produto?", "Atenção", mrYes);
        QTest::mouseDClick(frm.dbgItens->viewport(), Qt::LeftButton, {}, celula.center());
    }
    EXPECT_EQ(frm.cdsItens.RecordCount(), 1);
    EXPECT_EQ(Q(frm.lbVlrProd->text()), Q(QString("50,00")));
    {
        ScriptedBoxes boxes;
        boxes.Expect("DIFRENÇA NO TOTAL DO PRODUTO!\rDESEJA CONTINUAR?", "Atenção", mrNo);
        boxes.Expect("DIFRENÇA NO TOTAL DA NOTA!\rDESEJA CONTINUAR?", "Atenção", mrNo);
        Clica(frm.btGravar);
    }
    EXPECT_EQ(Q(Estoque(kCod1)), Q(QString("115.000")));
    EXPECT_EQ(Q(Estoque(kCod2)), Q(QString("0.000")));

    Carrega(frm, "123");
    const QString pergunta = fPerguntaExclusaoEntrada("123", frm.edCodFor->text(), frm.edNomeFor->text());
    EXPECT_TRUE(pergunta.startsWith("CONFIRMA A EXCLUSÃO DA ENTRADA 123 DO FORNECEDOR " + frm.edCodFor->text() + " - "))
        << Q(pergunta);
    {
        ScriptedBoxes boxes;   // answered No: nothing deleted, the receipt on view
        boxes.Expect(pergunta, "Atenção", mrNo);
        Clica(frm.btExcluir);
    }
    EXPECT_EQ(Conta("COMPRAS_CAP"), 1);
    EXPECT_EQ(Q(Estoque(kCod1)), Q(QString("115.000")));
    EXPECT_EQ(frm.cdsItens.RecordCount(), 1);
    {
        ScriptedBoxes boxes;
        boxes.Expect(pergunta, "Atenção", mrYes);
        Clica(frm.btExcluir);
    }
    EXPECT_EQ(Q(Estoque(kCod1)), Q(QString("110.000")));
    EXPECT_EQ(Q(Estoque(kCod2)), Q(QString("0.000")));
    EXPECT_EQ(Conta("COMPRAS_CAP"), 0);
    EXPECT_EQ(Conta("COMPRAS_ITENS"), 0);

    {
        ScriptedBoxes boxes;
        boxes.Expect("Entrada não Encontrada!", ApplicationTitle());
        Carrega(frm, "123");
    }
    // "TOTAL DA COMPRA" 0,00: nothing happens.
    Clica(frm.btNovo);
    Digitado(frm, "124");
    Totais(frm, {});
    {
        ScriptedBoxes boxes;
        Clica(frm.btGravar);
    }
    EXPECT_EQ(Conta("COMPRAS_CAP"), 0);
    EXPECT_TRUE(frm.pnlDados->isEnabled());
}

// A rate of 100 or more, which its column cannot hold (the driver would store
// it wrapped), fails the whole save after the first line was written: no
// header, no line, no stock moved; the window keeps its lines and mode.
TEST_F(Entrada, AFailedSaveWritesNothing)
{
    Exec("insert into ITENS (CODIG, DESCR, ESTOQUE) values ('" + kCod1 + "', 'ARROZ', 10)");
    Exec("insert into ITENS (CODIG, DESCR, ESTOQUE) values ('" + kCod2 + "', 'FEIJAO', 4)");
    TfrmEntrada frm(PrincipalEntrada());
    Mostrar(frm);
    Clica(frm.btNovo);
    Digitado(frm, "500");
    Linha(frm, "1", "5", "10");
    Linha(frm, "2", "1", "10");
    frm.cdsItens.Last();   // as the adjustment grid edits it
    frm.cdsItens.Edit();
    frm.cdsItens.FieldByName("pICMS").SetAsString("400");
    frm.cdsItens.Post();
    Totais(frm, {{0, "60"}, {1, "60"}});
    TBoxScript boxes;
    Clica(frm.btGravar);
    ASSERT_EQ(boxes.Log().size(), 1);
    EXPECT_TRUE(boxes.Log()[0].contains("Item 2: ALIQICMS = 400")) << boxes.Log()[0].toStdString();
    EXPECT_EQ(frm.cdsItens.RecordCount(), 2);
    EXPECT_TRUE(frm.pnlDados->isEnabled());
    EXPECT_EQ(Q(frm.tipoReg), Q(QString("NOVO")));
    EXPECT_EQ(Conta("COMPRAS_CAP"), 0);
    EXPECT_EQ(Conta("COMPRAS_ITENS"), 0);
    EXPECT_EQ(Q(Estoque(kCod1)), Q(QString("10.000")));
    EXPECT_EQ(Q(Estoque(kCod2)), Q(QString("4.000")));
}

// Lookups and their refusals, a line's total from its rounded amounts, and
// the typed-totals panel refusing an amount that does not convert.
TEST_F(Entrada, LookupsLineTotalsAndTheTotalsPanel)
{
    Exec("insert into ITENS (CODIG, DESCR, FORNECEDOR) values ('" + kCod1 + "', 'CAFE TORRADO', '00003 - ACME')");
    Exec("insert into ITENS (CODIG, DESCR) values ('" + kCod2 + "', 'CAFE SOLUVEL')");
    Exec("insert into COMPRAS_CAP (DATA, HORA, DOCUMENTO, FORNEC) values (current_date, current_time, '55', '00003')");
    TfrmEntrada frm(PrincipalEntrada());
    Mostrar(frm);
    Clica(frm.btNovo);
    {
        ScriptedBoxes boxes;
        boxes.Expect("Fornecedor Não Cadastrado!", ApplicationTitle());
        Digita(frm.edCodFor, "9");
        EXPECT_EQ(Foco(), frm.edCodFor);
    }
    {
        ScriptedBoxes boxes;
        boxes.Expect("Documento ja Lançado para este Fornecedor!", ApplicationTitle());
        Digita(frm.edNumDoc, "55", false);
        Digita(frm.edCodFor, "3");   // Enter looks it up and leaves the field
        EXPECT_TRUE(frm.edNumDoc->text().isEmpty());
        EXPECT_EQ(Foco(), frm.edNumDoc);
    }
    EXPECT_EQ(Q(frm.edNomeFor->text()), Q(QString("ACME")));
    {
        ScriptedBoxes boxes;
        boxes.Expect("Produto Não Cadastrado!", ApplicationTitle());
        Digita(frm.edCodProd, "99");
        EXPECT_EQ(Foco(), frm.edCodProd);
    }
    Digita(frm.edNomeProd, "CAFE");
    ASSERT_TRUE(frm.dbListaProduto->Visivel());
    Tecla(Qt::Key_Down);
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Q(frm.edCodProd->text()), Q(kCod1));
    EXPECT_EQ(Q(frm.edFornecedor->text()), Q(QString("00003 - ACME")));
    Digita(frm.edQtde, "2,555", false);
    Digita(frm.edVlrUnit, "1,005", false);
    Digita(frm.edVlrTot, "", false);
    EXPECT_EQ(Q(frm.edQtde->text()), Q(QString("2,56")));
    EXPECT_EQ(Q(frm.edVlrTot->text()), Q(QString("2,59")));

    Clica(frm.btInfTotaisNF);
    EXPECT_EQ(Q(frm.edTotProd->text()), Q(QString("0,00")));
    EXPECT_EQ(Foco(), frm.edTotProd);
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Foco(), frm.btConfirmar);
    frm.edTotNF->setText("1,2,3");
    {
        ScriptedBoxes boxes;
        boxes.Expect("O valor \"1,2,3\" do campo T. NF. não é um número válido.", ApplicationTitle());
        Clica(frm.btConfirmar);
    }
    EXPECT_TRUE(frm.pnlTotaisNF->isVisible());
    Clica(frm.btRecarregar);
    EXPECT_EQ(Q(frm.edTotNF->text()), Q(QString("0,00")));
    Clica(frm.btFechar);
    EXPECT_FALSE(frm.pnlTotaisNF->isVisible());
    EXPECT_EQ(Foco(), frm.edCodProd);
}

// Leaving the supplier code by Tab pads and looks it up as Enter does: a
// stored receipt is found by "CONSULTAR" either way (it was not found, and
// the window cleared), and a new one gets the supplier's code and name. The
// window closed with the totals panel open (the focus held in it) follows
// the focus no more as its controls go.
TEST_F(Entrada, TabOnTheSupplierCodeLooksItUpAsEnterDoes)
{
    Exec("insert into COMPRAS_CAP (DATA, HORA, DOCUMENTO, FORNEC, SERIE_NF, DATA_EMISSAO) "
         "values (current_date, current_time, '77', '00003', '4', '2018-09-25')");
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(tecla);
        TfrmEntrada frm(PrincipalEntrada());
        Mostrar(frm);
        Clica(frm.btConsultar);
        Digita(frm.edNumDoc, "77", false);
        {
            ScriptedBoxes boxes;   // no "Entrada não Encontrada!"
            Digita(frm.edCodFor, "3", false);
            Tecla(tecla);
        }
        EXPECT_EQ(Q(frm.edCodFor->text()), Q(QString("00003")));
        EXPECT_EQ(Q(frm.edNomeFor->text()), Q(QString("ACME")));
        EXPECT_EQ(Q(frm.edSerie->text()), Q(QString("4")));
        EXPECT_EQ(Q(MaskedText(frm.edDataEmissao)), Q(QString("25/09/2018")));
        EXPECT_TRUE(frm.edCodProd->isEnabled());

        Clica(frm.btLimpaCampos);
        Clica(frm.btNovo);
        Digita(frm.edNumDoc, "78", false);
        {
            ScriptedBoxes boxes;
            Digita(frm.edCodFor, "3", false);
            Tecla(tecla);
        }
        EXPECT_EQ(Q(frm.edCodFor->text()), Q(QString("00003")));
        EXPECT_EQ(Q(frm.edNomeFor->text()), Q(QString("ACME")));
        Clica(frm.btInfTotaisNF);
        EXPECT_EQ(Foco(), frm.edTotProd);
    }
}

// Quantities typed in the Brazilian form store the same rows under every
// locale (ctest runs the window tests under C.UTF-8, en_US.UTF-8 and
// pt_BR.UTF-8): the field takes digits and the comma, so the thousands dot
// typed is dropped; a text that is no number is refused naming the field.
TEST_F(Entrada, TypedQuantitiesStoreTheSameRowsUnderEveryLocale)
{
    const struct {
        const char *codigo, *typed, *shown;
    } cases[] = {{"1", "2", "2,00"}, {"2", "2,5", "2,50"}, {"3", "1.234,5", "1234,50"}, {"4", "0,80", "0,80"}};
    for (const auto &c : cases)
        Exec("insert into ITENS (CODIG, DESCR, ESTOQUE) values ('" + QString(12, u' ') + c.codigo + "', 'P" +
             c.codigo + "', 0)");
    TfrmEntrada frm(PrincipalEntrada());
    Mostrar(frm);
    Clica(frm.btNovo);
    Digitado(frm, "321");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Digita(frm.edCodProd, c.codigo);
        Digita(frm.edQtde, c.typed, false);
        Digita(frm.edVlrUnit, "10", false);
        EXPECT_EQ(Q(frm.edQtde->text()), Q(QString::fromLatin1(c.shown)));
        Digita(frm.edVlrTot, "");
    }
    // The grid shows the lines' figures with their decimals.
    QStringList linhas;
    for (int r = 0; r < frm.dbgItens->model()->rowCount(); ++r) {
        QStringList celulas;
        for (int c = 4; c <= 6; ++c)
            celulas << frm.dbgItens->model()->index(r, c).data().toString();
        linhas << celulas.join(u'|');
    }
    EXPECT_EQ(Q(linhas), Q(QStringList({"2,00|10,00|20,00", "2,50|10,00|25,00", "1234,50|10,00|12345,00",
                                        "0,80|10,00|8,00"})));
    Digita(frm.edCodProd, "1");
    frm.edQtde->setText("1,2,3");
    {
        ScriptedBoxes boxes;
        boxes.Expect("O valor \"1,2,3\" do campo QUANT. não é um número válido.", ApplicationTitle());
        frm.edQtde->setFocus();
        Tecla(Qt::Key_Tab);
    }
    frm.edQtde->clear();
    Totais(frm, {{0, "12398"}, {1, "12398"}});
    {
        ScriptedBoxes boxes;
        Clica(frm.btGravar);
    }
    Con().Disconnect();
    QString out = RunIsql(RegistersTestSupport::Banco().path,
                          "SET LIST ON;\nselect trim(i.COD_PROD) as P, cast(i.QUANT as numeric(12,4)) as Q, "
                          "cast(i.V_UNIT as numeric(12,4)) as U, cast(i.V_TOTAL as numeric(12,2)) as T, "
                          "cast(e.ESTOQUE as numeric(12,3)) as E from COMPRAS_ITENS i "
                          "join ITENS e on e.CODIG = i.COD_PROD order by 1;\n");
    out.replace(QRegularExpression(QStringLiteral("[ \t]+")), QStringLiteral(" "));
    EXPECT_EQ(Q(out), Q(QString("\nP 1\nQ 2.0000\nU 10.0000\nT 20.00\nE 2.000\n"
                                "\nP 2\nQ 2.5000\nU 10.0000\nT 25.00\nE 2.500\n"
                                "\nP 3\nQ 1234.5000\nU 10.0000\nT 12345.00\nE 1234.500\n"
                                "\nP 4\nQ 0.8000\nU 10.0000\nT 8.00\nE 0.800\n\n\n")));
}
