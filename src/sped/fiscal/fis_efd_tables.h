// Internal to the EFD ICMS/IPI writers: the short record tables of the SPED
// machinery (sped/common/sped_short_tables.h) over the field lists
// FIS_EFD_<code>_FIELDS, and the parent check of the creators.
//
//   FIS_EFD_LIST_TABLE(C101, C100)
//   FIS_EFD_LIST_TABLE(C177, C170, .Gate = DeclarantePE)
//   FIS_EFD_PARENT_TABLE(B020, B001, B025)   // each B020 line followed by its B025 list
//   FIS_EFD_PARENT2_TABLE(H010, H005, H020, H030)
//   UltimoDe(b001.RegistroB020, u"B025", u"B020")->RegistroB025.New();
#pragma once

#include "sped/common/sped_short_tables.h"

namespace FisEFDTables {

using SpedRecords::PaiInexistente;
using SpedRecords::UltimoDe;

} // namespace FisEFDTables

#define FIS_EFD_LIST_TABLE(code, parent, ...) SPED_LIST_TABLE(FIS_EFD, code, parent __VA_OPT__(, ) __VA_ARGS__)
#define FIS_EFD_PARENT_TABLE(code, parent, child, ...) \
    SPED_PARENT_TABLE(FIS_EFD, code, parent, child __VA_OPT__(, ) __VA_ARGS__)
#define FIS_EFD_PARENT2_TABLE(code, parent, child1, child2, ...) \
    SPED_PARENT2_TABLE(FIS_EFD, code, parent, child1, child2 __VA_OPT__(, ) __VA_ARGS__)
