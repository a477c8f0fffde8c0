// Test support of the report engine: the offscreen application, the outside
// judges (pdfinfo, pdffonts, pdftotext, pdftoppm + zbarimg), a scratch
// folder, the sample templates and data sets that the tests and the
// benchmark share, and the PDF writer's file held to the pages the painter
// of the preview and the printer draws.
//
//   ReportTest::App();
//   auto itens = ReportTest::Itens(60);
//   QString texto = ReportTest::PdfTexto(arquivo);      // pdftotext -layout
//   QStringList lidos = ReportTest::Simbolos(arquivo);  // "QR-Code:...", "CODE-128:..."
//   EXPECT_TRUE(ReportTest::ComoNaImpressora(relatorio.PreparedPages(), arquivo));
//   EXPECT_TRUE(ReportTest::FontesEmbutidas(arquivo));
#pragma once

#include "platform/report/data/data_source.h"
#include "platform/report/fill/prepared_page.h"
#include "platform/report/output/printer_output.h"
#include "testing/test_paths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace ReportTest {

inline QApplication &App()
{
    if (!qApp) {
        static int argc = 1;
        static char nome[] = "platform_report_test";
        static char *argv[] = {nome, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
    return *static_cast<QApplication *>(qApp);
}

// A fresh folder under the build's scratch folder.
inline QString Pasta(const QString &nome)
{
    const QString p = (vnftest::TestTmp() + "/report/") + nome;
    QDir(p).removeRecursively();
    QDir().mkpath(p);
    return p;
}

// Exit code of the program (-1 when it did not run); its output in saida.
inline int Rodar(const QString &programa, const QStringList &argumentos, QString *saida = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000))
        return -1;
    if (saida)
        *saida = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

inline QString PdfInfo(const QString &pdf)
{
    QString s;
    Rodar(QStringLiteral("pdfinfo"), {pdf}, &s);
    return s;
}

// One field of pdfinfo ("Title", "Author", "Page size", "Pages").
inline QString PdfCampo(const QString &pdf, const QString &campo)
{
    const QRegularExpression re(u'^' + QRegularExpression::escape(campo) + QStringLiteral(":\\s*(.*)$"),
                                QRegularExpression::MultilineOption);
    return re.match(PdfInfo(pdf)).captured(1).trimmed();
}

// The first page's size in points, from pdfinfo's "Page size".
inline QSizeF PdfTamanho(const QString &pdf)
{
    const QStringList p = PdfCampo(pdf, QStringLiteral("Page size")).split(u' ');
    return p.size() >= 3 ? QSizeF(p[0].toDouble(), p[2].toDouble()) : QSizeF();
}

// Left edge, in points, of the first word `palavra` on the first page
// (pdftotext -bbox); -1 when absent.
inline double PdfPosicaoX(const QString &pdf, const QString &palavra)
{
    QString s;
    Rodar(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
                                        QStringLiteral("-")}, &s);
    const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>") + QRegularExpression::escape(palavra) +
                                QStringLiteral("</word>"));
    const auto m = re.match(s);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// pdftotext -layout of the whole file, pages split at form feeds.
inline QStringList PdfPaginas(const QString &pdf)
{
    QString s;
    Rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &s);
    QStringList paginas = s.split(u'\f');
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

inline QString PdfTexto(const QString &pdf) { return PdfPaginas(pdf).join(u'\f'); }

// What zbarimg reads on page `pagina` (1-based) rendered at 300 dpi.
inline QStringList Simbolos(const QString &pdf, int pagina = 1)
{
    const QString base = pdf + QStringLiteral("-p") + QString::number(pagina);
    Rodar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"),
                                       QString::number(pagina), QStringLiteral("-l"), QString::number(pagina),
                                       QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    QString s;
    Rodar(QStringLiteral("zbarimg"), {QStringLiteral("-q"), base + QStringLiteral(".png")}, &s);
    return s.split(u'\n', Qt::SkipEmptyParts);
}

// Whether pdffonts lists fonts, each embedded as a subset with its
// ToUnicode map (so that search and copy give the text).
inline ::testing::AssertionResult FontesEmbutidas(const QString &pdf)
{
    QString s;
    if (Rodar(QStringLiteral("pdffonts"), {pdf}, &s) != 0)
        return ::testing::AssertionFailure() << "pdffonts failed on " << pdf.toStdString();
    const QStringList linhas = s.split(u'\n', Qt::SkipEmptyParts).mid(2);
    if (linhas.isEmpty())
        return ::testing::AssertionFailure() << "no fonts in " << pdf.toStdString();
    static const QRegularExpression subconjunto(QStringLiteral("^[A-Z]{6}\\+\\S+ .* yes +yes +yes +\\d+ +\\d+$"));
    for (const QString &l : linhas)
        if (!subconjunto.match(l.trimmed()).hasMatch())
            return ::testing::AssertionFailure() << "not an embedded subset with ToUnicode: " << l.toStdString();
    return ::testing::AssertionSuccess();
}

// The pages drawn by the painter of the preview and the printer, on a
// printer writing PDF at 600 dpi.
inline void GravarPelaImpressora(const QList<Report::TPreparedPage> &paginas, const QString &arquivo)
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setResolution(600);
    impressora.setOutputFileName(arquivo);
    Report::ImprimirEm(impressora, paginas);
}

// The pages of a PDF at 100 dpi in grey (pdftoppm), in order.
inline QList<QImage> PdfImagens(const QString &pdf)
{
    const QString base = pdf + QStringLiteral("-100dpi");
    Rodar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                                       QStringLiteral("-png"), pdf, base});
    const QFileInfo b(base);
    QList<QImage> imagens;
    for (const QString &nome : QDir(b.absolutePath()).entryList({b.fileName() + QStringLiteral("-*.png")}, QDir::Files,
                                                                QDir::Name))
        imagens.append(QImage(b.absolutePath() + u'/' + nome).convertToFormat(QImage::Format_Grayscale8));
    return imagens;
}

// Pixels of one page that differ from the other beyond anti-aliasing: no
// pixel of the other page within one of it has a grey within a quarter of
// the range of its own, and its grey lies outside the greys of those
// pixels (by more than a sixteenth of the range), as an edge placed a
// fraction of a pixel apart never does. Compared over the area both pages
// cover (a printer writes page sizes in whole points, a pixel more or
// less); every pixel when the sizes differ by more.
inline qsizetype PixelsDiferentes(const QImage &a, const QImage &b)
{
    if (std::abs(a.width() - b.width()) > 1 || std::abs(a.height() - b.height()) > 1)
        return qsizetype(std::max(a.width(), b.width())) * std::max(a.height(), b.height());
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    auto semPar = [w, h](const QImage &de, const QImage &em, int x, int y) {
        const int v = de.constScanLine(y)[x];
        int menor = 255, maior = 0;
        for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1); ++yy)
            for (int xx = std::max(0, x - 1); xx <= std::min(w - 1, x + 1); ++xx) {
                const int u = em.constScanLine(yy)[xx];
                if (std::abs(u - v) <= 64)
                    return false;
                menor = std::min(menor, u);
                maior = std::max(maior, u);
            }
        return v < menor - 16 || v > maior + 16;
    };
    qsizetype n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (a.constScanLine(y)[x] != b.constScanLine(y)[x])
                n += semPar(a, b, x, y) || semPar(b, a, x, y);
    return n;
}

// At most this many pixels of a page at 100 dpi may differ so.
inline constexpr qsizetype kPixelsDeAntiAliasing = 4;

// Whether two pdftotext -layout texts hold the same lines of the same
// words, each word starting in the same column or the next one: the layout
// rounds a word's place to a column from the font widths the file gives,
// which the PDF writer's library cuts to thousandths of an em, so a word at
// a column's edge may fall on its neighbour.
inline bool MesmoTextoEmColunas(const QString &a, const QString &b)
{
    const QStringList la = a.split(u'\n'), lb = b.split(u'\n');
    if (la.size() != lb.size())
        return false;
    static const QRegularExpression palavra(QStringLiteral("\\S+"));
    for (qsizetype i = 0; i < la.size(); ++i) {
        auto pa = palavra.globalMatch(la[i]), pb = palavra.globalMatch(lb[i]);
        while (pa.hasNext() || pb.hasNext()) {
            if (!pa.hasNext() || !pb.hasNext())
                return false;
            const QRegularExpressionMatch ma = pa.next(), mb = pb.next();
            if (ma.captured() != mb.captured() || std::abs(ma.capturedStart() - mb.capturedStart()) > 1)
                return false;
        }
    }
    return true;
}

// Whether the PDF writer's file `pdf` of `paginas` reads as the painter's
// pages do on a printer writing PDF: the same text by pdftotext -layout
// (MesmoTextoEmColunas), the same number of pages, and each page at 100 dpi within
// kPixelsDeAntiAliasing pixels of the painter's. Both files' pages are kept
// beside `pdf` as PNGs; when they differ, both files are copied to the
// scratch folder's "pdf-diferente".
inline ::testing::AssertionResult ComoNaImpressora(const QList<Report::TPreparedPage> &paginas, const QString &pdf)
{
    const QString referencia = pdf + QStringLiteral("-impressora.pdf");
    GravarPelaImpressora(paginas, referencia);
    const auto falha = [&] {
        const QString pasta = vnftest::TestTmp() + QStringLiteral("/pdf-diferente/");
        QDir().mkpath(pasta);
        for (const QString &f : {pdf, referencia}) {
            QFile::remove(pasta + QFileInfo(f).fileName());
            QFile::copy(f, pasta + QFileInfo(f).fileName());
        }
        return ::testing::AssertionFailure();
    };
    const QString texto = PdfTexto(pdf), esperado = PdfTexto(referencia);
    if (!MesmoTextoEmColunas(texto, esperado))
        return falha() << pdf.toStdString() << ": pdftotext -layout reads\n"
                                             << texto.toStdString() << "\nwhere the painter's pages read\n"
                                             << esperado.toStdString();
    const QList<QImage> paginasPdf = PdfImagens(pdf), paginasImpressora = PdfImagens(referencia);
    if (paginasPdf.size() != paginasImpressora.size() || paginasPdf.size() != paginas.size())
        return falha() << pdf.toStdString() << ": " << paginasPdf.size() << " pages, the painter's "
                                             << paginasImpressora.size() << ", prepared " << paginas.size();
    for (qsizetype i = 0; i < paginasPdf.size(); ++i)
        if (const qsizetype n = PixelsDiferentes(paginasPdf[i], paginasImpressora[i]); n > kPixelsDeAntiAliasing)
            return falha() << pdf.toStdString() << ", page " << i + 1 << ": " << n
                                                 << " pixels differ from the painter's page at 100 dpi";
    return ::testing::AssertionSuccess();
}

// Rows "ITEM-001".."ITEM-<n>": cProd, xProd, qCom, vProd.
inline std::unique_ptr<Report::TMemoryDataSource> Itens(int n)
{
    auto itens = std::make_unique<Report::TMemoryDataSource>(
        QStringLiteral("Itens"), QStringList{QStringLiteral("cProd"), QStringLiteral("xProd"), QStringLiteral("qCom"),
                                             QStringLiteral("vProd")});
    for (int i = 1; i <= n; ++i)
        itens->Append({QStringLiteral("ITEM-%1").arg(i, 3, 10, QChar(u'0')),
                       QStringLiteral("Produto de número %1").arg(i), 1.0 + i % 3, 10.5 * i});
    return itens;
}

// One row: Chave (44 digits), QrCode, Emitente, vNF.
inline std::unique_ptr<Report::TMemoryDataSource> Nota(const QString &chave = QStringLiteral(
                                                           "35180812345678000190650010000001231000001234"))
{
    auto nota = std::make_unique<Report::TMemoryDataSource>(
        QStringLiteral("Nota"), QStringList{QStringLiteral("Chave"), QStringLiteral("QrCode"),
                                            QStringLiteral("Emitente"), QStringLiteral("vNF")});
    nota->Append({chave, QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=") + chave +
                             QStringLiteral("|2|2|1|ABCDEF"),
                  QStringLiteral("Padaria São João Ltda"), 1234.5});
    return nota;
}

// A receipt on the 80 mm roll: title, items, total, QR Code.
inline QByteArray ModeloCupom()
{
    return QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<vnfreport version="1">
  <page name="Pagina" paper="roll80" margins="2 3 2 3">
    <band type="reportTitle" name="ReportTitle1" height="10">
      <text name="Emitente" left="0" top="0" width="76" height="5" size="9" bold="true" align="center">[Nota."Emitente"]</text>
      <text name="Titulo" left="0" top="5" width="76" height="5" align="center">DANFE NFC-e</text>
    </band>
    <band type="columnHeader" name="Cabecalho" height="4">
      <text name="CabCodigo" left="0" top="0" width="20" height="4" bold="true">CÓDIGO</text>
      <text name="CabValor" left="56" top="0" width="20" height="4" bold="true" align="right">VALOR</text>
    </band>
    <band type="masterData" name="Produtos" dataset="Itens" height="4">
      <text name="Codigo" left="0" top="0" width="20" height="4">[Itens."cProd"]</text>
      <text name="Descricao" left="20" top="0" width="36" height="4" grow="true">[Itens."xProd"]</text>
      <text name="Valor" left="56" top="0" width="20" height="4" align="right" format="number:2">[Itens."vProd"]</text>
    </band>
    <band type="footer" name="Totais" height="6">
      <line name="Linha" left="0" top="0.5" width="76" height="0"/>
      <text name="Total" left="0" top="1" width="76" height="5" bold="true" format="number:2">Valor total R$ [Nota."vNF"]</text>
    </band>
    <band type="summary" name="Rodape" height="48">
      <qrcode name="ImgQrCode" left="18" top="2" width="40" height="40">[Nota."QrCode"]</qrcode>
      <text name="Memo25" left="0" top="43" width="76" height="5" align="center">Consulte pela chave de acesso</text>
    </band>
  </page>
</vnfreport>
)");
}

// An A4 document: page header with the key's barcode, column header, items
// over several pages, page footer with page numbers, summary.
inline QByteArray ModeloA4(const char *orientacao = "portrait")
{
    QByteArray t = QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<vnfreport version="1">
  <page name="Pagina" paper="A4" orientation="%O" margins="10 8 10 8">
    <band type="pageHeader" name="PageHeader1" height="30">
      <rect name="Caixa" left="0" top="0" width="100" height="28"/>
      <text name="Emitente" left="2" top="2" width="96" height="6" size="12" bold="true">[Nota."Emitente"]</text>
      <barcode name="CodigoBarras" left="105" top="3" width="80" height="14">[Nota."Chave"]</barcode>
      <text name="Chave" left="105" top="20" width="85" height="5" format="">CHAVE [Nota."Chave"]</text>
    </band>
    <band type="columnHeader" name="CabecalhoItens" height="6">
      <text name="CabCodigo" left="0" top="0" width="30" height="6" bold="true" frame="ltrb">CÓDIGO</text>
      <text name="CabDescricao" left="30" top="0" width="110" height="6" bold="true" frame="ltrb">DESCRIÇÃO</text>
      <text name="CabValor" left="140" top="0" width="50" height="6" bold="true" frame="ltrb" align="right">VALOR</text>
    </band>
    <band type="masterData" name="Produtos" dataset="Itens" height="6">
      <text name="Codigo" left="0" top="0" width="30" height="6" frame="lrb">[Itens."cProd"]</text>
      <text name="Descricao" left="30" top="0" width="110" height="6" frame="lrb">[Itens."xProd"]</text>
      <text name="Valor" left="140" top="0" width="50" height="6" frame="lrb" align="right" format="number:2">[Itens."vProd"]</text>
    </band>
    <band type="summary" name="Resumo" height="8">
      <text name="Total" left="0" top="2" width="190" height="6" bold="true" format="number:2">VALOR TOTAL [Nota."vNF"]</text>
    </band>
    <band type="pageFooter" name="PageFooter1" height="6">
      <text name="Paginas" left="0" top="0" width="190" height="6" align="right">Página [Page] de [TotalPages]</text>
    </band>
  </page>
</vnfreport>
)");
    t.replace("%O", orientacao);
    return t;
}

} // namespace ReportTest
