// The NF-e (model 55) of a stored note, built from plain values and no
// database: identification, issuer, recipient, the items with their shares
// of the note's freight, insurance, other charges and discount (as the entry
// window computes and stores them: nfe_item_icms.h), ICMS (with ST), IPI,
// PIS and COFINS, the totals (each the sum of its items), transport
// with the carrier and its vehicle, payment and the note's texts.
//
//   const TNotaNFe nota = LerNotaNFe(con, 123);
//   TNFe nfe;
//   const QStringList falhas = MontaNFe(nota, ctx, nfe);   // empty when every item built
#pragma once

#include "issuing/builder/nfce_document.h"
#include "issuing/builder/nfe_note.h"

#include <QStringList>


class TNFe;

// The offline issue's justification.
extern const QString kJustificativaContingenciaNFe;

// The whole document into nfe. ctx gives the issuer, clock, environment and
// offline switch (its number is not used: the note's are). Returns why items
// failed, one cause each ("ITEM 2: ...", "PLACA DO VEICULO INVALIDA: ..."); the
// document is then incomplete.
// Raises EConvertError for a postal code or a time that is no number.
QStringList MontaNFe(const TNotaNFe &nota, const TContextoNFCe &ctx, TNFe &nfe);
