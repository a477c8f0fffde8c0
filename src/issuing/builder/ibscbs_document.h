// The IBS/CBS of a built document: each item's figures of the base taken
// from its det, the computation of ibscbs_item.h, and its result written into
// the items' IBSCBS groups and the totals' IBSCBSTot. A regime or a date
// without the group leaves the document as it was.
//
//   const TClassificacaoIbsCbs classes[] = {ClassificacaoIbsCbs(prod.CST_IBSCBS, prod.CCLASSTRIB)};
//   MontaIbsCbs(nfe, {.crt = 3, .modelo = 65, .emissao = QDate(2026, 3, 2)}, classes);
//   nfe.Det[0].Imposto.IBSCBS->gIBSCBS->gCBS.vCBS;      // the item's CBS
//   nfe.Total.IBSCBSTot->gCBS->vCBS;                    // their sum
#pragma once

#include "issuing/builder/ibscbs_default_class.h"
#include "issuing/builder/ibscbs_item.h"

#include <span>

struct TContextoNFCe;
struct TContextoNFe;
struct TDetCollectionItem;
struct TNotaNFe;
struct TProdutoCadastro;
struct TVendaNFCe;
class TNFe;

// The product's, or the settings' default for a product without them.
TClassificacaoIbsCbs ClassificacaoIbsCbs(const QString &cst, const QString &cClassTrib,
                                         const TClassificacaoIbsCbs &padrao = ClassificacaoIbsCbsSemConfiguracao());

// A product's classification (ClassificacaoIbsCbs of its CST_IBSCBS and
// CCLASSTRIB); `padraoUsado` set when it takes the default, left otherwise.
TClassificacaoIbsCbs ClassificacaoDoProduto(const TProdutoCadastro &p, const TClassificacaoIbsCbs &padrao,
                                            bool &padraoUsado);

// The figures of an item's base (UB16-10) as its det carries them.
TValoresItemIbsCbs ValoresIbsCbsDoItem(const TDetCollectionItem &item);

// Checks the settings' default (ConfereClassificacaoPadraoIbsCbs) when some
// item takes it (usado) and the note carries the group.
void ConferePadraoUsado(const TClassificacaoIbsCbs &padrao, bool usado, const TNotaIbsCbsEntrada &nota);

// Computes and writes the groups of every item (classes[i] of det i) and the
// totals. Raises as CalculaIbsCbs does, the document untouched then.
TIbsCbsNota MontaIbsCbs(TNFe &nfe, const TNotaIbsCbsEntrada &nota, std::span<const TClassificacaoIbsCbs> classes);

// The same for an NFC-e built from a sale: the issuer's CRT, the model and
// the date of the context, each item's classification from its product (or
// the context's default, checked by ConfereClassificacaoPadraoIbsCbs when an
// item takes it and the note carries the group); the result, for the stored rows.
TIbsCbsNota MontaIbsCbsNFCe(const TVendaNFCe &venda, const TContextoNFCe &ctx, TNFe &nfe);
// The same for an NF-e built from a stored note (its date of issue DTEMI).
void MontaIbsCbsNFe(const TNotaNFe &nota, const TContextoNFe &ctx, TNFe &nfe);
