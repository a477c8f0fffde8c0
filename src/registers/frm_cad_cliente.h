// TfrmCadCliente: the customer register (table ARQCLIC, counter SEQ_CLI), the
// register window with an e-mail field; no new customers while the registers
// are imported from the legacy management system.
//
//   TfrmCadCliente frm(principal, owner);
//   ShowModalWindow(frm);
#pragma once

#include "registers/register_window.h"

class TfrmCadCliente : public TfrmCadastro {
public:
    TfrmCadCliente(TPrincipalCadastro principal, QWidget *owner = nullptr);

    QLineEdit *edEmail;   // "E-MAIL", EMAIL, 30 characters
};
