// The authorised document (nfeProc): the signed NFe element joined with the
// tax authority's protNFe element, built from the texts given (the form the
// engine uses) or gathered from an NF-e file and a receipt-query or
// protocol-query answer file.
//
//   TProcNFe p;
//   p.XML_NFe = signedXml;          // its NFe element is copied unchanged
//   p.XML_prot = protNFeElement;    // inserted unchanged
//   p.Versao = "4.00";
//   if (pcnProcNFe::GerarXML(p))
//       stored = p.Gerador.ArquivoFormatoXML;   // "<?xml ...?><nfeProc versao=...>"
//   else
//       report(p.Gerador.ListaDeAlertas);
#pragma once

#include <QString>

class TProcNFe;

namespace pcnProcNFe {

// How a protNFe element made from a protocol's values differs between its
// two writers (this builder and the document writer).
struct TFormaProtNFe {
    QString Versao;          // value of the versao attribute, such as "4.00"
    QString IdInfProt;       // Id attribute of infProt; none when empty
    QString Fuso;            // UTC offset after dhRecbto ("-03:00"), or empty
    bool SempreMensagem = true;  // cMsg and xMsg always, or only when cMsg > 0 or xMsg is filled
};

// protNFe with infProt holding tpAmb, verAplic, chNFe, dhRecbto, nProt,
// digVal, cStat, xMotivo, cMsg and xMsg from `ProcNFe`, in that order; the
// values are escaped so that the element stays well-formed.
QString ProtNFeDosValores(const TProcNFe &ProcNFe, const TFormaProtNFe &Forma);

// Builds the nfeProc document into ProcNFe.Gerador.ArquivoFormatoXML. When
// XML_NFe and XML_prot are both empty they are gathered first from PathNFe
// and PathRetConsReciNFe or PathRetConsSitNFe (or the protocol is made
// from the object's own values when neither answer path is set), filling
// XML_NFe, XML_prot, chNFe and, from a receipt answer, nProt. True when the
// document was built; otherwise the alerts say what was missing and
// ArquivoFormatoXML is left as it was. A file that exists but cannot be
// read raises std::runtime_error.
bool GerarXML(TProcNFe &ProcNFe);

} // namespace pcnProcNFe
