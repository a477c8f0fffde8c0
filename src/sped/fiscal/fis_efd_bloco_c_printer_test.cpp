// Block C fiscal-printer records (C400 to C495): widths by period, the
// C425 item check against 0200, the Bahia check, the order and hooks under
// C460, the C400 lookup.
#include "sped/fiscal/fis_efd_bloco_c_groups_test_support.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace FisEFDTest;
using namespace Qt::StringLiterals;

namespace {

// Fixture for the printer records, with a ready C400 and C405 for the tests that need something to
// hang their records from.
struct BlocoCPrinter : BlocoCGroups {
    // A C400 with one C405 of that day.
    TRegistroC405 *Reducao()
    {
        // C001, C400 and C405 are created in this order because each creator looks for the last
        // parent above it. The returned pointer leads to a record of the list, which is emptied
        // when the block is written, so use it only before that.
        ComDados();
        c.RegistroC400New()->ECF_FAB = u"ABC123"_s;
        TRegistroC405 *z = c.RegistroC405New();
        z->DT_DOC = c.DT_INI();
        return z;
    }
};

} // namespace

TEST_F(BlocoCPrinter, FieldsAndWidthsByPeriod)
{
    // One record with one field to look at. The period decides which width applies.
    struct Case {
        const char *name;
        int year, month;
        // Runs when C001 and C400 are already there, so it has to add its own C405 first.
        std::function<void(TBloco_C &)> fill;
        // The record whose only line is read; the test stops if there are more or none.
        QString code;
        int field; // 1-based, REG is 1
        QString text;
    };
    // September and October 2013 stand on either side of the change of width, so the same value is
    // tried with both forms.
    const Case cases[] = {
        {"NUM_COO_FIN 1234 in 2013-09", 2013, 9, [](TBloco_C &c) { c.RegistroC405New()->NUM_COO_FIN = 1234; },
         u"C405"_s, 5, u"001234"_s},
        {"NUM_COO_FIN 1234 in 2013-10", 2013, 10, [](TBloco_C &c) { c.RegistroC405New()->NUM_COO_FIN = 1234; },
         u"C405"_s, 5, u"000001234"_s},
        {"CRO 2, CRZ 15", 2021, 1,
         [](TBloco_C &c) {
             TRegistroC405 *z = c.RegistroC405New();
             // CRO is third, after REG and DT_DOC, and three places turn 2 into 002.
             z->CRO = 2;
             z->CRZ = 15;
         },
         u"C405"_s, 3, u"002"_s},
        {"a ten-character NUM_DOC in 2013-09", 2013, 9,
         [](TBloco_C &c) {
             c.RegistroC405New();
             // Ten characters are too many for either width. The first six stay here and the first
             // nine in the next case.
             c.RegistroC460New()->NUM_DOC = u"1234567890"_s;
         },
         u"C460"_s, 4, u"123456"_s},
        {"a ten-character NUM_DOC in 2013-10", 2013, 10,
         [](TBloco_C &c) {
             c.RegistroC405New();
             c.RegistroC460New()->NUM_DOC = u"1234567890"_s;
         },
         u"C460"_s, 4, u"123456789"_s},
        {"NUM_DOC 55 in 2021", 2021, 1,
         [](TBloco_C &c) {
             c.RegistroC405New();
             // Shorter than the width, so it is filled with zeros on the left.
             c.RegistroC460New()->NUM_DOC = u"55"_s;
         },
         u"C460"_s, 4, u"000000055"_s},
        {"a zero VL_DOC", 2021, 1,
         [](TBloco_C &c) {
             c.RegistroC405New();
             // VL_DOC is sixth: REG, COD_MOD, COD_SIT, NUM_DOC, DT_DOC, VL_DOC. The two rows of
             // NUM_DOC take only one place.
             c.RegistroC460New();
         },
         u"C460"_s, 6, QString()},
        {"VL_DOC 9,90", 2021, 1,
         [](TBloco_C &c) {
             c.RegistroC405New();
             c.RegistroC460New()->VL_DOC = Currency::FromDouble(9.9);
         },
         u"C460"_s, 6, u"9,90"_s},
        {"COD_SIT of a cancelled coupon", 2021, 1,
         [](TBloco_C &c) {
             c.RegistroC405New();
             // The enumerator is turned into its code by the value function of the COD_SIT row.
             c.RegistroC460New()->COD_SIT = sdCancelado;
         },
         u"C460"_s, 3, u"02"_s},
        {"NR_TOT 0", 2021, 1,
         [](TBloco_C &c) {
             c.RegistroC405New();
             // A zero count leaves the field empty instead of writing 00.
             c.RegistroC420New();
         },
         u"C420"_s, 4, QString()},
        {"NR_TOT 3", 2021, 1,
         [](TBloco_C &c) {
             c.RegistroC405New();
             c.RegistroC420New()->NR_TOT = 3;
         },
         u"C420"_s, 4, u"03"_s},
    };
    for (const Case &k : cases) {
        // Resets both writers, so the lines of the previous case are gone and the count of one
        // below holds.
        Period(k.year, k.month, 1, vlVersao104);
        ComDados();
        c.RegistroC400New();
        k.fill(c);
        Write();
        const QStringList lines = Lines(k.code);
        // An assertion and not an expectation, because lines[0] is read next and must exist.
        ASSERT_EQ(lines.size(), 1) << k.name;
        const QStringList f = Fields(lines[0]);
        ASSERT_GE(f.size(), k.field) << k.name;
        EXPECT_EQ(f[k.field - 1], k.text) << k.name;
        // REG plus the fields: seven for C405, ten for C460, five for C420. If both period forms
        // of a number were written, C405 would have eight and C460 eleven.
        EXPECT_EQ(f.size(), k.code == u"C405" ? 7 : k.code == u"C460" ? 10 : 5) << k.name;
    }
}

TEST_F(BlocoCPrinter, ItemsAreCheckedAgainstBlock0)
{
    // Profile B, since profile A would add its own message about C425 to the errors.
    Period(2021, 1, 1, vlVersao114, u"SP"_s, pfPerfilB);
    b0.Registro0200New()->COD_ITEM = u"A1"_s;
    Reducao();
    c.RegistroC420New();
    c.RegistroC425New()->COD_ITEM = u"A1"_s;
    c.RegistroC425New()->COD_ITEM = u"B2"_s;
    // Hangs from the second C425, the one with B2, and so comes after both items in the file.
    c.RegistroC430New();
    Write();
    EXPECT_EQ(erros, QStringList{u"(C-C425) ITENS: O código do item \"B2\" não existe no registro 0200!"_s});
    // The item missing from 0200 is reported but not dropped, and it counts in RegistroC425Count
    // too.
    EXPECT_EQ(Lines(u"C425"_s).size(), 2);
    // The first four codes, C001, C400, C405 and C420, are skipped.
    EXPECT_EQ(Codes().mid(4), (QStringList{u"C425"_s, u"C425"_s, u"C430"_s, u"C990"_s}));
    EXPECT_EQ(c.RegistroC425Count, 2);

    // In profile A the list is also said to be not required, once, before the items.
    Period(2021, 1, 1, vlVersao114, u"SP"_s, pfPerfilA);
    // Period has emptied block 0, so the item has to be added again or both C425 would be reported
    // as unknown.
    b0.Registro0200New()->COD_ITEM = u"A1"_s;
    Reducao();
    c.RegistroC420New();
    c.RegistroC425New()->COD_ITEM = u"A1"_s;
    c.RegistroC425New()->COD_ITEM = u"A1"_s;
    Write();
    // Two items but one message, because the profile check looks at the list and not at each
    // record.
    EXPECT_EQ(erros, QStringList{u"O RegistroC425, não é obrigatório no PerfilA."_s});
}

TEST_F(BlocoCPrinter, BahiaDeclarantsFrom2014AreToldOfC425)
{
    const QString message =
        u"A partir de 01/01/2014, os contribuintes situados na Bahia obrigados a este registro devem apresentar o "
        u"registro C425."_s;
    // Year, state, whether a C495 is added, and the expected messages. The last two cases change
    // only the year or only the state, and either is enough to silence the check.
    const std::tuple<int, QString, bool, QStringList> cases[] = {
        {2014, u"BA"_s, false, {message}}, // no C495 at all
        {2014, u"BA"_s, true, {message}},
        {2013, u"BA"_s, true, {}},
        {2014, u"SP"_s, true, {}},
    };
    for (const auto &[year, uf, comC495, expected] : cases) {
        Period(year, 1, 1, vlVersao107, uf);
        ComDados();
        if (comC495)
            c.RegistroC495New()->COD_ITEM = u"A1"_s;
        Write();
        EXPECT_EQ(erros, expected) << year << " " << uf.toStdString();
        EXPECT_EQ(Lines(u"C495"_s).size(), comC495 ? 1 : 0);
        EXPECT_EQ(c.RegistroC495Count, comC495 ? 1 : 0);
    }
    // Reads what the last case left behind, 2014 in SP with a C495. That case must stay last and
    // keep its C495.
    EXPECT_EQ(Fields(Lines(u"C495"_s).value(0)).size(), 15);
}

TEST_F(BlocoCPrinter, CouponItemsComeBeforeTheComplementWithTheirHooks)
{
    // Profile B makes the checks of C460, C465 and C470 speak, which shows how often and in what
    // order they run.
    Period(2021, 1, 1, vlVersao114, u"SP"_s, pfPerfilB);
    Reducao();
    TRegistroC460 *cupom = c.RegistroC460New();
    cupom->NUM_DOC = u"1"_s;
    // Created before the items but expected after them in the file.
    c.RegistroC465New()->CHV_CFE = u"K1"_s;
    c.registroC470New()->COD_ITEM = u"A1"_s;
    // Hangs from the C470 with A1, the last one at this point; the next C480 goes to A2.
    c.registroC480New();
    c.registroC470New()->COD_ITEM = u"A2"_s;
    c.registroC480New();
    c.RegistroC490New();
    // Created after C490 and the coupon, yet written right after C405.
    c.RegistroC410New();
    QStringList vistos;
    // The hook gets the line without its closing delimiter. Adding |X therefore ends the line in
    // |X|, and the text set by the C470 hook below is closed in the same way.
    owner.eventos.OnWriteRegistroC460 = [](QString &linha) { linha += u"|X"_s; };
    owner.eventos.OnBeforeWriteRegistroC470 = [&](QString &t) {
        vistos << u"antes C470"_s;
        t = u"|ANTES C470"_s;
    };
    // Leaves its text alone, and then no line is added. The before hook of C465 does the same.
    owner.eventos.OnAfterWriteRegistroC470 = [&](QString &) { vistos << u"depois C470"_s; };
    owner.eventos.OnBeforeWriteRegistroC465 = [&](QString &) { vistos << u"antes C465"_s; };
    owner.eventos.OnWriteRegistroC465 = [](QString &linha) { linha.replace(u"K1"_s, u"K2"_s); };
    Write();
    // Thirteen lines, one of them from the hook, which is why C990 gives 12.
    EXPECT_EQ(Codes(), (QStringList{u"C001"_s, u"C400"_s, u"C405"_s, u"C410"_s, u"C460"_s, u"ANTES C470"_s, u"C470"_s,
                                    u"C480"_s, u"C470"_s, u"C480"_s, u"C465"_s, u"C490"_s, u"C990"_s}));
    EXPECT_TRUE(Lines(u"C460"_s).value(0).endsWith(u"|X|"_s));
    EXPECT_EQ(Lines(u"C465"_s), QStringList{u"|C465|K2||"_s});
    // Two C470 records but one call before and one after: these hooks surround the whole list,
    // while the line hook works on the line of a record.
    EXPECT_EQ(vistos, (QStringList{u"antes C470"_s, u"depois C470"_s, u"antes C465"_s}));
    // The hook's line is counted nowhere; the profile-B checks run once per list, before the hooks.
    EXPECT_EQ(c.RegistroC990()->QTD_LIN_C, 12);
    // The messages come in the order in which the lists are written, so C470 stands before C465.
    const QString resto = u", não deve ser gerado em movimentações de saída, no PerfilB, conforme ATO COTEPE 09/08"_s;
    EXPECT_EQ(erros, (QStringList{u"O RegistroC460"_s + resto, u"O RegistroC470"_s + resto, u"O RegistroC465"_s + resto}));
    EXPECT_EQ(c.RegistroC470Count, 2);
    EXPECT_EQ(c.RegistroC480Count, 2);
    EXPECT_EQ(c.RegistroC001()->RegistroC400.Count(), 0);
}

TEST_F(BlocoCPrinter, CreatorsAndTheEquipmentLookup)
{
    // Each creator finds its parent by walking down from C001 and stops at the first level that is
    // empty. Without a C400 the message therefore names C400 even for C480, four levels below it.
    const std::pair<std::function<void()>, QString> semPai[] = {
        {[&] { c.RegistroC405New(); }, u"O registro C405 deve ser filho do registro C400, e não existe nenhum C400 pai!"_s},
        {[&] { c.RegistroC410New(); }, u"O registro C410 deve ser filho do registro C400, e não existe nenhum C400 pai!"_s},
        {[&] { c.RegistroC425New(); }, u"O registro C425 deve ser filho do registro C400, e não existe nenhum C400 pai!"_s},
        {[&] { c.RegistroC465New(); }, u"O registro C465 deve ser filho do registro C400, e não existe nenhum C400 pai!"_s},
        {[&] { c.registroC470New(); }, u"O registro C470 deve ser filho do registro C400, e não existe nenhum C400 pai!"_s},
        {[&] { c.registroC480New(); }, u"O registro C480 deve ser filho do registro C400, e não existe nenhum C400 pai!"_s},
    };
    for (const auto &[create, message] : semPai)
        EXPECT_EQ(Raised(create), message);
    // With C400 and C405 in place, the walk gets further: C425 now misses its C420, and C480 stops
    // at C460, before it comes to C470.
    Reducao();
    EXPECT_EQ(Raised([&] { c.RegistroC425New(); }),
              u"O registro C425 deve ser filho do registro C420, e não existe nenhum C420 pai!"_s);
    EXPECT_EQ(Raised([&] { c.registroC480New(); }),
              u"O registro C480 deve ser filho do registro C460, e não existe nenhum C460 pai!"_s);
    const TRegistroC400List &ecfs = c.RegistroC001()->RegistroC400;
    EXPECT_TRUE(ecfs.LocalizaRegistro(u"ABC123"_s));
    EXPECT_FALSE(ecfs.LocalizaRegistro(u"abc123"_s));
    // The beginning of a stored ECF_FAB is not a match.
    EXPECT_FALSE(ecfs.LocalizaRegistro(u"ABC12"_s));
}
