// The writer of block K of the EFD ICMS/IPI file (production and stock
// control): holds the opener K001 with its tree and the closer K990 and
// writes them by the record tables of the block. Unlike the other blocks
// it checks dates and quantities and raises at the first wrong record,
// before anything of it is written.
//
//   TBloco_K k; k.SetBloco_0(&bloco0);          // plus the generator's settings and period
//   k.RegistroK001New()->IND_MOV = imComDados;
//   auto *periodo = k.RegistroK100New(); periodo->DT_INI = ...; periodo->DT_FIN = ...;
//   k.RegistroK200New()->DT_EST = periodo->DT_FIN;
//   k.WriteRegistroK001(); k.WriteRegistroK990(); // "|K001|0|", "|K100|...", "|K200|...", "|K990|4|"
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/fiscal/fis_efd_bloco_0_class.h"
#include "sped/fiscal/fis_efd_bloco_k.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace FisEFDBloco_K_Class {

using namespace FisEFDBloco_K;
using FisEFDBloco_0_Class::TBloco_0;

// The 20 record types below the opener, each with its counter.
#define FIS_EFD_BLOCO_K_COUNTERS(X)                                                                     \
    X(K100) X(K200) X(K210) X(K215) X(K220) X(K230) X(K235) X(K250) X(K255) X(K260) X(K265) X(K270)   \
    X(K275) X(K280) X(K290) X(K291) X(K292) X(K300) X(K301) X(K302)

// The writers below the opener: record type, parent type.
#define FIS_EFD_BLOCO_K_WRITERS(X)                                                                      \
    X(K100, K001) X(K200, K100) X(K210, K100) X(K215, K210) X(K220, K100) X(K230, K100) X(K235, K230) \
    X(K250, K100) X(K255, K250) X(K260, K100) X(K265, K260) X(K270, K100) X(K275, K270) X(K280, K100) \
    X(K290, K100) X(K291, K290) X(K292, K290) X(K300, K100) X(K301, K300) X(K302, K300)

// The creators of the last K100's lists, and of the lists of the last
// record of those: record type, parent type. Without the parent they raise
// "O registro K215 deve ser filho do registro K210, e não existe nenhum
// K210 pai!" and so on; with no K100 at all a grandchild's creator gives
// the list's index error.
#define FIS_EFD_BLOCO_K_CHILDREN(X)                                                                     \
    X(K200, K100) X(K210, K100) X(K220, K100) X(K230, K100) X(K250, K100) X(K260, K100) X(K270, K100) \
    X(K280, K100) X(K290, K100) X(K300, K100)
#define FIS_EFD_BLOCO_K_GRANDCHILDREN(X)                                                                \
    X(K215, K210) X(K235, K230) X(K255, K250) X(K265, K260) X(K275, K270) X(K291, K290) X(K292, K290) \
    X(K301, K300) X(K302, K300)

class TBloco_K : public FisSped::TFisSPED {
public:
    TBloco_K();
    ~TBloco_K() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    // The block-0 writer: its 0000's layout version and its own period,
    // the file's, which K100 must lie in.
    TBloco_0 *Bloco_0() const { return fBloco_0; }
    void SetBloco_0(TBloco_0 *value) { fBloco_0 = value; }

    TRegistroK001 *RegistroK001() const { return fRegistroK001.get(); }
    TRegistroK990 *RegistroK990() const { return fRegistroK990.get(); }

    TRegistroK001 *RegistroK001New() { return RegistroK001(); }
    TRegistroK100 *RegistroK100New() { return fRegistroK001->RegistroK100.New(); }
#define FIS_EFD_BLOCO_K_DECLARE_NEW(code, parent) TRegistro##code *Registro##code##New();
    FIS_EFD_BLOCO_K_CHILDREN(FIS_EFD_BLOCO_K_DECLARE_NEW)
    FIS_EFD_BLOCO_K_GRANDCHILDREN(FIS_EFD_BLOCO_K_DECLARE_NEW)
#undef FIS_EFD_BLOCO_K_DECLARE_NEW

    void WriteRegistroK001();
    void WriteRegistroK990();
#define FIS_EFD_BLOCO_K_DECLARE_WRITER(code, parent) void WriteRegistro##code(TRegistro##parent &AParent);
    FIS_EFD_BLOCO_K_WRITERS(FIS_EFD_BLOCO_K_DECLARE_WRITER)
#undef FIS_EFD_BLOCO_K_DECLARE_WRITER

    int &QtdLin() { return fRegistroK990->QTD_LIN_K; }

    // The K100 and the K230 whose children are being written (their checks read them).
    const TRegistroK100 &K100Atual() const { return *fK100; }
    const TRegistroK230 &K230Atual() const { return *fK230; }

    // REG and the fields of a record type's line for this writer's period
    // and layout version; empty for a code outside the block.
    QStringList FieldNames(const QString &code) const;

#define FIS_EFD_BLOCO_K_DECLARE_COUNTER(code) int Registro##code##Count = 0;
    FIS_EFD_BLOCO_K_COUNTERS(FIS_EFD_BLOCO_K_DECLARE_COUNTER)
#undef FIS_EFD_BLOCO_K_DECLARE_COUNTER

private:
    void Escrevendo(const TRegistroK100 &pai) { fK100 = &pai; }
    void Escrevendo(const TRegistroK230 &pai) { fK230 = &pai; }
    template <class P>
    void Escrevendo(const P &)
    {
    }

    TBloco_0 *fBloco_0 = nullptr;
    std::unique_ptr<TRegistroK001> fRegistroK001;
    std::unique_ptr<TRegistroK990> fRegistroK990;
    const TRegistroK100 *fK100 = nullptr;
    const TRegistroK230 *fK230 = nullptr;
};

} // namespace FisEFDBloco_K_Class
