// The records of block A of the EFD PIS/COFINS file: service documents per
// establishment (A010, A100 with its complements A110, processes A111,
// imported-service payments A120 and items A170). Each record's fields are
// one list F(type, NAME, fmt, value, gate) in line order; money and
// optional numbers are Variants, an empty one written as zero.
//
//   FisEPCBloco_A::TRegistroA001 opener;          // IND_MOV imComDados
//   auto *est = opener.RegistroA010.New(); est->CNPJ = u"06157250000116"_s;
//   est->RegistroA100.New()->VL_DOC = 100.0;
#pragma once

#include "fiscal/core/date_time.h"
#include "sped/common/sped_record_table.h"
#include "sped/contrib/fis_epc_blocos.h"
#include "sped/contrib/fis_epc_field_values.h"

#include <QString>
#include <QVariant>

namespace FisEPCBloco_A {

using namespace FisEPCBlocos;
using SpedRecords::TSpedRecordList;

// The z14 format pads with zeros on the left to fourteen characters: a CNPJ of "123" is written as
// 00000000000123. Padding does not make the number valid; the check in the record's table judges
// the text as it was entered.
#define FIS_EPC_A010_FIELDS(F) F(QString, CNPJ, "z14", nullptr, nullptr)

// The amounts: 0,00 for an empty Variant, empty for a zero of a cancelled document.
#define FIS_EPC_A100_VALOR(F, NAME) F(QVariant, NAME, "m2", ValorA100<&R::NAME>, nullptr)
// The order here is the order on the line, so moving an entry moves a column: IND_PGTO stands
// between VL_DOC and VL_DESC. The struct below and the row table in the .cpp both expand this
// list, which keeps member and column in step. The value functions and the alias R are not
// declared in this header; they need to exist where the rows are expanded, as in namespace rA100.
// An unset date leaves its column empty, while an unset amount gives 0,00 unless the document is
// cancelled.
#define FIS_EPC_A100_FIELDS(F)                                                   \
    F(TFisIndOper, IND_OPER, "i", nullptr, nullptr)                              \
    F(TFisIndEmit, IND_EMIT, "i", nullptr, nullptr)                              \
    F(QString, COD_PART, "c60", nullptr, nullptr)                                \
    F(TFisCodSit, COD_SIT, "t", CodSit<&R::COD_SIT>, nullptr)                    \
    F(QString, SER, "t", nullptr, nullptr)                                       \
    F(QString, SUB, "c3", nullptr, nullptr)                                      \
    F(QString, NUM_DOC, "t", nullptr, nullptr)                                   \
    F(QString, CHV_NFSE, "t", nullptr, nullptr)                                  \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)                                \
    F(TDateTime, DT_EXE_SERV, "dt?", nullptr, nullptr)                           \
    FIS_EPC_A100_VALOR(F, VL_DOC)                                                \
    F(TFisIndPgto, IND_PGTO, "t", IndPgtoA100, nullptr)                          \
    FIS_EPC_A100_VALOR(F, VL_DESC)                                               \
    FIS_EPC_A100_VALOR(F, VL_BC_PIS)                                             \
    FIS_EPC_A100_VALOR(F, VL_PIS)                                                \
    FIS_EPC_A100_VALOR(F, VL_BC_COFINS)                                          \
    FIS_EPC_A100_VALOR(F, VL_COFINS)                                             \
    FIS_EPC_A100_VALOR(F, VL_PIS_RET)                                            \
    FIS_EPC_A100_VALOR(F, VL_COFINS_RET)                                         \
    FIS_EPC_A100_VALOR(F, VL_ISS)

// Both fields are plain text with no value function, so a missing text leaves an empty column:
// COD_INF "1" alone gives |A110|1||.
#define FIS_EPC_A110_FIELDS(F)                   \
    F(QString, COD_INF, "c6", nullptr, nullptr)  \
    F(QString, TXT_COMPL, "t", nullptr, nullptr)

// The fields come from a list defined outside this block, so a change to that list also changes
// the A111 line and the members of TRegistroA111.
#define FIS_EPC_A111_FIELDS(F) FIS_EPC_PROCESSO_FIELDS(F)

// An amount of A120 and A170: the Variant's number, an empty one as 0,00.
#define FIS_EPC_A_NUMERO(F, NAME, fmt) F(QVariant, NAME, fmt, Numero<&R::NAME>, nullptr)
// The amounts go through Numero and not ValorA100, so the blank for a zero of a cancelled document
// does not apply here: an A120 under a cancelled A100 still writes 0,00 for an unset amount. Unset
// payment dates stay empty.
#define FIS_EPC_A120_FIELDS(F)                                      \
    FIS_EPC_A_NUMERO(F, VL_TOT_SERV, "m2")                          \
    FIS_EPC_A_NUMERO(F, VL_BC_PIS, "m2")                            \
    FIS_EPC_A_NUMERO(F, VL_PIS_IMP, "m2")                           \
    F(TDateTime, DT_PAG_PIS, "dt?", nullptr, nullptr)               \
    FIS_EPC_A_NUMERO(F, VL_BC_COFINS, "m2")                         \
    FIS_EPC_A_NUMERO(F, VL_COFINS_IMP, "m2")                        \
    F(TDateTime, DT_PAG_COFINS, "dt?", nullptr, nullptr)            \
    F(TFisLocalExecServico, LOC_EXE_SERV, "i", nullptr, nullptr)

// The rates are given four decimals, which the writer's mask overrides.
#define FIS_EPC_A170_FIELDS(F)                                                           \
    F(int, NUM_ITEM, "i", nullptr, nullptr)                                              \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)                                        \
    F(QString, DESCR_COMPL, "t", nullptr, nullptr)                                       \
    FIS_EPC_A_NUMERO(F, VL_ITEM, "m2")                                                   \
    FIS_EPC_A_NUMERO(F, VL_DESC, "m2")                                                   \
    F(TFisNatBcCred, NAT_BC_CRED, "t", NatBcCred<&R::NAT_BC_CRED>, nullptr)              \
    F(TFisIndOrigCred, IND_ORIG_CRED, "t", IndOrigCred<&R::IND_ORIG_CRED>, nullptr)      \
    F(TFisCstPis, CST_PIS, "t", Cst<&R::CST_PIS>, nullptr)                               \
    FIS_EPC_A_NUMERO(F, VL_BC_PIS, "m2")                                                 \
    FIS_EPC_A_NUMERO(F, ALIQ_PIS, "m4")                                                  \
    FIS_EPC_A_NUMERO(F, VL_PIS, "m2")                                                    \
    F(TFisCstCofins, CST_COFINS, "t", Cst<&R::CST_COFINS>, nullptr)                      \
    FIS_EPC_A_NUMERO(F, VL_BC_COFINS, "m2")                                              \
    FIS_EPC_A_NUMERO(F, ALIQ_COFINS, "m4")                                               \
    FIS_EPC_A_NUMERO(F, VL_COFINS, "m2")                                                 \
    F(QString, COD_CTA, "c60", nullptr, nullptr)                                         \
    F(QString, COD_CCUS, "c60", nullptr, nullptr)

// QtdLin() of the writer hands out a reference to this field, so the running line count of the
// block and the number printed on A990 are the same int.
#define FIS_EPC_A990_FIELDS(F) F(int, QTD_LIN_A, "i", nullptr, nullptr)

// SPED_MEMBER turns each entry of the list into a member, so a field is added or retyped in the
// list and not here.
struct TRegistroA110 {
    FIS_EPC_A110_FIELDS(SPED_MEMBER)
};
class TRegistroA110List : public TSpedRecordList<TRegistroA110> {};

struct TRegistroA111 {
    FIS_EPC_A111_FIELDS(SPED_MEMBER)
};
class TRegistroA111List : public TSpedRecordList<TRegistroA111> {};

struct TRegistroA120 {
    FIS_EPC_A120_FIELDS(SPED_MEMBER)
};
class TRegistroA120List : public TSpedRecordList<TRegistroA120> {};

struct TRegistroA170 {
    FIS_EPC_A170_FIELDS(SPED_MEMBER)
};
class TRegistroA170List : public TSpedRecordList<TRegistroA170> {};

// The child lists carry the name Registro plus the record code, which the creator and writer
// macros in the .cpp paste together; a renamed member breaks them. The order of the lines under an
// A100 comes from the Children array of its table, not from the order of these members.
struct TRegistroA100 {
    FIS_EPC_A100_FIELDS(SPED_MEMBER)
    TRegistroA110List RegistroA110;
    TRegistroA111List RegistroA111;
    TRegistroA120List RegistroA120;
    TRegistroA170List RegistroA170;
};
class TRegistroA100List : public TSpedRecordList<TRegistroA100> {};

// An establishment stays in its list after it is written, while its A100 list is emptied. That is
// what lets a later A100 be added under an establishment whose A010 line is already out.
struct TRegistroA010 {
    FIS_EPC_A010_FIELDS(SPED_MEMBER)
    TRegistroA100List RegistroA100;
};
class TRegistroA010List : public TSpedRecordList<TRegistroA010> {};

// Opener of block A: imComDados at creation; the generator presets it to
// imSemDados.
class TRegistroA001 : public TOpenBlocos {
public:
    // Records keep their position here between writing steps, because the writer tells written
    // from new ones by a count: with a count of 1, the first is done and the second is new.
    // Removing or inserting in the middle would shift that boundary.
    TRegistroA010List RegistroA010;
};

struct TRegistroA990 {
    FIS_EPC_A990_FIELDS(SPED_MEMBER)
};

} // namespace FisEPCBloco_A
