// The sale counter's controls on the host window: the button bar, the sale's
// panels and the receipt view as designed, and its in-memory tables.
#include "app/counter/caixa.h"

#include "platform/ui/grid/db_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// The design size of every field of the counter's in-memory tables.
struct FieldSpec {
    const char *name;
    TFieldType type;
    int size;
    // Stored data unless an entry says otherwise, so plain entries can leave it out.
    TFieldKind kind = fkData;
};

// Amounts are kept as text, and counter_math reads them back with the regional separators. The
// size of QUANT has to fit four decimals, as btConfirmaProdClick writes them: 99999,9999 takes all
// 10 characters. TOTAL is calculated, so it is filled by cdsItensCalcFields and not by the code
// that adds a row.
constexpr FieldSpec kItens[] = {
    {"COD", ftString, 13},       {"QUANT", ftString, 10},     {"VALOR", ftString, 20},
    {"DESCRICAO", ftString, 150}, {"TOTAL", ftString, 20, fkCalculated},
    {"CODBARRAS", ftString, 13}, {"UN", ftString, 6},         {"ALIQ_ICMS", ftString, 20},
};

// VALOR is text here too; SomaPagamentos reads it as a number in each row.
constexpr FieldSpec kFormaPgto[] = {
    {"DESCRICAO", ftString, 100}, {"VALOR", ftString, 20}, {"COD", ftString, 3}};

// N is deduced from the array, so a field added to a table's list needs no count changed
// elsewhere.
template <size_t N>
void CreateTable(TClientDataSet &cds, const FieldSpec (&fields)[N])
{
    // Clearing first keeps definitions already present from mixing with the listed ones. The
    // definitions must be complete before CreateDataSet, which builds the table from them.
    cds.FieldDefs().Clear();
    for (const FieldSpec &f : fields)
        cds.FieldDefs().Add(QString::fromLatin1(f.name), f.type, f.size, f.kind);
    cds.CreateDataSet();
}

// Like the other helpers below, it hands ownership to the parent widget. The pointer returned is
// only for access, and it dangles once the parent is deleted.
QFrame *Panel(QWidget *parent, const char *name, QRect geometry)
{
    auto *p = new QFrame(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setFrameShape(QFrame::StyledPanel);
    p->setGeometry(geometry);
    return p;
}

QLabel *Label(QWidget *parent, const char *name, const QString &caption, QPoint at)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(at);
    // Fits the label to its caption in the current font. Whoever changes the font afterwards has
    // to call adjustSize again, or the larger text is cut off.
    l->adjustSize();
    return l;
}

QLineEdit *Edit(QWidget *parent, const char *name, QRect geometry)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(geometry);
    return e;
}

QPushButton *Button(QWidget *parent, const char *name, const QString &caption, QRect geometry)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    // Keeps Enter in a field of a dialog from pressing the button.
    b->setAutoDefault(false);
    // A click leaves the focus in the field being edited, so the cashier can go on typing where
    // they were.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

TDBGrid *Grid(QWidget *parent, const char *name, QRect geometry)
{
    auto *g = new TDBGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(geometry);
    return g;
}

void SetFontSize(QWidget *w, int points, bool bold = false)
{
    // Works on a copy of the widget's own font, so the family and other attributes stay and only
    // size and weight change.
    QFont f = w->font();
    f.setPointSize(points);
    f.setBold(bold);
    w->setFont(f);
}

} // namespace

void TCaixa::CriarBotoes()
{
    pnlOpcao = Panel(&fJanela, "pnlOpcao", QRect(0, 0, fJanela.width(), 60));
    struct ButtonSpec {
        // A pointer to member lets the one loop below store every button in its own field of
        // TCaixa.
        QPushButton *TCaixa::*member;
        const char *name;
        const char *caption;
        bool enabled;
    };
    // The order here is the order on the bar, left to right. Saving, clearing and sending start
    // disabled; the other four can be used at once.
    static const ButtonSpec buttons[] = {
        {&TCaixa::btGerar, "btGerar", "GERAR NFCE (F2)", true},
        {&TCaixa::btGravaNFCE, "btGravaNFCE", "GRAVAR NFCE (F3)", false},
        {&TCaixa::btLimpaNFCE, "btLimpaNFCE", "LIMPAR LANC. (F4)", false},
        {&TCaixa::btEnviaBFCE, "btEnviaBFCE", "ENVIAR NFCE (F5)", false},
        {&TCaixa::btMenu, "btMenu", "MENU (F6)", true},
        {&TCaixa::btConsultarNFCE, "btConsultarNFCE", "CONSULTAR (F7)", true},
        {&TCaixa::btClose, "btClose", "FECHAR (F10)", true},
    };
    int left = 8;
    for (const ButtonSpec &b : buttons) {
        QPushButton *button = Button(pnlOpcao, b.name, QString::fromUtf8(b.caption), QRect(left, 8, 170, 44));
        SetFontSize(button, 10, true);
        button->setEnabled(b.enabled);
        this->*b.member = button;
        // A width of 170 plus a gap of 6. The seventh button starts at 8 + 6 x 176 = 1064 and ends
        // at 1234, so the window has to be at least that wide to show them all.
        left += 176;
    }
}

void TCaixa::CriarDadosVenda()
{
    // Starts at 60, where the button bar ends, and its width of 630 is the left edge of
    // pnlCupomVisual. The three geometries have to change together.
    pnlDadosVenda = Panel(&fJanela, "pnlDadosVenda", QRect(0, 60, 630, 612));
    // Disabling the panel disables everything on it. Enabling it later does not wake controls that
    // were disabled on their own, such as edUnProd.
    pnlDadosVenda->setEnabled(false);
    lbCodCliente = Label(pnlDadosVenda, "lbCodCliente", QStringLiteral("COD. CLIENTE"), {10, 6});
    edCodCliente = Edit(pnlDadosVenda, "edCodCliente", {10, 24, 100, 26});
    lbNomeCliente = Label(pnlDadosVenda, "lbNomeCliente", QStringLiteral("CLIENTE"), {118, 6});
    edNomeCliente = Edit(pnlDadosVenda, "edNomeCliente", {118, 24, 300, 26});
    // Shares its area with pnlProduto, which starts at 60 in the same panel, so it is hidden until
    // there is a list to show.
    dbListaCliente = Grid(pnlDadosVenda, "dbListaCliente", {118, 52, 580, 220});
    dbListaCliente->AddColumn(QStringLiteral("CODIGO"), QString(), 70);
    dbListaCliente->AddColumn(QStringLiteral("CGC"), QStringLiteral("CPF"), 102);
    dbListaCliente->AddColumn(QStringLiteral("COMERC"), QStringLiteral("CLIENTE"), 380);
    dbListaCliente->hide();

    pnlProduto = Panel(pnlDadosVenda, "pnlProduto", QRect(10, 60, 610, 545));
    lbCodProd = Label(pnlProduto, "lbCodProd", QStringLiteral("COD. PRODUTO"), {8, 6});
    edCodProd = Edit(pnlProduto, "edCodProd", {8, 24, 100, 26});
    lbDescProd = Label(pnlProduto, "lbDescProd", QStringLiteral("DESCRIÇÃO"), {116, 6});
    edDescProd = Edit(pnlProduto, "edDescProd", {116, 24, 300, 26});
    lbCodBarra = Label(pnlProduto, "lbCodBarra", QStringLiteral("COD. BARRA"), {8, 56});
    edCodBarraProd = Edit(pnlProduto, "edCodBarraProd", {8, 74, 130, 26});
    // Read-only but enabled: the text can still be selected and copied, only not typed over.
    edCodBarraProd->setReadOnly(true);
    lbUn = Label(pnlProduto, "lbUn", QStringLiteral("UN"), {146, 56});
    edUnProd = Edit(pnlProduto, "edUnProd", {146, 74, 36, 26});
    // Closed to the cashier only; code still sets its text, as fConverteBarras does when it turns
    // BR into KG.
    edUnProd->setEnabled(false);
    lbIcms = Label(pnlProduto, "lbIcms", QStringLiteral("ICMS"), {200, 56});
    edIcms = Edit(pnlProduto, "edIcms", {200, 74, 50, 26});
    // The rate starts hidden, and btConfirmaProdClick asks for it only when edIcms is not hidden.
    // While it is, an empty rate is accepted and stored as zero, so showing the field is what
    // makes it mandatory.
    lbIcms->hide();
    edIcms->hide();
    lbQuant = Label(pnlProduto, "lbQuant", QStringLiteral("QUANT."), {258, 56});
    edQuantProd = Edit(pnlProduto, "edQuantProd", {258, 74, 64, 26});
    lbPrVenda = Label(pnlProduto, "lbPrVenda", QStringLiteral("PR. VENDA"), {330, 56});
    edPrVendaProd = Edit(pnlProduto, "edPrVendaProd", {330, 74, 90, 26});
    btConfirmaProd = Button(pnlProduto, "btConfirmaProd", QStringLiteral("CONF. PRODUTO"), {8, 108, 160, 30});
    btCancProd = Button(pnlProduto, "btCancProd", QStringLiteral("CANC. PRODUTO"), {176, 108, 160, 30});
    dbProdVendidos = Grid(pnlProduto, "dbProdVendidos", {8, 146, 594, 390});
    // Covers the second row of fields and part of the sold items when shown. Being created after
    // them it is stacked above them, so it should stay the last control made on this panel.
    dbListaProduto = Grid(pnlProduto, "dbListaProduto", {116, 52, 580, 220});
    dbListaProduto->AddColumn(QStringLiteral("CODIG"), QString(), 70);
    dbListaProduto->AddColumn(QStringLiteral("BARRAC"), QStringLiteral("COD. BARRA"), 100);
    dbListaProduto->AddColumn(QStringLiteral("DESCR"), QStringLiteral("DESCRIÇÃO"), 380);
    dbListaProduto->hide();
}

void TCaixa::CriarCupomVisual()
{
    // Takes the width left beside the sale's data: a window 1366 wide gives 736. The width is read
    // once, so the window needs its size before the constructor runs.
    pnlCupomVisual = Panel(&fJanela, "pnlCupomVisual", QRect(630, 60, fJanela.width() - 630, 612));
    pnlCupomVisual->setEnabled(false);
    const int w = pnlCupomVisual->width();

    pnlTotais = Panel(pnlCupomVisual, "pnlTotais", QRect(0, 0, w, 190));
    // A label used as a title strip, 24 high; the rows of this panel start at 30 to stay clear of
    // it.
    pnlEncerramento = new QLabel(QStringLiteral("ENCERRAMENTO VENDA (F8)"), pnlTotais);
    pnlEncerramento->setObjectName(QStringLiteral("pnlEncerramento"));
    pnlEncerramento->setAlignment(Qt::AlignCenter);
    pnlEncerramento->setGeometry(0, 0, w, 24);
    SetFontSize(pnlEncerramento, 10, true);
    struct Row {
        QLabel *TCaixa::*label;
        QLineEdit *TCaixa::*edit;
        const char *labelName, *editName, *caption;
    };
    // Builds label and edit pairs one under the other and stores each in its member. The variable
    // top is the lambda's own copy, so every call starts from the value passed to it. The 6 extra
    // pixels bring the caption level with the text of the taller edit.
    auto rows = [this](QFrame *panel, std::initializer_list<Row> list, int top, int step) {
        for (const Row &r : list) {
            this->*r.label = Label(panel, r.labelName, QString::fromUtf8(r.caption), {10, top + 6});
            this->*r.edit = Edit(panel, r.editName, {200, top, 180, 30});
            // Label() measured the caption in the default font, so it is measured again once the
            // larger font is set.
            SetFontSize(this->*r.label, 11, true);
            (this->*r.label)->adjustSize();
            SetFontSize(this->*r.edit, 12, true);
            (this->*r.edit)->setAlignment(Qt::AlignRight);
            top += step;
        }
    };
    // The four rows start at 30, 68, 106 and 144. The last ends at 174, inside the panel's 190; a
    // fifth would need a taller panel and the ones below moved down.
    rows(pnlTotais,
         {{&TCaixa::lbSubTotal, &TCaixa::edVlrTotalVenda, "lbSubTotal", "edVlrTotalVenda", "SUB-TOTAL"},
          {&TCaixa::lbDescValor, &TCaixa::edDesValor, "lbDescValor", "edDesValor", "DESCONTO (R$)"},
          {&TCaixa::lbDesPerc, &TCaixa::edDescPerc, "lbDesPerc", "edDescPerc", "DESCONTO (%)"},
          {&TCaixa::lbTotalRec, &TCaixa::edTotalRec, "lbTotalRec", "edTotalRec", "TOTAL A RECEBER"}},
         30, 38);
    // Both amounts are written by the program, for instance in pCalculaSubTotal. The two discount
    // fields between them stay open to typing.
    edVlrTotalVenda->setEnabled(false);
    edTotalRec->setEnabled(false);

    // The panels are stacked by hand: this one begins at 190 and ends at 405, where pnlTroco
    // begins. Changing one height means shifting all that follow.
    pnlFormaOgto = Panel(pnlCupomVisual, "pnlFormaOgto", QRect(0, 190, w, 215));
    lbFormaPgto = Label(pnlFormaOgto, "lbFormaPgto", QStringLiteral("FORMA DE PAGAMENTO"), {10, 4});
    cbFormaPgto = new QComboBox(pnlFormaOgto);
    cbFormaPgto->setObjectName(QStringLiteral("cbFormaPgto"));
    cbFormaPgto->setGeometry(10, 22, 300, 28);
    rows(pnlFormaOgto,
         {{&TCaixa::lbValorFormaPgto, &TCaixa::edVlrPgto, "lbValorFormaPgto", "edVlrPgto", "VALOR"}},
         56, 38);
    dbFormaPgto = Grid(pnlFormaOgto, "dbFormaPgto", {10, 110, w - 20, 100});
    dbFormaPgto->AddColumn(QStringLiteral("DESCRICAO"), QString(), 200);
    dbFormaPgto->AddColumn(QStringLiteral("VALOR"), QString(), 64);

    pnlTroco = Panel(pnlCupomVisual, "pnlTroco", QRect(0, 405, w, 100));
    // Rows at 10 and 50, so the second ends at 80 of the panel's 100.
    rows(pnlTroco,
         {{&TCaixa::lbVlrRecebido, &TCaixa::edVlrRecebido, "lbVlrRecebido", "edVlrRecebido", "VALOR RECEBIDO"},
          {&TCaixa::lbVlrTroco, &TCaixa::edTroco, "lbVlrTroco", "edTroco", "TROCO"}},
         10, 40);
    edVlrRecebido->setEnabled(false);
    edTroco->setEnabled(false);

    // Below the stacked panels at their tallest; shown on screens taller than the design.
    pnlImage = Panel(pnlCupomVisual, "pnlImage", QRect(0, 650, w, 112));
    imgLogo = new QLabel(pnlImage);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(10, 6, 100, 100);
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->setFrameShape(QFrame::Box);
    imgLogo->setText(QStringLiteral("vn"));
    SetFontSize(imgLogo, 28, true);
    lbImagem1 = Label(pnlImage, "lbImagem1", QStringLiteral("vnFiscor"), {120, 8});
    SetFontSize(lbImagem1, 14, true);
    lbImagem1->adjustSize();
    lbImagem2 = Label(pnlImage, "lbImagem2", QStringLiteral("NFC-e e NF-e"), {120, 38});
    lbImagem3 = Label(pnlImage, "lbImagem3", QStringLiteral("Vendas no balcão"), {120, 60});
    lbImagem4 = Label(pnlImage, "lbImagem4", QStringLiteral("Suporte: consulte o seu revendedor"), {120, 82});
}

void TCaixa::CriarTabelas()
{
    // Both tables are created before they are attached, so the grids are given data sets that
    // already have their fields.
    CreateTable(cdsItens, kItens);
    CreateTable(cdsFormaPgto, kFormaPgto);

    dbProdVendidos->SetDataSet(&cdsItens);
    // The widths add up to 558, which fits the grid's 594 without horizontal scrolling.
    dbProdVendidos->AddColumn(QStringLiteral("COD"), QStringLiteral("COD. PROD"), 81, true);
    dbProdVendidos->AddColumn(QStringLiteral("QUANT"), QString(), 70);
    dbProdVendidos->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO"), 199, true);
    dbProdVendidos->AddColumn(QStringLiteral("VALOR"), QStringLiteral("VLR. UNIT."), 104, true);
    dbProdVendidos->AddColumn(QStringLiteral("TOTAL"), QString(), 104);
    dbFormaPgto->SetDataSet(&cdsFormaPgto);
}


// ---- Construction -------------------------------------------------------------

TCaixa::TCaixa(QWidget &janela, TZQuery &qryConsultaFB)
    : cdsItens(QStringLiteral("cdsItens")), cdsFormaPgto(QStringLiteral("cdsFormaPgto")), fJanela(janela),
      qryConsultaFB(qryConsultaFB)
{
    // The tables come after the panels because CriarTabelas uses dbProdVendidos and dbFormaPgto,
    // which the two calls before it create.
    CriarBotoes();
    CriarDadosVenda();
    CriarCupomVisual();
    CriarTabelas();

    tVerificaGravar = new QTimer(this);
    // Ticks once a second when running, but is not started here, unlike the timer below.
    tVerificaGravar->setInterval(1000);
    tVerificaContigencia = new QTimer(this);
    // 600000 ms is ten minutes, and the first tick comes only after that time has passed.
    tVerificaContigencia->setInterval(600000);
    tVerificaContigencia->start();

    // Last on purpose: by now every control, table and timer of the counter exists.
    pLigaBalcao();
}

TCaixa::~TCaixa()
{
    // The focus leaves the counter as when the window is left, running no
    // exit handler; then the controls go, before what their handlers use.
    QWidget *focado = QApplication::focusWidget();
    // All controls of the counter hang under these three panels. isAncestorOf is false for the
    // panel itself, hence the separate comparison in the loop.
    const QWidget *paineis[] = {pnlOpcao, pnlDadosVenda, pnlCupomVisual};
    for (const QWidget *p : paineis)
        if (focado && (focado == p || p->isAncestorOf(focado)))
            fJanela.setFocus(Qt::ActiveWindowFocusReason);
    // The window owns the panels but may outlive the counter, so they are deleted here; Qt takes a
    // deleted child off its parent's list, so nothing is freed twice. The data sets are members
    // and are destroyed after this body, so the grids go first and never point to a table that is
    // gone.
    delete pnlCupomVisual;
    delete pnlDadosVenda;
    delete pnlOpcao;
}
