// The sale counter's connections on the main window; the counter replaces
// this file with its handlers.
#include "app/shell/frm_principal.h"

void Tfrm_Principal::pLigaBalcao() {}

void Tfrm_Principal::pAjustaTotal() {}
