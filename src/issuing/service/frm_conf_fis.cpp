/*
 * Holds the fiscal-document settings and offers the issuing operations over them. Creation fills
 * the choice lists, reads the settings file into the controls and applies it to the data module's
 * NF-e component. Each issuing operation then passes FEmissao, the context built over this object,
 * to the function of the same name in the Emissao namespace, so the work and its errors belong to
 * that function.
 */
#include "issuing/service/frm_conf_fis.h"

#include "data/dm_conexao.h"
#include "dfe/fis_mail_smtp.h"
#include "fiscal/core/currency_shares.h"
#include "issuing/send/cancellation.h"
#include "issuing/send/discard.h"
#include "issuing/send/email.h"
#include "issuing/send/nfce_road.h"
#include "issuing/send/nfe_road.h"
#include "issuing/send/query.h"
#include "issuing/send/reprint.h"
#include "issuing/service/frm_conf_fis_window.h"
#include "platform/ui/modal_windows.h"
#include "receipt/fis_nfe_danfe_fr.h"

#include <QApplication>

// Members are built in the order the class declares them, so FisMail, FDm, FDanfe and FArquivoIni
// exist before FEmissao is built from them. FEmissao takes the member FArquivoIni because the
// parameter arquivoIni has already been moved from.
TfrmConfFIS::TfrmConfFIS(TdmConexao &dm, TFisNFeDANFEFR &danfe, QString arquivoIni, QString pastaPrograma)
    : FisMail(std::make_unique<TFisMailSmtp>(nullptr)), FDm(dm), FDanfe(danfe), FArquivoIni(std::move(arquivoIni)),
      FPastaPrograma(std::move(pastaPrograma)), FEmissao(FDm, FDanfe, *this, *this, *FisMail, FArquivoIni, *this)
{
    FormCreate();
}

TfrmConfFIS::TfrmConfFIS(TdmConexao &dm, QString arquivoIni, QString pastaPrograma)
    : TfrmConfFIS(dm, dm.fisDanfe, std::move(arquivoIni), std::move(pastaPrograma))
{
}

TfrmConfFIS::~TfrmConfFIS()
{
    // FisMail is destroyed after this body, so the NF-e component must drop its pointer first. The
    // comparison leaves another service's mail component in place.
    if (FDm.FisNFCE.MAIL() == FisMail.get())
        FDm.FisNFCE.SetMAIL(nullptr);
    // The global is cleared just when it names this object; another registered service stays.
    if (frmConfFIS == this)
        frmConfFIS = nullptr;
}

void TfrmConfFIS::FormCreate()
{
    PreencherListas();
    LerConfiguracao();
    // Set after the settings are applied, so it holds at the end of creation whatever they
    // contained.
    FDm.FisNFCE.Configuracoes().WebServices().Salvar = true;
}

TFisNFe &TfrmConfFIS::FisNFe() const { return FDm.FisNFCE; }

void TfrmConfFIS::LerConfiguracao() { LerArquivo(FArquivoIni, FPastaPrograma, FDm.FisNFCE, FDanfe); }

void TfrmConfFIS::GravarConfiguracao() { GravarArquivo(FArquivoIni); }

// The file is written before it is read: the other way round, the old file would overwrite the
// edits still in the controls.
void TfrmConfFIS::btnSalvarConfigClick()
{
    GravarConfiguracao();
    LerConfiguracao();
}

bool TfrmConfFIS::fEnviaNFCE(int nNota, bool contigencia, const QString &xml, int nrNota, const QString &chaveNFe)
{
    // Here Emissao is the namespace, although the class has a member function of that name: the
    // lookup of a name before :: skips functions. The qualification also keeps the call from
    // finding this member again.
    return Emissao::fEnviaNFCE(FEmissao, nNota, contigencia, xml, nrNota, chaveNFe);
}

bool TfrmConfFIS::fEnviaNFe(int nNota, bool contigencia, const QString &xml, int nrNota, const QString &chaveNFe)
{
    return Emissao::fEnviaNFe(FEmissao, nNota, contigencia, xml, nrNota, chaveNFe);
}

bool TfrmConfFIS::fConsultaNFCE(int nNota, const QString &vChave)
{
    return Emissao::fConsultaNFCE(FEmissao, nNota, vChave);
}

bool TfrmConfFIS::fConsultaNFe(int nNota) { return Emissao::fConsultaNFe(FEmissao, nNota); }

bool TfrmConfFIS::fCancelaNFCE(int nNota) { return Emissao::fCancelaNFCE(FEmissao, nNota); }

bool TfrmConfFIS::fCancelaNFe(int nNota) { return Emissao::fCancelaNFe(FEmissao, nNota); }

bool TfrmConfFIS::fDescartaNFCE(int nNota) { return Emissao::fDescartaNFCE(FEmissao, nNota); }

bool TfrmConfFIS::fEnviaEmail(int nNota) { return Emissao::fEnviaEmail(FEmissao, nNota); }

bool TfrmConfFIS::fEnviaEmailNFe(int nNota) { return Emissao::fEnviaEmailNFe(FEmissao, nNota); }

bool TfrmConfFIS::fImprimeDande(int nNota) { return Emissao::fImprimeDande(FEmissao, nNota); }

bool TfrmConfFIS::fImprimeDandeNFe(int nNota) { return Emissao::fImprimeDandeNFe(FEmissao, nNota); }

// The window lives on the stack for the length of the modal loop, while the values it edits stay
// in this service. With no active window the owner is null.
void TfrmConfFIS::ShowModal()
{
    TfrmConfFISJanela janela(*this, QApplication::activeWindow());
    ShowModalWindow(janela);
}

// The amounts become Currency before the share is taken, and the result turns back into a double
// at the end. An item of 50.00 in a sale of 200.00 with 10.00 to share gets 50 x 10 / 200 = 2.50.
double TfrmConfFIS::fCalculaRateio(double tVenda, double tProd, double tValor)
{
    return CurrencyShare(Currency::FromDouble(tVenda), Currency::FromDouble(tProd), Currency::FromDouble(tValor))
        .ToDouble();
}
