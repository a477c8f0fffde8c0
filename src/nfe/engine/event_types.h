// The event types of the NF-e engine with the short description written as
// descEvento of an event message and the title printed on an event.
//
//   EventTypes::Descricao(pcnConversao::teCancelamento);  // "Cancelamento"
//   EventTypes::Titulo(pcnConversao::teCancelamento);     // "CANCELAMENTO DE NF-e"
//   EventTypes::Titulo(pcnConversao::tePrestDesacordo);   // "Não Definido"
#pragma once

#include "fiscal/codes/codes_event.h"

#include <QString>

namespace EventTypes {

// The short description; empty for a type without one.
QString Descricao(pcnConversao::TpcnTpEvento tipo);
// The printed title; "Não Definido" for a type without one.
QString Titulo(pcnConversao::TpcnTpEvento tipo);
// One of the four recipient manifestations (confirmation, awareness,
// unawareness, operation not carried out).
bool EhManifestacaoDestinatario(pcnConversao::TpcnTpEvento tipo);

} // namespace EventTypes
