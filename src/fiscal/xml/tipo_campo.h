// The field types of the XML writer and reader: how a field's value is
// formatted when written and converted when read.
//
//   Gerador.wCampo(pcnConversao::tcDe2, "W16", "vNF", 1, 15, 1, vNF);
#pragma once

namespace pcnConversao {

enum TpcnTipoCampo : int {
    tcStr,
    tcInt,
    tcDat,
    tcDatHor,
    tcEsp,
    tcDe2,
    tcDe3,
    tcDe4,
    tcDe6,
    tcDe8,
    tcDe10,
    tcHor,
    tcDatCFe,
    tcHorCFe,
    tcDatVcto,
    tcDatHorCFe,
    tcBoolStr,
    tcStrOrig,
    tcNumStr,
};

} // namespace pcnConversao
