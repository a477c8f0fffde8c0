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

// Everything the NF-e build takes besides the note: the issuer, the clock,
// the environment and the offline switch (the note carries its number).
struct TContextoNFe {
    TEmitenteNFCe emitente;
    int cMun = 0;                    // the issuer's municipality code, 0 when not listed
    TIssuingService::TParametrosPrincipal principal;
    TDateTime agora;
    bool homologacao = false;        // else production
    bool contingencia = false;       // offline issue
    std::vector<TAliquotaDatada> aliquotasIbsCbs; // the IBS/CBS rates the settings give
    TClassificacaoIbsCbs classeIbsCbsPadrao = ClassificacaoIbsCbsSemConfiguracao(); // the settings' default
};

// The offline issue's justification.
extern const QString kJustificativaContingenciaNFe;

// The whole document into nfe. Returns why items
// failed, one cause each ("ITEM 2: ...", "PLACA DO VEICULO INVALIDA: ..."); the
// document is then incomplete.
// Raises EConvertError for a postal code or a time that is no number.
QStringList MontaNFe(const TNotaNFe &nota, const TContextoNFe &ctx, TNFe &nfe);
