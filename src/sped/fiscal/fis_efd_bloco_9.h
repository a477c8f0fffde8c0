// The records of block 9 of the EFD ICMS/IPI file: the opener 9001 of this
// writer, and the tally rows 9900, the closer 9990 and the file's last line
// 9999 that both SPED writers share (sped/common/sped_bloco_9.h).
//
//   FisEFDBloco_9::TRegistro9900List rows;
//   auto *row = rows.New(); row->REG_BLC = u"0000"_s; row->QTD_REG_BLC = 1;
#pragma once

#include "sped/common/sped_bloco_9.h"
#include "sped/fiscal/fis_efd_blocos.h"

namespace FisEFDBloco_9 {

using namespace FisEFDBlocos;
using SpedBloco9::TRegistro9900;
using SpedBloco9::TRegistro9900List;
using SpedBloco9::TRegistro9990;
using SpedBloco9::TRegistro9999;

// Opener of block 9: keeps imComDados.
class TRegistro9001 : public TOpenBlocos {};

} // namespace FisEFDBloco_9
