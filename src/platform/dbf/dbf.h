// The legacy DBF folder: our own reader and writer of the dBase and FoxPro
// tables the legacy store program keeps (".dbf", memos in ".fpt" or
// ".dbt", the structural ".cdx" index), with a typed API in place of SQL
// text: each statement on the folder is one call, values passed as values.
//
//   dbf::DbfFolder folder(legacyPath);
//   dbf::DbfTable memo1 = folder.Table(u"memo1.dbf"_s);
//   QList<dbf::DbfRecord> rows = memo1.Select();                  // live rows
//   memo1.Update({}, {dbf::DbfAssignment::Set(u"CARACTE4"_s, text)}); // every row
//   folder.Table(u"itens"_s).Update({{u"codig"_s, code13}},
//                                    {dbf::DbfAssignment::Add(u"quant"_s, -1.5)});
//
// What it does as FoxPro does, so that the legacy store program can run beside it:
// - deleted rows are hidden; char fields keep their blank padding and
//   compare with trailing blanks ignored (record_filter.h);
// - the code page comes from the table's header (code_page.h);
// - every record is written under FoxPro's record lock, an append under its
//   header lock (table_lock.h), each retried for about two seconds and held
//   for one record or one append;
// - the structural index follows every write; a tag whose expression cannot
//   be kept refuses the write before a byte changes (index/index_upkeep.h).
#pragma once

#include "platform/dbf/dbf_error.h"
#include "platform/dbf/dbf_folder.h"
#include "platform/dbf/dbf_table.h"
