// The EFD ICMS/IPI generator: the blocks by period, the preconditions, the
// chain and block C in steps, clearing on every path, the file that takes
// its name only once whole, the events, and a realistic month; every file
// judged by the SPED checker.
#include "sped/fiscal/fis_sped_fiscal.h"

#include "fiscal/core/cp1252.h"
#include "testing/qstring_printer.h"
#include "sped/fiscal/fis_efd_test_support.h"
#include "sped/testing/sped_checker.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace FisSpedFiscal;
using namespace FisEFDTest;
using namespace FisEFDBlocos;
using namespace Qt::StringLiterals;

namespace {

// Decodes the file from cp1252 and returns one entry per line. A file that can't be opened gives
// an empty list, not a failure, so callers see it through their own expectations.
QStringList FileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = FromCp1252(f.readAll()).split(u"\r\n"_s);
    // The closing CR LF leaves an empty last piece: "a", CR LF, "b", CR LF splits into three.
    // Dropping it makes lines.size() the number of records, which the 9999 expectations compare
    // against.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Section 0 is the empty text before the first bar, so section 1 is the record code: "|C001|0|"
// gives "C001". The result has one entry per line, in file order.
QStringList Codes(const QStringList &lines)
{
    QStringList codes;
    for (const QString &line : lines)
        codes << line.section(u'|', 1, 1);
    return codes;
}

// The lines of one record type.
QStringList Of(const QStringList &lines, const QString &code)
{
    QStringList of;
    for (const QString &line : lines)
        if (line.startsWith(u'|' + code + u'|'))
            of << line;
    return of;
}

// A line of n fields has n + 1 bars, so "|C001|0|" has three bars and counts 2, the record code
// included.
int FieldCount(const QString &line) { return int(line.count(u'|')) - 1; }

// Shared by the tests below: one generator aimed at a test file, the messages it reports gathered
// in erros, and helpers that set a period, add a sale and judge the result. gtest builds a new
// fixture for each test, so neither records nor messages carry over.
struct Generator : ::testing::Test {
    TFisSPEDFiscal sped;
    QStringList erros;
    QString path;

    void SetUp() override
    {
        path = TestFile(u"efd"_s);
        // Clears what an earlier run may have left, so a file found here later was written during
        // this test.
        QFile::remove(path);
        sped.SetArquivo(path);
        sped.SetOnError([this](const QString &m) { erros << m; });
        Period(2021, 1);
    }
    // Sets the first and last day of the month and fills the entity and layout version again.
    // Tests call it once more after CancelaGeracao, which clears the records, and before each
    // further file.
    void Period(int year, int month, TFisCodVer versao = vlVersao114)
    {
        sped.SetDT_INI(EncodeDate(year, month, 1));
        sped.SetDT_FIN(EncodeDate(year, month, DaysInAMonth(year, month)));
        FillEntity(*sped.Bloco_0());
        sped.Bloco_0()->Registro0000New()->COD_VER = versao;
    }
    QStringList Checked()
    {
        // The checker reads the raw bytes itself, so line ends and character codes are judged
        // before FileLines decodes them. EXPECT is used because a gtest ASSERT returns without a
        // value, and this function has to return the lines.
        const QStringList faults = SpedChecker::CheckFile(path, SpedChecker::TBytes::Check);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        return FileLines(path);
    }
    // A sale of the month: an NFC-e with its analytic record.
    void Venda(int numero, bool cancelada = false)
    {
        auto *c = sped.Bloco_C();
        // Repeated for each sale, even after part of block C has been written.
        // TheChainAndBlockCInSteps holds that the file still gets a single C001.
        c->RegistroC001New()->IND_MOV = imComDados;
        FisEFDBloco_C::TRegistroC100 *n = c->RegistroC100New();
        n->IND_OPER = tpSaidaPrestacao;
        n->COD_MOD = u"65"_s;
        n->COD_SIT = cancelada ? sdCancelado : sdRegular;
        n->SER = u"1"_s;
        n->NUM_DOC = QString::number(numero);
        // The number is padded to nine digits, so the key is 25 + 9 + 10 = 44 digits long and
        // differs from sale to sale.
        n->CHV_NFE = u"3521010615725000011665001"_s + QStringLiteral("%1").arg(numero, 9, 10, QChar(u'0')) +
                     u"1000000001"_s;
        // The day stays within 1 to 28: sale 27 falls on the 28th and sale 28 on the 1st. The
        // month is January 2021 whatever Period has set, so the chain test's sales carry dates
        // outside its March 2019.
        n->DT_DOC = EncodeDate(2021, 1, 1 + numero % 28);
        n->DT_E_S = n->DT_DOC;
        // A cancelled sale keeps its number, key and dates but gets no values and no C190. Tests
        // therefore expect fewer C190 than C100.
        if (cancelada)
            return;
        n->VL_DOC = Currency::FromDouble(10);
        n->VL_MERC = Currency::FromDouble(10);
        n->IND_FRT = tfSemCobrancaFrete;
        n->VL_BC_ICMS = Currency::FromDouble(10);
        // 18% of 10 is 1.8. The C190 below repeats the same base, rate and tax, so document and
        // analytic record agree.
        n->VL_ICMS = Currency::FromDouble(1.8);
        FisEFDBloco_C::TRegistroC190 *a = c->RegistroC190New();
        a->CST_ICMS = u"000"_s;
        a->CFOP = u"5102"_s;
        a->ALIQ_ICMS = Currency::FromDouble(18);
        a->VL_OPR = Currency::FromDouble(10);
        a->VL_BC_ICMS = Currency::FromDouble(10);
        a->VL_ICMS = Currency::FromDouble(1.8);
    }
};

} // namespace

// One generator writes all four files to the same path in turn, so the test also shows that a run
// starts afresh and replaces the file before it. Between the cases block G is absent in 2010, K
// appears by 2018 and B in 2019.
TEST_F(Generator, EmptyFilesByPeriod)
{
    struct Case {
        int year, month;
        TFisCodVer versao;
        QStringList blocos; // the openers of the file
    };
    const Case cases[] = {
        {2018, 5, vlVersao111, {u"0001"_s, u"C001"_s, u"D001"_s, u"E001"_s, u"G001"_s, u"H001"_s, u"K001"_s, u"1001"_s, u"9001"_s}},
        {2015, 3, vlVersao108, {u"0001"_s, u"C001"_s, u"D001"_s, u"E001"_s, u"G001"_s, u"H001"_s, u"1001"_s, u"9001"_s}},
        {2010, 3, vlVersao103, {u"0001"_s, u"C001"_s, u"D001"_s, u"E001"_s, u"H001"_s, u"1001"_s, u"9001"_s}},
        {2019, 1, vlVersao112, {u"0001"_s, u"B001"_s, u"C001"_s, u"D001"_s, u"E001"_s, u"G001"_s, u"H001"_s, u"K001"_s, u"1001"_s, u"9001"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.year);
        Period(c.year, c.month, c.versao);
        sped.SaveFileTXT();
        const QStringList lines = Checked();
        // The anchors matter, as the filter would otherwise accept a partial match. The pattern
        // picks the opener of each block whatever its letter, and the comparison also fixes the
        // order of the blocks.
        EXPECT_EQ(Codes(lines).filter(QRegularExpression(u"^.001$"_s)), c.blocos);
        EXPECT_EQ(lines.last(), u"|9999|"_s + QString::number(lines.size()) + u'|');
        // For May 2018 there are nine blocks, so 2 * 9 + 3 = 21 tally lines.
        EXPECT_EQ(Of(lines, u"9900"_s).size(), 2 * c.blocos.size() + 3); // openers and closers, 0000, 9900, 9999
        // The file is built under the .tmp name and takes its own name at the end, so nothing may
        // remain under the temporary one.
        EXPECT_FALSE(QFile::exists(path + u".tmp"_s));
    }
}

TEST_F(Generator, TheIndustrialEstablishmentFrom2020)
{
    // Two neighbouring months get the same records, so only the period can decide whether 0002 is
    // written. The tally must follow what was written, not what was filled in.
    for (const auto &[year, month, com0002] : {std::tuple{2020, 1, true}, std::tuple{2019, 12, false}}) {
        Period(year, month);
        sped.Bloco_0()->Registro0000New()->IND_ATIV = atIndustrial;
        sped.Bloco_0()->Registro0002New()->CLAS_ESTAB_IND = u"00"_s;
        sped.SaveFileTXT();
        const QStringList lines = Checked();
        EXPECT_EQ(lines.contains(u"|0002|00|"_s), com0002);
        EXPECT_EQ(lines.contains(u"|9900|0002|1|"_s), com0002);
    }
}

TEST_F(Generator, PreconditionsInTheirOrder)
{
    // A generator without the fixture's dates and path, so each precondition can be met one at a
    // time.
    TFisSPEDFiscal novo;
    // Gives the message of the exception, or an empty text when nothing is raised, so a check that
    // stops raising fails the comparison too.
    auto raised = [&] {
        try {
            novo.IniciaGeracao();
        } catch (const EFisSPEDFiscalException &e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(raised(), u"Informe a data inicial das informações contidas no arquivo!"_s);
    novo.SetDT_INI(EncodeDate(2021, 1, 1));
    EXPECT_EQ(raised(), u"Informe a data final das informações contidas no arquivo!"_s);
    novo.SetDT_FIN(EncodeDate(2021, 1, 31));
    EXPECT_EQ(raised(), u"Caminho ou nome do arquivo não informado!"_s);
    try {
        novo.WriteBloco_E();
        ADD_FAILURE();
    } catch (const EFisSPEDFiscalException &e) {
        EXPECT_EQ(e.Message(), u"Métodos \"IniciaGeracao\" não foi executado"_s);
    }
    const std::function<void()> vazios[] = {[&] { novo.SetPath(u""_s); }, [&] { novo.SetDelimitador(u""_s); }};
    for (const std::function<void()> &set : vazios) {
        try {
            set();
            ADD_FAILURE();
        } catch (const EFisSPEDFiscalException &e) {
            EXPECT_EQ(e.Message(), u"Campo não pode ser vazio!"_s);
        }
    }
    EXPECT_THROW(novo.SetCurMascara(u""_s), EFisSPEDFiscalException);
    EXPECT_TRUE(novo.Path().endsWith(u'/'));

    // The CHECAGEM INICIAL rules are reported and the file is written.
    sped.SetDT_INI(EncodeDate(2021, 1, 2));
    // This one pair of dates breaks all three rules: the 2nd is not a first day, the 1st comes
    // before the 2nd, and the 1st is not the month's last day. The reports must come in that
    // order.
    sped.SetDT_FIN(EncodeDate(2021, 1, 1));
    sped.SaveFileTXT();
    EXPECT_EQ(erros.filter(u"CHECAGEM INICIAL"_s),
              (QStringList{u"CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!"_s,
                           u"CHECAGEM INICIAL: A data final deve se maior que a data inicial!"_s,
                           u"CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!"_s}));
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(Generator, TheChainAndBlockCInSteps)
{
    Period(2019, 3, vlVersao113);
    sped.IniciaGeracao();
    // Asking for block E alone makes the generator write the blocks before it first. They are read
    // from the .tmp file, since the generation is still open.
    sped.WriteBloco_E();
    EXPECT_EQ(Codes(FileLines(path + u".tmp"_s)).filter(QRegularExpression(u"^.(001|990)$"_s)),
              (QStringList{u"0001"_s, u"0990"_s, u"B001"_s, u"B990"_s, u"C001"_s, u"C990"_s, u"D001"_s, u"D990"_s,
                           u"E001"_s, u"E990"_s}));
    sped.CancelaGeracao();
    EXPECT_FALSE(QFile::exists(path + u".tmp"_s));

    Period(2019, 3, vlVersao113);
    sped.IniciaGeracao();
    Venda(1);
    // With false the block stays open for further sales; the call with true closes it. Each step
    // writes the sales added since the last one, and SaveFileTXT then finishes the remaining
    // blocks.
    sped.WriteBloco_C(false);
    Venda(2);
    Venda(3);
    sped.WriteBloco_C(false);
    Venda(4, true);
    sped.WriteBloco_C(true);
    sped.SaveFileTXT();
    const QStringList lines = Checked();
    EXPECT_EQ(Of(lines, u"C001"_s), QStringList{u"|C001|0|"_s});
    EXPECT_EQ(Of(lines, u"C990"_s), QStringList{u"|C990|9|"_s}); // C001, 4 C100, 3 C190, C990
    EXPECT_EQ(Codes(Of(lines, u"C100"_s)).size(), 4);
    const QStringList tally = Of(lines, u"9900"_s);
    EXPECT_TRUE(tally.contains(u"|9900|C100|4|"_s));
    EXPECT_TRUE(tally.contains(u"|9900|C190|3|"_s));
    // The tally keeps the order of the file, even though block C was written in three steps.
    EXPECT_LT(tally.indexOf(u"|9900|B990|1|"_s), tally.indexOf(u"|9900|C001|1|"_s));
}

TEST_F(Generator, ARaisingSaveFileTXTKeepsTheRecordsAndAnEarlierFile)
{
    {
        // The inner scope closes the file before the generation begins, so its text is on disk and
        // no handle is held on the path.
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("ANTERIOR\r\n");
    }
    // A K100 outside the period raises once blocks 0 to H are in the temporary file.
    sped.Bloco_K()->RegistroK001New()->IND_MOV = imComDados;
    FisEFDBloco_K::TRegistroK100 *k = sped.Bloco_K()->RegistroK100New();
    // One day before the period of January 2021, which is enough to make block K raise.
    k->DT_INI = EncodeDate(2020, 12, 31);
    k->DT_FIN = EncodeDate(2021, 1, 31);
    Venda(1);
    EXPECT_THROW(sped.SaveFileTXT(), std::runtime_error);
    EXPECT_EQ(FileLines(path), QStringList{u"ANTERIOR"_s});
    EXPECT_EQ(sped.Bloco_K()->RegistroK001()->RegistroK100.Count(), 1); // kept, to be mended
    // Given up instead: every record cleared, the temporary removed.
    sped.CancelaGeracao();
    EXPECT_FALSE(QFile::exists(path + u".tmp"_s));
    EXPECT_EQ(sped.Bloco_K()->RegistroK001()->RegistroK100.Count(), 0);
    EXPECT_EQ(sped.Bloco_C()->RegistroC100Count, 0);
    EXPECT_THROW(sped.WriteBloco_0(), EFisSPEDFiscalException); // not initialised

    // A numeric field given text, as the last case of a partial file.
    FillEntity(*sped.Bloco_0());
    sped.Bloco_0()->Registro0001New()->IND_MOV = imComDados;
    FisEFDBloco_0::TRegistro0200 *item = sped.Bloco_0()->Registro0200New();
    // The field takes a QVariant, so the text is accepted here and fails when the line is written.
    // The item pointer is used again after the exception, which relies on a raising SaveFileTXT
    // keeping its records.
    item->ALIQ_ICMS = QVariant(u"dezoito"_s);
    EXPECT_THROW(sped.SaveFileTXT(), EFisTXTClassErro);
    EXPECT_EQ(FileLines(path), QStringList{u"ANTERIOR"_s});

    // Mended, SaveFileTXT again finishes the file, which starts from 0.
    item->COD_ITEM = u"1"_s;
    item->ALIQ_ICMS = 18.0;
    Venda(2);
    sped.SaveFileTXT();
    const QStringList lines = Checked();
    // One sale, not two: sale 1 was cleared by CancelaGeracao, and only sale 2 was added
    // afterwards.
    EXPECT_TRUE(lines.contains(u"|9900|C100|1|"_s));
    // Sections 4 and 5 of the 0000 are the first and last day. The test doesn't set them again
    // after cancelling, so this also shows that the period outlives CancelaGeracao.
    EXPECT_EQ(Of(lines, u"0000"_s).value(0).section(u'|', 4, 5), u"01012021|31012021"_s);
}

// Two generations to one file name at once (a big month still being
// written, then a small one): the second is refused naming the file, the
// first goes on, and the file is the first's whole (its 0000 first, its
// 9999 count right, every sale); the second runs once the first has ended.
TEST_F(Generator, TwoGenerationsToOneNameAtOnceLeaveOneRunsWholeFile)
{
    sped.IniciaGeracao();
    for (int n = 1; n <= 30; ++n)
        Venda(n);
    sped.WriteBloco_C(false);   // the big month half written

    TFisSPEDFiscal pequeno;
    pequeno.SetArquivo(path);
    pequeno.SetDT_INI(EncodeDate(2021, 2, 1));
    pequeno.SetDT_FIN(EncodeDate(2021, 2, 28));
    FillEntity(*pequeno.Bloco_0());
    pequeno.Bloco_0()->Registro0000New()->COD_VER = vlVersao114;
    try {
        pequeno.SaveFileTXT();
        ADD_FAILURE() << "the second generation wrote";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  u"O arquivo \""_s + path + u"\" já está sendo gerado por outra execução (neste ou em outro "
                                             u"computador): nada foi gravado. Aguarde o fim dela e gere o arquivo de novo"_s);
    }

    sped.WriteBloco_C(true);
    sped.SaveFileTXT();
    const QStringList lines = Checked();   // the checker counts 9999 and every block's closing line
    EXPECT_EQ(lines.value(0).left(6), u"|0000|"_s);
    EXPECT_EQ(Of(lines, u"0000"_s).value(0).section(u'|', 4, 5), u"01012021|31012021"_s);
    EXPECT_EQ(lines.last(), u"|9999|%1|"_s.arg(lines.size()));
    // All 30 sales were written before the refused attempt, so a lost or doubled step would show
    // in this count.
    EXPECT_EQ(Of(lines, u"C100"_s).size(), 30);

    // The entity and version are filled again before the second try, but not the dates, which
    // still appear as February in the result.
    FillEntity(*pequeno.Bloco_0());
    pequeno.Bloco_0()->Registro0000New()->COD_VER = vlVersao114;
    pequeno.SaveFileTXT();
    EXPECT_EQ(Of(Checked(), u"0000"_s).value(0).section(u'|', 4, 5), u"01022021|28022021"_s);
}

TEST_F(Generator, Events)
{
    int chamadas = 0;
    // The event fires once ahead of the whole group of 0200, not for each item: two items, one
    // call. The handler's text has no closing bar; the generator adds it.
    sped.EventsBloco_0()->SetOnBeforeWriteRegistro0200([&](QString &linha) {
        ++chamadas;
        linha = u"|ANTES DOS ITENS"_s;
    });
    sped.EventsBloco_0()->SetOnWriteRegistro0990([](QString &linha) { linha = u"|0990|99"_s; });
    sped.Bloco_0()->Registro0001New()->IND_MOV = imComDados;
    for (const char16_t *item : {u"A", u"B"}) {
        FisEFDBloco_0::TRegistro0200 *r = sped.Bloco_0()->Registro0200New();
        r->COD_ITEM = QString::fromUtf16(item);
        r->UNID_INV = u"UN"_s;
    }
    sped.SaveFileTXT();
    // Read without the checker, because the handlers add a foreign line and give 0990 a count that
    // doesn't match the block.
    const QStringList lines = FileLines(path);
    EXPECT_EQ(chamadas, 1);
    const qsizetype antes = lines.indexOf(u"|ANTES DOS ITENS|"_s);
    ASSERT_GE(antes, 0);
    EXPECT_TRUE(lines[antes + 1].startsWith(u"|0200|A|"_s));
    EXPECT_TRUE(lines.contains(u"|0990|99|"_s));

    const FisSped::TWriteRegistroEvent d100 = [](QString &linha) { linha += u"X"_s; };
    sped.EventsBloco_D()->SetOnWriteRegistroD100(d100);
    QString probe = u"|D100"_s;
    // Fires the event directly, without generating a file, to show that the handler set on the
    // events object is the one block D calls.
    sped.Bloco_D()->OnWriteRegistroD100(probe);
    EXPECT_EQ(probe, u"|D100X"_s);
    ASSERT_TRUE(sped.EventsBloco_D()->OnWriteRegistroD100());
}

TEST_F(Generator, WhatTheCheckerRefusedIsMended)
{
    // A document a check event skips counts nowhere.
    for (int n = 1; n <= 6; ++n)
        Venda(n);
    sped.ChecksBloco_C()->OnCheckRegistroC100 = [](FisEFDBloco_C::TRegistroC100 &r, bool &abortar) {
        abortar = r.NUM_DOC == u"6";
    };
    // Texts with a line break and a delimiter (a CFOP too long is refused: SpedFiscalRetry.ValuesBeyondTheLayout).
    FisEFDBloco_0::TRegistro0150 *p = sped.Bloco_0()->Registro0150New();
    sped.Bloco_0()->Registro0001New()->IND_MOV = imComDados;
    p->COD_PART = u"P1"_s;
    p->NOME = u"JOSE|SILVA\r\nME"_s;
    p->COD_PAIS = u"01058"_s;
    p->CPF = u"11144477735"_s;
    p->COD_MUN = 3550308;
    sped.SaveFileTXT();
    const QStringList lines = Checked();
    EXPECT_TRUE(lines.contains(u"|9900|C100|5|"_s));
    EXPECT_EQ(Of(lines, u"C100"_s).size(), 5);
    EXPECT_TRUE(Of(lines, u"0150"_s).value(0).startsWith(u"|0150|P1|JOSESILVA ME|"_s));
    // The message still shows the bar but already has a space for the line break, so breaks are
    // replaced before delimiters are taken out.
    EXPECT_TRUE(erros.contains(u"(0150) Campo NOME: o delimitador \"|\" foi retirado do texto \"JOSE|SILVA ME\""_s))
        << erros.join(u'\n').toStdString();
}

TEST_F(Generator, ARealisticMonth)
{
    auto *b0 = sped.Bloco_0();
    b0->Registro0001New()->IND_MOV = imComDados;
    for (int i = 1; i <= 20; ++i) {
        FisEFDBloco_0::TRegistro0150 *p = b0->Registro0150New();
        p->COD_PART = QStringLiteral("C%1").arg(i);
        p->NOME = QStringLiteral("CLIENTE %1").arg(i);
        p->COD_PAIS = u"01058"_s;
        p->CPF = u"11144477735"_s;
        p->COD_MUN = 3550308;
        p->ENDERECO = u"RUA A"_s;
    }
    FisEFDBloco_0::TRegistro0190 *un = b0->Registro0190New();
    un->UNID = u"UN"_s;
    un->DESCR = u"UNIDADE"_s;
    for (int i = 1; i <= 50; ++i) {
        FisEFDBloco_0::TRegistro0200 *item = b0->Registro0200New();
        item->COD_ITEM = QStringLiteral("%1").arg(i, 6, 10, QChar(u'0'));
        item->DESCR_ITEM = QStringLiteral("PRODUTO %1").arg(i);
        item->UNID_INV = u"UN"_s;
        item->COD_NCM = u"22021000"_s;
        item->ALIQ_ICMS = 18.0;
    }
    // Every 25th sale is cancelled: 12 of 300, which leaves 288 with a C190.
    for (int n = 1; n <= 300; ++n)
        Venda(n, n % 25 == 0);
    auto *e = sped.Bloco_E();
    e->RegistroE001New()->IND_MOV = imComDados;
    FisEFDBloco_E::TRegistroE100 *apuracao = e->RegistroE100New();
    apuracao->DT_INI = sped.DT_INI();
    apuracao->DT_FIN = sped.DT_FIN();
    // The debit total matches the sales: 288 * 1.8 = 518.4.
    e->RegistroE110New()->VL_TOT_DEBITOS = Currency::FromDouble(518.4);
    auto *h = sped.Bloco_H();
    h->RegistroH001New()->IND_MOV = imComDados;
    FisEFDBloco_H::TRegistroH005 *inv = h->RegistroH005New();
    inv->DT_INV = EncodeDate(2020, 12, 31);
    inv->VL_INV = Currency::FromDouble(500);
    FisEFDBloco_H::TRegistroH010 *estoque = h->RegistroH010New();
    // The code has to match a 0200 above, whose codes are padded to six digits. The values agree
    // as well: 100 units at 5 make the 500 of both H010 and H005.
    estoque->COD_ITEM = u"000001"_s;
    estoque->UNID = u"UN"_s;
    estoque->QTD = 100;
    estoque->VL_UNIT = 5;
    estoque->VL_ITEM = Currency::FromDouble(500);
    h->RegistroH020New()->CST_ICMS = u"000"_s;
    auto *b1 = sped.Bloco_1();
    b1->Registro1001New()->IND_MOV = imComDados;
    FisEFDBloco_1::TRegistro1010 *ind = b1->Registro1010New();
    // Twelve answers are set to N through their addresses. With IND_CART and the record code they
    // make the 14 fields expected of 1010 below.
    for (QString *answer : {&ind->IND_EXP, &ind->IND_CCRF, &ind->IND_COMB, &ind->IND_USINA, &ind->IND_VA, &ind->IND_EE,
                            &ind->IND_FORM, &ind->IND_AER, &ind->IND_GIAF1, &ind->IND_GIAF3, &ind->IND_GIAF4,
                            &ind->IND_REST_RESSARC_COMPL_ICMS})
        *answer = u"N"_s;
    ind->IND_CART = u"S"_s;
    FisEFDBloco_1::TRegistro1600 *cartao = b1->Registro1600New();
    cartao->COD_PART = u"C1"_s;
    cartao->TOT_CREDITO = Currency::FromDouble(1200);
    cartao->TOT_DEBITO = Currency::FromDouble(800);
    sped.SaveFileTXT();

    const QStringList lines = Checked();
    EXPECT_EQ(Of(lines, u"C100"_s).size(), 300);
    EXPECT_TRUE(lines.contains(u"|9900|C100|300|"_s));
    EXPECT_TRUE(lines.contains(u"|9900|C190|288|"_s));
    const std::pair<QString, int> campos[] = {{u"0000"_s, 15}, {u"0150"_s, 13}, {u"0200"_s, 13}, {u"C100"_s, 29},
                                              {u"C190"_s, 12}, {u"E110"_s, 15}, {u"H010"_s, 11}, {u"H020"_s, 4},
                                              {u"1010"_s, 14}, {u"1600"_s, 4}};
    // Cancelled C100 lines must have all 29 fields too, with the unused ones left empty. ASSERT
    // stops at the first bad line, so one wrong layout doesn't print hundreds of failures.
    for (const auto &[code, n] : campos)
        for (const QString &line : Of(lines, code))
            ASSERT_EQ(FieldCount(line), n) << line.toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}
