// Internal to the block-C writer: the values its three table files share
// (the field values of the EFD PIS/COFINS tables, the handlers' flags and
// gates) and the writers of a group and of a child list.
#pragma once

#include "sped/common/sped_record_table.h"
#include "sped/contrib/fis_epc_bloco_c_class.h"
#include "sped/contrib/fis_epc_field_values.h"
#include "sped/contrib/fis_epc_incremental.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace FisEPCBloco_C_Class {

using W = TBloco_C;

// The writer's private state the tables read and set.
struct TBlocoCAccess {
    static std::array<bool, 5> &Nulos(W &w) { return w.fNulos; }
    static const std::array<bool, 5> &Nulos(const W &w) { return w.fNulos; }
};

// The record type of a member pointer.
template <auto Member>
using RecordOf = FisEPCFieldValues::OwnerOf<Member>;

inline bool DesdeDia(const W &w, int year, int month, int day) { return w.DT_INI() >= EncodeDate(year, month, day); }

using FisEPCFieldValues::VariantNumber;

// --- Codes of the coded fields ---

using FisEPCFieldValues::CodSit;
using FisEPCFieldValues::Cst;
using FisEPCFieldValues::NatBcCred;
using FisEPCFieldValues::Numero;
using FisEPCFieldValues::Processo;
using FisEPCFieldValues::Real;

// --- Writers ---

using FisEPCIncremental::WriteGroup;

} // namespace FisEPCBloco_C_Class

// The writers of the lists of one table file.
#define FIS_EPC_BLOCO_C_DEFINE_GROUP(code)                               \
    void TBloco_C::WriteRegistro##code(TRegistroC010 &AParent)           \
    {                                                                    \
        WriteGroup(*this, AParent.Registro##code, r##code::Table);       \
    }
#define FIS_EPC_BLOCO_C_DEFINE_WRITER(code, parent) SPED_CHILD_WRITER(TBloco_C, code, parent)
