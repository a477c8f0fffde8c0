// TfrmConfFISJanela: the visible side of the issuing service, the
// fiscal-document settings window ("Configuração NFCE", 343 x 636, no title
// bar: it closes through "FECHAR"). Its widgets are bound live to the
// service's value controls: a library or SSL type list applies to the NF-e
// component at once, every other change is read by the service when used,
// and "SALVAR CONFIGURAÇÃO" writes the settings file and reads it back.
//
//   TfrmConfFISJanela janela(conf, mainWindow);
//   ShowModalWindow(janela);           // what the menu item "NOTA FISCAL" does
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;
class TfrmConfFIS;
class TFisNFe;

class TfrmConfFISJanela : public QDialog {
public:
    TfrmConfFISJanela(TfrmConfFIS &conf, QWidget *owner = nullptr);

    QTabWidget *pgcPrincipal;       // "Configurações", "DANFe", "Email"
    QTabWidget *pgcConfiguracoes;   // "Certificado", "Geral", "WebService", "Arquivos"

    // Certificado
    QComboBox *cbSSLLib, *cbCryptLib, *cbHttpLib, *cbXmlSignLib;
    QLineEdit *edtCaminho, *edtSenha, *edtNumSerie;
    QToolButton *sbtnCaminhoCert, *sbtnGetCert, *SpeedButton1;
    QPushButton *btDataValidade, *btNumSerie, *btSubjectName, *btCNPJ, *btIssuerName;
    QLineEdit *Edit1;
    QCheckBox *cbAssinar;
    QPushButton *btSha256, *btHTTPS, *btX509;
    // Geral
    QLineEdit *edtPathLogs, *edtFormatoAlerta, *edtIdToken, *edtToken, *edtPathSchemas;
    QToolButton *sbtnPathSalvar, *spPathSchemas;
    QCheckBox *ckSalvar, *cbxAtualizarXML, *cbxExibirErroSchema, *cbxRetirarAcentos;
    QCheckBox *chMostrarToken;   // "mostrar": the CSC shows only while it is held down
    QComboBox *cbVersaoDF;
    // WebService
    QComboBox *cbUF, *cbSSLType;
    QRadioButton *rbProducao, *rbHomologacao;   // rgTipoAmb
    QCheckBox *cbxVisualizar, *cbxSalvarSOAP, *cbxAjustarAut;
    QSpinBox *seTimeOut;
    QLineEdit *edtArquivoCA;
    QToolButton *sbtnArquivoCA;
    QLineEdit *edtProxyHost, *edtProxyPorta, *edtProxyUser, *edtProxySenha;
    QLineEdit *edtAguardar, *edtTentativas, *edtIntervalo;
    // Arquivos
    QCheckBox *cbxSalvarArqs, *cbxPastaMensal, *cbxAdicionaLiteral, *cbxEmissaoPathNFe, *cbxSalvaPathEvento,
        *cbxSepararPorCNPJ, *cbxSepararPorModelo;
    QLineEdit *edtPathNFe, *edtPathCan, *edtPathCCe, *edtPathInu, *edtPathDPEC, *edtPathEvento;
    QToolButton *sbPathNFe, *sbPathCan, *sbPathCCe, *sbPathInu, *sbPathDPEC, *sbPathEvento;
    // DANFe
    QLineEdit *edtLogoMarca, *edModImpressao, *edModImpressaoNFe;
    QToolButton *sbtnLogoMarca, *SpeedButton2, *SpeedButton3;
    QRadioButton *rbRetrato, *rbPaisagem;       // rgTipoDanfe
    QPushButton *btAjustaDanfeNFCe, *btAjustaDanfeNFe;
    // Email
    QLineEdit *edtSmtpHost, *edtSmtpPort, *edtSmtpUser, *edtSmtpPass, *edtEmailAssunto;
    QCheckBox *cbEmailSSL;
    QPlainTextEdit *mmEmailMsg;

    QPushButton *btnSalvarConfig, *btStatusServico, *btFechar;

    void cbSSLLibChange();
    void cbCryptLibChange();
    void cbHttpLibChange();
    void cbXmlSignLibChange();
    void cbSSLTypeChange();
    void AtualizaSSLLibsCombo();
    void sbtnCaminhoCertClick();
    // The PEM file of the authorities trusted besides the system's.
    void sbtnArquivoCAClick();
    void sbtnGetCertClick();
    void SpeedButton1Click();
    void PathClick(QLineEdit *campo);
    void sbtnLogoMarcaClick();
    void SpeedButton2Click();
    void SpeedButton3Click();
    // "AJUSTA DANFE NFCE" / "NFE": the template editor on that file, modally.
    void AjustaDanfe(const QString &arquivo);
    void btnSalvarConfigClick();
    void btStatusServicoClick();
    // The CSC in the clear while "mostrar" is held, masked again when let go.
    void chMostrarTokenPressed();
    void chMostrarTokenReleased();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *PaginaCertificado();
    QWidget *PaginaGeral();
    QWidget *PaginaWebService();
    QWidget *PaginaArquivos();
    QWidget *PaginaDanfe();
    QWidget *PaginaEmail();
    void Liga();
    // The window's file dialog: its title, default extension, filter and folder.
    bool AbreArquivo(const QString &titulo, const QString &extensao, const QString &filtro, const QString &pasta,
                     QLineEdit *campo);

    TfrmConfFIS &fConf;
    TFisNFe &fNFe;
};
