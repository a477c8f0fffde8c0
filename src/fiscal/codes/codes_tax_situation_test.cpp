/*
 * Checks the tax situation conversions against literal codes, so an accidental edit to a table
 * shows up as a failure. Pairs that use one text in both directions are sampled through a shared
 * helper. The ICMS values whose written and read texts differ, the fallbacks for unknown codes and
 * the group suffixes have tests of their own. Before many calls the found flag is set to the
 * opposite of the expected result, so that a call that left it untouched would fail.
 */
#include "fiscal/codes/codes_tax_situation.h"

#include "fiscal/codes/code_tables_test.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace pcnConversao;
using namespace pcnConversao::testing;

// Mirrors the usage example in the header's opening comment; change the two together.
TEST(CodesTaxSituation, HeaderExample)
{
    EXPECT_EQ(CSTICMSToStr(cstPart10), QStringLiteral("10"));
    bool ok = false;
    EXPECT_EQ(StrToCSTICMS(ok, QStringLiteral("10part")), cstPart10);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CSOSNToStrTagPos(csosn300), QStringLiteral("102"));
}

TEST(CodesTaxSituation, Samples)
{
    // Each row gives one text for both directions, so values such as cstPart10, which writes "10"
    // but reads from "10part", cannot be listed here.
    const Sample samples[] = {
        PCN_SAMPLE(OrigToStr, StrToOrig, oeNacional, "0"),
        PCN_SAMPLE(OrigToStr, StrToOrig, oeNacionalProcessosBasicos, "4"),
        PCN_SAMPLE(OrigToStr, StrToOrig, oeNacionalConteudoImportacaoSuperior70, "8"),
        PCN_SAMPLE(CSOSNIcmsToStr, StrToCSOSNIcms, csosn101, "101"),
        PCN_SAMPLE(CSOSNIcmsToStr, StrToCSOSNIcms, csosn203, "203"),
        PCN_SAMPLE(CSOSNIcmsToStr, StrToCSOSNIcms, csosn900, "900"),
        PCN_SAMPLE(CSTICMSToStr, StrToCSTICMS, cst00, "00"),
        PCN_SAMPLE(CSTICMSToStr, StrToCSTICMS, cst45, "45"),
        PCN_SAMPLE(CSTICMSToStr, StrToCSTICMS, cst81, "81"),
        PCN_SAMPLE(CSTICMSToStr, StrToCSTICMS, cstICMSSN, "SN"),
        PCN_SAMPLE(CSTICMSToStr, StrToCSTICMS, cstVazio, ""),
        PCN_SAMPLE(modBCToStr, StrTomodBC, dbiMargemValorAgregado, "0"),
        PCN_SAMPLE(modBCToStr, StrTomodBC, dbiValorOperacao, "3"),
        PCN_SAMPLE(modBCToStr, StrTomodBC, dbiNenhum, ""),
        PCN_SAMPLE(modBCSTToStr, StrTomodBCST, dbisPrecoTabelado, "0"),
        PCN_SAMPLE(modBCSTToStr, StrTomodBCST, dbisMargemValorAgregado, "4"),
        PCN_SAMPLE(modBCSTToStr, StrTomodBCST, dbisValordaOperacao, "6"),
        PCN_SAMPLE(motDesICMSToStr, StrTomotDesICMS, mdiTaxi, "1"),
        PCN_SAMPLE(motDesICMSToStr, StrTomotDesICMS, mdiDeficienteCondutor, "10"),
        PCN_SAMPLE(motDesICMSToStr, StrTomotDesICMS, mdiOlimpiadaRio2016, "16"),
        PCN_SAMPLE(motDesICMSToStr, StrTomotDesICMS, mdiSolicitadoFisco, "90"),
        PCN_SAMPLE(CSTIPIToStr, StrToCSTIPI, ipi00, "00"),
        PCN_SAMPLE(CSTIPIToStr, StrToCSTIPI, ipi99, "99"),
        PCN_SAMPLE(CSTIPIToStr, StrToCSTIPI, ipi01, "01"),
        PCN_SAMPLE(CSTIPIToStr, StrToCSTIPI, ipi55, "55"),
        PCN_SAMPLE(CSTPISToStr, StrToCSTPIS, pis01, "01"),
        PCN_SAMPLE(CSTPISToStr, StrToCSTPIS, pis49, "49"),
        PCN_SAMPLE(CSTPISToStr, StrToCSTPIS, pis67, "67"),
        PCN_SAMPLE(CSTPISToStr, StrToCSTPIS, pis99, "99"),
        PCN_SAMPLE(CSTCOFINSToStr, StrToCSTCOFINS, cof09, "09"),
        PCN_SAMPLE(CSTCOFINSToStr, StrToCSTCOFINS, cof60, "60"),
        PCN_SAMPLE(CSTCOFINSToStr, StrToCSTCOFINS, cof98, "98"),
        PCN_SAMPLE(indTotToStr, StrToindTot, itSomaTotalNFe, "1"),
        PCN_SAMPLE(indTotToStr, StrToindTot, itNaoSomaTotalNFe, "0"),
        PCN_SAMPLE(ISSQNcSitTribToStr, StrToISSQNcSitTrib, ISSQNcSitTribVazio, ""),
        PCN_SAMPLE(ISSQNcSitTribToStr, StrToISSQNcSitTrib, ISSQNcSitTribRETIDA, "R"),
        PCN_SAMPLE(ISSQNcSitTribToStr, StrToISSQNcSitTrib, ISSQNcSitTribISENTA, "I"),
        PCN_SAMPLE(RegTribISSQNToStr, StrToRegTribISSQN, RTISSNenhum, "0"),
        PCN_SAMPLE(RegTribISSQNToStr, StrToRegTribISSQN, RTISSMicroempresaMunicipal, "1"),
        PCN_SAMPLE(RegTribISSQNToStr, StrToRegTribISSQN, RTISSMEEPP, "6"),
        PCN_SAMPLE(indISSToStr, StrToindISS, iiExigivel, "1"),
        PCN_SAMPLE(indISSToStr, StrToindISS, iiExigSuspProcessoAdm, "7"),
        PCN_SAMPLE(indIncentivoToStr, StrToindIncentivo, iiSim, "1"),
        PCN_SAMPLE(indIncentivoToStr, StrToindIncentivo, iiNao, "2"),
    };
    CheckSamples(samples);
}

// Shows that writing and then reading these values loses information: cstPart90 writes "90", and
// "90" reads back as cst90. Only the pseudo-code "90part" restores the original value.
TEST(CodesTaxSituation, SharedIcmsCodesReadFromPseudoCodes)
{
    struct Case {
        TpcnCSTIcms value;
        // sharedReadsAs repeats the written text in each row; `shared` is the plain value expected
        // when that text is read.
        const char *written, *read, *sharedReadsAs;
        TpcnCSTIcms shared;
    };
    const Case cases[] = {
        {cstPart10, "10", "10part", "10", cst10}, {cstPart90, "90", "90part", "90", cst90},
        {cstICMSOutraUF, "90", "91", "90", cst90}, {cstRep41, "41", "41rep", "41", cst41},
        {cstRep60, "60", "60rep", "60", cst60},
    };
    for (const Case &c : cases) {
        // Adds the pseudo-code to failure messages, since the assertions below run once for each
        // row.
        SCOPED_TRACE(c.read);
        EXPECT_EQ(CSTICMSToStr(c.value), QString::fromLatin1(c.written));
        bool ok = false;
        EXPECT_EQ(StrToCSTICMS(ok, QString::fromLatin1(c.read)), c.value);
        EXPECT_TRUE(ok);
        // Proves that case is ignored, as "10PART" must still match "10part". For "91" the
        // upper-case text is unchanged.
        EXPECT_EQ(StrToCSTICMS(ok, QString::fromLatin1(c.read).toUpper()), c.value);
        EXPECT_EQ(StrToCSTICMS(ok, QString::fromLatin1(c.sharedReadsAs)), c.shared);
    }
    bool ok = false;
    EXPECT_EQ(StrToCSTICMS(ok, QStringLiteral("sn")), cstICMSSN);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCSTICMS(ok, QStringLiteral("10PART")), cstPart10);
    EXPECT_TRUE(ok);
    // A null QString matches the empty read text of the cstVazio row, so this is a hit and not a
    // fallback.
    EXPECT_EQ(StrToCSTICMS(ok, QString()), cstVazio);
    EXPECT_TRUE(ok);
    // Set to true first, so the EXPECT_FALSE below passes only if the failed lookup clears the
    // flag.
    ok = true;
    EXPECT_EQ(StrToCSTICMS(ok, QStringLiteral("99")), cstVazio);
    EXPECT_FALSE(ok);
}

TEST(CodesTaxSituation, CsosnVazioWritesZeroReadsEmpty)
{
    EXPECT_EQ(CSOSNIcmsToStr(csosnVazio), QStringLiteral("0"));
    bool ok = true;
    // The value looks like a successful round trip, but it comes from the fallback row; the false
    // flag is the real result being checked.
    EXPECT_EQ(StrToCSOSNIcms(ok, QStringLiteral("0")), csosnVazio);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToCSOSNIcms(ok, QString()), csosnVazio);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCSOSNIcms(ok, QStringLiteral("102")), csosn102);
    EXPECT_TRUE(ok);
}

// Here the fallback follows table order, not enumeration order: itNaoSomaTotalNFe has ordinal 1,
// RTISSNenhum 6 and cstVazio 17. Reordering those rows would break these expectations.
TEST(CodesTaxSituation, FallbacksThatAreNotOrdinalZero)
{
    bool ok = true;
    EXPECT_EQ(StrToindTot(ok, QStringLiteral("2")), itNaoSomaTotalNFe);
    EXPECT_FALSE(ok);
    ok = true;
    // This table has no empty code, so empty text is unknown here, unlike in the ICMS CST table.
    EXPECT_EQ(StrToRegTribISSQN(ok, QString()), RTISSNenhum);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(StrToCSTICMS(ok, QStringLiteral("x")), cstVazio);
    EXPECT_FALSE(ok);
    ok = true;
    // "13" falls in the gap between "12" and "16". This fallback, mdiTaxi, does have ordinal zero.
    EXPECT_EQ(StrTomotDesICMS(ok, QStringLiteral("13")), mdiTaxi);
    EXPECT_FALSE(ok);
    ok = false;
    // A match rather than a fallback: lower-case "s" finds the "S" row, so the flag must turn
    // true.
    EXPECT_EQ(StrToISSQNcSitTrib(ok, QStringLiteral("s")), ISSQNcSitTribSUBSTITUTA);
    EXPECT_TRUE(ok);
}

TEST(CodesTaxSituation, IcmsGroupNames)
{
    struct Case {
        TpcnCSTIcms cst;
        const char *suffix;
    };
    // Lists all 21 CST values, including those with no group suffix. Nothing checks the count, so
    // a new enumerator must be added here by hand.
    const Case cst[] = {
        {cst00, "02"}, {cst10, "03"}, {cst20, "04"}, {cst30, "05"}, {cst40, "06"},
        {cst41, "06"}, {cst45, ""}, {cst50, "06"}, {cst51, "07"}, {cst60, "08"},
        {cst70, "09"}, {cst80, "10"}, {cst81, "11"}, {cst90, "12"}, {cstPart10, "10a"},
        {cstPart90, "10a"}, {cstRep41, "10b"}, {cstRep60, "10b"}, {cstVazio, ""},
        {cstICMSOutraUF, ""}, {cstICMSSN, ""},
    };
    // The streamed value prints as its ordinal, so a failure for cstPart10 shows 14, not "10".
    for (const Case &c : cst)
        EXPECT_EQ(CSTICMSToStrTagPos(c.cst), QString::fromLatin1(c.suffix)) << c.cst;

    struct SnCase {
        TpcnCSOSNIcms csosn;
        const char *tag, *id;
    };
    // Covers all 11 CSOSN values. Tag and ID are checked side by side because values that share a
    // group must agree in both, as csosn102, csosn103, csosn300 and csosn400 do with "102" and
    // "10d".
    const SnCase sn[] = {
        {csosn101, "101", "10c"}, {csosn102, "102", "10d"}, {csosn103, "102", "10d"},
        {csosn300, "102", "10d"}, {csosn400, "102", "10d"}, {csosn201, "201", "10e"},
        {csosn202, "202", "10f"}, {csosn203, "202", "10f"}, {csosn500, "500", "10g"},
        {csosn900, "900", "10h"}, {csosnVazio, "", ""},
    };
    for (const SnCase &c : sn) {
        EXPECT_EQ(CSOSNToStrTagPos(c.csosn), QString::fromLatin1(c.tag)) << c.csosn;
        EXPECT_EQ(CSOSNToStrID(c.csosn), QString::fromLatin1(c.id)) << c.csosn;
    }
}
