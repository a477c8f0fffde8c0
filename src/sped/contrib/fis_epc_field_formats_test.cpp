// Every number and code field of the EFD PIS/COFINS record tables at the
// edge of its layout: the largest value that fits written exactly, the next
// refused naming record and field, never in exponent form; a code one
// character too long refused by name, never cut; a Variant that holds no
// number (C175 VL_OPR "ABC") refused naming record and field.
#include "sped/contrib/fis_epc_bloco_0_class.h"
#include "sped/contrib/fis_epc_bloco_1_class.h"
#include "sped/contrib/fis_epc_bloco_a_class.h"
#include "sped/contrib/fis_epc_bloco_c_class.h"
#include "sped/contrib/fis_epc_bloco_d_class.h"
#include "sped/contrib/fis_epc_bloco_f_class.h"
#include "sped/contrib/fis_epc_bloco_i_class.h"
#include "sped/contrib/fis_epc_bloco_m_class.h"
#include "sped/contrib/fis_epc_bloco_p_class.h"
#include "sped/testing/sped_field_formats_test_support.h"
#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace FisEPCBlocos;
// The types of the fields, as the lists name them.
using namespace FisEPCBloco_0;
using namespace FisEPCBloco_1;
using namespace FisEPCBloco_A;
using namespace FisEPCBloco_C;
using namespace FisEPCBloco_D;
using namespace FisEPCBloco_F;
using namespace FisEPCBloco_I;
using namespace FisEPCBloco_M;
using namespace FisEPCBloco_P;
using namespace Qt::StringLiterals;

namespace {

// The record types of the file, block by block as their counters list them;
// R2: a list of two row macros (F, A).
#define FIS_EPC_FIELD_LISTS(R, R2)                                                                               \
    /* block 0 */                                                                                                \
    R(0000) R(0035) R(0100) R(0110) R(0111) R(0120) R(0140) R(0145) R(0150) R(0190) R(0200) R(0205) R(0206)      \
    R(0208) R(0400) R(0450) R(0500) R(0600) R(0900)                                                              \
    /* block A */                                                                                                \
    R(A010) R(A100) R(A110) R(A111) R(A120) R(A170)                                                              \
    /* block C */                                                                                                \
    R(C010) R(C100) R(C110) R(C111) R(C120) R(C170) R(C175) R(C180) R(C181) R(C185) R(C188) R(C190) R(C191)      \
    R(C195) R(C198) R(C199) R(C380) R(C381) R(C385) R(C395) R(C396) R(C400) R(C405) R2(C481) R2(C485) R(C489)    \
    R(C490) R2(C491) R2(C495) R(C499) R(C500) R(C501) R(C505) R(C509) R(C600) R(C601) R(C605) R(C609) R(C860)    \
    R(C870) R(C880) R(C890)                                                                                      \
    /* block D */                                                                                                \
    R(D010) R(D100) R(D101) R(D105) R(D111) R(D200) R(D201) R(D205) R(D209) R(D300) R(D309) R(D350) R(D359)      \
    R(D500) R(D501) R(D505) R(D509) R(D600) R(D601) R(D605) R(D609)                                              \
    /* block F */                                                                                                \
    R(F010) R(F100) R(F111) R(F120) R(F129) R(F130) R(F139) R(F150) R(F200) R(F205) R(F210) R(F211) R(F500)      \
    R(F510) R(F525) R(F550) R(F559) R(F560) R(F600) R(F700) R(F800)                                              \
    /* block I */                                                                                                \
    R(I010) R(I100) R(I199) R(I200) R(I299) R(I300) R(I399)                                                      \
    /* block M */                                                                                                \
    R(M100) R(M105) R(M110) R(M115) R(M200) R(M205) R(M210) R(M211) R(M215) R(M220) R(M225) R(M230) R(M300)      \
    R(M350) R(M400) R(M410) R(M500) R(M505) R(M510) R(M515) R(M600) R(M605) R(M610) R(M611) R(M615) R(M620)      \
    R(M625) R(M630) R(M700) R(M800) R(M810)                                                                      \
    /* block P */                                                                                                \
    R(P010) R(P100) R(P110) R(P199) R(P200) R(P210)                                                              \
    /* block 1 */                                                                                                \
    R(1010) R(1011) R(1020) R(1050) R(1100) R(1101) R(1102) R(1200) R(1210) R(1220) R(1300) R(1500) R(1501)      \
    R(1502) R(1600) R(1610) R(1620) R(1700) R(1800) R(1809) R(1900)

#define EPC_FORMATS(code) SPED_FIELD_FORMATS(FIS_EPC, code)
#define EPC_FORMATS2(code) SPED_FIELD_FORMATS2(FIS_EPC, code)

const std::vector<SpedTest::TRegistroFormatos> &Tabelas()
{
    static const std::vector<SpedTest::TRegistroFormatos> tabelas{FIS_EPC_FIELD_LISTS(EPC_FORMATS, EPC_FORMATS2)};
    return tabelas;
}

} // namespace

TEST(EpcFieldFormats, EveryNumberAndCodeFieldWritesWhatFitsExactlyAndRefusesTheNextByName)
{
    EXPECT_EQ(SpedTest::FaltasNasBordas(Tabelas()), QStringList());
    EXPECT_EQ(SpedTest::CamposQueCortam(Tabelas()), QStringList());
}

// The list above holds every record type a block counts, but the SAT
// coupons C800 to C830, which are never written.
TEST(EpcFieldFormats, TheListsAreThoseOfEveryRecordTypeTheBlocksCount)
{
#define CODE(code) QStringLiteral(#code),
    const QStringList contados{FIS_EPC_BLOCO_0_COUNTERS(CODE) FIS_EPC_BLOCO_A_COUNTERS(CODE) FIS_EPC_BLOCO_C_COUNTERS(CODE)
                             FIS_EPC_BLOCO_D_COUNTERS(CODE) FIS_EPC_BLOCO_F_COUNTERS(CODE)
                                 FIS_EPC_BLOCO_I_COUNTERS(CODE) FIS_EPC_BLOCO_M_COUNTERS(CODE)
                                     FIS_EPC_BLOCO_P_COUNTERS(CODE) FIS_EPC_BLOCO_1_COUNTERS(CODE)};
#undef CODE
    const auto [listados, semOsNuncaEscritos] =
        SpedTest::ListadosEContados(Tabelas(), contados, {u"C800"_s, u"C810"_s, u"C820"_s, u"C830"_s});
    EXPECT_EQ(listados, semOsNuncaEscritos);
}
