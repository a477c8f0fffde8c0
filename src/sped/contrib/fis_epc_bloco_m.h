// The records of block M of the EFD PIS/COFINS file: the assessment of the
// two contributions. PIS/PASEP: credits M100 (M105, M110 with M115), the
// contribution M200 (M205, M210 with M211, M215, M220 with M225, M230),
// deferred contributions M300, the payroll M350, revenues without
// contribution M400 (M410). COFINS: the twins M500 to M810, no M350 twin.
// Each twin pair shares one field list F(type, NAME, fmt, value, gate)
// with the contribution's name (T: PIS or COFINS) put in.
//
//   FisEPCBloco_M::TRegistroM001 m001;            // M200, M350 and M600 exist with it
//   auto *m400 = m001.RegistroM400.New(); m400->COD_CTA = u"3.1"_s;
//   m001.LocalizaRegistroM400(stpisValorAliquotaNormal, u"3.1"_s, u""_s)   // m400
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "sped/common/sped_record_table.h"
#include "sped/contrib/fis_epc_blocos.h"
#include "sped/contrib/fis_epc_field_values.h"

#include <QString>
#include <QVariant>

namespace FisEPCBloco_M {

using namespace FisEPCBlocos;
using SpedRecords::TSpedRecordList;

// Credit: M100 and M500 (DIF: the name of field 11, VL_CRED_DIF or VL_CRED_DIFER).
#define FIS_EPC_M_CREDITO_FIELDS(F, T, DIF)                          \
    F(QString, COD_CRED, "c3", nullptr, nullptr)                     \
    F(TFisIndCredOri, IND_CRED_ORI, "i", nullptr, nullptr)           \
    F(QVariant, VL_BC_##T, "vl2", nullptr, nullptr)                  \
    F(QVariant, ALIQ_##T, "vd4", nullptr, nullptr)                   \
    F(QVariant, QUANT_BC_##T, "vl2w3", nullptr, nullptr)             \
    F(QVariant, ALIQ_##T##_QUANT, "vd4", nullptr, nullptr)           \
    F(Currency, VL_CRED, "m2", nullptr, nullptr)                     \
    F(Currency, VL_AJUS_ACRES, "m2", nullptr, nullptr)               \
    F(Currency, VL_AJUS_REDUC, "m2", nullptr, nullptr)               \
    F(Currency, DIF, "m2", nullptr, nullptr)                         \
    F(Currency, VL_CRED_DISP, "m2", nullptr, nullptr)                \
    F(TFisIndDescCred, IND_DESC_CRED, "i", nullptr, nullptr)         \
    F(QVariant, VL_CRED_DESC, "vl2", nullptr, nullptr)               \
    F(Currency, SLD_CRED, "m2", nullptr, nullptr)
// An entry's place in the list is its column: the record code is field 1, COD_CRED field 2, and so
// DIF lands on field 11. The list is expanded twice, into the struct's members here and into the
// field table in fis_epc_bloco_m_class.cpp, so moving or adding an entry changes both at once.
// With T = PIS the pasted names are VL_BC_PIS, ALIQ_PIS, QUANT_BC_PIS and ALIQ_PIS_QUANT.
#define FIS_EPC_M100_FIELDS(F) FIS_EPC_M_CREDITO_FIELDS(F, PIS, VL_CRED_DIF)
// The twin has the same 14 values in the same order. Apart from the names built with T just field
// 11 differs, so code that fills both records must use VL_CRED_DIFER here.
#define FIS_EPC_M500_FIELDS(F) FIS_EPC_M_CREDITO_FIELDS(F, COFINS, VL_CRED_DIFER)

// Credit base by nature: M105 and M505.
#define FIS_EPC_M_BASE_CREDITO_FIELDS(F, T)                             \
    F(TFisNatBcCred, NAT_BC_CRED, "t", NatBcCred<&R::NAT_BC_CRED>, nullptr) \
    F(FisEPCFieldValues::TCst##T, CST_##T, "t", Cst<&R::CST_##T>, nullptr) \
    F(QVariant, VL_BC_##T##_TOT, "vl2", nullptr, nullptr)               \
    F(QVariant, VL_BC_##T##_CUM, "vl2", nullptr, nullptr)               \
    F(QVariant, VL_BC_##T##_NC, "vl2", nullptr, nullptr)                \
    F(QVariant, VL_BC_##T, "vl2", nullptr, nullptr)                     \
    F(QVariant, QUANT_BC_##T##_TOT, "vd3", nullptr, nullptr)            \
    F(QVariant, QUANT_BC_##T, "vd3", nullptr, nullptr)                  \
    F(QString, DESC_CRED, "t", nullptr, nullptr)
// The value argument names R, an alias set beside each table (as in rM001), so the member
// expansion has to leave it out or this header would not compile. Cst<&R::CST_PIS> takes the
// member itself as template argument, so it does not depend on one record type. The six bases and
// quantities are QVariant, which can hold no value at all as well as 0.
#define FIS_EPC_M105_FIELDS(F) FIS_EPC_M_BASE_CREDITO_FIELDS(F, PIS)
// T selects the type as well as the name: CST_COFINS is a TCstCOFINS, where M105 has CST_PIS as a
// TCstPIS.
#define FIS_EPC_M505_FIELDS(F) FIS_EPC_M_BASE_CREDITO_FIELDS(F, COFINS)

// Adjustment of a credit or of the contribution: M110, M220, M510, M620.
#define FIS_EPC_M_AJUSTE_FIELDS(F)                                   \
    F(TFisIndAJ, IND_AJ, "i", nullptr, nullptr)                      \
    F(Currency, VL_AJ, "m2", nullptr, nullptr)                       \
    F(TFisCodAj, COD_AJ, "t", CodAjText<R>, nullptr)                 \
    F(QString, NUM_DOC, "t", nullptr, nullptr)                       \
    F(QString, DESCR_AJ, "t", nullptr, nullptr)                      \
    F(TDateTime, DT_REF, "dt?", nullptr, nullptr)
// No contribution name occurs in this list, so four records share it unchanged. They still become
// four distinct struct types, which is why CodAjText is a template on R. COD_AJ goes out as two
// digits, "01" to "06"; a CPRB adjustment code set here leaves the field empty.
#define FIS_EPC_M110_FIELDS(F) FIS_EPC_M_AJUSTE_FIELDS(F)
#define FIS_EPC_M220_FIELDS(F) FIS_EPC_M_AJUSTE_FIELDS(F)
#define FIS_EPC_M510_FIELDS(F) FIS_EPC_M_AJUSTE_FIELDS(F)
#define FIS_EPC_M620_FIELDS(F) FIS_EPC_M_AJUSTE_FIELDS(F)

// Detail of an adjustment: M115, M225, M515, M625 (CSTFMT: "z2?" under a
// credit, "t" under the contribution).
#define FIS_EPC_M_DETALHE_AJUSTE_FIELDS(F, T, CSTFMT)                         \
    F(Currency, DET_VALOR_AJ, "m2", nullptr, nullptr)                         \
    F(FisEPCFieldValues::TCst##T, CST_##T, CSTFMT, Cst<&R::CST_##T>, nullptr) \
    F(Currency, DET_BC_CRED, "m3", nullptr, nullptr)                          \
    F(Currency, DET_ALIQ, "m4w8", nullptr, nullptr)                           \
    F(TDateTime, DT_OPER_AJ, "dt?", nullptr, nullptr)                         \
    F(QString, DESC_AJ, "t", nullptr, nullptr)                                \
    F(QString, COD_CTA, "c60", nullptr, nullptr)                              \
    F(QString, INFO_COMPL, "t", nullptr, nullptr)
// The format sits inside the row as a literal, so it has to come in as a macro argument. A wrong
// one still compiles; a new detail record must take the format used by the records with the same
// kind of parent.
#define FIS_EPC_M115_FIELDS(F) FIS_EPC_M_DETALHE_AJUSTE_FIELDS(F, PIS, "z2?")
#define FIS_EPC_M515_FIELDS(F) FIS_EPC_M_DETALHE_AJUSTE_FIELDS(F, COFINS, "z2?")
#define FIS_EPC_M225_FIELDS(F) FIS_EPC_M_DETALHE_AJUSTE_FIELDS(F, PIS, "t")
#define FIS_EPC_M625_FIELDS(F) FIS_EPC_M_DETALHE_AJUSTE_FIELDS(F, COFINS, "t")

// Contribution of the period: M200 and M600.
#define FIS_EPC_M_CONTRIBUICAO_FIELDS(F)                             \
    F(Currency, VL_TOT_CONT_NC_PER, "m2", nullptr, nullptr)          \
    F(Currency, VL_TOT_CRED_DESC, "m2", nullptr, nullptr)            \
    F(Currency, VL_TOT_CRED_DESC_ANT, "m2", nullptr, nullptr)        \
    F(Currency, VL_TOT_CONT_NC_DEV, "m2", nullptr, nullptr)          \
    F(Currency, VL_RET_NC, "m2", nullptr, nullptr)                   \
    F(Currency, VL_OUT_DED_NC, "m2", nullptr, nullptr)               \
    F(Currency, VL_CONT_NC_REC, "m2", nullptr, nullptr)              \
    F(Currency, VL_TOT_CONT_CUM_PER, "m2", nullptr, nullptr)         \
    F(Currency, VL_RET_CUM, "m2", nullptr, nullptr)                  \
    F(Currency, VL_OUT_DED_CUM, "m2", nullptr, nullptr)              \
    F(Currency, VL_CONT_CUM_REC, "m2", nullptr, nullptr)             \
    F(Currency, VL_TOT_CONT_REC, "m2", nullptr, nullptr)
// No entry has a value function, so each amount is written from its own member and none is derived
// from another. The caller has to fill the totals too, and keep them in step with the M205 and
// M210 lists of the same record.
#define FIS_EPC_M200_FIELDS(F) FIS_EPC_M_CONTRIBUICAO_FIELDS(F)
#define FIS_EPC_M600_FIELDS(F) FIS_EPC_M_CONTRIBUICAO_FIELDS(F)

// Contribution by revenue code: M205 and M605.
#define FIS_EPC_M_RECEITA_FIELDS(F)                                  \
    F(QString, NUM_CAMPO, "z2", nullptr, nullptr)                    \
    F(QString, COD_REC, "z6", nullptr, nullptr)                      \
    F(Currency, VL_DEBITO, "m2", nullptr, nullptr)
#define FIS_EPC_M205_FIELDS(F) FIS_EPC_M_RECEITA_FIELDS(F)
#define FIS_EPC_M605_FIELDS(F) FIS_EPC_M_RECEITA_FIELDS(F)

// Contribution by contribution code: M210 and M610; fields 5 to 7 only
// from layout 3.1.0 on (Desde310).
#define FIS_EPC_M_CONTRIBUICAO_COD_FIELDS(F, T)                             \
    F(TFisCodCont, COD_CONT, "t", CodContText<R>, nullptr)                  \
    F(Currency, VL_REC_BRT, "m2", nullptr, nullptr)                         \
    F(Currency, VL_BC_CONT, "m2", nullptr, nullptr)                         \
    F(Currency, VL_AJUS_ACRES_BC_##T, "m2", nullptr, Desde310)              \
    F(Currency, VL_AJUS_REDUC_BC_##T, "m2", nullptr, Desde310)              \
    F(Currency, VL_BC_CONT_AJUS, "m2", nullptr, Desde310)                   \
    F(QVariant, ALIQ_##T, "vd4", nullptr, nullptr)                          \
    F(QVariant, QUANT_BC_##T, "vd3", nullptr, nullptr)                      \
    F(QVariant, ALIQ_##T##_QUANT, "vd4", nullptr, nullptr)                  \
    F(Currency, VL_CONT_APUR, "m2", nullptr, nullptr)                       \
    F(Currency, VL_AJUS_ACRES, "m2", nullptr, nullptr)                      \
    F(Currency, VL_AJUS_REDUC, "m2", nullptr, nullptr)                      \
    F(QVariant, VL_CONT_DIFER, "vl2", nullptr, nullptr)                     \
    F(QVariant, VL_CONT_DIFER_ANT, "vl2", nullptr, nullptr)                 \
    F(Currency, VL_CONT_PER, "m2", nullptr, nullptr)
// From 3.1.0 on the line carries 15 values after its code; before that the three gated ones drop
// out and ALIQ_PIS moves from field 8 to field 5. The members exist in either case, so a caller
// can set them without asking for the version. VL_AJUS_ACRES and VL_AJUS_ACRES_BC_PIS are separate
// amounts; the gate applies to the one with _BC_.
#define FIS_EPC_M210_FIELDS(F) FIS_EPC_M_CONTRIBUICAO_COD_FIELDS(F, PIS)
// Desde310 looks at the block and not at the record, so it needs no template on R and the same
// gate serves both twins.
#define FIS_EPC_M610_FIELDS(F) FIS_EPC_M_CONTRIBUICAO_COD_FIELDS(F, COFINS)

// Cooperative base exclusions: M211 and M611.
#define FIS_EPC_M_COOPERATIVA_FIELDS(F)                                     \
    F(TFisIndTipCoop, IND_TIP_COOP, "t", IndTipCoopText<R>, nullptr)        \
    F(Currency, VL_BC_CONT_ANT_EXC_COOP, "m2", nullptr, nullptr)            \
    F(Currency, VL_EXC_COOP_GER, "m2", nullptr, nullptr)                    \
    F(Currency, VL_EXC_ESP_COOP, "m2", nullptr, nullptr)                    \
    F(Currency, VL_BC_CONT, "m2", nullptr, nullptr)
// No field is gated here: the gate of the record's table decides on the line as a whole. The
// values may be set for an entity that is no cooperative and then stay out of the file.
#define FIS_EPC_M211_FIELDS(F) FIS_EPC_M_COOPERATIVA_FIELDS(F)
#define FIS_EPC_M611_FIELDS(F) FIS_EPC_M_COOPERATIVA_FIELDS(F)

// Adjustment of the contribution base: M215 and M615.
#define FIS_EPC_M_AJUSTE_BC_FIELDS(F)                                         \
    F(TFisIndAJ, IND_AJ_BC, "t", IndAjBcText<R>, nullptr)                     \
    F(Currency, VL_AJ_BC, "m2", nullptr, nullptr)                             \
    F(TFisTabCodAjBaseCalcContrib, COD_AJ_BC, "t", CodAjBcText<R>, nullptr)   \
    F(QString, NUM_DOC, "t", nullptr, nullptr)                                \
    F(QString, DESCR_AJ_BC, "t", nullptr, nullptr)                            \
    F(TDateTime, DT_REF, "dt?", nullptr, nullptr)                             \
    F(QString, COD_CTA, "c60", nullptr, nullptr)                              \
    F(QString, CNPJ, "c14", nullptr, nullptr)                                 \
    F(QString, INFO_COMPL, "t", nullptr, nullptr)
// IND_AJ_BC has the same enum type as IND_AJ in M220, yet it is written through IndAjBcText and
// not by the plain "i" format. That function reads the member by name, so renaming IND_AJ_BC means
// changing it as well.
#define FIS_EPC_M215_FIELDS(F) FIS_EPC_M_AJUSTE_BC_FIELDS(F)
#define FIS_EPC_M615_FIELDS(F) FIS_EPC_M_AJUSTE_BC_FIELDS(F)

// Deferred contribution: M230 and M630.
#define FIS_EPC_M_DIFERIMENTO_FIELDS(F)                              \
    F(QString, CNPJ, "c14", nullptr, nullptr)                        \
    F(Currency, VL_VEND, "m2", nullptr, nullptr)                     \
    F(Currency, VL_NAO_RECEB, "m2", nullptr, nullptr)                \
    F(Currency, VL_CONT_DIF, "m2", nullptr, nullptr)                 \
    F(Currency, VL_CRED_DIF, "m2", nullptr, nullptr)                 \
    F(QString, COD_CRED, "c3", nullptr, nullptr)
// VL_CRED_DIF is this record's own amount: the tables copy nothing from the field of the same name
// in M100, so the caller sets both.
#define FIS_EPC_M230_FIELDS(F) FIS_EPC_M_DIFERIMENTO_FIELDS(F)
#define FIS_EPC_M630_FIELDS(F) FIS_EPC_M_DIFERIMENTO_FIELDS(F)

// Deferred contribution of earlier periods: M300 and M700.
#define FIS_EPC_M_DIFERIDA_FIELDS(F)                                        \
    F(TFisCodCont, COD_CONT, "t", CodContText<R>, nullptr)                  \
    F(Currency, VL_CONT_APUR_DIFER, "m2", nullptr, nullptr)                 \
    F(TFisNatCredDesc, NAT_CRED_DESC, "t", NatCredDescText<R>, nullptr)     \
    F(Currency, VL_CRED_DESC_DIFER, "m2", nullptr, nullptr)                 \
    F(Currency, VL_CONT_DIFER_ANT, "m2", nullptr, nullptr)                  \
    F(QString, PER_APUR, "c6", nullptr, nullptr)                            \
    F(TDateTime, DT_RECEB, "dt?", nullptr, nullptr)
// Two enums go out through functions: COD_CONT by the same CodContText as in M210, NAT_CRED_DESC
// as two digits from its position, so the value 0 gives "01" and 3 gives "04". VL_CONT_DIFER_ANT
// is a Currency here but a QVariant in M210, so the two are not interchangeable as they stand.
#define FIS_EPC_M300_FIELDS(F) FIS_EPC_M_DIFERIDA_FIELDS(F)
#define FIS_EPC_M700_FIELDS(F) FIS_EPC_M_DIFERIDA_FIELDS(F)

// Payroll contribution, PIS/PASEP only.
#define FIS_EPC_M350_FIELDS(F)                                       \
    F(Currency, VL_TOT_FOL, "m2", nullptr, nullptr)                  \
    F(Currency, VL_EXC_BC, "m2", nullptr, nullptr)                   \
    F(Currency, VL_TOT_BC, "m2", nullptr, nullptr)                   \
    F(Currency, ALIQ_PIS_FOL, "m2", nullptr, nullptr)                \
    F(Currency, VL_TOT_CONT_FOL, "m2", nullptr, nullptr)

// Revenues without contribution: M400 and M800.
#define FIS_EPC_M_SEM_CONTRIBUICAO_FIELDS(F, T)                            \
    F(FisEPCFieldValues::TCst##T, CST_##T, "t", Cst<&R::CST_##T>, nullptr) \
    F(Currency, VL_TOT_REC, "m2", nullptr, nullptr)                        \
    F(QString, COD_CTA, "c60", nullptr, nullptr)                           \
    F(QString, DESC_COMPL, "t", nullptr, nullptr)
// CST_PIS, COD_CTA and DESC_COMPL together are the key of LocalizaRegistroM400; changing one of
// them on a filled record changes which search finds it.
#define FIS_EPC_M400_FIELDS(F) FIS_EPC_M_SEM_CONTRIBUICAO_FIELDS(F, PIS)
#define FIS_EPC_M800_FIELDS(F) FIS_EPC_M_SEM_CONTRIBUICAO_FIELDS(F, COFINS)

// Its detail by nature of revenue: M410 and M810.
#define FIS_EPC_M_NATUREZA_RECEITA_FIELDS(F)                         \
    F(QString, NAT_REC, "c3", nullptr, nullptr)                      \
    F(Currency, VL_REC, "m2", nullptr, nullptr)                      \
    F(QString, COD_CTA, "c60", nullptr, nullptr)                     \
    F(QString, DESC_COMPL, "t", nullptr, nullptr)
// NAT_REC, COD_CTA and DESC_COMPL form the key of LocalizaRegistroM410; VL_REC is not part of it.
#define FIS_EPC_M410_FIELDS(F) FIS_EPC_M_NATUREZA_RECEITA_FIELDS(F)
#define FIS_EPC_M810_FIELDS(F) FIS_EPC_M_NATUREZA_RECEITA_FIELDS(F)

#define FIS_EPC_M990_FIELDS(F) F(int, QTD_LIN_M, "i", nullptr, nullptr)

// Records without children: the members of their field list, and their list.
#define FIS_EPC_BLOCO_M_PLAIN_RECORD(code)                                 \
    struct TRegistro##code {                                               \
        FIS_EPC_##code##_FIELDS(SPED_MEMBER)                               \
    };                                                                     \
    class TRegistro##code##List : public TSpedRecordList<TRegistro##code> {};

// Children come before their parents in this header: a parent holds its lists by value, so
// TRegistroM105List must be complete before M100 uses it. The macro pastes the code into
// FIS_EPC_M105_FIELDS, so a new record needs a field list above under exactly that pattern of
// name. The calls carry no semicolon because the expansion ends with one.
FIS_EPC_BLOCO_M_PLAIN_RECORD(M105)
FIS_EPC_BLOCO_M_PLAIN_RECORD(M115)
FIS_EPC_BLOCO_M_PLAIN_RECORD(M205)
FIS_EPC_BLOCO_M_PLAIN_RECORD(M215)
FIS_EPC_BLOCO_M_PLAIN_RECORD(M225)
FIS_EPC_BLOCO_M_PLAIN_RECORD(M230)
FIS_EPC_BLOCO_M_PLAIN_RECORD(M300)
FIS_EPC_BLOCO_M_PLAIN_RECORD(M410)
FIS_EPC_BLOCO_M_PLAIN_RECORD(M505)
FIS_EPC_BLOCO_M_PLAIN_RECORD(M515)
FIS_EPC_BLOCO_M_PLAIN_RECORD(M605)
FIS_EPC_BLOCO_M_PLAIN_RECORD(M615)
FIS_EPC_BLOCO_M_PLAIN_RECORD(M625)
FIS_EPC_BLOCO_M_PLAIN_RECORD(M630)
FIS_EPC_BLOCO_M_PLAIN_RECORD(M700)
FIS_EPC_BLOCO_M_PLAIN_RECORD(M810)

#undef FIS_EPC_BLOCO_M_PLAIN_RECORD

// The shapes of the twins with children, once for both contributions.
#define FIS_EPC_BLOCO_M_AJUSTE(code, detail)                               \
    struct TRegistro##code {                                               \
        FIS_EPC_##code##_FIELDS(SPED_MEMBER)                               \
        TRegistro##detail##List Registro##detail;                          \
    };                                                                     \
    class TRegistro##code##List : public TSpedRecordList<TRegistro##code> {};
FIS_EPC_BLOCO_M_AJUSTE(M110, M115)
FIS_EPC_BLOCO_M_AJUSTE(M220, M225)
FIS_EPC_BLOCO_M_AJUSTE(M510, M515)
FIS_EPC_BLOCO_M_AJUSTE(M620, M625)
#undef FIS_EPC_BLOCO_M_AJUSTE

#define FIS_EPC_BLOCO_M_CREDITO(code, base, ajuste)                        \
    struct TRegistro##code {                                               \
        FIS_EPC_##code##_FIELDS(SPED_MEMBER)                               \
        TRegistro##base##List Registro##base;                              \
        TRegistro##ajuste##List Registro##ajuste;                          \
    };                                                                     \
    class TRegistro##code##List : public TSpedRecordList<TRegistro##code> {};
FIS_EPC_BLOCO_M_CREDITO(M100, M105, M110)
FIS_EPC_BLOCO_M_CREDITO(M500, M505, M510)
#undef FIS_EPC_BLOCO_M_CREDITO

// An M211 (M611) under every M210 (M610), written only for cooperatives.
#define FIS_EPC_BLOCO_M_CONTRIBUICAO_COD(code, coop, ajusteBc, ajuste, diferimento) \
    struct TRegistro##code {                                                        \
        FIS_EPC_##code##_FIELDS(SPED_MEMBER)                                        \
        TRegistro##coop Registro##coop;                                             \
        TRegistro##ajusteBc##List Registro##ajusteBc;                               \
        TRegistro##ajuste##List Registro##ajuste;                                   \
        TRegistro##diferimento##List Registro##diferimento;                         \
    };                                                                              \
    class TRegistro##code##List : public TSpedRecordList<TRegistro##code> {};
struct TRegistroM211 {
    // No list class goes with this record or with M611: each M210 holds exactly one by value, made
    // and destroyed with it. Both stand ahead of the macro calls below, which need the complete
    // types.
    FIS_EPC_M211_FIELDS(SPED_MEMBER)
};
struct TRegistroM611 {
    FIS_EPC_M611_FIELDS(SPED_MEMBER)
};
// The argument after the code becomes a single record, the other three become lists, so their
// order matters: M210 gets the record RegistroM211 and the lists RegistroM215, RegistroM220 and
// RegistroM230.
FIS_EPC_BLOCO_M_CONTRIBUICAO_COD(M210, M211, M215, M220, M230)
FIS_EPC_BLOCO_M_CONTRIBUICAO_COD(M610, M611, M615, M620, M630)
#undef FIS_EPC_BLOCO_M_CONTRIBUICAO_COD

// M200 and M600: single records of M001, written whenever it has data.
#define FIS_EPC_BLOCO_M_CONTRIBUICAO(code, receita, porCodigo)             \
    struct TRegistro##code {                                               \
        FIS_EPC_##code##_FIELDS(SPED_MEMBER)                               \
        TRegistro##receita##List Registro##receita;                        \
        TRegistro##porCodigo##List Registro##porCodigo;                    \
    };
FIS_EPC_BLOCO_M_CONTRIBUICAO(M200, M205, M210)
FIS_EPC_BLOCO_M_CONTRIBUICAO(M600, M605, M610)
#undef FIS_EPC_BLOCO_M_CONTRIBUICAO

// Written only when VL_TOT_FOL is above 0.
struct TRegistroM350 {
    // A member of M001, so the caller fills it without creating it. Setting the other amounts is
    // not enough to get the line: with VL_TOT_FOL = 0 and VL_TOT_CONT_FOL = 10 nothing goes out.
    FIS_EPC_M350_FIELDS(SPED_MEMBER)
};

// M400 (M800): the first M410 (M810) whose three texts equal the arguments
// exactly, or nullptr.
#define FIS_EPC_BLOCO_M_SEM_CONTRIBUICAO(code, natureza)                                           \
    struct TRegistro##code {                                                                       \
        FIS_EPC_##code##_FIELDS(SPED_MEMBER)                                                       \
        TRegistro##natureza##List Registro##natureza;                                              \
        TRegistro##natureza *LocalizaRegistro##natureza(const QString &ANatRec, const QString &ACodCta, \
                                                        const QString &ADescCompl) const           \
        {                                                                                          \
            for (TRegistro##natureza &r : Registro##natureza)                                      \
                if (r.NAT_REC == ANatRec && r.COD_CTA == ACodCta && r.DESC_COMPL == ADescCompl)    \
                    return &r;                                                                     \
            return nullptr;                                                                        \
        }                                                                                          \
    };                                                                                             \
    class TRegistro##code##List : public TSpedRecordList<TRegistro##code> {};
// The search runs from the front and compares whole texts, so "101" does not match "0101". It
// covers the M410s of this one M400; the same nature under another M400 is not seen. Though the
// method is const, the pointer leads to the stored record, so the caller can add to its VL_REC
// through it.
FIS_EPC_BLOCO_M_SEM_CONTRIBUICAO(M400, M410)
FIS_EPC_BLOCO_M_SEM_CONTRIBUICAO(M800, M810)
#undef FIS_EPC_BLOCO_M_SEM_CONTRIBUICAO

// Opener of block M: imComDados at creation (the generator presets it to
// imSemDados); its single records M200, M350 and M600 exist with it.
class TRegistroM001 : public TOpenBlocos {
public:
    // The order of these members does not decide the order in the file; the Children table of
    // rM001 does.
    TRegistroM100List RegistroM100;
    // Held by value, so it cannot be missing and its M205 and M210 lists are reached straight
    // through it. It dies with the opener, so a reference kept across TBloco_M::CriaRegistros is
    // no longer valid.
    TRegistroM200 RegistroM200;
    TRegistroM300List RegistroM300;
    TRegistroM350 RegistroM350;
    TRegistroM400List RegistroM400;
    // The COFINS half is a tree of its own: no member links an M500 to the M100 of the same
    // credit, so the caller has to fill both.
    TRegistroM500List RegistroM500;
    TRegistroM600 RegistroM600;
    TRegistroM700List RegistroM700;
    TRegistroM800List RegistroM800;

    // The first M400 (M800) whose situation, account and complement equal
    // the arguments (texts exactly, case-sensitive), or nullptr.
    TRegistroM400 *LocalizaRegistroM400(TFisCstPis ACstPis, const QString &ACodCta, const QString &ADescCompl) const;
    // A hit in LocalizaRegistroM400 says nothing about this list; an entry wanted for both
    // contributions has to be looked up in each.
    TRegistroM800 *LocalizaRegistroM800(TFisCstCofins ACstCofins, const QString &ACodCta,
                                        const QString &ADescCompl) const;
};

// Stands beside the opener, not under it: it closes the block after the whole tree has been
// written.
struct TRegistroM990 {
    FIS_EPC_M990_FIELDS(SPED_MEMBER)
};

} // namespace FisEPCBloco_M
