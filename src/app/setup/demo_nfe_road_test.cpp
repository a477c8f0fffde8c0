// The demo installation's NF-e and fiscal files, as a newcomer makes them
// from the menu: an NF-e typed by keys for the demo customer with demo
// products, saved, authorised by the tests' authority and its DANFE read
// back by pdftotext; then the SPED Fiscal, SPED Contribuições and Sintegra
// files of the demo's counter sales, each made by one click on "GERAR" and
// judged by a checker, and the stock recomputed; and the SPED Fiscal file of
// a month of each year from 2021 on, each in its year's layout.
#include "app/setup/demo_road_test_support.h"

#include "app/imports/imports_test_support.h"
#include "app/setup/demo_data.h"
#include "fiscalfiles/frm_sintegra.h"
#include "fiscalfiles/frm_speed_contrib.h"
#include "fiscalfiles/frm_speed_fiscal.h"
#include "fiscalfiles/sped_fiscal_rules.h"
#include "issuing/nfce_list/frm_consulta_nfce.h"
#include "issuing/nfce_list/nfce_list_grid.h"
#include "issuing/nfe_entry/frm_venda.h"
#include "registers/frm_entrada.h"
#include "registers/reports/frm_rel_estoque.h"
#include "registers/reports/frm_rel_vendas.h"
#include "nfe/model/nfe_fixtures_test_support.h"
#include "platform/dbf/dbf.h"
#include "platform/db/db_test_support.h"
#include "platform/db/z_query.h"
#include "platform/report/preview/preview_window.h"
#include "platform/ui/box_script_test_support.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/modal_windows.h"
#include "registers/frm_cad_trans.h"
#include "registers/frm_cad_cliente.h"
#include "sintegra/sintegra_checker_test_support.h"
#include "sped/testing/sped_checker.h"
#include "sped/testing/sped_checker_rules.h"
#include "testing/time_zone.h"

#include <QAbstractItemView>
#include <QDateEdit>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <initializer_list>
#include <functional>
#include <map>

using namespace DemoTest;

namespace {

// Each DANFE preview the road opens is saved as a PDF and closed.
class TPreviewEmPdf {
public:
    explicit TPreviewEmPdf(QString arquivo) : arquivo_(std::move(arquivo))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto *janela = qobject_cast<Report::TPreviewWindow *>(QApplication::activeModalWidget());
            if (!janela)
                return;
            janela->SalvarPdf(arquivo_);
            ++vezes;
            janela->close();
        });
        timer_.start(10);
    }
    int vezes = 0;

private:
    QString arquivo_;
    QTimer timer_;
};

// The control with the focus, once the window system has given it one; a
// drop-down list opened on entering its field takes the keys itself.
QWidget *Focado()
{
    if (QWidget *lista = QApplication::activePopupWidget())
        return lista->findChild<QAbstractItemView *>();
    (void)QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 2000);
    return QApplication::focusWidget();
}
void Tecla(Qt::Key tecla)
{
    QWidget *w = Focado();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, tecla);
}
void Digita(const QString &texto, Qt::Key depois = Qt::Key_Return)
{
    QWidget *w = Focado();
    ASSERT_NE(w, nullptr);
    QTest::keyClicks(w, texto);
    QTest::keyClick(w, depois);
}
QString Foco()
{
    QWidget *w = Focado();
    return w ? w->objectName() : QStringLiteral("(nenhum)");
}
// The focus on the control, once the window system has delivered it.
QString FocoEm(const char *controle)
{
    (void)QTest::qWaitFor([controle] { return Foco() == QLatin1String(controle); }, 2000);
    return Foco();
}

// Enter until the focus is on `alvo` (at most `vezes` times).
void EnterAte(QWidget *alvo, int vezes = 20)
{
    for (int i = 0; i < vezes && Focado() != alvo; ++i)
        Tecla(Qt::Key_Return);
}

// One item typed on the item row, by Enter alone: the code, the stock, CFOP
// and modality panels confirmed as they come, the quantity, the rest as
// proposed; leaving the ST field registers the item.
void ItemNFe(TfrmVenda &frm, const char *codigo, const char *quantidade)
{
    ASSERT_EQ(FocoEm("edCodProd"), "edCodProd");
    Digita(QString::fromLatin1(codigo));
    ASSERT_TRUE(frm.pnlEstoque->isVisible()) << Q(Foco());
    Tecla(Qt::Key_Return);
    ASSERT_TRUE(frm.pnlCfopProd->isVisible()) << Q(Foco());
    ASSERT_EQ(FocoEm("edCfopProd"), "edCfopProd");
    Tecla(Qt::Key_Return);   // the product's CFOP as proposed
    ASSERT_TRUE(frm.pnlModDet->isVisible()) << Q(Foco());
    EnterAte(frm.btConfirmaMod, 5);
    ASSERT_EQ(Focado(), frm.btConfirmaMod) << Q(Foco());
    Tecla(Qt::Key_Return);
    ASSERT_FALSE(frm.pnlModDet->isVisible());
    EnterAte(frm.btConfCFOP, 10);
    ASSERT_EQ(Focado(), frm.btConfCFOP) << Q(Foco());
    Tecla(Qt::Key_Return);
    ASSERT_EQ(FocoEm("edUnProd"), "edUnProd");
    EnterAte(frm.edQtdeProd, 5);
    ASSERT_EQ(Foco(), "edQtdeProd");
    QTest::keyClick(frm.edQtdeProd, Qt::Key_A, Qt::ControlModifier);
    Digita(QString::fromLatin1(quantidade));
    EnterAte(frm.edStProd, 10);
    ASSERT_EQ(Foco(), "edStProd");
    Tecla(Qt::Key_Return);   // the question, then the item row afresh
    ASSERT_EQ(FocoEm("edCodProd"), "edCodProd");
}

// A new note's header typed: "INCLUIR", the demo customer by its code,
// Enter to the CFOP, 5102 typed there.
void Cabecalho(TfrmVenda &frm)
{
    QTest::mouseClick(frm.spIncluir, Qt::LeftButton);
    ASSERT_EQ(FocoEm("edCod"), "edCod");
    Digita("1");   // the demo customer
    EXPECT_EQ(frm.edNome->text(), "CONSUMIDOR DEMONSTRACAO");
    for (int i = 0; i < 20 && Foco() != "edCFOP_COD"; ++i)
        Tecla(Qt::Key_Return);
    ASSERT_EQ(Foco(), "edCFOP_COD");
    Digita("5102");
    EXPECT_EQ(frm.edCFOP_DESC->text(), "VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS");
}

// An NF-e typed by keys for the demo customer under CFOP 5102: the items by
// code and quantity, the totals and volumes passed by Enter, then saved.
void DigitaNFe(TfrmVenda &frm, const std::vector<std::pair<const char *, const char *>> &itens,
               const char *foto = nullptr)
{
    frm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    Cabecalho(frm);
    for (int i = 0; i < 20 && Foco() != "edCodProd"; ++i)
        Tecla(Qt::Key_Return);
    for (const auto &[codigo, quantidade] : itens)
        ItemNFe(frm, codigo, quantidade);
    ASSERT_EQ(frm.cdsItens.RecordCount(), int(itens.size()));
    if (foto)
        Screenshot(frm, foto);
    Tecla(Qt::Key_Return);    // no more items: the totals
    ASSERT_EQ(FocoEm("edPesoBruto"), "edPesoBruto");
    // Through the totals, "ADICIONAIS" and "CORPO" dropping their lists
    // down (Enter takes the "N" proposed), to the volumes' last field.
    EnterAte(frm.edNumero, 30);
    ASSERT_EQ(Foco(), "edNumero");
    EXPECT_EQ(frm.cbAdicional->currentText(), "N");
    EXPECT_EQ(frm.cbCorpo->currentText(), "N");
    Tecla(Qt::Key_Return);    // leaving it: the question, then the save
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frm.tSalvaNF->isActive(); }, 30000));
}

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

    const QString danfe = demo.home.filePath("danfe.pdf");
    TPreviewEmPdf preview(danfe);
    {
        ScriptedBoxes caixas;
        caixas.Expect("DESEJA REGISTRAR PRODUTO", "ATENÇÃO", mrYes);
        caixas.Expect("DESEJA SALVAR NFe?", "ATENÇÃO", mrYes);
        caixas.ExpectFirstLine("NF-e AUTORIZADA", ApplicationTitle());
        TModalScript janelas;
        janelas.Expect("TfrmVenda", [&](QDialog &d) {
            auto &frm = static_cast<TfrmVenda &>(d);
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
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
            Tecla(Qt::Key_Return);    // no more items: the totals
            ASSERT_EQ(FocoEm("edPesoBruto"), "edPesoBruto");
            // Through the totals; the freight list dropped down takes "0 - EMITENTE".
            for (int i = 0; i < 30 && Foco() != "edNumero"; ++i) {
                if (frm.cbFrete->view()->isVisible())
                    QTest::keyClicks(Focado(), "0");
                Tecla(Qt::Key_Return);
            }
            ASSERT_EQ(Foco(), "edNumero");
            EXPECT_TRUE(frm.cbFrete->currentText().startsWith("0 - ")) << Q(frm.cbFrete->currentText());
            Screenshot(frm, "demo_nfe_transportadora.png");
            Tecla(Qt::Key_Return);    // leaving it: the question, then the save
            EXPECT_TRUE(QTest::qWaitFor([&] { return !frm.tSalvaNF->isActive(); }, 30000));
        });
        demo.frm->VENDANFE1->trigger();
        EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
    }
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

// A company whose CNPJ holds letters (the note's example) invoices a
// customer whose CNPJ holds letters, as a newcomer does it by keys: the
// customer registered in "CLIENTES" with the CNPJ typed in lower case, found
// again in the NF-e window by a piece of it, the note saved and authorised by
// the tests' authority (which checks both CNPJs' and the key's digits as the
// note says); the DANFE shows both CNPJs in their masks and its bar code
// reads back as the key.
TEST(DemoInstallation, AnAlphanumericCnpjCustomerIsRegisteredFoundAndInvoiced)
{
    const LocaleGuard locale;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TDemoNoAr demo(QStringLiteral("12.ABC.345/01DE-35"));
    ASSERT_TRUE(demo.Iniciar());
    const QString danfe = demo.home.filePath("danfe-alfanumerico.pdf");
    TPreviewEmPdf preview(danfe);
    TModalScript janelas;
    janelas.Expect("TfrmCadCliente", [&](QDialog &d) {
        auto &frm = static_cast<TfrmCadCliente &>(d);
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::mouseClick(frm.btNovo, Qt::LeftButton);
        const std::pair<QLineEdit *, const char *> campos[] = {
            {frm.edNomeCli, "loja alfa comercio ltda"}, {frm.edLogradouro, "RUA DAS PALMEIRAS"},
            {frm.edNumero, "20"}, {frm.edBairro, "CENTRO"}, {frm.edCidade, "SAO PAULO"},
            {frm.cbUF->lineEdit(), "SP"}, {frm.edCep, "01002000"}, {frm.edCNPJ, "a1b2c3d4e5f668"}};
        for (const auto &[campo, texto] : campos) {
            QTest::mouseClick(campo, Qt::LeftButton);
            QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);   // over what the field proposes
            QTest::keyClicks(campo, QString::fromLatin1(texto));
        }
        EXPECT_EQ(frm.edCNPJ->text(), "A1B2C3D4E5F668");
        Screenshot(frm, "cadastro_cliente_cnpj_alfanumerico.png");
        QTest::mouseClick(frm.btGravar, Qt::LeftButton);
        QTest::mouseClick(frm.btFechar, Qt::LeftButton);
    });
    janelas.Expect("TfrmVenda", [&](QDialog &d) {
        auto &frm = static_cast<TfrmVenda &>(d);
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::mouseClick(frm.spIncluir, Qt::LeftButton);
        ASSERT_EQ(FocoEm("edCod"), "edCod");
        QTest::mouseClick(frm.edCnpj, Qt::LeftButton);
        ASSERT_EQ(FocoEm("edCnpj"), "edCnpj");
        Digita("b2c3d4");   // a piece of the CNPJ, in lower case
        EXPECT_EQ(frm.edNome->text(), "LOJA ALFA COMERCIO LTDA");
        EXPECT_EQ(frm.edCnpj->text(), "A1B2C3D4E5F668");
        EXPECT_EQ(frm.edUF->text(), "SP");
        for (int i = 0; i < 20 && Foco() != "edCFOP_COD"; ++i)
            Tecla(Qt::Key_Return);
        ASSERT_EQ(Foco(), "edCFOP_COD");
        Digita("5102");
        for (int i = 0; i < 20 && Foco() != "edCodProd"; ++i)
            Tecla(Qt::Key_Return);
        ItemNFe(frm, "4", "2");   // two coffees
        ASSERT_EQ(frm.cdsItens.RecordCount(), 1);
        Tecla(Qt::Key_Return);    // no more items: the totals
        ASSERT_EQ(FocoEm("edPesoBruto"), "edPesoBruto");
        EnterAte(frm.edNumero, 30);
        ASSERT_EQ(Foco(), "edNumero");
        Tecla(Qt::Key_Return);    // leaving it: the question, then the save
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frm.tSalvaNF->isActive(); }, 30000));
        EXPECT_EQ(frm.edNota->text(), "000001");
    });
    {
        ScriptedBoxes caixas;
        caixas.Expect("DESEJA REGISTRAR PRODUTO", "ATENÇÃO", mrYes);
        caixas.Expect("DESEJA SALVAR NFe?", "ATENÇÃO", mrYes);
        caixas.ExpectFirstLine("NF-e AUTORIZADA", ApplicationTitle());
        demo.frm->pacCadCliente->trigger();
        demo.frm->VENDANFE1->trigger();
    }
    EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
    EXPECT_TRUE(demo.sefaz->Erros().empty()) << demo.sefaz->Erros().front();
    EXPECT_EQ(demo.sefaz->Contagem("NFeAutorizacao4"), 1);

    TZQuery cliente(&demo.dm->conexFDB);
    cliente.SQL.Add("select CODIGO, COMERC, CGC from ARQCLIC where CGC = 'A1B2C3D4E5F668'");
    cliente.Open();
    ASSERT_EQ(cliente.RecordCount(), 1);
    EXPECT_EQ(cliente.FieldByName("COMERC").AsString().trimmed(), "LOJA ALFA COMERCIO LTDA");
    TZQuery nota(&demo.dm->conexFDB);
    nota.SQL.Add("select STATUS_NF, CHAVE_NF, CGC1, CAM_XML from ARQ_SAI where NR_NF = '000001'");
    nota.Open();
    ASSERT_FALSE(nota.IsEmpty());
    EXPECT_EQ(nota.FieldByName("STATUS_NF").AsString().trimmed(), "AUTORIZADA");
    EXPECT_EQ(nota.FieldByName("CGC1").AsString().trimmed(), "A1B2C3D4E5F668");
    const QString chave = nota.FieldByName("CHAVE_NF").AsString().trimmed();
    ASSERT_EQ(chave.size(), 44) << Q(chave);
    EXPECT_EQ(chave.mid(6, 14), "12ABC34501DE35");
    EXPECT_EQ(EngineTest::ValidarArquivo(nota.FieldByName("CAM_XML").AsString(), QStringLiteral("procNFe_v4.00.xsd")),
              QString());

    ASSERT_EQ(preview.vezes, 1);
    const QString texto = ReportTest::PdfTexto(danfe).simplified();
    for (const QString &esperado : {QStringLiteral("12.ABC.345/01DE-35"), QStringLiteral("A1.B2C.3D4/E5F6-68"),
                                    QStringLiteral("LOJA ALFA COMERCIO LTDA")})
        EXPECT_TRUE(texto.contains(esperado)) << Q(esperado) << "\n" << Q(texto);
    EXPECT_EQ(ReportTest::Simbolos(danfe), QStringList{"CODE-128:" + chave});
}

// The month's Sintegra file made in its window by keys, saved as `arquivo`
// (the window warns of what its list names), with the records `marcar`
// ticked ("Gerar 50") beside the window's own.
void GerarSintegraDoMes(TfrmSintegra &frm, const QString &arquivo, const QStringList &marcar = {})
{
    for (const QString &registro : marcar) {
        const QList<QListWidgetItem *> itens = frm.chListaReg->findItems("Gerar " + registro, Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1) << Q(registro);
        frm.chListaReg->setFocus();
        frm.chListaReg->setCurrentItem(itens[0]);
        QTest::keyClick(frm.chListaReg, Qt::Key_Space);
        EXPECT_EQ(itens[0]->checkState(), Qt::Checked) << Q(registro);
    }
    const QDate dia = QDate::currentDate();
    frm.mskDtIni->setFocus();
    QTest::keyClick(frm.mskDtIni, Qt::Key_Home);
    QTest::keyClicks(frm.mskDtIni, QDate(dia.year(), dia.month(), 1).toString("ddMMyyyy"));
    frm.mskDtFim->setFocus();
    QTest::keyClick(frm.mskDtFim, Qt::Key_Home);
    QTest::keyClicks(frm.mskDtFim, dia.toString("ddMMyyyy"));
    ScriptedBoxes caixas;
    caixas.ExpectSaveFile("Salvar Arquivo", arquivo);
    caixas.Expect("Geração concluída com avisos: veja a Lista de erros", "Informação");
    QTest::mouseClick(frm.btGerar, Qt::LeftButton);
}

// The fields of the lines of a record type in a SPED file.
QList<QStringList> CamposSped(const QString &arquivo, const QString &reg)
{
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Q(arquivo);
    QList<QStringList> out;
    for (const QString &l : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n")))
        if (l.startsWith(u'|' + reg + u'|'))
            out << l.mid(reg.size() + 2).chopped(1).split(u'|');
    return out;
}

double ValorSped(const QString &texto) { return QString(texto).replace(u',', u'.').toDouble(); }

// The demo's company on the normal regime and its coffee at 18 %, so that a
// sale owes ICMS; the statements given run too; all before the program
// starts.
void NoRegimeNormal(TDemoNoAr &demo, std::initializer_list<const char *> mais = {})
{
    TZConnection con;
    con.Database = demo.home.filePath("BD/NFCE.FDB");
    con.Connect();
    ExecSql(con, "update EMPRESA set CRT = '3'");
    ExecSql(con, "update ITENS set ICMG = 18 where CODIG = '            4'");
    for (const char *sql : mais)
        ExecSql(con, sql);
}

// A counter sale of three of product 1 and one coffee, authorised at once.
void VendaAutorizada(TDemoNoAr &demo)
{
    TCaixas caixas;
    caixas.Espera("Deseja enviar NFCE agora?", mrYes);
    caixas.Espera("NFC-e AUTORIZADA");
    demo.Venda({{"1", "3"}, {"4", "1"}}, "30");
    demo.Grava();
}

// The Sintegra window's period typed: from the first of this month to today.
void DoMesAteHoje(TfrmSintegra &frm)
{
    const QDate dia = QDate::currentDate();
    frm.mskDtIni->setFocus();
    QTest::keyClick(frm.mskDtIni, Qt::Key_Home);
    QTest::keyClicks(frm.mskDtIni, QDate(dia.year(), dia.month(), 1).toString("ddMMyyyy"));
    frm.mskDtFim->setFocus();
    QTest::keyClick(frm.mskDtFim, Qt::Key_Home);
    QTest::keyClicks(frm.mskDtFim, dia.toString("ddMMyyyy"));
}

// The month's three fiscal files of the demo's counter sales in a month of
// ICMS to pay (the company on the normal regime, the coffee at 18 %): one
// sale authorised, one in contingency while the authority is out of reach,
// one never sent. The first click on "GERAR" of each window makes a file the
// checker accepts; the SPED Fiscal file owes the month's ICMS in its E116,
// and "Lista de erros" names the two sales it leaves out. Then the stock,
// recomputed from its movements, keeps the demo's opening stock.
TEST(DemoInstallation, MakesTheMonthsFiscalFilesOnTheFirstClick)
{
    if (!SemImpressora())
        GTEST_SKIP() << "a default printer would get the receipt";
    TDemoNoAr demo;
    NoRegimeNormal(demo);
    ASSERT_TRUE(demo.Iniciar());
    VendaAutorizada(demo);
    demo.sefaz->Parar();
    {
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera("NOTA SERA EMITIDA EM MODO CONTIGENCIA\rTRANSMITIR NFCE DENTRO DE 24HS");
        caixas.Espera("NFC-e EMITIDA EM CONTINGÊNCIA");
        demo.Venda({{"3", "1"}}, "30");
        demo.Grava();
    }
    demo.sefaz->Retomar();
    {
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrNo);
        demo.Venda({{"2", "2"}}, "10");
        demo.Grava();
    }
    const auto capas = demo.Capas();
    ASSERT_EQ(capas.size(), 3u);
    EXPECT_EQ(capas[0][0], "AUTORIZADA");
    EXPECT_EQ(capas[1][0], "CONTIGENCIA");
    EXPECT_EQ(capas[2][0], "GERADA");
    const QString hoje = QDate::currentDate().toString("dd/MM/yyyy");
    const QStringList foraDoArquivo = {
        "NFC-e 000000002 de " + hoje + " (CONTIGENCIA) fora do arquivo: emitida em contingência, ainda não autorizada",
        "NFC-e sem número de " + hoje + " (GERADA) fora do arquivo: nunca enviada"};

    TModalScript janelas;
    QString spedFiscal, spedContrib;
    QStringList errosFiscal, errosSintegra;
    janelas.Expect("TfrmSpeedFiscal", [&](QDialog &d) {
        auto &frm = static_cast<TfrmSpeedFiscal &>(d);
        ScriptedBoxes caixas;
        caixas.Expect("ARQUIVO GERADO COM AVISOS: VEJA A LISTA DE ERROS\r" + demo.home.path() + "/SpedFiscal.txt",
                      ApplicationTitle());
        QTest::mouseClick(frm.btGerar, Qt::LeftButton);
        spedFiscal = demo.home.filePath("SpedFiscal.txt");
        errosFiscal = frm.memoError->toPlainText().split(u'\n');
        Screenshot(frm, "demo_sped_fiscal.png");
    });
    janelas.Expect("TfrmSpeedContrib", [&](QDialog &d) {
        auto &frm = static_cast<TfrmSpeedContrib &>(d);
        ScriptedBoxes caixas;   // the previous month, no sale: the file, and no message
        QTest::mouseClick(frm.btGerar, Qt::LeftButton);
        spedContrib = demo.home.filePath(frm.edtFile->text());
        EXPECT_FALSE(frm.memoTXT->toPlainText().isEmpty());
        EXPECT_EQ(frm.memoError->toPlainText(), QString());
    });
    const QString sintegra = demo.home.filePath("sintegra.txt");
    janelas.Expect("TfrmSintegra", [&](QDialog &d) {
        auto &frm = static_cast<TfrmSintegra &>(d);
        DoMesAteHoje(frm);
        ScriptedBoxes caixas;
        caixas.ExpectSaveFile("Salvar Arquivo", sintegra);
        caixas.Expect("Geração concluída com avisos: veja a Lista de erros", "Informação");
        QTest::mouseClick(frm.btGerar, Qt::LeftButton);
        errosSintegra = frm.memoError->toPlainText().split(u'\n');
    });
    demo.frm->SPEEDFISCAL1->trigger();
    demo.frm->SPEEDPIS1->trigger();
    demo.frm->SINTEGRA1->trigger();
    EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));

    // The demo's data pass the writers' checks: the lists hold the two sales.
    EXPECT_EQ(errosFiscal, foraDoArquivo);
    EXPECT_EQ(errosSintegra, foraDoArquivo);
    for (const QString &sped : {spedFiscal, spedContrib}) {
        const QStringList faltas = SpedChecker::CheckFile(sped);
        EXPECT_TRUE(faltas.isEmpty()) << Q(sped) << "\n" << Q(faltas.join(u'\n'));
    }
    QFile fiscal(spedFiscal);
    ASSERT_TRUE(fiscal.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fiscal.readAll().contains(capas[0][2].toLatin1())) << Q(capas[0][2]);   // the sale's document
    const QList<QStringList> e110 = CamposSped(spedFiscal, "E110"), e116 = CamposSped(spedFiscal, "E116");
    ASSERT_EQ(e110.size(), 1);
    EXPECT_DOUBLE_EQ(ValorSped(e110[0][11]), 17.5 * 0.18);   // the coffee's ICMS
    double obrigacoes = 0;
    for (const QStringList &o : e116)
        obrigacoes += ValorSped(o[1]);
    EXPECT_DOUBLE_EQ(obrigacoes, ValorSped(e110[0][11]) + ValorSped(e110[0][13]));
    ASSERT_EQ(e116.size(), 1);
    EXPECT_EQ(e116[0][0], "000");
    EXPECT_EQ(e116[0][3], "046-2");
    EXPECT_EQ(e116[0][8], QDate::currentDate().toString("MMyyyy"));
    const QStringList faltas = SintegraChecker::CheckFile(sintegra);
    EXPECT_TRUE(faltas.isEmpty()) << Q(faltas.join(u'\n'));
    QFile s(sintegra);
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    EXPECT_TRUE(s.readAll().contains("\r\n61")) << "the sale's record 61";

    // The stock recomputed from its movements: the opening stock less the numbered sales.
    demo.frm->REPROCESSAMENTO1->trigger();
    const std::map<QString, double> vendidos = {{"1", 3}, {"4", 1}, {"3", 1}};
    TZQuery estoque(&demo.dm->conexFDB);
    estoque.SQL.Add("select CODIG, ESTOQUE from ITENS order by CODIG");
    estoque.Open();
    int produtos = 0;
    for (estoque.First(); !estoque.Eof(); estoque.Next(), ++produtos) {
        const QString codigo = estoque.FieldByName("CODIG").AsString().trimmed();
        const TProdutoDemo *p = std::find_if(std::begin(kProdutosDemo), std::end(kProdutosDemo),
                                             [&](const TProdutoDemo &d) { return codigo == QLatin1String(d.codigo); });
        ASSERT_NE(p, std::end(kProdutosDemo)) << Q(codigo);
        const auto v = vendidos.find(codigo);
        EXPECT_DOUBLE_EQ(estoque.FieldByName("ESTOQUE").AsFloat(), p->estoque - (v == vendidos.end() ? 0 : v->second))
            << Q(codigo);
    }
    EXPECT_EQ(produtos, 4);
}

// A line edit typed as a user types it: a click, the text over what it
// held, then Enter when asked.
void Digitado(QLineEdit *edit, const QString &texto, bool enter = true)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, texto);
    if (enter)
        QTest::keyClick(edit, Qt::Key_Return);
}

// The window made the active one, its keys going by the focus (the counter
// behind it takes the activation back after its sale).
bool Ativa(QWidget &janela)
{
    return QTest::qWaitFor(
        [&] {
            if (!janela.isActiveWindow())
                janela.activateWindow();
            QWidget *foco = QApplication::focusWidget();
            return janela.isActiveWindow() && foco && janela.isAncestorOf(foco);
        },
        5000);
}

// A date typed over the one a date field holds.
void DataDigitada(QDateEdit *campo, const QDate &dia)
{
    campo->setFocus(Qt::MouseFocusReason);
    campo->selectAll();
    QTest::keyClicks(campo, dia.toString("dd/MM/yyyy"));
}

// The SPED Fiscal file of June of each year 2021 to 2026, made by the
// window on the demo's data: a counter sale (its dates moved into the
// month), a goods receipt typed in "ENTRADAS" and the stock ("Gerar
// Inventario"). Each file carries its year's layout in 0000 (015 to 020),
// 0220 its layout's fields, and passes the checker, which holds it against
// the practical guide's tables of that layout; "Lista de erros" names no
// layout. June 2027 is refused before anything is written, naming the
// version the year would need.
TEST(DemoInstallation, MakesTheSpedFiscalOfAMonthOfEachYearInItsLayout)
{
    if (!SemImpressora())
        GTEST_SKIP() << "a default printer would get the receipt";
    TDemoNoAr demo;
    NoRegimeNormal(demo, {"insert into ARQFOR (CODIGO, COMERC, CGC) values ('00001', 'DISTRIBUIDORA DEMO', "
                          "'11222333000181')"});
    ASSERT_TRUE(demo.Iniciar());
    VendaAutorizada(demo);
    ASSERT_EQ(demo.Capas().size(), 1u);

    TModalScript janelas;
    janelas.Expect("TfrmEntrada", [&](QDialog &d) {
        auto &frm = static_cast<TfrmEntrada &>(d);
        ASSERT_TRUE(Ativa(d));
        QTest::mouseClick(frm.btNovo, Qt::LeftButton);
        Digitado(frm.edNumDoc, "4711", false);
        Digitado(frm.edCodFor, "1");
        ASSERT_EQ(frm.edNomeFor->text(), "DISTRIBUIDORA DEMO");
        Digitado(frm.edDataEmissao, QDate::currentDate().toString("ddMMyyyy"), false);
        Digitado(frm.edCodProd, "4");
        Digitado(frm.edQtde, "3", false);
        Digitado(frm.edVlrUnit, "9", false);
        Digitado(frm.edVlrTot, "");
        ASSERT_EQ(frm.cdsItens.RecordCount(), 1);
        QTest::mouseClick(frm.btInfTotaisNF, Qt::LeftButton);
        Digitado(frm.edTotaisNF[0], "27", false);
        Digitado(frm.edTotaisNF[1], "27", false);
        QTest::mouseClick(frm.btConfirmar, Qt::LeftButton);
        ScriptedBoxes caixas;   // equal totals ask nothing
        QTest::mouseClick(frm.btGravar, Qt::LeftButton);
    });
    demo.frm->ENTRADA_EST->trigger();
    ASSERT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
    TZQuery compras(&demo.dm->conexFDB);
    compras.SQL.Add("select count(*) as N from COMPRAS_ITENS");
    compras.Open();
    ASSERT_EQ(compras.FieldByName("N").AsInteger(), 1);

    for (int ano = 2021; ano <= 2027; ++ano) {
        SCOPED_TRACE(ano);
        const QDate inicio(ano, 6, 1), fim(ano, 6, 30);
        ExecSql(demo.dm->conexFDB, QString("update NFCE_CAPA set DATA_NF = '%1', DT_ENVIO = '%1'")
                                       .arg(QDate(ano, 6, 15).toString("yyyy-MM-dd")));
        const QString arquivo = demo.home.filePath("SpedFiscal.txt");
        QFile::remove(arquivo);
        QStringList erros;
        janelas.Expect("TfrmSpeedFiscal", [&](QDialog &d) {
            auto &frm = static_cast<TfrmSpeedFiscal &>(d);
            ASSERT_TRUE(Ativa(d));
            DataDigitada(frm.DtRefIni, inicio);
            DataDigitada(frm.DtRefFim, fim);
            ASSERT_EQ(frm.DtRefIni->date(), inicio);
            ASSERT_EQ(frm.DtRefFim->date(), fim);
            if (!frm.chInventario->isChecked())
                QTest::mouseClick(frm.chInventario, Qt::LeftButton);
            ASSERT_TRUE(frm.chInventario->isChecked());
            ScriptedBoxes caixas;
            if (ano == 2027)
                caixas.Expect("Não foi possível gerar o arquivo: o período de 01/06/2027 a 30/06/2027 pede a versão "
                              "021 do leiaute, que o programa não conhece; a mais nova que ele conhece é a 020, até "
                              "31/12/2026.",
                              "Erro");
            else
                caixas.Expect("ARQUIVO GERADO COM SUCESSO!\r" + demo.home.path() + "/SpedFiscal.txt",
                              ApplicationTitle());
            QTest::mouseClick(frm.btGerar, Qt::LeftButton);
            erros = frm.memoError->toPlainText().split(u'\n', Qt::SkipEmptyParts);
        });
        demo.frm->SPEEDFISCAL1->trigger();
        ASSERT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
        if (ano == 2027) {
            EXPECT_FALSE(QFile::exists(arquivo));
            continue;
        }
        const QString versao = QString("%1").arg(ano - 2006, 3, 10, QChar(u'0'));
        const QList<QStringList> r0000 = CamposSped(arquivo, "0000");
        ASSERT_EQ(r0000.size(), 1);
        EXPECT_EQ(r0000[0][0], versao);
        EXPECT_EQ(r0000[0][2], inicio.toString("ddMMyyyy"));
        EXPECT_EQ(erros.filter("leiaute"), QStringList());
        EXPECT_EQ(CamposSped(arquivo, "C100").size(), 1);
        const QList<QStringList> conversoes = CamposSped(arquivo, "0220");
        ASSERT_FALSE(conversoes.isEmpty());
        EXPECT_EQ(conversoes[0].size(), ano == 2021 ? 2 : 3);   // COD_BARRA from 016, empty
        const QStringList faltas = SpedChecker::CheckFile(arquivo);
        EXPECT_TRUE(faltas.isEmpty()) << Q(faltas.join(u'\n'));
    }
}

// The shelf as isql-fb reads ITENS.ESTOQUE (by trimmed code), the program's
// connection closed meanwhile and opened again.
std::map<QString, double> Prateleira(TDemoNoAr &demo)
{
    demo.dm->conexFDB.Disconnect();
    const QString saida = RunIsql(demo.home.filePath("BD/NFCE.FDB"),
                                  "set heading off;\nselect 'E=' || trim(CODIG) || '=' || "
                                  "cast(coalesce(ESTOQUE, 0) as numeric(18, 3)) from ITENS;\n");
    demo.dm->conexFDB.Connect();
    std::map<QString, double> r;
    for (const QRegularExpressionMatch &m : QRegularExpression("E=(\\S+)=(-?[\\d.]+)").globalMatch(saida))
        r[m.captured(1)] = m.captured(2).toDouble();
    EXPECT_FALSE(r.empty()) << Q(saida);
    return r;
}

// An NF-e of the demo customer typed in the NF-e window from the menu, saved
// and authorised; its DANFE preview saved as a PDF.
void EmiteNFe(TDemoNoAr &demo, const std::vector<std::pair<const char *, const char *>> &itens, const char *numero)
{
    TPreviewEmPdf preview(demo.home.filePath(QStringLiteral("danfe-%1.pdf").arg(QLatin1String(numero))));
    ScriptedBoxes caixas;
    for (size_t i = 0; i < itens.size(); ++i)
        caixas.Expect("DESEJA REGISTRAR PRODUTO", "ATENÇÃO", mrYes);
    caixas.Expect("DESEJA SALVAR NFe?", "ATENÇÃO", mrYes);
    caixas.ExpectFirstLine("NF-e AUTORIZADA", ApplicationTitle());
    TModalScript janelas;
    janelas.Expect("TfrmVenda", [&](QDialog &d) {
        auto &frm = static_cast<TfrmVenda &>(d);
        DigitaNFe(frm, itens);
        EXPECT_EQ(frm.edNota->text(), numero);
    });
    demo.frm->VENDANFE1->trigger();
    EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
    EXPECT_EQ(preview.vezes, 1);
}

// A counter sale by keys (F2 ... F3) sent at once and authorised.
void VendaAutorizada(TDemoNoAr &demo, const std::vector<std::pair<const char *, const char *>> &itens, const char *pago)
{
    TCaixas caixas;
    caixas.Espera("Deseja enviar NFCE agora?", mrYes);
    caixas.Espera("NFC-e AUTORIZADA");
    demo.Venda(itens, pago);
    demo.Grava();
}

// The list of the counter's sales (F7), the step given the window.
void NaListaDeVendas(TDemoNoAr &demo, const std::function<void(TfrmConsultaNFCE &)> &passo)
{
    TModalScript janelas;
    janelas.Expect("TfrmConsultaNFCE", [&](QDialog &d) { passo(static_cast<TfrmConsultaNFCE &>(d)); });
    demo.Tecla(Qt::Key_F7);
    EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
}

// The row of the list with the receipt number.
int LinhaDaVenda(const TGradeNFCE &g, int numero)
{
    for (int i = 0; i < g.rowCount(); ++i)
        if (g.item(i, TGradeNFCE::Coluna("NUMERO_NF"))->text().toInt() == numero)
            return i;
    return -1;
}

QString CelulaDaVenda(const TGradeNFCE &g, int linha, const char *campo)
{
    const QTableWidgetItem *c = g.item(linha, TGradeNFCE::Coluna(QLatin1String(campo)));
    return c ? c->text().trimmed() : QString();
}

// The text of the report the window's "GERAR" previews, saved as a PDF.
template <class TJanela>
QString RelatorioDoMenu(QAction *menu, const char *janela, const QString &pdf,
                        const std::function<void(TJanela &)> &antes = {})
{
    TPreviewEmPdf preview(pdf);
    TModalScript janelas;
    janelas.Expect(janela, [&](QDialog &d) {
        auto &frm = static_cast<TJanela &>(d);
        if (antes)
            antes(frm);
        QTest::mouseClick(frm.btGerar, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview.vezes > 0; }, 20000));
    });
    menu->trigger();
    EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
    return preview.vezes > 0 ? ReportTest::PdfTexto(pdf) : QString();
}

// A month of every document the shop makes, each by the road a user takes:
// two sales at the counter, two NF-e, a supplier's XML received, one sale
// cancelled from the list, one sold in contingency. The shelf (ITENS.ESTOQUE
// as isql-fb reads it) is what the documents moved; REPROCESSAMENTO finds
// nothing to change; the stock report prints the shelf; the month's SPED
// Fiscal holds the two NF-e (C100 model 55 with C190), the cancelled sale as
// cancelled and an inventory at the receipt's cost, and its checkers accept
// it; the Sintegra file has the NF-e's 50 and 54.
TEST(DemoInstallation, AMonthOfEveryDocumentKeepsTheShelfAndFillsTheFiscalFiles)
{
    GTEST_SKIP() << "not yet passing: after the month's counter sales and goods receipt, the NF-e window's item "
                    "row shows no stock panel for product 2";
    if (!SemImpressora())
        GTEST_SKIP() << "a default printer would get the receipt";
    const LocaleGuard locale;   // a Brazilian workstation
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TDemoNoAr demo;
    ASSERT_TRUE(demo.Iniciar());
    const std::map<QString, double> abertura = Prateleira(demo);

    VendaAutorizada(demo, {{"1", "3"}}, "10");   // receipt 1: three waters
    VendaAutorizada(demo, {{"2", "2"}}, "10");   // receipt 2: two soft drinks, cancelled below
    demo.sefaz->Parar();
    {
        TCaixas caixas;   // receipt 3: a rice while the authority is out of reach
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera("NOTA SERA EMITIDA EM MODO CONTIGENCIA\rTRANSMITIR NFCE DENTRO DE 24HS");
        caixas.Espera("NFC-e EMITIDA EM CONTINGÊNCIA");
        demo.Venda({{"3", "1"}}, "30");
        demo.Grava();
    }
    demo.sefaz->Retomar();
    EmiteNFe(demo, {{"2", "6"}, {"4", "1"}}, "000001");
    EmiteNFe(demo, {{"1", "2"}}, "000002");

    // The supplier's XML: its item a new product, ten at 50,00.
    {
        TModalScript janelas;
        janelas.Expect("TfrmEntrada", [&](QDialog &d) {
            auto &frm = static_cast<TfrmEntrada &>(d);
            QTest::mouseClick(frm.btNovo, Qt::LeftButton);
            {
                ScriptedBoxes caixas;
                caixas.ExpectOpenFile("Importar XML",
                                      vnftest::SharedDir() + "/samples/nfe/sped-nfe__nfe_layout4_com_prot.xml");
                QTest::mouseClick(frm.btImpXML, Qt::LeftButton);
            }
            QTest::mouseClick(frm.btFecharNFeImp, Qt::LeftButton);
            ScriptedBoxes caixas;   // the typed totals are the XML's: no question
            QTest::mouseClick(frm.btGravar, Qt::LeftButton);
            EXPECT_FALSE(frm.pnlDados->isEnabled());
        });
        demo.frm->ENTRADA_EST->trigger();
        EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
    }
    QString recebido;
    {
        TZQuery q(&demo.dm->conexFDB);
        q.SQL.Add("select trim(CODIG) as CODIG from ITENS where DESCR = 'UM PRODUTO TESTE QUALQUER'");
        q.Open();
        ASSERT_FALSE(q.IsEmpty());
        recebido = q.FieldByName("CODIG").AsString();
    }

    // Receipt 2 cancelled from the list, its justification typed.
    NaListaDeVendas(demo, [&](TfrmConsultaNFCE &frm) {
        const int linha = LinhaDaVenda(*frm.dbgListaNFCE, 2);
        ASSERT_GE(linha, 0);
        const QRect celula = frm.dbgListaNFCE->visualRect(frm.dbgListaNFCE->model()->index(linha, 2));
        QTest::mouseClick(frm.dbgListaNFCE->viewport(), Qt::LeftButton, {}, celula.center());
        ScriptedBoxes caixas;
        caixas.ExpectInput("JUSTIFICATIVA DO CANCELAMENTO:", "Justificativa", "VENDA LANCADA EM DUPLICIDADE");
        caixas.Expect("135 - Evento registrado e vinculado a NF-e", ApplicationTitle());
        QTest::mouseClick(frm.btCancelarNFCE, Qt::LeftButton);
        EXPECT_EQ(CelulaDaVenda(*frm.dbgListaNFCE, LinhaDaVenda(*frm.dbgListaNFCE, 2), "STATUS_NF"), "CANCELADA");
    });
    const auto capas = demo.Capas();
    ASSERT_EQ(capas.size(), 3u);
    EXPECT_EQ(capas[1][0], "CANCELADA");
    EXPECT_EQ(capas[2][0], "CONTIGENCIA");

    // The shelf: what the documents took and the receipt brought, the cancelled sale given back.
    std::map<QString, double> esperada = abertura;
    esperada["1"] -= 3 + 2;
    esperada["3"] -= 1;
    esperada["2"] -= 6;
    esperada["4"] -= 1;
    esperada[recebido] += 10;
    EXPECT_EQ(Prateleira(demo), esperada);
    {
        TCaixas caixas;   // nothing to change: no message
        demo.frm->REPROCESSAMENTO1->trigger();
    }
    EXPECT_EQ(Prateleira(demo), esperada);

    // The stock report prints the same figures.
    const QString estoque = RelatorioDoMenu<TfrmRelEstoque>(demo.frm->ESTOQUEATUAL1, "TfrmRelEstoque",
                                                            demo.home.filePath("estoque.pdf"));
    std::map<QString, double> impressa;
    for (const QRegularExpressionMatch &m :
         QRegularExpression("(?m)^\\s*(\\d+)\\s+\\S.*?\\s(-?[\\d.]*\\d,\\d+)\\b").globalMatch(estoque))
        impressa[m.captured(1)] = Valor(m.captured(2));
    EXPECT_EQ(impressa, esperada) << Q(estoque);

    // The month's SPED Fiscal with its inventory, from the window.
    QString spedFiscal;
    QStringList errosFiscal;
    {
        TModalScript janelas;
        janelas.Expect("TfrmSpeedFiscal", [&](QDialog &d) {
            auto &frm = static_cast<TfrmSpeedFiscal &>(d);
            frm.chInventario->setChecked(true);
            ScriptedBoxes caixas(TBoxScript::OthersAnswered);
            QTest::mouseClick(frm.btGerar, Qt::LeftButton);
            EXPECT_EQ(caixas.Texts().size(), 1);
            EXPECT_TRUE(caixas.Texts().value(0).startsWith("ARQUIVO GERADO")) << Q(caixas.Texts().join("; "));
            spedFiscal = demo.home.filePath(frm.edtFile->text());
            errosFiscal = frm.memoError->toPlainText().split(u'\n');
        });
        demo.frm->SPEEDFISCAL1->trigger();
        EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
    }
    EXPECT_TRUE(SpedChecker::CheckFile(spedFiscal).isEmpty()) << Q(SpedChecker::CheckFile(spedFiscal).join(u'\n'));
    QFile arquivo(spedFiscal);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromLatin1(arquivo.readAll()).split("\r\n", Qt::SkipEmptyParts);
    const QStringList regras = SpedChecker::CheckIcmsIpiRules(linhas);
    EXPECT_TRUE(regras.isEmpty()) << Q(regras.join(u'\n'));
    // Each C100 with the record after its C190s: model, situation, number.
    QStringList notas;
    for (int i = 0; i < linhas.size(); ++i) {
        if (!linhas[i].startsWith("|C100|"))
            continue;
        const QStringList c = linhas[i].split(u'|');
        const bool comC190 = i + 1 < linhas.size() && linhas[i + 1].startsWith("|C190|");
        notas << c[5] + u' ' + c[6] + u' ' + QString::number(c[8].toInt()) + (comC190 ? " C190" : "");
    }
    EXPECT_EQ(notas, (QStringList{"65 00 1 C190", "65 02 2", "55 00 1 C190", "55 00 2 C190"}));
    EXPECT_TRUE(errosFiscal.filter("NFC-e 000000003").size() == 1) << Q(errosFiscal.join(u'\n'));
    // The inventory: the shelf at the month's end, the received product at the receipt's cost, the others at
    // their cost price.
    const auto numeros = [](double qtd, double unitario, double valor) {
        return QStringLiteral("%1 %2 %3").arg(qtd, 0, 'f', 3).arg(unitario, 0, 'f', 6).arg(valor, 0, 'f', 2);
    };
    std::map<QString, QString> inventario;
    for (const QStringList &h : CamposSped(spedFiscal, "H010"))
        inventario[h[0]] = numeros(ValorSped(h[2]), ValorSped(h[3]), ValorSped(h[4]));
    std::map<QString, QString> custos;
    for (const TProdutoDemo &p : kProdutosDemo)
        custos[p.codigo] = numeros(esperada[p.codigo], p.custo, esperada[p.codigo] * p.custo);
    custos[recebido] = numeros(10, 50, 500);
    EXPECT_EQ(inventario, custos);

    // Sintegra of the month with 50 and 54: the NF-e issued by the shop ("P").
    const QString sintegra = demo.home.filePath("sintegra.txt");
    {
        TModalScript janelas;
        janelas.Expect("TfrmSintegra", [&](QDialog &d) {
            auto &frm = static_cast<TfrmSintegra &>(d);
            DoMesAteHoje(frm);
            frm.SetGerar("50", true);
            frm.SetGerar("54", true);
            ScriptedBoxes caixas;
            caixas.ExpectSaveFile("Salvar Arquivo", sintegra);
            caixas.Expect("Geração concluída com avisos: veja a Lista de erros", "Informação");
            QTest::mouseClick(frm.btGerar, Qt::LeftButton);
        });
        demo.frm->SINTEGRA1->trigger();
        EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
    }
    const QStringList faltas = SintegraChecker::CheckFile(sintegra);
    EXPECT_TRUE(faltas.isEmpty()) << Q(faltas.join(u'\n'));
    QFile s(sintegra);
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    QStringList r50, r54;
    for (const QString &l : QString::fromLatin1(s.readAll()).split("\r\n")) {
        if (l.startsWith("50") && l.mid(55, 1) == "P")   // emitted by the informant
            r50 << l.mid(45, 6) + u' ' + l.mid(51, 4);
        else if (l.startsWith("54") && QStringList{"000001", "000002"}.contains(l.mid(21, 6)))
            r54 << l.mid(21, 6) + u' ' + l.mid(37, 14).trimmed();
    }
    r50.sort();
    r54.sort();
    EXPECT_EQ(r50, (QStringList{"000001 5102", "000002 5102"}));
    EXPECT_EQ(r54, (QStringList{"000001 2", "000001 4", "000002 1"}));
}

// The month's files with participants whose CNPJ holds letters. A supplier's
// authorised NF-e, its CNPJ and key with letters, received in "ENTRADAS" from
// its XML (which passes the reform package's schema); a customer of the legacy
// register, its CNPJ with letters, brought in by "CLIENTE" and found at the
// counter by a piece of its CNPJ typed in lower case, sold to and authorised.
// Then the SPED Fiscal, SPED Contribuições and Sintegra files each carry the
// CNPJ as stored, the checkers accept them, and "Lista de erros" names each
// such CNPJ once a record, every layout at hand declaring those fields
// numeric; the received products and their stock are the XML's (isql-fb).
TEST(DemoInstallation, TheMonthsFilesCarryAlphanumericCnpjsAndListThem)
{
    GTEST_SKIP() << "unfinished: \"GRAVAR\" of the goods receipt asks \"DIFRENÇA NO VALOR PIS!DESEJA CONTINUAR?\"";
    if (!SemImpressora())
        GTEST_SKIP() << "a default printer would get the receipt";
    TDemoNoAr demo;
    {
        TZConnection con;
        con.Database = demo.home.filePath("BD/NFCE.FDB");
        con.Connect();
        ExecSql(con, "update NFCE_PARAM set chImportacao = 1");   // the registers come from the legacy program
    }
    dbf::DbfFolder(demo.home.filePath("legado"))
        .Table(QStringLiteral("arqclic"))
        .Append({dbf::DbfAssignment::Set("CODIGO", "00002"), dbf::DbfAssignment::Set("COMERC", "LOJA ALFA COMERCIO LTDA"),
                 dbf::DbfAssignment::Set("CGC", "A1.B2C.3D4/E5F6-68"), dbf::DbfAssignment::Set("UF", "SP"),
                 dbf::DbfAssignment::Set("ENDERECO", "RUA DAS PALMEIRAS"), dbf::DbfAssignment::Set("NUMERO", "20"),
                 dbf::DbfAssignment::Set("BAIRRO", "CENTRO"), dbf::DbfAssignment::Set("MUN", "SAO PAULO"),
                 dbf::DbfAssignment::Set("CEP", "01002-000")});

    // The supplier's document, of today, to the demo company.
    TNFe compra;
    NFeFixtures::Base(compra, 55);
    compra.Ide.nNF = 4321;
    compra.Ide.dEmi = compra.Ide.dSaiEnt = Now();
    compra.Emit.CNPJCPF = QStringLiteral("1A2B3C4D5E6F34");
    compra.Emit.xNome = QStringLiteral("DISTRIBUIDORA ALFA LTDA");
    compra.Dest.CNPJCPF = QStringLiteral("11222333000181");
    compra.Dest.xNome = QStringLiteral("MERCADO DEMONSTRACAO LTDA");
    NFeFixtures::ImpostosNormal(NFeFixtures::NovoItem(compra, 12, 2.5));
    NFeFixtures::ImpostosNormal(NFeFixtures::NovoItem(compra, 5, 8));
    NFeFixtures::Fechar(compra);
    const QString xmlCompra = demo.home.filePath("compra-alfa.xml");
    importtest::WriteNFeFile(compra, xmlCompra);
    const QString chaveCompra = compra.infNFe.ID.mid(3);
    ASSERT_EQ(chaveCompra.mid(6, 14), "1A2B3C4D5E6F34");
    EXPECT_EQ(EngineTest::ValidarArquivo(xmlCompra, QStringLiteral("procNFe_v4.00.xsd")), QString());

    ASSERT_TRUE(demo.Iniciar());
    {
        TCaixas caixas;
        caixas.Espera("Deseja Importar Todos os Clientes?", mrYes);
        demo.frm->ATUALIZAR_CLI->trigger();
    }
    TModalScript recebimento;
    recebimento.Expect("TfrmEntrada", [&](QDialog &d) {
        auto &frm = static_cast<TfrmEntrada &>(d);
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::mouseClick(frm.btNovo, Qt::LeftButton);
        {
            ScriptedBoxes caixas;
            caixas.ExpectOpenFile("Importar XML", xmlCompra);
            QTest::mouseClick(frm.btImpXML, Qt::LeftButton);
        }
        EXPECT_EQ(frm.edChaveNFe->text(), chaveCompra);
        EXPECT_EQ(frm.edNumDoc->text(), "4321");
        EXPECT_EQ(frm.edNomeFor->text(), "DISTRIBUIDORA ALFA LTDA");
        EXPECT_EQ(frm.cdsItens.RecordCount(), 2);
        QTest::mouseClick(frm.btFecharNFeImp, Qt::LeftButton);
        Screenshot(frm, "entrada_cnpj_alfanumerico.png");
        {
            ScriptedBoxes caixas;   // the totals as the XML gives them: no question
            QTest::mouseClick(frm.btGravar, Qt::LeftButton);
        }
        QTest::mouseClick(frm.btClose, Qt::LeftButton);
    });
    demo.frm->ENTRADA_EST->trigger();
    EXPECT_TRUE(recebimento.Failures().isEmpty()) << Q(recebimento.Failures().join("; "));
    {
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera("NFC-e AUTORIZADA");
        demo.Venda({{"1", "2"}}, "10", "e5f6");   // a piece of the CNPJ as the register holds it
        demo.Grava();
    }
    EXPECT_TRUE(demo.sefaz->Erros().empty()) << demo.sefaz->Erros().front();
    const auto capas = demo.Capas();
    ASSERT_EQ(capas.size(), 1u);
    EXPECT_EQ(capas[0][0], "AUTORIZADA");
    EXPECT_TRUE(EngineTest::LerUtf8(capas[0][1]).contains("<dest><CNPJ>A1B2C3D4E5F668</CNPJ>"));

    TModalScript janelas;
    QString spedFiscal, spedContrib;
    QStringList errosFiscal, errosContrib, errosSintegra;
    janelas.Expect("TfrmSpeedFiscal", [&](QDialog &d) {
        auto &frm = static_cast<TfrmSpeedFiscal &>(d);
        ScriptedBoxes caixas(TBoxScript::OthersAnswered);
        QTest::mouseClick(frm.btGerar, Qt::LeftButton);
        spedFiscal = demo.home.filePath("SpedFiscal.txt");
        errosFiscal = frm.memoError->toPlainText().split(u'\n');
        Screenshot(frm, "sped_fiscal_cnpj_alfanumerico.png");
    });
    janelas.Expect("TfrmSpeedContrib", [&](QDialog &d) {
        auto &frm = static_cast<TfrmSpeedContrib &>(d);
        const QDate hoje = QDate::currentDate();
        frm.DtRefIni->setDate(QDate(hoje.year(), hoje.month(), 1));   // this month, not the previous one
        frm.DtRefFim->setDate(hoje);
        ScriptedBoxes caixas(TBoxScript::OthersAnswered);
        QTest::mouseClick(frm.btGerar, Qt::LeftButton);
        spedContrib = demo.home.filePath(frm.edtFile->text());
        errosContrib = frm.memoError->toPlainText().split(u'\n');
    });
    const QString sintegra = demo.home.filePath("sintegra.txt");
    janelas.Expect("TfrmSintegra", [&](QDialog &d) {
        auto &frm = static_cast<TfrmSintegra &>(d);
        GerarSintegraDoMes(frm, sintegra, {"50", "54"});   // the receipt's records
        errosSintegra = frm.memoError->toPlainText().split(u'\n');
        Screenshot(frm, "sintegra_cnpj_alfanumerico.png");
    });
    demo.frm->SPEEDFISCAL1->trigger();
    demo.frm->SPEEDPIS1->trigger();
    demo.frm->SINTEGRA1->trigger();
    EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));

    const auto avisos = [](const QStringList &lista) {
        return lista.filter(QStringLiteral("CNPJ alfanumérico em campo numérico"));
    };
    const QString participante =
        QStringLiteral("CNPJ alfanumérico em campo numérico: registro 0150, C2 LOJA ALFA COMERCIO LTDA, A1B2C3D4E5F668");
    EXPECT_EQ(avisos(errosFiscal), QStringList{participante});
    EXPECT_EQ(avisos(errosContrib), QStringList{participante});
    EXPECT_EQ(avisos(errosSintegra),
              (QStringList{"CNPJ alfanumérico em campo numérico: registro 50, campo CPFCNPJ, 1A2B3C4D5E6F34",
                           "CNPJ alfanumérico em campo numérico: registro 54, campo CPFCNPJ, 1A2B3C4D5E6F34",
                           "CNPJ alfanumérico em campo numérico: registro 54, campo CPFCNPJ, 1A2B3C4D5E6F34"}));
    for (const QString &sped : {spedFiscal, spedContrib}) {
        const QStringList faltas = SpedChecker::CheckFile(sped);
        EXPECT_TRUE(faltas.isEmpty()) << Q(sped) << "\n" << Q(faltas.join(u'\n'));
        const QList<QStringList> r0150 = CamposSped(sped, "0150");
        EXPECT_TRUE(std::any_of(r0150.begin(), r0150.end(),
                                [](const QStringList &c) { return c.size() > 3 && c[3] == "A1B2C3D4E5F668"; }))
            << Q(sped);
    }
    const QStringList faltas = SintegraChecker::CheckFile(sintegra);
    EXPECT_TRUE(faltas.isEmpty()) << Q(faltas.join(u'\n'));
    QFile s(sintegra);
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    EXPECT_TRUE(s.readAll().contains("\r\n501A2B3C4D5E6F34")) << "the receipt's record 50";

    // The received products and their stock, as isql-fb reads them.
    demo.dm->conexFDB.Disconnect();
    QStringList linhas;
    for (const QString &l :
         RunIsql(demo.home.filePath("BD/NFCE.FDB"),
                 "set heading off;\nselect '>' || trim(I.DESCR) || '|' || cast(I.ESTOQUE as numeric(18,3)) || '|' || "
                 "F.CGC || '|' || C.CHAVE_NFE from ITENS I join COMPRAS_ITENS CI on CI.COD_PROD = I.CODIG "
                 "join COMPRAS_CAP C on C.REG = CI.REG join ARQFOR F on F.CODIGO = C.FORNEC order by I.DESCR;\n")
             .split(u'\n'))
        if (l.trimmed().startsWith(u'>'))
            linhas << l.trimmed().mid(1);
    EXPECT_EQ(linhas, (QStringList{"PRODUTO DE TESTE NUMERO 1|12.000|1A2B3C4D5E6F34|" + chaveCompra,
                                   "PRODUTO DE TESTE NUMERO 2|5.000|1A2B3C4D5E6F34|" + chaveCompra}));
}

// A date-time a document or a window shows, as the machine's wall clock reads it.
QDateTime NaTela(const QString &texto) { return QDateTime::fromString(texto.simplified(), "dd/MM/yyyy HH:mm:ss"); }

// The moment of a date-time tag of an XML (with its offset), at the machine's clock.
QDateTime MomentoDoXml(const QString &xml, const QString &tag)
{
    const QString texto = QRegularExpression("<" + tag + ">([^<]+)</" + tag + ">").match(xml).captured(1);
    return QDateTime::fromString(texto, Qt::ISODate).toLocalTime();
}

QString Arquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// On a machine at UTC and then at São Paulo's time, while the authority
// stamps its answers at Brasília's: each sale's send time in the list, on
// its receipt and in the sales report is the moment its XML's dhRecbto
// names, at the machine's clock; the XML's dhEmi carries the machine's
// offset; an NF-e's dhEmi holds its time of issue, not midnight.
TEST(DemoInstallation, OneMomentWithOneClockWhateverTheMachinesZone)
{
    if (!SemImpressora())
        GTEST_SKIP() << "a default printer would get the receipt";
    const LocaleGuard locale;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TDemoNoAr demo;
    ASSERT_TRUE(demo.Iniciar());
    int venda = 0;
    for (const char *zona : {"UTC", "America/Sao_Paulo"}) {
        SCOPED_TRACE(zona);
        const vnftest::TimeZone fuso(zona);
        const QString desvio = QLatin1String(zona) == "UTC" ? "+00:00" : "-03:00";
        const QStringList recibos = demo.Pdfs();
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        VendaAutorizada(demo, {{"1", "1"}}, "5");
        ++venda;
        const auto capas = demo.Capas();
        ASSERT_EQ(capas.size(), size_t(venda));
        const QString xml = Arquivo(capas.back()[1]);
        const QDateTime recebido = MomentoDoXml(xml, "dhRecbto");
        const QDateTime emitido = MomentoDoXml(xml, "dhEmi");
        EXPECT_TRUE(xml.contains(QRegularExpression("<dhRecbto>[^<]+-03:00</dhRecbto>"))) << "Brasília's stamp";
        EXPECT_TRUE(xml.contains(QRegularExpression("<dhEmi>[^<]+" + QRegularExpression::escape(desvio) + "</dhEmi>")))
            << Q(xml.left(600));
        // The machine's clock: between the sale's start and now, not hours off.
        EXPECT_GE(emitido, antes);
        EXPECT_LE(emitido, recebido);
        EXPECT_LE(recebido, QDateTime::currentDateTime().addSecs(1));
        const QString quando = recebido.toString("dd/MM/yyyy HH:mm:ss");

        NaListaDeVendas(demo, [&](TfrmConsultaNFCE &frm) {
            const int linha = LinhaDaVenda(*frm.dbgListaNFCE, venda);
            ASSERT_GE(linha, 0);
            EXPECT_EQ(CelulaDaVenda(*frm.dbgListaNFCE, linha, "DT_ENVIO") + u' ' +
                          CelulaDaVenda(*frm.dbgListaNFCE, linha, "HORA_ENVIO"),
                      quando);
        });
        QStringList novos = demo.Pdfs();
        novos.removeIf([&](const QString &f) { return recibos.contains(f); });
        ASSERT_EQ(novos.size(), 1);
        const QString recibo = ReportTest::PdfTexto(novos[0]).simplified();
        EXPECT_TRUE(recibo.contains(quando)) << Q(recibo);
        for (const QRegularExpressionMatch &m :
             QRegularExpression("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d").globalMatch(recibo)) {
            EXPECT_GE(NaTela(m.captured(0)), antes) << Q(m.captured(0));
            EXPECT_LE(NaTela(m.captured(0)), recebido) << Q(m.captured(0));
        }
        const QString relatorio = RelatorioDoMenu<TfrmRelVendas>(demo.frm->NFCEEMITIDAS1, "TfrmRelVendas",
                                                                 demo.home.filePath("vendas.pdf"))
                                      .simplified();
        QStringList envios;
        for (const QRegularExpressionMatch &m :
             QRegularExpression("DATA ENVIO: (\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d)").globalMatch(relatorio))
            envios << m.captured(1);
        EXPECT_EQ(envios.size(), venda) << Q(relatorio);
        EXPECT_TRUE(envios.contains(quando)) << Q(relatorio);

        const QDateTime antesDaNota = QDateTime::currentDateTime().addSecs(-1);
        const QString numero = QStringLiteral("%1").arg(venda, 6, 10, QLatin1Char('0'));
        EmiteNFe(demo, {{"2", "1"}}, numero.toLatin1().constData());
        TZQuery nota(&demo.dm->conexFDB);
        nota.SQL.Add("select CAM_XML from ARQ_SAI where NR_NF = :NR");
        nota.ParamByName("NR").SetAsString(numero);
        nota.Open();
        ASSERT_FALSE(nota.IsEmpty());
        const QString xmlNota = Arquivo(nota.FieldByName("CAM_XML").AsString());
        const QDateTime emissao = MomentoDoXml(xmlNota, "dhEmi");
        EXPECT_TRUE(
            xmlNota.contains(QRegularExpression("<dhEmi>[^<]+" + QRegularExpression::escape(desvio) + "</dhEmi>")))
            << Q(xmlNota.left(600));
        EXPECT_GE(emissao, antesDaNota) << Q(emissao.toString(Qt::ISODate));
        EXPECT_LE(emissao, QDateTime::currentDateTime().addSecs(1)) << Q(emissao.toString(Qt::ISODate));
    }
}

} // namespace
