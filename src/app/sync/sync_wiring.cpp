// The synchronisations' connections on the main window; they replace this
// file with their handlers.
#include "app/shell/frm_principal.h"

void Tfrm_Principal::pLigaSincronizacao() {}
