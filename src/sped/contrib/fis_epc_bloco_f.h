// The records of block F of the EFD PIS/COFINS file, per establishment
// (F010): other revenues and credits (F100 with processes F111), fixed
// assets (F120, F129; F130, F139), opening stock (F150), real estate (F200
// with F205, F210, F211), the presumed-profit revenues (F500 with F509,
// F510 with F519, F525, F550 with F559, F560 with F569), withholdings
// (F600), deductions (F700) and credits of successions (F800). Each
// record's fields are one list F(type, NAME, fmt, value, gate) in line
// order; twins share one row set.
//
//   FisEPCBloco_F::TRegistroF001 opener;          // IND_MOV imComDados
//   auto *est = opener.RegistroF010.New(); est->CNPJ = u"06157250000116"_s;
//   est->RegistroF100.New()->VL_BC_PIS = Currency::FromDouble(1000);
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "sped/common/sped_record_table.h"
#include "sped/contrib/fis_epc_blocos.h"
#include "sped/contrib/fis_epc_field_values.h"

#include <QString>

namespace FisEPCBloco_F {

using namespace FisEPCBlocos;
using SpedRecords::TSpedRecordList;

// In a row, a nullptr as value leaves the member itself to the format. Where a value function is
// given, it names R, the record struct at the place where the list is expanded, so the same row
// can serve several records.
#define FIS_EPC_F010_FIELDS(F) F(QString, CNPJ, "z14", nullptr, nullptr)

// One contribution of F100: base and rate in four decimals under a mask of their own.
#define FIS_EPC_F100_CONTRIBUICAO(F, T)                                                  \
    F(FisEPCFieldValues::TCst##T, CST_##T, "t", Cst<&R::CST_##T>, nullptr)     \
    F(Currency, VL_BC_##T, "m\"0.0000\"", nullptr, nullptr)                              \
    F(Currency, ALIQ_##T, "m\"0.0000\"", nullptr, nullptr)                               \
    F(Currency, VL_##T, "m2", nullptr, nullptr)
// The two contributions stand side by side, all four PIS fields before the four of COFINS. Only
// their bases and rates use the four-decimal mask; VL_OPER and the contribution amounts keep "m2".
// The rows are the order of the line, so a new field must be put at its place in the layout and
// not at the end.
#define FIS_EPC_F100_FIELDS(F)                                                               \
    F(TFisIndTpOperacaoReceita, IND_OPER, "i", nullptr, nullptr)                             \
    F(QString, COD_PART, "c60", nullptr, nullptr)                                            \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)                                            \
    F(TDateTime, DT_OPER, "dt?", nullptr, nullptr)                                           \
    F(Currency, VL_OPER, "m2", nullptr, nullptr)                                             \
    FIS_EPC_F100_CONTRIBUICAO(F, PIS)                                                        \
    FIS_EPC_F100_CONTRIBUICAO(F, COFINS)                                                     \
    F(TFisNatBcCred, NAT_BC_CRED, "t", NatBcCred<&R::NAT_BC_CRED>, nullptr)                  \
    F(TFisIndOrigCred, IND_ORIG_CRED, "t", IndOrigCred<&R::IND_ORIG_CRED>, nullptr)          \
    F(QString, COD_CTA, "c60", nullptr, nullptr)                                             \
    F(QString, COD_CCUS, "c60", nullptr, nullptr)                                            \
    F(QString, DESC_DOC_OPER, "t", nullptr, nullptr)

// The process records F111, F129, F139 and F211 share one row set, and a change to it reaches all
// four. Each still needs a macro of its own name, because the struct macros below paste the code
// into FIS_EPC_<code>_FIELDS to find the list.
#define FIS_EPC_F111_FIELDS(F) FIS_EPC_PROCESSO_FIELDS(F)
#define FIS_EPC_F129_FIELDS(F) FIS_EPC_PROCESSO_FIELDS(F)
#define FIS_EPC_F139_FIELDS(F) FIS_EPC_PROCESSO_FIELDS(F)
#define FIS_EPC_F211_FIELDS(F) FIS_EPC_PROCESSO_FIELDS(F)

// The fixed asset of F120 and F130; IND_ORIG_CRED is the text as set.
#define FIS_EPC_F1X0_BEM_FIELDS(F)                                                           \
    F(TFisNatBcCred, NAT_BC_CRED, "t", NatBcCred<&R::NAT_BC_CRED>, nullptr)                  \
    F(QString, IDENT_BEM_IMOB, "c2", nullptr, nullptr)                                       \
    F(QString, IND_ORIG_CRED, "c1", nullptr, nullptr)                                        \
    F(QString, IND_UTIL_BEM_IMOB, "c1", nullptr, nullptr)
// The common end of F120 and F130: both contributions, then the account, the cost centre and the
// description. Together with the common start it leaves only the middle of the two records to be
// listed separately.
#define FIS_EPC_F1X0_FIM_FIELDS(F)                   \
    FIS_EPC_CONTRIBUICAO_FIELDS(F, PIS)              \
    FIS_EPC_CONTRIBUICAO_FIELDS(F, COFINS)           \
    F(QString, COD_CTA, "c60", nullptr, nullptr)     \
    F(QString, COD_CCUS, "c60", nullptr, nullptr)    \
    F(QString, DESC_BEM_IMOB, "t", nullptr, nullptr)

// Between the shared start and end F120 has two amounts of its own, where F130 has five fields.
// PARC_OPER_NAO_BC_CRED occurs in both but is preceded by different fields, so it cannot move into
// a shared part without changing the order of a line.
#define FIS_EPC_F120_FIELDS(F)                                  \
    FIS_EPC_F1X0_BEM_FIELDS(F)                                  \
    F(Currency, VL_OPER_DEP, "m2", nullptr, nullptr)            \
    F(Currency, PARC_OPER_NAO_BC_CRED, "m2", nullptr, nullptr)  \
    FIS_EPC_F1X0_FIM_FIELDS(F)

// IND_NR_PARC keeps its first digit.
#define FIS_EPC_F130_FIELDS(F)                                  \
    FIS_EPC_F1X0_BEM_FIELDS(F)                                  \
    F(QString, MES_OPER_AQUIS, "c6", nullptr, nullptr)          \
    F(Currency, VL_OPER_AQUIS, "m2", nullptr, nullptr)          \
    F(Currency, PARC_OPER_NAO_BC_CRED, "m2", nullptr, nullptr)  \
    F(Currency, VL_BC_CRED, "m2", nullptr, nullptr)             \
    F(int, IND_NR_PARC, "z1", nullptr, nullptr)                 \
    FIS_EPC_F1X0_FIM_FIELDS(F)

// One credit of F150 and of F210 (T PIS or COFINS; CRED the amount's name).
#define FIS_EPC_F_CREDITO(F, T, CRED)                                                    \
    F(FisEPCFieldValues::TCst##T, CST_##T, "t", Cst<&R::CST_##T>, nullptr)     \
    F(Currency, ALIQ_##T, "d4", nullptr, nullptr)                                        \
    F(Currency, CRED, "m2", nullptr, nullptr)

// EST_IMP is a whole number written as an amount.
#define FIS_EPC_F150_FIELDS(F)                                                           \
    F(TFisNatBcCred, NAT_BC_CRED, "t", NatBcCred<&R::NAT_BC_CRED>, nullptr)              \
    F(Currency, VL_TOT_EST, "m2", nullptr, nullptr)                                      \
    F(int, EST_IMP, "m2", Numero<&R::EST_IMP>, nullptr)                                  \
    F(Currency, VL_BC_EST, "m2", nullptr, nullptr)                                       \
    F(Currency, VL_BC_MEN_EST, "m2", nullptr, nullptr)                                   \
    FIS_EPC_F_CREDITO(F, PIS, VL_CRED_PIS)                                               \
    FIS_EPC_F_CREDITO(F, COFINS, VL_CRED_COFINS)                                         \
    F(QString, DESC_EST, "t", nullptr, nullptr)                                          \
    F(QString, COD_CTA, "c60", nullptr, nullptr)

// Only the fields of the F200 line itself are listed; F205, F210 and F211 are members of the
// struct further down. PERC_REC_RECEB uses the "m2" format of the amounts and comes after both
// contributions, not beside the revenue fields it follows in meaning.
#define FIS_EPC_F200_FIELDS(F)                                  \
    F(QString, IND_OPER, "c1", nullptr, nullptr)                \
    F(QString, UNID_IMOB, "t", nullptr, nullptr)                \
    F(QString, IDENT_EMP, "t", nullptr, nullptr)                \
    F(QString, DESC_UNID_IMOB, "t", nullptr, nullptr)           \
    F(QString, NUM_CONT, "t", nullptr, nullptr)                 \
    F(QString, CPF_CNPJ_ADQU, "c14", nullptr, nullptr)          \
    F(TDateTime, DT_OPER, "dt?", nullptr, nullptr)              \
    F(Currency, VL_TOT_VEND, "m2", nullptr, nullptr)            \
    F(Currency, VL_REC_ACUM, "m2", nullptr, nullptr)            \
    F(Currency, VL_TOT_REC, "m2", nullptr, nullptr)             \
    FIS_EPC_CONTRIBUICAO_FIELDS(F, PIS)                         \
    FIS_EPC_CONTRIBUICAO_FIELDS(F, COFINS)                      \
    F(Currency, PERC_REC_RECEB, "m2", nullptr, nullptr)         \
    F(QString, IND_NAT_EMP, "t", nullptr, nullptr)              \
    F(QString, INF_COMP, "t", nullptr, nullptr)

// One credit of F205.
#define FIS_EPC_F205_CREDITO(F, T)                                                       \
    F(FisEPCFieldValues::TCst##T, CST_##T, "t", Cst<&R::CST_##T>, nullptr)     \
    F(Currency, ALIQ_##T, "d4", nullptr, nullptr)                                        \
    F(Currency, VL_CRED_##T##_ACUM, "m2", nullptr, nullptr)                              \
    F(Currency, VL_CRED_##T##_DESC_ANT, "m2", nullptr, nullptr)                          \
    F(Currency, VL_CRED_##T##_DESC, "m2", nullptr, nullptr)                              \
    F(Currency, VL_CRED_##T##_DESC_FUT, "m2", nullptr, nullptr)
// Five cost amounts come first, then the six credit fields once for PIS and once for COFINS, which
// makes 17 fields after the record code. The contribution is pasted into the middle of the names:
// with T as PIS, VL_CRED_##T##_DESC_ANT becomes VL_CRED_PIS_DESC_ANT.
#define FIS_EPC_F205_FIELDS(F)                                      \
    F(Currency, VL_CUS_INC_ACUM_ANT, "m2", nullptr, nullptr)        \
    F(Currency, VL_CUS_INC_PER_ESC, "m2", nullptr, nullptr)         \
    F(Currency, VL_CUS_INC_ACUM, "m2", nullptr, nullptr)            \
    F(Currency, VL_EXC_BC_CUS_INC_ACUM, "m2", nullptr, nullptr)     \
    F(Currency, VL_BC_CUS_INC, "m2", nullptr, nullptr)              \
    FIS_EPC_F205_CREDITO(F, PIS)                                    \
    FIS_EPC_F205_CREDITO(F, COFINS)

// Four cost amounts and two credits of three fields, ten in all. The credit rows are those of
// F150, but the last argument names the amount VL_CRED_PIS_UTIL or VL_CRED_COFINS_UTIL, so code
// written for the F150 members does not fit here by name.
#define FIS_EPC_F210_FIELDS(F)                              \
    F(Currency, VL_CUS_ORC, "m2", nullptr, nullptr)         \
    F(Currency, VL_EXC, "m2", nullptr, nullptr)             \
    F(Currency, VL_CUS_ORC_AJU, "m2", nullptr, nullptr)     \
    F(Currency, VL_BC_CRED, "m2", nullptr, nullptr)         \
    FIS_EPC_F_CREDITO(F, PIS, VL_CRED_PIS_UTIL)             \
    FIS_EPC_F_CREDITO(F, COFINS, VL_CRED_COFINS_UTIL)

// The presumed-profit revenues by rate: F500 (cash basis, VL_REC_CAIXA)
// and F550 (accrual basis, VL_REC_COMP).
#define FIS_EPC_F5X0_CONTRIBUICAO(F, T)                                                  \
    F(FisEPCFieldValues::TCst##T, CST_##T, "t", Cst<&R::CST_##T>, nullptr)     \
    F(Currency, VL_DESC_##T, "m2", nullptr, nullptr)                                     \
    F(Currency, VL_BC_##T, "d2", nullptr, nullptr)                                       \
    F(Currency, ALIQ_##T, "d4", nullptr, nullptr)                                        \
    F(Currency, VL_##T, "m2", nullptr, nullptr)
// RECEITA is a member name and not a value: it becomes the first field of the struct. With five
// fields for each contribution and four closing ones, the line has 15 fields after the record
// code.
#define FIS_EPC_F5X0_FIELDS(F, RECEITA)              \
    F(Currency, RECEITA, "m2", nullptr, nullptr)     \
    FIS_EPC_F5X0_CONTRIBUICAO(F, PIS)                \
    FIS_EPC_F5X0_CONTRIBUICAO(F, COFINS)             \
    F(QString, COD_MOD, "c2", nullptr, nullptr)      \
    F(int, CFOP, "z4?", nullptr, nullptr)            \
    F(QString, COD_CTA, "c60", nullptr, nullptr)     \
    F(QString, INFO_COMPL, "t", nullptr, nullptr)
// F500 and F550 differ in nothing but the name of their first member, so a row changed in
// FIS_EPC_F5X0_FIELDS changes the lines of both.
#define FIS_EPC_F500_FIELDS(F) FIS_EPC_F5X0_FIELDS(F, VL_REC_CAIXA)
#define FIS_EPC_F550_FIELDS(F) FIS_EPC_F5X0_FIELDS(F, VL_REC_COMP)

// The presumed-profit revenues by rate per unit: F510 (cash basis) and F560
// (accrual basis), which differ in their quantity, rate and CFOP formats:
// F510 "m2", "m2", "z4" (0 as 0000); F560 "d3", "d4", "z4?" (0 empty).
#define FIS_EPC_F5X1_CONTRIBUICAO(F, T, fmtQuant, fmtAliq)                               \
    F(FisEPCFieldValues::TCst##T, CST_##T, "t", Cst<&R::CST_##T>, nullptr)     \
    F(Currency, VL_DESC_##T, "m2", nullptr, nullptr)                                     \
    F(Currency, QUANT_BC_##T, fmtQuant, nullptr, nullptr)                                \
    F(Currency, ALIQ_##T##_QUANT, fmtAliq, nullptr, nullptr)                             \
    F(Currency, VL_##T, "m2", nullptr, nullptr)
// The formats for quantity and rate are handed on to both contributions, so PIS and COFINS cannot
// differ within one record; fmtCfop reaches the single CFOP row. The layout has 15 fields like
// that of F500, with quantity and rate per unit in the places of base and percentage rate.
#define FIS_EPC_F5X1_FIELDS(F, RECEITA, fmtQuant, fmtAliq, fmtCfop)      \
    F(Currency, RECEITA, "m2", nullptr, nullptr)                         \
    FIS_EPC_F5X1_CONTRIBUICAO(F, PIS, fmtQuant, fmtAliq)                 \
    FIS_EPC_F5X1_CONTRIBUICAO(F, COFINS, fmtQuant, fmtAliq)              \
    F(QString, COD_MOD, "c2", nullptr, nullptr)                          \
    F(int, CFOP, fmtCfop, nullptr, nullptr)                              \
    F(QString, COD_CTA, "c60", nullptr, nullptr)                         \
    F(QString, INFO_COMPL, "t", nullptr, nullptr)
// The arguments are positional strings, quantity, rate and CFOP in that order, and swapping two of
// them would still compile. A CFOP of 0 shows the effect: 0000 in F510, an empty field in F560.
#define FIS_EPC_F510_FIELDS(F) FIS_EPC_F5X1_FIELDS(F, VL_REC_CAIXA, "m2", "m2", "z4")
#define FIS_EPC_F560_FIELDS(F) FIS_EPC_F5X1_FIELDS(F, VL_REC_COMP, "d3", "d4", "z4?")

// INFO_COMPL comes before COD_CTA here, the reverse of F500, F510, F550 and F560, so the closing
// rows of those records cannot be reused. The two CST fields stand alone, without base, rate or
// amount. IND_REC goes through a function made for this record, IndRecF525, which must be visible
// where the rows are expanded with their values.
#define FIS_EPC_F525_FIELDS(F)                                                               \
    F(Currency, VL_REC, "m2", nullptr, nullptr)                                              \
    F(TFisInd_Rec, IND_REC, "t", IndRecF525, nullptr)                                        \
    F(QString, CNPJ_CPF, "c14", nullptr, nullptr)                                            \
    F(QString, NUM_DOC, "t", nullptr, nullptr)                                               \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)                                            \
    F(Currency, VL_REC_DET, "m2", nullptr, nullptr)                                          \
    F(TFisCstPis, CST_PIS, "t", Cst<&R::CST_PIS>, nullptr)                                   \
    F(TFisCstCofins, CST_COFINS, "t", Cst<&R::CST_COFINS>, nullptr)                          \
    F(QString, INFO_COMPL, "t", nullptr, nullptr)                                            \
    F(QString, COD_CTA, "c60", nullptr, nullptr)

// The process references of the presumed-profit records: the number in 20
// characters, the origin in one (opNenhum as "0"). Only F559 is written.
#define FIS_EPC_F5X9_FIELDS(F)                                                                      \
    F(QString, NUM_PROC, "z20", nullptr, nullptr)                                                   \
    F(TFisOrigemProcesso, IND_PROC, "z1", FisEPCFieldValues::Processo<&R::IND_PROC>, nullptr)
// These four use the row set above and not FIS_EPC_PROCESSO_FIELDS, which serves F111, F129, F139
// and F211. A change to process references in general has to be made in both sets.
#define FIS_EPC_F509_FIELDS(F) FIS_EPC_F5X9_FIELDS(F)
#define FIS_EPC_F519_FIELDS(F) FIS_EPC_F5X9_FIELDS(F)
#define FIS_EPC_F559_FIELDS(F) FIS_EPC_F5X9_FIELDS(F)
#define FIS_EPC_F569_FIELDS(F) FIS_EPC_F5X9_FIELDS(F)

// VL_BC_RET is the one amount here with "d4"; the other three use "m2". The two indicators are
// converted by functions of this record, so a new enumerator of TFisIndNatRetFonte or
// TFisIndNatRec has to be handled there too. CNPJ is "c14", not the "z14" that F010 uses for its
// own.
#define FIS_EPC_F600_FIELDS(F)                                          \
    F(TFisIndNatRetFonte, IND_NAT_RET, "t", IndNatRetF600, nullptr)     \
    F(TDateTime, DT_RET, "dt?", nullptr, nullptr)                       \
    F(Currency, VL_BC_RET, "d4", nullptr, nullptr)                      \
    F(Currency, VL_RET, "m2", nullptr, nullptr)                         \
    F(QString, COD_REC, "t", nullptr, nullptr)                          \
    F(TFisIndNatRec, IND_NAT_REC, "t", IndNatRecF600, nullptr)          \
    F(QString, CNPJ, "c14", nullptr, nullptr)                           \
    F(Currency, VL_RET_PIS, "m2", nullptr, nullptr)                     \
    F(Currency, VL_RET_COFINS, "m2", nullptr, nullptr)                  \
    F(QString, IND_DEC, "t", nullptr, nullptr)

// The two enums take different ways into the line: IND_ORI_DED is turned into text by
// IndOriDedF700, while IND_NAT_DED has no value function and goes straight to the "i" format.
// Reordering the enumerators of TFisIndNatDeducao would therefore change what is written.
#define FIS_EPC_F700_FIELDS(F)                                              \
    F(TFisIndOrigemDiversas, IND_ORI_DED, "t", IndOriDedF700, nullptr)      \
    F(TFisIndNatDeducao, IND_NAT_DED, "i", nullptr, nullptr)                \
    F(Currency, VL_DED_PIS, "m2", nullptr, nullptr)                         \
    F(Currency, VL_DED_COFINS, "m2", nullptr, nullptr)                      \
    F(Currency, VL_BC_OPER, "m2", nullptr, nullptr)                         \
    F(QString, CNPJ, "c14", nullptr, nullptr)                               \
    F(QString, INF_COMP, "t", nullptr, nullptr)

// COD_CRED is the only field with a conversion, CodCredF800; IND_NAT_EVEN and PA_CONT_CRED are
// texts that the caller sets in their final form. PER_CRED_CIS shares the "m2" format of the two
// credit amounts before it.
#define FIS_EPC_F800_FIELDS(F)                                  \
    F(QString, IND_NAT_EVEN, "t", nullptr, nullptr)             \
    F(TDateTime, DT_EVEN, "dt?", nullptr, nullptr)              \
    F(QString, CNPJ_SUCED, "c14", nullptr, nullptr)             \
    F(QString, PA_CONT_CRED, "t", nullptr, nullptr)             \
    F(TFisCodCred, COD_CRED, "t", CodCredF800, nullptr)         \
    F(Currency, VL_CRED_PIS, "m2", nullptr, nullptr)            \
    F(Currency, VL_CRED_COFINS, "m2", nullptr, nullptr)         \
    F(Currency, PER_CRED_CIS, "m2", nullptr, nullptr)

#define FIS_EPC_F990_FIELDS(F) F(int, QTD_LIN_F, "i", nullptr, nullptr)

// Makes a record without children: the struct gets its members from the field list of the same
// code, so the struct and the line cannot drift apart, and the list class that a parent holds
// follows it. The field list must exist under exactly that pasted name.
#define FIS_EPC_F_RECORD(code)               \
    struct TRegistro##code {                 \
        FIS_EPC_##code##_FIELDS(SPED_MEMBER) \
    };                                       \
    class TRegistro##code##List : public TSpedRecordList<TRegistro##code> {};
// The same for a record with one kind of child. The child's list is a member by value, so it lives
// and dies with its parent record, and its class must already be complete when this macro is used.
#define FIS_EPC_F_PARENT(code, child)                \
    struct TRegistro##code {                         \
        FIS_EPC_##code##_FIELDS(SPED_MEMBER)         \
        TRegistro##child##List Registro##child;      \
    };                                               \
    class TRegistro##code##List : public TSpedRecordList<TRegistro##code> {};

// The order of these lines matters: the children come first, since F100 holds a TRegistroF111List
// by value and would not compile before F111. F210 and F211 are made here as well, for the F200
// written out below, which the parent macro cannot express with its single child.
FIS_EPC_F_RECORD(F111)
FIS_EPC_F_RECORD(F129)
FIS_EPC_F_RECORD(F139)
FIS_EPC_F_RECORD(F210)
FIS_EPC_F_RECORD(F211)
FIS_EPC_F_RECORD(F509)
FIS_EPC_F_RECORD(F519)
FIS_EPC_F_RECORD(F559)
FIS_EPC_F_RECORD(F569)
FIS_EPC_F_PARENT(F100, F111)
FIS_EPC_F_PARENT(F120, F129)
FIS_EPC_F_PARENT(F130, F139)
FIS_EPC_F_RECORD(F150)
FIS_EPC_F_PARENT(F500, F509)
FIS_EPC_F_PARENT(F510, F519)
FIS_EPC_F_RECORD(F525)
FIS_EPC_F_PARENT(F550, F559)
FIS_EPC_F_PARENT(F560, F569)
FIS_EPC_F_RECORD(F600)
FIS_EPC_F_RECORD(F700)
FIS_EPC_F_RECORD(F800)
#undef FIS_EPC_F_PARENT
#undef FIS_EPC_F_RECORD

struct TRegistroF205 {
    // F205 is written out because it needs no list class: an F200 holds exactly one, as a plain
    // member.
    FIS_EPC_F205_FIELDS(SPED_MEMBER)
};

// The one record of the block with three kinds of children, and the only one with a child that is
// not a list. F205 is there as soon as the F200 is, so it is filled in place, whereas F210 and
// F211 start empty and grow by New().
struct TRegistroF200 {
    FIS_EPC_F200_FIELDS(SPED_MEMBER)
    TRegistroF205 RegistroF205; // created with the F200
    TRegistroF210List RegistroF210;
    TRegistroF211List RegistroF211;
};
// Declared apart from the struct, as the macros do for the other records, so that F010 can hold it
// by value.
class TRegistroF200List : public TSpedRecordList<TRegistroF200> {};

// The establishment owns its records through 13 lists held by value, so dropping an F010 drops
// everything below it. A record belongs to an establishment only by being in its lists; none of
// them carries the CNPJ of the F010 or a pointer back to it.
struct TRegistroF010 {
    FIS_EPC_F010_FIELDS(SPED_MEMBER)
    TRegistroF100List RegistroF100;
    TRegistroF120List RegistroF120;
    TRegistroF130List RegistroF130;
    // F150 has no child list, and neither have F525, F600, F700 and F800; the other lists here
    // hold records with children of their own.
    TRegistroF150List RegistroF150;
    TRegistroF200List RegistroF200;
    // Process references of F500 and F510 are reached through the record itself, as RegistroF509
    // and RegistroF519, and not from the establishment.
    TRegistroF500List RegistroF500;
    TRegistroF510List RegistroF510;
    // F525 hangs directly under the establishment, beside F500 and F510 and not below either of
    // them, so nothing in these types ties a detail to a particular revenue record.
    TRegistroF525List RegistroF525;
    // F550 and F560 are the accrual twins of F500 and F510. All four lists exist at once, and
    // these types do not keep a caller from filling both bases.
    TRegistroF550List RegistroF550;
    TRegistroF560List RegistroF560;
    TRegistroF600List RegistroF600;
    TRegistroF700List RegistroF700;
    TRegistroF800List RegistroF800;
};
// Held by the opener, so this class has to stand before TRegistroF001.
class TRegistroF010List : public TSpedRecordList<TRegistroF010> {};

// Opener of block F: imComDados at creation; the generator presets it to
// imSemDados.
class TRegistroF001 : public TOpenBlocos {
public:
    // The root of the block's data: every other record, except the closer F990, is reached from
    // here through an establishment. IND_MOV comes from the base class and does not follow this
    // list, so adding an F010 leaves the indicator as it was set.
    TRegistroF010List RegistroF010;
};

// The closer stands by itself and is not a member of the opener. QTD_LIN_F is a plain number that
// does not follow the lists, so whoever writes the block has to set it.
struct TRegistroF990 {
    FIS_EPC_F990_FIELDS(SPED_MEMBER)
};

} // namespace FisEPCBloco_F
