// Internal to the EFD ICMS/IPI writers: the table of a record type that
// needs nothing but its fields, its counter and, for FIS_EFD_PARENT_TABLE,
// one child type. Expanded inside a writer's .cpp where W names the writer;
// the table is r<code>::Table, the fields FIS_EFD_<code>_FIELDS, the counter
// W::Registro<code>Count.
//
//   FIS_EFD_LIST_TABLE(C101, C100)
//   FIS_EFD_PARENT_TABLE(B020, B001, B025)   // each B020 line followed by its B025 list
#pragma once

#include "sped/common/sped_record_table.h"

#define FIS_EFD_LIST_TABLE(code, parent)                                                                 \
    namespace r##code {                                                                                  \
    using R = TRegistro##code;                                                                           \
    constexpr ::SpedRecords::TSpedField<W, R> Fields[] = {FIS_EFD_##code##_FIELDS(SPED_FIELD_ROW)};      \
    constexpr ::SpedRecords::TSpedRecordTable<W, R> Table{                                               \
        .Code = u"" #code, .Parent = u"" #parent, .Counter = &W::Registro##code##Count, .Fields = Fields}; \
    }

#define FIS_EFD_PARENT_TABLE(code, parent, child)                                                        \
    namespace r##code {                                                                                  \
    using R = TRegistro##code;                                                                           \
    constexpr ::SpedRecords::TSpedField<W, R> Fields[] = {FIS_EFD_##code##_FIELDS(SPED_FIELD_ROW)};      \
    constexpr ::SpedRecords::TSpedChild<W, R> Children[] = {{u"" #child, &W::WriteRegistro##child}};     \
    constexpr ::SpedRecords::TSpedRecordTable<W, R> Table{.Code = u"" #code, .Parent = u"" #parent,      \
                                                          .Counter = &W::Registro##code##Count,          \
                                                          .Fields = Fields, .Children = Children};       \
    }
