/*
 * Checks the identification codes and the state lists against values written out by hand, so that
 * a wrong edit to a table fails here instead of moving the expectation with it. Samples go both
 * ways through CheckSamples, then come the empty and unknown codes, then the state lookups in both
 * directions. The tests share no state and can run in any order.
 */
#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/states.h"

#include "fiscal/codes/code_tables_test.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace pcnConversao;
using namespace pcnConversao::testing;

// Mirrors the usage example at the top of codes_document.h; change the two together.
TEST(CodesDocument, HeaderExample)
{
    const QString c = TpAmbToStr(taHomologacao);
    EXPECT_EQ(c, QStringLiteral("2"));
    bool ok = false;
    EXPECT_EQ(StrToTpAmb(ok, c), taHomologacao);
    EXPECT_TRUE(ok);
}

// The empty code of StrToCRT cannot be a sample: CheckSamples also writes the value back, and
// crtRegimeNormal writes "3", not "". The next test reads it instead.
TEST(CodesDocument, Samples)
{
    const Sample samples[] = {
        PCN_SAMPLE(IndpagToStr, StrToIndpag, ipVista, "0"),
        PCN_SAMPLE(IndpagToStr, StrToIndpag, ipOutras, "2"),
        PCN_SAMPLE(IndpagToStr, StrToIndpag, ipNenhum, ""),
        PCN_SAMPLE(TpImpToStr, StrToTpImp, tiSemGeracao, "0"),
        PCN_SAMPLE(TpImpToStr, StrToTpImp, tiNFCe, "4"),
        PCN_SAMPLE(TpImpToStr, StrToTpImp, tiMsgEletronica, "5"),
        PCN_SAMPLE(TpEmisToStr, StrToTpEmis, teNormal, "1"),
        PCN_SAMPLE(TpEmisToStr, StrToTpEmis, teSVCAN, "6"),
        PCN_SAMPLE(TpEmisToStr, StrToTpEmis, teOffLine, "9"),
        PCN_SAMPLE(TpAmbToStr, StrToTpAmb, taProducao, "1"),
        PCN_SAMPLE(TpAmbToStr, StrToTpAmb, taHomologacao, "2"),
        PCN_SAMPLE(procEmiToStr, StrToprocEmi, peAplicativoContribuinte, "0"),
        PCN_SAMPLE(procEmiToStr, StrToprocEmi, peContribuinteAplicativoFisco, "3"),
        PCN_SAMPLE(DestinoOperacaoToStr, StrToDestinoOperacao, doInterna, "1"),
        PCN_SAMPLE(DestinoOperacaoToStr, StrToDestinoOperacao, doExterior, "3"),
        PCN_SAMPLE(ConsumidorFinalToStr, StrToConsumidorFinal, cfNao, "0"),
        PCN_SAMPLE(ConsumidorFinalToStr, StrToConsumidorFinal, cfConsumidorFinal, "1"),
        PCN_SAMPLE(PresencaCompradorToStr, StrToPresencaComprador, pcNao, "0"),
        PCN_SAMPLE(PresencaCompradorToStr, StrToPresencaComprador, pcPresencialForaEstabelecimento, "5"),
        PCN_SAMPLE(PresencaCompradorToStr, StrToPresencaComprador, pcOutros, "9"),
        PCN_SAMPLE(tpNFToStr, StrToTpNF, tnEntrada, "0"),
        PCN_SAMPLE(tpNFToStr, StrToTpNF, tnSaida, "1"),
        PCN_SAMPLE(CRTToStr, StrToCRT, crtSimplesNacional, "1"),
        PCN_SAMPLE(CRTToStr, StrToCRT, crtSimplesExcessoReceita, "2"),
        PCN_SAMPLE(CRTToStr, StrToCRT, crtRegimeNormal, "3"),
        PCN_SAMPLE(indIEDestToStr, StrToindIEDest, inContribuinte, "1"),
        PCN_SAMPLE(indIEDestToStr, StrToindIEDest, inNaoContribuinte, "9"),
        PCN_SAMPLE(tpIntegraToStr, StrTotpIntegra, tiNaoInformado, ""),
        PCN_SAMPLE(tpIntegraToStr, StrTotpIntegra, tiPagNaoIntegrado, "2"),
    };
    CheckSamples(samples);
}

TEST(CodesDocument, EmptyAndUnknownCodes)
{
    // Before each call ok is set to the opposite of what is expected, so a function that does not
    // write it is caught.
    bool ok = true;
    EXPECT_EQ(StrToTpAmb(ok, QStringLiteral("3")), taProducao);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(StrToTpAmb(ok, QString()), taProducao);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(StrToTpAmb(ok, QStringLiteral(" 1")), taProducao); // no trimming
    EXPECT_FALSE(ok);

    // The empty code stands for a real regime; a later entry writes "3".
    ok = false;
    EXPECT_EQ(StrToCRT(ok, QString()), crtRegimeNormal);
    EXPECT_TRUE(ok);
    ok = true;
    // The same value as for the empty code above, but not found: here it is the fallback, the
    // table's first row.
    EXPECT_EQ(StrToCRT(ok, QStringLiteral("4")), crtRegimeNormal);
    EXPECT_FALSE(ok);

    ok = true;
    EXPECT_EQ(StrToIndpag(ok, QStringLiteral("9")), ipVista);
    EXPECT_FALSE(ok);
    ok = true;
    // "6" lies in the gap between "5" and "9", and must not be taken for ordinal 6, pcOutros.
    EXPECT_EQ(StrToPresencaComprador(ok, QStringLiteral("6")), pcNao);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(StrToindIEDest(ok, QStringLiteral("3")), inContribuinte);
    EXPECT_FALSE(ok);
}

TEST(States, AbbreviationsAndCodes)
{
    EXPECT_EQ(UFtoCUF(QStringLiteral("SP")), 35);
    EXPECT_EQ(UFtoCUF(QStringLiteral("AC")), 12);
    EXPECT_EQ(UFtoCUF(QStringLiteral("TO")), 17);
    // Letter case counts for states, unlike the code tables, whose codes CheckTable reads in
    // either case. Blanks are not trimmed, and a failed lookup gives -1.
    EXPECT_EQ(UFtoCUF(QStringLiteral("sp")), -1);
    EXPECT_EQ(UFtoCUF(QStringLiteral("SP ")), -1);
    EXPECT_EQ(UFtoCUF(QStringLiteral("EX")), -1);
    EXPECT_EQ(UFtoCUF(QString()), -1);
    EXPECT_EQ(CUFtoUF(53), QStringLiteral("DF"));
    EXPECT_EQ(CUFtoUF(43), QStringLiteral("RS"));
    // A number outside the list gives an empty text.
    EXPECT_EQ(CUFtoUF(99), QString());
    EXPECT_EQ(CUFtoUF(91), QString());
}

TEST(States, TableIsTheIbgeList)
{
    // In the table's own order, which is not sorted by abbreviation (AP stands before AM). The
    // final comparison is of the joined text, so two swapped rows fail too.
    const char *expected =
        "AC12 AL27 AP16 AM13 BA29 CE23 DF53 ES32 GO52 MA21 MT51 MS50 MG31 PA15 PB25 PR41 "
        "PE26 PI22 RJ33 RN24 RS43 RO11 RR14 SC42 SP35 SE28 TO17";
    QStringList got;
    // DFeUF and DFeUFCodigo are parallel arrays: index i must mean the same state in both, for the
    // 26 states and the Federal District. The row of São Paulo, for one, becomes "SP35".
    for (int i = 0; i < 27; ++i) {
        got << DFeUF[i].toString() + QString::number(DFeUFCodigo[i]);
        EXPECT_EQ(UFtoCUF(DFeUF[i].toString()), DFeUFCodigo[i]);
        EXPECT_EQ(CUFtoUF(DFeUFCodigo[i]), DFeUF[i].toString());
    }
    EXPECT_EQ(got.join(u' '), QString::fromLatin1(expected));
}
