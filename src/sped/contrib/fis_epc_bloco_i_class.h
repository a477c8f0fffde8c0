// The writer of block I of the EFD PIS/COFINS file: holds the opener I001
// with its tree and the closer I990, creates the records the caller fills
// (none checks its parent: without one the list's index error), and writes
// them in steps by the record tables of the block (fis_epc_bloco_i_class.cpp):
// I001 once; the I010 not written before, each with its I100s (each followed
// by its I199s and its I200s, each I200 by its I299s and its I300s, each
// I300 by its I399s); with no new I010, the I100s added since under the
// last one; I990. A written I100 list is emptied.
//
//   FisEPCBloco_I_Class::TBloco_I b;              // delimiter "|" and mask "#0.00" set by the caller
//   b.RegistroI010New()->CNPJ = u"06157250000116"_s;
//   b.RegistroI100New(); b.RegistroI199New();
//   b.WriteRegistroI001(); b.WriteRegistroI990();
//   b.Conteudo()     // "|I001|0|", "|I010|06157250000116|", "|I100|...|", "|I199||1|", "|I990|5|"
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/contrib/fis_epc_bloco_0_class.h"
#include "sped/contrib/fis_epc_bloco_i.h"

#include <memory>

namespace FisEPCBloco_I_Class {

using namespace FisEPCBloco_I;

// The record types with a counter, in the order of the block's 9900 rows.
#define FIS_EPC_BLOCO_I_COUNTERS(X) X(I010) X(I100) X(I199) X(I200) X(I299) X(I300) X(I399)
// The writers below the opener: record type, parent type.
#define FIS_EPC_BLOCO_I_WRITERS(X) \
    X(I010, I001) X(I100, I010) X(I199, I100) X(I200, I100) X(I299, I200) X(I300, I200) X(I399, I300)

class TBloco_I : public FisSped::TFisSPED {
public:
    TBloco_I();
    ~TBloco_I() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    TRegistroI001 *RegistroI001() const { return fRegistroI001.get(); }
    TRegistroI990 *RegistroI990() const { return fRegistroI990.get(); }

    TRegistroI001 *RegistroI001New() { return RegistroI001(); }
    TRegistroI010 *RegistroI010New();
    TRegistroI100 *RegistroI100New(); // under the last I010
    TRegistroI199 *RegistroI199New(); // under the last I100 of the last I010
    TRegistroI200 *RegistroI200New(); // likewise
    TRegistroI299 *RegistroI299New(); // under the last I200 of the last I100 of the last I010
    TRegistroI300 *RegistroI300New(); // likewise
    TRegistroI399 *RegistroI399New(); // under the last I300 of that I200

    // I001 while the block has no line; then, with data, the establishment
    // step (nothing with no I010 at all).
    void WriteRegistroI001();
    void WriteRegistroI990();
#define FIS_EPC_BLOCO_I_DECLARE_WRITER(code, parent) void WriteRegistro##code(TRegistro##parent &AParent);
    FIS_EPC_BLOCO_I_WRITERS(FIS_EPC_BLOCO_I_DECLARE_WRITER)
#undef FIS_EPC_BLOCO_I_DECLARE_WRITER

    // The block's line count (I990's QTD_LIN_I).
    int &QtdLin() { return fRegistroI990->QTD_LIN_I; }

    // RegistroI010Count is also the number of I010 already written.
#define FIS_EPC_BLOCO_I_DECLARE_COUNTER(code) int Registro##code##Count = 0;
    FIS_EPC_BLOCO_I_COUNTERS(FIS_EPC_BLOCO_I_DECLARE_COUNTER)
#undef FIS_EPC_BLOCO_I_DECLARE_COUNTER

    // The block-0 writer of the same file, set by the generator; not owned, not read.
    FisEPCBloco_0_Class::TBloco_0 *Bloco_0 = nullptr;

private:
    std::unique_ptr<TRegistroI001> fRegistroI001;
    std::unique_ptr<TRegistroI990> fRegistroI990;
};

} // namespace FisEPCBloco_I_Class
