// The IBS/CBS of a counter sale written into its stored rows, from the one
// computation its NFC-e carries (MontaIbsCbsNFCe's result): each item's CST,
// cClassTrib, base, rates, reductions and values into its NFCE_ITENS row,
// the totals into NFCE_CAPA. A note without the group (a Simples Nacional
// shop, a date before the group) leaves the rows as they are.
//
//   const TMontagemNFCe m = MontaItensNFCe(venda, ctx, nfe);
//   GravaIbsCbsNFCe(con, codigo, venda, m.ibscbs);
//   // NFCE_ITENS.VLR_CBS of SEQ 1 = nfe.Det[0].Imposto.IBSCBS->gIBSCBS->gCBS.vCBS
#pragma once

#include "issuing/builder/ibscbs_item.h"

class TZConnection;
struct TVendaNFCe;

// ibscbs.itens[i] is venda.itens[i]'s (its row by SEQ). Raises the
// database's error.
void GravaIbsCbsNFCe(TZConnection &con, int codigo, const TVendaNFCe &venda, const TIbsCbsNota &ibscbs);
