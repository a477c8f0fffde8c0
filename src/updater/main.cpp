// vnRenova: keeps an installed program current. Started with "-" and the
// product code ("-FISCOR_NF"), in the program folder.
#include "platform/ui/message_boxes.h"
#include "platform/ui/window_font.h"
#include "updater/ajustes_renova.h"
#include "updater/frm_principal.h"
#include "updater/produtos.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ApplyWindowFont();
    const QString titulo = QStringLiteral("VARNEL - ATUALIZADOR VERSÃO");
    QApplication::setApplicationDisplayName(titulo);
    SetApplicationTitle(titulo);
    TfrmPrincipal frm(PastaDoAtualizador());
    frm.sistema = CodigoDoArgumento(app.arguments().value(1));
    frm.show();
    frm.FormShow();
    if (frm.Encerrado())
        return 0;
    return app.exec();
}
