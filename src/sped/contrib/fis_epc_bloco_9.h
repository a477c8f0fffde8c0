// The records of block 9 of the EFD PIS/COFINS file: the opener 9001 of this
// writer, and the tally rows 9900, the closer 9990 and the file's last line
// 9999 that both SPED writers share (sped/common/sped_bloco_9.h).
//
//   FisEPCBloco_9::TRegistro9900List rows;
//   auto *row = rows.New(); row->REG_BLC = u"0000"_s; row->QTD_REG_BLC = 1;
#pragma once

#include "sped/common/sped_bloco_9.h"
#include "sped/contrib/fis_epc_blocos.h"

namespace FisEPCBloco_9 {

using namespace FisEPCBlocos;
using SpedBloco9::TRegistro9900;
using SpedBloco9::TRegistro9900List;
using SpedBloco9::TRegistro9990;
using SpedBloco9::TRegistro9999;

// Opener of block 9: imComDados, which nothing changes.
class TRegistro9001 : public TOpenBlocos {};

} // namespace FisEPCBloco_9
