// The events sub-components hand each handler on to their block writer.
#include "sped/fiscal/fis_sped_fiscal_events.h"

#include "sped/fiscal/fis_sped_fiscal.h"

// The order of the two assignments matters: the handler is copied into the stored member first and
// only then moved into the block writer, since after the move it could no longer be copied. An
// event assigned straight on the block leaves the stored copy behind.
#define DEFINE_EVENT(classe, bloco, name)                                 \
    void classe::Set##name(FisSped::TWriteRegistroEvent handler)          \
    {                                                                     \
        f##name = handler;                                                \
        FOwner->bloco()->name = std::move(handler);                       \
    }
// Code E990, for example, gives SetOnBeforeWriteRegistroE990, SetOnWriteRegistroE990 and
// SetOnAfterWriteRegistroE990, the three that the header's macro declares.
#define DEFINE_EVENTS_OF(classe, bloco, code)                  \
    DEFINE_EVENT(classe, bloco, OnBeforeWriteRegistro##code)   \
    DEFINE_EVENT(classe, bloco, OnWriteRegistro##code)         \
    DEFINE_EVENT(classe, bloco, OnAfterWriteRegistro##code)

namespace FisEFDBloco_0_Events {
#define EVENTS_0(code) DEFINE_EVENTS_OF(TEventsBloco_0, Bloco_0, code)
FIS_EFD_BLOCO_0_EVENTS(EVENTS_0)
#undef EVENTS_0
} // namespace FisEFDBloco_0_Events

namespace FisEFDBloco_D_Events {
#define EVENTS_D(code) DEFINE_EVENTS_OF(TEventsBloco_D, Bloco_D, code)
FIS_EFD_BLOCO_D_EVENTS(EVENTS_D)
#undef EVENTS_D
} // namespace FisEFDBloco_D_Events

namespace FisEFDBloco_E_Events {
DEFINE_EVENTS_OF(TEventsBloco_E, Bloco_E, E990)
} // namespace FisEFDBloco_E_Events
