/*
 * Registers the windows under made-up paths and checks the names only, without creating a window.
 */
#include "fiscalfiles/fiscal_windows.h"

#include "platform/ui/window_registry.h"

#include <gtest/gtest.h>

TEST(FiscalWindows, TheMenuWindowsAreRegisteredByClassName)
{
    RegistrarJanelasArquivosFiscais(QStringLiteral("/opt/vnfiscor"), QStringLiteral("/opt/vnfiscor/vnFiscor.ini"));
    for (const char *janela : {"TfrmSintegra", "TfrmSpeedFiscal", "TfrmSpeedContrib"}) {
        EXPECT_TRUE(IsWindowRegistered(QString::fromLatin1(janela))) << janela;
        // Taken out again so that the registration does not outlast the test.
        UnregisterWindow(QString::fromLatin1(janela));
    }
}
