// The imports' connections on the main window; the imports replace this
// file with their handlers.
#include "app/shell/frm_principal.h"

void Tfrm_Principal::pLigaImportacoes() {}
