/*
 * Destroys the events component: its pointer to the owner is dropped, not freed, before Destroying
 * runs.
 */
#include "sped/contrib/fis_epc_bloco_c_events.h"

namespace FisEPCBloco_C_Events {

TEventsBloco_C::~TEventsBloco_C()
{
    FOwner = nullptr;
    Destroying();
}

} // namespace FisEPCBloco_C_Events
