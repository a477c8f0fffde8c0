/*
 * Checks the main window offscreen and without start-up: FormCreate is not called, so fields such
 * as the user control and the menu parameters are set by hand where a case needs them. The cases
 * go from the designed state through the keys, the menu visibility and the layout by screen size
 * to the secondary windows. Each builds the data module before the window, whose queries point at
 * its connection. Widgets are read directly, with signals counted and modal windows answered by a
 * script. Two cases also write pictures for viewing, but no picture is compared with another.
 */
#include "app/shell/frm_principal.h"

#include "app/counter/caixa.h"
#include "app/imports/importacoes.h"
#include "data/dm_conexao.h"
#include "platform/ui/grid/db_grid.h"
#include "app/shell/frm_secondary.h"
#include "issuing/tools/frm_selecionar_certificado.h"
#include "app/window_test_support.h"
#include "platform/ui/input_block.h"
#include "platform/ui/modal_windows.h"
#include "platform/ui/window_registry.h"
#include "platform/usercontrol/user_control.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(MainWindowFrame, HoldsItsComponentsAtTheirDesignPlaces)
{
    // Qt needs its application object before the first widget is made.
    OffscreenApp();
    TdmConexao dm;
    Tfrm_Principal frm;
    // The constructor publishes the window through the global pointer.
    EXPECT_EQ(frm_Principal, &frm);
    EXPECT_EQ(frm.windowTitle(), "'");
    EXPECT_EQ(frm.size(), QSize(1594, 672));
    EXPECT_EQ(frm.Caixa->btGerar->text(), "GERAR NFCE (F2)");
    EXPECT_TRUE(frm.Caixa->btGerar->isEnabled());
    // Before a sale starts only the generate button is usable; saving, sending and both sale
    // panels wait. The key and F8 cases below rely on this state.
    EXPECT_FALSE(frm.Caixa->btGravaNFCE->isEnabled());
    EXPECT_FALSE(frm.Caixa->btEnviaBFCE->isEnabled());
    EXPECT_FALSE(frm.Caixa->pnlDadosVenda->isEnabled());
    EXPECT_FALSE(frm.Caixa->pnlCupomVisual->isEnabled());
    EXPECT_EQ(frm.Caixa->pnlEncerramento->text(), "ENCERRAMENTO VENDA (F8)");
    EXPECT_TRUE(frm.Importacoes->pnlImpXML->isHidden());
    EXPECT_EQ(frm.Caixa->pnlImage->y(), 650);
    EXPECT_EQ(frm.qryConsultaFB.Connection, &dm.conexFDB);
    EXPECT_EQ(frm.Caixa->cdsItens.FieldCount(), 8);
    EXPECT_EQ(frm.Caixa->cdsItens.FieldByName("DESCRICAO").Size(), 150);
    EXPECT_EQ(frm.Caixa->cdsItens.FieldByName("TOTAL").FieldKind(), fkCalculated);
    EXPECT_EQ(frm.Importacoes->cdsItensImpXML.FieldCount(), 48);   // 39 and the nine IBS/CBS figures
    EXPECT_EQ(frm.Importacoes->cdsNF_Imp.FieldCount(), 19);
    EXPECT_EQ(frm.Caixa->dbProdVendidos->ColumnCount(), 5);
    EXPECT_EQ(frm.Caixa->dbProdVendidos->Column(2).Title, "DESCRIÇÃO");
    EXPECT_EQ(frm.pacCadCliente->text(), "CLIENTES");
    // The action hangs from the QMenu inside the CADASTROS1 item, not from the item itself.
    EXPECT_EQ(frm.pacCadCliente->parent(), frm.CADASTROS1->menu());
    EXPECT_FALSE(frm.pacTrocaBD->isVisible());
    EXPECT_TRUE(frm.N1->isSeparator());

    frm.show();
    // Saving a picture does not create its folder, so the folder is made first.
    QDir().mkpath(vnftest::TestTmp());
    EXPECT_TRUE(frm.grab().save(vnftest::TestTmp() + "/main_window_frame.png", "PNG"));
}

} // namespace

namespace {

// Members are made in the order written and destroyed in reverse, so the window goes before the
// data module and both before the application. Reordering them breaks that.
class MainWindow : public testing::Test {
protected:
    QApplication &app = OffscreenApp();   // before the window
    TdmConexao dm;
    Tfrm_Principal frm;
};

// The key map: F2 to F7 and F10 press their button only when it is enabled;
// F9 always opens the product lookup.
TEST_F(MainWindow, KeyMap)
{
    std::map<QPushButton *, int> clicks;
    for (QPushButton *b : {frm.Caixa->btGerar, frm.Caixa->btGravaNFCE, frm.Caixa->btLimpaNFCE, frm.Caixa->btEnviaBFCE, frm.Caixa->btConsultarNFCE}) {
        // Every receiver of the signal is dropped, so a key press only raises the count and starts
        // no real sale work.
        QObject::disconnect(b, &QPushButton::clicked, nullptr, nullptr);   // the keys alone, not the counter
        QObject::connect(b, &QPushButton::clicked, [&clicks, b] { ++clicks[b]; });
    }
    // Enabled by hand to give F4 a button that reacts. F3 and F5 keep their designed disabled
    // buttons and must count 0.
    frm.Caixa->btLimpaNFCE->setEnabled(true);   // btEnviaBFCE stays disabled
    struct Case {
        Qt::Key key;
        QPushButton *button;
        int clicks;
    } cases[] = {{Qt::Key_F2, frm.Caixa->btGerar, 1},     {Qt::Key_F3, frm.Caixa->btGravaNFCE, 0},
                 {Qt::Key_F4, frm.Caixa->btLimpaNFCE, 1}, {Qt::Key_F5, frm.Caixa->btEnviaBFCE, 0},
                 {Qt::Key_F7, frm.Caixa->btConsultarNFCE, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        QTest::keyClick(frm.Caixa->edQuantProd, c.key);   // the window sees the keys of its controls first
        // A button never clicked has no entry in the map, and the lookup then creates one with 0,
        // which is what the disabled cases expect.
        EXPECT_EQ(clicks[c.button], c.clicks);
    }

    // A bare dialog stands in for the product lookup under its registered name, so F9 is tested
    // without the real window or its data.
    RegisterWindow("TfrmConsultaProd", [](QWidget *owner) {
        auto *d = new QDialog(owner);
        d->setObjectName("TfrmConsultaProd");
        return d;
    });
    TModalScript modals;
    modals.Expect("TfrmConsultaProd", [](QDialog &d) { d.close(); });
    // Makes sure that F9 is tried with no sale open, as it must work then too.
    ASSERT_FALSE(frm.Caixa->pnlDadosVenda->isEnabled());
    QTest::keyClick(frm.Caixa->btMenu, Qt::Key_F9);
    EXPECT_TRUE(modals.Failures().isEmpty()) << modals.Failures().join("; ").toStdString();
    // The registry outlives this case, so the entry is taken out again. That also prepares the
    // next key press, which must find no window and do nothing.
    UnregisterWindow("TfrmConsultaProd");
    QTest::keyClick(frm.Caixa->btMenu, Qt::Key_F9);   // nothing registered: nothing happens

    // Shown only now, because the checks that follow ask what is visible: the popup after F6 and
    // the window itself after F10.
    frm.show();
    QTest::keyClick(frm.Caixa->edCodProd, Qt::Key_F6);
    EXPECT_TRUE(frm.pMenu->isVisible());
    frm.pMenu->hide();
    // With the close button disabled F10 must leave the window open; enabled again, the same key
    // closes it.
    frm.Caixa->btClose->setEnabled(false);
    QTest::keyClick(frm.Caixa->edCodProd, Qt::Key_F10);
    EXPECT_TRUE(frm.isVisible());
    frm.Caixa->btClose->setEnabled(true);
    QTest::keyClick(frm.Caixa->edCodProd, Qt::Key_F10);
    EXPECT_FALSE(frm.isVisible());
}

TEST_F(MainWindow, F8ClosesTheSaleOnlyWhileTheReceiptPanelIsEnabled)
{
    frm.show();
    frm.Caixa->edCodCliente->setFocus();
    QTest::keyClick(frm.Caixa->edCodCliente, Qt::Key_F8);
    // Both panels are still disabled as designed, so F8 must not move the focus to the discount
    // field.
    EXPECT_NE(frm.focusWidget(), frm.Caixa->edDesValor);
    frm.Caixa->pnlCupomVisual->setEnabled(true);
    frm.Caixa->pnlDadosVenda->setEnabled(true);
    QTest::keyClick(frm.Caixa->edCodCliente, Qt::Key_F8);
    EXPECT_EQ(frm.focusWidget(), frm.Caixa->edDesValor);
    // Proves that the window's look at the keys takes only its own and lets a letter through to
    // the field.
    QTest::keyClick(frm.Caixa->edDesValor, Qt::Key_A);   // other keys reach the control
    EXPECT_EQ(frm.Caixa->edDesValor->text(), "a");
}

// Menu visibility after the login, by the parameters and the login.
TEST_F(MainWindow, MenuVisibility)
{
    // Serves only to carry the current user; the control under test is made anew for each case
    // below.
    TUserControl uc(&dm.conexFDB, TUserControlSettings());
    struct Case {
        bool cadImport, estoque, mod55;
        const char *login;
    } cases[] = {{false, false, false, "ADMIN"}, {true, false, false, "ADMIN"}, {false, true, false, "CAIXA"},
                 {false, false, true, "ADMIN"},  {true, true, true, "VARNEL"}};
    // Each of the first four cases turns on at most one parameter, so an item tied to the wrong
    // one shows up. With only estoque on, pacEstoque is visible while VENDANFE1 and N5 are not.
    // The last case turns on all three under the support login.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cadImport << c.estoque << c.mod55 << c.login);
        frm.cadImport = c.cadImport;
        frm.control_estoque = c.estoque;
        frm.mod55 = c.mod55;
        uc.CurrentUser = TCurrentUser{2, c.login, c.login, QString(), true};   // privileged: every right
        frm.userCTRL.reset(new TUserControl(&dm.conexFDB, TUserControlSettings()));
        frm.userCTRL->CurrentUser = uc.CurrentUser;
        // Run before the visibility rules, as after a login. Those rules never show the support
        // items again, so the last case needs this step to undo what the earlier logins hid.
        frm.userCTRL->AplicarDireitos(frm.pMenu);
        frm.pAjustaVisibilidadeMenu();
        for (QAction *a : {frm.N5, frm.ATUALIZAR_CLI, frm.ATUALIZAR_PROD, frm.pacExportaDados})
            EXPECT_EQ(a->isVisible(), c.cadImport) << a->objectName().toStdString();
        for (QAction *a : {frm.ATUALIZAR_TODOS, frm.ATUALIZAR_CIDADE, frm.pacCest})
            EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
        for (QAction *a : {frm.pacEstoque, frm.pacCadFornecedor, frm.ESTOQUEATUAL1})
            EXPECT_EQ(a->isVisible(), c.estoque) << a->objectName().toStdString();
        for (QAction *a : {frm.VENDANFE1, frm.inuNFe})
            EXPECT_EQ(a->isVisible(), c.mod55) << a->objectName().toStdString();
        const bool suporte = QString(c.login) == "VARNEL";
        for (QAction *a : {frm.ImpDadosInic, frm.NFCE1, frm.PARAMETROS1, frm.N1})
            EXPECT_EQ(a->isVisible(), suporte) << a->objectName().toStdString();
        // maqDesenv keeps its initial value here, since pverificaMaqDesenv belongs to the start-up
        // that is not run.
        EXPECT_FALSE(frm.pacTrocaBD->isVisible());   // no developer database list
        EXPECT_TRUE(frm.pacConfifUsuario->isVisible());
    }
    frm.userCTRL.reset();
}

// The layout by screen width and height (the resizing component off).
TEST_F(MainWindow, LayoutByScreenSize)
{
    struct Case {
        int w, h;
        int dadosVenda, produto, codProd, descLeft, imageTop, totaisLeft, produtoH, gridH, col3;
    } cases[] = {
        // The branding panel's top (650 designed, 600 in the middle bands) rises
        // where the receipt view ends above its bottom, down to the payment panels' end.
        {1280, 768, 630, 600, 100, 116, 546, 200, 545, 390, 199},
        {1281, 768, 1000, 970, 200, 216, 585, 290, 545, 390, 439},
        {1365, 768, 1000, 970, 200, 216, 585, 290, 545, 390, 439},
        {1366, 768, 850, 820, 150, 166, 546, 250, 545, 390, 399},
        {1366, 900, 850, 820, 150, 166, 600, 250, 677, 522, 399},
        {1600, 900, 850, 820, 150, 166, 645, 340, 677, 522, 399},
        {1024, 600, 630, 600, 100, 116, 505, 200, 377, 222, 199},
    };
    // For 1366 x 900 the band adds 50 to the code field, 100 to 150, and moves the description
    // from 116 to 166. The screen is 132 higher than 768, so the product panel grows from 545 to
    // 677 and the grid from 390 to 522. On 1024 x 600 the difference is -168 and both shrink, to
    // 377 and 222.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // A new window for every case, because pAjustaLayout adds to the present sizes and
        // positions: a second call on the same window would widen it twice.
        TdmConexao dmCase;
        Tfrm_Principal f;
        f.pAjustaLayout(QSize(c.w, c.h));
        // The window stays 50 lower than the screen.
        EXPECT_EQ(f.size(), QSize(c.w, c.h - 50));
        EXPECT_EQ(f.Caixa->pnlDadosVenda->width(), c.dadosVenda);
        EXPECT_EQ(f.Caixa->pnlProduto->width(), c.produto);
        EXPECT_EQ(f.Caixa->edCodProd->width(), c.codProd);
        EXPECT_EQ(f.Caixa->edDescProd->x(), c.descLeft);
        // On 1281 x 768 the band asks for 600, but the view's bottom allows only 546. The payment
        // panels, 80 higher in this band, end at 585, and the larger of the two wins. On 1366 x
        // 900 there is room and 600 stays.
        EXPECT_EQ(f.Caixa->pnlImage->y(), c.imageTop);
        EXPECT_EQ(f.Caixa->edVlrTotalVenda->x(), c.totaisLeft);
        EXPECT_EQ(f.Caixa->pnlProduto->height(), c.produtoH);
        EXPECT_EQ(f.Caixa->dbProdVendidos->height(), c.gridH);
        EXPECT_EQ(f.Caixa->dbProdVendidos->Column(2).Width, c.col3);
        EXPECT_EQ(f.Caixa->pnlCupomVisual->x(), c.dadosVenda);   // the receipt view fills the rest
        EXPECT_EQ(f.Caixa->pnlCupomVisual->width(), c.w - c.dadosVenda);
    }
    // The widest band only: tops, the branding panel and the payment columns.
    TdmConexao dmWide;
    Tfrm_Principal wide;
    wide.pAjustaLayout(QSize(1920, 1080));
    // The totals move down by 10, 20, 30 and 40, so the fourth goes from 144 to 184.
    EXPECT_EQ(wide.Caixa->edTotalRec->y(), 30 + 3 * 38 + 40);
    EXPECT_EQ(wide.Caixa->lbTotalRec->x(), 70);
    // Left is set to 70 outright, while the top gains 10 and the width 200.
    EXPECT_EQ(wide.Caixa->cbFormaPgto->geometry(), QRect(70, 32, 500, 28));
    EXPECT_EQ(wide.Caixa->pnlImage->height(), 200);
    EXPECT_EQ(wide.Caixa->imgLogo->size(), QSize(200, 200));
    EXPECT_EQ(wide.Caixa->dbFormaPgto->Column(0).Width, 300);
    EXPECT_EQ(wide.Caixa->lbImagem1->x(), 200);
    wide.show();
    Screenshot(wide, "main_window_1920x1080.png");
}

// The panel is 900 x 560, so centring takes 450 and 280 from the window's middle: 797 - 450 = 347
// and 336 - 280 = 56. Hiding means parking it 100 beyond the lower right corner, at 1694 and 772;
// the checks look at its position, not at a hidden flag.
TEST_F(MainWindow, AlinharPanelCentresOrHidesThePanel)
{
    frm.AlinharPanel(&frm, frm.Importacoes->pnlImpXML, true);
    EXPECT_EQ(frm.Importacoes->pnlImpXML->pos(), QPoint(1594 / 2 - 450, 672 / 2 - 280));
    frm.AlinharPanel(&frm, frm.Importacoes->pnlImpXML, false);
    EXPECT_EQ(frm.Importacoes->pnlImpXML->pos(), QPoint(1594 + 100, 672 + 100));
}

} // namespace

namespace {

TEST(SecondaryWindows, TheProgressWindowShowsOverTheMainWindowWhileInputIsBlocked)
{
    OffscreenApp();
    TdmConexao dm;
    Tfrm_Principal frm;
    frm.show();
    {
        // The inner scope ends the block and the progress window. The window is declared last and
        // so goes first, before input is given back.
        TInputBlock block;
        TfrmProcessando p(&frm);
        EXPECT_EQ(frmProcessando, &p);
        p.show();
        p.pgProgresso->setRange(0, 10);
        p.pgProgresso->setValue(4);
        p.pnlAviso->setText("0000000000012 - AGUA MINERAL");
        // Lets the pending events run, so the window is drawn before it is checked and
        // photographed.
        QCoreApplication::processEvents();
        EXPECT_FALSE(frm.isEnabled());
        EXPECT_EQ(p.lbAguarde->text(), "AGUARDE!");
        EXPECT_EQ(p.lbProcessando->text(), "PROCESSANDO INFORMAÇÃO");
        EXPECT_TRUE(p.windowFlags() & Qt::FramelessWindowHint);
        Screenshot(p, "frm_processando.png");
    }
    // Leaving the scope must clear the global pointer, or later code would reach a destroyed
    // window, and must enable the main window again.
    EXPECT_EQ(frmProcessando, nullptr);
    EXPECT_TRUE(frm.isEnabled());

    // Only built, never shown: the check is that BitBtn1 cancels and BitBtn2 confirms, by their
    // captions.
    TfrmSelecionarCertificado c(&frm);
    EXPECT_EQ(c.BitBtn1->text(), "Cancelar");
    EXPECT_EQ(c.BitBtn2->text(), "OK");
}

} // namespace
