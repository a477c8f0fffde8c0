// Notes typed by keys into the NF-e entry window, saved, sent to the local
// authority and printed: the authorised XML (xmllint), the stored note
// (isql-fb) and the DANFE (pdftotext) carry the figures the window showed.
// And the NF-e list's send when the status service fails its request.
#include "issuing/nfe_entry/frm_consulta_nfe.h"
#include "issuing/nfe_entry/frm_venda_road_test_support.h"
#include "issuing/nfe_entry/header_rules.h"
#include "issuing/nfe_entry/nfe_list_rules.h"
#include "issuing/nfe_entry/nfe_tax_calc.h"
#include "issuing/nfe_entry/nfe_windows.h"
#include "issuing/nfe_note_test_support.h"

#include "platform/report/report_test_support.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/input_block.h"
#include "platform/ui/offscreen_app_test_support.h"

#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QTimer>
#include <QXmlStreamReader>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace IssuingTest;

namespace {

using NFeRoad::Centavos;
using NFeRoad::LerXml;
using NFeRoad::XmlNFe;

// A line of a note: product code, quantity and unit price as typed (empty: the register's).
struct ItemDigitado {
    const char *codigo, *qtde, *preco;
};

// One row of the test table. The rows use designated initializers, which C++ accepts only in
// declaration order, so a new field has to stand here in the order in which the rows name it.
// Amounts typed and totalNota use the window's decimal comma; the amounts expected in the XML use
// a point.
struct NotaDigitada {
    const char *nome;
    std::vector<ItemDigitado> itens;
    // Typed in the totals panel; empty leaves "0,00".
    const char *despesa = "", *frete = "", *seguro = "", *desconto = "", *outras = "";
    // Typed in the volume fields.
    const char *especie = "", *qtdeVolumes = "", *marca = "", *numeroVolumes = "";
    // Zero-based row; -1 deletes nothing. The totals have been typed by then, so the charges must
    // be shared again over the items that stay.
    int excluir = -1;                // the grid row deleted after the totals were walked
    // This path types nothing into "NUMERO", so such a row must leave numeroVolumes empty: the
    // XML's nVol is compared with it.
    bool salvarPeloMouse = false;    // "NUMERO" clicked, then the next field
    // An index into the combo, not the XML's code: indexes 0, 1 and 2 give modFrete "0", "1" and
    // "2", but index 3 gives "9".
    int cbFrete = 0;                 // the freight line
    // A part of the registered name is enough: "RAPIDO" and "CARRETO" each match one carrier
    // inserted by Registros.
    const char *transportadora = ""; // typed in "COD./CNPJ TRANSP."
    const char *placa = nullptr;     // typed over the plate field; nullptr: as the carrier brought it
    // Expected.
    const char *totalNota;           // "TOTA DA NOTA"
    // Compared as text with the XML, so a zero must be written "0.00". vOutro is despesa and
    // outras together: 2,22 and 1,11 typed give "3.33".
    const char *vIPI, *vST, *vSeg, *vOutro, *vDesc, *vFrete;
    const char *modFrete;
    // A null docTransp means more than "not checked": the XML must then have neither carrier nor
    // vehicle. The plate is expected without its hyphen and state, so "ABC-1234/SP" becomes
    // "ABC1234" and "SP".
    const char *docTransp = nullptr, *placaXml = nullptr, *ufPlaca = nullptr;
    // One share for each item left after a deletion, in item order, since the list is read with
    // the item's index. Empty skips the check.
    std::vector<const char *> fretesItens = {};
    const char *vBCST = nullptr;     // expected ICMS-ST base, when given
};

// Loads its own products, tax codes and carriers before each test, because googletest builds a new
// fixture object for every TEST_F.
class NFeTotalsRoadTest : public NFeRoad::Fixture {
public:
    NFeTotalsRoadTest() { Registros(); }

    // Replaces the products and prepares what the expected figures rest on. In COD_FIS, TR = 'S'
    // goes with the CFOPs of the products that have an ST rate and IP = 'S' with those that have
    // IPI; 5401 has both.
    void Registros()
    {
        ExecSql(dm.conexFDB, "delete from ITENS");
        // Must come before the three inserts: run after them, it would turn their 'S' flags off,
        // and the ST and IPI rows would lose the taxes they expect.
        ExecSql(dm.conexFDB, "update COD_FIS set TR = 'N', IP = 'N'");
        ExecSql(dm.conexFDB, "insert into COD_FIS (CODNO, NATU, TR, IP) values ('5101', 'VENDA PRODUCAO', 'N', 'S')");
        ExecSql(dm.conexFDB, "insert into COD_FIS (CODNO, NATU, TR, IP) values ('5405', 'VENDA ST', 'S', 'N')");
        ExecSql(dm.conexFDB, "insert into COD_FIS (CODNO, NATU, TR, IP) values ('5401', 'VENDA ST IPI', 'S', 'S')");
        // code, CST, price, ICMS, ST rate, MVA, IPI, CFOP
        const char *produtos[] = {
            "'1', '000', 30, 18, 0, 0, 0, '5102'",   "'2', '000', 70, 18, 0, 0, 0, '5102'",
            "'3', '000', 30, 18, 0, 0, 10, '5101'",  "'4', '000', 70, 18, 0, 0, 10, '5101'",
            "'5', '010', 100, 18, 18, 40, 0, '5405'", "'6', '000', 10, 18, 0, 0, 0, '5102'",
            "'7', '000', 10, 18, 0, 0, 0, '5102'",   "'8', '000', 10, 18, 0, 0, 0, '5102'",
            "'9', '010', 100, 18, 18, 40, 10, '5401'", "'40', '000', 0.05, 18, 0, 0, 0, '5102', 'ALFINETE'",
        };
        // Twenty products at 1.09, codes 20 to 39, named so that no code typed matches another's name.
        for (int c = 20; c < 40; ++c)
            produtos_.push_back(QStringLiteral("'%1', '000', 1.09, 18, 0, 0, 0, '5102', 'MIUDEZA %2'")
                                    .arg(c)
                                    .arg(QChar(u'A' + (c - 20))));
        // A product without a name has 8 values and so 7 commas; it gets a null ninth value, which
        // the insert turns into 'PRODUTO ' and the code. Product '40' already has its name, hence
        // 8 commas, and goes in unchanged. A comma inside a name would upset this count.
        for (const char *p : produtos)
            produtos_.push_back(QString::fromLatin1(p).count(u',') == 7 ? QString::fromLatin1(p) + u", cast(null as varchar(20))"_s
                                                                       : QString::fromLatin1(p));
        // The values pass through a derived table so that the code can be used twice, padded to 13
        // characters as CODIG and as typed in the default name. Each product has a stock of 100
        // and a weight of 1, gross and net.
        for (const QString &p : produtos_)
            ExecSql(dm.conexFDB,
                    QStringLiteral("insert into ITENS (CODIG, DESCR, UNITA, CST, VENDA, ICMG, icm_st, subiv, ipi, "
                                   "CFOP, ESTOQUE, CSTS, COEFI, CSTPIS, CSTCOFINS, pliqui, pbruto, CLFISCAL, BARRAC) "
                                   "select lpad(c, 13), coalesce(d, 'PRODUTO ' || c), 'UN', cst, venda, icmg, st, mva, ipi, cfop, "
                                   "100, '102', 0, '01', '01', 1, 1, '22021000', '' from (select %1 from rdb$database) "
                                   "as p (c, cst, venda, icmg, st, mva, ipi, cfop, d)")
                        .arg(p));
        // A carrier with a CNPJ of digits only and a plate in the register's form; choosing it
        // must bring the plate into the window without typing.
        ExecSql(dm.conexFDB,
                "insert into ARQCLIT (CODIGO, COMERC, CGC, IESTA, ENDERECO, NUMERO, MUN, UF, PLACA) values "
                "('00002', 'RAPIDO TRANSPORTES LTDA', '11222333000181', '110042490114', 'RUA B', '5', 'SAO PAULO', "
                "'SP', 'ABC-1234/SP')");
        // The CPF is stored with its punctuation while the XML is expected to carry 12345678909,
        // digits only. Its plate is of SP, and the note that uses it types one of RJ over it.
        ExecSql(dm.conexFDB,
                "insert into ARQCLIT (CODIGO, COMERC, CGC, IESTA, ENDERECO, NUMERO, MUN, UF, PLACA) values "
                "('00003', 'JOAO CARRETO', '123.456.789-09', 'ISENTO', 'ESTRADA VELHA', 'KM 3', 'CAMPINAS', 'SP', "
                "'DEF-5678/SP')");
    }

    // Registros appends to this list and does not empty it, so a second call on the same fixture
    // would insert the products twice.
    QStringList produtos_;

    // What isql-fb reads of one value of the header.
    QString Isql(const QString &coluna, const QString &nota)
    {
        dm.conexFDB.Disconnect();   // the embedded engine lets one process at a time open the file
        db.connection.Disconnect();
        // With headings off and the blanks trimmed, what remains is the bare value, which Centavos
        // can read.
        return RunIsql(db.path, u"set heading off;\nselect "_s + coluna + u" from ARQ_SAI where NR_NF = '"_s + nota +
                                    u"';\n"_s)
            .trimmed();
    }
};

using NFeRoad::Abre;
using NFeRoad::Digita;

} // namespace

// Each note typed, saved and sent: xmllint accepts the authorised file, its
// vNF is the window's "TOTA DA NOTA", ARQ_SAI.VR_CONT and the DANFE's total,
// its totals are the sums of its items and add up, vPag is vNF, each
// item's vTotTrib is its own taxes, and freight mode and carrier are as typed.
TEST_F(NFeTotalsRoadTest, EachNoteAsTypedIsTheNoteAuthorisedAndPrinted)
{
    // The totals follow from the registered prices. ICMS-ST: 100.00 with a margin of 40 % gives a
    // base of 140.00; 18 % is 25.20, less the item's own ICMS of 18.00 leaves 7.20, so 107,20. The
    // discount row: 3 x 30.00 + 2 x 70.01 = 230.02, plus 2.00 and 4.00, less 5.00, is 231,02. The
    // half discount: 20 x 1.09 + 0.05 = 21.85, less 10.92, is 10,93. A changed price in Registros
    // changes these figures too.
    const NotaDigitada linhas[] = {
        {.nome = "ICMS only", .itens = {{"1", "3", ""}, {"2", "2", ""}}, .cbFrete = 0, .totalNota = "230,00",
         .vIPI = "0.00", .vST = "0.00", .vSeg = "0.00", .vOutro = "0.00", .vDesc = "0.00", .vFrete = "0.00",
         .modFrete = "0"},
        {.nome = "IPI 10 %, insurance and other expenses", .itens = {{"3", "3", ""}, {"4", "2", ""}},
         .despesa = "2,00", .seguro = "4,00", .cbFrete = 1, .totalNota = "259,00", .vIPI = "23.00", .vST = "0.00",
         .vSeg = "4.00", .vOutro = "2.00", .vDesc = "0.00", .vFrete = "0.00", .modFrete = "1"},
        {.nome = "ICMS-ST", .itens = {{"5", "1", ""}}, .cbFrete = 2, .totalNota = "107,20", .vIPI = "0.00",
         .vST = "7.20", .vSeg = "0.00", .vOutro = "0.00", .vDesc = "0.00", .vFrete = "0.00", .modFrete = "2"},
        {.nome = "freight by the issuer over three items", .itens = {{"6", "1", ""}, {"7", "1", ""}, {"8", "1", ""}},
         .frete = "10,00", .cbFrete = 0, .totalNota = "40,00", .vIPI = "0.00", .vST = "0.00", .vSeg = "0.00",
         .vOutro = "0.00", .vDesc = "0.00", .vFrete = "10.00", .modFrete = "0",
         .fretesItens = {"3.33", "3.33", "3.34"}},
        {.nome = "insurance, other expenses and discount", .itens = {{"1", "3", ""}, {"2", "2", "70,01"}},
         .despesa = "2,00", .seguro = "4,00", .desconto = "5,00", .cbFrete = 0, .totalNota = "231,02",
         .vIPI = "0.00", .vST = "0.00", .vSeg = "4.00", .vOutro = "2.00", .vDesc = "5.00", .vFrete = "0.00",
         .modFrete = "0"},
        {.nome = "a registered carrier, its plate, no freight", .itens = {{"1", "1", ""}}, .cbFrete = 3,
         .transportadora = "RAPIDO", .totalNota = "30,00", .vIPI = "0.00", .vST = "0.00", .vSeg = "0.00",
         .vOutro = "0.00", .vDesc = "0.00", .vFrete = "0.00", .modFrete = "9", .docTransp = "11222333000181",
         .placaXml = "ABC1234", .ufPlaca = "SP"},
        {.nome = "a carrier by CPF, a Mercosul plate typed, freight by the recipient", .itens = {{"2", "1", ""}},
         .frete = "5,00", .cbFrete = 1, .transportadora = "CARRETO", .placa = "abc1d23rj", .totalNota = "75,00",
         .vIPI = "0.00", .vST = "0.00", .vSeg = "0.00", .vOutro = "0.00", .vDesc = "0.00", .vFrete = "5.00",
         .modFrete = "1", .docTransp = "12345678909", .placaXml = "ABC1D23", .ufPlaca = "RJ"},
        {.nome = "an item deleted after the totals were walked, saved by the mouse",
         .itens = {{"1", "1", ""}, {"2", "1", ""}, {"6", "1", ""}}, .frete = "10,00", .excluir = 1,
         .salvarPeloMouse = true, .cbFrete = 0, .totalNota = "50,00", .vIPI = "0.00", .vST = "0.00",
         .vSeg = "0.00", .vOutro = "0.00", .vDesc = "0.00", .vFrete = "10.00", .modFrete = "0",
         .fretesItens = {"7.50", "2.50"}},
        {.nome = "twenty items at 1,09 and one at 0,05, a discount of half the goods",
         .itens = {{"20", "1", ""}, {"21", "1", ""}, {"22", "1", ""}, {"23", "1", ""}, {"24", "1", ""},
                   {"25", "1", ""}, {"26", "1", ""}, {"27", "1", ""}, {"28", "1", ""}, {"29", "1", ""},
                   {"30", "1", ""}, {"31", "1", ""}, {"32", "1", ""}, {"33", "1", ""}, {"34", "1", ""},
                   {"35", "1", ""}, {"36", "1", ""}, {"37", "1", ""}, {"38", "1", ""}, {"39", "1", ""},
                   {"40", "1", ""}},
         .desconto = "10,92", .cbFrete = 3, .totalNota = "10,93", .vIPI = "0.00", .vST = "0.00", .vSeg = "0.00",
         .vOutro = "0.00", .vDesc = "10.92", .vFrete = "0.00", .modFrete = "9"},
        {.nome = "freight, insurance and other expenses over seven items with odd cents",
         .itens = {{"20", "1", "1,01"}, {"21", "1", "2,03"}, {"22", "1", "3,07"}, {"23", "1", "4,11"},
                   {"24", "1", "5,13"}, {"25", "1", "6,17"}, {"26", "1", "7,19"}},
         .despesa = "2,22", .frete = "10,01", .seguro = "3,33", .outras = "1,11", .cbFrete = 0,
         .totalNota = "45,38", .vIPI = "0.00", .vST = "0.00", .vSeg = "3.33", .vOutro = "3.33", .vDesc = "0.00",
         .vFrete = "10.01", .modFrete = "0"},
        {.nome = "IPI with ST", .itens = {{"9", "1", ""}}, .cbFrete = 3, .totalNota = "119,72", .vIPI = "10.00",
         .vST = "9.72", .vSeg = "0.00", .vOutro = "0.00", .vDesc = "0.00", .vFrete = "0.00", .modFrete = "9",
         .vBCST = "154.00"},
        {.nome = "volumes and weights", .itens = {{"1", "2", ""}}, .especie = "CAIXA", .qtdeVolumes = "3",
         .marca = "VNF", .numeroVolumes = "1-3", .cbFrete = 3, .totalNota = "60,00", .vIPI = "0.00",
         .vST = "0.00", .vSeg = "0.00", .vOutro = "0.00", .vDesc = "0.00", .vFrete = "0.00", .modFrete = "9"},
    };

    // One window serves every row, so a value left over from one note would show up in the next.
    TfrmVenda frm(dm.conexFDB, u"SP"_s);
    const std::unique_ptr<TServicoNFe> servico =
        NFeRoad::Prepara(frm, ini, [this]() -> TfrmConfFIS & { return conf(); });
    const QString telas = vnftest::TempDir(u"nfe_entry_rows"_s);
    // Incremented before use, so the first note is 000123. The number the window gives is later
    // compared with this count, so each row must use up exactly one number.
    int numero = 122;
    for (const NotaDigitada &l : linhas) {
        SCOPED_TRACE(l.nome);
        const QString nota = QStringLiteral("%1").arg(++numero, 6, 10, QLatin1Char('0'));
        NFeItemsTest::Clica(frm.spIncluir);
        // Blank, not "0,00": the previous row's totals must be gone before the new note has any
        // item.
        for (const QLineEdit *ed : {frm.edTotNota, frm.edVIPI, frm.edTotProd})
            EXPECT_EQ(ed->text(), QString()) << "empty after INCLUIR: " << ed->objectName().toStdString();
        // An ASSERT that fails inside a helper only leaves the helper; this macro ends the test as
        // well, so no items are typed under a half-filled header.
        ASSERT_NO_FATAL_FAILURE(NFeRoad::Cabecalho(frm));
        if (*l.transportadora) {
            // A description other than kTransportadoraPropria shows that the text found a
            // registered carrier and did not leave the issuer's own transport in place.
            Digita(frm.edCodTransp, QString::fromLatin1(l.transportadora));
            ASSERT_FALSE(frm.edDescTransp->text().isEmpty());
            EXPECT_NE(frm.edDescTransp->text(), kTransportadoraPropria);
        }
        // After the carrier, because choosing one fills in its registered plate, which the typed
        // one has to replace.
        if (l.placa)
            Digita(frm.edPlacaUFTransp, QString::fromLatin1(l.placa));
        for (const ItemDigitado &i : l.itens) {
            // An empty price keeps the register's, so only rows such as product 2 at "70,01"
            // depart from it.
            Abre(frm, QString::fromLatin1(i.codigo));
            NFeItemsTest::Registra(frm, QString::fromLatin1(i.qtde), QString::fromLatin1(i.preco));
        }
        ASSERT_EQ(frm.cdsItens.RecordCount(), int(l.itens.size()));
        frm.edCodProd->setFocus();
        QTest::keyClick(frm.edCodProd, Qt::Key_Return);   // the items end: the totals panel
        // Fatal, because a disabled panel takes neither focus nor keys and every step below would
        // then fail for the same reason.
        ASSERT_TRUE(frm.pnlTotais->isEnabled());
        // Through the totals panel by Enter, weights first.
        const std::pair<QLineEdit *, const char *> valores[] = {
            {frm.edPesoBruto, ""}, {frm.edPesoLiq, ""},         {frm.edVlrIsento, ""},
            {frm.edOutDesp, l.despesa}, {frm.edVlrFrete, l.frete}, {frm.edVlrSeguro, l.seguro},
            {frm.edDesconto, l.desconto}, {frm.edOutras, l.outras}};
        // The list is also the expected focus order: nothing here sets the focus, so each field
        // must have received it from the Enter typed in the one before. A field moved in the panel
        // has to move here too.
        for (const auto &[ed, texto] : valores) {
            ASSERT_TRUE(ed->hasFocus()) << ed->objectName().toStdString();
            if (*texto) {
                // Selected first so that the typed text replaces the "0,00" shown instead of
                // joining it.
                ed->selectAll();
                QTest::keyClicks(ed, QString::fromLatin1(texto));
            }
            QTest::keyClick(ed, Qt::Key_Return);
        }
        frm.cbFrete->setCurrentIndex(l.cbFrete);
        size_t itensNota = l.itens.size();
        // The 10,00 of freight was typed while there were goods of 30, 70 and 10. Without the
        // second item it is shared over 30 and 10, which gives 7.50 and 2.50.
        if (l.excluir >= 0) {
            frm.dbListaItens->setCurrentIndex(frm.dbListaItens->model()->index(l.excluir, 0));
            // Scripted before the action is triggered, because the question opens and waits for
            // its answer inside trigger().
            ScriptedBoxes boxes;
            boxes.Expect(u"CONFIRMA EXCLUSÃO DO ITEM SELECIONADO"_s, u"ATENÇÃO"_s, mrYes);
            frm.dbListaItens->actions().first()->trigger();
            --itensNota;
        }
        // "NUMERO" is left out on purpose: leaving that field is what starts the save, so it is
        // typed last, with the answers already scripted.
        for (const auto &[ed, texto] : {std::pair{frm.edEspecie, l.especie}, {frm.edQtde, l.qtdeVolumes},
                                        {frm.edMarca, l.marca}}) {
            ed->setFocus();
            QTest::keyClicks(ed, QString::fromLatin1(texto));
        }
        // Copied before the save, so that the XML, the database and the DANFE are compared with
        // what the user saw when confirming.
        const QString totalJanela = frm.edTotNota->text();
        const QString pesoBruto = frm.edPesoBruto->text(), pesoLiq = frm.edPesoLiq->text();
        EXPECT_EQ(totalJanela, QLatin1String(l.totalNota));
        // The window's ICMS and ST totals, with the ICMSTot field each must equal.
        const std::pair<const char *, QString> icmsJanela[] = {{"vBC", frm.edBIcms->text()},
                                                               {"vICMS", frm.edVIcms->text()},
                                                               {"vBCST", frm.edBST->text()},
                                                               {"vST", frm.edVST->text()}};
        frm.grab().save(telas + u"/nota_"_s + nota + u".png"_s);
        {
            // Must live until the timer wait below has ended, since the result message appears
            // while the save is running.
            ScriptedBoxes boxes;
            boxes.Expect(u"DESEJA SALVAR NFe?"_s, u"ATENÇÃO"_s, mrYes);
            boxes.ExpectFirstLine(u"NF-e AUTORIZADA"_s, ApplicationTitle());
            // pnlTotaisExit disables the panel when the focus leaves it, and Qt gives no focus to
            // a widget inside a disabled parent.
            frm.pnlTotais->setEnabled(true);
            // Both ways of leaving "NUMERO" must start the save: by a click on another field, or
            // by Tab.
            if (l.salvarPeloMouse) {
                QTest::mouseClick(frm.edNumero, Qt::LeftButton);
                ASSERT_TRUE(frm.edNumero->hasFocus());
                QTest::mouseClick(frm.edEspecie, Qt::LeftButton);
            } else {
                frm.edNumero->setFocus();
                QTest::keyClicks(frm.edNumero, QString::fromLatin1(l.numeroVolumes));
                QTest::keyClick(frm.edNumero, Qt::Key_Tab);
            }
            // The save is driven by tSalvaNF. qWaitFor keeps the event loop turning, without which
            // the timer could not fire, and gives up after 20 seconds. A save that never started
            // ends the wait at once and is caught by the assertions that follow.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !frm.tSalvaNF->isActive(); }, 20000));
        }
        // Checked before any result, so that a complaint of the local authority is reported itself
        // and not as the differences it causes.
        ASSERT_TRUE(sefaz.Erros().empty()) << sefaz.Erros()[0];
        ASSERT_EQ(frm.edNota->text(), nota);

        // The stored note, read by isql-fb.
        const QString vrCont = Isql(u"VR_CONT"_s, nota);
        // Compared in cents, so the window's comma and the database's point do not matter.
        EXPECT_EQ(Centavos(vrCont), Centavos(totalJanela)) << vrCont.toStdString();
        const QString camXml = Consulta(u"select CAM_XML from ARQ_SAI where NR_NF = '"_s + nota + u"'"_s)
                                   .FieldByName("CAM_XML")
                                   .AsString();
        ASSERT_TRUE(QFile::exists(camXml)) << camXml.toStdString();
        // The validator returns its error text; an empty string means the file fits the schema of
        // a note together with its protocol.
        EXPECT_EQ(EngineTest::ValidarArquivo(camXml, u"procNFe_v4.00.xsd"_s), QString());

        // The authorised XML.
        const XmlNFe x = LerXml(camXml);
        // Fatal, since the loops below index the items; it also shows that a deleted item did not
        // reach the XML.
        ASSERT_EQ(x.itens.size(), itensNota);
        // A const hash: reading a missing field gives an empty string and adds nothing.
        const QHash<QString, QString> &t = x.total;
        EXPECT_EQ(Centavos(t[u"vNF"_s]), Centavos(totalJanela));
        const std::pair<const char *, const char *> totais[] = {{"vIPI", l.vIPI},   {"vST", l.vST},
                                                                {"vSeg", l.vSeg},   {"vOutro", l.vOutro},
                                                                {"vDesc", l.vDesc}, {"vFrete", l.vFrete}};
        // As text, so the two decimals are checked along with the value.
        for (const auto &[campo, esperado] : totais)
            EXPECT_EQ(t[QLatin1String(campo)], QLatin1String(esperado)) << campo;
        // ICMS is absent from the sum because the price already contains it, while ST and IPI come
        // on top. For the seven items with odd cents: 28.71 + 10.01 + 3.33 + 3.33 = 45.38.
        EXPECT_EQ(Centavos(t[u"vProd"_s]) - Centavos(t[u"vDesc"_s]) + Centavos(t[u"vST"_s]) +
                      Centavos(t[u"vFrete"_s]) + Centavos(t[u"vSeg"_s]) + Centavos(t[u"vOutro"_s]) +
                      Centavos(t[u"vII"_s]) + Centavos(t[u"vIPI"_s]),
                  Centavos(t[u"vNF"_s]));
        // "BASE ICMS", "VALOR ICMS" and the ST fields are the document's, and so
        // are the stored note's totals and the sums of its stored items.
        const TZQuery sai = Consulta(u"select BA_ICM, VR_ICM, SUBBAS, SUBICM from ARQ_SAI where NR_NF = '"_s + nota +
                                     u"'"_s);
        // The aliases are the XML field names in capitals, which is how the loop below finds each
        // column.
        const TZQuery sai1 = Consulta(u"select sum(BAICM) as VBC, sum(ICM) as VICMS, sum(BASEST) as VBCST, "
                                      u"sum(ICMSST) as VST from ARQ_SAI1 where NR_NF = '"_s + nota + u"'"_s);
        // Paired by position with icmsJanela: BA_ICM with vBC, VR_ICM with vICMS, SUBBAS with
        // vBCST, SUBICM with vST. Reordering one list means reordering the other.
        const char *colunasSai[] = {"BA_ICM", "VR_ICM", "SUBBAS", "SUBICM"};
        for (size_t k = 0; k < std::size(icmsJanela); ++k) {
            const auto &[campo, janela] = icmsJanela[k];
            const qint64 xml = Centavos(t[QLatin1String(campo)]);
            EXPECT_EQ(Centavos(janela), xml) << "window and XML: " << campo;
            EXPECT_EQ(Centavos(sai.FieldByName(colunasSai[k]).AsString()), xml) << "ARQ_SAI." << colunasSai[k];
            EXPECT_EQ(Centavos(sai1.FieldByName(QString::fromLatin1(campo).toUpper()).AsString()), xml) << "ARQ_SAI1 items' " << campo;
        }
        EXPECT_EQ(x.pagamentos, 1);
        EXPECT_EQ(x.vPag, t[u"vNF"_s]);
        // Gathered over the items and compared with the note's own vTotTrib further down.
        qint64 vTotTrib = 0;
        // These have the same name in the items and in the total. ST does not (vICMSST against
        // vST), so it is summed apart in somaST. An item that omits a field counts as zero.
        for (const char *campo : {"vProd", "vDesc", "vFrete", "vSeg", "vOutro", "vIPI"}) {
            qint64 soma = 0;
            for (const auto &item : x.itens)
                soma += Centavos(item.value(QLatin1String(campo), u"0"_s));
            EXPECT_EQ(soma, Centavos(t[QLatin1String(campo)])) << "items' " << campo;
        }
        qint64 somaST = 0;
        for (size_t n = 0; n < x.itens.size(); ++n) {
            const auto &item = x.itens[n];
            qint64 impostos = 0;
            for (const char *campo : {"vICMS", "vICMSST", "vIPI", "vPIS", "vCOFINS"})
                impostos += Centavos(item.value(QLatin1String(campo), u"0"_s));
            EXPECT_EQ(Centavos(item[u"vTotTrib"_s]), impostos) << "item " << n + 1;
            // An upper bound on the taxes of an item, which would catch a rate or a base out of
            // scale even where the sums agree.
            EXPECT_LT(impostos, Centavos(item[u"vProd"_s]));
            vTotTrib += impostos;
            somaST += Centavos(item.value(u"vICMSST"_s, u"0"_s));
            // Only items that bear IPI. The base is the goods alone: in the row with insurance and
            // other expenses, 10 % of 230.00 is 23.00, and the 6.00 of charges adds nothing to it.
            if (Centavos(item.value(u"vIPI"_s, u"0"_s)) > 0) {
                EXPECT_EQ(item[u"IPITrib/CST"_s], u"50"_s);
                // Centavos reads the rate as if it were an amount, so 10 % comes out as 1000.
                EXPECT_EQ(Centavos(item[u"IPITrib/pIPI"_s]), 1000);
                EXPECT_EQ(item[u"IPITrib/vBC"_s], item[u"vProd"_s]);
            }
            // Each share is rounded to the cent and the shares must still add up to what was
            // typed: 10.00 over three equal items is 3.33, 3.33 and 3.34, the last one taking the
            // cent left over.
            if (!l.fretesItens.empty()) {
                EXPECT_EQ(item[u"vFrete"_s], QLatin1String(l.fretesItens[n]));
            }
        }
        EXPECT_EQ(somaST, Centavos(t[u"vST"_s]));
        // With IPI the ST base starts from goods plus IPI: (100.00 + 10.00) x 1.40 = 154.00. Then
        // 18 % is 27.72, less 18.00 of own ICMS, which leaves the 9.72 expected as vST.
        if (l.vBCST) {
            EXPECT_EQ(t[u"vBCST"_s], QLatin1String(l.vBCST));
        }
        // Each stored item's shares and bases are its XML's to the cent; no
        // base is negative, and the ICMS base is the value less the discount
        // plus freight, insurance and other charges.
        const std::vector<QStringList> itensGravados = IsqlLinhas(
            u"select VRDESC, FRETE, SEGURO, ROUTRASDES + ROUTRAS, BAICM, BASEST from ARQ_SAI1 where NR_NF = '"_s +
            nota + u"' order by SEQ"_s);
        // The rows were read in SEQ order, so equal counts let the stored items and the XML's be
        // matched by position.
        ASSERT_EQ(itensGravados.size(), x.itens.size());
        for (size_t n = 0; n < x.itens.size(); ++n) {
            SCOPED_TRACE(testing::Message() << "item " << n + 1);
            const auto &item = x.itens[n];
            const auto xml = [&item](const char *campo) { return Centavos(item.value(QLatin1String(campo), u"0"_s)); };
            // In the order of the columns selected above. The two stored charges, ROUTRASDES and
            // ROUTRAS, are added there because the XML has the single field vOutro.
            const char *campos[] = {"vDesc", "vFrete", "vSeg", "vOutro", "vBC", "vBCST"};
            ASSERT_EQ(itensGravados[n].size(), qsizetype(std::size(campos)));
            for (size_t k = 0; k < std::size(campos); ++k)
                EXPECT_EQ(Centavos(itensGravados[n][qsizetype(k)]), xml(campos[k])) << campos[k];
            EXPECT_GE(xml("vBC"), 0);
            // For an item of 10.00 with 3.33 of freight the base is 13.33. Items without ICMS have
            // no such base to compare.
            if (xml("vICMS") > 0) {
                EXPECT_EQ(xml("vBC"), xml("vProd") - xml("vDesc") + xml("vFrete") + xml("vSeg") + xml("vOutro"));
            }
        }
        // The volume as typed, with the window's weights.
        EXPECT_EQ(x.volumes, 1);
        EXPECT_EQ(Centavos(x.volume[u"pesoB"_s]), Centavos(pesoBruto));
        EXPECT_EQ(Centavos(x.volume[u"pesoL"_s]), Centavos(pesoLiq));
        // A field missing from the XML reads as an empty string, which equals the row's empty
        // text, so rows without volume data pass too.
        EXPECT_EQ(x.volume.value(u"esp"_s), QLatin1String(l.especie));
        EXPECT_EQ(x.volume.value(u"marca"_s), QLatin1String(l.marca));
        EXPECT_EQ(x.volume.value(u"nVol"_s), QLatin1String(l.numeroVolumes));
        if (*l.qtdeVolumes) {
            EXPECT_EQ(x.volume.value(u"qVol"_s), QLatin1String(l.qtdeVolumes));
        }
        EXPECT_EQ(Centavos(t[u"vTotTrib"_s]), vTotTrib);
        // The XML's code, not the combo's index; see cbFrete in NotaDigitada.
        EXPECT_EQ(x.modFrete, QLatin1String(l.modFrete));
        if (l.docTransp) {
            // A carrier has one of the two documents, so the CPF is read only when there is no
            // CNPJ.
            const QString doc = x.transporta.value(u"CNPJ"_s, x.transporta.value(u"CPF"_s));
            EXPECT_EQ(doc, QLatin1String(l.docTransp));
            EXPECT_EQ(x.transporta[u"xNome"_s], frm.edDescTransp->text());
            EXPECT_FALSE(x.transporta[u"IE"_s].isEmpty());
            EXPECT_FALSE(x.transporta[u"xEnder"_s].isEmpty());
            EXPECT_FALSE(x.transporta[u"xMun"_s].isEmpty());
            // The carrier's own state, SP for both registered carriers; the vehicle's state comes
            // from the plate and can differ, as with the plate of RJ.
            EXPECT_EQ(x.transporta[u"UF"_s], u"SP"_s);
            EXPECT_EQ(x.veiculo[u"placa"_s], QLatin1String(l.placaXml));
            EXPECT_EQ(x.veiculo[u"UF"_s], QLatin1String(l.ufPlaca));
        } else {
            EXPECT_TRUE(x.transporta.isEmpty());
            EXPECT_TRUE(x.veiculo.isEmpty());
        }

        // The DANFE.
        ASSERT_FALSE(recibo.pdfs.isEmpty());
        // Each authorised note adds its PDF to the list, so the last one belongs to this row.
        const QString danfe = ReportTest::PdfTexto(recibo.pdfs.last());
        EXPECT_TRUE(danfe.contains(u"V. TOTAL DA NOTA"_s)) << danfe.toStdString();
        EXPECT_TRUE(danfe.contains(totalJanela)) << danfe.toStdString();
        EXPECT_TRUE(danfe.contains(u"VOLUMES TRANSPORTADOS"_s));
        // An empty text is found in any string, so this tests only the rows that typed volume
        // data.
        for (const char *volume : {l.especie, l.marca, l.numeroVolumes})
            EXPECT_TRUE(danfe.contains(QLatin1String(volume))) << volume;
    }
    // Input is blocked during a save; a block left behind would freeze the application's windows.
    EXPECT_FALSE(TInputBlock::Active());

    // The NF-e list shows each note's 44-digit key under "CHAVE".
    {
        TfrmConsultaNFe lista(dm.conexFDB, *servico);
        NFeItemsTest::Mostrar(lista);
        // Found by its title, so the test does not depend on the order of the columns.
        int chave = -1;
        for (int c = 0; c < lista.dbListaNFe->ColumnCount(); ++c)
            if (lista.dbListaNFe->Column(c).Title == u"CHAVE")
                chave = c;
        ASSERT_GE(chave, 0);
        static const QRegularExpression chaveNFe(u"^\\d{44}$"_s);
        // numero still holds the last number used, so the loop covers every note issued above.
        for (int n = 123; n <= numero; ++n) {
            const QString nota = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
            ASSERT_TRUE(lista.qryConsNFe.Locate(u"NR_NF"_s, nota));
            // Locate moves the query; the refresh brings the grid's current row along, and that
            // row is the one read next.
            lista.dbListaNFe->Refresh();
            const QString texto =
                lista.dbListaNFe->model()->index(lista.dbListaNFe->currentIndex().row(), chave).data().toString();
            EXPECT_TRUE(chaveNFe.match(texto).hasMatch()) << nota.toStdString() << ": " << texto.toStdString();
            EXPECT_EQ(texto, Consulta(u"select CHAVE_NF from ARQ_SAI where NR_NF = '"_s + nota + u"'"_s)
                                 .FieldByName("CHAVE_NF")
                                 .AsString());
        }
        lista.resize(1500, 420);
        lista.dbListaNFe->scrollTo(lista.dbListaNFe->model()->index(0, chave));
        lista.grab().save(telas + u"/lista_nfe.png"_s);
    }
    NFeItemsTest::Clica(frm.spLimpaLanc);
    for (const QLineEdit *ed : {frm.edTotNota, frm.edVIPI, frm.edTotProd, frm.edVIcms})
        EXPECT_EQ(ed->text(), QString()) << "empty after clearing: " << ed->objectName().toStdString();
}

// A discount above the goods is refused where it is typed and again at
// saving, with a message naming the field; nothing is stored.
TEST_F(NFeTotalsRoadTest, ADiscountAboveTheGoodsIsRefusedNamingTheField)
{
    TfrmVenda frm(dm.conexFDB, u"SP"_s);
    frm.ConfiguraEmissao(ini, conf().emitCRT, conf().emitProdOrigem);
    // Shortened so that a save started by mistake would act almost at once.
    frm.tSalvaNF->setInterval(1);
    NFeItemsTest::Mostrar(frm);
    NFeItemsTest::Clica(frm.spIncluir);
    frm.edCod->setFocus();
    QTest::keyClicks(frm.edCod, u"1"_s);
    QTest::keyClick(frm.edCod, Qt::Key_Return);
    frm.cbFormaPgto->setCurrentIndex(0);
    Digita(frm.edCFOP_COD, u"5102"_s);
    // Opens the product only as far as the CFOP panel, which the test wants to look at before
    // confirming it.
    NFeItemsTest::AbreAteModalidade(frm, u"1"_s);
    ASSERT_TRUE(frm.pnlCfopProd->isVisible());
    frm.grab().save(vnftest::TempDir(u"nfe_entry_cfop"_s) + u"/painel_cfop.png"_s);
    EXPECT_EQ(frm.edCfopDescProd->cursorPosition(), 0);   // its start shown
    NFeItemsTest::Clica(frm.btConfCFOP);
    NFeItemsTest::Registra(frm, u"1"_s, QString());
    frm.edCodProd->setFocus();
    QTest::keyClick(frm.edCodProd, Qt::Key_Return);
    ASSERT_TRUE(frm.pnlTotais->isEnabled());
    // The six fields that come before the discount, passed with their values untouched.
    for (QLineEdit *ed : {frm.edPesoBruto, frm.edPesoLiq, frm.edVlrIsento, frm.edOutDesp, frm.edVlrFrete,
                          frm.edVlrSeguro})
        QTest::keyClick(ed, Qt::Key_Return);
    ASSERT_TRUE(frm.edDesconto->hasFocus());
    // Ties the constant to the test's promise: the message must begin with the name of the field.
    ASSERT_TRUE(NfeEntry::kDescontoAcimaDosProdutos.startsWith(u"DESCONTO"_s));
    {
        ScriptedBoxes boxes;
        boxes.Expect(NfeEntry::kDescontoAcimaDosProdutos, ApplicationTitle());
        // The only item costs 30,00, so this is one cent above the goods.
        QTest::keyClicks(frm.edDesconto, u"30,01"_s);
        QTest::keyClick(frm.edDesconto, Qt::Key_Return);
    }
    EXPECT_TRUE(frm.edDesconto->hasFocus());
    // The discount within the goods passes.
    frm.edDesconto->selectAll();
    QTest::keyClicks(frm.edDesconto, u"30,00"_s);
    QTest::keyClick(frm.edDesconto, Qt::Key_Return);
    // Equal to the goods is still allowed: 30,00 less 30,00 leaves a note of zero.
    EXPECT_EQ(frm.edTotNota->text(), u"0,00"_s);
    EXPECT_FALSE(frm.edDesconto->hasFocus());
    // A discount above the goods that came in otherwise is refused at saving.
    frm.edDesconto->setText(u"30,01"_s);
    // Counted before the attempt, so the comparison below does not depend on what the fixture
    // already stored.
    const int notas = Consulta(u"select count(*) as N from ARQ_SAI"_s).FieldByName("N").AsInteger();
    {
        ScriptedBoxes boxes;
        // Only the refusal is scripted and not "DESEJA SALVAR NFe?": the discount has to be
        // checked before the user is asked to save.
        boxes.Expect(NfeEntry::kDescontoAcimaDosProdutos, ApplicationTitle());
        frm.edNumero->setFocus();
        QTest::keyClick(frm.edNumero, Qt::Key_Tab);
    }
    // The refusal leads back to the field to be corrected, starts no save timer and uses up no
    // note number.
    EXPECT_TRUE(frm.edDesconto->hasFocus());
    EXPECT_FALSE(frm.tSalvaNF->isActive());
    EXPECT_TRUE(frm.edNota->text().isEmpty());
    EXPECT_EQ(Consulta(u"select count(*) as N from ARQ_SAI"_s).FieldByName("N").AsInteger(), notas);
    frm.edDesconto->selectAll();
    QTest::keyClicks(frm.edDesconto, u"0"_s);   // corrected, the window may close
}

// A plate of neither form is refused in the window, naming the field; the
// register's form and a blank field pass.
TEST_F(NFeTotalsRoadTest, APlateOfNeitherFormIsRefusedNamingTheField)
{
    TfrmVenda frm(dm.conexFDB, u"SP"_s);
    frm.ConfiguraEmissao(ini, conf().emitCRT, conf().emitProdOrigem);
    NFeItemsTest::Mostrar(frm);
    NFeItemsTest::Clica(frm.spIncluir);
    ScriptedBoxes boxes;
    // In turn: two letters at the start, four letters at the start, two letters where the newer
    // form has one, and a well-formed plate with a state that does not exist.
    for (const char *texto : {"ab12345sp", "abcd123sp", "abc1dd3sp", "abc1234xx"}) {
        SCOPED_TRACE(texto);
        // Queued before the typing, because the message opens as the field is left, inside Digita.
        boxes.Expect(kPlacaInvalida, ApplicationTitle());
        Digita(frm.edPlacaUFTransp, QString::fromLatin1(texto));
        EXPECT_TRUE(frm.edPlacaUFTransp->hasFocus());
    }
    // The older form, three letters and four digits, and the Mercosul form with a letter in the
    // fifth place, both typed in small letters.
    for (const char *texto : {"abc1234sp", "abc1d23rj"}) {
        SCOPED_TRACE(texto);
        Digita(frm.edPlacaUFTransp, QString::fromLatin1(texto));
        EXPECT_FALSE(frm.edPlacaUFTransp->hasFocus());
    }
    EXPECT_EQ(MaskedText(frm.edPlacaUFTransp), u"ABC-1D23/RJ"_s);   // in the register's form

    // The "%" beside the discount does nothing.
    ASSERT_EQ(frm.spDesconto->text(), u"%"_s);
    frm.edDesconto->setText(u"1,00"_s);
    NFeItemsTest::Clica(frm.spDesconto);
    EXPECT_EQ(frm.edDesconto->text(), u"1,00"_s);
}

// "ENVIAR NFe" of the NF-e list when the status service fails its request
// (an HTTP error, a server certificate the client does not trust): the
// contingency question; No sends nothing, Yes issues the note offline.
TEST_F(NFeTotalsRoadTest, TheListAsksForContingencyWhenTheStatusServiceFails)
{
    TestCertificados::Opcoes outra;
    outra.ac = 7;   // a CA of its own, which signed nothing of the authority
    const QString caEstranha = TestCertificados::Gerar(outra).caPem;
    // A reference to the live configuration, so the CA set by the second case takes effect in the
    // service used by the window.
    TWebServicesConf &ws = dm.FisNFCE.Configuracoes().WebServices();
    // Each case carries its own way of breaking the service and of restoring it, so that the next
    // case starts from a working one.
    const struct {
        const char *nome;
        std::function<void()> falhar, voltar;
    } falhas[] = {
        {"HTTP 500", [this] { sefaz.StatusHttp = 500; }, [this] { sefaz.StatusHttp = 200; }},
        {"TLS refused", [&] { ws.SetArquivoCA(caEstranha); }, [&] { ws.SetArquivoCA(sefaz.CaServidor()); }},
    };
    // Shared by both cases, so anything the first contingency left switched on would show in the
    // second.
    const std::unique_ptr<TServicoNFe> servico = ServicoNFeDoEmissor([this]() -> TfrmConfFIS & { return conf(); });
    int numero = 200;
    for (const auto &f : falhas) {
        SCOPED_TRACE(f.nome);
        NotaTeste n;
        n.numero = ++numero;
        NovaNotaNFe(dm.conexFDB, n);
        const QString nota = QStringLiteral("%1").arg(n.numero, 6, 10, QLatin1Char('0'));
        TfrmConsultaNFe frm(dm.conexFDB, *servico);
        NFeItemsTest::Mostrar(frm);
        ASSERT_TRUE(frm.qryConsNFe.Locate(u"NR_NF"_s, nota));
        frm.dbListaNFe->Refresh();
        // Found by its text among the window's actions; the assertion below stops the test if the
        // text changes.
        QAction *enviar = nullptr;
        for (QAction *a : frm.findChildren<QAction *>())
            if (a->text() == u"ENVIAR NFe")
                enviar = a;
        ASSERT_NE(enviar, nullptr);
        f.falhar();
        // Taken before the attempts, because the counter runs on from one case to the next.
        const int status = sefaz.Contagem(u"NFeStatusServico4"_s);
        {
            // Answering No must leave the note as it was: no authorisation request at the
            // authority and no protocol stored.
            ScriptedBoxes boxes;
            boxes.Expect(kPerguntaContingenciaNFe, u"Atenção"_s, mrNo);
            enviar->trigger();
        }
        EXPECT_EQ(sefaz.Contagem(u"NFeAutorizacao4"_s), 0);
        EXPECT_TRUE(Consulta(u"select PROTO from ARQ_SAI where NR_NF = '"_s + nota + u"'"_s)
                        .FieldByName("PROTO")
                        .AsString()
                        .trimmed()
                        .isEmpty());
        {
            // The same note is sent again, still with the service failing. After Yes two more
            // messages follow, the warning of the offline mode and then the result, in this order.
            ScriptedBoxes boxes;
            boxes.Expect(kPerguntaContingenciaNFe, u"Atenção"_s, mrYes);
            boxes.Expect(u"NOTA SERA EMITIDA EM MODO CONTIGENCIA\rTRANSMITIR NFCE DENTRO DE 24HS"_s, ApplicationTitle());
            boxes.Expect(u"NF-e EMITIDA EM CONTINGÊNCIA\rTRANSMITA-A À SEFAZ DENTRO DO PRAZO"_s, ApplicationTitle());
            enviar->trigger();
        }
        // Restored before the checks, so a failed one cannot leave the service broken for the next
        // case.
        f.voltar();
        // With the certificate refused the connection ends before any request reaches the service,
        // so only the HTTP case can raise the counter. The std::string makes this a comparison of
        // text and not of pointers.
        if (f.nome == std::string("HTTP 500")) {
            EXPECT_GT(sefaz.Contagem(u"NFeStatusServico4"_s), status);   // the authority was asked and failed
        }
        EXPECT_EQ(sefaz.Contagem(u"NFeAutorizacao4"_s), 0);   // offline: nothing sent
        // The offline mode holds for this one note: the configuration must be back to normal, or
        // the next note would be issued offline without a question.
        EXPECT_EQ(dm.FisNFCE.Configuracoes().Geral().FormaEmissao(), pcnConversao::teNormal);
        EXPECT_EQ(Consulta(u"select OBS from ARQ_SAI where NR_NF = '"_s + nota + u"'"_s).FieldByName("OBS").AsString(),
                  u"P"_s);
    }
}
