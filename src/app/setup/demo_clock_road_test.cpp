// The demo installation's one clock: the moments a sale and an NF-e carry,
// as the list, the receipt, the sales report and the XML show them, on a
// machine at UTC and at São Paulo's time.
#include "app/setup/demo_nfe_road_test_support.h"

#include "registers/reports/frm_rel_vendas.h"
#include "testing/time_zone.h"

#include <QRegularExpression>
#include <QTest>

using namespace DemoTest;

namespace {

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
