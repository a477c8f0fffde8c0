// A test of the issuing program drives any folder of it: allowed.
#include "issuing/nfe_entry/frm_venda.h"
