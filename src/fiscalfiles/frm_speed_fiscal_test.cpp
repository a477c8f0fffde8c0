/*
 * Generates SPED Fiscal files through the real window from a test database, a legacy folder and a
 * settings file, then compares the written records with amounts worked out by hand. A typical test
 * fills those sources through the fixture, opens a window on a period, sets its controls and calls
 * the shared helper, which answers the closing box, checks the file and returns its lines. Tests
 * of a refusal bypass that helper, because it expects a finished file; they script the error box
 * and look for a file left behind. Settings are read when a window is built, while documents,
 * stock and issuer are read when it generates, so the order of the setup steps matters.
 * RecordFields leaves the record name out, so index 0 is the first field after it.
 */
#include "fiscalfiles/frm_speed_fiscal.h"

#include "fiscalfiles/fiscal_files_test_support.h"
#include "fiscal/core/ini_file.h"
#include "platform/ui/message_boxes.h"
#include "sped/testing/sped_checker.h"
#include "sped/testing/sped_checker_rules.h"
#include "sped/testing/sped_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace FiscalFilesTest;

namespace {

// Adds to the shared fixture a settings file that is complete enough to generate from, a window on
// a chosen period and one checked way to generate. What a test doesn't set stays as the
// constructor leaves it.
class SpedFiscalWindow : public Fixture {
public:
    // Starts with no legacy customers and with an empty list of legacy units, so that a test
    // states the ones it depends on. Products are left to the test: those that generate call
    // ItensLegado first, even with an empty list.
    SpedFiscalWindow()
    {
        // The accountant's municipality is required; the rest as a user leaves it.
        QFile f(ini);
        // The member ini already has its value here, since default member initialisers run before
        // the constructor body.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // BL_E carries a revenue code but no DIA_VCTO, so the tests that expect a due date of
        // 10062024 rely on the window's default day 10. Without COD_REC, a month with ICMS to pay
        // would add a warning and a refusal line to the closing message.
        f.write("[BL_0-CONT]\r\nNOME=JOSE CONTADOR\r\nCPF=12345678909\r\nCRT=1SP123456\r\nCOD_CID=3550308\r\n"
                "[BL_E]\r\nCOD_REC=046-2\r\n");
        f.close();
        ClientesLegado({});
        UnidadesLegado({});
    }

    // Builds the window on May 2024 unless told otherwise. The settings file is loaded by the
    // constructor, so whatever a test writes to that file must be there before this call.
    std::unique_ptr<TfrmSpeedFiscal> Janela(const QDate &inicio = QDate(2024, 5, 1),
                                            const QDate &fim = QDate(2024, 5, 31))
    {
        auto frm = std::make_unique<TfrmSpeedFiscal>(nullptr, pasta, ini);
        // The window opens on the current month, so both dates have to be set; otherwise the
        // documents dated 2024 would fall outside the period.
        frm->DtRefIni->setDate(inicio);
        frm->DtRefFim->setDate(fim);
        return frm;
    }

    // GERAR, answering the closing message (the success, or with "Lista de
    // erros" filled the warnings, and `recusa` as its second line when
    // given); the file's lines, judged by the SPED checker and the guide's
    // rules that tie its records together.
    QStringList Gerar(TfrmSpeedFiscal &frm, const QString &recusa = QString())
    {
        {
            // OthersAnswered answers the box without an expectation made beforehand, because its
            // text depends on the generation. The log is then compared whole, so a second box
            // would fail the test too.
            ScriptedBoxes boxes(TBoxScript::OthersAnswered);
            frm.btGerarClick();
            const QString arquivo = pasta + u'/' + frm.edtFile->text();
            // The expected wording follows memoError as it stands after the click, so this ties
            // the message to the list but doesn't say which of the two is right. A test that needs
            // a warning, or needs none, has to look at memoError itself.
            EXPECT_EQ(boxes.Log(), QStringList{ApplicationTitle() + u" | "_s +
                                               (frm.memoError->toPlainText().isEmpty()
                                                    ? u"ARQUIVO GERADO COM SUCESSO!\r"_s
                                                    : u"ARQUIVO GERADO COM AVISOS: VEJA A LISTA DE ERROS\r"_s) +
                                               (recusa.isEmpty() ? QString() : recusa + u'\r') + arquivo});
        }
        // The name is taken from the edit, so a test may change edtFile and still get its own file
        // back.
        const QString arquivo = pasta + u'/' + frm.edtFile->text();
        // The first check judges the file by itself, the second the rules between its records.
        // Both report every fault found as a line of text, so an empty list is a pass.
        const QStringList faltas = SpedChecker::CheckFile(arquivo);
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
        const QStringList regras = SpedChecker::CheckIcmsIpiRules(Linhas(arquivo));
        EXPECT_TRUE(regras.isEmpty()) << regras.join(u'\n').toStdString();
        return Linhas(arquivo);
    }

    // Declared with an initialiser built from the base class's folder, which exists by then
    // because bases are constructed before members.
    const QString ini = pasta + u"/vnFiscor.ini"_s;
};

} // namespace

// The constructor alone must give a usable window: the whole current month, the default file name
// and the accountant read from the settings file.
TEST_F(SpedFiscalWindow, OpensOnTheCurrentMonthWithTheComplementaryData)
{
    auto frm = std::make_unique<TfrmSpeedFiscal>(nullptr, pasta, ini);
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(frm->DtRefIni->date(), QDate(hoje.year(), hoje.month(), 1));
    // daysInMonth gives the true last day, 29 for February 2024, so the default period is one full
    // month.
    EXPECT_EQ(frm->DtRefFim->date(), QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    EXPECT_EQ(frm->edtFile->text(), u"SpedFiscal.txt"_s);
    EXPECT_TRUE(frm->cbConcomitante->isChecked());
    EXPECT_EQ(frm->cbPerfil->currentText(), u"Perfil B"_s);
    EXPECT_EQ(frm->pgPrincipal->currentWidget(), frm->tbsGeracao);
    // The complementary page starts disabled and btDadosCompClick enables it. Tests that send real
    // key strokes to its edits have to open it first; those that call setText don't.
    EXPECT_FALSE(frm->tbsDadosComplementar->isEnabled());
    EXPECT_EQ(frm->edContNome->text(), u"JOSE CONTADOR"_s);
    frm->show();
    Screenshot(*frm, "frm_speed_fiscal.png");
    frm->btDadosCompClick();
    EXPECT_TRUE(frm->tbsDadosComplementar->isEnabled());
    Screenshot(*frm, "frm_speed_fiscal_complementar.png");
}

// Goes through the settings twice, once read raw from the file and once through a second window,
// so that a save and a load that agree on a wrong key would still be caught.
TEST_F(SpedFiscalWindow, ComplementaryDataSavedAndReloadedThroughTheSettingsSections)
{
    {
        auto frm = Janela();
        frm->btDadosCompClick();
        frm->edSuframa->setText(u"123456789"_s);
        frm->edContEmail->setText(u"CONTADOR@EXEMPLO.COM.BR"_s);
        frm->edCartNomeEmp->setText(u"CARTOES SA"_s);
        frm->edCtaH010->setText(u"1.1.3"_s);
        frm->cb1600->setCurrentIndex(1);
        frm->chNaoGera150->setChecked(true);
        // Saving also closes the page: the first page comes back and the complementary one is
        // disabled again.
        frm->btGravaDComplementoClick();
        EXPECT_EQ(frm->pgPrincipal->currentWidget(), frm->tbsGeracao);
        EXPECT_FALSE(frm->tbsDadosComplementar->isEnabled());
    }
    // A fresh object reads the file from disk, so these checks fail if the window changed its
    // values in memory without writing them.
    const TMemIniFile gravado(ini);
    EXPECT_EQ(gravado.ReadString(u"BL_0"_s, u"SUFRAMA"_s, {}), u"123456789"_s);
    EXPECT_EQ(gravado.ReadString(u"BL_0-CONT"_s, u"EMAIL"_s, {}), u"CONTADOR@EXEMPLO.COM.BR"_s);
    // The name was not edited in this test; it has to survive because saving writes back what the
    // controls loaded.
    EXPECT_EQ(gravado.ReadString(u"BL_0-CONT"_s, u"NOME"_s, {}), u"JOSE CONTADOR"_s);
    EXPECT_EQ(gravado.ReadString(u"0150-CART"_s, u"NOME"_s, {}), u"CARTOES SA"_s);
    // The account of H010 is stored under BL_E, not under a section of block H. Existing settings
    // files depend on this key, so moving it would lose their value.
    EXPECT_EQ(gravado.ReadString(u"BL_E"_s, u"ctaH010"_s, {}), u"1.1.3"_s);
    // The combo is stored as its index, 1 for SIM. The default -1 is neither choice, so a missing
    // key can't pass for a stored one.
    EXPECT_EQ(gravado.ReadInteger(u"BL_1"_s, u"1600"_s, -1), 1);
    EXPECT_TRUE(gravado.ReadBool(u"BL_OUTROS"_s, u"chNaoGera150"_s, false));

    auto outra = Janela();   // a new window loads them
    EXPECT_EQ(outra->edSuframa->text(), u"123456789"_s);
    EXPECT_EQ(outra->edCartNomeEmp->text(), u"CARTOES SA"_s);
    EXPECT_EQ(outra->cb1600->currentText(), u"SIM"_s);
    EXPECT_TRUE(outra->chNaoGera150->isChecked());
    // Text typed but not saved is discarded by the reload button, which brings back the stored
    // value.
    outra->edSuframa->setText(u"mudado"_s);
    outra->btCarregaComplementoClick();
    EXPECT_EQ(outra->edSuframa->text(), u"123456789"_s);
}

TEST_F(SpedFiscalWindow, HeaderDiscountSpreadOverThreeItemsLeavesTheCentOnTheLastOneInTheDatabaseAndInC190)
{
    ItensLegado({{.codigo = u"1"_s}, {.codigo = u"2"_s}, {.codigo = u"3"_s}});
    // The items are stored with the short 0.33 on purpose, so that the generation has a cent to
    // correct.
    NovaVenda({.numero = 10, .envio = QDate(2024, 5, 6), .desconto = 1.00,
               .itens = {{.codigo = u"1"_s, .total = 10, .desconto = 0.33}, {.codigo = u"2"_s, .total = 10,
                          .desconto = 0.33}, {.codigo = u"3"_s, .total = 10, .desconto = 0.33}}});
    auto frm = Janela();
    const QStringList linhas = Gerar(*frm);
    // The cast to two decimals makes the comparison independent of how the column stores the
    // discount, and simplified() folds isql's line breaks and padding into single spaces.
    const QString isql = Isql(u"set list on; select SEQ, cast(VLR_DESC as numeric(9,2)) as D from NFCE_ITENS "
                              "order by SEQ;"_s).simplified();
    EXPECT_TRUE(isql.contains(u"SEQ 1 D 0.33 SEQ 2 D 0.33 SEQ 3 D 0.34"_s)) << isql.toStdString();
    const QList<QStringList> c190 = SpedTest::RecordFields(linhas, u"C190"_s);
    ASSERT_EQ(c190.size(), 1);
    EXPECT_EQ(c190[0][3], u"29,00"_s);   // 30.00 less 1.00 of discounts
}

// Writing the blocks while they are filled or all at the end must not change a line. The data
// therefore cover a valid sale, a cancelled one, two units and an inventory, and the two runs use
// different file names so neither overwrites the other.
TEST_F(SpedFiscalWindow, TheSameFileWithAndWithoutWritingEachBlockAsItIsFilled)
{
    ItensLegado({{.codigo = u"1"_s, .quant = 3, .custo = 2, .custoa = 2.5}, {.codigo = u"2"_s, .unidade = u"KG"_s}});
    NovaVenda({.numero = 1, .envio = QDate(2024, 5, 2), .itens = {{.codigo = u"1"_s}, {.codigo = u"2"_s}}});
    NovaVenda({.numero = 2, .envio = QDate(2024, 5, 3), .status = u"CANCELADA"_s, .itens = {{.codigo = u"1"_s}}});
    auto frm = Janela();
    frm->chInventario->setChecked(true);
    frm->edtFile->setText(u"concomitante.txt"_s);
    const QStringList concomitante = Gerar(*frm);
    // The memo shows the text written, so it must have as many lines as the file. trimmed() drops
    // the final line break, which would otherwise count as one more line.
    EXPECT_EQ(frm->memoTXT->toPlainText().trimmed().split(u'\n').size(), concomitante.size());
    // The check box has to be usable again after a generation, or the second mode couldn't be
    // chosen in the same window.
    EXPECT_TRUE(frm->cbConcomitante->isEnabled());
    frm->cbConcomitante->setChecked(false);
    frm->edtFile->setText(u"em_memoria.txt"_s);
    // This also shows that nothing of the first generation stays in the window: leftovers would
    // appear as repeated records.
    EXPECT_EQ(Gerar(*frm), concomitante);
    // The cancelled sale still has its C100, so the two sales give two records.
    EXPECT_EQ(SpedTest::RecordFields(concomitante, u"C100"_s).size(), 2);
}

// Goes through four refusals in one window and ends with a good generation. Two are found before
// any block is made and titled "Erro"; the other two come from block 0 and carry its name.
TEST_F(SpedFiscalWindow, APeriodThatFitsNoLayoutStopsAtBlock0AndWritesNoFile)
{
    ItensLegado({});
    // December 2019 belongs to layout 013 and January 2020 to 014, so no single version could be
    // put in the 0000 record.
    auto frm = Janela(QDate(2019, 12, 1), QDate(2020, 1, 31));
    {
        ScriptedBoxes boxes;
        boxes.Expect(u"Não foi possível gerar o arquivo: o período de 01/12/2019 a 31/01/2020 abrange dois leiautes: "
                     u"gere um arquivo para cada ano."_s,
                     u"Erro"_s);
        frm->btGerarClick();
    }
    EXPECT_FALSE(QFile::exists(pasta + u"/SpedFiscal.txt"_s));
    // After the newest layout (020, 2026): refused with the version the year needs.
    frm->DtRefIni->setDate(QDate(2027, 1, 1));
    // The end date is changed as well, since leaving it in January 2020 would give a period that
    // ends before it starts.
    frm->DtRefFim->setDate(QDate(2027, 1, 31));
    {
        ScriptedBoxes boxes;
        boxes.Expect(u"Não foi possível gerar o arquivo: o período de 01/01/2027 a 31/01/2027 pede a versão 021 do "
                     u"leiaute, que o programa não conhece; a mais nova que ele conhece é a 020, até 31/12/2026."_s,
                     u"Erro"_s);
        frm->btGerarClick();
    }
    EXPECT_FALSE(QFile::exists(pasta + u"/SpedFiscal.txt"_s));
    // Before any layout: block 0 refuses it.
    frm->DtRefIni->setDate(QDate(2008, 12, 1));
    frm->DtRefFim->setDate(QDate(2008, 12, 31));
    {
        ScriptedBoxes boxes;
        boxes.ExpectFailure(u"Erro ao Gerar Bloco 0"_s, ApplicationTitle());
        frm->btGerarClick();
    }
    EXPECT_FALSE(QFile::exists(pasta + u"/SpedFiscal.txt"_s));
    // The temporary file must go too. Block 0 may fail after writing has begun, and a remaining
    // .tmp would look like a generation under way.
    EXPECT_FALSE(QFile::exists(pasta + u"/SpedFiscal.txt.tmp"_s));
    // Both the check box and the window have to be enabled again after a failure, or the user
    // couldn't correct the data and retry.
    EXPECT_TRUE(frm->cbConcomitante->isEnabled());
    EXPECT_TRUE(frm->isEnabled());

    // A wrong accountant municipality code likewise; the next generation starts afresh.
    frm->DtRefIni->setDate(QDate(2019, 12, 1));
    frm->DtRefFim->setDate(QDate(2019, 12, 31));
    // Emptied in the control and not saved: the generation takes the complementary data from the
    // window, not from the settings file.
    frm->edContCodMun->setText(QString());
    {
        ScriptedBoxes boxes;
        boxes.Expect(u"Erro ao Gerar Bloco 0\r\"COD. MUN.\" de \"DADOS CONTADOR\" não informado"_s, ApplicationTitle());
        frm->btGerarClick();
    }
    EXPECT_FALSE(QFile::exists(pasta + u"/SpedFiscal.txt"_s));
    frm->edContCodMun->setText(u"3550308"_s);
    const QStringList linhas = Gerar(*frm);
    EXPECT_EQ(SpedTest::RecordFields(linhas, u"0000"_s)[0][0], u"013"_s);
    // One 0000 record shows that what the refused attempts had filled was dropped before this
    // generation.
    EXPECT_EQ(SpedTest::RecordFields(linhas, u"0000"_s).size(), 1);
}

// Runs a table of unrelated situations through the same steps. Each case gets its own data and
// window, and its checks see nothing but the lines of the file.
TEST_F(SpedFiscalWindow, TheEdgeCasesOfAPeriod)
{
    // preparar receives the fixture for the data and the window for its options, and runs after
    // the window is built. verificar uses ASSERT inside a lambda, which leaves that lambda but not
    // the loop, so later cases still run.
    struct Caso {
        const char *nome;
        std::function<void(SpedFiscalWindow &, TfrmSpeedFiscal &)> preparar;
        std::function<void(const QStringList &)> verificar;
    };
    const Caso casos[] = {
        {"a month without sales",
         [](SpedFiscalWindow &t, TfrmSpeedFiscal &) { t.ItensLegado({{.codigo = u"1"_s, .quant = 5}}); },
         [](const QStringList &l) {
             // In an opening record 1 means a block without data and 0 one with data, so block C
             // is empty here.
             EXPECT_EQ(SpedTest::RecordFields(l, u"C001"_s)[0][0], u"1"_s);
             EXPECT_TRUE(SpedTest::RecordFields(l, u"0190"_s).isEmpty());
             // Product 1 has a stock of 5 but was neither sold nor asked for in an inventory, so
             // it may not be registered: the file declares items and units that its other records
             // use.
             EXPECT_TRUE(SpedTest::RecordFields(l, u"0200"_s).isEmpty());
             // Block E has data even without a sale, because the period's assessment must be there
             // with zero amounts.
             EXPECT_EQ(SpedTest::RecordFields(l, u"E001"_s)[0][0], u"0"_s);
             ASSERT_EQ(SpedTest::RecordFields(l, u"E100"_s).size(), 1);
             const QList<QStringList> e110 = SpedTest::RecordFields(l, u"E110"_s);
             ASSERT_EQ(e110.size(), 1);
             for (const QString &v : e110[0])
                 EXPECT_EQ(v, u"0,00"_s);
             EXPECT_EQ(SpedTest::RecordFields(l, u"H001"_s)[0][0], u"1"_s);   // no inventory asked
         }},
        {"a cancelled sale",
         [](SpedFiscalWindow &t, TfrmSpeedFiscal &) {
             // The header discount of 1 doesn't match the 0.75 of the items, and the sale names a
             // customer. None of this may reach the file once the sale is cancelled.
             t.ItensLegado({{.codigo = u"1"_s}});
             t.NovaVenda({.numero = 4, .envio = QDate(2024, 5, 2), .status = u"CANCELADA"_s, .desconto = 1,
                          .cliente = 7, .itens = {{.codigo = u"1"_s, .desconto = 0.5}, {.codigo = u"1"_s,
                                                                                         .desconto = 0.25}}});
         },
         [](const QStringList &l) {
             const QList<QStringList> c100 = SpedTest::RecordFields(l, u"C100"_s);
             ASSERT_EQ(c100.size(), 1);
             EXPECT_EQ(c100[0][2], u""_s);       // no participant
             // Situation 02 marks a cancelled document. It keeps its number and leaves its amounts
             // blank, not zero.
             EXPECT_EQ(c100[0][4], u"02"_s);
             EXPECT_EQ(c100[0][6], u"000000004"_s);
             EXPECT_EQ(c100[0][10], u""_s);      // amounts left out
             EXPECT_TRUE(SpedTest::RecordFields(l, u"C190"_s).isEmpty());
             EXPECT_TRUE(SpedTest::RecordFields(l, u"0150"_s).isEmpty());
         }},
        {"NF-e customers with a CPF and a CNPJ; an NFC-e names none",
         [](SpedFiscalWindow &t, TfrmSpeedFiscal &) {
             t.ItensLegado({{.codigo = u"1"_s}});
             // The NFC-e names customer 7 too, so the checks can tell that a 0150 comes from the
             // NF-e and not from this sale.
             t.NovaVenda({.numero = 1, .envio = QDate(2024, 5, 2), .cliente = 7, .endereco = u"RUA A"_s,
                          .itens = {{.codigo = u"1"_s}}});
             t.NovaNFe({.numero = 1, .cliente = 7, .documento = u"123.456.789-09"_s, .itens = {{.codigo = u"1"_s}}});
             t.NovaNFe({.numero = 2, .cliente = 8, .uf = u"RJ"_s, .cidade = u"RIO DE JANEIRO"_s,
                        .itens = {{.codigo = u"1"_s, .cfop = u"6102"_s, .aliquota = 12}}});
             // Customer 7 appears on a second NF-e, which must not produce a second 0150.
             t.NovaNFe({.numero = 3, .cliente = 7, .documento = u"123.456.789-09"_s, .itens = {{.codigo = u"1"_s}}});
         },
         [](const QStringList &l) {
             const QList<QStringList> p = SpedTest::RecordFields(l, u"0150"_s);
             ASSERT_EQ(p.size(), 2);   // one per customer of the NF-e
             // The nine fields run from the participant code to the street. The CPF loses its
             // punctuation and stands in the fifth place, leaving the CNPJ before it blank;
             // customer 8 below is the reverse.
             EXPECT_EQ(p[0].mid(0, 9), (QStringList{u"C7"_s, u"CLIENTE 7"_s, u"1058"_s, u""_s, u"12345678909"_s,
                                                    u""_s, u"3550308"_s, u""_s, u"RUA DOS CLIENTES"_s}));
             EXPECT_EQ(p[1].mid(0, 9), (QStringList{u"C8"_s, u"CLIENTE 8"_s, u"1058"_s, u"11222333000181"_s, u""_s,
                                                    u"110042490114"_s, u"3304557"_s, u""_s, u"RUA DOS CLIENTES"_s}));
             const QList<QStringList> c100 = SpedTest::RecordFields(l, u"C100"_s);
             ASSERT_EQ(c100.size(), 4);
             EXPECT_EQ(c100[0].mid(2, 3), (QStringList{u""_s, u"65"_s, u"00"_s}));   // the NFC-e
             EXPECT_EQ(c100[1].mid(2, 3), (QStringList{u"C7"_s, u"55"_s, u"00"_s}));
             EXPECT_EQ(c100[2].mid(2, 3), (QStringList{u"C8"_s, u"55"_s, u"00"_s}));
         }},
        {"item types, units and the stock",
         [](SpedFiscalWindow &t, TfrmSpeedFiscal &frm) {
             // Product 1 has a lower case unit, product 2 has stock but no sale, and product 3 has
             // a unit described in the legacy table. Together they cover how a product gets into
             // 0200 and where the unit's description comes from.
             t.ItensLegado({{.codigo = u"1"_s, .unidade = u"kt"_s, .tipo = 99},
                            {.codigo = u"2"_s, .unidade = u"XX"_s, .tipo = 50, .quant = 2, .custo = 40,
                             .custoa = 50, .icms = 18},
                            {.codigo = u"3"_s, .unidade = u"CXA"_s, .tipo = 4}});
             t.UnidadesLegado({{u"CXA"_s, u"CAIXA GRANDE"_s}});
             t.NovaVenda({.numero = 1, .envio = QDate(2024, 5, 2),
                          .itens = {{.codigo = u"1"_s}, {.codigo = u"3"_s}}});
             frm.chInventario->setChecked(true);
         },
         [](const QStringList &l) {
             // Three products give three units in order of code. CXA takes the description given
             // in the setup, and kt is written as KT.
             EXPECT_EQ(SpedTest::RecordFields(l, u"0190"_s), (QList<QStringList>{{u"CXA"_s, u"CAIXA GRANDE"_s},
                                                                  {u"KT"_s, u"KILO TARA"_s},
                                                                  {u"XX"_s, u"DESCRICAO XX"_s}}));
             QStringList tipos;
             for (const QStringList &r : SpedTest::RecordFields(l, u"0200"_s))
                 tipos << r[0] + u' ' + r[4] + u' ' + r[5] + u' ' + r[6];
             // Product 2 is here through the inventory alone. Type 50 becomes 00, while 99 is kept
             // and 4 is padded to 04.
             EXPECT_EQ(tipos, (QStringList{u"1 KT 99 22021000"_s, u"2 XX 00 22021000"_s, u"3 CXA 04 22021000"_s}));
             // The inventory is worth 2 units at 50, 100,00, so custoa is the cost used; custo
             // would have given 80,00.
             EXPECT_EQ(SpedTest::RecordFields(l, u"H005"_s), (QList<QStringList>{{u"31052024"_s, u"100,00"_s, u"01"_s}}));
             const QList<QStringList> h010 = SpedTest::RecordFields(l, u"H010"_s);
             ASSERT_EQ(h010.size(), 1);
             EXPECT_EQ(h010[0].mid(0, 2), (QStringList{u"2"_s, u"XX"_s}));
             // H020 repeats the item's value as its base and applies the product's rate: 100,00 at
             // 18% is 18,00.
             EXPECT_EQ(SpedTest::RecordFields(l, u"H020"_s), (QList<QStringList>{{u"060"_s, u"100,00"_s, u"18,00"_s}}));
         }},
        {"an industry in 2020 and card sales",
         [](SpedFiscalWindow &t, TfrmSpeedFiscal &frm) {
             // Set after the window was built and still seen in the file, so the issuer is read at
             // the generation.
             t.emitente.emitRamoAtiv = u"IN"_s;
             t.ItensLegado({{.codigo = u"1"_s}});
             t.NovaVenda({.numero = 1, .envio = QDate(2024, 5, 2), .itens = {{.codigo = u"1"_s, .total = 30}},
                          .pagamentos = {{3, 20}, {4, 10}}});
             t.NovaVenda({.numero = 2, .envio = QDate(2024, 5, 3), .itens = {{.codigo = u"1"_s, .total = 7}},
                          .pagamentos = {{11, 7}}});
             // A cancelled sale with a card payment of 50: counted by mistake, it would raise the
             // total from 37,00 to 87,00.
             t.NovaVenda({.numero = 3, .envio = QDate(2024, 5, 3), .status = u"CANCELADA"_s,
                          .itens = {{.codigo = u"1"_s, .total = 50}}, .pagamentos = {{3, 50}}});
             // Index 1 is SIM. The operator's data below are needed with it, because the card
             // record refers to a participant of 0150.
             frm.cb1600->setCurrentIndex(1);
             frm.edCartNomeEmp->setText(u"CARTOES SA"_s);
             frm.edCartCNPJ->setText(u"11222333000181"_s);
             frm.edCartCodMun->setText(u"3550308"_s);
         },
         [](const QStringList &l) {
             // IN gives the activity indicator 0 in the 0000 record and brings the 0002 record,
             // with class 09.
             EXPECT_EQ(SpedTest::RecordFields(l, u"0000"_s)[0][13], u"0"_s);
             EXPECT_EQ(SpedTest::RecordFields(l, u"0002"_s), (QList<QStringList>{{u"09"_s}}));
             EXPECT_EQ(SpedTest::RecordFields(l, u"0150"_s)[0].mid(0, 4),
                       (QStringList{u"CARTAO"_s, u"CARTOES SA"_s, u"1058"_s, u"11222333000181"_s}));
             // Block 1 still declares card sales here, although their amounts go to 1601 and not
             // to 1600.
             EXPECT_EQ(SpedTest::RecordFields(l, u"1010"_s)[0][6], u"S"_s);
             // May 2024, layout 018: the electronic payments of 1601 (credit and debit
             // together), no 1600 ("VÁLIDO ATÉ 31/12/2021").
             EXPECT_EQ(SpedTest::RecordFields(l, u"1600"_s), QList<QStringList>());
             // The total is 20 + 10 of sale 1 plus 7 of sale 2. The operator is named by the code
             // of its 0150 record, so the two must agree.
             EXPECT_EQ(SpedTest::RecordFields(l, u"1601"_s),
                       (QList<QStringList>{{u"CARTAO"_s, u""_s, u"37,00"_s, u"0,00"_s, u"0,00"_s}}));
         }},
    };
    // The cases share one database and one legacy folder, so both are emptied first. Three cases
    // use sale number 1, and stock left by an earlier case would turn up in a later inventory.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char *t : {"NFCE_PGTO", "NFCE_ITENS", "NFCE_CAPA", "ARQ_SAI1", "ARQ_SAI", "ARQCLIC"})
            Executar(con(), u"delete from "_s + QLatin1String(t));
        QDir(legado).removeRecursively();
        QDir().mkpath(legado);
        ClientesLegado({});
        UnidadesLegado({});
        // The industry case changes the issuer, so it is put back here for any case placed after
        // it.
        emitente.emitRamoAtiv = u"COMERCIO"_s;
        auto frm = Janela();
        c.preparar(*this, *frm);
        c.verificar(Gerar(*frm));
    }
}

// An invalid CNPJ is reported but doesn't stop the generation: the helper would fail if no file
// had been written.
TEST_F(SpedFiscalWindow, TheWritersDataChecksAreListedAndTheFileIsStillWritten)
{
    ItensLegado({});
    auto frm = Janela();
    // The last digit makes the check digits wrong while the length stays right, so the check that
    // fires is the one on the number's validity.
    frm->edCOntCNPJ->setText(u"11111111111112"_s);
    Gerar(*frm);
    EXPECT_TRUE(frm->memoError->toPlainText().contains(
        u"(0-0100) CONTADOR: JOSE CONTADOR, o CNPJ \"11111111111112\" digitado é inválido!"_s))
        << frm->memoError->toPlainText().toStdString();
    frm->edCOntCNPJ->setText(QString());
    Gerar(*frm);   // emptied at every generation
    EXPECT_FALSE(frm->memoError->toPlainText().contains(u"CONTADOR"_s));
}

// A value longer than its field is shortened in the file, and the list quotes both forms so the
// user can see what was lost.
TEST_F(SpedFiscalWindow, AnAccountantsAddressNumberLongerThanItsFieldIsCutAndListed)
{
    ItensLegado({});
    auto frm = Janela();
    // Opening the page enables its edits; typed keys wouldn't reach a disabled one.
    frm->btDadosCompClick();
    frm->edContNumero->clear();
    // Fifteen characters are typed as a user would. The edit has to take them all, or the message
    // couldn't quote the full value; the file keeps the first ten.
    QTest::keyClicks(frm->edContNumero, u"KM 12 SALA 1001"_s);
    const QStringList linhas = Gerar(*frm);
    EXPECT_TRUE(frm->memoError->toPlainText().contains(
        u"(0100) Campo NUM: o valor \"KM 12 SALA 1001\" é maior que o campo e foi escrito \"KM 12 SALA\""_s))
        << frm->memoError->toPlainText().toStdString();
    EXPECT_EQ(SpedTest::RecordFields(linhas, u"0100"_s)[0][6], u"KM 12 SALA"_s);
}

// The version in 0000 follows the year of the period, here across four layouts. A change to one
// layout's records shows up as a checker fault in the helper.
TEST_F(SpedFiscalWindow, TheLayoutOfEachPeriodAndALowerCaseUnitInTheInventoryPassTheChecker)
{
    // The stock is set once and serves each of the periods, while every period gets its own sale.
    ItensLegado({{.codigo = u"1"_s, .unidade = u"kg"_s, .quant = 2, .custo = 3, .custoa = 3}});
    struct Caso {
        QDate inicio, fim;
        QString versao;
    };
    const Caso casos[] = {
        {QDate(2020, 3, 1), QDate(2020, 3, 31), u"014"_s},
        {QDate(2021, 3, 1), QDate(2021, 3, 31), u"015"_s},
        {QDate(2022, 3, 1), QDate(2022, 3, 31), u"016"_s},
        {QDate(2026, 3, 1), QDate(2026, 3, 31), u"020"_s},
    };
    // The number goes on across the periods because the earlier sales stay in the database.
    int numero = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.versao.toStdString() + " " + c.inicio.toString(u"yyyy"_s).toStdString());
        NovaVenda({.numero = ++numero, .envio = c.inicio.addDays(4), .itens = {{.codigo = u"1"_s, .unidade = u"kg"_s}}});
        auto frm = Janela(c.inicio, c.fim);
        frm->chInventario->setChecked(true);
        const QStringList linhas = Gerar(*frm);
        ASSERT_EQ(SpedTest::RecordFields(linhas, u"0000"_s).size(), 1);
        EXPECT_EQ(SpedTest::RecordFields(linhas, u"0000"_s)[0][0], c.versao);
        // The sale and the stock both carry kg, and must meet in a single KG. Two spellings would
        // register the unit twice, or leave H010 with a unit that has no 0190.
        ASSERT_EQ(SpedTest::RecordFields(linhas, u"0190"_s).size(), 1);
        EXPECT_EQ(SpedTest::RecordFields(linhas, u"0190"_s)[0][0], u"KG"_s);
        ASSERT_EQ(SpedTest::RecordFields(linhas, u"H010"_s).size(), 1);
        EXPECT_EQ(SpedTest::RecordFields(linhas, u"H010"_s)[0][1], u"KG"_s); // the unit as its 0190 names it
        // A line with "leiaute" would mean that the writer found something unfit for the version
        // in use.
        EXPECT_EQ(frm->memoError->toPlainText().split(u'\n').filter(u"leiaute"_s), QStringList());
    }
}

// Tries both ways of writing, since they reach the missing folder at different moments: with the
// box checked the file is created in block 0 and the message names that block, otherwise the
// reason stands alone under "Erro".
TEST_F(SpedFiscalWindow, AFolderThatCannotBeWrittenIsNamedInTheMessage)
{
    ItensLegado({});
    const QString falta = pasta + u"/falta"_s;
    TfrmSpeedFiscal frm(nullptr, falta, ini);
    frm.DtRefIni->setDate(QDate(2024, 5, 1));
    frm.DtRefFim->setDate(QDate(2024, 5, 31));
    for (const bool concomitante : {true, false}) {
        SCOPED_TRACE(concomitante);
        frm.cbConcomitante->setChecked(concomitante);
        const QString motivo = u"Não foi possível criar o arquivo \""_s + falta + u"/SpedFiscal.txt\": a pasta \""_s +
                               falta + u"\" não existe"_s;
        ScriptedBoxes boxes;
        if (concomitante)
            boxes.Expect(u"Erro ao Gerar Bloco 0\r"_s + motivo, ApplicationTitle());
        else
            boxes.Expect(motivo, u"Erro"_s);
        frm.btGerarClick();
    }
    // The folder is reported and not created, so a mistyped path leaves nothing behind.
    EXPECT_FALSE(QFileInfo::exists(falta));
}

// A month with ICMS to pay: one E116 with the amount of E110, due on the
// settings' day of the next month with their revenue code; every sale of
// the month the file leaves out is listed, and the closing message says
// the file was made with warnings.
TEST_F(SpedFiscalWindow, AMonthOfIcmsToPayGetsItsObligationAndEachSaleLeftOutIsListed)
{
    ItensLegado({{.codigo = u"1"_s}});
    // 105 at 18% gives the 18,90 that both E110 and E116 must show.
    NovaVenda({.numero = 1, .envio = QDate(2024, 5, 2), .itens = {{.codigo = u"1"_s, .total = 105}}});
    // 30/12/1899 is day zero of a TDateTime, so the sale has no sending date although the field
    // isn't null. The sale below has a null date instead, and number 0, which the list writes as
    // "sem número".
    NovaVenda({.numero = 2, .envio = QDate(1899, 12, 30), .data = QDate(2024, 5, 3), .status = u"CONTIGENCIA"_s,
               .itens = {{.codigo = u"1"_s}}});
    NovaVenda({.numero = 0, .envio = QDate(), .data = QDate(2024, 5, 4), .status = u"GERADA"_s,
               .itens = {{.codigo = u"1"_s}}});
    // Made on 31 May but sent on 1 June: the sending date decides the period, so this authorised
    // sale is left out and listed.
    NovaVenda({.numero = 3, .envio = QDate(2024, 6, 1), .data = QDate(2024, 5, 31), .itens = {{.codigo = u"1"_s}}});
    auto frm = Janela();
    QStringList linhas = Gerar(*frm);
    // Index 11 is the ICMS to pay, the amount that E116 must repeat.
    EXPECT_EQ(SpedTest::RecordFields(linhas, u"E110"_s)[0][11], u"18,90"_s);
    // Code 000 with the amount, the tenth of the month after the period, the stored revenue code,
    // four blank fields and the month of reference, 052024.
    EXPECT_EQ(SpedTest::RecordFields(linhas, u"E116"_s),
              (QList<QStringList>{{u"000"_s, u"18,90"_s, u"10062024"_s, u"046-2"_s, u""_s, u""_s, u""_s, u""_s,
                                   u"052024"_s}}));
    EXPECT_EQ(SpedTest::RecordFields(linhas, u"C100"_s).size(), 1);
    EXPECT_EQ(frm->memoError->toPlainText().split(u'\n').filter(u"NFC-e"_s),
              (QStringList{
                  u"NFC-e 000000002 de 03/05/2024 (CONTIGENCIA) fora do arquivo: emitida em contingência, ainda não "
                  u"autorizada"_s,
                  u"NFC-e sem número de 04/05/2024 (GERADA) fora do arquivo: nunca enviada"_s,
                  u"NFC-e 000000003 de 31/05/2024 (AUTORIZADA) fora do arquivo: enviada em 01/06/2024, fora do "
                  u"período"_s}));

    // Another due day and no revenue code, typed on the complementary page
    // and stored: the list names the field by its own label and where it
    // is, and the closing message says the validator refuses the file so.
    frm->btDadosComp->click();
    // Selecting the text first makes the typed day replace the old one. With a maximum length of
    // 2, keys added to a full edit would be ignored.
    frm->edDiaVcto->selectAll();
    QTest::keyClicks(frm->edDiaVcto, u"20"_s);
    frm->edCodRec->selectAll();
    QTest::keyClick(frm->edCodRec, Qt::Key_Delete);
    frm->btGravaDComplemento->click();
    // The default "ausente" tells a key stored empty from a key that is missing: clearing the code
    // has to be saved as a choice.
    EXPECT_EQ(TMemIniFile(ini).ReadString(u"BL_E"_s, u"COD_REC"_s, u"ausente"_s), u""_s);
    linhas = Gerar(*frm, u"COMO ESTÁ, O ARQUIVO SERÁ RECUSADO PELO VALIDADOR: E116 SEM CÓDIGO DE RECEITA (COD_REC)"_s);
    // The obligation is still written with its amount and the new day, but with a blank code,
    // which is why the message needs its second line.
    EXPECT_EQ(SpedTest::RecordFields(linhas, u"E116"_s)[0].mid(0, 4), (QStringList{u"000"_s, u"18,90"_s, u"20062024"_s, u""_s}));
    EXPECT_EQ(frm->memoError->toPlainText().split(u'\n').filter(u"E116"_s),
              QStringList{u"E116: código de receita (COD_REC) não informado; preencha \"COD. REC. ICMS\" em D. "
                          u"COMPLEMENTAR, na linha \"E116 DIA VENC.\", e grave os dados complementares."_s});
    // The label the warning names stands beside the edit, in the row it names.
    QStringList rotulos;
    // The labels are collected from the page itself, so renaming one without changing the warning
    // fails here.
    for (const QLabel *l : frm->tbsDadosComplementar->findChildren<QLabel *>())
        rotulos << l->text();
    EXPECT_TRUE(rotulos.contains(u"COD. REC. ICMS"_s)) << Q(rotulos.join(u' '));
    EXPECT_TRUE(rotulos.contains(u"E116 DIA VENC."_s)) << Q(rotulos.join(u' '));
}

// A due day the setting cannot take, typed or in the settings file, is
// named and refused: not stored, no file made (it was taken as day 1 or 10).
TEST_F(SpedFiscalWindow, ADueDayThatIsNoDayOfTheMonthIsRefusedByName)
{
    ItensLegado({{.codigo = u"1"_s}});
    NovaVenda({.numero = 1, .envio = QDate(2024, 5, 2), .itens = {{.codigo = u"1"_s, .total = 105}}});
    // Gives the box as the log records it, title first. The offending text is quoted as typed, and
    // saving and generating must use the same wording.
    const auto recusa = [](const QString &dia) {
        return u"Erro | \"E116 DIA VENC.\" inválido: \""_s + dia +
               u"\"; informe um dia do mês, de 1 a 31, em D. COMPLEMENTAR"_s;
    };
    auto frm = Janela();
    frm->btDadosComp->click();
    frm->edDiaVcto->selectAll();
    QTest::keyClicks(frm->edDiaVcto, u"0"_s);
    {
        TBoxScript boxes(TBoxScript::OthersAnswered);
        frm->btGravaDComplemento->click();
        EXPECT_EQ(boxes.Log(), QStringList{recusa(u"0"_s)});
    }
    // The key never existed in this settings file, so the default coming back shows that the
    // refused save wrote nothing.
    EXPECT_EQ(TMemIniFile(ini).ReadString(u"BL_E"_s, u"DIA_VCTO"_s, u"ausente"_s), u"ausente"_s);
    // The page stays open, so the user is still beside the field that was refused.
    EXPECT_EQ(frm->pgPrincipal->currentWidget(), frm->tbsDadosComplementar);

    TMemIniFile gravado(ini);
    // Written straight to the file, past the check that the window makes on saving, as a
    // hand-edited settings file could be.
    gravado.WriteString(u"BL_E"_s, u"DIA_VCTO"_s, u"ab"_s);
    gravado.UpdateFile();
    auto outra = Janela();
    // The edit shows the stored text unchanged. If loading turned it into a number, the message
    // could no longer quote it.
    EXPECT_EQ(outra->edDiaVcto->text(), u"ab"_s);
    {
        TBoxScript boxes(TBoxScript::OthersAnswered);
        outra->btGerarClick();
        EXPECT_EQ(boxes.Log(), QStringList{recusa(u"ab"_s)});
    }
    EXPECT_FALSE(QFileInfo::exists(pasta + u"/SpedFiscal.txt"_s));
}

// Products received through "ENTRADAS" are in the program's register; the
// inventory lists them beside the legacy ones, each product once, a product
// both hold with the register's stock by its movements, valued at its receipt.
TEST_F(SpedFiscalWindow, TheInventoryListsTheProductsReceivedThroughEntradas)
{
    // The costs differ between the two sources so that the result tells them apart. Product 1
    // would be worth 2 x 3 = 6,00 by the legacy data and is worth 9 x 1 = 9,00 by the register.
    ItensLegado({{.codigo = u"1"_s, .quant = 2, .custo = 3, .custoa = 3}, {.codigo = u"2"_s, .quant = 0},
                 {.codigo = u"3"_s, .quant = 4, .custo = 2, .custoa = 2}});
    ProdutoRecebido(u"900"_s, 5, 4.5, u"CX"_s);
    ProdutoRecebido(u"1"_s, 9, 1);
    ProdutoRecebido(u"2"_s, 7, 1);
    auto frm = Janela();
    frm->chInventario->setChecked(true);
    const QStringList linhas = Gerar(*frm);
    QStringList h010;
    for (const QStringList &r : SpedTest::RecordFields(linhas, u"H010"_s))
        h010 << r.mid(0, 5).join(u' ');
    // Product 2 has no legacy stock and comes in through its 7 received, product 3 exists in the
    // legacy data alone, and 900 in the register alone.
    EXPECT_EQ(h010, (QStringList{u"1 UN 9,000 1,000000 9,00"_s, u"2 UN 7,000 1,000000 7,00"_s,
                                 u"3 UN 4,000 2,000000 8,00"_s, u"900 CX 5,000 4,500000 22,50"_s}));
    // 9,00 + 7,00 + 8,00 + 22,50 makes 46,50, so no product was counted twice.
    EXPECT_EQ(SpedTest::RecordFields(linhas, u"H005"_s)[0][1], u"46,50"_s);
    QStringList itens;
    for (const QStringList &r : SpedTest::RecordFields(linhas, u"0200"_s))
        itens << r[0] + u' ' + r[1] + u' ' + r[4];
    // Products that both sources hold keep the legacy description; 900 can take its own only from
    // the register.
    EXPECT_EQ(itens, (QStringList{u"1 PRODUTO UN"_s, u"2 PRODUTO UN"_s, u"3 PRODUTO UN"_s, u"900 RECEBIDO 900 CX"_s}));
    EXPECT_EQ(SpedTest::RecordFields(linhas, u"0190"_s).size(), 2);
}

// Every NF-e issued in the month goes into block C as the guide lays out an
// own electronic document: an authorised one as C100 with a C190 per CST,
// CFOP and rate (no C170), its ICMS in E110; a cancelled one reduced with
// its key; one in contingency, never sent or voided (from 2023) is listed,
// as is a participant the file needs without an address.
TEST_F(SpedFiscalWindow, TheMonthsNFeAreInBlockCAsOwnElectronicDocumentsAndEachOneLeftOutIsListed)
{
    ItensLegado({{.codigo = u"1"_s}});
    NovaVenda({.numero = 1, .envio = QDate(2024, 5, 2), .itens = {{.codigo = u"1"_s, .total = 50}}});
    // The items add up to 200, of which 40 is exempt, so the taxed base is 160 and the ICMS at 18%
    // is 28,80.
    NovaNFe({.numero = 11, .itens = {{.codigo = u"1"_s, .quantidade = 2, .total = 100},
                                     {.codigo = u"2"_s, .total = 40, .cst = u"040"_s, .aliquota = 0},
                                     {.codigo = u"3"_s, .total = 60}}});
    NovaNFe({.numero = 12, .emissao = QDate(2024, 5, 11), .status = u"CANCELADA"_s, .itens = {{.codigo = u"1"_s}}});
    NovaNFe({.numero = 13, .emissao = QDate(2024, 5, 12), .status = u"CONTIGENCIA"_s, .itens = {{.codigo = u"1"_s}}});
    NovaNFe({.numero = 14, .emissao = QDate(2024, 5, 13), .status = QString(), .itens = {{.codigo = u"1"_s}}});
    NovaNFe({.numero = 15, .emissao = QDate(2024, 5, 14), .status = u"INUTILIZADA"_s, .itens = {{.codigo = u"1"_s}}});
    // A note without an address is still written. Its customer is reported, since the 0150 record
    // requires one.
    NovaNFe({.numero = 16, .emissao = QDate(2024, 5, 15), .cliente = 9, .endereco = QString(),
             .itens = {{.codigo = u"1"_s, .total = 10}}});
    // Issued in June, so it belongs to another period and isn't listed as left out either: the
    // list below has no line for note 17.
    NovaNFe({.numero = 17, .emissao = QDate(2024, 6, 1), .itens = {{.codigo = u"1"_s}}});   // next month
    auto frm = Janela();
    const QStringList linhas = Gerar(*frm);

    QStringList c100;
    // Takes the participant, model, situation, series, number, the start of the key, the total,
    // the ICMS base and the ICMS. The first six digits of an access key are the state and the year
    // and month, 35 and 2405 here; the rest isn't compared.
    for (const QStringList &r : SpedTest::RecordFields(linhas, u"C100"_s))
        c100 << (QStringList{r[2], r[3], r[4], r[5], r[6], r[7].left(6), r[10], r[19], r[20]}).join(u' ');
    // The cancelled note 12 keeps its key but loses its participant and amounts, which leaves only
    // separators at the end of its text.
    EXPECT_EQ(c100, (QStringList{u" 65 00 001 000000001 352405 50,00 50,00 9,00"_s,
                                 u"C7 55 00 001 000000011 352405 200,00 160,00 28,80"_s,
                                 u" 55 02 001 000000012 352405   "_s,
                                 u"C9 55 00 001 000000016 352405 10,00 10,00 1,80"_s}));
    // The first note's C190: by CST, CFOP and rate, the exempt item apart.
    QStringList c190;
    for (const QStringList &r : SpedTest::RecordFields(linhas, u"C190"_s))
        c190 << r.mid(0, 6).join(u' ');
    // Items 1 and 3 share CST, CFOP and rate, so their 100 and 60 are added into one record.
    EXPECT_TRUE(c190.contains(u"000 5102 18,00 160,00 160,00 28,80"_s)) << Q(c190.join(u'\n'));
    EXPECT_TRUE(c190.contains(u"040 5102 0,00 40,00 0,00 0,00"_s)) << Q(c190.join(u'\n'));
    EXPECT_TRUE(SpedTest::RecordFields(linhas, u"C170"_s).isEmpty());
    // E110: the counter's 9,00 and the two notes' 28,80 and 1,80.
    EXPECT_EQ(SpedTest::RecordFields(linhas, u"E110"_s)[0][0], u"39,60"_s);
    const QStringList erros = frm->memoError->toPlainText().split(u'\n');
    // "NFC-e" doesn't contain "NF-e", so this filter keeps the lines of the notes apart from those
    // of the counter sales.
    EXPECT_EQ(erros.filter(u"NF-e"_s),
              (QStringList{u"NF-e 000013 de 12/05/2024 (CONTIGENCIA) fora do arquivo: emitida em contingência, ainda "
                           u"não autorizada"_s,
                           u"NF-e 000014 de 13/05/2024 (sem situação) fora do arquivo: nunca enviada"_s,
                           u"NF-e 000015 de 14/05/2024 (INUTILIZADA) fora do arquivo: numeração inutilizada; a partir "
                           u"de 2023 não é escriturada"_s}));
    EXPECT_EQ(erros.filter(u"0150"_s),
              QStringList{u"0150: participante C9 (CLIENTE 9) sem endereço (END), obrigatório no registro; informe-o "
                          u"no cadastro do cliente."_s});
}

// The ICMS-ST the shop retained as substitute is assessed per state of
// destination: one E200 with its E210 each, and an E250 for the ST to pay
// (the revenue code of D. COMPLEMENTAR); the checker's rules accept them.
TEST_F(SpedFiscalWindow, TheStRetainedIsAssessedPerStateOfDestinationWithItsObligation)
{
    ItensLegado({{.codigo = u"1"_s}});
    // The ST is consistent with its base: 20% of 140 is 28, less the 12 of the note's own ICMS,
    // leaves 16.
    NovaNFe({.numero = 21, .cliente = 8, .uf = u"RJ"_s, .cidade = u"RIO DE JANEIRO"_s,
             .itens = {{.codigo = u"1"_s, .total = 100, .cst = u"010"_s, .cfop = u"6403"_s, .aliquota = 12,
                        .baseSt = 140, .aliqSt = 20, .icmsSt = 16}}});
    NovaNFe({.numero = 22, .itens = {{.codigo = u"1"_s, .total = 50, .cst = u"010"_s, .cfop = u"5403"_s,
                                      .baseSt = 70, .aliqSt = 18, .icmsSt = 3.6}}});
    // A second note to RJ shows that the assessment adds by state and not by document: 16 + 1.6 =
    // 17,60.
    NovaNFe({.numero = 23, .cliente = 8, .uf = u"RJ"_s, .cidade = u"RIO DE JANEIRO"_s,
             .itens = {{.codigo = u"1"_s, .total = 10, .cst = u"010"_s, .cfop = u"6403"_s, .aliquota = 12,
                        .baseSt = 14, .aliqSt = 20, .icmsSt = 1.6}}});
    auto frm = Janela();
    frm->btDadosCompClick();
    // Put in the edit without saving, and still used in both E250 records.
    frm->edCodRecST->setText(u"100-0"_s);
    const QStringList linhas = Gerar(*frm);
    EXPECT_EQ(SpedTest::RecordFields(linhas, u"E200"_s),
              (QList<QStringList>{{u"RJ"_s, u"01052024"_s, u"31052024"_s}, {u"SP"_s, u"01052024"_s, u"31052024"_s}}));
    const QList<QStringList> e210 = SpedTest::RecordFields(linhas, u"E210"_s);
    ASSERT_EQ(e210.size(), 2);
    // The retained ST stands at index 6 and, with no credit or deduction, is repeated as the
    // balance and as the amount to pay.
    EXPECT_EQ(e210[0], (QStringList{u"1"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"17,60"_s, u"0,00"_s,
                                    u"0,00"_s, u"17,60"_s, u"0,00"_s, u"17,60"_s, u"0,00"_s, u"0,00"_s}));
    EXPECT_EQ(e210[1][6], u"3,60"_s);
    // Another state's ST is owed under code 999, the own state's under 002.
    const QList<QStringList> e250 = SpedTest::RecordFields(linhas, u"E250"_s);
    ASSERT_EQ(e250.size(), 2);
    EXPECT_EQ(e250[0].mid(0, 4), (QStringList{u"999"_s, u"17,60"_s, u"10062024"_s, u"100-0"_s}));
    EXPECT_EQ(e250[1].mid(0, 4), (QStringList{u"002"_s, u"3,60"_s, u"10062024"_s, u"100-0"_s}));
    const QList<QStringList> c100 = SpedTest::RecordFields(linhas, u"C100"_s);
    ASSERT_EQ(c100.size(), 3);
    EXPECT_EQ(c100[0].mid(21, 2), (QStringList{u"140,00"_s, u"16,00"_s}));   // VL_BC_ICMS_ST, VL_ICMS_ST
    EXPECT_EQ(c100[0][10], u"116,00"_s);                                      // goods plus ST
}

// An industry (an IPI taxpayer by the settings) assesses the IPI of its
// NF-e in E500 to E520.
TEST_F(SpedFiscalWindow, AnIndustryAssessesTheIpiOfItsNFe)
{
    // The same activity code that made the issuer an industry in 0000 also makes it assess IPI
    // here.
    emitente.emitRamoAtiv = u"IN"_s;
    ItensLegado({{.codigo = u"1"_s}});
    NovaNFe({.numero = 31, .itens = {{.codigo = u"1"_s, .total = 200, .aliqIpi = 10},
                                     {.codigo = u"2"_s, .total = 100, .cfop = u"5101"_s, .aliqIpi = 5}}});
    auto frm = Janela();
    const QStringList linhas = Gerar(*frm);
    EXPECT_EQ(SpedTest::RecordFields(linhas, u"E500"_s), (QList<QStringList>{{u"0"_s, u"01052024"_s, u"31052024"_s}}));
    // One record per CFOP. The accounting value includes the IPI, 200 + 20 = 220,00, while the
    // base doesn't.
    EXPECT_EQ(SpedTest::RecordFields(linhas, u"E510"_s),
              (QList<QStringList>{{u"5102"_s, u"50"_s, u"220,00"_s, u"200,00"_s, u"20,00"_s},
                                  {u"5101"_s, u"50"_s, u"105,00"_s, u"100,00"_s, u"5,00"_s}}));
    // The debit of 25,00 is 20 + 5; with no earlier balance or credit it is also the balance to
    // pay.
    EXPECT_EQ(SpedTest::RecordFields(linhas, u"E520"_s),
              (QList<QStringList>{{u"0,00"_s, u"25,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"25,00"_s}}));
    EXPECT_EQ(SpedTest::RecordFields(linhas, u"C100"_s)[0][23], u"25,00"_s);   // VL_IPI
}

// A Simples Nacional shop (CRT 1) pays the ICMS of its CSOSN 101, 102, 103,
// 300, 400 and 500 sales with the Simples: its month has no ICMS in C190 or
// E110 and no E116, whatever the documents carry.
TEST_F(SpedFiscalWindow, ASimplesNacionalMonthOwesNoIcmsAndHasNoE116)
{
    // Set before the data and the generation, so the documents are judged under CRT 1.
    emitente.emitCRT = u"1"_s;
    ItensLegado({{.codigo = u"1"_s}});
    int numero = 0;
    // Every code has its own sale, so each must come out as a separate C190: six sales and one
    // note give the seven expected below.
    for (const char *csosn : {"101", "102", "103", "300", "400", "500"})
        NovaVenda({.numero = ++numero, .envio = QDate(2024, 5, 2),
                   .itens = {{.codigo = u"1"_s, .total = 10, .cst = QString::fromLatin1(csosn)}}});
    NovaNFe({.numero = 41, .itens = {{.codigo = u"1"_s, .total = 100}}});   // the product's CSOSN 102
    auto frm = Janela();
    const QStringList linhas = Gerar(*frm);
    const QList<QStringList> c190 = SpedTest::RecordFields(linhas, u"C190"_s);
    ASSERT_EQ(c190.size(), 7);
    for (const QStringList &g : c190) {
        SCOPED_TRACE(g.join(u'|').toStdString());
        EXPECT_EQ(g.mid(2, 1).value(0), u"0,00"_s);                        // ALIQ_ICMS
        EXPECT_EQ(g.mid(4, 2), (QStringList{u"0,00"_s, u"0,00"_s}));       // VL_BC_ICMS, VL_ICMS
    }
    // The note's group comes last because it was added after the sales, and it shows the product's
    // CSOSN, not a CST.
    EXPECT_EQ(c190.last()[0], u"102"_s);
    EXPECT_EQ(SpedTest::RecordFields(linhas, u"E110"_s)[0][0], u"0,00"_s);
    EXPECT_EQ(SpedTest::RecordFields(linhas, u"E110"_s)[0][11], u"0,00"_s);
    EXPECT_TRUE(SpedTest::RecordFields(linhas, u"E116"_s).isEmpty());
    for (const QStringList &r : SpedTest::RecordFields(linhas, u"C100"_s))
        EXPECT_EQ(r.mid(19, 2), (QStringList{u"0,00"_s, u"0,00"_s})) << Q(r.join(u'|'));
}

// The inventory holds the stock of its day by the movements up to it (a
// sale or receipt after it, a cancelled sale, do not count), valued at the
// last receipt up to that day; a product without receipt or cost price by
// the setting "H010 SEM CUSTO", named in the list.
TEST_F(SpedFiscalWindow, TheInventoryHoldsTheStockOfItsDayAtTheLastReceiptsCost)
{
    ItensLegado({});
    // By 31 May the product has 10 + 5 received, less 4 sold and 2 on the note: 9. The June
    // receipt and sale fall after that day, and the cancelled sale moved nothing.
    ProdutoRecebido(u"5"_s, 10, 2, u"UN"_s, QDate(2024, 5, 2));
    ProdutoRecebido(u"5"_s, 5, 3, u"UN"_s, QDate(2024, 5, 20));
    ProdutoRecebido(u"5"_s, 5, 9, u"UN"_s, QDate(2024, 6, 2));
    NovaVenda({.numero = 1, .envio = QDate(2024, 5, 25), .itens = {{.codigo = u"5"_s, .quantidade = 4}}});
    NovaVenda({.numero = 2, .envio = QDate(2024, 5, 26), .status = u"CANCELADA"_s,
               .itens = {{.codigo = u"5"_s, .quantidade = 3}}});
    NovaVenda({.numero = 3, .envio = QDate(2024, 6, 3), .itens = {{.codigo = u"5"_s, .quantidade = 1}}});
    NovaNFe({.numero = 51, .emissao = QDate(2024, 5, 26), .itens = {{.codigo = u"5"_s, .quantidade = 2, .total = 20}}});
    // Inserted directly with cost 0, so that no receipt gives product 6 a cost. Both inserts must
    // write the code with the same padding for the adjustment to find its product; the file shows
    // it as 6.
    Executar(con(), u"insert into ITENS (CODIG, DESCR, UNITA, VENDA, CUSTO, CST, ICMG) values "
                    "('            6', 'SEM CUSTO', 'UN', 10, 0, '000', 18)"_s);
    Executar(con(), u"insert into AJUSTE_EST (CODIGO_AJUS, COD_PROD, QUANT, QUANT_AJUST, DATA) values "
                    "(1, '            6', 2, 2, '2024-05-01')"_s);
    // Product 6 has 2 units. At its sale price of 10 it adds 20,00 to the 27,00 of product 5,
    // total 47,00; at zero the total stays at 27,00.
    const struct {
        int semCusto;
        const char16_t *h010Sem, *h005, *aviso;
    } casos[] = {{0, u"6 UN 2,000 10,000000 20,00", u"47,00", u"valorado pelo preço de venda"},
                 {1, u"6 UN 2,000 0,000000 0,00", u"27,00", u"valorado a zero"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.semCusto);
        // The choice in the combo isn't saved, so a new window for each case starts from the same
        // settings.
        auto frm = Janela();
        frm->chInventario->setChecked(true);
        frm->btDadosCompClick();
        frm->cbH010SemCusto->setCurrentIndex(c.semCusto);
        const QStringList linhas = Gerar(*frm);
        QStringList h010;
        for (const QStringList &r : SpedTest::RecordFields(linhas, u"H010"_s))
            h010 << r.mid(0, 5).join(u' ');
        // Product 5 is valued at 3, the cost of the receipt on 20 May. The receipt of 2 June at 9
        // is newer but lies after the inventory's day.
        EXPECT_EQ(h010, (QStringList{u"5 UN 9,000 3,000000 27,00"_s, QString::fromUtf16(c.h010Sem)}));
        EXPECT_EQ(SpedTest::RecordFields(linhas, u"H005"_s)[0][1], QString::fromUtf16(c.h005));
        EXPECT_EQ(frm->memoError->toPlainText().split(u'\n').filter(u"H010"_s),
                  QStringList{u"H010: produto 6 sem entrada nem preço de custo: "_s + QString::fromUtf16(c.aviso) +
                              u" (\"H010 SEM CUSTO\" em D. COMPLEMENTAR)."_s});
    }
}
