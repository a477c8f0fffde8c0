// The writer of block 1 of the EFD PIS/COFINS file: holds the opener 1001
// with its tree and the closer 1990, creates the records the caller fills
// (none checks its parent: without one the list's index error), and writes
// them by the record tables of the block (fis_epc_bloco_1_class.cpp) in the
// order of the lists of 1001, each record followed by its children; a 1102
// (1502) only when the CST of its 1101 (1501) splits the credit.
//
//   FisEPCBloco_1_Class::TBloco_1 b;              // delimiter "|" and mask "#0.00" set by the caller
//   b.Registro1001New()->IND_MOV = imSemDados;    // as the program leaves it
//   b.WriteRegistro1001(); b.WriteRegistro1990();
//   b.Conteudo()                                  // "|1001|1|", "|1990|2|"
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/contrib/fis_epc_bloco_0_class.h"
#include "sped/contrib/fis_epc_bloco_1.h"

#include <memory>

namespace FisEPCBloco_1_Class {

using namespace FisEPCBloco_1;

// The record types with a counter, in the order of the block's 9900 rows.
#define FIS_EPC_BLOCO_1_COUNTERS(X)                                                                     \
    X(1010) X(1011) X(1020) X(1050) X(1100) X(1101) X(1102) X(1200) X(1210) X(1220) X(1300) X(1500)    \
    X(1501) X(1502) X(1600) X(1610) X(1620) X(1700) X(1800) X(1809) X(1900)
// The lists of 1001.
#define FIS_EPC_BLOCO_1_LISTS(X) \
    X(1010) X(1020) X(1050) X(1100) X(1200) X(1300) X(1500) X(1600) X(1700) X(1800) X(1900)
// The lists of the last record of a list of 1001: record type, parent type.
#define FIS_EPC_BLOCO_1_CHILDREN(X) \
    X(1011, 1010) X(1101, 1100) X(1210, 1200) X(1220, 1200) X(1501, 1500) X(1610, 1600) X(1620, 1600) X(1809, 1800)

class TBloco_1 : public FisSped::TFisSPED {
public:
    TBloco_1();
    ~TBloco_1() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    TRegistro1001 *Registro1001() const { return fRegistro1001.get(); }
    TRegistro1990 *Registro1990() const { return fRegistro1990.get(); }

    TRegistro1001 *Registro1001New() { return Registro1001(); }
#define FIS_EPC_BLOCO_1_DECLARE_NEW(code, ...) TRegistro##code *Registro##code##New();
    FIS_EPC_BLOCO_1_LISTS(FIS_EPC_BLOCO_1_DECLARE_NEW)
    FIS_EPC_BLOCO_1_CHILDREN(FIS_EPC_BLOCO_1_DECLARE_NEW)
#undef FIS_EPC_BLOCO_1_DECLARE_NEW
    // The single 1102 (1502) of the last 1101 of the last 1100 (the last
    // 1501 of the last 1500); creates nothing.
    TRegistro1102 *Registro1102New();
    TRegistro1502 *Registro1502New();

    // 1001, then, with data, the whole tree.
    void WriteRegistro1001();
    void WriteRegistro1990();
#define FIS_EPC_BLOCO_1_DECLARE_LIST_WRITER(code) void WriteRegistro##code(TRegistro1001 &AParent);
    FIS_EPC_BLOCO_1_LISTS(FIS_EPC_BLOCO_1_DECLARE_LIST_WRITER)
#undef FIS_EPC_BLOCO_1_DECLARE_LIST_WRITER
#define FIS_EPC_BLOCO_1_DECLARE_CHILD_WRITER(code, parent) void WriteRegistro##code(TRegistro##parent &AParent);
    FIS_EPC_BLOCO_1_CHILDREN(FIS_EPC_BLOCO_1_DECLARE_CHILD_WRITER)
#undef FIS_EPC_BLOCO_1_DECLARE_CHILD_WRITER
    // When the CST of the parent is 53 to 56 or 63 to 66.
    void WriteRegistro1102(TRegistro1101 &AParent);
    void WriteRegistro1502(TRegistro1501 &AParent);

    // The block's line count (1990's QTD_LIN_1).
    int &QtdLin() { return fRegistro1990->QTD_LIN_1; }

#define FIS_EPC_BLOCO_1_DECLARE_COUNTER(code) int Registro##code##Count = 0;
    FIS_EPC_BLOCO_1_COUNTERS(FIS_EPC_BLOCO_1_DECLARE_COUNTER)
#undef FIS_EPC_BLOCO_1_DECLARE_COUNTER

    // The block-0 writer of the same file, set by the generator; not owned.
    FisEPCBloco_0_Class::TBloco_0 *Bloco_0 = nullptr;

private:
    std::unique_ptr<TRegistro1001> fRegistro1001;
    std::unique_ptr<TRegistro1990> fRegistro1990;
};

} // namespace FisEPCBloco_1_Class
