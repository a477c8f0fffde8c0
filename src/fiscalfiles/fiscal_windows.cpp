#include "fiscalfiles/fiscal_windows.h"

#include "fiscalfiles/frm_sintegra.h"
#include "platform/ui/window_registry.h"

void RegistrarJanelasArquivosFiscais(const QString &programa, const QString &arquivoIni)
{
    (void)arquivoIni;
    RegisterWindow(QStringLiteral("TfrmSintegra"),
                   [programa](QWidget *owner) { return new TfrmSintegra(owner, programa); });
}
