// TFisIntegrador: the integrator component a document component may link to
// (Integrador). No component of this program links one; the link is kept
// like the mail link.
#pragma once

#include "fiscal/core/fis_component.h"

class TFisIntegrador : public TComponent {
public:
    explicit TFisIntegrador(TComponent *AOwner) : TComponent(AOwner) {}
    // Its removal notices still show its class.
    ~TFisIntegrador() override { Destroying(); }
};
