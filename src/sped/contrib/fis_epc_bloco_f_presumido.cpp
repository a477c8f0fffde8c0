// The record tables of block F's presumed-profit records (F500 to F560)
// and their writers; the block frame is in fis_epc_bloco_f_class.cpp.
#include "sped/contrib/fis_epc_bloco_f_class.h"

#include "sped/common/sped_code_table.h"
#include "sped/common/sped_short_tables.h"

namespace FisEPCBloco_F_Class {

using namespace SpedRecords;
using namespace FisEPCFieldValues;

namespace {

using W = TBloco_F;

constexpr QStringView IndRec[] = {u"01", u"02", u"03", u"04", u"05", u"99"};

QString IndRecF525(const W &, const TRegistroF525 &r) { return CodeOf(IndRec, r.IND_REC); }

// F500, F510, F525 and F550 are in the file from 2012 on.
bool Desde2012(const W &w) { return w.DT_INI() >= EncodeDate(2012, 1, 1); }

SPED_LIST_TABLE(FIS_EPC, F500, F010, .Gate = Desde2012)
SPED_LIST_TABLE(FIS_EPC, F510, F010, .Gate = Desde2012)
SPED_LIST_TABLE(FIS_EPC, F525, F010, .Gate = Desde2012)
SPED_PARENT_TABLE(FIS_EPC, F550, F010, F559, .Gate = Desde2012)
SPED_LIST_TABLE(FIS_EPC, F559, F550)
SPED_LIST_TABLE(FIS_EPC, F560, F010)

} // namespace

#define DEFINE_WRITER(code, parent) SPED_CHILD_WRITER(TBloco_F, code, parent)
DEFINE_WRITER(F500, F010)
DEFINE_WRITER(F510, F010)
DEFINE_WRITER(F525, F010)
DEFINE_WRITER(F550, F010)
DEFINE_WRITER(F560, F010)
DEFINE_WRITER(F559, F550)
#undef DEFINE_WRITER

} // namespace FisEPCBloco_F_Class
