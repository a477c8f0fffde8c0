// The authorisation protocol of one NF-e/NFC-e (`TProcNFe`): the values of
// the tax authority's protNFe element. Every TNFe owns one as procNFe; the
// protocol-query answer and the engine's query service hold one too.
//
//   TProcNFe &p = nfe.procNFe;
//   p.nProt = "141210000123456";
//   p.cStat = 100;
//   bool authorised = !p.nProt.isEmpty();   // the writer then wraps in nfeProc
//
// protNFe has the attribute versao and one infProt (optionally with an Id)
// holding, in this order: tpAmb ("1" production, "2" homologation),
// verAplic, chNFe, dhRecbto (yyyy-mm-ddThh:nn:ss, from layout 3.10 on
// followed by the UTC offset such as -03:00), nProt, digVal (Base64),
// cStat, xMotivo, cMsg and xMsg. A cancellation answer carries infCanc in
// place of infProt.
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/core/date_time.h"
#include "fiscal/xml/xml_writer.h"

#include <QString>

class TProcNFe {
public:
    // The builder's own XML writer: the built document is its
    // ArquivoFormatoXML, the alerts its ListaDeAlertas.
    pcnGerador::TGerador Gerador;

    // File form of the nfeProc builder: the NF-e file, a receipt-query
    // answer file and a protocol-query (situation) answer file.
    QString PathNFe;
    QString PathRetConsReciNFe;
    QString PathRetConsSitNFe;

    // The protocol.
    pcnConversao::TpcnTipoAmbiente tpAmb = pcnConversao::taProducao;
    QString verAplic;    // the authority's application version
    QString chNFe;       // the 44-digit access key
    TDateTime dhRecbto;  // date-time of receipt
    QString nProt;       // protocol number; empty: not authorised
    QString digVal;      // digest value the authority received
    int cStat = 0;       // status code
    QString xMotivo;     // status text
    QString Versao;      // version written on protNFe and nfeProc, such as "4.00"
    int cMsg = 0;        // message code
    QString xMsg;        // message

    QString XML_NFe;     // the document text the NFe element is taken from
    QString XML_prot;    // the protNFe element, whole

    // Builds the nfeProc into Gerador (see pcnProcNFe::GerarXML in nfe_proc.h).
    bool GerarXML();
};
