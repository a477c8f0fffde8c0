/*
 * Checks the loader from XML in to template out, with small inline documents for single rules and
 * the sample templates of ReportTest for a wider range. Accepted input is checked through the tree
 * and FindObject, refused input through the text of the EReport, so rewording a message in the
 * loader can break a test here. One test writes a real file, because BaseDir is set only when
 * loading from a path.
 */
#include "platform/report/model/template_loader.h"

#include "testing/qstring_printer.h"
#include "platform/report/report_error.h"
#include "platform/report/report_test_support.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace Report;

// The XML is the example in the comment of template_loader.h; change the two together.
TEST(TemplateLoader, HeaderExample)
{
    auto t = CarregarModeloDeTexto(QByteArrayLiteral(
        "<vnfreport version=\"1\"><page paper=\"roll80\" margins=\"2 2 2 2\">"
        "<band type=\"masterData\" name=\"Itens\" dataset=\"Itens\" height=\"4\">"
        "<text name=\"Desc\" left=\"0\" top=\"0\" width=\"76\" height=\"4\">[Itens.\"xProd\"]</text>"
        "</band></page></vnfreport>"));
    ASSERT_EQ(t.Pages.size(), 1u);
    EXPECT_TRUE(t.Pages[0]->Roll);
    EXPECT_EQ(t.Pages[0]->Width, 80);
    auto *desc = dynamic_cast<TTextObject *>(t.FindObject(u"Desc"_s));
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->Text, u"[Itens.\"xProd\"]"_s);
    EXPECT_EQ(desc->Width, 76);
    // Compares addresses: FindObject has to return the band the page owns, so that a change made
    // through it reaches the template.
    EXPECT_EQ(t.FindObject(u"Itens"_s), t.Pages[0]->Bands[0].get());
    EXPECT_EQ(t.FindObject(u"Nada"_s), nullptr);
}

TEST(TemplateLoader, ReadsEveryObjectBandAndAttribute)
{
    auto t = CarregarModeloDeTexto(ReportTest::ModeloCupom());
    const TReportPage &p = *t.Pages[0];
    EXPECT_EQ(p.Margins.Left, 2);
    EXPECT_EQ(p.Margins.Top, 3);
    // An ASSERT, because the lines below index Bands and must not run with fewer bands.
    ASSERT_EQ(p.Bands.size(), 5u);
    EXPECT_EQ(p.Bands[0]->Type, TBandType::ReportTitle);
    EXPECT_EQ(p.Bands[2]->DataSetName, u"Itens"_s);
    auto *valor = dynamic_cast<TTextObject *>(t.FindObject(u"Valor"_s));
    EXPECT_EQ(valor->HAlign, THAlign::Right);
    EXPECT_EQ(valor->DisplayFormat, u"number:2"_s);
    EXPECT_TRUE(dynamic_cast<TTextObject *>(t.FindObject(u"Descricao"_s))->CanGrow);
    // If the object is missing, the conditional yields Text, so the comparison fails instead of
    // reading through a null pointer.
    EXPECT_EQ(t.FindObject(u"ImgQrCode"_s) ? static_cast<TReportObject *>(t.FindObject(u"ImgQrCode"_s))->Kind
                                           : TObjectKind::Text,
              TObjectKind::QRCode);

    auto a4 = CarregarModeloDeTexto(ReportTest::ModeloA4());
    auto *cab = dynamic_cast<TTextObject *>(a4.FindObject(u"CabCodigo"_s));
    // fsAll is 15, so this holds only if the four sides each set their own bit: 1, 2, 4 and 8.
    EXPECT_EQ(cab->Frame, unsigned(fsAll));
    EXPECT_EQ(static_cast<TReportObject *>(a4.FindObject(u"CodigoBarras"_s))->Kind, TObjectKind::Barcode);
}

TEST(TemplateLoader, PaperSizes)
{
    struct Caso {
        const char *Pagina;
        double Largura, Altura;
        bool Rolo;
    } casos[] = {
        {R"(paper="A4")", 210, 297, false},
        {R"(paper="A4" orientation="landscape")", 297, 210, false},
        {R"(paper="roll80")", 80, 0, true},
        {R"(paper="custom" width="100" height="50")", 100, 50, false},
    };
    for (const Caso &c : casos) {
        // A page without bands loads, so the page attributes are all a case needs. Leaving out
        // version also exercises its default of 1.
        const QByteArray xml = QByteArray("<vnfreport><page ") + c.Pagina + "/></vnfreport>";
        auto t = CarregarModeloDeTexto(xml);
        EXPECT_EQ(t.Pages[0]->Width, c.Largura) << c.Pagina;
        EXPECT_EQ(t.Pages[0]->Height, c.Altura) << c.Pagina;
        EXPECT_EQ(t.Pages[0]->Roll, c.Rolo) << c.Pagina;
    }
}

// C2 lies two levels down, so this covers LerBanda calling itself and, in the last line,
// FindObject searching children of children.
TEST(TemplateLoader, ChildBandsNestInTheirParent)
{
    auto t = CarregarModeloDeTexto(QByteArrayLiteral(
        R"(<vnfreport><page><band type="reportTitle" name="T" height="5">
             <band type="child" name="C1" height="3"><band type="child" name="C2" height="2"/></band>
           </band></page></vnfreport>)"));
    const TBand &titulo = *t.Pages[0]->Bands[0];
    ASSERT_EQ(titulo.Children.size(), 1u);
    EXPECT_EQ(titulo.Children[0]->Name, u"C1"_s);
    EXPECT_EQ(t.FindObject(u"C2"_s), titulo.Children[0]->Children[0].get());
}

TEST(TemplateLoader, WhatIsNotOurFormatIsRefusedClearly)
{
    // Each document breaks a rule of the loader, and Trecho is a piece of the message expected for
    // it. The binary case gives its length because it begins with a zero byte, where a plain C
    // string would end. The unclosed text looks only for the line number, since the rest of that
    // message is worded by Qt.
    struct Caso {
        QByteArray Xml;
        const char *Trecho;
    } casos[] = {
        {"<?xml version=\"1.0\"?><Relatorio Version=\"6\"><Pagina/></Relatorio>", "elemento raiz <Relatorio>"},
        {QByteArray("\x00\x01\x02\xff\xfe binary", sizeof "\x00\x01\x02\xff\xfe binary" - 1), "não é um modelo no formato XML <vnfreport>"},
        {"", "não é um modelo no formato XML <vnfreport>"},
        {"texto qualquer", "não é um modelo no formato XML <vnfreport>"},
        {"<vnfreport version=\"2\"><page/></vnfreport>", "versão \"2\" não suportada"},
        {"<vnfreport></vnfreport>", "nenhuma página"},
        {"<vnfreport><page paper=\"A5\"/></vnfreport>", "paper=\"A5\" desconhecido"},
        {"<vnfreport><page margins=\"1 2\"/></vnfreport>", "margins=\"1 2\""},
        {"<vnfreport><page><band type=\"masterData\" height=\"4\"/></page></vnfreport>", "sem dataset"},
        {"<vnfreport><page><band type=\"child\"/></page></vnfreport>", "banda child fora de outra banda"},
        {"<vnfreport><page><band type=\"group\" name=\"G\"/></page></vnfreport>", "banda group \"G\" precisa de key"},
        {"<vnfreport><page><band type=\"summary\" key=\"A.B\"/></page></vnfreport>", "key só vale em group"},
        {"<vnfreport><page><band type=\"summary\" height=\"x\"/></page></vnfreport>", "\"x\" não é um número"},
        {"<vnfreport><page><band type=\"summary\"><text cor=\"1\"/></band></page></vnfreport>",
         "atributo \"cor\" desconhecido em <text>"},
        {"<vnfreport><page><band type=\"summary\"><script/></band></page></vnfreport>", "objeto <script> desconhecido"},
        {"<vnfreport><page><band type=\"summary\" name=\"A\"><text name=\"A\"/></band></page></vnfreport>",
         "nome \"A\" repetido"},
        {"<vnfreport><page><band type=\"summary\"><text color=\"red\"/></band></page></vnfreport>", "cor #rrggbb"},
        {"<vnfreport><page><band type=\"summary\"><barcode type=\"ean13\"/></band></page></vnfreport>",
         "\"ean13\" não suportado"},
        {"<!DOCTYPE vnfreport [<!ENTITY x \"xx\">]><vnfreport><page/></vnfreport>", "DTD não é aceito"},
        {"<vnfreport><page><band type=\"summary\"><text>aberto</band></page></vnfreport>", "linha 1"},
    };
    for (const Caso &c : casos) {
        try {
            CarregarModeloDeTexto(c.Xml, u"m.xml"_s);
            // Reached only when nothing was thrown; without it, a document wrongly accepted would
            // pass unnoticed.
            ADD_FAILURE() << "accepted: " << c.Xml.toStdString();
        } catch (const EReport &e) {
            EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8(c.Trecho))) << e.what();
            // The origin given to the loader has to open the message whichever check failed, as
            // Falhar builds them all.
            EXPECT_TRUE(e.Mensagem().startsWith(u"Modelo de relatório \"m.xml\" inválido"_s)) << e.what();
        }
    }
}

TEST(TemplateLoader, FileKeepsItsFolderForPictures)
{
    const QString pasta = ReportTest::Pasta(u"loader"_s);
    // The loader takes the path as it is and does not look at the extension, here in upper case.
    QFile f(pasta + u"/cupom.XML"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ReportTest::ModeloCupom());
    // Closing writes out what is still buffered, so that the loader finds the whole file.
    f.close();
    // A comparison of strings: it holds only if pasta is an absolute path with no slash at its
    // end.
    EXPECT_EQ(CarregarModeloDeArquivo(f.fileName()).BaseDir, pasta);
    try {
        CarregarModeloDeArquivo(pasta + u"/falta.xml"_s);
        ADD_FAILURE();
    } catch (const EReport &e) {
        // A file that cannot be opened fails before any parsing, so the message has its own
        // wording and no line number.
        EXPECT_TRUE(e.Mensagem().contains(u"falta.xml\" não pode ser lido"_s)) << e.what();
    }
}

} // namespace
