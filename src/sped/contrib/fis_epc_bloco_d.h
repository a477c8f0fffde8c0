// The records of block D of the EFD PIS/COFINS file, per establishment
// (D010): transport services (D100 with its PIS and COFINS data D101, D105
// and processes D111; D200 with D201, D205, D209; D300 with D309; D350 with
// D359) and communication services (D500 with D501, D505, D509; D600 with
// D601, D605, D609). Each record's fields are one list F(type, NAME, fmt,
// value, gate) in line order; the COFINS records are the rows of their PIS
// twins with the contribution's name put in.
//
//   FisEPCBloco_D::TRegistroD001 opener;          // IND_MOV imComDados
//   auto *est = opener.RegistroD010.New(); est->CNPJ = u"06157250000116"_s;
//   est->RegistroD100.New()->COD_MOD = u"57"_s;
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "sped/common/sped_record_table.h"
#include "sped/contrib/fis_epc_blocos.h"
#include "sped/contrib/fis_epc_field_values.h"

#include <QString>
#include <QVariant>

namespace FisEPCBloco_D {

using namespace FisEPCBlocos;
using SpedRecords::TSpedRecordList;

// The list is expanded twice: SPED_MEMBER turns it into the members of the struct below, and
// SPED_FIELD_ROW turns it into the rows of the record table. A field added or moved here therefore
// changes the struct and the written line together.
#define FIS_EPC_D010_FIELDS(F) F(QString, CNPJ, "z14", nullptr, nullptr)

// The amounts of D100: empty for a zero of a cancelled, denied or voided document.
#define FIS_EPC_D100_VALOR(F, NAME) F(Currency, NAME, "m2", ValorD100<&R::NAME>, nullptr)
// The value functions and R are names that must be in scope where the list becomes table rows,
// with R standing for the record. Each amount goes through ValorD100, which looks at COD_SIT: a
// VL_DOC of 0 in a cancelled document comes out empty, the same 0 in a regular one stays 0, and
// 10.50 in a cancelled one is still written. IND_FRT is also special, since its code depends on
// the start of the period.
#define FIS_EPC_D100_FIELDS(F)                                                \
    F(QString, IND_OPER, "c1", nullptr, nullptr)                              \
    F(TFisIndEmit, IND_EMIT, "i", nullptr, nullptr)                           \
    F(QString, COD_PART, "c60", nullptr, nullptr)                             \
    F(QString, COD_MOD, "c2", nullptr, nullptr)                               \
    F(TFisCodSit, COD_SIT, "t", CodSit<&R::COD_SIT>, nullptr)                 \
    F(QString, SER, "c4", nullptr, nullptr)                                   \
    F(QString, SUB, "c3", nullptr, nullptr)                                   \
    F(QString, NUM_DOC, "c9", nullptr, nullptr)                               \
    F(QString, CHV_CTE, "c44", nullptr, nullptr)                              \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)                             \
    F(TDateTime, DT_A_P, "dt?", nullptr, nullptr)                             \
    F(QString, TP_CT_e, "c1", nullptr, nullptr)                               \
    F(QString, CHV_CTE_REF, "c44", nullptr, nullptr)                          \
    FIS_EPC_D100_VALOR(F, VL_DOC)                                             \
    FIS_EPC_D100_VALOR(F, VL_DESC)                                            \
    F(TFisIndFrt, IND_FRT, "t", IndFrtD100, nullptr)                          \
    FIS_EPC_D100_VALOR(F, VL_SERV)                                            \
    FIS_EPC_D100_VALOR(F, VL_BC_ICMS)                                         \
    FIS_EPC_D100_VALOR(F, VL_ICMS)                                            \
    FIS_EPC_D100_VALOR(F, VL_NT)                                              \
    F(QString, COD_INF, "c6", nullptr, nullptr)                               \
    F(QString, COD_CTA, "c60", nullptr, nullptr)

// The freight items of D100: D101 (T PIS) and D105 (T COFINS).
#define FIS_EPC_D1X5_FIELDS(F, T)                                                        \
    F(TFisNaturezaFrtContratado, IND_NAT_FRT, "t", IndNatFrt<&R::IND_NAT_FRT>, nullptr)  \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)                                         \
    F(FisEPCFieldValues::TCst##T, CST_##T, "t", Cst<&R::CST_##T>, nullptr)               \
    F(TFisNatBcCred, NAT_BC_CRED, "t", NatBcCred<&R::NAT_BC_CRED>, nullptr)              \
    F(Currency, VL_BC_##T, "m2", nullptr, nullptr)                                       \
    F(Currency, ALIQ_##T, "d4", nullptr, nullptr)                                        \
    F(Currency, VL_##T, "m2", nullptr, nullptr)                                          \
    F(QString, COD_CTA, "c60", nullptr, nullptr)
// T is pasted into the names, so PIS yields the type TCstPIS and the members CST_PIS, VL_BC_PIS,
// ALIQ_PIS and VL_PIS. Cst<&R::CST_PIS> then compiles only where R is the D101 record.
#define FIS_EPC_D101_FIELDS(F) FIS_EPC_D1X5_FIELDS(F, PIS)
// IND_NAT_FRT, VL_ITEM, NAT_BC_CRED and COD_CTA keep the same names as in D101, because T is not
// part of them. A change to the shared list moves both records.
#define FIS_EPC_D105_FIELDS(F) FIS_EPC_D1X5_FIELDS(F, COFINS)

// The six process records share one field list, so an edit there reaches all of them. The separate
// names are still needed, because FIS_EPC_D_RECORD builds the name FIS_EPC_<code>_FIELDS from the
// record code.
#define FIS_EPC_D111_FIELDS(F) FIS_EPC_PROCESSO_FIELDS(F)
#define FIS_EPC_D209_FIELDS(F) FIS_EPC_PROCESSO_FIELDS(F)
#define FIS_EPC_D309_FIELDS(F) FIS_EPC_PROCESSO_FIELDS(F)
#define FIS_EPC_D359_FIELDS(F) FIS_EPC_PROCESSO_FIELDS(F)
#define FIS_EPC_D509_FIELDS(F) FIS_EPC_PROCESSO_FIELDS(F)
#define FIS_EPC_D609_FIELDS(F) FIS_EPC_PROCESSO_FIELDS(F)

// One record covers a range of documents, from NUM_DOC_INI to NUM_DOC_FIN, both held as int, while
// D100 keeps its single NUM_DOC as text. The amounts have no value function, so unlike in D100 the
// COD_SIT of the record does not empty a zero.
#define FIS_EPC_D200_FIELDS(F)                                                \
    F(QString, COD_MOD, "c2", nullptr, nullptr)                               \
    F(TFisCodSit, COD_SIT, "t", CodSit<&R::COD_SIT>, nullptr)                 \
    F(QString, SER, "c4", nullptr, nullptr)                                   \
    F(QString, SUB, "c3", nullptr, nullptr)                                   \
    F(int, NUM_DOC_INI, "z9", nullptr, nullptr)                               \
    F(int, NUM_DOC_FIN, "z9", nullptr, nullptr)                               \
    F(int, CFOP, "z4", nullptr, nullptr)                                      \
    F(TDateTime, DT_REF, "dt?", nullptr, nullptr)                             \
    F(Currency, VL_DOC, "m2", nullptr, nullptr)                               \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)

// The consolidated tickets of D200: D201 (T PIS) and D205 (T COFINS).
#define FIS_EPC_D2X5_FIELDS(F, T)                                          \
    F(FisEPCFieldValues::TCst##T, CST_##T, "t", Cst<&R::CST_##T>, nullptr) \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)                           \
    F(Currency, VL_BC_##T, "m2", nullptr, nullptr)                         \
    F(Currency, ALIQ_##T, "d4", nullptr, nullptr)                          \
    F(Currency, VL_##T, "m2", nullptr, nullptr)                            \
    F(QString, COD_CTA, "c60", nullptr, nullptr)
// Six fields, starting with the CST. The freight nature and the credit base of D101 have no place
// here, so rows cannot be copied between the two lists by position.
#define FIS_EPC_D201_FIELDS(F) FIS_EPC_D2X5_FIELDS(F, PIS)
// Expands to CST_COFINS, VL_ITEM, VL_BC_COFINS, ALIQ_COFINS, VL_COFINS and COD_CTA, in the same
// positions as the D201 fields.
#define FIS_EPC_D205_FIELDS(F) FIS_EPC_D2X5_FIELDS(F, COFINS)

// Both contributions sit in the record itself, PIS before COFINS, so D300 has no pair of child
// records as D200 has; its one child list is D309. SUB is an int here but text in D100 and D200,
// so a caller cannot pass the same value to all three.
#define FIS_EPC_D300_FIELDS(F)                          \
    F(QString, COD_MOD, "c2", nullptr, nullptr)         \
    F(QString, SER, "c4", nullptr, nullptr)             \
    F(int, SUB, "z3", nullptr, nullptr)                 \
    F(int, NUM_DOC_INI, "z6", nullptr, nullptr)         \
    F(int, NUM_DOC_FIN, "z6", nullptr, nullptr)         \
    F(int, CFOP, "z4", nullptr, nullptr)                \
    F(TDateTime, DT_REF, "dt?", nullptr, nullptr)       \
    F(Currency, VL_DOC, "m2", nullptr, nullptr)         \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)        \
    FIS_EPC_CONTRIBUICAO_FIELDS(F, PIS)                 \
    FIS_EPC_CONTRIBUICAO_FIELDS(F, COFINS)              \
    F(QString, COD_CTA, "c60", nullptr, nullptr)

// One contribution of D350; the quantities are given the size 3, which the mask overrides.
#define FIS_EPC_D350_CONTRIBUICAO(F, T)                                   \
    F(FisEPCFieldValues::TCst##T, CST_##T, "t", Cst<&R::CST_##T>, nullptr)      \
    F(QVariant, VL_BC_##T, "vl2", nullptr, nullptr)                       \
    F(QVariant, ALIQ_##T, "vd4", nullptr, nullptr)                        \
    F(QVariant, QUANT_BC_##T, "vl2w3", nullptr, nullptr)                  \
    F(QVariant, ALIQ_##T##_QUANT, "vd4", nullptr, nullptr)                \
    F(QVariant, VL_##T, "vl2", nullptr, nullptr)
// The line has 22 fields: nine of its own, six for PIS, six for COFINS and the account. The
// contribution amounts are QVariant, so a value never set can be told from a zero, which a
// Currency member cannot express. The pasting also builds names with T in the middle, such as
// ALIQ_PIS_QUANT.
#define FIS_EPC_D350_FIELDS(F)                          \
    F(QString, COD_MOD, "c2", nullptr, nullptr)         \
    F(QString, ECF_MOD, "c20", nullptr, nullptr)        \
    F(QString, ECF_FAB, "c21", nullptr, nullptr)        \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)       \
    F(int, CRO, "z3", nullptr, nullptr)                 \
    F(int, CRZ, "z6", nullptr, nullptr)                 \
    F(int, NUM_COO_FIN, "z6", nullptr, nullptr)         \
    F(Currency, GT_FIN, "d2", nullptr, nullptr)         \
    F(Currency, VL_BRT, "d2", nullptr, nullptr)         \
    FIS_EPC_D350_CONTRIBUICAO(F, PIS)                   \
    FIS_EPC_D350_CONTRIBUICAO(F, COFINS)                \
    F(QString, COD_CTA, "c60", nullptr, nullptr)

// No amount of D500 is emptied for a cancelled document.
#define FIS_EPC_D500_FIELDS(F)                                                \
    F(TFisIndOper, IND_OPER, "i", nullptr, nullptr)                           \
    F(TFisIndEmit, IND_EMIT, "i", nullptr, nullptr)                           \
    F(QString, COD_PART, "c60", nullptr, nullptr)                             \
    F(QString, COD_MOD, "c2", nullptr, nullptr)                               \
    F(TFisCodSit, COD_SIT, "t", CodSit<&R::COD_SIT>, nullptr)                 \
    F(QString, SER, "c4", nullptr, nullptr)                                   \
    F(int, SUB, "z3", nullptr, nullptr)                                       \
    F(int, NUM_DOC, "z9", nullptr, nullptr)                                   \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)                             \
    F(TDateTime, DT_A_P, "dt?", nullptr, nullptr)                             \
    F(Currency, VL_DOC, "m2", nullptr, nullptr)                               \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)                              \
    F(Currency, VL_SERV, "m2", nullptr, nullptr)                              \
    F(Currency, VL_SERV_NT, "m2", nullptr, nullptr)                           \
    F(Currency, VL_TERC, "m2", nullptr, nullptr)                              \
    F(Currency, VL_DA, "m2", nullptr, nullptr)                                \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)                           \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)                              \
    F(QString, COD_INF, "c6", nullptr, nullptr)                               \
    F(Currency, VL_PIS, "m2", nullptr, nullptr)                               \
    F(Currency, VL_COFINS, "m2", nullptr, nullptr)

// The items of D500: D501 (T PIS) and D505 (T COFINS).
#define FIS_EPC_D5X5_FIELDS(F, T)                                                        \
    F(FisEPCFieldValues::TCst##T, CST_##T, "t", Cst<&R::CST_##T>, nullptr)               \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)                                         \
    F(TFisNatBcCred, NAT_BC_CRED, "t", NatBcCred<&R::NAT_BC_CRED>, nullptr)              \
    F(Currency, VL_BC_##T, "m2", nullptr, nullptr)                                       \
    F(Currency, ALIQ_##T, "d4", nullptr, nullptr)                                        \
    F(Currency, VL_##T, "m2", nullptr, nullptr)                                          \
    F(QString, COD_CTA, "c60", nullptr, nullptr)
// NAT_BC_CRED stands after VL_ITEM here, whereas in D101 it comes straight after the CST. The
// order of the rows is the order of the line, so the two lists must stay separate.
#define FIS_EPC_D501_FIELDS(F) FIS_EPC_D5X5_FIELDS(F, PIS)
// Same seven positions as D501, with TCstCOFINS as the type of the CST and COFINS in the four
// pasted names.
#define FIS_EPC_D505_FIELDS(F) FIS_EPC_D5X5_FIELDS(F, COFINS)

// A consolidated record: it has a period, DT_DOC_INI to DT_DOC_FIN, and a quantity, QTD_CONS, in
// place of a document number and date. It has no COD_SIT either, so nothing in it can mark a
// cancelled document.
#define FIS_EPC_D600_FIELDS(F)                              \
    F(QString, COD_MOD, "c2", nullptr, nullptr)             \
    F(int, COD_MUN, "z7", nullptr, nullptr)                 \
    F(QString, SER, "c4", nullptr, nullptr)                 \
    F(int, SUB, "z3", nullptr, nullptr)                     \
    F(TFisIndRec, IND_REC, "i", nullptr, nullptr)           \
    F(int, QTD_CONS, "z10", nullptr, nullptr)               \
    F(TDateTime, DT_DOC_INI, "dt?", nullptr, nullptr)       \
    F(TDateTime, DT_DOC_FIN, "dt?", nullptr, nullptr)       \
    F(Currency, VL_DOC, "m2", nullptr, nullptr)             \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)            \
    F(Currency, VL_SERV, "m2", nullptr, nullptr)            \
    F(Currency, VL_SERV_NT, "m2", nullptr, nullptr)         \
    F(Currency, VL_TERC, "m2", nullptr, nullptr)            \
    F(Currency, VL_DA, "m2", nullptr, nullptr)              \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)         \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)            \
    F(Currency, VL_PIS, "m2", nullptr, nullptr)             \
    F(Currency, VL_COFINS, "m2", nullptr, nullptr)

// The consolidated items of D600: D601 (T PIS) and D605 (T COFINS). The
// contribution's amount is the twins' difference: D601 writes an empty
// VL_PIS as 0,00 (fmt "m2" by Numero), D605 an empty VL_COFINS empty ("vl2").
#define FIS_EPC_D6X5_FIELDS(F, T, fmtVL, valueVL)                          \
    F(int, COD_CLASS, "z4", nullptr, nullptr)                              \
    F(QVariant, VL_ITEM, "vl2", nullptr, nullptr)                          \
    F(QVariant, VL_DESC, "vl2", nullptr, nullptr)                          \
    F(FisEPCFieldValues::TCst##T, CST_##T, "t", Cst<&R::CST_##T>, nullptr) \
    F(QVariant, VL_BC_##T, "vl2", nullptr, nullptr)                        \
    F(QVariant, ALIQ_##T, "vd4", nullptr, nullptr)                         \
    F(QVariant, VL_##T, fmtVL, valueVL, nullptr)                           \
    F(QString, COD_CTA, "c60", nullptr, nullptr)
// The last two arguments go to the VL_PIS row alone. Numero is looked up where the rows are built,
// so it must be visible there, with R as the D601 record.
#define FIS_EPC_D601_FIELDS(F) FIS_EPC_D6X5_FIELDS(F, PIS, "m2", Numero<&R::VL_PIS>)
// With nullptr there is no value function for VL_COFINS, and the format gets the member as it is.
// Giving this record the arguments of D601 would change the line for an unset amount from an empty
// field to 0,00.
#define FIS_EPC_D605_FIELDS(F) FIS_EPC_D6X5_FIELDS(F, COFINS, "vl2", nullptr)

// The count includes the D990 line itself: a block of D001, D010, D100, D101 and D990 gives 5.
#define FIS_EPC_D990_FIELDS(F) F(int, QTD_LIN_D, "i", nullptr, nullptr)

// Makes the struct and its list type for a record without children. The field list
// FIS_EPC_<code>_FIELDS must be defined before the macro is used. Records that own child lists are
// written out by hand below, because this macro has no room for them.
#define FIS_EPC_D_RECORD(code)          \
    struct TRegistro##code {            \
        FIS_EPC_##code##_FIELDS(SPED_MEMBER) \
    };                                  \
    class TRegistro##code##List : public TSpedRecordList<TRegistro##code> {};

// The leaf records come first because the parents hold these lists by value, and a member held by
// value needs a complete type. For the same reason D010 follows its six record types, and D001
// follows D010.
FIS_EPC_D_RECORD(D101)
FIS_EPC_D_RECORD(D105)
FIS_EPC_D_RECORD(D111)
FIS_EPC_D_RECORD(D201)
FIS_EPC_D_RECORD(D205)
FIS_EPC_D_RECORD(D209)
FIS_EPC_D_RECORD(D309)
FIS_EPC_D_RECORD(D359)
FIS_EPC_D_RECORD(D501)
FIS_EPC_D_RECORD(D505)
FIS_EPC_D_RECORD(D509)
FIS_EPC_D_RECORD(D601)
FIS_EPC_D_RECORD(D605)
FIS_EPC_D_RECORD(D609)
#undef FIS_EPC_D_RECORD

struct TRegistroD100 {
    // The members for the line's fields come first, then the child lists. The lists are not part
    // of the D100 line; they are reached through the child rows of the record table.
    FIS_EPC_D100_FIELDS(SPED_MEMBER)
    TRegistroD101List RegistroD101;
    // The order of the list members does not set the order of the file. That comes from the child
    // rows of the D100 table, which name D101, D105 and D111 in turn.
    TRegistroD105List RegistroD105;
    TRegistroD111List RegistroD111;
};
class TRegistroD100List : public TSpedRecordList<TRegistroD100> {};

struct TRegistroD200 {
    // D200 has the same shape as D100: a contribution pair and a process list, each belonging to
    // this one record.
    FIS_EPC_D200_FIELDS(SPED_MEMBER)
    TRegistroD201List RegistroD201;
    TRegistroD205List RegistroD205;
    TRegistroD209List RegistroD209;
};
class TRegistroD200List : public TSpedRecordList<TRegistroD200> {};

struct TRegistroD300 {
    // Only a process list hangs below D300, as the contributions are already fields of the line.
    FIS_EPC_D300_FIELDS(SPED_MEMBER)
    TRegistroD309List RegistroD309;
};
class TRegistroD300List : public TSpedRecordList<TRegistroD300> {};

struct TRegistroD350 {
    // As in D300, PIS and COFINS are fields here, so D359 is the only child.
    FIS_EPC_D350_FIELDS(SPED_MEMBER)
    TRegistroD359List RegistroD359;
};
class TRegistroD350List : public TSpedRecordList<TRegistroD350> {};

struct TRegistroD500 {
    // VL_PIS and VL_COFINS are plain fields of the line. No code here adds them up from the D501
    // and D505 items, so the caller fills both levels.
    FIS_EPC_D500_FIELDS(SPED_MEMBER)
    TRegistroD501List RegistroD501;
    TRegistroD505List RegistroD505;
    TRegistroD509List RegistroD509;
};
class TRegistroD500List : public TSpedRecordList<TRegistroD500> {};

struct TRegistroD600 {
    // The totals of D600 and the amounts of its D601 and D605 items are also filled separately.
    // The types differ: Currency here, QVariant in the items.
    FIS_EPC_D600_FIELDS(SPED_MEMBER)
    TRegistroD601List RegistroD601;
    TRegistroD605List RegistroD605;
    TRegistroD609List RegistroD609;
};
class TRegistroD600List : public TSpedRecordList<TRegistroD600> {};

// One establishment with everything reported under it. A document belongs to the establishment
// whose list holds it; no document record has a CNPJ field of its own.
struct TRegistroD010 {
    FIS_EPC_D010_FIELDS(SPED_MEMBER)
    TRegistroD100List RegistroD100;
    // A new list needs more than a member: FIS_EPC_BLOCO_D_LISTS must name it as well, since the
    // creation methods, the writer declarations and the child rows of D010 are all generated from
    // that macro.
    TRegistroD200List RegistroD200;
    TRegistroD300List RegistroD300;
    TRegistroD350List RegistroD350;
    TRegistroD500List RegistroD500;
    TRegistroD600List RegistroD600;
};
class TRegistroD010List : public TSpedRecordList<TRegistroD010> {};

// Opener of block D: imComDados at creation; the generator presets it to
// imSemDados.
class TRegistroD001 : public TOpenBlocos {
public:
    // The whole tree of the block hangs from this list, so destroying the opener also ends the
    // pointers a caller got from the creation methods. IND_MOV is not declared here, as it comes
    // from TOpenBlocos.
    TRegistroD010List RegistroD010;
};

// TBloco_D::QtdLin() hands out a reference to QTD_LIN_D, so this record must exist for as long as
// lines are being counted.
struct TRegistroD990 {
    FIS_EPC_D990_FIELDS(SPED_MEMBER)
};

} // namespace FisEPCBloco_D
