// Notes typed by keys into the NF-e entry window, saved, authorised by the
// local authority and printed, each read at the far end: the stored rows
// (isql-fb), the authorised XML (xmllint) and the DANFE (pdftotext). The
// carrier found by its CPF or CNPJ (punctuated or not, alphanumeric), a
// failed carrier search, an item opened again and registered unchanged, the
// weights typed, volumes without a count, and quantities and unit prices
// printed with the places they carry.
#include "issuing/nfe_entry/frm_venda_road_test_support.h"
#include "issuing/nfe_entry/header_rules.h"
#include "issuing/nfe_note_test_support.h"

#include "platform/report/report_test_support.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/offscreen_app_test_support.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace IssuingTest;

namespace {

// One text typed into the carrier field, with the result expected before the next one is typed
// over it.
struct Transportadora {
    const char *digitado;
    const char *mostrado;   // the carrier's name shown once the field is left
};

// One item as typed; an empty preco leaves the price that the product's register brought.
struct Item {
    const char *codigo, *qtde, *preco;
};

// One case of the table, both what is typed and what is expected. The defaults describe a note
// without a carrier and with one kilo of cheese, so a case names only what differs. Designated
// initializers must follow the order of declaration, so a member moved here means reordering the
// cases too.
struct Nota {
    const char *nome;
    std::vector<Transportadora> transportadoras = {};   // typed one after the other
    bool gradeDeixada = false;   // the last text opens the match grid, left by a click elsewhere
    std::vector<Item> itens = {};
    bool reabre = false;         // the last item opened again and registered unchanged
    // An empty text is not typed, so the weights stay as the window worked them out.
    const char *pesoBruto = "", *pesoLiq = "", *qtdeVolumes = "", *especie = "";
    // Expected: the carrier as stored (CGC3, FIRMA3), sent (transporta) and printed.
    const char *cgc3 = "", *firma3 = "O PROPRIO", *docXml = nullptr, *docDanfe = nullptr;
    // The weights as stored (ARQ_SAI) and sent (<vol>); untyped, a kilo of cheese weighs a kilo.
    const char *bruto = "1.00", *liquido = "1.00", *pesoBXml = "1.000", *pesoLXml = "1.000";
    const char *qVol = nullptr;   // <qVol>; nullptr: left out
    // The items as stored (QTD|UNITARIO|TOTAL) and sent (qCom|vUnCom|vProd).
    std::vector<const char *> itensGravados = {}, itensXml = {};
    std::vector<const char *> naDanfe = {}, foraDaDanfe = {};
};

// Sets up a register of two products and three extra carriers, and reads the stored rows through a
// separate isql-fb process rather than the window's own connection.
class NFeFiguresRoadTest : public NFeRoad::Fixture {
public:
    NFeFiguresRoadTest()
    {
        // The products are replaced outright, so codes 1 and 2, padded to 13 places by the insert,
        // can only be the cheese and the screws.
        ExecSql(dm.conexFDB, "delete from ITENS");
        ExecSql(dm.conexFDB, "update COD_FIS set TR = 'N', IP = 'N'");
        // Weighed cheese by the kilo and screws by the thousand, no weight in the register.
        for (const char *p : {"'1', 'QUEIJO MINAS', 'KG', 39.90", "'2', 'PARAFUSO 3MM', 'UN', 0.0125"})
            ExecSql(dm.conexFDB,
                    QStringLiteral("insert into ITENS (CODIG, DESCR, UNITA, CST, VENDA, ICMG, icm_st, subiv, ipi, "
                                   "CFOP, ESTOQUE, CSTS, COEFI, CSTPIS, CSTCOFINS, pliqui, pbruto, CLFISCAL, BARRAC) "
                                   "select lpad(c, 13), d, u, '000', v, 18, 0, 0, 0, '5102', 5000, '102', 0, '01', "
                                   "'01', 0, 0, '22021000', '' from (select %1 from rdb$database) as p (c, d, u, v)")
                        .arg(QLatin1String(p)));
        // Two carriers alike in name, one with a punctuated CPF; one with an alphanumeric CNPJ.
        const char *transportadoras[] = {
            "'00002', 'RAPIDO TRANSPORTES LTDA', '44556677000186', 'ABC-1234/SP'",
            "'00003', 'JOSE CARRETO TRANSPORTES', '123.456.789-09', 'DEF-5678/SP'",
            "'00004', 'ALFA CARGAS LTDA', '12.ABC.345/01DE-35', 'GHI-9012/SP'",
        };
        // Each literal gives code, name, document and plate; the remaining columns are the same
        // for all. TRANSPORTES occurs in two of the names, which is what makes that text open the
        // match grid.
        for (const char *t : transportadoras)
            ExecSql(dm.conexFDB,
                    QStringLiteral("insert into ARQCLIT (CODIGO, COMERC, CGC, PLACA, IESTA, ENDERECO, NUMERO, MUN, UF) "
                                   "values (%1, '110042490114', 'RUA B', '5', 'SAO PAULO', 'SP')")
                        .arg(QLatin1String(t)));
    }

    // The rows isql-fb reads, their values joined by "|".
    QStringList Isql(const QString &select)
    {
        dm.conexFDB.Disconnect();   // the embedded engine lets one process at a time open the file
        db.connection.Disconnect();
        QStringList linhas;
        // Runs of blanks shrink to one, which then becomes the separator: "0.437000   39.900000
        // 17.44" reads "0.437000|39.900000|17.44". A value containing a space would split in two
        // and an empty one would vanish, so a query has to replace both beforehand.
        for (const QString &l : RunIsql(db.path, u"set heading off;\nset list off;\n"_s + select + u";\n"_s).split(u'\n'))
            if (!l.trimmed().isEmpty())
                linhas << l.simplified().replace(u' ', u'|');
        return linhas;
    }
};

using NFeRoad::Abre;
using NFeRoad::Digita;

} // namespace

// Takes every case through the whole road in one window: header, carriers, items, totals, save,
// then the checks on the window, the rows, the XML and the DANFE. A fatal failure ends the test,
// since the notes after it count on its number having been used.
TEST_F(NFeFiguresRoadTest, EachNoteAsTypedIsStoredSentAndPrinted)
{
    const Nota notas[] = {
        {.nome = "a carrier by its CPF's digits, stored punctuated",
         .transportadoras = {{"12345678909", "JOSE CARRETO TRANSPORTES"}},
         .itens = {{"1", "1", ""}},
         .cgc3 = "00003", .firma3 = "JOSE CARRETO TRANSPORTES", .docXml = "12345678909",
         .docDanfe = "123.456.789-09"},
        {.nome = "a CPF of no carrier after another carrier, then that one's CNPJ punctuated",
         .transportadoras = {{"RAPIDO", "RAPIDO TRANSPORTES LTDA"},
                             {"98765432100", "O PROPRIO"},
                             {"44.556.677/0001-86", "RAPIDO TRANSPORTES LTDA"}},
         .itens = {{"1", "1", ""}},
         .cgc3 = "00002", .firma3 = "RAPIDO TRANSPORTES LTDA", .docXml = "44556677000186",
         .docDanfe = "44.556.677/0001-86"},
        {.nome = "an alphanumeric CNPJ typed without punctuation",
         .transportadoras = {{"12abc34501de35", "ALFA CARGAS LTDA"}},
         .itens = {{"1", "1", ""}},
         .cgc3 = "00004", .firma3 = "ALFA CARGAS LTDA", .docXml = "12ABC34501DE35"},
        {.nome = "a search left in its match grid after another carrier: no carrier at all",
         .transportadoras = {{"RAPIDO", "RAPIDO TRANSPORTES LTDA"}, {"TRANSPORTES", "O PROPRIO"}},
         .gradeDeixada = true,
         .itens = {{"1", "1", ""}},
         .foraDaDanfe = {"RAPIDO", "44.556.677/0001-86"}},
        {.nome = "0,437 kg at 39,90 and 1000 screws at 0,0125, the screws opened again unchanged",
         .itens = {{"1", "0,437", ""}, {"2", "1000", "0,0125"}},
         .reabre = true,
         .bruto = "0.44", .liquido = "0.44", .pesoBXml = "0.440", .pesoLXml = "0.440",
         .itensGravados = {"0.437000|39.900000|17.44", "1000.000000|0.012500|12.50"},
         .itensXml = {"0.4370|39.9000000000|17.44", "1000.0000|0.0125000000|12.50"},
         .naDanfe = {"0,437", "39,90", "17,44", "1.000,00", "0,0125", "12,50"},
         .foraDaDanfe = {"0,44 ", "0,01 ", "13,00"}},
        {.nome = "weights typed, no count of volumes",
         .itens = {{"1", "2", ""}},
         .pesoBruto = "6,50", .pesoLiq = "6,00", .especie = "CAIXA",
         .bruto = "6.50", .liquido = "6.00", .pesoBXml = "6.500", .pesoLXml = "6.000",
         .naDanfe = {"6,500", "6,000", "CAIXA"}},
        {.nome = "weights typed with a count of volumes",
         .itens = {{"1", "2", ""}},
         .pesoBruto = "12,35", .pesoLiq = "11,90", .qtdeVolumes = "3", .especie = "CAIXA",
         .bruto = "12.35", .liquido = "11.90", .pesoBXml = "12.350", .pesoLXml = "11.900", .qVol = "3",
         .naDanfe = {"12,350", "11,900"}},
    };

    TfrmVenda frm(dm.conexFDB, u"SP"_s);
    const auto servico = NFeRoad::Prepara(frm, ini, [this]() -> TfrmConfFIS & { return conf(); });
    const QString telas = vnftest::TempDir(u"nfe_entry_figures"_s);
    // Incremented before use and padded to six digits: the first note expects 000123, the second
    // 000124.
    int numero = 122;
    for (const Nota &l : notas) {
        SCOPED_TRACE(l.nome);
        const QString nota = QStringLiteral("%1").arg(++numero, 6, 10, QLatin1Char('0'));
        NFeItemsTest::Clica(frm.spIncluir);
        // A fatal failure inside a helper only leaves the helper; this wrapper stops the test as
        // well.
        ASSERT_NO_FATAL_FAILURE(NFeRoad::Cabecalho(frm));
        for (size_t t = 0; t < l.transportadoras.size(); ++t) {
            // Every text is typed over the result of the one before, so a document that matches no
            // carrier must bring back O PROPRIO and not keep the earlier name.
            const Transportadora &tr = l.transportadoras[t];
            SCOPED_TRACE(tr.digitado);
            Digita(frm.edCodTransp, QString::fromLatin1(tr.digitado));
            // Only the last text is abandoned this way. The click takes the focus from the grid
            // with no row chosen, which must close it and leave no carrier, not even the one found
            // before.
            if (l.gradeDeixada && t + 1 == l.transportadoras.size()) {
                ASSERT_TRUE(frm.dbListaTransp->hasFocus());
                QTest::mouseClick(frm.edDescTransp, Qt::LeftButton);
                EXPECT_FALSE(frm.dbListaTransp->isVisible());
            }
            EXPECT_EQ(frm.edDescTransp->text(), QLatin1String(tr.mostrado));
            if (QLatin1String(tr.mostrado) == kTransportadoraPropria) {
                // The mask's own "-" and "/" stay in an empty plate field, so they are taken out
                // before testing for emptiness.
                EXPECT_TRUE(frm.edPlacaUFTransp->text().remove(u'-').remove(u'/').trimmed().isEmpty());
            }
        }
        for (const Item &i : l.itens) {
            Abre(frm, QString::fromLatin1(i.codigo));
            NFeItemsTest::Registra(frm, QString::fromLatin1(i.qtde), QString::fromLatin1(i.preco));
        }
        if (l.reabre) {
            const Item &i = l.itens.back();
            // Kept from before the item is reopened, to compare with the total after it is
            // registered again.
            const QString total = frm.cdsItens.FieldByName(u"tProd"_s).AsString();
            {
                ScriptedBoxes boxes;
                boxes.Expect(u"DESEJA ALTERAR PRODUTO"_s, u"ATENÇÃO"_s, mrYes);
                Abre(frm, QString::fromLatin1(i.codigo));
            }
            // The price must come back with all its places. Shown as 0,01, it would be registered
            // as that, and 1000 screws would fall from 12,50 to 10,00. A case with reabre
            // therefore needs a price typed for its last item.
            EXPECT_EQ(frm.edVUnitProd->text(), QString::fromLatin1(i.preco));
            frm.grab().save(telas + u"/item_reaberto.png"_s);
            // The quantity is given back exactly as the field shows it and the price is left
            // alone, so any change in the total comes from the reopening itself.
            NFeItemsTest::Registra(frm, frm.edQtdeProd->text(), QString());   // as shown
            // SEQ counts from 1, so the number of items is the last one's SEQ; the reopened item
            // must keep its place.
            ASSERT_TRUE(frm.cdsItens.Locate(u"SEQ"_s, int(l.itens.size())));
            EXPECT_EQ(frm.cdsItens.FieldByName(u"tProd"_s).AsString(), total);
        }
        // Also shows that registering a reopened item replaces its row instead of adding another.
        ASSERT_EQ(frm.cdsItens.RecordCount(), int(l.itens.size()));
        frm.edCodProd->setFocus();
        QTest::keyClick(frm.edCodProd, Qt::Key_Return);   // the items end: the totals panel
        ASSERT_TRUE(frm.pnlTotais->isEnabled());
        // The fields are listed in the order Return walks through them. Each must already hold the
        // focus when its turn comes, so a field added or moved in the window has to be added or
        // moved here.
        for (const auto &[ed, texto] : {std::pair{frm.edPesoBruto, l.pesoBruto}, {frm.edPesoLiq, l.pesoLiq},
                                        {frm.edVlrIsento, ""}, {frm.edOutDesp, ""}, {frm.edVlrFrete, ""},
                                        {frm.edVlrSeguro, ""}, {frm.edDesconto, ""}, {frm.edOutras, ""}}) {
            ASSERT_TRUE(ed->hasFocus()) << ed->objectName().toStdString();
            if (*texto) {
                // The weights may already hold a computed value; selecting it lets the typed text
                // replace it instead of joining it.
                ed->selectAll();
                QTest::keyClicks(ed, QString::fromLatin1(texto));
            }
            QTest::keyClick(ed, Qt::Key_Return);
        }
        frm.cbFrete->setCurrentIndex(l.docXml ? 1 : 3);
        // These two get the focus directly, not through the chain of Return keys above.
        for (const auto &[ed, texto] : {std::pair{frm.edEspecie, l.especie}, {frm.edQtde, l.qtdeVolumes}}) {
            ed->setFocus();
            QTest::keyClicks(ed, QString::fromLatin1(texto));
        }
        NFeRoad::SalvaAutorizada(frm);
        ASSERT_TRUE(sefaz.Erros().empty()) << sefaz.Erros()[0];
        // The number is checked before anything is read back, because every query below looks the
        // note up by it.
        ASSERT_EQ(frm.edNota->text(), nota);
        frm.grab().save(telas + u"/nota_"_s + nota + u".png"_s);

        // The window as saved.
        EXPECT_EQ(frm.edDescTransp->text(), QLatin1String(l.firma3));
        const QString pesoBruto = frm.edPesoBruto->text(), pesoLiq = frm.edPesoLiq->text();
        // Saving must not reformat a typed weight: "6,50" still reads "6,50". Untyped weights are
        // checked in the row and the XML below.
        if (*l.pesoBruto) {
            EXPECT_EQ(pesoBruto, QLatin1String(l.pesoBruto));
            EXPECT_EQ(pesoLiq, QLatin1String(l.pesoLiq));
        }

        // The stored note, read by isql-fb.
        const QString camXml = Consulta(u"select CAM_XML from ARQ_SAI where NR_NF = '"_s + nota + u"'"_s)
                                   .FieldByName("CAM_XML")
                                   .AsString();
        // Empty values become "-" and spaces in the name become "_", so that Isql always yields
        // five parts. The second case reads "00002|1.00|1.00|-|RAPIDO_TRANSPORTES_LTDA".
        const QStringList cabecalho =
            Isql(u"select coalesce(nullif(CGC3, ''), '-'), BRUTO, LIQUIDO, coalesce(nullif(QUANTRA, ''), '-'), "
                 u"replace(FIRMA3, ' ', '_') "
                 u"from ARQ_SAI where NR_NF = '"_s + nota + u"'"_s);
        ASSERT_EQ(cabecalho.size(), 1);
        EXPECT_EQ(cabecalho[0], QStringLiteral("%1|%2|%3|%4|%5")
                                    .arg(*l.cgc3 ? QLatin1String(l.cgc3) : QLatin1String("-"), QLatin1String(l.bruto),
                                         QLatin1String(l.liquido), *l.qtdeVolumes ? QLatin1String(l.qtdeVolumes) : QLatin1String("-"),
                                         QString::fromLatin1(l.firma3).replace(u' ', u'_')));
        // The stored quantity keeps its places, and only the total is rounded: 0,437 × 39,90 =
        // 17,4363, stored as 17.44. A quantity cut to 0,44 would have given 17,56.
        if (!l.itensGravados.empty()) {
            QStringList esperado;
            for (const char *i : l.itensGravados)
                esperado << QLatin1String(i);
            EXPECT_EQ(Isql(u"select QTD, UNITARIO, TOTAL from ARQ_SAI1 where NR_NF = '"_s + nota + u"' order by SEQ"_s),
                      esperado);
        }

        // The authorised document, valid to the schemas the program validates against.
        ASSERT_TRUE(QFile::exists(camXml)) << camXml.toStdString();
        EXPECT_EQ(EngineTest::ValidarArquivo(camXml, u"procNFe_v4.00.xsd"_s), QString());
        const NFeRoad::XmlNFe x = NFeRoad::LerXml(camXml);
        if (l.docXml) {
            // Takes the CPF when the document has one and the CNPJ otherwise. Either is expected
            // without punctuation, whatever way it was typed or registered, and with the letters
            // of an alphanumeric CNPJ in capitals.
            EXPECT_EQ(x.transporta.value(u"CPF"_s, x.transporta.value(u"CNPJ"_s)), QLatin1String(l.docXml));
            EXPECT_EQ(x.transporta.value(u"xNome"_s), QLatin1String(l.firma3));
        } else {
            // With the shop's own transport the document names neither a carrier nor a vehicle.
            EXPECT_TRUE(x.transporta.isEmpty());
            EXPECT_TRUE(x.veiculo.isEmpty());
        }
        EXPECT_EQ(x.volume.value(u"pesoB"_s), QLatin1String(l.pesoBXml));
        EXPECT_EQ(x.volume.value(u"pesoL"_s), QLatin1String(l.pesoLXml));
        // A tag left out reads as an empty string, which is what nullptr in the case stands for.
        EXPECT_EQ(x.volume.value(u"qVol"_s), l.qVol ? QLatin1String(l.qVol) : QString());
        if (!l.itensXml.empty()) {
            // The sizes must agree before the loop uses one index for both lists.
            ASSERT_EQ(x.itens.size(), l.itensXml.size());
            for (size_t n = 0; n < x.itens.size(); ++n)
                EXPECT_EQ(x.itens[n].value(u"qCom"_s) + u'|' + x.itens[n].value(u"vUnCom"_s) + u'|' +
                              x.itens[n].value(u"vProd"_s),
                          QLatin1String(l.itensXml[n]));
        }

        // The DANFE.
        ASSERT_FALSE(recibo.pdfs.isEmpty());
        // The list of PDFs grows over the test; the last one belongs to the note just saved.
        const QString danfe = ReportTest::PdfTexto(recibo.pdfs.last());
        const auto mostra = [&danfe](const QString &texto) { return danfe.contains(texto); };
        // Text that must be on the page whatever the note; without it, an empty extraction would
        // pass all the checks for absent texts below.
        EXPECT_TRUE(mostra(u"V. TOTAL DA NOTA"_s));
        if (l.docDanfe) {
            EXPECT_TRUE(mostra(QLatin1String(l.docDanfe))) << danfe.toStdString();
        }
        if (l.docXml) {
            EXPECT_TRUE(mostra(QLatin1String(l.firma3))) << danfe.toStdString();
        }
        for (const char *texto : l.naDanfe)
            EXPECT_TRUE(mostra(QString::fromUtf8(texto))) << texto << "\n" << danfe.toStdString();
        // The trailing blank in "0,44 " and "0,01 " matters: it catches a rounded quantity or
        // price, yet lets the weight 0,440 and the price 0,0125 through. "13,00" is what 1000
        // screws would cost at 0,013.
        for (const char *texto : l.foraDaDanfe)
            EXPECT_FALSE(mostra(QString::fromUtf8(texto))) << texto << "\n" << danfe.toStdString();
        // The 0 has to be the first thing on its line, so a count such as 10 before CAIXA would
        // not match.
        if (*l.pesoBruto && !l.qVol) {
            // The volumes' row: no count printed before the kind.
            static const QRegularExpression semQuantidade(u"\\n\\s*0\\s+CAIXA"_s);
            EXPECT_FALSE(semQuantidade.match(danfe).hasMatch()) << danfe.toStdString();
        }
    }
}
