// The counter reaching up into the window that hosts it: the check must refuse it.
#pragma once
#include "app/shell/frm_principal.h"
