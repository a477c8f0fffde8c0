// The places a receipt prints quantities and unit prices with: as many as
// the document's items carry (a quantity up to 4, a unit price up to 10,
// as the XML holds them), never fewer than the receipt's usual 2.
//
//   CasasDoDocumento(nfe);   // 0,437 kg at 39,90: {3, 2}; 1000 at 0,0125: {2, 4}
//   AplicaCasasDoDocumento(danfe, nfe);   // danfe.CasasDecimais() set to them
#pragma once

class TFisDFeReport;
class TNFe;

struct TCasasImpressao {
    int qCom = 2;
    int vUnCom = 2;
    bool operator==(const TCasasImpressao &) const = default;
};

TCasasImpressao CasasDoDocumento(const TNFe &nfe);

// The receipt's decimals (as a count of places) set for this document.
void AplicaCasasDoDocumento(TFisDFeReport &recibo, const TNFe &nfe);
