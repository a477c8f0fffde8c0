// TfrmCorrigeNFCe: repairs by hand the sending data of a stored NFC-e
// (key, protocol, send date and time, XML path, status) when the issuing
// road left them incomplete. It lists the notes whose sending data are
// incomplete, loads one by its number, writes the correction, and its popup
// command "NOTA EXCLUIDA" marks a listed note as withdrawn.
//
//   TfrmCorrigeNFCe frm(dm.conexFDB, programa + "/ARQ. NFCE/nfe", owner);
//   ShowModalWindow(frm);
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;
class TZConnection;

class TfrmCorrigeNFCe : public QDialog {
public:
    // pastaXML: where the XML button's file dialog starts.
    TfrmCorrigeNFCe(TZConnection &conexao, QString pastaXML, QWidget *owner = nullptr);

    QLineEdit *edNumero, *edChave, *edProtocolo, *edDataEnvio, *edXML;
    QToolButton *sbXML;
    QComboBox *cbStatus;   // "GERADA", "AUTORIZADA", "CANCELADA", "EXCLUIDA"
    QPushButton *btConfirmar, *btAjusManual, *btClose;
    QTableWidget *dbgListaNFce;   // the rows of qryListaNFCe
    QMenu *pComandos;             // "NOTA EXCLUIDA"

    void FormCreate();
    void pCarregaLista();
    void pLimpaCampos();
    void edNumeroExit();
    void dbgListaNFceDblClick();
    void btAjusManualClick();
    void cbStatusExit();
    void btConfirmarClick();
    void sbXMLClick();
    void E1Click();
    void btCloseClick();

    // NFCE_CAPA.CODIGO of the note loaded (0: none).
    int CodigoCarregado() const { return fCodigo; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void MontarJanela();
    // Loads the first row with that number; false (nothing changed) when none.
    bool pCarregaNota(qint64 numero);
    void RecusaNumero(const QString &mensagem);
    // The sending columns of the loaded row emptied, with the status chosen.
    void pZeraEnvio(const QString &status);

    TZConnection &fConexao;
    QString fPastaXML;
    int fCodigo = 0;
};
