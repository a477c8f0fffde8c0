// The layout codes of the EFD PIS/COFINS writer: the converters as one
// table of cases, and the raising ones with their message.
#include "sped/contrib/fis_epc_blocos.h"

#include "testing/qstring_printer.h"
#include "sped/testing/sped_test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace FisEPCBlocos;
using namespace Qt::StringLiterals;

// Checks each converter at the places where a shifted table would show: first and last values,
// values after a gap in the codes, and the empty code.
TEST(FisEPCBlocos, ConvertersGiveTheLayoutCodes)
{
    struct Case {
        const char *name;
        QString got;
        QString expected;
    };
    // The converters run while this array is built, so one that raises ends the test before any
    // comparison. The raising cases have their own test below. QString() stands for the empty
    // code, since Qt compares a null and an empty string as equal. CstIcms 541 is a good probe of
    // the order: it is value 61, behind the empty one, five full groups of eleven and five codes
    // of its own group.
    const Case cases[] = {
        {"CodVer 1.00", CodVerToStr(vlVersao100), u"001"_s},
        {"CodVer 1.01", CodVerToStr(vlVersao101), u"002"_s},
        {"CodVer 2.00", CodVerToStr(vlVersao200), u"002"_s},
        {"CodVer 2.01", CodVerToStr(vlVersao201), u"003"_s},
        {"CodVer 3.20", CodVerToStr(vlVersao320), u"006"_s},
        {"CodSit first", CodSitToStr(sdfRegular), u"00"_s},
        {"CodSit last", CodSitToStr(sdfEspecial), u"08"_s},
        {"CodSitF", CodSitFToStr(csfCancelado), u"02"_s},
        {"CodSitF others", CodSitFToStr(csfOutros), u"99"_s},
        {"OrigemProcesso SECEX", OrigemProcessoToStr(opSecexRFB), u"3"_s},
        {"OrigemProcesso none", OrigemProcessoToStr(opNenhum), QString()},
        {"IndAJ", IndAJToStr(indAjAcressimo), u"1"_s},
        {"CodCont ST", CodContToStr(ccApuradaPorSTManaus), u"32"_s},
        {"CodCont payroll", CodContToStr(ccPISPasepSalarios), u"99"_s},
        {"IndTipCoop", IndTipCoopToStr(itcOutras), u"99"_s},
        {"TabCodAjBaseCalc", TabCodAjBaseCalcToStr(tcaICMSaRecolher), u"21"_s},
        {"IndicadorApropAjuste", IndicadorApropAjusteToStr(iaaRefUnicaCofins), u"03"_s},
        {"CstPis first", CstPisToStr(stpisValorAliquotaNormal), u"01"_s},
        {"CstPis 49", CstPisToStr(stpisOutrasOperacoesSaida), u"49"_s},
        {"CstPis 67", CstPisToStr(stpisOutrasOperacoes_CredPresumido), u"67"_s},
        {"CstPis none", CstPisToStr(stpisNenhum), QString()},
        {"CstCofins 75", CstCofinsToStr(stcofinsOperAquiPorST), u"75"_s},
        {"CstPisCofins", CstPisCofinsToStr(stpiscofinsOutrasDespesas), u"99"_s},
        {"CstPisCofins none", CstPisCofinsToStr(stpiscofinsNenhum), QString()},
        {"CstIcms none", CstIcmsToStr(sticmsNenhum), QString()},
        {"CstIcms 000", CstIcmsToStr(sticmsTributadaIntegralmente), u"000"_s},
        {"CstIcms 190", CstIcmsToStr(sticmsEstrangeiraImportacaoDiretaOutros), u"190"_s},
        {"CstIcms 260", CstIcmsToStr(sticmsEstrangeiraAdqMercIntCobradoAnteriormentePorST), u"260"_s},
        {"CstIcms 541", CstIcmsToStr(csticms541), u"541"_s},
        {"CstIcms 890", CstIcmsToStr(csticms890), u"890"_s},
        {"CstIcms SN 101", CstIcmsToStr(sticmsSimplesNacionalTributadaComPermissaoCredito), u"101"_s},
        {"CstIcms SN immune", CstIcmsToStr(sticmsSimplesNacionalImune), u"300"_s},
        {"CstIcms 300", CstIcmsToStr(csticms300), u"300"_s},
        {"CstIpi", CstIpiToStr(stipiOutrasSaidas), u"99"_s},
        {"CstIpi empty", CstIpiToStr(stipiVazio), QString()},
        {"IndTipoOper", IndTipoOperToStr(tpSaidaPrestacao), u"1"_s},
        {"IndFrt own for the addressee", IndFrtToStr(tfProprioPorContaDestinatario), u"4"_s},
        {"IndFrt without freight", IndFrtToStr(tfSemCobrancaFrete), u"9"_s},
        {"IndFrt none", IndFrtToStr(tfNenhum), QString()},
        {"IndFrt outside", IndFrtToStr(TFisIndFrt(12)), u"12"_s},
        {"CstPis outside", CstPisToStr(TFisCstPis(34)), QString()},
    };
    // The name goes into the failure message, as all cases share this one line.
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
}

// The text is compared as it stands: a missing zero or a blank on either side gives stpisNenhum,
// the same result as an empty text.
TEST(FisEPCBlocos, StrToCstComparesExactly)
{
    struct Case {
        QString text;
        TFisCstPis pis;
    };
    const Case cases[] = {{u"01"_s, stpisValorAliquotaNormal}, {u"99"_s, stpisOutrasOperacoes},
                          {u"1"_s, stpisNenhum},              {u" 01"_s, stpisNenhum},
                          {u"01 "_s, stpisNenhum},            {QString(), stpisNenhum},
                          {u"50"_s, stpisOperCredExcRecTribMercInt}};
    for (const Case &c : cases) {
        const std::string text = c.text.toStdString();
        EXPECT_EQ(StrToCstPis(c.text), c.pis) << text;
        // One expected value serves both taxes, because the two enumerations come from the same
        // macro and have equal ordinals.
        EXPECT_EQ(int(StrToCstCofins(c.text)), int(c.pis)) << text;
        // Only a recognised text can make the round trip. "1" becomes stpisNenhum, whose code is
        // empty, and would not come back as "1".
        if (c.pis != stpisNenhum) {
            EXPECT_EQ(CstPisToStr(c.pis), c.text);
        }
    }
}

// Covers the six converters that raise, each with a value just outside its enumeration.
TEST(FisEPCBlocos, AValueOutsideAnEnumerationRaisesWithItsName)
{
    struct Case {
        // The call is wrapped so that it runs inside Raised in the loop; called directly, it would
        // raise while the table is being built.
        std::function<void()> call;
        const char *name;
    };
    // The numbers are the first past the end, such as 7 for the seven versions 0 to 6 and 14 for
    // the fourteen contribution codes. The -1 tries the lower side.
    const Case cases[] = {
        {[] { CodVerToStr(TFisCodVer(7)); }, "TFisCodVer"},
        {[] { CodSitFToStr(TFisCodSitF(-1)); }, "TFisCodSitF"},
        {[] { CodContToStr(TFisCodCont(14)); }, "TFisCodCont"},
        {[] { IndTipCoopToStr(TFisIndTipCoop(7)); }, "TFisIndTipCoop"},
        {[] { TabCodAjBaseCalcToStr(TFisTabCodAjBaseCalcContrib(5)); }, "TFisTabCodAjBaseCalcContrib"},
        {[] { IndicadorApropAjusteToStr(TFisIndicadorApropAjuste(3)); }, "TFisIndicadorApropAjuste"},
    };
    // The whole message is compared, so the fixed text and the enumeration's name must both match.
    for (const Case &c : cases)
        EXPECT_EQ(SpedTest::Raised(c.call),
                  u"Valor informado inválido para ser convertido em "_s + QString::fromUtf8(c.name));
}

// Besides the opener's default, pins the last values of the long enumerations, which shift as soon
// as a value is added or lost before them.
TEST(FisEPCBlocos, OpenersStartWithData)
{
    TOpenBlocos opener;
    EXPECT_EQ(opener.IND_MOV, imComDados);
    // Set by hand in the enumeration: as a plain ordinal it would be 2. It cannot serve as an
    // index into a table of three codes.
    EXPECT_EQ(int(inrNenhum), 9);
    // Must stay the last index of the PIS table, because StrToCstPis returns the last position
    // when nothing matches.
    EXPECT_EQ(int(stpisNenhum), 33);
    // The empty value, nine groups of eleven codes and ten Simples Nacional values make 110, so
    // the last one is 109.
    EXPECT_EQ(int(sticmsSimplesNacionalOutros), 109);
    EXPECT_EQ(int(stipiVazio), 14);
}
