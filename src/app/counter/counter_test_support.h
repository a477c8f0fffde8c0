// Test support of the counter: a database with the program's schema and
// parameter row (made once per test program, copied for each test), an issuing service that
// records its calls and answers from a script, and the main window with its
// counter on the offscreen platform with a regional setting of the test's
// choosing.
//
//   class MyTest : public CounterTest {};
//   TEST_P(MyTest, X) { Exec("insert into ITENS ..."); Tecla(Qt::Key_F2); Digita(caixa->edCodProd, "123"); }
//   INSTANTIATE_TEST_SUITE_P(Regional, MyTest, CounterRegionals(), CounterRegionalName);
#pragma once

#include "data/dm_conexao.h"
#include "data/schema/param_table_step.h"
#include "app/counter/caixa.h"
#include "app/shell/frm_principal.h"
#include "app/window_test_support.h"
#include "issuing/builder/document_parts.h"
#include "issuing/fake_issuing_service_test_support.h"
#include "platform/db/db_error.h"
#include "platform/db/db_test_support.h"
#include "platform/db/z_query.h"
#include "platform/ui/box_script_test_support.h"
#include "testing/qstring_printer.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

// The program's schema with the parameter table and its one row, made once
// per test program; each call copies it to the path given.
inline QString CopiaBancoModelo(const QString &destino)
{
    static const QString modelo = [] {
        static QTemporaryDir dir(TempTemplate("counter-model")); // one per test process
        const QString path = dir.filePath(QStringLiteral("MODELO.FDB"));
        QFile::copy(SchemaDatabaseTemplate(), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        TZConnection con;
        con.Database = path;
        con.Connect();
        for (const QString &sql : ComandosTabelaParametros()) {
            try {
                ExecSql(con, sql); // what exists already fails, as at start-up
            } catch (const EZSQLException &) {
            }
        }
        ExecSql(con, "DELETE FROM NFCE_PARAM");
        ExecSql(con, "INSERT INTO NFCE_PARAM (MODELO_NF, SERIE_NF, SEQUENCIA_NF) VALUES ('65', '1', 0)");
        con.Disconnect();
        return path;
    }();
    QFile::remove(destino);
    QFile::copy(modelo, destino);
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
    return destino;
}

// The default Qt locales every number case runs under: the figures stay Brazilian.
inline auto CounterRegionals() { return testing::Values("pt_BR", "en_US"); }
inline std::string CounterRegionalName(const testing::TestParamInfo<const char *> &info) { return info.param; }

class CounterTest : public testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        OffscreenApp();
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
        ASSERT_TRUE(dir.isValid());
        dm = std::make_unique<TdmConexao>();
        dm->conexFDB.HostName = QStringLiteral("LOCALHOST");
        dm->conexFDB.Database = CopiaBancoModelo(dir.filePath(QStringLiteral("NFCE.FDB")));
        dm->conexFDB.Connect();
        fiscal.emitUF = QStringLiteral("SP");
        fiscal.emitCRT = QStringLiteral("3");
        fiscal.emitCNPJ = QStringLiteral("11222333000181");
        frmConfFIS = &fiscal;
        frm = std::make_unique<Tfrm_Principal>();
        caixa = frm->Caixa.get();
        caixa->cbFormaPgto->addItems(kFormas);
        caixa->edPrVendaProd->setEnabled(false); // "ALTERAR PREÇO VENDA" off
        frm->show();
        QApplication::setActiveWindow(frm.get());
    }
    void TearDown() override
    {
        frm.reset();
        frmConfFIS = nullptr;
        dm.reset();
        QLocale::setDefault(QLocale::c());
    }

    // A number written with "." in the Brazilian form the counter shows under any locale.
    static QString N(const char *us)
    {
        QString t = QString::fromLatin1(us);
        t.replace(u'.', u',');
        return t;
    }
    void Exec(const QString &sql) { ExecSql(dm->conexFDB, sql); }
    // The first column of the first row of a query.
    QString Valor(const QString &sql)
    {
        TZQuery q(&dm->conexFDB);
        q.SQL.Add(sql);
        q.Open();
        return q.IsEmpty() ? QString() : q.FieldByName(q.FieldNames().first()).AsString();
    }
    // A key to the focused control (the window previews it).
    void Tecla(int key)
    {
        QWidget *w = QApplication::focusWidget() ? QApplication::focusWidget() : frm.get();
        QTest::keyClick(w, Qt::Key(key));
    }
    // Focus to the edit, its text typed over, then Enter.
    void Digita(QLineEdit *edit, const QString &text, bool enter = true)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        if (enter)
            QTest::keyClick(edit, Qt::Key_Return);
    }
    QWidget *Foco() const { return QApplication::focusWidget(); }
    void Produto(const char *cod, const char *descr, double venda, const char *un = "UN", const char *barras = "",
                 const char *cst = "000", const char *cest = "", double coefi = 0, double icmg = 18)
    {
        TZQuery q(&dm->conexFDB);
        q.SQL.Add("INSERT INTO ITENS (CODIG, BARRAC, DESCR, UNITA, VENDA, COEFI, CST, CEST, ICMG) "
                  "VALUES (:CODIG, :BARRAC, :DESCR, :UNITA, :VENDA, :COEFI, :CST, :CEST, :ICMG)");
        const QString c = QString::fromUtf8(cod);
        q.ParamByName("CODIG").SetAsString(c.size() >= 13 ? c : QString(13 - c.size(), u' ') + c);
        q.ParamByName("BARRAC").SetAsString(QString::fromUtf8(barras));
        q.ParamByName("DESCR").SetAsString(QString::fromUtf8(descr));
        q.ParamByName("UNITA").SetAsString(QString::fromUtf8(un));
        q.ParamByName("VENDA").SetAsFloat(venda);
        q.ParamByName("COEFI").SetAsFloat(coefi);
        q.ParamByName("CST").SetAsString(QString::fromUtf8(cst));
        q.ParamByName("CEST").SetAsString(QString::fromUtf8(cest));
        q.ParamByName("ICMG").SetAsFloat(icmg);
        q.ExecSQL();
    }
    void Cliente(const char *codigo, const char *nome, const char *uf, const char *cgc = "")
    {
        TZQuery q(&dm->conexFDB);
        q.SQL.Add("INSERT INTO ARQCLIC (CODIGO, COMERC, CGC, UF) VALUES (:C, :N, :G, :U)");
        q.ParamByName("C").SetAsString(QString::fromUtf8(codigo));
        q.ParamByName("N").SetAsString(QString::fromUtf8(nome));
        q.ParamByName("G").SetAsString(QString::fromUtf8(cgc));
        q.ParamByName("U").SetAsString(QString::fromUtf8(uf));
        q.ExecSQL();
    }
    // A product by code with a quantity, confirmed.
    void Item(const char *cod, const char *quantUs)
    {
        Digita(caixa->edCodProd, QString::fromUtf8(cod));
        Digita(caixa->edQuantProd, N(quantUs));
        caixa->btConfirmaProd->click();
    }
    QStringList Coluna(TClientDataSet &cds, const char *campo)
    {
        QStringList out;
        for (cds.First(); !cds.Eof(); cds.Next())
            out << cds.FieldByName(QString::fromLatin1(campo)).AsString();
        return out;
    }

    // The payment list the program fills at start-up.
    inline static const QStringList kFormas = FormasPagamentoOferecidas(QDate::currentDate());

    // Any box a test does not expect is a failure, never a dialog that waits.
    ScriptedBoxes semCaixas;
    QTemporaryDir dir{TempTemplate("counter")};
    std::unique_ptr<TdmConexao> dm;
    FakeIssuingService fiscal{true};  // answers true unless its lists say otherwise
    std::unique_ptr<Tfrm_Principal> frm;
    TCaixa *caixa = nullptr;   // frm's counter
};

