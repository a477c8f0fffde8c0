// The records of block 0 of the EFD PIS/COFINS file: the opening 0000, the
// block opener 0001 with its tree (participants, units, items, natures and
// texts under an establishment 0140; the accountants 0100 as a list) and the
// closer 0990. Each record's fields are one list F(type, NAME, fmt, value,
// gate) in line order (REG left out): the struct members here, the field
// descriptors of the writer's tables (fis_epc_bloco_0_class.cpp).
//
//   FisEPCBloco_0::TRegistro0001 opener;          // IND_MOV imComDados
//   auto *est = opener.Registro0140.New();
//   est->Registro0150.New()->CPF = u"11144477735"_s;
//   est->Registro0150.LocalizaRegistro(u"11144477735"_s)   // true (by CPF)
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "sped/common/sped_record_table.h"
#include "sped/contrib/fis_epc_blocos.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace FisEPCBloco_0 {

using namespace FisEPCBlocos;
using SpedRecords::TSpedRecordList;

// The value names in the fourth column are functions of the writer's file. They are needed only
// where the list becomes field descriptors, so they must be defined above that table, while a
// struct built from the same list does without them. NUM_REC_ANTERIOR may stay filled for any
// TIPO_ESCRIT, because its value function decides whether it reaches the line.
#define FIS_EPC_0000_FIELDS(F)                                          \
    F(TFisCodVer, COD_VER, "t", CodVer0000, nullptr)                    \
    F(TFisTipoEscrit, TIPO_ESCRIT, "i", nullptr, nullptr)               \
    F(TFisIndSitEsp, IND_SIT_ESP, "t", IndSitEsp0000, nullptr)          \
    F(QString, NUM_REC_ANTERIOR, "c41", NumRecAnterior0000, nullptr)    \
    F(TDateTime, DT_INI, "dt?", nullptr, nullptr)                       \
    F(TDateTime, DT_FIN, "dt?", nullptr, nullptr)                       \
    F(QString, NOME, "t100", nullptr, nullptr)                          \
    F(QString, CNPJ, "c14", nullptr, nullptr)                           \
    F(QString, UF, "c2", nullptr, nullptr)                              \
    F(int, COD_MUN, "z7", nullptr, nullptr)                             \
    F(QString, SUFRAMA, "z9?", nullptr, nullptr)                        \
    F(TFisIndNatPJ, IND_NAT_PJ, "t", IndNatPJ0000, nullptr)             \
    F(TFisIndAtiv, IND_ATIV, "t", IndAtiv0000, nullptr)

// These fields carry no gate of their own; the start date decides for the record as a whole, in
// its table.
#define FIS_EPC_0035_FIELDS(F)                   \
    F(QString, COD_SCP, "z14", nullptr, nullptr) \
    F(QString, DESC_SCP, "t", nullptr, nullptr)  \
    F(QString, INF_COMP, "t", nullptr, nullptr)

// CPF and CNPJ are both members, yet one of them is enough for the record's checks. NOME and CRC
// must not be empty.
#define FIS_EPC_0100_FIELDS(F)                    \
    F(QString, NOME, "t100", nullptr, nullptr)    \
    F(QString, CPF, "c11", nullptr, nullptr)      \
    F(QString, CRC, "c15", nullptr, nullptr)      \
    F(QString, CNPJ, "c14", nullptr, nullptr)     \
    F(QString, CEP, "z8", nullptr, nullptr)       \
    F(QString, ENDERECO, "t60", nullptr, nullptr) \
    F(QString, NUM, "t10", nullptr, nullptr)      \
    F(QString, COMPL, "t60", nullptr, nullptr)    \
    F(QString, BAIRRO, "t60", nullptr, nullptr)   \
    F(QString, FONE, "t11", nullptr, nullptr)     \
    F(QString, FAX, "t11?", nullptr, nullptr)     \
    F(QString, EMAIL, "t", nullptr, nullptr)      \
    F(int, COD_MUN, "z7", nullptr, nullptr)

// IND_REG_CUM is on the line from layout 2.01 on.
#define FIS_EPC_0110_FIELDS(F)                                               \
    F(TFisCodIncTrib, COD_INC_TRIB, "t", CodIncTrib0110, nullptr)            \
    F(TFisIndAproCred, IND_APRO_CRED, "t", IndAproCred0110, nullptr)         \
    F(TFisCodTipoCont, COD_TIPO_CONT, "t", CodTipoCont0110, nullptr)         \
    F(TFisIndRegCum, IND_REG_CUM, "t", IndRegCum0110, DesdeVersao201)

// REC_BRU_TOTAL is a value of its own: no value function derives it from the four amounts before
// it, so the caller has to fill it in agreement with them.
#define FIS_EPC_0111_FIELDS(F)                                \
    F(Currency, REC_BRU_NCUM_TRIB_MI, "m2", nullptr, nullptr) \
    F(Currency, REC_BRU_NCUM_NT_MI, "m2", nullptr, nullptr)   \
    F(Currency, REC_BRU_NCUM_EXP, "m2", nullptr, nullptr)     \
    F(Currency, REC_BRU_CUM, "m2", nullptr, nullptr)          \
    F(Currency, REC_BRU_TOTAL, "m2", nullptr, nullptr)

#define FIS_EPC_0120_FIELDS(F)                       \
    F(QString, MES_DISPENSA, "z6", nullptr, nullptr) \
    F(QString, INF_COMP, "t", nullptr, nullptr)

// COD_MUN has no value function here, unlike in 0150, so it does not depend on a country code.
#define FIS_EPC_0140_FIELDS(F)                   \
    F(QString, COD_EST, "c60", nullptr, nullptr) \
    F(QString, NOME, "t100", nullptr, nullptr)   \
    F(QString, CNPJ, "c14", nullptr, nullptr)    \
    F(QString, UF, "c2", nullptr, nullptr)       \
    F(QString, IE, "c14", nullptr, nullptr)      \
    F(int, COD_MUN, "z7", nullptr, nullptr)      \
    F(QString, IM, "t", nullptr, nullptr)        \
    F(QString, SUFRAMA, "c9", nullptr, nullptr)

// COD_INC_TRIB is free text here, not the enum of the same name in 0110. Its being empty is what
// marks the whole record as unused.
#define FIS_EPC_0145_FIELDS(F)                              \
    F(QString, COD_INC_TRIB, "c1", nullptr, nullptr)        \
    F(Currency, VL_REC_TOT, "m2", nullptr, nullptr)         \
    F(Currency, VL_REC_ATIV, "m2", nullptr, nullptr)        \
    F(Currency, VL_REC_DEMAIS_ATIV, "m2", nullptr, nullptr) \
    F(QString, INFO_COMPL, "t", nullptr, nullptr)

// COD_MUN is left empty for a foreign participant.
#define FIS_EPC_0150_FIELDS(F)                    \
    F(QString, COD_PART, "c60", nullptr, nullptr) \
    F(QString, NOME, "t100", nullptr, nullptr)    \
    F(QString, COD_PAIS, "c5", nullptr, nullptr)  \
    F(QString, CNPJ, "c14", nullptr, nullptr)     \
    F(QString, CPF, "c11", nullptr, nullptr)      \
    F(QString, IE, "c14", nullptr, nullptr)       \
    F(int, COD_MUN, "z7", CodMun0150, nullptr)    \
    F(QString, SUFRAMA, "c9", nullptr, nullptr)   \
    F(QString, ENDERECO, "t60", nullptr, nullptr) \
    F(QString, NUM, "t10", nullptr, nullptr)      \
    F(QString, COMPL, "t60", nullptr, nullptr)    \
    F(QString, BAIRRO, "t60", nullptr, nullptr)

// UNID is the key that TRegistro0190List searches by.
#define FIS_EPC_0190_FIELDS(F)               \
    F(QString, UNID, "c6", nullptr, nullptr) \
    F(QString, DESCR, "t", nullptr, nullptr)

// ALIQ_ICMS is a QVariant because that type can also hold no value, which keeps "no rate given"
// apart from a rate of 0. COD_ITEM is the key of the list's search, while COD_ANT_ITEM plays no
// part in it.
#define FIS_EPC_0200_FIELDS(F)                               \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)            \
    F(QString, DESCR_ITEM, "t", nullptr, nullptr)            \
    F(QString, COD_BARRA, "t", nullptr, nullptr)             \
    F(QString, COD_ANT_ITEM, "c60", nullptr, nullptr)        \
    F(QString, UNID_INV, "c6", nullptr, nullptr)             \
    F(TFisTipoItem, TIPO_ITEM, "t", TipoItem0200, nullptr)   \
    F(QString, COD_NCM, "c8", nullptr, nullptr)              \
    F(QString, EX_IPI, "c3", nullptr, nullptr)               \
    F(QString, COD_GEN, "t", nullptr, nullptr)               \
    F(QString, COD_LST, "c5", nullptr, nullptr)              \
    F(QVariant, ALIQ_ICMS, "vl2", nullptr, nullptr)

// The end date is DT_FIM here but DT_FIN in 0000; the member names come straight from these lists,
// so the two are not interchangeable in code.
#define FIS_EPC_0205_FIELDS(F)                          \
    F(QString, DESCR_ANT_ITEM, "t", nullptr, nullptr)   \
    F(TDateTime, DT_INI, "dt?", nullptr, nullptr)       \
    F(TDateTime, DT_FIM, "dt?", nullptr, nullptr)       \
    F(QString, COD_ANT_ITEM, "c60", nullptr, nullptr)

#define FIS_EPC_0206_FIELDS(F) F(QString, COD_COMB, "t", nullptr, nullptr)

// COD_TAB does two jobs: its number becomes the two-digit code on the line, and the value
// codIndiTabNaoTem keeps the record out of the file.
#define FIS_EPC_0208_FIELDS(F)                                        \
    F(TFisIndCodIncidencia, COD_TAB, "t", CodTab0208, nullptr)        \
    F(QString, COD_GRU, "c2", nullptr, nullptr)                       \
    F(QString, MARCA_COM, "t60", nullptr, nullptr)

#define FIS_EPC_0400_FIELDS(F)                   \
    F(QString, COD_NAT, "c10", nullptr, nullptr) \
    F(QString, DESCR_NAT, "t", nullptr, nullptr)

#define FIS_EPC_0450_FIELDS(F)                   \
    F(QString, COD_INF, "c6", nullptr, nullptr)  \
    F(QString, TXT, "t", nullptr, nullptr)

// COD_NAT_CC and IND_CTA are enums turned into codes by their value functions, and the record's
// checks look at those codes, not at the enum values. COD_CTA is the key of the list's search;
// COD_CTA_REF is not searched.
#define FIS_EPC_0500_FIELDS(F)                                       \
    F(TDateTime, DT_ALT, "dt?", nullptr, nullptr)                    \
    F(TFisNaturezaConta, COD_NAT_CC, "t", CodNatCC0500, nullptr)     \
    F(TFisIndCTA, IND_CTA, "z1", IndCTA0500, nullptr)                \
    F(QString, NIVEL, "t", nullptr, nullptr)                         \
    F(QString, COD_CTA, "c60", nullptr, nullptr)                     \
    F(QString, NOME_CTA, "t60", nullptr, nullptr)                    \
    F(QString, COD_CTA_REF, "c60", nullptr, nullptr)                 \
    F(QString, CNPJ_EST, "c14", nullptr, nullptr)

#define FIS_EPC_0600_FIELDS(F)                    \
    F(TDateTime, DT_ALT, "dt?", nullptr, nullptr) \
    F(QString, COD_CCUS, "c60", nullptr, nullptr) \
    F(QString, CCUS, "t60", nullptr, nullptr)

// The revenue of each block and of the period: total and non-taxed part.
#define FIS_EPC_0900_FIELDS(F)                               \
    F(double, REC_TOTAL_BLOCO_A, "d2", nullptr, nullptr)     \
    F(QVariant, REC_NRB_BLOCO_A, "vd2", nullptr, nullptr)    \
    F(double, REC_TOTAL_BLOCO_C, "d2", nullptr, nullptr)     \
    F(QVariant, REC_NRB_BLOCO_C, "vd2", nullptr, nullptr)    \
    F(double, REC_TOTAL_BLOCO_D, "d2", nullptr, nullptr)     \
    F(QVariant, REC_NRB_BLOCO_D, "vd2", nullptr, nullptr)    \
    F(double, REC_TOTAL_BLOCO_F, "d2", nullptr, nullptr)     \
    F(QVariant, REC_NRB_BLOCO_F, "vd2", nullptr, nullptr)    \
    F(double, REC_TOTAL_BLOCO_I, "d2", nullptr, nullptr)     \
    F(QVariant, REC_NRB_BLOCO_I, "vd2", nullptr, nullptr)    \
    F(double, REC_TOTAL_BLOCO_1, "d2", nullptr, nullptr)     \
    F(QVariant, REC_NRB_BLOCO_1, "vd2", nullptr, nullptr)    \
    F(double, REC_TOTAL_PERIODO, "d2", nullptr, nullptr)     \
    F(QVariant, REC_TOTAL_NRB_PERIODO, "vd2", nullptr, nullptr)

// With a single field, the list still serves both the struct and the descriptor table, so the
// closer goes through the same table machinery as the other records.
#define FIS_EPC_0990_FIELDS(F) F(int, QTD_LIN_0, "i", nullptr, nullptr)

// Records without children: the members of their field list.
#define FIS_EPC_BLOCO_0_PLAIN_RECORD(code) \
    struct TRegistro##code {               \
        FIS_EPC_##code##_FIELDS(SPED_MEMBER) \
    };

// These structs must stand before the lists and parents below, since 0111, 0145, 0206 and 0208 are
// held by value and need complete types there. Records 0110, 0140 and 0200 are written out by hand
// because they also hold child records.
FIS_EPC_BLOCO_0_PLAIN_RECORD(0000)
FIS_EPC_BLOCO_0_PLAIN_RECORD(0035)
FIS_EPC_BLOCO_0_PLAIN_RECORD(0100)
FIS_EPC_BLOCO_0_PLAIN_RECORD(0111)
FIS_EPC_BLOCO_0_PLAIN_RECORD(0120)
FIS_EPC_BLOCO_0_PLAIN_RECORD(0145)
FIS_EPC_BLOCO_0_PLAIN_RECORD(0150)
FIS_EPC_BLOCO_0_PLAIN_RECORD(0190)
FIS_EPC_BLOCO_0_PLAIN_RECORD(0205)
FIS_EPC_BLOCO_0_PLAIN_RECORD(0206)
FIS_EPC_BLOCO_0_PLAIN_RECORD(0208)
FIS_EPC_BLOCO_0_PLAIN_RECORD(0400)
FIS_EPC_BLOCO_0_PLAIN_RECORD(0450)
FIS_EPC_BLOCO_0_PLAIN_RECORD(0500)
FIS_EPC_BLOCO_0_PLAIN_RECORD(0600)
FIS_EPC_BLOCO_0_PLAIN_RECORD(0900)
FIS_EPC_BLOCO_0_PLAIN_RECORD(0990)

#undef FIS_EPC_BLOCO_0_PLAIN_RECORD

class TRegistro0035List : public TSpedRecordList<TRegistro0035> {};
// Like the other lists with an empty body, this only gives the template instance a name of its
// own; creation, counting and access come from the base.
class TRegistro0100List : public TSpedRecordList<TRegistro0100> {};
class TRegistro0120List : public TSpedRecordList<TRegistro0120> {};
class TRegistro0205List : public TSpedRecordList<TRegistro0205> {};
class TRegistro0450List : public TSpedRecordList<TRegistro0450> {};
class TRegistro0600List : public TSpedRecordList<TRegistro0600> {};

// The length of the value chooses the key, so a COD_PART that is itself 11 or 14 characters long
// is looked up as a document number and not as a code.
class TRegistro0150List : public TSpedRecordList<TRegistro0150> {
public:
    // By CNPJ for a 14-character value, by CPF for 11, else by COD_PART.
    bool LocalizaRegistro(const QString &Value) const;
};

// A list belongs to one establishment, so its search says nothing about units entered under
// another 0140.
class TRegistro0190List : public TSpedRecordList<TRegistro0190> {
public:
    // Gives only yes or no; a caller who needs the record itself has to keep the pointer that New
    // returned.
    bool LocalizaRegistro(const QString &pUNID) const;
};

class TRegistro0400List : public TSpedRecordList<TRegistro0400> {
public:
    // Goes through the same helper as the COD_ITEM search, with COD_NAT as the compared member, so
    // both follow the same matching rule.
    bool LocalizaRegistro(const QString &pCOD_NAT) const;
};

class TRegistro0500List : public TSpedRecordList<TRegistro0500> {
public:
    // Compares COD_CTA alone: two accounts that differ just in DT_ALT or NIVEL count as the same
    // one here.
    bool LocalizaRegistro(const QString &pCOD_CTA) const;
};

// The 0111 is held by value and so exists even when it does not apply. Whether its line is written
// depends on the regime and credit method set here, through the gate Com0111, not on whether its
// amounts were filled.
struct TRegistro0110 {
    FIS_EPC_0110_FIELDS(SPED_MEMBER)
    TRegistro0111 Registro0111;
};

// Each item carries its own 0206 and 0208 from the start, and their contents decide whether they
// become lines. An item may have several 0205 records but at most one of each of the other two.
struct TRegistro0200 {
    FIS_EPC_0200_FIELDS(SPED_MEMBER)
    TRegistro0205List Registro0205;
    TRegistro0206 Registro0206; // written only when COD_COMB holds more than blanks
    TRegistro0208 Registro0208; // written only when COD_TAB is not codIndiTabNaoTem
};

// The last item added has a special role: the writer's creators for 0205, 0206 and 0208 attach to
// it, so an item's children must be filled before the next item is added.
class TRegistro0200List : public TSpedRecordList<TRegistro0200> {
public:
    // Exactly that COD_ITEM (case-sensitive).
    bool LocalizaRegistro(const QString &pCOD_ITEM) const;
};

// An establishment with what hangs under it.
struct TRegistro0140 {
    FIS_EPC_0140_FIELDS(SPED_MEMBER)
    TRegistro0145 Registro0145; // written only when its COD_INC_TRIB is not empty
    // Participants are kept per establishment: one used by two establishments has to be added to
    // both lists, and a search in one does not see the other.
    TRegistro0150List Registro0150;
    TRegistro0190List Registro0190;
    // The items bring their own children with them, which makes this the one list here that is two
    // levels deep.
    TRegistro0200List Registro0200;
    TRegistro0400List Registro0400;
    TRegistro0450List Registro0450;
};

// The writer's creators for participants, units, items, natures and texts work on the last entry
// of this list. Adding a second establishment therefore sends all later ones to it, and the first
// can then be extended only through its own pointer.
class TRegistro0140List : public TSpedRecordList<TRegistro0140> {};

// Opener of block 0: starts with data; owns the block's tree.
class TRegistro0001 : public TOpenBlocos {
public:
    // May be filled for any period, but its table lets it into the file only from a start date of
    // 1 March 2014 on.
    TRegistro0035List Registro0035;
    TRegistro0100List Registro0100;
    // A plain member, so it is there without being created; its enums should be set before
    // writing, because they also steer the 0111 gate.
    TRegistro0110 Registro0110;
    TRegistro0120List Registro0120;
    TRegistro0140List Registro0140;
    // Accounts hang directly under the opener, not under an establishment, so they need no 0140 to
    // exist first.
    TRegistro0500List Registro0500;
    TRegistro0600List Registro0600;
    std::unique_ptr<TRegistro0900> Registro0900; // absent until created
};

} // namespace FisEPCBloco_0
