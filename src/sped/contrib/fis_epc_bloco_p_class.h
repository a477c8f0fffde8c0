// The writer of block P of the EFD PIS/COFINS file: holds the opener P001
// with its tree and the closer P990, creates the records the caller fills
// (none checks its parent: without one the list's index error), and writes
// them by the record tables of the block (fis_epc_bloco_p_class.cpp):
// P001; each P010 with its P100s, each followed by its P110s and P199s;
// each P200 with its P210s; P990.
//
//   FisEPCBloco_P_Class::TBloco_P b;              // delimiter "|" and mask "#0.00" set by the caller
//   b.RegistroP010New()->CNPJ = u"06157250000116"_s;
//   b.RegistroP100New();
//   b.WriteRegistroP001(); b.WriteRegistroP990();
//   b.Conteudo()     // "|P001|0|", "|P010|06157250000116|", "|P100|...|", "|P990|4|"
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/contrib/fis_epc_bloco_0_class.h"
#include "sped/contrib/fis_epc_bloco_p.h"

#include <memory>

namespace FisEPCBloco_P_Class {

using namespace FisEPCBloco_P;

// The record types with a counter, in the order of the block's 9900 rows.
#define FIS_EPC_BLOCO_P_COUNTERS(X) X(P010) X(P100) X(P110) X(P199) X(P200) X(P210)
// The writers below the opener: record type, parent type.
#define FIS_EPC_BLOCO_P_WRITERS(X) \
    X(P010, P001) X(P100, P010) X(P110, P100) X(P199, P100) X(P200, P001) X(P210, P200)

class TBloco_P : public FisSped::TFisSPED {
public:
    TBloco_P();
    ~TBloco_P() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    TRegistroP001 *RegistroP001() const { return fRegistroP001.get(); }
    TRegistroP990 *RegistroP990() const { return fRegistroP990.get(); }

    TRegistroP001 *RegistroP001New() { return RegistroP001(); }
    TRegistroP010 *RegistroP010New();
    TRegistroP100 *RegistroP100New(); // under the last P010
    TRegistroP110 *RegistroP110New(); // under the last P100 of the last P010
    TRegistroP199 *RegistroP199New(); // likewise
    TRegistroP200 *RegistroP200New();
    TRegistroP210 *RegistroP210New(); // under the last P200

    // P001, then, with data, every P010 tree and every P200 tree.
    void WriteRegistroP001();
    void WriteRegistroP990();
#define FIS_EPC_BLOCO_P_DECLARE_WRITER(code, parent) void WriteRegistro##code(TRegistro##parent &AParent);
    FIS_EPC_BLOCO_P_WRITERS(FIS_EPC_BLOCO_P_DECLARE_WRITER)
#undef FIS_EPC_BLOCO_P_DECLARE_WRITER

    // The block's line count (P990's QTD_LIN_P).
    int &QtdLin() { return fRegistroP990->QTD_LIN_P; }

#define FIS_EPC_BLOCO_P_DECLARE_COUNTER(code) int Registro##code##Count = 0;
    FIS_EPC_BLOCO_P_COUNTERS(FIS_EPC_BLOCO_P_DECLARE_COUNTER)
#undef FIS_EPC_BLOCO_P_DECLARE_COUNTER

    // The block-0 writer of the same file, set by the generator; not owned.
    FisEPCBloco_0_Class::TBloco_0 *Bloco_0 = nullptr;

private:
    std::unique_ptr<TRegistroP001> fRegistroP001;
    std::unique_ptr<TRegistroP990> fRegistroP990;
};

} // namespace FisEPCBloco_P_Class
