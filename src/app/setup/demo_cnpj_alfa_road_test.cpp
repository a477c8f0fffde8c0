// The demo installation with alphanumeric CNPJs, as a newcomer uses it by
// keys: a customer whose CNPJ holds letters registered, found again and
// invoiced by an NF-e; and the month's fiscal files with participants whose
// CNPJ holds letters, the supplier's NF-e among them received from its XML.
#include "app/setup/demo_nfe_road_test_support.h"

#include "app/imports/imports_test_support.h"
#include "fiscalfiles/frm_sintegra.h"
#include "fiscalfiles/frm_speed_contrib.h"
#include "fiscalfiles/frm_speed_fiscal.h"
#include "nfe/model/nfe_fixtures_test_support.h"
#include "platform/dbf/dbf.h"
#include "registers/frm_cad_cliente.h"
#include "registers/frm_entrada.h"
#include "sintegra/sintegra_checker_test_support.h"
#include "sped/testing/sped_checker.h"

#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>

using namespace DemoTest;

namespace {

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
        // The customer found by a piece of its CNPJ, in lower case; two coffees.
        DigitaNFe(frm, {{"4", "2"}}, nullptr, [](TfrmVenda &f) {
            QTest::mouseClick(f.edCnpj, Qt::LeftButton);
            ASSERT_EQ(FocoEm("edCnpj"), "edCnpj");
            Digita("b2c3d4");
            EXPECT_EQ(f.edNome->text(), "LOJA ALFA COMERCIO LTDA");
            EXPECT_EQ(f.edCnpj->text(), "A1B2C3D4E5F668");
            EXPECT_EQ(f.edUF->text(), "SP");
        });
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

// The month's files with participants whose CNPJ holds letters. A supplier's
// authorised NF-e, its CNPJ and key with letters, received in "ENTRADAS" from
// its XML (which passes the reform package's schema); a customer of the legacy
// register, its CNPJ with letters, brought in by "CLIENTE" and found at the
// counter by a piece of its CNPJ typed in lower case, sold to and authorised.
// Then the SPED Contribuições and Sintegra files carry the CNPJ as stored and
// "Lista de erros" names each such CNPJ once a record, every layout at hand
// declaring those fields numeric; the SPED Fiscal file, whose C100 of an
// NFC-e carries no participant, names none; the checkers accept the three;
// the received products and their stock are the XML's (isql-fb).
TEST(DemoInstallation, TheMonthsFilesCarryAlphanumericCnpjsAndListThem)
{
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
    // Amounts whose taxes come to whole cents, so that each total the document
    // carries is the sum of its items' values as written (12 x 2,50 would give
    // a PIS of 0,495, written 0,49, against a total of 1,16 for 1,155).
    NFeFixtures::ImpostosNormal(NFeFixtures::NovoItem(compra, 12, 5));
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
        demo.Venda({{"1", "2"}}, "10", nullptr, "e5f6");   // a piece of the CNPJ as the register holds it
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
    // The SPED Fiscal file writes the counter's NFC-e without COD_PART (the
    // guide's "Exceção 9" for model 65) and so lists no participant of it.
    EXPECT_EQ(avisos(errosFiscal), QStringList());
    EXPECT_TRUE(CamposSped(spedFiscal, "0150").isEmpty());
    const QList<QStringList> c100 = CamposSped(spedFiscal, "C100");
    ASSERT_EQ(c100.size(), 1);
    EXPECT_EQ(c100[0].value(3), "65");
    EXPECT_EQ(c100[0].value(2), QString()) << "COD_PART";
    EXPECT_EQ(avisos(errosContrib), QStringList{participante});
    EXPECT_EQ(avisos(errosSintegra),
              (QStringList{"CNPJ alfanumérico em campo numérico: registro 50, campo CPFCNPJ, 1A2B3C4D5E6F34",
                           "CNPJ alfanumérico em campo numérico: registro 54, campo CPFCNPJ, 1A2B3C4D5E6F34",
                           "CNPJ alfanumérico em campo numérico: registro 54, campo CPFCNPJ, 1A2B3C4D5E6F34"}));
    for (const QString &sped : {spedFiscal, spedContrib}) {
        const QStringList faltas = SpedChecker::CheckFile(sped);
        EXPECT_TRUE(faltas.isEmpty()) << Q(sped) << "\n" << Q(faltas.join(u'\n'));
    }
    const QList<QStringList> r0150 = CamposSped(spedContrib, "0150");
    EXPECT_TRUE(std::any_of(r0150.begin(), r0150.end(),
                            [](const QStringList &c) { return c.size() > 3 && c[3] == "A1B2C3D4E5F668"; }))
        << Q(spedContrib);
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

} // namespace
