// Item entry of the NF-e entry window: the product lookup with its match
// grid and search panel, the stock, CFOP and modality panels, the field
// checks, registering and deleting an item, and the recomputation.
#include "issuing/nfe_entry/frm_venda.h"
#include "issuing/nfe_entry/frm_venda_fields.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/ini_file.h"
#include "fiscal/core/number_format.h"
#include "issuing/builder/nfe_operation_checks.h"
#include "issuing/nfe_entry/cfop_rules.h"
#include "issuing/nfe_entry/item_rules.h"
#include "issuing/nfe_entry/nfe_items.h"
#include "issuing/nfe_entry/nfe_save_lock.h"
#include "issuing/tools/tool_window.h"
#include "platform/db/z_query.h"
#include "platform/ui/control_events.h"
#include "platform/ui/edits.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/regional_settings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <optional>

namespace {


// The ITENS columns item entry reads.
struct TProduto {
    // The text columns come first and the numeric ones after, and LeProduto fills the struct by
    // position. A field moved or inserted here has to move there too, because two neighbours of
    // the same type swapped by mistake still compile.
    QString CODIG, DESCR, UNITA, CST, CFOP, CSTS;
    Currency VENDA, ICMG, icm_st, subiv, ipi, ESTOQUE, COEFI, PREDBC, PREDBCST;
};

// Matches CODIG exactly, so the code passed in must already be in the register's own form:
// pSelecionaProduto hands over one read from ITENS and edVUnitProdExit aligns the typed one first.
// No row gives nullopt, which callers must test before using a field.
std::optional<TProduto> LeProduto(TZConnection &conexao, const QString &codigo)
{
    TZQuery q(&conexao);
    q.SQL.Add(QStringLiteral("select CODIG, DESCR, UNITA, CST, VENDA, ICMG, icm_st, subiv, ipi, CFOP, ESTOQUE, "
                             "CSTS, COEFI, PREDBC, PREDBCST from ITENS where CODIG = :COD"));
    q.ParamByName("COD").SetAsString(codigo);
    q.Open();
    if (q.Eof())
        return std::nullopt;
    const auto t = [&q](const char *c) { return q.FieldByName(QLatin1String(c)).AsString(); };
    const auto n = [&q](const char *c) { return q.FieldByName(QLatin1String(c)).AsCurrency(); };
    // The values follow the order in which TProduto declares its fields, not the order of the
    // select list, where CFOP and CSTS stand among the numbers. Columns are fetched by name, so
    // the select itself can be reordered freely.
    return TProduto{t("CODIG"), t("DESCR"),  t("UNITA"), t("CST"),   t("CFOP"),    t("CSTS"),
                    n("VENDA"), n("ICMG"),   n("icm_st"), n("subiv"), n("ipi"),   n("ESTOQUE"), n("COEFI"),
                    n("PREDBC"), n("PREDBCST")};
}

QString Texto(Currency valor, const char *formato)
{
    return FormatCurr(QLatin1String(formato), valor, RegionalSettings());
}

// A percentage with its places as the register holds them, at least two ("33,3333", "10,00").
QString TextoPercentual(Currency p) { return Texto(p, "0.00##"); }

}  // namespace

// Text that cannot be read as a number, a blank field included, gives a default Currency instead
// of an error. A caller that must tell a blank from a typed zero has to look at the text itself.
Currency ValorDoCampo(const QLineEdit *ed)
{
    return TryReadCurrency(ed->text()).value_or(Currency());
}

namespace {

// Runs its handlers when the mouse enters and leaves a control.
class MouseFilter : public QObject {
public:
    // The filter becomes a child of the control it watches, so Qt deletes it along with that
    // control and the caller can create it with a bare new.
    MouseFilter(QWidget *w, std::function<void()> entra, std::function<void()> sai)
        : QObject(w), entra_(std::move(entra)), sai_(std::move(sai))
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Enter)
            entra_();
        else if (e->type() == QEvent::Leave)
            sai_();
        // False lets the event go on to the control, whose own enter and leave handling still
        // happens.
        return false;
    }

private:
    std::function<void()> entra_, sai_;
};

// Climbs the parent chain starting at the control itself, so the panel counts as being inside
// itself. A null control gives false.
bool DentroDe(const QWidget *w, const QWidget *painel)
{
    for (; w; w = w->parentWidget())
        if (w == painel)
            return true;
    return false;
}

}  // namespace

void TfrmVenda::LigarEventosItens()
{
    // Enter runs the lookup and F2 opens the search panel; true marks the key as handled, while
    // false leaves other keys to the field.
    OnKeyDown(edCodProd, [this](QKeyEvent *e) {
        if (IsEnterKey(e)) {
            Guarded([this] { pExitProd(); })();
            return true;
        }
        if (e->key() == Qt::Key_F2) {
            edCodProdKeyDown(Qt::Key_F2);
            return true;
        }
        return false;
    });
    OnDblClick(dbListaProduto, Guarded([this] { dbListaProdutoDblClick(); }));
    OnKeyDown(dbListaProduto, [this](QKeyEvent *e) {
        if (IsEnterKey(e)) {
            Guarded([this] { dbListaProdutoDblClick(); })();
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            edCodProd->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    });
    // Hiding on exit is what closes the match grid on every way out: Escape and the choice of a
    // row both just move the focus to edCodProd.
    SetOnExit(dbListaProduto, [this] { dbListaProduto->hide(); });
    // Leaving the search panel for a control outside it hides it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *agora) {
        // Qt reports a null new control when the application itself loses the focus, and the panel
        // then stays open, so switching to another window and back does not lose the search.
        if (pnlListaProduto->isVisible() && agora && !DentroDe(agora, pnlListaProduto))
            pnlListaProduto->hide();
    });
    SetOnExit(edLocCodProd, Guarded([this] { edLocCodProdExit(); }));
    SetOnExit(edLocDescProd, Guarded([this] { edLocDescProdExit(); }));

    // Both leaving the field and pressing Enter end in edEstAtualExit. Whichever comes first hides
    // the stock panel, and the handler ignores a call that finds it hidden, so the CFOP panel is
    // not opened twice.
    SetOnExit(edEstAtual, [this] { edEstAtualExit(); });
    OnKeyDown(edEstAtual, [this](QKeyEvent *e) {
        if (!IsEnterKey(e))
            return false;
        edEstAtualExit();
        return true;
    });
    SetOnExit(edCfopProd, Guarded([this] { edCfopProdExit(); }));
    SetOnExit(cbListaCFOPProd, Guarded([this] { cbListaCFOPProdExit(); }));
    OnKeyDown(cbListaCFOPProd, [this](QKeyEvent *e) {
        if (!IsEnterKey(e))
            return false;
        Guarded([this] { cbListaCFOPProdExit(); })();
        return true;
    });
    OnDblClick(cbListaCFOPProd, Guarded([this] { cbListaCFOPProdExit(); }));
    connect(cbSubstTrib, &QComboBox::currentIndexChanged, this, [this] { cbSubstTribChange(); });
    // The hint about the codes follows the mouse over the field. It is raised as well as shown so
    // that sibling controls do not cover it, and leaving the field by keyboard hides it even if
    // the mouse is still there.
    new MouseFilter(edCstSimpNac, [this] { pnlAvisoCstSimplesNac->show(); pnlAvisoCstSimplesNac->raise(); },
                    [this] { pnlAvisoCstSimplesNac->hide(); });
    SetOnExit(edCstSimpNac, [this] { pnlAvisoCstSimplesNac->hide(); });
    connect(btConfCFOP, &QPushButton::clicked, this, [this] { btConfCFOPClick(); });
    connect(btSairCFOP, &QPushButton::clicked, this, [this] { btSairCFOPClick(); });
    connect(btConfirmaMod, &QPushButton::clicked, this, [this] { btConfirmaModClick(); });
    connect(btCancMod, &QPushButton::clicked, this, [this] { btCancModClick(); });

    SetOnExit(edQtdeProd, Guarded([this] { edQtdeProdExit(); }));
    SetOnExit(edVUnitProd, Guarded([this] { edVUnitProdExit(); }));
    SetOnExit(edIcmProd, Guarded([this] { edIcmProdExit(); }));
    SetOnExit(edIpiProd, Guarded([this] { edIpiProdExit(); }));
    SetOnExit(edAliqST, Guarded([this] { edAliqSTExit(); }));
    SetOnExit(edStProd, Guarded([this] { edStProdExit(); }));

    auto *excluir = new QAction(QStringLiteral("EXCLUIR"), dbListaItens);
    dbListaItens->setContextMenuPolicy(Qt::ActionsContextMenu);
    dbListaItens->addAction(excluir);
    connect(excluir, &QAction::triggered, this, Guarded([this] { EXCLUIR1Click(); }));

    // These six amounts feed the note's totals in two ways: on leaving the field, and on a text
    // change while the field has no focus, that is, when code sets it. Typing does not trigger the
    // second, since reformatting at each keystroke would disturb the text being entered, and
    // neither does anything set while carregNF is on.
    for (QLineEdit *ed : {edVlrIsento, edOutDesp, edVlrFrete, edVlrSeguro, edDesconto, edOutras}) {
        // A discount left above the goods is refused where it is typed.
        SetOnExit(ed, Guarded([this, ed] {
            // The recomputation has to come before the discount check, because fDescontoAceito
            // compares the discount with edTotProd, which pRecalculaNota has just rewritten.
            pValorTotaisExit(ed);
            if (ed == edDesconto)
                fDescontoAceito();
        }));
        connect(ed, &QLineEdit::textChanged, this, [this, ed] {
            if (!ed->hasFocus() && !carregNF)
                Guarded([this, ed] { pValorTotaisExit(ed); })();
        });
    }
}

// The product lookup.

void TfrmVenda::pExitProd()
{
    const QString digitado = edCodProd->text().trimmed();
    // A blank code means there are no more items to enter: the entry fields are cleared and the
    // focus goes on to the totals. The panel is enabled first because a control in a disabled
    // panel cannot take the focus.
    if (digitado.isEmpty()) {
        pLimpaProdutos();
        pnlTotais->setEnabled(true);
        edPesoBruto->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The field shows the aligned code, but the search gets the text as typed:
    // pCarregaListaProdutos aligns it for the code comparison and needs the plain text to look
    // inside descriptions.
    edCodProd->setText(fCodigoAlinhado(digitado));
    pCarregaListaProdutos(QStringLiteral("BUSCA"), digitado);
    if (cdsListaProduto.IsEmpty()) {
        pLimpaProdutos();
        edCodProd->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Several matches are left to the user, and the choice continues in dbListaProdutoDblClick. A
    // single match skips the grid and goes straight to pSelecionaProduto.
    if (cdsListaProduto.RecordCount() > 1) {
        const QPoint p = pnlProdutos->mapTo(this, QPoint(0, pnlProdutos->height()));
        dbListaProduto->setGeometry(p.x(), p.y(), pnlProdutos->width(), 150);
        QCoreApplication::processEvents();
        dbListaProduto->raise();
        dbListaProduto->show();
        dbListaProduto->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The code comes from the row found, not from the field, because the match may have been on
    // the description.
    pSelecionaProduto(cdsListaProduto.FieldByName("CODIG").AsString());
}

// Starts the entry of one product. If the note already has it, the fields are filled from the item
// as stored there, otherwise from the register. The entry then goes through the stock panel, the
// CFOP panel and the modality panel before reaching the remaining fields.
void TfrmVenda::pSelecionaProduto(const QString &codigo)
{
    edCodProd->setText(codigo);
    // Locate also leaves cdsItens on the row it finds, and the reads through campo below depend on
    // that position. Nothing may move the dataset in between.
    const bool listado = cdsItens.Active() && cdsItens.Locate(QStringLiteral("CODPROD"), codigo, loCaseInsensitive);
    if (listado) {
        if (MessageBox(QStringLiteral("DESEJA ALTERAR PRODUTO"), kAtencao, mtWarning, {mbYes, mbNo}) != mrYes) {
            pLimpaProdutos();
            edCodProd->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // Remembered for edStProdExit, which uses it to choose between editing the stored item and
    // appending a new one.
    alterarProd = listado;
    // The register is read for a listed item too, but there it only supplies the stock figure, so
    // a product since removed from the register can still be altered. A new item without a
    // register row cannot be entered.
    const std::optional<TProduto> p = LeProduto(fConexao, codigo);
    if (!listado && !p) {
        pLimpaProdutos();
        edCodProd->setFocus(Qt::OtherFocusReason);
        return;
    }
    const auto campo = [this](const char *c) -> TField & { return cdsItens.FieldByName(QLatin1String(c)); };
    if (listado) {
        edDescProd->setText(campo("DESCRICAO").AsString());
        edUnProd->setText(campo("UN").AsString());
        edCstProd->setText(campo("CST").AsString());
        // To the places they were typed and stored with: registered unchanged, nothing changes.
        edQtdeProd->setText(Texto(campo("QTDE_VEND").AsCurrency(), "0.0000"));
        edVUnitProd->setText(Texto(campo("VUNIT").AsCurrency(), "0.0000"));
        edIcmProd->setText(Texto(campo("ICMS").AsCurrency(), "0.00"));
        edAliqST->setText(Texto(campo("ALIQ_ST").AsCurrency(), "0.00"));
        mvaProd = campo("mvaProd").AsCurrency();
        redBCProd = campo("pRedBC").AsCurrency();
        redBCSTProd = campo("pRedBCST").AsCurrency();
        edIpiProd->setText(Texto(campo("IPI").AsCurrency(), "0.00"));
        edCfopProd->setText(campo("CFOP").AsString());
        SetTextFromStart(edCfopDescProd, campo("CFOP_DESC").AsString());
        calcIPI = campo("CALC_IPI").AsString();
        cbIPI->setCurrentText(calcIPI == u"S" ? QStringLiteral("S") : QStringLiteral("N"));
        modIcms = campo("MODICMS").AsString();
        cbModIcms->setCurrentIndex(fLinhaModalidade(modIcms, 3));
        modIcmsST = campo("MODICMS_ST").AsString();
        cbModST->setCurrentIndex(fLinhaModalidade(modIcmsST, 5));
        cbSubstTrib->setCurrentText(campo("CALC_ST").AsString() == u"S" ? QStringLiteral("S") : QStringLiteral("N"));
        // An item stored without an IPI code leaves the combo as it was instead of looking up a
        // blank code.
        if (!campo("CST_IPI").AsString().trimmed().isEmpty())
            cbIpiProd->setCurrentIndex(fLinhaCstIpi(campo("CST_IPI").AsString()));
        cbOrigem->setCurrentIndex(campo("ORIGEM").AsInteger());
    } else {
        edDescProd->setText(p->DESCR);
        edCodProd->setText(p->CODIG);
        edUnProd->setText(p->UNITA);
        edCstProd->setText(p->CST);
        edVUnitProd->setText(Texto(p->VENDA, "0.000"));
        edIcmProd->setText(Texto(p->ICMG, "0.00"));
        edAliqST->setText(Texto(p->icm_st, "0.00"));
        edIpiProd->setText(Texto(p->ipi, "0.00"));
        mvaProd = p->subiv;
        redBCProd = p->PREDBC;
        redBCSTProd = p->PREDBCST;
        edCfopProd->setText(p->CFOP);
        cbIPI->setCurrentText(QStringLiteral("N"));
        int origem = 0;
        // The configured origin is used as a row number only if it reads as an integer and lies
        // within the list; otherwise row 0 is taken. With \"2\" row 2 is selected, while \"x\",
        // \"-1\" or a number equal to the row count gives row 0. The conversion is evaluated
        // before origem is read.
        cbOrigem->setCurrentIndex(TryStrToInt(fEmitProdOrigem.trimmed(), origem) && origem >= 0 &&
                                          origem < cbOrigem->count() ? origem : 0);
    }
    // The product can be missing here only for an item already in the note, and its stock then
    // shows as zero.
    edEstAtual->setText(Texto(p ? p->ESTOQUE : Currency(), "0.000"));
    edRedBCProd->setText(TextoPercentual(redBCProd));
    edRedBCSTProd->setText(TextoPercentual(redBCSTProd));
    const bool simples = fEmitCRT == u"1";
    edCstSimpNac->setVisible(simples);
    lbCstSimpNac->setVisible(simples);
    // Reading p in the second case is sound because a product that is neither listed nor
    // registered has already returned above.
    if (simples)
        edCstSimpNac->setText(listado ? campo("CST_SIMPLES").AsString() : p->CSTS);
    else
        edCstSimpNac->clear();

    // The stock panel opens just below the product panel. Its focus goes to edEstAtual because
    // leaving that field is what leads on to the CFOP panel.
    const QPoint pos = pnlProdutos->mapTo(this, QPoint(0, pnlProdutos->height()));
    pnlEstoque->move(pos);
    pnlEstoque->adjustSize();
    pnlEstoque->raise();
    pnlEstoque->show();
    pnlEstoqueEnter();
    edEstAtual->setFocus(Qt::OtherFocusReason);
}

void TfrmVenda::dbListaProdutoDblClick()
{
    if (!cdsListaProduto.Active() || cdsListaProduto.IsEmpty())
        return;
    const QString codigo = cdsListaProduto.FieldByName("CODIG").AsString();
    if (codigo.trimmed().isEmpty())
        return;
    edCodProd->setFocus(Qt::OtherFocusReason);   // the grid hides as it is left
    pSelecionaProduto(codigo);
}

// The product search panel.

void TfrmVenda::edCodProdKeyDown(int key)
{
    if (key != Qt::Key_F2)
        return;
    const QPoint p = edCodProd->mapTo(this, QPoint(0, edCodProd->height()));
    // The panel spans the whole window width, starting right below the code field.
    pnlListaProduto->setGeometry(0, p.y(), width(), 600);
    pnlListaProduto->raise();
    pnlListaProduto->show();
    pnlListaProduto->setFocus(Qt::OtherFocusReason);
    pnlListaProdutoEnter();
}

// Fills the one in-memory list that both product grids show. The filter picks the condition: CODIG
// for an exact code, DESCR for text anywhere in the description, BUSCA for either of the two; any
// other value, such as an empty one, loads the whole register.
void TfrmVenda::pCarregaListaProdutos(const QString &filtro, const QString &valor)
{
    // The dataset is created on the first call and only emptied on later ones, so the field
    // definitions are not added twice.
    if (!cdsListaProduto.Active()) {
        for (const char *c : {"CODIG", "DESCR", "UNITA"})
            cdsListaProduto.FieldDefs().Add(QLatin1String(c), ftString, 200);
        cdsListaProduto.CreateDataSet();
    }
    cdsListaProduto.EmptyDataSet();
    TZQuery q(&fConexao);
    q.SQL.Add(QStringLiteral("select CODIG, DESCR, UNITA from ITENS"));
    if (filtro == u"CODIG")
        q.SQL.Add(QStringLiteral(" where CODIG = :C"));
    else if (filtro == u"DESCR")
        q.SQL.Add(QStringLiteral(" where position(:V in coalesce(DESCR, '')) > 0"));
    else if (filtro == u"BUSCA")
        q.SQL.Add(QStringLiteral(" where CODIG = :C or position(:V in coalesce(DESCR, '')) > 0"));
    q.SQL.Add(QStringLiteral(" order by DESCR"));
    // The two parameter conditions mirror the where branches above, since a parameter may be set
    // only if the chosen SQL names it. A new filter needs both places changed.
    if (filtro == u"CODIG" || filtro == u"BUSCA")
        q.ParamByName("C").SetAsString(fCodigoAlinhado(valor));
    if (filtro == u"DESCR" || filtro == u"BUSCA")
        q.ParamByName("V").SetAsString(valor.trimmed());
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        cdsListaProduto.Append();
        for (const char *c : {"CODIG", "DESCR", "UNITA"})
            cdsListaProduto.FieldByName(QLatin1String(c)).SetAsString(q.FieldByName(QLatin1String(c)).AsString());
        cdsListaProduto.Post();
    }
    // Back to the first row, which pExitProd relies on when it reads the single match.
    cdsListaProduto.First();
    dbListaProduto->Refresh();
    dbgListaProduto->Refresh();
}

void TfrmVenda::pnlListaProdutoEnter()
{
    pCarregaListaProdutos(QString(), QString());
    dbgListaProduto->setFocus(Qt::OtherFocusReason);
}

// A filter left for a control outside the panel searches nothing: the panel
// hides, and a search would take the focus back to its grid.
void TfrmVenda::edLocCodProdExit()
{
    if (edLocCodProd->text().trimmed().isEmpty() || ExitLeaves(pnlListaProduto))
        return;
    pCarregaListaProdutos(QStringLiteral("CODIG"), edLocCodProd->text());
    // With no match the whole register is loaded again instead of showing an empty grid, and the
    // focus is left where the user was taking it. With a match the focus moves into the grid.
    if (cdsListaProduto.IsEmpty())
        pCarregaListaProdutos(QString(), QString());
    else
        dbgListaProduto->setFocus(Qt::OtherFocusReason);
}

void TfrmVenda::edLocDescProdExit()
{
    if (edLocDescProd->text().trimmed().isEmpty() || ExitLeaves(pnlListaProduto))
        return;
    pCarregaListaProdutos(QStringLiteral("DESCR"), edLocDescProd->text().trimmed());
    if (cdsListaProduto.IsEmpty())
        pCarregaListaProdutos(QString(), QString());
    else
        dbgListaProduto->setFocus(Qt::OtherFocusReason);
}

// The stock, CFOP and modality panels.

void TfrmVenda::pnlEstoqueEnter()
{
    // The data panel stays disabled through the stock, CFOP and modality panels, so the item
    // fields cannot be changed behind them. btConfCFOPClick and btSairCFOPClick enable it again.
    pnlDados->setEnabled(false);
}

void TfrmVenda::edEstAtualExit()
{
    if (!pnlEstoque->isVisible())
        return;
    pnlEstoque->hide();
    pAbrePainelCFOP();
}

// Takes the same place below the product panel that the stock panel has just left.
void TfrmVenda::pAbrePainelCFOP()
{
    const QPoint pos = pnlProdutos->mapTo(this, QPoint(0, pnlProdutos->height()));
    pnlCfopProd->move(pos);
    pnlCfopProd->raise();
    pnlCfopProd->show();
    pnlCfopProdEnter();
    edCfopProd->setFocus(Qt::OtherFocusReason);
}

void TfrmVenda::pnlCfopProdEnter()
{
    pnlDados->setEnabled(false);
    // From here calcIPI holds the row number of the combo as text, no longer the \"S\" or \"N\"
    // that pSelecionaProduto may have loaded. btSairCFOPClick reads it that way, taking \"0\" as S
    // and anything else as N.
    calcIPI = QString::number(cbIPI->currentIndex());
}

void TfrmVenda::edCfopProdExit()
{
    // While the modality panel is open the CFOP panel is disabled, and a focus change caused by
    // that must not check the code again and reopen the modalities.
    if (!pnlCfopProd->isVisible() || !pnlCfopProd->isEnabled())
        return;
    // The first digit expected of the code depends on the state typed for the other party and on
    // the company's own state.
    const QChar esperado = fDigitoCFOPEsperado(edUF->text(), ufEmpresa);
    QString natureza, tr, ip;
    // The lookup passed to fChecaCFOP does two jobs: it tells whether the code is registered, and
    // it leaves the description and the two tax flags in the locals above, which the code after
    // the switch puts into the fields. They stay empty if no row is found.
    const TChecagemCFOP r = fChecaCFOP(edCfopProd->text(), esperado, [&](const QString &codigo) {
        TZQuery q(&fConexao);
        q.SQL.Add(QStringLiteral("select NATU, TR, IP from COD_FIS where CODNO = :COD"));
        q.ParamByName("COD").SetAsString(codigo);
        q.Open();
        if (q.Eof())
            return false;
        natureza = q.FieldByName("NATU").AsString().trimmed();
        tr = q.FieldByName("TR").AsString();
        ip = q.FieldByName("IP").AsString();
        return true;
    });
    // Three of the outcomes end inside the switch. A refused code goes on together with an
    // accepted one, because its description and flags are shown too, and it is turned back only
    // after that.
    switch (r.acao) {
    case TAcaoCFOP::MostraLista: {
        TZQuery q(&fConexao);
        q.SQL.Add(QStringLiteral("select CODNO, NATU from COD_FIS order by CODNO"));
        q.Open();
        cbListaCFOPProd->clear();
        for (q.First(); !q.Eof(); q.Next()) {
            const QString codigo = q.FieldByName("CODNO").AsString();
            // Each code is tested alone, as a list of one: an empty result means it does not fit
            // the expected digit and stays out of the choices.
            if (!fListaCodigosCFOP({codigo}, esperado).isEmpty())
                cbListaCFOPProd->addItem(codigo.trimmed() + QStringLiteral(" - ") +
                                         q.FieldByName("NATU").AsString().trimmed());
        }
        const QPoint p = edCfopProd->mapTo(this, QPoint(0, edCfopProd->height()));
        cbListaCFOPProd->setGeometry(p.x(), p.y(), 360, 200);
        cbListaCFOPProd->raise();
        cbListaCFOPProd->show();
        cbListaCFOPProd->setCurrentRow(0);
        cbListaCFOPProd->setFocus(Qt::OtherFocusReason);
        return;
    }
    case TAcaoCFOP::Invalido:
        RecusaCampo(edCfopProd, r.mensagem);
        return;
    case TAcaoCFOP::NaoCadastrada:
        edCfopProd->clear();
        edCfopDescProd->clear();
        ShowMessage(r.mensagem);
        edCfopProd->setFocus(Qt::OtherFocusReason);
        return;
    case TAcaoCFOP::Recusada:
    case TAcaoCFOP::Aceita:
        break;
    }
    SetTextFromStart(edCfopDescProd, natureza);
    // Anything but a trimmed S, a blank flag included, counts as N.
    const QString st = tr.trimmed() == u"S" ? QStringLiteral("S") : QStringLiteral("N");
    cbSubstTrib->setCurrentText(st);
    // Set directly as well, because the combo signals only a change of row: if it already stood on
    // this value, cbSubstTribChange would not run and the field would keep its old text.
    edStProd->setText(st);
    cbIPI->setCurrentText(ip.trimmed() == u"S" ? QStringLiteral("S") : QStringLiteral("N"));
    if (r.acao == TAcaoCFOP::Recusada) {
        RecusaCampo(edCfopProd, r.mensagem);
        return;
    }
    pMostraModalidades();
}

void TfrmVenda::cbListaCFOPProdExit()
{
    // Reached by leaving the list, by Enter and by double click. Once the list is hidden the
    // choice has been taken and a further call does nothing.
    if (!cbListaCFOPProd->isVisible())
        return;
    // Rows are built as code, \" - \" and description, so the first four characters are the code:
    // \"5102 - VENDA\" gives \"5102\".
    if (QListWidgetItem *linha = cbListaCFOPProd->currentItem())
        edCfopProd->setText(linha->text().left(4));
    edCfopProd->setFocus(Qt::OtherFocusReason);
    cbListaCFOPProd->hide();
    // The chosen code is checked at once, so the user goes on to the modalities without having to
    // leave the field again.
    if (!edCfopProd->text().trimmed().isEmpty())
        edCfopProdExit();
}

void TfrmVenda::cbSubstTribChange()
{
    if (carregNF)
        return;
    // The field copies the combo only while the CFOP panel is open. A change from elsewhere, such
    // as pLimpaProdutos removing the selection, empties it, and the CFOP check fills it again.
    if (pnlCfopProd->isVisible())
        edStProd->setText(cbSubstTrib->currentText());
    else
        edStProd->clear();
}

void TfrmVenda::pMostraModalidades()
{
    pnlModDet->move(pnlCfopProd->pos() + QPoint(0, 30));
    // Both combos go to their first row before pnlModDetEnter runs, so the values it saves for
    // btCancModClick are those of the first rows.
    cbModIcms->setCurrentIndex(0);
    cbModST->setCurrentIndex(0);
    pnlModDet->raise();
    pnlModDet->show();
    pnlModDetEnter();
    cbModIcms->setFocus(Qt::OtherFocusReason);
}

void TfrmVenda::pnlModDetEnter()
{
    pnlCfopProd->setEnabled(false);
    modIcms = cbModIcms->currentText().left(1);
    modIcmsST = cbModST->currentText().left(1);
}

void TfrmVenda::btConfirmaModClick()
{
    // The CFOP panel must be enabled before the focus moves, because edCfopDescProd is inside it
    // and a disabled control refuses the focus.
    pnlCfopProd->setEnabled(true);
    edCfopDescProd->setFocus(Qt::OtherFocusReason);
    pnlModDet->hide();
}

// Puts back the modalities saved when the panel opened and returns to the CFOP code. Leaving that
// field again repeats the check and, if the code is accepted, opens this panel once more.
void TfrmVenda::btCancModClick()
{
    cbModIcms->setCurrentIndex(fLinhaModalidade(modIcms, 3));
    cbModST->setCurrentIndex(fLinhaModalidade(modIcmsST, 5));
    pnlCfopProd->setEnabled(true);
    pnlModDet->hide();
    edCfopProd->setFocus(Qt::OtherFocusReason);
}

void TfrmVenda::btConfCFOPClick()
{
    // Enabled before the focus call, since edUnProd cannot take the focus in a disabled panel. The
    // CFOP panel is hidden after the focus has been sent on, so Qt does not have to pick a new
    // place for it.
    pnlDados->setEnabled(true);
    edUnProd->setFocus(Qt::OtherFocusReason);
    pnlCfopProd->hide();
}

void TfrmVenda::btSairCFOPClick()
{
    cbIPI->setCurrentText(calcIPI == u"0" ? QStringLiteral("S") : QStringLiteral("N"));
    pnlDados->setEnabled(true);
    edCodProd->setFocus(Qt::OtherFocusReason);
    pnlCfopProd->hide();
    pLimpaProdutos();
}

// The field checks (only while a product is under entry).

void TfrmVenda::edQtdeProdExit()
{
    // A blank code means no product is under entry, as after pLimpaProdutos, so passing through
    // the empty fields raises no complaint. The other field checks start the same way.
    if (edCodProd->text().trimmed().isEmpty())
        return;
    // The setting is read from the ini file at each check, so a change there applies to the next
    // quantity without reopening the window.
    const bool validaEstoque = fLeSequencia(fArquivoIni).validaEstoque;
    const TChecagemItem r = fChecaQuantidade(edQtdeProd->text(), ValorDoCampo(edEstAtual), validaEstoque,
                                                RegionalSettings());
    // There are three outcomes: an accepted quantity is rewritten in its formatted form, a refusal
    // flagged limpaItem drops the whole item under entry, and any other refusal keeps the user in
    // this field.
    if (r.aceita) {
        edQtdeProd->setText(r.texto);
    } else if (r.limpaItem) {
        ShowMessage(r.mensagem);
        edCodProd->setFocus(Qt::OtherFocusReason);
        pLimpaProdutos();
    } else {
        RecusaCampo(edQtdeProd, r.mensagem);
    }
}

void TfrmVenda::edVUnitProdExit()
{
    if (edCodProd->text().trimmed().isEmpty())
        return;
    const TFormatSettings fs = RegionalSettings();
    const TChecagemItem r = fChecaVUnit(edVUnitProd->text(), fs);
    if (!r.aceita) {
        RecusaCampo(edVUnitProd, r.mensagem);
        return;
    }
    // Items in bars can be converted to kilos. Declining, or a conversion that gives no result,
    // falls through to the plain formatting at the end.
    if (edUnProd->text().trimmed() == u"BR" &&
        MessageBox(QStringLiteral("DESEJA CONVERTER BARRAS EM QUILOS?"), kAtencao, mtConfirmation, {mbYes, mbNo}) ==
            mrYes) {
        // The coefficient is not kept from the selection, so it is read again from the register; a
        // product no longer found passes a default value to fConverteBarras.
        const std::optional<TProduto> p = LeProduto(fConexao, fCodigoAlinhado(edCodProd->text()));
        const auto c = fConverteBarras(ValorDoCampo(edVUnitProd), ValorDoCampo(edQtdeProd), p ? p->COEFI : Currency());
        if (c) {
            // With the unit now KG, leaving the price again does not ask a second time or convert
            // values that are already converted.
            edUnProd->setText(QStringLiteral("KG"));
            edVUnitProd->setText(fTexto4(c->preco, fs));
            edQtdeProd->setText(fTexto4(c->quantidade, fs));
            return;
        }
    }
    edVUnitProd->setText(r.texto);
}

void TfrmVenda::edIcmProdExit()
{
    if (edCodProd->text().trimmed().isEmpty())
        return;
    // The CST is passed along with the rate, so whether a rate is accepted depends on both, and
    // changing the CST afterwards does not by itself repeat this check.
    const TChecagemItem r = fChecaIcms(edIcmProd->text(), edCstProd->text(), RegionalSettings());
    if (r.aceita)
        edIcmProd->setText(r.texto);
    else
        RecusaCampo(edIcmProd, r.mensagem);
}

void TfrmVenda::edIpiProdExit()
{
    if (edCodProd->text().trimmed().isEmpty())
        return;
    const TChecagemItem r = fChecaIpi(edIpiProd->text(), RegionalSettings());
    if (r.aceita)
        edIpiProd->setText(r.texto);
    else
        RecusaCampo(edIpiProd, r.mensagem);
}

void TfrmVenda::edAliqSTExit()
{
    if (edCodProd->text().trimmed().isEmpty())
        return;
    const TChecagemItem r = fChecaAliqST(edAliqST->text(), edStProd->text(), edCstProd->text(), RegionalSettings());
    if (r.aceita)
        edAliqST->setText(r.texto);
    else
        RecusaCampo(edAliqST, r.mensagem);
}

// Registering, deleting, clearing, recomputing.

void TfrmVenda::edStProdExit()
{
    // This is the last step of an entry: leaving the field checks the item, asks for confirmation
    // and stores it. Nothing is written before the confirmation, so a refusal or a No leaves the
    // fields as typed.
    if (edCodProd->text().trimmed().isEmpty() || !cdsItens.Active())
        return;
    const QString recusa = fChecaRegistro(ValorDoCampo(edAliqST), ValorDoCampo(edIcmProd));
    if (!recusa.isEmpty()) {
        ShowMessage(recusa);
        edIcmProd->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (const QString falta = FaltaReducaoDaBase(fEmitCRT, edCstProd->text(), redBCProd, edCodProd->text(),
                                                 edDescProd->text());
        !falta.isEmpty()) {
        ShowMessage(falta);
        edCstProd->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (MessageBox(QStringLiteral("DESEJA REGISTRAR PRODUTO"), kAtencao, mtWarning, {mbYes, mbNo}) != mrYes)
        return;
    const int origem = StrToInt(cbOrigem->currentText().left(1));   // raises before anything changes
    // The item is located again because the dataset may have moved since the product was selected.
    // If it is no longer there, the entry is appended as a new item.
    if (alterarProd && cdsItens.Locate(QStringLiteral("CODPROD"), edCodProd->text(), loCaseInsensitive)) {
        cdsItens.Edit();
    } else {
        cdsItens.Append();
        cdsItens.FieldByName("CODPROD").SetAsString(edCodProd->text());
        cdsItens.FieldByName("DESCRICAO").SetAsString(edDescProd->text());
        cdsItens.FieldByName("UN").SetAsString(edUnProd->text());
        // seq holds the last number given, so it is raised before use: with three items in the
        // note the next gets 4. An altered item keeps the number it has.
        cdsItens.FieldByName("SEQ").SetAsInteger(++seq);
    }
    const auto campo = [this](const char *c) -> TField & { return cdsItens.FieldByName(QLatin1String(c)); };
    campo("CST").SetAsString(edCstProd->text());
    campo("QTDE_VEND").SetAsCurrency(ValorDoCampo(edQtdeProd));
    campo("VUNIT").SetAsCurrency(ValorDoCampo(edVUnitProd));
    campo("ICMS").SetAsCurrency(ValorDoCampo(edIcmProd));
    campo("IPI").SetAsCurrency(ValorDoCampo(edIpiProd));
    campo("ALIQ_ST").SetAsCurrency(ValorDoCampo(edAliqST));
    campo("CALC_ST").SetAsString(edStProd->text().trimmed());
    campo("CFOP").SetAsString(edCfopProd->text().trimmed());
    campo("CFOP_DESC").SetAsString(edCfopDescProd->text().trimmed());
    // The list text begins with the two-character code, so only that part is stored; the origin
    // and the modalities are cut in the same way to their first character.
    campo("CST_IPI").SetAsString(cbIpiProd->currentText().left(2));
    campo("CALC_IPI").SetAsString(cbIPI->currentText().trimmed());
    campo("CST_SIMPLES").SetAsString(edCstSimpNac->text().trimmed());
    campo("ORIGEM").SetAsInteger(origem);
    campo("MODICMS").SetAsString(cbModIcms->currentText().left(1));
    campo("MODICMS_ST").SetAsString(cbModST->currentText().left(1));
    // These three come from the values loaded when the product was selected, not from text fields,
    // so no formatting can round them.
    campo("mvaProd").SetAsCurrency(mvaProd);
    campo("pRedBC").SetAsCurrency(redBCProd);
    campo("pRedBCST").SetAsCurrency(redBCSTProd);
    cdsItens.Post();
    // The row must be posted first for the totals to include it. The fields are cleared last,
    // since the row is filled from them.
    pRecalculaNota();
    edCodProd->setFocus(Qt::OtherFocusReason);
    pLimpaProdutos();
}

void TfrmVenda::EXCLUIR1Click()
{
    if (!cdsItens.Active() || cdsItens.IsEmpty())
        return;
    if (MessageBox(QStringLiteral("CONFIRMA EXCLUSÃO DO ITEM SELECIONADO"), kAtencao, mtConfirmation,
                   {mbYes, mbNo}) != mrYes)
        return;
    cdsItens.Delete();
    // The remaining items are numbered again from 1 so that no gap is left: deleting the second of
    // three leaves 1 and 2. Carrying n into seq makes the next new item 3, or 1 if the note is now
    // empty.
    int n = 0;
    for (cdsItens.First(); !cdsItens.Eof(); cdsItens.Next()) {
        cdsItens.Edit();
        cdsItens.FieldByName("SEQ").SetAsInteger(++n);
        cdsItens.Post();
    }
    seq = n;
    pRecalculaNota();   // nothing shown or stored keeps the deleted item's figures
}

void TfrmVenda::pLimpaProdutos()
{
    // Clearing edCodProd along with the rest is what switches the field checks off until the next
    // product. mvaProd and alterarProd are left alone because pSelecionaProduto sets both before
    // they are used again.
    for (QLineEdit *ed : {edCodProd, edDescProd, edUnProd, edCstProd, edQtdeProd, edVUnitProd, edIcmProd, edIpiProd,
                          edAliqST, edStProd, edCfopProd, edCfopDescProd, edCstSimpNac, edRedBCProd, edRedBCSTProd})
        ed->clear();
    redBCProd = redBCSTProd = Currency();
    // Row -1 means nothing selected. For the origin this matters at registering: its text is then
    // empty and the conversion to a number raises an error.
    for (QComboBox *cb : {cbSubstTrib, cbIpiProd, cbOrigem})
        cb->setCurrentIndex(-1);
    cbIPI->setCurrentText(QStringLiteral("S"));
    cbModIcms->setCurrentIndex(0);
    cbModST->setCurrentIndex(0);
}

void TfrmVenda::pRecalculaNota()
{
    if (!cdsItens.Active())   // cleared: the totals stay empty until the next note
        return;
    // A blank amount counts as zero in the calculation while the field itself stays blank.
    const auto texto = [](const QLineEdit *ed) {
        return ed->text().trimmed().isEmpty() ? QStringLiteral("0") : ed->text();
    };
    // The texts are matched by position, so their order must follow the declaration of
    // NfeValueTexts.
    const NfeEntry::NfeValueTexts valores{texto(edVlrIsento), texto(edOutDesp), texto(edVlrFrete),
                                          texto(edVlrSeguro), texto(edDesconto), texto(edOutras)};
    const NfeEntry::NfeTotalTexts t =
        RecalculaItensNFe(cdsItens, valores, PesosDoCadastro(fConexao, CodigosDosItens(cdsItens)), RegionalSettings(),
                          fEmitCRT);
    // The pointers refer to members of t, which lives until the end of the method, so the results
    // are not copied.
    const std::pair<QLineEdit *, const QString *> campos[] = {
        {edBIcms, &t.edBIcms},     {edVIcms, &t.edVIcms},         {edBIPI, &t.edBIPI},
        {edVIPI, &t.edVIPI},       {edBST, &t.edBST},             {edVST, &t.edVST},
        {edTotProd, &t.edTotProd}, {edPesoBruto, &t.edPesoBruto}, {edPesoLiq, &t.edPesoLiq},
        {edTotNota, &t.edTotNota},
    };
    // A gross or net weight typed by the user is kept; without its flag, the weight computed from
    // the register replaces it at each recomputation.
    for (const auto &[ed, texto] : campos)
        if (!(ed == edPesoBruto && pesoBrutoDigitado) && !(ed == edPesoLiq && pesoLiqDigitado))
            ed->setText(*texto);
    pRecalculaIbsCbs();
    dbListaItens->Refresh();
}

void TfrmVenda::pValorTotaisExit(QLineEdit *ed)
{
    // Formatting comes first because pRecalculaNota reads the amount from the field's text.
    FormataValor(ed);
    pRecalculaNota();
}

bool TfrmVenda::fDescontoAceito()
{
    // Compares the texts on screen, so edTotProd must be up to date when this is called.
    if (!NfeEntry::fDescontoExcedeProdutos(edDesconto->text(), edTotProd->text(), RegionalSettings()))
        return true;
    ShowMessage(NfeEntry::kDescontoAcimaDosProdutos);
    // Back into the totals straight to the discount, not to the weights first.
    if (!pnlTotais->isAncestorOf(QApplication::focusWidget()))
        dadosAdicMov = true;
    edDesconto->setFocus(Qt::OtherFocusReason);
    // The refused value stays visible but selected, so that typing replaces it.
    edDesconto->selectAll();
    return false;
}
