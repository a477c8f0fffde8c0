// The schema upgrade's mark kept by the parameters window: its edit
// edSeqAtuFB and its save.
//
//   TMarcaParametros marca(*frmParametros);
//   pAtualizaFB(qryAtuBD, marca);
#pragma once

#include "data/schema/schema_upgrade.h"

class TfrmParametros;

class TMarcaParametros : public TMarcaAtualizacao {
public:
    explicit TMarcaParametros(TfrmParametros &frm) : frm_(frm) {}
    QString edSeqAtuFB() const override;
    void SetEdSeqAtuFB(const QString &text) override;
    void btnSalvarConfigClick() override;

private:
    TfrmParametros &frm_;
};
