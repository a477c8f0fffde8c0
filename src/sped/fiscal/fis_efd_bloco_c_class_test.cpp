// Block C of the EFD ICMS/IPI file: the C100 tree, its gates by period and
// layout version, the hooks and the check through a stand-in owner, writing
// in steps, the checker over whole files.
#include "sped/fiscal/fis_efd_bloco_c_class.h"

#include "testing/qstring_printer.h"
#include "sped/fiscal/fis_efd_test_support.h"
#include "sped/testing/sped_checker.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

using namespace FisEFDBloco_C_Class;
using namespace FisEFDTest;
using namespace Qt::StringLiterals;
using FisEFDBloco_9_Class::TBloco_9;

namespace {

// The generator's part the writer reads: its two sub-components.
struct StandInOwner : TBloco_COwner {
    // Held by value, so a test can set a handler directly or drop all of them by assigning a fresh
    // object.
    TEventsBloco_C eventos;
    TChecksBloco_C checks;
    // The interface asks for a mutable pointer from a const method, hence the cast. The object
    // itself is not const in the fixture, so changing it through the pointer is well defined.
    TEventsBloco_C *EventsBloco_C() const override { return const_cast<TEventsBloco_C *>(&eventos); }
    TChecksBloco_C *ChecksBloco_C() const override { return const_cast<TChecksBloco_C *>(&checks); }
};

// A key that is not blank, so that a model 55 document passes the key check of C100 unless a case
// clears it.
const QString kChave = u"35210106157250000116650010000001231000001234"_s;

// Common ground of the tests: Period sets the blocks up, Nota adds a document, Write produces the
// lines, and CheckedFile joins them with blocks 0 and 9 for the checker.
struct BlocoC : ::testing::Test {
    // Declared before the writer, which keeps its address, so it is built first and destroyed
    // last.
    StandInOwner owner;
    TBloco_0 b0;
    TBloco_C c{&owner};
    // Collects the check messages of block C. Tests that run several cases clear it between them.
    QStringList erros;

    void SetUp() override { Period(2021, 1, 1, vlVersao114); }
    // Sets both the date and the layout version, because some rules of the block look at one and
    // some at the other. The records of block C are not cleared here, so a test that changes the
    // period calls c.LimpaRegistros first.
    void Period(int year, int month, int day, TFisCodVer versao, const QString &uf = u"SP"_s)
    {
        // Empties block 0, so repeated calls in one test start from a clean record 0000.
        b0.LimpaRegistros();
        SetUpBlock(b0, EncodeDate(year, month, day));
        SetUpBlock(c, EncodeDate(year, month, day), &erros);
        FillEntity(b0);
        // Version and state are set after FillEntity, so these values win over whatever it filled
        // in.
        b0.Registro0000New()->COD_VER = versao;
        b0.Registro0000New()->UF = uf;
        c.SetBloco_0(&b0);
    }
    // Adds an entry document that passes the C100 checks; each case then spoils or changes what it
    // is about. The dates stay at 5 January 2021 whatever the period, since the period rules under
    // test read the writer's dates and not the document's.
    TRegistroC100 *Nota(const QString &modelo = u"55"_s)
    {
        // Without this the writer stops after the opener and no C100 is written.
        c.RegistroC001New()->IND_MOV = imComDados;
        TRegistroC100 *n = c.RegistroC100New();
        n->IND_OPER = tpEntradaAquisicao;
        n->COD_MOD = modelo;
        n->SER = u"1"_s;
        n->NUM_DOC = u"123"_s;
        n->CHV_NFE = kChave;
        n->DT_DOC = EncodeDate(2021, 1, 5);
        n->DT_E_S = EncodeDate(2021, 1, 5);
        return n;
    }
    QStringList Write()
    {
        // The closer comes last because its total must cover the lines before it. The result is
        // the whole content so far, with the lines of earlier steps.
        c.WriteRegistroC001();
        c.WriteRegistroC990();
        return c.Conteudo();
    }
    // Looks for the code between two bars anywhere in a line. A hook text such as |ANTES C111| is
    // therefore not taken for a C111 line.
    QStringList Lines(const QString &code) const { return c.Conteudo().filter(u'|' + code + u'|'); }
    // The fields of a line without its delimiters: "|C100|1|" gives {"C100", "1"}.
    static QStringList Fields(const QString &line) { return line.mid(1, line.size() - 2).split(u'|'); }
    // Blocks 0, C and 9 as one file; the checker's faults.
    QStringList CheckedFile()
    {
        // Call it after Write: block 9 needs the final counters and the total of C990.
        TBloco_9 b9;
        SetUpBlock(b9, b0.DT_INI());
        WriteBlock0(b0);
        // The tally and the total come from the writer's own counters, while the checker reads the
        // lines, so a counter that drifts from the lines shows up as a fault.
        WriteBlock9(b0, b9, TallyBlockC(c), c.RegistroC990()->QTD_LIN_C);
        const QString path = TestFile(QStringLiteral("efd_bloco_c"));
        WriteFile(path, {&b0, &c, &b9});
        // An empty list means that the checker found nothing wrong.
        return SpedChecker::CheckFile(path, SpedChecker::TBytes::Check);
    }
};

} // namespace

TEST_F(BlocoC, WithoutDataIsItsFrame)
{
    // IND_MOV is left at its default, which is written as 1. The total 2 is the opener and the
    // closer itself.
    EXPECT_EQ(Write(), (QStringList{u"|C001|1|"_s, u"|C990|2|"_s}));
    EXPECT_EQ(c.RegistroC100Count, 0);
    const QStringList faults = CheckedFile();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(BlocoC, DocumentCases)
{
    // The expected errors default to none, so just the case that should report has to list them.
    struct Case {
        const char *name;
        std::function<void(TRegistroC100 &)> fill;
        QString line;
        QStringList erros = {};
    };
    // The three blanks at the end are the one of the message text and the two of the key: the
    // check trims for its decision but prints the value as it came.
    const QString chk = u"(C-C100) Nota: 123\r\n         Série: 1\r\n         Emitida no dia: 05/01/2021\r\n"
                        u"         Modelo: 55\r\n         ChaveNF:   \r\n"_s; // the key as given: two blanks
    const Case cases[] = {
        {"an NFC-e: ST, IPI and PIS/COFINS empty when zero, a zero discount 0,00",
         [](TRegistroC100 &n) {
             // The last seven fields are empty. The first three of them, ST and IPI, are so
             // because of model 65; the model 55 case below has 0,00 there and leaves the same
             // last four empty.
             n.IND_OPER = tpSaidaPrestacao;
             n.COD_MOD = u"65"_s;
             n.VL_DOC = Currency::FromDouble(10);
             n.VL_MERC = Currency::FromDouble(10);
             n.IND_FRT = tfSemCobrancaFrete;
             n.VL_BC_ICMS = Currency::FromDouble(10);
             n.VL_ICMS = Currency::FromDouble(1.8);
         },
         u"|C100|1|0||65|00|1|123|"_s + kChave + u"|05012021|05012021|10,00|0|0,00|0,00|10,00|9|0,00|0,00|0,00|10,00|1,80||||||||"_s},
        {"a model 55 keeps its zero ST and IPI",
         [](TRegistroC100 &n) { n.IND_PGTO = tpPrazo; },
         u"|C100|0|0||55|00|1|123|"_s + kChave + u"|05012021|05012021|0,00|1|0,00|0,00|0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|||||"_s},
        {"a cancelled NFC-e loses dates, IND_PGTO, IND_FRT and its zero amounts",
         [](TRegistroC100 &n) {
             // The freight code is set on purpose, to show that cancelling removes it. With all
             // amounts at zero, everything after the key is empty.
             n.COD_MOD = u"65"_s;
             n.COD_SIT = sdCancelado;
             n.IND_FRT = tfSemCobrancaFrete;
         },
         u"|C100|0|0||65|02|1|123|"_s + kChave + u"|||||||||||||||||||||"_s},
        {"a cancelled document keeps an amount that is not zero",
         [](TRegistroC100 &n) {
             // Situation 04 is still written here because the fixture's version, vlVersao114, lies
             // before layout 017. VL_DOC is the one amount that stays.
             n.COD_SIT = sdDoctoDenegado;
             n.VL_DOC = Currency::FromDouble(1.5);
         },
         u"|C100|0|0||55|04|1|123|"_s + kChave + u"|||1,50||||||||||||||||||"_s},
        {"a model 55 without key reports the check and is written",
         [](TRegistroC100 &n) {
             // Blanks count as a missing key, so the check reports, but the line is still written,
             // with an empty key field.
             n.CHV_NFE = u"  "_s;
             n.IND_FRT = tfNenhum;
         },
         u"|C100|0|0||55|00|1|123||05012021|05012021|0,00|0|0,00|0,00|0,00||0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|||||"_s,
         {chk}},
        {"a voided number without key does not report",
         [](TRegistroC100 &n) {
             // The same missing key passes here, because the check exempts a voided number before
             // it looks at the key.
             n.CHV_NFE.clear();
             n.COD_SIT = sdDoctoNumInutilizada;
         },
         u"|C100|0|0||55|05|1|123||||||||||||||||||||||"_s},
    };
    for (const Case &k : cases) {
        // Each case starts with an empty block and zero counters, so the list of C100 lines holds
        // exactly its own.
        c.LimpaRegistros();
        erros.clear();
        TRegistroC100 *n = Nota();
        k.fill(*n);
        // The record as the line left it, seen from a hook of its items.
        TDateTime dataVista(-1);
        // The hook runs although the document has no C170, as it is called before the list. The
        // date starts at -1, so a hook that was not called cannot pass for a cleared date. The
        // record is still alive then, because the list is emptied after writing.
        owner.eventos.OnBeforeWriteRegistroC170 = [&](QString &) { dataVista = n->DT_DOC; };
        Write();
        EXPECT_EQ(Lines(u"C100"_s), QStringList{k.line}) << k.name;
        EXPECT_EQ(erros, k.erros) << k.name;
        // Checks the dates in the record itself, not just in the line, for the cancelled and the
        // denied cases.
        if (k.line.contains(u"|02|"_s) || k.line.contains(u"|04|"_s)) {
            EXPECT_EQ(dataVista, TDateTime()) << k.name;
        }
    }
    // The handler refers to variables of the loop body that no longer exist.
    owner.eventos.OnBeforeWriteRegistroC170 = nullptr;
}

// From 017 a C100 of situation 04 (denied) or 05 (voided number) has no
// line, nor its children: the guide 3.1.8's "A partir de janeiro de 2023,
// os códigos de situação de documento 04 ... e 05 ... serão
// descontinuados"; the error list names it. OPER "2 - Recusa de
// recebimento" of C105 comes with 3.1.8's table (from 016).
TEST_F(BlocoC, DeniedAndVoidedDocumentsEndWith016AndTheRefusalOfC105BeginsWithIt)
{
    // linha tells whether the document is expected in the file.
    struct Caso {
        int ano;
        TFisCodVer versao;
        TFisCodSit situacao;
        bool linha;
    };
    // The constants run one below the layout numbers: vlVersao115 is 016 and vlVersao116 is 017,
    // so the change falls between the second and the third case. The last case shows that a
    // cancelled document stays in later layouts.
    const Caso casos[] = {
        {2022, vlVersao115, sdDoctoDenegado, true},  {2022, vlVersao115, sdDoctoNumInutilizada, true},
        {2023, vlVersao116, sdDoctoDenegado, false}, {2026, vlVersao119, sdDoctoNumInutilizada, false},
        {2026, vlVersao119, sdCancelado, true},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.ano);
        // The records are cleared before the new period is set, so nothing of the last case is
        // written under it.
        c.LimpaRegistros();
        erros.clear();
        Period(k.ano, 1, 1, k.versao);
        Nota()->COD_SIT = k.situacao;
        // A child under the document, to show that it disappears with its parent.
        c.RegistroC190New();
        Write();
        EXPECT_EQ(Lines(u"C100"_s).size(), k.linha ? 1 : 0);
        EXPECT_EQ(Lines(u"C190"_s).size(), k.linha ? 1 : 0);
        // A document left out must not count, or block 9 would announce a line that is not in the
        // file.
        EXPECT_EQ(c.RegistroC100Count, k.linha ? 1 : 0);
        if (!k.linha) {
            // The whole list is compared, so the message appears once and no other check reports.
            // Number 123 and series 1 are those of Nota.
            EXPECT_EQ(erros, QStringList{u"(C-C100) Documento 123 série 1: a situação "_s + CodSitToStr(k.situacao) +
                                         u" não existe no leiaute "_s + CodVerToStr(k.versao) +
                                         u" (desde o 017, de janeiro de 2023); o documento ficou fora do arquivo."_s});
        }
        // Holds for the refused documents too, where the block has just C001 and C990 although
        // C001 announces data.
        const QStringList faults = CheckedFile();
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
    const QString recusa = u"(C-C105) OPER: o código 2 (recusa de recebimento) só existe a partir do leiaute 016!"_s;
    // The last value tells whether the message is expected: vlVersao114 is layout 015 and reports,
    // vlVersao115 is 016 and does not.
    for (const auto &[ano, versao, listado] : {std::tuple{2021, vlVersao114, true}, {2022, vlVersao115, false}}) {
        c.LimpaRegistros();
        erros.clear();
        Period(ano, 1, 1, versao);
        Nota();
        TRegistroC105 *destino = c.RegistroC105New();
        destino->OPER = toRecusaRecebimento;
        destino->UF = u"RJ"_s;
        Write();
        // The code 2 is written in both layouts; the check reports it but does not change the
        // line. value() gives an empty text when the line is missing, so the test fails instead of
        // reading out of range.
        EXPECT_EQ(Fields(Lines(u"C105"_s).value(0)).value(1), u"2"_s);
        EXPECT_EQ(erros.contains(recusa), listado) << ano;
    }
}

TEST_F(BlocoC, FreightCodeByPeriod)
{
    // The year alone picks the column of the freight table, so the same freight value appears with
    // different codes.
    struct Case {
        int year;
        TFisIndFrt frete;
        const char16_t *code;
    };
    // The years lie on both sides of the limits 2012 and 2018; 2017 and 2018 meet at the second
    // one. tfNenhum gives an empty field.
    const Case cases[] = {{2011, tfProprioPorContaRemetente, u"1"},    {2015, tfProprioPorContaRemetente, u"0"},
                          {2019, tfProprioPorContaRemetente, u"3"},    {2011, tfPorContaTerceiros, u"0"},
                          {2017, tfProprioPorContaDestinatario, u"1"}, {2018, tfProprioPorContaDestinatario, u"4"},
                          {2011, tfSemCobrancaFrete, u"9"},            {2019, tfNenhum, u""}};
    for (const Case &k : cases) {
        c.LimpaRegistros();
        // The version stays the same for every year, which shows that the period decides and not
        // the layout.
        Period(k.year, 1, 1, vlVersao104);
        Nota()->IND_FRT = k.frete;
        Write();
        // REG is at index 0, so 16 is IND_FRT.
        EXPECT_EQ(Fields(Lines(u"C100"_s).value(0)).value(16), QString::fromUtf16(k.code)) << k.year << " " << k.frete;
    }
    // IND_PGTO: "2" and "9" each only on their side of 2012-07-01.
    const std::tuple<int, int, TFisIndPgto, const char16_t *> pagamentos[] = {
        {2012, 6, tpSemPagamento, u"9"}, {2012, 6, tpOutros, u""}, {2012, 7, tpOutros, u"2"}, {2012, 7, tpSemPagamento, u""}};
    // June and July 2012 are compared for both codes, with an empty field on the side where a code
    // does not exist.
    for (const auto &[year, month, pgto, code] : pagamentos) {
        c.LimpaRegistros();
        Period(year, month, 1, vlVersao105);
        Nota()->IND_PGTO = pgto;
        Write();
        // Index 12 is IND_PGTO, counted from REG at 0.
        EXPECT_EQ(Fields(Lines(u"C100"_s).value(0)).value(12), QString::fromUtf16(code)) << year << "-" << month;
    }
}

TEST_F(BlocoC, GatesByLayoutVersionAndState)
{
    // One document with the same children is written for every case; version and state alone
    // decide which lines appear and how long they are.
    struct Case {
        const char *name;
        TFisCodVer versao;
        QString uf;
        QString code;
        int lines;
        int fields; // of the first line, REG included
    };
    // The names give the layout number, one above the constant's: vlVersao111 is 012 and
    // vlVersao112 is 013.
    const Case cases[] = {
        {"no C191 under 012", vlVersao111, u"SP"_s, u"C191"_s, 0, 0},
        {"C191 from 013", vlVersao112, u"SP"_s, u"C191"_s, 1, 4},
        {"C177 only for PE", vlVersao114, u"SP"_s, u"C177"_s, 0, 0},
        {"C177 of PE from 013: COD_INF_ITEM", vlVersao114, u"PE"_s, u"C177"_s, 1, 2},
        {"C177 of PE before 013: the seal", vlVersao111, u"PE"_s, u"C177"_s, 1, 3},
        {"C113 under 010", vlVersao109, u"SP"_s, u"C113"_s, 1, 9},
        {"C113 under 011", vlVersao110, u"SP"_s, u"C113"_s, 1, 10},
        {"C170 under 012", vlVersao111, u"SP"_s, u"C170"_s, 1, 37},
        {"C170 under 013", vlVersao112, u"SP"_s, u"C170"_s, 1, 38},
    };
    for (const Case &k : cases) {
        c.LimpaRegistros();
        Period(2021, 1, 1, k.versao, k.uf);
        Nota();
        // Each creator adds to the newest parent, so a child has to follow its parent: C191 after
        // C190, C113 after C110, C177 after C170.
        c.RegistroC190New();
        c.RegistroC191New();
        c.RegistroC110New();
        c.RegistroC113New();
        c.RegistroC170New();
        c.RegistroC177New();
        Write();
        const QStringList lines = Lines(k.code);
        EXPECT_EQ(lines.size(), k.lines) << k.name;
        if (k.lines > 0) {
            EXPECT_EQ(Fields(lines[0]).size(), k.fields) << k.name;
            // The names depend on version and period just as the line does, so both must have the
            // same length.
            EXPECT_EQ(c.FieldNames(k.code).size(), k.fields) << k.name;
        }
        // C191 and C177 are the codes with a closed gate in some case, and there their counters
        // must stay at 0 along with the lines.
        EXPECT_EQ(k.code == u"C191" ? c.RegistroC191Count : k.code == u"C177" ? c.RegistroC177Count : k.lines,
                  k.lines)
            << k.name;
        const QStringList faults = CheckedFile();
        EXPECT_TRUE(faults.isEmpty()) << k.name << "\n" << faults.join(u'\n').toStdString();
    }
}

TEST_F(BlocoC, ItemFields)
{
    struct Case {
        const char *name;
        int year;
        TFisCodVer versao;
        std::function<void(TRegistroC170 &)> fill;
        // Counted from 1 to match the field numbers, so the check below subtracts 1 for the list
        // index.
        int field; // 1-based, REG is 1
        QString text;
    };
    // 1.23456 is first rounded to 1.2346 and then printed with five places, hence 1,23460. The
    // rates show two places in 2011 and four in 2013, while a zero rate is empty in both years.
    const Case cases[] = {
        {"QTD 1.5", 2021, vlVersao114, [](TRegistroC170 &i) { i.QTD = 1.5; }, 5, u"1,50000"_s},
        {"QTD 1.23456 passes through four places", 2021, vlVersao114, [](TRegistroC170 &i) { i.QTD = 1.23456; }, 5,
         u"1,23460"_s},
        {"ALIQ_PIS_PERC in 2011", 2011, vlVersao104,
         [](TRegistroC170 &i) { i.ALIQ_PIS_PERC = Currency::FromDouble(1.65); }, 27, u"1,65"_s},
        {"ALIQ_PIS_PERC in 2013", 2013, vlVersao107,
         [](TRegistroC170 &i) { i.ALIQ_PIS_PERC = Currency::FromDouble(1.65); }, 27, u"1,6500"_s},
        {"ALIQ_COFINS_PERC in 2013", 2013, vlVersao107,
         [](TRegistroC170 &i) { i.ALIQ_COFINS_PERC = Currency::FromDouble(7.6); }, 33, u"7,6000"_s},
        {"a zero rate in 2011", 2011, vlVersao104, [](TRegistroC170 &) {}, 27, QString()},
        {"a zero rate in 2013", 2013, vlVersao107, [](TRegistroC170 &) {}, 27, QString()},
        {"IND_APUR iaNenhum", 2021, vlVersao114, [](TRegistroC170 &i) { i.IND_APUR = iaNenhum; }, 19, QString()},
        {"IND_APUR iaDecendial", 2021, vlVersao114, [](TRegistroC170 &i) { i.IND_APUR = iaDecendial; }, 19, u"1"_s},
        {"CST_IPI 1", 2021, vlVersao114, [](TRegistroC170 &i) { i.CST_IPI = u"1"_s; }, 20, u"01"_s},
        {"CST_IPI empty", 2021, vlVersao114, [](TRegistroC170 &) {}, 20, QString()},
        {"CST_ICMS and CFOP padded", 2021, vlVersao114,
         [](TRegistroC170 &i) {
             // The value is padded on the left with a zero to three digits, 60 to 060.
             i.CST_ICMS = u"60"_s;
             i.CFOP = u"102"_s;
         },
         10, u"060"_s},
        {"VL_ABAT_NT empty when zero", 2021, vlVersao114, [](TRegistroC170 &) {}, 38, QString()},
    };
    for (const Case &k : cases) {
        c.LimpaRegistros();
        Period(k.year, 1, 1, k.versao);
        Nota();
        k.fill(*c.RegistroC170New());
        Write();
        const QStringList f = Fields(Lines(u"C170"_s).value(0));
        // ASSERT instead of EXPECT, so a missing or short line ends the test before the index is
        // used.
        ASSERT_GE(f.size(), k.field) << k.name;
        EXPECT_EQ(f[k.field - 1], k.text) << k.name;
    }
}

TEST_F(BlocoC, RestitutionByLastEntryHasThreeForms)
{
    // Year, version and the number of fields with REG: 9 in the short form, then 26 and 27.
    const std::tuple<int, TFisCodVer, int> cases[] = {
        {2016, vlVersao110, 9}, {2017, vlVersao111, 26}, {2017, vlVersao112, 27}};
    for (const auto &[year, versao, fields] : cases) {
        c.LimpaRegistros();
        Period(year, 1, 1, versao);
        Nota();
        c.RegistroC170New();
        TRegistroC176 *r = c.RegistroC176New();
        // Appears as 9 in the two longer forms; the short one ends before that field.
        r->COD_MOT_RES = tmrOutros;
        r->QUANT_ULT_E = 2;
        Write();
        const QStringList f = Fields(Lines(u"C176"_s).value(0));
        EXPECT_EQ(f.size(), fields) << year << " " << versao;
        // The quantity keeps its place in all three forms and is written with three decimals.
        EXPECT_EQ(f.value(6), u"2,000"_s);
        if (fields > 9) {
            EXPECT_EQ(f.value(18), u"9"_s); // COD_MOT_RES
        }
        // The announced names must change form together with the line.
        EXPECT_EQ(c.FieldNames(u"C176"_s).size(), fields);
    }
}

TEST_F(BlocoC, STRecords)
{
    TRegistroC100 *n = Nota();
    // An exit on purpose: C180 and C181 report for it, and their lines are written all the same.
    n->IND_OPER = tpSaidaPrestacao;
    c.RegistroC170New();
    TRegistroC180 *e = c.RegistroC180New();
    e->VL_UNIT_CONV = Currency::FromDouble(1.2345);
    TRegistroC181 *s = c.RegistroC181New();
    s->VL_UNIT_ICMS_ST_CONV_COMPL = Currency::FromDouble(1.2345);
    // A second C181 left empty shows two things: its zero amount gives an empty field, and the
    // check of the list still reports once.
    c.RegistroC181New();
    TRegistroC185 *x = c.RegistroC185New();
    x->CST_ICMS = u"060"_s;
    x->CFOP = u"5405"_s;
    Write();
    // Two messages for three records, because each check runs once before its list and not once
    // for each record.
    EXPECT_EQ(erros, (QStringList{u"O RegistroC180, não deve ser gerado em movimentações de saída ou PerfilC, "
                                  u"conforme ATO COTEPE 09/08"_s,
                                  u"O RegistroC181, não deve ser gerado em movimentações de saída ou PerfilC, "
                                  u"conforme ATO COTEPE 09/08"_s}));
    EXPECT_EQ(Fields(Lines(u"C180"_s).value(0)).value(4), u"1,23"_s); // under "#0.00"
    const QStringList c181 = Lines(u"C181"_s);
    // Ends the test here if a line is missing, since both are indexed below.
    ASSERT_EQ(c181.size(), 2);
    // The same 1.2345 that C180 cuts to two places is written here with six.
    EXPECT_EQ(Fields(c181[0]).value(19), u"1,234500"_s);
    EXPECT_EQ(Fields(c181[1]).value(19), QString());
    // Takes two neighbouring fields, at indexes 3 and 4: CST_ICMS and CFOP.
    EXPECT_EQ(Fields(Lines(u"C185"_s).value(0)).mid(3, 2), (QStringList{u"060"_s, u"5405"_s}));
    EXPECT_EQ(c.RegistroC181Count, 2);
    const QStringList faults = CheckedFile();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(BlocoC, ComplementChecks)
{
    // fill receives the writer and not a record, because the cases differ in which children they
    // create.
    struct Case {
        const char *name;
        TFisIndOper oper;
        std::function<void(TBloco_C &)> fill;
        QStringList erros;
    };
    const QString c120 = u"O RegistroC120, não deve ser gerado em movimentações de saída, no PerfilA e no PerfilB, "
                         u"conforme ATO COTEPE 09/08"_s;
    const QString c160 = u"O RegistroC160, não deve ser gerado em movimentações de entrada, no PerfilA e no "
                         u"PerfilB, conforme ATO COTEPE 09/08"_s;
    // The two C160 expect one message, as the check belongs to the list. C120 appears as exit and
    // as entry to show both sides of its rule.
    const Case cases[] = {
        {"C105 with UF XX", tpEntradaAquisicao, [](TBloco_C &c) { c.RegistroC105New()->UF = u"XX"_s; },
         {u"(C-C105) UF DESTINO: A UF \"XX\" informada é inválida!"_s}},
        {"C120 of an exit", tpSaidaPrestacao, [](TBloco_C &c) { c.RegistroC120New(); }, {c120}},
        {"C120 of an entry", tpEntradaAquisicao, [](TBloco_C &c) { c.RegistroC120New(); }, {}},
        {"two C160 of an entry", tpEntradaAquisicao,
         [](TBloco_C &c) {
             c.RegistroC160New();
             c.RegistroC160New();
         },
         {c160}},
        {"C130 and C165 of an entry", tpEntradaAquisicao,
         [](TBloco_C &c) {
             c.RegistroC130New();
             c.RegistroC165New();
         },
         {u"O RegistroC130, não deve ser gerado em movimentações de entrada, no PerfilA e no PerfilB, conforme ATO "
          u"COTEPE 09/08"_s,
          u"O RegistroC165, não deve ser gerado em movimentações de entrada, no PerfilA e no PerfilB, conforme ATO "
          u"COTEPE 09/08"_s}},
    };
    for (const Case &k : cases) {
        c.LimpaRegistros();
        Period(2021, 1, 1, vlVersao114);
        erros.clear();
        // The document has to exist before fill runs, since the creators there add to the last
        // C100.
        Nota()->IND_OPER = k.oper;
        k.fill(c);
        Write();
        EXPECT_EQ(erros, k.erros) << k.name;
        // The checker finds no fault even where messages were reported: these checks inform and
        // leave the lines and counters whole.
        const QStringList faults = CheckedFile();
        EXPECT_TRUE(faults.isEmpty()) << k.name << "\n" << faults.join(u'\n').toStdString();
    }
    c.LimpaRegistros();
    // One document with several complements, to compare whole lines instead of messages.
    Nota();
    // The number of instalments is padded to two digits, 3 to 03.
    c.RegistroC140New()->QTD_PARC = 3;
    c.RegistroC110New();
    c.RegistroC111New()->IND_PROC = opSecexRFB;
    c.RegistroC105New()->UF = u"XX"_s;
    Write();
    EXPECT_EQ(Lines(u"C140"_s), QStringList{u"|C140|0|00|||03|0,00|"_s});
    EXPECT_EQ(Lines(u"C111"_s), QStringList{u"|C111||9|"_s});
    // The unknown state is reported by the check, as in the first case above, and still written as
    // given.
    EXPECT_EQ(Lines(u"C105"_s), QStringList{u"|C105|0|XX|"_s});
}

TEST_F(BlocoC, WritingInSteps)
{
    Nota();
    c.WriteRegistroC001();
    // The list was emptied by the first step, so a new C190 finds no parent. Children must be
    // created before their document is written.
    EXPECT_THROW(c.RegistroC190New(), std::out_of_range); // the written C100 is gone
    Nota()->NUM_DOC = u"124"_s;
    c.RegistroC190New()->CFOP = u"5102"_s;
    // Writes just the document added since the first step and adds no second C001.
    c.WriteRegistroC001();
    c.WriteRegistroC990();
    EXPECT_EQ(Lines(u"C001"_s), QStringList{u"|C001|0|"_s});
    EXPECT_EQ(Lines(u"C100"_s).size(), 2);
    EXPECT_EQ(c.RegistroC100Count, 2);
    EXPECT_EQ(c.RegistroC190Count, 1);
    // One C001, two C100, one C190 and the closer itself: the total runs over both steps.
    EXPECT_EQ(c.Conteudo().last(), u"|C990|5|"_s);
    const QStringList faults = CheckedFile();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(BlocoC, HooksAndTheDocumentCheck)
{
    // A C111 before-hook line is added even for an empty list, and not counted.
    Nota();
    // Gives the C111 list a parent but no records, so the hook below runs for an empty list.
    c.RegistroC110New();
    // The text has no closing bar; the writer adds it, as the expected |ANTES C111| shows.
    owner.eventos.OnBeforeWriteRegistroC111 = [](QString &t) { t = u"|ANTES C111"_s; };
    c.RegistroC170New()->NUM_ITEM = u"1"_s;
    c.RegistroC170New()->NUM_ITEM = u"2"_s;
    // The hook receives the finished line and may replace it. The second item is told by its
    // NUM_ITEM, the first field after REG.
    owner.eventos.OnWriteRegistroC170 = [](QString &linha) {
        if (linha.startsWith(u"|C170|2|"_s))
            linha = u"|C170|SUBSTITUIDA"_s;
    };
    Write();
    EXPECT_TRUE(c.Conteudo().contains(u"|ANTES C111|"_s));
    // The replaced line still begins with |C170|, so both items are found.
    EXPECT_EQ(Lines(u"C170"_s).size(), 2);
    EXPECT_TRUE(c.Conteudo().contains(u"|C170|SUBSTITUIDA|"_s));
    // C001, C100, C110, two C170, C990
    EXPECT_EQ(c.RegistroC990()->QTD_LIN_C, 6);
    // One more than the total of C990, because the hook's line is in the content but is not
    // counted.
    EXPECT_EQ(c.Conteudo().size(), 7);

    // A check event that aborts at the second of three documents.
    c.LimpaRegistros();
    // Drops the handlers of the first part, which would otherwise add their lines here.
    owner.eventos = TEventsBloco_C();
    for (const char16_t *num : {u"1", u"2", u"3"})
        Nota()->NUM_DOC = QString::fromUtf16(num);
    QStringList vistos;
    // Sets the flag at the second document and does not touch it afterwards, so the third shows
    // whether it lasts.
    owner.checks.OnCheckRegistroC100 = [&](TRegistroC100 &r, bool &abortar) {
        vistos << r.NUM_DOC;
        if (r.NUM_DOC == u"2")
            abortar = true;
    };
    Write();
    EXPECT_EQ(Lines(u"C100"_s).size(), 1);
    EXPECT_EQ(c.RegistroC100Count, 1); // the tally counts the documents written, not the skipped ones
    // C001, the first document and C990.
    EXPECT_EQ(c.RegistroC990()->QTD_LIN_C, 3);
    // The event is asked about the third document too, although nothing more is written after the
    // abort.
    EXPECT_EQ(vistos, (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    // The handler refers to vistos, which ends with this test.
    owner.checks.OnCheckRegistroC100 = nullptr;
}

TEST_F(BlocoC, CreatorsWithoutTheirParent)
{
    // These two creators look for their C100 and name the missing parent, unlike the others below,
    // which fail in the list. The writer is still empty here.
    for (const auto &[create, message] :
         {std::pair<std::function<void()>, QString>{
              [&] { c.RegistroC105New(); },
              u"O registro C105 deve ser filho do registro C100, e não existe nenhum C100 pai!"_s},
          {[&] { c.RegistroC110New(); }, u"O registro C110 deve ser filho do registro C100, e não existe nenhum C100 pai!"_s}}) {
        try {
            create();
            // Reached when nothing was thrown. Another type of exception is not caught here and
            // fails the test as well.
            ADD_FAILURE() << "no exception for " << message.toStdString();
        } catch (const EFisSPEDFiscalException &e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
    // Without a document the failure comes from the last element of an empty list, with no message
    // about the parent.
    const std::function<void()> unchecked[] = {
        [&] { c.RegistroC101New(); }, [&] { c.RegistroC120New(); }, [&] { c.RegistroC170New(); },
        [&] { c.RegistroC185New(); }, [&] { c.RegistroC190New(); }, [&] { c.RegistroC195New(); }};
    for (const auto &create : unchecked)
        EXPECT_THROW(create(), std::out_of_range);
    // Now there is a C100, so the next level is tested: each of these creators lacks its own
    // parent under it.
    Nota();
    EXPECT_THROW(c.RegistroC111New(), std::out_of_range); // no C110
    EXPECT_THROW(c.RegistroC141New(), std::out_of_range); // no C140
    EXPECT_THROW(c.RegistroC171New(), std::out_of_range); // no C170
    EXPECT_THROW(c.RegistroC191New(), std::out_of_range); // no C190
    EXPECT_THROW(c.RegistroC197New(), std::out_of_range); // no C195
    // This creator hands out the one C001 of the writer instead of a new one, so Nota can call it
    // for every document.
    EXPECT_EQ(c.RegistroC001New(), c.RegistroC001New());
}
