// The records of block H of the EFD ICMS/IPI file, the stock inventory:
// the opener H001, the inventories H005 with their items H010 and the
// items' ICMS (H020) and ICMS-ST (H030) data, and the closer H990.
//
//   FisEFDBloco_H::TRegistroH001 opener;          // IND_MOV imSemDados
//   auto *item = opener.RegistroH005.New()->RegistroH010.New();
//   item->COD_ITEM = u"ABC"_s;
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "sped/common/sped_record_table.h"
#include "sped/fiscal/fis_efd_blocos.h"

#include <QString>

namespace FisEFDBloco_H {

using namespace FisEFDBlocos;
using SpedRecords::TSpedRecordList;

#define FIS_EFD_H005_FIELDS(F)                                 \
    F(TDateTime, DT_INV, "dt?", nullptr, nullptr)              \
    F(Currency, VL_INV, "m2", nullptr, nullptr)                \
    F(TFisMotInv, MOT_INV, "t", MotInvH005, ComMotivo)

#define FIS_EFD_H010_FIELDS(F)                                 \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)              \
    F(QString, UNID, "c6", nullptr, nullptr)                   \
    F(double, QTD, "d3", nullptr, nullptr)                     \
    F(double, VL_UNIT, "d6", nullptr, nullptr)                 \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)               \
    F(TFisIndProp, IND_PROP, "i", nullptr, nullptr)            \
    F(QString, COD_PART, "c60", nullptr, nullptr)              \
    F(QString, TXT_COMPL, "t", nullptr, nullptr)               \
    F(QString, COD_CTA, "t", nullptr, nullptr)                 \
    F(double, VL_ITEM_IR, "m2", nullptr, Desde2015)

#define FIS_EFD_H020_FIELDS(F)                                 \
    F(QString, CST_ICMS, "c3", nullptr, nullptr)               \
    F(Currency, BC_ICMS, "m2", nullptr, nullptr)               \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)

#define FIS_EFD_H030_FIELDS(F)                                 \
    F(Currency, VL_ICMS_OP, "m6", nullptr, nullptr)            \
    F(Currency, VL_BC_ICMS_ST, "m6", nullptr, nullptr)         \
    F(Currency, VL_ICMS_ST, "m6", nullptr, nullptr)            \
    F(Currency, VL_FCP, "m6", nullptr, nullptr)

#define FIS_EFD_H990_FIELDS(F) F(int, QTD_LIN_H, "i", nullptr, nullptr)

struct TRegistroH020 {
    FIS_EFD_H020_FIELDS(SPED_MEMBER)
};
class TRegistroH020List : public TSpedRecordList<TRegistroH020> {};

struct TRegistroH030 {
    FIS_EFD_H030_FIELDS(SPED_MEMBER)
};
class TRegistroH030List : public TSpedRecordList<TRegistroH030> {};

struct TRegistroH010 {
    FIS_EFD_H010_FIELDS(SPED_MEMBER)
    TRegistroH020List RegistroH020;
    TRegistroH030List RegistroH030;
};
class TRegistroH010List : public TSpedRecordList<TRegistroH010> {
public:
    // An item with exactly that COD_ITEM (case-sensitive).
    bool LocalizaRegistro(const QString &ACOD_ITEM) const;
};

struct TRegistroH005 {
    FIS_EFD_H005_FIELDS(SPED_MEMBER)
    TRegistroH010List RegistroH010;
};
class TRegistroH005List : public TSpedRecordList<TRegistroH005> {};

// Opener of block H: starts without data.
class TRegistroH001 : public TOpenBlocos {
public:
    TRegistroH001() { IND_MOV = imSemDados; }

    TRegistroH005List RegistroH005;
};

struct TRegistroH990 {
    FIS_EFD_H990_FIELDS(SPED_MEMBER)
};

} // namespace FisEFDBloco_H
