// The main window's layout by screen size: the window takes the screen, the
// sale panel and its fields widen by band of screen width, and the product
// panel and the items grid follow the screen height.
#include "app/shell/frm_principal.h"

#include "platform/ui/grid/db_grid.h"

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
    const int W = tela.width();
    const int H = tela.height();
    // 1. and 2.
    if (!ajusAuto)
        SetWidth(pnlProduto, 600);
    setFixedSize(W, H - 50);

    // 3.
    if (W <= 1280) {
        SetWidth(pnlDadosVenda, 630);
    } else {
        const bool larga = W >= 1600;
        const Band &b = W <= 1365 ? kBanda1281 : larga ? kBanda1600 : kBanda1366;
        SetWidth(pnlDadosVenda, b.dadosVenda);
        SetWidth(pnlProduto, b.produto);
        if (b.imageTop)
            pnlImage->move(pnlImage->x(), b.imageTop);
        AddWidth(edCodProd, b.codProd);
        AddLeft(lbDescProd, b.codProd);
        AddLeft(edDescProd, b.codProd);
        AddWidth(edCodCliente, b.codProd);
        AddLeft(edNomeCliente, b.codProd);
        AddWidth(edDescProd, b.descW);
        AddWidth(edNomeCliente, b.nomeW);
        AddWidth(edCodBarraProd, b.barra);
        AddLeft(lbUn, b.barra);
        SetLeft(edUnProd, lbUn->x());
        AddWidth(edUnProd, b.unW);
        AddLeft(lbIcms, b.icms);
        SetLeft(edIcms, lbIcms->x());
        AddLeft(lbQuant, b.quant);
        SetLeft(edQuantProd, lbQuant->x());
        AddWidth(edQuantProd, 60);
        AddLeft(lbPrVenda, b.prVenda);
        SetLeft(edPrVendaProd, lbPrVenda->x());
        AddWidth(edPrVendaProd, 70);

        // The totals (tops only on the widest screens).
        const std::pair<QLineEdit *, QLabel *> totais[] = {
            {edVlrTotalVenda, lbSubTotal}, {edDesValor, lbDescValor}, {edDescPerc, lbDesPerc}, {edTotalRec, lbTotalRec}};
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
            AddHeight(pnlTotais, 50);
        // Payments and change.
        const std::tuple<QLineEdit *, QLabel *, int> pagamento[] = {
            {edVlrRecebido, lbVlrRecebido, 10}, {edTroco, lbVlrTroco, 20}, {edVlrPgto, lbValorFormaPgto, 20}};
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
            SetLeft(cbFormaPgto, 70);
            AddTop(cbFormaPgto, 10);
        }
        AddWidth(cbFormaPgto, b.cbW);
        SetLeft(lbFormaPgto, cbFormaPgto->x());
        AddHeight(pnlFormaOgto, b.pgtoH);
        AddHeight(dbFormaPgto, b.gridPgtoH);
        for (int i = 0; i < 5; ++i)
            dbProdVendidos->SetColumnWidth(i, dbProdVendidos->Column(i).Width + b.cols[i]);
        if (larga) {
            AddHeight(pnlTroco, 30);
            dbFormaPgto->SetColumnWidth(0, dbFormaPgto->Column(0).Width + 100);
            dbFormaPgto->SetColumnWidth(1, dbFormaPgto->Column(1).Width + 60);
            imgLogo->resize(200, 200);
            pnlImage->resize(pnlImage->width(), 200);
            for (QLabel *l : {lbImagem1, lbImagem2, lbImagem3, lbImagem4})
                AddLeft(l, 80);
        }
    }

    // 4. The heights follow the screen height (on screens wider than 768).
    if (W > 768) {
        AddHeight(pnlProduto, H - 768);
        AddHeight(dbProdVendidos, H - 768);
    }
    Realinhar();
}

// The bands' own places: the button bar across the top, the sale panel on the
// left, the receipt view filling the rest with its panels stacked from the top.
void Tfrm_Principal::Realinhar()
{
    pnlOpcao->resize(width(), pnlOpcao->height());
    const int top = pnlOpcao->height();
    pnlDadosVenda->setGeometry(0, top, pnlDadosVenda->width(), height() - top);
    pnlCupomVisual->setGeometry(pnlDadosVenda->width(), top, width() - pnlDadosVenda->width(), height() - top);
    const int w = pnlCupomVisual->width();
    int y = 0;
    for (QFrame *p : {pnlTotais, pnlFormaOgto, pnlTroco}) {
        p->setGeometry(0, y, w, p->height());
        y += p->height();
    }
    pnlEncerramento->resize(w, pnlEncerramento->height());
    dbProdVendidos->resize(pnlProduto->width() - 2 * dbProdVendidos->x(), dbProdVendidos->height());
    dbFormaPgto->resize(w - 2 * dbFormaPgto->x(), dbFormaPgto->height());
    pnlImage->resize(w, pnlImage->height());
}
