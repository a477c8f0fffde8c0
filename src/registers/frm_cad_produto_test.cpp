/*
 * Drives the product register window through its own fields and buttons, then checks the outcome
 * in the ITENS table, the ini counter and the message boxes. The fixture adds a temporary dBase
 * folder to the base test's database, which feeds the NCM pick list. Tests that depend on the
 * proposed code write SEQ_PROD to the ini before they build the window. A store then runs from
 * btNovo through the typed fields to btGravar, and a typed amount takes its final form only when
 * focus leaves the field.
 */
#include "registers/frm_cad_produto.h"
#include "registers/register_codes.h"
#include "registers/registers_test_support.h"

#include "fiscal/codes/ibscbs_tables.h"
#include "fiscal/core/ini_file.h"
#include "platform/dbf/dbf_connection.h"
#include "platform/dbf/testing/dbf_test_support.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/text_fit_test_support.h"

namespace {

// Twelve blanks and one digit make the 13-character code as stored. SQL literals need the same
// width, because leading blanks count in a comparison and a bare '7' would not match.
const QString kDozeBrancos(12, u' ');

class ProdutoTest : public RegistersTest {
protected:
    // Adds the dBase connection to the base principal. It hands out a pointer to the fixture's
    // member, so a window built from it must not outlive the test; each test keeps its window as a
    // local.
    TPrincipalCadastro PrincipalProduto()
    {
        TPrincipalCadastro p = Principal();
        p.adConexao = &adConexao;
        return p;
    }
    // The legacy folder with its NCM list, made once per test program and
    // named in upper case; dbview reads the same file.
    static const QString &PastaLegado()
    {
        // The lambda runs on the first call only, so later tests share the folder and its two NCM
        // rows. The pointer is not deleted, so the TempFolder destructor does not run.
        static dbf_test::TempFolder *pasta = [] {
            auto *p = new dbf_test::TempFolder;
            dbf_test::MakeTable(p->path(), "NCM", "db3", "cp1252", "N1 C(8); N3 C(60)",
                                "[('01012100', 'CAVALOS REPRODUTORES'), ('22021000', 'AGUAS MINERAIS')]");
            return p;
        }();
        static const QString caminho = pasta->path();
        return caminho;
    }
    void SetUp() override
    {
        // The base sets up first, then the connection is pointed at the shared folder, before a
        // test body can build a window that reads NCM through it.
        RegistersTest::SetUp();
        adConexao.Folder = PastaLegado();
    }
    dbf::DbfConnection adConexao;

    // Fills a new product's required amounts.
    static void Preenche(TfrmCadProduto &f, const char *descricao)
    {
        // Typing the fields in turn also leaves each one, so the price and the rate get rewritten
        // on the way: "3,5" becomes "3,50".
        Digita(f.edDescProd, descricao, false);
        Digita(f.edPrVenda, "3,5", false);
        Digita(f.edICMS, "18", false);
        Digita(f.edCoefi, "1", false);
        // Filled on purpose: an empty supplier field opens its pick list when it is left, here on
        // the way to btGravar.
        Digita(f.edFornecedor, "00003 - ACME", false);
    }
};


} // namespace

TEST(ProductCodes, PaddedWithBlanksToThirteen)
{
    EXPECT_EQ(Q(CodigoProduto("7")), Q(QString(12, u' ') + "7"));
    EXPECT_EQ(Q(CodigoProduto("1234567890123")), Q(QString("1234567890123")));
    // Counter 100 makes 101 the first candidate. The predicate reports it as taken, so the search
    // goes on to 102 and returns both the number for the counter and its padded text.
    const TCodigoProposto p = ProximoCodigo(
        100, [](const QString &c) { return c == CodigoProduto("101"); },
        [](qint64 n) { return CodigoProduto(QString::number(n)); });
    EXPECT_EQ(p.numero, 102);
    EXPECT_EQ(Q(p.codigo), Q(QString(10, u' ') + "102"));
    struct Caso {
        const char *texto, *mascara, *esperado;
    };
    // The mask sets the decimals and the least number of integer digits: "7" under "00.00" gains a
    // zero on each side of its digits. Empty text stays empty, so an amount not filled in does not
    // turn into zero.
    for (const Caso &c : {Caso{"12,5", "0.00", "12,50"}, Caso{"7", "00.00", "07,00"}, Caso{"1", "0.0000", "1,0000"},
                          Caso{"", "0.00", ""}, Caso{"18,25", "00.00", "18,25"}})
        EXPECT_EQ(Q(NumeroReescrito(c.texto, c.mascara)), Q(QString(c.esperado))) << c.texto;
}

// SEQ_PROD 100 with 101 stored: "NOVO" proposes 102 read-only; the store
// writes the amounts as numbers, the NCM trimmed, and the counter.
TEST_F(ProdutoTest, NewProductTakesTheProposedCodeAndAdvancesTheCounter)
{
    EscreveIni("[SEQ_PROD]\r\nSEQ_PROD=100\r\n");
    // Ten blanks and three digits, the full stored width; a shorter literal would not count as
    // code 101 being taken.
    Exec("insert into ITENS (CODIG, DESCR) values ('          101', 'JA CADASTRADO')");
    TfrmCadProduto frm(PrincipalProduto());
    Mostrar(frm);
    EXPECT_TRUE(frm.edCodProd->isReadOnly());
    Clica(frm.btNovo);
    EXPECT_EQ(Q(frm.edCodProd->text()), Q(QString(10, u' ') + "102"));
    EXPECT_TRUE(frm.edCodProd->isReadOnly());
    // The proposal cannot be typed over: a key sent to the read-only field leaves the code as it
    // was.
    QTest::keyClicks(frm.edCodProd, "9");
    EXPECT_EQ(Q(frm.edCodProd->text()), Q(QString(10, u' ') + "102"));

    Preenche(frm, "AGUA MINERAL 500ML");
    // The decimal sign is the comma, so the dropped full stop turns 12.5 into 125. The next line
    // types the price again and replaces that text.
    Digita(frm.edPrVenda, "12.5", false);   // the full stop is not taken
    EXPECT_EQ(Q(frm.edPrVenda->text()), Q(QString("125")));
    Digita(frm.edPrVenda, "12,5", false);
    Digita(frm.edICMS, "7", false);
    Digita(frm.edCodBarra, "7891234567895", false);   // leaves the price and the rate
    EXPECT_EQ(Q(frm.edPrVenda->text()), Q(QString("12,50")));
    EXPECT_EQ(Q(frm.edICMS->text()), Q(QString("07,00")));
    Digita(frm.edClFiscal, "22021000", false);
    Digita(frm.edCstPis, "99", false);
    Screenshot(frm, "cadastro_produto.png");
    Clica(frm.btGravar);
    EXPECT_EQ(frm.Estado(), TEstadoCadastro::Ocioso);
    // The columns hold numbers, not the text on screen: "12,50" reads back as 12.5 and "07,00" as
    // 7.
    EXPECT_EQ(Q(Linhas("select CODIG, DESCR, VENDA, ICMG, COEFI, CLFISCAL, CSTPIS, FORNECEDOR from ITENS "
                       "where CODIG = '          102'")),
              Q(QStringList{"          102|AGUA MINERAL 500ML|12.5|7|1|22021000|99|00003 - ACME"}));
    EXPECT_EQ(Conta("ITENS"), 2);
    // The counter jumps from 100 to 102, the number really used, so the next proposal does not
    // have to pass over 101 again.
    EXPECT_EQ(TMemIniFile(Ini()).ReadInteger("SEQ_PROD", "SEQ_PROD", 0), 102);
}

// Code 7 reads the row of twelve blanks and "7", its amounts shown with their decimals.
TEST_F(ProdutoTest, SearchByCodeAndDescription)
{
    Exec("insert into ITENS (CODIG, DESCR, VENDA, COEFI, ICMG, CLFISCAL, FORNECEDOR) values ('" + kDozeBrancos +
         "7', 'CAFE TORRADO 500G', 12.5, 1, 7, '09012100', '00003 - ACME')");
    Exec("insert into ITENS (CODIG, DESCR) values ('         1007', 'CAFE SOLUVEL')");
    TfrmCadProduto frm(PrincipalProduto());
    Mostrar(frm);
    Clica(frm.btConsultar);
    EXPECT_FALSE(frm.edCodProd->isReadOnly());
    // The user types the bare digit; the search must pad it to thirteen characters to reach the
    // row inserted above.
    Digita(frm.edCodProd, "7");
    EXPECT_EQ(Q(frm.edDescProd->text()), Q(QString("CAFE TORRADO 500G")));
    EXPECT_EQ(Q(frm.edPrVenda->text()), Q(QString("12,50")));
    EXPECT_EQ(Q(frm.edCoefi->text()), Q(QString("1,0000")));
    // A rate read from the table shows as "7,00", while one typed and left shows as "07,00":
    // loading and leaving the field use different masks.
    EXPECT_EQ(Q(frm.edICMS->text()), Q(QString("7,00")));
    EXPECT_EQ(Q(frm.edFornecedor->text()), Q(QString("00003 - ACME")));
    EXPECT_TRUE(frm.btEditar->isEnabled());

    Clica(frm.btEditar);
    // The new price must land in the same row, so the check below selects by the unchanged code.
    Digita(frm.edPrVenda, "13,9", false);
    Clica(frm.btGravar);
    EXPECT_EQ(Q(Linhas("select VENDA from ITENS where CODIG = '" + kDozeBrancos + "7'")), Q(QStringList{"13.9"}));

    Clica(frm.btConsultar);
    Digita(frm.edDescProd, "CAFE");   // two: the pick list
    EXPECT_TRUE(frm.dbListaCliente->isVisible());
    EXPECT_EQ(frm.dbListaCliente->height(), 138);
    // Return takes the first row of the list. CAFE SOLUVEL was inserted last but comes before CAFE
    // TORRADO, which shows that the list is ordered by description and not by insertion.
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Q(frm.edDescProd->text()), Q(QString("CAFE SOLUVEL")));
    EXPECT_FALSE(frm.btEditar->isEnabled());
}

// The three lists of the data panel open when their field is left empty.
TEST_F(ProdutoTest, NcmCestAndSupplierLists)
{
    // The fixture as an outside reader sees it.
    const QString listagem = dbf_test::DbView(PastaLegado() + "/NCM.dbf");
    EXPECT_TRUE(listagem.contains("22021000")) << listagem.toStdString();
    Exec("insert into CEST (CEST, NCM, DESCRICAO) values ('0300100', '22021000', 'AGUA')");
    Exec("insert into CEST (CEST, NCM, DESCRICAO) values ('1700100', '17049020', 'CHOCOLATE')");
    Exec("insert into ARQFOR (CODIGO, COMERC) values ('00001', 'PRIMEIRO')");
    Exec("insert into ARQFOR (CODIGO, COMERC) values ('00003', 'DISTRIBUIDORA TRES')");
    TfrmCadProduto frm(PrincipalProduto());
    Mostrar(frm);
    Clica(frm.btNovo);
    Digita(frm.edDescProd, "AGUA", false);

    // The list opens from the exit handler, so the field has to be empty and then left with Tab.
    Digita(frm.edClFiscal, "", false);
    Tecla(Qt::Key_Tab);
    ASSERT_TRUE(frm.dbListaNCM->Visivel());
    EXPECT_EQ(frm.dbListaNCM->Linhas().RecordCount(), 2);
    Screenshot(frm, "cadastro_produto_ncm.png");
    // The list opens on its first row, 01012100; one step down reaches 22021000, the second of the
    // two fixture rows.
    Tecla(Qt::Key_Down);
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Q(frm.edClFiscal->text()), Q(QString("22021000")));
    // After a choice the focus returns to the field and the list closes, so the user goes on from
    // where the list was opened.
    EXPECT_EQ(Foco(), frm.edClFiscal);
    EXPECT_FALSE(frm.dbListaNCM->Visivel());

    Digita(frm.edCEST, "", false);
    Tecla(Qt::Key_Tab);
    ASSERT_TRUE(frm.dbListaCEst->Visivel());
    EXPECT_EQ(frm.dbListaCEst->Linhas().RecordCount(), 2) << "not filtered by the product's NCM";
    // Escape gives the list up: focus goes back to the field, which stays empty.
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(Foco(), frm.edCEST);
    EXPECT_TRUE(frm.edCEST->text().isEmpty());

    Digita(frm.edFornecedor, "", false);
    Tecla(Qt::Key_Tab);
    ASSERT_TRUE(frm.dbListaFornecedor->Visivel());
    // The supplier field sits low: its list opens over it, inside the window.
    Screenshot(frm, "cadastro_produto_fornecedor.png");
    // Checked while the supplier list is open, so the texts of the window and of the open list
    // must fit together.
    const QStringList cortados = TextFit::TextosCortados(frm);
    EXPECT_TRUE(cortados.isEmpty()) << Q(cortados.join(u'\n'));
    Tecla(Qt::Key_Down);
    Tecla(Qt::Key_Return);
    // The choice is written as code, " - " and name. TfrmConsultaProd relies on this form when it
    // drops the first eight characters to show the name alone.
    EXPECT_EQ(Q(frm.edFornecedor->text()), Q(QString("00003 - DISTRIBUIDORA TRES")));
    // With the supplier filled the exit handler opens no list, so Tab moves on to the save button.
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Foco(), frm.btGravar);
}

// The IBS/CBS classification: an empty cClassTrib lists the codes of the
// official table valid today in an NF-e or an NFC-e; the code chosen or
// typed brings its CST; both are stored.
TEST_F(ProdutoTest, ClassTribChosenFromTheOfficialTable)
{
    TfrmCadProduto frm(PrincipalProduto());
    Mostrar(frm);
    Clica(frm.btNovo);
    Preenche(frm, "ARROZ 5KG");
    Digita(frm.edClassTrib, "", false);
    Tecla(Qt::Key_Tab);
    ASSERT_TRUE(frm.dbListaClassTrib->Visivel());
    // The expected count comes from the same table and today's date, not from a fixed number, so
    // the test still holds when codes start or end their validity. Each true condition adds one.
    int esperados = 0;
    for (const TClassTribIbsCbs &c : TabelaClassTribIbsCbs())
        esperados += c.ValidoEm(QDate::currentDate()) && (c.nfe || c.nfce);
    EXPECT_EQ(frm.dbListaClassTrib->Linhas().RecordCount(), esperados);
    // Makes sure the filter leaves something out; without this check, a list of the whole table
    // could pass if every code were valid.
    EXPECT_LT(esperados, int(TabelaClassTribIbsCbs().size())); // 200025 and others are for no goods note
    Screenshot(frm, "cadastro_produto_cclasstrib.png");
    // Return without moving takes the first row, code 000001, and the CST field follows it.
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Q(frm.edClassTrib->text()), Q(QString("000001")));
    EXPECT_EQ(Q(frm.edCstIbsCbs->text()), Q(QString("000")));

    // A typed code must replace the CST 000 left by the earlier choice, so the pair that is stored
    // belongs together.
    Digita(frm.edClassTrib, "200047", false);
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Q(frm.edCstIbsCbs->text()), Q(QString("200")));
    Clica(frm.btGravar);
    EXPECT_EQ(frm.Estado(), TEstadoCadastro::Ocioso);
    EXPECT_EQ(Q(Linhas("select CST_IBSCBS, CCLASSTRIB from ITENS where DESCR = 'ARROZ 5KG'")),
              Q(QStringList{"200|200047"}));
}

// An amount that does not convert writes nothing; a database error keeps the
// typed product and its state and writes no counter.
TEST_F(ProdutoTest, FailedStoresKeepTheForm)
{
    // Counter 4 makes 5 the proposed code; both numbers are checked again after the failures.
    EscreveIni("[SEQ_PROD]\r\nSEQ_PROD=4\r\n");
    TfrmCadProduto frm(PrincipalProduto());
    Mostrar(frm);
    Clica(frm.btNovo);
    Preenche(frm, "PAO DE QUEIJO");
    // Cleared directly after Preenche, so the empty price reaches the store, where it does not
    // convert to a number.
    frm.edPrVenda->clear();
    {
        // The inner block ends this script before the next TBoxScript is made, so the two do not
        // overlap.
        ScriptedBoxes boxes;
        boxes.ExpectFailure("Erro ao Gravar Produto", ApplicationTitle());
        Clica(frm.btGravar);
    }
    EXPECT_EQ(frm.Estado(), TEstadoCadastro::Novo);
    EXPECT_EQ(Conta("ITENS"), 0);

    Digita(frm.edPrVenda, "2", false);
    // The amounts now convert, so the store gets as far as the database, which refuses three
    // characters in CSTPIS. This reaches the second kind of failure.
    Digita(frm.edCstPis, "123", false);   // longer than CSTPIS
    TBoxScript boxes;
    Clica(frm.btGravar);
    ASSERT_EQ(boxes.Log().size(), 1);
    EXPECT_TRUE(boxes.Log()[0].contains("ERRO AO GRAVAR\r")) << boxes.Log()[0].toStdString();
    EXPECT_EQ(frm.Estado(), TEstadoCadastro::Novo);
    EXPECT_EQ(Q(frm.edDescProd->text()), Q(QString("PAO DE QUEIJO")));
    // The form keeps the proposed code 5 and the counter stays at 4, so a corrected retry stores
    // the same number and leaves no gap.
    EXPECT_EQ(Q(frm.edCodProd->text()), Q(QString(12, u' ') + "5"));
    EXPECT_EQ(Conta("ITENS"), 0);
    EXPECT_EQ(TMemIniFile(Ini()).ReadInteger("SEQ_PROD", "SEQ_PROD", 0), 4);
}

// The reductions of the ICMS base and of the ST base: typed, stored as
// numbers with their places and shown back; left empty, none; 100 % or more
// is refused and nothing is stored.
TEST_F(ProdutoTest, TheReductionsOfTheBasesAreStoredAndShown)
{
    EscreveIni("[SEQ_PROD]\r\nSEQ_PROD=200\r\n");
    TfrmCadProduto frm(PrincipalProduto());
    Mostrar(frm);
    const struct {
        const char *descricao, *redBC, *redBCST;
        const char *gravado;   // "PREDBC|PREDBCST"; nullptr: refused
    } casos[] = {
        {"PRODUTO CST 20", "33,33", "", "33.33|0"},
        {"PRODUTO CST 70", "10", "41,6667", "10|41.6667"},
        {"PRODUTO SEM BASE", "100", "", nullptr},
    };
    // Follows the counter by hand: it rises only in the stored cases, giving 201 and 202, because
    // a refused product uses up no number.
    int codigo = 200;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.descricao);
        Clica(frm.btNovo);
        Preenche(frm, c.descricao);
        Digita(frm.edRedBC, c.redBC, false);
        Digita(frm.edRedBCST, c.redBCST, false);
        // Taken before the save click, so the refused case can show that no row was added whatever
        // the earlier cases stored.
        const int antes = Conta("ITENS");
        if (c.gravado) {
            Clica(frm.btGravar);
            // A three-digit number needs ten blanks in front to reach the thirteen characters of
            // CODIG.
            const QString cod = QString::number(++codigo);
            EXPECT_EQ(Q(Linhas("select PREDBC, PREDBCST from ITENS where CODIG = '" + QString(13 - cod.size(), u' ') +
                               cod + "'")),
                      Q(QStringList{QString::fromLatin1(c.gravado)}));
        } else {
            ScriptedBoxes boxes(TBoxScript::OthersAnswered);
            Clica(frm.btGravar);
            ASSERT_EQ(boxes.Texts().size(), 1);
            EXPECT_TRUE(boxes.Texts()[0].contains("% RED. BC ICMS: REDUÇÃO DE 100 % FORA DE 0 A 100"))
                << Q(boxes.Texts()[0]);
            EXPECT_EQ(Conta("ITENS"), antes);
            // The refusal leaves the product in the form; clearing it lets the search below start
            // from an empty window.
            Clica(frm.btLimpar);
        }
    }
    // Shown back with their places.
    Clica(frm.btConsultar);
    // Code 202 is the second case. Its "10" comes back with two decimals and its "41,6667" with
    // all four, so the mask shows at least two places and keeps the further ones.
    Digita(frm.edCodProd, "202");
    EXPECT_EQ(Q(frm.edRedBC->text()), Q(QString("10,00")));
    EXPECT_EQ(Q(frm.edRedBCST->text()), Q(QString("41,6667")));
}
