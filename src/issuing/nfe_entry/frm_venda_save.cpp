// Saving and sending on the NF-e entry window: the save request, the save
// timer with the lock between running copies, the note written to ARQ_SAI
// and ARQ_SAI1, the send through the issuing service, and the sequence
// panel.
#include "issuing/nfe_entry/frm_venda.h"
#include "issuing/nfe_entry/frm_venda_fields.h"

#include "fiscal/core/convert_error.h"
#include "issuing/builder/nfe_note.h"
#include "issuing/builder/number_reservation.h"
#include "issuing/nfe_entry/item_rules.h"
#include "issuing/nfe_entry/nfe_list_rules.h"
#include "issuing/nfe_entry/nfe_service.h"
#include "issuing/nfe_entry/nfe_save.h"
#include "issuing/nfe_entry/nfe_save_lock.h"
#include "issuing/send/send_answers.h"
#include "issuing/tools/tool_window.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "platform/ui/input_block.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/regional_settings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTime>
#include <QTimer>

namespace {

// Compared after the tick has been counted, so ticks 1 to 19 only try the lock and the question
// comes on tick 20, before that tick's own try.
constexpr int kTicksAtePerguntar = 20;

// A field's amount as its column takes it, exactly.
QVariant Valor(const QLineEdit *ed)
{
    return QVariant::fromValue(ValorDoCampo(ed));
}

// A date field left empty or holding no valid date is stored as a null of type DATE, so the column
// still gets a typed value.
QVariant Data(const QLineEdit *ed)
{
    const QDate d = fDataDigitada(MaskedText(ed));
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

// A weight as stored: text, "." removed and "," turned into ".".
QString Peso(const QLineEdit *ed)
{
    // The dots go first, so that the comma turned into a dot is the only one left: "1.234,5"
    // becomes "1234.5".
    return QString(ed->text()).remove(u'.').replace(u',', u'.');
}

}  // namespace

TfrmVenda::~TfrmVenda()
{
    // The focus moves as the controls go: this window must no longer follow it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void TfrmVenda::ConfiguraEmissao(const QString &arquivoIni, const QString &emitCRT, const QString &emitProdOrigem,
                                 const TDadosServico::TParametrosPrincipal &principal)
{
    // This path serves the lock, the number sequence and the sequence panel, so it has to be set
    // before a save is asked for or the panel is opened.
    fArquivoIni = arquivoIni;
    fEmitCRT = emitCRT;
    fEmitProdOrigem = emitProdOrigem;
    fPrincipal = principal;
    MostraCamposIbsCbs();
}

void TfrmVenda::LigarEventosGravacao()
{
    // Leaving the numbering field is what asks for a save. The timer connected next does the work,
    // one try per tick.
    SetOnExit(edNumero, Guarded([this] { edNumeroExit(); }));
    connect(tSalvaNF, &QTimer::timeout, this, Guarded([this] { tSalvaNFTimer(); }));

    auto *ajustes = new QAction(QStringLiteral("AJUSTES NFe"), pnlOpcao);
    // Disabled, this action cannot be picked and serves as the heading of the menu; PARAMETROS NFe
    // is the entry that does something.
    ajustes->setEnabled(false);
    auto *separador = new QAction(pnlOpcao);
    separador->setSeparator(true);
    auto *parametros = new QAction(QStringLiteral("PARAMETROS NFe"), pnlOpcao);
    // With this policy Qt builds the right-click menu from the panel's own actions, in the order
    // they are added below.
    pnlOpcao->setContextMenuPolicy(Qt::ActionsContextMenu);
    pnlOpcao->addActions({ajustes, separador, parametros});
    connect(parametros, &QAction::triggered, this, Guarded([this] { P1Click(); }));
    connect(spAtuSeqNFe, &QPushButton::clicked, this, Guarded([this] { spAtuSeqNFeClick(); }));
}

// The save request and the timer.

void TfrmVenda::edNumeroExit()
{
    // The totals are brought up to date before the discount check and the question, so both work
    // on the items as they stand.
    pRecalculaNota();
    if (!fDescontoAceito())
        return;
    // Any answer but Yes goes back to the customer code with nothing locked, blocked or stored.
    if (MessageBox(QStringLiteral("DESEJA SALVAR NFe?"), kAtencao, mtWarning, {mbYes, mbNo}) != mrYes) {
        edCod->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Both are reset for each request. A count left over from an earlier save would bring the
    // question too early, and a flag left set would keep it from ever coming.
    timerLiberar = 0;
    perguntouOutroUsuario = false;
    // The totals panel's geometry is relative to its parent, so it is shifted by the parent's
    // place in this window. The notice then lies exactly over the totals.
    pnlAvisoGravacao->setGeometry(pnlTotais->geometry().translated(pnlTotais->parentWidget()->mapTo(this, QPoint())));
    pnlAvisoGravacao->raise();
    pnlAvisoGravacao->show();
    // Lets the notice be painted before input is blocked and the ticks begin.
    QCoreApplication::processEvents();
    fBloqueio = std::make_unique<TInputBlock>();
    // Nothing is saved yet when this method returns. The notice and the input block stay up until
    // a tick gets the lock, or the wait ends some other way.
    tSalvaNF->start();
}

void TfrmVenda::tSalvaNFTimer()
{
    ++timerLiberar;
    if (timerLiberar >= kTicksAtePerguntar && !perguntouOutroUsuario) {
        tSalvaNF->stop();   // no tick while the question is open
        // The block has to go before the question, or the user could not answer it. After a Yes it
        // is not put back, so the rest of the wait runs with input free.
        fBloqueio.reset();
        if (MessageBox(QStringLiteral("TEM OUTRO USUARIO EMITINDO NFE?"), kAtencao, mtWarning, {mbYes, mbNo}) !=
            mrYes) {
            // Covers pForcaEmUso as well: if forcing the lock fails, pSalvaEEnvia is never reached
            // and its own guard would not clear the notice.
            const auto fim = qScopeGuard([this] { pFimGravacao(); });
            pForcaEmUso(fArquivoIni);   // a stale lock
            pSalvaEEnvia();
            return;
        }
        // Someone else is issuing, so the wait goes on without limit and without asking again.
        // This same tick still falls through to a try at the lock.
        perguntouOutroUsuario = true;
        tSalvaNF->start();
    }
    bool tomado = false;
    try {
        tomado = fTomaEmUso(fArquivoIni);
    } catch (const std::exception &) {
        tSalvaNF->stop();   // a settings file that cannot be locked ends the save
        pFimGravacao();
        throw;
    }
    if (!tomado)
        return;   // another copy is saving: the next tick tries again
    // Stopped before the save begins, since the message boxes of a save or a send would let
    // further ticks in and start a second save.
    tSalvaNF->stop();
    pSalvaEEnvia();
}

void TfrmVenda::pSalvaEEnvia()
{
    // Expects the lock to be held already. The guard runs on every way out, exceptions included:
    // it clears the notice, frees the lock and closes the data panel. As it runs after the send,
    // the lock covers the sending too.
    const auto fim = qScopeGuard([this] {
        pFimGravacao();
        try {
            // An exception leaving a scope guard would end the program, so a failed release is
            // shown here and not passed on.
            pLiberaEmUso(fArquivoIni);
        } catch (const std::exception &e) {
            ShowException(e);
        }
        pnlDados->setEnabled(false);
    });
    // The figures stored are those of the items as they stand, at the time of saving.
    pRecalculaNota();
    SetMaskedText(edHora, QTime::currentTime().toString(QStringLiteral("HH:mm")));
    // A refused save returns false and a database error throws; either way the send is skipped.
    if (pSalvaNF() && !edNota->text().trimmed().isEmpty())
        pEnviaNFe();
}

void TfrmVenda::pFimGravacao()
{
    // May run more than once for the same save, as several guards call it: hiding a hidden panel
    // and resetting an empty pointer do nothing.
    pnlAvisoGravacao->hide();
    fBloqueio.reset();
}

// Saving.

std::vector<TColunaNFe> TfrmVenda::ColunasCabecalho() const
{
    // The entry starts with a two-character code and one separator: "01 Dinheiro" gives TIPAG "01"
    // and CONDPA "Dinheiro". The ICMS columns are not in this list; pSalvaNF adds them.
    const QString pagamento = cbFormaPgto->currentText();
    std::vector<TColunaNFe> c = {
        {QStringLiteral("CODIGO"), edCod->text()},
        {QStringLiteral("CGC1"), edCnpj->text()},
        {QStringLiteral("UF"), edUF->text()},
        {QStringLiteral("FIRMA"), edNome->text().left(45)},
        {QStringLiteral("DTEMI"), Data(edEmissao)},
        {QStringLiteral("DTENT"), Data(edSaida)},
        {QStringLiteral("TBAND"), edDBA->text()},
        {QStringLiteral("MODELO"), edMOD->text()},
        {QStringLiteral("HORAS"), MaskedText(edHora)},
        {QStringLiteral("FIL1"), edIND->text().trimmed()},
        {QStringLiteral("COD"), edCFOP_COD->text().trimmed()},
        {QStringLiteral("CGC3"), codTranspMostrada},
        {QStringLiteral("FIRMA3"), edDescTransp->text().left(45)},
        {QStringLiteral("PLACA"), PlacaDigitada()},
        {QStringLiteral("BA_IPI"), Valor(edBIPI)},
        {QStringLiteral("VR_IPI"), Valor(edVIPI)},
        {QStringLiteral("IS_ICM"), Valor(edVlrIsento)},
        {QStringLiteral("DESPESA"), Valor(edOutDesp)},
        {QStringLiteral("VR_FRE"), Valor(edVlrFrete)},
        {QStringLiteral("SEGURO"), Valor(edVlrSeguro)},
        {QStringLiteral("DESCONTO"), Valor(edDesconto)},
        {QStringLiteral("OUTRAS"), Valor(edOutras)},
        {QStringLiteral("TIPAG"), pagamento.left(2)},
        {QStringLiteral("CONDPA"), pagamento.mid(3, 18).trimmed()},
        {QStringLiteral("BRUTO"), Peso(edPesoBruto)},
        {QStringLiteral("LIQUIDO"), Peso(edPesoLiq)},
        {QStringLiteral("FRETE"), cbFrete->currentText().left(1)},
        {QStringLiteral("ESPETRA"), edEspecie->text()},
        {QStringLiteral("QUANTRA"), edQtde->text()},
        {QStringLiteral("MARCA"), edMarca->text()},
        {QStringLiteral("NUMERO"), edNumero->text()},
        {QStringLiteral("TPRODU"), Valor(edTotProd)},
        {QStringLiteral("VR_CONT"), Valor(edTotNota)},
    };
    // The IBS/CBS totals, null for a note without the group.
    for (const auto &[coluna, ed] : {std::pair{"BC_IBSCBS", edBIbsCbs}, std::pair{"VLR_IBSUF", edVIbsUF},
                                     std::pair{"VLR_IBSMUN", edVIbsMun}, std::pair{"VLR_IBS", edVIbs},
                                     std::pair{"VLR_CBS", edVCbs}})
        c.push_back({QLatin1String(coluna), ed->text().isEmpty() ? QVariant() : Valor(ed)});
    // The controls count from 0 and the columns from 1: edAdic[0] goes to ENTRE1 and edAdic[13] to
    // ENTRE14. CORPO1 to CORPO6 follow the same way.
    for (int i = 0; i < 14; ++i)
        c.push_back({QStringLiteral("ENTRE%1").arg(i + 1), edAdic[i]->text()});
    for (int i = 0; i < 6; ++i)
        c.push_back({QStringLiteral("CORPO%1").arg(i + 1), edCorpo[i]->text()});
    return c;
}

bool TfrmVenda::pSalvaNF()
{
    // Runs as this method returns, before pSalvaEEnvia goes on to the send, so the contingency
    // question finds input free.
    const auto fim = qScopeGuard([this] { pFimGravacao(); });
    if (!falhaIbsCbs.isEmpty()) {   // refused before it takes a number
        ShowMessage(falhaIbsCbs);
        return false;
    }
    const TSomasICMS mostrados{ValorDoCampo(edBIcms), ValorDoCampo(edVIcms), ValorDoCampo(edBST), ValorDoCampo(edVST)};
    // Worked out once from the figures shown and the sums of the items, so a new note and an
    // altered one store their ICMS by the same rule.
    const TSomasICMS icms = fICMSGravar(mostrados, fSomasItensICMS(cdsItens));
    std::vector<TColunaNFe> colunas = ColunasCabecalho();
    // LIQUOTA gets the same amount as VR_ICM, not a rate.
    colunas.insert(colunas.end(), {{QStringLiteral("BA_ICM"), QVariant::fromValue(icms.bIcms)},
                                   {QStringLiteral("VR_ICM"), QVariant::fromValue(icms.vIcms)},
                                   {QStringLiteral("LIQUOTA"), QVariant::fromValue(icms.vIcms)},
                                   {QStringLiteral("SUBBAS"), QVariant::fromValue(icms.bSt)},
                                   {QStringLiteral("SUBICM"), QVariant::fromValue(icms.vSt)}});

    QString numero = edNota->text().trimmed();
    QString erro;
    // An empty number means a new note, which reserves one and inserts the header. A number
    // already there means an update of that note, and the sequence is not touched.
    if (numero.isEmpty()) {
        // The header is inserted from inside the reservation, under the number being tried, so a
        // number is kept only together with its row. A refusal leaves its reason in erro.
        const TNumeracao n = fNumeraNovaNota(fArquivoIni, [&](int64_t seqNFe) {
            return ReservaNumeroNFe(
                fConexao, seqNFe,
                [&](const QString &nr, QString &e) { return fInsereCabecalhoNFe(fConexao, nr, colunas, e); }, erro);
        });
        if (n.resultado == TNumeracao::SemSequencia) {
            ShowMessage(QStringLiteral("ERRO AO CARREGAR SEQUENCIAS\rVERIFIQUE O PARAMETRO DAS SEQUENCIAS"));
            return false;
        }
        if (n.resultado == TNumeracao::Recusada) {
            ShowMessage(erro);
            return false;
        }
        numero = n.numero;
        // Put in the field at once: pSalvaEEnvia and the send read the number from there, and a
        // later save of this note then updates it.
        edNota->setText(numero);
    } else if (!fAtualizaCabecalhoNFe(fConexao, numero, colunas, erro)) {
        ShowMessage(erro);
        return false;
    }
    const TItensGravar nota{numero, edMOD->text(), fDataDigitada(MaskedText(edSaida))};
    // The items go in after the header, under its number. Errors returned are shown one by one and
    // do not change the result; an exception leaves the method.
    for (const QString &e : pGravaItensNFe(fConexao, nota, cdsItens))
        ShowMessage(e);
    return true;
}

// Sending.

void TfrmVenda::pEnviaNFe()
{
    // Without a service the note is stored and simply not sent.
    if (!servicoNFe)
        return;
    // The form of issue stays set on the service between calls, so it goes back to normal on every
    // way out. Otherwise one note in contingency would make the following ones offline too.
    const auto normal = qScopeGuard([this] { servicoNFe->FormaEmissao(pcnConversao::teNormal); });
    std::optional<QString> motivo;   // none: the authority out of reach
    try {
        motivo = servicoNFe->MotivoStatusServico();
    } catch (const std::exception &) {
        // A status request that fails (TLS, HTTP error) counts as the
        // authority out of reach: the contingency question follows, and a
        // note not sent stays stored to be sent later.
    }
    const bool foraDoAr = !motivo || !fServicoEmOperacao(*motivo);
    bool contingencia = false;
    // A No here does not cancel the send: the note still goes out below in the normal form.
    if (foraDoAr && MessageBox(QStringLiteral("SISTEMA FORA DO AR\rDESEJA ENVIAR NFE EM CONTIGENCIA?"), kAtencao,
                               mtWarning, {mbYes, mbNo}) == mrYes) {
        servicoNFe->FormaEmissao(pcnConversao::teOffLine);
        contingencia = true;
        ShowMessage(QStringLiteral("NOTA SERA EMITIDA EM MODO CONTIGENCIA\rTRANSMITIR NFCE DENTRO DE 24HS"));
    }
    // The service takes the number as an integer: "000042" is sent as 42.
    const bool gerada = servicoNFe->fEnviaNFe(StrToInt(edNota->text().trimmed()), contingencia, QString(), 0, QString());
    // The note moved on when the authority held another document under its number.
    if (const int numero = servicoNFe->NumeroEnviado(); numero > 0)
        edNota->setText(NumeroNotaNFe(numero));
    if (gerada)
        ShowMessage(MensagemNFeEnviada(servicoNFe->ProtocoloEnviado()));
}

// The sequence panel.

void TfrmVenda::P1Click()
{
    // Read from the file at each opening, because every new note moves the sequence on and another
    // running copy may have done so.
    const TSequenciaNFe s = fLeSequencia(fArquivoIni);
    edSeqNFe->setText(s.seqNFe);
    chValidEst->setChecked(s.validaEstoque);
    pnlSequencia->move(width() - pnlSequencia->width() - 20, pnlOpcao->geometry().bottom());
    pnlSequencia->raise();
    pnlSequencia->show();
    // Comes after show(), since a hidden field cannot take the focus.
    pnlSequenciaEnter();
}

void TfrmVenda::pnlSequenciaEnter()
{
    edSeqNFe->setFocus(Qt::OtherFocusReason);
}

void TfrmVenda::spAtuSeqNFeClick()
{
    // Hides the panel even when the write fails and throws.
    const auto esconde = qScopeGuard([this] { pnlSequencia->hide(); });
    // The sequence is handed over as typed, with no padding here: "41" is written as "41".
    pGravaSequencia(fArquivoIni, {edSeqNFe->text(), chValidEst->isChecked()});
}
