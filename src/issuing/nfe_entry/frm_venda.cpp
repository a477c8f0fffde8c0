/*
 * Runs the NF-e entry window. A toolbar button either starts a new note or stores a mode in opNota
 * (ALT, CON or EXC); leaving the number field then loads the note and finishes what the mode asks.
 * Desativa locks the data panel but leaves the loaded values on show, and just a note without
 * protocol under ALT stays open for editing. Header fields are checked on exit, and some open a
 * pick list when empty, whose own exit writes the choice back. Loading a note reuses these exits,
 * so the order in which the fields are filled matters.
 */
#include "issuing/nfe_entry/frm_venda.h"

#include "data/stock_movement.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/core/number_format.h"
#include "issuing/nfe_entry/cfop_rules.h"
#include "issuing/nfe_entry/frm_consulta_nfe.h"
#include "issuing/nfe_entry/frm_venda_fields.h"
#include "issuing/nfe_entry/header_rules.h"
#include "issuing/nfe_entry/nfe_items.h"
#include "issuing/tools/tool_window.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"
#include "platform/ui/control_events.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/edits.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/input_block.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/modal_windows.h"
#include "platform/ui/regional_settings.h"
#include "platform/ui/window_helpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTime>

namespace {

// fCarregaNota's answer for a note that does not exist. An empty text cannot serve, because it
// means a note found without protocol.
const QString kVazio = QStringLiteral("VAZIO");
const QColor kComFoco(Qt::yellow);
const QColor kSemFoco(0xCC, 0xE4, 0xF7);   // the hot-light tone

void Colore(QWidget *w, const QColor &cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}

// A missing date gives an empty text, which leaves the masked field blank.
QString DataMostrada(const TZField &f)
{
    return f.IsNull() ? QString() : f.AsDate().toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

// The widgets come first: the linking steps need the fields to exist, and LigarEventos looks them
// up among the window's children.
TfrmVenda::TfrmVenda(TZConnection &conexao, const QString &ufEmpresaEmissor, QWidget *owner)
    : QDialog(owner), ufEmpresa(ufEmpresaEmissor), fConexao(conexao)
{
    MontarJanela();
    MontarBuscaClientes();
    // A click on the window's bare ground takes the focus from the current field, so that field's
    // exit runs. Tab does not stop on the window itself.
    setFocusPolicy(Qt::ClickFocus);
    CriaItensNFe(cdsItens);
    LigarEventos();
    LigarEventosItens();
    LigarEventosGravacao();
    LigarEventosCliente();
    LigarEventosTotais();
}

void TfrmVenda::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnOwner(this);
}

void TfrmVenda::LigarEventos()
{
    connect(spIncluir, &QPushButton::clicked, this, [this] { spIncluirClick(); });
    connect(spAlterar, &QPushButton::clicked, this, [this] { spAlterarClick(); });
    connect(spConsultar, &QPushButton::clicked, this, [this] { spConsultarClick(); });
    connect(spExcluir, &QPushButton::clicked, this, [this] { spExcluirClick(); });
    connect(spFechar, &QPushButton::clicked, this, [this] { spFecharClick(); });
    connect(spLimpaLanc, &QPushButton::clicked, this, [this] { spLimpaLancClick(); });

    // Reaches the edits and combos that exist by now, at any depth; one created later would not
    // set off pFocusAtual when entered.
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w))
            OnEnter(w, [this] { pFocusAtual(); });

    SetOnExit(edNota, Guarded([this] { edNotaExit(); }));
    SetOnExit(edSaida, [this] { edSaidaExit(); });
    SetOnExit(edDBA, [this] { edDBAExit(); });
    SetOnExit(cbListaDBA, [this] { cbListaDBAExit(); });
    SetOnExit(edIND, [this] { edINDExit(); });
    SetOnExit(cbListaInd, [this] { cbListaIndExit(); });
    SetOnExit(edCFOP_COD, Guarded([this] { edCFOP_CODExit(); }));
    SetOnExit(cbListaCFOP, Guarded([this] { cbListaCFOPExit(); }));
    SetOnExit(edCodTransp, Guarded([this] { edCodTranspExit(); }));
    SetOnExit(edPlacaUFTransp, [this] { edPlacaUFTranspExit(); });
    OnKeyDown(edCod, [this](QKeyEvent *e) { return edCodKeyDown(e); });
    // Enter in a pick list takes its line: the list's exit does the rest.
    const std::pair<QListWidget *, QLineEdit *> listas[] = {
        {cbListaDBA, edMOD}, {cbListaInd, edCFOP_COD}, {cbListaCFOP, edCodTransp}};
    for (const auto &par : listas) {
        // The pointers are copied out of the pair because the handlers outlive the local array.
        QListWidget *lista = par.first;
        QLineEdit *proximo = par.second;
        // Moving the focus is enough: the list's exit hides it and writes the chosen line into its
        // field.
        OnKeyDown(lista, [proximo](QKeyEvent *e) {
            if (!IsEnterKey(e))
                return false;
            proximo->setFocus(Qt::TabFocusReason);
            return true;
        });
        OnDblClick(lista, [proximo] { proximo->setFocus(Qt::MouseFocusReason); });
    }
    EnterMovesFocus(this, {.leaveEnter = nullptr,
                           .escMovesBack = true,
                           .formKeyDown = [this](QKeyEvent *e) { return FormKeyDown(e); }});
}

// Runs whenever a field is entered. It colours the focused field and resets all others, so no
// record of the last one is needed. It also keeps the customer's code, CNPJ and name as they stood
// when the focus arrived.
void TfrmVenda::pFocusAtual()
{
    QWidget *foco = focusWidget();
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w))
            Colore(w, w == foco ? kComFoco : kSemFoco);
    antCod = edCod->text();
    antCnpj = edCnpj->text();
    antNome = edNome->text();
    for (QLineEdit *ed : {edCod, edCnpj, edNome})
        ed->selectAll();
    if (auto *cb = qobject_cast<QComboBox *>(foco)) {
        // A combo that is not editable has no inner edit, so there is no text to select.
        if (cb->isEditable() && cb->lineEdit())
            cb->lineEdit()->selectAll();
    }
}

// Toolbar.

void TfrmVenda::spIncluirClick()
{
    // The clearing comes first, since it would wipe the defaults set below. It also closes
    // cdsItens, which is why the items are created again before the grid is refreshed.
    pLimpaCamposCabec();
    CriaItensNFe(cdsItens);
    dbListaItens->Refresh();
    // The panel is enabled before the focus moves, because a field inside a disabled panel cannot
    // take it.
    pnlDados->setEnabled(true);
    edCod->setFocus(Qt::OtherFocusReason);
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    SetMaskedText(edEmissao, hoje);
    SetMaskedText(edSaida, hoje);
    edMOD->setText(QStringLiteral("55"));
    edDescTransp->setText(kTransportadoraPropria);
    SetMaskedText(edHora, QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

// Prepares an empty window that waits for a number. edNota must be writable, because edNotaExit
// does nothing while it is read-only; the mode stays in opNota until that exit uses it.
void TfrmVenda::AbreModo(const QString &modo)
{
    pLimpaCamposCabec();
    CriaItensNFe(cdsItens);
    dbListaItens->Refresh();
    pnlDados->setEnabled(true);
    edNota->setReadOnly(false);
    edNota->setFocus(Qt::OtherFocusReason);
    opNota = modo;
}

void TfrmVenda::spAlterarClick() { AbreModo(QStringLiteral("ALT")); }
void TfrmVenda::spConsultarClick() { AbreModo(QStringLiteral("CON")); }
void TfrmVenda::spExcluirClick() { AbreModo(QStringLiteral("EXC")); }
void TfrmVenda::spFecharClick() { close(); }

void TfrmVenda::spLimpaLancClick()
{
    pLimpaCamposCabec();
    Desativa();
}

void TfrmVenda::Desativa()
{
    // The window takes the focus before the panel is disabled; otherwise Qt would move it on from
    // a field that becomes disabled. edNota is recoloured by hand, because pFocusAtual runs only
    // when a field is entered.
    setFocus(Qt::OtherFocusReason);
    Colore(edNota, kSemFoco);
    pnlDados->setEnabled(false);
}

// The number field.

void TfrmVenda::edNotaExit()
{
    // A read-only number means that no mode is waiting, so leaving the field must not load
    // anything.
    if (edNota->isReadOnly())
        return;
    // Runs on each way out below, exceptions included. The number is locked and the mode used up,
    // so another exit does nothing until a toolbar button opens a mode again.
    const auto fim = qScopeGuard([this] {
        edNota->setReadOnly(true);
        opNota.clear();
    });
    const QString texto = edNota->text().trimmed();
    if (texto.isEmpty()) {
        // Just CONSULTAR offers the list for an empty number; the other modes simply lock the
        // window.
        if (opNota == u"CON")
            ConsultaPelaLista();
        Desativa();
        return;
    }
    // "123" becomes "000123", the form in which NR_NF is stored and compared; a number of six or
    // more digits keeps its length.
    const QString numero = QStringLiteral("%1").arg(StrToInt64(texto), 6, 10, QChar(u'0'));
    edNota->setText(numero);

    // carregNF marks the time in which the fields are filled from the database and not by the
    // user.
    carregNF = true;
    const QString proto = fCarregaNota(numero);
    carregNF = false;
    // The answer has three meanings: VAZIO for no such note, blank for a note without protocol,
    // any other text for a note with one.
    const bool achada = proto != kVazio;
    const bool protocolada = achada && !proto.trimmed().isEmpty();

    // An existing note without protocol returns from here without reaching Desativa, so the panel
    // stays enabled. The two refusals fall through and lock it, with opNota cleared either way.
    if (opNota == u"ALT") {
        if (!achada)
            ShowMessage(QStringLiteral("Nota não Encontrada!"));
        else if (protocolada)
            ShowMessage(QStringLiteral("Nota com Protocolo!\rNão Pode ser Alterada!"));
        else
            return;   // stays loaded for editing
    } else if (opNota == u"CON") {
        // A note that was found needs no message: it stays visible in the locked panel.
        if (!achada)
            ShowMessage(QStringLiteral("Nota não Encontrada!"));
    } else if (opNota == u"EXC" && achada) {
        // A protocol rules the deletion out before the question is asked. Anything but yes leaves
        // the note stored and on show.
        if (protocolada)
            ShowMessage(QStringLiteral("Nota com Protocolo!\rNão Pode ser Excluida!"));
        else if (MessageBox(QStringLiteral("DESEJA EXCKUIR NOTA?"), QStringLiteral("ATENÇÃO"), mtWarning,
                            {mbYes, mbNo}) == mrYes)
            ExcluiNota(numero);
    }
    Desativa();
}

void TfrmVenda::ConsultaPelaLista()
{
    // The list needs the service for its menu, so without one nothing opens and the caller just
    // locks the window.
    if (!servicoNFe)
        return;
    TfrmConsultaNFe lista(fConexao, *servicoNFe, this);
    ShowModalWindow(lista);
    // The pick already carries its zeros, so it is not padded again. After FECHAR it is empty,
    // which also leaves the number field empty.
    edNota->setText(lista.numNFe);
    // Lets pending events, repaints among them, run before the load starts.
    QCoreApplication::processEvents();
    if (lista.numNFe.isEmpty())
        return;
    carregNF = true;
    const QString proto = fCarregaNota(lista.numNFe);
    carregNF = false;
    if (proto == kVazio)
        ShowMessage(QStringLiteral("Nota não Encontrada!"));
}

// Removes the header and the items as one unit together with the stock return. If a step throws,
// the error is shown and the fields keep the note; they are cleared only after success.
void TfrmVenda::ExcluiNota(const QString &numero)
{
    try {
        // Each product gets back what the note took, in the deletion's transaction.
        Estoque::AlteraNFe(fConexao, numero, [&] {
            TZQuery qryAtuEst(&fConexao);
            qryAtuEst.SQL.Add(QStringLiteral("delete from ARQ_SAI where NR_NF = :NR"));
            qryAtuEst.ParamByName("NR").SetAsString(numero);
            qryAtuEst.ExecSQL();
            // Add appends to the statement, so the first delete must be cleared before the second
            // is written.
            qryAtuEst.SQL.Clear();
            qryAtuEst.SQL.Add(QStringLiteral("delete from ARQ_SAI1 where nr_nf = :NR"));
            qryAtuEst.ParamByName("NR").SetAsString(numero);
            qryAtuEst.ExecSQL();
        });
    } catch (const std::exception &e) {
        ShowMessage(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
        return;
    }
    ShowMessage(QStringLiteral("NOTA EXCLUIDA COM SUCESSO"));
    pLimpaCamposCabec();
}

// Fills the window from the stored note and returns its PROTO, or kVazio before any field is
// touched when the number is unknown. Where a field's exit handler is run, the note's own values
// are written after it, so the stored text has the last word.
QString TfrmVenda::fCarregaNota(const QString &numero)
{
    TZQuery qryNota(&fConexao);
    qryNota.SQL.Add(QStringLiteral("select * from ARQ_SAI where NR_NF = :NR"));
    qryNota.ParamByName("NR").SetAsString(numero);
    qryNota.Open();
    if (qryNota.Eof())
        return kVazio;
    const auto texto = [&qryNota](const char *coluna) { return qryNota.FieldByName(QLatin1String(coluna)).AsString(); };

    edCod->setText(texto("CODIGO"));
    // Runs before the CNPJ, name and state are set, so those show what the note holds whatever
    // this step puts there.
    pExitCodCli();
    edCnpj->setText(texto("CGC1"));
    edNome->setText(texto("FIRMA").trimmed());
    // Must be set before edCFOP_CODExit runs, which derives the expected first digit from it.
    edUF->setText(texto("UF"));
    SetMaskedText(edEmissao, DataMostrada(qryNota.FieldByName("DTEMI")));
    SetMaskedText(edSaida, DataMostrada(qryNota.FieldByName("DTENT")));
    edDBA->setText(texto("TBAND"));
    edMOD->setText(texto("MODELO"));
    edIND->setText(texto("FIL1"));
    int tipag = 0;
    // A TIPAG of 1 looks for the entry beginning with "01|". Zero, text that is not a number or a
    // code without an entry leaves the combo as it was.
    if (TryStrToInt(texto("TIPAG").trimmed(), tipag) && tipag > 0)
        if (const int i = cbFormaPgto->findText(QStringLiteral("%1|").arg(tipag, 2, 10, QLatin1Char('0')),
                                                Qt::MatchStartsWith);
            i >= 0)
            cbFormaPgto->setCurrentIndex(i);
    // The hour may be stored with or without seconds: "14:35:20" and "14:35" both show 14:35. Text
    // in neither form leaves the field blank.
    QTime hora = QTime::fromString(texto("HORAS").trimmed(), QStringLiteral("HH:mm"));
    if (!hora.isValid())
        hora = QTime::fromString(texto("HORAS").trimmed(), QStringLiteral("HH:mm:ss"));
    SetMaskedText(edHora, hora.isValid() ? hora.toString(QStringLiteral("HH:mm")) : QString());
    edCFOP_COD->setText(texto("COD"));
    // The exit looks up the nature that belongs to the code, so it need not be read from the note.
    edCFOP_CODExit();
    edCodTransp->setText(texto("CGC3"));
    if (!edCodTransp->text().isEmpty())
        edCodTranspExit();
    // The name and the plate follow the carrier's exit, so those stored with the note replace what
    // it may have filled in.
    edDescTransp->setText(texto("FIRMA3"));
    MostraPlaca(texto("PLACA"));
    const std::pair<QLineEdit *, const char *> valores[] = {
        {edVlrIsento, "IS_ICM"}, {edOutDesp, "DESPESA"}, {edVlrFrete, "VR_FRE"}, {edVlrSeguro, "SEGURO"},
        {edDesconto, "DESCONTO"}, {edOutras, "OUTRAS"}, {edTotProd, "TPRODU"}, {edTotNota, "VR_CONT"},
        {edBST, "SUBBAS"}, {edVST, "SUBICM"}, {edBIcms, "BA_ICM"}, {edVIcms, "VR_ICM"},
        {edBIPI, "BA_IPI"}, {edVIPI, "VR_IPI"},
    };
    for (const auto &[ed, coluna] : valores)
        MostraValor(ed, qryNota.FieldByName(QLatin1String(coluna)).AsCurrency());
    // The IBS/CBS totals as stored; none for a note stored without them.
    for (const auto &[ed, coluna] : {std::pair{edBIbsCbs, "BC_IBSCBS"}, std::pair{edVIbsUF, "VLR_IBSUF"},
                                     std::pair{edVIbsMun, "VLR_IBSMUN"}, std::pair{edVIbs, "VLR_IBS"},
                                     std::pair{edVCbs, "VLR_CBS"}}) {
        const TZField f = qryNota.FieldByName(QLatin1String(coluna));
        if (f.IsNull())
            ed->clear();
        else
            MostraValor(ed, f.AsCurrency());
    }
    // The column's text has a point where the field shows a comma: "12.5" becomes "12,5".
    edPesoBruto->setText(texto("BRUTO").replace(u'.', u','));
    edPesoLiq->setText(texto("LIQUIDO").replace(u'.', u','));
    // The weights stored are what the window showed at the save: kept.
    pesoBrutoDigitado = !ValorDoCampo(edPesoBruto).IsZero();
    pesoLiqDigitado = !ValorDoCampo(edPesoLiq).IsZero();
    // The position in "0129" is the combo's index, so code 9 selects entry 3. An empty text would
    // be found at position 0 and pass for code 0, hence the separate test for it.
    const int frete = QStringLiteral("0129").indexOf(texto("FRETE").left(1));
    if (!texto("FRETE").isEmpty() && frete >= 0)
        cbFrete->setCurrentIndex(frete);
    edEspecie->setText(texto("ESPETRA"));
    edQtde->setText(texto("QUANTRA"));
    edMarca->setText(texto("MARCA"));
    edNumero->setText(texto("NUMERO"));
    const QString proto = texto("PROTO");
    // The columns count from 1 and the arrays from 0: ENTRE1 goes to edAdic[0], and CORPO1 below
    // to edCorpo[0].
    for (int i = 0; i < 14; ++i)
        edAdic[i]->setText(texto(QStringLiteral("ENTRE%1").arg(i + 1).toLatin1().constData()));
    for (int i = 0; i < 6; ++i)
        edCorpo[i]->setText(texto(QStringLiteral("CORPO%1").arg(i + 1).toLatin1().constData()));

    TZQuery qryItens(&fConexao);
    // "first 1" limits the lookup to one nature per item, so a CFOP registered twice does not make
    // the query fail. An item whose CFOP is not registered still comes, with a null NATU.
    qryItens.SQL.Add(QStringLiteral("select i.*, (select first 1 f.NATU from COD_FIS f where f.CODNO = i.cfop) "
                                    "as NATU from ARQ_SAI1 i where i.nr_nf = :NR"));
    qryItens.ParamByName("NR").SetAsString(numero);
    qryItens.Open();
    seq = CarregaItensNFe(cdsItens, qryItens);
    dbListaItens->Refresh();
    return proto;
}

void TfrmVenda::MostraValor(QLineEdit *ed, Currency valor)
{
    ed->setText(FormatCurr(QStringLiteral("0.00"), valor, RegionalSettings()));
}

// Leaves cdsItens closed. A caller that goes on to a note must create the items again, as
// spIncluirClick and AbreModo do.
void TfrmVenda::pLimpaCamposCabec()
{
    seq = 0;
    codTranspMostrada.clear();
    pesoBrutoDigitado = pesoLiqDigitado = false;
    cdsItens.Close();   // the value fields' reset below leaves the computed totals empty
    for (QLineEdit *ed : {edNota, edCod, edCnpj, edNome, edUF, edInscEstadual, edDBA, edMOD, edIND, edCFOP_COD,
                          edCFOP_DESC, edCodTransp, edDescTransp, edPlacaUFTransp, edBIcms, edVIcms, edBIPI, edVIPI,
                          edBST, edVST, edTotProd, edPesoBruto, edPesoLiq, edTotNota, edEspecie, edQtde, edMarca,
                          edNumero, edBIbsCbs, edVIbsUF, edVIbsMun, edVIbs, edVCbs})
        ed->clear();
    for (QLineEdit *ed : {edEmissao, edSaida, edHora})
        SetMaskedText(ed, QString());
    // These six go back to a formatted zero, not to an empty text.
    for (QLineEdit *ed : {edVlrIsento, edOutDesp, edVlrFrete, edVlrSeguro, edDesconto, edOutras})
        MostraValor(ed, Currency());
    for (QLineEdit *ed : edAdic)
        ed->clear();
    cbFormaPgto->setCurrentIndex(-1);
    cbAdicional->setCurrentText(QStringLiteral("N"));
    cbCorpo->setCurrentText(QStringLiteral("N"));
    cbFrete->setCurrentIndex(0);
    dbListaItens->Refresh();
    pLimpaProdutos();
}

// Customer, header fields, CFOP and carrier.

void TfrmVenda::LimpaCliente()
{
    for (QLineEdit *ed : {edCod, edCnpj, edNome, edUF, edInscEstadual})
        ed->clear();
}

void TfrmVenda::edSaidaExit()
{
    // The field is refused on exit, so an unacceptable date has to be corrected before moving on.
    if (!fDataSaidaAceita(MaskedText(edSaida)))
        RecusaCampo(edSaida, kErroDataInformada);
}

// The field may lie inside a panel, so its corner is mapped to the window's coordinates, and raise
// puts the list above its neighbours. The first line is made current so that Enter has something
// to take. Giving the list the focus matters, because its exit is what closes it.
void TfrmVenda::MostraLista(QListWidget *lista, QLineEdit *lugar)
{
    const QPoint p = lugar->mapTo(this, QPoint(0, 0));
    lista->setGeometry(p.x(), p.y(), 360, 200);
    lista->raise();
    lista->show();
    lista->setCurrentRow(0);
    lista->setFocus(Qt::OtherFocusReason);
}

// An empty field opens the list; typed text is put into form but not compared with the list's
// lines.
void TfrmVenda::edDBAExit()
{
    if (edDBA->text().trimmed().isEmpty())
        MostraLista(cbListaDBA, edDBA);
    else
        edDBA->setText(fComZeros(edDBA->text(), 2));
}

void TfrmVenda::cbListaDBAExit()
{
    cbListaDBA->hide();
    if (QListWidgetItem *linha = cbListaDBA->currentItem())
        edDBA->setText(fEscolhaDBA(linha->text()));
    // Wherever the focus was going, it ends in edMOD. Without a current line edDBA is left as it
    // was.
    edMOD->setFocus(Qt::OtherFocusReason);
}

void TfrmVenda::edINDExit()
{
    if (edIND->text().trimmed().isEmpty())
        MostraLista(cbListaInd, edIND);
    else
        edIND->setText(fComZeros(edIND->text(), 1));
}

void TfrmVenda::cbListaIndExit()
{
    cbListaInd->hide();
    const TEscolhaInd escolha = fEscolhaInd(cbListaInd->currentRow());
    // A refused line shows its reason and opens the list again at the first line, so the list is
    // not left until a line is accepted.
    if (!escolha.aceita) {
        ShowMessage(escolha.mensagem);
        MostraLista(cbListaInd, edIND);
        return;
    }
    edIND->setText(escolha.valor);
    edCFOP_COD->setFocus(Qt::OtherFocusReason);
}

// Checks the code against COD_FIS and the customer's state. For a customer in the issuer's own
// state the expected digit is 5, so a registered 6102 is refused while 5102 passes. The lookup
// also keeps the nature it reads, which spares a second query; it stays empty when the text is too
// short to be looked up.
void TfrmVenda::edCFOP_CODExit()
{
    const QChar esperado = fDigitoCFOPEsperado(edUF->text(), ufEmpresa);
    QString natureza;
    const TChecagemCFOP r = fChecaCFOP(edCFOP_COD->text(), esperado, [&](const QString &codigo) {
        TZQuery qryCFOP(&fConexao);
        qryCFOP.SQL.Add(QStringLiteral("select NATU from COD_FIS where CODNO = :COD"));
        qryCFOP.ParamByName("COD").SetAsString(codigo);
        qryCFOP.Open();
        if (qryCFOP.Eof())
            return false;
        natureza = qryCFOP.FieldByName("NATU").AsString().trimmed();
        return true;
    });
    switch (r.acao) {
    case TAcaoCFOP::MostraLista: {
        TZQuery qryCFOP(&fConexao);
        qryCFOP.SQL.Add(QStringLiteral("select CODNO, NATU from COD_FIS order by CODNO"));
        qryCFOP.Open();
        cbListaCFOP->clear();
        for (qryCFOP.First(); !qryCFOP.Eof(); qryCFOP.Next()) {
            const QString codigo = qryCFOP.FieldByName("CODNO").AsString();
            // One code at a time goes through the filter, so its NATU is still at hand for the
            // line. The line must begin with the four-character code, because cbListaCFOPExit cuts
            // it out from there.
            if (!fListaCodigosCFOP({codigo}, esperado).isEmpty())
                cbListaCFOP->addItem(codigo.trimmed() + QStringLiteral(" - ") +
                                     qryCFOP.FieldByName("NATU").AsString().trimmed());
        }
        MostraLista(cbListaCFOP, edCFOP_COD);
        break;
    }
    case TAcaoCFOP::NaoCadastrada:
        // Both fields are emptied before the refusal, so leaving the field again opens the pick
        // list.
        edCFOP_COD->clear();
        edCFOP_DESC->clear();
        RecusaCampo(edCFOP_COD, r.mensagem);
        break;
    case TAcaoCFOP::Recusada:
        // The code is registered, so its nature is shown although the code is refused; the text
        // stays for correction.
        SetTextFromStart(edCFOP_DESC, natureza);
        RecusaCampo(edCFOP_COD, r.mensagem);
        break;
    case TAcaoCFOP::Invalido:
        RecusaCampo(edCFOP_COD, r.mensagem);
        break;
    case TAcaoCFOP::Aceita:
        SetTextFromStart(edCFOP_DESC, natureza);
        break;
    }
}

void TfrmVenda::cbListaCFOPExit()
{
    cbListaCFOP->hide();
    if (QListWidgetItem *linha = cbListaCFOP->currentItem())
        edCFOP_COD->setText(linha->text().left(4));
    // The picked code passes the same check as a typed one, which also fills in the nature. If no
    // line was taken and the code is still empty, this opens the list again.
    edCFOP_CODExit();
    // The focus goes on to the carrier only if the check neither sent it back to the code nor
    // reopened the list; moving it then would undo either.
    if (!edCFOP_COD->hasFocus() && !cbListaCFOP->isVisible())
        edCodTransp->setFocus(Qt::OtherFocusReason);
}
