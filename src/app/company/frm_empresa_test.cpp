/*
 * Drives the company window through its real controls and compares the outcome with the EMPRESA
 * row, the main window's caption and the issuing service's fields. The tests cover the ways data
 * gets in (the memo1 record, a stored row, a remote register on a live MariaDB server) and the
 * ways it gets out (saving and closing). Rows are put in and read back by direct SQL, so a mistake
 * in the window's own load or save cannot hide itself. Tests that check focus activate the window
 * first, since Qt reports no focus widget without an active window.
 */
#include "app/company/frm_empresa.h"

#include "app/company/remote_register.h"
#include "app/shell/frm_principal.h"
#include "app/window_test_support.h"
#include "fiscal/core/date_format.h"
#include "fiscal/core/ini_file.h"
#include "issuing/issuing_service.h"
#include "platform/dbf/testing/dbf_test_support.h"
#include "platform/ui/edit_mask.h"
#include "testing/mariadb_server.h"
#include "testing/qstring_printer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class CompanyWindow : public ProgramWindowTest {
protected:
    // The branch is stored in lower case on purpose, so that loading has to match the combo's item
    // without regard to case. The state can be varied to try one that the combo does not list.
    void StoreCompany(const QString &uf = "SP")
    {
        Sql("insert into EMPRESA (EMPRESA, CGC, UF, IESTA, FANTASIA, tel, CEP, LOGRADOURO, NUMERO, COMPLEMENTO, "
            "BAIRRO, CIDADE, INSCMU, RAMOATIV, EMAIL, CRT, ORIGEM) values ('MERCADO BOM PRECO', '12.345.678/0001-95', '" +
            uf + "', '123456789', 'BOM PRECO', '(98)32321234', '65000-000', 'RUA GRANDE', '10', 'LOJA 2', 'CENTRO', "
                 "'SAO LUIS', '998', 'comercio', 'LOJA@BOM.COM', '1', '0')");
    }
    // Joins the seventeen columns into one text per row, so a single comparison covers values and
    // row count. In SQL a null operand makes the whole joined text null, so a blank column can
    // show as "||" only if it was stored as an empty text.
    QStringList Empresa()
    {
        return Column("select EMPRESA || '|' || CGC || '|' || UF || '|' || IESTA || '|' || FANTASIA || '|' || tel || '|' || "
                      "CEP || '|' || LOGRADOURO || '|' || NUMERO || '|' || COMPLEMENTO || '|' || BAIRRO || '|' || CIDADE || "
                      "'|' || INSCMU || '|' || RAMOATIV || '|' || EMAIL || '|' || CRT || '|' || ORIGEM from EMPRESA");
    }
};

// 76 characters with the tax regime last, 37 with the origin last.
const QString kCaracte4 = QString(75, u'x') + "3";
// The filler before the last character makes a position that is off by one read "." instead of the
// origin.
const QString kOutros = QString(36, u'.') + "2";

} // namespace

// Goes from an empty table through the memo1 button to a saved row, once for each branch code.
TEST_F(CompanyWindow, AnEmptyTablePrefillsFromMemo1AndStoresTheTrimmedValues)
{
    // Twenty-six dots put the two letters at index 26, where the window looks for the branch. "CO"
    // stands for any code other than "IN".
    struct Case {
        const char *filer1;
        const char *ramo;
    } cases[] = {{"..........................IN", "IND"}, {"..........................CO", "COMERCIO"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ramo);
        // The first case saves a row; left in place, it would make the second window open in its
        // loaded state with the options panel hidden.
        Sql("delete from EMPRESA");
        // The old table files go too, so that memo1 can be made again with the other branch code.
        for (const QString &f : QDir(legacy).entryList(QDir::Files))
            QFile::remove(legacy + "/" + f);
        // The state is given as "ma" to show that the prefill upper-cases it before searching the
        // combo.
        dbf_test::MakeTable(legacy, "memo1", "vfp", "cp1252",
                            "CGCM C(18); empre C(40); MARCAMO C(30); CEPM C(9); endeM C(40); NUMERO C(10); COMPLE C(10); "
                            "BAIRROM C(30); MUNM C(30); UFM C(2); telM C(13); IESTA C(20); INSCMU C(20); FILER1 C(40); "
                            "CARACTE4 M; outros C(50); TRADIM C(60)",
                            QStringLiteral("[('12.345.678/0001-95', 'Mercado São José', 'SAO JOSE', '65000-000', 'RUA DO SOL', "
                                           "'120', 'A', 'CENTRO', 'SAO LUIS', 'ma', '(98)32321234', '1234', '55', '%1', '%2', "
                                           "'%3', 'LOJA@SJ.COM')]")
                                .arg(c.filer1, kCaracte4, kOutros));
        ScriptedBoxes boxes;
        TfrmEmpresa frm;
        // The window is not shown yet, so isVisible() would be false in any case; isVisibleTo
        // tells whether the panel itself was hidden.
        EXPECT_TRUE(frm.pnlOpcImp->isVisibleTo(&frm));
        EXPECT_FALSE(frm.pnlDadosCliente->isEnabled());
        EXPECT_EQ(frm.size(), QSize(903, 605));
        frm.show();
        QApplication::setActiveWindow(&frm);
        EXPECT_EQ(QApplication::focusWidget(), frm.btClose);
        if (QString(c.ramo) == "IND")
            Screenshot(frm, "frm_empresa_vazia.png");

        QTest::mouseClick(frm.btMemo1, Qt::LeftButton);
        EXPECT_TRUE(frm.pnlDadosCliente->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), frm.edCNPJ);
        EXPECT_EQ(frm.cbRamo->currentText(), c.ramo);
        EXPECT_EQ(frm.edCRT->text(), "3");
        EXPECT_EQ(frm.edProdOrig->text(), "2");
        EXPECT_EQ(frm.cbUF->currentText(), "MA");
        // The character column is 40 wide and is read with its padding, so the 16-letter name
        // arrives with 24 blanks. They stay in the edit and are trimmed only on saving.
        EXPECT_EQ(frm.edNomeCli->text(), QStringLiteral("MERCADO SÃO JOSÉ").leftJustified(40)); // upper case, as read
        QTest::mouseClick(frm.btGravar, Qt::LeftButton);
        // The telephone keeps a trailing blank because masked values are stored as shown: the mask
        // has nine places after the area code and this number has eight digits.
        EXPECT_EQ(Q(Empresa()), Q(QStringList{QStringLiteral("MERCADO SÃO JOSÉ|12.345.678/0001-95|MA|1234|SAO JOSE|(98)32321234 |"
                                                             "65000-000|RUA DO SOL|120|A|CENTRO|SAO LUIS|55|%1|LOJA@SJ.COM|3|2")
                                                  .arg(c.ramo)}));
    }
}

// Opens on a stored row, changes one field and saves; a result of exactly one row shows that the
// save updated and did not insert.
TEST_F(CompanyWindow, AnExistingCompanyLoadsWithItsCnpjReadOnlyAndStoringRewritesItsRow)
{
    struct Case {
        // MA is item 10, counting the empty item as 0. XX is not in the list, so the combo gets
        // index -1 and saving writes an empty state over it.
        const char *stored;
        int index;
        const char *written;
    } cases[] = {{"MA", 10, "MA"}, {"XX", -1, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        Sql("delete from EMPRESA");
        StoreCompany(c.stored);
        ScriptedBoxes boxes;
        TfrmEmpresa frm;
        EXPECT_FALSE(frm.pnlOpcImp->isVisibleTo(&frm));
        EXPECT_TRUE(frm.pnlDadosCliente->isEnabled());
        EXPECT_EQ(frm.height(), 605 - frm.pnlOpcImp->height());
        EXPECT_TRUE(frm.edCNPJ->isReadOnly());
        EXPECT_TRUE(frm.edNomeCli->isReadOnly());
        EXPECT_EQ(frm.cbUF->currentIndex(), c.index);
        EXPECT_EQ(frm.cbRamo->currentText(), "COMERCIO"); // letter case ignored
        // The blanks around 12 must be gone in the saved row, since the number is a trimmed field.
        frm.edNumero->setText(" 12 ");
        frm.btGravarClick();
        EXPECT_EQ(Q(Empresa()), Q(QStringList{QStringLiteral("MERCADO BOM PRECO|12.345.678/0001-95|%1|123456789|BOM PRECO|"
                                                             "(98)32321234 |65000-000|RUA GRANDE|12|LOJA 2|CENTRO|SAO LUIS|998|"
                                                             "COMERCIO|LOJA@BOM.COM|1|0")
                                                  .arg(c.written)}));
    }
}

// Checks both results of closing, which FormClose takes from the controls and not from a new read
// of the table.
TEST_F(CompanyWindow, ClosingSetsTheMainCaptionWithTheExecutablesDateAndTheSeventeenIssuerFields)
{
    StoreCompany("MA");
    // Has to exist before the window closes: without a registered service FormClose hands nothing
    // over.
    FakeIssuingService::Registrado issuing;
    // The main window installs the caption callback, so it too must be alive when the company
    // window closes.
    Tfrm_Principal principal;
    ScriptedBoxes boxes;
    TfrmEmpresa frm(&principal);
    frm.show();
    QTest::mouseClick(frm.btClose, Qt::LeftButton);
    EXPECT_FALSE(frm.isVisible());
    // The expected date is built with Qt's own format letters, which checks the window's different
    // notation for month and minutes independently.
    const QDateTime exe = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    EXPECT_EQ(principal.windowTitle(), "FISCOR [MERCADO BOM PRECO] VERSÃO.: " +
                           exe.toString("dd/MM/yyyy HH:mm:ss"));
    const QStringList fields{issuing.emitUF,        issuing.emitCNPJ,     issuing.emitIE,         issuing.emitRazao,
                             issuing.emitFantasia,  issuing.emitFone,     issuing.emitCEP,        issuing.emitLogradouro,
                             issuing.emitNumero,    issuing.emitComp,     issuing.emitBairro,     issuing.emitCidade,
                             issuing.emitInscMu,    issuing.emitRamoAtiv, issuing.emitEmail,      issuing.emitCRT,
                             issuing.emitProdOrigem};
    // Two values differ from the stored ones: the branch is cut to "CO", and the telephone carries
    // the mask's blank for its missing ninth digit.
    EXPECT_EQ(Q(fields), Q(QStringList{"MA", "12.345.678/0001-95", "123456789", "MERCADO BOM PRECO", "BOM PRECO",
                                       "(98)32321234 ", "65000-000", "RUA GRANDE", "10", "LOJA 2", "CENTRO", "SAO LUIS",
                                       "998", "CO", "LOJA@BOM.COM", "1", "0"}));
}

// Three lookups run in one window: a known CNPJ, an unknown one, and one with letters. Their order
// matters, as the second expects the fields left by the first.
TEST_F(CompanyWindow, TheRemoteLookupFillsTheFieldsFromEmpresasOnAMariaDbServer)
{
    vnftest::MariaDbServer my;
    // Without a usable server the test is skipped, not failed.
    if (!my.Available())
        GTEST_SKIP() << my.Why().toStdString();
    // The account may only select, which is enough because the lookup never writes to the
    // register.
    my.Sql("CREATE DATABASE cadastro CHARACTER SET utf8mb4;"
           "CREATE USER 'fiscor'@'127.0.0.1' IDENTIFIED BY 's3nha';"
           "GRANT SELECT ON cadastro.* TO 'fiscor'@'127.0.0.1';");
    // The CNPJs are stored with punctuation, as the window sends them. The first row's state is in
    // lower case, so that "SP" in the combo proves the conversion.
    my.Sql("CREATE TABLE EMPRESAS (CGC VARCHAR(18), EMPRESA VARCHAR(100), FANTASIA VARCHAR(100), CEP VARCHAR(9), "
           "ENDERECO VARCHAR(100), NUM VARCHAR(10), COMPL VARCHAR(10), BAIRRO VARCHAR(50), CIDADE VARCHAR(50), "
           "UF VARCHAR(2), FONE VARCHAR(13), IESTA VARCHAR(20), INSC_MIN VARCHAR(20), EMAIL VARCHAR(60));"
           "INSERT INTO EMPRESAS VALUES ('12.345.678/0001-95', 'PADARIA CORAÇÃO', 'CORAÇÃO', '01310-100', "
           "'AV PAULISTA', '1000', 'SALA 1', 'BELA VISTA', 'SAO PAULO', 'sp', '(11)987654321', '111222333', "
           "'4455', 'PAO@CORACAO.COM');"
           "INSERT INTO EMPRESAS VALUES ('12.ABC.345/01DE-35', 'LOJA ALFA', 'ALFA', '01310-200', 'AV PAULISTA', "
           "'2000', '', 'BELA VISTA', 'SAO PAULO', 'SP', '(11)912345678', '222333444', '', 'ALFA@LOJA.COM');",
           "cadastro");
    WriteSettings(QStringLiteral("[PARAM_MYSQL]\r\nHostMySql=127.0.0.1\r\nPortaMySql=%1\r\nBancoMySql=cadastro\r\n"
                                 "UsuarioMySql=fiscor\r\nSenhaMySql=s3nha\r\n")
                      .arg(my.Port()));

    ScriptedBoxes boxes;
    TfrmEmpresa frm;
    frm.show();
    QApplication::setActiveWindow(&frm);
    QTest::mouseClick(frm.btWeb, Qt::LeftButton);
    EXPECT_FALSE(frm.edCNPJ->isReadOnly());
    ASSERT_EQ(QApplication::focusWidget(), frm.edCNPJ);
    // Puts the cursor at the first place of the mask, so that the typed digits fill it from the
    // start.
    frm.edCNPJ->home(false);
    QTest::keyClicks(frm.edCNPJ, "12345678000195");
    // Enter moves the focus on, and leaving the field runs the query before this call returns.
    QTest::keyClick(frm.edCNPJ, Qt::Key_Return);
    EXPECT_EQ(frm.edNomeCli->text(), "PADARIA CORAÇÃO");
    EXPECT_EQ(frm.edNomeFan->text(), "CORAÇÃO");
    EXPECT_EQ(frm.cbUF->currentText(), "SP");
    EXPECT_EQ(frm.edTelefone->text().isEmpty(), false);
    EXPECT_EQ(frm.edCep->displayText(), "01310-100");
    EXPECT_EQ(frm.edInscMuni->text(), "4455");
    EXPECT_EQ(frm.cbRamo->currentText(), "COMERCIO");
    // This and the origin below are the window's fixed values; the register table has no column
    // for either.
    EXPECT_EQ(frm.edCRT->text(), "1");
    EXPECT_EQ(frm.edProdOrig->text(), "0");
    EXPECT_TRUE(frm.edCNPJ->isReadOnly());
    EXPECT_TRUE(frm.pnlDadosCliente->isEnabled());
    Screenshot(frm, "frm_empresa_web.png");

    // The older plain password is now stored protected, the file owner-only.
    const QString stored = TMemIniFile(SettingsFileName()).ReadString(kSecaoMySql, "SenhaMySql", "");
    EXPECT_TRUE(stored.startsWith("PROT1:")) << stored.toStdString();
    EXPECT_EQ(QFile::permissions(SettingsFileName()) & (QFile::ReadGroup | QFile::ReadOther), 0);

    // A CNPJ the register does not know: with EMPRESA still empty the panel
    // is disabled and the focus goes to "FECHAR".
    QTest::mouseClick(frm.btWeb, Qt::LeftButton);
    // The earlier CNPJ is still in the field; selecting it lets the new keys replace it.
    frm.edCNPJ->selectAll();
    QTest::keyClicks(frm.edCNPJ, "99999999000199");
    QTest::keyClick(frm.edCNPJ, Qt::Key_Tab);
    EXPECT_FALSE(frm.pnlDadosCliente->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), frm.btClose);
    EXPECT_EQ(frm.edNomeCli->text(), "PADARIA CORAÇÃO"); // the fields keep what they had

    // An alphanumeric CNPJ typed in lower case is looked up as the register holds it.
    QTest::mouseClick(frm.btWeb, Qt::LeftButton);
    frm.edCNPJ->selectAll();
    // The fourteen typed characters carry no punctuation; the mask adds it and turns the letters
    // into capitals.
    QTest::keyClicks(frm.edCNPJ, "12abc34501de35");
    EXPECT_EQ(MaskedText(frm.edCNPJ), "12.ABC.345/01DE-35");
    QTest::keyClick(frm.edCNPJ, Qt::Key_Tab);
    EXPECT_EQ(frm.edNomeCli->text(), "LOJA ALFA");
    EXPECT_EQ(frm.edInscEst->text(), "222333444");
    EXPECT_TRUE(frm.pnlDadosCliente->isEnabled());
}

// A failed connection must leave the window usable. The exception leaves edCNPJExit before the
// line that locks the field, and the guard around the exit event reports it.
TEST_F(CompanyWindow, AnUnreachableRegisterIsReportedAndTheCnpjStaysEditable)
{
    vnftest::Porta closed(false);
    WriteSettings(QStringLiteral("[PARAM_MYSQL]\r\nHostMySql=127.0.0.1\r\nPortaMySql=%1\r\nBancoMySql=cadastro\r\n")
                      .arg(closed.Numero()));
    TBoxScript boxes; // the driver's text names the server
    TfrmEmpresa frm;
    frm.show();
    QApplication::setActiveWindow(&frm);
    QTest::mouseClick(frm.btWeb, Qt::LeftButton);
    QTest::keyClicks(frm.edCNPJ, "12345678000195");
    QTest::keyClick(frm.edCNPJ, Qt::Key_Tab);
    // Exactly one box is expected: the failure is reported once, not again by the focus change.
    ASSERT_EQ(boxes.Log().size(), 1);
    EXPECT_TRUE(boxes.Log().first().startsWith("vnFiscor | ")) << boxes.Log().first().toStdString();
    EXPECT_FALSE(frm.edCNPJ->isReadOnly());
    EXPECT_TRUE(frm.isVisible());
}
