// Block E of the EFD ICMS/IPI file: the assessment trees, their layout and
// period gates, the codes of the indicators and the closer's events.
#include "sped/fiscal/fis_efd_bloco_e_class.h"

#include "testing/qstring_printer.h"
#include "sped/fiscal/fis_efd_test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace FisEFDBloco_E_Class;
using namespace FisEFDTest;
using namespace Qt::StringLiterals;

namespace {

// Expands the header's own counter list, so a record type added there enters every tally made by
// these tests.
TTally Contadores(const TBloco_E &bloco) { return {FIS_EFD_BLOCO_E_COUNTERS(FIS_EFD_TEST_COUNTER)}; }

// A document key of 44 digits, as the guide's N 044* wants.
const QString kChave = u"35210106157250000116550010000000011000000010"_s;

// Holds a block 0 and a block E linked to it. The tests choose period and layout with Period, fill
// records by hand or with Arvore, then compare the lines and counters after Write.
struct BlocoE : ::testing::Test {
    // Declared before e, which keeps a plain pointer to it, so it is destroyed after e.
    TBloco_0 b0;
    TBloco_E e;

    void SetUp() override { Period(EncodeDate(2021, 1, 1), vlVersao114); }
    // Can be called again within a test to start a new case. Start date and version are
    // independent, so a gate on one can be tried while the other stays fixed, such as vlVersao102
    // with a period in 2021.
    void Period(TDateTime inicio, TFisCodVer versao)
    {
        // Both blocks are emptied first, or the records and counts of the previous case would show
        // up in the next.
        b0.LimpaRegistros();
        e.LimpaRegistros();
        SetUpBlock(b0, inicio);
        SetUpBlock(e, inicio);
        FillEntity(b0);
        b0.Registro0000New()->COD_VER = versao;
        e.SetBloco_0(&b0);
    }
    // One record of every type, each under the one before it.
    void Arvore()
    {
        // The creators attach to the last record of the parent type, so the order of these calls
        // builds the tree: E230 and E240 both land under the E220 made just before them.
        e.RegistroE001New()->IND_MOV = imComDados;
        TRegistroE100 *icms = e.RegistroE100New();
        icms->DT_INI = e.DT_INI();
        icms->DT_FIN = e.DT_FIN();
        // This does not add a record: the E110 came with the E100 above.
        e.RegistroE110New()->VL_TOT_DEBITOS = Currency(100);
        e.RegistroE111New()->COD_AJ_APUR = u"SP010301"_s;
        e.RegistroE112New()->NUM_DA = u"DA1"_s;
        TRegistroE113 *doc = e.RegistroE113New();
        doc->NUM_DOC = u"123"_s;
        doc->COD_ITEM = u"IT1"_s;
        doc->CHV_NFE = kChave;
        e.RegistroE115New()->COD_INF_ADIC = u"SP000001"_s;
        TRegistroE116 *obrigacao = e.RegistroE116New();
        obrigacao->COD_OR = u"000"_s;
        obrigacao->MES_REF = u"012021"_s;
        e.RegistroE200New()->UF = u"RJ"_s;
        e.RegistroE210New()->IND_MOV_ST = mstComOperacaoST;
        e.RegistroE220New()->COD_AJ_APUR = u"RJ110001"_s;
        e.RegistroE230New()->NUM_PROC = u"P1"_s;
        e.RegistroE240New()->CHV_NFE = kChave;
        e.RegistroE250New()->MES_REF = u"012021"_s;
        e.RegistroE300New()->UF = u"MG"_s;
        TRegistroE310 *difal = e.RegistroE310New();
        difal->IND_MOV_DIFAL = mDifalComOperacaoICMS;
        difal->VL_RECOL_DIFAL = Currency(7);
        difal->VL_RECOL = Currency(9);
        e.RegistroE311New()->VL_AJ_APUR = Currency(1);
        e.RegistroE312New()->IND_PROC = opOutros;
        TRegistroE313 *docDifal = e.RegistroE313New();
        docDifal->CHV_DOCe = kChave;
        docDifal->DT_DOC = EncodeDate(2021, 1, 5);
        e.RegistroE316New()->MES_REF = u"012021"_s;
        e.RegistroE500New()->IND_APUR = iaDecendial;
        e.RegistroE510New()->CFOP = u"5102"_s;
        e.RegistroE520New()->VL_SD_IPI = Currency(3);
        TRegistroE530 *ajuste = e.RegistroE530New();
        ajuste->IND_AJ = ajCredito;
        ajuste->IND_DOC = odOutros;
        TRegistroE531 *docIpi = e.RegistroE531New();
        docIpi->NUM_DOC = u"9"_s;
        docIpi->CHV_NFE = kChave;
    }
    // The closer goes second because it carries the line total.
    QStringList Write()
    {
        e.WriteRegistroE001();
        e.WriteRegistroE990();
        return e.Conteudo();
    }
    // Matches the code between delimiters anywhere in a line, so a field value equal to a record
    // code would be picked up as well.
    QStringList LinesOf(const QString &code) const { return e.Conteudo().filter(u'|' + code + u'|'); }
    // Fields of the record's line, REG included; 0 without a line.
    int FieldsOf(const QString &code) const
    {
        // value(0) gives an empty string when nothing matches. A line has one delimiter more than
        // it has fields: "|E100|||" has four, hence 3 fields.
        const QString line = LinesOf(code).value(0);
        return line.isEmpty() ? 0 : int(line.count(u'|')) - 1;
    }
    TTally Counters() const { return Contadores(e); }
    int CounterOf(const QString &code) const
    {
        for (const auto &[c, count] : Counters())
            if (c == code)
                return count;
        // No number of lines can equal -1, so a code missing from the list makes a comparison fail
        // rather than pass as zero.
        return -1;
    }
    // The opener and closer have no counter, so the closer's total is this sum plus 2.
    int Counted() const
    {
        int all = 0;
        for (const auto &row : Counters())
            all += row.second;
        return all;
    }
    // Call it after Write: it sets the counters and the closer's total against the file made from
    // both blocks. The result is a list of faults, empty when all agree.
    QStringList CheckedFile()
    {
        const TTally rows = TallyBlock(u"E"_s, e.RegistroE001()->IND_MOV == imComDados, Counters());
        return CheckedBlockFile(b0, e, rows, e.RegistroE990()->QTD_LIN_E, u"efd_bloco_e"_s);
    }
};

} // namespace

TEST_F(BlocoE, WithoutDataIsItsFrame)
{
    // Records can be added whatever IND_MOV says; only the writer looks at it. The opener is left
    // at its default, imSemDados.
    e.RegistroE100New(); // held, but the opener has no data
    e.RegistroE500New();
    EXPECT_EQ(Write(), (QStringList{u"|E001|1|"_s, u"|E990|2|"_s}));
    // Records that are held but not written are not counted either.
    EXPECT_EQ(Counted(), 0);
    const QStringList faults = CheckedFile();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(BlocoE, TheWindowsAssessment)
{
    e.RegistroE001New()->IND_MOV = imComDados;
    TRegistroE100 *icms = e.RegistroE100New();
    icms->DT_INI = e.DT_INI();
    icms->DT_FIN = e.DT_FIN();
    TRegistroE110 *e110 = e.RegistroE110New();
    // RegistroE110New hands back the member of the last E100, so calling it twice would give the
    // same record.
    EXPECT_EQ(e110, &icms->RegistroE110);
    e110->VL_TOT_DEBITOS = Currency::FromDouble(1234.5);
    // A negative amount keeps its sign in the line, as the last field shows.
    e110->DEB_ESP = Currency(-2);
    EXPECT_EQ(Write(), (QStringList{u"|E001|0|"_s, u"|E100|01012021|31012021|"_s,
                                    u"|E110|1234,50|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|-2,00|"_s,
                                    u"|E990|4|"_s}));
    // E001, E100, E110 and E990 itself make 4.
    EXPECT_EQ(e.RegistroE990()->QTD_LIN_E, 4);
    EXPECT_EQ(e.RegistroE100Count, 1);
    EXPECT_EQ(e.RegistroE110Count, 1);
    EXPECT_EQ(Counted(), 2);
    const QStringList faults = CheckedFile();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    // Second case: dates left unset come out as empty fields, not as zeros or as the period of the
    // block.
    Period(EncodeDate(2021, 1, 1), vlVersao114);
    e.RegistroE001New()->IND_MOV = imComDados;
    e.RegistroE100New();
    Write();
    EXPECT_EQ(LinesOf(u"E100"_s), QStringList{u"|E100|||"_s});
}

TEST_F(BlocoE, EveryTypeInTheOrderOfTheBlock)
{
    Arvore();
    // The new E100 brings its own E110, so two lines are added, and they must come before the
    // first E200.
    e.RegistroE100New(); // a second assessment follows the whole first tree
    const QStringList lines = Write();
    QStringList codes;
    for (const QString &line : lines)
        codes << line.mid(1, 4);
    // Each record is followed by its children before the next of its kind, and sibling types
    // follow the order in the tables.
    EXPECT_EQ(codes.join(u' '), u"E001 E100 E110 E111 E112 E113 E115 E116 E100 E110 E200 E210 E220 E230 E240 E250 "
                                u"E300 E310 E311 E312 E313 E316 E500 E510 E520 E530 E531 E990"_s);
    // 24 record types once each, one more E100 and E110, and the two lines of the frame: 24 + 2 +
    // 2 = 28.
    EXPECT_EQ(lines.last(), u"|E990|28|"_s);
    for (const auto &[code, count] : Counters())
        EXPECT_EQ(count, code == u"E100" || code == u"E110" ? 2 : 1) << code.toStdString();
    // With vlVersao114 and a period from 2021 the key of E113 is the last field.
    EXPECT_EQ(LinesOf(u"E113"_s), QStringList{u"|E113|||||123||IT1|0,00|"_s + kChave + u"|"_s});
    // In E313 the key comes before the date, as field 7, not at the end as in E113 and E531.
    EXPECT_EQ(LinesOf(u"E313"_s), QStringList{u"|E313||||||"_s + kChave + u"|05012021||0,00|"_s});
    EXPECT_EQ(LinesOf(u"E531"_s), QStringList{u"|E531|||||9|||0,00|"_s + kChave + u"|"_s});
    EXPECT_EQ(LinesOf(u"E530"_s), QStringList{u"|E530|1|0,00||9|||"_s});
    EXPECT_EQ(LinesOf(u"E500"_s), QStringList{u"|E500|1|||"_s});
    // Compares only the first nine characters, enough to show the indicator as 1 and the first
    // amount starting with 0.
    EXPECT_EQ(LinesOf(u"E210"_s).value(0).left(9), u"|E210|1|0"_s);
    // The 22-field form: the 7,00 appears and the 9,00 given to VL_RECOL does not.
    EXPECT_EQ(LinesOf(u"E310"_s), QStringList{u"|E310|1|0,00|0,00|0,00|0,00|0,00|0,00|0,00|7,00|0,00|0,00|0,00|"
                                              u"0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"_s});
    const QStringList faults = CheckedFile();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Fields of the lines whose form follows the layout or the period; 0 where
// the record has no line (then it is not counted either).
TEST_F(BlocoE, LineFormsByLayoutAndPeriod)
{
    // The expected number of fields includes REG.
    struct Case {
        TFisCodVer versao;
        TDateTime inicio;
        QString code;
        int fields;
    };
    const TDateTime dez2016 = EncodeDate(2016, 12, 1), jan2017 = EncodeDate(2017, 1, 1);
    // The rows sit on both sides of each switch. For E113, vlVersao112 gains the key with the 2017
    // period, while vlVersao102 has it in 2016 already because the version alone decides there.
    const Case cases[] = {
        {vlVersao112, dez2016, u"E113"_s, 9},  {vlVersao112, jan2017, u"E113"_s, 10},
        {vlVersao102, dez2016, u"E113"_s, 10}, {vlVersao103, jan2017, u"E240"_s, 9},
        {vlVersao104, dez2016, u"E240"_s, 10}, {vlVersao102, jan2017, u"E116"_s, 9},
        {vlVersao103, dez2016, u"E116"_s, 10}, {vlVersao101, jan2017, u"E116"_s, 0},
        {vlVersao100, jan2017, u"E116"_s, 0},  {vlVersao102, jan2017, u"E250"_s, 9},
        {vlVersao103, jan2017, u"E250"_s, 10}, {vlVersao101, jan2017, u"E250"_s, 0},
        {vlVersao100, jan2017, u"E250"_s, 0},  {vlVersao114, dez2016, u"E310"_s, 14},
        {vlVersao114, jan2017, u"E310"_s, 22}, {vlVersao109, dez2016, u"E316"_s, 10},
    };
    for (const Case &k : cases) {
        Period(k.inicio, k.versao);
        Arvore();
        const QStringList lines = Write();
        const QString label = u"%1 in %2 from %3"_s.arg(k.code, CodVerToStr(k.versao)).arg(k.inicio.Value);
        EXPECT_EQ(FieldsOf(k.code), k.fields) << label.toStdString();
        // A 0 means there is no line whose fields could be compared with the names.
        if (k.fields > 0) {
            EXPECT_EQ(e.FieldNames(k.code).size(), k.fields) << label.toStdString();
        }
        // Holds for the 0 cases too: a record kept out by its gate must not leave a count behind.
        EXPECT_EQ(CounterOf(k.code), LinesOf(k.code).size()) << label.toStdString();
        // The closer's number must equal the lines really written, itself included, whatever the
        // gates left out.
        EXPECT_EQ(lines.last(), u"|E990|%1|"_s.arg(lines.size())) << label.toStdString();
        const QStringList faults = CheckedFile();
        EXPECT_TRUE(faults.isEmpty()) << label.toStdString() << faults.join(u'\n').toStdString();
    }
}

// NUM_PROC of an obligation (E116, E250, E316): "C 015" in the guide 3.0.6,
// "C 060" in 3.1.8 (which names no date: from 016); a longer number is
// refused, the line not written.
TEST_F(BlocoE, AnObligationsProcessNumberHas15CharactersUpTo015And60From016)
{
    // 20 characters: 19 in the first part and one more. Its first 15 are "0001234-56.2021", the
    // longest number accepted at vlVersao114.
    const QString vinte = u"0001234-56.2021.826"_s + u"1"_s;
    const QString sessenta = QString(60, u'7');
    struct Caso {
        TDateTime inicio;
        TFisCodVer versao;
        QString numero;
        bool escrito;
    };
    // Lengths of 15 and 20 are tried below the switch, 20 and 60 above it, and 61 shows that the
    // wider field has a limit as well.
    const Caso casos[] = {
        {EncodeDate(2021, 1, 1), vlVersao114, vinte.left(15), true},
        {EncodeDate(2021, 1, 1), vlVersao114, vinte, false},
        {EncodeDate(2022, 1, 1), vlVersao115, vinte, true},
        {EncodeDate(2026, 1, 1), vlVersao119, sessenta, true},
        {EncodeDate(2026, 1, 1), vlVersao119, sessenta + u"7"_s, false},
    };
    for (const Caso &c : casos) {
        for (const QString &code : {u"E116"_s, u"E250"_s, u"E316"_s}) {
            SCOPED_TRACE(Q(CodVerToStr(c.versao)) + " " + Q(code) + " " + Q(c.numero));
            Period(c.inicio, c.versao);
            Arvore();
            // Arvore has already made one record of the type without a number; the one added here
            // is the second, which is why the check below takes the last line.
            if (code == u"E116")
                e.RegistroE116New()->NUM_PROC = c.numero;
            else if (code == u"E250")
                e.RegistroE250New()->NUM_PROC = c.numero;
            else
                e.RegistroE316New()->NUM_PROC = c.numero;
            // Raised gives an empty string when nothing was thrown.
            const QString raised = Raised([&] { Write(); });
            if (c.escrito) {
                EXPECT_EQ(raised, QString());
                // The line starts with a delimiter, so part 0 of the split is empty and the index
                // equals the field number: NUM_PROC is field 6.
                EXPECT_EQ(LinesOf(code).last().split(u'|').value(6), c.numero);
            } else {
                // Only the field's name is looked for, not the full wording of the message.
                EXPECT_TRUE(raised.contains(u"NUM_PROC"_s)) << Q(raised);
            }
        }
    }
}

TEST_F(BlocoE, TheDocumentKeyWhereTheLayoutPutsIt)
{
    // The seven names shared by the document records checked in full here, E113, E531 and E240;
    // the cases differ in where the key stands after them, if at all.
    const QStringList antes{u"REG"_s, u"COD_PART"_s, u"COD_MOD"_s, u"SER"_s, u"SUB"_s, u"NUM_DOC"_s, u"DT_DOC"_s};
    const QStringList item{u"COD_ITEM"_s, u"VL_AJ_ITEM"_s};
    const QStringList chave{u"CHV_NFE"_s};
    Period(EncodeDate(2021, 1, 1), vlVersao102);
    EXPECT_EQ(e.FieldNames(u"E113"_s), antes + chave + item);
    // The same layout puts the key in the middle for E113 but at the end for E531, so the position
    // belongs to the record, not to the version alone.
    EXPECT_EQ(e.FieldNames(u"E531"_s), antes + item + chave);
    Period(EncodeDate(2016, 12, 1), vlVersao112);
    // Neither of the two E113 gates holds for this period, so the key is missing altogether.
    EXPECT_EQ(e.FieldNames(u"E113"_s), antes + item);
    Period(EncodeDate(2017, 1, 1), vlVersao112);
    EXPECT_EQ(e.FieldNames(u"E113"_s), antes + item + chave);
    EXPECT_EQ(e.FieldNames(u"E240"_s), antes + item + chave);
    // Positions 5 to 7, counted from 0, are fields 6 to 8 of the line.
    EXPECT_EQ(e.FieldNames(u"E313"_s).mid(5, 3), (QStringList{u"NUM_DOC"_s, u"CHV_DOCe"_s, u"DT_DOC"_s}));
    // From here the written lines are compared as well, because FieldNames and the writer must
    // place the key alike.
    Arvore();
    Write();
    EXPECT_EQ(LinesOf(u"E113"_s), QStringList{u"|E113|||||123||IT1|0,00|"_s + kChave + u"|"_s});
    Period(EncodeDate(2021, 1, 1), vlVersao102);
    Arvore();
    Write();
    EXPECT_EQ(LinesOf(u"E113"_s), QStringList{u"|E113|||||123||"_s + kChave + u"|IT1|0,00|"_s});
    // A code of another block gives an empty list, not an error.
    EXPECT_TRUE(e.FieldNames(u"C100"_s).isEmpty());
}

// The 14-field E310 follows the period's end only: a period starting in
// 2016 but ending in 2017 takes the 22 fields.
TEST_F(BlocoE, TheDifalLineFollowsTheEndOfThePeriod)
{
    Period(EncodeDate(2016, 12, 15), vlVersao114);
    // Sets the end after Period has set the start, so the two can fall in the same or in different
    // years.
    e.SetDT_FIN(EncodeDate(2016, 12, 31));
    Arvore();
    Write();
    // 14 fields with 9,00 in field 12; the 7,00 of VL_RECOL_DIFAL has no place in this form.
    EXPECT_EQ(LinesOf(u"E310"_s),
              QStringList{u"|E310|1|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|9,00|0,00|0,00|"_s});
    Period(EncodeDate(2016, 12, 15), vlVersao114);
    // Only the end moves, to 2017-01-14; start and version are the same as before.
    e.SetDT_FIN(EncodeDate(2017, 1, 14));
    Arvore();
    Write();
    EXPECT_EQ(FieldsOf(u"E310"_s), 22);
}

TEST_F(BlocoE, CodesOfTheIndicators)
{
    // numero is the text for E112, E230 and E312, codigo the one for E116, E250 and E316. They
    // differ only for opNenhum: 9 in the first group, empty in the second.
    struct Case {
        TFisOrigemProcesso proc;
        QString numero, codigo;
    };
    const Case cases[] = {{opSefaz, u"0"_s, u"0"_s},
                          {opJusticaEstadual, u"2"_s, u"2"_s},
                          {opSecexRFB, u"3"_s, u"3"_s},
                          {opOutros, u"9"_s, u"9"_s},
                          {opNenhum, u"9"_s, QString()}};
    for (const Case &k : cases) {
        Period(EncodeDate(2021, 1, 1), vlVersao114);
        Arvore();
        // Each call adds a second record below the parent made by Arvore, so value(1) below picks
        // this one and not the first.
        e.RegistroE112New()->IND_PROC = k.proc;
        e.RegistroE230New()->IND_PROC = k.proc;
        e.RegistroE312New()->IND_PROC = k.proc;
        e.RegistroE116New()->IND_PROC = k.proc;
        e.RegistroE250New()->IND_PROC = k.proc;
        e.RegistroE316New()->IND_PROC = k.proc;
        Write();
        // The second record of each type holds the case; IND_PROC is field 4 or 7.
        for (const QString &code : {u"E112"_s, u"E230"_s, u"E312"_s})
            EXPECT_EQ(LinesOf(code).value(1).split(u'|').value(4), k.numero) << code.toStdString() << k.proc;
        for (const QString &code : {u"E116"_s, u"E250"_s, u"E316"_s})
            EXPECT_EQ(LinesOf(code).value(1).split(u'|').value(7), k.codigo) << code.toStdString() << k.proc;
    }
    // The first and last of the values that keep their number, and one past them that becomes 9.
    const std::pair<TFisOrigemDocto, QString> documentos[] = {
        {odPorcessoJudicial, u"0"_s}, {odDocumentoFiscal, u"3"_s}, {odOutros, u"9"_s}};
    for (const auto &[doc, texto] : documentos) {
        Period(EncodeDate(2021, 1, 1), vlVersao114);
        Arvore();
        // The new E530 goes under this second E520. E520s are written in order, so it is still the
        // second E530 line of the file.
        e.RegistroE520New();
        e.RegistroE530New()->IND_DOC = doc;
        Write();
        EXPECT_EQ(LinesOf(u"E530"_s).value(1).split(u'|').value(5), texto) << doc;
    }
}

TEST_F(BlocoE, TheCfopOfE510HasFourDigits)
{
    // Five digits were cut to another CFOP (51021 to 5102): refused now (escrito null).
    const std::pair<QString, QString> cases[] = {{u"102"_s, u"0102"_s}, {u"51021"_s, QString()}, {u"6102"_s, u"6102"_s}};
    // A short code is filled with a zero on the left, 102 becoming 0102; one of exactly four
    // digits passes unchanged.
    for (const auto &[cfop, escrito] : cases) {
        Period(EncodeDate(2021, 1, 1), vlVersao114);
        e.RegistroE001New()->IND_MOV = imComDados;
        e.RegistroE500New();
        e.RegistroE510New()->CFOP = cfop;
        // A null string marks the refused case and is what isNull looks for; an empty literal
        // would not count as null.
        if (escrito.isNull()) {
            try {
                Write();
                // Reached only if Write raised nothing, which would otherwise let the case pass
                // unnoticed.
                ADD_FAILURE() << "written";
            } catch (const EFisTXTClassErro &erro) {
                // The message names the record, the field, the value and the width.
                EXPECT_EQ(erro.Message(), u"(E510) Campo CFOP: o valor \"51021\" não cabe nas 4 posições do campo e o "
                                          u"registro não foi escrito"_s);
            }
            continue;
        }
        Write();
        EXPECT_EQ(LinesOf(u"E510"_s), QStringList{u"|E510|%1||0,00|0,00|0,00|"_s.arg(escrito)}) << cfop.toStdString();
    }
}

TEST_F(BlocoE, TheDifalTreeFromLayout010)
{
    struct Case {
        TFisCodVer versao;
        int e3xx;
    };
    // The period is the same for both, so the version alone decides: none of the six E3xx types is
    // written at vlVersao108, one line of each at vlVersao109.
    for (const Case &k : {Case{vlVersao108, 0}, Case{vlVersao109, 6}}) {
        Period(EncodeDate(2016, 1, 1), k.versao);
        Arvore();
        const QStringList lines = Write();
        int linhas = 0, contados = 0;
        for (const QString &code : {u"E300"_s, u"E310"_s, u"E311"_s, u"E312"_s, u"E313"_s, u"E316"_s})
            linhas += int(LinesOf(code).size());
        // Sums the counters whose code starts with E3, to show that the gate stops the counting
        // along with the lines.
        for (const auto &[code, count] : Counters())
            if (code.startsWith(u"E3"))
                contados += count;
        EXPECT_EQ(linhas, k.e3xx) << k.versao;
        EXPECT_EQ(contados, k.e3xx) << k.versao;
        // One E500 and one E531: leaving out the E300 tree must not stop the tree after it.
        EXPECT_EQ(e.RegistroE500Count + e.RegistroE531Count, 2) << k.versao; // IPI in every layout
        EXPECT_EQ(lines.last(), u"|E990|%1|"_s.arg(lines.size())) << k.versao;
        const QStringList faults = CheckedFile();
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

TEST_F(BlocoE, TheEventsOfTheCloser)
{
    e.RegistroE001New()->IND_MOV = imComDados;
    e.RegistroE100New();
    // The handler gives the text without a closing delimiter; the writer adds it, so "|ANTES" is
    // written as "|ANTES|".
    e.OnBeforeWriteRegistroE990 = [](QString &t) { t = u"|ANTES"_s; };
    // This handler sees the closer's line before its last delimiter: "|E990|4" becomes "|E990|4|X"
    // and then "|E990|4|X|".
    e.OnWriteRegistroE990 = [](QString &line) { line += u"|X"_s; };
    e.OnAfterWriteRegistroE990 = [](QString &t) { t = u"|DEPOIS"_s; };
    // Six lines come out although the closer says 4.
    EXPECT_EQ(Write(), (QStringList{u"|E001|0|"_s, u"|E100|||"_s, u"|E110|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"
                                    u"0,00|0,00|0,00|0,00|0,00|0,00|"_s,
                                    u"|ANTES|"_s, u"|E990|4|X|"_s, u"|DEPOIS|"_s}));
    EXPECT_EQ(e.RegistroE990()->QTD_LIN_E, 4); // the events' lines are not counted

    Period(EncodeDate(2021, 1, 1), vlVersao114);
    // CriaRegistros and LiberaRegistros do not touch the events, so the three from the first case
    // are replaced here by hand.
    e.OnBeforeWriteRegistroE990 = [](QString &) {}; // leaves no text: no line
    e.OnWriteRegistroE990 = nullptr;
    e.OnAfterWriteRegistroE990 = nullptr;
    EXPECT_EQ(Write(), (QStringList{u"|E001|1|"_s, u"|E990|2|"_s}));
}

TEST_F(BlocoE, CreatorsWithoutTheirParent)
{
    // Builds the message expected from UltimoDe; the parent's code fills both places marked %2.
    auto pai = [](const char *code, const char *parent) {
        return u"O registro %1 deve ser filho do registro %2, e não existe nenhum %2 pai!"_s.arg(
            QString::fromLatin1(code), QString::fromLatin1(parent));
    };
    // "index" is how Raised reports the list's own error, which comes when a level above the
    // parent list is missing. With an empty block E111New finds an empty E100 list and names the
    // parent, while E112New already fails at Last().
    struct Case {
        std::function<void()> create;
        QString expected;
    };
    // Nothing held yet.
    const Case empty[] = {
        {[&] { e.RegistroE110New(); }, u"index"_s},        {[&] { e.RegistroE111New(); }, pai("E111", "E110")},
        {[&] { e.RegistroE112New(); }, u"index"_s},        {[&] { e.RegistroE115New(); }, pai("E115", "E110")},
        {[&] { e.RegistroE116New(); }, pai("E116", "E110")}, {[&] { e.RegistroE210New(); }, pai("E210", "E200")},
        {[&] { e.RegistroE220New(); }, u"index"_s},        {[&] { e.RegistroE230New(); }, u"index"_s},
        {[&] { e.RegistroE250New(); }, u"index"_s},        {[&] { e.RegistroE310New(); }, pai("E310", "E300")},
        {[&] { e.RegistroE313New(); }, u"index"_s},        {[&] { e.RegistroE510New(); }, pai("E510", "E500")},
        {[&] { e.RegistroE520New(); }, pai("E520", "E500")}, {[&] { e.RegistroE530New(); }, u"index"_s},
        {[&] { e.RegistroE531New(); }, u"index"_s},
    };
    for (const Case &k : empty)
        EXPECT_EQ(Raised(k.create), k.expected);
    // Each top-level parent held, their children not; an earlier E100
    // with an adjustment does not serve the last one.
    e.RegistroE100New();
    // Goes under the first E100; the E100 added next is then the last one and has no E111, so
    // E112New and E113New must fail.
    e.RegistroE111New();
    e.RegistroE100New();
    // E200, E300 and E500 are added without children, so creators one level further down name the
    // missing parent and those two levels down still get the index error.
    e.RegistroE200New();
    e.RegistroE300New();
    e.RegistroE500New();
    const Case parents[] = {
        {[&] { e.RegistroE112New(); }, pai("E112", "E111")}, {[&] { e.RegistroE113New(); }, pai("E113", "E111")},
        {[&] { e.RegistroE220New(); }, pai("E220", "E210")}, {[&] { e.RegistroE250New(); }, pai("E250", "E210")},
        {[&] { e.RegistroE230New(); }, u"index"_s},          {[&] { e.RegistroE311New(); }, pai("E311", "E310")},
        {[&] { e.RegistroE316New(); }, pai("E316", "E310")}, {[&] { e.RegistroE312New(); }, u"index"_s},
        {[&] { e.RegistroE530New(); }, pai("E530", "E520")}, {[&] { e.RegistroE531New(); }, u"index"_s},
    };
    for (const Case &k : parents)
        EXPECT_EQ(Raised(k.create), k.expected);
    // With these three held, the creators that gave the index error above reach their parent list,
    // find it empty and name the missing record.
    e.RegistroE210New();
    e.RegistroE310New();
    e.RegistroE520New();
    const Case grandparents[] = {
        {[&] { e.RegistroE230New(); }, pai("E230", "E220")}, {[&] { e.RegistroE240New(); }, pai("E240", "E220")},
        {[&] { e.RegistroE312New(); }, pai("E312", "E311")}, {[&] { e.RegistroE313New(); }, pai("E313", "E311")},
        {[&] { e.RegistroE531New(); }, pai("E531", "E530")},
    };
    for (const Case &k : grandparents)
        EXPECT_EQ(Raised(k.create), k.expected);
    // Nothing was added by the failed calls.
    EXPECT_EQ(e.RegistroE001()->RegistroE100.Items(0)->RegistroE110.RegistroE111.Count(), 1);
    // The E111 made earlier stays with the first E100, and the refused E112 and E113 did not
    // create one here.
    EXPECT_EQ(e.RegistroE001()->RegistroE100.Last()->RegistroE110.RegistroE111.Count(), 0);
    // A creator that finds no parent does not make one: the failed E230 and E240 left the E220
    // list empty.
    EXPECT_EQ(e.RegistroE001()->RegistroE200.Last()->RegistroE210.Last()->RegistroE220.Count(), 0);
}

TEST_F(BlocoE, ClearingStartsAfresh)
{
    Arvore();
    // Writing first gives the counters, the closer's total and the text something to lose, so the
    // zeros below mean something.
    Write();
    e.LimpaRegistros();
    EXPECT_EQ(Counted(), 0);
    // The closer is a new record after clearing, so its total starts again from 0.
    EXPECT_EQ(e.RegistroE990()->QTD_LIN_E, 0);
    EXPECT_EQ(e.RegistroE001()->IND_MOV, imSemDados);
    EXPECT_EQ(e.RegistroE001()->RegistroE100.Count() + e.RegistroE001()->RegistroE500.Count(), 0);
    EXPECT_TRUE(e.Conteudo().isEmpty());
    EXPECT_EQ(e.Delimitador(), u"|"_s); // the settings stay
    // Only the records are dropped; the link to block 0 lasts until SetBloco_0 changes it.
    EXPECT_EQ(e.Bloco_0(), &b0);
}

// The layout comes from block 0: without it a block with data is a clear
// error, a block without data is still its frame.
TEST_F(BlocoE, WithDataItNeedsBlock0)
{
    e.SetBloco_0(nullptr);
    // No gate is asked without data, so the version is not needed.
    EXPECT_EQ(Write(), (QStringList{u"|E001|1|"_s, u"|E990|2|"_s}));
    e.LimpaRegistros();
    e.RegistroE001New()->IND_MOV = imComDados;
    // No record below the opener was added, yet the call fails: a gate on the version is asked
    // even where the list is empty. Raised answers here with a label for the class of the
    // exception, not its text.
    EXPECT_EQ(Raised([&] { e.WriteRegistroE001(); }), u"the SPED Fiscal class"_s);
}
