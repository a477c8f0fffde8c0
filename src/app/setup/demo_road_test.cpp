// The demo installation used as a newcomer uses it: set up, started with
// ADMIN's login, a sale entered at the counter from the keyboard and issued
// against the tests' own authority on 127.0.0.1 (the services file beside
// the program and the CA file of the settings pointing at it), the receipt
// read back by pdftotext and zbarimg.
#include "app/setup/demo_road_test_support.h"

#include "platform/db/db_test_support.h"
#include "platform/ui/edit_mask.h"
#include "issuing/nfce_list/frm_consulta_nfce.h"
#include "issuing/nfce_list/nfce_list_grid.h"
#include "platform/ui/box_script_test_support.h"
#include "platform/ui/modal_windows.h"
#include "platform/ui/text_fit_test_support.h"
#include "registers/frm_consulta_prod.h"
#include "registers/register_window.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

using namespace DemoTest;

namespace {

// The stored document's QR Code text.
QString QrCodeDe(const QString &xml)
{
    QFile f(xml);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QString texto = QString::fromUtf8(f.readAll());
    const QRegularExpression qr(QStringLiteral("<qrCode>(?:<!\\[CDATA\\[)?(.*?)(?:\\]\\]>)?</qrCode>"));
    return qr.match(texto).captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

TEST(DemoInstallation, IssuesItsFirstSaleAgainstTheLocalAuthority)
{
    if (!SemImpressora())
        GTEST_SKIP() << "a default printer would get the receipt";
    TDemoNoAr demo;
    EXPECT_EQ(demo.errosDaInstalacao, QString());
    // "CALCULA PIS/COFINS" on in the parameters, so that the receipt has taxes to show.
    {
        TZConnection con;
        con.Database = demo.home.filePath("BD/NFCE.FDB");
        con.Connect();
        ExecSql(con, "update NFCE_PARAM set CALC_PIS_COFINS = 1, ALIQ_PIS = 1.65, ALIQ_COFINS = 7.60");
    }
    ASSERT_TRUE(demo.Iniciar());
    TCaixas caixas;
    caixas.Espera("Deseja enviar NFCE agora?", mrYes, "demo_pergunta_enviar.png");
    caixas.Espera(QString::fromUtf8(kAutorizada), mrOk, "demo_autorizada.png");
    // Three waters and a coffee, paid with 30.
    demo.Venda({{"1", "3"}, {"4", "1"}}, "30");
    Screenshot(*demo.frm, "demo_venda.png");
    demo.Grava();
    EXPECT_EQ(caixas.Botoes(), (QStringList{"Sim", "Não", "OK"}));

    const auto capas = demo.Capas();
    ASSERT_EQ(capas.size(), 1u);
    EXPECT_EQ(capas[0][0], "AUTORIZADA");
    const QString xml = capas[0][1];
    EXPECT_TRUE(QFile::exists(xml)) << Q(xml);
    EXPECT_TRUE(xml.endsWith(capas[0][2] + "-nfe.xml")) << Q(xml);
    EXPECT_FALSE(capas[0][3].isEmpty());
    EXPECT_EQ(demo.sefaz->Contagem("NFeAutorizacao4"), 1);
    EXPECT_TRUE(demo.sefaz->Erros().empty()) << demo.sefaz->Erros().front();

    const QStringList pdfs = demo.Pdfs();
    ASSERT_EQ(pdfs.size(), 1) << Q(pdfs.join(", "));
    EXPECT_TRUE(caixas.Textos().last().endsWith(pdfs[0])) << Q(caixas.Textos().last());
    const QString qrCode = QrCodeDe(xml);
    EXPECT_TRUE(qrCode.startsWith("https://")) << Q(qrCode);
    EXPECT_EQ(ReportTest::Simbolos(pdfs[0]), QStringList{"QR-Code:" + qrCode});

    const QString texto = ReportTest::PdfTexto(pdfs[0]).simplified();
    double soma = 0;
    int linhas = 0;
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("x [\\d.,]+ = ([\\d.]*\\d+,\\d\\d)")).globalMatch(texto)) {
        soma += Valor(m.captured(1));
        ++linhas;
    }
    EXPECT_EQ(linhas, 2) << Q(texto);
    const QRegularExpressionMatch total = QRegularExpression(QStringLiteral("Valor total R\\$ ([\\d.]*\\d+,\\d\\d)")).match(texto);
    ASSERT_TRUE(total.hasMatch()) << Q(texto);
    EXPECT_DOUBLE_EQ(soma, Valor(total.captured(1)));
    EXPECT_DOUBLE_EQ(Valor(total.captured(1)), 25.0);
    const QRegularExpressionMatch tributos =
        QRegularExpression(QStringLiteral("Tributos Totais Incidentes \\(Lei Federal 12.741/2012\\): R\\$ ([\\d.]*\\d+,\\d\\d)")).match(texto);
    ASSERT_TRUE(tributos.hasMatch()) << Q(texto);
    EXPECT_DOUBLE_EQ(Valor(tributos.captured(1)), 2.31); // 1,65 % and 7,60 % of 25,00
}

// A company whose CNPJ holds letters (the note's own example) sells at the
// counter: the key carries the CNPJ as it is, with the check digit the local
// authority computes as the note says (it authorises); the stored document
// passes xmllint against the reform package; the receipt shows the CNPJ in
// its mask and the key, and its QR Code reads back as the document's.
TEST(DemoInstallation, AnAlphanumericCnpjCompanySellsAtTheCounter)
{
    if (!SemImpressora())
        GTEST_SKIP() << "a default printer would get the receipt";
    TDemoNoAr demo(QStringLiteral("12.ABC.345/01DE-35"));
    ASSERT_TRUE(demo.Iniciar());
    {
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera(QString::fromUtf8(kAutorizada));
        demo.Venda({{"1", "3"}, {"4", "1"}}, "30");
        demo.Grava();
    }
    EXPECT_TRUE(demo.sefaz->Erros().empty()) << demo.sefaz->Erros().front();
    const auto capas = demo.Capas();
    ASSERT_EQ(capas.size(), 1u);
    EXPECT_EQ(capas[0][0], "AUTORIZADA");
    const QString chave = capas[0][2];
    ASSERT_EQ(chave.size(), 44) << Q(chave);
    EXPECT_EQ(chave.mid(6, 14), "12ABC34501DE35");
    EXPECT_EQ(chave.mid(20, 2), "65");
    const QString xml = capas[0][1];
    EXPECT_TRUE(xml.endsWith(chave + "-nfe.xml")) << Q(xml);
    EXPECT_EQ(EngineTest::ValidarArquivo(xml, QStringLiteral("procNFe_v4.00.xsd")), QString());
    EXPECT_TRUE(EngineTest::Schema(QStringLiteral("procNFe_v4.00.xsd")).contains("PL_010e_v1.01"));

    const QStringList pdfs = demo.Pdfs();
    ASSERT_EQ(pdfs.size(), 1);
    const QString qrCode = QrCodeDe(xml);
    EXPECT_TRUE(qrCode.contains("p=" + chave + "|")) << Q(qrCode);
    EXPECT_EQ(ReportTest::Simbolos(pdfs[0]), QStringList{"QR-Code:" + qrCode});
    const QString texto = ReportTest::PdfTexto(pdfs[0]).simplified();
    EXPECT_TRUE(texto.contains("CNPJ: 12.ABC.345/01DE-35")) << Q(texto);
    QString agrupada;
    for (int i = 0; i < 44; i += 4)
        agrupada += (i ? " " : "") + chave.mid(i, 4);
    EXPECT_TRUE(texto.contains(agrupada)) << Q(agrupada) << "\n" << Q(texto);

    // Cancelled from the list: the event, its CNPJ with letters, passes the
    // authority's check against the events' package.
    QPushButton *consultar = demo.Controle<QPushButton>("btConsultarNFCE");
    ASSERT_TRUE(QTest::qWaitFor([consultar] { return consultar->isEnabled(); }, 5000));
    TModalScript janelas;
    janelas.Expect("TfrmConsultaNFCE", [](QDialog &d) {
        auto &frm = static_cast<TfrmConsultaNFCE &>(d);
        ASSERT_EQ(frm.dbgListaNFCE->rowCount(), 1);
        // Before the event's own answer, the authority's answer as the
        // component shows it, with its times: read back whole.
        ScriptedBoxes caixas(TBoxScript::OthersAnswered);
        caixas.ExpectInput("Justificativa", "JUSTIFICATIVA DO CANCELAMENTO:", "Venda registrada em duplicidade");
        caixas.Expect("135 - Evento registrado e vinculado a NF-e", ApplicationTitle());
        QTest::mouseClick(frm.btCancelarNFCE, Qt::LeftButton);
        const QStringList textos = caixas.Texts();
        ASSERT_EQ(textos.size(), 3) << Q(textos.join(" | "));
        EXPECT_TRUE(textos[1].startsWith("Versão Layout: 1.00")) << Q(textos[1]);
        EXPECT_TRUE(textos[1].contains("Status Código: 128")) << Q(textos[1]);
        QTest::mouseClick(frm.btFechar, Qt::LeftButton);
    });
    QTest::mouseClick(consultar, Qt::LeftButton);
    EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
    EXPECT_TRUE(demo.sefaz->Erros().empty()) << demo.sefaz->Erros().front();
    EXPECT_EQ(demo.Capas()[0][0], "CANCELADA");
}

TEST(DemoInstallation, AnUnreachableAuthoritySellsInContingencyAndBothGoLater)
{
    if (!SemImpressora())
        GTEST_SKIP() << "a default printer would get the receipts";
    TDemoNoAr demo;
    ASSERT_TRUE(demo.Iniciar());
    demo.sefaz->Parar(); // the store's connection drops
    {
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera("NOTA SERA EMITIDA EM MODO CONTIGENCIA\rTRANSMITIR NFCE DENTRO DE 24HS");
        caixas.Espera(QString::fromUtf8(kContingencia));
        demo.Venda({{"1", "3"}, {"4", "1"}}, "30");
        demo.Grava();
    }
    auto capas = demo.Capas();
    ASSERT_EQ(capas.size(), 1u);
    EXPECT_EQ(capas[0][0], "CONTIGENCIA");
    EXPECT_TRUE(QFile::exists(capas[0][1])) << Q(capas[0][1]);
    ASSERT_EQ(demo.Pdfs().size(), 1);
    const QString recibo = ReportTest::PdfTexto(demo.Pdfs()[0]).simplified();
    EXPECT_TRUE(recibo.contains("EMITIDA EM CONTINGÊNCIA - Pendente de autorização")) << Q(recibo);

    // The next F2 starts a new sale, which goes the same way.
    {
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera("NOTA SERA EMITIDA EM MODO CONTIGENCIA\rTRANSMITIR NFCE DENTRO DE 24HS");
        caixas.Espera(QString::fromUtf8(kContingencia));
        demo.Venda({{"3", "1"}}, "30");
        EXPECT_TRUE(demo.Controle<QWidget>("pnlDadosVenda")->isEnabled());
        demo.Grava();
    }
    capas = demo.Capas();
    ASSERT_EQ(capas.size(), 2u);
    EXPECT_EQ(capas[1][0], "CONTIGENCIA");

    // The connection is back; at the reminder, the next sale goes online and both follow.
    demo.sefaz->Retomar();
    demo.frm->Caixa->tVerificaContigenciaTimer();
    {
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera(QString::fromUtf8(kAutorizada));
        caixas.Espera("EXISTE CUPOM EM MODO CONTIGENCIA\rDESEJA TRANSMITIR TODOS AGORA?", mrYes);
        caixas.Espera("NOTAS TRANSMITIDAS COM SUCESSO");
        demo.Venda({{"2", "2"}}, "10");
        demo.Grava();
    }
    capas = demo.Capas();
    ASSERT_EQ(capas.size(), 3u);
    for (const QStringList &c : capas) {
        EXPECT_EQ(c[0], "AUTORIZADA") << Q(c.join(" | "));
        EXPECT_FALSE(c[3].isEmpty()) << Q(c.join(" | "));
        EXPECT_TRUE(QFile::exists(c[1])) << Q(c[1]);
    }
    EXPECT_EQ(demo.sefaz->Contagem("NFeAutorizacao4"), 3);
    EXPECT_TRUE(demo.sefaz->Erros().empty()) << demo.sefaz->Erros().front();
}

// The demo has no postal-code service. From the menu, by keys: a customer
// with CEP 01310-100 is stored with it and found again, one without a CEP is
// stored with none (not the mask's blanks) and sold to at the counter, the
// sale authorised by the local authority with an address without CEP; the
// product lookup (F9) typed into searches and leaves every product as it
// was. The stored rows read by isql-fb.
TEST(DemoInstallation, CustomersWithoutAPostalCodeServiceAndTheLookupThatWritesNothing)
{
    if (!SemImpressora())
        GTEST_SKIP() << "a default printer would get the receipt";
    TDemoNoAr demo;
    ASSERT_TRUE(demo.Iniciar());
    const auto isql = [&](const char *select) {
        demo.dm->conexFDB.Disconnect();   // isql-fb opens the file on its own
        QStringList linhas;
        for (const QString &l : RunIsql(demo.dm->conexFDB.Database, QStringLiteral("set heading off;\n%1;\n").arg(select))
                                    .split(u'\n'))
            if (!l.trimmed().isEmpty())
                linhas << l.trimmed();
        return linhas;
    };
    const char *kProdutos = "select replace(CODIG, ' ', '_') || '|' || DESCR || '|' || VENDA from ITENS order by CODIG";
    const QStringList produtos = isql(kProdutos);
    ASSERT_EQ(produtos.size(), 4) << Q(produtos.join(u'\n'));

    // Two customers typed into the register.
    const auto cadastra = [&](const char *nome, const char *cep, const char *cpf, const char *foto) {
        QString codigo;
        TModalScript janelas;
        janelas.Expect("TfrmCadCliente", [&](QDialog &d) {
            auto &frm = static_cast<TfrmCadastro &>(d);
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            TCaixas caixas;   // none
            QTest::mouseClick(frm.btNovo, Qt::LeftButton);
            const std::pair<QWidget *, const char *> campos[] = {
                {frm.edNomeCli, nome},    {frm.edLogradouro, "RUA DAS FLORES"}, {frm.edNumero, "10"},
                {frm.edBairro, "CENTRO"}, {frm.edCidade, "SAO PAULO"},          {frm.cbUF, "SP"},
                {frm.edCep, cep},         {frm.edCNPJ, cpf}};
            for (const auto &[campo, texto] : campos)
                if (*texto)
                    Preenche(campo, QString::fromLatin1(texto));
            Screenshot(d, foto);
            codigo = frm.edCodCli->text();   // the code proposed to the new customer
            QTest::mouseClick(frm.btGravar, Qt::LeftButton);
            ASSERT_EQ(frm.Estado(), TEstadoCadastro::Ocioso);
            // Found again by its code.
            QTest::mouseClick(frm.btLimpar, Qt::LeftButton);
            QTest::mouseClick(frm.btConsultar, Qt::LeftButton);
            frm.edCodCli->selectAll();
            QTest::keyClicks(frm.edCodCli, codigo);
            QTest::keyClick(frm.edCodCli, Qt::Key_Return);
            EXPECT_EQ(frm.edNomeCli->text(), QString::fromLatin1(nome));
            EXPECT_EQ(MaskedText(frm.edCep), *cep ? QStringLiteral("01310-100") : QStringLiteral("     -   "));
        });
        demo.frm->pacCadCliente->trigger();
        EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
        return codigo;
    };
    const QString comCep = cadastra("CLIENTE COM CEP", "01310100", "11144477735", "demo_cliente_com_cep.png");
    const QString semCep = cadastra("CLIENTE SEM CEP", "", "52998224725", "demo_cliente_sem_cep.png");
    ASSERT_FALSE(comCep.isEmpty());
    ASSERT_FALSE(semCep.isEmpty());
    EXPECT_EQ(isql("select CODIGO || '|' || COMERC || '|' || coalesce(CEP, '') from ARQCLIC where CODIGO > '00001' "
                   "order by CODIGO"),
              (QStringList{comCep + "|CLIENTE COM CEP|01310-100", semCep + "|CLIENTE SEM CEP|"}));

    // F9 at the counter: letters typed into the list search by description.
    {
        TModalScript janelas;
        janelas.Expect("TfrmConsultaProd", [&](QDialog &d) {
            auto &frm = static_cast<TfrmConsultaProd &>(d);
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == frm.dbListaProd; }, 2000));
            for (const char c : QByteArray("cafe"))
                QTest::keyClick(QApplication::focusWidget(), c);
            ASSERT_EQ(QApplication::focusWidget(), frm.edDescProd);
            QTest::keyClick(frm.edDescProd, Qt::Key_Return);
            EXPECT_TRUE(frm.lbProduto->text().endsWith("4 - CAFE TORRADO 500G")) << Q(frm.lbProduto->text());
            Screenshot(d, "demo_consulta_produto.png");
            // Digits typed into the list, then down it: no code is rewritten.
            frm.dbListaProd->setFocus();
            QTest::keyClicks(QApplication::focusWidget(), "999");
            frm.dbListaProd->setFocus();
            QTest::keyClick(frm.dbListaProd, Qt::Key_Down);
            QTest::keyClick(frm.dbListaProd, Qt::Key_Escape);
        });
        demo.Tecla(Qt::Key_F9);
        EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
    }
    EXPECT_EQ(isql(kProdutos), produtos);

    // The customer without a CEP sold to.
    {
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera(QString::fromUtf8(kAutorizada));
        demo.Venda({{"1", "2"}}, "10", semCep.toLatin1().constData());
        demo.Grava();
    }
    const auto capas = demo.Capas();
    ASSERT_EQ(capas.size(), 1u);
    EXPECT_EQ(capas[0][0], "AUTORIZADA");
    EXPECT_TRUE(demo.sefaz->Erros().empty()) << demo.sefaz->Erros().front();
    QFile xml(capas[0][1]);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly)) << Q(capas[0][1]);
    const QString documento = QString::fromUtf8(xml.readAll());
    const QString dest = documento.section("<dest>", 1).section("</dest>", 0, 0);
    EXPECT_TRUE(dest.contains("<CPF>52998224725</CPF>")) << Q(dest);
    EXPECT_TRUE(dest.contains("<xLgr>RUA DAS FLORES</xLgr>")) << Q(dest);
    EXPECT_FALSE(dest.contains("<CEP>")) << Q(dest);
}

// The settings window opened from the menu and closed: the counter's
// customer field has the focus again, and Enter moves on from it.
TEST(DemoInstallation, TheCounterGetsItsFocusBackAfterTheSettingsWindow)
{
    TDemoNoAr demo;
    ASSERT_TRUE(demo.Iniciar());
    ASSERT_TRUE(QTest::qWaitForWindowActive(demo.frm.get()));
    demo.Tecla(Qt::Key_F2);   // a new sale
    QLineEdit *cliente = demo.Controle<QLineEdit>("edCodCliente");
    cliente->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cliente->hasFocus(); }, 2000));
    TModalScript janelas;
    janelas.Expect("TfrmConfFIS", [](QDialog &d) {
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        d.close();
    });
    demo.frm->NFCE1->trigger();
    EXPECT_TRUE(janelas.Failures().isEmpty()) << Q(janelas.Failures().join("; "));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == cliente; }, 2000))
        << (QApplication::focusWidget() ? Q(QApplication::focusWidget()->objectName()) : "(nenhum)");
    QTest::keyClick(cliente, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), demo.Controle<QWidget>("edNomeCliente"));
}

// Every window the user can open fits a 1366 x 768 screen with its title bar
// (the window manager's frame and title bar come on top of the window's size),
// and shows its texts whole on every page; the boxes a window shows as it
// opens carry its title, not the program's. Run under each locale.
TEST(DemoInstallation, EveryWindowFitsTheSmallestScreen)
{
    constexpr int kBarraTitulo = 30;
    TDemoNoAr demo;
    ASSERT_TRUE(demo.Iniciar());
    std::map<QString, QSize> tamanhos;
    std::map<QString, QStringList> cortados;
    tamanhos["Tfrm_Principal"] = demo.frm->size();
    cortados["Tfrm_Principal"] = TextFit::TextosCortadosEmTodasAsPaginas(*demo.frm);
    Screenshot(*demo.frm, "demo_principal.png");
    TBoxScript caixas(TBoxScript::OthersAnswered);
    std::map<QString, QStringList> caixasComOTituloDoPrograma;
    const TModalHandler anterior = SetModalHandler([&](QDialog &d) {
        const qsizetype caixasAntes = caixas.Log().size();
        d.setWindowModality(Qt::ApplicationModal);   // as the program shows it
        d.show();
        QApplication::processEvents();
        const QString nome = ModalWindowName(d);
        tamanhos[nome] = d.size();
        cortados[nome] = TextFit::TextosCortadosEmTodasAsPaginas(d);
        Screenshot(d, ("demo_" + nome + ".png").toLatin1().constData());
        if (nome == "TfrmParametros") // the company window opens from here
            for (QPushButton *b : d.findChildren<QPushButton *>())
                if (b->text() == "CADASTRO EMPRESA")
                    b->click();
        d.hide();
        for (qsizetype i = caixasAntes; i < caixas.Log().size(); ++i)
            if (!d.windowTitle().isEmpty() && caixas.Log()[i].startsWith(ApplicationTitle() + " | "))
                caixasComOTituloDoPrograma[nome] << caixas.Log()[i];
        return int(QDialog::Rejected);
    });
    for (const QString &nome : RegisteredWindows())
        ShowRegisteredWindow(nome, demo.frm.get());
    for (QAction *item : {demo.frm->NFCE1, demo.frm->PARAMETROS1, demo.frm->pacConfifUsuario,
                          demo.frm->pacConfigTrocaSenhaUser, demo.frm->pacTrocaBD})
        item->trigger();
    SetModalHandler(anterior);

    for (const char *esperada : {"TfrmParametros", "TfrmEmpresa", "TfrmConfFIS", "TfrmCadCliente", "TfrmSpeedFiscal"})
        EXPECT_TRUE(tamanhos.count(esperada)) << esperada;
    for (const auto &[nome, tamanho] : tamanhos) {
        EXPECT_LE(tamanho.width(), 1366) << Q(nome);
        EXPECT_LE(tamanho.height(), 768 - kBarraTitulo) << Q(nome);
    }
    for (const auto &[nome, textos] : cortados)
        EXPECT_TRUE(textos.isEmpty()) << Q(nome) << ":\n" << Q(textos.join(u'\n'));
    for (const auto &[nome, textos] : caixasComOTituloDoPrograma)
        ADD_FAILURE() << Q(nome) << ":\n" << Q(textos.join(u'\n'));
}

} // namespace
