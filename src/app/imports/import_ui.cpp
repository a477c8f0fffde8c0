/*
 * Passes a block on to AplicaBloqueio only when the state really changes, so blocking and
 * releasing always come in pairs.
 */
#include "app/imports/import_ui.h"

#include "platform/ui/message_boxes.h"

void TImportacaoUI::BloqueiaEntrada(bool bloqueia)
{
    if (bloqueia == fBloqueada)
        return;
    fBloqueada = bloqueia;
    AplicaBloqueio(bloqueia);
}

void TImportacaoUI::Mensagem(const QString &texto)
{
    const bool estava = fBloqueada;
    BloqueiaEntrada(false);
    ShowMessage(texto);
    // Returns to the state found, so a message outside an import does not start a block.
    BloqueiaEntrada(estava);
}
