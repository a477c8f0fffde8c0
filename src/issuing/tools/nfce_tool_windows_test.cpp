/*
 * Registers the tool windows and opens each by name, closing it from a script, to prove that every
 * name leads to a window.
 */
#include "issuing/tools/nfce_tool_windows.h"

#include "issuing/tools/nfce_tools_test_support.h"
#include "platform/ui/modal_windows.h"
#include "platform/ui/window_registry.h"

#include <QDialog>

// What the parameters window's buttons and the menu item "NFCE" open.
TEST_F(NFCeToolsTest, TheToolWindowsAreOfferedByTheirClassNames)
{
    RegistrarFerramentasNFCe(Con(), QStringLiteral("/srv/loja"));
    const QStringList nomes = {QStringLiteral("TfrmCorrigeNFCe"), QStringLiteral("TfrmVerifSeq"),
                               QStringLiteral("TfrmImpXmlNFCe")};
    {
        TModalScript modais;
        // The expectations are queued first, because a modal window blocks its caller until
        // something closes it.
        for (const QString &nome : nomes)
            modais.Expect(nome, [](QDialog &d) { d.close(); });
        for (const QString &nome : nomes)
            EXPECT_TRUE(ShowRegisteredWindow(nome, nullptr)) << nome.toStdString();
        EXPECT_TRUE(modais.Failures().isEmpty()) << modais.Failures().join(u'\n').toStdString();
    }
    // Removes the factories, which would otherwise stay registered after this test.
    for (const QString &nome : nomes)
        UnregisterWindow(nome);
}
