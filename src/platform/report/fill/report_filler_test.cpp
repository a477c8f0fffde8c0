/*
 * Checks page filling end to end: each test loads a template from XML text, gives it data sets
 * built in memory, calls PrepararPaginas and inspects the names, lines and rectangles of the
 * prepared items. Tests that concern the before-print handler pass a lambda, which hides, rewrites
 * or records components while the fill runs. Template and data are built inside each test, so the
 * tests share no rows; the fixture only brings up the application and offers lookup helpers.
 * Positions are in millimetres, and most layout checks come down to adding up band heights.
 */
#include "platform/report/fill/report_filler.h"
#include "platform/report/fill/text_layout.h"

#include "testing/qstring_printer.h"
#include "platform/report/model/template_loader.h"
#include "platform/report/report_error.h"
#include "platform/report/report_test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace Report;

class ReportFiller : public ::testing::Test {
protected:
    // Qt needs its application object before fonts can be measured, and the fill measures every
    // text it wraps or cuts. This runs before each test, so App() has to bear repeated calls.
    void SetUp() override { ReportTest::App(); }

    // Gives the first item of that name, so for a master row's object it is the topmost one on the
    // page. Null means the object did not print there, which is how the tests check that something
    // is absent. The pointer leads into `p`, so the pages must be kept in a variable while it is
    // used.
    static const TPreparedItem *Item(const TPreparedPage &p, const QString &nome)
    {
        for (const TPreparedItem &i : p.Items)
            if (i.Name == nome)
                return &i;
        return nullptr;
    }
    // Flattens all pages into one list in page and item order, so a comparison with it checks the
    // printing order as well as the texts. Wrapped lines are joined by a line feed, and an item
    // without lines still adds an empty entry.
    static QStringList Textos(const QList<TPreparedPage> &paginas)
    {
        QStringList t;
        for (const TPreparedPage &p : paginas)
            for (const TPreparedItem &i : p.Items)
                t << i.Lines.join(u'\n');
        return t;
    }
    // `bandas` goes into the XML as it stands, so special characters in it must already be
    // escaped, as the line breaks written `&#10;` are. `papel` is a whole attribute and not just a
    // paper name.
    static QByteArray Pagina(const QByteArray &bandas, const char *papel = "paper=\"A4\"")
    {
        return "<vnfreport><page " + QByteArray(papel) + ">" + bandas + "</page></vnfreport>";
    }
};

TEST_F(ReportFiller, HeaderExample)
{
    auto modelo = CarregarModeloDeTexto(ReportTest::ModeloCupom());
    auto itens = ReportTest::Itens(3);
    auto nota = ReportTest::Nota();
    // Hiding the object from the handler must keep it off the page altogether, not leave an item
    // with empty lines; the null check on Memo25 below relies on that.
    const auto paginas = PrepararPaginas(modelo, {itens.get(), nota.get()}, [](TReportComponent &c) {
        if (c.Name == u"Memo25")
            c.Visible = false;
    });
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(Item(paginas[0], u"Memo25"_s), nullptr);
    EXPECT_EQ(Item(paginas[0], u"Emitente"_s)->Lines, QStringList{u"Padaria São João Ltda"_s});
    EXPECT_EQ(Item(paginas[0], u"Total"_s)->Lines, QStringList{u"Valor total R$ 1.234,50"_s});
    EXPECT_EQ(Item(paginas[0], u"ImgQrCode"_s)->Modules, 41);
}

TEST_F(ReportFiller, MasterRunsOverPagesWithHeadersOnEach)
{
    auto modelo = CarregarModeloDeTexto(ReportTest::ModeloA4());
    auto itens = ReportTest::Itens(60);
    auto nota = ReportTest::Nota();
    const auto paginas = PrepararPaginas(modelo, {itens.get(), nota.get()}, {});
    // With a single page the checks on repeated headers and page breaks would prove nothing, so
    // the test stops here if the rows did not run over.
    ASSERT_GE(paginas.size(), 2);
    const QStringList textos = Textos(paginas);
    // Exactly one of each, from ITEM-001 to ITEM-060: a row lost at a page break would count 0,
    // and one printed on both sides of it would count 2.
    for (int i = 1; i <= 60; ++i)
        EXPECT_EQ(textos.count(u"ITEM-%1"_s.arg(i, 3, 10, QChar(u'0'))), 1) << i;
    // Works out at 275, the height at which the page footer starts on every page, however few rows
    // the last one holds.
    const double limite = 297 - 8 - 8 - 6;
    for (const TPreparedPage &p : paginas) {
        EXPECT_NE(Item(p, u"Emitente"_s), nullptr) << p.PageNo;
        EXPECT_NE(Item(p, u"CabCodigo"_s), nullptr) << p.PageNo;
        EXPECT_NE(Item(p, u"CodigoBarras"_s), nullptr) << p.PageNo;
        // The first page must already show the final count, which is known only once the last row
        // has been placed.
        EXPECT_EQ(Item(p, u"Paginas"_s)->Lines,
                  QStringList{u"Página %1 de %2"_s.arg(p.PageNo).arg(paginas.size())});
        EXPECT_DOUBLE_EQ(Item(p, u"Paginas"_s)->Rect.top(), limite);
        for (const TPreparedItem &i : p.Items) {
            // Rows may touch the footer but not run into it. The small tolerance allows for
            // rounding in the summed band heights.
            if (i.Name == u"Codigo"_s) {
                EXPECT_LE(i.Rect.bottom(), limite + 1e-6);
            }
        }
    }
    // The total belongs after the last row, so it must be on the last page and must not be
    // repeated at each break as the headers are.
    EXPECT_NE(Item(paginas.last(), u"Total"_s), nullptr);
    EXPECT_EQ(Item(paginas.first(), u"Total"_s), nullptr);
}

// The title takes 288 of A4's 297 mm. The column header alone would still fit, ending at 294, but
// with the first row it would end at 300, so both must move to the second page together.
TEST_F(ReportFiller, ColumnHeaderIsNotLeftAloneAtThePageBottom)
{
    auto modelo = CarregarModeloDeTexto(Pagina(R"(
        <band type="reportTitle" height="288"/>
        <band type="columnHeader" height="6"><text name="Cab" width="50" height="5">cab</text></band>
        <band type="masterData" dataset="Itens" height="6"><text name="L" width="50" height="5">[Itens.cProd]</text></band>)"));
    auto itens = ReportTest::Itens(2);
    const auto paginas = PrepararPaginas(modelo, {itens.get()}, {});
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_EQ(Item(paginas[0], u"Cab"_s), nullptr);
    EXPECT_DOUBLE_EQ(Item(paginas[1], u"Cab"_s)->Rect.top(), 0);
    // The whole second page in order: one header and then both rows, so the move neither repeats
    // the header nor drops a row.
    EXPECT_EQ(Textos({paginas[1]}), (QStringList{u"cab"_s, u"ITEM-001"_s, u"ITEM-002"_s}));
}

TEST_F(ReportFiller, GrowingTextPushesItsBandAndWhatLiesBelow)
{
    auto modelo = CarregarModeloDeTexto(Pagina(R"(
        <band type="reportTitle" name="B" height="10">
          <text name="Longo" left="0" top="0" width="30" height="4" grow="true">[D."t"]</text>
          <text name="Lado" left="40" top="1" width="30" height="4">ao lado</text>
          <text name="Abaixo" left="0" top="4" width="30" height="4">abaixo</text>
        </band>
        <band type="summary" name="S" height="5"><text name="Depois" left="0" top="0" width="30" height="4">fim</text></band>)"));
    Report::TMemoryDataSource d(u"D"_s, {u"t"_s});
    // Twenty words parted by single blanks, with the last blank trimmed so that it cannot add to
    // the final line.
    d.Append({u"palavra "_s.repeated(20).trimmed()});
    const auto paginas = PrepararPaginas(modelo, {&d}, {});
    const TPreparedItem *longo = Item(paginas[0], u"Longo"_s);
    // Guards the checks below: if the text had not outgrown its 4 mm, `cresceu` could be zero and
    // the positions would match without anything having been pushed.
    ASSERT_GT(longo->Lines.size(), 3);
    const double cresceu = longo->Rect.height() - 4;
    EXPECT_NEAR(longo->Rect.height(), longo->Lines.size() * longo->LineHeight + 2 * kRecuoTextoY, 1e-9);
    // Only what starts at or below the growing text's original bottom edge moves. "Lado" starts at
    // 1, above that edge at 4, and stays; "Abaixo" starts at 4 and moves by the full growth, as
    // does the next band, from 10 to 10 + `cresceu`.
    EXPECT_DOUBLE_EQ(Item(paginas[0], u"Lado"_s)->Rect.top(), 1);
    EXPECT_DOUBLE_EQ(Item(paginas[0], u"Abaixo"_s)->Rect.top(), 4 + cresceu);
    EXPECT_DOUBLE_EQ(Item(paginas[0], u"Depois"_s)->Rect.top(), 10 + cresceu);
    // Lines must break at the blanks: one starting with a blank or in the middle of a word would
    // fail here.
    for (const QString &l : longo->Lines)
        EXPECT_TRUE(l.startsWith(u"palavra"_s)) << l.toStdString();
}

// Without `grow` the height stays as designed and the lines that do not fit are dropped. Turning
// off `wrap` stops only the automatic breaks; line feeds in the text itself still start new lines.
TEST_F(ReportFiller, FixedTextKeepsTheLinesThatFit)
{
    auto modelo = CarregarModeloDeTexto(Pagina(R"(<band type="summary" height="10">
        <text name="Curto" left="0" top="0" width="20" height="4">um dois três quatro cinco seis sete oito</text>
        <text name="Linhas" left="0" top="5" width="100" height="20" wrap="false">a&#10;b&#10;c</text></band>)"));
    const auto paginas = PrepararPaginas(modelo, {}, {});
    EXPECT_EQ(Item(paginas[0], u"Curto"_s)->Lines.size(), 1);
    EXPECT_EQ(Item(paginas[0], u"Curto"_s)->Rect.height(), 4);
    EXPECT_EQ(Item(paginas[0], u"Linhas"_s)->Lines, (QStringList{u"a"_s, u"b"_s, u"c"_s}));
}

TEST_F(ReportFiller, UnwrappedTextIsCutAtItsCellEdgeWrappedTextBreaksInsideIt)
{
    // Every alignment; a long word, words, a line break, wide glyphs, and a
    // pair of surrogates at the edge.
    const QString longo = u"W"_s.repeated(60);
    // In the unwrapped cases the first line is wider than the cell, so a cut must happen; the
    // check that it came out shorter depends on this when cases are added.
    const struct {
        const char *alinhamento;
        bool quebra;
        QString texto;
    } casos[] = {
        {"left", false, longo},
        {"center", false, longo},
        {"right", false, longo},
        {"left", false, u"CANETA ESFEROGRAFICA AZUL PONTA FINA CAIXA COM CINQUENTA"_s},
        {"left", false, u"UMA LINHA MUITO MAIS LONGA QUE A CELULA\nCURTA"_s},
        {"left", false, u"\U0001F600"_s.repeated(40)},
        {"left", true, longo},
        {"right", true, u"CANETA ESFEROGRAFICA AZUL PONTA FINA CAIXA COM CINQUENTA"_s},
    };
    TMedidorTexto medidor;
    for (const auto &c : casos) {
        const QByteArray bandas = "<band type=\"summary\" height=\"40\"><text name=\"C\" left=\"10\" width=\"25\" "
                                  "height=\"40\" size=\"8\" align=\"" + QByteArray(c.alinhamento) + "\" wrap=\"" +
                                  (c.quebra ? "true" : "false") + "\">[D.t]</text></band>";
        auto modelo = CarregarModeloDeTexto(Pagina(bandas));
        Report::TMemoryDataSource d(u"D"_s, {u"t"_s});
        // The text arrives through a data field, so line feeds and wide characters reach the
        // layout without passing through the XML.
        d.Append({c.texto});
        const auto paginas = PrepararPaginas(modelo, {&d}, {});
        const TPreparedItem *item = Item(paginas[0], u"C"_s);
        ASSERT_NE(item, nullptr);
        const QString rotulo = QString::fromLatin1(c.alinhamento) + u' ' + c.texto.left(20);
        const QStringList esperadas = QString(c.texto).split(u'\n');
        // Fatal on purpose: `esperadas` is indexed by line number below, which holds only if
        // unwrapped text yields one line per paragraph.
        if (!c.quebra) {
            ASSERT_EQ(item->Lines.size(), esperadas.size()) << Q(rotulo);
        }
        QString juntas;
        for (qsizetype i = 0; i < item->Lines.size(); ++i) {
            const QString &l = item->Lines[i];
            // The usable width is the 25 mm cell less the indent on both sides, whatever the
            // alignment.
            EXPECT_LE(medidor.Largura(item->Font, l), 25 - 2 * kRecuoTextoX + 1e-9) << Q(rotulo) << Q(l);
            EXPECT_FALSE(l.isEmpty()) << Q(rotulo);
            // Each of these emoji takes two QChars. If five units fit, the sixth is the low half
            // of a pair, so the cut steps back to four; a line ending in a high half would show a
            // split pair.
            EXPECT_FALSE(l.back().isHighSurrogate()) << Q(rotulo);
            if (!c.quebra) {
                // An unwrapped line is shortened only at its end, even when centred or
                // right-aligned, so what is left must be the start of its paragraph.
                EXPECT_TRUE(esperadas[i].startsWith(l)) << Q(rotulo) << Q(l);
            }
            juntas += QString(l).remove(u' ');
        }
        // Wrapped, nothing is lost (the blanks where it broke aside).
        if (c.quebra)
            EXPECT_EQ(juntas, QString(c.texto).remove(u' ')) << Q(rotulo);
        else
            EXPECT_LT(item->Lines[0].size(), esperadas[0].size()) << Q(rotulo);
    }
}

TEST_F(ReportFiller, BeforePrintSeesEachBandAndObjectAndMayChangeThem)
{
    auto modelo = CarregarModeloDeTexto(Pagina(R"(
        <band type="reportTitle" name="Titulo" height="5">
          <band type="child" name="Filha" height="5"><text name="NaFilha" width="50" height="5">filha</text>
            <band type="child" name="Neta" height="5"><text name="NaNeta" width="50" height="5">neta</text></band>
          </band>
        </band>
        <band type="masterData" name="Linhas" dataset="D" height="5">
          <text name="Valor" width="50" height="5">[D."t"]</text>
          <band type="child" name="Oculta" height="5" visible="false"><text name="NaOculta" width="50" height="5">x</text></band>
        </band>)"));
    Report::TMemoryDataSource d(u"D"_s, {u"t"_s});
    d.Append({u"a"_s});
    d.Append({u"b"_s});
    QStringList vistos;
    // The handler runs while the data set stands on the row being printed, so `d.Text` tells the
    // rows apart. The text it assigns is still evaluated afterwards: "trocado [D.t]" prints as
    // "trocado b".
    const auto paginas = PrepararPaginas(modelo, {&d}, [&](TReportComponent &c) {
        vistos << c.Name;
        if (c.Name == u"Valor" && d.Text(u"t"_s) == u"b")
            static_cast<TTextObject &>(c).Text = u"trocado [D.t]"_s;
        if (c.Name == u"Filha")
            c.Visible = false;
    });
    // A band is seen before its contents. Hiding "Filha" skips its text and also its nested child
    // "Neta", neither of which reaches the handler. "Oculta", hidden in the template, is still
    // offered once per row, so a handler could show it, but its text is not visited.
    EXPECT_EQ(vistos, (QStringList{u"Titulo"_s, u"Filha"_s, u"Linhas"_s, u"Valor"_s, u"Oculta"_s, u"Linhas"_s,
                                   u"Valor"_s, u"Oculta"_s}));
    EXPECT_EQ(Textos(paginas), (QStringList{u"a"_s, u"trocado b"_s}));
    // The title is 5 mm tall and its hidden child takes up no room, so the first row starts right
    // at 5.
    EXPECT_DOUBLE_EQ(Item(paginas[0], u"Valor"_s)->Rect.top(), 5);
}

TEST_F(ReportFiller, RollIsAsTallAsItsContentAndFollowsItsMargins)
{
    auto modelo = CarregarModeloDeTexto(ReportTest::ModeloCupom());
    auto itens = ReportTest::Itens(10);
    auto nota = ReportTest::Nota();
    auto paginas = PrepararPaginas(modelo, {itens.get(), nota.get()}, {});
    ASSERT_EQ(paginas.size(), 1);
    TPreparedPage &p = paginas[0];
    EXPECT_TRUE(p.Roll);
    // The ten rows of 4 mm make up 40 of the 108 mm in total; a roll's length follows from the
    // bands printed and not from a paper height.
    EXPECT_DOUBLE_EQ(p.ContentHeight, 10 + 4 + 10 * 4 + 6 + 48);
    EXPECT_DOUBLE_EQ(p.Height(), p.ContentHeight + 6);
    const QRectF antes = Item(p, u"Total"_s)->Rect;
    // Margins can change after the fill: the height is worked out when asked for, going from 108 +
    // 6 to 108 + 13, while item rectangles stay put because they do not include the margins.
    p.Margins.Top = 10;
    EXPECT_DOUBLE_EQ(p.Height(), p.ContentHeight + 13);
    EXPECT_EQ(Item(p, u"Total"_s)->Rect, antes);
}

// With no rows, the bands that frame the master data vanish, while the rest of the document, here
// Memo25, still prints.
TEST_F(ReportFiller, EmptyMasterPrintsNeitherColumnHeaderNorFooter)
{
    auto modelo = CarregarModeloDeTexto(ReportTest::ModeloCupom());
    auto itens = ReportTest::Itens(0);
    auto nota = ReportTest::Nota();
    const auto paginas = PrepararPaginas(modelo, {itens.get(), nota.get()}, {});
    EXPECT_EQ(Item(paginas[0], u"CabCodigo"_s), nullptr);
    EXPECT_EQ(Item(paginas[0], u"Total"_s), nullptr);
    EXPECT_NE(Item(paginas[0], u"Memo25"_s), nullptr);
}

// Two rows of 100 mm fit on the first page, as a third would end at 300. The second page holds its
// 10 mm header and the other two, so both pages carry rows and only the header differs.
TEST_F(ReportFiller, PageHeaderMaySkipTheFirstPage)
{
    auto modelo = CarregarModeloDeTexto(Pagina(R"(
        <band type="pageHeader" printOnFirstPage="false" height="10"><text name="Cab" width="50" height="5">cab</text></band>
        <band type="masterData" dataset="Itens" height="100"><text name="L" width="50" height="5">[Itens.cProd]</text></band>)"));
    auto itens = ReportTest::Itens(4);
    const auto paginas = PrepararPaginas(modelo, {itens.get()}, {});
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_EQ(Item(paginas[0], u"Cab"_s), nullptr);
    EXPECT_NE(Item(paginas[1], u"Cab"_s), nullptr);
}

TEST_F(ReportFiller, ErrorsNameTheObject)
{
    struct Caso {
        QByteArray Bandas;
        const char *Trecho;
    } casos[] = {
        {R"(<band type="summary"><text name="M1">[Outro."x"]</text></band>)",
         "Objeto \"M1\": conjunto de dados \"Outro\" não habilitado"},
        {R"(<band type="summary"><text name="M2">[D."falta"]</text></band>)",
         "Objeto \"M2\": campo \"falta\" não existe no conjunto de dados \"D\""},
        {R"(<band type="summary"><text name="M3" format="moeda">[D."t"]</text></band>)", "Objeto \"M3\": Formato"},
        {R"(<band type="summary"><text name="M4">[D."t"</text></band>)", "Objeto \"M4\": Colchete"},
        {R"(<band type="summary"><picture name="P1" file="nao-existe.png"/></band>)", "Objeto \"P1\": imagem"},
        {R"(<band type="summary"><barcode name="B1">[D."t"]</barcode></band>)", "Objeto \"B1\": Código de barras"},
        {R"(<band type="masterData" name="MD" dataset="Ausente"/>)", "conjunto de dados \"Ausente\" não habilitado"},
    };
    Report::TMemoryDataSource d(u"D"_s, {u"t"_s});
    // Ordinary text as far as the text objects go, but characters the barcode of the B1 case
    // cannot encode.
    d.Append({u"日本"_s});
    for (const Caso &c : casos) {
        // Loaded outside the `try`, so an error raised by the loader fails the test instead of
        // passing for one raised by the fill.
        auto modelo = CarregarModeloDeTexto(Pagina(c.Bandas));
        try {
            PrepararPaginas(modelo, {&d}, {});
            // Reached only when the fill raised nothing, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << c.Trecho;
        } catch (const EReport &e) {
            EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8(c.Trecho))) << e.what();
        }
    }
}

TEST_F(ReportFiller, PictureFromADataFieldOrFromTheHandler)
{
    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    // The image must be encoded before the row is appended, since the row takes the bytes `png`
    // holds at that moment.
    logo.save(&b, "PNG");
    Report::TMemoryDataSource p(u"Parametros"_s, {u"LogoCarregado"_s});
    p.Append({png});
    auto modelo = CarregarModeloDeTexto(Pagina(R"(<band type="summary" height="20">
        <picture name="ImgLogo" width="20" height="10" data="Parametros.LogoCarregado"/>
        <picture name="ImgQrCode" top="10" width="10" height="10"/></band>)"));
    QImage qr(3, 3, QImage::Format_RGB32);
    qr.fill(Qt::black);
    const auto paginas = PrepararPaginas(modelo, {&p}, [&](TReportComponent &c) {
        // The cast is unchecked, so the name has to single out picture objects; the handler is
        // also called for the band, which must not match.
        if (c.Name.startsWith(u"ImgQrCode"))
            static_cast<TPictureObject &>(c).Picture = qr;
    });
    // The picture keeps its own 8 by 4 pixels and is not resampled to the 20 by 10 mm of its
    // object.
    EXPECT_EQ(Item(paginas[0], u"ImgLogo"_s)->Picture.size(), QSize(8, 4));
    EXPECT_EQ(Item(paginas[0], u"ImgLogo"_s)->Picture.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(Item(paginas[0], u"ImgQrCode"_s)->Picture.size(), QSize(3, 3));
}

} // namespace

namespace {

TEST_F(ReportFiller, PrintIfComparesTheCurrentRowsFieldAsText)
{
    auto nota = ReportTest::Nota();   // vNF 1234.5, Emitente "Padaria São João Ltda"
    // The comparison takes the plain value, 1234.5, without number formatting, and blanks around
    // the operator do not count. Equality covers the whole text, so "Padaria" does not match the
    // longer name.
    const struct {
        const char *condicao;
        bool imprime;
    } casos[] = {
        {"Nota.vNF=1234.5", true},        {"Nota.vNF = 1234.5", true}, {"Nota.vNF!=1234.5", false},
        {"Nota.Emitente=Padaria São João Ltda", true}, {"Nota.Emitente=Padaria", false},
        {"Nota.Emitente!=", true},
    };
    for (const auto &c : casos) {
        auto modelo = CarregarModeloDeTexto(
            Pagina("<band type=\"reportTitle\" name=\"Canhoto\" height=\"5\" printIf=\"" + QByteArray(c.condicao) +
                   "\"><text name=\"T\" left=\"0\" top=\"0\" width=\"50\" height=\"5\">stub</text></band>"));
        const auto paginas = PrepararPaginas(modelo, {nota.get()}, {});
        EXPECT_EQ(Item(paginas[0], u"T"_s) != nullptr, c.imprime) << c.condicao;
    }
    // A condition without a field, without an operator or with an unsupported one is refused while
    // the template loads, before any data is involved.
    for (const char *ruim : {"Nota=1", "vNF", "Nota.vNF>1"})
        EXPECT_THROW(CarregarModeloDeTexto(Pagina("<band type=\"reportTitle\" height=\"5\" printIf=\"" +
                                                   QByteArray(ruim) + "\"/>")),
                     EReport)
            << ruim;
}

TEST_F(ReportFiller, GroupBandsPrintWhereTheirKeyChanges)
{
    auto modelo = CarregarModeloDeTexto(Pagina(R"(
        <band type="group" name="GVenda" key="V.Venda" height="5">
          <text name="Venda" width="50" height="5">venda [V.Venda]</text>
          <band type="child" height="5"><text name="Cab" width="50" height="5">cab</text></band>
        </band>
        <band type="group" name="GLote" key="V.Lote" height="5"><text name="Lote" width="50" height="5">lote [V.Lote]</text></band>
        <band type="masterData" dataset="V" height="5"><text name="L" width="50" height="5">[V.Item]</text></band>
        <band type="summary" height="5"><text name="S" width="50" height="5">fim</text></band>)"));
    TMemoryDataSource v(u"V"_s, {u"Venda"_s, u"Lote"_s, u"Item"_s});
    // A change of the outer key starts the inner group too, even when the
    // inner key repeats; a null key after a value is a change.
    v.Append({1, u"A"_s, u"i1"_s});
    // Same sale and lot as the row before, so no group band prints between i1 and i2; the next row
    // changes only the lot and gets only the inner band.
    v.Append({1, u"A"_s, u"i2"_s});
    v.Append({1, u"B"_s, u"i3"_s});
    v.Append({2, u"B"_s, u"i4"_s});
    v.Append({QVariant(), u"B"_s, u"i5"_s});
    QStringList vistos;
    const auto paginas = PrepararPaginas(modelo, {&v}, [&](TReportComponent &c) {
        if (c.Name == u"GVenda"_s)
            vistos << v.Text(u"Item"_s);
    });
    EXPECT_EQ(Textos(paginas), (QStringList{u"venda 1"_s, u"cab"_s, u"lote A"_s, u"i1"_s, u"i2"_s, u"lote B"_s,
                                            u"i3"_s, u"venda 2"_s, u"cab"_s, u"lote B"_s, u"i4"_s, u"venda "_s,
                                            u"cab"_s, u"lote B"_s, u"i5"_s, u"fim"_s}));
    // The before-print handler sees the group's first row.
    EXPECT_EQ(vistos, (QStringList{u"i1"_s, u"i4"_s, u"i5"_s}));
    v.Clear();
    // The same template is filled a second time, so a fill must leave it fit for reuse. Without
    // rows no group starts, and the summary alone prints.
    EXPECT_EQ(Textos(PrepararPaginas(modelo, {&v}, {})), QStringList{u"fim"_s});
}

TEST_F(ReportFiller, PlainTextFromAHandlerOrTheTemplateIsPrintedAsItIs)
{
    auto modelo = CarregarModeloDeTexto(Pagina(R"(
        <band type="reportTitle" name="B" height="5"><text name="T" width="80" height="5">[Nota."vNF"]</text></band>)"));
    auto nota = ReportTest::Nota();
    const auto paginas = PrepararPaginas(modelo, {nota.get()}, [](TReportComponent &c) {
        // Unlike an assignment to `Text`, whose brackets are evaluated after the handler returns,
        // SetPlainText keeps them literal, even around a field that exists in the data.
        if (c.Name == u"T"_s)
            static_cast<TTextObject &>(c).SetPlainText(u"RELATÓRIO [NFCE - VENDAS] [Nota.\"vNF\"]"_s);
    });
    EXPECT_EQ(Textos(paginas), QStringList{u"RELATÓRIO [NFCE - VENDAS] [Nota.\"vNF\"]"_s});
    auto fixo = CarregarModeloDeTexto(Pagina(R"(
        <band type="reportTitle" height="5"><text name="T" width="80" height="5" plain="true">RELATÓRIO [ESTOQUE ATUAL]</text></band>)"));
    // No data sets are passed, so brackets taken for an expression would have nothing to resolve
    // against.
    EXPECT_EQ(Textos(PrepararPaginas(fixo, {}, {})), QStringList{u"RELATÓRIO [ESTOQUE ATUAL]"_s});
}

} // namespace
