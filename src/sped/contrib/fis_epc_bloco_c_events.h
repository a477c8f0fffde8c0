// The write handlers of block C published by the EFD PIS/COFINS generator
// as its sub-component EventsBloco_C: it stores nothing itself, each
// property is the handler of the owner's block-C writer.
//
//   TEventsBloco_C *eventos = new TEventsBloco_C(&gerador);   // gerador: a TComponent with Bloco_C()
//   eventos->SetOnBeforeWriteRegistroC481(
//       [](TRegistroC481 &, bool &base, bool &, bool &, bool &, bool &) { base = true; });
//   gerador.Bloco_C()->OnAfterWriteRegistroC481()             // the same handler
#pragma once

#include "fiscal/core/fis_component.h"
#include "sped/contrib/fis_epc_bloco_c_class.h"

#include <concepts>

namespace FisEPCBloco_C_Events {

using namespace FisEPCBloco_C_Class;

// What the events read of the component that owns them.
class TEventsBloco_COwner {
public:
    virtual ~TEventsBloco_COwner() = default;
    // The block-C writer; it exists whenever a property is read or written.
    virtual TBloco_C *Bloco_C() const = 0;
};

class TEventsBloco_C : public TComponent {
public:
    // The owner is the component that frees it and whose writer it reads.
    template <class O>
        requires std::derived_from<O, TComponent> && std::derived_from<O, TEventsBloco_COwner>
    explicit TEventsBloco_C(O *AOwner) : TComponent(AOwner), FOwner(AOwner)
    {
    }

#define FIS_EPC_BLOCO_C_EVENTS_PROPERTY(code, T)                                                           \
    const TWriteRegistro##code##Event &OnBeforeWriteRegistro##code() const                                 \
    {                                                                                                      \
        return FOwner->Bloco_C()->OnBeforeWriteRegistro##code();                                           \
    }                                                                                                      \
    void SetOnBeforeWriteRegistro##code(TWriteRegistro##code##Event h)                                     \
    {                                                                                                      \
        FOwner->Bloco_C()->SetOnBeforeWriteRegistro##code(std::move(h));                                   \
    }
    FIS_EPC_BLOCO_C_HANDLERS(FIS_EPC_BLOCO_C_EVENTS_PROPERTY)
#undef FIS_EPC_BLOCO_C_EVENTS_PROPERTY

private:
    TEventsBloco_COwner *FOwner;
};

} // namespace FisEPCBloco_C_Events
