/*
 * Gives the window registry one factory per fiscal-file window. The lambdas capture the folder and
 * settings path by value, so they stay usable after the caller's strings are gone.
 */
#include "fiscalfiles/fiscal_windows.h"

#include "fiscalfiles/frm_sintegra.h"
#include "fiscalfiles/frm_speed_contrib.h"
#include "fiscalfiles/frm_speed_fiscal.h"
#include "platform/ui/window_registry.h"

void RegistrarJanelasArquivosFiscais(const QString &programa, const QString &arquivoIni)
{
    // This window is built from the folder alone; the other two also take the settings file.
    RegisterWindow(QStringLiteral("TfrmSintegra"),
                   [programa](QWidget *owner) { return new TfrmSintegra(owner, programa); });
    RegisterWindow(QStringLiteral("TfrmSpeedFiscal"), [programa, arquivoIni](QWidget *owner) {
        return new TfrmSpeedFiscal(owner, programa, arquivoIni);
    });
    RegisterWindow(QStringLiteral("TfrmSpeedContrib"), [programa, arquivoIni](QWidget *owner) {
        return new TfrmSpeedContrib(owner, programa, arquivoIni);
    });
}
