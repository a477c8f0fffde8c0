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

// The decimal places of a decimal type (tcDe2 ... tcDe10); -1 for the others.
constexpr int CasasDecimais(TpcnTipoCampo tipo)
{
    switch (tipo) {
    case tcDe2:
        return 2;
    case tcDe3:
        return 3;
    case tcDe4:
        return 4;
    case tcDe6:
        return 6;
    case tcDe8:
        return 8;
    case tcDe10:
        return 10;
    default:
        return -1;
    }
}

} // namespace pcnConversao
