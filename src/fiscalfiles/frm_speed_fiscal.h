// TfrmSpeedFiscal: the window that writes the SPED Fiscal (EFD ICMS/IPI) file
// of a period into the program folder: blocks 0, C, E, H and 1 filled from
// the issuer, the complementary data of the settings file, the period's
// NFC-e and the legacy products and stock; each sale's item discounts are
// corrected in NFCE_ITENS on the way. A block that fails stops the
// generation: nothing is written and the message names the block and the error.
//
//   TfrmSpeedFiscal frm(mainWindow, programFolder, settingsFile);
//   frm.DtRefIni->setDate({2024, 5, 1});  frm.DtRefFim->setDate({2024, 5, 31});
//   frm.btGerarClick();          // "ARQUIVO GERADO COM SUCESSO!\r<folder>/SpedFiscal.txt"
#pragma once

#include "fiscalfiles/sped_complement.h"
#include "fiscalfiles/sped_fiscal_fill.h"
#include "sped/fiscal/fis_sped_fiscal.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

class TfrmSpeedFiscal : public QDialog {
public:
    // programa: the folder the file is written to; arquivoIni: the settings
    // file of the complementary data.
    TfrmSpeedFiscal(QWidget *owner, QString programa, QString arquivoIni);
    ~TfrmSpeedFiscal() override;

    QLabel *pnlTitulo;
    QPushButton *btGerar, *btDadosComp, *btClose;
    QLineEdit *edtFile;
    QCheckBox *cbConcomitante;
    QDateEdit *DtRefIni, *DtRefFim;
    QComboBox *cbTipoArq, *cbPerfil;
    QCheckBox *chInventario;
    QTabWidget *pgPrincipal;
    QWidget *tbsGeracao, *tbsDadosComplementar;
    QPlainTextEdit *memoError, *memoTXT;
    // The complementary data.
    QLineEdit *edSuframa, *edCPF_REG0100;
    QLineEdit *edContNome, *edContCPF, *edContCRT, *edCOntCNPJ, *edContCEP, *edContEndereco, *edContNumero,
        *edContCompl, *edContBairro, *edContFone, *edContEmail, *edContCodMun;
    QLineEdit *edCartNomeEmp, *edCartaoEndereco, *edCartCodMun, *edCartCPF, *edCartCNPJ;
    QCheckBox *chNaoGera150;
    QLineEdit *edCtaC170, *edCtaH010;
    QComboBox *cbAverbacaoExp, *cbCreditICMS, *cb1400, *cb1600, *cb1700;
    QPushButton *btGravaDComplemento, *btCarregaComplemento;

    FisSpedFiscal::TFisSPEDFiscal FisSPEDFiscal;

    void FormCreate();
    void btCloseClick();
    void btDadosCompClick();
    void btCarregaComplementoClick();
    void btGravaDComplementoClick();
    void btGerarClick();
    void pCarregaMemo();

    // The complementary data as the controls hold them, and shown in them.
    TComplementoSpedFiscal Complemento() const;
    void MostrarComplemento(const TComplementoSpedFiscal &c);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void MontarJanela();
    QWidget *MontarPaginaComplementar();
    // The file: true when written; a failure is reported and the generation cancelled.
    bool Gerar(const SpedFiscalFill::TPedido &p);
    // The blocks in their order; false when one failed.
    bool GerarBlocos(const SpedFiscalFill::TPedido &p);
    void fGeraBloco_0(const SpedFiscalFill::TPedido &p);
    void fGeraBloco_C(const SpedFiscalFill::TPedido &p);
    void fGeraBloco_E();
    void fGeraBloco_H(const SpedFiscalFill::TPedido &p);
    void fGeraBloco_1(const SpedFiscalFill::TPedido &p);

    QString FPrograma;
    QString FArquivoIni;
    QLineEdit **const FContador[12] = {&edContNome,   &edContCPF,      &edContCRT,    &edCOntCNPJ,
                                       &edContCEP,    &edContEndereco, &edContNumero, &edContCompl,
                                       &edContBairro, &edContFone,     &edContEmail,  &edContCodMun};
    // The ICMS of the C190 records of the generation, the debits of block E.
    Currency vICMSRegE;
};
