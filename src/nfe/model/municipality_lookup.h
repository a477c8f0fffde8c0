// The municipality lookup that the NF-e writer's normalisation asks
// (TNFeW::AjustarMunicipioUF): the model needs no network, the layer above
// plugs in the lookup it has (the engine, the IBGE list of fiscal/net).
//
//   w.Opcoes.NormatizarMunicipios = true;
//   w.Opcoes.Municipios = &consulta;     // a TConsultaMunicipios
//   w.GerarXml();                        // a missing cMun asked of consulta
#pragma once

#include <QString>

class TConsultaMunicipios {
public:
    virtual ~TConsultaMunicipios() = default;
    // The name of the municipality of that code, or an empty text.
    virtual QString ObterNomeMunicipio(const QString &xUF, int cMun, const QString &PathArquivoMunicipios) = 0;
    // The code of the first municipality of the state whose name begins with xMun, or 0.
    virtual int ObterCodigoMunicipio(const QString &xMun, const QString &xUF,
                                     const QString &PathArquivoMunicipios) = 0;
};
