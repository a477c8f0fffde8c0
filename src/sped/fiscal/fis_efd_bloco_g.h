// The records of block G of the EFD ICMS/IPI file, the ICMS credit on fixed
// assets (CIAP): the opener G001, the period summary G110, the asset
// movements G125 with their instalments G126, documents G130 and items
// G140, and the closer G990. Fields as F(type, NAME, fmt, value, gate) in
// line order (REG left out); V gives a field that is no member (G110's
// period comes from the writer).
//
//   FisEFDBloco_G::TRegistroG001 opener;          // IND_MOV imSemDados
//   auto *mov = opener.RegistroG110.New()->RegistroG125.New();
//   mov->TIPO_MOV = FisEFDBlocos::mbcIM;
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "sped/common/sped_record_table.h"
#include "sped/fiscal/fis_efd_blocos.h"

#include <QString>

namespace FisEFDBloco_G {

using namespace FisEFDBlocos;
using SpedRecords::TSpedRecordList;

// This one list makes both the struct members (through F) and the rows of the G110 table in the
// writer, so moving an entry moves its column in the file. The last argument is a gate: a field
// whose gate is false takes no column at all, not an empty one. Below vlVersao103 the line has REG
// plus eleven fields, and from vlVersao103 on MODO_CIAP and SALDO_FN_ICMS drop out, leaving ten
// values. The getters and gates named here are functions of the writer's source and need to exist
// only where the table rows are expanded.
#define FIS_EFD_G110_FIELDS(F, V)                                   \
    V(TDateTime, DT_INI, "dt?", DtIniBloco, nullptr)                \
    V(TDateTime, DT_FIN, "dt?", DtFinBloco, nullptr)                \
    F(QString, MODO_CIAP, "t", nullptr, Layout003)                  \
    F(Currency, SALDO_IN_ICMS, "m2", nullptr, nullptr)              \
    F(Currency, SALDO_FN_ICMS, "m2", nullptr, Layout003)            \
    F(Currency, SOM_PARC, "m2", nullptr, nullptr)                   \
    F(Currency, VL_TRIB_EXP, "m2", nullptr, nullptr)                \
    F(Currency, VL_TOTAL, "m2", nullptr, nullptr)                   \
    F(double, IND_PER_SAI, "d8", nullptr, nullptr)                  \
    F(Currency, ICMS_APROP, "m2", nullptr, nullptr)                 \
    F(Currency, SOM_ICMS_OC, "m2", nullptr, nullptr)

// TIPO_MOV is held as an enum and turned into text by TipoMovG125, so mbcIM is written as IM. The
// "z3" format pads with zeros, so a NUM_PARC of 12 becomes 012, and an unset DT_MOV leaves its
// column empty. VL_PARC_APROP is written only below vlVersao103.
#define FIS_EFD_G125_FIELDS(F)                                      \
    F(QString, COD_IND_BEM, "c60", nullptr, nullptr)                \
    F(TDateTime, DT_MOV, "dt?", nullptr, nullptr)                   \
    F(TFisMovimentoBens, TIPO_MOV, "t", TipoMovG125, nullptr)       \
    F(Currency, VL_IMOB_ICMS_OP, "m2", nullptr, nullptr)            \
    F(Currency, VL_IMOB_ICMS_ST, "m2", nullptr, nullptr)            \
    F(Currency, VL_IMOB_ICMS_FRT, "m2", nullptr, nullptr)           \
    F(Currency, VL_IMOB_ICMS_DIF, "m2", nullptr, nullptr)           \
    F(int, NUM_PARC, "z3", nullptr, nullptr)                        \
    F(Currency, VL_PARC_PASS, "m2", nullptr, nullptr)               \
    F(Currency, VL_PARC_APROP, "m2", nullptr, Layout003)

// No field has a gate here because the layout decides about the record as a whole, in the G126
// table.
#define FIS_EFD_G126_FIELDS(F)                                      \
    F(TDateTime, DT_INI, "dt?", nullptr, nullptr)                   \
    F(TDateTime, DT_FIN, "dt?", nullptr, nullptr)                   \
    F(int, NUM_PARC, "z3", nullptr, nullptr)                        \
    F(Currency, VL_PARC_PASS, "m2", nullptr, nullptr)               \
    F(Currency, VL_TRIB_OC, "m2", nullptr, nullptr)                 \
    F(Currency, VL_TOTAL, "m2", nullptr, nullptr)                   \
    F(double, IND_PER_SAI, "d8", nullptr, nullptr)                  \
    F(Currency, VL_PARC_APROP, "m2", nullptr, nullptr)

// NUM_DA is the last column and appears from vlVersao113 on, so the line grows from eight values
// to nine, REG included.
#define FIS_EFD_G130_FIELDS(F)                                      \
    F(TFisIndEmit, IND_EMIT, "i", nullptr, nullptr)                 \
    F(QString, COD_PART, "c60", nullptr, nullptr)                   \
    F(QString, COD_MOD, "c2", nullptr, nullptr)                     \
    F(QString, SERIE, "t", nullptr, nullptr)                        \
    F(QString, NUM_DOC, "c9", nullptr, nullptr)                     \
    F(QString, CHV_NFE_CTE, "c44", nullptr, nullptr)                \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)                   \
    F(QString, NUM_DA, "t", nullptr, Desde014)

// Before vlVersao113 just NUM_ITEM and COD_ITEM follow REG. NUM_ITEM is text but still padded, so
// "7" is written as 007, and a QTDE of 1.5 comes out as 1,50.
#define FIS_EFD_G140_FIELDS(F)                                      \
    F(QString, NUM_ITEM, "z3", nullptr, nullptr)                    \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)                   \
    F(double, QTDE, "m2", nullptr, Desde014)                        \
    F(QString, UNID, "c6", nullptr, Desde014)                       \
    F(double, VL_ICMS_OP_APLICADO, "m2", nullptr, Desde014)         \
    F(double, VL_ICMS_ST_APLICADO, "m2", nullptr, Desde014)         \
    F(double, VL_ICMS_FRT_APLICADO, "m2", nullptr, Desde014)        \
    F(double, VL_ICMS_DIF_APLICADO, "m2", nullptr, Desde014)

#define FIS_EFD_G990_FIELDS(F) F(int, QTD_LIN_G, "i", nullptr, nullptr)

// The records are defined from the leaf upwards because each parent holds its child list by value
// and needs the complete type.
struct TRegistroG140 {
    FIS_EFD_G140_FIELDS(SPED_MEMBER)
};
class TRegistroG140List : public TSpedRecordList<TRegistroG140> {};

struct TRegistroG130 {
    FIS_EFD_G130_FIELDS(SPED_MEMBER)
    TRegistroG140List RegistroG140;
};
class TRegistroG130List : public TSpedRecordList<TRegistroG130> {};

struct TRegistroG126 {
    FIS_EFD_G126_FIELDS(SPED_MEMBER)
};
class TRegistroG126List : public TSpedRecordList<TRegistroG126> {};

struct TRegistroG125 {
    FIS_EFD_G125_FIELDS(SPED_MEMBER)
    TRegistroG130List RegistroG130;
    // The order of these two lists does not set the order of the lines. The children of the G125
    // table do, and they put G126 before G130.
    TRegistroG126List RegistroG126;
};
class TRegistroG125List : public TSpedRecordList<TRegistroG125> {};

struct TRegistroG110 {
    // DT_INI and DT_FIN get no member here, so a period cannot be set on a single G110.
    FIS_EFD_G110_FIELDS(SPED_MEMBER, SPED_NO_MEMBER)
    TRegistroG125List RegistroG125;
};
class TRegistroG110List : public TSpedRecordList<TRegistroG110> {};

// Opener of block G: starts without data.
class TRegistroG001 : public TOpenBlocos {
public:
    // Records may be added to the tree in this state, but they are not written until the caller
    // sets IND_MOV to imComDados.
    TRegistroG001() { IND_MOV = imSemDados; }

    // The whole tree of the block hangs from this list, and the writer's creators start from its
    // last element.
    TRegistroG110List RegistroG110;
};

// The writer's QtdLin returns a reference to QTD_LIN_G, so that reference is valid only as long as
// this record lives.
struct TRegistroG990 {
    FIS_EFD_G990_FIELDS(SPED_MEMBER)
};

} // namespace FisEFDBloco_G
