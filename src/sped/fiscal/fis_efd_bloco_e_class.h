// The writer of block E of the EFD ICMS/IPI file (assessments): holds the
// opener E001 with its tree and the closer E990, and writes them by the
// record tables of the block, with the gates of the layout version (block
// 0's 0000) and of the period. No record is checked.
//
//   TBloco_E e; e.SetBloco_0(&bloco0);          // plus the generator's settings and period
//   e.RegistroE001New()->IND_MOV = imComDados;
//   e.RegistroE100New()->DT_INI = e.DT_INI();
//   e.RegistroE110New()->VL_TOT_DEBITOS = Currency(10);
//   e.WriteRegistroE001(); e.WriteRegistroE990();   // "|E001|0|" ... "|E990|4|"
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/fiscal/fis_efd_bloco_0_class.h"
#include "sped/fiscal/fis_efd_bloco_e.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace FisEFDBloco_E_Class {

using namespace FisEFDBloco_E;
using FisEFDBloco_0_Class::TBloco_0;
using FisSped::TWriteRegistroEvent;

// The record types below the opener in the order of the tally.
#define FIS_EFD_BLOCO_E_COUNTERS(X)                                                                          \
    X(E100) X(E110) X(E111) X(E112) X(E113) X(E115) X(E116) X(E200) X(E210) X(E220) X(E230) X(E240) X(E250) \
    X(E300) X(E310) X(E311) X(E312) X(E313) X(E316) X(E500) X(E510) X(E520) X(E530) X(E531)
// The writers below the opener: record type, parent type.
#define FIS_EFD_BLOCO_E_WRITERS(X)                                                                          \
    X(E100, E001) X(E110, E100) X(E111, E110) X(E112, E111) X(E113, E111) X(E115, E110) X(E116, E110)      \
    X(E200, E001) X(E210, E200) X(E220, E210) X(E230, E220) X(E240, E220) X(E250, E210)                    \
    X(E300, E001) X(E310, E300) X(E311, E310) X(E312, E311) X(E313, E311) X(E316, E310)                    \
    X(E500, E001) X(E510, E500) X(E520, E500) X(E530, E520) X(E531, E530)

class TBloco_E : public FisSped::TFisSPED {
public:
    TBloco_E();
    ~TBloco_E() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    // The block-0 writer, whose 0000 COD_VER selects the layout.
    TBloco_0 *Bloco_0() const { return fBloco_0; }
    void SetBloco_0(TBloco_0 *value) { fBloco_0 = value; }

    TRegistroE001 *RegistroE001() const { return fRegistroE001.get(); }
    TRegistroE990 *RegistroE990() const { return fRegistroE990.get(); }

    TRegistroE001 *RegistroE001New() { return RegistroE001(); }
    TRegistroE100 *RegistroE100New();
    TRegistroE200 *RegistroE200New();
    TRegistroE300 *RegistroE300New();
    TRegistroE500 *RegistroE500New();
    // The E110 of the last E100 (created with it).
    TRegistroE110 *RegistroE110New();
    // Under the last record of the parent type down the last of each list;
    // an empty parent list raises std::runtime_error "O registro E111 deve
    // ser filho do registro E110, e não existe nenhum E110 pai!" and so on,
    // a missing ancestor above it the list's index error.
#define FIS_EFD_BLOCO_E_DECLARE_NEW(code) TRegistro##code *Registro##code##New();
    FIS_EFD_BLOCO_E_DECLARE_NEW(E111) FIS_EFD_BLOCO_E_DECLARE_NEW(E112) FIS_EFD_BLOCO_E_DECLARE_NEW(E113)
    FIS_EFD_BLOCO_E_DECLARE_NEW(E115) FIS_EFD_BLOCO_E_DECLARE_NEW(E116) FIS_EFD_BLOCO_E_DECLARE_NEW(E210)
    FIS_EFD_BLOCO_E_DECLARE_NEW(E220) FIS_EFD_BLOCO_E_DECLARE_NEW(E230) FIS_EFD_BLOCO_E_DECLARE_NEW(E240)
    FIS_EFD_BLOCO_E_DECLARE_NEW(E250) FIS_EFD_BLOCO_E_DECLARE_NEW(E310) FIS_EFD_BLOCO_E_DECLARE_NEW(E311)
    FIS_EFD_BLOCO_E_DECLARE_NEW(E312) FIS_EFD_BLOCO_E_DECLARE_NEW(E313) FIS_EFD_BLOCO_E_DECLARE_NEW(E316)
    FIS_EFD_BLOCO_E_DECLARE_NEW(E510) FIS_EFD_BLOCO_E_DECLARE_NEW(E520) FIS_EFD_BLOCO_E_DECLARE_NEW(E530)
    FIS_EFD_BLOCO_E_DECLARE_NEW(E531)
#undef FIS_EFD_BLOCO_E_DECLARE_NEW

    // E001, then, with data, the E100, E200, E300 (from layout "010") and
    // E500 trees.
    void WriteRegistroE001();
    void WriteRegistroE990();
#define FIS_EFD_BLOCO_E_DECLARE_WRITER(code, parent) void WriteRegistro##code(TRegistro##parent &AParent);
    FIS_EFD_BLOCO_E_WRITERS(FIS_EFD_BLOCO_E_DECLARE_WRITER)
#undef FIS_EFD_BLOCO_E_DECLARE_WRITER

    int &QtdLin() { return fRegistroE990->QTD_LIN_E; }

    // REG and the fields of a record type's line for this writer's period
    // and layout version; empty for a code outside the block.
    QStringList FieldNames(const QString &code) const;

#define FIS_EFD_BLOCO_E_DECLARE_COUNTER(code) int Registro##code##Count = 0;
    FIS_EFD_BLOCO_E_COUNTERS(FIS_EFD_BLOCO_E_DECLARE_COUNTER)
#undef FIS_EFD_BLOCO_E_DECLARE_COUNTER

    TWriteRegistroEvent OnBeforeWriteRegistroE990;
    TWriteRegistroEvent OnWriteRegistroE990;
    TWriteRegistroEvent OnAfterWriteRegistroE990;

private:
    TBloco_0 *fBloco_0 = nullptr;
    std::unique_ptr<TRegistroE001> fRegistroE001;
    std::unique_ptr<TRegistroE990> fRegistroE990;
};

} // namespace FisEFDBloco_E_Class
