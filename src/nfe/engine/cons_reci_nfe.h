// Request of the receipt query of a batch (consReciNFe).
//
//   TConsReciDFe c(QStringLiteral("4.00"), NFeNamespaceAttr(), QStringLiteral("NFe"));
//   c.tpAmb = pcnConversao::taHomologacao;
//   c.nRec = "351000109901280";
//   c.GerarXML();   // <consReciNFe xmlns="..." versao="4.00"><tpAmb>2</tpAmb><nRec>...</nRec></consReciNFe>
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/xml/xml_writer.h"

#include <QString>

class TConsReciDFe {
public:
    TConsReciDFe(const QString &AVersao, const QString &ANameSpace, const QString &AtagGrupoMsg);

    // Writes the request into Gerador.ArquivoFormatoXML; true when no alert
    // was raised.
    bool GerarXML();

    pcnGerador::TGerador Gerador;
    pcnConversao::TpcnTipoAmbiente tpAmb = pcnConversao::taProducao;
    // The 15-digit receipt number.
    QString nRec;
    QString Versao;
    // Written as it stands after the root name (xmlns="...").
    QString NameSpace;
    // Suffix of the root name ("NFe").
    QString tagGrupoMsg;
};
