// Block 1 of the EFD ICMS/IPI file: the frame, the layouts of 1010 and
// 1391 by version, the GIAF gate, the printing-device checks, the order of
// the sub-apuração tree, the creators, the checker over whole files.
#include "sped/fiscal/fis_efd_bloco_1_class.h"

#include "testing/qstring_printer.h"
#include "sped/fiscal/fis_efd_test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace FisEFDBloco_1_Class;
using namespace FisEFDTest;
using namespace Qt::StringLiterals;

namespace {

// Expands the same list that declares the counters, so a record type added there enters the tally
// without a change here.
TTally Contadores(const TBloco_1 &bloco) { return {FIS_EFD_BLOCO_1_COUNTERS(FIS_EFD_TEST_COUNTER)}; }

using SpedTest::Fields;

// A test chooses a layout, fills b1, calls Write and then ExpectChecked. b0 is there to supply the
// version and state that the gates read.
struct Bloco1 : ::testing::Test {
    // Declared before b1, which keeps a raw pointer to it; members are destroyed in reverse order,
    // so b0 outlives b1.
    TBloco_0 b0;
    TBloco_1 b1;
    QStringList erros;

    // The default is layout "014"; tests that depend on the version call Layout again.
    void SetUp() override { Layout(vlVersao113); }
    // Clears both blocks before setting them up, so that a test can call it in a loop and start
    // each round with an empty tree.
    void Layout(TFisCodVer versao, const QString &uf = u"SP"_s)
    {
        b0.LimpaRegistros();
        b1.LimpaRegistros();
        SetUpBlock(b0, EncodeDate(2021, 1, 1));
        SetUpBlock(b1, EncodeDate(2021, 1, 1), &erros);
        FillEntity(b0);
        b0.Registro0000New()->COD_VER = versao;
        b0.Registro0000New()->UF = uf;
        b1.SetBloco_0(&b0);
        // Data is announced by default, since otherwise the opener would leave out whatever a test
        // creates.
        b1.Registro1001New()->IND_MOV = imComDados;
    }
    // The opener writes the whole tree below it, so these two calls produce the complete block.
    QStringList Write()
    {
        b1.WriteRegistro1001();
        b1.WriteRegistro1990();
        return b1.Conteudo();
    }
    // Matches the code between bars anywhere in a line and returns the first hit, or an empty
    // string when there is none. Test values must therefore not equal the code looked for.
    QString Line(const QString &code) const { return b1.Conteudo().filter(u'|' + code + u'|').value(0); }
    // Run it after Write, because it compares the counters and the 1990 total left by the writing
    // with the generated file.
    void ExpectChecked()
    {
        const TTally rows = TallyBlock(u"1"_s, b1.Registro1001()->IND_MOV == imComDados, Contadores(b1));
        const QStringList faults = CheckedBlockFile(b0, b1, rows, b1.Registro1990()->QTD_LIN_1, u"efd_bloco_1"_s);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
};

} // namespace

TEST_F(Bloco1, WithoutDataIsItsFrame)
{
    // Overrides the fixture's imComDados.
    b1.Registro1001New()->IND_MOV = imSemDados;
    b1.Registro1600New(); // held, but the opener has no data
    // The total of 2 is the opener plus the closer itself.
    EXPECT_EQ(Write(), (QStringList{u"|1001|1|"_s, u"|1990|2|"_s}));
    EXPECT_EQ(b1.Registro1600Count, 0);
    ExpectChecked();
}

TEST_F(Bloco1, IndicatorsByLayoutAndCardTotals)
{
    struct Case {
        TFisCodVer versao;
        // Number of fields including REG, so a 1010 with 10 has nine answers.
        int campos;
    };
    // Layout "013" adds the three GIAF answers (10 to 13) and "014" adds
    // IND_REST_RESSARC_COMPL_ICMS (14); the next version shows that the count then stays.
    for (const Case &c : {Case{vlVersao111, 10}, Case{vlVersao112, 13}, Case{vlVersao113, 14}, Case{vlVersao114, 14}}) {
        SCOPED_TRACE(CodVerToStr(c.versao).toStdString());
        Layout(c.versao);
        TRegistro1010 *ind = b1.Registro1010New();
        // All thirteen answers are filled in every round, so a shorter line can only come from the
        // layout and not from blank values.
        for (QString *answer : {&ind->IND_EXP, &ind->IND_CCRF, &ind->IND_COMB, &ind->IND_USINA, &ind->IND_VA,
                                &ind->IND_EE, &ind->IND_CART, &ind->IND_FORM, &ind->IND_AER, &ind->IND_GIAF1,
                                &ind->IND_GIAF3, &ind->IND_GIAF4, &ind->IND_REST_RESSARC_COMPL_ICMS})
            *answer = u"N"_s;
        TRegistro1600 *cartao = b1.Registro1600New();
        cartao->COD_PART = u"CARTAO"_s;
        cartao->TOT_CREDITO = Currency::FromDouble(1500.25);
        Write();
        // One "N" fewer than campos, because the first field is the record code.
        EXPECT_EQ(Fields(Line(u"1010"_s)), QStringList(u"1010"_s) + QStringList(c.campos - 1, u"N"_s));
        EXPECT_EQ(b1.FieldNames(u"1010"_s).size(), c.campos);
        // The second amount was never set and is still written as "0,00".
        EXPECT_EQ(Line(u"1600"_s), u"|1600|CARTAO|1500,25|0,00|"_s);
        // Still 1 in the later rounds, which shows that Layout also resets the counters.
        EXPECT_EQ(b1.Registro1010Count, 1);
        ExpectChecked();
    }
}

TEST_F(Bloco1, SugarCaneByLayout)
{
    // The three extra fields of "014" are the item and the two residue fields, at positions 17 to
    // 19.
    for (const auto &[versao, campos] : {std::pair{vlVersao112, 17}, std::pair{vlVersao113, 20}}) {
        Layout(versao);
        // The 1391 needs a 1390 to hang from; without one its creator raises.
        b1.Registro1390New()->COD_PROD = u"01"_s;
        TRegistro1391 *dia = b1.Registro1391New();
        dia->DT_REGISTRO = EncodeDate(2021, 1, 4);
        dia->COD_ITEM = u"ALC"_s;
        dia->TP_RESIDUO = 2;
        dia->QTD_RESIDUO = 2.5;
        Write();
        const QStringList f = Fields(Line(u"1391"_s));
        EXPECT_EQ(f.size(), campos);
        // A quantity left unset is written as zero, not as a blank.
        EXPECT_EQ(f[2], u"0,00"_s);
        if (campos == 20) {
            EXPECT_EQ(f.mid(17), (QStringList{u"ALC"_s, u"2"_s, u"2,50"_s}));
        }
        ExpectChecked();
    }
}

TEST_F(Bloco1, PrintingDevicesAreCheckedAndWritten)
{
    TRegistro1700 *disp = b1.Registro1700New();
    disp->COD_DISP = cdaBlocos;
    disp->COD_MOD = u"1"_s;
    disp->SER = u"1"_s;
    // The blanks around 15 are deliberate: the number passes the check and is written trimmed and
    // padded to twelve digits.
    disp->NUM_DOC_INI = u" 15 "_s;
    disp->NUM_DOC_FIN = u"20"_s;
    disp->NUM_AUT = u"123"_s;
    // Both document numbers are valid here, so the authorization alone should be reported.
    TRegistro1700 *letra = b1.Registro1700New();
    letra->NUM_DOC_INI = u"1"_s;
    letra->NUM_DOC_FIN = u"2"_s;
    letra->NUM_AUT = u"12A"_s;
    // Goes under the last 1700 created, the one held by letra.
    TRegistro1710 *canc = b1.Registro1710New();
    canc->NUM_DOC_INI = u"1"_s;
    canc->NUM_DOC_FIN = u"-"_s;
    Write();
    const QStringList d1700 = b1.Conteudo().filter(u"|1700|"_s);
    ASSERT_EQ(d1700.size(), 2);
    // The authorization is padded to 60 characters: 57 zeros and the three of "123".
    EXPECT_EQ(d1700[0], u"|1700|04|01|0001|000|000000000015|000000000020|"_s + QString(57, u'0') + u"123|"_s);
    // The rejected "12A" is written too, with the same padding.
    EXPECT_TRUE(d1700[1].endsWith(QString(57, u'0') + u"12A|"_s));
    // Messages follow the writing order, the parent before its child, and the valid numbers add
    // none.
    EXPECT_EQ(erros, (QStringList{u"(1-1700) Documento Fiscal: Numeração incorreta \"12A\" para Número Autorização"_s,
                                  u"(1-1710) Documento Fiscal Cancelado: Numeração incorreta \"-\" para Documento "
                                  u"Final"_s}));
    EXPECT_EQ(b1.Registro1710Count, 1);
    ExpectChecked();
}

TEST_F(Bloco1, AirTransportOfZerosAndEnergyCodes)
{
    // Left untouched on purpose: its unset values come out blank, unlike the amounts of 1600.
    b1.Registro1800New();
    TRegistro1500 *conta = b1.Registro1500New();
    conta->COD_SIT = sdCancelado;
    conta->COD_CONS = ccResidencial;
    conta->TP_LIGACAO = tlNenhum;
    conta->COD_GRUPO_TENSAO = gtB107;
    // Sets the connection alone, to show what the other codes give by default.
    b1.Registro1500New()->TP_LIGACAO = tlTrifasico;
    Write();
    EXPECT_EQ(Line(u"1800"_s), u"|1800||||||||||"_s);
    const QStringList contas = b1.Conteudo().filter(u"|1500|"_s);
    ASSERT_EQ(contas.size(), 2);
    QStringList f = Fields(contas[0]);
    // Position 0 is REG. Position 25 is the connection, where tlNenhum gives 1, and position 26
    // the voltage group, "07" for gtB107.
    EXPECT_EQ((QStringList{f[5], f[8], f[25], f[26]}), (QStringList{u"02"_s, u"06"_s, u"1"_s, u"07"_s}));
    f = Fields(contas[1]);
    // A voltage group that was never set gives an empty field.
    EXPECT_EQ((QStringList{f[25], f[26]}), (QStringList{u"3"_s, u""_s}));
    ExpectChecked();
}

TEST_F(Bloco1, SubApuracaoInItsOrderAndTheGiafGate)
{
    // Parents come before their children because the creators attach to the last parent. Siblings
    // are mixed up on purpose, 1923 before 1922 as well, to prove that the tables set the order.
    auto fill = [this] {
        b1.Registro1900New()->IND_APUR_ICMS = u"3"_s;
        b1.Registro1910New();
        b1.Registro1920New();
        b1.Registro1926New(); // created first, written after the 1921 and 1925
        b1.Registro1921New();
        b1.Registro1923New();
        b1.Registro1922New();
        b1.Registro1925New();
        b1.Registro1960New();
        b1.Registro1970New();
        b1.Registro1975New();
        b1.Registro1980New();
    };
    struct Case {
        TFisCodVer versao;
        QString uf;
        bool giaf;
    };
    // One case opens the gate; the others each break one condition, first the exact spelling of
    // the state and then the minimum version.
    for (const Case &c : {Case{vlVersao112, u"PE"_s, true}, Case{vlVersao112, u"pe"_s, false},
                          Case{vlVersao111, u"PE"_s, false}}) {
        SCOPED_TRACE(c.uf.toStdString());
        Layout(c.versao, c.uf);
        fill();
        Write();
        QStringList codes;
        for (const QString &line : b1.Conteudo())
            codes << Fields(line).value(0);
        QStringList expected{u"1001"_s, u"1900"_s, u"1910"_s, u"1920"_s, u"1921"_s, u"1922"_s,
                             u"1923"_s, u"1925"_s, u"1926"_s};
        // With the gate closed 1975 disappears as well, although only its parent 1970 carries the
        // gate.
        if (c.giaf)
            expected << u"1960"_s << u"1970"_s << u"1975"_s << u"1980"_s;
        expected << u"1990"_s;
        EXPECT_EQ(codes, expected);
        // A record held back by its gate is not counted, even though it exists in the tree.
        EXPECT_EQ(b1.Registro1970Count, c.giaf ? 1 : 0);
        EXPECT_EQ(b1.Registro1926Count, 1);
        ExpectChecked();
    }
}

TEST_F(Bloco1, CreatorsWithoutTheirParent)
{
    // With the tree empty, the deeper records name the outermost missing level: 1110 reports 1100
    // rather than 1105, and 1922 reports 1900.
    const std::pair<std::function<void()>, QString> cases[] = {
        {[&] { b1.Registro1105New(); }, u"O registro 1105 deve ser filho do registro 1100, e não existe nenhum 1100 pai!"_s},
        {[&] { b1.Registro1110New(); }, u"O registro 1110 deve ser filho do registro 1100, e não existe nenhum 1100 pai!"_s},
        {[&] { b1.Registro1320New(); }, u"O registro 1320 deve ser filho do registro 1300, e não existe nenhum 1300 pai!"_s},
        {[&] { b1.Registro1210New(); }, u"O registro 1210 deve ser filho do registro 1200, e não existe nenhum 1200 pai!"_s},
        {[&] { b1.Registro1370New(); }, u"O registro 1370 deve ser filho do registro 1350, e não existe nenhum 1350 pai!"_s},
        {[&] { b1.Registro1710New(); }, u"O registro 1710 deve ser filho do registro 1700, e não existe nenhum 1700 pai!"_s},
        {[&] { b1.Registro1975New(); }, u"O registro 1975 deve ser filho do registro 1970, e não existe nenhum 1970 pai!"_s},
        {[&] { b1.Registro1920New(); }, u"O registro 1920 deve ser filho do registro 1900, e não existe nenhum 1900 pai!"_s},
        {[&] { b1.Registro1921New(); }, u"O registro 1921 deve ser filho do registro 1900, e não existe nenhum 1900 pai!"_s},
        {[&] { b1.Registro1922New(); }, u"O registro 1922 deve ser filho do registro 1900, e não existe nenhum 1900 pai!"_s},
    };
    for (const auto &[call, message] : cases)
        EXPECT_EQ(Raised(call), message);
    b1.Registro1100New();
    b1.Registro1105New();
    b1.Registro1100New(); // the last 1100 has no 1105
    // Only the last 1100 is searched, so the 1105 under the first one does not help. As a 1100 now
    // exists, the message moves down to the missing 1105.
    EXPECT_EQ(Raised([&] { b1.Registro1110New(); }),
              u"O registro 1110 deve ser filho do registro 1105, e não existe nenhum 1105 pai!"_s);
}
