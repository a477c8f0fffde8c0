// Template loading, preparation of one document or of the whole list into
// one job, margins and the PDF's name, folder and properties.
#include "receipt/print/print_test_support.h"

#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nota_fiscal.h"
#include "nfe/engine/notas_fiscais.h"
#include "platform/report/report.h"
#include "platform/report/report_error.h"
#include "receipt/print/danfe_fr_error.h"

#include <QDir>
#include <QTimer>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;
using namespace ReceiptTest;

namespace {

// Adds a second component, fis, whose document list feeds the calls that take no document. Tests
// that need it must link it with SetFisNFe; the others pass nfe directly.
class PrepareReport : public TCasoDeImpressao {
protected:
    // Writes the bytes unchanged. The local QFile closes on return, so the content is flushed
    // before a caller loads the path.
    QString Escrever(const QString &nome, const QByteArray &conteudo)
    {
        QFile f(FPasta + u'/' + nome);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return f.fileName();
    }
    // A document of the linked component's list, with its own number.
    TNFe &NaLista(int numero)
    {
        TNFe &doc = fis.NotasFiscais()->Add().NFe();
        Documento(doc, 65);
        // Documento has already built an Id from the fixture's own number, so the Id must be
        // rebuilt after nNF changes; otherwise it would not match the number, and the PDF is named
        // after that Id.
        doc.Ide.nNF = numero;
        DarChave(doc);
        return doc;
    }
    // Runs f; fails when a modal window opened meanwhile (and closes it).
    template <class F>
    void SemJanela(F &&f)
    {
        bool abriu = false;
        // A modal window blocks f inside its own event loop, where this timer still fires. Closing
        // the window lets f return, so a failure is reported instead of hanging the run. When f
        // opens nothing, the flag stays false.
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                abriu = true;
                w->close();
            }
        });
        vigia.start(50);
        f();
        EXPECT_FALSE(abriu);
    }

    // Destroyed before the base's danfe, since derived members go first. The base's TearDown
    // unlinks it earlier, so danfe doesn't keep a link to a destroyed component.
    TFisNFe fis{nullptr};
};

TEST_F(PrepareReport, FastFileIsAPathEndingInFr3OrTheTemplateItself)
{
    Documento(nfe, 65);
    const QByteArray modelo = ConteudoModelo(u"nfce-80mm.fr3"_s);
    ASSERT_FALSE(modelo.isEmpty());
    const QString maiusculas = Escrever(u"a.FR3"_s, modelo);
    const QString minusculas = Escrever(u"a.fr3"_s, modelo);
    // Another report program's template, kept to these few lines.
    const QString outroFormato = Escrever(u"outro.fr3"_s, QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<TfrxReport Version=\"6.9\" DotMatrixReport=\"False\">\n"
        "  <TfrxReportPage Name=\"Page1\" PaperWidth=\"80\"/>\n"
        "</TfrxReport>\n"));
    // The odd casing shows that the suffix alone marks the value as a path: a missing file gets
    // the path message and is not parsed as template text.
    const QString ausente = FPasta + u"/nao existe.Fr3"_s;
    const struct {
        QString fastFile;
        QString erro;   // empty: prepares
    } casos[] = {
        {maiusculas, {}},
        {minusculas, {}},
        {QString::fromUtf8(modelo), {}},
        {ausente, u"Caminho do arquivo de impressão do DANFE \""_s + ausente + u"\" inválido."_s},
        {u"   "_s, u"Caminho do arquivo de impressão do DANFE não assinalado."_s},
        {QString(), u"Caminho do arquivo de impressão do DANFE não assinalado."_s},
    };
    // One danfe serves all rows, so a good row followed by a bad one must still raise. ErroDe
    // gives an empty string when nothing is thrown, which is what the successful rows expect.
    for (const auto &c : casos) {
        danfe.SetFastFile(c.fastFile);
        const QString erro = ErroDe<EFisNFeDANFEFR>([&] { danfe.FisNFeFRClass().PrepareReport(&nfe); });
        EXPECT_EQ(erro, c.erro) << Q(c.fastFile.left(60));
        if (c.erro.isEmpty()) {
            Report::TReport &r = danfe.FisNFeFRClass().frxReport();
            EXPECT_EQ(r.PreparedPages().size(), 1) << Q(c.fastFile.left(60));
            // FileName keeps the path for a template read from disk and stays empty when FastFile
            // held the template itself.
            EXPECT_EQ(r.FileName, c.fastFile.endsWith(u".fr3"_s, Qt::CaseInsensitive) ? c.fastFile : QString());
        }
    }

    // A failed export leaves no earlier file named in ArquivoPDF.
    danfe.SetFastFile(minusculas);
    // A successful export first fills ArquivoPDF; without it the final emptiness check would pass
    // even if the failing call cleared nothing.
    danfe.ImprimirDANFEPDF(&nfe);
    ASSERT_FALSE(danfe.ArquivoPDF().isEmpty());
    danfe.SetFastFile(outroFormato);
    // The file exists, so the path check passes and the refusal comes from the report engine, as
    // EReport rather than EFisNFeDANFEFR.
    const QString erro = ErroDe<Report::EReport>([&] { danfe.ImprimirDANFEPDF(&nfe); });
    EXPECT_TRUE(erro.contains(u"inválido"_s) && erro.contains(outroFormato)) << Q(erro);
    EXPECT_TRUE(danfe.ArquivoPDF().isEmpty());
}

TEST_F(PrepareReport, TheWholeListPrintsAsOneJobNamedAfterTheLastDocument)
{
    // Must run before SetFisNFe: with no document passed and no component linked, there is no list
    // to print.
    EXPECT_EQ(ErroDe<EFisNFeDANFEFR>([&] { danfe.ImprimirDANFE(); }), u"Propriedade FisNFe não assinalada."_s);
    danfe.SetFisNFe(&fis);
    NaLista(101);
    const TNFe &ultimo = NaLista(102);
    // No step here creates these nested folders, yet the exported file must exist inside them.
    danfe.SetPathPDF(FPasta + u"/novas/pastas/pdf"_s);
    danfe.ImprimirDANFEPDF();
    // mid(3) drops the "NFe" prefix of the Id and leaves the bare access key as the file name.
    const QString esperado = FPasta + u"/novas/pastas/pdf/"_s + ultimo.infNFe.ID.mid(3) + u"-nfe.pdf"_s;
    ASSERT_EQ(danfe.ArquivoPDF(), esperado);
    ASSERT_TRUE(QFile::exists(esperado));
    // Two one-page receipts share one file, in list order. Their numbers print padded to nine
    // digits and grouped, so 101 reads 000.000.101.
    EXPECT_EQ(ReportTest::PdfCampo(esperado, u"Pages"_s), u"2"_s);
    const QStringList paginas = ReportTest::PdfPaginas(esperado);
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].contains(u"000.000.101"_s));
    EXPECT_TRUE(paginas[1].contains(u"000.000.102"_s));
    for (const QString &campo : {u"Title"_s, u"Subject"_s, u"Keywords"_s})
        EXPECT_EQ(ReportTest::PdfCampo(esperado, campo), u"Nota Fiscal Eletrônica"_s) << Q(campo);
    for (const QString &campo : {u"Author"_s, u"Creator"_s, u"Producer"_s})
        EXPECT_EQ(ReportTest::PdfCampo(esperado, campo), danfe.Sistema) << Q(campo);

    // An explicit name replaces the key. Its outer spaces are trimmed and its .pdf ending is not
    // doubled.
    danfe.NomeDocumento = u"  recibo.pdf "_s;
    danfe.ImprimirDANFEPDF();
    EXPECT_EQ(danfe.ArquivoPDF(), FPasta + u"/novas/pastas/pdf/recibo.pdf"_s);
}

TEST_F(PrepareReport, AnEmptyListPrintsNothingSilentlyAndLeavesArquivoPDFEmpty)
{
    danfe.SetFisNFe(&fis);
    // Copied out as a string, because the document itself leaves the list at Clear.
    const QString chave = NaLista(7).infNFe.ID.mid(3);
    // Exports once so that ArquivoPDF holds a name to be cleared. The file is then deleted, so
    // finding it again at the end would mean the empty list had printed.
    danfe.ImprimirDANFEPDF();
    ASSERT_FALSE(danfe.ArquivoPDF().isEmpty());
    QFile::remove(danfe.ArquivoPDF());
    fis.NotasFiscais()->Clear();
    // With preview on, ImprimirDANFE would open a window if it had pages, and SemJanela would
    // catch it.
    danfe.MostraPreview = true;
    SemJanela([&] {
        EXPECT_FALSE(danfe.FisNFeFRClass().PrepareReport());
        danfe.ImprimirDANFE();
        danfe.ImprimirDANFEPDF();
    });
    EXPECT_TRUE(danfe.ArquivoPDF().isEmpty());
    EXPECT_FALSE(QFile::exists(FPasta + u'/' + chave + u"-nfe.pdf"_s));
}

TEST_F(PrepareReport, MarginsAboveZeroReplaceTheTemplatesAndZerosKeepThem)
{
    Documento(nfe, 65);
    // Inputs run top, bottom, left, right, while TMargins runs left, top, right, bottom: 8, 8, 6,
    // 5.1 becomes {6, 8, 5.1, 8}. Each side is decided alone, so in the last row only the bottom
    // changes, from 3 to 2, and the negative right keeps 4. Fractions below 1 still count as set.
    const struct {
        double sup, inf, esq, dir;
        Report::TMargins esperadas;   // the template's are 4 3 4 3 (left top right bottom)
    } casos[] = {
        {8, 8, 6, 5.1, {6, 8, 5.1, 8}},
        {0.8, 0.8, 0.9, 0.51, {0.9, 0.8, 0.51, 0.8}},
        {0, 0, 0, 0, {4, 3, 4, 3}},
        {0, 2, 0, -1, {4, 3, 4, 2}},
    };
    // The zero rows come after rows that replaced all margins, so they also prove that an earlier
    // override doesn't carry into the next preparation.
    for (const auto &c : casos) {
        danfe.MargemSuperior = c.sup;
        danfe.MargemInferior = c.inf;
        danfe.MargemEsquerda = c.esq;
        danfe.MargemDireita = c.dir;
        ASSERT_TRUE(danfe.FisNFeFRClass().PrepareReport(&nfe));
        const Report::TPreparedPage &p = danfe.FisNFeFRClass().frxReport().PreparedPages().first();
        EXPECT_EQ(p.Margins.Left, c.esperadas.Left) << c.esq;
        EXPECT_EQ(p.Margins.Top, c.esperadas.Top) << c.sup;
        EXPECT_EQ(p.Margins.Right, c.esperadas.Right) << c.dir;
        EXPECT_EQ(p.Margins.Bottom, c.esperadas.Bottom) << c.inf;
        // The page height follows the margins: changing top or bottom resizes the page, not the
        // content area.
        EXPECT_EQ(p.Height(), p.ContentHeight + c.esperadas.Top + c.esperadas.Bottom);
    }
}

TEST_F(PrepareReport, PrintingWithoutPreviewGoesToThePrinterAndItsErrorsPassUnchanged)
{
    Documento(nfe, 65);
    // A printer that can't be found makes the job fail without printing. SetUp has turned the
    // preview off, so the call goes straight to the printer.
    danfe.Impressora = u"Impressora Que Nao Existe"_s;
    danfe.NumCopias = 2;
    danfe.NomeDocumento = u"NFC-e 1"_s;
    EXPECT_EQ(ErroDe<Report::EReport>([&] { danfe.ImprimirDANFE(&nfe); }),
              u"Impressora \"Impressora Que Nao Existe\" não encontrada"_s);
    // The options are filled in before the printer is looked up, so they can be read after the
    // failure.
    const Report::TPrintOptions &o = danfe.FisNFeFRClass().frxReport().PrintOptions;
    EXPECT_EQ(o.PrinterName, danfe.Impressora);
    EXPECT_EQ(o.Copies, 2);
    EXPECT_EQ(o.JobName, u"NFC-e 1"_s);
}

} // namespace
