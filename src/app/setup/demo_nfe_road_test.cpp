// The demo installation's NF-e, as a newcomer makes them from the menu: an
// NF-e typed by keys for the demo customer with demo products, saved,
// authorised by the tests' authority and its DANFE read back by pdftotext;
// an NF-e carried by a carrier of Mercosul plate, and NF-e numbers voided.
#include "app/setup/demo_nfe_road_test_support.h"

#include "nfe/model/nfe_fixtures_test_support.h"
#include "platform/ui/edit_mask.h"
#include "registers/frm_cad_trans.h"

#include <QTest>

using namespace DemoTest;

namespace {

TEST(DemoInstallation, IssuesAnNFeTypedForTheDemoCustomer)
{
    const LocaleGuard locale;   // a Brazilian workstation
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TDemoNoAr demo;
    ASSERT_TRUE(demo.Iniciar());
    ASSERT_TRUE(demo.frm->VENDANFE1->isVisible());
    const QString danfe = demo.home.filePath("danfe.pdf");
    TPreviewEmPdf preview(danfe);
    ScriptedBoxes caixas;
    caixas.Expect("DESEJA REGISTRAR PRODUTO", "ATENÇÃO", mrYes);
    caixas.Expect("DESEJA REGISTRAR PRODUTO", "ATENÇÃO", mrYes);
    caixas.Expect("DESEJA SALVAR NFe?", "ATENÇÃO", mrYes);
    caixas.ExpectFirstLine("NF-e AUTORIZADA", ApplicationTitle());   // and its protocol, read below
    TModalScript janelas;
    janelas.Expect("TfrmVenda", [&](QDialog &d) {
        auto &frm = static_cast<TfrmVenda &>(d);
        DigitaNFe(frm, {{"2", "6"}, {"4", "1"}}, "demo_nfe.png");   // six soft drinks and a coffee
        EXPECT_EQ(frm.edNota->text(), "000001");
    });
    demo.frm->VENDANFE1->trigger();
    EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
    EXPECT_TRUE(demo.sefaz->Erros().empty()) << demo.sefaz->Erros().front();
    // One synchronous call for its one note (GAP03a-3), no receipt queried.
    EXPECT_EQ(demo.sefaz->EnviosSincronos(0, 1, demo.home.path()), QString());

    TZQuery nota(&demo.dm->conexFDB);
    nota.SQL.Add("select STATUS_NF, PROTO, CHAVE_NF, VR_CONT, CAM_XML from ARQ_SAI where NR_NF = '000001'");
    nota.Open();
    ASSERT_FALSE(nota.IsEmpty());
    EXPECT_EQ(nota.FieldByName("STATUS_NF").AsString().trimmed(), "AUTORIZADA");
    EXPECT_FALSE(nota.FieldByName("PROTO").AsString().trimmed().isEmpty());
    EXPECT_DOUBLE_EQ(nota.FieldByName("VR_CONT").AsFloat(), 6 * 4.9 + 17.5);
    const QString chave = nota.FieldByName("CHAVE_NF").AsString();
    ASSERT_FALSE(caixas.Texts().isEmpty());
    EXPECT_EQ(caixas.Texts().last(), "NF-e AUTORIZADA\rPROTOCOLO: " + nota.FieldByName("PROTO").AsString().left(15));
    EXPECT_EQ(TMemIniFile(SettingsFileName()).ReadString("NF", "SEQNFE", ""), "000001");
    EXPECT_EQ(EngineTest::ValidarNotaNosLeiautes(nota.FieldByName("CAM_XML").AsString()), QString());

    ASSERT_EQ(preview.vezes, 1);
    const QString texto = ReportTest::PdfTexto(danfe).simplified();
    for (const QString &esperado : {QStringLiteral("CONSUMIDOR DEMONSTRACAO"), QStringLiteral("123.456.789-09"),
                                    QStringLiteral("REFRIGERANTE LATA 350ML"), QStringLiteral("CAFE TORRADO 500G"),
                                    QStringLiteral("VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS"),
                                    QStringLiteral("46,90")})
        EXPECT_TRUE(texto.contains(esperado)) << Q(esperado) << "\n" << Q(texto);
    EXPECT_TRUE(QString(texto).remove(u' ').contains(chave)) << Q(chave);
}

// A carrier of Mercosul plate typed into its register from the menu, an NF-e
// typed by keys with it as the carrier (freight by the issuer), authorised:
// the plate stored in the register's form is written as the layout's
// <placa>ABC1D23</placa>, and the stored document passes both schema
// packages (xmllint). Then INUTILIZAR > NFe voids a range of NF-e numbers
// (model 55, series 1) at the local authority.
TEST(DemoInstallation, AnNFeCarriesAMercosulPlateAndItsNumbersAreVoided)
{
    const LocaleGuard locale;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TDemoNoAr demo;
    ASSERT_TRUE(demo.Iniciar());
    {
        TModalScript janelas;
        janelas.Expect("TfrmCadTrans", [&](QDialog &d) {
            auto &frm = static_cast<TfrmCadTrans &>(d);
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            ScriptedBoxes caixas;   // none
            QTest::mouseClick(frm.btNovo, Qt::LeftButton);
            const std::pair<QWidget *, const char *> campos[] = {
                {frm.edNomeCli, "TRANSPORTES MERCOSUL LTDA"}, {frm.edLogradouro, "RUA B"}, {frm.edNumero, "5"},
                {frm.edCidade, "SAO PAULO"}, {frm.cbUF, "SP"}, {frm.edCNPJ, "11444777000161"}, {frm.edPlaca, "abc1d23sp"}};
            for (const auto &[campo, texto] : campos)
                Preenche(campo, QString::fromLatin1(texto));
            EXPECT_EQ(MaskedText(frm.edPlaca), "ABC-1D23/SP");
            Screenshot(d, "demo_transportadora_mercosul.png");
            EXPECT_EQ(frm.edCodCli->text(), "00001");   // the first carrier
            QTest::mouseClick(frm.btGravar, Qt::LeftButton);
            EXPECT_EQ(frm.Estado(), TEstadoCadastro::Ocioso);
        });
        demo.frm->CADTRANS->trigger();
        ASSERT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
    }

    EmiteNFe(demo, {{"2", "2"}}, "000001", [](TfrmVenda &frm) {
        Cabecalho(frm);
        for (int i = 0; i < 10 && Foco() != "edCodTransp"; ++i)
            Tecla(Qt::Key_Return);
        ASSERT_EQ(Foco(), "edCodTransp");
        Digita("1");   // the carrier, its plate with it
        EXPECT_EQ(frm.edDescTransp->text(), "TRANSPORTES MERCOSUL LTDA");
        EXPECT_EQ(MaskedText(frm.edPlacaUFTransp), "ABC-1D23/SP");
        for (int i = 0; i < 10 && Foco() != "edCodProd"; ++i)
            Tecla(Qt::Key_Return);
        ItemNFe(frm, "2", "2");   // two soft drinks
        FechaNFe(frm, "0", "demo_nfe_transportadora.png");   // the freight list takes "0 - EMITENTE"
    });
    EXPECT_TRUE(demo.sefaz->Erros().empty()) << demo.sefaz->Erros().front();

    TZQuery nota(&demo.dm->conexFDB);
    nota.SQL.Add("select STATUS_NF, CAM_XML, PLACA from ARQ_SAI where NR_NF = '000001'");
    nota.Open();
    ASSERT_FALSE(nota.IsEmpty());
    EXPECT_EQ(nota.FieldByName("STATUS_NF").AsString().trimmed(), "AUTORIZADA");
    EXPECT_EQ(nota.FieldByName("PLACA").AsString().trimmed(), "ABC-1D23/SP");
    const QString xml = nota.FieldByName("CAM_XML").AsString().trimmed();
    QFile arquivo(xml);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << Q(xml);
    const QString documento = QString::fromUtf8(arquivo.readAll());
    EXPECT_TRUE(documento.contains("<modFrete>0</modFrete>")) << Q(documento);
    EXPECT_TRUE(documento.contains("<veicTransp><placa>ABC1D23</placa><UF>SP</UF></veicTransp>")) << Q(documento);
    for (const char *pacote : {"PL_009_V4", "PL_010e_v1.01"}) {
        QString saida;
        EXPECT_EQ(EngineTest::Executar("xmllint", {"--noout", "--nonet", "--schema",
                                                   vnftest::SharedDir() + "/schemas/" + pacote + "/procNFe_v4.00.xsd", xml},
                                       &saida),
                  0)
            << pacote << "\n" << Q(saida);
    }

    // INUTILIZAR > NFe: numbers 2 to 3 of the NF-e voided.
    {
        const QString titulo = QStringLiteral("WebServices Inutilização ");
        ScriptedBoxes caixas;
        caixas.ExpectInput("Número Inicial", titulo, "2", mrOk);
        caixas.ExpectInput("Número Final", titulo, "3", mrOk);
        caixas.ExpectInput("Justificativa", titulo, "Numeracao pulada por falha no sistema", mrOk);
        caixas.Expect("102 - " + demo.sefaz->InutMotivo, ApplicationTitle());
        ASSERT_TRUE(demo.frm->inuNFe->isVisible());
        demo.frm->inuNFe->trigger();
    }
    QString pedido;
    for (const auto &c : demo.sefaz->Chamadas())
        if (c.servico == u"NFeInutilizacao4")
            pedido = c.mensagem;
    for (const char *parte : {"<mod>55</mod>", "<serie>1</serie>", "<nNFIni>2</nNFIni>", "<nNFFin>3</nNFFin>",
                              "<CNPJ>11222333000181</CNPJ>"})
        EXPECT_TRUE(pedido.contains(QLatin1String(parte))) << parte << "\n" << Q(pedido);
    EXPECT_TRUE(demo.sefaz->Erros().empty()) << demo.sefaz->Erros().front();
}

} // namespace
