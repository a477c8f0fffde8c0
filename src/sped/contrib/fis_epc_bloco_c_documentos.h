// The goods documents of block C of the EFD PIS/COFINS file, below an
// establishment C010: the document C100 with its complements (C110, C111,
// C120), items C170 and NFC-e totals C175; the consolidations by item C180
// (C181, C185, C188) and C190 (C191, C195, C198, C199). Each record's
// fields are one list F(type, NAME, fmt, value, gate) in line order (REG
// left out); the PIS and COFINS twins share one list with the
// contribution's name put in. The tables are in fis_epc_bloco_c_documentos.cpp.
//
//   FisEPCBloco_C::TRegistroC100 nota;
//   nota.COD_MOD = u"65"_s;
//   auto *t = nota.RegistroC175.New(); t->CFOP = u"5102"_s; t->VL_OPR = 10.0;
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "sped/common/sped_record_table.h"
#include "sped/contrib/fis_epc_blocos.h"

#include <QString>
#include <QVariant>

namespace FisEPCBloco_C {

using namespace FisEPCBlocos;
using SpedRecords::TSpedRecordList;

// The amounts of a document, written empty when it was emptied (cancelled,
// denied or unused).
#define FIS_EPC_C100_VALOR(F, NAME) F(Currency, NAME, "m2", Emitido<&R::NAME>, nullptr)

// The order of the rows is the order of the fields in the line, so moving one shifts those after
// it. A row with nullptr as value is written from the member by its format alone; the others go
// through a function found in the .cpp file. No row here has a gate, so an amount that Emitido
// empties still keeps its place in the line. COD_SIT decides that emptying for the sixteen
// FIS_EPC_C100_VALOR rows, which pass F on and so expand to members or table rows like the rest.
#define FIS_EPC_C100_FIELDS(F)                                 \
    F(TFisIndTipoOper, IND_OPER, "t", IndOperC100, nullptr)    \
    F(TFisEmitente, IND_EMIT, "i", nullptr, nullptr)           \
    F(QString, COD_PART, "c60", nullptr, nullptr)              \
    F(QString, COD_MOD, "c2", nullptr, nullptr)                \
    F(TFisCodSit, COD_SIT, "t", CodSit<&R::COD_SIT>, nullptr)  \
    F(QString, SER, "c3", nullptr, nullptr)                    \
    F(QString, NUM_DOC, "c9", nullptr, nullptr)                \
    F(QString, CHV_NFE, "c44", nullptr, nullptr)               \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)              \
    F(TDateTime, DT_E_S, "dt?", nullptr, nullptr)              \
    FIS_EPC_C100_VALOR(F, VL_DOC)                              \
    F(TFisIndPgto, IND_PGTO, "t", IndPgtoC100, nullptr)        \
    FIS_EPC_C100_VALOR(F, VL_DESC)                             \
    FIS_EPC_C100_VALOR(F, VL_ABAT_NT)                          \
    FIS_EPC_C100_VALOR(F, VL_MERC)                             \
    F(TFisIndFrt, IND_FRT, "t", IndFrtC100, nullptr)           \
    FIS_EPC_C100_VALOR(F, VL_FRT)                              \
    FIS_EPC_C100_VALOR(F, VL_SEG)                              \
    FIS_EPC_C100_VALOR(F, VL_OUT_DA)                           \
    FIS_EPC_C100_VALOR(F, VL_BC_ICMS)                          \
    FIS_EPC_C100_VALOR(F, VL_ICMS)                             \
    FIS_EPC_C100_VALOR(F, VL_BC_ICMS_ST)                       \
    FIS_EPC_C100_VALOR(F, VL_ICMS_ST)                          \
    FIS_EPC_C100_VALOR(F, VL_IPI)                              \
    FIS_EPC_C100_VALOR(F, VL_PIS)                              \
    FIS_EPC_C100_VALOR(F, VL_COFINS)                           \
    FIS_EPC_C100_VALOR(F, VL_PIS_ST)                           \
    FIS_EPC_C100_VALOR(F, VL_COFINS_ST)

// Both fields go out as the caller set them, with no value function between.
#define FIS_EPC_C110_FIELDS(F)                   \
    F(QString, COD_INF, "c6", nullptr, nullptr)  \
    F(QString, TXT_COMPL, "t", nullptr, nullptr)

// A process reference: C111, C188, C198 and their kin of the other groups.
#define FIS_EPC_C_PROCESSO_FIELDS(F)                                        \
    F(QString, NUM_PROC, "t", nullptr, nullptr)                             \
    F(TFisOrigemProcesso, IND_PROC, "t", Processo<&R::IND_PROC>, nullptr)
// The alias is needed because FIS_EPC_BLOCO_C_PLAIN_RECORD builds the name FIS_EPC_C111_FIELDS
// from the code. The &R::IND_PROC inside resolves to the struct of whichever table expands the
// list.
#define FIS_EPC_C111_FIELDS(F) FIS_EPC_C_PROCESSO_FIELDS(F)
// A change to the shared list reaches C111, C188 and C198 here, and C489 and C499 in
// fis_epc_bloco_c_ecf.h.
#define FIS_EPC_C188_FIELDS(F) FIS_EPC_C_PROCESSO_FIELDS(F)
#define FIS_EPC_C198_FIELDS(F) FIS_EPC_C_PROCESSO_FIELDS(F)

// An empty NUM_ACDRAW is twenty zeros here (not in C199).
#define FIS_EPC_C120_FIELDS(F)                                 \
    F(TFisDoctoImporta, COD_DOC_IMP, "i", nullptr, nullptr)    \
    F(QString, NUM_DOC__IMP, "t", nullptr, nullptr)            \
    F(Currency, PIS_IMP, "m2", nullptr, nullptr)               \
    F(Currency, COFINS_IMP, "m2", nullptr, nullptr)            \
    F(QString, NUM_ACDRAW, "z20", nullptr, nullptr)

// The contribution of an item (T: PIS or COFINS); VL_<T> written as an
// amount, an empty one as zero.
#define FIS_EPC_C170_CONTRIBUICAO(F, T, cst)                       \
    F(cst, CST_##T, "t", Cst<&R::CST_##T>, nullptr)                \
    F(QVariant, VL_BC_##T, "vd2", nullptr, nullptr)                \
    F(QVariant, ALIQ_##T##_PERC, "vd4", nullptr, nullptr)          \
    F(QVariant, QUANT_BC_##T, "vd3", nullptr, nullptr)             \
    F(QVariant, ALIQ_##T##_R, "vd4", nullptr, nullptr)             \
    F(QVariant, VL_##T, "m2", Numero<&R::VL_##T>, nullptr)

// The PIS and COFINS parts add six fields each: with T as PIS they are CST_PIS, VL_BC_PIS,
// ALIQ_PIS_PERC, QUANT_BC_PIS, ALIQ_PIS_R and VL_PIS. Their numbers and QTD are QVariant, which
// can be left unset, while the ICMS and IPI amounts are Currency and have no unset state. VL_DESC
// and VL_ICMS here belong to the item and are separate from the C100 fields of the same names.
#define FIS_EPC_C170_FIELDS(F)                                        \
    F(QString, NUM_ITEM, "c3", nullptr, nullptr)                      \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)                     \
    F(QString, DESCR_COMPL, "t", nullptr, nullptr)                    \
    F(QVariant, QTD, "vd5", nullptr, nullptr)                         \
    F(QString, UNID, "c6", nullptr, nullptr)                          \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)                      \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)                      \
    F(TFisIndMovFisica, IND_MOV, "i", nullptr, nullptr)               \
    F(TFisCstIcms, CST_ICMS, "t", Cst<&R::CST_ICMS>, nullptr)         \
    F(QString, CFOP, "z4", nullptr, nullptr)                          \
    F(QString, COD_NAT, "c10", nullptr, nullptr)                      \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)                   \
    F(Currency, ALIQ_ICMS, "m2", nullptr, nullptr)                    \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)                      \
    F(Currency, VL_BC_ICMS_ST, "m2", nullptr, nullptr)                \
    F(Currency, ALIQ_ST, "m2", nullptr, nullptr)                      \
    F(Currency, VL_ICMS_ST, "m2", nullptr, nullptr)                   \
    F(TFisApuracaoIPI, IND_APUR, "t", IndApurC170, nullptr)           \
    F(TFisCstIpi, CST_IPI, "t", Cst<&R::CST_IPI>, nullptr)            \
    F(QString, COD_ENQ, "t", nullptr, nullptr)                        \
    F(Currency, VL_BC_IPI, "m2?", nullptr, nullptr)                   \
    F(Currency, ALIQ_IPI, "m2?", nullptr, nullptr)                    \
    F(Currency, VL_IPI, "m2?", nullptr, nullptr)                      \
    FIS_EPC_C170_CONTRIBUICAO(F, PIS, TFisCstPis)                     \
    FIS_EPC_C170_CONTRIBUICAO(F, COFINS, TFisCstCofins)               \
    F(QString, COD_CTA, "c60", nullptr, nullptr)

// The NFC-e totals per CFOP and situation: one contribution (T).
#define FIS_EPC_C175_CONTRIBUICAO(F, T, cst)                    \
    F(cst, CST_##T, "t", Cst<&R::CST_##T>, nullptr)             \
    F(QVariant, VL_BC_##T, "vl2", nullptr, nullptr)             \
    F(QVariant, ALIQ_##T, "vl4w8", nullptr, nullptr)            \
    F(QVariant, QUANT_BC_##T, "vl3", nullptr, nullptr)          \
    F(QVariant, ALIQ_##T##_QUANT, "vl4", nullptr, nullptr)      \
    F(QVariant, VL_##T, "vl2", nullptr, nullptr)

// The line has seventeen fields: three at the front, six for PIS, six for COFINS and two at the
// end. The rates are named ALIQ_PIS and ALIQ_PIS_QUANT, not ALIQ_PIS_PERC and ALIQ_PIS_R as in
// C170, so code filling both records can't share the names. VL_PIS and VL_COFINS have no Numero
// step here, so the rule of C170 that an empty one becomes zero is not applied by a value
// function.
#define FIS_EPC_C175_FIELDS(F)                            \
    F(QString, CFOP, "z4", nullptr, nullptr)              \
    F(QVariant, VL_OPR, "vl2", nullptr, nullptr)          \
    F(QVariant, VL_DESC, "vl2", nullptr, nullptr)         \
    FIS_EPC_C175_CONTRIBUICAO(F, PIS, TFisCstPis)         \
    FIS_EPC_C175_CONTRIBUICAO(F, COFINS, TFisCstCofins)   \
    F(QString, COD_CTA, "c60", nullptr, nullptr)          \
    F(QString, INFO_COMPL, "t", nullptr, nullptr)

// C180 and C190: the item consolidated over a range of dates (their names
// differ: DT_DOC_ / DT_REF_).
#define FIS_EPC_C_CONSOLIDACAO_FIELDS(F, DT)              \
    F(QString, COD_MOD, "z2", nullptr, nullptr)           \
    F(TDateTime, DT##_INI, "dt?", nullptr, nullptr)       \
    F(TDateTime, DT##_FIN, "dt?", nullptr, nullptr)       \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)         \
    F(QString, COD_NCM, "z8", nullptr, nullptr)           \
    F(QString, EX_IPI, "c3", nullptr, nullptr)            \
    F(Currency, VL_TOT_ITEM, "m2", nullptr, nullptr)
// DT is pasted in front of _INI and _FIN, so DT_DOC gives DT_DOC_INI and DT_DOC_FIN.
#define FIS_EPC_C180_FIELDS(F) FIS_EPC_C_CONSOLIDACAO_FIELDS(F, DT_DOC)
// The same pasting gives DT_REF_INI and DT_REF_FIN; the other five fields have the same names and
// formats as in C180, and an edit to the shared list changes both lines.
#define FIS_EPC_C190_FIELDS(F) FIS_EPC_C_CONSOLIDACAO_FIELDS(F, DT_REF)

// C181 (PIS) and C185 (COFINS).
#define FIS_EPC_C181_CONTRIBUICAO(F, T, cst)                  \
    F(cst, CST_##T, "t", Cst<&R::CST_##T>, nullptr)           \
    F(QString, CFOP, "z4", nullptr, nullptr)                  \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)              \
    F(QVariant, VL_DESC, "vl2", nullptr, nullptr)             \
    F(QVariant, VL_BC_##T, "vl2", nullptr, nullptr)           \
    F(QVariant, ALIQ_##T, "vd4", nullptr, nullptr)            \
    F(QVariant, QUANT_BC_##T, "vl3", nullptr, nullptr)        \
    F(QVariant, ALIQ_##T##_QUANT, "vd4", nullptr, nullptr)    \
    F(QVariant, VL_##T, "vl2", nullptr, nullptr)              \
    F(QString, COD_CTA, "t", nullptr, nullptr)
// With T as PIS the list gives CST_PIS, VL_BC_PIS, ALIQ_PIS, QUANT_BC_PIS, ALIQ_PIS_QUANT and
// VL_PIS, between fields whose names don't change. CFOP is text here but an int in C191, so a
// value can't be passed from one to the other without conversion.
#define FIS_EPC_C181_FIELDS(F) FIS_EPC_C181_CONTRIBUICAO(F, PIS, TFisCstPis)
// C185 differs from C181 in the names and in the type of the situation code, so both lines keep
// ten fields in the same order.
#define FIS_EPC_C185_FIELDS(F) FIS_EPC_C181_CONTRIBUICAO(F, COFINS, TFisCstCofins)

// C191 (PIS) and C195 (COFINS): CFOP an integer of four digits; VL_COFINS
// of C195 is an amount, never empty.
#define FIS_EPC_C191_CONTRIBUICAO(F, T, cst, tipoValor, fmtValor) \
    F(QString, CNPJ_CPF_PART, "t", nullptr, nullptr)              \
    F(cst, CST_##T, "t", Cst<&R::CST_##T>, nullptr)               \
    F(int, CFOP, "z4", nullptr, nullptr)                          \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)                  \
    F(QVariant, VL_DESC, "vl2", nullptr, nullptr)                 \
    F(QVariant, VL_BC_##T, "vl2", nullptr, nullptr)               \
    F(QVariant, ALIQ_##T, "vd4", nullptr, nullptr)                \
    F(QVariant, QUANT_BC_##T, "vl2", nullptr, nullptr)            \
    F(QVariant, ALIQ_##T##_QUANT, "vd4", nullptr, nullptr)        \
    F(tipoValor, VL_##T, fmtValor, nullptr, nullptr)              \
    F(QString, COD_CTA, "t", nullptr, nullptr)
// The last two arguments set the type and format of VL_PIS: as a QVariant it can be left unset,
// like the base and the rates. CNPJ_CPF_PART comes first, ahead of the situation code that opens
// C181.
#define FIS_EPC_C191_FIELDS(F) FIS_EPC_C191_CONTRIBUICAO(F, PIS, TFisCstPis, QVariant, "vl2")
// VL_COFINS is a Currency, so code shared with C191 can test VL_PIS for null but not this field.
#define FIS_EPC_C195_FIELDS(F) FIS_EPC_C191_CONTRIBUICAO(F, COFINS, TFisCstCofins, Currency, "m2")

// NUM_ACDRAW as it is (unlike C120).
#define FIS_EPC_C199_FIELDS(F)                                 \
    F(TFisDoctoImporta, COD_DOC_IMP, "i", nullptr, nullptr)    \
    F(QString, NUM_DOC__IMP, "t", nullptr, nullptr)            \
    F(Currency, VL_PIS_IMP, "m2", nullptr, nullptr)            \
    F(Currency, VL_COFINS_IMP, "m2", nullptr, nullptr)         \
    F(QString, NUM_ACDRAW, "t", nullptr, nullptr)

// A record without children and its list.
#define FIS_EPC_BLOCO_C_PLAIN_RECORD(code)                            \
    struct TRegistro##code {                                          \
        FIS_EPC_##code##_FIELDS(SPED_MEMBER)                          \
    };                                                                \
    class TRegistro##code##List : public TSpedRecordList<TRegistro##code> {};

// For C110 this declares the struct TRegistroC110, with its members taken from
// FIS_EPC_C110_FIELDS, and the class TRegistroC110List. These lines must stay above the parent
// structs, which hold the lists by value and so need complete types. The macro stays defined
// because fis_epc_bloco_c_ecf.h uses it again.
FIS_EPC_BLOCO_C_PLAIN_RECORD(C110)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C111)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C120)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C170)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C175)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C181)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C185)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C188)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C191)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C195)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C198)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C199)

struct TRegistroC100 {
    // The same list that fills the table in the .cpp file declares the members here, so a field is
    // added or renamed in one place. The value and gate arguments name functions and an R that
    // don't exist in this header, so SPED_MEMBER has to ignore them.
    FIS_EPC_C100_FIELDS(SPED_MEMBER)
    TRegistroC110List RegistroC110;
    // Holds the process references of this document, as C188 and C198 do for their consolidations.
    TRegistroC111List RegistroC111;
    // The import amounts here are PIS_IMP and COFINS_IMP; C199 calls them VL_PIS_IMP and
    // VL_COFINS_IMP.
    TRegistroC120List RegistroC120;
    // Emptying a cancelled C100 clears fields of the document alone; EsvaziaC100 does not touch
    // this or the other child lists.
    TRegistroC170List RegistroC170;
    // Records are added with New() and filled through the pointer it returns, as in the example at
    // the top.
    TRegistroC175List RegistroC175;
};
// A class of its own and not an alias, so it can be forward-declared; constructors of the base
// that take arguments are not inherited.
class TRegistroC100List : public TSpedRecordList<TRegistroC100> {};

struct TRegistroC180 {
    // VL_TOT_ITEM is the caller's to set: the C180 table has no Prepare step that would add up the
    // VL_ITEM of the children.
    FIS_EPC_C180_FIELDS(SPED_MEMBER)
    TRegistroC181List RegistroC181;
    // Kept apart from the PIS list, so the two can differ in length; nothing in these types pairs
    // a C185 with a C181.
    TRegistroC185List RegistroC185;
    // The child lists are held by value, so they live and die with their C180.
    TRegistroC188List RegistroC188;
};
class TRegistroC180List : public TSpedRecordList<TRegistroC180> {};

struct TRegistroC190 {
    // The period is in DT_REF_INI and DT_REF_FIN, and VL_TOT_ITEM is taken as the caller left it,
    // as in C180.
    FIS_EPC_C190_FIELDS(SPED_MEMBER)
    TRegistroC191List RegistroC191;
    // Unlike C185, its records name a participant in CNPJ_CPF_PART.
    TRegistroC195List RegistroC195;
    // Same two fields as C111, yet a distinct type, so a record of one can't be put in the list of
    // the other.
    TRegistroC198List RegistroC198;
    // C190 has this import list where C180 has none; a NUM_ACDRAW left empty is not turned into
    // zeros here.
    TRegistroC199List RegistroC199;
};
// The three group heads have such a list too, and their writers come from
// FIS_EPC_BLOCO_C_DEFINE_GROUP in the .cpp file.
class TRegistroC190List : public TSpedRecordList<TRegistroC190> {};

} // namespace FisEPCBloco_C
