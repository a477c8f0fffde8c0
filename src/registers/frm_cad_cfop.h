// TfrmCadCFOP: the CFOP register (table COD_FIS): each fiscal operation code
// with its nature of operation and the flags TR (ICMS tax substitution) and
// IP (IPI), "S", "N" or empty. The reduced form of the register window: two
// states, no "EDITAR", no code proposal and no pick list; a code typed and
// left loads its row, and the store updates the row of the code or inserts one.
//
//   TfrmCadCFOP frm(principal, owner);
//   frm.btNovoClick();   // "5102" typed and left: its description and flags shown
//   frm.btGravarClick(); // updated (or inserted), idle again
#pragma once

#include "registers/register_host.h"

#include <QDialog>

class QKeyEvent;
class QLineEdit;
class QPushButton;

class TfrmCadCFOP : public QDialog {
public:
    TfrmCadCFOP(TPrincipalCadastro principal, QWidget *owner = nullptr);
    ~TfrmCadCFOP() override;

    QLineEdit *edCFOP;       // "COD.", CODNO, digits only, 4 characters
    QLineEdit *edNatuCFOP;   // "DESCRIÇÃO", NATU, 50 characters
    QLineEdit *edTR;         // "TR", TR
    QLineEdit *edIP;         // "IP", IP
    QPushButton *btNovo, *btGravar, *btConsultar, *btLimpar, *btFechar;

    // In entry ("NOVO" or "CONSULTAR"); false while idle.
    bool EmEntrada() const { return entrada_; }

    void btNovoClick();
    void btGravarClick();
    void btConsultarClick();
    void btLimparClick();
    void btFecharClick();
    void edCFOPExit();
    // The flag must be "S", "N" or empty once trimmed.
    void edFlagExit(QLineEdit *flag);

private:
    void MontarJanela();
    void pAplicaEstado(bool entrada);
    // Reads the COD_FIS row of the code into qryConsultaFB; true when there is one.
    bool fLeCodigo(const QString &codigo);

    TPrincipalCadastro principal_;
    bool entrada_ = false;
};
