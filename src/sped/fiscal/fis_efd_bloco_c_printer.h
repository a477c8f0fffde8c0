// The records of block C of the EFD ICMS/IPI file for fiscal printers: the
// equipment C400 with its daily reductions C405 (PIS/COFINS C410, partial
// totals C420 with items C425 and their ST records C430, coupons C460 with
// items C470, their ST records C480 and the CF-e complement C465, analytic
// records C490), and the yearly item summary C495. C400 and C495 hang from
// C001. Field lists as in fis_efd_bloco_c.h; G gives the form of a field
// before 2013-10-01.
//
//   FisEFDBloco_C::TRegistroC400List ecfs;
//   ecfs.New()->ECF_FAB = u"ABC123"_s;
//   ecfs.LocalizaRegistro(u"ABC123"_s)              // true; u"abc123"_s: false
#pragma once

#include "sped/fiscal/fis_efd_bloco_c_consumer.h"

namespace FisEFDBloco_C {

// A row gives the type, the member, the format, an optional function that supplies the value and
// an optional condition on the writer. Row order is the order in the line after REG, so COD_MOD is
// field 2, and moving a row moves a field in the file.
#define FIS_EFD_C400_FIELDS(F)                   \
    F(QString, COD_MOD, "c2", nullptr, nullptr)  \
    F(QString, ECF_MOD, "c20", nullptr, nullptr) \
    F(QString, ECF_FAB, "c21", nullptr, nullptr) \
    F(QString, ECF_CX, "c3", nullptr, nullptr)

// NUM_COO_FIN has one row for each period, and the two conditions exclude each other, so the line
// has seven fields either way. 1234 is written as 001234 in September 2013 and as 000001234 in
// October. The conditions are defined in fis_efd_bloco_c_printer.cpp, where the rows become a
// table.
#define FIS_EFD_C405_FIELDS(F, G)                         \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)         \
    F(int, CRO, "z3", nullptr, nullptr)                   \
    F(int, CRZ, "z6", nullptr, nullptr)                   \
    F(int, NUM_COO_FIN, "z9", nullptr, Desde201310)       \
    G(int, NUM_COO_FIN, "z6", nullptr, Antes201310)       \
    F(Currency, GT_FIN, "m2", nullptr, nullptr)           \
    F(Currency, VL_BRT, "m2", nullptr, nullptr)

// These formats have no "?", unlike the amounts of C460, where a zero leaves the field empty.
#define FIS_EFD_C410_FIELDS(F)                    \
    F(Currency, VL_PIS, "m2", nullptr, nullptr)   \
    F(Currency, VL_COFINS, "m2", nullptr, nullptr)

// The "?" leaves a zero NR_TOT empty, while 3 is written as 03.
#define FIS_EFD_C420_FIELDS(F)                          \
    F(QString, COD_TOT_PAR, "c7", nullptr, nullptr)     \
    F(Currency, VLR_ACUM_TOT, "m2", nullptr, nullptr)   \
    F(int, NR_TOT, "z2?", nullptr, nullptr)             \
    F(QString, DESCR_NR_TOT, "t", nullptr, nullptr)

// COD_ITEM is looked up in 0200 when the record is written. An unknown code gives a message, but
// the line is still written.
#define FIS_EFD_C425_FIELDS(F)                     \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)  \
    F(double, QTD, "d3", nullptr, nullptr)         \
    F(QString, UNID, "c6", nullptr, nullptr)       \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)   \
    F(Currency, VL_PIS, "m2", nullptr, nullptr)    \
    F(Currency, VL_COFINS, "m2", nullptr, nullptr)

// Shares its field list with C480, so a change to that list alters both records.
#define FIS_EFD_C430_FIELDS(F) FIS_EFD_C_ST_CONV_CST_FIELDS(F)

// COD_SIT goes through CodSitDe<R>, where R is the record alias of the table's namespace;
// sdCancelado gives 02. The "zt" format of NUM_DOC pads and also cuts, keeping the front: 55
// becomes 000000055, and 1234567890 becomes 123456789, or 123456 before October 2013. A zero
// VL_DOC is left empty and 9.9 is written as 9,90.
#define FIS_EFD_C460_FIELDS(F, G)                               \
    F(QString, COD_MOD, "c2", nullptr, nullptr)                 \
    F(TFisCodSit, COD_SIT, "t", CodSitDe<R>, nullptr)           \
    F(QString, NUM_DOC, "zt9", nullptr, Desde201310)            \
    G(QString, NUM_DOC, "zt6", nullptr, Antes201310)            \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)               \
    F(Currency, VL_DOC, "m2?", nullptr, nullptr)                \
    F(Currency, VL_PIS, "m2?", nullptr, nullptr)                \
    F(Currency, VL_COFINS, "m2?", nullptr, nullptr)             \
    F(QString, CPF_CNPJ, "c14", nullptr, nullptr)               \
    F(QString, NOM_ADQ, "t60", nullptr, nullptr)

// An unset NUM_CCF still takes its place as an empty field, as in |C465|K2||.
#define FIS_EFD_C465_FIELDS(F)                   \
    F(QString, CHV_CFE, "c44", nullptr, nullptr) \
    F(QString, NUM_CCF, "t", nullptr, nullptr)

// Unlike in C425, the table of this record does not look COD_ITEM up in 0200.
#define FIS_EFD_C470_FIELDS(F)                       \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)    \
    F(double, QTD, "d3", nullptr, nullptr)           \
    F(double, QTD_CANC, "d3", nullptr, nullptr)      \
    F(QString, UNID, "c6", nullptr, nullptr)         \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)     \
    F(QString, CST_ICMS, "z3", nullptr, nullptr)     \
    F(QString, CFOP, "z4", nullptr, nullptr)         \
    F(Currency, ALIQ_ICMS, "m2w6", nullptr, nullptr) \
    F(Currency, VL_PIS, "m2", nullptr, nullptr)      \
    F(Currency, VL_COFINS, "m2", nullptr, nullptr)

#define FIS_EFD_C480_FIELDS(F) FIS_EFD_C_ST_CONV_CST_FIELDS(F)

#define FIS_EFD_C490_FIELDS(F)                       \
    F(QString, CST_ICMS, "z3", nullptr, nullptr)     \
    F(QString, CFOP, "z4", nullptr, nullptr)         \
    F(Currency, ALIQ_ICMS, "m2w6", nullptr, nullptr) \
    F(Currency, VL_OPR, "m2", nullptr, nullptr)      \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)  \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)     \
    F(QString, COD_OBS, "c6", nullptr, nullptr)

// Fourteen rows, so the line has fifteen fields with REG.
#define FIS_EFD_C495_FIELDS(F)                       \
    F(Currency, ALIQ_ICMS, "m2w6", nullptr, nullptr) \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)    \
    F(double, QTD, "d3", nullptr, nullptr)           \
    F(double, QTD_CANC, "d3", nullptr, nullptr)      \
    F(QString, UNID, "c6", nullptr, nullptr)         \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)     \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)     \
    F(Currency, VL_CANC, "m2", nullptr, nullptr)     \
    F(Currency, VL_ACMO, "m2", nullptr, nullptr)     \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)  \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)     \
    F(Currency, VL_ISEN, "m2", nullptr, nullptr)     \
    F(Currency, VL_NT, "m2", nullptr, nullptr)       \
    F(Currency, VL_ICMS_ST, "m2", nullptr, nullptr)

// Children come before their parents because a parent holds its child lists by value and needs
// their complete types: C430, then C425, then C420.
FIS_EFD_BLOCO_C_RECORD(C410)
FIS_EFD_BLOCO_C_RECORD(C430)
FIS_EFD_BLOCO_C_RECORD(C425, FIS_EFD_BLOCO_C_CHILD_LIST(C430))
FIS_EFD_BLOCO_C_RECORD(C420, FIS_EFD_BLOCO_C_CHILD_LIST(C425))
FIS_EFD_BLOCO_C_RECORD(C465)
FIS_EFD_BLOCO_C_RECORD(C480)
FIS_EFD_BLOCO_C_RECORD(C470, FIS_EFD_BLOCO_C_CHILD_LIST(C480))
FIS_EFD_BLOCO_C_RECORD(C490)

struct TRegistroC460 {
    // The second form of NUM_DOC expands to nothing here, so the struct has a single NUM_DOC. With
    // SPED_MEMBER in both places the member would be declared twice and the struct would not
    // compile.
    FIS_EFD_C460_FIELDS(SPED_MEMBER, SPED_NO_MEMBER)
    TRegistroC465List RegistroC465;
    // Member order is not file order: the children table of C460 writes the C470 list before the
    // C465 list.
    TRegistroC470List RegistroC470;
};
class TRegistroC460List : public TSpedRecordList<TRegistroC460> {};

// Has to stand after C410, C420, C460 and C490, whose list types it uses. The file order of these
// lists is set by the children table of C405, not by this struct.
struct TRegistroC405 {
    // One NUM_COO_FIN serves both periods; only its width in the file differs.
    FIS_EFD_C405_FIELDS(SPED_MEMBER, SPED_NO_MEMBER)
    TRegistroC410List RegistroC410;
    TRegistroC420List RegistroC420;
    TRegistroC460List RegistroC460;
    TRegistroC490List RegistroC490;
};
class TRegistroC405List : public TSpedRecordList<TRegistroC405> {};

struct TRegistroC400 {
    FIS_EFD_C400_FIELDS(SPED_MEMBER)
    TRegistroC405List RegistroC405;
};
class TRegistroC400List : public TSpedRecordList<TRegistroC400> {
public:
    // A C400 with exactly that ECF_FAB (case-sensitive).
    bool LocalizaRegistro(const QString &AECF_FAB) const
    {
        // Compares the whole text, so ABC12 does not find ABC123, and tells only whether there is
        // a match. Writing the block empties the list, so a lookup is of use only before that.
        return SpedRecords::Localiza(*this, &TRegistroC400::ECF_FAB, AECF_FAB);
    }
};

// A record without children that hangs from C001, beside C400 and not below it.
FIS_EFD_BLOCO_C_RECORD(C495)

} // namespace FisEFDBloco_C

// The group's creators and writers, as in fis_efd_bloco_c_consumer.h; two
// creators keep a lower-case r.
#define FIS_EFD_BLOCO_C_PRINTER_NEW(X)                                                                   \
    X(Registro, C400, UltimoC001) X(Registro, C405, UltimoC400) X(Registro, C410, UltimoC405)           \
    X(Registro, C420, UltimoC405) X(Registro, C425, UltimoC420) X(Registro, C430, UltimoC425)           \
    X(Registro, C460, UltimoC405) X(Registro, C465, UltimoC460) X(registro, C470, UltimoC460)           \
    X(registro, C480, UltimoC470) X(Registro, C490, UltimoC405) X(Registro, C495, UltimoC001)
// The arguments are the record, its parent and the check run at each write of the list. That check
// runs once per list, before the hooks and the records, and gets the list even when it is empty,
// which DeclaranteBahia relies on. The same entries also feed the field-name lookup, so a new
// record needs a line here, one among the creators and a table.
#define FIS_EFD_BLOCO_C_PRINTER_WRITERS(X)                                                               \
    X(C400, C001, SemChecagem) X(C405, C400, SemChecagem) X(C410, C405, SemChecagem)                    \
    X(C420, C405, SemChecagem) X(C425, C420, NaoObrigatorioPerfilA) X(C430, C425, SemChecagem)          \
    X(C460, C405, SaidaPerfilB) X(C465, C460, SaidaPerfilB) X(C470, C460, SaidaPerfilB)                 \
    X(C480, C470, SemChecagem) X(C490, C405, SemChecagem) X(C495, C001, DeclaranteBahia)
