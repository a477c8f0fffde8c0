// The records of block I of the EFD PIS/COFINS file: the operations of
// financial institutions per establishment (I010): revenues by tax
// situation (I100, processes I199), their deductions by field (I200,
// processes I299) and by account (I300, processes I399). Each record's
// fields are one list F(type, NAME, fmt, value, gate) in line order.
//
//   FisEPCBloco_I::TRegistroI001 opener;          // IND_MOV imComDados
//   auto *est = opener.RegistroI010.New(); est->CNPJ = u"06157250000116"_s;
//   est->RegistroI100.New()->VL_REC = 1000.0;
#pragma once

#include "sped/common/sped_record_table.h"
#include "sped/contrib/fis_epc_blocos.h"
#include "sped/contrib/fis_epc_field_values.h"

#include <QString>

namespace FisEPCBloco_I {

using namespace FisEPCBlocos;
using SpedRecords::TSpedRecordList;

#define FIS_EPC_I010_FIELDS(F)                    \
    F(QString, CNPJ, "z14", nullptr, nullptr)     \
    F(int, IND_ATIV, "z2", nullptr, nullptr)      \
    F(QString, INFO_COMPL, "t", nullptr, nullptr)

// The rates are given the size 8, which the writer's mask overrides.
#define FIS_EPC_I100_FIELDS(F)                                                                 \
    F(double, VL_REC, "m2", nullptr, nullptr)                                                  \
    F(TFisCstPisCofins, CST_PIS_COFINS, "t", FisEPCFieldValues::Cst<&R::CST_PIS_COFINS>, nullptr) \
    F(double, VL_TOT_DED_GER, "m2", nullptr, nullptr)                                          \
    F(double, VL_TOT_DED_ESP, "m2", nullptr, nullptr)                                          \
    F(double, VL_BC_PIS, "m2", nullptr, nullptr)                                               \
    F(double, ALIQ_PIS, "m2w8", nullptr, nullptr)                                              \
    F(double, VL_PIS, "m2", nullptr, nullptr)                                                  \
    F(double, VL_BC_COFINS, "m2", nullptr, nullptr)                                            \
    F(double, ALIQ_COFINS, "m2w8", nullptr, nullptr)                                           \
    F(double, VL_COFINS, "m2", nullptr, nullptr)                                               \
    F(QString, INFO_COMPL, "t", nullptr, nullptr)

// The process references of block I: the origin in one character, opNenhum as "0".
#define FIS_EPC_I_PROCESSO_FIELDS(F)                                                            \
    F(QString, NUM_PROC, "t", nullptr, nullptr)                                                 \
    F(TFisOrigemProcesso, IND_PROC, "z1", FisEPCFieldValues::Processo<&R::IND_PROC>, nullptr)
#define FIS_EPC_I199_FIELDS(F) FIS_EPC_I_PROCESSO_FIELDS(F)
#define FIS_EPC_I299_FIELDS(F) FIS_EPC_I_PROCESSO_FIELDS(F)
#define FIS_EPC_I399_FIELDS(F) FIS_EPC_I_PROCESSO_FIELDS(F)

#define FIS_EPC_I200_FIELDS(F)                      \
    F(QString, NUM_CAMPO, "z2", nullptr, nullptr)   \
    F(QString, COD_DET, "z5", nullptr, nullptr)     \
    F(double, DET_VALOR, "m2", nullptr, nullptr)    \
    F(QString, COD_CTA, "c60", nullptr, nullptr)    \
    F(QString, INFO_COMPL, "t", nullptr, nullptr)

#define FIS_EPC_I300_FIELDS(F)                      \
    F(QString, COD_COMP, "t", nullptr, nullptr)     \
    F(double, DET_VALOR, "m2", nullptr, nullptr)    \
    F(QString, COD_CTA, "c60", nullptr, nullptr)    \
    F(QString, INFO_COMPL, "t", nullptr, nullptr)

#define FIS_EPC_I990_FIELDS(F) F(int, QTD_LIN_I, "i", nullptr, nullptr)

struct TRegistroI399 {
    FIS_EPC_I399_FIELDS(SPED_MEMBER)
};
class TRegistroI399List : public TSpedRecordList<TRegistroI399> {};

struct TRegistroI300 {
    FIS_EPC_I300_FIELDS(SPED_MEMBER)
    TRegistroI399List RegistroI399;
};
class TRegistroI300List : public TSpedRecordList<TRegistroI300> {};

struct TRegistroI299 {
    FIS_EPC_I299_FIELDS(SPED_MEMBER)
};
class TRegistroI299List : public TSpedRecordList<TRegistroI299> {};

struct TRegistroI200 {
    FIS_EPC_I200_FIELDS(SPED_MEMBER)
    TRegistroI299List RegistroI299;
    TRegistroI300List RegistroI300;
};
class TRegistroI200List : public TSpedRecordList<TRegistroI200> {};

struct TRegistroI199 {
    FIS_EPC_I199_FIELDS(SPED_MEMBER)
};
class TRegistroI199List : public TSpedRecordList<TRegistroI199> {};

struct TRegistroI100 {
    FIS_EPC_I100_FIELDS(SPED_MEMBER)
    TRegistroI199List RegistroI199;
    TRegistroI200List RegistroI200;
};
class TRegistroI100List : public TSpedRecordList<TRegistroI100> {};

struct TRegistroI010 {
    FIS_EPC_I010_FIELDS(SPED_MEMBER)
    TRegistroI100List RegistroI100;
};
class TRegistroI010List : public TSpedRecordList<TRegistroI010> {};

// Opener of block I: imComDados at creation; the generator presets it to
// imSemDados.
class TRegistroI001 : public TOpenBlocos {
public:
    TRegistroI010List RegistroI010;
};

struct TRegistroI990 {
    FIS_EPC_I990_FIELDS(SPED_MEMBER)
};

} // namespace FisEPCBloco_I
