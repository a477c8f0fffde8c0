// The records of block 0 of the EFD ICMS/IPI file: opening 0000, the block
// opener 0001 with its tree, the industrial classification 0002 and the
// closer 0990. Each record's fields are one list F(type, NAME, fmt, value,
// gate) in line order (REG left out): the struct members here, the field
// descriptors of the writer's tables (fis_efd_bloco_0_class.cpp).
//
//   FisEFDBloco_0::TRegistro0001 opener;          // IND_MOV imSemDados
//   auto *u = opener.Registro0190.New();
//   u->UNID = u"UN"_s;
//   opener.Registro0190.LocalizaRegistro(u"UN"_s) // true
#pragma once

#include "fiscal/core/date_time.h"
#include "sped/common/sped_record_table.h"
#include "sped/fiscal/fis_efd_blocos.h"

#include <QString>
#include <QVariant>

namespace FisEFDBloco_0 {

using namespace FisEFDBlocos;
using SpedRecords::TSpedRecordList;

// The order of the entries is the order of the fields in the line, so moving one changes the file
// and not just the struct. The struct takes type and name from each entry; format, value and gate
// serve the writer's descriptors.
#define FIS_EFD_0000_FIELDS(F)                                   \
    F(TFisCodVer, COD_VER, "t", CodVer0000, nullptr)             \
    F(TFisCodFin, COD_FIN, "z1", nullptr, nullptr)               \
    F(TDateTime, DT_INI, "dt?", nullptr, nullptr)                \
    F(TDateTime, DT_FIN, "dt?", nullptr, nullptr)                \
    F(QString, NOME, "t100", nullptr, nullptr)                   \
    F(QString, CNPJ, "c14", nullptr, nullptr)                    \
    F(QString, CPF, "c11", nullptr, nullptr)                     \
    F(QString, UF, "c2", nullptr, nullptr)                       \
    F(QString, IE, "c14", nullptr, nullptr)                      \
    F(int, COD_MUN, "z7", nullptr, nullptr)                      \
    F(QString, IM, "t", nullptr, nullptr)                        \
    F(QString, SUFRAMA, "c9", nullptr, nullptr)                  \
    F(TFisIndPerfil, IND_PERFIL, "t", IndPerfil0000, nullptr)    \
    F(TFisIndAtiv, IND_ATIV, "z1", nullptr, nullptr)

#define FIS_EFD_0002_FIELDS(F) F(QString, CLAS_ESTAB_IND, "t", nullptr, nullptr)

// The fields from CEP to EMAIL come again in 0100 with the same formats. The two lists are
// separate, so a change to an address field here does not reach the other.
#define FIS_EFD_0005_FIELDS(F)                    \
    F(QString, FANTASIA, "t60", nullptr, nullptr) \
    F(QString, CEP, "z8", nullptr, nullptr)       \
    F(QString, ENDERECO, "t60", nullptr, nullptr) \
    F(QString, NUM, "t10", nullptr, nullptr)      \
    F(QString, COMPL, "t60", nullptr, nullptr)    \
    F(QString, BAIRRO, "t60", nullptr, nullptr)   \
    F(QString, FONE, "t11", nullptr, nullptr)     \
    F(QString, FAX, "t11", nullptr, nullptr)      \
    F(QString, EMAIL, "t", nullptr, nullptr)

#define FIS_EFD_0015_FIELDS(F)                 \
    F(QString, UF_ST, "c2", nullptr, nullptr)  \
    F(QString, IE_ST, "c14", nullptr, nullptr)

// CPF stands before CNPJ here, with CRC between them, while 0000 and 0150 have CNPJ first; copying
// the order from one of those would swap the two numbers in the line.
#define FIS_EFD_0100_FIELDS(F)                    \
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
    F(QString, FAX, "t11", nullptr, nullptr)      \
    F(QString, EMAIL, "t", nullptr, nullptr)      \
    F(int, COD_MUN, "z7", nullptr, nullptr)

// COD_MUN names a value function, CodMun0150, where 0000 and 0100 give none for the same field, so
// its text for a participant is decided there and not by the format alone.
#define FIS_EFD_0150_FIELDS(F)                     \
    F(QString, COD_PART, "c60", nullptr, nullptr)  \
    F(QString, NOME, "t100", nullptr, nullptr)     \
    F(QString, COD_PAIS, "c5", nullptr, nullptr)   \
    F(QString, CNPJ, "c14", nullptr, nullptr)      \
    F(QString, CPF, "c11", nullptr, nullptr)       \
    F(QString, IE, "c14", nullptr, nullptr)        \
    F(int, COD_MUN, "z7", CodMun0150, nullptr)     \
    F(QString, SUFRAMA, "c9", nullptr, nullptr)    \
    F(QString, ENDERECO, "t60", nullptr, nullptr)  \
    F(QString, NUM, "t10", nullptr, nullptr)       \
    F(QString, COMPL, "t60", nullptr, nullptr)     \
    F(QString, BAIRRO, "t60", nullptr, nullptr)

// Children of a participant: TRegistro0150 holds the list of them.
#define FIS_EFD_0175_FIELDS(F)                    \
    F(TDateTime, DT_ALT, "dt?", nullptr, nullptr) \
    F(QString, NR_CAMPO, "z2", nullptr, nullptr)  \
    F(QString, CONT_ANT, "t", nullptr, nullptr)

// UNID is the key of the unit lookup. UNID_INV in 0200 and UNID_CONV in 0220 have the same format,
// so a unit's code is written alike in all three records.
#define FIS_EFD_0190_FIELDS(F)               \
    F(QString, UNID, "c6", nullptr, nullptr) \
    F(QString, DESCR, "t", nullptr, nullptr)

// ALIQ_ICMS is a QVariant, which can be left unset, something a double could not tell from zero.
// CEST depends on the gate Desde2017; as the last entry it does not move the other fields.
#define FIS_EFD_0200_FIELDS(F)                                      \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)                   \
    F(QString, DESCR_ITEM, "t", nullptr, nullptr)                   \
    F(QString, COD_BARRA, "t", nullptr, nullptr)                    \
    F(QString, COD_ANT_ITEM, "c60", nullptr, nullptr)               \
    F(QString, UNID_INV, "c6", nullptr, nullptr)                    \
    F(TFisTipoItem, TIPO_ITEM, "t", TipoItem0200, nullptr)          \
    F(QString, COD_NCM, "c8", nullptr, nullptr)                     \
    F(QString, EX_IPI, "c3", nullptr, nullptr)                      \
    F(QString, COD_GEN, "t", nullptr, nullptr)                      \
    F(QString, COD_LST, "c5", nullptr, nullptr)                     \
    F(QVariant, ALIQ_ICMS, "vl2", nullptr, nullptr)                 \
    F(QString, CEST, "c7", nullptr, Desde2017)

// COD_ANT_ITEM exists in 0200 too, as a field of the item itself; here it belongs to one entry of
// the item's 0205 list, with its own DT_INI and DT_FIN.
#define FIS_EFD_0205_FIELDS(F)                          \
    F(QString, DESCR_ANT_ITEM, "t", nullptr, nullptr)   \
    F(TDateTime, DT_INI, "dt?", nullptr, nullptr)       \
    F(TDateTime, DT_FIN, "dt?", nullptr, nullptr)       \
    F(QString, COD_ANT_ITEM, "c60", nullptr, nullptr)

#define FIS_EFD_0206_FIELDS(F) F(QString, COD_COMB, "t", nullptr, nullptr)

#define FIS_EFD_0210_FIELDS(F)                         \
    F(QString, COD_ITEM_COMP, "c60", nullptr, nullptr) \
    F(double, QTD_COMP, "d6", nullptr, nullptr)        \
    F(double, PERDA, "d4", nullptr, nullptr)

// COD_BARRA from 016: 3.1.8's table, the guide names no date for it.
#define FIS_EFD_0220_FIELDS(F)                    \
    F(QString, UNID_CONV, "c6", nullptr, nullptr) \
    F(double, FAT_CONV, "d6", nullptr, nullptr)   \
    F(QString, COD_BARRA, "t", nullptr, Desde016)

// COD_IND_BEM is the key by which the 0300 list is searched; COD_PRNC has the same format but
// takes no part in the lookup.
#define FIS_EFD_0300_FIELDS(F)                       \
    F(QString, COD_IND_BEM, "c60", nullptr, nullptr) \
    F(int, IDENT_MERC, "z1", nullptr, nullptr)       \
    F(QString, DESCR_ITEM, "t", nullptr, nullptr)    \
    F(QString, COD_PRNC, "c60", nullptr, nullptr)    \
    F(QString, COD_CTA, "t", nullptr, nullptr)       \
    F(double, NR_PARC, "d0", nullptr, nullptr)

#define FIS_EFD_0305_FIELDS(F)                    \
    F(QString, COD_CCUS, "c60", nullptr, nullptr) \
    F(QString, FUNC, "t", nullptr, nullptr)       \
    F(int, VIDA_UTIL, "d0", nullptr, nullptr)

#define FIS_EFD_0400_FIELDS(F)                   \
    F(QString, COD_NAT, "c10", nullptr, nullptr) \
    F(QString, DESCR_NAT, "t", nullptr, nullptr)

// Same shape as 0460 below apart from the name of the code, which is why both lists offer the same
// pair of lookups, by code or by TXT.
#define FIS_EFD_0450_FIELDS(F)                   \
    F(QString, COD_INF, "c6", nullptr, nullptr)  \
    F(QString, TXT, "t", nullptr, nullptr)

#define FIS_EFD_0460_FIELDS(F)                   \
    F(QString, COD_OBS, "c6", nullptr, nullptr)  \
    F(QString, TXT, "t", nullptr, nullptr)

#define FIS_EFD_0500_FIELDS(F)                      \
    F(TDateTime, DT_ALT, "dt?", nullptr, nullptr)   \
    F(QString, COD_NAT_CC, "z2", nullptr, nullptr)  \
    F(QString, IND_CTA, "z1", nullptr, nullptr)     \
    F(QString, NIVEL, "t", nullptr, nullptr)        \
    F(QString, COD_CTA, "t", nullptr, nullptr)      \
    F(QString, NOME_CTA, "t60", nullptr, nullptr)

#define FIS_EFD_0600_FIELDS(F)                    \
    F(TDateTime, DT_ALT, "dt?", nullptr, nullptr) \
    F(QString, COD_CCUS, "c60", nullptr, nullptr) \
    F(QString, CCUS, "t60", nullptr, nullptr)

// The closer has a single field, an int with a format that no other field of this block uses.
#define FIS_EFD_0990_FIELDS(F) F(int, QTD_LIN_0, "i", nullptr, nullptr)

// Records without children: the members of their field list.
#define FIS_EFD_BLOCO_0_PLAIN_RECORD(code) \
    struct TRegistro##code {               \
        FIS_EFD_##code##_FIELDS(SPED_MEMBER) \
    };

// The code is pasted into both names, so this line makes struct TRegistro0000 out of
// FIS_EFD_0000_FIELDS, and a record added here needs a field list with the same four digits. 0150,
// 0200 and 0300 are missing because they have children and are spelled out below; 0001 derives
// from TOpenBlocos.
FIS_EFD_BLOCO_0_PLAIN_RECORD(0000)
FIS_EFD_BLOCO_0_PLAIN_RECORD(0002)
FIS_EFD_BLOCO_0_PLAIN_RECORD(0005)
FIS_EFD_BLOCO_0_PLAIN_RECORD(0015)
FIS_EFD_BLOCO_0_PLAIN_RECORD(0100)
FIS_EFD_BLOCO_0_PLAIN_RECORD(0175)
FIS_EFD_BLOCO_0_PLAIN_RECORD(0190)
FIS_EFD_BLOCO_0_PLAIN_RECORD(0205)
FIS_EFD_BLOCO_0_PLAIN_RECORD(0206)
FIS_EFD_BLOCO_0_PLAIN_RECORD(0210)
FIS_EFD_BLOCO_0_PLAIN_RECORD(0220)
FIS_EFD_BLOCO_0_PLAIN_RECORD(0305)
FIS_EFD_BLOCO_0_PLAIN_RECORD(0400)
FIS_EFD_BLOCO_0_PLAIN_RECORD(0450)
FIS_EFD_BLOCO_0_PLAIN_RECORD(0460)
FIS_EFD_BLOCO_0_PLAIN_RECORD(0500)
FIS_EFD_BLOCO_0_PLAIN_RECORD(0600)
FIS_EFD_BLOCO_0_PLAIN_RECORD(0990)

#undef FIS_EFD_BLOCO_0_PLAIN_RECORD

class TRegistro0015List : public TSpedRecordList<TRegistro0015> {};

// Has to stand before TRegistro0150, which holds such a list by value and so needs the complete
// type.
class TRegistro0175List : public TSpedRecordList<TRegistro0175> {};

class TRegistro0190List : public TSpedRecordList<TRegistro0190> {
public:
    // A unit with exactly that UNID.
    bool LocalizaRegistro(const QString &pUNID) const;
};

// This list and those of 0206, 0210 and 0220 come before TRegistro0200 for the same reason: the
// item holds all four by value.
class TRegistro0205List : public TSpedRecordList<TRegistro0205> {};

class TRegistro0206List : public TSpedRecordList<TRegistro0206> {
public:
    // Compares through the same helper as the unit lookup above, so the code has to match in the
    // same way.
    bool LocalizaRegistro(const QString &pCOD_COMB) const;
};

class TRegistro0210List : public TSpedRecordList<TRegistro0210> {};

class TRegistro0220List : public TSpedRecordList<TRegistro0220> {};

class TRegistro0400List : public TSpedRecordList<TRegistro0400> {
public:
    // True when an entry has that COD_NAT. It tells only whether one exists and does not hand over
    // the record.
    bool LocalizaRegistro(const QString &pCOD_NAT) const;
};

class TRegistro0450List : public TSpedRecordList<TRegistro0450> {
public:
    // The second argument picks the overload: without it the answer is a bool, with it a position
    // as text. Passing false for ABuscaTxt therefore searches the same field as this one but
    // returns another type.
    bool LocalizaRegistro(const QString &pCOD_INF) const;
    // The position (from 1) of the first entry whose TXT (ABuscaTxt) or
    // COD_INF equals the value; empty when none does.
    QString LocalizaRegistro(const QString &AValue, bool ABuscaTxt) const;
};

class TRegistro0460List : public TSpedRecordList<TRegistro0460> {
public:
    bool LocalizaRegistro(const QString &pCOD_OBS) const;
    // Works as in the 0450 list, with COD_OBS as the code: if the second entry is the first to
    // match, the result is "2". Not found is an empty text and not "0", so test it with isEmpty().
    QString LocalizaRegistro(const QString &AValue, bool ABuscaTxt) const;
};

class TRegistro0500List : public TSpedRecordList<TRegistro0500> {};

class TRegistro0600List : public TSpedRecordList<TRegistro0600> {};

// The 0175 entries are held by value, so they live and die with their participant.
struct TRegistro0150 {
    FIS_EFD_0150_FIELDS(SPED_MEMBER)
    TRegistro0175List Registro0175;
};

class TRegistro0150List : public TSpedRecordList<TRegistro0150> {
public:
    // By CNPJ for a 14-character value, by CPF for 11, else by COD_PART.
    bool LocalizaRegistro(const QString &Value) const;
};

// The four child lists belong to the item by value and start empty; a child is added through the
// item it describes, not through the block.
struct TRegistro0200 {
    FIS_EFD_0200_FIELDS(SPED_MEMBER)
    TRegistro0205List Registro0205;
    TRegistro0206List Registro0206;
    TRegistro0210List Registro0210;
    TRegistro0220List Registro0220;
};

class TRegistro0200List : public TSpedRecordList<TRegistro0200> {
public:
    // An item with exactly that COD_ITEM (case-sensitive).
    bool LocalizaRegistro(const QString &pCOD_ITEM) const;
};

// 0305 is a single member and not a list, so an asset has exactly one, present from the start with
// nothing to create. Its struct therefore has to be complete before this point.
struct TRegistro0300 {
    FIS_EFD_0300_FIELDS(SPED_MEMBER)
    TRegistro0305 Registro0305;
};

class TRegistro0300List : public TSpedRecordList<TRegistro0300> {
public:
    // Searches by COD_IND_BEM only; an asset cannot be found here through COD_PRNC or its
    // description.
    bool LocalizaRegistro(const QString &pCOD_IND_BEM) const;
};

// Opener of block 0: starts without data; owns the block's reference tables.
class TRegistro0001 : public TOpenBlocos {
public:
    // IND_MOV is inherited, so it is assigned in the body and cannot stand in an initializer list.
    // Adding records to the lists below does not change it in this class: whoever fills the block
    // sets imComDados.
    TRegistro0001() { IND_MOV = imSemDados; }

    // 0005 and 0100 are single records that exist from the start with nothing filled in. The other
    // members are lists, empty until New adds to them, so for these two a count cannot tell
    // whether there is data.
    TRegistro0005 Registro0005;
    TRegistro0015List Registro0015;
    TRegistro0100 Registro0100;
    TRegistro0150List Registro0150;
    TRegistro0190List Registro0190;
    TRegistro0200List Registro0200;
    TRegistro0300List Registro0300;
    TRegistro0400List Registro0400;
    TRegistro0450List Registro0450;
    TRegistro0460List Registro0460;
    TRegistro0500List Registro0500;
    TRegistro0600List Registro0600;
};

} // namespace FisEFDBloco_0
