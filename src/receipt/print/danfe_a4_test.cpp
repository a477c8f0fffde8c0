// The NF-e DANFE from the shipped A4 templates, portrait and landscape,
// judged by pdfinfo, pdftotext -layout and zbarimg.
#include "receipt/print/print_test_support.h"

#include "fiscal/codes/codes_document.h"
#include "platform/report/preview/preview_window.h"
#include "platform/report/report.h"
#include "testing/time_zone.h"

#include <QImage>
#include <QRegularExpression>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace ReceiptTest;
using namespace pcnConversao;

namespace {

struct TModeloA4 {
    const char16_t *arquivo;
    double largura, altura;   // points
};
// A4 is 210 x 297 mm, which is 595.28 x 841.89 points; the sizes are rounded here and compared
// with a tolerance of one point.
constexpr TModeloA4 kModelosA4[] = {{u"danfe-retrato.fr3", 595, 842}, {u"danfe-paisagem.fr3", 842, 595}};

class DanfeA4 : public TCasoDeImpressao {
protected:
    void SetUp() override
    {
        TCasoDeImpressao::SetUp();
        danfe.SetTipoDANFE(tiRetrato);
    }
    void Usar(const TModeloA4 &m) { danfe.SetFastFile(Modelo(QString::fromUtf16(m.arquivo))); }
    // The first line holding the fragment, with each run of blanks reduced to one so that column
    // spacing does not matter. No match gives an empty string, which fails the caller's check.
    static QString Linha(const QString &texto, const QString &trecho)
    {
        const QStringList l = texto.split(u'\n').filter(trecho);
        return l.isEmpty() ? QString() : l.first().simplified();
    }
};

TEST_F(DanfeA4, TheAuthorisedSampleOnBothTemplates)
{
    const vnftest::TimeZone fuso("America/Sao_Paulo");   // a machine at Brasília's time
    LerAmostra(nfe, u"sped-nfe__nfe_layout4_com_prot.xml"_s);
    const QString chave = u"43180906929383000163550010000000261000010301"_s;
    for (const TModeloA4 &m : kModelosA4) {
        Usar(m);
        // The PDF takes its file name from NomeDocumento. Without a name for each template both
        // would be named after the same key, and the second would overwrite the first.
        danfe.NomeDocumento = QString::fromUtf16(m.arquivo) + u".pdf"_s;
        const QString pdf = Pdf(nfe);
        const QSizeF tamanho = ReportTest::PdfTamanho(pdf);
        EXPECT_NEAR(tamanho.width(), m.largura, 1) << Q(pdf);
        EXPECT_NEAR(tamanho.height(), m.altura, 1) << Q(pdf);
        const QString texto = ReportTest::PdfTexto(pdf);
        for (const QString &esperado :
             {u"4318 0906 9293 8300 0163 5500 1000 0000 2610 0001 0301"_s, u"PROTOCOLO DE AUTORIZAÇÃO DE USO"_s,
              u"143180006932433 25/09/2018 16:21:05"_s, u"06.929.383/0001-63"_s, u"58.716.523/0001-19"_s,
              u"9 - SEM FRETE"_s, u"DADOS DA FATURA"_s, u"NFe sem Valor Fiscal - HOMOLOGAÇÃO"_s,
              u"UMA RAZAO SOCIAL DE TESTE QUALQUER"_s, u"UM PRODUTO TESTE QUALQUER"_s})
            EXPECT_TRUE(texto.contains(esperado)) << Q(esperado) << " in " << Q(pdf) << "\n" << Q(texto);
        const QString fatura = Linha(texto, u"DADOS DA FATURA"_s);
        // The blanks around 173 keep it from matching inside a longer number.
        EXPECT_TRUE(fatura.contains(u" 173 "_s)) << Q(fatura);
        EXPECT_TRUE(Linha(texto, u"31/12/2018"_s).startsWith(u"001 31/12/2018 1,00"_s)) << Q(texto);
        // Comparing the whole list also fails on a second symbol, not just on a missing or wrong
        // one.
        EXPECT_EQ(ReportTest::Simbolos(pdf), QStringList{u"CODE-128:"_s + chave}) << Q(pdf);
        // Reads the pages the report still holds from this print, so it has to run before the next
        // template is prepared.
        EXPECT_TRUE(ReportTest::ComoNaImpressora(danfe.FisNFeFRClass().frxReport().PreparedPages(), pdf));
        EXPECT_TRUE(ReportTest::FontesEmbutidas(pdf));
    }
}

// An issuer of the alphanumeric CNPJ (the note's example): on both templates
// the key's bar code, in code sets C and A as the note's section 6 has them,
// reads back as the key; the CNPJ shows in its mask, the key in groups.
TEST_F(DanfeA4, AnAlphanumericCnpjsKeyReadsBackFromItsBarCode)
{
    LerAmostra(nfe, u"sped-nfe__nfe_layout4_com_prot.xml"_s);
    const QString chave = u"35260712ABC34501DE35550010000001231000001323"_s;
    // The issuer's CNPJ is characters 7 to 20 of the key: 3526 07 is followed by 12ABC34501DE35.
    // Issuer, document ID and protocol key are therefore changed together, to keep the document
    // consistent.
    nfe.Emit.CNPJCPF = u"12ABC34501DE35"_s;
    nfe.infNFe.ID = u"NFe"_s + chave;
    nfe.procNFe.chNFe = chave;
    for (const TModeloA4 &m : kModelosA4) {
        Usar(m);
        danfe.NomeDocumento = u"alfanumerico-"_s + QString::fromUtf16(m.arquivo) + u".pdf"_s;
        const QString pdf = Pdf(nfe);
        const QString texto = ReportTest::PdfTexto(pdf);
        for (const QString &esperado : {u"3526 0712 ABC3 4501 DE35 5500 1000 0001 2310 0000 1323"_s, u"12.ABC.345/01DE-35"_s})
            EXPECT_TRUE(texto.contains(esperado)) << Q(esperado) << " in " << Q(pdf) << "\n" << Q(texto);
        EXPECT_EQ(ReportTest::Simbolos(pdf), QStringList{u"CODE-128:"_s + chave}) << Q(pdf);
    }
}

TEST_F(DanfeA4, SixtyItemsRunOverPagesWithHeadersOnEachAndNoItemLostOrTwice)
{
    Documento(nfe, 55, 60);
    nfe.InfAdic.infCpl = u"PEDIDO 4521;ENTREGA EM HORARIO COMERCIAL;SEM AGENDAMENTO"_s;
    // Drops the "NFe" prefix of the ID, as the bar code holds only the key.
    const QString chave = nfe.infNFe.ID.mid(3);
    for (const TModeloA4 &m : kModelosA4) {
        Usar(m);
        danfe.NomeDocumento = QString::fromUtf16(m.arquivo) + u".pdf"_s;
        const QString pdf = Pdf(nfe);
        const QStringList paginas = ReportTest::PdfPaginas(pdf);
        const int total = int(paginas.size());
        ASSERT_GE(total, 2) << Q(pdf);
        // How many times each item number was printed, over all the pages. A lost item shows as
        // fewer than 60 entries, a repeated one as a count above 1.
        QMap<int, int> vistos;
        // Captures the four-digit product code and the number in the description. The code must be
        // 1000 plus the number, so item 7 reads "1007 PRODUTO DE TESTE NUMERO 7"; a row that mixes
        // two items fails.
        static const QRegularExpression item(QStringLiteral("\\b(\\d{4}) +PRODUTO DE TESTE NUMERO (\\d+)\\b"));
        // The index starts at 0 while the printed page numbers and the page argument of Simbolos
        // start at 1, hence p + 1.
        for (int p = 0; p < total; ++p) {
            const QString &pg = paginas[p];
            EXPECT_TRUE(pg.contains(u"DANFE"_s)) << p;
            EXPECT_TRUE(pg.contains(u"DADOS DOS PRODUTOS / SERVIÇOS"_s)) << p;
            EXPECT_TRUE(pg.contains(u"FOLHA %1/%2"_s.arg(p + 1).arg(total))) << p << Q(pg);
            EXPECT_TRUE(pg.contains(u"Página %1 de %2"_s.arg(p + 1).arg(total))) << p;
            EXPECT_EQ(ReportTest::Simbolos(pdf, p + 1), QStringList{u"CODE-128:"_s + chave}) << p;
            for (auto it = item.globalMatch(pg); it.hasNext();) {
                const auto mt = it.next();
                EXPECT_EQ(mt.captured(1).toInt(), 1000 + mt.captured(2).toInt());
                ++vistos[mt.captured(2).toInt()];
            }
        }
        EXPECT_EQ(vistos.size(), 60) << Q(pdf);
        for (auto it = vistos.cbegin(); it != vistos.cend(); ++it)
            EXPECT_EQ(it.value(), 1) << "item " << it.key();
        // Sixty distinct numbers could still be the wrong ones, so both ends of the range are
        // checked as well.
        EXPECT_TRUE(vistos.contains(1) && vistos.contains(60));
        // The additional information breaks into lines at each ";".
        const QString ultima = paginas.last();
        const qsizetype a = ultima.indexOf(u"PEDIDO 4521"_s), b = ultima.indexOf(u"ENTREGA EM HORARIO COMERCIAL"_s),
                        c = ultima.indexOf(u"SEM AGENDAMENTO"_s);
        ASSERT_TRUE(a >= 0 && b > a && c > b) << Q(ultima);
        // Exactly one line break between the starts of two parts puts them on consecutive lines,
        // with no blank line between.
        EXPECT_EQ(ultima.mid(a, b - a).count(u'\n'), 1);
        EXPECT_EQ(ultima.mid(b, c - b).count(u'\n'), 1);
    }
}

// One document is printed three times and changed in between: the normal layout, the simplified
// one without a logo, then the simplified one with a logo. The order matters, as each print builds
// on the settings left by the one before.
TEST_F(DanfeA4, NeverSentInProductionAndTheSimplifiedDanfeWithoutALogo)
{
    Documento(nfe, 55);
    nfe.Ide.tpAmb = taProducao;
    Usar(kModelosA4[0]);
    QString texto = ReportTest::PdfTexto(Pdf(nfe));
    EXPECT_TRUE(texto.contains(u"NFe sem Autorização de Uso da SEFAZ"_s)) << Q(texto);
    // The baseline for the checks below: this heading is present in the normal layout even without
    // a logo.
    EXPECT_TRUE(texto.contains(u"DOCUMENTO AUXILIAR"_s));

    nfe.Ide.tpImp = tiSimplificado;
    texto = ReportTest::PdfTexto(Pdf(nfe));
    // Visibility is read from the report after printing, as the before-print handler left it. With
    // no logo the handler hides PageHeader1, and the heading inside it goes too, while the
    // recipient block still prints.
    EXPECT_FALSE(danfe.FisNFeFRClass().frxReport().FindObject(u"PageHeader1"_s)->Visible);
    EXPECT_FALSE(texto.contains(u"DOCUMENTO AUXILIAR"_s)) << Q(texto);
    EXPECT_TRUE(texto.contains(u"DESTINATÁRIO / REMETENTE"_s));

    // The same report has hidden the band once already, so this print shows that the handler also
    // turns the band and ImgLogo back on.
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    danfe.Logo = FPasta + u"/logo.png"_s;
    ASSERT_TRUE(logo.save(danfe.Logo));
    texto = ReportTest::PdfTexto(Pdf(nfe));
    EXPECT_TRUE(danfe.FisNFeFRClass().frxReport().FindObject(u"ImgLogo"_s)->Visible);
    EXPECT_TRUE(texto.contains(u"DOCUMENTO AUXILIAR"_s));
}

TEST_F(DanfeA4, TheReceiptStubGoesWherePosCanhotoSays)
{
    NFeFixtures::NFeCompleta(nfe);
    DarChave(nfe);
    for (const TModeloA4 &m : kModelosA4) {
        Usar(m);
        for (TPosRecibo pos : {prCabecalho, prRodape}) {
            danfe.PosCanhoto = pos;
            const QString texto = ReportTest::PdfTexto(Pdf(nfe));
            const qsizetype canhoto = texto.indexOf(u"RECEBEMOS DE"_s);
            ASSERT_GE(canhoto, 0) << Q(texto);
            // The search resumes one character after the first match; finding nothing more means
            // the stub is printed once, not at both ends.
            EXPECT_EQ(texto.indexOf(u"RECEBEMOS DE"_s, canhoto + 1), -1);
            // The recipient block serves as the landmark: a stub that comes before it in the text
            // is at the top of the page.
            const bool noTopo = canhoto < texto.indexOf(u"DESTINATÁRIO / REMETENTE"_s);
            EXPECT_EQ(noTopo, pos == prCabecalho) << Q(QString::fromUtf16(m.arquivo));
        }
    }
}

TEST_F(DanfeA4, PreviewOfTheFirstPageOfEachTemplate)
{
    NFeFixtures::NFeCompleta(nfe);
    DarChave(nfe);
    danfe.MostraPreview = true;
    for (const TModeloA4 &m : kModelosA4) {
        Usar(m);
        QImage tela;
        // The preview is modal, so ImprimirDANFE does not return until the window closes. The
        // timer is set beforehand and fires inside the window's own event loop, where it takes the
        // picture and closes the window.
        QTimer::singleShot(0, [&] {
            auto *janela = qobject_cast<Report::TPreviewWindow *>(QApplication::activeModalWidget());
            // Without a preview window the image stays null, and the assertion after the print
            // reports it.
            if (!janela)
                return;
            // The landscape template, 842 points wide by 595 high, gets the 1100 pixel window;
            // portrait gets 800.
            janela->resize(m.largura > m.altura ? 1100 : 800, 900);
            janela->SetZoomMode(Report::zmPageWidth);
            // Lets the new size and zoom take effect before the window is captured.
            QCoreApplication::processEvents();
            tela = janela->grab().toImage();
            janela->close();
        });
        danfe.ImprimirDANFE(&nfe);
        ASSERT_FALSE(tela.isNull()) << Q(QString::fromUtf16(m.arquivo));
        EXPECT_TRUE(tela.save(FPasta + u'/' + QString::fromUtf16(m.arquivo) + u".png"_s));
    }
}

} // namespace
