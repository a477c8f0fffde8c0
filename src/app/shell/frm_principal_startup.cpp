// The main window's start-up sequence: settings and the two connections,
// the schema upgrade, the updater, the login, the issuing service, the menu
// and the layout, the company data and the notice its regime is due.
#include "app/shell/frm_principal.h"

#include "app/company/frm_empresa.h"
#include "app/counter/caixa.h"
#include "data/dm_conexao.h"
#include "app/login/frm_login_auto.h"
#include "app/login/login_file.h"
#include "app/parameters/frm_parametros.h"
#include "app/parameters/parameter_keys.h"
#include "app/parameters/parameter_values.h"
#include "data/schema/param_table_step.h"
#include "data/schema/schema_upgrade.h"
#include "app/home/program_folder.h"
#include "app/shell/user_settings.h"
#include "app/sync/sincronizacao.h"
#include "fiscal/core/date_time.h"
#include "fiscal/core/ini_file.h"
#include "issuing/builder/document_parts.h"
#include "issuing/builder/ibscbs_simples_notice.h"
#include "platform/db/db_error.h"
#include "platform/db/z_query.h"
#include "platform/dbf/dbf_error.h"
#include "platform/process/process_runner.h"
#include "platform/ui/error_report.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/modal_windows.h"
#include "platform/ui/resize_kit.h"
#include "platform/usercontrol/uc_history.h"
#include "platform/usercontrol/user_control.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLabel>
#include <QScreen>

#include <exception>

// Empty until a factory is assigned. FormCreate tests it, and without one start-up goes on with no
// issuing service.
std::function<std::unique_ptr<TIssuingService>(QWidget *owner)> Tfrm_Principal::CriarServicoEmissao;

namespace {

const QString kFechar = QStringLiteral("Sietema Sera Fechado\rAbra novamente para carregar Configuração");

// The legacy folder opened again; "DBF - ERRO DE CONECAO" and the cause when it fails.
void AbrirLegado()
{
    // pConectaBancos has already opened this folder once, so it is closed before the new attempt.
    // A failure is shown and not passed on, and FormCreate continues with the company data.
    dmConexao->adConexao.Close();
    try {
        dmConexao->adConexao.Open();
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("DBF - ERRO DE CONECAO"), e);
    }
}

// The company's regime told, once, that its IBS/CBS rules are not in the
// program yet, when the day for it has come; an unreadable row tells nothing
// (the company data reported it).
void AvisarRegimeSemIbsCbs(TZConnection &con, QDate hoje)
{
    // Stays empty when EMPRESA has no row, which the conversion below turns into 0.
    QString crt;
    try {
        TZQuery q(&con);
        q.SQL.Add(QStringLiteral("select first 1 CRT from EMPRESA"));
        q.Open();
        if (!q.IsEmpty())
            crt = q.FieldByName(QStringLiteral("CRT")).AsString();
    } catch (const std::exception &) {
        return;
    }
    // Only the first character counts: " 1 " gives 1, while an empty or non-numeric value gives 0.
    // An empty text back means there is nothing to tell on that day.
    if (const QString aviso = AvisoIbsCbsNaPartida(crt.trimmed().left(1).toInt(), hoje); !aviso.isEmpty())
        MessageDlg(aviso, mtInformation, {mbOK});
}

} // namespace

// Runs the start-up steps in order and returns false when the program must not go on: settings
// just changed or missing, no database, unreadable user settings, failed user tables or no login.
// The order matters, as each step uses what the earlier ones left: the parameters row fills the
// fields that the updater, the login, the menu and the layout read.
bool Tfrm_Principal::FormCreate()
{
    // 1. The connection settings, as the parameters window reads them.
    const TParametrosIni ini = LerParametrosIni(TMemIniFile(SettingsFileName()));
    bool fechar = false;
    // 2. The connections, the upgrade and the parameters.
    if (!ini.camDBF.isEmpty() && !ini.camFDB.isEmpty() && !ini.HostFDB.isEmpty()) {
        // All three settings are needed before a connection is tried. With one of them blank the
        // parameters window opens instead, and the program closes so that the next start reads
        // what was saved.
        pConectaBancos(ini, fechar);
    } else {
        MostrarParametros();
        fechar = true;
    }
    // 3.
    if (fechar) {
        ShowMessage(kFechar);
        return false;
    }
    // 4. to 6.
    pverificaMaqDesenv();
    TUserSettings us;
    // Reading the settings and ProtegerSenhaAdmin share one try: a failure in either shows its
    // message and ends the start.
    try {
        us = LerUserSettings(TMemIniFile(SettingsFileName()));
        ProtegerSenhaAdmin(SettingsFileName());
    } catch (const std::exception &e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, {mbOK});
        return false;
    }
    // Kept for pAjustaVisibilidadeMenu, which compares it with the login of the current user.
    loginSuporte = us.loginSuporte;
    // Works on the connection that pConectaBancos opened. The history below is given its raw
    // pointer, so the control has to be made first.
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
    // Switched on only after pLogin has succeeded.
    userHist->SetActive(true);
    // 9. The issuing service, alive until the window closes.
    if (CriarServicoEmissao) {
        // fConfFIS owns the service and frmConfFIS only points to it. The issuing defaults are
        // then handed over from the fields pConectaBancos filled, so this must come after it.
        fConfFIS = CriarServicoEmissao(this);
        frmConfFIS = fConfFIS.get();
        auto &p = fConfFIS->Principal;
        p.cfop_Padrao = cfop_Padrao;
        p.cstProd_Padrao = cstProd_Padrao;
        p.aliq_Padrao = aliq_Padrao;
        p.calcPisCofins = calcPisCofins;
        p.aliqPis = Currency::FromDouble(aliqPis);
        p.aliqCofins = Currency::FromDouble(aliqCofins);
        // isHidden tells whether the field itself was hidden. isVisible would also be false merely
        // because the main window is not on screen yet.
        p.edIcmsVisible = !Caixa->edIcms->isHidden();
    }
    // 10. to 12.
    pAjustaVisibilidadeMenu();
    // Without a primary screen the designed layout stays.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        pAjustaLayout(screen->size());
    // Switched only after the layout has placed the controls. The same flag has kept pAjustaLayout
    // from first setting pnlProduto to 600.
    ResizeKit->SetEnabled(ajusAuto);
    // 13. to 17.
    AbrirLegado();
    pDadosEmpresa();
    AvisarRegimeSemIbsCbs(dmConexao->conexFDB, ToQDateTime(Date()).date());
    pPreencheFormaPgto();
    Caixa->consultaNF = false;
    Caixa->cupomContigencia = false;
    // The legacy folder is open only for the steps since AbrirLegado.
    dmConexao->adConexao.Close();
    return true;
}

// Start-up step 2: returns whether the database is open; sets fechar when
// start-up must end.
bool Tfrm_Principal::pConectaBancos(const TParametrosIni &ini, bool &fechar)
{
    // Closed before the folder changes. A failure to open it is shown but does not stop the start:
    // only the Firebird connection below decides the result.
    dmConexao->adConexao.Close();
    dmConexao->adConexao.Folder = ini.camDBF;
    try {
        dmConexao->adConexao.Open();
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("DBF - ERRO DE CONECAO"), e);
    }

    dmConexao->conexFDB.Disconnect();
    dmConexao->conexFDB.HostName = ini.HostFDB;
    dmConexao->conexFDB.Database = ini.camFDB;
    bool aberta = false;
    try {
        // The credentials are loaded before Connect, which needs them. As all of this shares one
        // try, a settings file that cannot be read also leaves aberta false.
        const TMemIniFile arquivo(SettingsFileName());
        dmConexao->pCarregaCredenciaisFDB(arquivo);
        dmConexao->pCarregaCreditosDANFE(arquivo);
        dmConexao->conexFDB.Connect();
        aberta = dmConexao->conexFDB.Connected();
        // Covers a Connect that returns without an exception and still leaves no connection.
        if (!aberta)
            ShowMessage(QStringLiteral("FDB - ERRO DE CONECAO"));
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("FDB - ERRO DE CONEXÃO"), e);
    }
    // The user gets the chance to correct the settings, and fechar makes FormCreate ask for a new
    // start in place of trying again here.
    if (!aberta) {
        MostrarParametros();
        fechar = true;
        return false;
    }
    TZQuery qry(&dmConexao->conexFDB);
    TParametrosCarregados p = CarregarParametros(SettingsFileName(), qry, dmConexao->adConexao);

    // The schema is upgraded only where both settings are on; a station without SERVIDOR uses the
    // database as it finds it. The parameters table comes before the rest of the schema, and a
    // failure there skips the second step.
    if (p.ini.Automatica && p.ini.SERVIDOR) {
        try {
            pAtualizaTabelaParametros(dmConexao->conexFDB, p.ini.HostFDB, p.ini.camFDB, false);
            pAtualizaFB(p);
        } catch (const std::exception &) {
            // the steps report their own errors; start-up goes on
        }
    }

    // The row as the parameters window shows it: its group when the legacy
    // folder lists it, its rates to two places; empty values when it could
    // not be read.
    const TNfceParam linha = p.linha.value_or(TNfceParam());
    TCaixa &caixa = *Caixa;
    caixa.edPrVendaProd->setEnabled(linha.ALT_PRECO);
    // Only shows the two controls; with the setting off they keep their state. FormCreate later
    // passes that state on to the issuing service.
    if (linha.icmsVenda) {
        caixa.lbIcms->setVisible(true);
        caixa.edIcms->setVisible(true);
    }
    loginAuto = linha.loginauto;
    cfop_Padrao = linha.PADRAO_CFOP;
    aliq_Padrao = linha.PADRAO_ALIQICMS;
    cstProd_Padrao = linha.PADRAO_CST_PROD;
    // Only the first three characters are kept, so a listed text that starts with "012" gives
    // "012". A shorter text is kept whole.
    Sincronizacao->grupoProd = GrupoListado(p.grupos, linha.GRUPO_IMPORTAR).left(3);
    aliqPis = TaxaExibida(linha.ALIQ_PIS);
    aliqCofins = TaxaExibida(linha.ALIQ_COFINS);
    calcPisCofins = linha.CALC_PIS_COFINS;
    control_estoque = linha.CONTROLA_ESTOQUE;
    mod55 = linha.MOD55;
    ajusAuto = linha.AjusAuto;
    atuAutomatico = linha.atualizarSistema;
    caixa.vVerificaXML = linha.XmlValido;
    caixa.enviaEmailAut = linha.EnviaEmail;
    cadImport = linha.chImportacao;
    // A blank setting leaves the printer already set in fisDanfe.
    if (!p.ini.IMPRESSORA.isEmpty())
        dmConexao->fisDanfe.Impressora = p.ini.IMPRESSORA;
    return true;
}

void Tfrm_Principal::MostrarParametros()
{
    TfrmParametros parametros(this);
    ShowModalWindow(parametros);
}

void Tfrm_Principal::pAtualizaFB(TParametrosCarregados &parametros)
{
    // Built from the parameters just loaded and handed to the free function of the same name. The
    // leading :: is needed there, because the plain name would find this method.
    TMarcaCarregada marca(parametros, SettingsFileName(), dmConexao->conexFDB);
    ::pAtualizaFB(qryAtuBD, marca);
}

// Start-up step 7: false when the program ends.
bool Tfrm_Principal::pLogin()
{
    // With automatic login off, the answer of the login dialog is the answer of this method.
    if (!loginAuto)
        return userCTRL->StartLogin(this);
    TLoginAuto par;
    // If reading or decoding throws, both values are emptied, so a half-read pair is never tried
    // and the flow falls through to the window below.
    try {
        par = LerLoginAuto(ProgramFile(QStringLiteral("VNLogin.INI")));
        par.User = fDesCriptografa(par.User, kChaveLogin);
    } catch (const std::exception &) {
        par = TLoginAuto();
    }
    // An accepted pair ends here. A refused one is reported first and then, like a missing one,
    // leads to the window where the login is entered, after which the program ends.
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
    // The mere presence of the file counts; its content is not read. The item is shown at once,
    // but pAjustaVisibilidadeMenu decides again after the login, from this flag and the user's
    // right.
    maqDesenv = QFileInfo::exists(ProgramFile(QStringLiteral("BD/MAQ. DESENVOLVEDOR.TXT")));
    if (maqDesenv)
        pacTrocaBD->setVisible(true);
}

void Tfrm_Principal::pVerificaAtualizacaoAuto()
{
    const QString updater = ProgramFile(QStringLiteral("vnRenova"));
    // No updater in the program folder is a normal case and passes silently; a folder of that name
    // does not count as one.
    if (!QFileInfo(updater).isFile())
        return;
    ExecutaComando(updater, {QStringLiteral("-FISCOR_NF")}, ProgramFolder(), 0);
}

// The last parameter has no name and no effect: the 0 that pVerificaAtualizacaoAuto passes is
// ignored.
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
        // The query is shared, so it is closed and its text cleared first; otherwise Add would
        // append to the statement of its last use.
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
    // With no company row the window opens for the data to be entered. With one it is not shown
    // here: its save, load and close handlers are called in that order on the hidden window.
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
    // Cleared first, so a second call replaces the list and does not double it. What is offered
    // depends on today's date.
    cbFormaPgto->clear();
    cbFormaPgto->addItems(FormasPagamentoOferecidas(ToQDateTime(Date()).date()));
}
