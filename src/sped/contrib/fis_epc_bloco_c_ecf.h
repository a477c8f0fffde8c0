// The consolidated and fiscal-printer records of block C of the EFD
// PIS/COFINS file, below an establishment C010: C380 (C381, C385), C395
// (C396), the printers C400 with their reductions C405 (C481, C485) and
// processes C489, and C490 (C491, C495, C499). Field lists as in
// fis_epc_bloco_c_documentos.h; the tables are in fis_epc_bloco_c_ecf.cpp.
// The five numeric fields of C481, C485, C491 and C495 take another form
// when the record type has a write handler (fis_epc_bloco_c_class.h): the
// list's second macro A gives VL_<T> in that form.
//
//   FisEPCBloco_C::TRegistroC405 reducao;
//   reducao.CRZ = 345;                                  // "000345"
//   reducao.RegistroC481.New()->VL_BC_PIS = 100.0;      // "100,00"
#pragma once

#include "sped/contrib/fis_epc_bloco_c_documentos.h"

namespace FisEPCBloco_C {

#define FIS_EPC_C380_FIELDS(F)                          \
    F(QString, COD_MOD, "z2", nullptr, nullptr)         \
    F(TDateTime, DT_DOC_INI, "dt?", nullptr, nullptr)   \
    F(TDateTime, DT_DOC_FIN, "dt?", nullptr, nullptr)   \
    F(int, NUM_DOC_INI, "z6?", nullptr, nullptr)        \
    F(int, NUM_DOC_FIN, "z6?", nullptr, nullptr)        \
    F(Currency, VL_DOC, "m2", nullptr, nullptr)         \
    F(Currency, VL_DOC_CANC, "m2", nullptr, nullptr)

// C381 (PIS) and C385 (COFINS).
#define FIS_EPC_C381_CONTRIBUICAO(F, T, cst)                  \
    F(cst, CST_##T, "t", Cst<&R::CST_##T>, nullptr)           \
    F(QString, COD_ITEM, "t", nullptr, nullptr)               \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)              \
    F(QVariant, VL_BC_##T, "vl2", nullptr, nullptr)           \
    F(QVariant, ALIQ_##T, "vd4", nullptr, nullptr)            \
    F(QVariant, QUANT_BC_##T, "vl2", nullptr, nullptr)        \
    F(QVariant, ALIQ_##T##_QUANT, "vd4", nullptr, nullptr)    \
    F(QVariant, VL_##T, "vl2", nullptr, nullptr)              \
    F(QString, COD_CTA, "t", nullptr, nullptr)
#define FIS_EPC_C381_FIELDS(F) FIS_EPC_C381_CONTRIBUICAO(F, PIS, TFisCstPis)
#define FIS_EPC_C385_FIELDS(F) FIS_EPC_C381_CONTRIBUICAO(F, COFINS, TFisCstCofins)

#define FIS_EPC_C395_FIELDS(F)                      \
    F(QString, COD_MOD, "c2", nullptr, nullptr)     \
    F(QString, COD_PART, "c60", nullptr, nullptr)   \
    F(QString, SER, "c4", nullptr, nullptr)         \
    F(QString, SUB_SER, "c3", nullptr, nullptr)     \
    F(QString, NUM_DOC, "t", nullptr, nullptr)      \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)   \
    F(Currency, VL_DOC, "m2", nullptr, nullptr)

// One contribution of C396 (T), its rate with four decimals.
#define FIS_EPC_C396_CONTRIBUICAO(F, T, cst)             \
    F(cst, CST_##T, "t", Cst<&R::CST_##T>, nullptr)      \
    F(Currency, VL_BC_##T, "m2", nullptr, nullptr)       \
    F(Currency, ALIQ_##T, "d4", nullptr, nullptr)        \
    F(Currency, VL_##T, "m2", nullptr, nullptr)

#define FIS_EPC_C396_FIELDS(F)                                                 \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)                              \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)                               \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)                               \
    F(TFisNatBcCred, NAT_BC_CRED, "t", NatBcCred<&R::NAT_BC_CRED>, nullptr)    \
    FIS_EPC_C396_CONTRIBUICAO(F, PIS, TFisCstPis)                              \
    FIS_EPC_C396_CONTRIBUICAO(F, COFINS, TFisCstCofins)                        \
    F(QString, COD_CTA, "c60", nullptr, nullptr)

#define FIS_EPC_C400_FIELDS(F)                   \
    F(QString, COD_MOD, "c2", nullptr, nullptr)  \
    F(QString, ECF_MOD, "c20", nullptr, nullptr) \
    F(QString, ECF_FAB, "c21", nullptr, nullptr) \
    F(int, ECF_CX, "z3", nullptr, nullptr)

#define FIS_EPC_C405_FIELDS(F)                       \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)    \
    F(int, CRO, "z3", nullptr, nullptr)              \
    F(int, CRZ, "z6", nullptr, nullptr)              \
    F(int, NUM_COO_FIN, "z6", nullptr, nullptr)      \
    F(Currency, GT_FIN, "m2", nullptr, nullptr)      \
    F(Currency, VL_BRT, "m2", nullptr, nullptr)

#define FIS_EPC_C489_FIELDS(F) FIS_EPC_C_PROCESSO_FIELDS(F)

#define FIS_EPC_C490_FIELDS(F)                          \
    F(TDateTime, DT_DOC_INI, "dt?", nullptr, nullptr)   \
    F(TDateTime, DT_DOC_FIN, "dt?", nullptr, nullptr)   \
    F(QString, COD_MOD, "c2", nullptr, nullptr)

#define FIS_EPC_C499_FIELDS(F) FIS_EPC_C_PROCESSO_FIELDS(F)

// The five fields a handler may leave empty when zero (T: PIS or COFINS).
// Without a handler an empty variant is empty, any number is written; with
// one an empty variant is zero, empty only under its flag, and VL_<T> is an
// amount (the A row).
#define FIS_EPC_C_ECF_NULAVEIS(F, A, T)                                               \
    F(QVariant, VL_BC_##T, "d2", NuloBase<&R::VL_BC_##T>, nullptr)                     \
    F(QVariant, ALIQ_##T, "d4", NuloAliq<&R::ALIQ_##T>, nullptr)                       \
    F(QVariant, QUANT_BC_##T, "d3", NuloQuant<&R::QUANT_BC_##T>, nullptr)              \
    F(QVariant, ALIQ_##T##_QUANT, "d4", NuloAliqQuant<&R::ALIQ_##T##_QUANT>, nullptr)  \
    F(QVariant, VL_##T, "vd2", nullptr, SemHandler<R>)                                 \
    A(QVariant, VL_##T, "m2", NuloValor<&R::VL_##T>, ComHandler<R>)

// C481 (PIS) and C485 (COFINS).
#define FIS_EPC_C481_CONTRIBUICAO(F, A, T, cst)          \
    F(cst, CST_##T, "t", Cst<&R::CST_##T>, nullptr)      \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)         \
    FIS_EPC_C_ECF_NULAVEIS(F, A, T)                      \
    F(QString, COD_ITEM, "t", nullptr, nullptr)          \
    F(QString, COD_CTA, "t", nullptr, nullptr)
#define FIS_EPC_C481_FIELDS(F, A) FIS_EPC_C481_CONTRIBUICAO(F, A, PIS, TFisCstPis)
#define FIS_EPC_C485_FIELDS(F, A) FIS_EPC_C481_CONTRIBUICAO(F, A, COFINS, TFisCstCofins)

// C491 (PIS) and C495 (COFINS).
#define FIS_EPC_C491_CONTRIBUICAO(F, A, T, cst)          \
    F(QString, COD_ITEM, "t", nullptr, nullptr)          \
    F(cst, CST_##T, "t", Cst<&R::CST_##T>, nullptr)      \
    F(int, CFOP, "z4", nullptr, nullptr)                 \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)         \
    FIS_EPC_C_ECF_NULAVEIS(F, A, T)                      \
    F(QString, COD_CTA, "t", nullptr, nullptr)
#define FIS_EPC_C491_FIELDS(F, A) FIS_EPC_C491_CONTRIBUICAO(F, A, PIS, TFisCstPis)
#define FIS_EPC_C495_FIELDS(F, A) FIS_EPC_C491_CONTRIBUICAO(F, A, COFINS, TFisCstCofins)

FIS_EPC_BLOCO_C_PLAIN_RECORD(C381)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C385)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C396)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C489)
FIS_EPC_BLOCO_C_PLAIN_RECORD(C499)

// The records with a write handler.
#define FIS_EPC_BLOCO_C_HANDLER_RECORD(code)                          \
    struct TRegistro##code {                                          \
        FIS_EPC_##code##_FIELDS(SPED_MEMBER, SPED_NO_MEMBER)          \
    };                                                                \
    class TRegistro##code##List : public TSpedRecordList<TRegistro##code> {};

FIS_EPC_BLOCO_C_HANDLER_RECORD(C481)
FIS_EPC_BLOCO_C_HANDLER_RECORD(C485)
FIS_EPC_BLOCO_C_HANDLER_RECORD(C491)
FIS_EPC_BLOCO_C_HANDLER_RECORD(C495)

#undef FIS_EPC_BLOCO_C_HANDLER_RECORD

struct TRegistroC380 {
    FIS_EPC_C380_FIELDS(SPED_MEMBER)
    TRegistroC381List RegistroC381;
    TRegistroC385List RegistroC385;
};
class TRegistroC380List : public TSpedRecordList<TRegistroC380> {};

struct TRegistroC395 {
    FIS_EPC_C395_FIELDS(SPED_MEMBER)
    TRegistroC396List RegistroC396;
};
class TRegistroC395List : public TSpedRecordList<TRegistroC395> {};

struct TRegistroC405 {
    FIS_EPC_C405_FIELDS(SPED_MEMBER)
    TRegistroC481List RegistroC481;
    TRegistroC485List RegistroC485;
};
class TRegistroC405List : public TSpedRecordList<TRegistroC405> {};

struct TRegistroC400 {
    FIS_EPC_C400_FIELDS(SPED_MEMBER)
    TRegistroC405List RegistroC405;
    TRegistroC489List RegistroC489;
};
class TRegistroC400List : public TSpedRecordList<TRegistroC400> {};

struct TRegistroC490 {
    FIS_EPC_C490_FIELDS(SPED_MEMBER)
    TRegistroC491List RegistroC491;
    TRegistroC495List RegistroC495;
    TRegistroC499List RegistroC499;
};
class TRegistroC490List : public TSpedRecordList<TRegistroC490> {};

} // namespace FisEPCBloco_C
