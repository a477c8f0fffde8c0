// The sale counter as the NFC-e list sees it: its controls, reset, item and
// payment lists and CodigoNota, for loading a stored sale into it.
//
//   TCaixaNFCE k = CaixaParaConsulta(*frm.Caixa);
//   CarregaVendaNoCaixa(con, 12, "CANCELADA", k);   // shown in the counter, send off
#pragma once

#include "issuing/nfce_list/counter_link.h"

class TCaixa;

// The link holds pointers into `caixa`, which must outlive it.
TCaixaNFCE CaixaParaConsulta(TCaixa &caixa);
