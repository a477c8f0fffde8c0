// TfrmSpeedContrib: the window that writes the SPED Contribuições (EFD
// PIS/COFINS) file of a period into the program folder under the name typed
// in "Nome do Arquivo": blocks 0, C and 1 filled from the issuer, the
// complementary data of the settings file, the period's NFC-e and the legacy
// products. A block that fails stops the generation: nothing is written and
// the message names the block and the error. It opens on the previous month;
// a file made with lines in "Lista de erros" (the writer's checks, the sales
// of the period left out) ends with a message saying so.
//
//   TfrmSpeedContrib frm(mainWindow, programFolder, settingsFile);
//   frm.DtRefIni->setDate({2024, 5, 1});  frm.DtRefFim->setDate({2024, 5, 31});
//   frm.btGerarClick();          // <folder>/SpedContrib.txt
#pragma once

#include "fiscalfiles/sped_complement.h"
#include "fiscalfiles/sped_contrib_fill.h"
#include "fiscalfiles/sped_window.h"
#include "sped/contrib/fis_sped_pis_cofins.h"

#include <QString>
#include <QStringList>

#include <vector>

class QComboBox;
class QLayout;
class QLineEdit;

class TfrmSpeedContrib : public TJanelaSped {
public:
    // programa: the folder the file is written to; arquivoIni: the settings
    // file of the complementary data.
    TfrmSpeedContrib(QWidget *owner, QString programa, QString arquivoIni);
    ~TfrmSpeedContrib() override;

    QComboBox *cbVersao;
    // The complementary data of this window.
    QLineEdit *edRecAnterior;
    QComboBox *cbSituacao, *cbIncidTrib, *cbIND_APRO_CRED, *cbCodTipoCTA;
    QLineEdit *edCtaC175;
    QComboBox *cbIndEscri;

    // The component; a failed generation is cancelled in it.
    FisSpedPisCofins::TFisSPEDPisCofins &FisSPEDPisCofins() { return FComponente; }

    void btGerarClick() override;

    TComplementoSpedContrib Complemento() const;
    void MostrarComplemento(const TComplementoSpedContrib &c);

private:
    QLayout *MontarPaginaComplementar();
    SpedGeracao::TGerador &Gerador() override { return FComponente; }
    // The month before the current one: the writer refuses a period that ends after today.
    TDateTime DiaDoPeriodoInicial() const override;
    void CarregarComplemento(const TMemIniFile &ini) override;
    void GravarComplemento(TMemIniFile &ini) const override;
    void MostrarErro(const QString &mensagem) override;
    void fGeraBloco_0(const SpedContribFill::TPedido &p);
    void fGeraBloco_C(const SpedContribFill::TPedido &p);
    void fGeraBloco_1();
    // Appends the lines to "Lista de erros".
    void Avisar(const QStringList &avisos);

    // The NF-e of the period, read by block 0 for block C.
    std::vector<NFeEmitidas::TNota> FNotas;
    FisSpedPisCofins::TFisSPEDPisCofins FComponente{nullptr};
};
