// Request of the protocol (situation) query of one document (consSitNFe).
//
//   TConsSitNFe c;
//   c.tpAmb = pcnConversao::taHomologacao;
//   c.chNFe = key;
//   c.Versao = "4.00";
//   c.GerarXML();   // <consSitNFe xmlns="..." versao="4.00"><tpAmb>2</tpAmb>
//                   //   <xServ>CONSULTAR</xServ><chNFe>...</chNFe></consSitNFe>
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/xml/xml_writer.h"

#include <QString>

class TConsSitNFe {
public:
    // Writes the request into Gerador.ArquivoFormatoXML; true when no alert
    // was raised.
    bool GerarXML();

    pcnGerador::TGerador Gerador;
    pcnConversao::TpcnTipoAmbiente tpAmb = pcnConversao::taProducao;
    // The 44-digit access key.
    QString chNFe;
    QString Versao;
};
