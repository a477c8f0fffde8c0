#include "fiscalfiles/fiscal_windows.h"

#include "platform/ui/window_registry.h"

#include <gtest/gtest.h>

TEST(FiscalWindows, TheMenuWindowsAreRegisteredByClassName)
{
    RegistrarJanelasArquivosFiscais(QStringLiteral("/opt/vnfiscor"), QStringLiteral("/opt/vnfiscor/vnFiscor.ini"));
    EXPECT_TRUE(IsWindowRegistered(QStringLiteral("TfrmSintegra")));
    UnregisterWindow(QStringLiteral("TfrmSintegra"));
}
