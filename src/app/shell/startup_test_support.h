// Test support for the start-up: a program folder with a database at the
// full schema, its parameter row and a settings file, and a run of the main
// window's start-up with the boxes and modal windows answered by script.
//
//   TEST_F(StartupTest, ...) {
//       WriteStartSettings();
//       boxes.Expect(...);  modals.Expect("TfrmLogin", LoginAs("ADMIN", kSenhaAdmin));
//       auto frm = Start();             // null when start-up ended the program
//   }
#pragma once

#include "data/schema/param_table_step.h"
#include "app/shell/frm_principal.h"
#include "app/window_test_support.h"
#include "platform/ui/modal_windows.h"
#include "platform/ui/terminate.h"
#include "platform/usercontrol/ui/login_dialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

inline const QString kSenhaAdmin = QStringLiteral("ADMIN123");

// A login window step: types the pair and clicks OK.
inline std::function<void(QDialog &)> LoginAs(const QString &user, const QString &pass)
{
    return [user, pass](QDialog &d) {
        auto &login = static_cast<TfrmLogin &>(d);
        QTest::keyClicks(login.edUsuario, user);
        QTest::keyClicks(login.edSenha, pass);
        QTest::mouseClick(login.btOK, Qt::LeftButton);
    };
}

class StartupTest : public ProgramWindowTest {
protected:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        pAtualizaTabelaParametros(dm->conexFDB, QStringLiteral("LOCALHOST"), dbPath, false);
        Sql("insert into NFCE_PARAM (MODELO_NF, SERIE_NF, SEQUENCIA_NF, CONTROLA_ESTOQUE, MOD55, chImportacao) "
            "values ('65', '1', 0, 0, 0, 0)");
        dm->conexFDB.Disconnect();
    }
    void TearDown() override
    {
        TModalScript *m = &modals;
        for (const QString &f : m->Failures())
            ADD_FAILURE() << f.toStdString();
        ProgramWindowTest::TearDown();
    }

    // The settings of a working start (cheap password form for the tests).
    void WriteStartSettings(const QString &extra = QString())
    {
        WriteSettings("[PARAM_CONEXBD]\r\ncamDBF=" + legacy + "\r\ncamFDB=" + dbPath +
                      "\r\nHostFDB=LOCALHOST\r\n[PARAM_ATUFB]\r\nAutomatica=0\r\nSeqAtu=227\r\n"
                      "[CONTROLE_USUARIO]\r\nSenhaAdmin=" + kSenhaAdmin + "\r\nIteracoesSenha=1000\r\n" + extra);
    }
    void CompanyRow(const QString &name = QStringLiteral("MERCADO TESTE LTDA"))
    {
        Sql("insert into EMPRESA (EMPRESA, FANTASIA, UF, CGC) values ('" + name + "', 'TESTE', 'SP', "
            "'11.222.333/0001-81')");
        dm->conexFDB.Disconnect();
    }
    // Runs the start-up; the window when it reached the end, else null.
    std::unique_ptr<Tfrm_Principal> Start()
    {
        auto frm = std::make_unique<Tfrm_Principal>();
        if (!frm->FormCreate())
            return nullptr;
        return frm;
    }

    ScriptedBoxes boxes;
    TModalScript modals;
    TerminateCatcher ended;
};
