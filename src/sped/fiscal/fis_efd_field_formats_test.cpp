// Every number and code field of the EFD ICMS/IPI record tables at the edge
// of its layout: the largest value that fits written exactly, the next
// refused naming record and field, never in exponent form (H010 QTD of 1e20
// was "1E20"); a code one character too long refused by name, never cut
// (C170 CFOP "11020" was written "1102"), but C460 NUM_DOC, which its layout
// cuts.
#include "sped/fiscal/fis_efd_bloco_0_class.h"
#include "sped/fiscal/fis_efd_bloco_1_class.h"
#include "sped/fiscal/fis_efd_bloco_b_class.h"
#include "sped/fiscal/fis_efd_bloco_c_class.h"
#include "sped/fiscal/fis_efd_bloco_d_class.h"
#include "sped/fiscal/fis_efd_bloco_e_class.h"
#include "sped/fiscal/fis_efd_bloco_g_class.h"
#include "sped/fiscal/fis_efd_bloco_h_class.h"
#include "sped/fiscal/fis_efd_bloco_k_class.h"
#include "sped/testing/sped_field_formats_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace FisEFDBlocos;
// The types of the fields, as the lists name them.
using namespace FisEFDBloco_0;
using namespace FisEFDBloco_1;
using namespace FisEFDBloco_B;
using namespace FisEFDBloco_C;
using namespace FisEFDBloco_D;
using namespace FisEFDBloco_E;
using namespace FisEFDBloco_G;
using namespace FisEFDBloco_H;
using namespace FisEFDBloco_K;
using namespace Qt::StringLiterals;

namespace {

// The record types of the file, block by block as their counters list them;
// R2: a list of two row macros (F, G).
#define FIS_EFD_FIELD_LISTS(R, R2)                                                                               \
    /* block 0 */                                                                                                \
    R(0000) R(0002) R(0005) R(0015) R(0100) R(0150) R(0175) R(0190) R(0200) R(0205) R(0206) R(0210) R(0220)      \
    R(0300) R(0305) R(0400) R(0450) R(0460) R(0500) R(0600)                                                      \
    /* block B */                                                                                                \
    R(B020) R(B025) R(B030) R(B035) R(B350) R(B420) R(B440) R(B460) R(B470) R(B500) R(B510)                      \
    /* block C */                                                                                                \
    R(C100) R(C101) R(C105) R(C110) R(C111) R(C112) R(C113) R(C114) R(C115) R(C116) R(C120) R(C130) R(C140)      \
    R(C141) R(C160) R(C165) R2(C170) R(C171) R(C172) R(C173) R(C174) R(C175) R(C176) R(C177) R(C178) R(C179)     \
    R(C180) R(C181) R(C185) R(C186) R(C190) R(C191) R(C195) R(C197) R(C300) R(C310) R(C320) R(C321) R(C330)      \
    R(C350) R(C370) R(C380) R(C390) R(C400) R2(C405) R(C410) R(C420) R(C425) R(C430) R2(C460) R(C465) R(C470)    \
    R(C480) R(C490) R(C495) R(C500) R(C510) R(C590) R(C591) R(C595) R(C597) R(C600) R(C601) R(C610) R(C690)      \
    R(C700) R(C790) R(C791) R(C800) R(C810) R(C815) R(C850) R(C860) R(C870) R(C880) R(C890)                      \
    /* block D */                                                                                                \
    R(D100) R(D101) R(D110) R(D120) R(D130) R(D140) R(D150) R(D160) R(D161) R(D162) R(D170) R(D180) R(D190)      \
    R(D195) R(D197) R(D300) R(D301) R(D310) R(D350) R(D355) R(D360) R(D365) R(D370) R(D390) R(D400) R(D410)      \
    R(D411) R(D420) R(D500) R(D510) R(D530) R(D590) R(D695) R(D696) R(D697)                                      \
    /* block E */                                                                                                \
    R(E100) R(E110) R(E111) R(E112) R(E113) R(E115) R(E116) R(E200) R(E210) R(E220) R(E230) R(E240) R(E250)      \
    R(E300) R(E310) R(E311) R(E312) R(E313) R(E316) R(E500) R(E510) R(E520) R(E530) R(E531)                      \
    /* block G */                                                                                                \
    R2(G110) R(G125) R(G126) R(G130) R(G140)                                                                     \
    /* block H */                                                                                                \
    R(H005) R(H010) R(H020) R(H030)                                                                              \
    /* block K */                                                                                                \
    R2(K100) R2(K200) R2(K210) R2(K215) R2(K220) R2(K230) R2(K235) R2(K250) R2(K255) R2(K260) R2(K265) R2(K270)  \
    R2(K275) R2(K280) R2(K290) R2(K291) R2(K292) R2(K300) R2(K301) R2(K302)                                      \
    /* block 1 */                                                                                                \
    R(1010) R(1100) R(1105) R(1110) R(1200) R(1210) R(1250) R(1255) R(1300) R(1310) R(1320) R(1350) R(1360)      \
    R(1370) R(1390) R(1391) R(1400) R(1500) R(1510) R(1600) R(1601) R(1700) R(1710) R(1800) R(1900) R(1910) R(1920)      \
    R(1921) R(1922) R(1923) R(1925) R(1926) R(1960) R(1970) R(1975) R(1980)

#define EFD_FORMATS(code) SPED_FIELD_FORMATS(FIS_EFD, code)
#define EFD_FORMATS2(code) SPED_FIELD_FORMATS2(FIS_EFD, code)

const std::vector<SpedTest::TRegistroFormatos> &Tabelas()
{
    static const std::vector<SpedTest::TRegistroFormatos> tabelas{FIS_EFD_FIELD_LISTS(EFD_FORMATS, EFD_FORMATS2)};
    return tabelas;
}

} // namespace

TEST(EfdFieldFormats, EveryNumberAndCodeFieldWritesWhatFitsExactlyAndRefusesTheNextByName)
{
    EXPECT_EQ(SpedTest::FaltasNasBordas(Tabelas()), QStringList());
    // Only the coupon number of C460 is cut to its 9 positions (6 before 2013-10), as its layout does.
    EXPECT_EQ(SpedTest::CamposQueCortam(Tabelas()), QStringList{u"C460 NUM_DOC"_s});
}

// The list above holds every record type a block counts, but the D600 frame,
// whose records have no fields of their own here.
TEST(EfdFieldFormats, TheListsAreThoseOfEveryRecordTypeTheBlocksCount)
{
#define CODE(code) QStringLiteral(#code),
    const QStringList contados{FIS_EFD_BLOCO_0_COUNTERS(CODE) FIS_EFD_BLOCO_B_COUNTERS(CODE) FIS_EFD_BLOCO_C_COUNTERS(CODE)
                             FIS_EFD_BLOCO_D_COUNTERS(CODE) FIS_EFD_BLOCO_E_COUNTERS(CODE)
                                 FIS_EFD_BLOCO_G_COUNTERS(CODE) FIS_EFD_BLOCO_H_COUNTERS(CODE)
                                     FIS_EFD_BLOCO_K_COUNTERS(CODE) FIS_EFD_BLOCO_1_COUNTERS(CODE)};
#undef CODE
    const auto [listados, comCampos] = SpedTest::ListadosEContados(Tabelas(), contados, {u"D600"_s, u"D610"_s, u"D690"_s});
    EXPECT_EQ(listados, comCampos);
}
