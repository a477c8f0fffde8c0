// The records of block 9 of the EFD ICMS/IPI file: the opener 9001, the
// tally rows 9900, the closer 9990 and the file's last line 9999.
//
//   FisEFDBloco_9::TRegistro9900List rows;
//   auto *row = rows.New(); row->REG_BLC = u"0000"_s; row->QTD_REG_BLC = 1;
#pragma once

#include "sped/common/sped_record_table.h"
#include "sped/fiscal/fis_efd_blocos.h"

#include <QString>

namespace FisEFDBloco_9 {

using namespace FisEFDBlocos;

#define FIS_EFD_9900_FIELDS(F)                    \
    F(QString, REG_BLC, "t", nullptr, nullptr)    \
    F(int, QTD_REG_BLC, "i", nullptr, nullptr)
#define FIS_EFD_9990_FIELDS(F) F(int, QTD_LIN_9, "i", nullptr, nullptr)
#define FIS_EFD_9999_FIELDS(F) F(int, QTD_LIN, "i", nullptr, nullptr)

// Opener of block 9: keeps imComDados.
class TRegistro9001 : public TOpenBlocos {};

struct TRegistro9900 {
    FIS_EFD_9900_FIELDS(SPED_MEMBER)
};

class TRegistro9900List : public SpedRecords::TSpedRecordList<TRegistro9900> {};

struct TRegistro9990 {
    FIS_EFD_9990_FIELDS(SPED_MEMBER)
};

struct TRegistro9999 {
    FIS_EFD_9999_FIELDS(SPED_MEMBER)
};

} // namespace FisEFDBloco_9
