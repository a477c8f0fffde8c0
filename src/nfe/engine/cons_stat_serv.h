// Request of the service-status query (consStatServ).
//
//   TConsStatServ c(QStringLiteral("4.00"), NFeNamespaceAttr(), QString(), true);
//   c.tpAmb = pcnConversao::taHomologacao;
//   c.cUF = 35;
//   c.GerarXML();
//   // <consStatServ xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00"><tpAmb>2</tpAmb>
//   //   <cUF>35</cUF><xServ>STATUS</xServ></consStatServ>
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/xml/xml_writer.h"

#include <QString>

class TConsStatServ {
public:
    TConsStatServ(const QString &AVersao, const QString &ANameSpace, const QString &AtagGrupoMsg, bool AGerarcUF);

    // Writes the request into Gerador.ArquivoFormatoXML; true when no alert
    // was raised.
    bool GerarXML();

    pcnGerador::TGerador Gerador;
    pcnConversao::TpcnTipoAmbiente tpAmb = pcnConversao::taProducao;
    int cUF = 0;
    QString Versao;
    // Written as it stands after the root name (xmlns="...").
    QString NameSpace;
    // Suffix of the root name; empty for NF-e.
    QString tagGrupoMsg;
    bool GerarcUF = true;
};
