// The parameters window and the legacy folder: the product groups of LINHA
// and the tax regime written into memo1 (fixtures made with python3-dbf,
// results read with python3-dbfread and dbview).
#include "app/parameters/frm_parametros.h"

#include "app/parameters/legacy_company.h"
#include "app/parameters/nfce_param.h"
#include "app/parameters/parameter_values.h"
#include "app/window_test_support.h"
#include "platform/dbf/dbf_error.h"
#include "platform/dbf/testing/dbf_test_support.h"
#include "testing/qstring_printer.h"

#include <QComboBox>
#include <QJsonArray>
#include <QCheckBox>
#include <QLineEdit>

using namespace dbf_test;

namespace {

// Fixture with a settings file that names both the legacy folder and the database, and with
// NFCE_PARAM already made. Each test then writes its own DBF tables and opens a new window, which
// loads its values while it is being constructed.
class ParametersLegacy : public ProgramWindowTest {
protected:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        // The settings must be on disk before the next call, because the window it opens reads the
        // two paths from them.
        WriteSettings("[PARAM_CONEXBD]\r\ncamDBF=" + legacy + "\r\ncamFDB=" + dbPath +
                      "\r\nHostFDB=LOCALHOST\r\n");
        pAtualizaTabelaParametrosSilencioso();
    }
    // Runs the parameter-table step through a window that is gone when the method returns, so no
    // control state passes on to the test. The tests that insert into NFCE_PARAM depend on it.
    void pAtualizaTabelaParametrosSilencioso()
    {
        TfrmParametros frm;
        frm.btAtuParamClick();
    }
    // Gives the first field of each row, in table order. It relies on CARACTE4 being the first
    // column of the tables made here; a column put before it would be returned in its place.
    QStringList Caracte4() const
    {
        QStringList r;
        for (const QJsonValue &row : DbfRead(legacy + "/memo1.dbf"))
            r << row.toArray().at(0).toString();
        return r;
    }
};

// Fills positions 1 to 75, so that whatever follows it is character 76.
const QString k75 = QString(75, u'A');

} // namespace

// Four lengths around the limit: with 80 characters only number 76 changes and BCDE stays; with 76
// the last one is replaced; with 75 the code is appended and becomes number 76; "abc" gives
// "abc3", with no padding up to position 76.
TEST(TextoCrtCaracte4, TheCodeReplacesCharacter76OrIsAppendedToAShorterText)
{
    EXPECT_EQ(Q(TextoCrtCaracte4(k75 + "1BCDE", "3")), Q(k75 + "3BCDE"));
    EXPECT_EQ(Q(TextoCrtCaracte4(k75 + "1", "3")), Q(k75 + "3"));
    EXPECT_EQ(Q(TextoCrtCaracte4(k75, "3")), Q(k75 + "3"));
    EXPECT_EQ(Q(TextoCrtCaracte4("abc", "3")), Q(QString("abc3")));
}

TEST_F(ParametersLegacy, Crt3BecomesCharacter76OfEveryMemo1RowInACharOrAMemoField)
{
    // kind is the table format and field the declaration of CARACTE4, so the same edit is checked
    // in a fixed-width and in a memo field. first is the text of row one before the save.
    struct Case {
        const char *kind, *field, *first;
        QString expected;
    } cases[] = {
        {"vfp", "CARACTE4 C(100)", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA1BCDE", k75 + "3BCDE"},
        {"vfp", "CARACTE4 M", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA1BCDE", k75 + "3BCDE"},
        {"vfp", "CARACTE4 M", "curto", "curto3"},
        {"db3", "CARACTE4 C(100)", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA1BCDE", k75 + "3BCDE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.field + " " + c.first);
        // Empties the folder between cases, so that the memo file of an M case doesn't stay beside
        // the next table.
        for (const QString &f : QDir(legacy).entryList(QDir::Files))
            QFile::remove(legacy + "/" + f);
        MakeTable(legacy, "memo1", c.kind, "cp1252", QString(c.field) + "; NOME C(10)",
                  QStringLiteral("[('%1', 'LOJA'), ('outro', 'FILIAL')]").arg(c.first));
        ScriptedBoxes boxes;
        TfrmParametros frm;
        frm.edCrtEmp->setText("3");
        frm.btnSalvarConfigClick();
        // Both rows must end with the text made from the first one: the second held "outro" and is
        // not expected to become "outro3".
        EXPECT_EQ(Q(Caracte4()), Q(QStringList{c.expected, c.expected}));
        if (QString(c.kind) == "db3") {
            EXPECT_TRUE(DbView(legacy + "/memo1.dbf").contains(c.expected));
        }
    }
}

TEST_F(ParametersLegacy, ARecordLockOfAnotherProgramStopsTheSaveWithTheTableUnchanged)
{
    MakeTable(legacy, "memo1", "vfp", "cp1252", "CARACTE4 C(100)", "[('" + k75 + "1',), ('x',)]");
    // Taken before the lock and the save, and compared at the end: the locked first row must also
    // keep the second row, "x", from being changed.
    const QByteArray before = FolderDigest(legacy);
    // The holder starts while no connection holds the database: a child
    // forked with the embedded engine's files open would hold them too.
    dm->conexFDB.Disconnect();
    LockHolder holder(legacy + "/memo1.dbf", 0x7FFFFFFE - 1); // the company record
    ASSERT_TRUE(holder.Locked());
    ScriptedBoxes boxes;
    TfrmParametros frm;
    frm.edCrtEmp->setText("3");
    // A try block and not EXPECT_THROW, because the message is checked too: it has to name the
    // table and the record, counted from 1.
    try {
        frm.btnSalvarConfigClick();
        ADD_FAILURE() << "no lock error";
    } catch (const dbf::DbfLockError &e) {
        EXPECT_EQ(Q(e.Message()), Q(QString("O registro 1 da tabela MEMO1 está bloqueado por outro usuário")));
    }
    EXPECT_EQ(FolderDigest(legacy), before);
}

// Of four groups three are listed: "03" has a blank description and is left out. The order follows
// the description and not the code, so 04 comes before 01.
TEST_F(ParametersLegacy, GroupsStartEmptyAreOrderedByDescriptionAndAMissingStoredGroupSelectsNothing)
{
    MakeTable(legacy, "LINHA", "vfp", "cp1252", "GRUPO C(3); DESCRI C(30)",
              "[('02', 'LIMPEZA'), ('01', 'BEBIDAS'), ('03', '   '), ('04', 'AÇOUGUE')]");
    // Index 2 is "01 - BEBIDAS", after the empty entry and "04 - AÇOUGUE"; the stored text matches
    // in spite of its lower case. An unknown group gives -1, no selection at all, and not 0, the
    // empty entry.
    struct Case {
        const char *stored;
        int index;
    } cases[] = {{"01 - bebidas", 2}, {"99 - SUMIU", -1}};
    for (const Case &c : cases) {
        Sql("delete from NFCE_PARAM");
        Sql(QStringLiteral("insert into NFCE_PARAM (MODELO_NF, SERIE_NF, SEQUENCIA_NF, GRUPO_IMPORTAR) "
                           "values ('65', '1', 10, '%1')").arg(c.stored));
        TfrmParametros frm;
        QStringList entries;
        for (int i = 0; i < frm.cbGrupoProd->count(); ++i)
            entries << frm.cbGrupoProd->itemText(i);
        // FoxPro's machine order: the bytes of the table's code page.
        EXPECT_EQ(Q(entries), Q(QStringList{"", "04 - AÇOUGUE", "01 - BEBIDAS", "02 - LIMPEZA"}));
        EXPECT_EQ(frm.cbGrupoProd->currentIndex(), c.index) << c.stored;
    }
}

// The parameters read as values give what the window shows and saves: the
// stored group when the legacy folder lists it (whatever its case), else
// none; the rates to two places; the defaults without a row.
TEST_F(ParametersLegacy, TheValuesGiveWhatTheWindowShows)
{
    MakeTable(legacy, "LINHA", "vfp", "cp1252", "GRUPO C(3); DESCRI C(30)", "[('02', 'LIMPEZA'), ('01', 'BEBIDAS')]");
    struct Case {
        const char *insert; // empty: no row
        const char *grupo;
        double pis, cofins;
    } cases[] = {
        {"('65', '1', 10, '01 - bebidas', 1.655, 7.6, 1, 0)", "01 - BEBIDAS", 1.66, 7.6},
        {"('65', '2', 11, '99 - SUMIU', 0.65, 3, 0, 1)", "", 0.65, 3},
        {"", "", 0, 0},
    };
    // Each case reads the same row by two routes, the window's controls and CarregarParametros,
    // and compares them. The row is replaced before the window is built, since the window loads it
    // on construction.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.insert);
        Sql("delete from NFCE_PARAM");
        if (*c.insert)
            Sql(QStringLiteral("insert into NFCE_PARAM (MODELO_NF, SERIE_NF, SEQUENCIA_NF, GRUPO_IMPORTAR, ALIQ_PIS, "
                               "ALIQ_COFINS, CALC_PIS_COFINS, MOD55) values %1").arg(c.insert));
        ScriptedBoxes boxes;
        TfrmParametros frm;
        const TNfceParam mostrada = frm.LinhaDosControles();
        TZQuery qry(&dm->conexFDB);
        const TParametrosCarregados p = CarregarParametros(SettingsFileName(), qry, dm->adConexao);
        // Holds for the case without a row as well: the defaults must arrive as a value. It is an
        // ASSERT because the lines below dereference it.
        ASSERT_TRUE(p.linha.has_value());
        EXPECT_EQ(p.ini.camDBF, frm.edCamDBF->text());
        EXPECT_EQ(p.ini.SeqAtu, frm.edSeqAtuFB->text());
        EXPECT_EQ(p.ini.Automatica, frm.chAtuAutFB->isChecked());
        EXPECT_EQ(Q(GrupoListado(p.grupos, p.linha->GRUPO_IMPORTAR)), Q(QString(c.grupo)));
        EXPECT_EQ(Q(GrupoListado(p.grupos, p.linha->GRUPO_IMPORTAR)), Q(mostrada.GRUPO_IMPORTAR));
        EXPECT_DOUBLE_EQ(TaxaExibida(p.linha->ALIQ_PIS), c.pis);
        EXPECT_DOUBLE_EQ(TaxaExibida(p.linha->ALIQ_PIS), mostrada.ALIQ_PIS);
        EXPECT_DOUBLE_EQ(TaxaExibida(p.linha->ALIQ_COFINS), mostrada.ALIQ_COFINS);
        EXPECT_EQ(Q(p.linha->MODELO_NF), Q(mostrada.MODELO_NF));
        EXPECT_EQ(Q(p.linha->SERIE_NF), Q(mostrada.SERIE_NF));
        EXPECT_EQ(p.linha->SEQUENCIA_NF, mostrada.SEQUENCIA_NF);
// VNF_NFCE_PARAM_FLAGS applies this macro to its list of flags, so a flag added to that list is
// compared here with no further change. The column name is printed to tell which one differs.
#define VNF_FLAG_SAME(column, control, cleared) EXPECT_EQ(p.linha->column, mostrada.column) << #column;
        VNF_NFCE_PARAM_FLAGS(VNF_FLAG_SAME)
#undef VNF_FLAG_SAME
    }
}
