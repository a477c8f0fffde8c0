// The NFC-e receipt from the shipped 80 mm template, judged by pdfinfo,
// pdftotext and zbarimg.
#include "receipt/print/print_test_support.h"

#include "fiscal/codes/codes_document.h"
#include "nfe/engine/fis_nfe.h"
#include "platform/report/preview/preview_window.h"
#include "platform/report/report.h"

#include <QImage>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace ReceiptTest;
using namespace pcnConversao;

namespace {

// Each test starts from an NFC-e paid in cash and by card, with its key assigned, and changes only
// what it is about.
class NFCeReceipt : public TCasoDeImpressao {
protected:
    void SetUp() override
    {
        TCasoDeImpressao::SetUp();
        NFeFixtures::NFCeDinheiroCartao(nfe);
        DarChave(nfe);
    }
    // The shipped template's text with `de` replaced by `para`.
    static QString ModeloTrocando(const QByteArray &de, const QByteArray &para)
    {
        // Fails when the fragment is no longer in the template; the replacement would otherwise
        // change nothing and the test would go on with the shipped layout. The result is template
        // text, not a path, and SetFastFile accepts either.
        QByteArray t = ConteudoModelo(u"nfce-80mm.fr3"_s);
        EXPECT_TRUE(t.contains(de));
        return QString::fromUtf8(t.replace(de, para));
    }
    // Reads the visibility left by the last print, so a print must come first. A missing object
    // fails the test and counts as hidden instead of being dereferenced.
    bool Visivel(const char16_t *nome)
    {
        Report::TReportComponent *c = danfe.FisNFeFRClass().frxReport().FindObject(QString::fromUtf16(nome));
        EXPECT_NE(c, nullptr) << Q(QString::fromUtf16(nome));
        return c && c->Visible;
    }
};

TEST_F(NFCeReceipt, HomologationReceiptShowsItsTextsOnAnEightyMillimetreRoll)
{
    nfe.procNFe.nProt = u"135240000012345"_s;
    nfe.procNFe.dhRecbto = EncodeDateTime(2024, 3, 15, 10, 31, 2, 0);
    const QString pdf = Pdf(nfe);
    // 80 mm is 80 / 25.4 * 72 = 226.77 points. Only the width is checked.
    EXPECT_NEAR(ReportTest::PdfTamanho(pdf).width(), 80 / 25.4 * 72, 0.5);
    // The print side sets the title to a fixed text and the author to the component's Sistema.
    EXPECT_EQ(ReportTest::PdfCampo(pdf, u"Title"_s), u"Nota Fiscal Eletrônica"_s);
    EXPECT_EQ(ReportTest::PdfCampo(pdf, u"Author"_s), u"vnFiscor de teste"_s);
    const QString texto = ReportTest::PdfTexto(pdf);
    for (const QString &esperado : {u"EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"_s,
                                    u"CONSUMIDOR NÃO IDENTIFICADO"_s, u"135240000012345 15/03/2024 10:31:02"_s,
                                    u"Troco R$"_s, u"Dinheiro"_s, u"Cartão de Crédito"_s,
                                    u"3524 0311 2223 3300 0181 6500 1000 0015 2312 0240 3155"_s})
        EXPECT_TRUE(texto.contains(esperado)) << Q(esperado) << "\n" << Q(texto);
    // The emission type is the normal one, so none of the contingency texts may appear.
    EXPECT_FALSE(texto.contains(u"EMITIDA EM CONTINGÊNCIA"_s));
    EXPECT_FALSE(texto.contains(u"Via do consumidor"_s));
    const QStringList troco = texto.split(u'\n').filter(u"Troco R$"_s);
    // One line only, so that the amount checked next is certain to be the change.
    ASSERT_EQ(troco.size(), 1);
    EXPECT_TRUE(troco[0].trimmed().endsWith(u"5,00"_s)) << Q(troco[0]);
    EXPECT_TRUE(ReportTest::ComoNaImpressora(danfe.FisNFeFRClass().frxReport().PreparedPages(), pdf));
    EXPECT_TRUE(ReportTest::FontesEmbutidas(pdf));
}

// An address longer than the roll is broken only after its "/", each part whole.
TEST_F(NFCeReceipt, ALongConsultationAddressBreaksOnlyAfterItsSlashes)
{
    const QString url = u"https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaPublica.aspx"_s;
    nfe.infNFeSupl.urlChave = url;
    const QStringList linhas = ReportTest::PdfTexto(Pdf(nfe)).split(u'\n');
    qsizetype i = 0;
    // Skips to the caption that comes before the address. If the caption is missing, no parts are
    // collected and the comparison below fails.
    while (i < linhas.size() && !linhas[i].contains(u"Consulte pela Chave de Acesso em"_s))
        ++i;
    QStringList partes;
    // Starts on the line after the caption and collects lines until they hold as many characters
    // as the address. Joined without a separator they must equal it, so a lost character or an
    // added hyphen is noticed.
    for (++i; i < linhas.size() && partes.join(QString()).size() < url.size(); ++i)
        partes << linhas[i].trimmed();
    EXPECT_EQ(Q(partes.join(QString())), Q(url));
    // An address that fitted on one line would make the loop below pass without checking anything.
    ASSERT_GT(partes.size(), 1);
    // The last part is left out, as it ends the address with ".aspx" and not with a slash.
    for (qsizetype p = 0; p + 1 < partes.size(); ++p)
        EXPECT_TRUE(partes[p].endsWith(u'/')) << Q(partes.join(u" | "_s));
}

TEST_F(NFCeReceipt, TheConsumerIsLabelledByTheDigitsOfTheIdentifier)
{
    // Each identifier is given bare and with its mask, and both forms must print alike: 11 digits
    // are labelled CPF, 14 are labelled CNPJ, however many characters the mask adds.
    const struct {
        const char16_t *documento;
        const char16_t *esperado;
    } casos[] = {
        {u"12345678909", u"CONSUMIDOR CPF: 123.456.789-09 MARIA DA SILVA"},
        {u"123.456.789-09", u"CONSUMIDOR CPF: 123.456.789-09 MARIA DA SILVA"},
        {u"11222333000181", u"CONSUMIDOR CNPJ: 11.222.333/0001-81 MARIA DA SILVA"},
        {u"11.222.333/0001-81", u"CONSUMIDOR CNPJ: 11.222.333/0001-81 MARIA DA SILVA"},
    };
    nfe.Dest.xNome = u"MARIA DA SILVA"_s;
    for (const auto &c : casos) {
        nfe.Dest.CNPJCPF = QString::fromUtf16(c.documento);
        // Line breaks become single blanks, since the label and the name may wrap on the narrow
        // roll.
        const QString texto = ReportTest::PdfTexto(Pdf(nfe)).simplified();
        EXPECT_TRUE(texto.contains(QString::fromUtf16(c.esperado))) << Q(nfe.Dest.CNPJCPF) << "\n" << Q(texto);
        EXPECT_FALSE(texto.contains(u"CONSUMIDOR NÃO IDENTIFICADO"_s));
    }
}

TEST_F(NFCeReceipt, OfflineReceiptShowsTheContingencyTextsAndChildren)
{
    nfe.Ide.tpEmis = teOffLine;
    // The key contains the emission type, so it is assigned again after the type changes.
    DarChave(nfe);
    const QString texto = ReportTest::PdfTexto(Pdf(nfe));
    for (const QString &esperado : {u"EMITIDA EM CONTINGÊNCIA"_s, u"Pendente de autorização"_s,
                                    u"Via do consumidor"_s, u"EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO"_s})
        EXPECT_TRUE(texto.contains(esperado)) << Q(esperado) << "\n" << Q(texto);
    EXPECT_TRUE(Visivel(u"ChildContingenciaCabecalho"));
    EXPECT_TRUE(Visivel(u"ChildContingenciaIdentificacao"));
}

TEST_F(NFCeReceipt, TheQRCodeReadBackIsTheDocumentsOrTheComputedOne)
{
    const QString doDocumento = nfe.infNFeSupl.qrCode;
    // Makes sure the first print takes the document's own text; with an empty one it would go
    // through the computed path instead.
    ASSERT_FALSE(doDocumento.isEmpty());
    EXPECT_EQ(ReportTest::Simbolos(Pdf(nfe)), QStringList{u"QR-Code:"_s + doDocumento});

    // Without one in the document: from the services table and the CSC of
    // the linked NF-e component, into every ImgQrCode... picture.
    TFisNFe fis(nullptr);
    fis.Configuracoes().Geral().SetIdCSC(u"1"_s);
    fis.Configuracoes().Geral().SetCSC(u"0123456789ABCDEF0123456789ABCDEF"_s);
    danfe.SetFisNFe(&fis);
    // Blanks rather than an empty string, to show that a text of only blanks also counts as
    // missing.
    nfe.infNFeSupl.qrCode = u"   "_s;
    // The same call that TextoQRCode makes. The recipient is empty because this consumer is not
    // identified, and mid(3) gives the key without its "NFe" prefix.
    const QString calculado = fis.GetURLQRCode(nfe.Ide.cUF, nfe.Ide.tpAmb, nfe.infNFe.ID.mid(3), QString(),
                                               nfe.Ide.dEmi, nfe.Total.ICMSTot.vNF, nfe.Total.ICMSTot.vICMS,
                                               nfe.signature.DigestValue, nfe.infNFe.Versao);
    // Guards the expected value itself: an address without the key would not be a usable reference
    // for the comparison below.
    ASSERT_TRUE(calculado.contains(nfe.infNFe.ID.mid(3))) << Q(calculado);
    // Inserts a band with a second picture, ImgQrCode2, just before ChildMensagemFiscal. The
    // handler matches names by their prefix, so both pictures must receive the same code and the
    // symbol is read twice.
    danfe.SetFastFile(ModeloTrocando(
        R"(<band type="child" name="ChildMensagemFiscal")",
        R"(<band type="child" name="ChildSegundoQr" height="30"><picture name="ImgQrCode2" left="21" top="0" width="30" height="30"/></band>
      <band type="child" name="ChildMensagemFiscal")"));
    EXPECT_EQ(ReportTest::Simbolos(Pdf(nfe)), (QStringList{u"QR-Code:"_s + calculado, u"QR-Code:"_s + calculado}));
}

TEST_F(NFCeReceipt, NamedObjectsFollowTheDocument)
{
    // The tax total is set to zero because the handler shows ValorTributos only for an amount
    // above zero.
    nfe.Total.ICMSTot.vTotTrib = Currency(0);
    ASSERT_FALSE(Pdf(nfe).isEmpty());
    // No logo has been set yet, so the title band is hidden and ImgLogo follows it.
    EXPECT_FALSE(Visivel(u"ReportTitle1"));
    EXPECT_FALSE(Visivel(u"ImgLogo"));
    EXPECT_FALSE(Visivel(u"ValorTributos"));
    EXPECT_FALSE(Visivel(u"ChildContingenciaCabecalho"));
    EXPECT_TRUE(Visivel(u"Memo25"));   // the caption "NFe sem Autorização de Uso da SEFAZ"

    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    danfe.Logo = FPasta + u"/logo.png"_s;
    ASSERT_TRUE(logo.save(danfe.Logo));
    // The second print uses the same component with a logo and a tax of 3, so objects hidden by
    // the first print must become visible again.
    nfe.Total.ICMSTot.vTotTrib = Currency(3);
    const QString texto = ReportTest::PdfTexto(Pdf(nfe));
    EXPECT_TRUE(Visivel(u"ReportTitle1"));
    EXPECT_TRUE(Visivel(u"ImgLogo"));
    EXPECT_TRUE(Visivel(u"ValorTributos"));
    EXPECT_TRUE(texto.contains(u"12.741/2012): R$ 3,00"_s)) << Q(texto);

    // A template without Memo25 prints all the same.
    danfe.SetFastFile(ModeloTrocando(R"(name="Memo25")", R"(name="Protocolo")"));
    EXPECT_TRUE(ReportTest::PdfTexto(Pdf(nfe)).contains(u"Protocolo de autorização"_s));
}

} // namespace

namespace {

TEST_F(NFCeReceipt, PreviewShowsTheReceiptWithTheComponentsWindowSettings)
{
    danfe.MostraPreview = true;
    danfe.SetZoomModePadrao(Report::zmPageWidth);
    danfe.SetBorderIcon(Report::biSystemMenu);
    danfe.SetExibeCaptionButton(true);
    // Declared outside the timer's function so that the test can tell afterwards whether a window
    // appeared. Once the window is closed the pointer is only compared with null.
    Report::TPreviewWindow *janela = nullptr;
    QImage tela;
    // Queued before the print because the modal preview blocks ImprimirDANFE; the function runs in
    // the window's event loop and has to close it for the test to go on.
    QTimer::singleShot(0, [&] {
        janela = qobject_cast<Report::TPreviewWindow *>(QApplication::activeModalWidget());
        if (!janela)
            return;
        janela->resize(420, 760);
        QCoreApplication::processEvents();
        tela = janela->grab().toImage();
        EXPECT_EQ(janela->ZoomMode(), Report::zmPageWidth);
        // With only biSystemMenu set, the window must have no maximise button, which shows that
        // the border icons reached the preview.
        EXPECT_FALSE(janela->windowFlags() & Qt::WindowMaximizeButtonHint);
        janela->close();
    });
    danfe.ImprimirDANFE(&nfe);
    ASSERT_NE(janela, nullptr);
    ASSERT_FALSE(tela.isNull());
    EXPECT_TRUE(tela.save(FPasta + u"/visualizacao.png"_s));
}

} // namespace
