// The records of block C of the EFD ICMS/IPI file that the goods documents
// use: the opener C001, the document C100 with its complements (C101 to
// C165), items (C170 to C179), ST records (C180 to C186), analytic and
// observation records (C190 to C197), and the closer C990. Each record's
// fields are one list F(type, NAME, fmt, value, gate) in line order (REG
// left out); a second macro G, where a list takes one, gives another form
// of a field already listed. The value functions and gates are named in
// the writer's tables (fis_efd_bloco_c_*.cpp). The other groups under
// C001 (C300 to C890) are in fis_efd_bloco_c_consumer.h, _printer.h,
// _utilities.h and _sat.h.
//
//   FisEFDBloco_C::TRegistroC100 nota;
//   nota.COD_MOD = u"65"_s;
//   nota.RegistroC190.New()->CFOP = u"5102"_s;
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "sped/common/sped_record_table.h"
#include "sped/fiscal/fis_efd_bloco_c_consumer.h"
#include "sped/fiscal/fis_efd_bloco_c_printer.h"
#include "sped/fiscal/fis_efd_bloco_c_sat.h"
#include "sped/fiscal/fis_efd_bloco_c_utilities.h"
#include "sped/fiscal/fis_efd_blocos.h"

#include <QString>

namespace FisEFDBloco_C {

using namespace FisEFDBlocos;
using SpedRecords::TSpedRecordList;

// Row order is field order on the line, so a row inserted in the middle moves all later values:
// VL_DOC is the eleventh row and, after REG, the twelfth field. The amounts from VL_DOC to VL_ICMS
// pass through SeCancelado, the two ST amounts and VL_IPI through SeCanceladoOuNFCe, and the four
// PIS and COFINS amounts have no value function. A new amount needs a choice between these three
// treatments.
#define FIS_EFD_C100_FIELDS(F)                                                      \
    F(TFisIndOper, IND_OPER, "i", nullptr, nullptr)                                 \
    F(TFisIndEmit, IND_EMIT, "i", nullptr, nullptr)                                 \
    F(QString, COD_PART, "c60", nullptr, nullptr)                                   \
    F(QString, COD_MOD, "c2", nullptr, nullptr)                                     \
    F(TFisCodSit, COD_SIT, "t", CodSitC100, nullptr)                                \
    F(QString, SER, "c3", nullptr, nullptr)                                         \
    F(QString, NUM_DOC, "c9", nullptr, nullptr)                                     \
    F(QString, CHV_NFE, "c44", nullptr, nullptr)                                    \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)                                   \
    F(TDateTime, DT_E_S, "dt?", nullptr, nullptr)                                   \
    F(Currency, VL_DOC, "m2", SeCancelado<&R::VL_DOC>, nullptr)                     \
    F(TFisIndPgto, IND_PGTO, "t", IndPgtoC100, nullptr)                             \
    F(Currency, VL_DESC, "m2", SeCancelado<&R::VL_DESC>, nullptr)                   \
    F(Currency, VL_ABAT_NT, "m2", SeCancelado<&R::VL_ABAT_NT>, nullptr)             \
    F(Currency, VL_MERC, "m2", SeCancelado<&R::VL_MERC>, nullptr)                   \
    F(TFisIndFrt, IND_FRT, "t", IndFrtC100, nullptr)                                \
    F(Currency, VL_FRT, "m2", SeCancelado<&R::VL_FRT>, nullptr)                     \
    F(Currency, VL_SEG, "m2", SeCancelado<&R::VL_SEG>, nullptr)                     \
    F(Currency, VL_OUT_DA, "m2", SeCancelado<&R::VL_OUT_DA>, nullptr)               \
    F(Currency, VL_BC_ICMS, "m2", SeCancelado<&R::VL_BC_ICMS>, nullptr)             \
    F(Currency, VL_ICMS, "m2", SeCancelado<&R::VL_ICMS>, nullptr)                   \
    F(Currency, VL_BC_ICMS_ST, "m2", SeCanceladoOuNFCe<&R::VL_BC_ICMS_ST>, nullptr) \
    F(Currency, VL_ICMS_ST, "m2", SeCanceladoOuNFCe<&R::VL_ICMS_ST>, nullptr)       \
    F(Currency, VL_IPI, "m2", SeCanceladoOuNFCe<&R::VL_IPI>, nullptr)               \
    F(Currency, VL_PIS, "m2?", nullptr, nullptr)                                    \
    F(Currency, VL_COFINS, "m2?", nullptr, nullptr)                                 \
    F(Currency, VL_PIS_ST, "m2?", nullptr, nullptr)                                 \
    F(Currency, VL_COFINS_ST, "m2?", nullptr, nullptr)

// ALIQ_ICMS has the format m2w6, unlike the plain m2 of the amounts around it and of the ALIQ_ICMS
// in C170. CST_ICMS and CFOP use z3 and z4 here but c3 and c4 in C185 and C186, so rows with the
// same name cannot be copied between lists unchecked.
#define FIS_EFD_C190_FIELDS(F)                         \
    F(QString, CST_ICMS, "z3", nullptr, nullptr)       \
    F(QString, CFOP, "z4", nullptr, nullptr)           \
    F(Currency, ALIQ_ICMS, "m2w6", nullptr, nullptr)   \
    F(Currency, VL_OPR, "m2", nullptr, nullptr)        \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)    \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)       \
    F(Currency, VL_BC_ICMS_ST, "m2", nullptr, nullptr) \
    F(Currency, VL_ICMS_ST, "m2", nullptr, nullptr)    \
    F(Currency, VL_RED_BC, "m2", nullptr, nullptr)     \
    F(Currency, VL_IPI, "m2", nullptr, nullptr)        \
    F(QString, COD_OBS, "c6", nullptr, nullptr)

// These amounts complete one C190 and carry no key of their own; which C190 they belong to is
// given only by the list that holds them.
#define FIS_EFD_C191_FIELDS(F)                      \
    F(Currency, VL_FCP_OP, "m2", nullptr, nullptr)  \
    F(Currency, VL_FCP_ST, "m2", nullptr, nullptr)  \
    F(Currency, VL_FCP_RET, "m2", nullptr, nullptr)

// COD_OBS has the same name and format as in C190. No row or type here ties the two together, so
// the caller has to keep the codes consistent.
#define FIS_EFD_C195_FIELDS(F)                   \
    F(QString, COD_OBS, "c6", nullptr, nullptr)  \
    F(QString, TXT_COMPL, "t", nullptr, nullptr)

// The rate keeps the m2w6 format of C190, while the amounts on both sides of it are m2. COD_ITEM
// is plain text, not a link to a C170 record, so the item it names must be kept in step by hand.
#define FIS_EFD_C197_FIELDS(F)                        \
    F(QString, COD_AJ, "c10", nullptr, nullptr)       \
    F(QString, DESCR_COMPL_AJ, "t", nullptr, nullptr) \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)     \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)   \
    F(Currency, ALIQ_ICMS, "m2w6", nullptr, nullptr)  \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)      \
    F(Currency, VL_OUTROS, "m2", nullptr, nullptr)

// A single int, kept as a field list so that the closer can be expanded by the same macros as the
// other records.
#define FIS_EFD_C990_FIELDS(F) F(int, QTD_LIN_C, "i", nullptr, nullptr)

// Three amounts without gate or value function, so their text follows from the format m2 alone.
#define FIS_EFD_C101_FIELDS(F)                           \
    F(Currency, VL_FCP_UF_DEST, "m2", nullptr, nullptr)  \
    F(Currency, VL_ICMS_UF_DEST, "m2", nullptr, nullptr) \
    F(Currency, VL_ICMS_UF_REM, "m2", nullptr, nullptr)

// OPER has its own enum, TFisIndOperST, which is not interchangeable with the TFisIndOper of
// IND_OPER in C100 and C113.
#define FIS_EFD_C105_FIELDS(F)                    \
    F(TFisIndOperST, OPER, "i", nullptr, nullptr) \
    F(QString, UF, "c2", nullptr, nullptr)

// The text record under which C111 to C116 hang; the fields here hold only the code and the free
// text, and the references go into the child lists.
#define FIS_EFD_C110_FIELDS(F)                   \
    F(QString, COD_INF, "c6", nullptr, nullptr)  \
    F(QString, TXT_COMPL, "t", nullptr, nullptr)

// IND_PROC goes through IndProcC111 even though its format is i. A new value in TFisOrigemProcesso
// has to be checked against that function too.
#define FIS_EFD_C111_FIELDS(F)                                 \
    F(QString, NUM_PROC, "t", nullptr, nullptr)                \
    F(TFisOrigemProcesso, IND_PROC, "i", IndProcC111, nullptr)

// The two dates share the format dt? and stand next to each other, due date before payment date;
// swapping the rows would still compile and would exchange them on the line.
#define FIS_EFD_C112_FIELDS(F)                          \
    F(TFisDoctoArrecada, COD_DA, "i", nullptr, nullptr) \
    F(QString, UF, "c2", nullptr, nullptr)              \
    F(QString, NUM_DA, "t", nullptr, nullptr)           \
    F(QString, COD_AUT, "t", nullptr, nullptr)          \
    F(Currency, VL_DA, "m2", nullptr, nullptr)          \
    F(TDateTime, DT_VCTO, "dt?", nullptr, nullptr)      \
    F(TDateTime, DT_PGTO, "dt?", nullptr, nullptr)

// SER is c4 here against c3 in C100, so a series does not follow the same format in both records.
// CHV_DOCe is gated by Desde011 and stands last, so the fields before it keep their positions
// whether or not the gate lets it through. The member exists in the struct in either case.
#define FIS_EFD_C113_FIELDS(F)                      \
    F(TFisIndOper, IND_OPER, "i", nullptr, nullptr) \
    F(TFisIndEmit, IND_EMIT, "i", nullptr, nullptr) \
    F(QString, COD_PART, "c60", nullptr, nullptr)   \
    F(QString, COD_MOD, "c2", nullptr, nullptr)     \
    F(QString, SER, "c4", nullptr, nullptr)         \
    F(QString, SUB, "c3", nullptr, nullptr)         \
    F(QString, NUM_DOC, "c9", nullptr, nullptr)     \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)   \
    F(QString, CHV_DOCe, "c44", nullptr, Desde011)

// NUM_DOC uses c6 here, while the field of the same name in C100 and C113 uses c9.
#define FIS_EFD_C114_FIELDS(F)                    \
    F(QString, COD_MOD, "c2", nullptr, nullptr)   \
    F(QString, ECF_FAB, "c21", nullptr, nullptr)  \
    F(QString, ECF_CX, "c3", nullptr, nullptr)    \
    F(QString, NUM_DOC, "c6", nullptr, nullptr)   \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)

// After IND_CARGA come two groups of four in the same order, CNPJ, IE, CPF and town code: first
// the _COL fields, then the _ENTG fields. A change to one group normally needs its twin in the
// other. IND_CARGA is mapped by IndCargaC115, so its text does not depend on the enum alone.
#define FIS_EFD_C115_FIELDS(F)                                   \
    F(TFisTipoTransporte, IND_CARGA, "i", IndCargaC115, nullptr) \
    F(QString, CNPJ_COL, "c14", nullptr, nullptr)                \
    F(QString, IE_COL, "c14", nullptr, nullptr)                  \
    F(QString, CPF_COL, "c11", nullptr, nullptr)                 \
    F(QString, COD_MUN_COL, "c7", nullptr, nullptr)              \
    F(QString, CNPJ_ENTG, "c14", nullptr, nullptr)               \
    F(QString, IE_ENTG, "c14", nullptr, nullptr)                 \
    F(QString, CPF_ENTG, "c11", nullptr, nullptr)                \
    F(QString, COD_MUN_ENTG, "c7", nullptr, nullptr)

// The document number is called NUM_CFE here, not NUM_DOC as in C113 and C114, though it takes the
// c6 format of C114.
#define FIS_EFD_C116_FIELDS(F)                    \
    F(QString, COD_MOD, "c2", nullptr, nullptr)   \
    F(QString, NR_SAT, "c9", nullptr, nullptr)    \
    F(QString, CHV_CFE, "c44", nullptr, nullptr)  \
    F(QString, NUM_CFE, "c6", nullptr, nullptr)   \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)

// PIS_IMP and COFINS_IMP are amounts in spite of lacking the VL_ prefix that the other records use
// for them.
#define FIS_EFD_C120_FIELDS(F)                              \
    F(TFisDoctoImporta, COD_DOC_IMP, "i", nullptr, nullptr) \
    F(QString, NUM_DOC__IMP, "t", nullptr, nullptr)         \
    F(Currency, PIS_IMP, "m2", nullptr, nullptr)            \
    F(Currency, COFINS_IMP, "m2", nullptr, nullptr)         \
    F(QString, NUM_ACDRAW, "t", nullptr, nullptr)

// VL_SERV_NT stands alone; the other six rows form three pairs, base first and then tax, for
// ISSQN, IRRF and PREV. Keeping a pair together matters because each row is the same type and a
// swap would not be caught by the compiler.
#define FIS_EFD_C130_FIELDS(F)                       \
    F(Currency, VL_SERV_NT, "m2", nullptr, nullptr)  \
    F(Currency, VL_BC_ISSQN, "m2", nullptr, nullptr) \
    F(Currency, VL_ISSQN, "m2", nullptr, nullptr)    \
    F(Currency, VL_BC_IRRF, "m2", nullptr, nullptr)  \
    F(Currency, VL_IRRF, "m2", nullptr, nullptr)     \
    F(Currency, VL_BC_PREV, "m2", nullptr, nullptr)  \
    F(Currency, VL_PREV, "m2", nullptr, nullptr)

// QTD_PARC has no value function, so it is not worked out from the C141 children. A caller that
// adds three instalments also has to set it to 3. IND_TIT is mapped by IndTitC140.
#define FIS_EFD_C140_FIELDS(F)                           \
    F(TFisIndEmit, IND_EMIT, "i", nullptr, nullptr)      \
    F(TFisTipoTitulo, IND_TIT, "t", IndTitC140, nullptr) \
    F(QString, DESC_TIT, "t", nullptr, nullptr)          \
    F(QString, NUM_TIT, "t", nullptr, nullptr)           \
    F(int, QTD_PARC, "z2", nullptr, nullptr)             \
    F(Currency, VL_TIT, "m2", nullptr, nullptr)

// NUM_PARC is text, unlike the int QTD_PARC of the parent, so the caller decides how the
// instalment number is written.
#define FIS_EFD_C141_FIELDS(F)                     \
    F(QString, NUM_PARC, "c2", nullptr, nullptr)   \
    F(TDateTime, DT_VCTO, "dt?", nullptr, nullptr) \
    F(Currency, VL_PARC, "m2", nullptr, nullptr)

// The shorter of two transport records: its six fields also appear in C165, in the same relative
// order but with others in between.
#define FIS_EFD_C160_FIELDS(F)                    \
    F(QString, COD_PART, "c60", nullptr, nullptr) \
    F(QString, VEIC_ID, "c7", nullptr, nullptr)   \
    F(int, QTD_VOL, "i", nullptr, nullptr)        \
    F(Currency, PESO_BRT, "m2", nullptr, nullptr) \
    F(Currency, PESO_LIQ, "m2", nullptr, nullptr) \
    F(QString, UF_ID, "c2", nullptr, nullptr)

// Holds the six fields of C160 plus six more: four between VEIC_ID and QTD_VOL, two between
// PESO_LIQ and UF_ID. QTD_VOL is therefore row 3 there and row 7 here. HORA is text in the format
// c6 and not a TDateTime, so the caller supplies the time already formatted.
#define FIS_EFD_C165_FIELDS(F)                    \
    F(QString, COD_PART, "c60", nullptr, nullptr) \
    F(QString, VEIC_ID, "c7", nullptr, nullptr)   \
    F(QString, COD_AUT, "t", nullptr, nullptr)    \
    F(QString, NR_PASSE, "t", nullptr, nullptr)   \
    F(QString, HORA, "c6", nullptr, nullptr)      \
    F(QString, TEMPER, "t", nullptr, nullptr)     \
    F(int, QTD_VOL, "i", nullptr, nullptr)        \
    F(Currency, PESO_BRT, "m2", nullptr, nullptr) \
    F(Currency, PESO_LIQ, "m2", nullptr, nullptr) \
    F(QString, NOM_MOT, "t60", nullptr, nullptr)  \
    F(QString, CPF, "c11", nullptr, nullptr)      \
    F(QString, UF_ID, "c2", nullptr, nullptr)

// Each G row repeats the F row above it with another mask: a rate of 1.65 is 1,65 under #0.00 and
// 1,6500 under #0.0000. Antes2012 and Desde2012 have to exclude each other; if both let the rate
// through, it would be on the line twice and every later field would move one place. IND_MOV here
// is the physical movement enum, unrelated to the IND_MOV of the block opener. VL_ABAT_NT is gated
// by Desde013, whereas the C100 field of that name has no gate.
#define FIS_EFD_C170_FIELDS(F, G)                                      \
    F(QString, NUM_ITEM, "c3", nullptr, nullptr)                       \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)                      \
    F(QString, DESCR_COMPL, "t", nullptr, nullptr)                     \
    F(double, QTD, "m\"#0.00000\"", nullptr, nullptr)                  \
    F(QString, UNID, "c6", nullptr, nullptr)                           \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)                       \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)                       \
    F(TFisIndMovFisica, IND_MOV, "i", nullptr, nullptr)                \
    F(QString, CST_ICMS, "z3", nullptr, nullptr)                       \
    F(QString, CFOP, "z4", nullptr, nullptr)                           \
    F(QString, COD_NAT, "c10", nullptr, nullptr)                       \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)                    \
    F(Currency, ALIQ_ICMS, "m2", nullptr, nullptr)                     \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)                       \
    F(Currency, VL_BC_ICMS_ST, "m2", nullptr, nullptr)                 \
    F(Currency, ALIQ_ST, "m2", nullptr, nullptr)                       \
    F(Currency, VL_ICMS_ST, "m2", nullptr, nullptr)                    \
    F(TFisApuracaoIPI, IND_APUR, "t", IndApurC170, nullptr)            \
    F(QString, CST_IPI, "z2?", nullptr, nullptr)                       \
    F(QString, COD_ENQ, "c3", nullptr, nullptr)                        \
    F(Currency, VL_BC_IPI, "m2", nullptr, nullptr)                     \
    F(Currency, ALIQ_IPI, "m2", nullptr, nullptr)                      \
    F(Currency, VL_IPI, "m2", nullptr, nullptr)                        \
    F(QString, CST_PIS, "z2?", nullptr, nullptr)                       \
    F(Currency, VL_BC_PIS, "m2?", nullptr, nullptr)                    \
    F(Currency, ALIQ_PIS_PERC, "m\"#0.00\"?", nullptr, Antes2012)      \
    G(Currency, ALIQ_PIS_PERC, "m\"#0.0000\"?", nullptr, Desde2012)    \
    F(double, QUANT_BC_PIS, "m\"#0.000\"?", nullptr, nullptr)          \
    F(double, ALIQ_PIS_R, "m\"#0.0000\"?", nullptr, nullptr)           \
    F(Currency, VL_PIS, "m2?", nullptr, nullptr)                       \
    F(QString, CST_COFINS, "z2?", nullptr, nullptr)                    \
    F(Currency, VL_BC_COFINS, "m2?", nullptr, nullptr)                 \
    F(Currency, ALIQ_COFINS_PERC, "m\"#0.00\"?", nullptr, Antes2012)   \
    G(Currency, ALIQ_COFINS_PERC, "m\"#0.0000\"?", nullptr, Desde2012) \
    F(double, QUANT_BC_COFINS, "m\"#0.000\"?", nullptr, nullptr)       \
    F(double, ALIQ_COFINS_R, "m\"#0.0000\"?", nullptr, nullptr)        \
    F(Currency, VL_COFINS, "m2?", nullptr, nullptr)                    \
    F(QString, COD_CTA, "t", nullptr, nullptr)                         \
    F(Currency, VL_ABAT_NT, "m2?", nullptr, Desde013)

// The quantity is named QTDE and formatted d3, while the item above it has QTD with a five-decimal
// mask, so the same volume can be written with different precision in the two records.
#define FIS_EFD_C171_FIELDS(F)                     \
    F(QString, NUM_TANQUE, "z3", nullptr, nullptr) \
    F(double, QTDE, "d3", nullptr, nullptr)

// Base, rate and amount in that order. All three are Currency with the format m2, so the order of
// the rows is the only thing that tells them apart on the line.
#define FIS_EFD_C172_FIELDS(F)                       \
    F(Currency, VL_BC_ISSQN, "m2", nullptr, nullptr) \
    F(Currency, ALIQ_ISSQN, "m2", nullptr, nullptr)  \
    F(Currency, VL_ISSQN, "m2", nullptr, nullptr)

// IND_MED and TP_PROD use the format i without a value function, the same treatment as plain int
// fields such as QTD_VOL. No mapping step stands between these enums and the line. The two dates
// are again told apart only by row order.
#define FIS_EFD_C173_FIELDS(F)                                 \
    F(QString, LOTE_MED, "t", nullptr, nullptr)                \
    F(double, QTD_ITEM, "d3", nullptr, nullptr)                \
    F(TDateTime, DT_FAB, "dt?", nullptr, nullptr)              \
    F(TDateTime, DT_VAL, "dt?", nullptr, nullptr)              \
    F(TFisTipoBaseMedicamento, IND_MED, "i", nullptr, nullptr) \
    F(TFisTipoProduto, TP_PROD, "i", nullptr, nullptr)         \
    F(Currency, VL_TAB_MAX, "m2", nullptr, nullptr)

// DESCR_COMPL shares its name with a C170 field but is a separate member; setting the item's text
// does not fill this one.
#define FIS_EFD_C174_FIELDS(F)                          \
    F(TFisTipoArmaFogo, IND_ARM, "i", nullptr, nullptr) \
    F(QString, NUM_ARM, "t", nullptr, nullptr)          \
    F(QString, DESCR_COMPL, "t", nullptr, nullptr)

// IND_VEIC_OPER passes through IndVeicOperC175 before it is written, so its enum cannot be
// extended without looking at that function.
#define FIS_EFD_C175_FIELDS(F)                                       \
    F(TFisIndVeicOper, IND_VEIC_OPER, "i", IndVeicOperC175, nullptr) \
    F(QString, CNPJ, "c14", nullptr, nullptr)                        \
    F(QString, UF, "c2", nullptr, nullptr)                           \
    F(QString, CHASSI_VEIC, "c17", nullptr, nullptr)

// The line grows only at its end. The first eight rows have no gate, seventeen more depend on
// Desde2017 and the last on Desde2017E013, so 8, 25 or 26 fields follow REG. Since the gated rows
// stand behind the others, the first eight keep their positions in each case. A new field belongs
// at the end with its own gate; placed among the 2017 rows it would shift the layouts already in
// use. COD_MOT_RES is the only mapped row, through CodMotResC176.
#define FIS_EFD_C176_FIELDS(F)                                             \
    F(QString, COD_MOD_ULT_E, "c2", nullptr, nullptr)                      \
    F(QString, NUM_DOC_ULT_E, "c9", nullptr, nullptr)                      \
    F(QString, SER_ULT_E, "c3", nullptr, nullptr)                          \
    F(TDateTime, DT_ULT_E, "dt?", nullptr, nullptr)                        \
    F(QString, COD_PART_ULT_E, "c60", nullptr, nullptr)                    \
    F(double, QUANT_ULT_E, "d3", nullptr, nullptr)                         \
    F(double, VL_UNIT_ULT_E, "d3", nullptr, nullptr)                       \
    F(double, VL_UNIT_BC_ST, "d3", nullptr, nullptr)                       \
    F(QString, CHAVE_NFE_ULT_E, "c44", nullptr, Desde2017)                 \
    F(QString, NUM_ITEM_ULT_E, "c3", nullptr, Desde2017)                   \
    F(Currency, VL_UNIT_BC_ICMS_ULT_E, "d2?", nullptr, Desde2017)          \
    F(Currency, ALIQ_ICMS_ULT_E, "d2?", nullptr, Desde2017)                \
    F(Currency, VL_UNIT_LIMITE_BC_ICMS_ULT_E, "d2?", nullptr, Desde2017)   \
    F(Currency, VL_UNIT_ICMS_ULT_E, "d3?", nullptr, Desde2017)             \
    F(Currency, ALIQ_ST_ULT_E, "d2?", nullptr, Desde2017)                  \
    F(Currency, VL_UNIT_RES, "d3?", nullptr, Desde2017)                    \
    F(QString, COD_RESP_RET, "t", nullptr, Desde2017)                      \
    F(TFisMotivoRessarcimento, COD_MOT_RES, "t", CodMotResC176, Desde2017) \
    F(QString, CHAVE_NFE_RET, "c44", nullptr, Desde2017)                   \
    F(QString, COD_PART_NFE_RET, "c60", nullptr, Desde2017)                \
    F(QString, SER_NFE_RET, "c3", nullptr, Desde2017)                      \
    F(QString, NUM_NFE_RET, "c9", nullptr, Desde2017)                      \
    F(QString, ITEM_NFE_RET, "c3", nullptr, Desde2017)                     \
    F(QString, COD_DA, "t", nullptr, Desde2017)                            \
    F(QString, NUM_DA, "t", nullptr, Desde2017)                            \
    F(Currency, VL_UNIT_RES_FCP_ST, "m3", nullptr, Desde2017E013)

// Two layouts in one list: the two seal fields under Antes013, or the single COD_INF_ITEM under
// Desde013. All three members exist in the struct regardless of the layout, so a caller has to
// fill those that match the period. QT_SELO_IPI is a quantity held as Currency, with the format
// m0.
#define FIS_EFD_C177_FIELDS(F)                        \
    F(QString, COD_SELO_IPI, "t", nullptr, Antes013)  \
    F(Currency, QT_SELO_IPI, "m0", nullptr, Antes013) \
    F(QString, COD_INF_ITEM, "t", nullptr, Desde013)

// Mixes types: the unit value is Currency with m2, the quantity a double with d3. Changing one to
// match the other would change the text on the line.
#define FIS_EFD_C178_FIELDS(F)                   \
    F(QString, CL_ENQ, "c5", nullptr, nullptr)   \
    F(Currency, VL_UNID, "m2", nullptr, nullptr) \
    F(double, QUANT_PAD, "d3", nullptr, nullptr)

// Two groups: the first three amounts concern ST, the last two are base and tax with the ending
// RET. None has a gate.
#define FIS_EFD_C179_FIELDS(F)                           \
    F(Currency, BC_ST_ORIG_DEST, "m2", nullptr, nullptr) \
    F(Currency, ICMS_ST_REP, "m2", nullptr, nullptr)     \
    F(Currency, ICMS_ST_COMPL, "m2", nullptr, nullptr)   \
    F(Currency, BC_RET, "m2", nullptr, nullptr)          \
    F(Currency, ICMS_RET, "m2", nullptr, nullptr)

// Quantities are Currency here, not double as QTD in C170 or QTDE in C171, so a caller that has a
// double needs Currency::FromDouble. COD_RESP_RET, COD_DA and NUM_DA also occur in C176, where
// they are gated; here they have no gate. There is no item number, because the record sits in the
// list of its C170.
#define FIS_EFD_C180_FIELDS(F)                                   \
    F(QString, COD_RESP_RET, "t", nullptr, nullptr)              \
    F(Currency, QUANT_CONV, "m6", nullptr, nullptr)              \
    F(QString, UNID, "c6", nullptr, nullptr)                     \
    F(Currency, VL_UNIT_CONV, "m6", nullptr, nullptr)            \
    F(Currency, VL_UNIT_ICMS_OP_CONV, "m6", nullptr, nullptr)    \
    F(Currency, VL_UNIT_BC_ICMS_ST_CONV, "m6", nullptr, nullptr) \
    F(Currency, VL_UNIT_ICMS_ST_CONV, "m6", nullptr, nullptr)    \
    F(Currency, VL_UNIT_FCP_ST_CONV, "m6", nullptr, nullptr)     \
    F(QString, COD_DA, "t", nullptr, nullptr)                    \
    F(QString, NUM_DA, "t", nullptr, nullptr)

// Unit values after the document fields take the format d6?, while QUANT_CONV is m6. The last four
// rows are two pairs, ICMS ST before FCP ST, first with the ending REST and then COMPL. Like C180
// it carries no COD_ITEM, since its parent C170 has it; NUM_ITEM_SAIDA belongs to the outgoing
// document.
#define FIS_EFD_C181_FIELDS(F)                                                   \
    F(QString, COD_MOT_REST_COMPL, "c5", nullptr, nullptr)                       \
    F(Currency, QUANT_CONV, "m6", nullptr, nullptr)                              \
    F(QString, UNID, "c6", nullptr, nullptr)                                     \
    F(QString, COD_MOD_SAIDA, "c2", nullptr, nullptr)                            \
    F(QString, SERIE_SAIDA, "c3", nullptr, nullptr)                              \
    F(QString, ECF_FAB_SAIDA, "c21", nullptr, nullptr)                           \
    F(QString, NUM_DOC_SAIDA, "c9", nullptr, nullptr)                            \
    F(QString, CHV_DFE_SAIDA, "c44", nullptr, nullptr)                           \
    F(TDateTime, DT_DOC_SAIDA, "dt?", nullptr, nullptr)                          \
    F(QString, NUM_ITEM_SAIDA, "c3", nullptr, nullptr)                           \
    F(Currency, VL_UNIT_CONV_SAIDA, "d6?", nullptr, nullptr)                     \
    F(Currency, VL_UNIT_ICMS_OP_ESTOQUE_CONV_SAIDA, "d6?", nullptr, nullptr)     \
    F(Currency, VL_UNIT_ICMS_ST_ESTOQUE_CONV_SAIDA, "d6?", nullptr, nullptr)     \
    F(Currency, VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV_SAIDA, "d6?", nullptr, nullptr) \
    F(Currency, VL_UNIT_ICMS_NA_OPERACAO_CONV_SAIDA, "d6?", nullptr, nullptr)    \
    F(Currency, VL_UNIT_ICMS_OP_CONV_SAIDA, "d6?", nullptr, nullptr)             \
    F(Currency, VL_UNIT_ICMS_ST_CONV_REST, "d6?", nullptr, nullptr)              \
    F(Currency, VL_UNIT_FCP_ST_CONV_REST, "d6?", nullptr, nullptr)               \
    F(Currency, VL_UNIT_ICMS_ST_CONV_COMPL, "d6?", nullptr, nullptr)             \
    F(Currency, VL_UNIT_FCP_ST_CONV_COMPL, "d6?", nullptr, nullptr)

// Hangs directly below C100 and not below an item, so it names the item itself through NUM_ITEM,
// COD_ITEM, CST_ICMS and CFOP. The unit values mix two formats: the two rows after VL_UNIT_CONV
// and the two COMPL rows are d6?, the five rows between them m6. The format has to be chosen row
// by row and not for the record as a whole.
#define FIS_EFD_C185_FIELDS(F)                                            \
    F(QString, NUM_ITEM, "c3", nullptr, nullptr)                          \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)                         \
    F(QString, CST_ICMS, "c3", nullptr, nullptr)                          \
    F(QString, CFOP, "c4", nullptr, nullptr)                              \
    F(QString, COD_MOT_REST_COMPL, "c5", nullptr, nullptr)                \
    F(Currency, QUANT_CONV, "m6", nullptr, nullptr)                       \
    F(QString, UNID, "c6", nullptr, nullptr)                              \
    F(Currency, VL_UNIT_CONV, "m6", nullptr, nullptr)                     \
    F(Currency, VL_UNIT_ICMS_NA_OPERACAO_CONV, "d6?", nullptr, nullptr)   \
    F(Currency, VL_UNIT_ICMS_OP_CONV, "d6?", nullptr, nullptr)            \
    F(Currency, VL_UNIT_ICMS_OP_ESTOQUE_CONV, "m6", nullptr, nullptr)     \
    F(Currency, VL_UNIT_ICMS_ST_ESTOQUE_CONV, "m6", nullptr, nullptr)     \
    F(Currency, VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV, "m6", nullptr, nullptr) \
    F(Currency, VL_UNIT_ICMS_ST_CONV_REST, "m6", nullptr, nullptr)        \
    F(Currency, VL_UNIT_FCP_ST_CONV_REST, "m6", nullptr, nullptr)         \
    F(Currency, VL_UNIT_ICMS_ST_CONV_COMPL, "d6?", nullptr, nullptr)      \
    F(Currency, VL_UNIT_FCP_ST_CONV_COMPL, "d6?", nullptr, nullptr)

// Names its item with the same first seven rows as C185, then gives the incoming document.
// Compared with the outgoing document of C181 there is no ECF_FAB field, so the two groups do not
// line up row for row. The unit values here are all m6.
#define FIS_EFD_C186_FIELDS(F)                                           \
    F(QString, NUM_ITEM, "c3", nullptr, nullptr)                         \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)                        \
    F(QString, CST_ICMS, "c3", nullptr, nullptr)                         \
    F(QString, CFOP, "c4", nullptr, nullptr)                             \
    F(QString, COD_MOT_REST_COMPL, "c5", nullptr, nullptr)               \
    F(Currency, QUANT_CONV, "m6", nullptr, nullptr)                      \
    F(QString, UNID, "c6", nullptr, nullptr)                             \
    F(QString, COD_MOD_ENTRADA, "c2", nullptr, nullptr)                  \
    F(QString, SERIE_ENTRADA, "c3", nullptr, nullptr)                    \
    F(QString, NUM_DOC_ENTRADA, "c9", nullptr, nullptr)                  \
    F(QString, CHV_DFE_ENTRADA, "c44", nullptr, nullptr)                 \
    F(TDateTime, DT_DOC_ENTRADA, "dt?", nullptr, nullptr)                \
    F(QString, NUM_ITEM_ENTRADA, "c3", nullptr, nullptr)                 \
    F(Currency, VL_UNIT_CONV_ENTRADA, "m6", nullptr, nullptr)            \
    F(Currency, VL_UNIT_ICMS_OP_CONV_ENTRADA, "m6", nullptr, nullptr)    \
    F(Currency, VL_UNIT_BC_ICMS_ST_CONV_ENTRADA, "m6", nullptr, nullptr) \
    F(Currency, VL_UNIT_ICMS_ST_CONV_ENTRADA, "m6", nullptr, nullptr)    \
    F(Currency, VL_UNIT_FCP_ST_CONV_ENTRADA, "m6", nullptr, nullptr)
// Records without children of their own.
#define FIS_EFD_BLOCO_C_PLAIN_RECORDS(X) \
    X(C101) X(C105) X(C111) X(C112) X(C113) X(C114) X(C115) X(C116) X(C120) X(C130) X(C141) X(C160) \
    X(C165) X(C171) X(C172) X(C173) X(C174) X(C175) X(C176) X(C177) X(C178) X(C179) X(C180) X(C181) \
    X(C185) X(C186) X(C191) X(C197)

// Builds three names from one code: C101 expands FIS_EFD_C101_FIELDS into struct TRegistroC101 and
// adds the class TRegistroC101List. A new plain record thus needs a field list under exactly that
// name and its code in the list above. The list is a derived class, not an alias, so it is a type
// of its own.
#define FIS_EFD_BLOCO_C_PLAIN_RECORD(code)                 \
    struct TRegistro##code {                               \
        FIS_EFD_##code##_FIELDS(SPED_MEMBER)               \
    };                                                     \
    class TRegistro##code##List : public TSpedRecordList<TRegistro##code> {};
// Has to come before the structs below: they hold these lists by value, which requires complete
// types. The record list itself stays defined after this, only the helper macro is removed.
FIS_EFD_BLOCO_C_PLAIN_RECORDS(FIS_EFD_BLOCO_C_PLAIN_RECORD)
#undef FIS_EFD_BLOCO_C_PLAIN_RECORD

struct TRegistroC110 {
    // The macro lays down the record's own fields first; the child lists follow as ordinary
    // members, so they are not part of the field list or of the line of C110.
    FIS_EFD_C110_FIELDS(SPED_MEMBER)
    TRegistroC111List RegistroC111;
    TRegistroC112List RegistroC112;
    TRegistroC113List RegistroC113;
    TRegistroC114List RegistroC114;
    TRegistroC115List RegistroC115;
    TRegistroC116List RegistroC116;
};
class TRegistroC110List : public TSpedRecordList<TRegistroC110> {};

// Parent of the instalments: defined after the plain records because C141List is a member by
// value, and before C100, which holds a list of C140.
struct TRegistroC140 {
    FIS_EFD_C140_FIELDS(SPED_MEMBER)
    TRegistroC141List RegistroC141;
};
class TRegistroC140List : public TSpedRecordList<TRegistroC140> {};

struct TRegistroC170 {
    // F rows become members and G rows are passed to SPED_NO_MEMBER. ALIQ_PIS_PERC and
    // ALIQ_COFINS_PERC occur as both, and declaring either twice in one struct would not compile.
    // The caller sets one member whatever mask is used for writing.
    FIS_EFD_C170_FIELDS(SPED_MEMBER, SPED_NO_MEMBER)
    TRegistroC171List RegistroC171;
    TRegistroC172List RegistroC172;
    TRegistroC173List RegistroC173;
    TRegistroC174List RegistroC174;
    TRegistroC175List RegistroC175;
    TRegistroC176List RegistroC176;
    TRegistroC177List RegistroC177;
    TRegistroC178List RegistroC178;
    TRegistroC179List RegistroC179;
    // C180 and C181 belong to one item, in contrast to C185 and C186, which C100 holds itself.
    TRegistroC180List RegistroC180;
    TRegistroC181List RegistroC181;
};
class TRegistroC170List : public TSpedRecordList<TRegistroC170> {};

// One analytic total with its C191 complement. The complement is a list like the other children,
// so the type does not limit it to one entry.
struct TRegistroC190 {
    FIS_EFD_C190_FIELDS(SPED_MEMBER)
    TRegistroC191List RegistroC191;
};
class TRegistroC190List : public TSpedRecordList<TRegistroC190> {};

// An observation and the adjustments made under it; a C197 can only be reached through its C195,
// never from C100 directly.
struct TRegistroC195 {
    FIS_EFD_C195_FIELDS(SPED_MEMBER)
    TRegistroC197List RegistroC197;
};
class TRegistroC195List : public TSpedRecordList<TRegistroC195> {};

struct TRegistroC100 {
    // SPED_MEMBER can use only the type and name of a row. The value column mentions R, which is
    // not declared in this struct and gets its meaning where the writer's tables expand the same
    // list.
    FIS_EFD_C100_FIELDS(SPED_MEMBER)
    TRegistroC101List RegistroC101;
    TRegistroC105List RegistroC105;
    TRegistroC110List RegistroC110;
    TRegistroC120List RegistroC120;
    TRegistroC130List RegistroC130;
    TRegistroC140List RegistroC140;
    TRegistroC160List RegistroC160;
    TRegistroC165List RegistroC165;
    TRegistroC170List RegistroC170;
    // Siblings of the item list and not its children, so removing or reordering items in
    // RegistroC170 leaves these records as they are.
    TRegistroC185List RegistroC185;
    TRegistroC186List RegistroC186;
    TRegistroC190List RegistroC190;
    TRegistroC195List RegistroC195;
};
class TRegistroC100List : public TSpedRecordList<TRegistroC100> {};

// Opener of block C: starts without data; its ten lists of top-level records.
class TRegistroC001 : public TOpenBlocos {
public:
    // IND_MOV is a member of the base class, which this constructor's initializer list cannot
    // name, so it is assigned in the body. Nothing in this class switches it when one of the lists
    // gains a record.
    TRegistroC001() { IND_MOV = imSemDados; }

    TRegistroC100List RegistroC100;
    // From here on the lists belong to the other groups, whose headers have to be included above
    // because the lists are held by value.
    TRegistroC300List RegistroC300;
    TRegistroC350List RegistroC350;
    TRegistroC400List RegistroC400;
    TRegistroC495List RegistroC495;
    TRegistroC500List RegistroC500;
    TRegistroC600List RegistroC600;
    TRegistroC700List RegistroC700;
    TRegistroC800List RegistroC800;
    TRegistroC860List RegistroC860;
};

// Has no list class, unlike the plain records, and is not a member of the opener: it is a record
// on its own beside TRegistroC001.
struct TRegistroC990 {
    FIS_EFD_C990_FIELDS(SPED_MEMBER)
};

} // namespace FisEFDBloco_C
