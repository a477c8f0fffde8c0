// TfrmSpeedContrib: the window that writes the SPED Contribuições (EFD
// PIS/COFINS) file of a period into the program folder under the name typed
// in "Nome do Arquivo": blocks 0, C and 1 filled from the issuer, the
// complementary data of the settings file, the period's NFC-e and the legacy
// products. A block that fails stops the generation: nothing is written and
// the message names the block and the error.
//
//   TfrmSpeedContrib frm(mainWindow, programFolder, settingsFile);
//   frm.DtRefIni->setDate({2024, 5, 1});  frm.DtRefFim->setDate({2024, 5, 31});
//   frm.btGerarClick();          // <folder>/SpedContrib.txt
#pragma once

#include "fiscalfiles/sped_complement.h"
#include "fiscalfiles/sped_contrib_fill.h"
#include "sped/contrib/fis_sped_pis_cofins.h"

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

class TfrmSpeedContrib : public QDialog {
public:
    // programa: the folder the file is written to; arquivoIni: the settings
    // file of the complementary data.
    TfrmSpeedContrib(QWidget *owner, QString programa, QString arquivoIni);
    ~TfrmSpeedContrib() override;

    QLabel *pnlTitulo;
    QPushButton *btGerar, *btDadosComp, *btClose;
    QLineEdit *edtFile;
    QCheckBox *cbConcomitante;
    QDateEdit *DtRefIni, *DtRefFim;
    QComboBox *cbTipoArq, *cbVersao;
    QTabWidget *pgPrincipal;
    QWidget *tbsGeracao, *tbsDadosComplementar;
    QPlainTextEdit *memoError, *memoTXT;
    // The complementary data.
    QLineEdit *edSuframa, *edRecAnterior;
    QComboBox *cbSituacao, *cbIncidTrib, *cbIND_APRO_CRED, *cbCodTipoCTA;
    QLineEdit *edContNome, *edContCPF, *edContCRT, *edCOntCNPJ, *edContCEP, *edContEndereco, *edContNumero,
        *edContCompl, *edContBairro, *edContFone, *edContEmail, *edContCodMun;
    QLineEdit *edCtaC175;
    QComboBox *cbIndEscri;
    QCheckBox *chNaoGera150;
    QPushButton *btGravaDComplemento, *btCarregaComplemento;

    // The component, made afresh when a failed generation is cancelled.
    FisSpedPisCofins::TFisSPEDPisCofins &FisSPEDPisCofins() { return *FComponente; }

    void FormCreate();
    void btCloseClick();
    void btDadosCompClick();
    void btCarregaComplementoClick();
    void btGravaDComplementoClick();
    void btGerarClick();
    void pCarregaMemo();

    TComplementoSpedContrib Complemento() const;
    void MostrarComplemento(const TComplementoSpedContrib &c);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void MontarJanela();
    QWidget *MontarPaginaComplementar();
    void NovoComponente();
    // The file: true when written; a failure is reported and the generation cancelled.
    bool Gerar(const SpedContribFill::TPedido &p);
    void fGeraBloco_0(const SpedContribFill::TPedido &p);
    void fGeraBloco_C(const SpedContribFill::TPedido &p);
    void fGeraBloco_1();

    QString FPrograma;
    QString FArquivoIni;
    std::unique_ptr<FisSpedPisCofins::TFisSPEDPisCofins> FComponente;
    QLineEdit **const FContador[12] = {&edContNome,   &edContCPF,      &edContCRT,    &edCOntCNPJ,
                                       &edContCEP,    &edContEndereco, &edContNumero, &edContCompl,
                                       &edContBairro, &edContFone,     &edContEmail,  &edContCodMun};
};
