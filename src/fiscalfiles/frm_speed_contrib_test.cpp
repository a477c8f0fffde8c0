/*
 * Drives the real window against a prepared folder, settings file and legacy tables, then reads
 * the generated file back and compares single fields. A test adds its sales and notes, opens the
 * window through Janela, and calls Gerar, which presses the button, checks the messages, runs the
 * SPED checker and returns the lines. RecordFields leaves out the record code, so index 0 is the
 * first field after it, while Fields keeps the code at index 0. The last test also runs the SPED
 * Fiscal window on the same data and compares the two files.
 */
#include "fiscalfiles/frm_speed_contrib.h"

#include "fiscalfiles/fiscal_files_test_support.h"
#include "fiscalfiles/frm_speed_fiscal.h"
#include "platform/ui/message_boxes.h"
#include "sped/testing/sped_checker.h"
#include "sped/testing/sped_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;
using namespace FiscalFilesTest;

namespace {

// Gives each test the same start: an accountant, an account for block C and two products, with no
// sales and no customers. Tests add what they need on top of this.
class SpedContribWindow : public Fixture {
public:
    SpedContribWindow()
    {
        QFile f(ini);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Must be written before a window is opened, because the windows take their complementary
        // data from this file. The accountant's fields have to be complete: an empty city code
        // alone makes block 0 fail.
        f.write("[BL_0-CONT]\r\nNOME=JOSE CONTADOR\r\nCPF=12345678909\r\nCRT=1SP123456\r\nCOD_CID=3550308\r\n"
                "[BL_C]\r\nedCtaC175=1.1.01\r\n[BL_E]\r\nCOD_REC=046-2\r\n");   // BL_E for the SPED Fiscal
        f.close();
        // Product 2 has its own unit, so that tests can tell the two products apart. Customers and
        // units start empty; a test that needs a customer calls ClientesLegado again.
        ItensLegado({{.codigo = u"1"_s}, {.codigo = u"2"_s, .unidade = u"KG"_s}});
        ClientesLegado({});
        UnidadesLegado({});
    }

    std::unique_ptr<TfrmSpeedContrib> Janela()
    {
        // The period is fixed, since the window would otherwise open on the previous month and the
        // expected lines would depend on today's date.
        auto frm = std::make_unique<TfrmSpeedContrib>(nullptr, pasta, ini);
        frm->DtRefIni->setDate(QDate(2024, 5, 1));
        frm->DtRefFim->setDate(QDate(2024, 5, 31));
        return frm;
    }

    // GERAR (no message on success, one when "Lista de erros" has lines);
    // the file's lines, judged by the SPED checker.
    QStringList Gerar(TfrmSpeedContrib &frm)
    {
        // Follows the name typed in the window, so a test that changes edtFile still gets its own
        // file back.
        const QString arquivo = pasta + u'/' + frm.edtFile->text();
        {
            ScriptedBoxes boxes(TBoxScript::OthersAnswered);
            frm.btGerarClick();
            // The expected messages follow from the error list itself: with an empty list no
            // message may appear, and with lines in it exactly one, which ends with the full path
            // of the file.
            EXPECT_EQ(boxes.Log(), frm.memoError->toPlainText().isEmpty()
                                       ? QStringList()
                                       : QStringList{ApplicationTitle() +
                                                     u" | ARQUIVO GERADO COM AVISOS: VEJA A LISTA DE ERROS\r"_s +
                                                     arquivo});
        }
        const QStringList faltas = SpedChecker::CheckFile(arquivo);
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(u'\n').toStdString();
        return Linhas(arquivo);
    }

    // Initialised after the base class, which supplies pasta, and before the constructor body that
    // writes the file.
    const QString ini = pasta + u"/vnFiscor.ini"_s;
};

} // namespace

TEST_F(SpedContribWindow, AMonthWithoutNFCeGivesTheFrameOfBlocks0AndC)
{
    auto frm = Janela();
    EXPECT_EQ(frm->edtFile->text(), u"SpedContrib.txt"_s);
    EXPECT_EQ(frm->cbVersao->currentText(), u"3.20"_s);
    EXPECT_EQ(frm->edCtaC175->text(), u"1.1.01"_s);
    frm->show();
    Screenshot(*frm, "frm_speed_contrib.png");
    frm->btDadosCompClick();
    Screenshot(*frm, "frm_speed_contrib_complementar.png");

    // The closing records 0990 and C990 are left out of the lists below, so the comparison covers
    // the opening and content records, in file order.
    const QStringList linhas = Gerar(*frm);
    QStringList bloco0, blocoC;
    for (const QString &l : linhas) {
        const QString t = SpedTest::Fields(l).value(0);
        if (t.startsWith(u'0') && t != u"0990")
            bloco0 << t;
        if (t.startsWith(u'C') && t != u"C990")
            blocoC << t;
    }
    EXPECT_EQ(bloco0, (QStringList{u"0000"_s, u"0001"_s, u"0100"_s, u"0110"_s, u"0140"_s, u"0500"_s}));
    EXPECT_EQ(blocoC, (QStringList{u"C001"_s, u"C010"_s}));
    // An opening record carries 0 when its block has data and 1 when it has none. Block C counts
    // as having data even without a sale, because it holds C010; the other openers tested here say
    // 1.
    EXPECT_EQ(SpedTest::RecordFields(linhas, u"C001"_s)[0][0], u"0"_s);
    for (const char *opener : {"A001", "D001", "F001", "M001", "P001", "1001"})
        EXPECT_EQ(SpedTest::RecordFields(linhas, QString::fromLatin1(opener))[0][0], u"1"_s) << opener;
    EXPECT_TRUE(SpedTest::RecordFields(linhas, u"I001"_s).isEmpty());
    // mid(1) skips the first field, a date, and compares the rest. The account from the settings
    // file serves as both code and name.
    EXPECT_EQ(SpedTest::RecordFields(linhas, u"0500"_s)[0].mid(1), (QStringList{u"01"_s, u"S"_s, u"1"_s, u"1.1.01"_s, u"1.1.01"_s,
                                                                 u"0"_s, u"11222333000181"_s}));
}

// It opens on the previous month, a period its own checks accept; a sale
// of that month in contingency is listed as left out.
TEST_F(SpedContribWindow, OpensOnAMonthItsChecksAcceptAndListsTheSalesLeftOut)
{
    // Built without Janela, which would overwrite the very dates this test looks at.
    TfrmSpeedContrib frm(nullptr, pasta, ini);
    // addMonths shortens the day where needed, so 31 March still lands in February and not back in
    // March.
    const QDate mes = QDate::currentDate().addMonths(-1);
    EXPECT_EQ(frm.DtRefIni->date(), QDate(mes.year(), mes.month(), 1));
    EXPECT_EQ(frm.DtRefFim->date(), QDate(mes.year(), mes.month(), mes.daysInMonth()));
    Gerar(frm);
    EXPECT_EQ(frm.memoError->toPlainText(), QString());

    // The 2nd exists in every month. 30/12/1899 is day zero of Delphi dates and stands for a sale
    // with no sending date.
    NovaVenda({.numero = 7, .envio = QDate(1899, 12, 30), .data = QDate(mes.year(), mes.month(), 2),
               .status = u"CONTIGENCIA"_s, .itens = {{.codigo = u"1"_s}}});
    // The same window is used again: the error list is cleared at the start of a run, so just the
    // one line of this sale is expected.
    Gerar(frm);
    EXPECT_EQ(frm.memoError->toPlainText(),
              u"NFC-e 000000007 de %1 (CONTIGENCIA) fora do arquivo: emitida em contingência, ainda não autorizada"_s
                  .arg(QDate(mes.year(), mes.month(), 2).toString(u"dd/MM/yyyy"_s)));
}

TEST_F(SpedContribWindow, ItemsOfEqualCfopCstsAndRatesGiveOneC175AndACancelledSaleNone)
{
    NovaVenda({.numero = 1, .envio = QDate(2024, 5, 2), .status = u"CANCELADA"_s, .itens = {{.codigo = u"1"_s}}});
    // The first two items share a CFOP and the third has its own, so three items have to give two
    // C175. Product 2 appears under both CFOPs but may be listed once in 0200.
    NovaVenda({.numero = 2, .envio = QDate(2024, 5, 3), .cliente = 7,
               .itens = {{.codigo = u"1"_s, .total = 10, .desconto = 1}, {.codigo = u"2"_s, .total = 20},
                         {.codigo = u"2"_s, .total = 5, .cfop = u"5102"_s}}});
    ClientesLegado({{u"00007"_s, u"123.456.789-09"_s, u""_s, u""_s}});
    // Runs the same month with blocks written as they are filled and with the write left to the
    // end. The two file names differ so that both files survive for the comparison after the loop.
    for (const bool concomitante : {true, false}) {
        SCOPED_TRACE(concomitante);
        auto frm = Janela();
        frm->cbConcomitante->setChecked(concomitante);
        frm->edtFile->setText(concomitante ? u"concomitante.txt"_s : u"em_memoria.txt"_s);
        const QStringList linhas = Gerar(*frm);   // the typed name in both ways
        const QList<QStringList> c100 = SpedTest::RecordFields(linhas, u"C100"_s);
        // ASSERT leaves the test here on a wrong count, before the indexes below could run past
        // the end of the list.
        ASSERT_EQ(c100.size(), 2);
        // The cancelled sale keeps its C100 with situation 02. Both C175 found below belong to the
        // second sale, so the cancelled one has none.
        EXPECT_EQ(c100[0][4], u"02"_s);
        EXPECT_EQ(c100[1].mid(2, 5), (QStringList{u"C7"_s, u"65"_s, u"00"_s, u"1"_s, u"2"_s}));
        const QList<QStringList> c175 = SpedTest::RecordFields(linhas, u"C175"_s);
        ASSERT_EQ(c175.size(), 2);
        EXPECT_EQ(c175[0].mid(0, 6), (QStringList{u"5102"_s, u"5,00"_s, u"0,00"_s, u"01"_s, u"5,00"_s, u"1,65"_s}));
        // 10 less the discount of 1, plus 20, gives the 29,00; the discount of 1,00 stands in the
        // field after it.
        EXPECT_EQ(c175[1].mid(0, 6), (QStringList{u"5405"_s, u"29,00"_s, u"1,00"_s, u"01"_s, u"30,00"_s, u"1,65"_s}));
        EXPECT_EQ(c175[1][15], u"1.1.01"_s);
        EXPECT_EQ(SpedTest::RecordFields(linhas, u"0150"_s)[0][4], u"12345678909"_s);   // a CPF written with dots and dash
        EXPECT_EQ(SpedTest::RecordFields(linhas, u"0200"_s).size(), 2);
    }
    // The component's own default name must not appear on disk when another name was typed.
    EXPECT_FALSE(QFile::exists(pasta + u"/FisSPEDPisCofins.txt"_s));
    EXPECT_EQ(Linhas(pasta + u"/concomitante.txt"_s), Linhas(pasta + u"/em_memoria.txt"_s));
}

TEST_F(SpedContribWindow, AFailingBlockStopsTheGenerationAndLeavesNoFile)
{
    auto frm = Janela();
    // Removes the city code loaded from the settings file, which makes block 0 the failing one.
    frm->edContCodMun->setText(QString());
    {
        ScriptedBoxes boxes;
        boxes.Expect(u"Erro ao Gerar Bloco 0\r\"COD. MUN.\" de \"DADOS CONTADOR\" não informado"_s, ApplicationTitle());
        frm->btGerarClick();
    }
    // Neither the final file nor the temporary one may be left behind by the failed run.
    EXPECT_FALSE(QFile::exists(pasta + u"/SpedContrib.txt"_s));
    EXPECT_FALSE(QFile::exists(pasta + u"/SpedContrib.txt.tmp"_s));
    EXPECT_TRUE(frm->cbConcomitante->isEnabled());
    frm->edContCodMun->setText(u"3550308"_s);
    // The same window is used on purpose: records kept from the failed run would show up as a
    // second 0000.
    EXPECT_EQ(SpedTest::RecordFields(Gerar(*frm), u"0000"_s).size(), 1);   // the next generation starts afresh
}

TEST_F(SpedContribWindow, TheDocumentNumberWithoutLeadingZerosAndThePhoneWithAllItsDigits)
{
    // Four digits are enough to show padding: the number must come out as 1234, not 000001234.
    NovaVenda({.numero = 1234, .envio = QDate(2024, 5, 3), .itens = {{.codigo = u"1"_s}}});
    auto frm = Janela();
    frm->btDadosCompClick();
    // Eleven digits once the brackets, space and dash are gone; none may be cut off, and the same
    // number fills both fields.
    frm->edContFone->setText(u"(11) 98765-4321"_s);
    const QStringList linhas = Gerar(*frm);
    const QList<QStringList> c100 = SpedTest::RecordFields(linhas, u"C100"_s);
    ASSERT_EQ(c100.size(), 1);
    EXPECT_EQ(c100[0][6], u"1234"_s); // NUM_DOC
    const QList<QStringList> r0100 = SpedTest::RecordFields(linhas, u"0100"_s);
    ASSERT_EQ(r0100.size(), 1);
    EXPECT_EQ(r0100[0].mid(9, 2), (QStringList{u"11987654321"_s, u"11987654321"_s})); // FONE, FAX
}

// The NF-e the shop issued are in block C as in the SPED Fiscal of the same
// month (C100, a cancelled one reduced), each item a C170 with its PIS and
// COFINS; every product a record names is in 0200, also one only in the
// program's register.
TEST_F(SpedContribWindow, TheNFeIssuedAgreeWithTheSpedFiscalAndEveryProductNamedIsIn0200)
{
    emitente.Principal.calcPisCofins = true;   // the notes' PIS and COFINS at the parameters' rates
    emitente.Principal.aliqPis = Currency::FromDouble(1.65);
    emitente.Principal.aliqCofins = Currency::FromDouble(7.6);
    NovaVenda({.numero = 1, .envio = QDate(2024, 5, 2), .itens = {{.codigo = u"1"_s, .total = 50}}});
    NovaNFe({.numero = 11, .itens = {{.codigo = u"1"_s, .quantidade = 2, .total = 100},
                                     {.codigo = u"3"_s, .total = 60, .cfop = u"5101"_s}}});   // "3" not in itens.dbf
    // A cancelled note on another day, to check that both files reduce it in the same way.
    NovaNFe({.numero = 12, .emissao = QDate(2024, 5, 11), .status = u"CANCELADA"_s, .itens = {{.codigo = u"1"_s}}});
    auto frm = Janela();
    const QStringList linhas = Gerar(*frm);
    EXPECT_EQ(frm->memoError->toPlainText(), QString());

    // Opened on the same folder and settings file; its revenue code comes from the [BL_E] section
    // written by the fixture.
    TfrmSpeedFiscal fiscal(nullptr, pasta, ini);
    fiscal.DtRefIni->setDate(QDate(2024, 5, 1));
    fiscal.DtRefFim->setDate(QDate(2024, 5, 31));
    {
        ScriptedBoxes boxes(TBoxScript::OthersAnswered);
        fiscal.btGerarClick();
    }
    // Model, situation, series and number (each file pads them its own way), key, days, value, payment, goods.
    const auto notas = [](const QStringList &arquivo) {
        // Keeps model 55, which leaves out the NFC-e sale. toInt drops the padding of series and
        // number, so 001 and 1 compare as equal.
        QStringList n;
        for (const QStringList &r : SpedTest::RecordFields(arquivo, u"C100"_s))
            if (r.value(3) == u"55")
                n << (QStringList{r[3], r[4], QString::number(r[5].toInt()), QString::number(r[6].toInt()), r[7], r[8],
                                  r[9], r[10], r[11], r[14]})
                         .join(u'|');
        return n;
    };
    const QStringList doFiscal = notas(Linhas(pasta + u'/' + fiscal.edtFile->text()));
    EXPECT_EQ(notas(linhas), doFiscal);
    // Without this count, two empty lists would also have passed the comparison above.
    ASSERT_EQ(doFiscal.size(), 2);
    EXPECT_TRUE(doFiscal[0].startsWith(u"55|00|1|11|"_s) && doFiscal[0].endsWith(u"|160,00"_s)) << Q(doFiscal[0]);
    EXPECT_TRUE(doFiscal[1].startsWith(u"55|02|1|12|"_s)) << Q(doFiscal[1]);

    QStringList c170;   // item, product, value, CST and value of PIS, of COFINS
    for (const QStringList &r : SpedTest::RecordFields(linhas, u"C170"_s))
        c170 << (QStringList{r[0], r[1], r[5], r[23], r[28], r[29], r[34]}).join(u' ');
    // PIS is 1,65% and COFINS 7,6% of the item: 100,00 gives 1,65 and 7,60, and 60,00 gives 0,99
    // and 4,56.
    EXPECT_EQ(c170, (QStringList{u"1 1 100,00 01 1,65 01 7,60"_s, u"2 3 60,00 01 0,99 01 4,56"_s}));
    QStringList produtos;
    for (const QStringList &r : SpedTest::RecordFields(linhas, u"0200"_s))
        produtos << r[0] + u' ' + r[1];
    // Product 2 is in itens.dbf but no record names it, so it stays out; product 3 is missing
    // there and gets its name from the register.
    EXPECT_EQ(produtos, (QStringList{u"1 PRODUTO"_s, u"3 PRODUTO 3"_s})); // itens.dbf first, then the register
}
