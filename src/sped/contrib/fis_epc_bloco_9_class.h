// The writer of block 9 of the EFD PIS/COFINS file: the block writer both
// SPED writers share (sped/common/sped_bloco_9.h) over this writer's opener.
// It computes nothing: the generator adds the 9900 rows while it writes the
// other blocks, sets the 9999 total and calls the four writers in order.
//
//   FisEPCBloco_9_Class::TBloco_9 b;              // delimiter "|" set by the caller
//   auto *row = b.Registro9900()->New(); row->REG_BLC = u"9001"_s; row->QTD_REG_BLC = 1;
//   b.WriteRegistro9001();                        // "|9001|0|", QTD_LIN_9 1
//   b.WriteRegistro9900();                        // one line a row; QTD_LIN_9 += rows + 2
//   b.WriteRegistro9990(); b.WriteRegistro9999();
#pragma once

#include "sped/common/sped_bloco_9.h"
#include "sped/contrib/fis_epc_bloco_9.h"

namespace FisEPCBloco_9_Class {

using namespace FisEPCBloco_9;

class TBloco_9 : public SpedBloco9::TBloco_9Base<TRegistro9001> {};

} // namespace FisEPCBloco_9_Class
