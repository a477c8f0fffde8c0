// The NF-e entry window's item row, its floating panels (stock, CFOP,
// modalities, the CSOSN notice, the product search) and the save's panels
// (sequence, wait notice).
#include "issuing/nfe_entry/frm_venda.h"

#include "issuing/nfe_entry/item_rules.h"
#include "platform/ui/edits.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/window_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QAbstractItemView>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The parent owns the field, so the pointer handed back is never deleted by hand. The field is not
// placed anywhere yet: the caller still has to add it to a layout.
QLineEdit *NovoCampo(QWidget *pai, const char *nome, bool somenteLeitura = false)
{
    auto *ed = new QLineEdit(pai);
    ed->setObjectName(QLatin1String(nome));
    ed->setReadOnly(somenteLeitura);
    return ed;
}

QComboBox *NovaLista(QWidget *pai, const char *nome, const QStringList &linhas)
{
    auto *cb = new QComboBox(pai);
    cb->setObjectName(QLatin1String(nome));
    cb->addItems(linhas);
    return cb;
}

// A floating panel: framed, titled, hidden until used.
QFrame *NovoPainel(QWidget *pai, const char *nome, const QString &titulo, QGridLayout *&g)
{
    auto *p = new QFrame(pai);
    p->setObjectName(QLatin1String(nome));
    p->setFrameShape(QFrame::Box);
    // The panel lies over other widgets of the window; without a filled background they would show
    // through between its fields.
    p->setAutoFillBackground(true);
    // The new layout goes back to the caller through g. The title takes row 0 across all four
    // columns, even when it is empty, so callers place their rows from 1 on.
    g = new QGridLayout(p);
    auto *t = new QLabel(titulo, p);
    t->setAlignment(Qt::AlignCenter);
    g->addWidget(t, 0, 0, 1, 4);
    // An explicit hide also keeps the panel hidden when the window itself is shown later.
    p->hide();
    return p;
}

// The caption goes in column 0 and the widget spans columns 1 to 3. The label is created without a
// parent and gets the panel as its parent when the layout takes it.
void Rotulado(QGridLayout *g, int linha, const QString &rotulo, QWidget *w)
{
    g->addWidget(new QLabel(rotulo), linha, 0);
    g->addWidget(w, linha, 1, 1, 3);
}

// Both product grids are built here over the same dataset, so they share its rows and its current
// record. A search that refills the dataset changes what either grid shows.
TDBGrid *GradeProdutos(QWidget *pai, const char *nome, TClientDataSet &produtos)
{
    auto *g = new TDBGrid(pai);
    g->setObjectName(QLatin1String(nome));
    g->SetDataSet(&produtos);
    g->AddColumn(QStringLiteral("CODIG"), QString(), 110, true);
    g->AddColumn(QStringLiteral("DESCR"), QStringLiteral("DESCRIÇÃO"), 420, true);
    g->AddColumn(QStringLiteral("UNITA"), QStringLiteral("UN."), 50, true);
    return g;
}

}  // namespace

// Creates the row and, from here, the floating panels as well. Only the row is returned for the
// caller to place; the panels and dbListaProduto are children of the window, so they can lie over
// it outside the row's bounds.
QWidget *TfrmVenda::MontarItens()
{
    pnlProdutos = new QWidget(this);
    pnlProdutos->setObjectName(QStringLiteral("pnlProdutos"));
    auto *g = new QGridLayout(pnlProdutos);
    g->setContentsMargins(0, 0, 0, 0);
    // Each entry ties the address of a member to its object name and caption, so the loop can fill
    // the member and place the field in one pass. The order of the entries is the column order
    // and, being the creation order, also Qt's default focus order.
    const std::pair<QLineEdit **, std::pair<const char *, const char *>> campos[] = {
        {&edCodProd, {"edCodProd", "COD. PROD."}},     {&edDescProd, {"edDescProd", "DESCRIÇÃO PROD."}},
        {&edUnProd, {"edUnProd", "UN"}},               {&edCstProd, {"edCstProd", "CST"}},
        {&edQtdeProd, {"edQtdeProd", "QTDE."}},        {&edVUnitProd, {"edVUnitProd", "V. UNITARIO"}},
        {&edIcmProd, {"edIcmProd", "ICM"}},            {&edIpiProd, {"edIpiProd", "IPI"}},
        {&edAliqST, {"edAliqST", "ALIQ. ST"}},         {&edStProd, {"edStProd", "ST"}},
    };
    int coluna = 0;
    for (const auto &[ed, nomes] : campos) {
        *ed = NovoCampo(pnlProdutos, nomes.first);
        g->addWidget(new QLabel(QString::fromUtf8(nomes.second)), 0, coluna);
        g->addWidget(*ed, 1, coluna);
        // The description gets 4 shares of the spare width and the nine other columns 1 each, so 4
        // of 13.
        g->setColumnStretch(coluna, *ed == edDescProd ? 4 : 1);
        ++coluna;
    }
    // Letters are allowed because a description can be typed here to search by it, not just a
    // code. Codes are held padded on the left to 13 characters, which is why the length and the
    // width are both set for 13.
    SetUpperCase(edCodProd);
    edCodProd->setMaxLength(13);
    WideEnoughFor(edCodProd, QString(13, u'0'));
    SetUpperCase(edDescProd);
    edUnProd->setReadOnly(true);
    SetDigitsOnly(edCstProd);
    edCstProd->setMaxLength(3);
    for (QLineEdit *ed : {edQtdeProd, edVUnitProd, edIcmProd, edIpiProd, edAliqST})
        SetDigitsAndComma(ed);
    // Read-only, yet it must still take the focus: leaving this field is what starts the
    // registration of the item.
    edStProd->setReadOnly(true);

    dbListaProduto = GradeProdutos(this, "dbListaProduto", cdsListaProduto);
    dbListaProduto->hide();
    MontarPaineisItens();
    MontarPaineisGravacao();
    return pnlProdutos;
}

// One variable g serves all the panels: each NovoPainel call points it at the new panel's layout.
// Rows must therefore be added before the next panel is made, or they land in the wrong one.
void TfrmVenda::MontarPaineisItens()
{
    QGridLayout *g = nullptr;
    pnlEstoque = NovoPainel(this, "pnlEstoque", QStringLiteral("ESTOQUE ATUAL"), g);
    edEstAtual = NovoCampo(pnlEstoque, "edEstAtual", true);
    g->addWidget(edEstAtual, 1, 0, 1, 4);

    pnlCfopProd = NovoPainel(this, "pnlCfopProd", QStringLiteral("CFOP PRODUTO & CST SIMPLES"), g);
    edCfopProd = NovoCampo(pnlCfopProd, "edCfopProd");
    SetDigitsOnly(edCfopProd);
    edCfopDescProd = NovoCampo(pnlCfopProd, "edCfopDescProd", true);
    cbSubstTrib = NovaLista(pnlCfopProd, "cbSubstTrib", {QStringLiteral("S"), QStringLiteral("N")});
    cbIpiProd = NovaLista(pnlCfopProd, "cbIpiProd", fLinhasCstIpi());
    cbIPI = NovaLista(pnlCfopProd, "cbIPI", {QStringLiteral("S"), QStringLiteral("N")});
    edCstSimpNac = NovoCampo(pnlCfopProd, "edCstSimpNac");
    edCstSimpNac->setMouseTracking(true);
    cbOrigem = NovaLista(pnlCfopProd, "cbOrigem", fLinhasOrigem());
    // The buttons are created after the lists, so in the default focus order "CONFIRMAR" comes
    // after the last list.
    btConfCFOP = NewButton(QStringLiteral("CONFIRMAR"), pnlCfopProd);
    btSairCFOP = NewButton(QStringLiteral("SAIR"), pnlCfopProd);
    Rotulado(g, 1, QStringLiteral("CFOP - NAT. DA OPERAÇÃO"), edCfopProd);
    g->addWidget(edCfopDescProd, 2, 1, 1, 3);
    Rotulado(g, 3, QStringLiteral("CALCULA ST."), cbSubstTrib);
    Rotulado(g, 4, QStringLiteral("CST IPI"), cbIpiProd);
    Rotulado(g, 5, QStringLiteral("IPI"), cbIPI);
    // Rotulado keeps no pointer to its caption, so this row is built by hand: the caption stays
    // within reach of other code, like its field, which is not shown for an issuer outside the
    // Simples Nacional.
    lbCstSimpNac = new QLabel(QStringLiteral("CST - SIMPLES"), pnlCfopProd);
    g->addWidget(lbCstSimpNac, 6, 0);
    g->addWidget(edCstSimpNac, 6, 1, 1, 3);
    Rotulado(g, 7, QStringLiteral("ORIGEM"), cbOrigem);
    edRedBCProd = NovoCampo(pnlCfopProd, "edRedBCProd", true);
    edRedBCSTProd = NovoCampo(pnlCfopProd, "edRedBCSTProd", true);
    for (QLineEdit *ed : {edRedBCProd, edRedBCSTProd})
        ed->setFocusPolicy(Qt::NoFocus);   // shown from the register; the focus order stays
    Rotulado(g, 8, QStringLiteral("% RED. BASE ICMS"), edRedBCProd);
    Rotulado(g, 9, QStringLiteral("% RED. BASE ST"), edRedBCSTProd);
    g->addWidget(btConfCFOP, 10, 2);
    g->addWidget(btSairCFOP, 10, 3);
    // The origin lines are long: the list shows them whole when dropped
    // down, and the panel keeps room for every caption.
    cbOrigem->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbOrigem->setMinimumContentsLength(30);
    // The width is measured from the lines already in the list, so this has to come after they are
    // added.
    cbOrigem->view()->setMinimumWidth(cbOrigem->view()->sizeHintForColumn(0));
    // Taken after the last row is in place. Each dimension is the larger of the two: a hint of 480
    // x 360 would give 520 x 360.
    pnlCfopProd->resize(pnlCfopProd->minimumSizeHint().expandedTo(QSize(520, 320)));
    // A child of the window and not of the CFOP panel, so the panel's edges do not clip it.
    cbListaCFOPProd = new QListWidget(this);
    cbListaCFOPProd->setObjectName(QStringLiteral("cbListaCFOPProd"));
    cbListaCFOPProd->hide();

    pnlModDet = NovoPainel(this, "pnlModDet", QStringLiteral("MODALIDADE DE DETERMINAÇÃO"), g);
    cbModIcms = NovaLista(pnlModDet, "cbModIcms", fLinhasModIcms());
    cbModST = NovaLista(pnlModDet, "cbModST", fLinhasModST());
    btConfirmaMod = NewButton(QStringLiteral("CONFIRMAR"), pnlModDet);
    btCancMod = NewButton(QStringLiteral("SAIR"), pnlModDet);
    Rotulado(g, 1, QStringLiteral("MOD. BASE ICMS"), cbModIcms);
    Rotulado(g, 2, QStringLiteral("MOD. BASE ICMS ST."), cbModST);
    g->addWidget(btConfirmaMod, 3, 2);
    g->addWidget(btCancMod, 3, 3);
    pnlModDet->resize(500, 140);

    pnlAvisoCstSimplesNac = NovoPainel(this, "pnlAvisoCstSimplesNac", QStringLiteral("AVISO"), g);
    const char *const csosn[] = {
        "101 - Tributada pelo Simples Nacional com permissão de crédito",
        "102 - Tributada pelo Simples Nacional sem permissão de crédito",
        "103 - Isenção do ICMS no Simples Nacional para faixa de receita bruta",
        "201 - Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por ST",
        "202 - Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por ST",
        "203 - Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança do ICMS por ST",
        "300 - Imune",
        "400 - Não tributada pelo Simples Nacional",
        "500 - ICMS cobrado anteriormente por ST (substituído) ou por antecipação",
        "900 - Outros",
    };
    int linha = 1;
    // The texts have accents, hence fromUtf8 and not the Latin-1 wrapper used for object names.
    // The ten lines fill rows 1 to 10 below the title.
    for (const char *c : csosn)
        g->addWidget(new QLabel(QString::fromUtf8(c)), linha++, 0, 1, 4);
    pnlAvisoCstSimplesNac->adjustSize();

    pnlListaProduto = NovoPainel(this, "pnlListaProduto", QString(), g);
    // A frame takes no focus by default; with this the panel itself can hold it, by a click or by
    // Tab.
    pnlListaProduto->setFocusPolicy(Qt::StrongFocus);
    edLocCodProd = NovoCampo(pnlListaProduto, "edLocCodProd");
    SetDigitsOnly(edLocCodProd);
    edLocCodProd->setMaxLength(13);
    edLocDescProd = NovoCampo(pnlListaProduto, "edLocDescProd");
    SetUpperCase(edLocDescProd);
    g->addWidget(new QLabel(QStringLiteral("COD. PROD.")), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("DESCRIÇÃO PROD.")), 1, 1, 1, 3);
    g->addWidget(edLocCodProd, 2, 0);
    g->addWidget(edLocDescProd, 2, 1, 1, 3);
    dbgListaProduto = GradeProdutos(pnlListaProduto, "dbgListaProduto", cdsListaProduto);
    g->addWidget(dbgListaProduto, 3, 0, 1, 4);
    // Only the grid's row stretches, so extra height goes to the product list and not to the
    // search fields.
    g->setRowStretch(3, 1);
}

// As with the item panels, g follows the panel made last.
void TfrmVenda::MontarPaineisGravacao()
{
    QGridLayout *g = nullptr;
    pnlSequencia = NovoPainel(this, "pnlSequencia", QString(), g);
    edSeqNFe = NovoCampo(pnlSequencia, "edSeqNFe");
    SetDigitsOnly(edSeqNFe);
    chValidEst = new QCheckBox(QStringLiteral("VALIDA ESTOQUE"), pnlSequencia);
    spAtuSeqNFe = NewButton(QStringLiteral("ATUALIZAR"), pnlSequencia);
    Rotulado(g, 1, QStringLiteral("SEQUENCIA NFE"), edSeqNFe);
    g->addWidget(chValidEst, 2, 0, 1, 4);
    g->addWidget(spAtuSeqNFe, 3, 3);
    pnlSequencia->resize(300, 130);

    pnlAvisoGravacao = NovoPainel(this, "pnlAvisoGravacao", QString(), g);
    int linha = 1;
    for (const char *texto : {"AGUARDE", "PROCESSANDO"}) {
        auto *l = new QLabel(QLatin1String(texto), pnlAvisoGravacao);
        l->setAlignment(Qt::AlignCenter);
        g->addWidget(l, linha++, 0, 1, 4);
    }

    // The timer is only prepared here, not started. It is not single-shot, so once started it
    // fires every interval until it is stopped.
    tSalvaNF = new QTimer(this);
    tSalvaNF->setObjectName(QStringLiteral("tSalvaNF"));
    tSalvaNF->setInterval(1000);
}
