// The record tables of block D's communication records (D500 to D609) and
// their writers; the block frame is in fis_epc_bloco_d_class.cpp.
#include "sped/contrib/fis_epc_bloco_d_class.h"

#include "sped/common/sped_short_tables.h"

namespace FisEPCBloco_D_Class {

using namespace SpedRecords;
using namespace FisEPCFieldValues;

namespace {

using W = TBloco_D;

// Searched as one text, so a part such as "2" is accepted as well as "21" and "22", while "57" is
// not. D500 and D600 share it: a model added here is allowed in both.
constexpr QStringView ModelosComunicacao = u"21 22";

// These define ModeloCheckD500 and ModeloCheckD600, which the tables below name in .Checks, so
// they must come first.
FIS_EPC_D_MODEL_CHECK(D500, 500, ModelosComunicacao)
FIS_EPC_D_MODEL_CHECK(D600, 600, ModelosComunicacao)

SPED_TABLE_WITH_CHILDREN(FIS_EPC, D500, D010, true, (SPED_CHILD_ROW(D501), SPED_CHILD_ROW(D505), SPED_CHILD_ROW(D509)),
                         .Checks = ModeloCheckD500)
SPED_LIST_TABLE(FIS_EPC, D501, D500)
SPED_LIST_TABLE(FIS_EPC, D505, D500)
SPED_LIST_TABLE(FIS_EPC, D509, D500)
SPED_TABLE_WITH_CHILDREN(FIS_EPC, D600, D010, true, (SPED_CHILD_ROW(D601), SPED_CHILD_ROW(D605), SPED_CHILD_ROW(D609)),
                         .Checks = ModeloCheckD600)
SPED_LIST_TABLE(FIS_EPC, D601, D600)
SPED_LIST_TABLE(FIS_EPC, D605, D600)
SPED_LIST_TABLE(FIS_EPC, D609, D600)

} // namespace

// The parent given here repeats the one in the record's table above; keep the two in step when a
// record moves.
#define DEFINE_WRITER(code, parent) SPED_CHILD_WRITER(TBloco_D, code, parent)
DEFINE_WRITER(D500, D010)
DEFINE_WRITER(D600, D010)
DEFINE_WRITER(D501, D500)
DEFINE_WRITER(D505, D500)
DEFINE_WRITER(D509, D500)
DEFINE_WRITER(D601, D600)
DEFINE_WRITER(D605, D600)
DEFINE_WRITER(D609, D600)
#undef DEFINE_WRITER

} // namespace FisEPCBloco_D_Class
