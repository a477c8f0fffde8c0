// The IBS and CBS of a shop in the regular regime on the road of the NF-e
// entry window: four products of different cClassTrib (the full rates, a
// 60 % and a 40 % rate reduction, an immune one) typed by keys with freight,
// insurance, other expenses and a discount, saved, authorised by the local
// authority (which checks the IBS/CBS rules of every item and the totals)
// and read back: what the window shows = ARQ_SAI1/ARQ_SAI (isql-fb) = the
// authorised XML (xmllint --schema), and vNF that of the figures without
// IBS/CBS. The same note of a Simples Nacional shop shows and stores none.
#include "issuing/nfe_entry/frm_venda_items_test_support.h"
#include "issuing/nfe_entry/frm_venda_road_test_support.h"

#include "platform/ui/grid/db_grid.h"
#include "platform/ui/input_block.h"

#include <QScrollBar>

#include <span>

using namespace Qt::StringLiterals;
using namespace IssuingTest;
using NFeRoad::Centavos;
using NFeRoad::XPath;

namespace {

// A decimal of any far end ("0.1000", "0,10") in ten-thousandths, so that rates keep their places.
qint64 DezMilesimos(const QString &valor)
{
    return std::llround(QString(valor).trimmed().replace(u',', u'.').toDouble() * 10000);
}

// The four items: product, quantity typed, what the product's register classifies.
struct ItemDigitado {
    const char *produto, *quantidade, *cst, *cClassTrib;
};
constexpr ItemDigitado kItens[] = {
    {"1", "2", "000", "000001"},   // full rates
    {"2", "3", "200", "200034"},   // foods of annex VII: 60 % off the rates
    {"3", "1,5", "200", "200047"}, // bars and restaurants: 40 % off
    {"4", "1", "410", "410001"},   // immune: the group without its values
};
// 2 × 29,77 + 3 × 45,50 + 1,5 × 12,34 + 50,00 = 264,55; freight 10,00,
// insurance 3,00, other expenses 2,00, discount 5,00.
constexpr qint64 kVNFSemIbsCbs = 26455 + 1000 + 300 + 200 - 500;

// Each item figure: the list's field (as the grid shows it), the ARQ_SAI1
// column, the XML path under the item's IBSCBS.
struct FiguraItem {
    const char *campo, *coluna, *xml;
};
constexpr FiguraItem kFiguras[] = {
    {"bIBSCBS", "BC_IBSCBS", "gIBSCBS/vBC"},
    {"pIBSUF", "ALIQ_IBSUF", "gIBSCBS/gIBSUF/pIBSUF"},
    {"vIBSUF", "VLR_IBSUF", "gIBSCBS/gIBSUF/vIBSUF"},
    {"pIBSMun", "ALIQ_IBSMUN", "gIBSCBS/gIBSMun/pIBSMun"},
    {"vIBSMun", "VLR_IBSMUN", "gIBSCBS/gIBSMun/vIBSMun"},
    {"pCBS", "ALIQ_CBS", "gIBSCBS/gCBS/pCBS"},
    {"vCBS", "VLR_CBS", "gIBSCBS/gCBS/vCBS"},
    {"pRedIBS", "PRED_IBS", "gIBSCBS/gIBSUF/gRed/pRedAliq"},
    {"pRedCBS", "PRED_CBS", "gIBSCBS/gCBS/gRed/pRedAliq"},
};

// The note's totals: the window's field, the ARQ_SAI column, the XML path under IBSCBSTot.
struct FiguraTotal {
    QLineEdit *TfrmVenda::*campo;
    const char *coluna, *xml;
};
const FiguraTotal kTotais[] = {
    {&TfrmVenda::edBIbsCbs, "BC_IBSCBS", "vBCIBSCBS"},
    {&TfrmVenda::edVIbsUF, "VLR_IBSUF", "gIBS/gIBSUF/vIBSUF"},
    {&TfrmVenda::edVIbsMun, "VLR_IBSMUN", "gIBS/gIBSMun/vIBSMun"},
    {&TfrmVenda::edVIbs, "VLR_IBS", "gIBS/vIBS"},
    {&TfrmVenda::edVCbs, "VLR_CBS", "gCBS/vCBS"},
};

class NFeIbsCbsRoadTest : public NFeRoad::Fixture {
public:
    NFeIbsCbsRoadTest()
    {
        // The CBS of 2027 as the authorities will publish it: a note typed from then on still has its rate.
        GravarIni(u"[NF]\r\nSEQNFE=000122\r\n[IBSCBS]\r\nCBS_2027=0,90\r\n"_s);
        // The document takes PIS and COFINS off the IBS/CBS base: the window must too.
        conf().Principal.calcPisCofins = true;
        conf().Principal.aliqPis = Currency::FromRaw(16500);    // 1,65 %
        conf().Principal.aliqCofins = Currency::FromRaw(76000); // 7,60 %
        ExecSql(dm.conexFDB, "delete from ITENS");
        ExecSql(dm.conexFDB, "update COD_FIS set TR = 'N', IP = 'N'");
        // code, price, ICMS rate, IBS/CBS CST, cClassTrib
        const char *produtos[] = {
            "'1', 29.77, 18, '000', '000001'",
            "'2', 45.50, 7, '200', '200034'",
            "'3', 12.34, 12, '200', '200047'",
            "'4', 50, 18, '410', '410001'",
            "'5', 10, 18, '000', '200034'", // a class of another CST: refused
        };
        for (const char *p : produtos)
            ExecSql(
                dm.conexFDB,
                QStringLiteral("insert into ITENS (CODIG, DESCR, UNITA, CST, CSTS, VENDA, ICMG, icm_st, subiv, ipi, "
                               "CFOP, ESTOQUE, COEFI, CSTPIS, CSTCOFINS, pliqui, pbruto, CLFISCAL, BARRAC, "
                               "CST_IBSCBS, CCLASSTRIB) "
                               "select lpad(c, 13), 'PRODUTO ' || c, 'UN', '000', '102', venda, icmg, 0, 0, 0, "
                               "'5102', 100, 0, '01', '01', 1, 1, '22021000', '', cst, cclass from (select %1 "
                               "from rdb$database) as p (c, venda, icmg, cst, cclass)")
                    .arg(QLatin1String(p)));
    }

    // INCLUIR, the header, the four items and the note's values typed, each by keys.
    void DigitaNota(TfrmVenda &frm, std::span<const ItemDigitado> itensDigitados = kItens)
    {
        NFeItemsTest::Clica(frm.spIncluir);
        NFeRoad::Cabecalho(frm);
        ASSERT_FALSE(HasFatalFailure());
        for (const ItemDigitado &i : itensDigitados) {
            NFeRoad::Abre(frm, QLatin1String(i.produto));
            ASSERT_FALSE(HasFatalFailure()) << i.produto;
            NFeItemsTest::Registra(frm, QLatin1String(i.quantidade), QString());
            ASSERT_FALSE(HasFatalFailure()) << i.produto;
        }
        ASSERT_EQ(frm.cdsItens.RecordCount(), int(itensDigitados.size()));
        frm.edCodProd->setFocus();
        QTest::keyClick(frm.edCodProd, Qt::Key_Return); // the items ended: into the totals
        ASSERT_TRUE(frm.pnlTotais->isEnabled());
        const std::pair<QLineEdit *, QString> valores[] = {
            {frm.edPesoBruto, {}},       {frm.edPesoLiq, {}},          {frm.edVlrIsento, {}},
            {frm.edOutDesp, u"2,00"_s},  {frm.edVlrFrete, u"10,00"_s}, {frm.edVlrSeguro, u"3,00"_s},
            {frm.edDesconto, u"5,00"_s}, {frm.edOutras, {}},
        };
        for (const auto &[ed, texto] : valores) {
            ASSERT_TRUE(ed->hasFocus()) << ed->objectName().toStdString();
            if (!texto.isEmpty()) {
                ed->selectAll();
                QTest::keyClicks(ed, texto);
            }
            QTest::keyClick(ed, Qt::Key_Return);
        }
        frm.cbFrete->setCurrentIndex(3);
    }

    // The text the item list shows in row `linha` under the column of field `campo`; "" without that column.
    static QString Grade(TfrmVenda &frm, int linha, const char *campo)
    {
        for (int c = 0; c < frm.dbListaItens->ColumnCount(); ++c)
            if (frm.dbListaItens->Column(c).FieldName == QLatin1String(campo))
                return frm.dbListaItens->model()->index(linha, c).data().toString();
        return {};
    }

    // The authorised document's NFe element valid against the tax reform's layout.
    QString ValidaNFe(const QString &proc)
    {
        QProcess extrai;
        extrai.start(u"xmllint"_s, {u"--xpath"_s, u"//*[local-name()='NFe']"_s, proc});
        extrai.waitForFinished();
        const QString nfe = pasta + u"/nfe_ibscbs.xml"_s;
        QFile f(nfe);
        if (!f.open(QIODevice::WriteOnly))
            return u"cannot write "_s + nfe;
        f.write(extrai.readAllStandardOutput());
        f.close();
        QProcess valida;
        valida.start(u"xmllint"_s, {u"--noout"_s, u"--schema"_s,
                                    vnftest::SharedDir() + u"/schemas/PL_010e_v1.01/nfe_v4.00.xsd"_s, nfe});
        valida.waitForFinished();
        return valida.exitCode() == 0 ? QString() : QString::fromUtf8(valida.readAllStandardError());
    }

    QString XmlDaNota(const QString &nota)
    {
        return Consulta(u"select CAM_XML from ARQ_SAI where NR_NF = '"_s + nota + u"'"_s)
            .FieldByName("CAM_XML")
            .AsString();
    }

    // The save asked for by keys and answered Yes: refused with `mensagem`
    // among the boxes, before the note takes a number; nothing stored or sent.
    void SalvaRecusada(TfrmVenda &frm, const QString &mensagem)
    {
        QStringList caixas;
        {
            ScriptedBoxes boxes(TBoxScript::OthersAnswered);
            boxes.Expect(u"DESEJA SALVAR NFe?"_s, u"ATENÇÃO"_s, mrYes);
            frm.pnlTotais->setEnabled(true);
            frm.edNumero->setFocus();
            QTest::keyClick(frm.edNumero, Qt::Key_Tab);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !frm.tSalvaNF->isActive(); }, 20000));
            caixas = boxes.Texts();
        }
        EXPECT_TRUE(caixas.contains(mensagem)) << caixas.join(u'\n').toStdString();
        EXPECT_EQ(frm.edNota->text(), QString());
        EXPECT_EQ(sefaz.Contagem(u"NFeAutorizacao4"_s), 0);
        EXPECT_EQ(IsqlLinhas(u"select count(*) from ARQ_SAI where NR_NF = '000123'"_s),
                  (std::vector<QStringList>{{u"0"_s}}));
    }
};

} // namespace

// A CRT 3 note typed by keys: every IBS/CBS figure of the four items and of
// the note the same in the window, the stored rows and the authorised XML;
// the rate reductions the cClassTrib gives applied (UB26-20, UB45-20); the
// immune item carries its CST and cClassTrib alone (UB13-10); vNF the note's
// figures without IBS and CBS (VB01-10 for 2026).
TEST_F(NFeIbsCbsRoadTest, EachIbsCbsFigureShownIsStoredAndSent)
{
    TfrmVenda frm(dm.conexFDB, u"SP"_s);
    const auto servico = NFeRoad::Prepara(frm, ini, [this]() -> TfrmConfFIS & { return conf(); });
    DigitaNota(frm);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(frm.pnlIbsCbs->isVisible());
    EXPECT_LE(frm.height(), 768 - 30); // the row of totals more still fits the smallest screen
    // As a user sees it: the totals, then the item list scrolled to its IBS/CBS columns.
    const QString telas = vnftest::TempDir(u"nfe_ibscbs"_s);
    frm.grab().save(telas + u"/janela_ibscbs.png"_s);
    frm.dbListaItens->horizontalScrollBar()->setValue(frm.dbListaItens->horizontalScrollBar()->maximum());
    frm.grab().save(telas + u"/janela_ibscbs_itens.png"_s);

    // What the window shows, before it is saved.
    std::vector<QHash<QString, QString>> janela(std::size(kItens));
    for (int k = 0; k < int(std::size(kItens)); ++k) {
        for (const char *campo : {"CST_IBSCBS", "CCLASSTRIB"})
            janela[size_t(k)].insert(QLatin1String(campo), Grade(frm, k, campo));
        for (const FiguraItem &f : kFiguras)
            janela[size_t(k)].insert(QLatin1String(f.campo), Grade(frm, k, f.campo));
    }
    QStringList totaisJanela;
    for (const FiguraTotal &t : kTotais)
        totaisJanela << (frm.*t.campo)->text();
    const QString totNota = frm.edTotNota->text();

    const QStringList caixas = NFeRoad::SalvaAutorizada(frm);
    ASSERT_TRUE(sefaz.Erros().empty()) << sefaz.Erros()[0];
    ASSERT_EQ(frm.edNota->text(), u"000123"_s) << caixas.join(u'\n').toStdString();
    const QString xml = XmlDaNota(u"000123"_s);
    ASSERT_TRUE(QFile::exists(xml)) << xml.toStdString();
    EXPECT_EQ(XPath(xml, u"protNFe/infProt/cStat"_s), u"100"_s);
    EXPECT_EQ(ValidaNFe(xml), QString());

    // Opened again by CONSULTAR: the window shows what it stored.
    NFeItemsTest::Clica(frm.spConsultar);
    NFeRoad::Digita(frm.edNota, u"123"_s);
    QCoreApplication::processEvents();
    ASSERT_EQ(frm.cdsItens.RecordCount(), int(std::size(kItens)));
    for (size_t n = 0; n < std::size(kTotais); ++n)
        EXPECT_EQ((frm.*kTotais[n].campo)->text(), totaisJanela[qsizetype(n)]) << kTotais[n].coluna;
    for (int k = 0; k < int(std::size(kItens)); ++k)
        for (const auto &[campo, texto] : janela[size_t(k)].asKeyValueRange())
            EXPECT_EQ(Grade(frm, k, campo.toLatin1().constData()), texto) << k << " " << campo.toStdString();

    const std::vector<QStringList> sai1 = IsqlLinhas(
        u"select CST_IBSCBS, CCLASSTRIB, BC_IBSCBS, ALIQ_IBSUF, VLR_IBSUF, ALIQ_IBSMUN, VLR_IBSMUN, ALIQ_CBS, "
        "VLR_CBS, PRED_IBS, PRED_CBS from ARQ_SAI1 where NR_NF = '000123' order by SEQ"_s);
    ASSERT_EQ(sai1.size(), std::size(kItens));
    for (size_t k = 0; k < std::size(kItens); ++k) {
        const ItemDigitado &i = kItens[k];
        SCOPED_TRACE(i.cClassTrib);
        const QString grupo = u"det[%1]/imposto/IBSCBS/"_s.arg(k + 1);
        ASSERT_EQ(sai1[k].size(), 2 + qsizetype(std::size(kFiguras)));
        for (int c = 0; c < 2; ++c) {
            const QString esperado = QLatin1String(c == 0 ? i.cst : i.cClassTrib);
            EXPECT_EQ(janela[k].value(c == 0 ? u"CST_IBSCBS"_s : u"CCLASSTRIB"_s), esperado);
            EXPECT_EQ(sai1[k][c], esperado);
            EXPECT_EQ(XPath(xml, grupo + (c == 0 ? u"CST"_s : u"cClassTrib"_s)), esperado);
        }
        for (size_t n = 0; n < std::size(kFiguras); ++n) {
            const FiguraItem &f = kFiguras[n];
            const qint64 doXml = DezMilesimos(XPath(xml, grupo + QLatin1String(f.xml))); // absent: 0
            EXPECT_EQ(DezMilesimos(janela[k].value(QLatin1String(f.campo))), doXml) << "window " << f.campo;
            EXPECT_EQ(DezMilesimos(sai1[k][qsizetype(2 + n)]), doXml) << "ARQ_SAI1 " << f.coluna;
        }
        const qint64 vBC = DezMilesimos(XPath(xml, grupo + u"gIBSCBS/vBC"_s));
        if (QLatin1String(i.cst) == u"410") {
            EXPECT_TRUE(XPath(xml, grupo + u"gIBSCBS/vBC"_s).isEmpty()); // immune: no values group
            continue;
        }
        // The base less the item's PIS and COFINS, as UB16-10 asks; the CBS at 0,90 % less the reduction.
        const qint64 pisCofins = DezMilesimos(XPath(xml, u"det[%1]/imposto/PIS/PISAliq/vPIS"_s.arg(k + 1))) +
                                 DezMilesimos(XPath(xml, u"det[%1]/imposto/COFINS/COFINSAliq/vCOFINS"_s.arg(k + 1)));
        EXPECT_GT(pisCofins, 0);
        const QLatin1String classe(i.cClassTrib);
        const qint64 reducao = classe == u"200034" ? 60 : classe == u"200047" ? 40 : 0;
        EXPECT_EQ(DezMilesimos(XPath(xml, grupo + u"gIBSCBS/gCBS/gRed/pRedAliq"_s)), reducao * 10000);
        // vBC (ten-thousandths) × 0,90 % × (100 − reduction) %, in cents, half up.
        const qint64 cbs = (vBC * 9 * (100 - reducao) + 5'000'000) / 10'000'000;
        EXPECT_EQ(DezMilesimos(XPath(xml, grupo + u"gIBSCBS/gCBS/vCBS"_s)), cbs * 100);
    }

    // The note's totals: the window's fields = ARQ_SAI = IBSCBSTot.
    const std::vector<QStringList> sai = IsqlLinhas(
        u"select BC_IBSCBS, VLR_IBSUF, VLR_IBSMUN, VLR_IBS, VLR_CBS, VR_CONT from ARQ_SAI where NR_NF = '000123'"_s);
    ASSERT_EQ(sai.size(), 1u);
    ASSERT_EQ(sai[0].size(), 6);
    for (size_t n = 0; n < std::size(kTotais); ++n) {
        const qint64 doXml = Centavos(XPath(xml, u"total/IBSCBSTot/"_s + QLatin1String(kTotais[n].xml)));
        EXPECT_EQ(Centavos(totaisJanela[qsizetype(n)]), doXml) << kTotais[n].coluna;
        EXPECT_EQ(Centavos(sai[0][qsizetype(n)]), doXml) << kTotais[n].coluna;
    }
    EXPECT_GT(Centavos(XPath(xml, u"total/IBSCBSTot/gCBS/vCBS"_s)), 0);

    // vNF: the note's figures without IBS and CBS, as the window showed and stored it.
    EXPECT_EQ(Centavos(XPath(xml, u"total/ICMSTot/vNF"_s)), kVNFSemIbsCbs);
    EXPECT_EQ(Centavos(totNota), kVNFSemIbsCbs);
    EXPECT_EQ(Centavos(sai[0][5]), kVNFSemIbsCbs);
    EXPECT_FALSE(TInputBlock::Active());
}

// The same note of a Simples Nacional shop: no IBS/CBS field or column in
// the window, none stored (null), none in the XML; vNF the same as the CRT 3 note's.
TEST_F(NFeIbsCbsRoadTest, ASimplesNacionalNoteShowsAndStoresNone)
{
    conf().emitCRT = u"1"_s;
    TfrmVenda frm(dm.conexFDB, u"SP"_s);
    const auto servico = NFeRoad::Prepara(frm, ini, [this]() -> TfrmConfFIS & { return conf(); });
    DigitaNota(frm);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(frm.pnlIbsCbs->isVisible());
    EXPECT_EQ(Grade(frm, 0, "CST_IBSCBS"), QString());
    for (int c = 0; c < frm.dbListaItens->ColumnCount(); ++c)
        EXPECT_FALSE(frm.dbListaItens->Column(c).Title.contains(u"IBS"_s))
            << frm.dbListaItens->Column(c).Title.toStdString();

    NFeRoad::SalvaAutorizada(frm);
    ASSERT_TRUE(sefaz.Erros().empty()) << sefaz.Erros()[0];
    const QString xml = XmlDaNota(u"000123"_s);
    ASSERT_TRUE(QFile::exists(xml)) << xml.toStdString();
    EXPECT_EQ(XPath(xml, u"protNFe/infProt/cStat"_s), u"100"_s);
    EXPECT_EQ(XPath(xml, u"det/imposto/IBSCBS/CST"_s), QString());
    EXPECT_EQ(XPath(xml, u"total/IBSCBSTot/vBCIBSCBS"_s), QString());
    EXPECT_EQ(Centavos(XPath(xml, u"total/ICMSTot/vNF"_s)), kVNFSemIbsCbs);

    const std::vector<QStringList> sai1 = IsqlLinhas(
        u"select coalesce(CST_IBSCBS, '-'), coalesce(CCLASSTRIB, '-'), coalesce(BC_IBSCBS, -1), "
        "coalesce(VLR_CBS, -1) from ARQ_SAI1 where NR_NF = '000123' order by SEQ"_s);
    ASSERT_EQ(sai1.size(), std::size(kItens));
    for (const QStringList &l : sai1)
        EXPECT_EQ(l, (QStringList{u"-"_s, u"-"_s, u"-1.00"_s, u"-1.00"_s}));
    const std::vector<QStringList> sai = IsqlLinhas(
        u"select coalesce(BC_IBSCBS, -1), coalesce(VLR_CBS, -1) from ARQ_SAI where NR_NF = '000123'"_s);
    ASSERT_EQ(sai.size(), 1u);
    EXPECT_EQ(sai[0], (QStringList{u"-1.00"_s, u"-1.00"_s}));
}

// A product whose cClassTrib belongs to another CST (UB14-10): the save
// says which item and why, before the note takes a number; nothing is
// stored or sent.
TEST_F(NFeIbsCbsRoadTest, ANoteWhoseIbsCbsTheTableRefusesIsNotSaved)
{
    TfrmVenda frm(dm.conexFDB, u"SP"_s);
    const auto servico = NFeRoad::Prepara(frm, ini, [this]() -> TfrmConfFIS & { return conf(); });
    const ItemDigitado itens[] = {kItens[0], {"5", "1", "000", "200034"}};
    DigitaNota(frm, itens);
    ASSERT_FALSE(HasFatalFailure());
    SalvaRecusada(frm, u"Item 2: cClassTrib 200034 incompatível com o CST 000"_s);
}

// A rate in the settings that is no rate: the items are typed as ever, each
// added and its panel cleared, and the save says which key, before the note
// takes a number; nothing is stored or sent.
TEST_F(NFeIbsCbsRoadTest, ASettingsRateThatIsNoRateRefusesTheSave)
{
    GravarIni(u"[NF]\r\nSEQNFE=000122\r\n[IBSCBS]\r\nCBS_2027=0,9x\r\n"_s);
    TfrmVenda frm(dm.conexFDB, u"SP"_s);
    const auto servico = NFeRoad::Prepara(frm, ini, [this]() -> TfrmConfFIS & { return conf(); });
    {
        const ScriptedBoxes nenhuma; // no box while the items are typed
        DigitaNota(frm, std::span(kItens).first(2));
    }
    ASSERT_FALSE(HasFatalFailure());
    SalvaRecusada(frm, u"Alíquota inválida nas configurações (seção IBSCBS): CBS_2027=0,9x"_s);
}
