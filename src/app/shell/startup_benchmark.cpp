// Start-up to the main window on the demo installation (made once in a
// temporary folder, passwords in their default form), the login typed by
// script. Run by hand: build/src/app/app_startup_benchmark
#include "data/dm_conexao.h"
#include "app/setup/demo_setup.h"
#include "app/shell/frm_principal.h"
#include "app/home/program_folder.h"
#include "platform/protect/protected_value.h"
#include "platform/ui/box_script.h"
#include "platform/ui/modal_windows.h"
#include "platform/usercontrol/ui/login_dialogs.h"
#include "platform/ui/offscreen_app_test_support.h"
#include "testing/bench_iterations.h"
#include "testing/test_paths.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_StartUpToTheMainWindow(benchmark::State &state)
{
    OffscreenApp();
    QDir().mkpath(vnftest::TestTmp());
    QTemporaryDir home(vnftest::TestTmp() + "/bench-XXXXXX");
    qputenv("VNFISCOR_HOME", home.path().toUtf8());
    Protect::SetKeyFilePath(home.filePath("protecao.key"));
    const QString senha = CriarInstalacaoDemo(home.path());
    QFile::copy(home.filePath("vnFiscor.ini"), SettingsFileName());
    TModalHandler previous = SetModalHandler([&](QDialog &d) {
        auto &login = static_cast<TfrmLogin &>(d);
        login.edUsuario->setText("ADMIN");
        login.edSenha->setText(senha);
        login.btOK->click();
        return d.result();
    });
    TBoxScript avisos(TBoxScript::OthersAnswered);   // the Simples Nacional's notice at start, OK
    for (auto _ : state) {
        TdmConexao dm;
        Tfrm_Principal frm;
        if (!frm.FormCreate())
            state.SkipWithError("start-up ended the program");
        frm.show();
        QCoreApplication::processEvents();
    }
    SetModalHandler(std::move(previous));
    Protect::SetKeyFilePath(QString());
}
BENCHMARK(BM_StartUpToTheMainWindow)->Unit(benchmark::kMillisecond)->Iterations(vnftest::BenchIterations(5));

} // namespace

BENCHMARK_MAIN();
