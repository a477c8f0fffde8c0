/*
 * Tests the two table lookups and the direct index on a small made-up table, then holds the real
 * code tables to the same rules. The list macros of each table group are expanded with different
 * worker macros, so one list serves both the table check and the gathering of function names. A
 * hand-written table states what each code-to-value function gives for an unknown code, and the
 * last test compares its names with those of the lists. A pair added to a list therefore fails
 * that test until its fallback is written down as well.
 */
#include "fiscal/codes/conversion.h"

#include "fiscal/codes/code_tables_test.h"
#include "fiscal/codes/codes_document_tables.h"
#include "fiscal/codes/codes_event_tables.h"
#include "fiscal/codes/codes_nfe_layout_tables.h"
#include "fiscal/codes/codes_payment_transport_tables.h"
#include "fiscal/codes/codes_product_detail_tables.h"
#include "fiscal/codes/codes_tax_situation_tables.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace pcnConversao;
using namespace pcnConversao::testing;

namespace {

// The fixed underlying type makes the cast of 9 to this enumeration well defined, which the direct
// index test relies on. Apple has ordinal 0 while the table below opens with Pear, which keeps
// "first row" and "ordinal zero" apart.
enum Fruit : int { fApple, fPear, fPlum, fFig };

// Pear comes first, Plum has two codes, "b" stands twice, Fig has none.
constexpr CodeEntry<Fruit> kFruit[] = {
    {fPear, u"p"}, {fApple, u"a"}, {fPlum, u"b"}, {fPlum, u"c"}, {fApple, u"B"},
};

} // namespace

// Repeats the example from the comment at the top of conversion.h; change the two together.
TEST(ConversionMechanism, HeaderExample)
{
    constexpr CodeEntry<TpcnTipoAmbiente> kTable[] = {{taProducao, u"1"}, {taHomologacao, u"2"}};
    EXPECT_EQ(EnumeradoToStr(taHomologacao, kTable), QStringLiteral("2"));
    bool ok = true;
    EXPECT_EQ(StrToEnumerado(ok, QStringLiteral("x"), kTable), taProducao);
    EXPECT_FALSE(ok);
}

// Neither walk stops at a hit; a later one replaces it. Plum meets "b" and then "c" and writes
// "c"; Apple meets "a" and then "B" and writes "B".
TEST(ConversionMechanism, LastMatchWinsBothWays)
{
    EXPECT_EQ(EnumeradoToStr(fPlum, kFruit), QStringLiteral("c"));
    EXPECT_EQ(EnumeradoToStr(fApple, kFruit), QStringLiteral("B"));
    bool ok = false;
    EXPECT_EQ(StrToEnumerado(ok, QStringLiteral("b"), kFruit), fApple); // "b" and "B" match
    EXPECT_TRUE(ok);
}

TEST(ConversionMechanism, NotFoundYieldsFirstRowNotOrdinalZero)
{
    bool ok = true;
    // Pear has ordinal 1, so a lookup that fell back to a zero value would give Apple and fail
    // here.
    EXPECT_EQ(StrToEnumerado(ok, QStringLiteral("x"), kFruit), fPear);
    EXPECT_FALSE(ok);
    // Set back to true, so that the false checked below can only come from the second call.
    ok = true;
    EXPECT_EQ(StrToEnumerado(ok, QString(), kFruit), fPear);
    EXPECT_FALSE(ok);
}

TEST(ConversionMechanism, CaseInsensitiveWithoutTrimming)
{
    bool ok = false;
    EXPECT_EQ(StrToEnumerado(ok, QStringLiteral("P"), kFruit), fPear);
    // Pear is also the fallback, so only ok tells a real match from a miss.
    EXPECT_TRUE(ok);
    // A blank on either side or a doubled letter is a different text, because the whole code is
    // compared.
    for (const char *s : {" p", "p ", "pp"}) {
        ok = true;
        EXPECT_EQ(StrToEnumerado(ok, QString::fromLatin1(s), kFruit), fPear) << s;
        EXPECT_FALSE(ok) << s;
    }
}

TEST(ConversionMechanism, ValueMissingFromTableWritesEmpty)
{
    // No row holds Fig, so the walk ends with the empty view it started from.
    EXPECT_TRUE(EnumeradoToStr(fFig, kFruit).isEmpty());
}

TEST(ConversionMechanism, OtherColumn)
{
    constexpr CodeTextEntry<Fruit> kNamed[] = {{fApple, u"a", u"Maçã"}, {fPear, u"p", u"Pera"}};
    EXPECT_EQ(EnumeradoToStr(fApple, kNamed, &CodeTextEntry<Fruit>::text), QStringLiteral("Maçã"));
    bool ok = false;
    // Pear is the second row here, so the value cannot come from the fallback.
    EXPECT_EQ(StrToEnumerado(ok, QStringLiteral("PERA"), kNamed, &CodeTextEntry<Fruit>::text), fPear);
    EXPECT_TRUE(ok);
}

TEST(ConversionMechanism, DirectIndex)
{
    constexpr std::array<QStringView, 4> kCodes = {u"10", u"20", u"30", u"40"};
    // Plum has ordinal 2 and picks the third code. The 9 below is not less than the list's size of
    // 4, so nothing is indexed and the text is empty.
    EXPECT_EQ(EnumeradoToStr2(fPlum, kCodes), QStringLiteral("30"));
    EXPECT_TRUE(EnumeradoToStr2(static_cast<Fruit>(9), kCodes).isEmpty());
}

// Brings its own semicolon, since the lists are invoked in the test without one. The table's name
// is passed as text to label the check.
#define PCN_CHECK_TABLE(Enum, ToStr, StrTo, Table) CheckTable(#Table, ToStr, StrTo, tables::Table);
// For tables whose reading code differs from the written one. Indexing a constant table gives a
// reference to a const row, and both must be stripped before the row type can name its read
// column.
#define PCN_CHECK_READ_WRITE_TABLE(Enum, ToStr, StrTo, Table)                            \
    CheckTable(#Table, ToStr, StrTo, tables::Table, &std::remove_cvref_t<decltype(tables::Table[0])>::read);

// The event table of the NF-e is checked by a direct call because its pair is not taken from a
// list; the last test adds its name by hand for the same reason.
TEST(CodeTables, EveryPairFollowsItsTable)
{
    PCN_DOCUMENT_CODE_PAIRS(PCN_CHECK_TABLE)
    PCN_TAX_SITUATION_CODE_PAIRS(PCN_CHECK_TABLE)
    PCN_TAX_SITUATION_READ_WRITE_PAIRS(PCN_CHECK_READ_WRITE_TABLE)
    PCN_PAYMENT_TRANSPORT_CODE_PAIRS(PCN_CHECK_TABLE)
    PCN_EVENT_CODE_PAIRS(PCN_CHECK_TABLE)
    PCN_NFE_LAYOUT_CODE_PAIRS(PCN_CHECK_TABLE)
    PCN_PRODUCT_DETAIL_CODE_PAIRS(PCN_CHECK_TABLE)
    CheckTable("TpEventoNFe", TpEventoToStr, StrToTpEventoNFe, tables::TpEventoNFe);
}

namespace {

// The functions return different enumerations, so each is reached through a reader that gives the
// ordinal as int; that lets them all share one array.
struct Fallback {
    const char *function;
    int (*read)(bool &, const QString &);
    int expected;
};

// Takes the label from the function's own name, which the last test needs in order to match it
// with the names from the lists.
#define PCN_FALLBACK(StrTo, value) Fallback{#StrTo, &ReadOrdinal<StrTo>, static_cast<int>(value)}

// What each code-to-value function yields for a code that is not in its table.
const Fallback kFallbacks[] = {
    PCN_FALLBACK(StrToIndpag, ipVista),
    PCN_FALLBACK(StrToTpImp, tiSemGeracao),
    PCN_FALLBACK(StrToTpEmis, teNormal),
    PCN_FALLBACK(StrToTpAmb, taProducao),
    PCN_FALLBACK(StrToprocEmi, peAplicativoContribuinte),
    PCN_FALLBACK(StrToDestinoOperacao, doInterna),
    PCN_FALLBACK(StrToConsumidorFinal, cfNao),
    PCN_FALLBACK(StrToPresencaComprador, pcNao),
    PCN_FALLBACK(StrToTpNF, tnEntrada),
    PCN_FALLBACK(StrToCRT, crtRegimeNormal),
    PCN_FALLBACK(StrToindIEDest, inContribuinte),
    PCN_FALLBACK(StrTotpIntegra, tiNaoInformado),
    PCN_FALLBACK(StrToOrig, oeNacional),
    PCN_FALLBACK(StrToCSOSNIcms, csosnVazio),
    PCN_FALLBACK(StrToCSTICMS, cstVazio),
    PCN_FALLBACK(StrTomodBC, dbiMargemValorAgregado),
    PCN_FALLBACK(StrTomodBCST, dbisPrecoTabelado),
    PCN_FALLBACK(StrTomotDesICMS, mdiTaxi),
    PCN_FALLBACK(StrToCSTIPI, ipi00),
    PCN_FALLBACK(StrToCSTPIS, pis01),
    PCN_FALLBACK(StrToCSTCOFINS, cof01),
    PCN_FALLBACK(StrToindTot, itNaoSomaTotalNFe),
    PCN_FALLBACK(StrToISSQNcSitTrib, ISSQNcSitTribVazio),
    PCN_FALLBACK(StrToRegTribISSQN, RTISSNenhum),
    PCN_FALLBACK(StrToindISS, iiExigivel),
    PCN_FALLBACK(StrToindIncentivo, iiSim),
    PCN_FALLBACK(StrToFormaPagamento, fpDinheiro),
    PCN_FALLBACK(StrToBandeiraCartao, bcVisa),
    PCN_FALLBACK(StrToindProc, ipSEFAZ),
    PCN_FALLBACK(StrToECFModRef, ECFModRefVazio),
    PCN_FALLBACK(StrToTipoViaTransp, tvMaritima),
    PCN_FALLBACK(StrToTipoIntermedio, tiContaPropria),
    PCN_FALLBACK(StrToTipoAutor, taEmpresaEmitente),
    PCN_FALLBACK(StrToTpEventoNFe, teNaoMapeado),
    PCN_FALLBACK(ServicoToLayOut, LayNfeRecepcao),
    PCN_FALLBACK(StrToFinNFe, fnNormal),
    PCN_FALLBACK(StrToModeloDF, moNFe),
    PCN_FALLBACK(StrToIndIntermed, iiSemOperacao),
    PCN_FALLBACK(StrToAutorizacao, taNaoPermite),
    PCN_FALLBACK(StrTomodFrete, mfContaEmitente),
    PCN_FALLBACK(StrTotpOP, toVendaConcessionaria),
    PCN_FALLBACK(StrTocondVeic, cvAcabado),
    PCN_FALLBACK(StrTotpArma, taUsoPermitido),
    PCN_FALLBACK(StrToIndEscala, ieRelevante),
};

} // namespace

TEST(CodeTables, UnknownCodeYieldsTheNamedFallback)
{
    // The last text, " 1", has a leading blank: it must miss even in a table that holds "1", as
    // codes are not trimmed.
    for (const Fallback &f : kFallbacks)
        for (const char *unknown : {"zz?", "777", " 1"}) {
            // Starts as true, so a function that never writes ok is caught.
            bool ok = true;
            EXPECT_EQ(f.read(ok, QString::fromLatin1(unknown)), f.expected) << f.function << " " << unknown;
            EXPECT_FALSE(ok) << f.function << " " << unknown;
        }
}

// The sets are compared for equality, so a function without a fallback case fails, and so does a
// case whose function is in no list.
TEST(CodeTables, EveryCodeToValueFunctionHasAFallbackCase)
{
    std::set<std::string> listed;
    for (const Fallback &f : kFallbacks)
        listed.insert(f.function);
    std::set<std::string> functions = {"StrToTpEventoNFe"};
// Uses only the function's name and ignores the other three arguments, which must still be there
// to fit the lists.
#define PCN_NAME_OF(Enum, ToStr, StrTo, Table) functions.insert(#StrTo);
    PCN_DOCUMENT_CODE_PAIRS(PCN_NAME_OF)
    PCN_TAX_SITUATION_CODE_PAIRS(PCN_NAME_OF)
    PCN_TAX_SITUATION_READ_WRITE_PAIRS(PCN_NAME_OF)
    PCN_PAYMENT_TRANSPORT_CODE_PAIRS(PCN_NAME_OF)
    PCN_EVENT_CODE_PAIRS(PCN_NAME_OF)
    PCN_NFE_LAYOUT_CODE_PAIRS(PCN_NAME_OF)
    PCN_PRODUCT_DETAIL_CODE_PAIRS(PCN_NAME_OF)
#undef PCN_NAME_OF
    EXPECT_EQ(listed, functions);
}
