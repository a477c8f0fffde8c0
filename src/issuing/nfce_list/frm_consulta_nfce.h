// TfrmConsultaNFCE: the list of stored NFC-e (rows of NFCE_CAPA) and the
// actions on the row under the cursor: the status query, reprint,
// cancellation, the transmission of a receipt issued in contingency,
// withdrawing a sale, resetting it to pending, e-mail, the support action
// that sets a key by hand, and loading the sale back into the counter. The
// authority is reached only through the issuing service; the window itself
// writes NFCE_CAPA only for withdraw, reset and set-key.
//
//   TfrmConsultaNFCE frm({&dm.conexFDB, &dm.adConexao, &dm.FisNFCE, frmConfFIS, userCTRL, &caixa}, owner);
//   ShowModalWindow(frm);     // opens on the last 30 days, highest CODIGO first
#pragma once

#include "issuing/nfce_list/nfce_list_grid.h"
#include "platform/dataset/client_data_set.h"

#include <QDialog>
#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TDBGrid;
class TFisNFe;
class TIssuingService;
class TUserControl;
class TZConnection;
struct TCaixaNFCE;
struct TFiltroNFCE;
namespace dbf {
class DbfConnection;
}

// What the list works with; the program fills it when the list opens.
struct TConsultaNFCEHost {
    TZConnection *conexao = nullptr;         // the program's database
    dbf::DbfConnection *adConexao = nullptr; // the legacy folder (customer lookup)
    TFisNFe *fisNFCE = nullptr;              // the status service and the emission form
    TIssuingService *servico = nullptr;      // frmConfFIS
    TUserControl *userCTRL = nullptr;        // null: nobody logged in (no support action)
    TCaixaNFCE *caixa = nullptr;             // null: selecting a row loads nothing
};

class TfrmConsultaNFCE : public QDialog {
public:
    // The user-control right of the support action "ATUALIZA CHAVE".
    static const QString kDireitoAtuChave;

    // Runs FormCreate: the search, then the support item's visibility.
    explicit TfrmConsultaNFCE(const TConsultaNFCEHost &host, QWidget *owner = nullptr);
    ~TfrmConsultaNFCE() override;

    // --- filters
    QLineEdit *edCodCliente, *edNomeCliente;
    QLineEdit *edPIniGerada, *edPFimGerada, *edPIniEnviada, *edPFimEnviada;  // "99/99/9999"
    QComboBox *cbStatusNFCE;
    QLineEdit *edNrNota;
    TDBGrid *dbListaCliente;   // the customer pick list, hidden until a lookup finds several
    QLabel *pnlGerada, *pnlAutorizada, *pnlPendente, *pnlCancelada, *pnlExcluida, *pnlContigencia;  // the legend

    // --- the list and its actions
    TGradeNFCE *dbgListaNFCE;
    QPushButton *btStatusNFCE, *btReimprimirNFCE, *btCancelarNFCE, *btSelecionarNFCE, *btExcluirNFCE,
        *btTransContigencia, *btEnviarEmail, *btFechar;
    QMenu *pmAcoes;
    QAction *pacStatusNFCE, *pacReimirNFCE, *pacCancelaNFCE, *pacSelecNFCE, *pacExcluirNFCE, *pacTransContigencia,
        *pacZeraNFCePendente, *pacAtuChave, *pEnviaEmail;

    void FormCreate();
    // Runs the search of the filters; a code, number or date that does not
    // convert is shown and leaves the list empty.
    void pPesquisaNFCE();

    void pacStatusNFCEClick();
    void pacReimirNFCEClick();
    void pacCancelaNFCEClick();
    void pacSelecNFCEClick();
    void pacExcluirNFCEClick();
    void pacTransContigenciaClick();
    void pacZeraNFCePendenteClick();
    void pacAtuChaveClick();
    void pEnviaEmailClick();

    // The customer name lookup (Enter in edNomeCliente); true when the pick
    // list took the focus.
    bool edNomeClienteLookup();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void MontarJanela();
    void LigarEventos();
    TFiltroNFCE Filtro() const;
    // The search again, the cursor kept on the row it was on; pending window
    // messages processed.
    void Atualizar();
    bool TemDireitoAtuChave() const;
    // The filter's value as it was when it got the focus; leaving it with
    // another value searches again.
    bool EhData(const QLineEdit *campo) const;
    void AoEntrarFiltro(QLineEdit *campo);
    void AoSairFiltro(QLineEdit *campo);
    void AoSairData(QLineEdit *campo);
    void AoSairNumero();
    void AoSairStatus();
    void EscolheCliente(bool duploClique);

    TConsultaNFCEHost fHost;
    QString valorAntigo;
    TClientDataSet cdsClientes;
};
