// The part of an issued note's C100 that both SPED files write alike: the
// model, series and number, the situation by how the note goes in (a
// cancelled or denied one with its key and nothing more, a voided one
// without), and for a regular one its recipient, key, day of issue and
// day of exit (only when the period holds it). The writers' records and
// their situation codes differ, hence the template.
//
//   const std::array situacoes{sdRegular, sdCancelado, sdDoctoDenegado, sdDoctoNumInutilizada};
//   if (!NFeEmitidas::CabecalhoC100(*r, nota, numero, fimDoPeriodo, situacoes))
//       continue;   // reduced: no values
#pragma once

#include "fiscalfiles/issued_nfe.h"
#include "fiscal/core/date_time.h"
#include "nfe/model/nfe.h"

#include <array>

namespace NFeEmitidas {

// `situacoes`: the codes of a regular, cancelled, denied and voided
// document. False when the note goes in reduced.
template <class TC100, class TSituacao>
bool CabecalhoC100(TC100 &r, const TNota &n, const QString &numero, TDateTime fimDoPeriodo,
                   const std::array<TSituacao, 4> &situacoes)
{
    r.COD_MOD = n.modelo;
    r.SER = n.serie;
    r.NUM_DOC = numero;
    switch (n.comoEntra) {
    case TComoEntra::Cancelada:
    case TComoEntra::Denegada:
        r.COD_SIT = situacoes[n.comoEntra == TComoEntra::Cancelada ? 1 : 2];
        r.CHV_NFE = n.chave;
        return false;
    case TComoEntra::Inutilizada:
        r.COD_SIT = situacoes[3];
        return false;
    default:
        break;
    }
    r.COD_SIT = situacoes[0];
    r.COD_PART = n.participante.COD_PART;
    r.CHV_NFE = n.chave;
    r.DT_DOC = DateOf(n.nfe->Ide.dEmi);
    const TDateTime saida = DateOf(n.nfe->Ide.dSaiEnt);
    if (!saida.IsZero() && saida >= r.DT_DOC && saida <= DateOf(fimDoPeriodo))
        r.DT_E_S = saida;
    return true;
}

} // namespace NFeEmitidas
