// The utility-bill and SAT records of block C of the EFD PIS/COFINS file,
// below an establishment C010: the bills C500 (C501, C505, C509), their
// consolidation C600 (C601, C605, C609), the SAT coupons C800 (C810, C820,
// C830: kept, never written) and their consolidation per device and day
// C860 (C870, C880, C890). Field lists as in fis_epc_bloco_c_documentos.h;
// the tables are in fis_epc_bloco_c_utilities.cpp.
//
//   FisEPCBloco_C::TRegistroC500 conta;
//   conta.SUB = 1; conta.NUM_DOC = 1234;                // "001", "000001234"
//   conta.RegistroC501.New()->NAT_BC_CRED = bccEstoqueAberturaBens;   // "18"
#pragma once

#include "sped/contrib/fis_epc_bloco_c_documentos.h"

namespace FisEPCBloco_C {

// CHV_DOCe is on the line from layout 3.20 on.
#define FIS_EPC_C500_FIELDS(F)                                 \
    F(QString, COD_PART, "c60", nullptr, nullptr)              \
    F(QString, COD_MOD, "z2", nullptr, nullptr)                \
    F(TFisCodSit, COD_SIT, "t", CodSit<&R::COD_SIT>, nullptr)  \
    F(QString, SER, "c4", nullptr, nullptr)                    \
    F(int, SUB, "z3", nullptr, nullptr)                        \
    F(int, NUM_DOC, "z9", nullptr, nullptr)                    \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)              \
    F(TDateTime, DT_ENT, "dt?", nullptr, nullptr)              \
    F(Currency, VL_DOC, "m2", nullptr, nullptr)                \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)               \
    F(QString, COD_INF, "c6", nullptr, nullptr)                \
    F(Currency, VL_PIS, "m2", nullptr, nullptr)                \
    F(Currency, VL_COFINS, "m2", nullptr, nullptr)             \
    F(QString, CHV_DOCe, "c44", nullptr, DesdeVersao320)

// C501 (PIS) and C505 (COFINS).
#define FIS_EPC_C501_CONTRIBUICAO(F, T, cst)                                   \
    F(cst, CST_##T, "t", Cst<&R::CST_##T>, nullptr)                            \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)                               \
    F(TFisNatBcCred, NAT_BC_CRED, "t", NatBcCred<&R::NAT_BC_CRED>, nullptr)    \
    F(Currency, VL_BC_##T, "m2", nullptr, nullptr)                             \
    F(Currency, ALIQ_##T, "d4", nullptr, nullptr)                              \
    F(Currency, VL_##T, "m2", nullptr, nullptr)                                \
    F(QString, COD_CTA, "t", nullptr, nullptr)
// The contribution is pasted into the member names, so PIS gives CST_PIS, VL_BC_PIS, ALIQ_PIS and
// VL_PIS. Changing the shared list changes C505 too.
#define FIS_EPC_C501_FIELDS(F) FIS_EPC_C501_CONTRIBUICAO(F, PIS, TFisCstPis)
// The same columns for COFINS: a rate of 7.6 is written "7,6000", and a credit nature never set
// leaves its field empty.
#define FIS_EPC_C505_FIELDS(F) FIS_EPC_C501_CONTRIBUICAO(F, COFINS, TFisCstCofins)
// A process of kind opNenhum gives an empty field, so a C509 with no number either is written
// "|C509|||".
#define FIS_EPC_C509_FIELDS(F) FIS_EPC_C_PROCESSO_FIELDS(F)

// The quantities QTD_CONS, QTD_CANC and CONS are written as amounts.
#define FIS_EPC_C600_FIELDS(F)                                   \
    F(QString, COD_MOD, "z2", nullptr, nullptr)                  \
    F(int, COD_MUN, "z7", nullptr, nullptr)                      \
    F(QString, SER, "z4", nullptr, nullptr)                      \
    F(int, SUB, "z3", nullptr, nullptr)                          \
    F(int, COD_CONS, "z2", nullptr, nullptr)                     \
    F(int, QTD_CONS, "m2", Real<&R::QTD_CONS>, nullptr)          \
    F(int, QTD_CANC, "m2", Real<&R::QTD_CANC>, nullptr)          \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)                \
    F(Currency, VL_DOC, "m2", nullptr, nullptr)                  \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)                 \
    F(int, CONS, "m2", Real<&R::CONS>, nullptr)                  \
    F(Currency, VL_FORN, "m2", nullptr, nullptr)                 \
    F(Currency, VL_SERV_NT, "m2", nullptr, nullptr)              \
    F(Currency, VL_TERC, "m2", nullptr, nullptr)                 \
    F(Currency, VL_DA, "m2", nullptr, nullptr)                   \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)              \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)                 \
    F(Currency, VL_BC_ICMS_ST, "m2", nullptr, nullptr)           \
    F(Currency, VL_ICMS_ST, "m2", nullptr, nullptr)              \
    F(Currency, VL_PIS, "m2", nullptr, nullptr)                  \
    F(Currency, VL_COFINS, "m2", nullptr, nullptr)

// C601 (PIS) and C605 (COFINS).
#define FIS_EPC_C601_CONTRIBUICAO(F, T, cst)              \
    F(cst, CST_##T, "t", Cst<&R::CST_##T>, nullptr)       \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)          \
    F(Currency, VL_BC_##T, "m2", nullptr, nullptr)        \
    F(Currency, ALIQ_##T, "d4", nullptr, nullptr)         \
    F(Currency, VL_##T, "m2", nullptr, nullptr)           \
    F(QString, COD_CTA, "t", nullptr, nullptr)
// Lacks the NAT_BC_CRED column of C501, so the two lists cannot be merged; the order of the rows
// is the order of the fields on the line.
#define FIS_EPC_C601_FIELDS(F) FIS_EPC_C601_CONTRIBUICAO(F, PIS, TFisCstPis)
#define FIS_EPC_C605_FIELDS(F) FIS_EPC_C601_CONTRIBUICAO(F, COFINS, TFisCstCofins)
// The process columns are shared with C509 and C890. An untouched kind is written "1".
#define FIS_EPC_C609_FIELDS(F) FIS_EPC_C_PROCESSO_FIELDS(F)

// Numbers are padded with zeros: NR_SAT 900001 gives "000900001" and DOC_INI 1 gives "000001". A
// date never set gives an empty field.
#define FIS_EPC_C860_FIELDS(F)                      \
    F(QString, COD_MOD, "z2", nullptr, nullptr)     \
    F(int, NR_SAT, "z9", nullptr, nullptr)          \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)   \
    F(int, DOC_INI, "z6", nullptr, nullptr)         \
    F(int, DOC_FIM, "z6", nullptr, nullptr)

// The variants of C870 and C880 are amounts, an empty one zero.
#define FIS_EPC_C870_CONTRIBUICAO(F, T, cst)                                 \
    F(cst, CST_##T, "t", Cst<&R::CST_##T>, nullptr)                          \
    F(QVariant, VL_BC_##T, "m2", Numero<&R::VL_BC_##T>, nullptr)             \
    F(QVariant, ALIQ_##T, "d4", Aliquota##T##C870, nullptr)                   \
    F(QVariant, VL_##T, "m2", Numero<&R::VL_##T>, nullptr)

// One line carries both contributions, PIS before COFINS. CFOP is text here, and left empty it is
// still written "0000". An item of 20.0 with nothing else set gives "20,00", then zeros and CST
// "01" for each contribution.
#define FIS_EPC_C870_FIELDS(F)                                        \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)                     \
    F(QString, CFOP, "z4", nullptr, nullptr)                          \
    F(QVariant, VL_ITEM, "m2", Numero<&R::VL_ITEM>, nullptr)          \
    F(QVariant, VL_DESC, "m2", Numero<&R::VL_DESC>, nullptr)          \
    FIS_EPC_C870_CONTRIBUICAO(F, PIS, TFisCstPis)                     \
    FIS_EPC_C870_CONTRIBUICAO(F, COFINS, TFisCstCofins)               \
    F(QString, COD_CTA, "c60", nullptr, nullptr)

// The contribution by quantity. A zero quantity or rate in the formats "m3" and "m4" is written
// "0,00", not with three or four decimals; ALIQ_PIS of C870, in "d4", gives "0,0000".
#define FIS_EPC_C880_CONTRIBUICAO(F, T, cst)                                  \
    F(cst, CST_##T, "t", Cst<&R::CST_##T>, nullptr)                           \
    F(QVariant, QUANT_BC_##T, "m3", Numero<&R::QUANT_BC_##T>, nullptr)        \
    F(QVariant, ALIQ_##T##_QUANT, "m4", Numero<&R::ALIQ_##T##_QUANT>, nullptr) \
    F(QVariant, VL_##T, "m2", Numero<&R::VL_##T>, nullptr)

// Differs from C870 in having no discount column and in taking quantities for its bases. No rate
// is left empty here, whatever the CST.
#define FIS_EPC_C880_FIELDS(F)                                        \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)                     \
    F(QString, CFOP, "z4", nullptr, nullptr)                          \
    F(QVariant, VL_ITEM, "m2", Numero<&R::VL_ITEM>, nullptr)          \
    FIS_EPC_C880_CONTRIBUICAO(F, PIS, TFisCstPis)                     \
    FIS_EPC_C880_CONTRIBUICAO(F, COFINS, TFisCstCofins)               \
    F(QString, COD_CTA, "c60", nullptr, nullptr)

#define FIS_EPC_C890_FIELDS(F) FIS_EPC_C_PROCESSO_FIELDS(F)

// The child records come before C500, C600 and C860, which hold their lists by value and so need
// the complete types.
FIS_EPC_BLOCO_C_PLAIN_RECORD(C501)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C505)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C509)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C601)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C605)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C609)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C870)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C880)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C890)

struct TRegistroC500 {
    // The list that declares these members also makes the table rows, so a field added there
    // appears both in the record and on the line. The functions it names, such as DesdeVersao320,
    // are needed only where the table is built.
    FIS_EPC_C500_FIELDS(SPED_MEMBER)
    TRegistroC501List RegistroC501;
    // Each bill owns its lists. A new child joins the last bill, and creating one when there is no
    // bill raises the list's index error.
    TRegistroC505List RegistroC505;
    TRegistroC509List RegistroC509;
};
class TRegistroC500List : public TSpedRecordList<TRegistroC500> {};

struct TRegistroC600 {
    // QTD_CONS, QTD_CANC and CONS are integers, so a fraction cannot be kept: 15 is written
    // "15,00" only by its format.
    FIS_EPC_C600_FIELDS(SPED_MEMBER)
    TRegistroC601List RegistroC601;
    TRegistroC605List RegistroC605;
    TRegistroC609List RegistroC609;
};
class TRegistroC600List : public TSpedRecordList<TRegistroC600> {};

// The SAT coupon group: held for the caller, never written.
struct TRegistroC810 {
    // C810 to C830 and C800 spell out their members because no field list or table exists for
    // them; a member added here has no effect on the file.
    QString CFOP;
    Currency VL_ITEM;
    QString COD_ITEM;
    // The braces start the code at its zero value; without them an untouched record would hold an
    // indeterminate one.
    TFisCstPis CST_PIS{};
    // A variant can be empty, which keeps an amount never given apart from a zero.
    QVariant VL_BC_PIS, ALIQ_PIS, VL_PIS;
    TFisCstCofins CST_COFINS{};
    QVariant VL_BC_COFINS, ALIQ_COFINS, VL_COFINS;
    QString COD_CTA;
};
class TRegistroC810List : public TSpedRecordList<TRegistroC810> {};

// The counterpart of C810 for contributions by quantity: a quantity and a rate per unit replace
// the base and the percentage rate.
struct TRegistroC820 {
    QString CFOP;
    Currency VL_ITEM;
    QString COD_ITEM;
    TFisCstPis CST_PIS{};
    QVariant QUANT_BC_PIS, ALIQ_PIS_QUANT, VL_PIS;
    TFisCstCofins CST_COFINS{};
    QVariant QUANT_BC_COFINS, ALIQ_COFINS_QUANT, VL_COFINS;
    QString COD_CTA;
};
class TRegistroC820List : public TSpedRecordList<TRegistroC820> {};

struct TRegistroC830 {
    QString NUM_PROC;
    // Starts at the zero value of the enumeration, like the CST codes of C810.
    TFisOrigemProcesso IND_PROC{};
};
class TRegistroC830List : public TSpedRecordList<TRegistroC830> {};

struct TRegistroC800 {
    QString COD_MOD;
    TFisCodSit COD_SIT{};
    // A plain integer needs its initial value, unlike the strings and variants around it, which
    // start out empty.
    int NUM_CFE = 0;
    TDateTime DT_DOC;
    QVariant VL_CFE, VL_PIS, VL_COFINS;
    // NR_SAT is text in the coupon but an integer in C860, so copying one to the other needs a
    // conversion.
    QString CNPJ_CPF, NR_SAT, CHV_CFE;
    QVariant VL_DESC, VL_MERC, VL_OUT_DA, VL_ICMS, VL_PIS_ST, VL_COFINS_ST;
    // The children stay with their coupon. Writing the block leaves C800 in the establishment,
    // whereas a C860 that was written is removed.
    TRegistroC810List RegistroC810;
    TRegistroC820List RegistroC820;
    TRegistroC830List RegistroC830;
};
class TRegistroC800List : public TSpedRecordList<TRegistroC800> {};

struct TRegistroC860 {
    // All five columns come from the field list; the lists below are written after them, item
    // records before the processes.
    FIS_EPC_C860_FIELDS(SPED_MEMBER)
    TRegistroC870List RegistroC870;
    TRegistroC880List RegistroC880;
    TRegistroC890List RegistroC890;
};
class TRegistroC860List : public TSpedRecordList<TRegistroC860> {};

} // namespace FisEPCBloco_C
