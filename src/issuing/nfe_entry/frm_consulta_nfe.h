// TfrmConsultaNFe: the NF-e list (ARQ_SAI, highest number first) with filters
// by number, CNPJ or CPF, name and emission date. It picks a note for the
// NF-e entry window, which reads `numNFe` after it closes, and its popup
// menu queries, sends, prints, cancels or e-mails the current note.
//
//   TfrmConsultaNFe lista(dm.conexFDB, servico, frmVenda);
//   ShowModalWindow(lista);
//   lista.numNFe;            // "000123", or empty when nothing was picked
#pragma once

#include "platform/dataset/client_data_set.h"

#include <QDialog>

class QAction;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QPushButton;
class TDBGrid;
class TServicoNFe;
class TZConnection;

class TfrmConsultaNFe : public QDialog {
public:
    // Takes the size of `owner` (the entry window) and loads the list.
    TfrmConsultaNFe(TZConnection &conexao, TServicoNFe &servico, QWidget *owner = nullptr);

    QLineEdit *edNota, *edCnpj, *edNome, *edEmissao;
    TDBGrid *dbListaNFe;
    QPushButton *spSelecionar, *spFechar;
    QMenu *pMenu;
    QAction *CONSULTARNFe1, *ENVIARNFE1, *I1, *CANCELARNFe1, *EMAILNFe1;

    // The rows of qryConsNFe, shown by the grid.
    TClientDataSet qryConsNFe{QStringLiteral("qryConsNFe")};
    QString numNFe;

    void pCarregaNFe();
    void edEmissaoExit();
    void Seleciona();
    void CONSULTARNFe1Click();
    void ENVIARNFE1Click();
    void I1Click();
    void CANCELARNFe1Click();
    // "ENVIAR EMAIL NFe": the note's XML and DANFE to its customer.
    void EMAILNFe1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void MontarJanela();
    void LigarEventos();
    // The current row's NR_NF as a number and its PROTO; false without a row.
    bool NotaAtual(int &numero, QString &proto) const;

    TZConnection &fConexao;
    TServicoNFe &fServico;
};
