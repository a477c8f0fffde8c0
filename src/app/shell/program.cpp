/*
 * Wires the program together and runs it. ExecutarPrograma sets the title, regional settings and
 * font, creates the data module and the main window, and has PrepararPrograma register the window
 * makers before FormCreate does the start-up. Several makers hold references to dm and frm and may
 * run long after registration, so both objects must outlive any use of them.
 */
#include "app/shell/program.h"

#include "app/imports/importacoes.h"
#include "app/parameters/frm_parametros.h"
#include "app/shell/counter_for_list.h"
#include "app/shell/end_signals.h"
#include "app/shell/frm_principal.h"
#include "app/home/program_folder.h"
#include "app/sync/sincronizacao.h"
#include "data/dm_conexao.h"
#include "dfe/web_service.h"
#include "fiscalfiles/fiscal_windows.h"
#include "issuing/service/frm_conf_fis.h"
#include "issuing/nfce_list/nfce_list_window.h"
#include "issuing/nfe_entry/nfe_windows.h"
#include "issuing/tools/nfce_tool_windows.h"
#include "platform/certstore/ui/cert_selection_dialog.h"
#include "platform/ui/focus_return.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/regional_settings.h"
#include "platform/ui/window_font.h"
#include "platform/ui/window_registry.h"
#include "registers/register_windows.h"
#include "registers/reports/report_windows.h"

#include <QApplication>

#include <memory>

void InstalarGanchos(QWidget *owner)
{
    CertStoreUi::InstalarDialogoSelecao(owner);
    TDFeWebService::ExibirMensagem = [](const QString &msg) { ShowMessage(msg); };
}

void PrepararPrograma(TdmConexao &dm, Tfrm_Principal &frm)
{
    dm.fisDanfe.PastaPrograma = ProgramFolder();
    Tfrm_Principal::CriarServicoEmissao = [&dm](QWidget *) {
        return std::make_unique<TfrmConfFIS>(dm, SettingsFileName(), ProgramFolder());
    };
    RegistrarJanelasArquivosFiscais(ProgramFolder(), SettingsFileName());
    // Builds the record afresh at each call, so it takes the pointers frm holds at that moment;
    // Importacoes is dereferenced, so it must be set by then.
    auto principalCadastro = [&frm, &dm] {
        TPrincipalCadastro p{&frm.qryConsultaFB, &frm.qryComandoFB, frm.cadImport, SettingsFileName()};
        p.adConexao = &dm.adConexao;
        TImportacoes &imp = *frm.Importacoes;
        p.pLeituraXML = [&imp](const QString &arquivo, QTreeWidget *arvore) { imp.pLeituraXML(arquivo, arvore); };
        p.cdsNF_Imp = &imp.cdsNF_Imp;
        p.cdsItensImpXML = &imp.cdsItensImpXML;
        p.REPROCESSAMENTO1Click = [&frm] { frm.Sincronizacao->REPROCESSAMENTO1Click(); };
        return p;
    };
    RegistrarCadastros(principalCadastro);
    RegistrarRelatorios(principalCadastro);
    RegistrarFerramentasNFCe(dm.conexFDB, ProgramFolder());
    // caixa is worked out once, here, and shared by the copies of the lambda, while frmConfFIS and
    // userCTRL are read at each call because they can change after registration.
    RegistrarConsultaNFCE([&frm, &dm, caixa = std::make_shared<TCaixaNFCE>(CaixaParaConsulta(*frm.Caixa))] {
        return TConsultaNFCEHost{&dm.conexFDB, &dm.adConexao, &dm.FisNFCE, frmConfFIS, frm.userCTRL.get(),
                                 caixa.get()};
    });
    RegistrarJanelasNFe(dm, SettingsFileName());
    TfrmParametros::AbrirCorrigeNFCe = [](QWidget *o) { ShowRegisteredWindow(QStringLiteral("TfrmCorrigeNFCe"), o); };
    TfrmParametros::AbrirVerifSeq = [](QWidget *o) { ShowRegisteredWindow(QStringLiteral("TfrmVerifSeq"), o); };
    TfrmParametros::AbrirImpXmlNFCe = [](QWidget *o) { ShowRegisteredWindow(QStringLiteral("TfrmImpXmlNFCe"), o); };
    InstalarGanchos(&frm);
}

int ExecutarPrograma(QApplication &app)
{
    const QString titulo = QStringLiteral("Gerar Enviar NFCE");
    SetApplicationTitle(titulo);
    ApplyRegionalSettings();
    ApplyWindowFont();
    AtivarJanelasSemGerenciador();   // a display that runs the program alone
    // Locals are destroyed in reverse order: fim goes first, while frm still exists, and dm goes
    // last.
    TdmConexao dm;
    Tfrm_Principal frm;
    const TFimPorSinal fim(frm);
    PrepararPrograma(dm, frm);
    // When start-up fails, or an end was requested while it ran, the program returns before the
    // window is shown and never enters the message loop.
    if (!frm.FormCreate() || fim.Pedido())
        return 0;
    if (frm.userCTRL)
        ConcedeDireitoAtuChave(*frm.userCTRL, frm.loginSuporte);
    frm.show();
    return app.exec();
}
