// TRespTecConf: the technical responsible's security code (CSRT) and its
// identifier, read by the document writer.
#pragma once

#include "fiscal/core/fis_component.h"

#include <QString>

class TConfiguracoes;

class TRespTecConf : public TComponent {
public:
    explicit TRespTecConf(TConfiguracoes &AConfiguracoes);

    int IdCSRT = 0;
    QString CSRT;

protected:
    TConfiguracoes &fpConfiguracoes;
};
