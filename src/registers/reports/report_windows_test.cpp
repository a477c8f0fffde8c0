/*
 * Checks that registering the report windows puts their class names in the window registry,
 * without opening one.
 */
#include "registers/reports/report_windows.h"

#include "platform/ui/window_registry.h"
#include "registers/reports/reports_test_support.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TEST_F(ReportsTest, TheMenuFindsTheFourReportWindows)
{
    RegistrarRelatorios([this] { return Principal(); });
    for (const char16_t *classe : {u"TfrmRelVendas", u"TfrmRelEstoque", u"TfrmRelProdutos", u"TfrmRelMovProd"}) {
        EXPECT_TRUE(IsWindowRegistered(QString::fromUtf16(classe))) << QString::fromUtf16(classe).toStdString();
        // Removed again because the factories hold a lambda that captures this fixture.
        UnregisterWindow(QString::fromUtf16(classe));
    }
}

} // namespace
