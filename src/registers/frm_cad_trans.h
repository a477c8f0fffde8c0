// TfrmCadTrans: the carrier register (table ARQCLIT, counter SEQ_TRANS), the
// register window with the vehicle plate and the contact person; new carriers
// also while the registers are imported.
//
//   TfrmCadTrans frm(principal, owner);
//   ShowModalWindow(frm);            // a plate shows as "ABC-1234/SP"
#pragma once

#include "registers/register_window.h"

class TfrmCadTrans : public TfrmCadastro {
public:
    TfrmCadTrans(TPrincipalCadastro principal, QWidget *owner = nullptr);

    QLineEdit *edPlaca;     // "PLACA", PLACA, mask "AAA-9999/AA"
    QLineEdit *edContato;   // "CONTATO", CONTATO, upper case
};
