// The layout codes of the EFD ICMS/IPI writer and their conversions.
#include "sped/fiscal/fis_efd_blocos.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace FisEFDBlocos;
using namespace Qt::StringLiterals;

namespace {

// Every value of an enumeration in order with its code.
template <class E, class C>
void ExpectCodes(C (*convert)(E), const std::vector<C> &codes, const char *name)
{
    // E(i) turns the position in the list into the enumerator, so codes must follow the
    // declaration order. Only as many values as the list holds are converted.
    for (int i = 0; i < int(codes.size()); ++i)
        EXPECT_EQ(convert(E(i)), codes[i]) << name << " of ordinal " << i;
}

} // namespace

// Conversion in both directions is checked for ordinals 0 to 19, and five near misses must raise.
TEST(FisEFDBlocos, StrToCodVerReadsTheTwentyCodesAndRefusesTheRest)
{
    for (int i = 0; i < 20; ++i) {
        // The code is the ordinal plus one, padded to three digits: 0 gives "001", 14 gives "015",
        // 19 gives "020".
        const QString code = QStringLiteral("%1").arg(i + 1, 3, 10, QChar(u'0'));
        EXPECT_EQ(StrToCodVer(code), TFisCodVer(i)) << code.toStdString();
        EXPECT_EQ(CodVerToStr(TFisCodVer(i)), code);
    }
    // The loop compares casts only and would still pass if enumerators were renamed or swapped.
    // These lines tie codes to names, whose number runs one behind: "015" is vlVersao114.
    EXPECT_EQ(StrToCodVer(u"015"_s), vlVersao114);
    EXPECT_EQ(StrToCodVer(u"016"_s), vlVersao115);
    EXPECT_EQ(StrToCodVer(u"020"_s), vlVersao119);
    // The match is on the exact text: "15" lacks its zero, " 015" is not trimmed, a null string is
    // refused, and "000" and "021" lie just outside the range.
    for (const QString &bad : {u"15"_s, u"021"_s, QString(), u" 015"_s, u"000"_s}) {
        try {
            StrToCodVer(bad);
            ADD_FAILURE() << "no exception for \"" << bad.toStdString() << '"';
        } catch (const EFisSPEDFiscalException &e) {
            EXPECT_EQ(e.Message(), u"Versão desconhecida. Versao \"%1\" não é um valor válido."_s.arg(bad));
        }
    }
}

TEST(FisEFDBlocos, EveryConversionOverAllItsValues)
{
    ExpectCodes(IndOperToStr, {u"0"_s, u"1"_s}, "IndOperToStr");
    ExpectCodes(CodSitToStr, {u"00"_s, u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s, u"06"_s, u"07"_s, u"08"_s},
                "CodSitToStr");
    // Ordinal 0 has an empty code, so from there on ordinal and code agree: 1 is "01", 14 is "14".
    ExpectCodes(GrupoTensaoToStr,
                {u""_s, u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s, u"06"_s, u"07"_s, u"08"_s, u"09"_s, u"10"_s,
                 u"11"_s, u"12"_s, u"13"_s, u"14"_s},
                "GrupoTensaoToStr");
    ExpectCodes(MovimentoBensToStr,
                {u"SI"_s, u"IM"_s, u"IA"_s, u"CI"_s, u"MC"_s, u"BA"_s, u"AT"_s, u"PE"_s, u"OT"_s},
                "MovimentoBensToStr");
    // The last code jumps, so it cannot be computed from the ordinal: 6 gives "9", not "7".
    ExpectCodes(MotivoRessarcimentoToStr, {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"9"_s},
                "MotivoRessarcimentoToStr");
    ExpectCodes(IndicadorDeducaoToStr, {u"0"_s, u"1"_s, u"2"_s, u"9"_s}, "IndicadorDeducaoToStr");
    ExpectCodes(IndicadorProcessoToStr, {u"0"_s, u"1"_s, u"2"_s, u"9"_s}, "IndicadorProcessoToStr");
    ExpectCodes(IndicadorObrigacaoToStr, {u"0"_s, u"1"_s, u"2"_s}, "IndicadorObrigacaoToStr");
    ExpectCodes(TipoLigacaoToInt, {0, 1, 2, 3}, "TipoLigacaoToInt");
    ExpectCodes(FinalidadeEmissaoDocEletToStr, {u""_s, u"1"_s, u"2"_s, u"3"_s}, "FinalidadeEmissaoDocEletToStr");
    // Here the ordinals 0, 1 and 2 give 1, 2 and 9.
    ExpectCodes(IndicadorDestinatarioAcessanteToInt, {1, 2, 9}, "IndicadorDestinatarioAcessanteToInt");
}

TEST(FisEFDBlocos, ConversionsOfValuesOutsideTheirEnumerationRaise)
{
    try {
        // The codes above end at ordinal 3, so 4 is the first value past them; the -1 below tries
        // the other end.
        FinalidadeEmissaoDocEletToStr(TFisFinalidadeEmissaoDocumentoEletronico(4));
        ADD_FAILURE() << "no exception";
    } catch (const EFisSPEDFiscalException &e) {
        EXPECT_EQ(e.Message(), u"TFisFinalidadeEmissaoDocumentoEletronico com valor inválido."_s);
    }
    try {
        IndicadorDestinatarioAcessanteToInt(TFisIndicadorDestinatarioAcessante(-1));
        ADD_FAILURE() << "no exception";
    } catch (const EFisSPEDFiscalException &e) {
        EXPECT_EQ(e.Message(), u"TFisIndicadorDestinatarioAcessante com valor inválido."_s);
    }
}

TEST(FisEFDBlocos, OpenersStartWithData)
{
    // Nothing is assigned, so the check sees the value the constructor leaves.
    TOpenBlocos opener;
    EXPECT_EQ(opener.IND_MOV, imComDados);
    EXPECT_EQ(int(imSemDados), 1);
}
