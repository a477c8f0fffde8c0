// The records of block E of the EFD ICMS/IPI file, the tax assessments of
// the period: the opener E001; the ICMS assessment E100 with its E110 and
// the adjustments E111 to E116; the ICMS-ST assessment per state E200 to
// E250; the DIFAL/FCP assessment per state E300 to E316; the IPI assessment
// E500 to E531; the closer E990. Fields as F(type, NAME, fmt, value, gate)
// in line order (REG left out). Record types of one form share one list:
// E111/E220/E311, E112/E230/E312, E116/E250/E316, E200/E300 and the
// document lists of E113/E240/E531, whose key stands where the layout puts
// it (a gate for each of its two places).
//
//   FisEFDBloco_E::TRegistroE001 opener;          // IND_MOV imSemDados
//   TRegistroE100 *apuracao = opener.RegistroE100.New();
//   apuracao->RegistroE110.VL_TOT_DEBITOS = Currency(10);
//   apuracao->RegistroE110.RegistroE111.New()->COD_AJ_APUR = u"SP010301"_s;
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "sped/common/sped_record_table.h"
#include "sped/fiscal/fis_efd_blocos.h"

#include <QString>

namespace FisEFDBloco_E {

using namespace FisEFDBlocos;
using SpedRecords::TSpedRecordList;

// Assessment period of a state (E200, E300) or of the ICMS itself (E100, no UF).
#define FIS_EFD_PERIODO_FIELDS(F)                                    \
    F(TDateTime, DT_INI, "dt?", nullptr, nullptr)                    \
    F(TDateTime, DT_FIN, "dt?", nullptr, nullptr)
// The state comes before the dates, so the line runs UF, DT_INI, DT_FIN. Since the dates are
// spliced in from the shared list, a change there reaches E100, E200, E300 and E500 together.
#define FIS_EFD_PERIODO_UF_FIELDS(F)                                 \
    F(QString, UF, "c2", nullptr, nullptr)                           \
    FIS_EFD_PERIODO_FIELDS(F)
// An alias without a parameter list: it expands to the shared macro's name, which then takes the
// argument that follows, so FIS_EFD_E100_FIELDS(F) works like a list of its own.
#define FIS_EFD_E100_FIELDS FIS_EFD_PERIODO_FIELDS
#define FIS_EFD_E200_FIELDS FIS_EFD_PERIODO_UF_FIELDS
#define FIS_EFD_E300_FIELDS FIS_EFD_PERIODO_UF_FIELDS

// Fourteen amounts without a gate, so the line has the same form in each period. The order of the
// rows is the order of the line; moving a row moves the field. Totals such as VL_TOT_AJ_DEBITOS
// are plain values for the caller to fill, not sums of the E111 records.
#define FIS_EFD_E110_FIELDS(F)                                       \
    F(Currency, VL_TOT_DEBITOS, "m2", nullptr, nullptr)              \
    F(Currency, VL_AJ_DEBITOS, "m2", nullptr, nullptr)               \
    F(Currency, VL_TOT_AJ_DEBITOS, "m2", nullptr, nullptr)           \
    F(Currency, VL_ESTORNOS_CRED, "m2", nullptr, nullptr)            \
    F(Currency, VL_TOT_CREDITOS, "m2", nullptr, nullptr)             \
    F(Currency, VL_AJ_CREDITOS, "m2", nullptr, nullptr)              \
    F(Currency, VL_TOT_AJ_CREDITOS, "m2", nullptr, nullptr)          \
    F(Currency, VL_ESTORNOS_DEB, "m2", nullptr, nullptr)             \
    F(Currency, VL_SLD_CREDOR_ANT, "m2", nullptr, nullptr)           \
    F(Currency, VL_SLD_APURADO, "m2", nullptr, nullptr)              \
    F(Currency, VL_TOT_DED, "m2", nullptr, nullptr)                  \
    F(Currency, VL_ICMS_RECOLHER, "m2", nullptr, nullptr)            \
    F(Currency, VL_SLD_CREDOR_TRANSPORTAR, "m2", nullptr, nullptr)   \
    F(Currency, DEB_ESP, "m2", nullptr, nullptr)

// An adjustment of an assessment: E111, E220, E311.
#define FIS_EFD_AJUSTE_APURACAO_FIELDS(F)                            \
    F(QString, COD_AJ_APUR, "c8", nullptr, nullptr)                  \
    F(QString, DESCR_COMPL_AJ, "t", nullptr, nullptr)                \
    F(Currency, VL_AJ_APUR, "m2", nullptr, nullptr)
// The three records share their fields but remain separate types below, each with its own lists of
// children. A field added to the shared list appears in all three lines.
#define FIS_EFD_E111_FIELDS FIS_EFD_AJUSTE_APURACAO_FIELDS
#define FIS_EFD_E220_FIELDS FIS_EFD_AJUSTE_APURACAO_FIELDS
#define FIS_EFD_E311_FIELDS FIS_EFD_AJUSTE_APURACAO_FIELDS

// The process or collection document of an adjustment: E112, E230, E312;
// IND_PROC 0 to 3, 9 for opOutros and opNenhum.
#define FIS_EFD_AJUSTE_PROCESSO_FIELDS(F)                            \
    F(QString, NUM_DA, "t", nullptr, nullptr)                        \
    F(QString, NUM_PROC, "t", nullptr, nullptr)                      \
    F(TFisOrigemProcesso, IND_PROC, "i", IndProcNumero<R>, nullptr)  \
    F(QString, PROC, "t", nullptr, nullptr)                          \
    F(QString, TXT_COMPL, "t", nullptr, nullptr)
// The same five fields serve each of the three assessments. IND_PROC goes through a function
// templated on the record type, so one row works for all three types.
#define FIS_EFD_E112_FIELDS FIS_EFD_AJUSTE_PROCESSO_FIELDS
#define FIS_EFD_E230_FIELDS FIS_EFD_AJUSTE_PROCESSO_FIELDS
#define FIS_EFD_E312_FIELDS FIS_EFD_AJUSTE_PROCESSO_FIELDS

// The documents of an adjustment: E113, E240, E531. CHV_NFE has two
// places, after DT_DOC (`Meio`, declared by `F`) and last (`Fim`); `M`
// writes the first place (SPED_NO_MEMBER where a type has none).
#define FIS_EFD_AJUSTE_DOCUMENTO_FIELDS(F, M, Meio, Fim)             \
    F(QString, COD_PART, "c60", nullptr, nullptr)                    \
    F(QString, COD_MOD, "c2", nullptr, nullptr)                      \
    F(QString, SER, "c4", nullptr, nullptr)                          \
    F(QString, SUB, "c3", nullptr, nullptr)                          \
    F(QString, NUM_DOC, "c9", nullptr, nullptr)                      \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)                    \
    M(QString, CHV_NFE, "c44", nullptr, Meio)                        \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)                    \
    F(Currency, VL_AJ_ITEM, "m2", nullptr, nullptr)                  \
    F(QString, CHV_NFE, "c44", nullptr, Fim)
// Used to declare the struct. CHV_NFE stands twice in the list, and SPED_NO_MEMBER mutes the first
// place; otherwise the member would be declared twice and the struct would not compile. Gates have
// no part in a declaration, hence the nullptrs.
#define FIS_EFD_AJUSTE_DOCUMENTO_MEMBERS FIS_EFD_AJUSTE_DOCUMENTO_FIELDS(SPED_MEMBER, SPED_NO_MEMBER, nullptr, nullptr)
// Both places are real rows here and read the same member. The two gates must not hold for the
// same period, or the line would carry the key twice.
#define FIS_EFD_E113_FIELDS(F) FIS_EFD_AJUSTE_DOCUMENTO_FIELDS(F, F, ChaveE113NoMeio, ChaveE113NoFim)
// The key has the last place alone, under its gate. With the gate closed the field is left out,
// not written empty: eight fields after REG instead of nine.
#define FIS_EFD_E240_FIELDS(F) FIS_EFD_AJUSTE_DOCUMENTO_FIELDS(F, SPED_NO_MEMBER, nullptr, ChaveE240)
// No gate: the key is the last of nine fields after REG in each period.
#define FIS_EFD_E531_FIELDS(F) FIS_EFD_AJUSTE_DOCUMENTO_FIELDS(F, SPED_NO_MEMBER, nullptr, nullptr)

// Cannot borrow the adjustment list of E111: here the amount comes before the description, there
// after it.
#define FIS_EFD_E115_FIELDS(F)                                       \
    F(QString, COD_INF_ADIC, "c8", nullptr, nullptr)                 \
    F(Currency, VL_INF_ADIC, "m2", nullptr, nullptr)                 \
    F(QString, DESCR_COMPL_AJ, "t", nullptr, nullptr)

// An obligation to pay: E116, E250, E316; IND_PROC "0" to "3", "9" for
// opOutros, empty for opNenhum; MES_REF under the gate `MesRef`. NUM_PROC
// has 15 characters up to 015 and 60 from 016 (3.1.8's tables, no date
// named): two rows, the second (`M`) declaring no member.
#define FIS_EFD_OBRIGACAO_FIELDS(F, M, MesRef)                       \
    F(QString, COD_OR, "c3", nullptr, nullptr)                       \
    F(Currency, VL_OR, "m2", nullptr, nullptr)                       \
    F(TDateTime, DT_VCTO, "dt?", nullptr, nullptr)                   \
    F(QString, COD_REC, "t", nullptr, nullptr)                       \
    F(QString, NUM_PROC, "c15", nullptr, Ate015)                     \
    M(QString, NUM_PROC, "c60", nullptr, Desde016)                   \
    F(TFisOrigemProcesso, IND_PROC, "t", IndProcCodigo<R>, nullptr)  \
    F(QString, PROC, "t", nullptr, nullptr)                          \
    F(QString, TXT_COMPL, "t", nullptr, nullptr)                     \
    F(QString, MES_REF, "c6", nullptr, MesRef)
// Declares NUM_PROC once, from its first row. The second row differs in format and gate and reads
// the same member, so the caller fills one value whatever the layout version.
#define FIS_EFD_OBRIGACAO_MEMBERS FIS_EFD_OBRIGACAO_FIELDS(SPED_MEMBER, SPED_NO_MEMBER, nullptr)
// The second row of NUM_PROC is live here, since `F` is passed for both. Ate015 and Desde016 must
// exclude each other for the line to have a single NUM_PROC and the later fields to keep their
// places.
#define FIS_EFD_E116_FIELDS(F) FIS_EFD_OBRIGACAO_FIELDS(F, F, ComMesRef)
#define FIS_EFD_E250_FIELDS(F) FIS_EFD_OBRIGACAO_FIELDS(F, F, ComMesRef)
// MES_REF has no gate here, so E316 has all nine fields after REG even where ComMesRef leaves the
// field out of E116 and E250.
#define FIS_EFD_E316_FIELDS(F) FIS_EFD_OBRIGACAO_FIELDS(F, F, nullptr)

// The indicator leads, followed by thirteen amounts in line order, none of them gated.
// VL_AJ_CREDITOS_ST and VL_AJ_DEBITOS_ST are filled by the caller; nothing in the record adds up
// its E220 adjustments.
#define FIS_EFD_E210_FIELDS(F)                                       \
    F(TFisMovimentoST, IND_MOV_ST, "i", nullptr, nullptr)            \
    F(Currency, VL_SLD_CRED_ANT_ST, "m2", nullptr, nullptr)          \
    F(Currency, VL_DEVOL_ST, "m2", nullptr, nullptr)                 \
    F(Currency, VL_RESSARC_ST, "m2", nullptr, nullptr)               \
    F(Currency, VL_OUT_CRED_ST, "m2", nullptr, nullptr)              \
    F(Currency, VL_AJ_CREDITOS_ST, "m2", nullptr, nullptr)           \
    F(Currency, VL_RETENCAO_ST, "m2", nullptr, nullptr)              \
    F(Currency, VL_OUT_DEB_ST, "m2", nullptr, nullptr)               \
    F(Currency, VL_AJ_DEBITOS_ST, "m2", nullptr, nullptr)            \
    F(Currency, VL_SLD_DEV_ANT_ST, "m2", nullptr, nullptr)           \
    F(Currency, VL_DEDUCOES_ST, "m2", nullptr, nullptr)              \
    F(Currency, VL_ICMS_RECOL_ST, "m2", nullptr, nullptr)            \
    F(Currency, VL_SLD_CRED_ST_TRANSPORTAR, "m2", nullptr, nullptr)  \
    F(Currency, DEB_ESP_ST, "m2", nullptr, nullptr)

// E310's values in the order of the record; the last two serve only the
// line of periods ending up to 2016-12-31.
#define FIS_EFD_E310_VALUES(X)                                                                                 \
    X(VL_SLD_CRED_ANT_DIF) X(VL_TOT_DEBITOS_DIFAL) X(VL_OUT_DEB_DIFAL) X(VL_TOT_CREDITOS_DIFAL)               \
    X(VL_OUT_CRED_DIFAL) X(VL_SLD_DEV_ANT_DIFAL) X(VL_DEDUCOES_DIFAL) X(DEB_ESP_DIFAL) X(VL_RECOL_DIFAL)      \
    X(VL_SLD_CRED_TRANSPORTAR_DIFAL) X(VL_SLD_CRED_ANT_FCP) X(VL_TOT_DEB_FCP) X(VL_OUT_DEB_FCP)               \
    X(VL_TOT_CRED_FCP) X(VL_OUT_CRED_FCP) X(VL_SLD_DEV_ANT_FCP) X(VL_DEDUCOES_FCP) X(VL_RECOL_FCP)            \
    X(VL_SLD_CRED_TRANSPORTAR_FCP) X(DEB_ESP_FCP) X(VL_RECOL) X(VL_SLD_CRED_TRANSPORTAR)

// E310's two lines: up to a period end of 2016-12-31 (`Ate2016`, 14
// fields) and after it (`Desde2017`, 22 fields).
#define FIS_EFD_E310_FIELDS(F)                                              \
    F(TFisMovimentoDIFAL, IND_MOV_DIFAL, "i", nullptr, nullptr)             \
    F(Currency, VL_SLD_CRED_ANT_DIF, "m2", nullptr, nullptr)                \
    F(Currency, VL_TOT_DEBITOS_DIFAL, "m2", nullptr, nullptr)               \
    F(Currency, VL_OUT_DEB_DIFAL, "m2", nullptr, nullptr)                   \
    F(Currency, VL_TOT_DEB_FCP, "m2", nullptr, Ate2016)                     \
    F(Currency, VL_TOT_CREDITOS_DIFAL, "m2", nullptr, nullptr)              \
    F(Currency, VL_TOT_CRED_FCP, "m2", nullptr, Ate2016)                    \
    F(Currency, VL_OUT_CRED_DIFAL, "m2", nullptr, nullptr)                  \
    F(Currency, VL_SLD_DEV_ANT_DIFAL, "m2", nullptr, nullptr)               \
    F(Currency, VL_DEDUCOES_DIFAL, "m2", nullptr, nullptr)                  \
    F(Currency, VL_RECOL, "m2", nullptr, Ate2016)                           \
    F(Currency, VL_SLD_CRED_TRANSPORTAR, "m2", nullptr, Ate2016)            \
    F(Currency, DEB_ESP_DIFAL, "m2", nullptr, Ate2016)                      \
    F(Currency, VL_RECOL_DIFAL, "m2", nullptr, Desde2017)                   \
    F(Currency, VL_SLD_CRED_TRANSPORTAR_DIFAL, "m2", nullptr, Desde2017)    \
    F(Currency, DEB_ESP_DIFAL, "m2", nullptr, Desde2017)                    \
    F(Currency, VL_SLD_CRED_ANT_FCP, "m2", nullptr, Desde2017)              \
    F(Currency, VL_TOT_DEB_FCP, "m2", nullptr, Desde2017)                   \
    F(Currency, VL_OUT_DEB_FCP, "m2", nullptr, Desde2017)                   \
    F(Currency, VL_TOT_CRED_FCP, "m2", nullptr, Desde2017)                  \
    F(Currency, VL_OUT_CRED_FCP, "m2", nullptr, Desde2017)                  \
    F(Currency, VL_SLD_DEV_ANT_FCP, "m2", nullptr, Desde2017)               \
    F(Currency, VL_DEDUCOES_FCP, "m2", nullptr, Desde2017)                  \
    F(Currency, VL_RECOL_FCP, "m2", nullptr, Desde2017)                     \
    F(Currency, VL_SLD_CRED_TRANSPORTAR_FCP, "m2", nullptr, Desde2017)      \
    F(Currency, DEB_ESP_FCP, "m2", nullptr, Desde2017)

// Close to the document list of E113, but not interchangeable with it: the key is named CHV_DOCe,
// stands before DT_DOC instead of after it, and has no gate. Sharing the other list would shift
// the date and the key.
#define FIS_EFD_E313_FIELDS(F)                                       \
    F(QString, COD_PART, "c60", nullptr, nullptr)                    \
    F(QString, COD_MOD, "c2", nullptr, nullptr)                      \
    F(QString, SER, "c4", nullptr, nullptr)                          \
    F(QString, SUB, "c3", nullptr, nullptr)                          \
    F(QString, NUM_DOC, "c9", nullptr, nullptr)                      \
    F(QString, CHV_DOCe, "c44", nullptr, nullptr)                    \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)                    \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)                    \
    F(Currency, VL_AJ_ITEM, "m2", nullptr, nullptr)

// IND_APUR comes before the two dates, in the place where E200 and E300 have the state.
#define FIS_EFD_E500_FIELDS(F)                                       \
    F(TFisApuracaoIPI, IND_APUR, "i", nullptr, nullptr)              \
    FIS_EFD_PERIODO_FIELDS(F)

// CFOP and CST_IPI are text, so a leading zero such as that of "00" is part of the value the
// caller gives.
#define FIS_EFD_E510_FIELDS(F)                                       \
    F(QString, CFOP, "z4", nullptr, nullptr)                         \
    F(QString, CST_IPI, "c2", nullptr, nullptr)                      \
    F(Currency, VL_CONT_IPI, "m2", nullptr, nullptr)                 \
    F(Currency, VL_BC_IPI, "m2", nullptr, nullptr)                   \
    F(Currency, VL_IPI, "m2", nullptr, nullptr)

// Seven amounts that the caller works out. VL_OD_IPI and VL_OC_IPI are not derived from the E530
// records below, so a change to an adjustment means updating the totals here as well.
#define FIS_EFD_E520_FIELDS(F)                                       \
    F(Currency, VL_SD_ANT_IPI, "m2", nullptr, nullptr)               \
    F(Currency, VL_DEB_IPI, "m2", nullptr, nullptr)                  \
    F(Currency, VL_CRED_IPI, "m2", nullptr, nullptr)                 \
    F(Currency, VL_OD_IPI, "m2", nullptr, nullptr)                   \
    F(Currency, VL_OC_IPI, "m2", nullptr, nullptr)                   \
    F(Currency, VL_SC_IPI, "m2", nullptr, nullptr)                   \
    F(Currency, VL_SD_IPI, "m2", nullptr, nullptr)

// IND_DOC 0 to 3, 9 for odOutros.
#define FIS_EFD_E530_FIELDS(F)                                       \
    F(TFisTipoAjuste, IND_AJ, "i", nullptr, nullptr)                 \
    F(Currency, VL_AJ, "m2", nullptr, nullptr)                       \
    F(QString, COD_AJ, "t", nullptr, nullptr)                        \
    F(TFisOrigemDocto, IND_DOC, "i", IndDocE530, nullptr)            \
    F(QString, NUM_DOC, "t", nullptr, nullptr)                       \
    F(QString, DESCR_AJ, "t", nullptr, nullptr)

// A single row, kept in the same form as the larger lists so that the struct is declared from it
// in the same way.
#define FIS_EFD_E990_FIELDS(F) F(int, QTD_LIN_E, "i", nullptr, nullptr)

// A record without children, and the list of it.
#define FIS_EFD_BLOCO_E_LEAF(code, ...)                              \
    struct TRegistro##code {                                         \
        __VA_ARGS__                                                  \
    };                                                               \
    class TRegistro##code##List : public TSpedRecordList<TRegistro##code> {};

// These records come first because the structs further down hold their lists by value, which needs
// complete types. The field lists go in already expanded; the macro takes them as variadic
// arguments, so commas in the expanded text do no harm. Records with the same fields, such as
// E112, E230 and E312, still become distinct types.
FIS_EFD_BLOCO_E_LEAF(E112, FIS_EFD_E112_FIELDS(SPED_MEMBER))
FIS_EFD_BLOCO_E_LEAF(E113, FIS_EFD_AJUSTE_DOCUMENTO_MEMBERS)
FIS_EFD_BLOCO_E_LEAF(E115, FIS_EFD_E115_FIELDS(SPED_MEMBER))
FIS_EFD_BLOCO_E_LEAF(E116, FIS_EFD_OBRIGACAO_MEMBERS)
FIS_EFD_BLOCO_E_LEAF(E230, FIS_EFD_E230_FIELDS(SPED_MEMBER))
FIS_EFD_BLOCO_E_LEAF(E240, FIS_EFD_AJUSTE_DOCUMENTO_MEMBERS)
FIS_EFD_BLOCO_E_LEAF(E250, FIS_EFD_OBRIGACAO_MEMBERS)
FIS_EFD_BLOCO_E_LEAF(E312, FIS_EFD_E312_FIELDS(SPED_MEMBER))
FIS_EFD_BLOCO_E_LEAF(E313, FIS_EFD_E313_FIELDS(SPED_MEMBER))
FIS_EFD_BLOCO_E_LEAF(E316, FIS_EFD_OBRIGACAO_MEMBERS)
FIS_EFD_BLOCO_E_LEAF(E510, FIS_EFD_E510_FIELDS(SPED_MEMBER))
FIS_EFD_BLOCO_E_LEAF(E531, FIS_EFD_AJUSTE_DOCUMENTO_MEMBERS)

#undef FIS_EFD_BLOCO_E_LEAF

// --- ICMS ---

struct TRegistroE111 {
    // The same rows that describe the line declare the members here, so the names and types of the
    // two cannot drift apart.
    FIS_EFD_E111_FIELDS(SPED_MEMBER)
    TRegistroE112List RegistroE112;
    // E112 and E113 are siblings: both hang directly from the adjustment, and a document in E113
    // has no link to a process in E112.
    TRegistroE113List RegistroE113;
};
// A class of its own rather than an alias, so the list of each record type is a distinct type.
class TRegistroE111List : public TSpedRecordList<TRegistroE111> {};

// Defined before E100, which contains it by value. Its three lists are independent of each other,
// and each may stay empty.
struct TRegistroE110 {
    FIS_EFD_E110_FIELDS(SPED_MEMBER)
    TRegistroE111List RegistroE111;
    TRegistroE115List RegistroE115;
    // The obligations belong to the assessment as a whole and not to one adjustment, hence their
    // place beside E111 instead of below it.
    TRegistroE116List RegistroE116;
};

// An ICMS assessment, created with its one E110.
struct TRegistroE100 {
    // E110 is a member and not a list, so it exists as soon as the E100 does: no New call, no test
    // for a missing one, and no way to hold a second. Two periods need two E100 records.
    FIS_EFD_E100_FIELDS(SPED_MEMBER)
    TRegistroE110 RegistroE110;
};
class TRegistroE100List : public TSpedRecordList<TRegistroE100> {};

// --- ICMS-ST ---

struct TRegistroE220 {
    // The fields of E111 with the children of the ICMS-ST side, E230 and E240, in place of E112
    // and E113.
    FIS_EFD_E220_FIELDS(SPED_MEMBER)
    TRegistroE230List RegistroE230;
    TRegistroE240List RegistroE240;
};
class TRegistroE220List : public TSpedRecordList<TRegistroE220> {};

// Held in a list below E200, unlike E110 in E100: a new E200 has no E210 until one is created with
// New.
struct TRegistroE210 {
    FIS_EFD_E210_FIELDS(SPED_MEMBER)
    TRegistroE220List RegistroE220;
    // The obligations hang from E210 beside the adjustments, so they are reached through the
    // state's E210 and not from E200 directly.
    TRegistroE250List RegistroE250;
};
class TRegistroE210List : public TSpedRecordList<TRegistroE210> {};

// One record carries one UF, so assessments for two states are two E200 records, each with its own
// E210 and all that hangs from it.
struct TRegistroE200 {
    FIS_EFD_E200_FIELDS(SPED_MEMBER)
    TRegistroE210List RegistroE210;
};
class TRegistroE200List : public TSpedRecordList<TRegistroE200> {};

// --- DIFAL and FCP ---

struct TRegistroE311 {
    FIS_EFD_E311_FIELDS(SPED_MEMBER)
    TRegistroE312List RegistroE312;
    // Has its own field list, unlike E113 and E240, so code written for one of those documents
    // does not fit it: the key is CHV_DOCe here.
    TRegistroE313List RegistroE313;
};
class TRegistroE311List : public TSpedRecordList<TRegistroE311> {};

// The members come from FIS_EFD_E310_VALUES because the field list names VL_TOT_DEB_FCP,
// VL_TOT_CRED_FCP and DEB_ESP_DIFAL twice, once for each form of the line. A new amount has to be
// added to both lists: to the values for its member, to the fields for its place.
struct TRegistroE310 {
    TFisMovimentoDIFAL IND_MOV_DIFAL{};
// The braces start each amount at zero, so one that the caller leaves alone has a defined value.
#define FIS_EFD_E310_MEMBER(NAME) Currency NAME{};
    // Both forms of the line draw on these 22 amounts. Eight rows have no gate: with REG and the
    // five of Ate2016 they make 14 fields, with REG and the thirteen of Desde2017 they make 22.
    // The caller must fill the amounts of the right form: for a period ending 2017-01-31,
    // VL_RECOL_DIFAL and VL_RECOL_FCP are written, while a value in VL_RECOL does not appear.
    FIS_EFD_E310_VALUES(FIS_EFD_E310_MEMBER)
#undef FIS_EFD_E310_MEMBER
    TRegistroE311List RegistroE311;
    TRegistroE316List RegistroE316;
};
class TRegistroE310List : public TSpedRecordList<TRegistroE310> {};

struct TRegistroE300 {
    // The same fields as E200, but a separate type with E310 below it, so a state with both
    // assessments appears once in each tree.
    FIS_EFD_E300_FIELDS(SPED_MEMBER)
    TRegistroE310List RegistroE310;
};
class TRegistroE300List : public TSpedRecordList<TRegistroE300> {};

// --- IPI ---

struct TRegistroE530 {
    // The adjustment's own NUM_DOC and IND_DOC describe its origin; the E531 list below holds the
    // separate documents with their items.
    FIS_EFD_E530_FIELDS(SPED_MEMBER)
    TRegistroE531List RegistroE531;
};
class TRegistroE530List : public TSpedRecordList<TRegistroE530> {};

struct TRegistroE520 {
    // The adjustments belong to the IPI assessment, so an E530 needs an E520 first; it cannot hang
    // from E500.
    FIS_EFD_E520_FIELDS(SPED_MEMBER)
    TRegistroE530List RegistroE530;
};
class TRegistroE520List : public TSpedRecordList<TRegistroE520> {};

struct TRegistroE500 {
    // E510 and E520 are siblings below the period: the amounts by CFOP and CST_IPI, and the
    // assessment itself. Nothing here compares the two, so it is for the caller to keep them
    // consistent.
    FIS_EFD_E500_FIELDS(SPED_MEMBER)
    TRegistroE510List RegistroE510;
    TRegistroE520List RegistroE520;
};
class TRegistroE500List : public TSpedRecordList<TRegistroE500> {};

// Opener of block E: starts without data.
class TRegistroE001 : public TOpenBlocos {
public:
    // Nothing in this class switches IND_MOV when a list gains a record, so a caller that adds an
    // assessment sets imComDados too.
    TRegistroE001() { IND_MOV = imSemDados; }

    // The four lists are members by value and the roots of the whole tree, so the assessments go
    // when the opener goes; a record pointer obtained from them must not be used after that.
    TRegistroE100List RegistroE100;
    TRegistroE200List RegistroE200;
    // Kept apart from E200 although both carry a state and a period: below this one come E310
    // records, below the other E210.
    TRegistroE300List RegistroE300;
    TRegistroE500List RegistroE500;
};

// Stands outside the opener's tree and holds nothing but the count of lines.
struct TRegistroE990 {
    FIS_EFD_E990_FIELDS(SPED_MEMBER)
};

} // namespace FisEFDBloco_E
