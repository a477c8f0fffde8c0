// The records of block B of the EFD ICMS/IPI file, the service tax (ISS)
// of taxpayers of the Federal District: the opener B001 with its lists and
// the closer B990. Each record's fields are one list F(type, NAME, fmt,
// value, gate) in line order (REG left out); B025 and B035 share one list.
//
//   FisEFDBloco_B::TRegistroB001 opener;         // IND_MOV imSemDados
//   opener.RegistroB020.New()->RegistroB025.New()->COD_SERV = u"1234"_s;
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "sped/common/sped_record_table.h"
#include "sped/fiscal/fis_efd_blocos.h"

#include <QString>

namespace FisEFDBloco_B {

using namespace FisEFDBlocos;
using SpedRecords::TSpedRecordList;

// The list is expanded more than once: with SPED_MEMBER it declares the struct's members, and the
// writer's table takes its fields from it too. Moving a row therefore moves the field in the
// printed line. CodSitB020 is defined only in the writer's source file, so this header can use the
// list only through expansions that drop that argument, as SPED_MEMBER does.
#define FIS_EFD_B020_FIELDS(F)                               \
    F(TFisIndOper, IND_OPER, "i", nullptr, nullptr)          \
    F(TFisIndEmit, IND_EMIT, "i", nullptr, nullptr)          \
    F(QString, COD_PART, "c60", nullptr, nullptr)            \
    F(QString, COD_MOD, "c2", nullptr, nullptr)              \
    F(TFisCodSit, COD_SIT, "t", CodSitB020, nullptr)         \
    F(QString, SER, "t", nullptr, nullptr)                   \
    F(QString, NUM_DOC, "c9", nullptr, nullptr)              \
    F(QString, CHV_NFE, "c44", nullptr, nullptr)             \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)            \
    F(QString, COD_MUN_SERV, "c7", nullptr, nullptr)         \
    F(Currency, VL_CONT, "m2", nullptr, nullptr)             \
    F(Currency, VL_MAT_TERC, "m2", nullptr, nullptr)         \
    F(Currency, VL_SUB, "m2", nullptr, nullptr)              \
    F(Currency, VL_ISNT_ISS, "m2", nullptr, nullptr)         \
    F(Currency, VL_DED_BC, "m2", nullptr, nullptr)           \
    F(Currency, VL_BC_ISS, "m2", nullptr, nullptr)           \
    F(Currency, VL_BC_ISS_RT, "m2", nullptr, nullptr)        \
    F(Currency, VL_ISS_RT, "m2", nullptr, nullptr)           \
    F(Currency, VL_ISS, "m2", nullptr, nullptr)              \
    F(QString, COD_INF_OBS, "t", nullptr, nullptr)

// Totals by service of a B020 (B025) or of a B030 (B035).
#define FIS_EFD_B025_B035_FIELDS(F)                      \
    F(Currency, VL_CONT_P, "m2", nullptr, nullptr)       \
    F(Currency, VL_BC_ISS_P, "m2", nullptr, nullptr)     \
    F(Currency, ALIQ_ISS, "m2", nullptr, nullptr)        \
    F(Currency, VL_ISS_P, "m2", nullptr, nullptr)        \
    F(Currency, VL_ISNT_ISS_P, "m2", nullptr, nullptr)   \
    F(QString, COD_SERV, "t", nullptr, nullptr)
// The macros that build records paste the code into FIS_EFD_<code>_FIELDS, so each code needs a
// name of its own even though the two lists are the same. A change to the shared list alters both
// B025 and B035; a field for just one of them needs the lists split first.
#define FIS_EFD_B025_FIELDS FIS_EFD_B025_B035_FIELDS
#define FIS_EFD_B035_FIELDS FIS_EFD_B025_B035_FIELDS

// The amounts from VL_CONT to VL_ISS use the format "m2?", while QTD_CANC and the amounts of the
// other records use "m2". Copying rows between B030 and B020 would therefore change how they are
// printed, even where the names match.
#define FIS_EFD_B030_FIELDS(F)                           \
    F(QString, COD_MOD, "c2", nullptr, nullptr)          \
    F(QString, SER, "t", nullptr, nullptr)               \
    F(QString, NUM_DOC_INI, "t", nullptr, nullptr)       \
    F(QString, NUM_DOC_FIN, "t", nullptr, nullptr)       \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)        \
    F(Currency, QTD_CANC, "m2", nullptr, nullptr)        \
    F(Currency, VL_CONT, "m2?", nullptr, nullptr)        \
    F(Currency, VL_ISNT_ISS, "m2?", nullptr, nullptr)    \
    F(Currency, VL_BC_ISS, "m2?", nullptr, nullptr)      \
    F(Currency, VL_ISS, "m2?", nullptr, nullptr)         \
    F(QString, COD_INF_OBS, "t", nullptr, nullptr)

// COD_SERV has the format "z4" here but "t" in B025, B035 and B420, and CTA_COSIF has "z8". A
// field's format belongs to its record, not to its name.
#define FIS_EFD_B350_FIELDS(F)                           \
    F(QString, COD_CTD, "t", nullptr, nullptr)           \
    F(QString, CTA_ISS, "t", nullptr, nullptr)           \
    F(QString, CTA_COSIF, "z8", nullptr, nullptr)        \
    F(Currency, QTD_OCOR, "m2", nullptr, nullptr)        \
    F(QString, COD_SERV, "z4", nullptr, nullptr)         \
    F(Currency, VL_CONT, "m2", nullptr, nullptr)         \
    F(Currency, VL_BC_ISS, "m2", nullptr, nullptr)       \
    F(Currency, ALIQ_ISS, "m2", nullptr, nullptr)        \
    F(Currency, VL_ISS, "m2", nullptr, nullptr)          \
    F(QString, COD_INF_OBS, "t", nullptr, nullptr)

// VL_ISNT_ISS stands before VL_ISS here, but the list of B025 and B035 has VL_ISS_P before
// VL_ISNT_ISS_P. Both are Currency, so a swap would compile and simply put the amounts in each
// other's place.
#define FIS_EFD_B420_FIELDS(F)                           \
    F(Currency, VL_CONT, "m2", nullptr, nullptr)         \
    F(Currency, VL_BC_ISS, "m2", nullptr, nullptr)       \
    F(Currency, ALIQ_ISS, "m2", nullptr, nullptr)        \
    F(Currency, VL_ISNT_ISS, "m2", nullptr, nullptr)     \
    F(Currency, VL_ISS, "m2", nullptr, nullptr)          \
    F(QString, COD_SERV, "t", nullptr, nullptr)

// IND_OPER goes through the function IndOperB440, whereas B020 prints the same enum type directly
// with "i". The two records need not show the same text for one value.
#define FIS_EFD_B440_FIELDS(F)                               \
    F(TFisIndOper, IND_OPER, "t", IndOperB440, nullptr)      \
    F(QString, COD_PART, "c60", nullptr, nullptr)            \
    F(Currency, VL_CONT_RT, "m2", nullptr, nullptr)          \
    F(Currency, VL_BC_ISS_RT, "m2", nullptr, nullptr)        \
    F(Currency, VL_ISS_RT, "m2", nullptr, nullptr)

// The three indicators are enums turned into text by their own functions in the writer's source
// file. A new enum value has to be handled by the conversions those functions call, not in this
// list.
#define FIS_EFD_B460_FIELDS(F)                                       \
    F(TFisIndicadorDeducao, IND_DED, "t", IndDedB460, nullptr)       \
    F(Currency, VL_DED, "m2", nullptr, nullptr)                      \
    F(QString, NUM_PROC, "t", nullptr, nullptr)                      \
    F(TFisIndicadorProcesso, IND_PROC, "t", IndProcB460, nullptr)    \
    F(QString, PROC, "t", nullptr, nullptr)                          \
    F(QString, COD_INF_OBS, "t", nullptr, nullptr)                   \
    F(TFisIndicadorObrigacao, IND_OBR, "t", IndObrB460, nullptr)

// VL_ISS comes before VL_ISS_RT here, the reverse of B020. All the fields are Currency, so the
// compiler cannot catch a wrong order; only the printed line would show it.
#define FIS_EFD_B470_FIELDS(F)                            \
    F(Currency, VL_CONT, "m2", nullptr, nullptr)          \
    F(Currency, VL_MAT_TERC, "m2", nullptr, nullptr)      \
    F(Currency, VL_MAT_PROP, "m2", nullptr, nullptr)      \
    F(Currency, VL_SUB, "m2", nullptr, nullptr)           \
    F(Currency, VL_ISNT, "m2", nullptr, nullptr)          \
    F(Currency, VL_DED_BC, "m2", nullptr, nullptr)        \
    F(Currency, VL_BC_ISS, "m2", nullptr, nullptr)        \
    F(Currency, VL_BC_ISS_RT, "m2", nullptr, nullptr)     \
    F(Currency, VL_ISS, "m2", nullptr, nullptr)           \
    F(Currency, VL_ISS_RT, "m2", nullptr, nullptr)        \
    F(Currency, VL_DED, "m2", nullptr, nullptr)           \
    F(Currency, VL_ISS_REC, "m2", nullptr, nullptr)       \
    F(Currency, VL_ISS_ST, "m2", nullptr, nullptr)        \
    F(Currency, VL_ISS_REC_UNI, "m2", nullptr, nullptr)

// QTD_PROF is a quantity, yet it is held as Currency and printed with the same "m2" format as the
// amounts beside it.
#define FIS_EFD_B500_FIELDS(F)                       \
    F(Currency, VL_REC, "m2", nullptr, nullptr)      \
    F(Currency, QTD_PROF, "m2", nullptr, nullptr)    \
    F(Currency, VL_OR, "m2", nullptr, nullptr)

#define FIS_EFD_B510_FIELDS(F)                       \
    F(QString, IND_PROF, "t", nullptr, nullptr)      \
    F(QString, IND_ESC, "t", nullptr, nullptr)       \
    F(QString, IND_SOC, "t", nullptr, nullptr)       \
    F(QString, CPF, "c11", nullptr, nullptr)         \
    F(QString, NOME, "t", nullptr, nullptr)

// This single field is also the running line count of the block: the writer's QtdLin() returns a
// reference to it, so what the closer prints is the number gathered while writing.
#define FIS_EFD_B990_FIELDS(F) F(int, QTD_LIN_B, "i", nullptr, nullptr)

// Makes a record struct and its list class from the code alone: B350 gives TRegistroB350 and
// TRegistroB350List from FIS_EFD_B350_FIELDS. It has no place for a child list, so B020, B030 and
// B500 are written out by hand further down.
#define FIS_EFD_BLOCO_B_PLAIN_RECORD(code)           \
    struct TRegistro##code {                         \
        FIS_EFD_##code##_FIELDS(SPED_MEMBER)         \
    };                                               \
    class TRegistro##code##List : public TSpedRecordList<TRegistro##code> {};
// B025, B035 and B510 must be expanded before the structs of their parents, which hold these lists
// by value and so need the complete types.
FIS_EFD_BLOCO_B_PLAIN_RECORD(B025)
FIS_EFD_BLOCO_B_PLAIN_RECORD(B035)
FIS_EFD_BLOCO_B_PLAIN_RECORD(B350)
FIS_EFD_BLOCO_B_PLAIN_RECORD(B420)
FIS_EFD_BLOCO_B_PLAIN_RECORD(B440)
FIS_EFD_BLOCO_B_PLAIN_RECORD(B460)
FIS_EFD_BLOCO_B_PLAIN_RECORD(B470)
FIS_EFD_BLOCO_B_PLAIN_RECORD(B510)
#undef FIS_EFD_BLOCO_B_PLAIN_RECORD

struct TRegistroB020 {
    // The child list lives inside each record, so a B025 belongs to one B020 and goes away with
    // it. The list is not part of the field macro, and so it never becomes a field of the B020
    // line.
    FIS_EFD_B020_FIELDS(SPED_MEMBER)
    TRegistroB025List RegistroB025;
};
class TRegistroB020List : public TSpedRecordList<TRegistroB020> {};

struct TRegistroB030 {
    FIS_EFD_B030_FIELDS(SPED_MEMBER)
    TRegistroB035List RegistroB035;
};
class TRegistroB030List : public TSpedRecordList<TRegistroB030> {};

// B510 hangs on B500 in the same way as B025 on B020, with one list of its own for each B500
// record.
struct TRegistroB500 {
    FIS_EFD_B500_FIELDS(SPED_MEMBER)
    TRegistroB510List RegistroB510;
};
class TRegistroB500List : public TSpedRecordList<TRegistroB500> {};

// Opener of block B: starts without data.
class TRegistroB001 : public TOpenBlocos {
public:
    // Filling the lists does not change this value. The caller must set imComDados as well, or the
    // writer stops after the B001 line and leaves the lists unwritten.
    TRegistroB001() { IND_MOV = imSemDados; }

    // The writer reaches these members by pasted names, Registro plus the code, so renaming one
    // breaks its macros. The order of writing comes from FIS_EFD_BLOCO_B_LISTS, not from the order
    // here; a new list needs an entry there too.
    TRegistroB020List RegistroB020;
    TRegistroB030List RegistroB030;
    TRegistroB350List RegistroB350;
    TRegistroB420List RegistroB420;
    TRegistroB440List RegistroB440;
    TRegistroB460List RegistroB460;
    TRegistroB470List RegistroB470;
    TRegistroB500List RegistroB500;
};

// The count must be 0 in a new object, because WriteRegistroB001 takes 0 to mean that the opener's
// line has not been written yet.
struct TRegistroB990 {
    FIS_EFD_B990_FIELDS(SPED_MEMBER)
};

} // namespace FisEFDBloco_B
