// Block C with every group under C001: their order after the C100 list,
// the lists emptied once written with the counters kept, writing in steps,
// and the whole file through the checker.
#include "sped/fiscal/fis_efd_bloco_c_groups_test_support.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace FisEFDTest;
using namespace Qt::StringLiterals;

namespace {

// Fixture for both tests here. The creators hang a record from the last parent added, so within a
// group the calls must run from parent to child, even though the groups themselves are added last
// to first.
struct BlocoCAllGroups : BlocoCGroups {
    // One record of each top-level list with a child or two, added in the reverse of their order.
    void FillEveryGroup()
    {
        ComDados();
        c.RegistroC860New()->COD_MOD = u"59"_s;
        // Goes straight into the list of the C860 just created, so the line above must come first.
        c.RegistroC001()->RegistroC860.Last()->RegistroC870.New();
        c.RegistroC890New();
        c.RegistroC800New()->COD_MOD = u"59"_s;
        // Two C810 under one C800, which gives the first step a C810 count of 2.
        c.RegistroC810New();
        c.RegistroC810New();
        c.RegistroC850New();
        c.RegistroC700New();
        c.RegistroC790New();
        c.registroC791New();
        c.RegistroC600New();
        c.RegistroC601New();
        c.RegistroC610New();
        c.RegistroC690New();
        TRegistroC500 *conta = c.RegistroC500New();
        conta->COD_MOD = u"06"_s;
        conta->COD_CONS = u"01"_s;
        c.RegistroC510New();
        c.RegistroC590New();
        c.RegistroC591New();
        c.RegistroC595New();
        c.RegistroC597New();
        c.RegistroC495New();
        c.RegistroC400New();
        c.RegistroC405New();
        c.RegistroC410New();
        c.RegistroC420New();
        // C425 looks its COD_ITEM up in 0200. Without this item the check would add a message, and
        // the test that expects no errors would fail.
        b0.Registro0200New()->COD_ITEM = u"A1"_s;
        c.RegistroC425New()->COD_ITEM = u"A1"_s;
        c.RegistroC430New();
        c.RegistroC460New();
        c.RegistroC465New();
        c.registroC470New();
        c.registroC480New();
        c.RegistroC490New();
        c.RegistroC350New();
        c.RegistroC370New();
        c.RegistroC380New();
        c.RegistroC390New();
        c.RegistroC300New();
        c.RegistroC310New();
        c.RegistroC320New();
        c.RegistroC321New();
        c.RegistroC330New();
        // Added last but written first, which shows that the order in the file does not come from
        // the order of creation.
        TRegistroC100 *nota = c.RegistroC100New();
        nota->COD_MOD = u"65"_s;
        nota->CHV_NFE = u"35210106157250000116650010000001231000001234"_s;
        c.RegistroC190New();
    }
    void ExpectListsEmpty() const
    {
        // Counts cannot be negative, so a sum of 0 means that each of the ten top-level lists is
        // empty. A failure does not tell which list kept records.
        const TRegistroC001 &o = *c.RegistroC001();
        EXPECT_EQ(o.RegistroC100.Count() + o.RegistroC300.Count() + o.RegistroC350.Count() + o.RegistroC400.Count() +
                      o.RegistroC495.Count() + o.RegistroC500.Count() + o.RegistroC600.Count() +
                      o.RegistroC700.Count() + o.RegistroC800.Count() + o.RegistroC860.Count(),
                  0);
    }
};

} // namespace

TEST_F(BlocoCAllGroups, GroupsFollowTheDocumentsAndTheFilePassesTheChecker)
{
    // Profile C keeps the profile messages away: profile A would be told that C425 is not
    // required, and profile B that C460, C465 and C470 should not be there. SP avoids the Bahia
    // message of C495.
    Period(2021, 1, 1, vlVersao114, u"SP"_s, pfPerfilC);
    FillEveryGroup();
    // C990 is left out on purpose here, because it closes the block and a second step is still to
    // come.
    c.WriteRegistroC001();
    ExpectListsEmpty();
    QStringList tops;
    for (const QString &code : Codes())
        if (code == u"C100" || code == u"C300" || code == u"C350" || code == u"C400" || code == u"C495" ||
            code == u"C500" || code == u"C600" || code == u"C700" || code == u"C800" || code == u"C860")
            tops << code;
    EXPECT_EQ(tops, (QStringList{u"C100"_s, u"C300"_s, u"C350"_s, u"C400"_s, u"C495"_s, u"C500"_s, u"C600"_s,
                                 u"C700"_s, u"C800"_s, u"C860"_s}));
    // The counters are read after the lists have been emptied, so they must not depend on the
    // records still being there.
    const int top[] = {c.RegistroC300Count, c.RegistroC350Count, c.RegistroC400Count, c.RegistroC495Count,
                       c.RegistroC500Count, c.RegistroC600Count, c.RegistroC700Count, c.RegistroC800Count,
                       c.RegistroC860Count};
    for (int n : top)
        EXPECT_EQ(n, 1);

    // A second step writes what was added since, and the counters go on.
    c.RegistroC800New()->COD_MOD = u"59"_s;
    // The lists were emptied by the first step, so this C810 hangs from the C800 added on the line
    // before. It takes the C810 counter from 2 to 3.
    c.RegistroC810New();
    c.RegistroC300New();
    c.WriteRegistroC001();
    c.WriteRegistroC990();
    ExpectListsEmpty();
    EXPECT_EQ(c.RegistroC800Count, 2);
    EXPECT_EQ(c.RegistroC810Count, 3);
    EXPECT_EQ(c.RegistroC300Count, 2);
    // No C815 is created in this test, yet the block holds one for each of the three C810.
    EXPECT_EQ(Lines(u"C815"_s).size(), 3);
    EXPECT_EQ(Lines(u"C001"_s).size(), 1);
    // The total takes in both steps and the C990 line itself.
    EXPECT_EQ(c.RegistroC990()->QTD_LIN_C, c.Conteudo().size());
    EXPECT_EQ(erros, QStringList()); // profile C, valid models and classes, no Bahia
    // Must follow WriteRegistroC990, since CheckedFile reads QTD_LIN_C.
    const QStringList faults = CheckedFile(u"efd_bloco_c_groups"_s);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(BlocoCAllGroups, WithoutDataNothingOfTheGroupsIsWritten)
{
    FillEveryGroup();
    // Set after the groups are filled, so it is IND_MOV, not empty lists, that keeps them out. The
    // 2 in C990 counts C001 and C990.
    c.RegistroC001New()->IND_MOV = imSemDados;
    EXPECT_EQ(Write(), (QStringList{u"|C001|1|"_s, u"|C990|2|"_s}));
    EXPECT_EQ(c.RegistroC800Count + c.RegistroC300Count, 0);
}
