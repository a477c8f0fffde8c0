/*
 * Drives the preview window through its public buttons, key events and page label, and checks the
 * result by page index, widget size, saved PDF and grabbed image. The fixture loads data before
 * each test; the tests then load a template, prepare the report and open a window over its pages.
 * The last test goes through VisualizarModelo instead, and closes the modal window from a timer.
 */
#include "platform/report/preview/preview_window.h"

#include "testing/qstring_printer.h"
#include "platform/report/report.h"
#include "platform/report/report_error.h"
#include "platform/report/report_test_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollArea>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace Report;

class PreviewWindow : public ReportTest::TCasoDeRelatorio {
protected:
    void SetUp() override
    {
        TCasoDeRelatorio::SetUp();
        Dados(60);
    }
    // Delivers the key straight to the widget and returns after it is handled, so the page can be
    // checked on the next line without depending on focus.
    static void Tecla(QWidget &w, int tecla)
    {
        QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &e);
    }
    // Size of the page widget inside the scroll area, which includes the 12 pixel margins and may
    // exceed the visible area.
    QSize TamanhoVista(TPreviewWindow &w) { return w.findChild<QScrollArea *>()->widget()->size(); }
};

TEST_F(PreviewWindow, NavigatesByButtonsAndKeysAndSavesPdf)
{
    FRelatorio.LoadFromText(ReportTest::ModeloA4());
    ASSERT_TRUE(FRelatorio.PrepareReport());
    const int total = int(FRelatorio.PreparedPages().size());
    // The steps below need a second page to move to.
    ASSERT_GE(total, 2);
    FRelatorio.PreviewOptions.ShowCaptions = true;
    FRelatorio.PdfProperties.Title = u"Nota Fiscal Eletrônica"_s;
    TPreviewWindow w(FRelatorio.PreparedPages(), FRelatorio.PreviewOptions, FRelatorio.PrintOptions,
                     FRelatorio.PdfProperties);
    w.show();
    EXPECT_EQ(w.PaginaAtual(), 0);
    EXPECT_FALSE(w.btAnterior->isEnabled());
    w.btProxima->trigger();
    EXPECT_EQ(w.PaginaAtual(), 1);
    w.btUltima->trigger();
    EXPECT_EQ(w.PaginaAtual(), total - 1);
    EXPECT_FALSE(w.btProxima->isEnabled());
    Tecla(w, Qt::Key_Home);
    EXPECT_EQ(w.PaginaAtual(), 0);
    Tecla(w, Qt::Key_PageDown);
    EXPECT_EQ(w.PaginaAtual(), 1);
    Tecla(w, Qt::Key_PageUp);
    // One step more than there are pages before this one, to check that the index stops at 0.
    Tecla(w, Qt::Key_PageUp);
    EXPECT_EQ(w.PaginaAtual(), 0);

    // Takes the place of the file dialog, which would block the test; the button still runs the
    // same saving path.
    w.PerguntarArquivoPdf = [&] { return FPasta + u"/da-janela.pdf"_s; };
    w.btSalvarPdf->trigger();
    EXPECT_EQ(ReportTest::PdfCampo(FPasta + u"/da-janela.pdf"_s, u"Pages"_s), QString::number(total));
    EXPECT_EQ(ReportTest::PdfCampo(FPasta + u"/da-janela.pdf"_s, u"Title"_s), u"Nota Fiscal Eletrônica"_s);
}

TEST_F(PreviewWindow, ZoomModesAndBorderIcons)
{
    FRelatorio.LoadFromText(ReportTest::ModeloA4());
    ASSERT_TRUE(FRelatorio.PrepareReport());
    FRelatorio.PreviewOptions.BorderIcons = biSystemMenu;
    TPreviewWindow w(FRelatorio.PreparedPages(), FRelatorio.PreviewOptions, FRelatorio.PrintOptions,
                     FRelatorio.PdfProperties);
    w.resize(800, 600);
    w.show();
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    const QSize padrao = TamanhoVista(w);
    // A4 is 210 mm wide, and 24 is the margin on both sides: at 96 dpi about 794 + 24 = 818
    // pixels, with 2 allowed for rounding.
    EXPECT_NEAR(padrao.width(), 210 / 25.4 * w.logicalDpiX() + 24, 2);
    w.btPaginaInteira->trigger();
    const QSize inteira = TamanhoVista(w);
    const QSize area = w.findChild<QScrollArea *>()->viewport()->size();
    // Fitting takes the margins off the viewport and the widget adds them back, so a whole page
    // needs no vertical scrolling.
    EXPECT_LE(inteira.height(), area.height());
    w.btLarguraPagina->trigger();
    EXPECT_NEAR(TamanhoVista(w).width(), area.width(), 2);
    w.btVariasPaginas->trigger();
    EXPECT_EQ(w.ZoomMode(), zmManyPages);
    // Two pages side by side come close to doubling the width: in a viewport of 800 by 524, one
    // page gives about 377 pixels and two about 742. The factor 1.5 tells them apart without
    // fixing exact sizes.
    EXPECT_GT(TamanhoVista(w).width(), inteira.width() * 1.5);
}

TEST_F(PreviewWindow, ScreenshotsOfRollAndA4)
{
    struct Caso {
        QByteArray Modelo;
        QString Arquivo;
        TZoomMode Zoom;
    } casos[] = {{ReportTest::ModeloCupom(), u"cupom.png"_s, zmPageWidth},
                 {ReportTest::ModeloA4(), u"a4.png"_s, zmWholePage}};
    Dados(10);
    for (const Caso &c : casos) {
        FRelatorio.LoadFromText(c.Modelo);
        ASSERT_TRUE(FRelatorio.PrepareReport());
        FRelatorio.PreviewOptions.ZoomMode = c.Zoom;
        // The window lives for one round of the loop, so it is gone before the next PrepareReport
        // changes the pages it refers to.
        TPreviewWindow w(FRelatorio.PreparedPages(), FRelatorio.PreviewOptions, FRelatorio.PrintOptions,
                         FRelatorio.PdfProperties);
        w.resize(700, 900);
        w.show();
        QElapsedTimer relogio;
        relogio.start();
        const QImage tela = w.grab().toImage();
        // The time taken to grab the window is recorded in the test results, with no limit imposed
        // on it.
        RecordProperty(c.Arquivo.toStdString() + "_ms", int(relogio.elapsed()));
        ASSERT_TRUE(tela.save(FPasta + u'/' + c.Arquivo));
        // The page is white with dark print on it, on a grey background.
        int escuros = 0;
        // Sampling every third pixel both ways reads about a ninth of the image. The page's white
        // (255) and the background's grey (128) both stay above the threshold of 60.
        for (int y = 0; y < tela.height(); y += 3)
            for (int x = 0; x < tela.width(); x += 3)
                escuros += qGray(tela.pixel(x, y)) < 60;
        EXPECT_GT(escuros, 200) << c.Arquivo.toStdString();
    }
}

} // namespace

namespace {

TEST(TemplatePreview, TemplateTextOverGivenDataSetsOpensModal)
{
    ReportTest::App();
    auto itens = ReportTest::Itens(2);
    auto nota = ReportTest::Nota();
    QString rotulo;
    // Must be queued before the call below, which blocks while the modal window is open. The timer
    // fires once that window's event loop runs, copies the label text while the window still
    // exists, and closes it so that the call can return.
    QTimer::singleShot(0, [&] {
        QWidget *janela = QApplication::activeModalWidget();
        ASSERT_NE(janela, nullptr);
        rotulo = janela->findChildren<QLabel *>().value(0)->text();
        janela->close();
    });
    Report::VisualizarModelo(ReportTest::ModeloCupom(), {itens.get(), nota.get()});
    // Trimming removes the two spaces the window puts before the page text.
    EXPECT_EQ(rotulo.trimmed(), u"Página 1 de 1"_s);
    EXPECT_THROW(Report::VisualizarModelo("<vnfreport/>", {}), Report::EReport);
}

} // namespace
