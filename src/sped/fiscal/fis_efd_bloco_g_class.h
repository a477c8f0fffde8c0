// The writer of block G of the EFD ICMS/IPI file (CIAP): holds the opener
// G001 with its tree and the closer G990, and writes them by the record
// tables of the block in the layout of block 0's version; each G140 item
// is looked up in block 0's 0200 list.
//
//   TBloco_G g; g.SetBloco_0(&bloco0);          // plus the generator's settings and period
//   g.RegistroG001New()->IND_MOV = imComDados;
//   g.RegistroG110New(); g.RegistroG125New(); g.RegistroG130New(); g.RegistroG140New();
//   g.WriteRegistroG001(); g.WriteRegistroG990();
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/fiscal/fis_efd_bloco_0_class.h"
#include "sped/fiscal/fis_efd_bloco_g.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace FisEFDBloco_G_Class {

using namespace FisEFDBloco_G;
using FisEFDBloco_0_Class::TBloco_0;

#define FIS_EFD_BLOCO_G_COUNTERS(X) X(G110) X(G125) X(G126) X(G130) X(G140)
// The writers below the opener: record type, parent type.
#define FIS_EFD_BLOCO_G_WRITERS(X) X(G110, G001) X(G125, G110) X(G126, G125) X(G130, G125) X(G140, G130)

class TBloco_G : public FisSped::TFisSPED {
public:
    TBloco_G();
    ~TBloco_G() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    // The block-0 writer: its 0000 COD_VER selects the layouts, its 0200
    // list is searched for the G140 items.
    TBloco_0 *Bloco_0() const { return fBloco_0; }
    void SetBloco_0(TBloco_0 *value) { fBloco_0 = value; }

    TRegistroG001 *RegistroG001() const { return fRegistroG001.get(); }
    TRegistroG990 *RegistroG990() const { return fRegistroG990.get(); }

    TRegistroG001 *RegistroG001New() { return RegistroG001(); }
    TRegistroG110 *RegistroG110New();
    // Under the last record of the parent type down the last of each list;
    // a missing parent raises std::runtime_error "O registro G125 deve ser
    // filho do registro G110, e não existe nenhum G110 pai!" and so on, a
    // missing grandparent the list's index error.
    TRegistroG125 *RegistroG125New();
    TRegistroG126 *RegistroG126New();
    TRegistroG130 *RegistroG130New();
    TRegistroG140 *RegistroG140New();

    void WriteRegistroG001();
    void WriteRegistroG990();
#define FIS_EFD_BLOCO_G_DECLARE_WRITER(code, parent) void WriteRegistro##code(TRegistro##parent &AParent);
    FIS_EFD_BLOCO_G_WRITERS(FIS_EFD_BLOCO_G_DECLARE_WRITER)
#undef FIS_EFD_BLOCO_G_DECLARE_WRITER

    int &QtdLin() { return fRegistroG990->QTD_LIN_G; }

    // REG and the fields of a record type's line for this writer's layout
    // version; empty for a code outside the block.
    QStringList FieldNames(const QString &code) const;

#define FIS_EFD_BLOCO_G_DECLARE_COUNTER(code) int Registro##code##Count = 0;
    FIS_EFD_BLOCO_G_COUNTERS(FIS_EFD_BLOCO_G_DECLARE_COUNTER)
#undef FIS_EFD_BLOCO_G_DECLARE_COUNTER

private:
    TBloco_0 *fBloco_0 = nullptr;
    std::unique_ptr<TRegistroG001> fRegistroG001;
    std::unique_ptr<TRegistroG990> fRegistroG990;
};

} // namespace FisEFDBloco_G_Class
