// The main window's start-up sequence: settings and the two connections,
// the schema upgrade, the updater, the login, the issuing service, the menu
// and the layout, the company data.
#include "app/shell/frm_principal.h"

#include "app/company/frm_empresa.h"
#include "app/counter/caixa.h"
#include "data/dm_conexao.h"
#include "app/login/frm_login_auto.h"
#include "app/login/login_file.h"
#include "app/parameters/frm_parametros.h"
#include "app/parameters/parametros_marca.h"
#include "data/schema/schema_upgrade.h"
#include "app/home/program_folder.h"
#include "app/shell/user_settings.h"
#include "app/sync/sincronizacao.h"
#include "fiscal/core/ini_file.h"
#include "platform/db/db_error.h"
#include "platform/dbf/dbf_error.h"
#include "platform/process/process_runner.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/modal_windows.h"
#include "platform/ui/resize_kit.h"
#include "platform/usercontrol/uc_history.h"
#include "platform/usercontrol/user_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include <exception>

std::function<std::unique_ptr<TIssuingService>(QWidget *owner)> Tfrm_Principal::CriarServicoEmissao;

namespace {

const QString kFechar = QStringLiteral("Sietema Sera Fechado\rAbra novamente para carregar Configuração");

// The legacy folder opened again; "DBF - ERRO DE CONECAO" when it fails.
void AbrirLegado()
{
    dmConexao->adConexao.Close();
    try {
        dmConexao->adConexao.Open();
    } catch (const std::exception &) {
        ShowMessage(QStringLiteral("DBF - ERRO DE CONECAO"));
    }
}

double Taxa(const QLineEdit *ed)
{
    bool ok = false;
    const double v = ed->text().trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace

bool Tfrm_Principal::FormCreate()
{
    // 1. The parameters window reads the settings file and the parameter row.
    auto parametros = std::make_unique<TfrmParametros>(this);
    bool fechar = false;
    // 2. The connections, the upgrade and the parameters into the window.
    if (!parametros->edCamDBF->text().isEmpty() && !parametros->edCamFDB->text().isEmpty() &&
        !parametros->edHostFDB->text().isEmpty()) {
        pConectaBancos(*parametros, fechar);
    } else {
        ShowModalWindow(*parametros);
        fechar = true;
    }
    // 3.
    parametros.reset();
    if (fechar) {
        ShowMessage(kFechar);
        return false;
    }
    // 4. to 6.
    pverificaMaqDesenv();
    TUserSettings us;
    try {
        us = LerUserSettings(TMemIniFile(SettingsFileName()));
        ProtegerSenhaAdmin(SettingsFileName());
    } catch (const std::exception &e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, {mbOK});
        return false;
    }
    loginSuporte = us.loginSuporte;
    userCTRL = std::make_unique<TUserControl>(&dmConexao->conexFDB, us.controle);
    userCTRL->SetControlledMenu(pMenu);
    userHist = std::make_unique<TUCHistory>(&dmConexao->conexFDB, userCTRL.get());
    try {
        userCTRL->CriarTabelas();
    } catch (const std::exception &e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, {mbOK});
        return false;
    }
    pAdicPermissaoADM();
    if (atuAutomatico)
        pVerificaAtualizacaoAuto();
    // 7. and 8.
    if (!pLogin())
        return false;
    userHist->SetActive(true);
    // 9. The issuing service, alive until the window closes.
    if (CriarServicoEmissao) {
        fConfFIS = CriarServicoEmissao(this);
        frmConfFIS = fConfFIS.get();
        auto &p = fConfFIS->Principal;
        p.cfop_Padrao = cfop_Padrao;
        p.cstProd_Padrao = cstProd_Padrao;
        p.aliq_Padrao = aliq_Padrao;
        p.calcPisCofins = calcPisCofins;
        p.aliqPis = aliqPis;
        p.aliqCofins = aliqCofins;
        p.edIcmsVisible = !Caixa->edIcms->isHidden();
    }
    // 10. to 12.
    pAjustaVisibilidadeMenu();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        pAjustaLayout(screen->size());
    ResizeKit->SetEnabled(ajusAuto);
    // 13. to 17.
    AbrirLegado();
    pDadosEmpresa();
    pPreencheFormaPgto();
    Caixa->consultaNF = false;
    Caixa->cupomContigencia = false;
    dmConexao->adConexao.Close();
    return true;
}

// Start-up step 2: returns whether the database is open; sets fechar when
// start-up must end.
bool Tfrm_Principal::pConectaBancos(TfrmParametros &p, bool &fechar)
{
    dmConexao->adConexao.Close();
    dmConexao->adConexao.Folder = p.edCamDBF->text();
    try {
        dmConexao->adConexao.Open();
    } catch (const std::exception &) {
        ShowMessage(QStringLiteral("DBF - ERRO DE CONECAO"));
    }

    dmConexao->conexFDB.Disconnect();
    dmConexao->conexFDB.HostName = p.edHostFDB->text();
    dmConexao->conexFDB.Database = p.edCamFDB->text();
    bool aberta = false;
    try {
        const TMemIniFile ini(SettingsFileName());
        dmConexao->pCarregaCredenciaisFDB(ini);
        dmConexao->pCarregaCreditosDANFE(ini);
        dmConexao->conexFDB.Connect();
        aberta = dmConexao->conexFDB.Connected();
        if (!aberta)
            ShowMessage(QStringLiteral("FDB - ERRO DE CONECAO"));
    } catch (const std::exception &) {
        ShowMessage(QStringLiteral("FDB - ERRO DE CONEXÃO"));
    }
    if (!aberta) {
        ShowModalWindow(p);
        fechar = true;
        return false;
    }
    p.btCancAlteracaoClick();

    if (p.chAtuAutFB->isChecked() && p.chServidor->isChecked()) {
        try {
            p.btAtuParamClick();
            pAtualizaFB();
        } catch (const std::exception &) {
            // the steps report their own errors; start-up goes on
        }
    }

    TCaixa &caixa = *Caixa;
    caixa.edPrVendaProd->setEnabled(p.chAlteraPrecoVenda->isChecked());
    if (p.chIcmsVenda->isChecked()) {
        caixa.lbIcms->setVisible(true);
        caixa.edIcms->setVisible(true);
    }
    loginAuto = p.chLoginAuto->isChecked();
    cfop_Padrao = p.edCfop->text();
    aliq_Padrao = p.edAliqIcms->text();
    cstProd_Padrao = p.edCstProd->text();
    Sincronizacao->grupoProd = p.cbGrupoProd->currentText().left(3);
    if (!p.edAliqPis->text().trimmed().isEmpty())
        aliqPis = Taxa(p.edAliqPis);
    if (!p.edAliqCofins->text().trimmed().isEmpty())
        aliqCofins = Taxa(p.edAliqCofins);
    calcPisCofins = p.chPisCofins->isChecked();
    control_estoque = p.chContEstoque->isChecked();
    mod55 = p.chMod55->isChecked();
    ajusAuto = p.chAjusAuto->isChecked();
    atuAutomatico = p.chAtualizar->isChecked();
    caixa.vVerificaXML = p.chXmlValido->isChecked();
    caixa.enviaEmailAut = p.chEmailAut->isChecked();
    cadImport = p.chImportacao->isChecked();
    if (!p.edCamImpressora->text().isEmpty())
        dmConexao->fisDanfe.Impressora = p.edCamImpressora->text();
    return true;
}

void Tfrm_Principal::pAtualizaFB()
{
    if (!frmParametros)
        return;
    TMarcaParametros marca(*frmParametros);
    ::pAtualizaFB(qryAtuBD, marca);
}

// Start-up step 7: false when the program ends.
bool Tfrm_Principal::pLogin()
{
    if (!loginAuto)
        return userCTRL->StartLogin(this);
    TLoginAuto par;
    try {
        par = LerLoginAuto(ProgramFile(QStringLiteral("VNLogin.INI")));
        par.User = fDesCriptografa(par.User, kChaveLogin);
    } catch (const std::exception &) {
        par = TLoginAuto();
    }
    if (!par.User.isEmpty() && !par.Pass.isEmpty()) {
        if (userCTRL->VerificaLogin(par.User, par.Pass))
            return true;
        ShowMessage(QStringLiteral("USUARIO E SENHA PADRÃO INFORMADO INCORRETAMENTE."));
    }
    TfrmLiginAuto frm(this);
    ShowModalWindow(frm);   // its close ends the program
    return false;
}

void Tfrm_Principal::pverificaMaqDesenv()
{
    maqDesenv = QFileInfo::exists(ProgramFile(QStringLiteral("BD/MAQ. DESENVOLVEDOR.TXT")));
    if (maqDesenv)
        pacTrocaBD->setVisible(true);
}

void Tfrm_Principal::pVerificaAtualizacaoAuto()
{
    const QString updater = ProgramFile(QStringLiteral("vnRenova"));
    if (!QFileInfo(updater).isFile())
        return;
    ExecutaComando(updater, {QStringLiteral("-FISCOR_NF")}, ProgramFolder(), 0);
}

int Tfrm_Principal::ExecutaComando(const QString &programa, const QStringList &argumentos, const QString &pasta,
                                   int)
{
    return Process::RunAndWait(programa, argumentos, pasta);
}

// Start-up step 14.
void Tfrm_Principal::pDadosEmpresa()
{
    bool vazia = true;
    try {
        qryConsultaFB.Close();
        qryConsultaFB.SQL.Clear();
        qryConsultaFB.SQL.Add(QStringLiteral("select * from EMPRESA"));
        qryConsultaFB.Open();
        vazia = qryConsultaFB.IsEmpty();
    } catch (const std::exception &e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, {mbOK});
        return;
    }
    TfrmEmpresa frm(this);
    if (vazia) {
        ShowModalWindow(frm);
        return;
    }
    frm.btGravarClick();
    frm.btCarregarClick();
    frm.btCloseClick();
}

void Tfrm_Principal::pPreencheFormaPgto()
{
    QComboBox *cbFormaPgto = Caixa->cbFormaPgto;
    cbFormaPgto->clear();
    for (const char *f : {"01|Dinheiro", "02|Cheque", "03|Cartão de Crédito", "04|Cartão de Débito",
                          "05|Crédito Loja", "10|Vale Alimentação", "11|Vale Refeição", "12|Vale Presente",
                          "13|Vale Combustível", "14|Duplicata Mercantil", "15|Boleto Bancário",
                          "90|Sem Pagamento", "99|Outro"})
        cbFormaPgto->addItem(QString::fromUtf8(f));
}
