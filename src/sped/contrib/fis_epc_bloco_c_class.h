// The writer of block C of the EFD PIS/COFINS file: holds the opener C001
// with its establishments and the closer C990, creates the records the
// caller fills (none checks its parent: without one the list's index
// error), and writes them by the record tables of the block, in steps: each
// WriteRegistroC001 writes the establishments not yet written, or else the
// groups added under the last one written, and empties every list it
// writes; the counters and QTD_LIN_C go on until LimpaRegistros.
//
//   FisEPCBloco_C_Class::TBloco_C c;              // delimiter, mask and period set by the generator
//   c.RegistroC010New()->CNPJ = u"06157250000116"_s;
//   c.RegistroC100New()->NUM_DOC = u"1"_s;
//   c.WriteRegistroC001();                        // "|C001|0|", "|C010|...|", "|C100|...|"
//   c.RegistroC100New()->NUM_DOC = u"2"_s;
//   c.WriteRegistroC001();                        // "|C100|...|" alone
//   c.WriteRegistroC990();                        // "|C990|5|"; RegistroC100Count 2
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/contrib/fis_epc_bloco_0_class.h"
#include "sped/contrib/fis_epc_bloco_c.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace FisEPCBloco_C_Class {

using namespace FisEPCBloco_C;

// The record types with a counter, in the order of the block's 9900 rows.
#define FIS_EPC_BLOCO_C_COUNTERS(X)                                                                     \
    X(C010) X(C100) X(C110) X(C111) X(C120) X(C170) X(C175) X(C180) X(C181) X(C185) X(C188) X(C190)    \
    X(C191) X(C195) X(C198) X(C199) X(C380) X(C381) X(C385) X(C395) X(C396) X(C400) X(C405) X(C481)    \
    X(C485) X(C489) X(C490) X(C491) X(C495) X(C499) X(C500) X(C501) X(C505) X(C509) X(C600) X(C601)    \
    X(C605) X(C609) X(C800) X(C810) X(C820) X(C830) X(C860) X(C870) X(C880) X(C890)

// The creators below C010: record type, the parent whose last record gets it.
#define FIS_EPC_BLOCO_C_CREATORS(X)                                                                     \
    X(C100, C010) X(C180, C010) X(C190, C010) X(C380, C010) X(C395, C010) X(C400, C010) X(C490, C010)  \
    X(C500, C010) X(C600, C010) X(C800, C010) X(C860, C010) X(C110, C100) X(C111, C100) X(C120, C100)  \
    X(C170, C100) X(C175, C100) X(C181, C180) X(C185, C180) X(C188, C180) X(C191, C190) X(C195, C190)  \
    X(C198, C190) X(C199, C190) X(C381, C380) X(C385, C380) X(C396, C395) X(C405, C400) X(C489, C400)  \
    X(C481, C405) X(C485, C405) X(C491, C490) X(C495, C490) X(C499, C490) X(C501, C500) X(C505, C500)  \
    X(C509, C500) X(C601, C600) X(C605, C600) X(C609, C600) X(C810, C800) X(C820, C800) X(C830, C800)  \
    X(C870, C860) X(C880, C860) X(C890, C860)

// The groups of an establishment, in the order they are written (C800 is
// never written); each list is emptied once written.
#define FIS_EPC_BLOCO_C_GROUPS(X) \
    X(C100) X(C180) X(C190) X(C380) X(C395) X(C400) X(C490) X(C500) X(C600) X(C860)

// The writers of the lists below the groups: record type, parent type.
#define FIS_EPC_BLOCO_C_WRITERS(X)                                                                      \
    X(C110, C100) X(C111, C100) X(C120, C100) X(C170, C100) X(C175, C100) X(C181, C180) X(C185, C180)  \
    X(C188, C180) X(C191, C190) X(C195, C190) X(C198, C190) X(C199, C190) X(C381, C380) X(C385, C380)  \
    X(C396, C395) X(C405, C400) X(C489, C400) X(C481, C405) X(C485, C405) X(C491, C490) X(C495, C490)  \
    X(C499, C490) X(C501, C500) X(C505, C500) X(C509, C500) X(C601, C600) X(C605, C600) X(C609, C600)  \
    X(C870, C860) X(C880, C860) X(C890, C860)

// The fiscal-printer records whose zero fields a handler may write empty.
#define FIS_EPC_BLOCO_C_HANDLERS(X) X(C481, PIS) X(C485, COFINS) X(C491, PIS) X(C495, COFINS)

// Called before each line of its record type with the record (which it may
// change) and five flags: set, the base, rate, quantity, rate per quantity
// and value of the contribution are written empty when zero. The flags
// start false for each list and keep what the handler left between its records.
#define FIS_EPC_BLOCO_C_DECLARE_HANDLER_TYPE(code, T)                                               \
    using TWriteRegistro##code##Event =                                                             \
        std::function<void(TRegistro##code & A##code, bool &ANullVL_BC_##T, bool &ANullALIQ_##T,    \
                           bool &ANullQUANT_BC_##T, bool &ANullALIQ_##T##_QUANT, bool &ANullVL_##T)>;
FIS_EPC_BLOCO_C_HANDLERS(FIS_EPC_BLOCO_C_DECLARE_HANDLER_TYPE)
#undef FIS_EPC_BLOCO_C_DECLARE_HANDLER_TYPE

class TBloco_C : public FisSped::TFisSPED {
public:
    TBloco_C();
    ~TBloco_C() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    TRegistroC001 *RegistroC001() const { return fRegistroC001.get(); }
    TRegistroC990 *RegistroC990() const { return fRegistroC990.get(); }

    TRegistroC001 *RegistroC001New() { return RegistroC001(); }
    TRegistroC010 *RegistroC010New();
#define FIS_EPC_BLOCO_C_DECLARE_NEW(code, parent) TRegistro##code *Registro##code##New();
    FIS_EPC_BLOCO_C_CREATORS(FIS_EPC_BLOCO_C_DECLARE_NEW)
#undef FIS_EPC_BLOCO_C_DECLARE_NEW

    // The C001 line while QTD_LIN_C is 0; then, with data, the C010 not yet
    // written with their groups, or, when there is none, the groups of the
    // last C010 written (the list's index error when there is no C010).
    void WriteRegistroC001();
    void WriteRegistroC990();
    // One C010 with its groups (a child of the opener's table).
    void WriteRegistroC010(TRegistroC001 &AParent);
#define FIS_EPC_BLOCO_C_DECLARE_GROUP(code) void WriteRegistro##code(TRegistroC010 &AParent);
    FIS_EPC_BLOCO_C_GROUPS(FIS_EPC_BLOCO_C_DECLARE_GROUP)
#undef FIS_EPC_BLOCO_C_DECLARE_GROUP
#define FIS_EPC_BLOCO_C_DECLARE_WRITER(code, parent) void WriteRegistro##code(TRegistro##parent &AParent);
    FIS_EPC_BLOCO_C_WRITERS(FIS_EPC_BLOCO_C_DECLARE_WRITER)
#undef FIS_EPC_BLOCO_C_DECLARE_WRITER

    // The block's line count (C990's QTD_LIN_C).
    int &QtdLin() { return fRegistroC990->QTD_LIN_C; }

    // The handler of each record type, under two names (one field each).
#define FIS_EPC_BLOCO_C_DECLARE_HANDLER(code, T)                                                    \
    const TWriteRegistro##code##Event &OnBeforeWriteRegistro##code() const { return fOn##code; }    \
    void SetOnBeforeWriteRegistro##code(TWriteRegistro##code##Event h) { fOn##code = std::move(h); } \
    const TWriteRegistro##code##Event &OnAfterWriteRegistro##code() const { return fOn##code; }     \
    void SetOnAfterWriteRegistro##code(TWriteRegistro##code##Event h) { fOn##code = std::move(h); }
    FIS_EPC_BLOCO_C_HANDLERS(FIS_EPC_BLOCO_C_DECLARE_HANDLER)
#undef FIS_EPC_BLOCO_C_DECLARE_HANDLER

#define FIS_EPC_BLOCO_C_DECLARE_COUNTER(code) int Registro##code##Count = 0;
    FIS_EPC_BLOCO_C_COUNTERS(FIS_EPC_BLOCO_C_DECLARE_COUNTER)
#undef FIS_EPC_BLOCO_C_DECLARE_COUNTER

    // The block-0 writer of the same file, set by the generator; not owned.
    // C500 reads its layout version.
    FisEPCBloco_0_Class::TBloco_0 *Bloco_0 = nullptr;

private:
    friend struct TBlocoCAccess;

#define FIS_EPC_BLOCO_C_DECLARE_LAST(code) TRegistro##code *Ultimo##code() const;
    FIS_EPC_BLOCO_C_DECLARE_LAST(C010)
    FIS_EPC_BLOCO_C_DECLARE_LAST(C100)
    FIS_EPC_BLOCO_C_DECLARE_LAST(C180)
    FIS_EPC_BLOCO_C_DECLARE_LAST(C190)
    FIS_EPC_BLOCO_C_DECLARE_LAST(C380)
    FIS_EPC_BLOCO_C_DECLARE_LAST(C395)
    FIS_EPC_BLOCO_C_DECLARE_LAST(C400)
    FIS_EPC_BLOCO_C_DECLARE_LAST(C405)
    FIS_EPC_BLOCO_C_DECLARE_LAST(C490)
    FIS_EPC_BLOCO_C_DECLARE_LAST(C500)
    FIS_EPC_BLOCO_C_DECLARE_LAST(C600)
    FIS_EPC_BLOCO_C_DECLARE_LAST(C800)
    FIS_EPC_BLOCO_C_DECLARE_LAST(C860)
#undef FIS_EPC_BLOCO_C_DECLARE_LAST

    std::unique_ptr<TRegistroC001> fRegistroC001;
    std::unique_ptr<TRegistroC990> fRegistroC990;
#define FIS_EPC_BLOCO_C_DECLARE_HANDLER_FIELD(code, T) TWriteRegistro##code##Event fOn##code;
    FIS_EPC_BLOCO_C_HANDLERS(FIS_EPC_BLOCO_C_DECLARE_HANDLER_FIELD)
#undef FIS_EPC_BLOCO_C_DECLARE_HANDLER_FIELD
    std::array<bool, 5> fNulos{}; // the handler's flags of the list being written
};

} // namespace FisEPCBloco_C_Class
