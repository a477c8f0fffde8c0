// PDFs judged from outside: pdfinfo (sizes, properties), pdffonts,
// pdftotext -layout (texts, rows, page numbers), pdftoppm + zbarimg
// (QR Code and Code-128 read back), pdftoppm against the painter's pages,
// qpdf (the page content uncompressed).
#include "platform/report/output/pdf_output.h"

#include "testing/qstring_printer.h"
#include "platform/report/render/page_painter.h"
#include "platform/report/render/qr_code.h"
#include "platform/report/report.h"
#include "platform/report/report_error.h"
#include "platform/report/report_test_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace Report;

// Goes into the sample data and is expected back, digit for digit, from the Code-128 on each A4
// page.
const QString kChave = u"35180812345678000190550010000001231000001234"_s;

// Fixture for the tests that export a report. Gravar leaves its prepared pages in FRelatorio, so a
// test can compare them with the file, or change them and export again.
class PdfOutput : public ReportTest::TCasoDeRelatorio {
protected:
    // Prepares the template over the sample data and writes the PDF.
    QString Gravar(const QByteArray &modelo, int itens, const QString &nome = u"saida.pdf"_s)
    {
        Dados(itens, kChave);
        FRelatorio.LoadFromText(modelo);
        EXPECT_TRUE(FRelatorio.PrepareReport());
        const QString arquivo = FPasta + u'/' + nome;
        FRelatorio.ExportToPdf(arquivo);
        return arquivo;
    }
};

// Exports three paper shapes and reads the page size and the six properties back with outside
// tools. The accented title also checks the UTF-16 hexadecimal strings that TextoPdf writes.
TEST_F(PdfOutput, PageSizesAndProperties)
{
    // Points of the paper's width, and of its height (0: a roll's own).
    struct Caso {
        QByteArray Modelo;
        // In points, 72 to the inch: the 80 mm roll is 80 / 25.4 * 72 = 226.8 wide.
        double Largura, Altura;
    } casos[] = {
        {ReportTest::ModeloA4("portrait"), 595.276, 841.89},
        {ReportTest::ModeloA4("landscape"), 841.89, 595.276},
        {ReportTest::ModeloCupom(), 80 / 25.4 * 72, 0},
    };
    FRelatorio.PdfProperties = {u"Nota Fiscal Eletrônica"_s, u"vnFiscor Sistemas"_s, u"Exportando DANFE para PDF"_s,
                                u"Nota Fiscal Eletrônica"_s, u"vnFiscor Sistemas"_s, u"vnFiscor Sistemas"_s};
    for (const Caso &c : casos) {
        const QString pdf = Gravar(c.Modelo, 3);
        const QSizeF tamanho = ReportTest::PdfTamanho(pdf);
        EXPECT_NEAR(tamanho.width(), c.Largura, 0.5) << ReportTest::PdfInfo(pdf).toStdString();
        if (c.Altura > 0) {
            EXPECT_NEAR(tamanho.height(), c.Altura, 0.5);
        } else {
            // A roll has no fixed height, so it only has to be taller than 150 points, about 53
            // mm.
            EXPECT_GT(tamanho.height(), 150);
        }
        EXPECT_EQ(ReportTest::PdfCampo(pdf, u"Title"_s), u"Nota Fiscal Eletrônica"_s);
        EXPECT_EQ(ReportTest::PdfCampo(pdf, u"Author"_s), u"vnFiscor Sistemas"_s);
        EXPECT_EQ(ReportTest::PdfCampo(pdf, u"Subject"_s), u"Exportando DANFE para PDF"_s);
        EXPECT_EQ(ReportTest::PdfCampo(pdf, u"Keywords"_s), u"Nota Fiscal Eletrônica"_s);
        EXPECT_EQ(ReportTest::PdfCampo(pdf, u"Creator"_s), u"vnFiscor Sistemas"_s);
        EXPECT_EQ(ReportTest::PdfCampo(pdf, u"Producer"_s), u"vnFiscor Sistemas"_s);
    }
}

// Checks that a roll's page grows by exactly what is added to it, first rows and then bottom
// margin, by comparing heights between files instead of fixing any one of them.
TEST_F(PdfOutput, RollHeightFollowsContentAndMargins)
{
    const QString curto = Gravar(ReportTest::ModeloCupom(), 2, u"curto.pdf"_s);
    // 28 rows more than the short receipt, at 4 mm each: 112 mm, or 317.5 points. The receipt must
    // still be a single page.
    const QString longo = Gravar(ReportTest::ModeloCupom(), 30, u"longo.pdf"_s);
    auto altura = [](const QString &pdf) { return ReportTest::PdfTamanho(pdf).height(); };
    EXPECT_EQ(ReportTest::PdfCampo(longo, u"Pages"_s), u"1"_s);
    // Sizes are whole points.
    EXPECT_NEAR(altura(longo) - altura(curto), 28 * 4 / 25.4 * 72, 1);
    // FRelatorio still holds the long receipt, prepared last. Its page is changed in place and
    // exported without preparing again, so the 20 mm (56.7 points) can only come from the margin.
    FRelatorio.PreparedPages()[0].Margins.Bottom += 20;
    FRelatorio.ExportToPdf(FPasta + u"/margem.pdf"_s);
    EXPECT_NEAR(altura(FPasta + u"/margem.pdf"_s) - altura(longo), 20 / 25.4 * 72, 1);
}

TEST_F(PdfOutput, FontsAreEmbeddedAndArialIsLiberationSans)
{
    const QString pdf = Gravar(ReportTest::ModeloCupom(), 1);
    QString fontes;
    ASSERT_EQ(ReportTest::Rodar(u"pdffonts"_s, {pdf}, &fontes), 0);
    EXPECT_TRUE(fontes.contains(u"LiberationSans"_s)) << fontes.toStdString();
    // The first two lines of pdffonts are the column titles and the dashes under them; the split
    // also leaves an empty last line, skipped below.
    for (const QString &l : fontes.split(u'\n').mid(2, -1)) {
        if (!l.trimmed().isEmpty()) {
            EXPECT_TRUE(l.contains(u" yes "_s)) << l.toStdString();
        }
    }
    EXPECT_TRUE(ReportTest::FontesEmbutidas(pdf));
}

TEST_F(PdfOutput, EveryPageReadsAndLooksAsThePainterDrawsIt)
{
    // The receipt with its QR Code; A4 over several pages both ways round,
    // with frames, a rectangle and the key's barcode.
    const QByteArray modelos[] = {ReportTest::ModeloCupom(), ReportTest::ModeloA4("portrait"),
                                  ReportTest::ModeloA4("landscape")};
    // Numbers the output files, so that each model's PDF stays in the folder beside the others.
    int n = 0;
    for (const QByteArray &m : modelos) {
        const QString pdf = Gravar(m, 60, u"modelo-%1.pdf"_s.arg(++n));
        EXPECT_TRUE(ReportTest::ComoNaImpressora(FRelatorio.PreparedPages(), pdf));
    }
}

// Tests the comparison itself, with no PDF involved. Besides the shifts in column marked below, a
// changed digit, an extra blank line and a missing word must each make the texts differ.
TEST(PdfTextJudge, SameWordsInTheSameLinesEachInItsColumnOrTheNext)
{
    const struct {
        const char16_t *a, *b;
        bool igual;
    } casos[] = {
        {u"TOTAL   R$ 10,00\nFIM", u"TOTAL   R$ 10,00\nFIM", true},
        {u"TOTAL   R$ 10,00\nFIM", u"TOTAL    R$ 10,00\nFIM", true},  // a column on
        {u"TOTAL   R$ 10,00\nFIM", u"TOTAL     R$ 10,00\nFIM", false}, // two
        {u"TOTAL   R$ 10,00\nFIM", u"TOTAL   R$ 10,01\nFIM", false},
        {u"TOTAL   R$ 10,00\nFIM", u"TOTAL   R$ 10,00\n\nFIM", false},
        {u"TOTAL   R$ 10,00", u"TOTAL   R$", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ReportTest::MesmoTextoEmColunas(QString::fromUtf16(c.a), QString::fromUtf16(c.b)), c.igual)
            << Q(QString::fromUtf16(c.b));
}

// Guards the gathering of glyphs in TEscritorPdf: were a line split into several strings, or its
// glyphs positioned one by one, the operators in the page content would outnumber the prepared
// lines.
TEST_F(PdfOutput, EachLineOfTextIsOneStringPositionedOnce)
{
    const QString pdf = Gravar(ReportTest::ModeloA4(), 60);
    qsizetype linhas = 0;
    // Counts the lines after wrapping, as the writer receives them; this is the upper limit for
    // both kinds of operator.
    for (const TPreparedPage &p : FRelatorio.PreparedPages())
        for (const TPreparedItem &i : p.Items)
            linhas += i.Lines.size();
    const QString aberto = FPasta + u"/aberto.pdf"_s;
    // Page content is normally compressed, so qpdf expands it before the operators can be searched
    // as text.
    ASSERT_EQ(ReportTest::Rodar(u"qpdf"_s, {u"--stream-data=uncompress"_s, pdf, aberto}), 0);
    QFile f(aberto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Latin-1 maps each byte to one character, so the binary parts of the file, such as the fonts,
    // cannot upset the decoding.
    const QString conteudo = QString::fromLatin1(f.readAll());
    // The first pattern finds the operators that show text, Tj after a string and TJ after an
    // array; the second finds those that move the text position.
    static const QRegularExpression mostra(u"(\\)|>)\\s*Tj|\\]\\s*TJ"_s), posiciona(u"\\s(Td|TD|Tm|T\\*)\\s"_s);
    // Without this lower limit, a file in which the pattern found nothing would pass the next
    // check.
    EXPECT_GE(conteudo.count(mostra), 1);
    EXPECT_LE(conteudo.count(mostra), linhas);
    EXPECT_LE(conteudo.count(posiciona), linhas);
}

TEST_F(PdfOutput, ReceiptTextAndQRCodeReadBack)
{
    const QString pdf = Gravar(ReportTest::ModeloCupom(), 10);
    const QString texto = ReportTest::PdfTexto(pdf);
    for (const QString &t : {u"Padaria São João Ltda"_s, u"DANFE NFC-e"_s, u"CÓDIGO"_s, u"ITEM-010"_s,
                             u"Produto de número 7"_s, u"105,00"_s, u"Valor total R$ 1.234,50"_s})
        EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    // The whole list is compared, so a second symbol on the receipt would fail as surely as an
    // unreadable one.
    EXPECT_EQ(ReportTest::Simbolos(pdf), QStringList{u"QR-Code:"_s + FNota->Text(u"QrCode"_s)});
}

// Follows the rows across page breaks: none may be lost or repeated, while the header, the page
// number and the barcode must appear on each page. The total is looked for on the last page.
TEST_F(PdfOutput, SixtyRowsOverPagesEachOnceWithHeadersNumbersAndBarcode)
{
    const QString pdf = Gravar(ReportTest::ModeloA4(), 60);
    const QStringList paginas = ReportTest::PdfPaginas(pdf);
    ASSERT_GE(paginas.size(), 2);
    EXPECT_EQ(ReportTest::PdfCampo(pdf, u"Pages"_s), QString::number(paginas.size()));
    const QString tudo = paginas.join(u'\f');
    // Numbers are padded to three digits, so row 7 is sought as "ITEM-007 ". Counting over all
    // pages joined catches a row printed again after a break.
    for (int i = 1; i <= 60; ++i)
        EXPECT_EQ(tudo.count(u"ITEM-%1 "_s.arg(i, 3, 10, QChar(u'0'))), 1) << i;
    for (int n = 0; n < paginas.size(); ++n) {
        const QString &p = paginas[n];
        EXPECT_TRUE(p.contains(u"Padaria São João Ltda"_s)) << n;
        EXPECT_TRUE(p.contains(u"DESCRIÇÃO"_s)) << n;
        EXPECT_TRUE(p.contains(u"Página %1 de %2"_s.arg(n + 1).arg(paginas.size()))) << p.toStdString();
        // Simbolos takes the page number from 1, while the loop counts from 0.
        EXPECT_EQ(ReportTest::Simbolos(pdf, n + 1), QStringList{u"CODE-128:"_s + kChave}) << n;
    }
    EXPECT_TRUE(paginas.last().contains(u"VALOR TOTAL 1.234,50"_s));
}

TEST_F(PdfOutput, QRBitmapOfOnePixelPerModuleStaysReadable)
{
    // A picture holding one pixel per module, as a receipt draws its QR Code.
    const QString texto = u"http://www.fazenda.pr.gov.br/nfce/qrcode?p=41180812345678000190650010000001231000001234|2|1|1|AB"_s;
    const TSimboloQR s = CodificarQRCode(texto);
    // Two pixels more than the symbol each way leave a white border of one pixel, hence the shift
    // by one when the modules are drawn.
    QImage bitmap(s.Modulos + 2, s.Modulos + 2, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    for (int y = 0; y < s.Modulos; ++y)
        for (int x = 0; x < s.Modulos; ++x)
            if (s.Escuro(x, y))
                bitmap.setPixel(x + 1, y + 1, qRgb(0, 0, 0));
    FRelatorio.LoadFromText(R"(<vnfreport><page paper="roll80"><band type="summary" height="45">
        <picture name="ImgQrCode" left="20" top="2" width="40" height="40"/></band></page></vnfreport>)");
    FRelatorio.OnBeforePrint = [&](TReportComponent &c) {
        // Compares only the first nine characters, the length of "ImgQrCode", so a name with a
        // suffix would match too.
        if (c.Name.left(9) == u"ImgQrCode")
            static_cast<TPictureObject &>(c).Picture = bitmap;
    };
    ASSERT_TRUE(FRelatorio.PrepareReport());
    FRelatorio.ExportToPdf(FPasta + u"/qr.pdf"_s);
    EXPECT_EQ(ReportTest::Simbolos(FPasta + u"/qr.pdf"_s), QStringList{u"QR-Code:"_s + texto});
}

// Checks one cut in two outputs: the word boxes in the PDF must stay within the cells, and the
// painted pages must have no ink to their right, at several resolutions.
TEST_F(PdfOutput, ATextCutAtItsCellEndsInsideItInThePdfAndOnScreen)
{
    // Cells of 150 mm (from 10 to 160 mm on the page) in the sizes the
    // templates use; texts far wider, left- and right-aligned, unwrapped
    // and wrapped; nothing beside them.
    QByteArray objetos;
    const double tamanhos[] = {6, 7, 7.5, 8, 9, 10, 12};
    static const char *const tipos[] = {"wrap=\"false\"", "wrap=\"false\" align=\"right\"", "grow=\"true\""};
    const QByteArray texto = QByteArray("QKQKQKQK WMWMWMWM ").repeated(14).trimmed();
    double topo = 0;
    for (const double tamanho : tamanhos)
        for (const char *tipo : tipos) {
            objetos += QStringLiteral("<text left=\"0\" top=\"%1\" width=\"150\" height=\"4\" size=\"%2\" %3>")
                           .arg(topo)
                           .arg(tamanho)
                           .arg(QString::fromLatin1(tipo))
                           .toUtf8() +
                       texto + "</text>";
            topo += std::strcmp(tipo, "grow=\"true\"") == 0 ? 30 : 5;
        }
    const QByteArray modelo = "<vnfreport><page paper=\"A4\" margins=\"10 10 10 10\"><band type=\"summary\" "
                              "height=\"270\">" + objetos + "</band></page></vnfreport>";
    FRelatorio.LoadFromText(modelo);
    ASSERT_TRUE(FRelatorio.PrepareReport());
    ASSERT_EQ(FRelatorio.PreparedPages().size(), 1);
    const QString arquivo = FPasta + u"/cortes.pdf"_s;
    FRelatorio.ExportToPdf(arquivo);

    // The PDF: every word box inside its cell.
    QString bbox;
    ASSERT_EQ(ReportTest::Rodar(u"pdftotext"_s, {u"-bbox"_s, arquivo, u"-"_s}, &bbox), 0);
    static const QRegularExpression palavra(uR"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)")re"_s);
    int palavras = 0;
    for (const auto &m : palavra.globalMatch(bbox)) {
        // The boxes are in points from the page's left edge: 453.5 points are 160 mm, the right
        // edge of the cells.
        const double inicio = m.captured(1).toDouble() * 25.4 / 72, fim = m.captured(2).toDouble() * 25.4 / 72;
        EXPECT_GE(inicio, 10 - 0.05) << inicio;
        EXPECT_LE(fim, 160 + 0.05) << inicio << ".." << fim;
        ++palavras;
    }
    // There are 21 texts, 7 sizes by 3 kinds. Asking for more than 168 words keeps the loop above
    // from passing on an empty or nearly empty page.
    EXPECT_GT(palavras, 21 * 8);

    // On screen and in print, at their resolutions: no ink right of the cells.
    for (const double dpi : {72.0, 96.0, 113.0, 150.0, 300.0}) {
        QImage imagem(int(210 * dpi / 25.4), int(297 * dpi / 25.4), QImage::Format_RGB32);
        // The painter takes the scale from the image's dots per metre: 96 dpi is 96 / 0.0254,
        // rounded to 3780.
        imagem.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        imagem.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
        imagem.fill(Qt::white);
        {
            // The painter lives in a block of its own, so that it has finished with the image
            // before the pixels are read.
            QPainter p(&imagem);
            PintarPagina(p, FRelatorio.PreparedPages()[0]);
        }
        const double px = imagem.logicalDpiX() / 25.4;
        int tinta = 0;
        // Starts a tenth of a millimetre past the cells: at 96 dpi, 160.1 mm is 605.1 pixels, so
        // column 606 is the first one examined.
        for (int x = int(std::ceil(160.1 * px)); x < imagem.width(); ++x)
            for (int y = 0; y < imagem.height(); ++y)
                tinta += qGray(imagem.pixel(x, y)) < 200;
        EXPECT_EQ(tinta, 0) << dpi << " dpi";
        if (dpi == 96)
            imagem.save(FPasta + u"/cortes-96dpi.png"_s);
    }
}

TEST_F(PdfOutput, NothingPreparedOrUnwritableFileIsAnError)
{
    // Nothing was prepared here. GravarPdf refuses an empty list before it opens the output, so no
    // file may be left behind.
    TReport vazio;
    EXPECT_THROW(vazio.ExportToPdf(FPasta + u"/vazio.pdf"_s), EReport);
    EXPECT_FALSE(QFile::exists(FPasta + u"/vazio.pdf"_s));
    // Prepares real pages first, so that the next export fails for its missing folder and not for
    // want of pages.
    Gravar(ReportTest::ModeloCupom(), 1);
    EXPECT_THROW(FRelatorio.ExportToPdf(FPasta + u"/nao/existe/x.pdf"_s), EReport);
}

} // namespace
