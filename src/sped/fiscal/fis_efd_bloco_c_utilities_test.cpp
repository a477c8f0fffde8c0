// Block C electricity, water and gas documents (C500 to C597) and the
// consolidated documents (C600 to C791): the C500 checks, its coded fields
// and layout "014", the C510 hooks and profile check, widths, the C600
// profile checks.
#include "sped/fiscal/fis_efd_bloco_c_groups_test_support.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace FisEFDTest;
using namespace Qt::StringLiterals;

namespace {

// Shared by the three tests: it holds the two messages that several cases expect and a helper that
// writes one C500 and returns its line split into fields.
struct BlocoCUtilities : BlocoCGroups {
    const QString modelo = u"Registro C500 : O código do modelo \"66\" não está na lista de valores válidos "
                           u"\"[06, 28, 29]\" !"_s;
    // Also expected when the model itself is unknown: neither half of the rule covers model "66",
    // so even the class "01" is reported.
    const QString classe =
        u"Registro C500 : Se o modelo for 06 (energia elétrica) ou 28 (gás canalizado), os valores válidos são "
        u"\"[01, 02, 03, 04, 05, 06, 07, 08]\". Se o modelo for 29 (água canalizada), o valor deve constar da "
        u"Tabela 4.4.2 do Ato COTEPE/ICMS nº 09, de 18 de abril de 2008. !"_s;

    // A C500 of model `mod` with a valid consumption class, written under `versao`; its fields.
    QStringList Conta(TFisCodVer versao, const QString &mod, const std::function<void(TRegistroC500 &)> &fill)
    {
        // The layout version is set before the record is built and written, since it decides how
        // many fields the line has.
        Period(2021, 1, 1, versao);
        ComDados();
        TRegistroC500 *r = c.RegistroC500New();
        r->COD_MOD = mod;
        r->COD_CONS = u"01"_s;
        // Runs after the defaults so that a case can override them, as the class "09" case does
        // with COD_CONS.
        fill(*r);
        Write();
        // value(0) gives an empty string when no C500 line exists, so the case then fails on its
        // expectations and not on an index out of range.
        return Fields(Lines(u"C500"_s).value(0));
    }
};

} // namespace

// Runs a table of C500 variants through Conta and compares the length of the line, one chosen
// field and the error list. The version constants are one behind the layouts: vlVersao112 writes
// layout 013 and vlVersao113 layout 014.
TEST_F(BlocoCUtilities, DocumentFieldsChecksAndLayout014)
{
    struct Case {
        const char *name;
        TFisCodVer versao;
        QString mod;
        std::function<void(TRegistroC500 &)> fill;
        int field; // 1-based, REG is 1
        QString text;
        int fields;
        // Empty by default, so a case that names no message also fails if one is reported.
        QStringList erros = {};
    };
    const auto nada = [](TRegistroC500 &) {};
    // Used by two cases that differ in the model: 66 writes "2" in field 29, while 06 leaves the
    // field empty although the member is set.
    const auto finalidade = [](TRegistroC500 &r) { r.FIN_DOCe = fedcSubstituicao; };
    // The model "6" case shows that the check reads the value as given and rejects it, while the
    // line carries the zero-filled "06".
    const Case cases[] = {
        {"model 66 under 014 writes FIN_DOCe", vlVersao113, u"66"_s, finalidade, 29, u"2"_s, 33, {modelo, classe}},
        {"model 06 under 014 leaves it empty", vlVersao113, u"06"_s, finalidade, 29, QString(), 33},
        {"under 013 the line ends with COD_GRUPO_TENSAO", vlVersao112, u"06"_s,
         [](TRegistroC500 &r) { r.COD_GRUPO_TENSAO = gtA3a; }, 27, u"04"_s, 27},
        {"gtNenhum", vlVersao113, u"06"_s, nada, 27, QString(), 33},
        {"tlNenhum", vlVersao113, u"06"_s, nada, 26, QString(), 33},
        {"tlTrifasico", vlVersao113, u"06"_s, [](TRegistroC500 &r) { r.TP_LIGACAO = tlTrifasico; }, 26, u"3"_s, 33},
        {"IND_DEST of a non-contributor", vlVersao113, u"06"_s,
         [](TRegistroC500 &r) { r.IND_DEST = iedaNaoContribuinte; }, 31, u"9"_s, 33},
        {"NUM_DOC 123 in nine digits", vlVersao113, u"28"_s, [](TRegistroC500 &r) { r.NUM_DOC = u"123"_s; }, 10,
         u"000000123"_s, 33},
        {"a NUM_DOC of nine digits as it is", vlVersao113, u"29"_s,
         [](TRegistroC500 &r) { r.NUM_DOC = u"123456789"_s; }, 10, u"123456789"_s, 33},
        {"COD_MOD 6 matches nothing, written 06", vlVersao113, u"6"_s, nada, 5, u"06"_s, 33,
         {u"Registro C500 : O código do modelo \"6\" não está na lista de valores válidos \"[06, 28, 29]\" !"_s,
          classe}},
        {"COD_SIT and zero PIS", vlVersao113, u"06"_s, [](TRegistroC500 &r) { r.COD_SIT = sdExtempRegular; }, 6,
         u"01"_s, 33},
        {"zero PIS empty", vlVersao113, u"06"_s, nada, 24, QString(), 33},
        {"class 09 of electricity", vlVersao113, u"06"_s, [](TRegistroC500 &r) { r.COD_CONS = u"09"_s; }, 9, u"09"_s,
         33, {classe}},
    };
    // The cases share one c, so the errors and the counter must start afresh each time; a leftover
    // C500 would make RegistroC500Count 2.
    for (const Case &k : cases) {
        const QStringList f = Conta(k.versao, k.mod, k.fill);
        EXPECT_EQ(f.size(), k.fields) << k.name;
        // The field names have to pass the same gates as the values, or the two would no longer
        // line up.
        EXPECT_EQ(c.FieldNames(u"C500"_s).size(), k.fields) << k.name;
        EXPECT_EQ(f.value(k.field - 1), k.text) << k.name;
        EXPECT_EQ(erros, k.erros) << k.name;
        EXPECT_EQ(c.RegistroC500Count, 1) << k.name;
    }
    // One digit more was cut to another bill's number; it is refused now.
    try {
        // Ten digits for nine positions: the exception leaves Conta, and ADD_FAILURE is reached
        // only if none is thrown.
        Conta(vlVersao113, u"29"_s, [](TRegistroC500 &r) { r.NUM_DOC = u"1234567890"_s; });
        ADD_FAILURE() << "written";
    } catch (const EFisTXTClassErro &e) {
        EXPECT_EQ(e.Message(), u"(C500) Campo NUM_DOC: o valor \"1234567890\" não cabe nas 9 posições do campo e o "
                               u"registro não foi escrito"_s);
    }
}

// Builds three C500, the middle one without items, and follows the C510 hooks, messages, order and
// counters through one write, then calls the creators on the emptied tree.
TEST_F(BlocoCUtilities, ItemsWithTheirHooksAndTheProfileCheck)
{
    Period(2021, 1, 1, vlVersao114, u"SP"_s, pfPerfilB);
    ComDados();
    for (int conta = 0; conta < 3; ++conta) {
        TRegistroC500 *r = c.RegistroC500New();
        r->COD_MOD = u"06"_s;
        r->COD_CONS = u"01"_s;
        if (conta == 1)
            continue; // a C500 without items
        // The new item goes under the latest C500, so no parent is passed. Two filled bills with
        // two items each, the second left at its defaults, make four C510.
        TRegistroC510 *item = c.RegistroC510New();
        item->NUM_ITEM = u"1"_s;
        item->COD_CLASS = u"101"_s;
        item->IND_REC = trTerceiro;
        c.RegistroC510New();
    }
    // The loop is over, so C590 and C595 go under the third C500, C591 under this C590 and C597
    // under this C595.
    c.RegistroC590New()->VL_RED_BC = Currency::FromDouble(2);
    c.RegistroC591New()->VL_FCP_OP = Currency::FromDouble(1);
    c.RegistroC595New()->COD_OBS = u"OBS1"_s;
    c.RegistroC597New()->COD_AJ = u"SP10090001"_s;
    int antes = 0;
    owner.eventos.OnBeforeWriteRegistroC510 = [&](QString &) { ++antes; };
    // The hook receives the finished line and may rewrite it: class "101" has already been filled
    // to "0101" when it is replaced by "0102".
    owner.eventos.OnWriteRegistroC510 = [](QString &linha) { linha.replace(u"|0101|"_s, u"|0102|"_s); };
    // Text set here becomes a line of its own after the C510 lines of one C500.
    owner.eventos.OnAfterWriteRegistroC510 = [](QString &t) { t = u"|DEPOIS C510"_s; };
    Write();
    const QString perfilB = u"O RegistroC510, não deve ser gerado em movimentações de entrada nem saída, no PerfilB , "
                            u"conforme ATO COTEPE 09/08"_s;
    // One message for each C500 that has items, hence two messages for four C510, which are still
    // written.
    EXPECT_EQ(erros, (QStringList{perfilB, perfilB}));
    EXPECT_EQ(antes, 3); // also for the C500 without items
    EXPECT_EQ(Lines(u"DEPOIS C510"_s).size(), 3);
    EXPECT_EQ(Fields(Lines(u"C510"_s).value(0)).mid(0, 4), (QStringList{u"C510"_s, u"001"_s, QString(), u"0102"_s}));
    // Index 16 is field 17, IND_REC, because the list counts from 0 and REG is field 1.
    EXPECT_EQ(Fields(Lines(u"C510"_s).value(0)).value(16), u"1"_s);
    EXPECT_EQ(Fields(Lines(u"C510"_s).value(0)).size(), 21);
    // From the last C500 on, the text of the after hook stands between the items and C590.
    EXPECT_EQ(Codes().mid(Codes().lastIndexOf(u"C500"_s)),
              (QStringList{u"C500"_s, u"C510"_s, u"C510"_s, u"DEPOIS C510"_s, u"C590"_s, u"C591"_s, u"C595"_s,
                           u"C597"_s, u"C990"_s}));
    // Only VL_RED_BC was set: empty CST and CFOP become zeros, untouched amounts "0,00", and
    // COD_OBS stays empty.
    EXPECT_EQ(Lines(u"C590"_s), QStringList{u"|C590|000|0000|0,00|0,00|0,00|0,00|0,00|0,00|2,00||"_s});
    EXPECT_EQ(c.RegistroC510Count, 4);
    EXPECT_EQ(c.RegistroC597Count, 1);
    // C001, three C500, four C510, one each of C590, C591, C595 and C597, and C990 itself make 13.
    // The lines added by the hook are not counted.
    EXPECT_EQ(c.RegistroC990()->QTD_LIN_C, 1 + 3 + 4 + 4 + 1);
    // Writing empties the lists while the counters keep their totals, and this is what leaves the
    // creators below without a parent.
    EXPECT_EQ(c.RegistroC001()->RegistroC500.Count(), 0);
    // The hooks are dropped because one of them holds a reference to the local variable antes.
    owner.eventos = TEventsBloco_C();
    // Without a parent: the missing level named.
    const std::pair<std::function<void()>, QString> semPai[] = {
        {[&] { c.RegistroC510New(); }, u"O registro C510 deve ser filho do registro C500, e não existe nenhum C500 pai!"_s},
        {[&] { c.RegistroC591New(); }, u"O registro C591 deve ser filho do registro C500, e não existe nenhum C500 pai!"_s},
        {[&] { c.RegistroC597New(); }, u"O registro C597 deve ser filho do registro C500, e não existe nenhum C500 pai!"_s},
        {[&] { c.RegistroC601New(); }, u"O registro C601 deve ser filho do registro C600, e não existe nenhum C600 pai!"_s},
        {[&] { c.RegistroC790New(); }, u"O registro C790 deve ser filho do registro C700, e não existe nenhum C700 pai!"_s},
        {[&] { c.registroC791New(); }, u"O registro C791 deve ser filho do registro C700, e não existe nenhum C700 pai!"_s},
    };
    // The message names the topmost missing level: C591 asks for a C500, although its direct
    // parent is a C590.
    for (const auto &[create, message] : semPai)
        EXPECT_EQ(Raised(create), message);
}

TEST_F(BlocoCUtilities, ConsolidatedDocuments)
{
    ComDados(); // profile A
    TRegistroC600 *c600 = c.RegistroC600New();
    c600->COD_MOD = u"6"_s;
    c600->COD_MUN = u"123"_s;
    c600->SER = u"1"_s;
    c600->SUB = u"2"_s;
    c600->COD_CONS = u"1"_s;
    c600->QTD_CONS = Currency::FromDouble(10);
    TRegistroC610 *item = c.RegistroC610New();
    item->QTD = 1.5;
    item->ALIQ_ICMS = Currency::FromDouble(18);
    TRegistroC690 *analitico = c.RegistroC690New();
    analitico->VL_RED_BC = Currency::FromDouble(2);
    analitico->COD_OBS = u"OB"_s;
    TRegistroC700 *c700 = c.RegistroC700New();
    c700->COD_MOD = u"6"_s;
    c700->NRO_ORD_INI = 15;
    c700->NRO_ORD_FIN = 123456789;
    c.RegistroC790New()->VL_RED_BC = Currency::FromDouble(2);
    TRegistroC791 *uf = c.registroC791New();
    uf->UF = u"RJ"_s;
    uf->VL_ICMS_ST = Currency::FromDouble(3);
    Write();
    const QString resto = u", não deve ser gerado em movimentações de entrada nem saída, no PerfilA , conforme ATO "
                          u"COTEPE 09/08"_s;
    // No C601 was created, so three records of the C600 family are reported; C700, C790 and C791
    // have no profile check.
    EXPECT_EQ(erros, (QStringList{u"O RegistroC600"_s + resto, u"O RegistroC610"_s + resto, u"O RegistroC690"_s + resto}));
    EXPECT_EQ(Fields(Lines(u"C600"_s).value(0)).mid(0, 8),
              (QStringList{u"C600"_s, u"06"_s, u"0000123"_s, u"0001"_s, u"002"_s, u"01"_s, u"10,00"_s, u"0,00"_s}));
    EXPECT_EQ(Fields(Lines(u"C600"_s).value(0)).size(), 22);
    EXPECT_EQ(Fields(Lines(u"C610"_s).value(0)).size(), 17);
    EXPECT_EQ(Fields(Lines(u"C610"_s).value(0)).value(3), u"1,50"_s);
    const QStringList c690 = Fields(Lines(u"C690"_s).value(0));
    EXPECT_EQ(c690.size(), 11);
    EXPECT_EQ(c690.value(7), u"2,00"_s); // VL_RED_BC before the ST amounts
    EXPECT_EQ(c690.value(10), u"OB"_s);
    EXPECT_EQ(Lines(u"C700"_s), QStringList{u"|C700|06|0000|000000015|123456789|||||"_s});
    EXPECT_EQ(Fields(Lines(u"C790"_s).value(0)).value(9), u"2,00"_s); // after them
    EXPECT_EQ(Lines(u"C791"_s), QStringList{u"|C791|RJ|0,00|3,00|"_s});
    EXPECT_EQ(Codes(), (QStringList{u"C001"_s, u"C600"_s, u"C610"_s, u"C690"_s, u"C700"_s, u"C790"_s, u"C791"_s,
                                    u"C990"_s}));
    // One each of C600, C610 and C690, and no C601.
    EXPECT_EQ(c.RegistroC600Count + c.RegistroC610Count + c.RegistroC690Count + c.RegistroC601Count, 3);
    EXPECT_EQ(c.RegistroC700Count + c.RegistroC790Count + c.RegistroC791Count, 3);
    const QStringList faults = CheckedFile(u"efd_bloco_c_utilities"_s);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}
