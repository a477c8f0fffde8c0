// The NFC-e receipt of a sale sent through the issuing service prints
// quantities and unit prices with the places the document carries: 0,437 kg
// and a unit price of 0,0125 as typed, read from its PDF by pdftotext.
#include "issuing/issuing_test_support.h"

#include "platform/report/report_test_support.h"
#include "testing/test_paths.h"

using namespace Qt::StringLiterals;
using namespace IssuingTest;

namespace {

class ReceiptFiguresRoadTest : public IssuingFixture {
public:
    ReceiptFiguresRoadTest() { conf(); }
    TBoxScript caixas{TBoxScript::OthersAnswered};   // every box answered with OK, its text kept
};

} // namespace

TEST_F(ReceiptFiguresRoadTest, TheNfceReceiptPrintsTheFiguresAsTyped)
{
    ReportTest::App();
    recibo.pdf = true;
    recibo.SetPathPDF(pasta + u"/pdf"_s);
    conf().edModImpressao.Text = vnftest::TemplatesDir() + "/nfce-80mm.fr3";
    Venda v;
    v.itens = {Produto{.codigo = u"1"_s, .valor = 40, .quantidade = 0.437},
               Produto{.codigo = u"2"_s, .valor = 0.0125, .quantidade = 1000}};
    v.pagamentos = {{1, 29.98}};
    ASSERT_TRUE(conf().fEnviaNFCE(NovaVenda(v), false, QString(), 0, QString()))
        << caixas.Texts().join(u'\n').toStdString();
    ASSERT_EQ(recibo.pdfs.size(), 1);
    const QString texto = ReportTest::PdfTexto(recibo.pdfs[0]);
    for (const QString &figura : {u"0,437"_s, u"40,00"_s, u"17,48"_s, u"1.000,00"_s, u"0,0125"_s, u"12,50"_s})
        EXPECT_TRUE(texto.contains(figura)) << figura.toStdString() << "\n" << texto.toStdString();
    for (const QString &arredondado : {u"0,44 "_s, u"0,01 "_s})
        EXPECT_FALSE(texto.contains(arredondado)) << arredondado.toStdString() << "\n" << texto.toStdString();
}
