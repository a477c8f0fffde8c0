#include "app/shell/startup_test_support.h"

#include "app/company/frm_empresa.h"
#include "app/parameters/frm_parametros.h"
#include "testing/qstring_printer.h"

#include <QFile>

namespace {

TEST_F(StartupTest, Probe)
{
    WriteStartSettings();
    CompanyRow();
    modals.Expect("TfrmLogin", LoginAs("ADMIN", kSenhaAdmin));
    auto frm = Start();
    ASSERT_TRUE(frm);
    std::cerr << boxes.Log().join("\n").toStdString() << "\n" << modals.Log().join(",").toStdString() << "\n"
              << frm->windowTitle().toStdString() << "\n";
}

} // namespace
