// The writer of block H of the EFD ICMS/IPI file (inventory): holds the
// opener H001 with its tree and the closer H990, and writes them by the
// record tables of the block, with the gates of the layout version (block
// 0's 0000) and the period.
//
//   TBloco_H h; h.SetBloco_0(&bloco0);          // plus the generator's settings and period
//   h.RegistroH001New()->IND_MOV = imComDados;
//   h.RegistroH005New(); h.RegistroH010New(); h.RegistroH020New();
//   h.WriteRegistroH001(); h.WriteRegistroH990();
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/fiscal/fis_efd_bloco_0_class.h"
#include "sped/fiscal/fis_efd_bloco_h.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace FisEFDBloco_H_Class {

using namespace FisEFDBloco_H;
using FisEFDBloco_0_Class::TBloco_0;

#define FIS_EFD_BLOCO_H_COUNTERS(X) X(H005) X(H010) X(H020) X(H030)

class TBloco_H : public FisSped::TFisSPED {
public:
    TBloco_H();
    ~TBloco_H() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    // The block-0 writer, whose 0000 COD_VER selects the layout.
    TBloco_0 *Bloco_0() const { return fBloco_0; }
    void SetBloco_0(TBloco_0 *value) { fBloco_0 = value; }

    TRegistroH001 *RegistroH001() const { return fRegistroH001.get(); }
    TRegistroH990 *RegistroH990() const { return fRegistroH990.get(); }

    TRegistroH001 *RegistroH001New() { return RegistroH001(); }
    TRegistroH005 *RegistroH005New();
    // Under the last H005 (H010) or the last H010 of the last H005 (H020,
    // H030); without that parent std::runtime_error "O registro H010 deve
    // ser filho do registro H005, e não existe nenhum H005 pai!" and so on.
    TRegistroH010 *RegistroH010New();
    TRegistroH020 *RegistroH020New();
    TRegistroH030 *RegistroH030New();

    void WriteRegistroH001();
    void WriteRegistroH990();
    void WriteRegistroH005(TRegistroH001 &AParent);
    void WriteRegistroH010(TRegistroH005 &AParent);
    void WriteRegistroH020(TRegistroH010 &AParent);
    void WriteRegistroH030(TRegistroH010 &AParent);

    int &QtdLin() { return fRegistroH990->QTD_LIN_H; }

    // REG and the fields of a record type's line for this writer's period
    // and layout version; empty for a code outside the block.
    QStringList FieldNames(const QString &code) const;

#define FIS_EFD_BLOCO_H_DECLARE_COUNTER(code) int Registro##code##Count = 0;
    FIS_EFD_BLOCO_H_COUNTERS(FIS_EFD_BLOCO_H_DECLARE_COUNTER)
#undef FIS_EFD_BLOCO_H_DECLARE_COUNTER

private:
    TBloco_0 *fBloco_0 = nullptr;
    std::unique_ptr<TRegistroH001> fRegistroH001;
    std::unique_ptr<TRegistroH990> fRegistroH990;
};

} // namespace FisEFDBloco_H_Class
