// The print road: the receipt after a send (printed, or written as PDF for
// want of a printer) and the reprint of a stored NFC-e.
//
//   const QString pdf = Emissao::pImprimirRecibo(r);   // empty when printed
//   Emissao::fImprimeDande(r, codigo);                 // the stored NFC-e, previewed
#pragma once

#include "issuing/conf/road_context.h"

#include <QString>

class TNFe;

namespace Emissao {

// The template and the preview switch into the receipt component, then
// the print of the list; the preview is off again afterwards.
void pImprimir(TContextoEmissao &r, const QString &modelo, bool preview);
// The template of the document's own kind: the NF-e's DANFE (model 55),
// else the NFC-e's receipt.
QString fModeloDoDocumento(const TContextoEmissao &r, const TNFe &nfe);
// The receipt after a send: printed, or, with no printer to print on,
// written as PDF under PathPDF. The PDF's path; empty when printed.
QString pImprimirRecibo(TContextoEmissao &r);
// Reprints the stored NFC-e of the NFCE_CAPA row nNota.
bool fImprimeDande(TContextoEmissao &r, int nNota);
// Reprints the stored document at camXml (none: nothing) on the template modelo.
void pReimprimir(TContextoEmissao &r, const QString &camXml, const QString &modelo);

} // namespace Emissao
