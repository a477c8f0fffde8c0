// The XML of the IBS and CBS groups (layout 4.00 with the tax reform's
// groups): the item's IBSCBS and the totals' IBSCBSTot, with the layout's
// IDs, written through the NF-e writer's TGerador. Optional groups are
// written when present, each field of a present group always.
//
//   if (item.Imposto.IBSCBS)
//       pcnNFeW::GerarIBSCBS(w.Gerador, *item.Imposto.IBSCBS);   // <IBSCBS>...</IBSCBS>
//   if (nfe.Total.IBSCBSTot)
//       pcnNFeW::GerarIBSCBSTot(w.Gerador, *nfe.Total.IBSCBSTot);
#pragma once

struct TIBSCBS;
struct TIBSCBSTot;

namespace pcnGerador {
class TGerador;
}

namespace pcnNFeW {

// Writes <IBSCBS> (UB12) of one item; alerts when more than one group of a
// choice is present and writes only the first.
void GerarIBSCBS(pcnGerador::TGerador &g, const TIBSCBS &t);
// Writes <IBSCBSTot> (W34).
void GerarIBSCBSTot(pcnGerador::TGerador &g, const TIBSCBSTot &t);

} // namespace pcnNFeW
