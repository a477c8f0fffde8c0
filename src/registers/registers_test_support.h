// Test support of the register windows: one embedded Firebird database of
// the program's schema for the test program (the register tables emptied
// before each test), the main window's two queries on it, a
// settings file of the test's own, a user's keys and clicks, and screenshots
// kept under the test program's tmp folder.
//
//   TEST_F(RegistersTest, X) {
//       Exec("insert into ARQCLIC (CODIGO, COMERC) values ('00042', 'ANA')");
//       TfrmCadCliente frm(Principal());  Mostrar(frm);
//       Clica(frm.btConsultar);  Digita(frm.edCodCli, "42");   // Enter: the row is shown
//   }
#pragma once

#include "data/schema/schema_test_support.h"
#include "platform/db/db_test_support.h"
#include "platform/db/z_query.h"
#include "platform/protect/protected_value.h"
#include "platform/ui/box_script_test_support.h"
#include "registers/register_host.h"
#include "platform/ui/offscreen_app_test_support.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace RegistersTestSupport {

// The test program's one database, of the program's schema.
inline TempSchemaDatabase &Banco()
{
    static TempSchemaDatabase *db = new TempSchemaDatabase;
    return *db;
}

} // namespace RegistersTestSupport

class RegistersTest : public testing::Test {
protected:
    RegistersTest() { OffscreenApp(); }   // before the windows of derived fixtures
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        Protect::SetKeyFilePath(home.filePath("protecao.key"));
        for (const char *t : {"ARQCLIC", "ARQFOR", "ARQCLIT", "COD_FIS", "ITENS", "CEST", "COMPRAS_ITENS", "COMPRAS_CAP",
                             "AJUSTE_EST", "MOV_AVULSA_PROD"})
            Exec(QStringLiteral("delete from ") + QLatin1String(t));
    }
    void TearDown() override { Protect::SetKeyFilePath(QString()); }

    static QString Template()
    {
        QDir().mkpath(vnftest::TestTmp());
        return vnftest::TestTmp() + "/home-XXXXXX";
    }

    TZConnection &Con() { return RegistersTestSupport::Banco().connection; }
    QString Ini() const { return home.filePath("vnFiscor.ini"); }
    TPrincipalCadastro Principal(bool cadImport = false)
    {
        return TPrincipalCadastro{&qryConsultaFB, &qryComandoFB, cadImport, Ini()};
    }
    void EscreveIni(const QString &texto)
    {
        QFile f(Ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto.toUtf8());
    }

    void Exec(const QString &sql)
    {
        TZQuery q(&Con());
        q.SQL.Add(sql);
        q.ExecSQL();
    }
    // The rows of a query, each as its columns joined by "|".
    QStringList Linhas(const QString &sql)
    {
        TZQuery q(&Con());
        q.SQL.Add(sql);
        q.Open();
        QStringList r;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList cols;
            for (const QString &c : q.FieldNames())
                cols << q.FieldByName(c).AsString();
            r << cols.join(u'|');
        }
        return r;
    }
    // The number of rows isql-fb counts.
    int Conta(const QString &tabela, const QString &condicao = QStringLiteral("1 = 1"))
    {
        Con().Disconnect();
        const QString out = RunIsql(RegistersTestSupport::Banco().path,
                                    QStringLiteral("select 'N=' || count(*) from %1 where %2;\n").arg(tabela, condicao));
        const qsizetype at = out.indexOf(QStringLiteral("N="));
        return at < 0 ? -1 : out.mid(at + 2).section(u'\n', 0, 0).trimmed().toInt();
    }

    // The window shown and active, as a user finds it.
    static void Mostrar(QWidget &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        w.activateWindow();
    }
    static void Clica(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    static QWidget *Foco() { return QApplication::focusWidget(); }
    // A key to the focused control (the window previews it).
    static void Tecla(int key) { QTest::keyClick(Foco(), Qt::Key(key)); }
    // The text typed into the edit (given the focus by a click), then Enter.
    static void Digita(QLineEdit *edit, const QString &text, bool enter = true)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        if (enter)
            QTest::keyClick(edit, Qt::Key_Return);
    }
    static void Screenshot(QWidget &w, const char *nome)
    {
        QDir().mkpath(vnftest::TestTmp());
        EXPECT_TRUE(w.grab().save((vnftest::TestTmp() + "/") + nome, "PNG"));
    }

    QTemporaryDir home{Template()};
    TZQuery qryConsultaFB{&Con()};
    TZQuery qryComandoFB{&Con()};
};
