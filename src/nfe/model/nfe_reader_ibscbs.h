// The XML reader's IBS and CBS groups: the item's IBSCBS and the totals'
// IBSCBSTot, each optional group present in the model exactly when it is
// in the XML. Internal to the XML reader.
//
//   if (!l.rExtrai(3, "IBSCBS").isEmpty())
//       pcnNFeR::LerIBSCBS(l, 3, imposto.IBSCBS.emplace());
//   if (!l.rExtrai(2, "IBSCBSTot").isEmpty())
//       pcnNFeR::LerIBSCBSTot(l, 2, total.IBSCBSTot.emplace());
#pragma once

struct TIBSCBS;
struct TIBSCBSTot;

namespace pcnLeitor {
class TLeitor;
}

namespace pcnNFeR {

// Reads the IBSCBS group that l.Grupo holds, extracted at level `nivel`.
void LerIBSCBS(pcnLeitor::TLeitor &l, int nivel, TIBSCBS &t);
// Reads the IBSCBSTot group that l.Grupo holds, extracted at level `nivel`.
void LerIBSCBSTot(pcnLeitor::TLeitor &l, int nivel, TIBSCBSTot &t);

} // namespace pcnNFeR
