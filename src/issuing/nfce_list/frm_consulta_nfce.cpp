/*
 * Runs the window that searches stored receipts and acts on the selected one. Entering a filter
 * remembers its value, and leaving it with another value runs the search, which rebuilds the grid
 * from all filters at once. Buttons, popup items and the grid's double click go through the same
 * actions, whose handlers take the row under the cursor, check whether its status allows the step
 * and hand the work to the issuing service, the database or the counter. Handlers that may have
 * changed the row then search again, so the grid shows what is stored.
 */
#include "issuing/nfce_list/frm_consulta_nfce.h"

#include "data/stock_movement.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/core/scope_guard.h"
#include "issuing/issuing_service.h"
#include "issuing/nfce_list/counter_link.h"
#include "issuing/nfce_list/customer_lookup.h"
#include "issuing/nfce_list/nfce_list_rules.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nfe_status_servico.h"
#include "nfe/engine/web_services.h"
#include "platform/db/z_query.h"
#include "platform/ui/control_events.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/window_helpers.h"
#include "platform/usercontrol/user_control.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

const QString TfrmConsultaNFCE::kDireitoAtuChave = QStringLiteral("pacAtuChave");

namespace {

// A blank date still holds the slashes of its mask, so the text "  /  /    " has to count as
// empty; a single typed digit already counts as filled.
bool DataPreenchida(const QLineEdit *ed) { return !QString(MaskedText(ed)).remove(u'/').trimmed().isEmpty(); }

} // namespace

// The order matters: the widget pointers have no initial value until the window is built, the
// events connect to those widgets, and the first search reads the filters and fills the grid.
TfrmConsultaNFCE::TfrmConsultaNFCE(const TConsultaNFCEHost &host, QWidget *owner)
    : QDialog(owner), fHost(host), cdsClientes(QStringLiteral("cdsClientes"))
{
    MontarJanela();
    LigarEventos();
    FormCreate();
}

TfrmConsultaNFCE::~TfrmConsultaNFCE() = default;

void TfrmConsultaNFCE::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterOnOwner(this);
}

void TfrmConsultaNFCE::LigarEventos()
{
    const std::pair<QAction *, void (TfrmConsultaNFCE::*)()> acoes[] = {
        {pacStatusNFCE, &TfrmConsultaNFCE::pacStatusNFCEClick},
        {pacReimirNFCE, &TfrmConsultaNFCE::pacReimirNFCEClick},
        {pacCancelaNFCE, &TfrmConsultaNFCE::pacCancelaNFCEClick},
        {pacSelecNFCE, &TfrmConsultaNFCE::pacSelecNFCEClick},
        {pacExcluirNFCE, &TfrmConsultaNFCE::pacExcluirNFCEClick},
        {pacTransContigencia, &TfrmConsultaNFCE::pacTransContigenciaClick},
        {pacZeraNFCePendente, &TfrmConsultaNFCE::pacZeraNFCePendenteClick},
        {pacAtuChave, &TfrmConsultaNFCE::pacAtuChaveClick},
        {pEnviaEmail, &TfrmConsultaNFCE::pEnviaEmailClick},
    };
    // The member pointer is copied into the lambda because the table is local and is gone by the
    // time an action fires.
    for (const auto &[acao, handler] : acoes)
        connect(acao, &QAction::triggered, this, Guarded([this, h = handler] { (this->*h)(); }));
    // Each button runs its popup item.
    const std::pair<QPushButton *, QAction *> botoes[] = {
        {btStatusNFCE, pacStatusNFCE},       {btReimprimirNFCE, pacReimirNFCE}, {btCancelarNFCE, pacCancelaNFCE},
        {btSelecionarNFCE, pacSelecNFCE},    {btExcluirNFCE, pacExcluirNFCE},   {btTransContigencia, pacTransContigencia},
        {btEnviarEmail, pEnviaEmail},
    };
    // Going through trigger keeps one path for button and menu, so a disabled action also stops
    // its button. pacZeraNFCePendente and pacAtuChave have no button here.
    for (const auto &[botao, acao] : botoes)
        connect(botao, &QPushButton::clicked, acao, &QAction::trigger);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    // A scroll area reports the click position relative to its viewport, so the viewport does the
    // mapping; mapping from the grid itself would shift the menu by the frame and headers.
    connect(dbgListaNFCE, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmAcoes->popup(dbgListaNFCE->viewport()->mapToGlobal(p)); });
    OnDblClick(dbgListaNFCE, [this] { pacSelecNFCE->trigger(); });
    SetOnExit(dbgListaNFCE, [this] { edCodCliente->setFocus(Qt::OtherFocusReason); });

    for (QLineEdit *ed : {edCodCliente, edNomeCliente, edPIniGerada, edPFimGerada, edPIniEnviada, edPFimEnviada, edNrNota})
        OnEnter(ed, [this, ed] { AoEntrarFiltro(ed); });
    for (QLineEdit *ed : {edCodCliente, edNomeCliente})
        SetOnExit(ed, [this, ed] { AoSairFiltro(ed); });
    for (QLineEdit *ed : {edPIniGerada, edPFimGerada, edPIniEnviada, edPFimEnviada})
        SetOnExit(ed, [this, ed] { AoSairData(ed); });
    SetOnExit(edNrNota, [this] { AoSairNumero(); });
    // The index is kept as text because valorAntigo is shared with the line edits.
    OnEnter(cbStatusNFCE, [this] { valorAntigo = QString::number(cbStatusNFCE->currentIndex()); });
    SetOnExit(cbStatusNFCE, [this] { AoSairStatus(); });

    OnKeyDown(edNomeCliente, [this](QKeyEvent *e) {
        if (!IsEnterKey(e))
            return false;
        // Stays false if the lookup raises, so Enter is then treated as an ordinary key and still
        // moves to the next field.
        bool lista = false;
        Guarded([this, &lista] { lista = edNomeClienteLookup(); })();
        return lista;
    });
    OnKeyDown(dbListaCliente, [this](QKeyEvent *e) {
        if (IsEnterKey(e)) {
            EscolheCliente(false);
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            edNomeCliente->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    });
    OnDblClick(dbListaCliente, [this] { EscolheCliente(true); });
    // Hiding on exit means that choosing a customer or pressing Escape only has to move the focus;
    // neither hides the list itself.
    SetOnExit(dbListaCliente, [this] { dbListaCliente->hide(); });
    // While the pick list has the focus, Enter must reach its own handler and choose a customer
    // instead of moving to the next field.
    EnterMovesFocus(this, {.leaveEnter = [this] { return dbListaCliente->hasFocus(); }});
}

void TfrmConsultaNFCE::FormCreate()
{
    pPesquisaNFCE();
    pacAtuChave->setVisible(TemDireitoAtuChave());
}

// ---- Search -----------------------------------------------------------------

TFiltroNFCE TfrmConsultaNFCE::Filtro() const
{
    TFiltroNFCE f;
    f.codCliente = edCodCliente->text();
    f.nomeCliente = edNomeCliente->text();
    f.nrNota = edNrNota->text();
    f.pIniGerada = MaskedText(edPIniGerada);
    f.pFimGerada = MaskedText(edPFimGerada);
    f.pIniEnviada = MaskedText(edPIniEnviada);
    f.pFimEnviada = MaskedText(edPFimEnviada);
    f.status = cbStatusNFCE->currentText();
    return f;
}

void TfrmConsultaNFCE::pPesquisaNFCE()
{
    // The code is read before the grid is cleared, since it is what puts the cursor back on the
    // same row afterwards. Clearing before the query means that a filter that fails to convert
    // leaves an empty grid, not rows belonging to the previous filters.
    const int atual = dbgListaNFCE->Atual().codigo;
    dbgListaNFCE->Limpar();
    TZQuery q = PesquisaNFCE(*fHost.conexao, Filtro(), QDate::currentDate());
    dbgListaNFCE->Carregar(q, atual);
}

void TfrmConsultaNFCE::Atualizar()
{
    pPesquisaNFCE();
    QCoreApplication::processEvents();
}

bool TfrmConsultaNFCE::EhData(const QLineEdit *campo) const
{
    return campo == edPIniGerada || campo == edPFimGerada || campo == edPIniEnviada || campo == edPFimEnviada;
}

void TfrmConsultaNFCE::AoEntrarFiltro(QLineEdit *campo)
{
    // One string serves all the filters because only one of them has the focus at a time. Dates
    // are read through the mask here and in AoSairFiltro; reading them differently in the two
    // places would make an untouched date look changed.
    valorAntigo = EhData(campo) ? MaskedText(campo) : campo->text();
}

void TfrmConsultaNFCE::AoSairFiltro(QLineEdit *campo)
{
    const QString valor = EhData(campo) ? MaskedText(campo) : campo->text();
    if (valor != valorAntigo)
        Guarded([this] { pPesquisaNFCE(); })();
}

void TfrmConsultaNFCE::AoSairData(QLineEdit *campo)
{
    // The two periods and the number are never combined.
    if (DataPreenchida(campo)) {
        // A filled edPIniGerada, for example, empties edPIniEnviada, edPFimEnviada and edNrNota,
        // but leaves edPFimGerada alone as the other end of the same period. This happens before
        // AoSairFiltro, so its search already sees the cleared fields. A date left blank clears
        // nothing.
        const bool gerada = campo == edPIniGerada || campo == edPFimGerada;
        SetMaskedText(gerada ? edPIniEnviada : edPIniGerada, QString());
        SetMaskedText(gerada ? edPFimEnviada : edPFimGerada, QString());
        edNrNota->clear();
    }
    AoSairFiltro(campo);
}

void TfrmConsultaNFCE::AoSairNumero()
{
    // The text is rewritten first, so the comparison and the search both work on the adjusted
    // number, not on what was typed.
    edNrNota->setText(NumeroNotaDigitado(edNrNota->text()));
    AoSairFiltro(edNrNota);
}

void TfrmConsultaNFCE::AoSairStatus()
{
    if (QString::number(cbStatusNFCE->currentIndex()) == valorAntigo)
        return;
    Guarded([this] { pPesquisaNFCE(); })();
    // After a new status the focus goes to the resulting rows, and leaving the grid leads back to
    // edCodCliente. An unchanged status returns earlier and lets the focus go where the user sent
    // it.
    dbgListaNFCE->setFocus(Qt::OtherFocusReason);
}

// ---- Customer lookup --------------------------------------------------------

bool TfrmConsultaNFCE::edNomeClienteLookup()
{
    const QString texto = edNomeCliente->text().trimmed();
    if (texto.isEmpty() || !fHost.adConexao)
        return false;
    const std::vector<TClienteLegado> clientes = ClientesLegado(*fHost.adConexao, texto);
    if (clientes.empty())
        return false;
    // A single match needs no list: both fields are filled and false lets Enter move on. Leaving
    // the field then searches if the name differs from the one it had on entry.
    if (clientes.size() == 1) {
        edCodCliente->setText(clientes.front().codigo);
        edNomeCliente->setText(clientes.front().comerc);
        return false;
    }
    // The set is rebuilt for each lookup, so customers of an earlier one do not mix with the new
    // matches.
    cdsClientes.Close();
    cdsClientes.CreateDataSet();
    for (const TClienteLegado &c : clientes) {
        cdsClientes.Append();
        cdsClientes.FieldByName(QStringLiteral("CODIGO")).SetAsString(c.codigo);
        cdsClientes.FieldByName(QStringLiteral("CGC")).SetAsString(c.cgc);
        cdsClientes.FieldByName(QStringLiteral("COMERC")).SetAsString(c.comerc);
        cdsClientes.Post();
    }
    cdsClientes.First();
    dbListaCliente->Refresh();
    const QRect campo(edNomeCliente->mapTo(this, QPoint(0, 0)), edNomeCliente->size());
    // bottom() is the last pixel row inside the field, hence the + 1: a field at y 40 with height
    // 24 has its bottom at 63, and the list starts at 64, directly below it.
    dbListaCliente->setGeometry(campo.left(), campo.bottom() + 1, campo.width(), 160);
    dbListaCliente->show();
    // The list lies over other controls of the window and would be hidden behind them without
    // this.
    dbListaCliente->raise();
    dbListaCliente->setFocus(Qt::OtherFocusReason);
    return true;
}

// A double click continues at the first date, while Enter returns to the name field. In both cases
// the move takes the focus from the pick list, which closes it.
void TfrmConsultaNFCE::EscolheCliente(bool duploClique)
{
    if (cdsClientes.IsEmpty())
        return;
    edNomeCliente->setText(cdsClientes.FieldByName(QStringLiteral("COMERC")).AsString());
    (duploClique ? edPIniGerada : edNomeCliente)->setFocus(Qt::OtherFocusReason);
}

// ---- Actions ----------------------------------------------------------------

void TfrmConsultaNFCE::pacStatusNFCEClick()
{
    // A code of zero or less means that no row is selected; the other handlers use the same test.
    const int codigo = dbgListaNFCE->Atual().codigo;
    if (codigo <= 0)
        return;
    fHost.servico->fConsultaNFCE(codigo, QString());
    Atualizar();
}

void TfrmConsultaNFCE::pacReimirNFCEClick()
{
    const TLinhaNFCE linha = dbgListaNFCE->Atual();
    if (linha.codigo <= 0)
        return;
    // The status alone does not decide: the row's XML path is part of the check too.
    if (!PodeReimprimirNFCE(linha.status, linha.camXml)) {
        ShowMessage(QStringLiteral("NFCE NÃO EMITIDO AINDA!"));
        return;
    }
    fHost.servico->fImprimeDande(linha.codigo);
}

void TfrmConsultaNFCE::pacCancelaNFCEClick()
{
    const TLinhaNFCE linha = dbgListaNFCE->Atual();
    if (!PodeCancelarNFCE(linha.status)) {
        ShowMessage(QStringLiteral("NOTA NÃO CONSTA COMO AUTORIZADA USO!"));
        return;
    }
    // The grid is reloaded only when the service reports success; otherwise it is left as it was.
    if (fHost.servico->fCancelaNFCE(linha.codigo))
        pPesquisaNFCE();
}

void TfrmConsultaNFCE::pacExcluirNFCEClick()
{
    const TLinhaNFCE linha = dbgListaNFCE->Atual();
    if (linha.codigo <= 0)
        return;
    if (!PodeExcluirNFCE(linha.status)) {
        ShowMessage(QStringLiteral("NOTA AUTORIZA E CONTIGENCIA NÃO PODE SER EXCLUIDA\rCANCELE A NOTA FISCAL"));
        return;
    }
    // The service queries the key first and voids the number, or keeps it
    // on the row for the sequence check: none is lost.
    fHost.servico->fDescartaNFCE(linha.codigo);
    Atualizar();
}

void TfrmConsultaNFCE::pacZeraNFCePendenteClick()
{
    const TLinhaNFCE linha = dbgListaNFCE->Atual();
    if (linha.codigo <= 0 || !PodeZerarNFCE(linha.status))
        return;
    pMarcaNFCE(*fHost.conexao, linha.codigo, QStringLiteral("PENDENTE"));
    Atualizar();
}

void TfrmConsultaNFCE::pacTransContigenciaClick()
{
    const TLinhaNFCE linha = dbgListaNFCE->Atual();
    if (linha.codigo <= 0) {
        ShowMessage(QStringLiteral("NENHUMA NFCE SELECIONADA"));
        return;
    }
    if (!PodeTransmitirNFCE(linha.status))
        return;
    // The service is asked for its state before anything is switched or sent. 107 is the only
    // answer that lets the transmission go ahead; any other leads to the server message.
    TNFeStatusServico &status = fHost.fisNFCE->WebServices()->StatusServico();
    status.Executar();  // an authority that cannot be reached raises: the list stays as it is
    if (status.cStat() == 107) {
        TConfiguracoesNFe &conf = fHost.fisNFCE->Configuracoes();
        conf.Geral().SetFormaEmissao(pcnConversao::teOffLine);
        // The configuration belongs to the shared component, so the normal form has to come back
        // even if sending raises; otherwise later receipts would be issued as offline. It is set
        // to teNormal whatever it was before.
        TScopeExit normal([&conf] { conf.Geral().SetFormaEmissao(pcnConversao::teNormal); });
        if (fHost.servico->fEnviaNFCE(linha.codigo, true, linha.camXml, linha.numero, linha.chave))
            ShowMessage(QStringLiteral("NOTA TRANSMITIDA COM SUCESSO"));
    } else {
        ShowMessage(QStringLiteral("SERVIDOR FORA DO AR\rTENTE MAIS TARDE"));
    }
    Atualizar();
}

void TfrmConsultaNFCE::pEnviaEmailClick()
{
    const TLinhaNFCE linha = dbgListaNFCE->Atual();
    if (linha.codigo <= 0)
        return;
    // The issuing service sends nothing, and says nothing, for a sale
    // without customer: here the user asked, so the reason is shown.
    if (linha.cliente <= 0) {
        ShowMessage(QStringLiteral("NFC-e SEM CLIENTE: NÃO HÁ PARA QUEM ENVIAR O E-MAIL"));
        return;
    }
    fHost.servico->fEnviaEmail(linha.codigo);
}

bool TfrmConsultaNFCE::TemDireitoAtuChave() const
{
    // With nobody logged in there is no user control, and that counts as having no right.
    return fHost.userCTRL && fHost.userCTRL->HasRight(kDireitoAtuChave);
}

void TfrmConsultaNFCE::pacAtuChaveClick()
{
    const TLinhaNFCE linha = dbgListaNFCE->Atual();
    // The right is tested again here, not only through the item's visibility at opening. It comes
    // before the row test, so a refusal is logged even with no row selected.
    if (!TemDireitoAtuChave()) {
        if (fHost.userCTRL)
            fHost.userCTRL->Log(QStringLiteral("ATUALIZA CHAVE recusado: NFCE_CAPA %1").arg(linha.codigo), 1);
        return;
    }
    if (linha.codigo <= 0)
        return;
    // The questions come one after another, and cancelling any of them returns before anything is
    // written.
    QString chave, numero, serie, caminho;
    // A key may hold an alphanumeric CNPJ's letters, taken in upper case.
    for (auto &[pergunta, valor] : {std::pair<const char16_t *, QString *>{u"INFORME A CHAVE NFCe", &chave},
                                    {u"INFORME O NUMERO DA NF", &numero},
                                    {u"INFORME O SERIE DA NF", &serie},
                                    {u"INFORME CAMINHO XML", &caminho}})
        if (!InputQuery(QString::fromUtf16(pergunta), QString(), *valor))
            return;
    // Converted before the update is prepared, so text that is not a number raises with the row
    // untouched. "00123" is stored as 123.
    const int nr = StrToInt(numero.trimmed());
    chave = chave.toUpper();
    TZQuery qryComando(fHost.conexao);
    qryComando.SQL.Add(QStringLiteral("update NFCE_CAPA set STATUS_NF = 'PENDENTE', CHAVE_NF = :CHAVE, NUMERO_NF = :NUMERO, "
                                      "SERIE_NF = :SERIE, CAM_XML = :XML where CODIGO = :CODIGO"));
    qryComando.ParamByName(QStringLiteral("CHAVE")).SetAsString(chave);
    qryComando.ParamByName(QStringLiteral("NUMERO")).SetAsInteger(nr);
    qryComando.ParamByName(QStringLiteral("SERIE")).SetAsString(serie);
    qryComando.ParamByName(QStringLiteral("XML")).SetAsString(caminho);
    qryComando.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(linha.codigo);
    // The update is passed as a callback so that it runs as part of Estoque::AlteraVenda for this
    // sale; calling ExecSQL directly would bypass that step.
    Estoque::AlteraVenda(*fHost.conexao, linha.codigo, [&] { qryComando.ExecSQL(); });
    // Logged only after the update, so a failed one is not recorded as done. userCTRL cannot be
    // null here because the right test above requires it. The three texts are filled in by one arg
    // call, so a typed "%3" in the key is not replaced in turn.
    fHost.userCTRL->Log(QStringLiteral("ATUALIZA CHAVE: NFCE_CAPA %1, chave %2, numero %3, serie %4")
                            .arg(linha.codigo)
                            .arg(chave, QString::number(nr), serie),
                        0);
    Atualizar();
}

void TfrmConsultaNFCE::pacSelecNFCEClick()
{
    const TLinhaNFCE linha = dbgListaNFCE->Atual();
    if (linha.codigo <= 0 || !fHost.caixa)
        return;
    // The status is the one shown in the grid, not read again from the database. The window closes
    // only after loading, so it stays open if loading raises.
    CarregaVendaNoCaixa(*fHost.conexao, linha.codigo, linha.status, *fHost.caixa);
    close();
}
