// TfrmParametros: the store's settings window, and the object through which
// the program reads and writes them: the connection, upgrade and printer
// keys of the settings file and the one row of NFCE_PARAM. Creating it loads
// both; its save (btnSalvarConfigClick) writes both. It is built to be shown:
// code that needs the parameters unseen reads and stores them as values
// (parameter_values.h). frmParametros names the one created last.
//
//   TfrmParametros frm(mainWindow);            // loads settings and NFCE_PARAM
//   frm.edSequenciaNFCE->setText("16");
//   frm.btnSalvarConfigClick();                // raises on a database that cannot be opened
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class TZQuery;
struct TNfceParam;

class TfrmParametros : public QDialog {
public:
    explicit TfrmParametros(QWidget *owner = nullptr);
    ~TfrmParametros() override;

    QLabel *pnlTitulo;

    // Settings file keys.
    QLineEdit *edCamDBF;        // PARAM_CONEXBD/camDBF, the legacy folder
    QLineEdit *edCamFDB;        // PARAM_CONEXBD/camFDB, "CAM. BD NFCE"
    QPushButton *btPathFDB;     // the folder button beside it
    QLineEdit *edHostFDB;       // PARAM_CONEXBD/HostFDB, "S. NFCE"
    QCheckBox *chServidor;      // PARAM_CONEXBD/SERVIDOR, "SERVIDOR BD"
    QCheckBox *chAtuAutFB;      // PARAM_ATUFB/Automatica, "Atualização Automatica"
    QLineEdit *edSeqAtuFB;      // PARAM_ATUFB/SeqAtu, "SEQ. Atualização"
    QLineEdit *edCamImpressora; // PARAM_IMPRES/IMPRESSORA

    // The NFCE_PARAM row.
    QLineEdit *edModeloNFCE;
    QLineEdit *edSerieNFCE;
    QLineEdit *edSequenciaNFCE;
    QLineEdit *edCfop;
    QLineEdit *edAliqIcms;
    QLineEdit *edCstProd;
    QLineEdit *edAliqPis;
    QLineEdit *edAliqCofins;
    QComboBox *cbGrupoProd;
    QCheckBox *chAlteraPrecoVenda;
    QCheckBox *chImportacao;
    QCheckBox *chLoginAuto;
    QCheckBox *chIcmsVenda;
    QCheckBox *chContEstoque;
    QCheckBox *chMod55;
    QCheckBox *chAjusAuto;
    QCheckBox *chPisCofins;
    QCheckBox *chAtualizar;
    QCheckBox *chXmlValido;
    QCheckBox *chEmailAut;

    // The issuer's tax regime written into the legacy company record; its
    // popup menu item "CARREGAR CRT" copies the issuing service's.
    QLineEdit *edCrtEmp;

    // The workstation's printers: names with "\\" or a network device go to the network list.
    QListWidget *lstImpLocal;
    QListWidget *lstImpRede;
    QPushButton *btLimparImpressora;

    QPushButton *btnSalvarConfig;
    QPushButton *btCancAlteracao;
    QPushButton *btFechar;
    QPushButton *btAtuParam;
    QPushButton *btAtualizarFB;
    QPushButton *btCadEmpresa;
    QPushButton *btCorrigeNFCe;
    QPushButton *btVerificaSeq;
    QPushButton *btNotasEnviadas;
    QPushButton *btAjusPisCofins;
    QPushButton *btNFExcluida;
    QPushButton *btAjusProdCodBarraDupl;
    QPushButton *btAjusSemGTin;
    QPushButton *btProdDupli;
    QPushButton *btProdImpVend;
    QPushButton *btRemoveAcentosProd;

    // The retry of the parameter-row load: 1000 ms, started at creation when
    // the model, series or sequence stayed empty.
    QTimer *tVerificaDadosNFCe;

    std::unique_ptr<TZQuery> qryParametro; // on dmConexao->conexFDB
    bool formVisivel = false;
    QString vDataHoraAltProd;
    QString vDataHoraAltCli;

    // The windows of the issuing service the maintenance buttons open
    // ("CORRIGIR CAMPOS NFCE", "VERIFICA SEQUENCIA NFCE [PERIODO]",
    // "IMPORTAR ARQUIVOS XML"); installed by the program at start-up.
    static std::function<void(QWidget *owner)> AbrirCorrigeNFCe;
    static std::function<void(QWidget *owner)> AbrirVerifSeq;
    static std::function<void(QWidget *owner)> AbrirImpXmlNFCe;

    void FormCreate();
    // Loads the settings keys, the product groups and the parameter row.
    void btCancAlteracaoClick();
    // The parameter row into the controls; false when the read failed.
    bool fCarregaDadosBD_FB();
    void tVerificaDadosNFCeTimer();
    void pCarregaGrupoProduto();
    bool fVerificaCOnexao() const;
    // The save; raises the error that stopped it (a database that cannot be
    // opened: nothing written).
    void btnSalvarConfigClick();
    void btAtuParamClick();
    void btAtualizarFBClick();
    void btCadEmpresaClick();
    void btCorrigeNFCeClick();
    void btVerificaSeqClick();
    void btNotasEnviadasClick();
    void btPathFDBClick();
    void edCamFDBChange();
    void edCamFDBExit();
    void chPisCofinsClick();
    void edAliqPisExit();
    void edAliqCofinsExit();
    void edAliqIcmsExit();
    void CarregarCrtClick();
    void lstImpLocalClick();
    void lstImpRedeClick();
    void btLimparImpressoraClick();
    void btAjusPisCofinsClick();
    void btNFExcluidaClick();
    void btAjusProdCodBarraDuplClick();
    void btAjusSemGTinClick();
    void btProdDupliClick();
    void btProdImpVendClick();
    void btRemoveAcentosProdClick();
    void btFecharClick();
    // The row as the controls hold it, as the save writes it; a sequence
    // that is no number raises EConvertError.
    TNfceParam LinhaDosControles() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // A rate edit's number; 0 when empty. Raises EConvertError.
    static double LerTaxa(const QLineEdit *ed, const QString &campo);
    // The rate edits' captions, which name them in a refusal.
    static inline const QString kAliqPis = QStringLiteral("ALIQ. PIS");
    static inline const QString kAliqCofins = QStringLiteral("ALIQ. COFINS");
    void MontarJanela();
    void LigarEventos();
    void CarregarIni();
    void GravarIni();
    void CarregarImpressoras();
};

// The parameters window created last (null when none exists).
extern TfrmParametros *frmParametros;
