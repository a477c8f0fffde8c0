// The demo installation's books for a month, as a newcomer keeps them from
// the menu: the SPED Fiscal, SPED Contribuições and Sintegra files of the
// counter's sales, each made by one click on "GERAR" and judged by a
// checker, and the stock recomputed; the SPED Fiscal file of a month of each
// year from 2021 on, each in its year's layout; and a month of every
// document the shop makes, its shelf, stock report and fiscal files.
#include "app/setup/demo_nfe_road_test_support.h"

#include "app/setup/demo_data.h"
#include "fiscalfiles/frm_sintegra.h"
#include "fiscalfiles/frm_speed_contrib.h"
#include "fiscalfiles/frm_speed_fiscal.h"
#include "registers/frm_entrada.h"
#include "registers/reports/frm_rel_estoque.h"
#include "sintegra/sintegra_checker_test_support.h"
#include "sped/testing/sped_checker.h"
#include "sped/testing/sped_checker_rules.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <map>

using namespace DemoTest;

namespace {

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
    VendaAutorizada(demo, {{"1", "3"}, {"4", "1"}}, "30");   // three waters and a coffee
    VendaEmContingencia(demo, {{"3", "1"}}, "30");   // a rice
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
    VendaAutorizada(demo, {{"1", "3"}, {"4", "1"}}, "30");   // three waters and a coffee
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
    if (!SemImpressora())
        GTEST_SKIP() << "a default printer would get the receipt";
    const LocaleGuard locale;   // a Brazilian workstation
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TDemoNoAr demo;
    ASSERT_TRUE(demo.Iniciar());
    const std::map<QString, double> abertura = Prateleira(demo);

    VendaAutorizada(demo, {{"1", "3"}}, "10");   // receipt 1: three waters
    VendaAutorizada(demo, {{"2", "2"}}, "10");   // receipt 2: two soft drinks, cancelled below
    VendaEmContingencia(demo, {{"3", "1"}}, "30");   // receipt 3: a rice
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
        ScriptedBoxes caixas(TBoxScript::OthersAnswered);   // the authority's answer shown before the event's
        caixas.ExpectInput("Justificativa", "JUSTIFICATIVA DO CANCELAMENTO:", "VENDA LANCADA EM DUPLICIDADE");
        caixas.Expect("135 - Evento registrado e vinculado a NF-e", ApplicationTitle());
        QTest::mouseClick(frm.btCancelarNFCE, Qt::LeftButton);
        EXPECT_TRUE(caixas.Texts().value(1).contains("Status Código: 128")) << Q(caixas.Texts().join(" | "));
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

} // namespace
