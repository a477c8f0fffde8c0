// Test support for the shell's windows: the offscreen application, a
// program folder of its own with the installation key inside, a data module
// on a real embedded Firebird database whose schema the upgrade built, and
// screenshots saved under the test's temporary folder.
//
//   TEST_F(ProgramWindowTest, ...) {
//       WriteSettings("[PARAM_CONEXBD]\r\ncamFDB=" + db.path + "\r\n");
//       TfrmParametros frm;  ...;  Screenshot(frm, "frm_parametros.png");
//   }
#pragma once

#include "app/data/dm_conexao.h"
#include "app/schema/schema_upgrade.h"
#include "app/shell/program_folder.h"
#include "platform/db/db_test_support.h"
#include "platform/db/z_query.h"
#include "platform/protect/protected_value.h"
#include "platform/ui/box_script_test_support.h"
#include "testing/offscreen_app.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

inline void Screenshot(QWidget &w, const char *name)
{
    QDir().mkpath(VNF_TEST_TMP);
    EXPECT_TRUE(w.grab().save(QStringLiteral(VNF_TEST_TMP "/") + name, "PNG"));
}

inline QString TempTemplate(const char *prefix)
{
    QDir().mkpath(VNF_TEST_TMP);
    return QStringLiteral(VNF_TEST_TMP "/") + prefix + "-XXXXXX";
}

// The database of the full schema, made once per test program by the
// upgrade from mark 0 and copied for each test.
inline QString SchemaDatabaseTemplate()
{
    static const QString path = [] {
        static QTemporaryDir dir(TempTemplate("schema"));
        const QString file = dir.filePath("SCHEMA.FDB");
        TZConnection con;
        con.Database = file;
        con.CreateDatabase();
        class Mark : public TMarcaAtualizacao {
        public:
            QString edSeqAtuFB() const override { return t; }
            void SetEdSeqAtuFB(const QString &s) override { t = s; }
            void btnSalvarConfigClick() override {}
            QString t = "0";
        } mark;
        TBoxScript boxes; // the upgrade reports its one known failing step
        TZQuery qry(&con);
        pAtualizaFB(qry, mark);
        con.Disconnect();
        return file;
    }();
    return path;
}

class ProgramWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        OffscreenApp();
        ASSERT_TRUE(home.isValid());
        qputenv("VNFISCOR_HOME", home.path().toUtf8());
        Protect::SetKeyFilePath(home.filePath("protecao.key"));
        dbPath = home.filePath("NFCE.FDB");
        ASSERT_TRUE(QFile::copy(SchemaDatabaseTemplate(), dbPath));
        QFile::setPermissions(dbPath, QFile::ReadOwner | QFile::WriteOwner);
        dm = std::make_unique<TdmConexao>();
        dm->conexFDB.HostName = "LOCALHOST";
        dm->conexFDB.Database = dbPath;
        legacy = home.filePath("legacy");
        QDir().mkpath(legacy);
        dm->adConexao.Folder = legacy;
    }
    void TearDown() override
    {
        dm.reset();
        Protect::SetKeyFilePath(QString());
        qunsetenv("VNFISCOR_HOME");
    }

    void WriteSettings(const QString &text)
    {
        QFile f(SettingsFileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    QByteArray SettingsBytes() const
    {
        QFile f(SettingsFileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Runs a statement on the test's database.
    void Sql(const QString &sql)
    {
        TZQuery q(&dm->conexFDB);
        q.SQL.Add(sql);
        q.ExecSQL();
    }
    // The first column of every row, as text.
    QStringList Column(const QString &sql)
    {
        TZQuery q(&dm->conexFDB);
        q.SQL.Add(sql);
        q.Open();
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName(q.FieldNames().first()).AsString();
        return r;
    }

    QTemporaryDir home{TempTemplate("home")};
    QString dbPath;
    QString legacy;
    std::unique_ptr<TdmConexao> dm;
};
