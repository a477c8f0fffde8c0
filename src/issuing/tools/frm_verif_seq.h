// TfrmVerifSeq: checks whether the NFC-e numbers sent in a period of send
// dates run without gaps: the lowest and the highest number of the period
// and, between them, the numbers no stored note carries. It only reads.
//
//   TfrmVerifSeq frm(dm.conexFDB, owner);
//   ShowModalWindow(frm);   // dates typed, "VERIFICAR SEQUENCIA": 000004,000006
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TZConnection;

class TfrmVerifSeq : public QDialog {
public:
    TfrmVerifSeq(TZConnection &conexao, QWidget *owner = nullptr);

    QLineEdit *edDataInicial, *edDataFinal;   // "99/99/9999"
    QLineEdit *edSInicial, *edSFinal;         // read-only
    QPlainTextEdit *mmSaltos;                 // read-only
    QPushButton *btVerifica, *btClose;

    void btVerificaClick();
    void edDataInicialExit();
    void edDataFinalExit();
    void btCloseClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void MontarJanela();
    // "DATA INVALIDA" and the focus back when the field holds a text that is no date.
    void VerificaData(QLineEdit *ed);

    TZConnection &fConexao;
};
