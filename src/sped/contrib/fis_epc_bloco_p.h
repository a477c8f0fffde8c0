// The records of block P of the EFD PIS/COFINS file: the social-security
// contribution on gross revenue per establishment (P010, P100 with its
// details P110 and processes P199) and per period (P200 with its
// adjustments P210). Each record's fields are one list F(type, NAME, fmt,
// value, gate) in line order; every record also carries a REG text that the
// writer does not read (it writes the record code itself).
//
//   FisEPCBloco_P::TRegistroP001 opener;          // IND_MOV imComDados
//   auto *est = opener.RegistroP010.New(); est->CNPJ = u"06157250000116"_s;
//   est->RegistroP100.New()->ALIQ_CONT = Currency::FromDouble(1.5);
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "sped/common/sped_record_table.h"
#include "sped/contrib/fis_epc_blocos.h"

#include <QString>

namespace FisEPCBloco_P {

using namespace FisEPCBlocos;
using SpedRecords::TSpedRecordList;

#define FIS_EPC_P010_FIELDS(F) F(QString, CNPJ, "z14", nullptr, nullptr)

// ALIQ_CONT is given four decimals, which the writer's mask overrides.
#define FIS_EPC_P100_FIELDS(F)                               \
    F(TDateTime, DT_INI, "dt?", nullptr, nullptr)            \
    F(TDateTime, DT_FIM, "dt?", nullptr, nullptr)            \
    F(Currency, VL_REC_TOT_EST, "m2", nullptr, nullptr)      \
    F(QString, COD_ATIV_ECON, "c8", nullptr, nullptr)        \
    F(Currency, VL_REC_ATIV_ESTAB, "m2", nullptr, nullptr)   \
    F(Currency, VL_EXC, "m2", nullptr, nullptr)              \
    F(Currency, VL_BC_CONT, "m2", nullptr, nullptr)          \
    F(Currency, ALIQ_CONT, "m4", nullptr, nullptr)           \
    F(Currency, VL_CONT_APU, "m2", nullptr, nullptr)         \
    F(QString, COD_CTA, "c60", nullptr, nullptr)             \
    F(QString, INFO_COMPL, "t", nullptr, nullptr)

#define FIS_EPC_P110_FIELDS(F)                       \
    F(QString, NUM_CAMPO, "t", nullptr, nullptr)     \
    F(QString, COD_DET, "t", nullptr, nullptr)       \
    F(Currency, DET_VALOR, "m2", nullptr, nullptr)   \
    F(QString, INF_COMPL, "t", nullptr, nullptr)

#define FIS_EPC_P199_FIELDS(F)                   \
    F(QString, NUM_PROC, "t", nullptr, nullptr)  \
    F(QString, IND_PROC, "t", nullptr, nullptr)

#define FIS_EPC_P200_FIELDS(F)                             \
    F(QString, PER_REF, "c6", nullptr, nullptr)            \
    F(Currency, VL_TOT_CONT_APU, "m2", nullptr, nullptr)   \
    F(Currency, VL_TOT_AJ_REDUC, "m2", nullptr, nullptr)   \
    F(Currency, VL_TOT_AJ_ACRES, "m2", nullptr, nullptr)   \
    F(Currency, VL_TOT_CONT_DEV, "m2", nullptr, nullptr)   \
    F(QString, COD_REC, "t", nullptr, nullptr)

#define FIS_EPC_P210_FIELDS(F)                    \
    F(QString, IND_AJ, "c1", nullptr, nullptr)    \
    F(Currency, VL_AJ, "m2", nullptr, nullptr)    \
    F(QString, COD_AJ, "t", nullptr, nullptr)     \
    F(QString, NUM_DOC, "t", nullptr, nullptr)    \
    F(QString, DESCR_AJ, "t", nullptr, nullptr)   \
    F(TDateTime, DT_REF, "dt?", nullptr, nullptr)

#define FIS_EPC_P990_FIELDS(F) F(int, QTD_LIN_P, "i", nullptr, nullptr)

struct TRegistroP110 {
    QString REG;
    FIS_EPC_P110_FIELDS(SPED_MEMBER)
};
class TRegistroP110List : public TSpedRecordList<TRegistroP110> {};

struct TRegistroP199 {
    QString REG;
    FIS_EPC_P199_FIELDS(SPED_MEMBER)
};
class TRegistroP199List : public TSpedRecordList<TRegistroP199> {};

struct TRegistroP100 {
    QString REG;
    FIS_EPC_P100_FIELDS(SPED_MEMBER)
    TRegistroP110List RegistroP110;
    TRegistroP199List RegistroP199;
};
class TRegistroP100List : public TSpedRecordList<TRegistroP100> {};

struct TRegistroP010 {
    QString REG;
    FIS_EPC_P010_FIELDS(SPED_MEMBER)
    TRegistroP100List RegistroP100;
};
class TRegistroP010List : public TSpedRecordList<TRegistroP010> {};

struct TRegistroP210 {
    QString REG;
    FIS_EPC_P210_FIELDS(SPED_MEMBER)
};
class TRegistroP210List : public TSpedRecordList<TRegistroP210> {};

struct TRegistroP200 {
    QString REG;
    FIS_EPC_P200_FIELDS(SPED_MEMBER)
    TRegistroP210List RegistroP210;
};
class TRegistroP200List : public TSpedRecordList<TRegistroP200> {};

// Opener of block P: imComDados at creation; the generator presets it to
// imSemDados.
class TRegistroP001 : public TOpenBlocos {
public:
    TRegistroP010List RegistroP010;
    TRegistroP200List RegistroP200;
};

struct TRegistroP990 {
    FIS_EPC_P990_FIELDS(SPED_MEMBER)
};

} // namespace FisEPCBloco_P
