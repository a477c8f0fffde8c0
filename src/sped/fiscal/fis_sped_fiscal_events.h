// The events sub-components of the EFD ICMS/IPI generator: each stores the
// write hooks of one block and puts every handler it is given into the
// event of the same name of its owner's block writer, where it is called.
//
//   TFisSPEDFiscal sped;
//   sped.EventsBloco_D()->SetOnWriteRegistroD100([](QString &ALinha) { ... });
//   sped.Bloco_D()->OnWriteRegistroD100        // the same handler
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/fiscal/fis_efd_bloco_0_class.h"
#include "sped/fiscal/fis_efd_bloco_d_class.h"

namespace FisSpedFiscal {
class TFisSPEDFiscal;
}

// One event's stored handler, its reader and its setter (defined in fis_sped_fiscal_events.cpp).
#define FIS_SPED_FISCAL_EVENT(name)                                    \
public:                                                                \
    const FisSped::TWriteRegistroEvent &name() const { return f##name; } \
    void Set##name(FisSped::TWriteRegistroEvent handler);              \
                                                                       \
private:                                                               \
    FisSped::TWriteRegistroEvent f##name;
#define FIS_SPED_FISCAL_EVENTS_OF(code)               \
    FIS_SPED_FISCAL_EVENT(OnBeforeWriteRegistro##code) \
    FIS_SPED_FISCAL_EVENT(OnWriteRegistro##code)       \
    FIS_SPED_FISCAL_EVENT(OnAfterWriteRegistro##code)

// The owner's link, kept from construction to destruction.
class TFisSPEDFiscalEvents {
public:
    explicit TFisSPEDFiscalEvents(FisSpedFiscal::TFisSPEDFiscal *AOwner) : FOwner(AOwner) {}
    virtual ~TFisSPEDFiscalEvents() { FOwner = nullptr; }
    TFisSPEDFiscalEvents(const TFisSPEDFiscalEvents &) = delete;
    TFisSPEDFiscalEvents &operator=(const TFisSPEDFiscalEvents &) = delete;

protected:
    FisSpedFiscal::TFisSPEDFiscal *FOwner;
};

namespace FisEFDBloco_0_Events {
class TEventsBloco_0 : public TFisSPEDFiscalEvents {
public:
    using TFisSPEDFiscalEvents::TFisSPEDFiscalEvents;
    FIS_EFD_BLOCO_0_EVENTS(FIS_SPED_FISCAL_EVENTS_OF)
};
} // namespace FisEFDBloco_0_Events

// Block B has no events.
namespace FisEFDBloco_B_Events {
class TEventsBloco_B : public TFisSPEDFiscalEvents {
public:
    using TFisSPEDFiscalEvents::TFisSPEDFiscalEvents;
};
} // namespace FisEFDBloco_B_Events

namespace FisEFDBloco_D_Events {
class TEventsBloco_D : public TFisSPEDFiscalEvents {
public:
    using TFisSPEDFiscalEvents::TFisSPEDFiscalEvents;
    FIS_EFD_BLOCO_D_EVENTS(FIS_SPED_FISCAL_EVENTS_OF)
};
} // namespace FisEFDBloco_D_Events

namespace FisEFDBloco_E_Events {
class TEventsBloco_E : public TFisSPEDFiscalEvents {
public:
    using TFisSPEDFiscalEvents::TFisSPEDFiscalEvents;
    FIS_SPED_FISCAL_EVENTS_OF(E990)
};
} // namespace FisEFDBloco_E_Events

#undef FIS_SPED_FISCAL_EVENT
#undef FIS_SPED_FISCAL_EVENTS_OF
