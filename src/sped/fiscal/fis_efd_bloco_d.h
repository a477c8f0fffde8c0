// The records of block D of the EFD ICMS/IPI file, the service documents:
// the opener D001, the transport documents D100 with their complements
// (D101 to D197), the passenger, communication and ticket documents (D300
// to D697), and the closer D990. Each record's fields are one list
// F(type, NAME, fmt, value, gate) in line order (REG left out); the value
// functions and gates are named in the writer's tables (fis_efd_bloco_d_class.cpp).
//
//   FisEFDBloco_D::TRegistroD001 opener;          // IND_MOV imSemDados
//   auto *cte = opener.RegistroD100.New();
//   cte->RegistroD190.New()->CFOP = u"5.353"_s;   // held as "5353"
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "fiscal/util/fis_util_text.h"
#include "sped/common/sped_record_table.h"
#include "sped/fiscal/fis_efd_blocos.h"

#include <QString>

namespace FisEFDBloco_D {

using namespace FisEFDBlocos;
using SpedRecords::TSpedRecordList;

// A CFOP held without blanks and the characters "(", ")", ",", "-", ".", "/".
class TCFOPSemPontos {
public:
    // Starts empty, which lets a record be created before its CFOP is known.
    TCFOPSemPontos() = default;
    // Not explicit, so a QString converts by itself; the blanks and signs are removed at once, and
    // "5.353" is held as "5353".
    TCFOPSemPontos(const QString &value) : fValue(FisUtil::TiraPontos(value)) {}
    // Keeps the rule of the constructor for later assignments, so the held text is stripped
    // whichever way it was set.
    TCFOPSemPontos &operator=(const QString &value)
    {
        // A value equal to the held one is already stripped and needs no work. "5.353" against a
        // held "5353" does differ, is stripped again and ends as the same "5353".
        if (value != fValue)
            fValue = FisUtil::TiraPontos(value);
        return *this;
    }
    // Lets the writer and callers use the member like a plain QString. The reference points into
    // this object, so it must not outlive the record.
    operator const QString &() const { return fValue; }
    // Compares with the held form and does not strip b: after assigning "5.353", a comparison with
    // "5353" is true and one with "5.353" is false.
    friend bool operator==(const TCFOPSemPontos &a, const QString &b) { return a.fValue == b; }

private:
    // Invariant: empty, or the result of TiraPontos.
    QString fValue;
};

// --- Transport documents ---

#define FIS_EFD_D100_FIELDS(F)                                           \
    F(TFisIndOper, IND_OPER, "i", nullptr, nullptr)                      \
    F(TFisIndEmit, IND_EMIT, "i", nullptr, nullptr)                      \
    F(QString, COD_PART, "c60", nullptr, nullptr)                        \
    F(QString, COD_MOD, "c2", nullptr, nullptr)                          \
    F(TFisCodSit, COD_SIT, "t", CodSit<R>, nullptr)                      \
    F(QString, SER, "c4", nullptr, nullptr)                              \
    F(QString, SUB, "c3", nullptr, nullptr)                              \
    F(QString, NUM_DOC, "c9", nullptr, nullptr)                          \
    F(QString, CHV_CTE, "c44", ChvCteD100, nullptr)                      \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)                        \
    F(TDateTime, DT_A_P, "dt?", nullptr, nullptr)                        \
    F(QString, TP_CT_e, "c1", nullptr, nullptr)                          \
    F(QString, CHV_CTE_REF, "c44", nullptr, nullptr)                     \
    F(Currency, VL_DOC, "m2", SeCancelado<&R::VL_DOC>, nullptr)          \
    F(Currency, VL_DESC, "m2", SeCancelado<&R::VL_DESC>, nullptr)        \
    F(TFisIndFrt, IND_FRT, "t", IndFrtD100, nullptr)                     \
    F(Currency, VL_SERV, "m2", SeCancelado<&R::VL_SERV>, nullptr)        \
    F(Currency, VL_BC_ICMS, "m2", SeCancelado<&R::VL_BC_ICMS>, nullptr)  \
    F(Currency, VL_ICMS, "m2", SeCancelado<&R::VL_ICMS>, nullptr)        \
    F(Currency, VL_NT, "m2", SeCancelado<&R::VL_NT>, nullptr)            \
    F(QString, COD_INF, "c6", nullptr, nullptr)                          \
    F(QString, COD_CTA, "t", nullptr, nullptr)                           \
    F(QString, COD_MUN_ORIG, "c7", nullptr, Desde2018)                   \
    F(QString, COD_MUN_DEST, "c7", nullptr, Desde2018)

// Three amounts in "m2", with nothing to identify the document, so the record has meaning only
// under its D100.
#define FIS_EFD_D101_FIELDS(F)                           \
    F(Currency, VL_FCP_UF_DEST, "m2", nullptr, nullptr)  \
    F(Currency, VL_ICMS_UF_DEST, "m2", nullptr, nullptr) \
    F(Currency, VL_ICMS_UF_REM, "m2", nullptr, nullptr)

// MUN_ITEM, the item number, comes first on the line.
#define FIS_EFD_D110_FIELDS(F)                    \
    F(int, MUN_ITEM, "z3", nullptr, nullptr)      \
    F(QString, COD_ITEM, "c60", nullptr, nullptr) \
    F(Currency, VL_SERV, "m2", nullptr, nullptr)  \
    F(Currency, VL_OUT, "m2", nullptr, nullptr)

// Child of D110, not of D100: one item can list several routes, each with its vehicle and the
// state of that vehicle.
#define FIS_EFD_D120_FIELDS(F)                       \
    F(QString, COD_MUN_ORIG, "c7", nullptr, nullptr) \
    F(QString, COD_MUN_DEST, "c7", nullptr, nullptr) \
    F(QString, VEIC_ID, "c7", nullptr, nullptr)      \
    F(QString, UF_ID, "c2", nullptr, nullptr)

// The amounts run from the net freight VL_LIQ_FRT through the extras to the total VL_FRT, and
// UF_ID closes the line, far from the VEIC_ID it goes with. IND_FRT_RED is written through a value
// function, so its text comes from IndFrtRedD130 and not from the enum's number.
#define FIS_EFD_D130_FIELDS(F)                                            \
    F(QString, COD_PART_CONSG, "c60", nullptr, nullptr)                   \
    F(QString, COD_PART_RED, "c60", nullptr, nullptr)                     \
    F(TFisTipoFreteRedespacho, IND_FRT_RED, "t", IndFrtRedD130, nullptr)  \
    F(QString, COD_MUN_ORIG, "c7", nullptr, nullptr)                      \
    F(QString, COD_MUN_DEST, "c7", nullptr, nullptr)                      \
    F(QString, VEIC_ID, "c7", nullptr, nullptr)                           \
    F(Currency, VL_LIQ_FRT, "m2", nullptr, nullptr)                       \
    F(Currency, VL_SEC_CAT, "m2", nullptr, nullptr)                       \
    F(Currency, VL_DESP, "m2", nullptr, nullptr)                          \
    F(Currency, VL_PEDG, "m2", nullptr, nullptr)                          \
    F(Currency, VL_OUT, "m2", nullptr, nullptr)                           \
    F(Currency, VL_FRT, "m2", nullptr, nullptr)                           \
    F(QString, UF_ID, "c2", nullptr, nullptr)

// The net freight is VL_FRT_LIQ here but VL_LIQ_FRT in D130 and D170. VEIC_ID is "t" here and in
// D150, without the seven positions it has in D120, D130 and D170. IND_VEIC and IND_NAV have no
// value function, so the order of their enums matters to the line.
#define FIS_EFD_D140_FIELDS(F)                             \
    F(QString, COD_PART_CONSG, "c60", nullptr, nullptr)    \
    F(QString, COD_MUN_ORIG, "c7", nullptr, nullptr)       \
    F(QString, COD_MUN_DEST, "c7", nullptr, nullptr)       \
    F(TFisTipoVeiculo, IND_VEIC, "i", nullptr, nullptr)    \
    F(QString, VEIC_ID, "t", nullptr, nullptr)             \
    F(TFisTipoNavegacao, IND_NAV, "i", nullptr, nullptr)   \
    F(QString, VIAGEM, "t", nullptr, nullptr)              \
    F(Currency, VL_FRT_LIQ, "m2", nullptr, nullptr)        \
    F(Currency, VL_DESP_PORT, "m2", nullptr, nullptr)      \
    F(Currency, VL_DESP_CAR_DESC, "m2", nullptr, nullptr)  \
    F(Currency, VL_OUT, "m2", nullptr, nullptr)            \
    F(Currency, VL_FRT_BRT, "m2", nullptr, nullptr)        \
    F(Currency, VL_FRT_MM, "m2", nullptr, nullptr)

// IND_TFA passes through IndTfaD150, unlike the two indicators of D140. There is no total field
// among the amounts, which end with VL_TX_ADV.
#define FIS_EFD_D150_FIELDS(F)                                               \
    F(QString, COD_MUN_ORIG, "c7", nullptr, nullptr)                         \
    F(QString, COD_MUN_DEST, "c7", nullptr, nullptr)                         \
    F(QString, VEIC_ID, "t", nullptr, nullptr)                               \
    F(QString, VIAGEM, "t", nullptr, nullptr)                                \
    F(TFisTipoTarifa, IND_TFA, "i", IndTfaD150, nullptr)                     \
    F(Currency, VL_PESO_TX, "m2", nullptr, nullptr)                          \
    F(Currency, VL_TX_TERR, "m2", nullptr, nullptr)                          \
    F(Currency, VL_TX_RED, "m2", nullptr, nullptr)                           \
    F(Currency, VL_OUT, "m2", nullptr, nullptr)                              \
    F(Currency, VL_TX_ADV, "m2", nullptr, nullptr)

// The sender comes first and the recipient second, each with CNPJ or CPF, state registration and
// municipality. The sender's municipality is spelled COD_MUN_ORI here, without the final G of
// COD_MUN_ORIG in the other records.
#define FIS_EFD_D160_FIELDS(F)                         \
    F(QString, DESPACHO, "t", nullptr, nullptr)        \
    F(QString, CNPJ_CPF_REM, "c14", nullptr, nullptr)  \
    F(QString, IE_REM, "c14", nullptr, nullptr)        \
    F(QString, COD_MUN_ORI, "c7", nullptr, nullptr)    \
    F(QString, CNPJ_CPF_DEST, "c14", nullptr, nullptr) \
    F(QString, IE_DEST, "c14", nullptr, nullptr)       \
    F(QString, COD_MUN_DEST, "c7", nullptr, nullptr)

// Two addresses with the same three fields each, collection and then delivery. IND_CARGA applies
// to both and is written through IndCargaD161.
#define FIS_EFD_D161_FIELDS(F)                                                         \
    F(TFisTipoTransporte, IND_CARGA, "i", IndCargaD161, nullptr)                       \
    F(QString, CNPJ_COL, "c14", nullptr, nullptr)                                      \
    F(QString, IE_COL, "c14", nullptr, nullptr)                                        \
    F(QString, COD_MUN_COL, "c7", nullptr, nullptr)                                    \
    F(QString, CNPJ_ENTG, "c14", nullptr, nullptr)                                     \
    F(QString, IE_ENTG, "c14", nullptr, nullptr)                                       \
    F(QString, COD_MUN_ENTG, "c7", nullptr, nullptr)

// One record per document carried under the D160. The weights are held as Currency and written
// with two decimals, while QTD_VOL is a plain whole number.
#define FIS_EFD_D162_FIELDS(F)                     \
    F(QString, COD_MOD, "c2", nullptr, nullptr)    \
    F(QString, SER, "t", nullptr, nullptr)         \
    F(QString, NUM_DOC, "c9", nullptr, nullptr)    \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)  \
    F(Currency, VL_DOC, "m2", nullptr, nullptr)    \
    F(Currency, VL_MERC, "m2", nullptr, nullptr)   \
    F(int, QTD_VOL, "i", nullptr, nullptr)         \
    F(Currency, PESO_BRT, "m2", nullptr, nullptr)  \
    F(Currency, PESO_LIQ, "m2", nullptr, nullptr)

// Shares much of D130, but VEIC_ID and UF_ID stand together at the end, and there are VL_GRIS and
// VL_PDG where D130 has VL_SEC_CAT, VL_DESP and VL_PEDG.
#define FIS_EFD_D170_FIELDS(F)                                \
    F(QString, COD_PART_CONSG, "c60", nullptr, nullptr)       \
    F(QString, COD_PART_RED, "c60", nullptr, nullptr)         \
    F(QString, COD_MUN_ORIG, "c7", nullptr, nullptr)          \
    F(QString, COD_MUN_DEST, "c7", nullptr, nullptr)          \
    F(QString, OTM, "t", nullptr, nullptr)                    \
    F(TFisNaturezaFrete, IND_NAT_FRT, "i", nullptr, nullptr)  \
    F(Currency, VL_LIQ_FRT, "m2", nullptr, nullptr)           \
    F(Currency, VL_GRIS, "m2", nullptr, nullptr)              \
    F(Currency, VL_PDG, "m2", nullptr, nullptr)               \
    F(Currency, VL_OUT, "m2", nullptr, nullptr)               \
    F(Currency, VL_FRT, "m2", nullptr, nullptr)               \
    F(QString, VEIC_ID, "c7", nullptr, nullptr)               \
    F(QString, UF_ID, "c2", nullptr, nullptr)

// Holds two parties, the issuer with the origin municipality and the taker with the destination,
// followed by the identification of the document. SER is free text here, while SUB keeps its three
// positions.
#define FIS_EFD_D180_FIELDS(F)                         \
    F(QString, NUM_SEQ, "t", nullptr, nullptr)         \
    F(TFisIndEmit, IND_EMIT, "i", nullptr, nullptr)    \
    F(QString, CNPJ_EMIT, "c14", nullptr, nullptr)     \
    F(QString, UF_EMIT, "c2", nullptr, nullptr)        \
    F(QString, IE_EMIT, "c14", nullptr, nullptr)       \
    F(QString, COD_MUN_ORIG, "c7", nullptr, nullptr)   \
    F(QString, CNPJ_CPF_TOM, "c14", nullptr, nullptr)  \
    F(QString, UF_TOM, "c2", nullptr, nullptr)         \
    F(QString, IE_TOM, "c14", nullptr, nullptr)        \
    F(QString, COD_MUN_DEST, "c7", nullptr, nullptr)   \
    F(QString, COD_MOD, "c2", nullptr, nullptr)        \
    F(QString, SER, "t", nullptr, nullptr)             \
    F(QString, SUB, "c3", nullptr, nullptr)            \
    F(QString, NUM_DOC, "c9", nullptr, nullptr)        \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)      \
    F(Currency, VL_DOC, "m2", nullptr, nullptr)

// The one record whose CFOP strips its own punctuation; the other CFOP members of this block are
// plain QString, and their callers have to supply the bare digits. CST_ICMS is "c3", so an empty
// code stays empty, where the "z3" of D590 fills it with zeros. There are no ST amounts, so
// VL_RED_BC follows VL_ICMS directly.
#define FIS_EFD_D190_FIELDS(F)                          \
    F(QString, CST_ICMS, "c3", nullptr, nullptr)        \
    F(TCFOPSemPontos, CFOP, "t", nullptr, nullptr)      \
    F(Currency, ALIQ_ICMS, "m2", nullptr, nullptr)      \
    F(Currency, VL_OPR, "m2", nullptr, nullptr)         \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)     \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)        \
    F(Currency, VL_RED_BC, "m2", nullptr, nullptr)      \
    F(QString, COD_OBS, "c6", nullptr, nullptr)

// The same two entries as C595 in block C. COD_OBS has six positions, the text has no stated
// width.
#define FIS_EFD_D195_FIELDS(F)                   \
    F(QString, COD_OBS, "c6", nullptr, nullptr)  \
    F(QString, TXT_COMPL, "t", nullptr, nullptr)

// Entry for entry the list of C597. The record hangs from D195, so an adjustment needs an
// observation above it.
#define FIS_EFD_D197_FIELDS(F)                           \
    F(QString, COD_AJ, "c10", nullptr, nullptr)          \
    F(QString, DESCR_COMPL_AJ, "t", nullptr, nullptr)    \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)        \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)      \
    F(Currency, ALIQ_ICMS, "m2w6", nullptr, nullptr)     \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)         \
    F(Currency, VL_OUTROS, "m2", nullptr, nullptr)

// --- Passenger, communication and ticket documents ---

#define FIS_EFD_D300_FIELDS(F)                          \
    F(QString, COD_MOD, "c2", nullptr, nullptr)         \
    F(QString, SER, "c4", nullptr, nullptr)             \
    F(QString, SUB, "c3", nullptr, nullptr)             \
    F(QString, NUM_DOC_INI, "t", nullptr, nullptr)      \
    F(QString, NUM_DOC_FIN, "t", nullptr, nullptr)      \
    F(QString, CST_ICMS, "c3", nullptr, nullptr)        \
    F(QString, CFOP, "c4", nullptr, nullptr)            \
    F(Currency, ALIQ_ICMS, "m2", nullptr, nullptr)      \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)       \
    F(Currency, VL_OPR, "m2", nullptr, nullptr)         \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)        \
    F(Currency, VL_SERV, "m2", nullptr, nullptr)        \
    F(Currency, VL_SEG, "m2", nullptr, nullptr)         \
    F(Currency, VL_OUT_DESP, "m2", nullptr, nullptr)    \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)     \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)        \
    F(Currency, VL_RED_BC, "m2", nullptr, nullptr)      \
    F(QString, COD_OBS, "c6", nullptr, nullptr)         \
    F(QString, COD_CTA, "t", nullptr, nullptr)

// D301 and D411: a cancelled document's number.
#define FIS_EFD_D301_FIELDS(F) F(QString, NUM_DOC_CANC, "t", nullptr, nullptr)
// An alias, because the struct macro finds the list through the record's code. A change to D301
// changes D411 too.
#define FIS_EFD_D411_FIELDS(F) FIS_EFD_D301_FIELDS(F)

// D310 and D420: the services by municipality of origin.
#define FIS_EFD_D310_FIELDS(F)                        \
    F(QString, COD_MUN_ORIG, "c7", nullptr, nullptr)  \
    F(Currency, VL_SERV, "m2", nullptr, nullptr)      \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)   \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)
// Also an alias: D310 sits below D300 and D420 below D400, and both write the same four fields.
#define FIS_EFD_D420_FIELDS(F) FIS_EFD_D310_FIELDS(F)

// Identifies one ECF by model, serial text and cash number. It has no amounts of its own; these
// come with the daily records D355 below it.
#define FIS_EFD_D350_FIELDS(F)                    \
    F(QString, COD_MOD, "c2", nullptr, nullptr)   \
    F(QString, ECF_MOD, "c20", nullptr, nullptr)  \
    F(QString, ECF_FAB, "c21", nullptr, nullptr)  \
    F(QString, ECF_CX, "c3", nullptr, nullptr)

// The three counters are int and zero-filled to their width: a CRZ of 15 is written "000015". An
// unset date leaves its field empty.
#define FIS_EFD_D355_FIELDS(F)                       \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)    \
    F(int, CRO, "z3", nullptr, nullptr)              \
    F(int, CRZ, "z6", nullptr, nullptr)              \
    F(int, NUM_COO_FIN, "z6", nullptr, nullptr)      \
    F(Currency, GT_FIN, "m2", nullptr, nullptr)      \
    F(Currency, VL_BRT, "m2", nullptr, nullptr)

// Both amounts use "m2", so a zero is written "0,00"; the PIS and COFINS of D500 use "m2?" and
// leave it empty.
#define FIS_EFD_D360_FIELDS(F)                      \
    F(Currency, VL_PIS, "m2", nullptr, nullptr)     \
    F(Currency, VL_COFINS, "m2", nullptr, nullptr)

// One record per totalizer of the D355 above it. The D370 records below split a totalizer by
// municipality.
#define FIS_EFD_D365_FIELDS(F)                          \
    F(QString, COD_TOT_PAR, "c7", nullptr, nullptr)     \
    F(Currency, VLR_ACUM_TOT, "m2", nullptr, nullptr)   \
    F(QString, NR_TOT, "c2", nullptr, nullptr)          \
    F(QString, DESCR_NR_TOT, "t", nullptr, nullptr)

// The fields of D310 with QTD_BILH inserted after VL_SERV. Because of this whole number in the
// middle it cannot share the list of D310 and D420.
#define FIS_EFD_D370_FIELDS(F)                        \
    F(QString, COD_MUN_ORIG, "c7", nullptr, nullptr)  \
    F(Currency, VL_SERV, "m2", nullptr, nullptr)      \
    F(int, QTD_BILH, "i", nullptr, nullptr)           \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)   \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)

// The three ISSQN fields stand between VL_OPR and the ICMS base, so the ICMS amounts are fields 9
// and 10, not 6 and 7 as in D190. It hangs from D355 beside the totalizers, not below them.
#define FIS_EFD_D390_FIELDS(F)                         \
    F(QString, CST_ICMS, "c3", nullptr, nullptr)       \
    F(QString, CFOP, "c4", nullptr, nullptr)           \
    F(Currency, ALIQ_ICMS, "m2", nullptr, nullptr)     \
    F(Currency, VL_OPR, "m2", nullptr, nullptr)        \
    F(Currency, VL_BC_ISSQN, "m2", nullptr, nullptr)   \
    F(Currency, ALIQ_ISSQN, "m2", nullptr, nullptr)    \
    F(Currency, VL_ISSQN, "m2", nullptr, nullptr)      \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)    \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)       \
    F(QString, COD_OBS, "c6", nullptr, nullptr)

// COD_SIT goes through CodSit<R> as in D100 and D500, but the amounts here have no SeCancelado and
// are written as held.
#define FIS_EFD_D400_FIELDS(F)                        \
    F(QString, COD_PART, "c60", nullptr, nullptr)     \
    F(QString, COD_MOD, "c2", nullptr, nullptr)       \
    F(TFisCodSit, COD_SIT, "t", CodSit<R>, nullptr)   \
    F(QString, SER, "c4", nullptr, nullptr)           \
    F(QString, SUB, "c3", nullptr, nullptr)           \
    F(QString, NUM_DOC, "c9", nullptr, nullptr)       \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)     \
    F(Currency, VL_DOC, "m2", nullptr, nullptr)       \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)      \
    F(Currency, VL_SERV, "m2", nullptr, nullptr)      \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)   \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)      \
    F(Currency, VL_PIS, "m2", nullptr, nullptr)       \
    F(Currency, VL_COFINS, "m2", nullptr, nullptr)    \
    F(QString, COD_CTA, "t", nullptr, nullptr)

// Close to D300, but DT_DOC stands before CST_ICMS here and after ALIQ_ICMS there. The two lists
// are not interchangeable although many names agree.
#define FIS_EFD_D410_FIELDS(F)                        \
    F(QString, COD_MOD, "c2", nullptr, nullptr)       \
    F(QString, SER, "c4", nullptr, nullptr)           \
    F(QString, SUB, "c3", nullptr, nullptr)           \
    F(QString, NUM_DOC_INI, "t", nullptr, nullptr)    \
    F(QString, NUM_DOC_FIN, "t", nullptr, nullptr)    \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)     \
    F(QString, CST_ICMS, "c3", nullptr, nullptr)      \
    F(QString, CFOP, "c4", nullptr, nullptr)          \
    F(Currency, ALIQ_ICMS, "m2", nullptr, nullptr)    \
    F(Currency, VL_OPR, "m2", nullptr, nullptr)       \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)      \
    F(Currency, VL_SERV, "m2", nullptr, nullptr)      \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)   \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)

// SeCancelado covers the eight amounts from VL_DOC to VL_ICMS. Its template argument names the
// member a second time, so a copied entry must be changed in both places or it would work on
// another amount. The preprocessor takes each entry as five arguments, so a value expression with
// a comma outside parentheses would break the list. PIS, COFINS and TP_ASSINANTE carry a "?" and
// may be left empty.
#define FIS_EFD_D500_FIELDS(F)                                          \
    F(TFisIndOper, IND_OPER, "i", nullptr, nullptr)                     \
    F(TFisIndEmit, IND_EMIT, "i", nullptr, nullptr)                     \
    F(QString, COD_PART, "c60", nullptr, nullptr)                       \
    F(QString, COD_MOD, "c2", nullptr, nullptr)                         \
    F(TFisCodSit, COD_SIT, "t", CodSit<R>, nullptr)                     \
    F(QString, SER, "c4", nullptr, nullptr)                             \
    F(QString, SUB, "c3", nullptr, nullptr)                             \
    F(QString, NUM_DOC, "c9", nullptr, nullptr)                         \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)                       \
    F(TDateTime, DT_A_P, "dt?", nullptr, nullptr)                       \
    F(Currency, VL_DOC, "m2", SeCancelado<&R::VL_DOC>, nullptr)         \
    F(Currency, VL_DESC, "m2", SeCancelado<&R::VL_DESC>, nullptr)       \
    F(Currency, VL_SERV, "m2", SeCancelado<&R::VL_SERV>, nullptr)       \
    F(Currency, VL_SERV_NT, "m2", SeCancelado<&R::VL_SERV_NT>, nullptr) \
    F(Currency, VL_TERC, "m2", SeCancelado<&R::VL_TERC>, nullptr)       \
    F(Currency, VL_DA, "m2", SeCancelado<&R::VL_DA>, nullptr)           \
    F(Currency, VL_BC_ICMS, "m2", SeCancelado<&R::VL_BC_ICMS>, nullptr) \
    F(Currency, VL_ICMS, "m2", SeCancelado<&R::VL_ICMS>, nullptr)       \
    F(QString, COD_INF, "c6", nullptr, nullptr)                         \
    F(Currency, VL_PIS, "m2?", nullptr, nullptr)                        \
    F(Currency, VL_COFINS, "m2?", nullptr, nullptr)                     \
    F(QString, COD_CTA, "t", nullptr, nullptr)                          \
    F(TFisTpAssinante, TP_ASSINANTE, "i?", nullptr, nullptr)

// QTD is Currency in "m3" here, while the C510 of block C holds a double in "d3". CST_ICMS and
// CFOP are zero-filled, but NUM_ITEM and COD_CLASS are "c" fields and get no zeros, unlike in
// C510. IND_REC is written through IndRecD510.
#define FIS_EFD_D510_FIELDS(F)                                                        \
    F(QString, NUM_ITEM, "c3", nullptr, nullptr)                                      \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)                                     \
    F(QString, COD_CLASS, "c4", nullptr, nullptr)                                     \
    F(Currency, QTD, "m3", nullptr, nullptr)                                          \
    F(QString, UNID, "c6", nullptr, nullptr)                                          \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)                                      \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)                                      \
    F(QString, CST_ICMS, "z3", nullptr, nullptr)                                      \
    F(QString, CFOP, "z4", nullptr, nullptr)                                          \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)                                   \
    F(Currency, ALIQ_ICMS, "m2", nullptr, nullptr)                                    \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)                                      \
    F(Currency, VL_BC_ICMS_UF, "m2", nullptr, nullptr)                                \
    F(Currency, VL_ICMS_UF, "m2", nullptr, nullptr)                                   \
    F(TFisIndReceita, IND_REC, "i", IndRecD510, nullptr)                              \
    F(QString, COD_PART, "c60", nullptr, nullptr)                                     \
    F(Currency, VL_PIS, "m2", nullptr, nullptr)                                       \
    F(Currency, VL_COFINS, "m2", nullptr, nullptr)                                    \
    F(QString, COD_CTA, "t", nullptr, nullptr)

// IND_SERV is written through IndServD530. Both dates may be empty, and the remaining fields are
// text without a stated width.
#define FIS_EFD_D530_FIELDS(F)                                                          \
    F(TFisServicoPrestado, IND_SERV, "i", IndServD530, nullptr)                             \
    F(TDateTime, DT_INI_SERV, "dt?", nullptr, nullptr)                                  \
    F(TDateTime, DT_FIN_SERV, "dt?", nullptr, nullptr)                                  \
    F(QString, PER_FISCAL, "t", nullptr, nullptr)                                       \
    F(QString, COD_AREA, "t", nullptr, nullptr)                                         \
    F(QString, TERMINAL, "t", nullptr, nullptr)

// The same entries and order as the C590 list of block C: the ST base and amount come before
// VL_RED_BC.
#define FIS_EFD_D590_FIELDS(F)                            \
    F(QString, CST_ICMS, "z3", nullptr, nullptr)          \
    F(QString, CFOP, "z4", nullptr, nullptr)              \
    F(Currency, ALIQ_ICMS, "m2w6", nullptr, nullptr)      \
    F(Currency, VL_OPR, "m2", nullptr, nullptr)           \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)       \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)          \
    F(Currency, VL_BC_ICMS_ST, "m2", nullptr, nullptr)    \
    F(Currency, VL_ICMS_ST, "m2", nullptr, nullptr)       \
    F(Currency, VL_RED_BC, "m2", nullptr, nullptr)        \
    F(QString, COD_OBS, "c6", nullptr, nullptr)

// The fields are those of C700, but COD_MOD and SER are not zero-filled here: an empty SER stays
// empty, where C700 writes "0000". The order numbers are filled to nine digits, so 15 becomes
// "000000015".
#define FIS_EFD_D695_FIELDS(F)                          \
    F(QString, COD_MOD, "c2", nullptr, nullptr)         \
    F(QString, SER, "t", nullptr, nullptr)              \
    F(int, NRO_ORD_INI, "z9", nullptr, nullptr)         \
    F(int, NRO_ORD_FIN, "z9", nullptr, nullptr)         \
    F(TDateTime, DT_DOC_INI, "dt?", nullptr, nullptr)   \
    F(TDateTime, DT_DOC_FIN, "dt?", nullptr, nullptr)   \
    F(QString, NOM_MEST, "t", nullptr, nullptr)         \
    F(QString, CHV_COD_DIG, "t", nullptr, nullptr)

// D590 with the two ST amounts replaced by VL_BC_ICMS_UF and VL_ICMS_UF. The D697 records below it
// give the amounts state by state.
#define FIS_EFD_D696_FIELDS(F)                            \
    F(QString, CST_ICMS, "z3", nullptr, nullptr)          \
    F(QString, CFOP, "z4", nullptr, nullptr)              \
    F(Currency, ALIQ_ICMS, "m2w6", nullptr, nullptr)      \
    F(Currency, VL_OPR, "m2", nullptr, nullptr)           \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)       \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)          \
    F(Currency, VL_BC_ICMS_UF, "m2", nullptr, nullptr)    \
    F(Currency, VL_ICMS_UF, "m2", nullptr, nullptr)       \
    F(Currency, VL_RED_BC, "m2", nullptr, nullptr)        \
    F(QString, COD_OBS, "c6", nullptr, nullptr)

// One state per record, below the D696 whose CST, CFOP and rate apply to it.
#define FIS_EFD_D697_FIELDS(F)                        \
    F(QString, UF, "z2", nullptr, nullptr)            \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)   \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)

// The closer's only data field, the line count of the block, written as a plain whole number.
#define FIS_EFD_D990_FIELDS(F) F(int, QTD_LIN_D, "i", nullptr, nullptr)

// A record of its fields alone, and its list.
#define FIS_EFD_BLOCO_D_LEAF(code)                          \
    struct TRegistro##code {                                \
        FIS_EFD_##code##_FIELDS(SPED_MEMBER)                \
    };                                                      \
    class TRegistro##code##List : public TSpedRecordList<TRegistro##code> {};

// The records of no data fields: their code alone on the line.
struct TRegistroD610 {};
// The empty struct still gets a list type, so D600 can hold D610 records like any other children;
// how many there are is all the list tells.
class TRegistroD610List : public TSpedRecordList<TRegistroD610> {};
struct TRegistroD690 {};
class TRegistroD690List : public TSpedRecordList<TRegistroD690> {};

// The leaves come first because the structs below hold these lists by value, which needs a
// complete type: D120 must exist before D110, and D161 and D162 before D160. A record that gains a
// child has to leave this group and be written out after that child. The macro is removed
// afterwards so that it does not leak to the files that include this header.
FIS_EFD_BLOCO_D_LEAF(D101)
FIS_EFD_BLOCO_D_LEAF(D120)
FIS_EFD_BLOCO_D_LEAF(D130)
FIS_EFD_BLOCO_D_LEAF(D140)
FIS_EFD_BLOCO_D_LEAF(D150)
FIS_EFD_BLOCO_D_LEAF(D161)
FIS_EFD_BLOCO_D_LEAF(D162)
FIS_EFD_BLOCO_D_LEAF(D170)
FIS_EFD_BLOCO_D_LEAF(D180)
FIS_EFD_BLOCO_D_LEAF(D190)
FIS_EFD_BLOCO_D_LEAF(D197)
FIS_EFD_BLOCO_D_LEAF(D301)
FIS_EFD_BLOCO_D_LEAF(D310)
FIS_EFD_BLOCO_D_LEAF(D360)
FIS_EFD_BLOCO_D_LEAF(D370)
FIS_EFD_BLOCO_D_LEAF(D390)
FIS_EFD_BLOCO_D_LEAF(D411)
FIS_EFD_BLOCO_D_LEAF(D420)
FIS_EFD_BLOCO_D_LEAF(D510)
FIS_EFD_BLOCO_D_LEAF(D530)
FIS_EFD_BLOCO_D_LEAF(D590)
FIS_EFD_BLOCO_D_LEAF(D697)
#undef FIS_EFD_BLOCO_D_LEAF

struct TRegistroD110 {
    // SPED_MEMBER turns each entry of the list into a data member. The value functions and gates
    // named in the entries are not declared here, so they play no part in the struct: a gated
    // field is a member in every layout.
    FIS_EFD_D110_FIELDS(SPED_MEMBER)
    TRegistroD120List RegistroD120;
};
// A class of its own and not an alias, declared right after its record so that the next parent can
// hold it.
class TRegistroD110List : public TSpedRecordList<TRegistroD110> {};

// Two independent child lists: the collection and delivery addresses, and the documents carried.
struct TRegistroD160 {
    FIS_EFD_D160_FIELDS(SPED_MEMBER)
    TRegistroD161List RegistroD161;
    TRegistroD162List RegistroD162;
};
class TRegistroD160List : public TSpedRecordList<TRegistroD160> {};

// Declared ahead of D100, which holds the list of these observations.
struct TRegistroD195 {
    FIS_EFD_D195_FIELDS(SPED_MEMBER)
    TRegistroD197List RegistroD197;
};
class TRegistroD195List : public TSpedRecordList<TRegistroD195> {};

// The largest branch of the block, with ten child lists. Three of them go one level deeper: D110
// to D120, D160 to D161 and D162, and D195 to D197.
struct TRegistroD100 {
    // With REG the list makes 25 fields. The last two, COD_MUN_ORIG and COD_MUN_DEST, are behind
    // the gate Desde2018, and without them the line ends at field 23.
    FIS_EFD_D100_FIELDS(SPED_MEMBER)
    TRegistroD101List RegistroD101;
    TRegistroD110List RegistroD110;
    TRegistroD130List RegistroD130;
    TRegistroD140List RegistroD140;
    TRegistroD150List RegistroD150;
    TRegistroD160List RegistroD160;
    TRegistroD170List RegistroD170;
    TRegistroD180List RegistroD180;
    TRegistroD190List RegistroD190;
    TRegistroD195List RegistroD195;
};
class TRegistroD100List : public TSpedRecordList<TRegistroD100> {};

// Cancelled numbers and the split by municipality are siblings, so a D301 does not belong to a
// particular D310.
struct TRegistroD300 {
    FIS_EFD_D300_FIELDS(SPED_MEMBER)
    TRegistroD301List RegistroD301;
    TRegistroD310List RegistroD310;
};
class TRegistroD300List : public TSpedRecordList<TRegistroD300> {};

// Has to precede D355, which holds its list.
struct TRegistroD365 {
    FIS_EFD_D365_FIELDS(SPED_MEMBER)
    TRegistroD370List RegistroD370;
};
class TRegistroD365List : public TSpedRecordList<TRegistroD365> {};

// One day of an ECF: D360 and D390 hang directly from it, while the municipalities in D370 are
// reached only through a D365.
struct TRegistroD355 {
    FIS_EFD_D355_FIELDS(SPED_MEMBER)
    TRegistroD360List RegistroD360;
    TRegistroD365List RegistroD365;
    TRegistroD390List RegistroD390;
};
class TRegistroD355List : public TSpedRecordList<TRegistroD355> {};

// Top of the longest chain of the block: D350, D355, D365, D370. The structs are declared from the
// bottom of it upwards.
struct TRegistroD350 {
    FIS_EFD_D350_FIELDS(SPED_MEMBER)
    TRegistroD355List RegistroD355;
};
class TRegistroD350List : public TSpedRecordList<TRegistroD350> {};

// Its cancelled numbers D411 use the field list of D301.
struct TRegistroD410 {
    FIS_EFD_D410_FIELDS(SPED_MEMBER)
    TRegistroD411List RegistroD411;
};
class TRegistroD410List : public TSpedRecordList<TRegistroD410> {};

// D420 hangs from the D400 itself, not from a D410, so the split by municipality covers the whole
// summary.
struct TRegistroD400 {
    FIS_EFD_D400_FIELDS(SPED_MEMBER)
    TRegistroD410List RegistroD410;
    TRegistroD420List RegistroD420;
};
class TRegistroD400List : public TSpedRecordList<TRegistroD400> {};

// Three sibling lists: the items D510, the terminals D530 and the analytic records D590.
struct TRegistroD500 {
    FIS_EFD_D500_FIELDS(SPED_MEMBER)
    TRegistroD510List RegistroD510;
    TRegistroD530List RegistroD530;
    TRegistroD590List RegistroD590;
};
class TRegistroD500List : public TSpedRecordList<TRegistroD500> {};

// The struct has no field list, only its children, so a D600 sets nothing but the place under
// which D610 and D690 stand.
struct TRegistroD600 {
    TRegistroD610List RegistroD610;
    TRegistroD690List RegistroD690;
};
class TRegistroD600List : public TSpedRecordList<TRegistroD600> {};

// Declared before D695, which holds its list. The states D697 belong to one combination of CST,
// CFOP and rate, not to the whole D695.
struct TRegistroD696 {
    FIS_EFD_D696_FIELDS(SPED_MEMBER)
    TRegistroD697List RegistroD697;
};
class TRegistroD696List : public TSpedRecordList<TRegistroD696> {};

// Leads to D696 and from there to D697, the same three levels as C700, C790 and C791 in block C.
struct TRegistroD695 {
    FIS_EFD_D695_FIELDS(SPED_MEMBER)
    TRegistroD696List RegistroD696;
};
class TRegistroD695List : public TSpedRecordList<TRegistroD695> {};

// Opener of block D: starts without data.
class TRegistroD001 : public TOpenBlocos {
public:
    // IND_MOV comes from TOpenBlocos, so it is assigned in the body; a base's member cannot stand
    // in this class's initializer list. This class does not touch the value when a record joins
    // one of the lists below.
    TRegistroD001() { IND_MOV = imSemDados; }

    // The seven lists are the top level of the block. The other data records are reached through
    // one of them, as in RegistroD100.New()->RegistroD190.New().
    TRegistroD100List RegistroD100;
    TRegistroD300List RegistroD300;
    TRegistroD350List RegistroD350;
    TRegistroD400List RegistroD400;
    TRegistroD500List RegistroD500;
    TRegistroD600List RegistroD600;
    TRegistroD695List RegistroD695;
};

// No list type, since the opener and the closer frame the block once and are not children of
// another record.
struct TRegistroD990 {
    FIS_EFD_D990_FIELDS(SPED_MEMBER)
};

} // namespace FisEFDBloco_D
