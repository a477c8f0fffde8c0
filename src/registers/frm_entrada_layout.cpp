// The goods receipt's controls, their places and their events.
#include "registers/frm_entrada.h"

#include "registers/goods_receipt_rules.h"

#include "fiscal/core/number_format.h"
#include "platform/ui/control_events.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/edits.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/regional_settings.h"
#include "platform/ui/window_helpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Builds the goods receipt window and connects its controls to their handlers. The header edits,
// item grid, computed totals and buttons sit in the window's layout, while the typed totals, the
// imported XML and the adjustment grid are hidden panels laid over it. The typed total edits are
// held both by name and by index in edTotaisNF, in the order of kTotaisNF, so that loading,
// checking and saving can loop over them. The events are connected to controls that must already
// exist, so LigarEventos has to run after MontarJanela.
QLineEdit *Edit(QWidget *pai, void (*comportamento)(QLineEdit *), int max = 0)
{
    auto *ed = new QLineEdit(pai);
    if (comportamento)
        comportamento(ed);
    if (max > 0)
        ed->setMaxLength(max);
    return ed;
}

// The label takes coluna and the control starts one column further on. Row 1, column 2 with span 2
// therefore fills columns 2 to 4, and the next free column is 5.
void Coloca(QGridLayout *g, int linha, int coluna, const QString &rotulo, QWidget *w, int span = 1)
{
    g->addWidget(new QLabel(rotulo, w->parentWidget()), linha, coluna);
    g->addWidget(w, linha, coluna + 1, 1, span);
}

} // namespace

void TfrmEntrada::MontarJanela()
{
    setObjectName(QStringLiteral("TfrmEntrada"));
    setWindowTitle(QStringLiteral("ENTRADA DE PRODUTOS"));
    resize(1000, 640);

    pnlDados = new QWidget(this);
    auto *g = new QGridLayout(pnlDados);
    edNumDoc = Edit(pnlDados, SetUpperCase, 10);
    edCodFor = Edit(pnlDados, SetDigitsOnly, 5);
    edNomeFor = Edit(pnlDados, SetUpperCase);
    edDataEmissao = new QLineEdit(pnlDados);
    // With nothing typed, the masked text still holds its two slashes, so an empty date is not an
    // empty string. Saving compares it with kDataVazia for that reason.
    SetEditMask(edDataEmissao, QStringLiteral("99/99/9999"));
    // A key holds the issuer's CNPJ, which may hold letters (twelve at most).
    edChaveNFe = Edit(pnlDados, [](QLineEdit *e) { SetDigitsAndLetters(e); }, 44);
    // 32 digits and 12 letters make up the 44 characters of the key; W stands in as a wide letter
    // so that a key with letters is not cut off.
    WideEnoughFor(edChaveNFe, QString(32, u'0') + QString(12, u'W'));
    edMod = Edit(pnlDados, SetDigitsOnly, 2);
    edSerie = Edit(pnlDados, SetDigitsOnly, 3);
    // Thirteen is the full width of a product code, which the register holds padded on the left
    // with spaces: code 1 is twelve spaces and the digit.
    edCodProd = Edit(pnlDados, SetDigitsOnly, 13);
    WideEnoughFor(edCodProd, QString(13, u'0'));
    edNomeProd = Edit(pnlDados, SetUpperCase, 200);
    edFornecedor = Edit(pnlDados, SetUpperCase);
    // Shows the supplier text of the product found; it is not for typing.
    edFornecedor->setEnabled(false);
    edQtde = Edit(pnlDados, SetDigitsAndComma);
    edVlrUnit = Edit(pnlDados, SetDigitsAndComma);
    edVlrTot = Edit(pnlDados, nullptr);
    // Read-only but still able to take the focus, which it needs: the Enter key pressed here is
    // what adds the line.
    edVlrTot->setReadOnly(true);
    Coloca(g, 0, 0, QStringLiteral("N. DOCUMENTO"), edNumDoc);
    Coloca(g, 0, 2, QStringLiteral("FORNECEDOR"), edCodFor);
    g->addWidget(edNomeFor, 0, 4, 1, 4);
    Coloca(g, 1, 0, QStringLiteral("DT. EMISSÃO"), edDataEmissao);
    Coloca(g, 1, 2, QStringLiteral("CHAVE NFE"), edChaveNFe, 2);
    Coloca(g, 1, 5, QStringLiteral("MOD."), edMod);
    g->addWidget(new QLabel(QStringLiteral("SERIE"), pnlDados), 1, 7);
    g->addWidget(edSerie, 1, 8);
    Coloca(g, 2, 0, QStringLiteral("PRODUTO"), edCodProd);
    g->addWidget(edNomeProd, 2, 2, 1, 3);
    g->addWidget(edFornecedor, 2, 5, 1, 4);
    Coloca(g, 3, 0, QStringLiteral("QUANT."), edQtde);
    Coloca(g, 3, 2, QStringLiteral("V. UNIT."), edVlrUnit);
    Coloca(g, 3, 4, QStringLiteral("V. TOTAL"), edVlrTot);

    dbgItens = new TDBGrid(this);
    // Bound to the dataset itself, so typed, imported and loaded lines appear without being copied
    // to the grid.
    dbgItens->SetDataSet(&cdsItens);
    dbgItens->AddColumn(QStringLiteral("CODPROD"), QStringLiteral("COD_PROD"), 110, true);
    dbgItens->AddColumn(QStringLiteral("DESC_PROD"), QStringLiteral("DESCRICAO PROD."), 300, true);
    dbgItens->AddColumn(QStringLiteral("CFOP"), QString(), 60);
    dbgItens->AddColumn(QStringLiteral("FORNECEDOR"), QString(), 200, true);
    dbgItens->AddColumn(QStringLiteral("QUANT"), QString(), 70, true, QStringLiteral("0.00"));
    dbgItens->AddColumn(QStringLiteral("V_UNIT"), QStringLiteral("V. UNIT"), 80, true, QStringLiteral("0.00"));
    dbgItens->AddColumn(QStringLiteral("V_TOTAL"), QStringLiteral("V. TOTAL"), 80, true, QStringLiteral("0.00"));

    MontarTotais();

    btNovo = NewButton(QStringLiteral("NOVA"), this);
    btImpXML = NewButton(QStringLiteral("IMPORTAR XML"), this);
    btInfTotaisNF = NewButton(QStringLiteral("INF. TOTAIS NF"), this);
    btGravar = NewButton(QStringLiteral("GRAVAR"), this);
    btExcluir = NewButton(QStringLiteral("EXCLUIR"), this);
    btConsultar = NewButton(QStringLiteral("CONSULTAR"), this);
    btLimpaCampos = NewButton(QStringLiteral("LIMPAR CAMPOS"), this);
    btClose = NewButton(QStringLiteral("FECHAR"), this);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btNovo, btImpXML, btInfTotaisNF, btGravar, btExcluir, btConsultar, btLimpaCampos, btClose})
        botoes->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlDados);
    // The only row with a stretch factor, so extra window height goes to the lines.
    layout->addWidget(dbgItens, 1);
    layout->addWidget(pnlTotais);
    layout->addLayout(botoes);

    // Made after the layout and not added to it: the code that opens a panel positions it and
    // raises it over the other controls.
    MontarPaineis();
    pCriaListas();
}

void TfrmEntrada::MontarTotais()
{
    pnlTotais = new QWidget(this);
    auto *g = new QGridLayout(pnlTotais);
    // Holds the addresses of the label members, so the loop below both creates each label and
    // stores it. btGravarClick reads the labels back as amounts, so their text, including the
    // starting "0,00", has to stay a readable number.
    const std::pair<const char *, QLabel **> rotulos[] = {
        {"TOTAL DA PRODUTOS", &lbVlrProd}, {"TOTAL DA COMPRA", &lbVlrTotal}, {"BASE ICMS", &lbBcIcms},
        {"V. ICMS", &lbVIcms},             {"BASE ICMS ST", &lbBcIcmsST},  {"V. ICMS ST", &lbVIcmsST},
        {"BASE IPI", &lbBIpi},             {"V. IPI", &lbVIpi},            {"VRL. FRETE", &lbVrlFrete},
        {"V. SEGURO", &lbVrlSeguro},       {"V. DESCONTO", &lbVrlDesconto}, {"V. OUTRAS", &lbVrlOutras},
        {"V. PIS", &lbVPis},               {"V. COF.", &lbVCofins},
    };
    int i = 0;
    for (const auto &[rotulo, label] : rotulos) {
        // Seven totals to a band, each band being a row of names above a row of values. Index 9,
        // V. SEGURO, has its name in row 2, column 2 and its value in row 3.
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), pnlTotais), (i / 7) * 2, i % 7);
        *label = new QLabel(QStringLiteral("0,00"), pnlTotais);
        (*label)->setStyleSheet(QStringLiteral("font-weight: bold;"));
        g->addWidget(*label, (i / 7) * 2 + 1, i % 7);
        ++i;
    }
}

void TfrmEntrada::MontarPaineis()
{
    // The typed totals, over the window at its left edge.
    pnlTotaisNF = new QGroupBox(QStringLiteral("TOTAIS NF"), this);
    // Without a filled background the controls underneath would show through the panel.
    pnlTotaisNF->setAutoFillBackground(true);
    auto *g = new QGridLayout(pnlTotaisNF);
    // Must follow the order of kTotaisNF, since position i gets that table's label and its place
    // in edTotaisNF. Two entries swapped here would store amounts under the wrong names.
    QLineEdit **edits[] = {&edTotProd, &edTotNF,   &edBcIcms, &edVIcms,    &edbcST,    &edVIcmsST, &edBIpi,
                           &edVIpi,    &edFrete,   &edSeguro, &edDesconto, &edVPis,    &edVCofins, &edVOutros};
    for (int i = 0; i < kQtdTotaisNF; ++i) {
        *edits[i] = Edit(pnlTotaisNF, SetDigitsAndComma);
        edTotaisNF[size_t(i)] = *edits[i];
        // Two totals to a row, each a label and an edit: index 13 goes to row 6, columns 2 and 3.
        g->addWidget(new QLabel(QString::fromUtf8(kTotaisNF[i].rotulo), pnlTotaisNF), i / 2, (i % 2) * 2);
        g->addWidget(*edits[i], i / 2, (i % 2) * 2 + 1);
    }
    btConfirmar = NewButton(QStringLiteral("CONFIRMAR"), pnlTotaisNF);
    btRecarregar = NewButton(QStringLiteral("RECARREGAR DADOS"), pnlTotaisNF);
    btFechar = NewButton(QStringLiteral("FECHAR"), pnlTotaisNF);
    // The fourteen edits fill rows 0 to 6, so the buttons start at row 7. A longer table would run
    // into them.
    g->addWidget(btConfirmar, 7, 0, 1, 2);
    g->addWidget(btRecarregar, 7, 2);
    g->addWidget(btFechar, 7, 3);
    // No layout sizes this panel, so it takes the size its contents ask for.
    pnlTotaisNF->adjustSize();
    pnlTotaisNF->hide();

    pnlImpXML = new QGroupBox(QStringLiteral("XML IMPORTADOS"), this);
    pnlImpXML->setAutoFillBackground(true);
    auto *v = new QVBoxLayout(pnlImpXML);
    trvwNFeEntrada = new QTreeWidget(pnlImpXML);
    trvwNFeEntrada->setHeaderHidden(true);
    btFecharNFeImp = NewButton(QStringLiteral("FECHAR JANELA"), pnlImpXML);
    v->addWidget(trvwNFeEntrada, 1);
    v->addWidget(btFecharNFeImp);
    pnlImpXML->hide();

    pnlAjustImpostos = new QWidget(this);
    pnlAjustImpostos->setAutoFillBackground(true);
    auto *a = new QVBoxLayout(pnlAjustImpostos);
    // Left without dataset or columns here; pCarregaAjust supplies both the first time the panel
    // opens.
    dbgAjuste = new TDBGrid(pnlAjustImpostos);
    btFecharAjust = NewButton(QStringLiteral("FECHAR "), pnlAjustImpostos);
    a->addWidget(dbgAjuste, 1);
    a->addWidget(btFecharAjust);
    pnlAjustImpostos->hide();
}

void TfrmEntrada::LigarEventos()
{
    // Exceptions must not pass through Qt's event loop, so each handler runs inside Guarded, which
    // reports the error. A handler can thus simply throw to stop its work.
    auto on = [this](QPushButton *b, void (TfrmEntrada::*handler)()) {
        connect(b, &QPushButton::clicked, this, Guarded([this, handler] { (this->*handler)(); }));
    };
    on(btNovo, &TfrmEntrada::btNovoClick);
    on(btImpXML, &TfrmEntrada::btImpXMLClick);
    on(btInfTotaisNF, &TfrmEntrada::btInfTotaisNFClick);
    on(btGravar, &TfrmEntrada::btGravarClick);
    on(btExcluir, &TfrmEntrada::btExcluirClick);
    on(btConsultar, &TfrmEntrada::btConsultarClick);
    on(btLimpaCampos, &TfrmEntrada::btLimpaCamposClick);
    on(btClose, &TfrmEntrada::btCloseClick);
    on(btConfirmar, &TfrmEntrada::btConfirmarClick);
    on(btRecarregar, &TfrmEntrada::btRecarregarClick);
    on(btFechar, &TfrmEntrada::btFecharClick);
    on(btFecharNFeImp, &TfrmEntrada::btFecharNFeImpClick);
    on(btFecharAjust, &TfrmEntrada::btFecharAjustClick);

    auto sair = [](QWidget *w, std::function<void()> f) { SetOnExit(w, Guarded(std::move(f))); };
    sair(edNumDoc, [this] { edNumDocExit(); });
    sair(edCodFor, [this] { edCodForExit(); });
    sair(edNomeFor, [this] { edNomeForExit(); });
    sair(edCodProd, [this] { edCodProdExit(); });
    sair(edNomeProd, [this] { edNomeProdExit(); });
    sair(edQtde, [this] { edQtdeExit(); });
    sair(edVlrUnit, [this] { edVlrUnitExit(); });
    // Leaving a typed total rewrites it with two decimals, so 2,5 becomes 2,50, while a blank one
    // stays blank. The edit and its label are captured by value because the handler outlives this
    // loop.
    for (int i = 0; i < kQtdTotaisNF; ++i)
        sair(edTotaisNF[size_t(i)], [ed = edTotaisNF[size_t(i)], rotulo = QString::fromUtf8(kTotaisNF[i].rotulo)] {
            if (!ed->text().trimmed().isEmpty())
                ed->setText(FormatFloat(QStringLiteral("0.00"), ReadNumber(ed->text(), rotulo)));
        });
    // Selecting is put off until the current event is finished, as the mouse click that brought
    // the focus would clear the selection again. Passing the edit as context drops the call if the
    // edit is destroyed first.
    for (QLineEdit *ed : {edNumDoc, edCodFor, edNomeFor, edCodProd, edNomeProd, edDataEmissao, edChaveNFe})
        OnEnter(ed, [ed] { QTimer::singleShot(0, ed, [ed] { ed->selectAll(); }); });
    OnKeyDown(edCodFor, [this](QKeyEvent *e) { return edCodForKeyDown(e); });
    OnKeyDown(edNomeFor, [this](QKeyEvent *e) { return edNomeForKeyDown(e); });
    OnKeyDown(edCodProd, [this](QKeyEvent *e) { return edCodProdKeyDown(e); });
    OnKeyDown(edNomeProd, [this](QKeyEvent *e) { return edNomeProdKeyDown(e); });
    OnKeyDown(edVlrTot, [this](QKeyEvent *e) {
        bool tomada = true;   // a number that cannot be read is shown, the key taken
        Guarded([&] { tomada = edVlrTotKeyDown(e); })();
        return tomada;
    });
    // Enter goes straight to the confirm button. Esc on the first edit is taken and does nothing,
    // because moving back from there would leave the panel; on the last edit it is passed on and
    // goes back as usual.
    auto paraConfirmar = [this](QKeyEvent *e) {
        if (!IsEnterKey(e))
            return e->key() == Qt::Key_Escape && QApplication::focusWidget() == edTotProd;
        btConfirmar->setFocus(Qt::OtherFocusReason);
        return true;
    };
    OnKeyDown(edTotProd, paraConfirmar);
    OnKeyDown(edVOutros, paraConfirmar);
    OnDblClick(dbgItens, [this] { dbgItensDblClick(); });
    // The application object outlives the window and still reports focus changes while the
    // controls are being destroyed. The connection is kept in a member so that it can be cut
    // before then.
    focoTotais_ = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget *, QWidget *agora) { TotaisPainelFoco(agora); });
    // While a lookup list is open, Enter has to choose its row instead of moving to the next
    // field.
    EnterMovesFocus(this, {.leaveEnter = [this] { return dbListaFor->Visivel() || dbListaProduto->Visivel(); },
                           .escMovesBack = true});
}

void TfrmEntrada::keyPressEvent(QKeyEvent *event)
{
    // Esc goes back a field; it closes nothing.
    if (event->key() == Qt::Key_Escape)
        return;
    // QDialog answers Esc by rejecting the dialog, so that key must return before reaching this
    // call.
    QDialog::keyPressEvent(event);
}
