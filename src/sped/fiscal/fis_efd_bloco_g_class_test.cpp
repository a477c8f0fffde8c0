// Block G of the EFD ICMS/IPI file: the CIAP tree in its two layouts.
#include "sped/fiscal/fis_efd_bloco_g_class.h"

#include "testing/qstring_printer.h"
#include "sped/fiscal/fis_efd_test_support.h"

#include <gtest/gtest.h>

using namespace FisEFDBloco_G_Class;
using namespace FisEFDTest;
using namespace Qt::StringLiterals;

namespace {

// Built from the block's own counter list, so a record type added there enters the tally without a
// change here.
TTally Contadores(const TBloco_G &bloco) { return {FIS_EFD_BLOCO_G_COUNTERS(FIS_EFD_TEST_COUNTER)}; }

// The writer keeps a plain pointer to b0 and does not own it. Declaring b0 first means it is
// destroyed after g.
struct BlocoG : ::testing::Test {
    TBloco_0 b0;
    TBloco_G g;
    QStringList erros;

    void SetUp() override { Layout(vlVersao113); }
    // A test may call this several times. Both blocks and the collected errors are cleared first,
    // so nothing from an earlier layout remains in the next result.
    void Layout(TFisCodVer versao)
    {
        b0.LimpaRegistros();
        g.LimpaRegistros();
        erros.clear();
        SetUpBlock(b0, EncodeDate(2021, 1, 1));
        SetUpBlock(g, EncodeDate(2021, 1, 1), &erros);
        FillEntity(b0);
        // This is the value that selects the layout of block G; g itself has no version set here.
        b0.Registro0000New()->COD_VER = versao;
        b0.Registro0001New()->IND_MOV = imComDados;
        // The only item in the 0200 list, so the default tree passes the G140 check and any other
        // code fails it.
        b0.Registro0200New()->COD_ITEM = u"ITEM1"_s;
        g.SetBloco_0(&b0);
    }
    // One G110 with one G125 holding one G126 and one G130 with one G140.
    void Arvore(const QString &item = u"ITEM1"_s)
    {
        // The creators attach to the last parent, so the calls must go from the top down. DT_MOV
        // and the amounts stay unset on purpose of showing their empty forms in the expected
        // lines.
        g.RegistroG001New()->IND_MOV = imComDados;
        g.RegistroG110New();
        TRegistroG125 *mov = g.RegistroG125New();
        mov->COD_IND_BEM = u"BEM1"_s;
        mov->TIPO_MOV = mbcIM;
        mov->NUM_PARC = 12;
        g.RegistroG126New()->NUM_PARC = 1;
        g.RegistroG130New()->NUM_DOC = u"10"_s;
        TRegistroG140 *i = g.RegistroG140New();
        i->NUM_ITEM = u"7"_s;
        i->COD_ITEM = item;
        i->QTDE = 1.5;
    }
    QStringList Write()
    {
        g.WriteRegistroG001();
        g.WriteRegistroG990();
        return g.Conteudo();
    }
    // A line begins and ends with a bar, so n values have n + 1 bars. REG counts as a value:
    // |G001|1| has three bars and gives 2.
    static int Fields(const QString &line) { return int(line.count(u'|')) - 1; }
    // If the record has no line, value(0) is an empty string and the result is -1, which cannot be
    // taken for a real count.
    int FieldsOf(const QString &code) const { return Fields(g.Conteudo().filter(u'|' + code + u'|').value(0)); }
    QStringList CheckedFile()
    {
        // The counters and QTD_LIN_G are filled by the writing, so Write must run before this.
        const TTally rows = TallyBlock(u"G"_s, g.RegistroG001()->IND_MOV == imComDados, Contadores(g));
        return CheckedBlockFile(b0, g, rows, g.RegistroG990()->QTD_LIN_G, u"efd_bloco_g"_s);
    }
};

} // namespace

// SetUp leaves the opener's IND_MOV alone, so it still has the constructor's value, written as 1.
// The total of 2 is the opener and the closer.
TEST_F(BlocoG, WithoutDataIsItsFrame)
{
    g.RegistroG110New(); // held, but the opener has no data
    EXPECT_EQ(Write(), (QStringList{u"|G001|1|"_s, u"|G990|2|"_s}));
    EXPECT_EQ(g.RegistroG110Count, 0);
    const QStringList faults = CheckedFile();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(BlocoG, TheTwoExampleTrees)
{
    struct Case {
        TFisCodVer versao;
        int g110, g125, g126Lines, g130, g140, total;
    };
    // The field counts include REG. At vlVersao113 the seven lines are one for each record type
    // from G001 to G990. At vlVersao102 G126 drops out, leaving six; G110 gains two fields and
    // G125 one, while G130 loses NUM_DA and G140 loses six.
    const Case cases[] = {{vlVersao113, 10, 10, 1, 9, 9, 7}, {vlVersao102, 12, 11, 0, 8, 3, 6}};
    for (const Case &k : cases) {
        Layout(k.versao);
        Arvore();
        const QStringList lines = Write();
        EXPECT_EQ(FieldsOf(u"G110"_s), k.g110) << k.versao;
        EXPECT_EQ(FieldsOf(u"G125"_s), k.g125) << k.versao;
        EXPECT_EQ(lines.filter(u"|G126|"_s).size(), k.g126Lines) << k.versao;
        EXPECT_EQ(FieldsOf(u"G130"_s), k.g130) << k.versao;
        EXPECT_EQ(FieldsOf(u"G140"_s), k.g140) << k.versao;
        EXPECT_EQ(lines.last(), u"|G990|%1|"_s.arg(k.total));
        EXPECT_EQ(g.FieldNames(u"G110"_s).size(), k.g110);
        // One record of each of these four types is written in both layouts. G126 is compared
        // apart because its count depends on the version.
        EXPECT_EQ(g.RegistroG110Count + g.RegistroG125Count + g.RegistroG130Count + g.RegistroG140Count, 4);
        EXPECT_EQ(g.RegistroG126Count, k.g126Lines);
        EXPECT_TRUE(erros.isEmpty());
        const QStringList faults = CheckedFile();
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
    // The loop ended in the vlVersao102 layout, so the tree is built again before the exact lines
    // are compared.
    Layout(vlVersao113);
    Arvore();
    Write();
    // The two dates come from the period given to the writer, as nothing was set on the record.
    // The percentage has eight decimals and the amounts two.
    EXPECT_EQ(g.Conteudo().filter(u"|G110|"_s), QStringList{u"|G110|01012021|31012021|0,00|0,00|0,00|0,00|0,00000000|0,00|0,00|"_s});
    EXPECT_EQ(g.Conteudo().filter(u"|G125|"_s), QStringList{u"|G125|BEM1||IM|0,00|0,00|0,00|0,00|012|0,00|"_s});
    EXPECT_EQ(g.Conteudo().filter(u"|G140|"_s), QStringList{u"|G140|007|ITEM1|1,50||0,00|0,00|0,00|0,00|"_s});
}

TEST_F(BlocoG, AnItemMissingFromBlock0IsReportedAndWritten)
{
    // ITEM9 is absent altogether, while item1 differs from the stored code only in case; both must
    // be reported.
    for (const QString &item : {u"ITEM9"_s, u"item1"_s}) {
        Layout(vlVersao113);
        Arvore(item);
        Write();
        // Comparing the whole list also proves that there is just one message for the item.
        EXPECT_EQ(erros, QStringList{u"(G-G140) ITENS: O código do item \"%1\" não existe no registro 0200!"_s.arg(item)});
        EXPECT_EQ(g.Conteudo().filter(u"|G140|007|"_s + item + u'|').size(), 1);
    }
}

// G110 and G125 have no line at vlVersao101 but are still passed through to reach the document and
// its item. G126 is held too and stays out by its gate. The total of 4 is G001, G130, G140 and
// G990.
TEST_F(BlocoG, BeforeLayout003OnlyTheChildrenHaveLines)
{
    Layout(vlVersao101);
    Arvore();
    const QStringList lines = Write();
    EXPECT_TRUE(lines.filter(u"|G110|"_s).isEmpty());
    EXPECT_TRUE(lines.filter(u"|G125|"_s).isEmpty());
    EXPECT_EQ(g.RegistroG110Count + g.RegistroG125Count + g.RegistroG126Count, 0);
    EXPECT_EQ(lines, (QStringList{u"|G001|0|"_s, u"|G130|0||||10|||"_s, u"|G140|007|ITEM1|"_s, u"|G990|4|"_s}));
}

TEST_F(BlocoG, CreatorsWithoutTheirParent)
{
    EXPECT_EQ(Raised([&] { g.RegistroG125New(); }),
              u"O registro G125 deve ser filho do registro G110, e não existe nenhum G110 pai!"_s);
    // With no G110 at all, the plain Last call fails before the parent check, so the error is the
    // list's own.
    EXPECT_EQ(Raised([&] { g.RegistroG126New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { g.RegistroG140New(); }), u"index"_s);
    g.RegistroG110New();
    g.RegistroG125New();
    g.RegistroG110New(); // an earlier G110 has a movement, the last has none
    EXPECT_EQ(Raised([&] { g.RegistroG126New(); }),
              u"O registro G126 deve ser filho do registro G125, e não existe nenhum G125 pai!"_s);
    EXPECT_EQ(Raised([&] { g.RegistroG130New(); }),
              u"O registro G130 deve ser filho do registro G125, e não existe nenhum G125 pai!"_s);
    // The last G110 has no movement, so G140 fails on the index, where G126 and G130 just above
    // get the named message.
    EXPECT_EQ(Raised([&] { g.RegistroG140New(); }), u"index"_s);
    // This gives the second G110 a movement, so for G140 only the document is now missing and the
    // named message appears.
    g.RegistroG125New();
    EXPECT_EQ(Raised([&] { g.RegistroG140New(); }),
              u"O registro G140 deve ser filho do registro G130, e não existe nenhum G130 pai!"_s);
}
