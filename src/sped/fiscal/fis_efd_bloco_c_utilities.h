// The records of block C of the EFD ICMS/IPI file for electricity, water
// and gas: the document C500 (items C510, analytic records C590 with their
// poverty-fund amounts C591, observations C595 with their adjustments C597),
// the daily consolidation C600 (cancelled numbers C601, items C610, analytic
// records C690) and the consolidation of single-copy documents C700
// (analytic records C790 with their ST by state C791). C500, C600 and C700
// hang from C001. Field lists as in fis_efd_bloco_c.h; C590 and C790 share
// theirs (VL_RED_BC after the ST amounts, before them in C690).
//
//   FisEFDBloco_C::TRegistroC500 conta;
//   conta.COD_MOD = u"06"_s;
//   conta.COD_GRUPO_TENSAO = gtA3a;                   // written "04"
//   conta.RegistroC590.New()->RegistroC591.New()->VL_FCP_OP = Currency::FromDouble(1);
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "sped/fiscal/fis_efd_bloco_c_consumer.h"

#include <QString>

namespace FisEFDBloco_C {

// Each entry gives the member's type, its name, the line format, a value function and a gate, in
// line order; REG, which the list omits, counts as field 1. The gates set the length of the line:
// 27 fields up to COD_GRUPO_TENSAO, 33 once Desde014 lets in CHV_DOCe to COD_CTA, and 40 once
// Desde016 adds the rest. A field inserted in the middle shifts the position of every later one. A
// "?" in the format leaves a zero empty: VL_PIS 0 gives an empty field, while an "m2" amount of 0
// gives "0,00".
#define FIS_EFD_C500_FIELDS(F)                                                                        \
    F(TFisIndOper, IND_OPER, "i", nullptr, nullptr)                                                   \
    F(TFisIndEmit, IND_EMIT, "i", nullptr, nullptr)                                                   \
    F(QString, COD_PART, "c60", nullptr, nullptr)                                                     \
    F(QString, COD_MOD, "z2", nullptr, nullptr)                                                       \
    F(TFisCodSit, COD_SIT, "t", CodSitDe<R>, nullptr)                                                 \
    F(QString, SER, "c4", nullptr, nullptr)                                                           \
    F(QString, SUB, "c3", nullptr, nullptr)                                                           \
    F(QString, COD_CONS, "c2", nullptr, nullptr)                                                      \
    F(QString, NUM_DOC, "z9", nullptr, nullptr)                                                       \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)                                                     \
    F(TDateTime, DT_E_S, "dt?", nullptr, nullptr)                                                     \
    F(Currency, VL_DOC, "m2", nullptr, nullptr)                                                       \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)                                                      \
    F(Currency, VL_FORN, "m2", nullptr, nullptr)                                                      \
    F(Currency, VL_SERV_NT, "m2", nullptr, nullptr)                                                   \
    F(Currency, VL_TERC, "m2", nullptr, nullptr)                                                      \
    F(Currency, VL_DA, "m2", nullptr, nullptr)                                                        \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)                                                   \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)                                                      \
    F(Currency, VL_BC_ICMS_ST, "m2", nullptr, nullptr)                                                \
    F(Currency, VL_ICMS_ST, "m2", nullptr, nullptr)                                                   \
    F(QString, COD_INF, "c6", nullptr, nullptr)                                                       \
    F(Currency, VL_PIS, "m2?", nullptr, nullptr)                                                      \
    F(Currency, VL_COFINS, "m2?", nullptr, nullptr)                                                   \
    F(TFisTpLigacao, TP_LIGACAO, "i?", TpLigacaoC500, nullptr)                                        \
    F(TFisGrupoTensao, COD_GRUPO_TENSAO, "t", GrupoTensaoC500, nullptr)                               \
    F(QString, CHV_DOCe, "c44", nullptr, Desde014)                                                    \
    F(TFisFinalidadeEmissaoDocumentoEletronico, FIN_DOCe, "t", FinDoceC500, Desde014)                 \
    F(QString, CHV_DOCe_REF, "c44", nullptr, Desde014)                                                \
    F(TFisIndicadorDestinatarioAcessante, IND_DEST, "i?", IndDestC500, Desde014)                      \
    F(QString, COD_MUN_DEST, "c7", nullptr, Desde014)                                                 \
    F(QString, COD_CTA, "t", nullptr, Desde014)                                                       \
    F(QString, COD_MOD_DOC_REF, "c2", nullptr, Desde016)                                              \
    F(QString, HASH_DOC_REF, "c32", nullptr, Desde016)                                                \
    F(QString, SER_DOC_REF, "c4", nullptr, Desde016)                                                  \
    F(QString, NUM_DOC_REF, "c9", nullptr, Desde016)                                                  \
    F(QString, MES_DOC_REF, "c6", nullptr, Desde016)                                                  \
    F(Currency, ENER_INJET, "m2?", nullptr, Desde016)                                                 \
    F(Currency, OUTRAS_DED, "m2?", nullptr, Desde016)

// Twenty entries, 21 fields with REG, and none is gated, so the line has one length in every
// layout. The "z" formats fill with zeros on the left: COD_CLASS "101" is written "0101" and an
// empty CST_ICMS "000". A "c" field such as COD_ITEM stays empty when nothing was set. IND_REC is
// field 17, right after the ST amounts.
#define FIS_EFD_C510_FIELDS(F)                          \
    F(QString, NUM_ITEM, "z3", nullptr, nullptr)        \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)       \
    F(QString, COD_CLASS, "z4", nullptr, nullptr)       \
    F(double, QTD, "d3", nullptr, nullptr)              \
    F(QString, UNID, "c6", nullptr, nullptr)            \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)        \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)        \
    F(QString, CST_ICMS, "z3", nullptr, nullptr)        \
    F(QString, CFOP, "z4", nullptr, nullptr)            \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)     \
    F(Currency, ALIQ_ICMS, "m2", nullptr, nullptr)      \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)        \
    F(Currency, VL_BC_ICMS_ST, "m2", nullptr, nullptr)  \
    F(Currency, ALIQ_ST, "m2", nullptr, nullptr)        \
    F(Currency, VL_ICMS_ST, "m2", nullptr, nullptr)     \
    F(TFisIndRec, IND_REC, "i", nullptr, nullptr)       \
    F(QString, COD_PART, "c60", nullptr, nullptr)       \
    F(Currency, VL_PIS, "m2", nullptr, nullptr)         \
    F(Currency, VL_COFINS, "m2", nullptr, nullptr)      \
    F(QString, COD_CTA, "t", nullptr, nullptr)

// The analytic records of C500 and C700.
#define FIS_EFD_C_ANALITICO_RED_BC_FIELDS(F)           \
    F(QString, CST_ICMS, "z3", nullptr, nullptr)       \
    F(QString, CFOP, "z4", nullptr, nullptr)           \
    F(Currency, ALIQ_ICMS, "m2w6", nullptr, nullptr)   \
    F(Currency, VL_OPR, "m2", nullptr, nullptr)        \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)    \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)       \
    F(Currency, VL_BC_ICMS_ST, "m2", nullptr, nullptr) \
    F(Currency, VL_ICMS_ST, "m2", nullptr, nullptr)    \
    F(Currency, VL_RED_BC, "m2", nullptr, nullptr)     \
    F(QString, COD_OBS, "c6", nullptr, nullptr)
// The record macro is given only the record's code, so C590 needs a list under its own name even
// though the entries are shared. VL_RED_BC becomes field 10 and COD_OBS field 11.
#define FIS_EFD_C590_FIELDS(F) FIS_EFD_C_ANALITICO_RED_BC_FIELDS(F)
// The same ten entries under the code C790. An entry added to the shared list changes both lines,
// so a change meant for one of the two records has to give that record a list of its own first.
#define FIS_EFD_C790_FIELDS(F) FIS_EFD_C_ANALITICO_RED_BC_FIELDS(F)

// The record carries no CST, CFOP or rate, so only its place under a C590 ties these amounts to a
// combination. Both are "m2", which writes a zero as "0,00" and does not leave it empty.
#define FIS_EFD_C591_FIELDS(F)                      \
    F(Currency, VL_FCP_OP, "m2", nullptr, nullptr)  \
    F(Currency, VL_FCP_ST, "m2", nullptr, nullptr)

// TXT_COMPL uses "t", which names no width, unlike the six positions of COD_OBS. The adjustments
// C597 hang from this record, so an adjustment needs a C595 above it even if the text has nothing
// to say.
#define FIS_EFD_C595_FIELDS(F)                   \
    F(QString, COD_OBS, "c6", nullptr, nullptr)  \
    F(QString, TXT_COMPL, "t", nullptr, nullptr)

// The rate uses "m2w6" as in the analytic records, while the amounts are plain "m2". COD_ITEM may
// be left empty, because "c" formats add no filler.
#define FIS_EFD_C597_FIELDS(F)                        \
    F(QString, COD_AJ, "c10", nullptr, nullptr)       \
    F(QString, DESCR_COMPL_AJ, "t", nullptr, nullptr) \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)     \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)   \
    F(Currency, ALIQ_ICMS, "m2w6", nullptr, nullptr)  \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)      \
    F(Currency, VL_OUTROS, "m2", nullptr, nullptr)

// SER, SUB and COD_CONS are zero-filled here, where C500 takes them as plain text: SER "1" becomes
// "0001" and SUB "2" becomes "002". COD_MUN "123" likewise becomes "0000123". QTD_CONS and
// QTD_CANC are held as Currency, so 10 is written "10,00". VL_PIS and VL_COFINS show a zero as
// "0,00", which C500 leaves empty. With REG the line has 22 fields, in every layout.
#define FIS_EFD_C600_FIELDS(F)                         \
    F(QString, COD_MOD, "z2", nullptr, nullptr)        \
    F(QString, COD_MUN, "z7", nullptr, nullptr)        \
    F(QString, SER, "z4", nullptr, nullptr)            \
    F(QString, SUB, "z3", nullptr, nullptr)            \
    F(QString, COD_CONS, "z2", nullptr, nullptr)       \
    F(Currency, QTD_CONS, "m2", nullptr, nullptr)      \
    F(Currency, QTD_CANC, "m2", nullptr, nullptr)      \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)      \
    F(Currency, VL_DOC, "m2", nullptr, nullptr)        \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)       \
    F(Currency, CONS, "m2", nullptr, nullptr)          \
    F(Currency, VL_FORN, "m2", nullptr, nullptr)       \
    F(Currency, VL_SERV_NT, "m2", nullptr, nullptr)    \
    F(Currency, VL_TERC, "m2", nullptr, nullptr)       \
    F(Currency, VL_DA, "m2", nullptr, nullptr)         \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)    \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)       \
    F(Currency, VL_BC_ICMS_ST, "m2", nullptr, nullptr) \
    F(Currency, VL_ICMS_ST, "m2", nullptr, nullptr)    \
    F(Currency, VL_PIS, "m2", nullptr, nullptr)        \
    F(Currency, VL_COFINS, "m2", nullptr, nullptr)

// One number per record, so each cancelled document takes its own C601 under the C600 it belongs
// to. The number is text in format "t", which names no width and adds no leading zeros.
#define FIS_EFD_C601_FIELDS(F) F(QString, NUM_DOC_CANC, "t", nullptr, nullptr)

// The order is not that of C510: COD_CLASS stands before COD_ITEM, there is no NUM_ITEM, and
// ALIQ_ICMS comes before the ICMS base instead of after it. The format "m3" writes a QTD of 1.5 as
// "1,50", with two decimals. With REG the line has 17 fields.
#define FIS_EFD_C610_FIELDS(F)                         \
    F(QString, COD_CLASS, "z4", nullptr, nullptr)      \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)      \
    F(double, QTD, "m3", nullptr, nullptr)             \
    F(QString, UNID, "c6", nullptr, nullptr)           \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)       \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)       \
    F(QString, CST_ICMS, "z3", nullptr, nullptr)       \
    F(QString, CFOP, "z4", nullptr, nullptr)           \
    F(Currency, ALIQ_ICMS, "m3", nullptr, nullptr)     \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)    \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)       \
    F(Currency, VL_BC_ICMS_ST, "m2", nullptr, nullptr) \
    F(Currency, VL_ICMS_ST, "m2", nullptr, nullptr)    \
    F(Currency, VL_PIS, "m2", nullptr, nullptr)        \
    F(Currency, VL_COFINS, "m2", nullptr, nullptr)     \
    F(QString, COD_CTA, "t", nullptr, nullptr)

// VL_RED_BC is field 8, ahead of the ST base and ST amount in fields 9 and 10. That shift is the
// one difference from the list C590 and C790 share, and the reason these entries are spelled out.
// The member names and types are the same in both lists, so swapping the lists would still compile
// and would show only in the written line.
#define FIS_EFD_C690_FIELDS(F)                         \
    F(QString, CST_ICMS, "z3", nullptr, nullptr)       \
    F(QString, CFOP, "z4", nullptr, nullptr)           \
    F(Currency, ALIQ_ICMS, "m2w6", nullptr, nullptr)   \
    F(Currency, VL_OPR, "m2", nullptr, nullptr)        \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)    \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)       \
    F(Currency, VL_RED_BC, "m2", nullptr, nullptr)     \
    F(Currency, VL_BC_ICMS_ST, "m2", nullptr, nullptr) \
    F(Currency, VL_ICMS_ST, "m2", nullptr, nullptr)    \
    F(QString, COD_OBS, "c6", nullptr, nullptr)

// The two order numbers are int in format "z9": 15 becomes "000000015", and 123456789 fills the
// field exactly. An unset date leaves its field empty because of "dt?", and the two closing texts
// stay empty as well, but an empty SER still gives "0000".
#define FIS_EFD_C700_FIELDS(F)                         \
    F(QString, COD_MOD, "z2", nullptr, nullptr)        \
    F(QString, SER, "z4", nullptr, nullptr)            \
    F(int, NRO_ORD_INI, "z9", nullptr, nullptr)        \
    F(int, NRO_ORD_FIN, "z9", nullptr, nullptr)        \
    F(TDateTime, DT_DOC_INI, "dt?", nullptr, nullptr)  \
    F(TDateTime, DT_DOC_FIN, "dt?", nullptr, nullptr)  \
    F(QString, NOM_MEST, "t", nullptr, nullptr)        \
    F(QString, CHV_COD_DIG, "t", nullptr, nullptr)

// C790 itself has no state, so the ST amounts are split here, one C791 for each UF. UF is a "c"
// field and gets no filler, and a zero amount is written "0,00".
#define FIS_EFD_C791_FIELDS(F)                          \
    F(QString, UF, "c2", nullptr, nullptr)              \
    F(Currency, VL_BC_ICMS_ST, "m2", nullptr, nullptr)  \
    F(Currency, VL_ICMS_ST, "m2", nullptr, nullptr)

// A child is declared before the record whose child list names it, because the parent refers to
// the child's list type: C591 before C590, C597 before C595, and C510, C590 and C595 before C500.
// A record without children passes its code alone. The child lists stand in the order of the file:
// below one C500 come its C510 lines, then C590 with C591, then C595 with C597.
FIS_EFD_BLOCO_C_RECORD(C510)
FIS_EFD_BLOCO_C_RECORD(C591)
FIS_EFD_BLOCO_C_RECORD(C590, FIS_EFD_BLOCO_C_CHILD_LIST(C591))
FIS_EFD_BLOCO_C_RECORD(C597)
FIS_EFD_BLOCO_C_RECORD(C595, FIS_EFD_BLOCO_C_CHILD_LIST(C597))
FIS_EFD_BLOCO_C_RECORD(C500, FIS_EFD_BLOCO_C_CHILD_LIST(C510) FIS_EFD_BLOCO_C_CHILD_LIST(C590)
                                 FIS_EFD_BLOCO_C_CHILD_LIST(C595))

FIS_EFD_BLOCO_C_RECORD(C601)
FIS_EFD_BLOCO_C_RECORD(C610)
FIS_EFD_BLOCO_C_RECORD(C690)
FIS_EFD_BLOCO_C_RECORD(C600, FIS_EFD_BLOCO_C_CHILD_LIST(C601) FIS_EFD_BLOCO_C_CHILD_LIST(C610)
                                 FIS_EFD_BLOCO_C_CHILD_LIST(C690))

FIS_EFD_BLOCO_C_RECORD(C791)
FIS_EFD_BLOCO_C_RECORD(C790, FIS_EFD_BLOCO_C_CHILD_LIST(C791))
FIS_EFD_BLOCO_C_RECORD(C700, FIS_EFD_BLOCO_C_CHILD_LIST(C790))

} // namespace FisEFDBloco_C

// The group's creators and writers, as in fis_efd_bloco_c_consumer.h;
// registroC791New keeps a lower-case r.
#define FIS_EFD_BLOCO_C_UTILITIES_NEW(X)                                                                 \
    X(Registro, C500, UltimoC001) X(Registro, C510, UltimoC500) X(Registro, C590, UltimoC500)           \
    X(Registro, C591, UltimoC590) X(Registro, C595, UltimoC500) X(Registro, C597, UltimoC595)           \
    X(Registro, C600, UltimoC001) X(Registro, C601, UltimoC600) X(Registro, C610, UltimoC600)           \
    X(Registro, C690, UltimoC600) X(Registro, C700, UltimoC001) X(Registro, C790, UltimoC700)           \
    X(registro, C791, UltimoC790)
// Each entry names a record, its parent and its profile check, and the parent must be the one the
// creators above use: C591 is created under UltimoC590 and written under C590. The checks only
// report. C510 under profile B, or the C600 family under profile A, adds a message to the errors
// and the lines are written all the same. A check speaks once for the records below one parent:
// two C500 with two C510 each give two messages, not four.
#define FIS_EFD_BLOCO_C_UTILITIES_WRITERS(X)                                                             \
    X(C500, C001, SemChecagem) X(C510, C500, EntradaSaidaPerfilB) X(C590, C500, SemChecagem)            \
    X(C591, C590, SemChecagem) X(C595, C500, SemChecagem) X(C597, C595, SemChecagem)                    \
    X(C600, C001, EntradaSaidaPerfilA) X(C601, C600, EntradaSaidaPerfilA)                               \
    X(C610, C600, EntradaSaidaPerfilA) X(C690, C600, EntradaSaidaPerfilA) X(C700, C001, SemChecagem)    \
    X(C790, C700, SemChecagem) X(C791, C790, SemChecagem)
