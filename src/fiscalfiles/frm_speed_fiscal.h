// TfrmSpeedFiscal: the window that writes the SPED Fiscal (EFD ICMS/IPI) file
// of a period into the program folder: blocks 0, C, E, H and 1 filled from
// the issuer, the complementary data of the settings file, the period's
// NFC-e and the legacy products and stock; each sale's item discounts are
// corrected in NFCE_ITENS on the way. A block that fails stops the
// generation: nothing is written and the message names the block and the
// error. "Lista de erros" gets the writer's checks, what the obligations to
// pay lack and the sales of the period left out; the closing message then
// says the file was made with warnings, and that the validator refuses it as
// it stands when an obligation lacks its revenue code. A period of two
// layouts, or a due day that is no day of the month, is refused before
// anything is made; such a day is not stored either.
//
//   TfrmSpeedFiscal frm(mainWindow, programFolder, settingsFile);
//   frm.DtRefIni->setDate({2024, 5, 1});  frm.DtRefFim->setDate({2024, 5, 31});
//   frm.btGerarClick();          // "ARQUIVO GERADO COM SUCESSO!\r<folder>/SpedFiscal.txt"
#pragma once

#include "fiscalfiles/sped_complement.h"
#include "fiscalfiles/sped_fiscal_fill.h"
#include "fiscalfiles/sped_window.h"
#include "sped/fiscal/fis_sped_fiscal.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLayout;
class QLineEdit;
class QPushButton;

class TfrmSpeedFiscal : public TJanelaSped {
public:
    // programa: the folder the file is written to; arquivoIni: the settings
    // file of the complementary data.
    TfrmSpeedFiscal(QWidget *owner, QString programa, QString arquivoIni);
    ~TfrmSpeedFiscal() override;

    QComboBox *cbPerfil;
    QCheckBox *chInventario;
    // The complementary data of this window.
    QLineEdit *edCPF_REG0100;
    QLineEdit *edCartNomeEmp, *edCartaoEndereco, *edCartCodMun, *edCartCPF, *edCartCNPJ;
    QLineEdit *edCtaC170, *edCtaH010;
    // The obligations of block E: the due day (as typed) and the revenue codes.
    QLineEdit *edDiaVcto;
    QLineEdit *edCodRec, *edCodRecST;
    QComboBox *cbAverbacaoExp, *cbCreditICMS, *cb1400, *cb1600, *cb1700;
    // The unit value of an inventory item with no known cost: "PREÇO DE VENDA", "ZERO".
    QComboBox *cbH010SemCusto;

    FisSpedFiscal::TFisSPEDFiscal FisSPEDFiscal;

    void btGerarClick() override;

    // The complementary data as the controls hold them, and shown in them.
    TComplementoSpedFiscal Complemento() const;
    void MostrarComplemento(const TComplementoSpedFiscal &c);

private:
    QLayout *MontarPaginaComplementar();
    SpedGeracao::TGerador &Gerador() override { return FisSPEDFiscal; }
    void CarregarComplemento(const TMemIniFile &ini) override;
    QString ComplementoRecusado() const override;
    void GravarComplemento(TMemIniFile &ini) const override;
    void MostrarErro(const QString &mensagem) override;
    void fGeraBloco_0(const SpedFiscalFill::TPedido &p);
    void fGeraBloco_C(const SpedFiscalFill::TPedido &p);
    void fGeraBloco_E(const SpedFiscalFill::TPedido &p);
    void fGeraBloco_H(const SpedFiscalFill::TPedido &p);
    void fGeraBloco_1(const SpedFiscalFill::TPedido &p);

    // The records of block E written without their revenue code.
    QStringList fSemCodigo;
    // Lines for "Lista de erros".
    void Avisar(const QStringList &avisos);

    // The generation's NF-e, read at block 0; the assessment of its block C for block E.
    SpedFiscalFill::TDocumentos FDocumentos;
    SpedFiscalFill::TApuracao FApuracao;
};
