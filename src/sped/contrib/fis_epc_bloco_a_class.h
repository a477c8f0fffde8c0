// The writer of block A of the EFD PIS/COFINS file: holds the opener A001
// with its tree and the closer A990, creates the records the caller fills
// (none checks its parent: without one the list's index error), and writes
// them in steps by the record tables of the block (fis_epc_bloco_a_class.cpp):
// A001 once; the A010 not written before, each with its A100s (each followed
// by its A110s, A111s, A120s and A170s); with no new A010, the A100s added
// since under the last one; A990. A written A100 list is emptied.
//
//   FisEPCBloco_A_Class::TBloco_A b;              // delimiter "|" and mask "#0.00" set by the caller
//   b.RegistroA010New()->CNPJ = u"06157250000116"_s;
//   b.RegistroA100New(); b.RegistroA170New();
//   b.WriteRegistroA001(); b.WriteRegistroA990();
//   b.Conteudo()     // "|A001|0|", "|A010|06157250000116|", "|A100|...|", "|A170|...|", "|A990|5|"
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/contrib/fis_epc_bloco_0_class.h"
#include "sped/contrib/fis_epc_bloco_a.h"

#include <memory>

namespace FisEPCBloco_A_Class {

using namespace FisEPCBloco_A;

// The record types with a counter, in the order of the block's 9900 rows.
#define FIS_EPC_BLOCO_A_COUNTERS(X) X(A010) X(A100) X(A110) X(A111) X(A120) X(A170)
// The writers below the opener: record type, parent type.
#define FIS_EPC_BLOCO_A_WRITERS(X) \
    X(A010, A001) X(A100, A010) X(A110, A100) X(A111, A100) X(A120, A100) X(A170, A100)

class TBloco_A : public FisSped::TFisSPED {
public:
    TBloco_A();
    ~TBloco_A() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    TRegistroA001 *RegistroA001() const { return fRegistroA001.get(); }
    TRegistroA990 *RegistroA990() const { return fRegistroA990.get(); }

    TRegistroA001 *RegistroA001New() { return RegistroA001(); }
    TRegistroA010 *RegistroA010New();
    TRegistroA100 *RegistroA100New(); // under the last A010
    TRegistroA110 *RegistroA110New(); // under the last A100 of the last A010
    TRegistroA111 *RegistroA111New(); // likewise
    TRegistroA120 *RegistroA120New();
    TRegistroA170 *RegistroA170New();

    // A001 while the block has no line; then, with data, the establishment
    // step (with data and no A010 at all, the list's index error).
    void WriteRegistroA001();
    void WriteRegistroA990();
#define FIS_EPC_BLOCO_A_DECLARE_WRITER(code, parent) void WriteRegistro##code(TRegistro##parent &AParent);
    FIS_EPC_BLOCO_A_WRITERS(FIS_EPC_BLOCO_A_DECLARE_WRITER)
#undef FIS_EPC_BLOCO_A_DECLARE_WRITER

    // The block's line count (A990's QTD_LIN_A).
    int &QtdLin() { return fRegistroA990->QTD_LIN_A; }

    // RegistroA010Count is also the number of A010 already written.
#define FIS_EPC_BLOCO_A_DECLARE_COUNTER(code) int Registro##code##Count = 0;
    FIS_EPC_BLOCO_A_COUNTERS(FIS_EPC_BLOCO_A_DECLARE_COUNTER)
#undef FIS_EPC_BLOCO_A_DECLARE_COUNTER

    // The block-0 writer of the same file, set by the generator; not owned, not read.
    FisEPCBloco_0_Class::TBloco_0 *Bloco_0 = nullptr;

private:
    std::unique_ptr<TRegistroA001> fRegistroA001;
    std::unique_ptr<TRegistroA990> fRegistroA990;
};

} // namespace FisEPCBloco_A_Class
