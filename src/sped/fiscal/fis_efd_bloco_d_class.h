// The writer of block D of the EFD ICMS/IPI file (service documents): holds
// the opener D001 with its tree and the closer D990, its write hooks of
// D100, D110 and D510, and writes the records by the tables of the block,
// with the period's gates and block 0's profile.
//
//   TBloco_D d; d.SetBloco_0(&bloco0);          // plus the generator's settings and period
//   d.RegistroD001New()->IND_MOV = imComDados;
//   d.RegistroD100New()->COD_MOD = u"57"_s;
//   d.RegistroD190New()->CFOP = u"5.353"_s;     // belongs to the last D100, held "5353"
//   d.WriteRegistroD001(); d.WriteRegistroD990(); // "|D001|0|", "|D100|...", "|D190|...", "|D990|4|"
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/fiscal/fis_efd_bloco_0_class.h"
#include "sped/fiscal/fis_efd_bloco_d.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace FisEFDBloco_D_Class {

using namespace FisEFDBloco_D;
using FisEFDBloco_0_Class::TBloco_0;
using FisSped::TWriteRegistroEvent;

// The 38 record types below the opener, each with its counter, in the layout's order.
#define FIS_EFD_BLOCO_D_COUNTERS(X)                                                                     \
    X(D100) X(D101) X(D110) X(D120) X(D130) X(D140) X(D150) X(D160) X(D161) X(D162) X(D170) X(D180)   \
    X(D190) X(D195) X(D197) X(D300) X(D301) X(D310) X(D350) X(D355) X(D360) X(D365) X(D370) X(D390)   \
    X(D400) X(D410) X(D411) X(D420) X(D500) X(D510) X(D530) X(D590) X(D600) X(D610) X(D690) X(D695)   \
    X(D696) X(D697)

// The writers below the opener: record type, parent type.
#define FIS_EFD_BLOCO_D_WRITERS(X)                                                                      \
    X(D100, D001) X(D101, D100) X(D110, D100) X(D120, D110) X(D130, D100) X(D140, D100) X(D150, D100) \
    X(D160, D100) X(D161, D160) X(D162, D160) X(D170, D100) X(D180, D100) X(D190, D100) X(D195, D100) \
    X(D197, D195) X(D300, D001) X(D301, D300) X(D310, D300) X(D350, D001) X(D355, D350) X(D360, D355) \
    X(D365, D355) X(D370, D365) X(D390, D355) X(D400, D001) X(D410, D400) X(D411, D410) X(D420, D400) \
    X(D500, D001) X(D510, D500) X(D530, D500) X(D590, D500) X(D600, D001) X(D610, D600) X(D690, D600) \
    X(D695, D001) X(D696, D695) X(D697, D696)

// The creators below the opener's lists: record type, the parent record
// (the last one of each list on the way down; an empty list on the way
// gives the list's index error, or, below D100, "O registro D190 deve ser
// filho do registro D100, e não existe nenhum D100 pai!"; `c` the record
// type's code).
#define FIS_EFD_BLOCO_D_CHILDREN(X)                                                                     \
    X(D101, UltimoD100(c)) X(D120, UltimoDe(UltimoD100(c)->RegistroD110, c, u"D110"))                   \
    X(D130, UltimoD100(c)) X(D140, UltimoD100(c)) X(D150, UltimoD100(c)) X(D160, UltimoD100(c))         \
    X(D161, UltimoDe(UltimoD100(c)->RegistroD160, c, u"D160"))                                          \
    X(D162, UltimoDe(UltimoD100(c)->RegistroD160, c, u"D160")) X(D170, UltimoD100(c))                   \
    X(D180, UltimoD100(c)) X(D190, UltimoD100(c)) X(D195, UltimoD100(c))                                \
    X(D197, UltimoDe(UltimoD100(c)->RegistroD195, c, u"D195")) X(D301, UltimoD300())                    \
    X(D310, UltimoD300()) X(D355, UltimoD350()) X(D360, UltimoD355()) X(D365, UltimoD355())             \
    X(D390, UltimoD355()) X(D370, UltimoD355()->RegistroD365.Last()) X(D410, UltimoD400())              \
    X(D420, UltimoD400()) X(D411, UltimoD400()->RegistroD410.Last()) X(D510, UltimoD500())              \
    X(D530, UltimoD500()) X(D590, UltimoD500()) X(D610, UltimoD600()) X(D690, UltimoD600())             \
    X(D696, UltimoD695()) X(D697, UltimoD695()->RegistroD696.Last())
// The lists of the opener.
#define FIS_EFD_BLOCO_D_LISTS(X) X(D100) X(D300) X(D350) X(D400) X(D500) X(D600) X(D695)
// The record types with write hooks.
#define FIS_EFD_BLOCO_D_EVENTS(X) X(D100) X(D110) X(D510)

class TBloco_D : public FisSped::TFisSPED {
public:
    TBloco_D();
    ~TBloco_D() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    // The block-0 writer, whose 0000 gives the profile (D600).
    TBloco_0 *Bloco_0() const { return fBloco_0; }
    void SetBloco_0(TBloco_0 *value) { fBloco_0 = value; }

    TRegistroD001 *RegistroD001() const { return fRegistroD001.get(); }
    TRegistroD990 *RegistroD990() const { return fRegistroD990.get(); }

    TRegistroD001 *RegistroD001New() { return RegistroD001(); }
#define FIS_EFD_BLOCO_D_DECLARE_NEW(code, ...) TRegistro##code *Registro##code##New();
    FIS_EFD_BLOCO_D_LISTS(FIS_EFD_BLOCO_D_DECLARE_NEW)
    FIS_EFD_BLOCO_D_CHILDREN(FIS_EFD_BLOCO_D_DECLARE_NEW)
#undef FIS_EFD_BLOCO_D_DECLARE_NEW
    // Under the last D100; without one EFisSPEDFiscalException "O registro
    // D110 deve ser filho do registro D100, e não existe nenhum D100 pai!".
    TRegistroD110 *RegistroD110New();

    void WriteRegistroD001();
    void WriteRegistroD990();
#define FIS_EFD_BLOCO_D_DECLARE_WRITER(code, parent) void WriteRegistro##code(TRegistro##parent &AParent);
    FIS_EFD_BLOCO_D_WRITERS(FIS_EFD_BLOCO_D_DECLARE_WRITER)
#undef FIS_EFD_BLOCO_D_DECLARE_WRITER

    int &QtdLin() { return fRegistroD990->QTD_LIN_D; }

    // REG and the fields of a record type's line for this writer's period;
    // empty for a code outside the block.
    QStringList FieldNames(const QString &code) const;

#define FIS_EFD_BLOCO_D_DECLARE_EVENTS(code)         \
    TWriteRegistroEvent OnBeforeWriteRegistro##code; \
    TWriteRegistroEvent OnWriteRegistro##code;       \
    TWriteRegistroEvent OnAfterWriteRegistro##code;
    FIS_EFD_BLOCO_D_EVENTS(FIS_EFD_BLOCO_D_DECLARE_EVENTS)
#undef FIS_EFD_BLOCO_D_DECLARE_EVENTS

#define FIS_EFD_BLOCO_D_DECLARE_COUNTER(code) int Registro##code##Count = 0;
    FIS_EFD_BLOCO_D_COUNTERS(FIS_EFD_BLOCO_D_DECLARE_COUNTER)
#undef FIS_EFD_BLOCO_D_DECLARE_COUNTER

private:
    TRegistroD100 *UltimoD100() const { return fRegistroD001->RegistroD100.Last(); }
    TRegistroD100 *UltimoD100(QStringView code) const;
    TRegistroD300 *UltimoD300() const { return fRegistroD001->RegistroD300.Last(); }
    TRegistroD350 *UltimoD350() const { return fRegistroD001->RegistroD350.Last(); }
    TRegistroD355 *UltimoD355() const { return UltimoD350()->RegistroD355.Last(); }
    TRegistroD400 *UltimoD400() const { return fRegistroD001->RegistroD400.Last(); }
    TRegistroD500 *UltimoD500() const { return fRegistroD001->RegistroD500.Last(); }
    TRegistroD600 *UltimoD600() const { return fRegistroD001->RegistroD600.Last(); }
    TRegistroD695 *UltimoD695() const { return fRegistroD001->RegistroD695.Last(); }

    TBloco_0 *fBloco_0 = nullptr;
    std::unique_ptr<TRegistroD001> fRegistroD001;
    std::unique_ptr<TRegistroD990> fRegistroD990;
};

} // namespace FisEFDBloco_D_Class
