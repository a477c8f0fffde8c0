// The records of block C of the EFD ICMS/IPI file for CF-e SAT coupons: the
// coupon C800 (items C810, each with its one ST record C815, analytic
// records C850) and the daily summary per SAT equipment C860 (items C870,
// each with its one ST record C880, analytic records C890). C800 and C860
// hang from C001. Field lists as in fis_efd_bloco_c.h; C815/C880 and
// C850/C890 share theirs. The optional unit values of C815 and C880 are
// Variants: empty (the delimiter alone) or a number.
//
//   FisEFDBloco_C::TRegistroC810 item;                // item.RegistroC815 comes with it
//   item.RegistroC815.VL_UNIT_ICMS_OP_CONV = 1.5;     // "1,50"; left empty: "|"
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "sped/fiscal/fis_efd_bloco_c_consumer.h"

#include <QString>
#include <QVariant>

namespace FisEFDBloco_C {

// The amounts of a cancelled coupon are empty when zero, its date when none.
#define FIS_EFD_C800_FIELDS(F)                                                  \
    F(QString, COD_MOD, "z2", nullptr, nullptr)                                 \
    F(TFisCodSit, COD_SIT, "t", CodSitDe<R>, nullptr)                           \
    F(QString, NUM_CFE, "z6", nullptr, nullptr)                                 \
    F(TDateTime, DT_DOC, "dt", SeCanceladoC800<&R::DT_DOC>, nullptr)            \
    F(Currency, VL_CFE, "m2", SeCanceladoC800<&R::VL_CFE>, nullptr)             \
    F(Currency, VL_PIS, "m2", SeCanceladoC800<&R::VL_PIS>, nullptr)             \
    F(Currency, VL_COFINS, "m2", SeCanceladoC800<&R::VL_COFINS>, nullptr)       \
    F(QString, CNPJ_CPF, "c14", nullptr, nullptr)                               \
    F(QString, NR_SAT, "z9", nullptr, nullptr)                                  \
    F(QString, CHV_CFE, "c44", nullptr, nullptr)                                \
    F(Currency, VL_DESC, "m2", SeCanceladoC800<&R::VL_DESC>, nullptr)           \
    F(Currency, VL_MERC, "m2", SeCanceladoC800<&R::VL_MERC>, nullptr)           \
    F(Currency, VL_OUT_DA, "m2", SeCanceladoC800<&R::VL_OUT_DA>, nullptr)       \
    F(Currency, VL_ICMS, "m2", SeCanceladoC800<&R::VL_ICMS>, nullptr)           \
    F(Currency, VL_PIS_ST, "m2", SeCanceladoC800<&R::VL_PIS_ST>, nullptr)       \
    F(Currency, VL_COFINS_ST, "m2", SeCanceladoC800<&R::VL_COFINS_ST>, nullptr)

#define FIS_EFD_C810_FIELDS(F)                    \
    F(QString, NUM_ITEM, "c3", nullptr, nullptr)  \
    F(QString, COD_ITEM, "c60", nullptr, nullptr) \
    F(double, QTD, "m5", nullptr, nullptr)        \
    F(QString, UNID, "c6", nullptr, nullptr)      \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)  \
    F(QString, CST_ICMS, "c3", nullptr, nullptr)  \
    F(QString, CFOP, "c4", nullptr, nullptr)

// The ST record of a CF-e item (C815) and of a summary item (C880).
#define FIS_EFD_C_SAT_ST_FIELDS(F)                                              \
    F(QString, COD_MOT_REST_COMPL, "c5", nullptr, nullptr)                      \
    F(double, QUANT_CONV, "m6", nullptr, nullptr)                               \
    F(QString, UNID, "c6", nullptr, nullptr)                                    \
    F(double, VL_UNIT_CONV, "m6", nullptr, nullptr)                             \
    F(QVariant, VL_UNIT_ICMS_NA_OPERACAO_CONV, "vl6", nullptr, nullptr)         \
    F(QVariant, VL_UNIT_ICMS_OP_CONV, "vl6", nullptr, nullptr)                  \
    F(QVariant, VL_UNIT_ICMS_OP_ESTOQUE_CONV, "vl6", nullptr, nullptr)          \
    F(QVariant, VL_UNIT_ICMS_ST_ESTOQUE_CONV, "vl6", nullptr, nullptr)          \
    F(QVariant, VL_UNIT_FCP_ICMS_ST_ESTOQUE_CONV, "vl6", nullptr, nullptr)      \
    F(QVariant, VL_UNIT_ICMS_ST_CONV_REST, "vl6", nullptr, nullptr)             \
    F(QVariant, VL_UNIT_FCP_ST_CONV_REST, "vl6", nullptr, nullptr)              \
    F(QVariant, VL_UNIT_ICMS_ST_CONV_COMPL, "vl6", nullptr, nullptr)            \
    F(QVariant, VL_UNIT_FCP_ST_CONV_COMPL, "vl6", nullptr, nullptr)
#define FIS_EFD_C815_FIELDS(F) FIS_EFD_C_SAT_ST_FIELDS(F)
#define FIS_EFD_C880_FIELDS(F) FIS_EFD_C_SAT_ST_FIELDS(F)

// The analytic records of C800 and C860.
#define FIS_EFD_C_SAT_ANALITICO_FIELDS(F)              \
    F(QString, CST_ICMS, "z3", nullptr, nullptr)       \
    F(QString, CFOP, "z4", nullptr, nullptr)           \
    F(Currency, ALIQ_ICMS, "m2w6", nullptr, nullptr)   \
    F(Currency, VL_OPR, "m2", nullptr, nullptr)        \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)    \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)       \
    F(QString, COD_OBS, "c6", nullptr, nullptr)
#define FIS_EFD_C850_FIELDS(F) FIS_EFD_C_SAT_ANALITICO_FIELDS(F)
#define FIS_EFD_C890_FIELDS(F) FIS_EFD_C_SAT_ANALITICO_FIELDS(F)

#define FIS_EFD_C860_FIELDS(F)                     \
    F(QString, COD_MOD, "z2", nullptr, nullptr)    \
    F(QString, NR_SAT, "c9", nullptr, nullptr)     \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)  \
    F(QString, DOC_INI, "c6", nullptr, nullptr)    \
    F(QString, DOC_FIN, "c6", nullptr, nullptr)

#define FIS_EFD_C870_FIELDS(F)                    \
    F(QString, COD_ITEM, "c60", nullptr, nullptr) \
    F(double, QTD, "m5", nullptr, nullptr)        \
    F(QString, UNID, "c6", nullptr, nullptr)      \
    F(QString, CST_ICMS, "c3", nullptr, nullptr)  \
    F(QString, CFOP, "c4", nullptr, nullptr)

// A record with its one ST record, created and freed with it.
#define FIS_EFD_BLOCO_C_SINGLE_CHILD(code) TRegistro##code Registro##code;

FIS_EFD_BLOCO_C_RECORD(C815)
FIS_EFD_BLOCO_C_RECORD(C810, FIS_EFD_BLOCO_C_SINGLE_CHILD(C815))
FIS_EFD_BLOCO_C_RECORD(C850)
FIS_EFD_BLOCO_C_RECORD(C800, FIS_EFD_BLOCO_C_CHILD_LIST(C810) FIS_EFD_BLOCO_C_CHILD_LIST(C850))

FIS_EFD_BLOCO_C_RECORD(C880)
FIS_EFD_BLOCO_C_RECORD(C870, FIS_EFD_BLOCO_C_SINGLE_CHILD(C880))
FIS_EFD_BLOCO_C_RECORD(C890)
FIS_EFD_BLOCO_C_RECORD(C860, FIS_EFD_BLOCO_C_CHILD_LIST(C870) FIS_EFD_BLOCO_C_CHILD_LIST(C890))

} // namespace FisEFDBloco_C

// The group's creators and writers, as in fis_efd_bloco_c_consumer.h. C870
// has no creator (New of the last C860's list), C815 and C880 none either
// (their owner's member); every C810 writes its C815, every C870 its C880.
#define FIS_EFD_BLOCO_C_SAT_NEW(X)                                                                       \
    X(Registro, C800, UltimoC001) X(Registro, C810, UltimoC800) X(Registro, C850, UltimoC800)           \
    X(Registro, C860, UltimoC001) X(Registro, C890, UltimoC860)
#define FIS_EFD_BLOCO_C_SAT_WRITERS(X)                                                                   \
    X(C800, C001, SemChecagem) X(C810, C800, SemChecagem) X(C815, C810, SemChecagem)                    \
    X(C850, C800, SemChecagem) X(C860, C001, SemChecagem) X(C870, C860, SemChecagem)                    \
    X(C880, C870, SemChecagem) X(C890, C860, SemChecagem)
