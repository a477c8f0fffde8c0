// The NFC-e receipt from the shipped 80 mm template, judged by pdfinfo,
// pdftotext and zbarimg.
#include "receipt/print/print_test_support.h"

#include "fiscal/codes/codes_document.h"
#include "nfe/engine/fis_nfe.h"

using namespace Qt::Literals::StringLiterals;
using namespace ReceiptTest;
using namespace pcnConversao;

namespace {

class NFCeReceipt : public TCasoDeImpressao {};

TEST_F(NFCeReceipt, HomologationReceiptShowsItsTextsOnAnEightyMillimetreRoll)
{
    NFeFixtures::NFCeDinheiroCartao(nfe);
    DarChave(nfe);
    nfe.procNFe.nProt = u"135240000012345"_s;
    nfe.procNFe.dhRecbto = EncodeDateTime(2024, 3, 15, 10, 31, 2, 0);
    const QString pdf = Pdf(nfe);
    EXPECT_NEAR(ReportTest::PdfTamanho(pdf).width(), 80 / 25.4 * 72, 0.5);
    EXPECT_EQ(ReportTest::PdfCampo(pdf, u"Title"_s), u"Nota Fiscal Eletrônica"_s);
    EXPECT_EQ(ReportTest::PdfCampo(pdf, u"Author"_s), u"vnFiscor de teste"_s);
    const QString texto = ReportTest::PdfTexto(pdf);
    for (const QString &esperado : {u"EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"_s,
                                    u"CONSUMIDOR NÃO IDENTIFICADO"_s, u"135240000012345 15/03/2024 10:31:02"_s,
                                    u"Troco R$"_s})
        EXPECT_TRUE(texto.contains(esperado)) << Q(esperado) << "\n" << Q(texto);
    EXPECT_FALSE(texto.contains(u"EMITIDA EM CONTINGÊNCIA"_s));
}

} // namespace
