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

#include "data/dm_conexao.h"
#include "data/schema/schema_test_support.h"
#include "app/home/program_folder.h"
#include "issuing/fake_issuing_service_test_support.h"
#include "platform/db/db_test_support.h"
#include "platform/db/z_query.h"
#include "platform/protect/protected_value.h"
#include "platform/ui/box_script_test_support.h"
#include "platform/ui/offscreen_app_test_support.h"
#include "testing/test_paths.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

inline void Screenshot(QWidget &w, const char *name)
{
    QDir().mkpath(vnftest::TestTmp());
    EXPECT_TRUE(w.grab().save((vnftest::TestTmp() + "/") + name, "PNG"));
}

inline QString TempTemplate(const char *prefix)
{
    QDir().mkpath(vnftest::TestTmp());
    return (vnftest::TestTmp() + "/") + prefix + "-XXXXXX";
}

// Restores the default locale (the workstation's number format) on leaving.
struct LocaleGuard {
    QLocale saved;
    ~LocaleGuard() { QLocale::setDefault(saved); }
};

// A program folder of its own (VNFISCOR_HOME) with the installation key inside.
class ProgramHomeTest : public testing::Test {
protected:
    void SetUp() override
    {
        OffscreenApp();
        ASSERT_TRUE(home.isValid());
        qputenv("VNFISCOR_HOME", home.path().toUtf8());
        Protect::SetKeyFilePath(home.filePath("protecao.key"));
    }
    void TearDown() override
    {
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

    QTemporaryDir home{TempTemplate("home")};
};

// And a data module on a copy of the full schema, its legacy folder empty.
class ProgramWindowTest : public ProgramHomeTest {
protected:
    void SetUp() override
    {
        ProgramHomeTest::SetUp();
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
        ProgramHomeTest::TearDown();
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

    QString dbPath;
    QString legacy;
    std::unique_ptr<TdmConexao> dm;
};
