// TfrmSintegra: the window that writes the Sintegra file of a period: the
// header choices, the responsible, the period and the records to generate;
// "GERAR" fills records 10 and 11 from the issuer, 50, 54, 61, 61R and 75
// from the program's database, and lets the writer produce the file chosen
// in the save dialog. "Lista de erros" shows what the writer mended and the
// sales of the period the file leaves out; the closing message then says so.
//
//   TfrmSintegra frm(mainWindow, programFolder);
//   frm.mskDtIni->setText("01/05/2024");  frm.mskDtFim->setText("31/05/2024");
//   frm.btGerarClick();          // save dialog, then "Geração concluída"
#pragma once

#include "sintegra/fis_sintegra.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TfrmSintegra : public QDialog {
public:
    // programa: the folder the save dialog opens in.
    TfrmSintegra(QWidget *owner, QString programa);
    ~TfrmSintegra() override;

    QLabel *pnlTitulo;
    QPushButton *btGerar, *btClose, *btVersao;
    QGroupBox *grpCabecArquivo;
    QComboBox *cbConvenio, *cbNatureza, *cbFinalidade;
    QGroupBox *grpResposavel;
    QLineEdit *edResp;
    QGroupBox *grpPeriodo;
    QLineEdit *mskDtIni, *mskDtFim;
    QListWidget *chListaReg;   // "Gerar 50" ... "Gerar 70"
    QComboBox *cbEngGeracao, *cbVersaoValid;
    // "Lista de erros": the writer's messages and the sales of the period left out.
    QPlainTextEdit *memoError;
    Sintegra::TFisSintegra FisSintegra;

    void FormCreate();
    void btCloseClick();
    void btVersaoClick();
    void btGerarClick();

    // Whether the entry "Gerar <registro>" is checked; and checks it.
    bool Gerar(const QString &registro) const;
    void SetGerar(const QString &registro, bool gerar);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void MontarJanela();
    void pGerarRegistro10(TDateTime ini, TDateTime fim);
    void pGerarRegistro11();
    // Fills the records and writes the file; raises on any failure.
    void GerarArquivo(const QString &arquivo, TDateTime ini, TDateTime fim);

    QString FPrograma;
};
