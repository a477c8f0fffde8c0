// The main window's layout by screen size: the window takes the screen, the
// sale panel and its fields widen by band of screen width, and the product
// panel and the items grid follow the screen height.
#include "app/shell/frm_principal.h"

#include "app/counter/caixa.h"
#include "platform/ui/grid/db_grid.h"

#include <algorithm>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace {

// What one band of screen widths changes; 0 where it changes nothing.
struct Band {
    int dadosVenda, produto, imageTop;
    int codProd;             // edCodProd width; lbDescProd, edDescProd, edCodCliente width, edNomeCliente left
    int descW, nomeW;        // edDescProd, edNomeCliente widths
    int barra;               // edCodBarraProd width, lbUn left
    int unW, icms, quant, prVenda;
    int totW, totL;          // the totals' and payments' edits: width, left
    int lbLeft;              // their labels' left
    int cbW;
    int pgtoH, gridPgtoH;
    int cols[5];             // dbProdVendidos columns
};

constexpr Band kBanda1281 = {1000, 970, 600, 100, 261, 261, 90, 70, 130, 160, 220, 80, 90, 30, 170, 80, 80,
                             {30, 30, 240, 50, 50}};
constexpr Band kBanda1366 = {850, 820, 600, 50, 151, 171, 50, 40, 90, 90, 150, 60, 50, 30, 110, 30, 30,
                             {15, 15, 200, 40, 40}};
constexpr Band kBanda1600 = {850, 820, 0, 50, 151, 171, 50, 40, 90, 90, 150, 100, 140, 70, 200, 60, 30,
                             {15, 15, 200, 40, 40}};

void AddLeft(QWidget *w, int d) { w->move(w->x() + d, w->y()); }
void AddTop(QWidget *w, int d) { w->move(w->x(), w->y() + d); }
void AddWidth(QWidget *w, int d) { w->resize(w->width() + d, w->height()); }
void AddHeight(QWidget *w, int d) { w->resize(w->width(), w->height() + d); }
void SetLeft(QWidget *w, int x) { w->move(x, w->y()); }
void SetWidth(QWidget *w, int width) { w->resize(width, w->height()); }

} // namespace

void Tfrm_Principal::pAjustaLayout(QSize tela)
{
    TCaixa &c = *Caixa;
    const int W = tela.width();
    const int H = tela.height();
    // 1. and 2.
    if (!ajusAuto)
        SetWidth(c.pnlProduto, 600);
    setFixedSize(W, H - 50);

    // 3.
    if (W <= 1280) {
        SetWidth(c.pnlDadosVenda, 630);
    } else {
        const bool larga = W >= 1600;
        const Band &b = W <= 1365 ? kBanda1281 : larga ? kBanda1600 : kBanda1366;
        SetWidth(c.pnlDadosVenda, b.dadosVenda);
        SetWidth(c.pnlProduto, b.produto);
        if (b.imageTop)
            c.pnlImage->move(c.pnlImage->x(), b.imageTop);
        AddWidth(c.edCodProd, b.codProd);
        AddLeft(c.lbDescProd, b.codProd);
        AddLeft(c.edDescProd, b.codProd);
        AddWidth(c.edCodCliente, b.codProd);
        AddLeft(c.edNomeCliente, b.codProd);
        AddWidth(c.edDescProd, b.descW);
        AddWidth(c.edNomeCliente, b.nomeW);
        AddWidth(c.edCodBarraProd, b.barra);
        AddLeft(c.lbUn, b.barra);
        SetLeft(c.edUnProd, c.lbUn->x());
        AddWidth(c.edUnProd, b.unW);
        AddLeft(c.lbIcms, b.icms);
        SetLeft(c.edIcms, c.lbIcms->x());
        AddLeft(c.lbQuant, b.quant);
        SetLeft(c.edQuantProd, c.lbQuant->x());
        AddWidth(c.edQuantProd, 60);
        AddLeft(c.lbPrVenda, b.prVenda);
        SetLeft(c.edPrVendaProd, c.lbPrVenda->x());
        AddWidth(c.edPrVendaProd, 70);

        // The totals (tops only on the widest screens).
        const std::pair<QLineEdit *, QLabel *> totais[] = {
            {c.edVlrTotalVenda, c.lbSubTotal}, {c.edDesValor, c.lbDescValor}, {c.edDescPerc, c.lbDesPerc}, {c.edTotalRec, c.lbTotalRec}};
        int desce = 10;
        for (const auto &[ed, lb] : totais) {
            AddWidth(ed, b.totW);
            AddLeft(ed, b.totL);
            SetLeft(lb, b.lbLeft);
            if (larga) {
                AddTop(ed, desce);
                AddTop(lb, desce);
            }
            desce += 10;
        }
        if (larga)
            AddHeight(c.pnlTotais, 50);
        // Payments and change.
        const std::tuple<QLineEdit *, QLabel *, int> pagamento[] = {
            {c.edVlrRecebido, c.lbVlrRecebido, 10}, {c.edTroco, c.lbVlrTroco, 20}, {c.edVlrPgto, c.lbValorFormaPgto, 20}};
        for (const auto &[ed, lb, top] : pagamento) {
            AddWidth(ed, b.totW);
            AddLeft(ed, b.totL);
            SetLeft(lb, b.lbLeft);
            if (larga) {
                AddTop(ed, top);
                AddTop(lb, top);
            }
        }
        if (larga) {
            SetLeft(c.cbFormaPgto, 70);
            AddTop(c.cbFormaPgto, 10);
        }
        AddWidth(c.cbFormaPgto, b.cbW);
        SetLeft(c.lbFormaPgto, c.cbFormaPgto->x());
        AddHeight(c.pnlFormaOgto, b.pgtoH);
        AddHeight(c.dbFormaPgto, b.gridPgtoH);
        for (int i = 0; i < 5; ++i)
            c.dbProdVendidos->SetColumnWidth(i, c.dbProdVendidos->Column(i).Width + b.cols[i]);
        if (larga) {
            AddHeight(c.pnlTroco, 30);
            c.dbFormaPgto->SetColumnWidth(0, c.dbFormaPgto->Column(0).Width + 100);
            c.dbFormaPgto->SetColumnWidth(1, c.dbFormaPgto->Column(1).Width + 60);
            c.imgLogo->resize(200, 200);
            c.pnlImage->resize(c.pnlImage->width(), 200);
            for (QLabel *l : {c.lbImagem1, c.lbImagem2, c.lbImagem3, c.lbImagem4})
                AddLeft(l, 80);
        }
    }

    // 4. The heights follow the screen height (on screens wider than 768).
    if (W > 768) {
        AddHeight(c.pnlProduto, H - 768);
        AddHeight(c.dbProdVendidos, H - 768);
    }
    Realinhar();
}

// The bands' own places: the button bar across the top, the sale panel on the
// left, the receipt view filling the rest with its panels stacked from the top.
void Tfrm_Principal::Realinhar()
{
    TCaixa &c = *Caixa;
    c.pnlOpcao->resize(width(), c.pnlOpcao->height());
    const int top = c.pnlOpcao->height();
    c.pnlDadosVenda->setGeometry(0, top, c.pnlDadosVenda->width(), height() - top);
    c.pnlCupomVisual->setGeometry(c.pnlDadosVenda->width(), top, width() - c.pnlDadosVenda->width(), height() - top);
    const int w = c.pnlCupomVisual->width();
    int y = 0;
    for (QFrame *p : {c.pnlTotais, c.pnlFormaOgto, c.pnlTroco}) {
        p->setGeometry(0, y, w, p->height());
        y += p->height();
    }
    c.pnlEncerramento->resize(w, c.pnlEncerramento->height());
    c.dbProdVendidos->resize(c.pnlProduto->width() - 2 * c.dbProdVendidos->x(), c.dbProdVendidos->height());
    c.dbFormaPgto->resize(w - 2 * c.dbFormaPgto->x(), c.dbFormaPgto->height());
    c.pnlImage->resize(w, c.pnlImage->height());
    // The branding panel stays within the receipt view: on a screen too short
    // for its top it rises to end at the view's bottom, not over the panels above.
    const int fundo = c.pnlCupomVisual->height() - c.pnlImage->height();
    if (c.pnlImage->y() > fundo)
        c.pnlImage->move(c.pnlImage->x(), std::max(fundo, y));
}
