// The IBS and CBS of a counter sale of a shop in the regular regime, as the
// cashier walks it: the demo's company on CRT 3, its products classified in
// the register (nothing typed for IBS/CBS at the counter), a sale by keys
// authorised by the tests' local authority (which judges the groups by the
// technical note's rules); then every IBS/CBS figure of the stored rows, read
// by isql-fb, is the authorised document's (xmllint against the reform
// package), and the total the counter shows and the receipt prints is the
// note's vNF, the IBS/CBS not added to it.
#include "app/setup/demo_nfe_road_test_support.h"

#include "nfe/engine/engine_test_support.h"
#include "testing/test_paths.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <map>
#include <optional>
#include <utility>
#include <vector>

using namespace DemoTest;

namespace {

// The leaves of an authorised document: each item's IBSCBS group (by nItem,
// paths under IBSCBS) and the totals (paths under total).
struct TFolhas {
    std::map<int, std::map<QString, QString>> itens;
    std::map<QString, QString> total;
};

TFolhas FolhasDoDocumento(const QString &arquivo)
{
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Q(arquivo);
    QXmlStreamReader x(&f);
    TFolhas r;
    QStringList caminho;
    int item = 0;
    QString texto;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            caminho << x.name().toString();
            if (x.name() == u"det")
                item = x.attributes().value(QLatin1String("nItem")).toInt();
            texto.clear();
        } else if (x.isCharacters()) {
            texto += x.text();
        } else if (x.isEndElement()) {
            const QString c = caminho.join(u'/');
            if (!texto.isEmpty()) {
                if (const qsizetype i = c.indexOf(u"/imposto/IBSCBS/"); i >= 0)
                    r.itens[item][c.mid(i + 16)] = texto;
                else if (const qsizetype t = c.indexOf(u"/infNFe/total/"); t >= 0)
                    r.total[c.mid(t + 14)] = texto;
            }
            texto.clear();
            caminho.removeLast();
        }
    }
    EXPECT_FALSE(x.hasError()) << Q(x.errorString());
    return r;
}

// isql-fb's rows in "SET LIST ON" form, squeezed on one line ("SEQ 1 CST_IBSCBS 000 ... SEQ 2 ..."):
// a row begins again at its first column's name.
std::vector<std::map<QString, QString>> Linhas(const QString &saida)
{
    const QStringList p = saida.split(u' ', Qt::SkipEmptyParts);
    std::vector<std::map<QString, QString>> linhas;
    for (qsizetype i = 0; i + 1 < p.size(); i += 2) {
        if (linhas.empty() || p[i] == p[0])
            linhas.emplace_back();
        linhas.back()[p[i]] = p[i + 1];
    }
    return linhas;
}

// A figure as exact decimal; none for isql-fb's "<null>" or an absent tag.
std::optional<Currency> Numero(const QString &texto)
{
    if (texto.isEmpty() || texto == u"<null>")
        return std::nullopt;
    const std::optional<Currency> v = Currency::FromPlainDecimal(texto.toStdU16String());
    EXPECT_TRUE(v.has_value()) << Q(texto);
    return v;
}

// Each stored column of an item and the tags of its IBSCBS group it holds,
// each present carrying the column's figure, none present the column null
// (the reduction of the IBS, one for the state's and the municipality's,
// each present where its rate is above zero).
const std::vector<std::pair<const char *, QStringList>> kColunasDoItem = {
    {"BC_IBSCBS", {"gIBSCBS/vBC"}},
    {"ALIQ_IBSUF", {"gIBSCBS/gIBSUF/pIBSUF"}},
    {"PRED_IBS", {"gIBSCBS/gIBSUF/gRed/pRedAliq", "gIBSCBS/gIBSMun/gRed/pRedAliq"}},
    {"ALIQEFET_IBSUF", {"gIBSCBS/gIBSUF/gRed/pAliqEfet"}},
    {"VLR_IBSUF", {"gIBSCBS/gIBSUF/vIBSUF"}},
    {"ALIQ_IBSMUN", {"gIBSCBS/gIBSMun/pIBSMun"}},
    {"ALIQEFET_IBSMUN", {"gIBSCBS/gIBSMun/gRed/pAliqEfet"}},
    {"VLR_IBSMUN", {"gIBSCBS/gIBSMun/vIBSMun"}},
    {"VLR_IBS", {"gIBSCBS/vIBS"}},
    {"ALIQ_CBS", {"gIBSCBS/gCBS/pCBS"}},
    {"PRED_CBS", {"gIBSCBS/gCBS/gRed/pRedAliq"}},
    {"ALIQEFET_CBS", {"gIBSCBS/gCBS/gRed/pAliqEfet"}},
    {"VLR_CBS", {"gIBSCBS/gCBS/vCBS"}},
};
// The note's row: its totals (IBSCBSTot). Those of deferral, returned tax
// and presumed credit are not stored: a counter sale carries none of them.
const std::vector<std::pair<const char *, QString>> kColunasDaCapa = {
    {"BC_IBSCBS", "IBSCBSTot/vBCIBSCBS"},   {"VLR_IBSUF", "IBSCBSTot/gIBS/gIBSUF/vIBSUF"},
    {"VLR_IBSMUN", "IBSCBSTot/gIBS/gIBSMun/vIBSMun"}, {"VLR_IBS", "IBSCBSTot/gIBS/vIBS"},
    {"VLR_CBS", "IBSCBSTot/gCBS/vCBS"}};

// The products as the register classifies them: the water taxed in full,
// the rice of the basic basket (reduced by 100 %), the coffee a food reduced
// by 60 % (and at 18 % of ICMS, which UB16-10 takes off the base); the soft
// drink has no classification and takes the settings' default (000, 000001).
TEST(DemoInstallation, ARegularRegimeSaleStoresTheIbsCbsItsNFCeCarries)
{
    if (!SemImpressora())
        GTEST_SKIP() << "a default printer would get the receipt";
    TDemoNoAr demo;
    NoRegimeNormal(demo, {"update ITENS set CST_IBSCBS = '000', CCLASSTRIB = '000001' where CODIG = '            1'",
                          "update ITENS set CST_IBSCBS = '200', CCLASSTRIB = '200003' where CODIG = '            3'",
                          "update ITENS set CST_IBSCBS = '200', CCLASSTRIB = '200034' where CODIG = '            4'"});
    ASSERT_TRUE(demo.Iniciar());
    QString mostrado;
    {
        TCaixas caixas;
        caixas.Espera("Deseja enviar NFCE agora?", mrYes);
        caixas.Espera("NFC-e AUTORIZADA");
        // Three waters, two soft drinks, a rice and a coffee, paid with 60.
        demo.Venda({{"1", "3"}, {"2", "2"}, {"3", "1"}, {"4", "1"}}, "60");
        mostrado = demo.Controle<QLineEdit>("edVlrTotalVenda")->text();
        Screenshot(*demo.frm, "demo_ibscbs_venda.png");
        demo.Grava();
    }
    // Authorised: the authority's IBS/CBS rules (UB13 to UB18, UB35, UB54, UB56, W34 to W56) refused nothing.
    EXPECT_TRUE(demo.sefaz->Erros().empty()) << demo.sefaz->Erros().front();
    const auto capas = demo.Capas();
    ASSERT_EQ(capas.size(), 1u);
    ASSERT_EQ(capas[0][0], "AUTORIZADA");
    const QString arquivo = capas[0][1];

    // The stored document, as the authority authorised it, against the reform package.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << Q(arquivo);
    const QString proc = QString::fromUtf8(f.readAll());
    const qsizetype inicio = proc.indexOf("<NFe "), fim = proc.indexOf("</NFe>");
    ASSERT_TRUE(inicio >= 0 && fim > inicio) << Q(proc);
    const QString nfe = demo.home.filePath("nfe-autorizada.xml");
    EngineTest::Gravar(nfe, proc.mid(inicio, fim + 6 - inicio));
    QString xmllint;
    EXPECT_EQ(EngineTest::Executar("xmllint", {"--noout", "--nonet", "--schema",
                                               vnftest::SharedDir() + "/schemas/PL_010e_v1.01/nfe_v4.00.xsd", nfe},
                                   &xmllint),
              0)
        << Q(xmllint);
    const TFolhas xml = FolhasDoDocumento(arquivo);
    ASSERT_EQ(xml.itens.size(), 4u);

    // Each item's row = its IBSCBS group, figure by figure, and no figure of the group left unstored.
    const auto itens = Linhas(demo.Isql("select SEQ, CST_IBSCBS, CCLASSTRIB, BC_IBSCBS, ALIQ_IBSUF, PRED_IBS, "
                                        "ALIQEFET_IBSUF, VLR_IBSUF, ALIQ_IBSMUN, ALIQEFET_IBSMUN, VLR_IBSMUN, VLR_IBS, "
                                        "ALIQ_CBS, PRED_CBS, ALIQEFET_CBS, VLR_CBS from NFCE_ITENS order by SEQ"));
    ASSERT_EQ(itens.size(), 4u);
    const char *const classes[][2] = {{"000", "000001"}, {"000", "000001"}, {"200", "200003"}, {"200", "200034"}};
    for (size_t i = 0; i < itens.size(); ++i) {
        const std::map<QString, QString> &linha = itens[i];
        const int seq = linha.at("SEQ").toInt();
        ASSERT_TRUE(xml.itens.count(seq)) << seq;
        const std::map<QString, QString> &grupo = xml.itens.at(seq);
        const auto tag = [&grupo](const QString &c) { return grupo.count(c) ? grupo.at(c) : QString(); };
        EXPECT_EQ(linha.at("CST_IBSCBS"), tag("CST")) << seq;
        EXPECT_EQ(linha.at("CCLASSTRIB"), tag("cClassTrib")) << seq;
        EXPECT_EQ(tag("CST"), classes[i][0]) << seq;
        EXPECT_EQ(tag("cClassTrib"), classes[i][1]) << seq;
        QStringList cobertas = {"CST", "cClassTrib"};
        for (const auto &[coluna, tags] : kColunasDoItem) {
            bool presente = false;
            for (const QString &t : tags) {
                if (tag(t).isEmpty())
                    continue;
                presente = true;
                EXPECT_EQ(Numero(linha.at(coluna)), Numero(tag(t)))
                    << seq << " " << coluna << " = " << Q(linha.at(coluna)) << ", " << Q(t) << " = " << Q(tag(t));
            }
            if (!presente) {
                EXPECT_EQ(linha.at(coluna), "<null>") << seq << " " << coluna << ": no tag in the group";
            }
            cobertas << tags;
        }
        for (const auto &[t, valor] : grupo)
            EXPECT_TRUE(cobertas.contains(t)) << seq << ": " << Q(t) << " = " << Q(valor) << " is not stored";
    }
    // What the rows say of the classes: the rice's IBS and CBS reduced to nothing, the coffee's base
    // without its ICMS (17.50 - 3.15), its rates reduced by 60 %.
    EXPECT_EQ(itens[2].at("PRED_IBS"), "100.0000");
    EXPECT_EQ(itens[2].at("VLR_CBS"), "0.00");
    EXPECT_EQ(itens[3].at("BC_IBSCBS"), "14.35");
    EXPECT_EQ(itens[3].at("ALIQEFET_CBS"), "0.3600");
    EXPECT_EQ(itens[0].at("PRED_IBS"), "<null>");   // no reduction: no gRed

    // The note's row = IBSCBSTot; every total the row leaves out is nought.
    const auto capa = Linhas(demo.Isql("select TOTAL, BC_IBSCBS, VLR_IBSUF, VLR_IBSMUN, VLR_IBS, VLR_CBS from NFCE_CAPA"));
    ASSERT_EQ(capa.size(), 1u);
    QStringList cobertos;
    for (const auto &[coluna, t] : kColunasDaCapa) {
        ASSERT_TRUE(xml.total.count(t)) << Q(t);
        EXPECT_EQ(Numero(capa[0].at(coluna)), Numero(xml.total.at(t))) << coluna << " " << Q(t);
        cobertos << t;
    }
    for (const auto &[t, valor] : xml.total) {
        if (t.startsWith(u"IBSCBSTot/") && !cobertos.contains(t)) {
            EXPECT_EQ(Numero(valor), Currency()) << Q(t);
        }
    }
    EXPECT_GT(*Numero(capa[0].at("VLR_CBS")), Currency());

    // vNF: the counter's total, the row's and the receipt's, the sum of what was sold; the IBS/CBS not in it.
    const std::optional<Currency> vendido = Numero("59.70");   // 3 x 2.50 + 2 x 4.90 + 24.90 + 17.50
    EXPECT_EQ(Numero(xml.total.at("ICMSTot/vNF")), vendido);
    EXPECT_EQ(Numero(xml.total.at("ICMSTot/vProd")), vendido);
    EXPECT_EQ(Numero(QString(mostrado).replace(u',', u'.')), vendido) << Q(mostrado);
    EXPECT_EQ(Numero(capa[0].at("TOTAL")), vendido);
    const QStringList pdfs = demo.Pdfs();
    ASSERT_EQ(pdfs.size(), 1);
    const QString recibo = ReportTest::PdfTexto(pdfs[0]).simplified();
    const QRegularExpressionMatch total = QRegularExpression("Valor total R\\$ ([\\d.]*\\d+,\\d\\d)").match(recibo);
    ASSERT_TRUE(total.hasMatch()) << Q(recibo);
    EXPECT_DOUBLE_EQ(Valor(total.captured(1)), 59.7);
}

} // namespace
