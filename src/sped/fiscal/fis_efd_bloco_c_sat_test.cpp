// Block C CF-e SAT records (C800 to C890): the one C815 of each C810 and
// C880 of each C870, their Variant fields, cancellation as the empty form
// of the coupon's zero fields, and the 9900 rows of C815 and C880.
#include "sped/fiscal/fis_efd_bloco_c_groups_test_support.h"

#include "testing/qstring_printer.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace FisEFDTest;
using namespace Qt::StringLiterals;

namespace {

struct BlocoCSat : BlocoCGroups {};

} // namespace

TEST_F(BlocoCSat, EveryItemWritesItsSTRecord)
{
    ComDados();
    c.RegistroC800New()->COD_MOD = u"59"_s;
    TRegistroC810 *vazio = c.RegistroC810New();
    vazio->QTD = 1.25;
    TRegistroC815 &st = c.RegistroC810New()->RegistroC815;
    st.QUANT_CONV = 2;
    st.VL_UNIT_ICMS_OP_CONV = 1.5;
    st.VL_UNIT_FCP_ST_CONV_COMPL = 0;
    c.RegistroC850New()->CFOP = u"5405"_s;
    Write();
    const QStringList c815 = Lines(u"C815"_s);
    ASSERT_EQ(c815.size(), 2);
    EXPECT_EQ(c815[0], u"|C815||0,00||0,00||||||||||"_s); // nothing set: nine empty Variants
    EXPECT_EQ(c815[1], u"|C815||2,00||0,00||1,50|||||||0,00|"_s);
    EXPECT_EQ(Lines(u"C810"_s).value(0), u"|C810|||1,25||0,00|||"_s);
    EXPECT_EQ(Codes(), (QStringList{u"C001"_s, u"C800"_s, u"C810"_s, u"C815"_s, u"C810"_s, u"C815"_s, u"C850"_s,
                                    u"C990"_s}));
    EXPECT_EQ(c.RegistroC810Count, 2);
    EXPECT_EQ(c.RegistroC850Count, 1);
    EXPECT_EQ(c.RegistroC990()->QTD_LIN_C, 8); // the C815 lines counted
    EXPECT_EQ(c.FieldNames(u"C815"_s).size(), 14);

    // The file's tally counts the C815 lines with the C810 counter.
    const QStringList faults = CheckedFile(u"efd_bloco_c_sat"_s);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    QFile file(TestFile(u"efd_bloco_c_sat"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("|9900|C815|2|\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("|9900|C810|2|\r\n"));
}

TEST_F(BlocoCSat, CancelledCouponLeavesItsZeroFieldsEmpty)
{
    const std::tuple<TFisCodSit, QString> cases[] = {
        {sdRegular, u"|C800|59|00|000123|30121899|0,00|0,00|0,00||000000000||0,00|0,00|0,00|0,00|0,00|0,00|"_s},
        {sdCancelado, u"|C800|59|02|000123||||||000000000||||||||"_s},
        {sdDoctoNumInutilizada, u"|C800|59|05|000123||||||000000000||||||||"_s},
        {sdExtempRegular, u"|C800|59|01|000123|30121899|0,00|0,00|0,00||000000000||0,00|0,00|0,00|0,00|0,00|0,00|"_s},
    };
    for (const auto &[sit, line] : cases) {
        Period(2021, 1, 1);
        ComDados();
        TRegistroC800 *cupom = c.RegistroC800New();
        cupom->COD_MOD = u"59"_s;
        cupom->COD_SIT = sit;
        cupom->NUM_CFE = u"123"_s;
        Write();
        EXPECT_EQ(Lines(u"C800"_s), QStringList{line}) << sit;
    }
    // A cancelled coupon keeps a date and amounts that are set (a cancelled C100 loses its dates).
    Period(2021, 1, 1);
    ComDados();
    TRegistroC800 *cupom = c.RegistroC800New();
    cupom->COD_SIT = sdCancelado;
    cupom->DT_DOC = EncodeDate(2021, 1, 9);
    cupom->VL_CFE = Currency::FromDouble(4.5);
    cupom->VL_ICMS = Currency::FromDouble(0.81);
    Write();
    const QStringList f = Fields(Lines(u"C800"_s).value(0));
    EXPECT_EQ(f.value(4), u"09012021"_s);
    EXPECT_EQ(f.value(5), u"4,50"_s);
    EXPECT_EQ(f.value(6), QString());
    EXPECT_EQ(f.value(14), u"0,81"_s);
}

TEST_F(BlocoCSat, AVariantHoldingTextThatIsNoNumberStopsTheWriter)
{
    ComDados();
    c.RegistroC800New();
    c.RegistroC810New()->RegistroC815.VL_UNIT_ICMS_ST_CONV_REST = u"1,5 UN"_s;
    try {
        c.WriteRegistroC001();
        ADD_FAILURE() << "no exception";
    } catch (const EFisTXTClassErro &e) {
        // It named neither record nor field.
        EXPECT_EQ(e.Message(), u"(C815) Campo VL_UNIT_ICMS_ST_CONV_REST: o valor \"1,5 UN\" não é um número e o "
                               u"registro não foi escrito"_s);
    }
    // The document leaves nothing of itself (so that it may be mended and
    // written again); the opener written before it stays.
    EXPECT_EQ(Codes(), QStringList{u"C001"_s});
    EXPECT_EQ(c.RegistroC800Count, 0);
    EXPECT_EQ(c.RegistroC810Count, 0);
    EXPECT_EQ(c.QtdLin(), 1);
}

TEST_F(BlocoCSat, DailySummaryPerEquipment)
{
    ComDados();
    TRegistroC860 *resumo = c.RegistroC860New();
    resumo->COD_MOD = u"59"_s;
    resumo->NR_SAT = u"900001234"_s;
    resumo->DT_DOC = EncodeDate(2021, 1, 2);
    resumo->DOC_INI = u"1"_s;
    resumo->DOC_FIN = u"90"_s;
    for (const char16_t *item : {u"A1", u"A2"}) {
        TRegistroC870 *r = c.RegistroC001()->RegistroC860.Last()->RegistroC870.New();
        r->COD_ITEM = QString::fromUtf16(item);
        r->QTD = 3;
    }
    c.RegistroC001()->RegistroC860.Last()->RegistroC870.Last()->RegistroC880.VL_UNIT_ICMS_NA_OPERACAO_CONV = 0.5;
    c.RegistroC890New()->ALIQ_ICMS = Currency::FromDouble(18);
    Write();
    EXPECT_EQ(Lines(u"C860"_s), QStringList{u"|C860|59|900001234|02012021|1|90|"_s});
    EXPECT_EQ(Lines(u"C870"_s).value(0), u"|C870|A1|3,00||||"_s);
    EXPECT_EQ(Lines(u"C880"_s).value(1), u"|C880||0,00||0,00|0,50|||||||||"_s);
    EXPECT_EQ(Lines(u"C890"_s), QStringList{u"|C890|000|0000|18,00|0,00|0,00|0,00||"_s});
    EXPECT_EQ(Codes(), (QStringList{u"C001"_s, u"C860"_s, u"C870"_s, u"C880"_s, u"C870"_s, u"C880"_s, u"C890"_s,
                                    u"C990"_s}));
    EXPECT_EQ(c.RegistroC870Count, 2);
    EXPECT_EQ(c.RegistroC001()->RegistroC860.Count(), 0);
    // The written C860 is gone.
    EXPECT_EQ(Raised([&] { c.RegistroC890New(); }),
              u"O registro C890 deve ser filho do registro C860, e não existe nenhum C860 pai!"_s);
    EXPECT_EQ(Raised([&] { c.RegistroC810New(); }),
              u"O registro C810 deve ser filho do registro C800, e não existe nenhum C800 pai!"_s);
    const QStringList faults = CheckedFile(u"efd_bloco_c_sat"_s);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}
