// NF-e fixtures with the IBS and CBS groups, for the writer's and readers'
// tests and the local authority's: one of every group, and one whose
// figures are those the rules accept (test-year rates of 2026).
//
//   TNFe nfe;
//   NFeFixtures::NFeTodosOsGruposIBSCBS(nfe);
//   TNFeW w(nfe);
//   w.GerarXml();
//   NFeFixtures::ValidateWithXsd(w.Gerador.ArquivoFormatoXML, u"PL_010e_v1.01"_s);   // ""
#pragma once

#include "fiscal/core/currency.h"

class TNFe;

namespace NFeFixtures {

// NFeCompleta issued on 2026-03-16 as a credit note (finNFe 5, tpNFCredito
// 01) with cMunFGIBS, each item's vItem, every IBSCBS group of the layout
// spread over its four items, IBSCBSTot with every group, and vNFTot. The
// figures fit the schema, not the rules.
void NFeTodosOsGruposIBSCBS(TNFe &nfe);

// NFeCompleta issued on 2026-03-16 whose items carry IBSCBS as a regular
// issuer writes it: CST 000 / cClassTrib 000001 on items 1, 2 and 4, CST 200 /
// cClassTrib 200034 (60 % reduction) on item 3; the base by rule UB16-10, the
// rates 0.10 / 0.00 / 0.90 %, each value rounded to the cent, and IBSCBSTot
// the sums of the items.
void NFeIBSCBS2026(TNFe &nfe);
// The same issued on 16/03 of `ano` at the rates given (percent, four places).
void NFeIBSCBS(TNFe &nfe, int ano, Currency pIBSUF, Currency pIBSMun, Currency pCBS);

// NFCeItens of a regular issuer (CRT 3) on 2026-03-16: ICMS, IPI, PIS and
// COFINS of ImpostosNormal, without the IBS/CBS groups.
void NFCeItensRegimeNormal(TNFe &nfe, int itens);
// The same with each item's IBSCBS with CST 000 / cClassTrib 000001 at the
// rates of 2026, and IBSCBSTot.
void NFCeItensIBSCBS(TNFe &nfe, int itens);

} // namespace NFeFixtures
