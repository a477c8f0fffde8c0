// TfrmCadTrans: the carrier register (table ARQCLIT, counter SEQ_TRANS), the
// register window with the vehicle plate and the contact person; new carriers
// also while the registers are imported. The plate takes the old form and
// the Mercosul form, each with its state, and is stored as "ABC-1D23/SP".
//
//   TfrmCadTrans frm(principal, owner);
//   ShowModalWindow(frm);            // "abc1d23sp" typed in PLACA shows and stores "ABC-1D23/SP"
#pragma once

#include "registers/register_window.h"

// Refusal of a plate of neither form, or without its state.
inline const QString kPlacaCadastroInvalida =
    QStringLiteral("PLACA INVALIDA\rINFORME A PLACA COMO ABC-1234/SP OU ABC-1D23/SP");

class TfrmCadTrans : public TfrmCadastro {
public:
    TfrmCadTrans(TPrincipalCadastro principal, QWidget *owner = nullptr);

    QLineEdit *edPlaca;     // "PLACA", PLACA, mask kMascaraPlaca
    QLineEdit *edContato;   // "CONTATO", CONTATO, upper case

    // Leaving the plate: a plate of either form with its state is rewritten
    // in the register's form; anything else but a blank field is refused.
    void edPlacaExit();

protected:
    QVariant ValorGravado(const TCampo &campo) const override;
    QString TextoExibido(const TCampo &campo, const QVariant &valor) const override;
};
