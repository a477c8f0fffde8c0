/*
 * Moves the store's settings between the window's controls and two stores: the settings file, by
 * way of a table of keys, and the NFCE_PARAM row, by way of TNfceParam. Construction builds the
 * controls, connects them and runs the same load as the cancel button, with a timer retrying the
 * row if its main fields stay empty. Saving gives GravarParametros callbacks that update the
 * connection, write the file and collect the row. Both directions use the same key table and flag
 * macro, so a control listed there is loaded and saved alike.
 */
#include "app/parameters/frm_parametros.h"

#include "data/dm_conexao.h"
#include "app/parameters/legacy_company.h"
#include "app/parameters/nfce_param.h"
#include "app/parameters/parameter_keys.h"
#include "app/parameters/parameter_values.h"
#include "app/parameters/printer_lists.h"
#include "data/schema/param_table_step.h"
#include "app/home/program_folder.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/core/ini_file.h"
#include "fiscal/core/number_format.h"
#include "issuing/issuing_service.h"
#include "platform/db/z_query.h"
#include "platform/ui/edits.h"
#include "platform/ui/error_report.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/regional_settings.h"
#include "platform/ui/window_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>


TfrmParametros *frmParametros = nullptr;

// These stay empty until assigned, and calling an empty std::function throws, so each click
// handler tests its own first.
std::function<void(QWidget *)> TfrmParametros::AbrirCorrigeNFCe;
std::function<void(QWidget *)> TfrmParametros::AbrirVerifSeq;
std::function<void(QWidget *)> TfrmParametros::AbrirImpXmlNFCe;

namespace {

// Rates are shown and read in the program's number form.
QString FormatarTaxa(double valor) { return FormatFloat(QStringLiteral("0.00"), valor, RegionalSettings()); }

// Rewrites a rate with two decimals when its edit is left. Blank text stays blank, and text that
// is no number raises an error naming campo.
void ReformatarTaxa(QLineEdit *ed, const QString &campo)
{
    if (!ed->text().trimmed().isEmpty())
        ed->setText(FormatarTaxa(ReadNumber(ed->text(), campo)));
}

} // namespace

// Blank counts as 0, so a cleared rate can be saved; other text that is no number raises an error
// carrying the caption.
double TfrmParametros::LerTaxa(const QLineEdit *ed, const QString &campo)
{
    const QString t = ed->text().trimmed();
    return t.isEmpty() ? 0.0 : ReadNumber(t, campo);
}

// The order matters: MontarJanela creates the controls that LigarEventos connects and FormCreate
// fills. The global is set before them, so code reached during the load already finds this window.
TfrmParametros::TfrmParametros(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TfrmParametros"));
    frmParametros = this;
    MontarJanela();
    LigarEventos();
    FormCreate();
}

TfrmParametros::~TfrmParametros()
{
    // A window created later may have taken over the global; destroying the older one must not
    // clear it.
    if (frmParametros == this)
        frmParametros = nullptr;
}

void TfrmParametros::FormCreate()
{
    // Created before the first load, because fCarregaDadosBD_FB dereferences it. Without a data
    // module it gets no connection.
    qryParametro = std::make_unique<TZQuery>(dmConexao ? &dmConexao->conexFDB : nullptr);
    btCancAlteracaoClick();
    // A field still empty after the load means the row was not read, since a missing row would
    // have filled in defaults. The timer then tries again.
    if (edModeloNFCE->text().isEmpty() || edSerieNFCE->text().isEmpty() || edSequenciaNFCE->text().isEmpty())
        tVerificaDadosNFCe->start();
    CarregarImpressoras();
}

void TfrmParametros::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    formVisivel = true;
    CenterOnOwner(this);
}

void TfrmParametros::hideEvent(QHideEvent *event)
{
    formVisivel = false;
    QDialog::hideEvent(event);
}

// Load ----------------------------------------------------------------------

void TfrmParametros::btCancAlteracaoClick()
{
    // A failed read of the parameter row does not reach this handler, because fCarregaDadosBD_FB
    // turns it into false; the message is chiefly for the settings file.
    try {
        CarregarIni();
        try {
            pCarregaGrupoProduto();
        } catch (const std::exception &) {
            // The legacy folder is optional here.
        }
        // Runs after the product groups, because the row's group is looked up in the combo box
        // they fill.
        fCarregaDadosBD_FB();
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("ERRO AO CARREGAR PARAMETROS!"), e);
    }
}

void TfrmParametros::CarregarIni()
{
    const TParametrosIni v = LerParametrosIni(TMemIniFile(SettingsFileName()));
    for (const TChaveParametro &k : ChavesParametros()) {
        // Each table entry names either an edit or a check box by member pointer, and a null edit
        // marks the check box kind.
        if (k.edit)
            SetTextFromStart(this->*k.edit, v.*k.texto);
        else
            (this->*k.check)->setChecked(v.*k.logico);
    }
}

void TfrmParametros::pCarregaGrupoProduto()
{
    if (!dmConexao)
        return;
    // Read before the combo box is cleared, so a failed read leaves the previous groups in place.
    const QStringList grupos = LerGruposProduto(dmConexao->adConexao);
    cbGrupoProd->clear();
    // The blank entry keeps index 0 for "no group", which the defaults select when no row exists.
    cbGrupoProd->addItem(QString());
    cbGrupoProd->addItems(grupos);
}

// Fills the controls from the row, or with defaults when the table has none; both count as
// success. Only an exception gives false, which the timer takes as the sign to try again.
bool TfrmParametros::fCarregaDadosBD_FB()
{
    try {
        const std::optional<TNfceParam> p = LerNfceParam(*qryParametro);
        if (!p) {
            const TNfceParam padrao = NfceParamPadrao();
            edModeloNFCE->setText(padrao.MODELO_NF);
            edSerieNFCE->setText(padrao.SERIE_NF);
            edSequenciaNFCE->setText(QString::number(padrao.SEQUENCIA_NF));
            cbGrupoProd->setCurrentIndex(cbGrupoProd->count() > 0 ? 0 : -1);
            vDataHoraAltProd.clear();
            vDataHoraAltCli.clear();
// Unticks only the flags whose third list entry is true; the others keep their current state.
#define VNF_FLAG_CLEAR(column, control, cleared) \
    if (cleared)                                 \
        control->setChecked(false);
            VNF_NFCE_PARAM_FLAGS(VNF_FLAG_CLEAR)
#undef VNF_FLAG_CLEAR
            return true;
        }
        edModeloNFCE->setText(p->MODELO_NF);
        edSerieNFCE->setText(p->SERIE_NF);
        edSequenciaNFCE->setText(QString::number(p->SEQUENCIA_NF));
        edCfop->setText(p->PADRAO_CFOP);
        edAliqIcms->setText(p->PADRAO_ALIQICMS);
        edCstProd->setText(p->PADRAO_CST_PROD);
        // MatchFixedString ignores case. A group that is not in the list gives -1, which leaves
        // nothing selected.
        cbGrupoProd->setCurrentIndex(cbGrupoProd->findText(p->GRUPO_IMPORTAR, Qt::MatchFixedString));
        edAliqPis->setText(FormatarTaxa(p->ALIQ_PIS));
        edAliqCofins->setText(FormatarTaxa(p->ALIQ_COFINS));
// Expands to one setChecked per flag, pairing column and control from the shared list.
// LinhaDosControles walks the same list in the other direction.
#define VNF_FLAG_SHOW(column, control, cleared) control->setChecked(p->column);
        VNF_NFCE_PARAM_FLAGS(VNF_FLAG_SHOW)
#undef VNF_FLAG_SHOW
        vDataHoraAltCli = p->DATA_HORA_CLI;
        vDataHoraAltProd = p->DATA_HORA_PROD;
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Stopped before the read and restarted only on failure, so a new wait begins after each failed
// attempt and the retries end with the first success.
void TfrmParametros::tVerificaDadosNFCeTimer()
{
    tVerificaDadosNFCe->stop();
    if (!fCarregaDadosBD_FB())
        tVerificaDadosNFCe->start();
}

// Tests only that the three connection fields are filled in; it does not try to connect.
bool TfrmParametros::fVerificaCOnexao() const
{
    return !edCamDBF->text().isEmpty() && !edCamFDB->text().isEmpty() && !edHostFDB->text().isEmpty();
}

// Save ----------------------------------------------------------------------

void TfrmParametros::btAtuParamClick()
{
    // The paths come from the window the global names, which may be a newer one than this, while
    // formVisivel is this window's own.
    TfrmParametros *global = frmParametros ? frmParametros : this;
    pAtualizaTabelaParametros(dmConexao->conexFDB, global->edHostFDB->text(), global->edCamFDB->text(),
                              formVisivel);
}

void TfrmParametros::btnSalvarConfigClick()
{
    // Passes the steps as functions, so GravarParametros decides when each runs, and the controls
    // are read only when it asks for the row. Errors are not caught here and reach the caller.
    GravarParametros(*qryParametro, {edCamDBF->text(), [this] { btAtuParamClick(); }, [this] { GravarIni(); },
                                     edCrtEmp->text(), &dmConexao->adConexao, [this] { return LinhaDosControles(); }});
}

TNfceParam TfrmParametros::LinhaDosControles() const
{
    TNfceParam p;
    p.MODELO_NF = edModeloNFCE->text();
    p.SERIE_NF = edSerieNFCE->text();
    // Raises on text that is no number, an empty edit included, before a row is returned.
    p.SEQUENCIA_NF = StrToInt(edSequenciaNFCE->text());
    p.PADRAO_CFOP = edCfop->text();
    // The ICMS rate is kept as text, exactly as typed, whereas PIS and COFINS below become
    // numbers.
    p.PADRAO_ALIQICMS = edAliqIcms->text();
    p.PADRAO_CST_PROD = edCstProd->text();
    p.GRUPO_IMPORTAR = cbGrupoProd->currentText();
    p.ALIQ_PIS = LerTaxa(edAliqPis, kAliqPis);
    p.ALIQ_COFINS = LerTaxa(edAliqCofins, kAliqCofins);
#define VNF_FLAG_TAKE(column, control, cleared) p.column = control->isChecked();
    VNF_NFCE_PARAM_FLAGS(VNF_FLAG_TAKE)
#undef VNF_FLAG_TAKE
    return p;
}

void TfrmParametros::GravarIni()
{
    TParametrosIni v;
    for (const TChaveParametro &k : ChavesParametros()) {
        if (k.edit)
            v.*k.texto = (this->*k.edit)->text();
        else
            v.*k.logico = (this->*k.check)->isChecked();
    }
    TIniFile ini(SettingsFileName());
    // Set before the values are written, so the restriction to the owner applies to this save.
    ini.SetOwnerOnly(true);
    GravarParametrosIni(ini, v);
}

// Controls ------------------------------------------------------------------

void TfrmParametros::edCamFDBChange()
{
    // The three values belong to the database at the previous path. Emptying them keeps them from
    // passing for those of the new one.
    edModeloNFCE->clear();
    edSerieNFCE->clear();
    edSequenciaNFCE->clear();
}

void TfrmParametros::edCamFDBExit()
{
    // Runs first so that the connection is tested with the path just entered; the row is loaded
    // only if it is open.
    btAtuParamClick();
    if (dmConexao->conexFDB.Connected())
        fCarregaDadosBD_FB();
    else
        ShowMessage(QStringLiteral("Banco FDB Desconectado!"));
}

void TfrmParametros::btPathFDBClick()
{
    TOpenDialog dlg;
    dlg.Title = QStringLiteral("Selecione o Certificado");
    dlg.DefaultExt = QStringLiteral("*.FDB");
    dlg.Filter = QStringLiteral("Arquivos FDB (*.fdb)|*.fdb|Todos os Arquivos (*.*)|*.*");
    dlg.InitialDir = ProgramFolder();
    // A cancelled dialog leaves the current path untouched.
    if (dlg.Execute())
        edCamFDB->setText(dlg.FileName);
}

// Unticking also empties both rates, which LerTaxa then reads as 0, so a later save does not keep
// old rates.
void TfrmParametros::chPisCofinsClick()
{
    const bool on = chPisCofins->isChecked();
    edAliqPis->setEnabled(on);
    edAliqCofins->setEnabled(on);
    if (!on) {
        edAliqPis->clear();
        edAliqCofins->clear();
    }
}

void TfrmParametros::edAliqPisExit() { ReformatarTaxa(edAliqPis, kAliqPis); }
void TfrmParametros::edAliqCofinsExit() { ReformatarTaxa(edAliqCofins, kAliqCofins); }
void TfrmParametros::edAliqIcmsExit() { ReformatarTaxa(edAliqIcms, QStringLiteral("ALIQ. ICMS")); }

void TfrmParametros::CarregarCrtClick()
{
    // Without the issuing service's window there is nothing to copy, and the field keeps its text.
    if (frmConfFIS)
        edCrtEmp->setText(frmConfFIS->emitCRT);
}

void TfrmParametros::CarregarImpressoras()
{
    const TListasImpressoras l = SepararImpressoras(ImpressorasDoSistema());
    // Both lists are emptied before filling, so a repeated call does not show printers twice.
    lstImpLocal->clear();
    lstImpLocal->addItems(l.local);
    lstImpRede->clear();
    lstImpRede->addItems(l.rede);
}

void TfrmParametros::lstImpLocalClick()
{
    // The current item is null when no row is current, as in an empty list; the chosen printer
    // then stays as it is.
    if (lstImpLocal->currentItem())
        edCamImpressora->setText(lstImpLocal->currentItem()->text());
}

void TfrmParametros::lstImpRedeClick()
{
    if (lstImpRede->currentItem())
        edCamImpressora->setText(lstImpRede->currentItem()->text());
}

void TfrmParametros::btLimparImpressoraClick() { edCamImpressora->clear(); }

void TfrmParametros::btCorrigeNFCeClick()
{
    if (AbrirCorrigeNFCe)
        AbrirCorrigeNFCe(this);
}

void TfrmParametros::btVerificaSeqClick()
{
    if (AbrirVerifSeq)
        AbrirVerifSeq(this);
}

void TfrmParametros::btNotasEnviadasClick()
{
    if (AbrirImpXmlNFCe)
        AbrirImpXmlNFCe(this);
}

void TfrmParametros::btFecharClick() { close(); }
