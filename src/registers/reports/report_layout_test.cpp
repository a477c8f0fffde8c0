// The report templates' geometry with the longest texts their columns hold:
// every word pdftotext finds lies inside the page's margins and inside the
// cell it starts in, the long texts are there whole, the amounts whole; the
// PDF reads and looks as the painter's pages of the preview and the printer,
// its fonts embedded subsets with ToUnicode maps. Each report's first page
// is kept as a PNG (report_layout/*.png).
#include "registers/reports/frm_rel_estoque.h"
#include "registers/reports/frm_rel_mov_prod.h"
#include "registers/reports/frm_rel_produtos.h"
#include "registers/reports/frm_rel_vendas.h"
#include "registers/reports/reports_test_support.h"

#include "platform/ui/edit_mask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// `n` characters of words of the widest capitals (`letras` alternated),
// `palavra` letters each; no blank at either end.
QString TextoLargo(qsizetype n, const QString &letras, int palavra = 9)
{
    // With palavra 9 every tenth character is a blank, at positions 9, 19 and so on counted from
    // 0. For n = 120 the last position, 119, would be a blank and becomes the first letter
    // instead, so the length stays 120 with a letter at the end.
    QString t;
    while (t.size() < n)
        t += (t.size() + 1) % (palavra + 1) == 0 ? u' ' : letras[t.size() % letras.size()];
    if (t.endsWith(u' '))
        t.back() = letras[0];
    return t;
}

// Each text fills its column to the limit, which is where a cell is most likely to overflow. The
// supplier is 8 characters of code and dash plus 192 more, 200 in all.
const QString kCodItem = u"1234567890123"_s;            // ITENS.CODIG, 13
const QString kDescricao = TextoLargo(120, u"WM"_s);  // ITENS.DESCR, 120
const QString kNomeProduto = TextoLargo(140, u"MW"_s); // NFCE_ITENS.NOME_PROD, 140
const QString kFornecedor = u"00007 - "_s + TextoLargo(192, u"QK"_s);  // ITENS.FORNECEDOR, 200
const QString kCliente = TextoLargo(150, u"GO"_s);     // NFCE_CAPA.DEST_NOME, 150
const QString kUnidade = u"MMMMMM"_s;                  // ITENS.UNITA, 6

// One printed word with its box, in millimetres so that it can be compared with the rectangles of
// the prepared items.
struct TPalavra {
    int pagina = 0;  // from 0
    QString texto;
    QRectF mm;       // from the page's top-left corner
};

// The word boxes of pdftotext -bbox-layout.
std::vector<TPalavra> Palavras(const QString &pdf)
{
    QString saida;
    // The final dash sends pdftotext's result to standard output, which is collected in saida.
    EXPECT_EQ(ReportTest::Rodar(u"pdftotext"_s, {u"-bbox-layout"_s, pdf, u"-"_s}, &saida), 0);
    static const QRegularExpression palavra(
        uR"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re"_s);
    std::vector<TPalavra> r;
    // Piece 0 is what precedes the first page tag, so the loop starts at 1 and piece p is page p -
    // 1.
    const QStringList paginas = saida.split(u"<page "_s);
    for (qsizetype p = 1; p < paginas.size(); ++p)
        for (const auto &m : palavra.globalMatch(paginas[p])) {
            // pdftotext measures in points, 72 to the inch, so 72 becomes 25.4 mm.
            const double k = 25.4 / 72;
            const QPointF a(m.captured(1).toDouble() * k, m.captured(2).toDouble() * k);
            const QPointF b(m.captured(3).toDouble() * k, m.captured(4).toDouble() * k);
            r.push_back({int(p - 1), m.captured(5), QRectF(a, b)});
        }
    return r;
}

QString SemBrancos(QString t) { return t.remove(u' '); }

// Generates reports from the widest data and keeps both results of a generation, the PDF and the
// prepared pages, which Conferir sets against each other.
class ReportLayout : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // The handler already installed is kept by value and called from the new one; fetching it
        // inside the lambda would find the lambda itself. The pages are stored in the fixture so
        // that they can be checked after the window has finished with the report.
        const TMostrarRelatorio escrever = MostrarRelatorio();
        MostrarRelatorio() = [this, escrever](Report::TReport &r, QWidget *janela) {
            escrever(r, janela);
            paginas = r.PreparedPages();
        };
        // The stocks of the three products add up to 9999999.99 - 999999.99 = 9000000.00, the
        // missing one adding nothing; the total expected of the stock report rests on this.
        Exec(u"insert into ITENS (CODIG, DESCR, UNITA, VENDA, ESTOQUE, FORNECEDOR) values ('%1', '%2', '%3', "
             "9999999.99, 9999999.99, '%4')"_s.arg(kCodItem, kDescricao, kUnidade, kFornecedor));
        // No stock recorded, and a negative one.
        Exec(u"insert into ITENS (CODIG, DESCR, UNITA, VENDA, FORNECEDOR) values ('%1', 'CANETA AZUL', 'UN', 2.5, "
             "'00007 - PAPELARIA')"_s.arg(u"2"_s.rightJustified(13, u' ')));
        Exec(u"insert into ITENS (CODIG, DESCR, UNITA, VENDA, ESTOQUE, FORNECEDOR) values ('%1', 'BORRACHA', 'UN', 1, "
             "-999999.99, '00007 - PAPELARIA')"_s.arg(u"3"_s.rightJustified(13, u' ')));
    }

    // The cell (text item) of the page in which a point lies, the narrowest
    // one when cells overlap; in millimetres from the page's corner.
    std::optional<QRectF> Celula(const Report::TPreparedPage &p, const QPointF &ponto) const
    {
        std::optional<QRectF> r;
        for (const Report::TPreparedItem &i : p.Items) {
            // Item rectangles are measured from the corner of the margins, so they are shifted to
            // the page's corner, from which the words are measured.
            const QRectF c = i.Rect.translated(p.Margins.Left, p.Margins.Top);
            if (i.Kind == Report::TObjectKind::Text && c.contains(ponto) && (!r || c.width() < r->width()))
                r = c;
        }
        return r;
    }

    // Every word inside the margins and the cell it starts in; each of
    // `inteiros` printed whole inside one cell; each of `valores` a word of
    // its own; the first page kept as `nome`.png.
    void Conferir(const QString &nome, const QStringList &inteiros, const QStringList &valores)
    {
        // The ASSERT lines leave this function and not the calling test, which goes on. The trace
        // adds the report's name to each failure.
        SCOPED_TRACE(nome.toStdString());
        ASSERT_FALSE(paginas.isEmpty());
        const std::vector<TPalavra> palavras = Palavras(pdf);
        // An almost empty PDF would let the loop below pass with hardly anything checked.
        ASSERT_GT(palavras.size(), 10u);
        // Slack in millimetres for rounding in the coordinates.
        constexpr double kFolga = 0.05;
        for (const TPalavra &w : palavras) {
            // Must hold before the page number is used as an index into paginas.
            ASSERT_LT(w.pagina, paginas.size());
            const Report::TPreparedPage &p = paginas[w.pagina];
            const std::string onde = Q(w.texto) + " at " + std::to_string(w.mm.left()) + ".." +
                                     std::to_string(w.mm.right()) + " mm, page " + std::to_string(w.pagina + 1);
            EXPECT_GE(w.mm.left(), p.Margins.Left - kFolga) << onde;
            EXPECT_LE(w.mm.right(), p.Width - p.Margins.Right + kFolga) << onde;
            // The probe lies 0.2 mm inside the word at half its height, so a word that starts
            // exactly on a border is looked up in its own cell and not in its left neighbour. A
            // word too long for its cell then shows as a right edge beyond that of c.
            const auto c = Celula(p, QPointF(w.mm.left() + 0.2, w.mm.center().y()));
            if (!c) {
                ADD_FAILURE() << "outside every cell: " << onde;
                continue;
            }
            EXPECT_GE(w.mm.left(), c->left() - kFolga) << onde;
            EXPECT_LE(w.mm.right(), c->right() + kFolga) << onde << ", the cell ends at " << c->right();
        }
        for (const QString &t : inteiros) {
            // The cell that holds the text, and the words the PDF shows in it.
            bool achado = false;
            for (const Report::TPreparedPage &p : std::as_const(paginas))
                for (const Report::TPreparedItem &i : p.Items) {
                    // Blanks are dropped on both sides, because wrapping puts a line end where a
                    // blank was and the joined lines would differ from t there.
                    if (!SemBrancos(i.Lines.join(QString())).contains(SemBrancos(t)))
                        continue;
                    achado = true;
                    const QRectF c = i.Rect.translated(p.Margins.Left, p.Margins.Top);
                    // The address difference gives the page's index; as_const keeps the loop on
                    // the same buffer as constData, with no detach in between.
                    const int n = int(&p - paginas.constData());
                    QString lido;
                    // Words are joined in the order pdftotext lists them and without blanks, hence
                    // the comparison with SemBrancos(t). A word missing from the cell breaks the
                    // match.
                    for (const TPalavra &w : palavras)
                        if (w.pagina == n && c.contains(QPointF(w.mm.left() + 0.2, w.mm.center().y())))
                            lido += w.texto;
                    EXPECT_TRUE(lido.contains(SemBrancos(t))) << Q(t) << "\nread: " << Q(lido);
                    // A text that fits on one line would not exercise the wrapping, so it counts
                    // as a failure here.
                    EXPECT_GT(i.Lines.size(), 1) << "wrapped: " << Q(t);
                }
            EXPECT_TRUE(achado) << Q(t);
        }
        // Equality with a whole word fails when an amount is cut or broken over two lines.
        for (const QString &v : valores)
            EXPECT_TRUE(std::any_of(palavras.begin(), palavras.end(), [&](const TPalavra &w) { return w.texto == v; }))
                << Q(v);
        EXPECT_TRUE(ReportTest::ComoNaImpressora(paginas, pdf));
        EXPECT_TRUE(ReportTest::FontesEmbutidas(pdf));
        const QString pasta = vnftest::TestTmp() + u"/report_layout"_s;
        QDir().mkpath(pasta);
        // With -singlefile pdftoppm adds no page number to the file name, so the picture is found
        // under nome alone.
        EXPECT_EQ(ReportTest::Rodar(u"pdftoppm"_s, {u"-r"_s, u"110"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-png"_s,
                                                    u"-singlefile"_s, pdf, pasta + u'/' + nome}),
                  0);
    }

    // Pages of the latest report; each generation replaces them, so Conferir has to run before the
    // next one.
    QList<Report::TPreparedPage> paginas;
};

// One window prints both page formats, and each pass is checked before the next replaces the PDF
// and the pages.
TEST_F(ReportLayout, StockReportOnBothPages)
{
    TfrmRelEstoque frm(Principal());
    for (const bool oitenta : {false, true}) {
        frm.chImp80Colunas->setChecked(oitenta);
        frm.btGerarClick();
        // 0,00 comes from the product with no stock recorded and -999999,99 from the negative one.
        Conferir(oitenta ? u"estoque_80"_s : u"estoque_a4"_s, {kDescricao, kFornecedor},
                 {kCodItem, u"9999999,99"_s, u"-999999,99"_s, u"0,00"_s});
        // The product without stock prints 0,00 in its line.
        EXPECT_TRUE(Simplificadas(u"CANETA AZUL"_s).value(0).contains(u"CANETA AZUL 0,00 00007"_s))
            << Q(Simplificadas(u"CANETA AZUL"_s).value(0));
        EXPECT_EQ(Simplificadas(u"ESTOQUE TOTAL"_s).value(0), u"ESTOQUE TOTAL 9000000,00"_s);
    }
}

TEST_F(ReportLayout, ProductListOnBothPages)
{
    TfrmRelProdutos frm(Principal());
    // The name is set after the exit handler has run, so nothing that handler writes can replace
    // it. mid(8) drops "00007 - ", five digits and a dash between blanks.
    frm.edCodFor->setText(u"7"_s);
    frm.edCodForExit();
    frm.edNomeFor->setText(kFornecedor.mid(8));
    for (const bool oitenta : {false, true}) {
        frm.chImp80Colunas->setChecked(oitenta);
        frm.btGerarClick();
        Conferir(oitenta ? u"produtos_80"_s : u"produtos_a4"_s, {kDescricao, kFornecedor},
                 {kCodItem, u"9999999,99"_s, u"2,50"_s});
        EXPECT_TRUE(Simplificadas(u"CANETA AZUL"_s).value(0).contains(u"CANETA AZUL UN 2,50 00007"_s))
            << Q(Simplificadas(u"CANETA AZUL"_s).value(0));
    }
}

TEST_F(ReportLayout, SalesReport)
{
    // The test sets no period in the window, so the sale is dated today.
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    // A cancelled sale fills the sending fields and the cancellation fields alike; the two
    // protocols differ in their last digit, so each can be looked for on its own.
    Exec(u"insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, DEST_COD, DEST_NOME, SUBTOTAL, DESC_VLR, TOTAL, VBASEICMS, "
         "VLR_ICMS, NUMERO_NF, MODELO_NF, SERIE_NF, CHAVE_NF, PROT_NF, DT_ENVIO, HORA_ENVIO, STATUS_NF, PROT_NF_CANC, "
         "DT_ENVIO_CANC, HORA_ENVIO_CANC) values (1, '%1', '23:59:59', 99999, '%2', 9999999.99, 999999.99, 9999999.99, "
         "9999999.99, 999999.99, 999999999, '65', '99', '35240612345678000195650990999999991999999990', "
         "'135249999999999', '%1', '23:59:59', 'CANCELADA', '135249999999998', '%1', '23:59:59')"_s.arg(hoje, kCliente));
    // The total is stored apart from its factors: 9999.999 times 99999.99 is about 999999800, so
    // finding 999999890,0001 in the report shows that the stored column is printed.
    Exec(u"insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, QUANT_VEND, PR_VENDA, "
         "VLR_TOTAL) values (1, 1, '%1', '%2', '', '%3', 9999.999, 99999.99, 999999890.0001)"_s.arg(kCodItem, kNomeProduto,
                                                                                                    kUnidade));
    Exec(u"insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, QUANT_VEND, PR_VENDA, "
         "VLR_TOTAL) values (1, 2, '2', 'CANETA AZUL', '', 'UN', 2, 2.5, 5)"_s);
    TfrmRelVendas frm(Principal());
    frm.edCodCliente->setText(u"99999"_s);
    frm.edNomeCliente->setText(kCliente);
    frm.btGerarClick();
    // Item figures are expected with four decimals and no thousands separator, the sale's totals
    // with two decimals and separators.
    Conferir(u"vendas"_s, {kNomeProduto, u"CLIENTE: 99999 - "_s + kCliente},
             {kCodItem, u"9999,9990"_s, u"99999,9900"_s, u"999999890,0001"_s, u"9.999.999,99"_s, u"999.999,99"_s,
              u"135249999999999"_s, u"135249999999998"_s});
    EXPECT_TRUE(Simplificadas(u"CANETA AZUL"_s).value(0).contains(u"2 CANETA AZUL UN 2,0000 2,5000 5,0000"_s))
        << Q(Simplificadas(u"CANETA AZUL"_s).value(0));
    EXPECT_TRUE(Simplificadas(u"SUBTOTAL: R$"_s)
                    .value(0)
                    .contains(u"SUBTOTAL: R$ 9.999.999,99 DESCONTO: R$ 999.999,99 TOTAL: R$ 9.999.999,99 BASE ICMS: "
                              "R$ 9.999.999,99 VALOR ICMS: R$ 999.999,99"_s))
        << Q(Simplificadas(u"SUBTOTAL: R$"_s).value(0));
}

// A sale and a loose movement carry the longest quantities, the movement with a minus sign that
// takes one character more. The long customer name ends up in the description of the sale's line.
TEST_F(ReportLayout, ProductMovementReport)
{
    Exec(u"insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, NUMERO_NF, MODELO_NF, SERIE_NF, DEST_NOME, DT_ENVIO, "
         "STATUS_NF) values (1, '2024-03-15', '10:00', 999999999, '65', '99', '%1', '2024-03-15', 'AUTORIZADA')"_s.arg(kCliente));
    Exec(u"insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, QUANT_VEND, PR_VENDA, "
         "VLR_TOTAL) values (1, 1, '%1', 'X', '', 'UN', 99999.9999, 1, 1)"_s.arg(kCodItem));
    Exec(u"insert into MOV_AVULSA_PROD (REG, DATA, COD_PROD, TP_MOV, QUANT) values (999999, '2024-03-10', '%1', 'E', "
         "-99999.9999)"_s.arg(kCodItem));
    TfrmRelMovProd frm(Principal());
    Mostrar(frm);
    Digita(frm.edCodProd, kCodItem);
    // An ASSERT, since the title checked below is built from the description the lookup puts here.
    ASSERT_EQ(frm.edNomeProd->text(), kDescricao);
    SetMaskedText(frm.edDataMov_INI, u"01/03/2024"_s);
    SetMaskedText(frm.edDataMov_FIM, u"31/03/2024"_s);
    Clica(frm.btGerar);
    ASSERT_EQ(mostrados, 1);
    Conferir(u"movimentacao"_s,
             {u"PRODUTO.: "_s + kCodItem + u" - "_s + kDescricao,
              u"SAIDA NFCE NR. 999999999 - 65 - 99 - "_s + kCliente},
             {u"99999,9999"_s, u"-99999,9999"_s, u"10/03/2024"_s, u"15/03/2024"_s});
}

// Every object of every template inside its page's margins and its band,
// and the cells of a row side by side, none over another.
TEST_F(ReportLayout, EveryTemplateKeepsItsObjectsInsideTheMargins)
{
    // Works on the templates as loaded, with no report generated, so an object out of place is
    // found even when no text reaches it.
    for (const char *nome : {"rel_estoque_a4", "rel_estoque_80", "rel_produtos_a4", "rel_produtos_80", "rel_vendas",
                             "rel_mov_prod"}) {
        SCOPED_TRACE(nome);
        Report::TReport r;
        CarregarModeloRelatorio(r, QString::fromLatin1(nome));
        for (const auto &p : r.Template().Pages) {
            // Objects are placed from the left margin, so their limit is the width between the
            // margins: a page 210 wide with margins of 10 leaves 190.
            const double largura = p->Width - p->Margins.Left - p->Margins.Right;
            // A std::function, because the lambda has to call itself for child bands.
            std::function<void(const Report::TBand &)> banda = [&](const Report::TBand &b) {
                std::vector<std::pair<double, double>> celulas;
                for (const auto &o : b.Objects) {
                    EXPECT_GE(o->Left, 0) << Q(b.Name);
                    EXPECT_LE(o->Left + o->Width, largura + 1e-9) << Q(b.Name) << " " << o->Left;
                    EXPECT_LE(o->Top + o->Height, b.Height + 1e-9) << Q(b.Name) << " " << o->Top;
                    if (o->Kind == Report::TObjectKind::Text)
                        celulas.push_back({o->Left, o->Left + o->Width});
                }
                // Bands of these three types are held to a single row of cells. In others, texts
                // may stand one below another, and their horizontal spans would then overlap
                // without any fault in the layout.
                if (b.Type == Report::TBandType::MasterData || b.Type == Report::TBandType::ColumnHeader ||
                    b.Type == Report::TBandType::Child) {
                    // Once sorted by left edge it is enough to compare neighbours: 0 to 20 and 20
                    // to 50 pass, 0 to 21 and 20 to 50 fail.
                    std::sort(celulas.begin(), celulas.end());
                    for (size_t i = 1; i < celulas.size(); ++i)
                        EXPECT_LE(celulas[i - 1].second, celulas[i].first + 1e-9) << Q(b.Name) << " " << celulas[i].first;
                }
                for (const auto &f : b.Children)
                    banda(*f);
            };
            for (const auto &b : p->Bands)
                banda(*b);
        }
    }
}

} // namespace
