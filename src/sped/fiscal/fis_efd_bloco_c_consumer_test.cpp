// Block C consumer sales notes (C300 to C390): profile checks, the chained
// parent checks of the creators, widths, order and emptied lists.
#include "sped/fiscal/fis_efd_bloco_c_groups_test_support.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace FisEFDTest;
using namespace Qt::StringLiterals;

namespace {

struct BlocoCConsumer : BlocoCGroups {
    // Builds the full expected text from the two parts that vary, the record code and the profile
    // name, so the cases below list only those.
    QString Saida(const QString &code, const QString &perfil) const
    {
        return u"O Registro"_s + code + u", não deve ser gerado em movimentações de saída, no "_s + perfil +
               u", conforme ATO COTEPE 09/08"_s;
    }
};

} // namespace

// Fills block C under a given profile, writes it and compares the exact list of errors. Their
// order matters too: a parent's message comes before those of its children.
TEST_F(BlocoCConsumer, ProfileChecksOncePerList)
{
    struct Case {
        const char *name;
        TFisIndPerfil perfil;
        std::function<void(TBloco_C &)> fill;
        QStringList erros;
    };
    const Case cases[] = {
        {"profile A: C300 without C310, one C320 with one C321 (its C330 unchecked)", pfPerfilA,
         [](TBloco_C &c) {
             // Each creator hangs its record on the latest parent, so these four calls build a
             // single chain. C330 is listed with SemChecagem, which is why three messages are
             // expected and not four.
             c.RegistroC300New();
             c.RegistroC320New();
             c.RegistroC321New();
             c.RegistroC330New();
         },
         {Saida(u"C300"_s, u"PerfilA"_s), Saida(u"C320"_s, u"PerfilA"_s), Saida(u"C321"_s, u"PerfilA"_s)}},
        {"profile A: two C310 report once", pfPerfilA,
         [](TBloco_C &c) {
             // The check runs once before the list and not once per record, so the second C310
             // adds no message.
             c.RegistroC300New();
             c.RegistroC310New();
             c.RegistroC310New();
         },
         {Saida(u"C300"_s, u"PerfilA"_s), Saida(u"C310"_s, u"PerfilA"_s)}},
        {"profile B: C300 passes", pfPerfilB, [](TBloco_C &c) { c.RegistroC300New(); }, {}},
        {"profile B: C350 with C370 and C390 (C380 unchecked)", pfPerfilB,
         [](TBloco_C &c) {
             // C380 is listed with SemChecagem, so it adds nothing between the messages of C370
             // and C390.
             c.RegistroC350New();
             c.RegistroC370New();
             c.RegistroC380New();
             c.RegistroC390New();
         },
         {Saida(u"C350"_s, u"PerfilB"_s), Saida(u"C370"_s, u"PerfilB"_s), Saida(u"C390"_s, u"PerfilB"_s)}},
        {"profile A: C350 passes", pfPerfilA, [](TBloco_C &c) { c.RegistroC350New(); }, {}},
        {"profile C: neither", pfPerfilC,
         [](TBloco_C &c) {
             // The C300 group is checked against profile A and the C350 group against profile B,
             // so under profile C neither matches.
             c.RegistroC300New();
             c.RegistroC350New();
         },
         {}},
    };
    for (const Case &k : cases) {
        Period(2021, 1, 1, vlVersao114, u"SP"_s, k.perfil);
        ComDados();
        k.fill(c);
        // Counted before Write, because writing empties both lists.
        const int records = int(c.RegistroC001()->RegistroC300.Count() + c.RegistroC001()->RegistroC350.Count());
        Write();
        EXPECT_EQ(erros, k.erros) << k.name;
        EXPECT_EQ(c.RegistroC300Count + c.RegistroC350Count, records) << k.name; // written all the same
        const QStringList faults = CheckedFile(u"efd_bloco_c_consumer"_s);
        EXPECT_TRUE(faults.isEmpty()) << k.name << "\n" << faults.join(u'\n').toStdString();
    }
}

// Calls the creators with ancestors missing at each depth and compares the message raised, which
// must name the first missing link from the top.
TEST_F(BlocoCConsumer, CreatorsWithoutTheirParent)
{
    // The first four need a C300 and the last three a C350. C380 names C350 although its direct
    // parent is C370, since the search starts at the top of the chain.
    const std::pair<std::function<void()>, QString> semC300[] = {
        {[&] { c.RegistroC310New(); }, u"O registro C310 deve ser filho do registro C300, e não existe nenhum C300 pai!"_s},
        {[&] { c.RegistroC320New(); }, u"O registro C320 deve ser filho do registro C300, e não existe nenhum C300 pai!"_s},
        {[&] { c.RegistroC321New(); },
         u"O registro C321 deve ser filho de um registro C320 filho de um registro C300, e não existe nenhum C300 pai!"_s},
        {[&] { c.RegistroC330New(); },
         u"O registro C330 deve ser filho de um registro C321 filho de um registro C320 filho de um registro C300, e "
         u"não existe nenhum C300 pai!"_s},
        {[&] { c.RegistroC370New(); }, u"O registro C370 deve ser filho do registro C350, e não existe nenhum C350 pai!"_s},
        {[&] { c.RegistroC380New(); }, u"O registro C380 deve ser filho do registro C350, e não existe nenhum C350 pai!"_s},
        {[&] { c.RegistroC390New(); }, u"O registro C390 deve ser filho do registro C350, e não existe nenhum C350 pai!"_s},
    };
    for (const auto &[create, raised] : semC300)
        EXPECT_EQ(Raised(create), raised);

    // From here the tree grows one level at a time, and the same creators must now complain about
    // the next level down.
    c.RegistroC300New();
    EXPECT_EQ(Raised([&] { c.RegistroC321New(); }),
              u"O registro C321 deve ser filho do registro C320, e não existe nenhum C320 pai!"_s);
    EXPECT_EQ(Raised([&] { c.RegistroC330New(); }),
              u"O registro C330 deve ser filho do registro C321 filho de um registro C320, e não existe nenhum C320 "
              u"pai!"_s);
    // With C300 and C320 in place only the direct parent of C330 is missing, so the message
    // shrinks to its shortest form.
    c.RegistroC320New();
    EXPECT_EQ(Raised([&] { c.RegistroC330New(); }),
              u"O registro C330 deve ser filho do registro C321, e não existe nenhum C321 pai!"_s);
    // The platform's own class, not the SPED Fiscal one.
    EXPECT_THROW(c.RegistroC330New(), std::runtime_error);
    // EXPECT_THROW also accepts classes derived from the one it names, so it can't tell the two
    // apart. The more specific handler has to come first here, or the general one would catch
    // both.
    try {
        c.RegistroC330New();
    } catch (const EFisSPEDFiscalException &) {
        ADD_FAILURE() << "raised the SPED Fiscal class";
    } catch (const std::runtime_error &) {
    }
    // A C350 now exists but holds no C370, so C380 gets past the first step and fails at the
    // second.
    c.RegistroC350New();
    EXPECT_EQ(Raised([&] { c.RegistroC380New(); }),
              u"O registro C380 deve ser filho do registro C370, e não existe nenhum C370 pai!"_s);
}

// Writes one full branch of each group and checks the order of the lines, the padding, the number
// of columns, the counters and the emptied lists.
TEST_F(BlocoCConsumer, LinesInOrderAndListsEmptied)
{
    // Profile C lets both groups stand in one file without a profile error.
    Period(2021, 1, 1, vlVersao114, u"SP"_s, pfPerfilC);
    ComDados();
    TRegistroC300 *resumo = c.RegistroC300New();
    // Given as one digit to show the zero padding: the field is "z2", so the line below has 02.
    resumo->COD_MOD = u"2"_s;
    resumo->NUM_DOC_INI = u"10"_s;
    resumo->DT_DOC = EncodeDate(2021, 1, 4);
    resumo->VL_DOC = Currency::FromDouble(12.5);
    c.RegistroC310New()->NUM_DOC_CANC = u"11"_s;
    TRegistroC320 *analitico = c.RegistroC320New();
    // The "z3" field turns this into 000.
    analitico->CST_ICMS = u"0"_s;
    analitico->CFOP = u"5102"_s;
    analitico->ALIQ_ICMS = Currency::FromDouble(18);
    TRegistroC321 *item = c.RegistroC321New();
    item->COD_ITEM = u"A1"_s;
    item->QTD = 2;
    c.RegistroC330New()->VL_UNIT_CONV = Currency::FromDouble(1.5);
    TRegistroC350 *nota = c.RegistroC350New();
    nota->NUM_DOC = u"77"_s;
    TRegistroC370 *itemNota = c.RegistroC370New();
    itemNota->NUM_ITEM = u"7"_s;
    itemNota->VL_ITEM = Currency::FromDouble(3);
    TRegistroC380 *st = c.RegistroC380New();
    st->CST_ICMS = u"060"_s;
    st->CFOP = u"5405"_s;
    c.RegistroC390New()->CFOP = u"5102"_s;
    // A second note with no children. Its line must come after the C390 of the first, which shows
    // that a whole branch is written before the next record of the same list.
    c.RegistroC350New();
    Write();
    EXPECT_EQ(Codes(), (QStringList{u"C001"_s, u"C300"_s, u"C310"_s, u"C320"_s, u"C321"_s, u"C330"_s, u"C350"_s,
                                    u"C370"_s, u"C380"_s, u"C390"_s, u"C350"_s, u"C990"_s}));
    // Text left unset gives an empty column, while unset amounts give 0,00. The date is written as
    // day, month and year without separators.
    EXPECT_EQ(Lines(u"C300"_s), QStringList{u"|C300|02|||10||04012021|12,50|0,00|0,00||"_s});
    EXPECT_EQ(Lines(u"C320"_s), QStringList{u"|C320|000|5102|18,00|0,00|0,00|0,00|0,00||"_s});
    EXPECT_EQ(Lines(u"C321"_s), QStringList{u"|C321|A1|2,000||0,00|0,00|0,00|0,00|0,00|0,00|"_s});
    // The 13 fields of the shared ST list plus the record code.
    EXPECT_EQ(Fields(Lines(u"C330"_s).value(0)).size(), 14);
    EXPECT_EQ(Lines(u"C370"_s), QStringList{u"|C370|007||0,000||3,00|0,00|"_s});
    const QStringList c380 = Fields(Lines(u"C380"_s).value(0));
    // The 14 columns of C330 plus CST_ICMS and CFOP, which come last; mid(14) picks out those two.
    EXPECT_EQ(c380.size(), 16);
    EXPECT_EQ(c380.mid(14), (QStringList{u"060"_s, u"5405"_s}));
    // Eight fields plus the record code.
    EXPECT_EQ(Fields(Lines(u"C390"_s).value(0)).size(), 9);
    // Counts each line of the block, with C001 and C990 themselves included: the 12 codes listed
    // above.
    EXPECT_EQ(c.RegistroC990()->QTD_LIN_C, 12);
    // Writing empties the lists but leaves the counters, so the totals below can still be read:
    // two C350, although their list is now empty.
    EXPECT_EQ(c.RegistroC001()->RegistroC300.Count(), 0);
    EXPECT_EQ(c.RegistroC001()->RegistroC350.Count(), 0);
    EXPECT_EQ(c.RegistroC300Count, 1);
    EXPECT_EQ(c.RegistroC350Count, 2);
    EXPECT_EQ(c.RegistroC370Count, 1);
    EXPECT_EQ(c.RegistroC330Count, 1);
    // As many names as the C330 line has columns.
    EXPECT_EQ(c.FieldNames(u"C330"_s).size(), 14);
    const QStringList faults = CheckedFile(u"efd_bloco_c_consumer"_s);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}
