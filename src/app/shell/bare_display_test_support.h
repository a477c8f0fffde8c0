// Test support: the real program on an X display of its own with no window
// manager (Xvfb, as on a counter whose display runs the program alone),
// driven by the keyboard alone through xdotool (XTEST: the keys go where
// the display's input focus is, as a real keyboard's do), on a demo
// installation that sends to the tests' local authority.
//
//   TTelaNua tela;                       // Xvfb :N, no window manager
//   TInstalacaoReal inst;                // demo folder, local authority
//   TProgramaReal vn(tela, inst);        // vnFiscor started on them
//   vn.Entrar();                         // ADMIN's login by keys
//   tela.Teclas({"F2"});
#pragma once

#include "app/setup/demo_setup.h"
#include "app/window_test_support.h"

#include "fiscal/core/ini_file.h"
#include "issuing/builder/ibscbs_simples_notice.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/local_authority_test_support.h"
#include "platform/db/db_test_support.h"
#include "platform/protect/protected_value.h"
#include "platform/ui/offscreen_app_test_support.h"
#include "testing/qstring_printer.h"
#include "testing/temp_dir.h"
#include "testing/test_paths.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace BareDisplayTest {

inline constexpr int kEsperaMs = 20000;   // the longest wait for what the program shows

// Xvfb on a display number it picks, without a window manager; it keeps
// running as it is when its last client goes, so that the next program
// started on it never meets a server in the middle of its reset.
class TTelaNua {
public:
    TTelaNua()
    {
        xvfb_.setProgram(QStringLiteral("Xvfb"));
        xvfb_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp"), QStringLiteral("-noreset")});
        xvfb_.start();
        QString numero;
        (void)QTest::qWaitFor(
            [&] {
                xvfb_.waitForReadyRead(100);
                numero += QString::fromLatin1(xvfb_.readAllStandardOutput());
                return numero.contains(u'\n') || xvfb_.state() == QProcess::NotRunning;
            },
            kEsperaMs);
        display_ = u':' + numero.trimmed();
    }
    ~TTelaNua()
    {
        xvfb_.terminate();
        xvfb_.waitForFinished(5000);
    }
    bool Pronta() const { return display_.size() > 1; }
    const QString &Display() const { return display_; }

    // xdotool on this display; its standard output.
    QString Xdo(const QStringList &args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // Keys by their X names ("F2", "Return", "Tab", "Down").
    void Teclas(const QStringList &nomes) const { Xdo(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + nomes); }
    void Digita(const QString &texto) const { Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), texto}); }
    // The title of the window the display's input focus is in.
    QString JanelaComFoco() const { return Xdo({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")}); }
    // Waits until the focus is in a window whose title starts with the text.
    bool EsperaFoco(const QString &inicio, int ms = kEsperaMs) const
    {
        return QTest::qWaitFor([&] { return JanelaComFoco().startsWith(inicio); }, ms);
    }

private:
    QProcess xvfb_;
    QString display_;
};

// The demo installation in a folder of its own, its key file where the
// program looks for it (XDG_CONFIG_HOME), and the local authority that
// trusts its test certificate.
class TInstalacaoReal {
public:
    TInstalacaoReal()
    {
        OffscreenApp();
        Protect::SetKeyFilePath(home.filePath(QStringLiteral("config/vnFiscor/protecao.key")));
        senha = CriarInstalacaoDemo(home.path(), 1000, vnftest::TemplatesDir(),
                                    vnftest::SharedDir() + "/schemas");
        sefaz = std::make_unique<EngineTest::TAutoridadeLocal>(home.filePath(QStringLiteral("certificado-teste.pem")));
        TFisNFe servicos(nullptr);
        sefaz->Configurar(servicos, home.path(), QStringLiteral("SP"));
        TMemIniFile ini(home.filePath(QStringLiteral("vnFiscor.ini")));
        ini.WriteString(QStringLiteral("WebService"), QStringLiteral("ArquivoCA"), sefaz->CaServidor());
        ini.UpdateFile();
    }
    ~TInstalacaoReal() { Protect::SetKeyFilePath(QString()); }

    QString Banco() const { return home.filePath(QStringLiteral("BD/NFCE.FDB")); }
    // isql-fb's answer to one query, "SET LIST ON" form, blanks squeezed.
    QString Isql(const QString &sql) const
    {
        QString out = RunIsql(Banco(), QStringLiteral("SET LIST ON;\n") + sql + QStringLiteral(";\n"));
        return out.replace(QRegularExpression(QStringLiteral("[ \t]+")), QStringLiteral(" ")).trimmed();
    }

    QTemporaryDir home{TempTemplate("bare-display")};
    QString senha;
    std::unique_ptr<EngineTest::TAutoridadeLocal> sefaz;
};

// vnFiscor started on the display and the installation; ended at the end
// if it still runs.
class TProgramaReal {
public:
    TProgramaReal(const TTelaNua &tela, const TInstalacaoReal &inst) : tela_(tela), inst_(inst)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), tela.Display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("VNFISCOR_HOME"), inst.home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), inst.home.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(VNF_PROGRAMA), {});
        p.waitForStarted(kEsperaMs);
    }
    ~TProgramaReal()
    {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(5000);
        }
    }
    TProgramaReal(const TProgramaReal &) = delete;
    TProgramaReal &operator=(const TProgramaReal &) = delete;

    // ADMIN's login typed into the login window; true once the main window has the keyboard.
    bool Entrar()
    {
        if (!tela_.EsperaFoco(QStringLiteral("Login"))) {
            ADD_FAILURE() << "login window never got the keyboard; focus in: " << Q(tela_.JanelaComFoco());
            return false;
        }
        tela_.Digita(QStringLiteral("ADMIN"));
        tela_.Teclas({QStringLiteral("Tab")});
        tela_.Digita(inst_.senha);
        tela_.Teclas({QStringLiteral("Return")});
        // The demo's Simples Nacional shop is told of the IBS/CBS rules at
        // start (from 15/12/2026): Enter on that box.
        if (!AvisoIbsCbsNaPartida(1, QDate::currentDate()).isEmpty()) {
            if (!tela_.EsperaFoco(QStringLiteral("Informa"))) {   // "Informação", whatever X's encoding
                ADD_FAILURE() << "no notice at start; focus in: " << Q(tela_.JanelaComFoco());
                return false;
            }
            tela_.Teclas({QStringLiteral("Return")});
        }
        if (!tela_.EsperaFoco(QStringLiteral("FISCOR ["))) {
            ADD_FAILURE() << "main window never got the keyboard; focus in: " << Q(tela_.JanelaComFoco());
            return false;
        }
        return true;
    }
    // Waits for the program's end; false when it still runs after ms.
    bool Terminou(int ms) { return p.state() == QProcess::NotRunning || p.waitForFinished(ms); }
    QString Saida() { return QString::fromUtf8(p.readAll()); }

    QProcess p;

private:
    const TTelaNua &tela_;
    const TInstalacaoReal &inst_;
};

} // namespace BareDisplayTest
