// Block H of the EFD ICMS/IPI file: the inventory tree and its gates.
#include "sped/fiscal/fis_efd_bloco_h_class.h"

#include "testing/qstring_printer.h"
#include "sped/fiscal/fis_efd_test_support.h"

#include <gtest/gtest.h>

using namespace FisEFDBloco_H_Class;
using namespace FisEFDTest;
using namespace Qt::StringLiterals;

namespace {

// Expands the same counter list that declares the members, so a record type added to the block
// enters the tally too.
TTally Contadores(const TBloco_H &bloco) { return {FIS_EFD_BLOCO_H_COUNTERS(FIS_EFD_TEST_COUNTER)}; }

struct BlocoH : ::testing::Test {
    // Declared before h, which keeps a raw pointer to it: members are destroyed in reverse order,
    // so b0 outlives h.
    TBloco_0 b0;
    TBloco_H h;

    // With this period and layout the gates of MOT_INV, VL_ITEM_IR, H020 and H030 are all open.
    void SetUp() override { Period(EncodeDate(2015, 1, 1), EncodeDate(2015, 1, 31), vlVersao104); }
    void Period(TDateTime inicio, TDateTime fim, TFisCodVer versao)
    {
        // Clears block 0 only. A test that wants a fresh inventory calls h.LimpaRegistros() itself
        // before filling it again.
        b0.LimpaRegistros();
        SetUpBlock(b0, inicio);
        SetUpBlock(h, inicio);
        // ComMotivo reads the end of block H's own period, so it has to be set on h as well as on
        // b0.
        h.SetDT_FIN(fim);
        b0.SetDT_FIN(fim);
        FillEntity(b0);
        b0.Registro0000New()->COD_VER = versao;
        h.SetBloco_0(&b0);
    }
    // One inventory with one item and its ICMS data.
    void Inventario()
    {
        // Without this the opener stays at imSemDados and none of the records below would be
        // written.
        h.RegistroH001New()->IND_MOV = imComDados;
        TRegistroH005 *inv = h.RegistroH005New();
        inv->DT_INV = EncodeDate(2014, 12, 31);
        inv->VL_INV = Currency::FromDouble(150);
        TRegistroH010 *item = h.RegistroH010New();
        item->COD_ITEM = u"ABC"_s;
        item->UNID = u"UN"_s;
        // 10 units at 15 make the 150 used for the item, the inventory and the ICMS base.
        item->QTD = 10;
        item->VL_UNIT = 15;
        item->VL_ITEM = Currency::FromDouble(150);
        TRegistroH020 *icms = h.RegistroH020New();
        icms->CST_ICMS = u"000"_s;
        icms->BC_ICMS = Currency::FromDouble(150);
        icms->VL_ICMS = Currency::FromDouble(27);
    }
    QStringList Write()
    {
        h.WriteRegistroH001();
        h.WriteRegistroH990();
        return h.Conteudo();
    }
    // Call it after Write(): the tally and the closer's total it compares are filled in by
    // writing.
    QStringList CheckedFile()
    {
        const TTally rows = TallyBlock(u"H"_s, h.RegistroH001()->IND_MOV == imComDados, Contadores(h));
        return CheckedBlockFile(b0, h, rows, h.RegistroH990()->QTD_LIN_H, u"efd_bloco_h"_s);
    }
};

} // namespace

TEST_F(BlocoH, WithoutDataIsItsFrame)
{
    for (TFisIndMov mov : {imSemDados, imComDados}) {
        h.LimpaRegistros();
        h.RegistroH001New()->IND_MOV = mov;
        // Shows that the flag, not the tree, decides: an H005 is held, yet neither written nor
        // counted. The other pass has the flag set and an empty tree, and gives the same two
        // lines.
        if (mov == imSemDados)
            h.RegistroH005New(); // held, but the opener has no data
        const QString opener = mov == imSemDados ? u"|H001|1|"_s : u"|H001|0|"_s;
        EXPECT_EQ(Write(), (QStringList{opener, u"|H990|2|"_s}));
        EXPECT_EQ(h.RegistroH005Count, 0);
        const QStringList faults = CheckedFile();
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        Period(EncodeDate(2015, 1, 1), EncodeDate(2015, 1, 31), vlVersao104);
    }
}

TEST_F(BlocoH, AnInventoryByLayoutVersion)
{
    Inventario();
    // MOT_INV was not set and comes out as "01", its first code. After IND_PROP 0 the three empty
    // fields are COD_PART, TXT_COMPL and COD_CTA, and the last is VL_ITEM_IR.
    EXPECT_EQ(Write(), (QStringList{u"|H001|0|"_s, u"|H005|31122014|150,00|01|"_s,
                                    u"|H010|ABC|UN|10,000|15,000000|150,00|0||||0,00|"_s, u"|H020|000|150,00|27,00|"_s,
                                    u"|H990|5|"_s}));
    EXPECT_EQ(h.RegistroH005Count, 1);
    EXPECT_EQ(h.RegistroH010Count, 1);
    EXPECT_EQ(h.RegistroH020Count, 1);
    EXPECT_EQ(h.RegistroH030Count, 0);
    QStringList faults = CheckedFile();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    h.LimpaRegistros();
    // One layout earlier, same dates: MOT_INV and H020 disappear and the total falls from 5 to 4,
    // while VL_ITEM_IR stays because its gate looks at the date alone.
    Period(EncodeDate(2015, 1, 1), EncodeDate(2015, 1, 31), vlVersao103);
    Inventario();
    EXPECT_EQ(Write(), (QStringList{u"|H001|0|"_s, u"|H005|31122014|150,00|"_s,
                                    u"|H010|ABC|UN|10,000|15,000000|150,00|0||||0,00|"_s, u"|H990|4|"_s}));
    // The H020 is still in the tree; the counter follows what was written.
    EXPECT_EQ(h.RegistroH020Count, 0);
    faults = CheckedFile();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(BlocoH, DateGatesOnEitherSide)
{
    struct Case {
        TDateTime inicio, fim;
        // Both field counts include REG, so an H005 with its three fields counts 4.
        int camposH005, camposH010;
        bool icms;
    };
    // The second case starts in June and ends on 2012-07-01: MOT_INV, gated by the end, is
    // present, while H020, gated by the start, is not. The last two cases lie on either side of
    // 2015-01-01, where VL_ITEM_IR raises H010 from 10 to 11.
    const Case cases[] = {
        {EncodeDate(2012, 6, 1), EncodeDate(2012, 6, 30), 3, 10, false},
        {EncodeDate(2012, 6, 1), EncodeDate(2012, 7, 1), 4, 10, false},
        {EncodeDate(2012, 7, 1), EncodeDate(2012, 7, 31), 4, 10, true},
        {EncodeDate(2014, 12, 31), EncodeDate(2014, 12, 31), 4, 10, true},
        {EncodeDate(2015, 1, 1), EncodeDate(2015, 1, 31), 4, 11, true},
    };
    for (const Case &k : cases) {
        h.LimpaRegistros();
        // A layout that satisfies the version gates, so the dates alone decide the outcome.
        Period(k.inicio, k.fim, vlVersao114);
        Inventario();
        Write();
        // A line of n fields has n + 1 bars: |H005|31122014|150,00| has 4, hence 3 fields. If no
        // line matches, value(0) is an empty string and the result is -1, which fails the
        // comparison.
        EXPECT_EQ(h.Conteudo().filter(u"|H005|"_s).value(0).count(u'|') - 1, k.camposH005);
        EXPECT_EQ(h.Conteudo().filter(u"|H010|"_s).value(0).count(u'|') - 1, k.camposH010);
        EXPECT_EQ(h.FieldNames(u"H005"_s).size(), k.camposH005);
        EXPECT_EQ(h.FieldNames(u"H010"_s).size(), k.camposH010);
        EXPECT_EQ(h.RegistroH020Count, k.icms ? 1 : 0);
    }
}

TEST_F(BlocoH, CreatorsWithoutTheirParent)
{
    EXPECT_EQ(Raised([&] { h.RegistroH010New(); }),
              u"O registro H010 deve ser filho do registro H005, e não existe nenhum H005 pai!"_s);
    // Raised by Last() on the empty H005 list, before the check that would name the missing H010.
    EXPECT_THROW(h.RegistroH020New(), std::out_of_range); // no H005 at all
    h.RegistroH005New();
    h.RegistroH010New()->COD_ITEM = u"ABC"_s;
    // The first H005 has an item, but creators look only under the last one, so H020 and H030 now
    // have no parent.
    h.RegistroH005New(); // the last H005 has no item
    EXPECT_EQ(Raised([&] { h.RegistroH020New(); }),
              u"O registro H020 deve ser filho do registro H010, e não existe nenhum H010 pai!"_s);
    EXPECT_EQ(Raised([&] { h.RegistroH030New(); }),
              u"O registro H030 deve ser filho do registro H010, e não existe nenhum H010 pai!"_s);
    // The first inventory keeps its item after the second was added.
    const TRegistroH010List &itens = h.RegistroH001()->RegistroH005.Items(0)->RegistroH010;
    EXPECT_TRUE(itens.LocalizaRegistro(u"ABC"_s));
    EXPECT_FALSE(itens.LocalizaRegistro(u"abc"_s));
}
