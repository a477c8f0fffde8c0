// The records of block K of the EFD ICMS/IPI file, production and stock
// control: the opener K001, the period K100 with its stock (K200),
// movements, production orders and corrections (K210 to K302), and the
// closer K990. Each record's fields are one list F(type, NAME, fmt, value,
// gate), G giving a field's second form (the quantities' decimals by
// layout); the gates are named in the writer's tables (fis_efd_bloco_k_class.cpp).
//
//   FisEFDBloco_K::TRegistroK001 opener;          // IND_MOV imSemDados
//   auto *periodo = opener.RegistroK100.New();
//   periodo->RegistroK200.New()->COD_ITEM = u"ABC"_s;
#pragma once

#include "fiscal/core/date_time.h"
#include "sped/common/sped_record_table.h"
#include "sped/fiscal/fis_efd_blocos.h"

#include <QString>

namespace FisEFDBloco_K {

using namespace FisEFDBlocos;
using SpedRecords::TSpedRecordList;

// A quantity of 3 decimals before layout "013" and 6 from it ("?": empty when 0).
#define FIS_EFD_K_QTD(F, G, NAME) \
    F(double, NAME, "d3", nullptr, Ate012) G(double, NAME, "d6", nullptr, Desde013)
// F and G describe one member: in the struct only the F form declares it, in the record table both
// become rows. Ate012 and Desde013 exclude each other, so a line carries exactly one of the two.
#define FIS_EFD_K_QTD_NULO(F, G, NAME) \
    F(double, NAME, "d3?", nullptr, Ate012) G(double, NAME, "d6?", nullptr, Desde013)

// These two dates are the limits that the checks of the records below K100 compare against, and
// they must themselves lie within block 0's period.
#define FIS_EFD_K100_FIELDS(F, G)                  \
    F(TDateTime, DT_INI, "dt?", nullptr, nullptr)  \
    F(TDateTime, DT_FIN, "dt?", nullptr, nullptr)

// QTD keeps 3 decimals in every layout. The checks want DT_EST equal to the K100's DT_FIN, and a
// COD_PART that is not blank unless IND_EST is estPropInformantePoder.
#define FIS_EFD_K200_FIELDS(F, G)                         \
    F(TDateTime, DT_EST, "dt?", nullptr, nullptr)         \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)         \
    F(double, QTD, "d3", nullptr, nullptr)                \
    F(TFisIndEstoque, IND_EST, "i", nullptr, nullptr)     \
    F(QString, COD_PART, "c60", nullptr, nullptr)

// COD_DOC_OS and DT_INI_OS require each other, and DT_FIN_OS requires both; a record with all
// three empty passes. With a document, the start may precede the K100 but not follow its end, and
// DT_FIN_OS must fall inside it.
#define FIS_EFD_K210_FIELDS(F, G)                      \
    F(TDateTime, DT_INI_OS, "dt?", nullptr, nullptr)   \
    F(TDateTime, DT_FIN_OS, "dt?", nullptr, nullptr)   \
    F(QString, COD_DOC_OS, "t", nullptr, nullptr)      \
    F(QString, COD_ITEM_ORI, "c60", nullptr, nullptr)  \
    FIS_EFD_K_QTD(F, G, QTD_ORI)

// No check is attached to this record, so a zero QTD_DES is written as it stands.
#define FIS_EFD_K215_FIELDS(F, G)                      \
    F(QString, COD_ITEM_DES, "c60", nullptr, nullptr)  \
    FIS_EFD_K_QTD(F, G, QTD_DES)

// QTD_DEST has its own pair of gates, which also ask for a period starting in 2018 or later. For a
// start on 2017-12-01 neither form is open and the line ends at QTD; from 2018-01-01 exactly one
// form follows it.
#define FIS_EFD_K220_FIELDS(F, G)                         \
    F(TDateTime, DT_MOV, "dt?", nullptr, nullptr)         \
    F(QString, COD_ITEM_ORI, "c60", nullptr, nullptr)     \
    F(QString, COD_ITEM_DEST, "c60", nullptr, nullptr)    \
    FIS_EFD_K_QTD(F, G, QTD)                              \
    F(double, QTD_DEST, "d3", nullptr, Ate012Desde2018)   \
    G(double, QTD_DEST, "d6", nullptr, Desde013Desde2018)

// K290 is K230 without the item and its quantity.
#define FIS_EFD_K290_FIELDS(F, G)                      \
    F(TDateTime, DT_INI_OP, "dt?", nullptr, nullptr)   \
    F(TDateTime, DT_FIN_OP, "dt?", nullptr, nullptr)   \
    F(QString, COD_DOC_OP, "t", nullptr, nullptr)
// The shared fields come first and keep their names, which lets one set of checks serve both K230
// and K290. An order still open, with DT_INI_OP and COD_DOC_OP but no DT_FIN_OP, passes them.
#define FIS_EFD_K230_FIELDS(F, G)                      \
    FIS_EFD_K290_FIELDS(F, G)                          \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)      \
    FIS_EFD_K_QTD(F, G, QTD_ENC)

// DT_SAIDA is compared with the DT_INI_OP of the K230 above it, not with the K100; the same day is
// accepted.
#define FIS_EFD_K235_FIELDS(F, G)                       \
    F(TDateTime, DT_SAIDA, "dt?", nullptr, nullptr)     \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)       \
    FIS_EFD_K_QTD(F, G, QTD)                            \
    F(QString, COD_INS_SUBST, "c60", nullptr, nullptr)

// DT_PROD must fall within the K100, both limits included.
#define FIS_EFD_K250_FIELDS(F, G)                    \
    F(TDateTime, DT_PROD, "dt?", nullptr, nullptr)   \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)    \
    FIS_EFD_K_QTD(F, G, QTD)

// Same shape as K235, but without a check on its date.
#define FIS_EFD_K255_FIELDS(F, G)                       \
    F(TDateTime, DT_CONS, "dt?", nullptr, nullptr)      \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)       \
    FIS_EFD_K_QTD(F, G, QTD)                            \
    F(QString, COD_INS_SUBST, "c60", nullptr, nullptr)

// Only DT_SAIDA is checked, and only against the end of the K100, so a departure in an earlier
// period is accepted.
#define FIS_EFD_K260_FIELDS(F, G)                     \
    F(QString, COD_OP_OS, "t", nullptr, nullptr)      \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)     \
    F(TDateTime, DT_SAIDA, "dt?", nullptr, nullptr)   \
    FIS_EFD_K_QTD(F, G, QTD_SAIDA)                    \
    F(TDateTime, DT_RET, "dt?", nullptr, nullptr)     \
    FIS_EFD_K_QTD(F, G, QTD_RET)

#define FIS_EFD_K265_FIELDS(F, G)                  \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)  \
    FIS_EFD_K_QTD(F, G, QTD_CONS)                  \
    FIS_EFD_K_QTD(F, G, QTD_RET)

// The two corrections use the form that is empty at 0, so a correction of 5 upwards leaves
// QTD_COR_NEG blank instead of printing a zero.
#define FIS_EFD_K270_FIELDS(F, G)                      \
    F(TDateTime, DT_INI_AP, "dt?", nullptr, nullptr)   \
    F(TDateTime, DT_FIN_AP, "dt?", nullptr, nullptr)   \
    F(QString, COD_OP_OS, "t", nullptr, nullptr)       \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)      \
    FIS_EFD_K_QTD_NULO(F, G, QTD_COR_POS)              \
    FIS_EFD_K_QTD_NULO(F, G, QTD_COR_NEG)              \
    F(QString, ORIGEM, "t", nullptr, nullptr)

#define FIS_EFD_K275_FIELDS(F, G)                       \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)       \
    FIS_EFD_K_QTD_NULO(F, G, QTD_COR_POS)               \
    FIS_EFD_K_QTD_NULO(F, G, QTD_COR_NEG)               \
    F(QString, COD_INS_SUBST, "c60", nullptr, nullptr)

// The quantities have 3 decimals in every layout, unlike those of K270 and K275. DT_EST must be
// strictly before the K100's DT_INI: for a K100 starting on 1 January, 31 December passes and 1
// January raises.
#define FIS_EFD_K280_FIELDS(F, G)                       \
    F(TDateTime, DT_EST, "dt?", nullptr, nullptr)       \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)       \
    F(double, QTD_COR_POS, "d3?", nullptr, nullptr)     \
    F(double, QTD_COR_NEG, "d3?", nullptr, nullptr)     \
    F(TFisIndEstoque, IND_EST, "i", nullptr, nullptr)   \
    F(QString, COD_PART, "c60", nullptr, nullptr)

// K291, K292, K301 and K302: an item and its quantity.
#define FIS_EFD_K291_FIELDS(F, G)                  \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)  \
    FIS_EFD_K_QTD(F, G, QTD)
// These three are aliases, so a field added to K291 appears in all four records. Each of them is
// refused on writing when QTD is 0 or less.
#define FIS_EFD_K292_FIELDS(F, G) FIS_EFD_K291_FIELDS(F, G)
#define FIS_EFD_K301_FIELDS(F, G) FIS_EFD_K291_FIELDS(F, G)
#define FIS_EFD_K302_FIELDS(F, G) FIS_EFD_K291_FIELDS(F, G)

#define FIS_EFD_K300_FIELDS(F, G) F(TDateTime, DT_PROD, "dt?", nullptr, nullptr)

// G is unused here, but the parameter stays because the list is expanded with two arguments like
// the others.
#define FIS_EFD_K990_FIELDS(F, G) F(int, QTD_LIN_K, "i", nullptr, nullptr)

// Defines the record and its list class together. SPED_NO_MEMBER drops the G entries, which would
// otherwise declare the same member twice.
#define FIS_EFD_BLOCO_K_RECORD(code)                              \
    struct TRegistro##code {                                      \
        FIS_EFD_##code##_FIELDS(SPED_MEMBER, SPED_NO_MEMBER)      \
    };                                                            \
    class TRegistro##code##List : public TSpedRecordList<TRegistro##code> {};
// The child list is held by value, so the child's own expansion must come before its parent's.
#define FIS_EFD_BLOCO_K_RECORD1(code, child)                      \
    struct TRegistro##code {                                      \
        FIS_EFD_##code##_FIELDS(SPED_MEMBER, SPED_NO_MEMBER)      \
        TRegistro##child##List Registro##child;                   \
    };                                                            \
    class TRegistro##code##List : public TSpedRecordList<TRegistro##code> {};
#define FIS_EFD_BLOCO_K_RECORD2(code, child1, child2)             \
    struct TRegistro##code {                                      \
        FIS_EFD_##code##_FIELDS(SPED_MEMBER, SPED_NO_MEMBER)      \
        TRegistro##child1##List Registro##child1;                 \
        TRegistro##child2##List Registro##child2;                 \
    };                                                            \
    class TRegistro##code##List : public TSpedRecordList<TRegistro##code> {};

// Children stand before parents here: K215 before K210, K291 and K292 before K290. Another order
// would not compile.
FIS_EFD_BLOCO_K_RECORD(K200)
FIS_EFD_BLOCO_K_RECORD(K215)
FIS_EFD_BLOCO_K_RECORD1(K210, K215)
FIS_EFD_BLOCO_K_RECORD(K220)
FIS_EFD_BLOCO_K_RECORD(K235)
FIS_EFD_BLOCO_K_RECORD1(K230, K235)
FIS_EFD_BLOCO_K_RECORD(K255)
FIS_EFD_BLOCO_K_RECORD1(K250, K255)
FIS_EFD_BLOCO_K_RECORD(K265)
FIS_EFD_BLOCO_K_RECORD1(K260, K265)
FIS_EFD_BLOCO_K_RECORD(K275)
FIS_EFD_BLOCO_K_RECORD1(K270, K275)
FIS_EFD_BLOCO_K_RECORD(K280)
FIS_EFD_BLOCO_K_RECORD(K291)
FIS_EFD_BLOCO_K_RECORD(K292)
FIS_EFD_BLOCO_K_RECORD2(K290, K291, K292)
FIS_EFD_BLOCO_K_RECORD(K301)
FIS_EFD_BLOCO_K_RECORD(K302)
FIS_EFD_BLOCO_K_RECORD2(K300, K301, K302)
#undef FIS_EFD_BLOCO_K_RECORD
#undef FIS_EFD_BLOCO_K_RECORD1
#undef FIS_EFD_BLOCO_K_RECORD2

struct TRegistroK100 {
    FIS_EFD_K100_FIELDS(SPED_MEMBER, SPED_NO_MEMBER)
    TRegistroK200List RegistroK200;
    // The order in which these lists are written comes from the Children rows of the K100 table,
    // not from the order of the members.
    TRegistroK210List RegistroK210;
    TRegistroK220List RegistroK220;
    TRegistroK230List RegistroK230;
    TRegistroK250List RegistroK250;
    TRegistroK260List RegistroK260;
    TRegistroK270List RegistroK270;
    TRegistroK280List RegistroK280;
    TRegistroK290List RegistroK290;
    TRegistroK300List RegistroK300;
};
class TRegistroK100List : public TSpedRecordList<TRegistroK100> {};

// Opener of block K: starts without data.
class TRegistroK001 : public TOpenBlocos {
public:
    // The creators do not change this flag; a caller who fills the tree must set imComDados or the
    // records stay unwritten.
    TRegistroK001() { IND_MOV = imSemDados; }

    TRegistroK100List RegistroK100;
};

struct TRegistroK990 {
    FIS_EFD_K990_FIELDS(SPED_MEMBER, SPED_NO_MEMBER)
};

} // namespace FisEFDBloco_K
