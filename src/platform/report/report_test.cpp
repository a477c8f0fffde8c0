/*
 * Runs a report from template to output: loading, preparing pages, exporting to PDF and printing.
 * The fixture gives a test its scratch folder and three sample rows, so a test has to load a
 * template before it prepares. Results are judged mostly from the written files, read back through
 * pdfinfo and pdftotext, which must be installed. Failures of the engine are expected as EReport.
 */
#include "platform/report/report.h"

#include "testing/qstring_printer.h"
#include "platform/report/report_error.h"
#include "platform/report/report_test_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace Report;

class ReportObject : public ReportTest::TCasoDeRelatorio {
protected:
    void SetUp() override
    {
        // The base creates the application and FPasta, which Escrever needs.
        TCasoDeRelatorio::SetUp();
        Dados(3);
    }
    // The local QFile closes on return, which flushes the content to disk before the caller loads
    // the returned path.
    QString Escrever(const QString &nome, const QByteArray &conteudo)
    {
        QFile f(FPasta + u'/' + nome);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return f.fileName();
    }
};

TEST_F(ReportObject, HeaderExample)
{
    const QString arquivo = Escrever(u"nfce.xml"_s, ReportTest::ModeloCupom());
    FRelatorio.LoadFromFile(arquivo);
    EXPECT_EQ(FRelatorio.FileName, arquivo);
    bool temContingencia = false;
    // The handler holds temContingencia by reference, so that variable must outlive both
    // preparations below. Hiding Memo25 here is what keeps "Consulte pela chave" out of the PDF.
    FRelatorio.OnBeforePrint = [&](TReportComponent &c) {
        if (c.Name == u"Memo25")
            c.Visible = temContingencia;
    };
    ASSERT_TRUE(FRelatorio.PrepareReport());
    // Passing false appends to the prepared pages instead of replacing them: one receipt page from
    // each call gives the 2 pages checked below.
    ASSERT_TRUE(FRelatorio.PrepareReport(false));
    FRelatorio.PdfProperties.Title = u"Nota Fiscal Eletrônica"_s;
    FRelatorio.ExportToPdf(FPasta + u"/notas.pdf"_s);
    EXPECT_EQ(ReportTest::PdfCampo(FPasta + u"/notas.pdf"_s, u"Pages"_s), u"2"_s);
    EXPECT_FALSE(ReportTest::PdfTexto(FPasta + u"/notas.pdf"_s).contains(u"Consulte pela chave"_s));
}

TEST_F(ReportObject, TemplateFromTextOrFileAndFailedLoadKeepsThePrevious)
{
    EXPECT_FALSE(FRelatorio.Loaded());
    EXPECT_THROW(FRelatorio.PrepareReport(), EReport);
    EXPECT_EQ(FRelatorio.FindObject(u"Memo25"_s), nullptr);
    FRelatorio.LoadFromFile(Escrever(u"a.FR3"_s, ReportTest::ModeloCupom()));
    FRelatorio.LoadFromText(ReportTest::ModeloA4());
    // Loading from text clears the name left by the file loaded just before.
    EXPECT_TRUE(FRelatorio.FileName.isEmpty());
    EXPECT_NE(FRelatorio.FindObject(u"CodigoBarras"_s), nullptr);
    // Well-formed XML with another root and bytes that are not XML are both refused. CodigoBarras
    // exists in the A4 template and not in the receipt, so finding it afterwards shows that the A4
    // template survived.
    EXPECT_THROW(FRelatorio.LoadFromFile(Escrever(u"outro.fr3"_s, "<?xml version=\"1.0\"?><Outro/>")), EReport);
    EXPECT_THROW(FRelatorio.LoadFromText("PK\x03\x04"), EReport);
    EXPECT_NE(FRelatorio.FindObject(u"CodigoBarras"_s), nullptr);
}

TEST_F(ReportObject, AppendedDocumentsKeepTheirOwnPageNumbers)
{
    FRelatorio.LoadFromText(ReportTest::ModeloA4());
    auto muitos = ReportTest::Itens(60);
    FRelatorio.DataSets() = {muitos.get(), FNota.get()};
    ASSERT_TRUE(FRelatorio.PrepareReport());
    const int primeiro = int(FRelatorio.PreparedPages().size());
    FRelatorio.DataSets() = {FItens.get(), FNota.get()};
    ASSERT_TRUE(FRelatorio.PrepareReport(false));
    // The three rows of the second document fit on one page, hence exactly one more.
    ASSERT_EQ(FRelatorio.PreparedPages().size(), primeiro + 1);
    FRelatorio.ExportToPdf(FPasta + u"/job.pdf"_s);
    const QStringList paginas = ReportTest::PdfPaginas(FPasta + u"/job.pdf"_s);
    ASSERT_EQ(paginas.size(), primeiro + 1);
    // Index primeiro - 1 is the last page of the first document, where page number and total are
    // equal; arg() fills both %1 markers. The appended page must start again at 1 and leave the
    // first total alone.
    EXPECT_TRUE(paginas[primeiro - 1].contains(u"Página %1 de %1"_s.arg(primeiro)));
    EXPECT_TRUE(paginas.last().contains(u"Página 1 de 1"_s));
    ASSERT_TRUE(FRelatorio.PrepareReport());
    EXPECT_EQ(FRelatorio.PreparedPages().size(), 1);
}

TEST_F(ReportObject, MarginsOfPreparedPagesMoveTheContent)
{
    FRelatorio.LoadFromText(ReportTest::ModeloA4());
    ASSERT_TRUE(FRelatorio.PrepareReport());
    FRelatorio.ExportToPdf(FPasta + u"/antes.pdf"_s);
    // Changed after preparing and exported without preparing again, so the margin has to be
    // applied at output time.
    for (TPreparedPage &p : FRelatorio.PreparedPages())
        p.Margins.Left = 60;
    FRelatorio.ExportToPdf(FPasta + u"/depois.pdf"_s);
    const double antes = ReportTest::PdfPosicaoX(FPasta + u"/antes.pdf"_s, u"ITEM-001"_s);
    // Millimetres to points: the template's 10 mm left margin plus the text inset. Going from 10
    // to 60 mm must then move the word by 50 / 25.4 * 72, about 141.7 points.
    EXPECT_NEAR(antes, (10 + kRecuoTextoX) / 25.4 * 72, 1);
    EXPECT_NEAR(ReportTest::PdfPosicaoX(FPasta + u"/depois.pdf"_s, u"ITEM-001"_s) - antes, 50 / 25.4 * 72, 1);
}

TEST_F(ReportObject, PrinterCopiesJobAndUnknownPrinter)
{
    FRelatorio.LoadFromText(ReportTest::ModeloCupom());
    ASSERT_TRUE(FRelatorio.PrepareReport());
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(FPasta + u"/impresso.pdf"_s);
    impressora.setCopyCount(2);
    impressora.setDocName(u"DANFE 123"_s);
    ImprimirEm(impressora, FRelatorio.PreparedPages());
    // Two copies of a one-page receipt come out as two pages in the file.
    EXPECT_EQ(ReportTest::PdfCampo(FPasta + u"/impresso.pdf"_s, u"Pages"_s), u"2"_s);
    EXPECT_EQ(ReportTest::PdfCampo(FPasta + u"/impresso.pdf"_s, u"Title"_s), u"DANFE 123"_s);
    EXPECT_NEAR(ReportTest::PdfTamanho(FPasta + u"/impresso.pdf"_s).width(), 80 / 25.4 * 72, 0.5);

    FRelatorio.PrintOptions.PrinterName = u"Impressora Que Nao Existe"_s;
    try {
        FRelatorio.Print();
        // Reached only if Print() did not throw for the unknown name.
        ADD_FAILURE();
    } catch (const EReport &e) {
        EXPECT_EQ(e.Mensagem(), u"Impressora \"Impressora Que Nao Existe\" não encontrada"_s);
    }
    // With nothing prepared, Print() returns false rather than throwing.
    TReport vazio;
    EXPECT_FALSE(vazio.Print());
}

} // namespace
