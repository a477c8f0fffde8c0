// The NF-e entry window's IBS and CBS, without the window: each item's
// figures of the base taken as the NF-e builder takes them from the document
// it builds (the window's shares, its ICMS, the PIS and COFINS the document
// carries for the product), the one computation CalculaIbsCbs
// (issuing/builder/ibscbs_item.h), so that window, stored rows and XML agree.
//
//   const NfeEntry::NfeIbsCbsEntrada e{.nota = {.crt = 3, .modelo = 55, .emissao = QDate(2026, 3, 2)}};
//   TIbsCbsNota n = NfeEntry::IbsCbsDaNotaNFe(itens, e, produtos);   // itens after fCalcimpostosNF
//   n.itens[0].cbs.valor;     // the first item's CBS
//   n.total.vCBS;             // the note's
#pragma once

#include "issuing/builder/ibscbs_default_class.h"
#include "issuing/builder/ibscbs_item.h"
#include "issuing/builder/nfce_sale.h"
#include "issuing/issuing_service.h"
#include "issuing/nfe_entry/nfe_tax_calc.h"

#include <QHash>

#include <span>

namespace NfeEntry {

// What the note's IBS/CBS rests on besides its items: the issuer's regime,
// the date of issue and the settings' rates (`nota`), the PIS and COFINS
// parameters, and the settings' classification of a product without one.
struct NfeIbsCbsEntrada {
    TNotaIbsCbsEntrada nota;
    TDadosServico::TParametrosPrincipal principal{};
    TClassificacaoIbsCbs padrao = ClassificacaoIbsCbsSemConfiguracao();
};

// The figures of an item's base (UB16-10) as the document built from it
// carries them: its value and shares, its ICMS, and the PIS and COFINS of
// its product on its value less its discount.
TValoresItemIbsCbs ValoresIbsCbsDoItemNFe(const NfeTaxItem &item, const TProdutoCadastro &produto,
                                          const TDadosServico::TParametrosPrincipal &principal);

// The IBS/CBS of the items (already recomputed by fCalcimpostosNF), each
// classified by its product in `produtos` (by CODPROD) or the default. A
// regime or a date without the group gives none. Raises as CalculaIbsCbs
// does, and EIbsCbs for a default the official table refuses when an item
// takes it.
TIbsCbsNota IbsCbsDaNotaNFe(std::span<const NfeTaxItem> itens, const NfeIbsCbsEntrada &e,
                            const QHash<QString, TProdutoCadastro> &produtos);

} // namespace NfeEntry
