// The report component base: defaults, number formats, the PDF folder, the
// text routines, the two-way link with the NF-e component and the print
// operations that a receipt class has not built.
#include "receipt/base/fis_dfe_danfe_report.h"

#include "dfe/fis_mail.h"
#include "fiscal/util/fis_util_file.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nota_fiscal.h"
#include "nfe/engine/notas_fiscais.h"
#include "receipt/receipt_test_support.h"
#include "receipt/text/fis_nfe_danfe_class.h"
#include "testing/test_paths.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace pcnConversao;

using ReceiptTest::ErroDe;

namespace {

// The base class can be created directly because its print operations have bodies that throw. With
// a single entry no ";" separator appears, just the closing "; ".
TEST(TFisDFeDANFeReport, HeaderExample)
{
    TFisDFeDANFeReport danfe(nullptr);
    TNFe nfe;
    nfe.InfAdic.obsCont.New()->xCampo = u"A"_s;
    // Index 0 is the entry that New() added on the line before.
    nfe.InfAdic.obsCont[0].xTexto = u"x"_s;
    EXPECT_EQ(danfe.ManterInfContr(nfe), u"A: x; "_s);
    EXPECT_EQ(danfe.ManterCodigo(u"SEM GTIN"_s, u"001"_s), u"001"_s);
    EXPECT_EQ(ErroDe([&] { danfe.ImprimirDANFE(); }), u"ImprimirDANFE não implementado em: TFisDFeDANFeReport"_s);
}

// Pins the values a receipt starts with, which other tests here rely on, such as infDescricao for
// item texts.
TEST(TFisDFeReport, DefaultsAndSubComponents)
{
    TFisDFeDANFeReport r(nullptr);
    EXPECT_EQ(r.NumCopias, 1);
    EXPECT_TRUE(r.MostraPreview);
    EXPECT_FALSE(r.MostraSetup);
    EXPECT_EQ(r.MargemDireita, 5.1);
    EXPECT_EQ(r.NovaEscala, 96);
    // Checked just for being filled, so the test doesn't fix its wording.
    EXPECT_FALSE(r.Sistema.isEmpty());
    EXPECT_EQ(r.TipoDANFE(), tiRetrato);
    EXPECT_EQ(r.ImprimeTributos, trbNormal);
    EXPECT_EQ(r.ExibeInforAdicProduto, infDescricao);
    EXPECT_EQ(r.CasasDecimais().Name(), u"CasasDecimais"_s);
    EXPECT_EQ(r.ExpandeLogoMarcaConfig().Name(), u"ExpandeLogoMarcaConfig"_s);
    // The lower-case name finds the sub-component, so the lookup ignores case, and it returns the
    // very object the accessor gives.
    EXPECT_EQ(r.FindComponent(u"casasdecimais"_s), &r.CasasDecimais());
    EXPECT_TRUE(r.ExpandeLogoMarcaConfig().Esticar);
    EXPECT_EQ(r.CasasDecimais().MaskqCom, u",0.00"_s);
}

// Quantities are held to 0 to 4 decimals and unit prices to 0 to 10. So 12 becomes 4 and 10, 7
// becomes 4 and 7, and -1 becomes 0 for both.
TEST(TFisDFeReport, DecimalsAreClamped)
{
    TFisDFeReport r(nullptr);
    const struct {
        int dado, qCom, vUnCom;
    } casos[] = {{7, 4, 7}, {12, 4, 10}, {-1, 0, 0}, {3, 3, 3}, {0, 0, 0}};
    for (const auto &c : casos) {
        r.CasasDecimais().SetqCom(c.dado);
        r.CasasDecimais().SetvUnCom(c.dado);
        EXPECT_EQ(r.CasasDecimais().qCom(), c.qCom) << c.dado;
        EXPECT_EQ(r.CasasDecimais().vUnCom(), c.vUnCom) << c.dado;
    }
}

// Each row gives one value with both expected texts. The forcar flag goes to the quantity alone: a
// whole 3 prints "3" without it and "3,00" with it, while the unit price keeps its decimals either
// way.
TEST(TFisDFeReport, NumberFormats)
{
    const struct {
        TDetFormato formato;
        int casas;
        const char16_t *mascara;
        double valor;
        bool forcar;
        const char16_t *quantidade;
        const char16_t *unitario;
    } casos[] = {
        {tdetInteger, 2, u"", 3, false, u"3", u"3,00"},
        {tdetInteger, 2, u"", 3, true, u"3,00", u"3,00"},
        {tdetInteger, 2, u"", 1234.5, true, u"1.234,50", u"1.234,50"},
        {tdetInteger, 2, u"", 2.5, false, u"2,50", u"2,50"},     // a fraction is never plain
        {tdetInteger, 0, u"", 3.5, true, u"4", u"4"},            // mask "0"
        {tdetInteger, 4, u"", 1.23456, true, u"1,2346", u"1,2346"},
        {tdetMascara, 2, u",0.000", 2.5, true, u"2,500", u"2,500"},
        {tdetMascara, 2, u",0.000", 7, false, u"7", u"7,000"},
    };
    for (const auto &c : casos) {
        // A new receipt for each row keeps masks and decimals from carrying over to the next.
        TFisDFeReport r(nullptr);
        r.CasasDecimais().Formato = c.formato;
        r.CasasDecimais().SetqCom(c.casas);
        r.CasasDecimais().SetvUnCom(c.casas);
        r.CasasDecimais().MaskqCom = r.CasasDecimais().MaskvUnCom = QString::fromUtf16(c.mascara);
        // Rounding shows in two rows: 3.5 with no decimals gives "4", and 1.23456 with four gives
        // "1,2346".
        EXPECT_EQ(r.FormatarQuantidade(c.valor, c.forcar), QString::fromUtf16(c.quantidade)) << c.valor;
        EXPECT_EQ(r.FormatarValorUnitario(c.valor), QString::fromUtf16(c.unitario)) << c.valor;
    }
    TFisDFeReport r(nullptr);
    // Ten is the highest count the unit price accepts, and all ten decimals of the value survive.
    r.CasasDecimais().SetvUnCom(10);
    EXPECT_EQ(r.FormatarValorUnitario(1.2345678901), u"1,2345678901"_s);
}

// Follows the PDF folder from its default to a fully built one. The steps share one receipt, so
// each setting stays in force for those after it.
TEST(TFisDFeReport, PathPDF)
{
    TFisDFeDANFeReport r(nullptr);
    EXPECT_EQ(r.PathPDF(), FisUtil::ApplicationPath() + u"pdf/"_s);
    r.PastaPrograma = u"/opt/vnfiscor"_s;   // the program folder, as the program sets it
    EXPECT_EQ(r.PathPDF(), u"/opt/vnfiscor/pdf/"_s);
    // Blanks around a given path are removed, but no closing delimiter is added at this stage.
    r.SetPathPDF(u"  /tmp/recibos  "_s);
    EXPECT_EQ(r.PathPDF(), u"/tmp/recibos"_s);
    r.UsaSeparadorPathPDF = true;   // no NF-e component: the folder as given, with delimiter
    EXPECT_EQ(r.PathPDF(), u"/tmp/recibos/"_s);

    // With a linked component holding a document: its folder rule.
    TFisNFe fis(nullptr);
    // fis is declared after r and so is destroyed first; its removal notice empties r's link
    // before r goes.
    r.SetFisNFe(&fis);
    const QString pasta = (vnftest::TestTmp() + "/pathpdf");
    r.SetPathPDF(pasta);
    fis.Configuracoes().Arquivos().AdicionarLiteral = true;
    NotaFiscal &nf = fis.NotasFiscais()->Add();
    // Model 65 together with AdicionarLiteral makes GetSeparadorPathPDF choose "NFCe".
    nf.NFe().Ide.modelo = 65;
    nf.NFe().Emit.CNPJCPF = u"11222333000181"_s;
    // The checks look at the start, the literal and the end, because the path is also built from
    // the issuer's data and a date.
    EXPECT_TRUE(r.PathPDF().startsWith(pasta + u'/'));
    EXPECT_TRUE(r.PathPDF().contains(u"NFCe"_s)) << Q(r.PathPDF());
    EXPECT_TRUE(r.PathPDF().endsWith(u'/'));
}

// Runs the text routines on one shared receipt and document. Options changed along the way stay
// changed, so moving a check can alter its expected text.
TEST(TFisDFeDANFeReport, TextRoutines)
{
    TFisDFeDANFeReport r(nullptr);
    TNFe nfe;
    TDetCollectionItem &item = *nfe.Det.New();
    item.Prod.xProd = u"CANETA"_s;
    // The outer blanks test the trimming and the ";" tests the change into a separator.
    item.infAdProd = u" azul;ponta fina "_s;
    for (auto [campo, texto] : {std::pair{u"A"_s, u"x"_s}, {u"B"_s, u"y"_s}}) {
        TobsContCollectionItem &o = *nfe.InfAdic.obsCont.New();
        o.xCampo = campo;
        o.xTexto = texto;
    }
    // This entry has no xTexto, so its line keeps the label and an empty text: "F: ; ".
    nfe.InfAdic.obsFisco.New()->xCampo = u"F"_s;
    // indProc is left at its default, which prints as "SEFAZ" below.
    for (auto proc : {u"123"_s, u"456"_s})
        nfe.InfAdic.procRef.New()->nProc = proc;

    EXPECT_EQ(r.ManterInfContr(nfe), u"A: x;B: y; "_s);
    EXPECT_EQ(r.ManterObsFisco(nfe), u"F: ; "_s);
    EXPECT_EQ(r.ManterProcreferenciado(nfe),
              u"PROCESSO OU ATO CONCESSÓRIO Nº: 123 - ORIGEM: SEFAZ;PROCESSO OU ATO CONCESSÓRIO Nº: 456 - ORIGEM: SEFAZ; "_s);
    EXPECT_EQ(r.ManterinfAdProd(nfe, 0), u"\r\nazul\r\nponta fina"_s);
    EXPECT_EQ(r.ManterXProd(nfe, 0), u"CANETA\r\nazul\r\nponta fina"_s);
    // The document has one item, so index 1 is the first one past the end.
    EXPECT_EQ(r.ManterXProd(nfe, 1), QString());
    // From here on details are joined by " - " instead of a line break.
    r.QuebraLinhaEmDetalhamentos = false;
    EXPECT_EQ(r.ManterinfAdProd(nfe, 0), u" - azul - ponta fina"_s);
    r.ExibeInforAdicProduto = infSeparadamente;
    EXPECT_EQ(r.ManterinfAdProd(nfe, 0), QString());
    EXPECT_EQ(r.ManterinfAdProd(nfe, -1), QString());
    r.ImprimeInfContr = false;
    EXPECT_EQ(r.ManterInfContr(nfe), QString());

    // Fiscal text before the complementary one.
    const struct {
        // The underscore is needed because compl is a reserved word in C++, an alternative
        // spelling of the ~ operator.
        const char16_t *fisco, *compl_, *esperado;
    } fiscos[] = {{u"", u"c", u""}, {u"f", u"", u"f"}, {u"f;", u"c", u"f;"}, {u"f", u"c", u"f; "}};
    for (const auto &c : fiscos) {
        nfe.InfAdic.infAdFisco = QString::fromUtf16(c.fisco);
        nfe.InfAdic.infCpl = QString::fromUtf16(c.compl_);
        EXPECT_EQ(r.ManterInfAdFisco(nfe), QString::fromUtf16(c.esperado)) << Q(nfe.InfAdic.infAdFisco);
    }
    // infCpl still holds the "c" set by the last row of the loop.
    EXPECT_EQ(r.ManterInfCompl(nfe), u"c"_s);

    // The rows cover a "SEM GTIN" mark, a padded EAN, a blank EAN and the option turned off; the
    // third column is the product code.
    const struct {
        bool ean;
        const char16_t *gtin, *codigo, *esperado;
    } codigos[] = {{true, u"SEM GTIN", u" 001 ", u"001"},
                   {true, u" 7891000100103 ", u"001", u"7891000100103"},
                   {true, u"  ", u"001", u"001"},
                   {false, u"7891000100103", u"001", u"001"}};
    for (const auto &c : codigos) {
        r.ImprimeCodigoEan = c.ean;
        EXPECT_EQ(r.ManterCodigo(QString::fromUtf16(c.gtin), QString::fromUtf16(c.codigo)),
                  QString::fromUtf16(c.esperado));
    }

    EXPECT_EQ(r.TrataDocumento(QString()), QString());
    EXPECT_EQ(r.TrataDocumento(u"11222333000181"_s), u" CNPJ: 11.222.333/0001-81"_s);
    EXPECT_EQ(r.TrataDocumento(u"12345678909"_s), u" CPF: 123.456.789-09"_s);
    // Numbers that are already punctuated give the same text as bare digits.
    EXPECT_EQ(r.TrataDocumento(u"123.456.789-09"_s), u" CPF: 123.456.789-09"_s);
    EXPECT_EQ(r.TrataDocumento(u"11.222.333/0001-81"_s), u" CNPJ: 11.222.333/0001-81"_s);
    EXPECT_EQ(r.ManterNomeImpresso(u"Razao"_s, u"Fantasia"_s), u"Razao"_s);
    r.ImprimeNomeFantasia = true;
    EXPECT_EQ(r.ManterNomeImpresso(u"Razao"_s, u"Fantasia"_s), u"Fantasia"_s);
    // An empty trade name falls back to the legal one even with the option on.
    EXPECT_EQ(r.ManterNomeImpresso(u"Razao"_s, QString()), u"Razao"_s);
    EXPECT_EQ(r.ManterUnidades(u" UN "_s, u" CX "_s), u"UN\r\nCX"_s);
    EXPECT_EQ(r.ManterUnidades(u"UN"_s, u" "_s), u"UN"_s);
    EXPECT_EQ(r.ManterQuantidades(3, 0), u"3,00"_s);
    EXPECT_EQ(r.ManterQuantidades(3, 1.5), u"3,00\r\n1,50"_s);
    EXPECT_EQ(r.ManterValoresUnitarios(2, 4), u"2,00\r\n4,00"_s);
    EXPECT_EQ(r.ManterVprod(100, 5), u"95,00"_s);
    r.ImprimeTotalLiquido = false;
    // The discount of 5 is ignored now that the net total is off, and the result shows the
    // thousands point.
    EXPECT_EQ(r.ManterVprod(1000, 5), u"1.000,00"_s);
    EXPECT_EQ(r.ManterdvTotTrib(12.5), u"0,00"_s);
    r.ExibeTotalTributosItem = true;
    EXPECT_EQ(r.ManterdvTotTrib(12.5), u"12,50"_s);
    // Both codes are passed in each call, and the regime alone decides which one prints.
    EXPECT_EQ(r.ManterCst(crtSimplesNacional, csosn102, cst00), u"102"_s);
    EXPECT_EQ(r.ManterCst(crtRegimeNormal, csosn102, cst60), u"60"_s);
}

// Walks the link through each way of changing it and checks both ends. The receipt a is on the
// heap so that it can be deleted while fis and b live on.
TEST(TFisDFeDANFeReport, LinkBothWays)
{
    TFisNFe fis(nullptr);
    auto *a = new TFisNFeDANFEClass(nullptr);
    TFisNFeDANFEClass b(nullptr);

    a->SetFisNFe(&fis);
    EXPECT_EQ(fis.DANFE(), a);
    EXPECT_EQ(a->FisNFe(), &fis);

    // A component of another kind: refused, the old link stays.
    TFisMail mail(nullptr);
    EXPECT_EQ(ErroDe([&] { a->SetFisNFe(&mail); }), u"FisDANFE.NFE deve ser do tipo TFisNFe"_s);
    EXPECT_EQ(a->FisNFe(), &fis);

    // Linking another receipt from the component's side unlinks the first.
    fis.SetDANFE(&b);
    EXPECT_EQ(fis.DANFE(), &b);
    EXPECT_EQ(b.FisNFe(), &fis);
    EXPECT_EQ(a->FisNFe(), nullptr);

    // The same takeover from the receipt's side: a returns and b loses its link.
    a->SetFisNFe(&fis);
    EXPECT_EQ(fis.DANFE(), a);
    EXPECT_EQ(b.FisNFe(), nullptr);

    // Removing either side empties the other's link.
    delete a;
    EXPECT_EQ(fis.DANFE(), nullptr);
    {
        // The inner block ends this component's life while b still points to it, which exercises
        // Notification.
        TFisNFe outro(nullptr);
        b.SetFisNFe(&outro);
        EXPECT_EQ(outro.DANFE(), &b);
    }
    EXPECT_EQ(b.FisNFe(), nullptr);
    // The link is already empty, so the setter returns at its equality check.
    b.SetFisNFe(nullptr);
}

// Runs the print operations on a class that doesn't build them and compares the messages, which
// must carry the derived class name.
TEST(TFisDFeDANFeReport, UnbuiltPrintOperationsName)
{
    TFisNFeDANFEClass r(nullptr);
    const std::pair<const char16_t *, std::function<void()>> operacoes[] = {
        {u"ImprimirDANFE", [&] { r.ImprimirDANFE(); }},
        {u"ImprimirDANFEResumido", [&] { r.ImprimirDANFEResumido(); }},
        {u"ImprimirDANFEPDF", [&] { r.ImprimirDANFEPDF(); }},
        {u"ImprimirDANFEResumidoPDF", [&] { r.ImprimirDANFEResumidoPDF(); }},
        {u"ImprimirEVENTO", [&] { r.ImprimirEVENTO(); }},
        {u"ImprimirEVENTOPDF", [&] { r.ImprimirEVENTOPDF(); }},
        {u"ImprimirINUTILIZACAO", [&] { r.ImprimirINUTILIZACAO(); }},
        {u"ImprimirINUTILIZACAOPDF", [&] { r.ImprimirINUTILIZACAOPDF(); }},
        {u"ImprimirDANFE", [&] { r.ImprimirDANFECancelado(); }},
    };
    for (const auto &[nome, operacao] : operacoes)
        EXPECT_EQ(ErroDe(operacao), QString::fromUtf16(nome) + u" não implementado em: TFisNFeDANFEClass"_s);
    EXPECT_FALSE(r.Cancelada);   // cleared although printing failed
}

// A receipt class that prints by recording what it was given.
class ReciboDeTeste : public TFisNFeDANFEClass {
public:
    using TFisNFeDANFEClass::TFisNFeDANFEClass;
    // The override declares no default argument, so a call on this type must pass the document,
    // while a call through a base type still supplies null.
    void ImprimirDANFE(TNFe *NFE) override
    {
        impressos.push_back(NFE);
        // Copied during the call, because ImprimirDANFECancelado clears the flag before its caller
        // could look.
        cancelada = Cancelada;
    }
    void ImprimirDANFEPDF(TNFe *NFE) override
    {
        impressos.push_back(NFE);
        // Just the path is set and no file is written here; the path is what the mail attachment
        // is checked against.
        SetArquivoPDF((vnftest::TestTmp() + "/recibo.pdf"));
    }
    // Holds borrowed pointers in call order; a null entry stands for a request to print the whole
    // list.
    std::vector<TNFe *> impressos;
    bool cancelada = false;
};

// Drives printing and mailing from the NF-e component's side, to show that both go through the
// linked receipt's virtual operations.
TEST(TFisDFeDANFeReport, TheComponentPrintsAndAttachesThroughItsReceipt)
{
    TFisNFe fis(nullptr);
    ReciboDeTeste recibo(nullptr);
    // The kind must be set before Add, which copies it into the new document.
    recibo.SetTipoDANFE(tiNFCe);
    fis.SetDANFE(&recibo);

    NotaFiscal &nf = fis.NotasFiscais()->Add();
    EXPECT_EQ(nf.NFe().Ide.tpImp, tiNFCe);   // preset from the receipt
    nf.Imprimir();
    fis.NotasFiscais()->Imprimir();
    recibo.ImprimirDANFECancelado(&nf.NFe());
    // The document passes itself, the list passes null, and the cancelled print passes on the
    // pointer it was given.
    EXPECT_EQ(recibo.impressos, (std::vector<TNFe *>{&nf.NFe(), nullptr, &nf.NFe()}));
    // Lower-case cancelada is the copy taken during the last print; upper-case Cancelada is the
    // live flag, already cleared.
    EXPECT_TRUE(recibo.cancelada);
    EXPECT_FALSE(recibo.Cancelada);

    class Registro : public TFisMail {
    public:
        using TFisMail::TFisMail;
        // Captures the attachments at the moment of sending instead of delivering a message.
        void Send() override { anexos = Attachments(); }
        std::vector<TMailAttachment> anexos;
    } mail(nullptr);
    fis.SetMAIL(&mail);
    // The last argument asks for the PDF: true gives two attachments with the PDF second, false
    // gives one.
    nf.EnviarEmail(u"a@b.c"_s, u"NF-e"_s, {u"segue"_s}, true);
    ASSERT_EQ(mail.anexos.size(), 2u);
    EXPECT_EQ(mail.anexos[1].FileName, (vnftest::TestTmp() + "/recibo.pdf"));
    // Sending called ImprimirDANFEPDF for this document, which added it to the record.
    EXPECT_EQ(recibo.impressos.back(), &nf.NFe());
    nf.EnviarEmail(u"a@b.c"_s, u"NF-e"_s, {u"segue"_s}, false);
    EXPECT_EQ(mail.anexos.size(), 1u);
    fis.SetMAIL(nullptr);

    // The base receipt class reaches its own error.
    TFisNFeDANFEClass base(nullptr);
    // Replaces the recording receipt, so the same print calls now end in the error of the unbuilt
    // operation.
    fis.SetDANFE(&base);
    EXPECT_EQ(ErroDe([&] { nf.Imprimir(); }), u"ImprimirDANFE não implementado em: TFisNFeDANFEClass"_s);
    EXPECT_EQ(ErroDe([&] { fis.NotasFiscais()->Imprimir(); }),
              u"ImprimirDANFE não implementado em: TFisNFeDANFEClass"_s);
    fis.SetDANFE(nullptr);
}

} // namespace
