// The writer of block F of the EFD PIS/COFINS file: holds the opener F001
// with its tree and the closer F990, creates the records the caller fills
// (none checks its parent: without one the list's index error), and writes
// them by the record tables of the block: F001; each F010 with its F100s
// (each followed by its F111s), F120s (F129), F130s (F139), F150s, F200s
// (each followed by its F205 outside the cumulative regime of block 0's
// 0110, its F210s and F211s) (fis_epc_bloco_f_class.cpp), the
// presumed-profit F500s, F510s, F525s, F550s (each followed by its F559s),
// from periods of 2012 on, and F560s in any period
// (fis_epc_bloco_f_presumido.cpp), then its F600s, F700s and F800s; F990.
// F509, F519 and F569 are held but never written.
//
//   FisEPCBloco_F_Class::TBloco_F b;              // delimiter "|" and mask "#0.00" set by the caller
//   b.Bloco_0 = &bloco0;                          // its 0110 regime decides F205
//   b.RegistroF010New()->CNPJ = u"06157250000116"_s;
//   b.RegistroF100New(); b.RegistroF111New();
//   b.WriteRegistroF001(); b.WriteRegistroF990();
//   b.Conteudo()     // "|F001|0|", "|F010|06157250000116|", "|F100|...|", "|F111||1|", "|F990|5|"
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/contrib/fis_epc_bloco_0_class.h"
#include "sped/contrib/fis_epc_bloco_f.h"

#include <memory>

namespace FisEPCBloco_F_Class {

using namespace FisEPCBloco_F;

// The record types with a counter, in the order of the block's 9900 rows.
#define FIS_EPC_BLOCO_F_COUNTERS(X)                                                                   \
    X(F010) X(F100) X(F111) X(F120) X(F129) X(F130) X(F139) X(F150) X(F200) X(F205) X(F210) X(F211)  \
    X(F500) X(F510) X(F525) X(F550) X(F559) X(F560) X(F600) X(F700) X(F800)
// The lists of F010 in the order they are written.
#define FIS_EPC_BLOCO_F_LISTS(X) \
    X(F100) X(F120) X(F130) X(F150) X(F200) X(F500) X(F510) X(F525) X(F550) X(F560) X(F600) X(F700) X(F800)
// The lists of the last record of a list of F010: record type, parent type.
#define FIS_EPC_BLOCO_F_CHILDREN(X)                                                                     \
    X(F111, F100) X(F129, F120) X(F139, F130) X(F210, F200) X(F211, F200) X(F509, F500) X(F519, F510)  \
    X(F559, F550) X(F569, F560)
// The children that are written: record type, parent type.
#define FIS_EPC_BLOCO_F_WRITTEN_CHILDREN(X) \
    X(F111, F100) X(F129, F120) X(F139, F130) X(F210, F200) X(F211, F200) X(F559, F550)

class TBloco_F : public FisSped::TFisSPED {
public:
    TBloco_F();
    ~TBloco_F() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    TRegistroF001 *RegistroF001() const { return fRegistroF001.get(); }
    TRegistroF990 *RegistroF990() const { return fRegistroF990.get(); }

    TRegistroF001 *RegistroF001New() { return RegistroF001(); }
    TRegistroF010 *RegistroF010New();
#define FIS_EPC_BLOCO_F_DECLARE_NEW(code, ...) TRegistro##code *Registro##code##New();
    FIS_EPC_BLOCO_F_LISTS(FIS_EPC_BLOCO_F_DECLARE_NEW)
    FIS_EPC_BLOCO_F_CHILDREN(FIS_EPC_BLOCO_F_DECLARE_NEW)
#undef FIS_EPC_BLOCO_F_DECLARE_NEW
    // The F205 of the last F200 of the last F010; creates nothing.
    TRegistroF205 *RegistroF205New();

    // F001, then, with data, every F010 tree.
    void WriteRegistroF001();
    void WriteRegistroF990();
    void WriteRegistroF010(TRegistroF001 &AParent);
#define FIS_EPC_BLOCO_F_DECLARE_LIST_WRITER(code) void WriteRegistro##code(TRegistroF010 &AParent);
    FIS_EPC_BLOCO_F_LISTS(FIS_EPC_BLOCO_F_DECLARE_LIST_WRITER)
#undef FIS_EPC_BLOCO_F_DECLARE_LIST_WRITER
#define FIS_EPC_BLOCO_F_DECLARE_CHILD_WRITER(code, parent) void WriteRegistro##code(TRegistro##parent &AParent);
    FIS_EPC_BLOCO_F_WRITTEN_CHILDREN(FIS_EPC_BLOCO_F_DECLARE_CHILD_WRITER)
#undef FIS_EPC_BLOCO_F_DECLARE_CHILD_WRITER
    // Outside the cumulative regime of block 0's 0110.
    void WriteRegistroF205(TRegistroF200 &AParent);

    // The block's line count (F990's QTD_LIN_F).
    int &QtdLin() { return fRegistroF990->QTD_LIN_F; }

#define FIS_EPC_BLOCO_F_DECLARE_COUNTER(code) int Registro##code##Count = 0;
    FIS_EPC_BLOCO_F_COUNTERS(FIS_EPC_BLOCO_F_DECLARE_COUNTER)
#undef FIS_EPC_BLOCO_F_DECLARE_COUNTER

    // The block-0 writer of the same file, set by the generator; not owned.
    // F205 reads its 0110 regime (without one, a new 0110's, not cumulative).
    FisEPCBloco_0_Class::TBloco_0 *Bloco_0 = nullptr;

private:
    std::unique_ptr<TRegistroF001> fRegistroF001;
    std::unique_ptr<TRegistroF990> fRegistroF990;
};

} // namespace FisEPCBloco_F_Class
