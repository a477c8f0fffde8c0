// TfrmCadFornec: the supplier register (table ARQFOR, counter SEQ_FOR), the
// register window as it is; new suppliers also while the registers are imported.
//
//   TfrmCadFornec frm(principal, owner);
//   ShowModalWindow(frm);
#pragma once

#include "registers/register_window.h"

class TfrmCadFornec : public TfrmCadastro {
public:
    TfrmCadFornec(TPrincipalCadastro principal, QWidget *owner = nullptr);
};
