// The writer of block B of the EFD ICMS/IPI file (service tax of the
// Federal District): holds the opener B001 with its lists and the closer
// B990, and writes the records only for an entity whose 0000 UF is "DF".
//
//   TBloco_B b; b.SetBloco_0(&bloco0);          // plus the generator's settings
//   b.RegistroB001New()->IND_MOV = imComDados;
//   b.RegistroB020New(); b.RegistroB025New();   // B025 of the last B020
//   b.WriteRegistroB001(); b.WriteRegistroB990();
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/fiscal/fis_efd_bloco_0_class.h"
#include "sped/fiscal/fis_efd_bloco_b.h"

#include <memory>

namespace FisEFDBloco_B_Class {

using namespace FisEFDBloco_B;
using FisEFDBloco_0_Class::TBloco_0;

#define FIS_EFD_BLOCO_B_COUNTERS(X) \
    X(B020) X(B025) X(B030) X(B035) X(B350) X(B420) X(B440) X(B460) X(B470) X(B500) X(B510)
// The lists of B001, in the order they are written.
#define FIS_EFD_BLOCO_B_LISTS(X) X(B020) X(B030) X(B350) X(B420) X(B440) X(B460) X(B470) X(B500)
// Children of the last record of a list of B001: record type, parent type.
#define FIS_EFD_BLOCO_B_CHILDREN(X) X(B025, B020) X(B035, B030) X(B510, B500)

class TBloco_B : public FisSped::TFisSPED {
public:
    TBloco_B();
    ~TBloco_B() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    // The block-0 writer, whose 0000 UF decides whether records are written.
    TBloco_0 *Bloco_0() const { return fBloco_0; }
    void SetBloco_0(TBloco_0 *value) { fBloco_0 = value; }

    TRegistroB001 *RegistroB001() const { return fRegistroB001.get(); }
    TRegistroB990 *RegistroB990() const { return fRegistroB990.get(); }

    TRegistroB001 *RegistroB001New() { return RegistroB001(); }
#define FIS_EFD_BLOCO_B_DECLARE_NEW(code, ...) TRegistro##code *Registro##code##New();
    FIS_EFD_BLOCO_B_LISTS(FIS_EFD_BLOCO_B_DECLARE_NEW)
    // The list's index error without a parent.
    FIS_EFD_BLOCO_B_CHILDREN(FIS_EFD_BLOCO_B_DECLARE_NEW)
#undef FIS_EFD_BLOCO_B_DECLARE_NEW

    // The B001 line while QTD_LIN_B is 0; outside "DF" B001 turns to
    // imSemDados and nothing follows; else, with data, every list (B020 and
    // B030 emptied once written).
    void WriteRegistroB001();
    void WriteRegistroB990();
#define FIS_EFD_BLOCO_B_DECLARE_WRITER(code) void WriteRegistro##code(TRegistroB001 &AParent);
    FIS_EFD_BLOCO_B_LISTS(FIS_EFD_BLOCO_B_DECLARE_WRITER)
#undef FIS_EFD_BLOCO_B_DECLARE_WRITER
#define FIS_EFD_BLOCO_B_DECLARE_CHILD_WRITER(code, parent) void WriteRegistro##code(TRegistro##parent &AParent);
    FIS_EFD_BLOCO_B_CHILDREN(FIS_EFD_BLOCO_B_DECLARE_CHILD_WRITER)
#undef FIS_EFD_BLOCO_B_DECLARE_CHILD_WRITER

    int &QtdLin() { return fRegistroB990->QTD_LIN_B; }

#define FIS_EFD_BLOCO_B_DECLARE_COUNTER(code) int Registro##code##Count = 0;
    FIS_EFD_BLOCO_B_COUNTERS(FIS_EFD_BLOCO_B_DECLARE_COUNTER)
#undef FIS_EFD_BLOCO_B_DECLARE_COUNTER

private:
    TBloco_0 *fBloco_0 = nullptr;
    std::unique_ptr<TRegistroB001> fRegistroB001;
    std::unique_ptr<TRegistroB990> fRegistroB990;
};

} // namespace FisEFDBloco_B_Class
