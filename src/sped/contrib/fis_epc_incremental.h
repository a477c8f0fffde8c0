// The steps of the EFD PIS/COFINS blocks that are written in several calls
// (A, C, I): the opener line once, while the block has no line yet; the
// establishments not written before, each with its groups; with none new,
// the groups added since under the last one written, without its line.
// A group writer writes its list and then empties it, so that each call
// writes only what was added since the last one. A record that raises
// leaves nothing of itself, and its list stays as it was: the caller may
// mend it and write again (an establishment with its groups, or a group).
//
//   WriteOpenerInSteps(*this, *fRegistroA001, rA001::Table, fRegistroA001->IND_MOV == imComDados);
//   b.WriteRegistroA001();   // "|A001|0|", "|A010|...|", "|A100|...|"
//   b.RegistroA100New();
//   b.WriteRegistroA001();   // the new "|A100|...|" alone
#pragma once

#include "sped/common/sped_record_table.h"

namespace FisEPCIncremental {

using namespace SpedRecords;

// The establishments of `list` from position `written` on, each by `table`
// (its check, its line, its groups, its line count), `written` counting
// each one whole. With none new, the groups of the establishment at
// `written` - 1, so that an empty list raises the list's index error.
template <class W, class L, class R>
void WriteEstablishments(W &w, L &list, int &written, const TSpedRecordTable<W, R> &table)
{
    const int total = list.Count();
    if (written < total) {
        while (written < total)
            AsOnePiece(w, w.QtdLin(), [&] {
                WriteRecord(w, *list.Items(written), table, TSpedEvents{});
                Bump(w, written); // taken back with the step
            });
        return;
    }
    R &last = *list.Items(written - 1);
    for (const TSpedChild<W, R> &group : table.Children)
        (w.*group.Write)(last);
}

// The opener's line while the block has none, counted; then, with data, its
// establishment step (the opener's single child type).
template <class W, class O>
void WriteOpenerInSteps(W &w, O &opener, const TSpedRecordTable<W, O> &table, bool withData)
{
    if (w.QtdLin() == 0) {
        w.Add(BuildLine(w, opener, table));
        ++w.QtdLin();
    }
    if (withData)
        for (const TSpedChild<W, O> &child : table.Children)
            (w.*child.Write)(opener);
}

// A group: the list by its table, then emptied (its records freed) once
// the write it is part of is whole; a list whose type is gated off stays
// as it is.
template <class W, class L, class R>
void WriteGroup(W &w, L &list, const TSpedRecordTable<W, R> &table)
{
    if (table.Gate && !table.Gate(w))
        return;
    AsOnePiece(w, w.QtdLin(), [&] { WriteRecords(w, list, table); });
    WhenWritten(w, [&list] { list.Clear(); });
}

} // namespace FisEPCIncremental
