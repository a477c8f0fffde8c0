// The records of block C of the EFD ICMS/IPI file for consumer sales notes:
// the daily summary C300 (cancelled numbers C310, analytic records C320,
// their items C321 with the items' ST restitution C330) and the single note
// C350 (items C370 with their ST records C380, analytic records C390). Both
// hang from C001. Field lists as in fis_efd_bloco_c.h; the ST restitution
// fields of C330 are shared by C380, C430 and C480.
//
//   FisEFDBloco_C::TRegistroC300 resumo;
//   resumo.COD_MOD = u"2"_s;                          // written "02"
//   resumo.RegistroC320.New()->RegistroC321.New()->COD_ITEM = u"A1"_s;
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "sped/common/sped_record_table.h"
#include "sped/fiscal/fis_efd_blocos.h"

#include <QString>

namespace FisEFDBloco_C {

using namespace FisEFDBlocos;
using SpedRecords::TSpedRecordList;

// The unit values of an item's ST restitution or complement (C330, C380, C430, C480).
#define FIS_EFD_C_ST_CONV_FIELDS(F)                                                \
    F(QString, COD_MOT_REST_COMPL, "c5", nullptr, nullptr)                         \
    F(Currency, QUANT_CONV, "m6", nullptr, nullptr)                                \
    F(QString, UNID, "c6", nullptr, nullptr)                                       \
    F(Currency, VL_UNIT_CONV, "m6", nullptr, nullptr)                              \
    F(Currency, VL_UNIT_ICMS_NA_OPERACAO_CONV, "m6", nullptr, nullptr)             \
    F(Currency, VL_UNIT_ICMS_OP_CONV, "m6", nullptr, nullptr)                      \
    F(Currency, VL_UNIT_ICMS_OP_ESTOQUE_CONV, "m6", nullptr, nullptr)              \
    F(Currency, VL_UNIT_ICMS_ST_ESTOQUE_CONV, "m6", nullptr, nullptr)              \
    F(Currency, VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV, "m6", nullptr, nullptr)          \
    F(Currency, VL_UNIT_ICMS_ST_CONV_REST, "m6", nullptr, nullptr)                 \
    F(Currency, VL_UNIT_FCP_ST_CONV_REST, "m6", nullptr, nullptr)                  \
    F(Currency, VL_UNIT_ICMS_ST_CONV_COMPL, "m6", nullptr, nullptr)                \
    F(Currency, VL_UNIT_FCP_ST_CONV_COMPL, "m6", nullptr, nullptr)
// The same followed by the item's CST and CFOP as given.
#define FIS_EFD_C_ST_CONV_CST_FIELDS(F)          \
    FIS_EFD_C_ST_CONV_FIELDS(F)                  \
    F(QString, CST_ICMS, "c3", nullptr, nullptr) \
    F(QString, CFOP, "c4", nullptr, nullptr)

#define FIS_EFD_C300_FIELDS(F)                      \
    F(QString, COD_MOD, "z2", nullptr, nullptr)     \
    F(QString, SER, "c4", nullptr, nullptr)         \
    F(QString, SUB, "c3", nullptr, nullptr)         \
    F(QString, NUM_DOC_INI, "c6", nullptr, nullptr) \
    F(QString, NUM_DOC_FIN, "c6", nullptr, nullptr) \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)   \
    F(Currency, VL_DOC, "m2", nullptr, nullptr)     \
    F(Currency, VL_PIS, "m2", nullptr, nullptr)     \
    F(Currency, VL_COFINS, "m2", nullptr, nullptr)  \
    F(QString, COD_CTA, "t", nullptr, nullptr)

#define FIS_EFD_C310_FIELDS(F) F(QString, NUM_DOC_CANC, "t", nullptr, nullptr)

#define FIS_EFD_C320_FIELDS(F)                       \
    F(QString, CST_ICMS, "z3", nullptr, nullptr)     \
    F(QString, CFOP, "z4", nullptr, nullptr)         \
    F(Currency, ALIQ_ICMS, "m2w6", nullptr, nullptr) \
    F(Currency, VL_OPR, "m2", nullptr, nullptr)      \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)  \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)     \
    F(Currency, VL_RED_BC, "m2", nullptr, nullptr)   \
    F(QString, COD_OBS, "c6", nullptr, nullptr)

#define FIS_EFD_C321_FIELDS(F)                      \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)   \
    F(double, QTD, "d3", nullptr, nullptr)          \
    F(QString, UNID, "c6", nullptr, nullptr)        \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)    \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)    \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr) \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)    \
    F(Currency, VL_PIS, "m2", nullptr, nullptr)     \
    F(Currency, VL_COFINS, "m2", nullptr, nullptr)

#define FIS_EFD_C330_FIELDS(F) FIS_EFD_C_ST_CONV_FIELDS(F)

#define FIS_EFD_C350_FIELDS(F)                     \
    F(QString, SER, "c4", nullptr, nullptr)        \
    F(QString, SUB_SER, "c3", nullptr, nullptr)    \
    F(QString, NUM_DOC, "c6", nullptr, nullptr)    \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)  \
    F(QString, CNPJ_CPF, "c14", nullptr, nullptr)  \
    F(Currency, VL_MERC, "m2", nullptr, nullptr)   \
    F(Currency, VL_DOC, "m2", nullptr, nullptr)    \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)   \
    F(Currency, VL_PIS, "m2", nullptr, nullptr)    \
    F(Currency, VL_COFINS, "m2", nullptr, nullptr) \
    F(QString, COD_CTA, "t", nullptr, nullptr)

#define FIS_EFD_C370_FIELDS(F)                    \
    F(QString, NUM_ITEM, "z3", nullptr, nullptr)  \
    F(QString, COD_ITEM, "c60", nullptr, nullptr) \
    F(double, QTD, "d3", nullptr, nullptr)        \
    F(QString, UNID, "c6", nullptr, nullptr)      \
    F(Currency, VL_ITEM, "m3", nullptr, nullptr)  \
    F(Currency, VL_DESC, "m3", nullptr, nullptr)

#define FIS_EFD_C380_FIELDS(F) FIS_EFD_C_ST_CONV_CST_FIELDS(F)

#define FIS_EFD_C390_FIELDS(F)                      \
    F(QString, CST_ICMS, "z3", nullptr, nullptr)    \
    F(QString, CFOP, "z4", nullptr, nullptr)        \
    F(Currency, ALIQ_ICMS, "m2", nullptr, nullptr)  \
    F(Currency, VL_OPR, "m2", nullptr, nullptr)     \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr) \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)    \
    F(Currency, VL_RED_BC, "m2", nullptr, nullptr)  \
    F(QString, COD_OBS, "c6", nullptr, nullptr)

// A record of the field list FIS_EFD_<code>_FIELDS and its list, with the
// child lists given after the code.
#define FIS_EFD_BLOCO_C_RECORD(code, ...)                                      \
    struct TRegistro##code {                                                   \
        FIS_EFD_##code##_FIELDS(SPED_MEMBER) __VA_ARGS__                       \
    };                                                                         \
    class TRegistro##code##List : public TSpedRecordList<TRegistro##code> {};
#define FIS_EFD_BLOCO_C_CHILD_LIST(code) TRegistro##code##List Registro##code;

FIS_EFD_BLOCO_C_RECORD(C310)
FIS_EFD_BLOCO_C_RECORD(C330)
FIS_EFD_BLOCO_C_RECORD(C321, FIS_EFD_BLOCO_C_CHILD_LIST(C330))
FIS_EFD_BLOCO_C_RECORD(C320, FIS_EFD_BLOCO_C_CHILD_LIST(C321))
FIS_EFD_BLOCO_C_RECORD(C300, FIS_EFD_BLOCO_C_CHILD_LIST(C310) FIS_EFD_BLOCO_C_CHILD_LIST(C320))

FIS_EFD_BLOCO_C_RECORD(C380)
FIS_EFD_BLOCO_C_RECORD(C370, FIS_EFD_BLOCO_C_CHILD_LIST(C380))
FIS_EFD_BLOCO_C_RECORD(C390)
FIS_EFD_BLOCO_C_RECORD(C350, FIS_EFD_BLOCO_C_CHILD_LIST(C370) FIS_EFD_BLOCO_C_CHILD_LIST(C390))

} // namespace FisEFDBloco_C

// The group's creators of the block-C writer: name prefix, record type and
// the function of the writer that gives the parent (it raises without one);
// and its writers: record type, parent type, the check run once before the list.
#define FIS_EFD_BLOCO_C_CONSUMER_NEW(X)                                                                  \
    X(Registro, C300, UltimoC001) X(Registro, C310, PaiC310) X(Registro, C320, PaiC320)                 \
    X(Registro, C321, PaiC321) X(Registro, C330, PaiC330) X(Registro, C350, UltimoC001)                 \
    X(Registro, C370, UltimoC350) X(Registro, C380, UltimoC370) X(Registro, C390, UltimoC350)
#define FIS_EFD_BLOCO_C_CONSUMER_WRITERS(X)                                                              \
    X(C300, C001, SaidaPerfilA) X(C310, C300, SaidaPerfilA) X(C320, C300, SaidaPerfilA)                 \
    X(C321, C320, SaidaPerfilA) X(C330, C321, SemChecagem) X(C350, C001, SaidaPerfilB)                  \
    X(C370, C350, SaidaPerfilB) X(C380, C370, SemChecagem) X(C390, C350, SaidaPerfilB)
