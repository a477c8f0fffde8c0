// The writer of block M of the EFD PIS/COFINS file, both contributions:
// holds the opener M001 with its tree and the closer M990, creates the
// records the caller fills (none checks its parent: without one the list's
// index error), and writes them by the record tables of the block
// (fis_epc_bloco_m_class.cpp): M001, with data the PIS side (M100 to M410)
// and then the COFINS side (M500 to M810), each record followed by its
// children; M200 and M600 always, M211 (M611) only for cooperatives, M350
// only with a payroll; M990. M210 and M610 take the layout of block 0's
// COD_VER.
//
//   FisEPCBloco_M_Class::TBloco_M b;              // delimiter "|" and mask "#0.00" set by the caller
//   b.Bloco_0 = &bloco0;                          // read for COD_VER and IND_NAT_PJ
//   b.RegistroM001New()->IND_MOV = imSemDados;    // as the program leaves it
//   b.WriteRegistroM001(); b.WriteRegistroM990();
//   b.Conteudo()                                  // "|M001|1|", "|M990|2|"
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/contrib/fis_epc_bloco_0_class.h"
#include "sped/contrib/fis_epc_bloco_m.h"

#include <memory>

namespace FisEPCBloco_M_Class {

using namespace FisEPCBloco_M;

// The record types with a counter, in the order of the block's 9900 rows.
#define FIS_EPC_BLOCO_M_COUNTERS(X)                                                                     \
    X(M100) X(M105) X(M110) X(M115) X(M200) X(M205) X(M210) X(M211) X(M215) X(M220) X(M225) X(M230)   \
    X(M300) X(M350) X(M400) X(M410) X(M500) X(M505) X(M510) X(M515) X(M600) X(M605) X(M610) X(M611)   \
    X(M615) X(M620) X(M625) X(M630) X(M700) X(M800) X(M810)
// The lists of M001.
#define FIS_EPC_BLOCO_M_LISTS(X) X(M100) X(M300) X(M400) X(M500) X(M700) X(M800)
// The single records of M001.
#define FIS_EPC_BLOCO_M_SINGLES(X) X(M200) X(M350) X(M600)
// The writers below M001: record type, parent type.
#define FIS_EPC_BLOCO_M_WRITERS(X)                                                                      \
    X(M100, M001) X(M105, M100) X(M110, M100) X(M115, M110) X(M200, M001) X(M205, M200) X(M210, M200)  \
    X(M211, M210) X(M215, M210) X(M220, M210) X(M225, M220) X(M230, M210) X(M300, M001) X(M350, M001)  \
    X(M400, M001) X(M410, M400) X(M500, M001) X(M505, M500) X(M510, M500) X(M515, M510) X(M600, M001)  \
    X(M605, M600) X(M610, M600) X(M611, M610) X(M615, M610) X(M620, M610) X(M625, M620) X(M630, M610)  \
    X(M700, M001) X(M800, M001) X(M810, M800)

class TBloco_M : public FisSped::TFisSPED {
public:
    TBloco_M();
    ~TBloco_M() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    TRegistroM001 *RegistroM001() const { return fRegistroM001.get(); }
    TRegistroM990 *RegistroM990() const { return fRegistroM990.get(); }

    // The opener and its single records; they create nothing.
    TRegistroM001 *RegistroM001New() { return RegistroM001(); }
    TRegistroM200 *RegistroM200New() { return &fRegistroM001->RegistroM200; }
    TRegistroM350 *RegistroM350New() { return &fRegistroM001->RegistroM350; }
    TRegistroM600 *RegistroM600New() { return &fRegistroM001->RegistroM600; }
    // A new record of a list of M001.
#define FIS_EPC_BLOCO_M_DECLARE_NEW(code) TRegistro##code *Registro##code##New();
    FIS_EPC_BLOCO_M_LISTS(FIS_EPC_BLOCO_M_DECLARE_NEW)
    // Under the last M100 (M500); M115 (M515) under its last M110 (M510).
    TRegistroM105 *RegistroM105New();
    TRegistroM110 *RegistroM110New();
    TRegistroM115 *RegistroM115New();
    TRegistroM505 *RegistroM505New();
    TRegistroM510 *RegistroM510New();
    TRegistroM515 *RegistroM515New();
    // Under M200 (M600); under its last M210 (M610); M225 (M625) under the
    // last M220 (M620) of that.
    TRegistroM205 *RegistroM205New();
    TRegistroM210 *RegistroM210New();
    TRegistroM215 *RegistroM215New();
    TRegistroM220 *RegistroM220New();
    TRegistroM225 *RegistroM225New();
    TRegistroM230 *RegistroM230New();
    TRegistroM605 *RegistroM605New();
    TRegistroM610 *RegistroM610New();
    TRegistroM615 *RegistroM615New();
    TRegistroM620 *RegistroM620New();
    TRegistroM625 *RegistroM625New();
    TRegistroM630 *RegistroM630New();
    // The single M211 (M611) of the last M210 (M610); creates nothing.
    TRegistroM211 *RegistroM211New();
    TRegistroM611 *RegistroM611New();
    // Under the last M400 (M800).
    TRegistroM410 *RegistroM410New();
    TRegistroM810 *RegistroM810New();
#undef FIS_EPC_BLOCO_M_DECLARE_NEW

    // M001, then, with data, the whole tree of both contributions.
    void WriteRegistroM001();
    void WriteRegistroM990();
#define FIS_EPC_BLOCO_M_DECLARE_WRITER(code, parent) void WriteRegistro##code(TRegistro##parent &AParent);
    FIS_EPC_BLOCO_M_WRITERS(FIS_EPC_BLOCO_M_DECLARE_WRITER)
#undef FIS_EPC_BLOCO_M_DECLARE_WRITER

    // The block's line count (M990's QTD_LIN_M).
    int &QtdLin() { return fRegistroM990->QTD_LIN_M; }

#define FIS_EPC_BLOCO_M_DECLARE_COUNTER(code) int Registro##code##Count = 0;
    FIS_EPC_BLOCO_M_COUNTERS(FIS_EPC_BLOCO_M_DECLARE_COUNTER)
#undef FIS_EPC_BLOCO_M_DECLARE_COUNTER

    // The block-0 writer of the same file, set by the generator; not owned.
    FisEPCBloco_0_Class::TBloco_0 *Bloco_0 = nullptr;

private:
    std::unique_ptr<TRegistroM001> fRegistroM001;
    std::unique_ptr<TRegistroM990> fRegistroM990;
};

} // namespace FisEPCBloco_M_Class
