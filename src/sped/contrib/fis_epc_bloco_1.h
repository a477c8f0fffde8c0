// The records of block 1 of the EFD PIS/COFINS file: lawsuits and
// proceedings (1010 with 1011, 1020), adjustments of the bases (1050), the
// control of credits (1100 to 1102 for PIS/PASEP, 1500 to 1502 for COFINS),
// contributions of earlier periods (1200 to 1220, 1600 to 1620), withheld
// contributions (1300, 1700), the real-estate special regime (1800, 1809)
// and consolidated documents (1900). Each record's fields are one list
// F(type, NAME, fmt, value, gate) in line order; the COFINS records are
// the rows of their PIS twins with the contribution's name put in.
//
//   FisEPCBloco_1::TRegistro1100 credito;
//   auto *op = credito.Registro1101.New(); op->CST_PIS = 56;
//   op->Registro1102.VL_CRED_PIS_TRIB_MI = 10.0;   // written, since 56 splits its credit
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "sped/common/sped_record_table.h"
#include "sped/contrib/fis_epc_blocos.h"

#include <QString>
#include <QVariant>

namespace FisEPCBloco_1 {

using namespace FisEPCBlocos;
using SpedRecords::TSpedRecordList;

// The members and the columns of the line follow this one order, so moving a row moves a column of
// the file. NUM_PROC 123, IND_NAT_ACAO 2 and a DT_SENT_JUD of 1 December 2020 give
// |1010|123|||02||01122020|. An IND_NAT_ACAO left unset goes out as 00, while an unset date leaves
// its column empty.
#define FIS_EPC_1010_FIELDS(F)                          \
    F(QString, NUM_PROC, "t", nullptr, nullptr)         \
    F(QString, ID_SEC_JUD, "t", nullptr, nullptr)       \
    F(QString, ID_VARA, "t", nullptr, nullptr)          \
    F(int, IND_NAT_ACAO, "z2", nullptr, nullptr)        \
    F(QString, DESC_DEC_JUD, "t", nullptr, nullptr)     \
    F(TDateTime, DT_SENT_JUD, "dt?", nullptr, nullptr)

// One contribution of 1011 (T: PIS or COFINS; S: empty or _SUSP, the suspended part).
#define FIS_EPC_1011_CONTRIBUICAO(F, T, S)               \
    F(int, CST_##T##S, "z2", nullptr, nullptr)           \
    F(QVariant, VL_BC_##T##S, "vd4", nullptr, nullptr)   \
    F(QVariant, ALIQ_##T##S, "vd4", nullptr, nullptr)    \
    F(QVariant, VL_##T##S, "vd2", nullptr, nullptr)
// The four groups run PIS, COFINS, then the two suspended ones, each as CST, base, rate and value.
// The empty third argument pastes nothing, which gives CST_PIS beside CST_PIS_SUSP. The amounts
// are QVariant so that one left unset writes an empty column instead of a zero; the int situations
// have no such state and go out as 00. A base of 100 and a rate of 1.65 are written 100,0000 and
// 1,6500.
#define FIS_EPC_1011_FIELDS(F)                         \
    F(QString, REG_REF, "c4", nullptr, nullptr)        \
    F(QString, CHAVE_DOC, "c44", nullptr, nullptr)     \
    F(QString, COD_PART, "c60", nullptr, nullptr)      \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)      \
    F(TDateTime, DT_OPER, "dt?", nullptr, nullptr)     \
    F(Currency, VL_OPER, "m2", nullptr, nullptr)       \
    FIS_EPC_1011_CONTRIBUICAO(F, PIS, )                \
    FIS_EPC_1011_CONTRIBUICAO(F, COFINS, )             \
    FIS_EPC_1011_CONTRIBUICAO(F, PIS, _SUSP)           \
    FIS_EPC_1011_CONTRIBUICAO(F, COFINS, _SUSP)        \
    F(QString, COD_CTA, "c60", nullptr, nullptr)       \
    F(QString, COD_CCUS, "c60", nullptr, nullptr)      \
    F(QString, DESC_DOC_OPER, "t", nullptr, nullptr)

// The record hangs directly from 1001, not from a 1010, so it carries its own NUM_PROC and
// IND_NAT_ACAO.
#define FIS_EPC_1020_FIELDS(F)                        \
    F(QString, NUM_PROC, "t", nullptr, nullptr)       \
    F(int, IND_NAT_ACAO, "z2", nullptr, nullptr)      \
    F(TDateTime, DT_DEC_ADM, "dt?", nullptr, nullptr)

// IndAjBc1050 and IndAprop1050 are functions of the writer's source file and are not declared
// here. That works because the member expansion leaves the value column unused; the field tables,
// expanded after those functions, are what need the names. z14 pads CNPJ, so 123 is written
// 00000000000123, where the block's other CNPJ fields use c14. Left at their defaults, the two
// enums each write 01.
#define FIS_EPC_1050_FIELDS(F)                                                  \
    F(TDateTime, DT_REF, "dt?", nullptr, nullptr)                               \
    F(TFisTabCodAjBaseCalcContrib, IND_AJ_BC, "t", IndAjBc1050, nullptr)        \
    F(QString, CNPJ, "z14", nullptr, nullptr)                                   \
    F(Currency, VL_AJ_TOT, "m2", nullptr, nullptr)                              \
    F(Currency, VL_AJ_CST01, "m2", nullptr, nullptr)                            \
    F(Currency, VL_AJ_CST02, "m2", nullptr, nullptr)                            \
    F(Currency, VL_AJ_CST03, "m2", nullptr, nullptr)                            \
    F(Currency, VL_AJ_CST04, "m2", nullptr, nullptr)                            \
    F(Currency, VL_AJ_CST05, "m2", nullptr, nullptr)                            \
    F(Currency, VL_AJ_CST06, "m2", nullptr, nullptr)                            \
    F(Currency, VL_AJ_CST07, "m2", nullptr, nullptr)                            \
    F(Currency, VL_AJ_CST08, "m2", nullptr, nullptr)                            \
    F(Currency, VL_AJ_CST09, "m2", nullptr, nullptr)                            \
    F(Currency, VL_AJ_CST49, "m2", nullptr, nullptr)                            \
    F(Currency, VL_AJ_CST99, "m2", nullptr, nullptr)                            \
    F(TFisIndicadorApropAjuste, IND_APROP, "t", IndAprop1050, nullptr)          \
    F(QString, NUM_REC, "t", nullptr, nullptr)                                  \
    F(QString, INFO_COMPL, "t", nullptr, nullptr)

// The control of credits: 1100 (PIS/PASEP) and 1500 (COFINS).
#define FIS_EPC_CONTROLE_CREDITO_FIELDS(F)                      \
    F(int, PER_APU_CRED, "z6", nullptr, nullptr)                \
    F(int, ORIG_CRED, "z2", nullptr, nullptr)                   \
    F(QString, CNPJ_SUC, "c14", nullptr, nullptr)               \
    F(int, COD_CRED, "z3", nullptr, nullptr)                    \
    F(Currency, VL_CRED_APU, "m2", nullptr, nullptr)            \
    F(Currency, VL_CRED_EXT_APU, "m2", nullptr, nullptr)        \
    F(Currency, VL_TOT_CRED_APU, "m2", nullptr, nullptr)        \
    F(Currency, VL_CRED_DESC_PA_ANT, "m2", nullptr, nullptr)    \
    F(Currency, VL_CRED_PER_PA_ANT, "m2", nullptr, nullptr)     \
    F(Currency, VL_CRED_DCOMP_PA_ANT, "m2", nullptr, nullptr)   \
    F(Currency, SD_CRED_DISP_EFD, "m2", nullptr, nullptr)       \
    F(Currency, VL_CRED_DESC_EFD, "m2", nullptr, nullptr)       \
    F(Currency, VL_CRED_PER_EFD, "m2", nullptr, nullptr)        \
    F(Currency, VL_CRED_DCOMP_EFD, "m2", nullptr, nullptr)      \
    F(Currency, VL_CRED_TRANS, "m2", nullptr, nullptr)          \
    F(Currency, VL_CRED_OUT, "m2", nullptr, nullptr)            \
    F(Currency, SLD_CRED_FIM, "m2", nullptr, nullptr)
// One list serves 1100 and 1500 because none of its names carries the contribution. PER_APU_CRED
// is a month and year held as an int, and z6 gives back the leading zero: 12021 is written 012021.
// Assign it without that zero, since in C++ the literal 012021 is octal and means 5137.
#define FIS_EPC_1100_FIELDS(F) FIS_EPC_CONTROLE_CREDITO_FIELDS(F)
#define FIS_EPC_1500_FIELDS(F) FIS_EPC_CONTROLE_CREDITO_FIELDS(F)

// The operations that generated a credit: 1101 and 1501.
#define FIS_EPC_OPERACAO_CREDITO_FIELDS(F, T)              \
    F(QString, COD_PART, "c60", nullptr, nullptr)          \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)          \
    F(QString, COD_MOD, "c2", nullptr, nullptr)            \
    F(QString, SER, "c4", nullptr, nullptr)                \
    F(QString, SUB_SER, "c3", nullptr, nullptr)            \
    F(int, NUM_DOC, "i", nullptr, nullptr)                 \
    F(TDateTime, DT_OPER, "dt?", nullptr, nullptr)         \
    F(QString, CHV_NFE, "c44", nullptr, nullptr)           \
    F(Currency, VL_OPER, "m2", nullptr, nullptr)           \
    F(int, CFOP, "z4", nullptr, nullptr)                   \
    F(QString, NAT_BC_CRED, "c2", nullptr, nullptr)        \
    F(int, IND_ORIG_CRED, "i", nullptr, nullptr)           \
    F(int, CST_##T, "z2", nullptr, nullptr)                \
    F(Currency, VL_BC_##T, "d3", nullptr, nullptr)         \
    F(Currency, ALIQ_##T, "d4", nullptr, nullptr)          \
    F(Currency, VL_##T, "m2", nullptr, nullptr)            \
    F(QString, COD_CTA, "c60", nullptr, nullptr)           \
    F(QString, COD_CCUS, "c60", nullptr, nullptr)          \
    F(QString, DESC_COMPL, "t", nullptr, nullptr)          \
    F(int, PER_ESCRIT, "z6", nullptr, nullptr)             \
    F(QString, CNPJ, "c14", nullptr, nullptr)
#define FIS_EPC_1101_FIELDS(F) FIS_EPC_OPERACAO_CREDITO_FIELDS(F, PIS)
// Numbers left at zero still fill their columns: an untouched 1501 has NUM_DOC as 0, CFOP as 0000
// and PER_ESCRIT as 000000.
#define FIS_EPC_1501_FIELDS(F) FIS_EPC_OPERACAO_CREDITO_FIELDS(F, COFINS)

// The credit split by kind of revenue: 1102 and 1502.
#define FIS_EPC_CREDITO_POR_RECEITA_FIELDS(F, T)                \
    F(QVariant, VL_CRED_##T##_TRIB_MI, "vd2", nullptr, nullptr) \
    F(QVariant, VL_CRED_##T##_NT_MI, "vd2", nullptr, nullptr)   \
    F(QVariant, VL_CRED_##T##_EXP, "vd2", nullptr, nullptr)
// The three amounts are QVariant, so an unset one is an empty column: with VL_CRED_PIS_TRIB_MI
// alone at 10 the line is |1102|10,00|||.
#define FIS_EPC_1102_FIELDS(F) FIS_EPC_CREDITO_POR_RECEITA_FIELDS(F, PIS)
#define FIS_EPC_1502_FIELDS(F) FIS_EPC_CREDITO_POR_RECEITA_FIELDS(F, COFINS)

// The contribution of an earlier period: 1200 and 1600.
#define FIS_EPC_PERIODO_ANTERIOR_FIELDS(F, T)                   \
    F(int, PER_APUR_ANT, "z6", nullptr, nullptr)                \
    F(QString, NAT_CONT_REC, "t", nullptr, nullptr)             \
    F(Currency, VL_CONT_APUR, "m2", nullptr, nullptr)           \
    F(Currency, VL_CRED_##T##_DESC, "m2", nullptr, nullptr)     \
    F(Currency, VL_CONT_DEV, "m2", nullptr, nullptr)            \
    F(Currency, VL_OUT_DED, "m2", nullptr, nullptr)             \
    F(Currency, VL_CONT_EXT, "m2", nullptr, nullptr)            \
    F(Currency, VL_MUL, "m2", nullptr, nullptr)                 \
    F(Currency, VL_JUR, "m2", nullptr, nullptr)                 \
    F(TDateTime, DT_RECOL, "dt?", nullptr, nullptr)
// The contribution's name enters VL_CRED_PIS_DESC alone; the other columns are those of 1600.
// PER_APUR_ANT is a month and year in an int, so 122020 stands for December 2020.
#define FIS_EPC_1200_FIELDS(F) FIS_EPC_PERIODO_ANTERIOR_FIELDS(F, PIS)
#define FIS_EPC_1600_FIELDS(F) FIS_EPC_PERIODO_ANTERIOR_FIELDS(F, COFINS)

// Its detail: 1210 and 1610 (the situation as the contribution's CST, the
// base and rate of 1610 with three and four decimals).
#define FIS_EPC_DETALHE_ANTERIOR_FIELDS(F, T, cst, cstText, fmtBc, fmtAliq) \
    F(QString, CNPJ, "c14", nullptr, nullptr)                               \
    F(cst, CST_##T, "t", cstText, nullptr)                                  \
    F(QString, COD_PART, "c60", nullptr, nullptr)                           \
    F(TDateTime, DT_OPER, "dt?", nullptr, nullptr)                          \
    F(Currency, VL_OPER, "m2", nullptr, nullptr)                            \
    F(Currency, VL_BC_##T, fmtBc, nullptr, nullptr)                         \
    F(Currency, ALIQ_##T, fmtAliq, nullptr, nullptr)                        \
    F(Currency, VL_##T, "m2", nullptr, nullptr)                             \
    F(QString, COD_CTA, "c60", nullptr, nullptr)                            \
    F(QString, DESC_COMPL, "t", nullptr, nullptr)
// The formats are parameters because the twins differ in them: 1210 writes base and rate through
// m2, so 100 and 7.6 become 100,00 and 7,60, where 1610 gives 100,000 and 7,6000. The enum and its
// text function are passed too, since each contribution has its own type of situation.
#define FIS_EPC_1210_FIELDS(F) FIS_EPC_DETALHE_ANTERIOR_FIELDS(F, PIS, TFisCstPis, CstPis1210, "m2", "m2")
#define FIS_EPC_1610_FIELDS(F) FIS_EPC_DETALHE_ANTERIOR_FIELDS(F, COFINS, TFisCstCofins, CstCofins1610, "d3", "d4")

// The credits used for an earlier period: 1220 and 1620.
#define FIS_EPC_CREDITO_UTILIZADO_FIELDS(F)           \
    F(int, PER_APU_CRED, "z6", nullptr, nullptr)      \
    F(int, ORIG_CRED, "z2", nullptr, nullptr)         \
    F(int, COD_CRED, "z3", nullptr, nullptr)          \
    F(Currency, VL_CRED, "m2", nullptr, nullptr)
// A period of 12021, ORIG_CRED 1 and COD_CRED 101 give |1220|012021|01|101|0,00|, the widths
// coming from z6, z2 and z3.
#define FIS_EPC_1220_FIELDS(F) FIS_EPC_CREDITO_UTILIZADO_FIELDS(F)
#define FIS_EPC_1620_FIELDS(F) FIS_EPC_CREDITO_UTILIZADO_FIELDS(F)

// Withheld at source: 1300 and 1700.
#define FIS_EPC_RETENCAO_FIELDS(F)                    \
    F(int, IND_NAT_RET, "z2", nullptr, nullptr)       \
    F(int, PR_REC_RET, "z6", nullptr, nullptr)        \
    F(Currency, VL_RET_APU, "m2", nullptr, nullptr)   \
    F(Currency, VL_RET_DED, "m2", nullptr, nullptr)   \
    F(Currency, VL_RET_PER, "m2", nullptr, nullptr)   \
    F(Currency, VL_RET_DCOMP, "m2", nullptr, nullptr) \
    F(Currency, SLD_RET, "m2", nullptr, nullptr)
#define FIS_EPC_1300_FIELDS(F) FIS_EPC_RETENCAO_FIELDS(F)
#define FIS_EPC_1700_FIELDS(F) FIS_EPC_RETENCAO_FIELDS(F)

#define FIS_EPC_1800_FIELDS(F)                          \
    F(QString, INC_IMOB, "t", nullptr, nullptr)         \
    F(Currency, REC_RECEB_RET, "m2", nullptr, nullptr)  \
    F(Currency, REC_FIN_RET, "m2", nullptr, nullptr)    \
    F(Currency, BC_RET, "m2", nullptr, nullptr)         \
    F(Currency, ALIQ_RET, "m2", nullptr, nullptr)       \
    F(Currency, VL_REC_UNI, "m2", nullptr, nullptr)     \
    F(TDateTime, DT_REC_UNI, "dt?", nullptr, nullptr)   \
    F(QString, COD_REC, "t", nullptr, nullptr)

// An IND_PROC left alone is not the same as no origin: the default writes 1, while opNenhum writes
// an empty column.
#define FIS_EPC_1809_FIELDS(F)                                     \
    F(QString, NUM_PROC, "t", nullptr, nullptr)                    \
    F(TFisOrigemProcesso, IND_PROC, "t", IndProc1809, nullptr)

// CFOP has z4? where 1101 has z4: here zero means no code and leaves the column empty, whereas
// 5102 is written as it is. The enums have defaults that show: an untouched record writes COD_SIT
// as 00 and both situations as 01, so stpisNenhum must be set to get an empty CST_PIS.
#define FIS_EPC_1900_FIELDS(F)                                     \
    F(QString, CNPJ, "c14", nullptr, nullptr)                      \
    F(QString, COD_MOD, "c2", nullptr, nullptr)                    \
    F(QString, SER, "c4", nullptr, nullptr)                        \
    F(QString, SUB_SER, "c3", nullptr, nullptr)                    \
    F(TFisCodSitF, COD_SIT, "t", CodSit1900, nullptr)              \
    F(Currency, VL_TOT_REC, "m2", nullptr, nullptr)                \
    F(int, QUANT_DOC, "i", nullptr, nullptr)                       \
    F(TFisCstPis, CST_PIS, "t", CstPis1900, nullptr)               \
    F(TFisCstCofins, CST_COFINS, "t", CstCofins1900, nullptr)      \
    F(int, CFOP, "z4?", nullptr, nullptr)                          \
    F(QString, INF_COMPL, "t", nullptr, nullptr)                   \
    F(QString, COD_CTA, "c60", nullptr, nullptr)

// The total includes the closer's own line, so a block of 1001 and 1990 alone writes 2.
#define FIS_EPC_1990_FIELDS(F) F(int, QTD_LIN_1, "i", nullptr, nullptr)

// Records without children: the members of their field list.
#define FIS_EPC_BLOCO_1_PLAIN_RECORD(code)                                 \
    struct TRegistro##code {                                               \
        FIS_EPC_##code##_FIELDS(SPED_MEMBER)                               \
    };                                                                     \
    class TRegistro##code##List : public TSpedRecordList<TRegistro##code> {};

// The order matters for the children: 1011, 1210, 1220, 1610, 1620 and 1809 have their lists held
// by value in the parents further down, so these types must be complete first. A record that gains
// children has to leave this group and be written out by hand, since the macro has no place for a
// child list.
FIS_EPC_BLOCO_1_PLAIN_RECORD(1011)
FIS_EPC_BLOCO_1_PLAIN_RECORD(1020)
FIS_EPC_BLOCO_1_PLAIN_RECORD(1050)
FIS_EPC_BLOCO_1_PLAIN_RECORD(1210)
FIS_EPC_BLOCO_1_PLAIN_RECORD(1220)
FIS_EPC_BLOCO_1_PLAIN_RECORD(1300)
FIS_EPC_BLOCO_1_PLAIN_RECORD(1610)
FIS_EPC_BLOCO_1_PLAIN_RECORD(1620)
FIS_EPC_BLOCO_1_PLAIN_RECORD(1700)
FIS_EPC_BLOCO_1_PLAIN_RECORD(1809)
FIS_EPC_BLOCO_1_PLAIN_RECORD(1900)

#undef FIS_EPC_BLOCO_1_PLAIN_RECORD

struct TRegistro1102 {
    // No list class goes with this record: a 1101 holds exactly one by value, so it exists as soon
    // as its parent does.
    FIS_EPC_1102_FIELDS(SPED_MEMBER)
};
struct TRegistro1502 {
    FIS_EPC_1502_FIELDS(SPED_MEMBER)
};

// The child list is a member outside the field list, so it adds no column to the 1010 line; the
// writer reaches it through the children of the record's table.
struct TRegistro1010 {
    FIS_EPC_1010_FIELDS(SPED_MEMBER)
    TRegistro1011List Registro1011;
};
// The class adds nothing to the template, from which New, Last and Count come. Last on an empty
// list raises the index error that tells a caller a parent is missing.
class TRegistro1010List : public TSpedRecordList<TRegistro1010> {};

// A 1102 (1502) under every 1101 (1501), written only when the CST splits the credit.
struct TRegistro1101 {
    FIS_EPC_1101_FIELDS(SPED_MEMBER)
    TRegistro1102 Registro1102;
};
class TRegistro1101List : public TSpedRecordList<TRegistro1101> {};

// Whether the 1502 is written depends on CST_COFINS of this record, not on the CST_PIS of a 1101,
// so the two contributions can split differently.
struct TRegistro1501 {
    FIS_EPC_1501_FIELDS(SPED_MEMBER)
    TRegistro1502 Registro1502;
};
class TRegistro1501List : public TSpedRecordList<TRegistro1501> {};

// Top of a chain of three levels: 1100 lists 1101, and a 1101 carries its 1102. The creators of
// TBloco_1 reach the lower levels through the last record above, so with them a 1100 must get its
// 1101 before the next 1100 is created.
struct TRegistro1100 {
    FIS_EPC_1100_FIELDS(SPED_MEMBER)
    TRegistro1101List Registro1101;
};
class TRegistro1100List : public TSpedRecordList<TRegistro1100> {};

struct TRegistro1500 {
    FIS_EPC_1500_FIELDS(SPED_MEMBER)
    TRegistro1501List Registro1501;
};
class TRegistro1500List : public TSpedRecordList<TRegistro1500> {};

// With two child lists, the 1210 of a 1200 are written before its 1220, in whatever order they
// were created.
struct TRegistro1200 {
    FIS_EPC_1200_FIELDS(SPED_MEMBER)
    TRegistro1210List Registro1210;
    TRegistro1220List Registro1220;
};
class TRegistro1200List : public TSpedRecordList<TRegistro1200> {};

struct TRegistro1600 {
    FIS_EPC_1600_FIELDS(SPED_MEMBER)
    TRegistro1610List Registro1610;
    TRegistro1620List Registro1620;
};
class TRegistro1600List : public TSpedRecordList<TRegistro1600> {};

struct TRegistro1800 {
    FIS_EPC_1800_FIELDS(SPED_MEMBER)
    TRegistro1809List Registro1809;
};
class TRegistro1800List : public TSpedRecordList<TRegistro1800> {};

// Opener of block 1: imComDados at creation; the generator presets it to
// imSemDados.
class TRegistro1001 : public TOpenBlocos {
public:
    // The names must stay Registro plus the code, because the creators paste them from
    // FIS_EPC_BLOCO_1_LISTS. That list, not the order of these members, fixes the order in the
    // file: a 1900 created first still comes after the other lists. A list added here also needs
    // its entry there, or its records are not written.
    TRegistro1010List Registro1010;
    TRegistro1020List Registro1020;
    TRegistro1050List Registro1050;
    TRegistro1100List Registro1100;
    TRegistro1200List Registro1200;
    TRegistro1300List Registro1300;
    TRegistro1500List Registro1500;
    TRegistro1600List Registro1600;
    TRegistro1700List Registro1700;
    TRegistro1800List Registro1800;
    TRegistro1900List Registro1900;
};

struct TRegistro1990 {
    FIS_EPC_1990_FIELDS(SPED_MEMBER)
};

} // namespace FisEPCBloco_1
