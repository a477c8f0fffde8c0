// The records of block 1 of the EFD ICMS/IPI file, the taxpayer's other
// information: the opener 1001, the indicators 1010, exports and credit
// control (1100 to 1255), fuel and sugar-cane plants (1300 to 1391),
// municipal value added, electric energy, card totals (1600, up to 015) and
// electronic payments (1601, from 016), printing devices and air transport
// (1400 to 1800), the ICMS sub-apuração and Pernambuco's GIAF (1900 to 1980), and the closer 1990. Each record's fields are one list
// F(type, NAME, fmt, value, gate) in line order (REG left out); the value
// functions and gates are named in the writer's tables (fis_efd_bloco_1_class.cpp).
//
//   FisEFDBloco_1::TRegistro1001 opener;          // IND_MOV imSemDados
//   auto *cartao = opener.Registro1600.New();
//   cartao->COD_PART = u"CARTAO"_s;               // "|1600|CARTAO|0,00|0,00|"
#pragma once

#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "sped/common/sped_record_table.h"
#include "sped/fiscal/fis_efd_blocos.h"

#include <QString>
#include <QVariant>

namespace FisEFDBloco_1 {

using namespace FisEFDBlocos;
using SpedRecords::TSpedRecordList;

// Lists of this kind are expanded once per purpose: with SPED_MEMBER they become the members of
// the record's struct. Their order is the column order, so a new field may not simply go in the
// middle. The gated ones here stand at the end, three from 013 and one from 014, and the nine
// before them keep their columns in older layouts.
#define FIS_EFD_1010_FIELDS(F)                                      \
    F(QString, IND_EXP, "c1", nullptr, nullptr)                     \
    F(QString, IND_CCRF, "c1", nullptr, nullptr)                    \
    F(QString, IND_COMB, "c1", nullptr, nullptr)                    \
    F(QString, IND_USINA, "c1", nullptr, nullptr)                   \
    F(QString, IND_VA, "c1", nullptr, nullptr)                      \
    F(QString, IND_EE, "c1", nullptr, nullptr)                      \
    F(QString, IND_CART, "c1", nullptr, nullptr)                    \
    F(QString, IND_FORM, "c1", nullptr, nullptr)                    \
    F(QString, IND_AER, "c1", nullptr, nullptr)                     \
    F(QString, IND_GIAF1, "c1", nullptr, Desde013)                  \
    F(QString, IND_GIAF3, "c1", nullptr, Desde013)                  \
    F(QString, IND_GIAF4, "c1", nullptr, Desde013)                  \
    F(QString, IND_REST_RESSARC_COMPL_ICMS, "c1", nullptr, Desde014)

// IND_DOC and NAT_EXP name no value function, so what is written depends on the enumerator itself,
// and a change to those enumerations can change the file. TP_CHC is the exception among the three
// enumerations and is turned into text by TpChc1100.
#define FIS_EFD_1100_FIELDS(F)                             \
    F(TFisTipoDocto, IND_DOC, "i", nullptr, nullptr)       \
    F(QString, NRO_DE, "t", nullptr, nullptr)              \
    F(TDateTime, DT_DE, "dt?", nullptr, nullptr)           \
    F(TFisExportacao, NAT_EXP, "i", nullptr, nullptr)      \
    F(QString, NRO_RE, "t", nullptr, nullptr)              \
    F(TDateTime, DT_RE, "dt?", nullptr, nullptr)           \
    F(QString, CHC_EMB, "t", nullptr, nullptr)             \
    F(TDateTime, DT_CHC, "dt?", nullptr, nullptr)          \
    F(TDateTime, DT_AVB, "dt?", nullptr, nullptr)          \
    F(TFisConhecEmbarque, TP_CHC, "t", TpChc1100, nullptr) \
    F(QString, PAIS, "t", nullptr, nullptr)

// The middle level of the export chain: it lies in a 1100 and holds the 1110 list. COD_ITEM is
// stored as text, with nothing here that ties it to an item record.
#define FIS_EFD_1105_FIELDS(F)                    \
    F(QString, COD_MOD, "c2", nullptr, nullptr)   \
    F(QString, SERIE, "t", nullptr, nullptr)      \
    F(QString, NUM_DOC, "c9", nullptr, nullptr)   \
    F(QString, CHV_NFE, "c44", nullptr, nullptr)  \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr) \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)

// QTD is a double with format d3, unlike the money fields of this block, which are Currency. The
// key is called CHV_NFE here, as in 1105, but CHV_DOCe in 1210 and 1923.
#define FIS_EFD_1110_FIELDS(F)                    \
    F(QString, COD_PART, "c60", nullptr, nullptr) \
    F(QString, COD_MOD, "c2", nullptr, nullptr)   \
    F(QString, SER, "t", nullptr, nullptr)        \
    F(QString, NUM_DOC, "c9", nullptr, nullptr)   \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr) \
    F(QString, CHV_NFE, "c44", nullptr, nullptr)  \
    F(QString, NR_MEMO, "t", nullptr, nullptr)    \
    F(double, QTD, "d3", nullptr, nullptr)        \
    F(QString, UNID, "c6", nullptr, nullptr)

// The closing balance is a plain member like the others. The struct does not work out SLD_CRED_FIM
// from the opening, earned, received and used credit, so the caller has to supply all five amounts
// in agreement.
#define FIS_EFD_1200_FIELDS(F)                        \
    F(QString, COD_AJ_APUR, "c8", nullptr, nullptr)   \
    F(Currency, SLD_CRED, "m2", nullptr, nullptr)     \
    F(Currency, CRED_APR, "m2", nullptr, nullptr)     \
    F(Currency, CRED_RECEB, "m2", nullptr, nullptr)   \
    F(Currency, CRED_UTIL, "m2", nullptr, nullptr)    \
    F(Currency, SLD_CRED_FIM, "m2", nullptr, nullptr)

// The uses of one credit, kept in the list of its 1200. Nothing adds their VL_CRED_UTIL to the
// CRED_UTIL of the parent. The lower-case e in CHV_DOCe is part of the member's name and callers
// must write it that way.
#define FIS_EFD_1210_FIELDS(F)                        \
    F(QString, TIPO_UTIL, "c4", nullptr, nullptr)     \
    F(QString, NR_DOC, "t", nullptr, nullptr)         \
    F(Currency, VL_CRED_UTIL, "m2", nullptr, nullptr) \
    F(QString, CHV_DOCe, "c44", nullptr, nullptr)

// The five amounts return in 1255 in the same order with _MOT added to the name, so a change to
// one list usually concerns the other.
#define FIS_EFD_1250_FIELDS(F)                              \
    F(Currency, VL_CREDITO_ICMS_OP, "m2", nullptr, nullptr) \
    F(Currency, VL_ICMS_ST_REST, "m2", nullptr, nullptr)    \
    F(Currency, VL_FCP_ST_REST, "m2", nullptr, nullptr)     \
    F(Currency, VL_ICMS_ST_COMPL, "m2", nullptr, nullptr)   \
    F(Currency, VL_FCP_ST_COMPL, "m2", nullptr, nullptr)

// One record per reason below a 1250. The reason code comes first, which moves the five amounts
// one column on: VL_CREDITO_ICMS_OP is column 2 in 1250 and its _MOT partner column 3 here,
// counting REG as column 1.
#define FIS_EFD_1255_FIELDS(F)                                  \
    F(QString, COD_MOT_REST_COMPL, "c5", nullptr, nullptr)      \
    F(Currency, VL_CREDITO_ICMS_OP_MOT, "m2", nullptr, nullptr) \
    F(Currency, VL_ICMS_ST_REST_MOT, "m2", nullptr, nullptr)    \
    F(Currency, VL_FCP_ST_REST_MOT, "m2", nullptr, nullptr)     \
    F(Currency, VL_ICMS_ST_COMPL_MOT, "m2", nullptr, nullptr)   \
    F(Currency, VL_FCP_ST_COMPL_MOT, "m2", nullptr, nullptr)

// The eight volumes from ESTQ_ABERT to FECH_FISICO appear again in 1310 under the same names. Here
// two fields come before them and there only one, so FECH_FISICO is column 11 in 1300 and column
// 10 in 1310, with REG as column 1. Both sets are filled by the caller; the tanks are not added up
// into the parent.
#define FIS_EFD_1300_FIELDS(F)                      \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)   \
    F(TDateTime, DT_FECH, "dt?", nullptr, nullptr)  \
    F(double, ESTQ_ABERT, "d3", nullptr, nullptr)   \
    F(double, VOL_ENTR, "d3", nullptr, nullptr)     \
    F(double, VOL_DISP, "d3", nullptr, nullptr)     \
    F(double, VOL_SAIDAS, "d3", nullptr, nullptr)   \
    F(double, ESTQ_ESCR, "d3", nullptr, nullptr)    \
    F(double, VAL_AJ_PERDA, "d3", nullptr, nullptr) \
    F(double, VAL_AJ_GANHO, "d3", nullptr, nullptr) \
    F(double, FECH_FISICO, "d3", nullptr, nullptr)

// CAP_TANQUE from 020, after the public summaries of 2026's guide (not at
// hand): an optional number, empty while the caller sets none.
#define FIS_EFD_1310_FIELDS(F)                      \
    F(QString, NUM_TANQUE, "t", nullptr, nullptr)   \
    F(double, ESTQ_ABERT, "d3", nullptr, nullptr)   \
    F(double, VOL_ENTR, "d3", nullptr, nullptr)     \
    F(double, VOL_DISP, "d3", nullptr, nullptr)     \
    F(double, VOL_SAIDAS, "d3", nullptr, nullptr)   \
    F(double, ESTQ_ESCR, "d3", nullptr, nullptr)    \
    F(double, VAL_AJ_PERDA, "d3", nullptr, nullptr) \
    F(double, VAL_AJ_GANHO, "d3", nullptr, nullptr) \
    F(double, FECH_FISICO, "d3", nullptr, nullptr)  \
    F(QVariant, CAP_TANQUE, "vd3", nullptr, Desde020)

// These records belong to a tank, not directly to the day: the path is 1300, then 1310, then 1320.
// CNPJ_INTERV and CPF_INTERV are separate columns, so a value put in the wrong one is not moved
// across.
#define FIS_EFD_1320_FIELDS(F)                       \
    F(QString, NUM_BICO, "t", nullptr, nullptr)      \
    F(QString, NR_INTERV, "t", nullptr, nullptr)     \
    F(QString, MOT_INTERV, "t", nullptr, nullptr)    \
    F(QString, NOM_INTERV, "t", nullptr, nullptr)    \
    F(QString, CNPJ_INTERV, "c14", nullptr, nullptr) \
    F(QString, CPF_INTERV, "c11", nullptr, nullptr)  \
    F(double, VAL_FECHA, "d3", nullptr, nullptr)     \
    F(double, VAL_ABERT, "d3", nullptr, nullptr)     \
    F(double, VOL_AFERI, "d3", nullptr, nullptr)     \
    F(double, VOL_VENDAS, "d3", nullptr, nullptr)

// The only record of the fuel group with two child lists, 1360 and 1370 side by side. TIPO_MEDICAO
// has no value function, so its enumerators have to keep the values that the file expects.
#define FIS_EFD_1350_FIELDS(F)                          \
    F(QString, SERIE, "t", nullptr, nullptr)            \
    F(QString, FABRICANTE, "t", nullptr, nullptr)       \
    F(QString, MODELO, "t", nullptr, nullptr)           \
    F(TFisMedicao, TIPO_MEDICAO, "i", nullptr, nullptr)

// An unset DT_APLICACAO goes through the same "dt?" format as the other dates of this block, so
// optional dates behave alike in the lines.
#define FIS_EFD_1360_FIELDS(F)                          \
    F(QString, NUM_LACRE, "t", nullptr, nullptr)        \
    F(TDateTime, DT_APLICACAO, "dt?", nullptr, nullptr)

// Repeats the names NUM_BICO, COD_ITEM and NUM_TANQUE from 1320, 1300 and 1310. They are
// independent strings: renaming a tank in a 1310 leaves this one as it was.
#define FIS_EFD_1370_FIELDS(F)                    \
    F(QString, NUM_BICO, "t", nullptr, nullptr)   \
    F(QString, COD_ITEM, "c60", nullptr, nullptr) \
    F(QString, NUM_TANQUE, "t", nullptr, nullptr)

// Carries just the product; the daily figures lie in its 1391 list. In that list the same "m2"
// format serves Currency and double members alike, so the type decides what the caller assigns and
// the format how it is printed.
#define FIS_EFD_1390_FIELDS(F)                  \
    F(QString, COD_PROD, "t", nullptr, nullptr)

// The residues of DDG, WDG and sugar cane from 016: 3.1.8's table, the guide
// names no date for them.
#define FIS_EFD_1391_FIELDS(F)                         \
    F(TDateTime, DT_REGISTRO, "dt?", nullptr, nullptr) \
    F(Currency, QTD_MOID, "m2", nullptr, nullptr)      \
    F(Currency, ESTQ_INI, "m2", nullptr, nullptr)      \
    F(Currency, QTD_PRODUZ, "m2", nullptr, nullptr)    \
    F(Currency, ENT_ANID_HID, "m2", nullptr, nullptr)  \
    F(Currency, OUTR_ENTR, "m2", nullptr, nullptr)     \
    F(Currency, PERDA, "m2", nullptr, nullptr)         \
    F(Currency, CONS, "m2", nullptr, nullptr)          \
    F(Currency, SAI_ANI_HID, "m2", nullptr, nullptr)   \
    F(Currency, SAIDAS, "m2", nullptr, nullptr)        \
    F(Currency, ESTQ_FIN, "m2", nullptr, nullptr)      \
    F(Currency, ESTQ_INI_MEL, "m2", nullptr, nullptr)  \
    F(Currency, PROD_DIA_MEL, "m2", nullptr, nullptr)  \
    F(Currency, UTIL_MEL, "m2", nullptr, nullptr)      \
    F(Currency, PROD_ALC_MEL, "m2", nullptr, nullptr)  \
    F(QString, OBS, "t", nullptr, nullptr)             \
    F(QString, COD_ITEM, "c60", nullptr, Desde014)     \
    F(int, TP_RESIDUO, "i", nullptr, Desde014)         \
    F(double, QTD_RESIDUO, "m2", nullptr, Desde014)    \
    F(double, QTD_RESIDUO_DDG, "m2", nullptr, Desde016) \
    F(double, QTD_RESIDUO_WDG, "m2", nullptr, Desde016) \
    F(double, QTD_RESIDUO_CANA, "m2", nullptr, Desde016)

// MUN is text, so leading zeros and empty values reach the formatter as the caller gave them.
#define FIS_EFD_1400_FIELDS(F)                    \
    F(QString, COD_ITEM, "c60", nullptr, nullptr) \
    F(QString, MUN, "c7", nullptr, nullptr)       \
    F(Currency, VALOR, "m2", nullptr, nullptr)

// The longest list of the block, 26 fields and with REG 27 columns. Four enumerations go through
// functions of their own, CodSit1500, CodCons1500, TpLigacao1500 and GrupoTensao1500, so a new
// enumerator in one of those types has to be handled in its function as well.
#define FIS_EFD_1500_FIELDS(F)                                          \
    F(QString, IND_OPER, "c1", nullptr, nullptr)                        \
    F(QString, IND_EMIT, "c1", nullptr, nullptr)                        \
    F(QString, COD_PART, "c60", nullptr, nullptr)                       \
    F(QString, COD_MOD, "c2", nullptr, nullptr)                         \
    F(TFisCodSit, COD_SIT, "t", CodSit1500, nullptr)                    \
    F(QString, SER, "t", nullptr, nullptr)                              \
    F(QString, SUB, "c3", nullptr, nullptr)                             \
    F(TFisClasseConsumo, COD_CONS, "t", CodCons1500, nullptr)           \
    F(QString, NUM_DOC, "c9", nullptr, nullptr)                         \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)                       \
    F(TDateTime, DT_E_S, "dt?", nullptr, nullptr)                       \
    F(Currency, VL_DOC, "m2", nullptr, nullptr)                         \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)                        \
    F(Currency, VL_FORN, "m2", nullptr, nullptr)                        \
    F(Currency, VL_SERV_NT, "m2", nullptr, nullptr)                     \
    F(Currency, VL_TERC, "m2", nullptr, nullptr)                        \
    F(Currency, VL_DA, "m2", nullptr, nullptr)                          \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)                     \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)                        \
    F(Currency, VL_BC_ICMS_ST, "m2", nullptr, nullptr)                  \
    F(Currency, VL_ICMS_ST, "m2", nullptr, nullptr)                     \
    F(QString, COD_INF, "c6", nullptr, nullptr)                         \
    F(Currency, VL_PIS, "m2", nullptr, nullptr)                         \
    F(Currency, VL_COFINS, "m2", nullptr, nullptr)                      \
    F(TFisTpLigacao, TP_LIGACAO, "i", TpLigacao1500, nullptr)           \
    F(TFisGrupoTensao, COD_GRUPO_TENSAO, "t", GrupoTensao1500, nullptr)

// Several names, among them VL_DESC, VL_ICMS, VL_PIS and COD_PART, also occur in the parent 1500.
// They are members of two separate structs, and neither is filled from the other. IND_REC is
// written without a value function, unlike the enumerations of 1500.
#define FIS_EFD_1510_FIELDS(F)                         \
    F(QString, NUM_ITEM, "c3", nullptr, nullptr)       \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)      \
    F(QString, COD_CLASS, "c4", nullptr, nullptr)      \
    F(double, QTD, "d3", nullptr, nullptr)             \
    F(QString, UNID, "c6", nullptr, nullptr)           \
    F(Currency, VL_ITEM, "m2", nullptr, nullptr)       \
    F(Currency, VL_DESC, "m2", nullptr, nullptr)       \
    F(QString, CST_ICMS, "z3", nullptr, nullptr)       \
    F(QString, CFOP, "z4", nullptr, nullptr)           \
    F(Currency, VL_BC_ICMS, "m2", nullptr, nullptr)    \
    F(Currency, ALIQ_ICMS, "m2", nullptr, nullptr)     \
    F(Currency, VL_ICMS, "m2", nullptr, nullptr)       \
    F(Currency, VL_BC_ICMS_ST, "m2", nullptr, nullptr) \
    F(Currency, ALIQ_ST, "m2", nullptr, nullptr)       \
    F(Currency, VL_ICMS_ST, "m2", nullptr, nullptr)    \
    F(TFisIndRec, IND_REC, "i", nullptr, nullptr)      \
    F(QString, COD_PART, "c60", nullptr, nullptr)      \
    F(Currency, VL_PIS, "m2", nullptr, nullptr)        \
    F(Currency, VL_COFINS, "m2", nullptr, nullptr)     \
    F(QString, COD_CTA, "t", nullptr, nullptr)

// Card totals up to 015; from 016 the electronic payments of 1601.
#define FIS_EFD_1600_FIELDS(F)                       \
    F(QString, COD_PART, "c60", nullptr, nullptr)    \
    F(Currency, TOT_CREDITO, "m2", nullptr, nullptr) \
    F(Currency, TOT_DEBITO, "m2", nullptr, nullptr)

// No field here has a gate, so the change from 1600 to 1601 at 016 cannot be seen in the list
// itself. The struct can be filled for an earlier period too. The order is the two participants
// first, then the three totals.
#define FIS_EFD_1601_FIELDS(F)                       \
    F(QString, COD_PART_IP, "c60", nullptr, nullptr) \
    F(QString, COD_PART_IT, "c60", nullptr, nullptr) \
    F(Currency, TOT_VS, "m2", nullptr, nullptr)      \
    F(Currency, TOT_ISS, "m2", nullptr, nullptr)     \
    F(Currency, TOT_OUTROS, "m2", nullptr, nullptr)

// SER is "z4" here, "c4" in 1923 and "t" in 1110 and 1500. The format belongs to the record and
// not to the field name, so a line copied from another list has to be checked for it.
#define FIS_EFD_1700_FIELDS(F)                           \
    F(TFisDispositivo, COD_DISP, "z2", nullptr, nullptr) \
    F(QString, COD_MOD, "z2", nullptr, nullptr)          \
    F(QString, SER, "z4", nullptr, nullptr)              \
    F(QString, SUB, "z3", nullptr, nullptr)              \
    F(QString, NUM_DOC_INI, "z12", nullptr, nullptr)     \
    F(QString, NUM_DOC_FIN, "z12", nullptr, nullptr)     \
    F(QString, NUM_AUT, "z60", nullptr, nullptr)

// Uses the names and formats of the range in 1700. A range of its own is stored in each 1710, and
// nothing here checks that it lies within the range of the parent.
#define FIS_EFD_1710_FIELDS(F)                       \
    F(QString, NUM_DOC_INI, "z12", nullptr, nullptr) \
    F(QString, NUM_DOC_FIN, "z12", nullptr, nullptr)

// The nine amounts use the formats with a question mark, unlike the plain "m2" of the other money
// fields. The two are not interchangeable: plain "m2" prints an unset amount as "0,00", as the
// 1600 example at the top shows. IND_RAT is also Currency but has a format of its own.
#define FIS_EFD_1800_FIELDS(F)                            \
    F(Currency, VL_CARGA, "m2?", nullptr, nullptr)        \
    F(Currency, VL_PASS, "m2?", nullptr, nullptr)         \
    F(Currency, VL_FAT, "m2?", nullptr, nullptr)          \
    F(Currency, IND_RAT, "m2w6?", nullptr, nullptr)       \
    F(Currency, VL_ICMS_ANT, "m2?", nullptr, nullptr)     \
    F(Currency, VL_BC_ICMS, "m2?", nullptr, nullptr)      \
    F(Currency, VL_ICMS_APUR, "m2?", nullptr, nullptr)    \
    F(Currency, VL_BC_ICMS_APUR, "m2?", nullptr, nullptr) \
    F(Currency, VL_DIF, "m2?", nullptr, nullptr)

// Top of the deepest tree of the block: 1900, 1910, 1920, 1921 and then 1922 or 1923, five levels
// in all. A caller reaches the lower ones only through the list of the level above.
#define FIS_EFD_1900_FIELDS(F)                              \
    F(QString, IND_APUR_ICMS, "z1", nullptr, nullptr)       \
    F(QString, DESCR_COMPL_OUT_APUR, "t", nullptr, nullptr)

// The dates are stored separately in each 1910 and are not taken from the period of the block, so
// the caller has to set both.
#define FIS_EFD_1910_FIELDS(F)                    \
    F(TDateTime, DT_INI, "dt?", nullptr, nullptr) \
    F(TDateTime, DT_FIN, "dt?", nullptr, nullptr)

// Twelve amounts in columns 2 to 13, counting REG as column 1. The balances and the tax due are
// stored as given and not computed from the debits and credits before them, so they must agree
// when the record is filled.
#define FIS_EFD_1920_FIELDS(F)                                     \
    F(Currency, VL_TOT_TRANSF_DEBITOS_OA, "m2", nullptr, nullptr)  \
    F(Currency, VL_TOT_AJ_DEBITOS_OA, "m2", nullptr, nullptr)      \
    F(Currency, VL_ESTORNOS_CRED_OA, "m2", nullptr, nullptr)       \
    F(Currency, VL_TOT_TRANSF_CREDITOS_OA, "m2", nullptr, nullptr) \
    F(Currency, VL_TOT_AJ_CREDITOS_OA, "m2", nullptr, nullptr)     \
    F(Currency, VL_ESTORNOS_DEB_OA, "m2", nullptr, nullptr)        \
    F(Currency, VL_SLD_CREDOR_ANT_OA, "m2", nullptr, nullptr)      \
    F(Currency, VL_SLD_APURADO_OA, "m2", nullptr, nullptr)         \
    F(Currency, VL_TOT_DED, "m2", nullptr, nullptr)                \
    F(Currency, VL_ICMS_RECOLHER_OA, "m2", nullptr, nullptr)       \
    F(Currency, VL_SLD_CREDOR_TRANSP_OA, "m2", nullptr, nullptr)   \
    F(Currency, DEB_ESP_OA, "m2", nullptr, nullptr)

// COD_AJ_APUR has the same "c8" format as in 1200. The record holds two lists, 1922 for documents
// and proceedings and 1923 for the single items behind the adjustment.
#define FIS_EFD_1921_FIELDS(F)                        \
    F(QString, COD_AJ_APUR, "c8", nullptr, nullptr)   \
    F(QString, DESCR_COMPL_AJ, "t", nullptr, nullptr) \
    F(Currency, VL_AJ_APUR, "m2", nullptr, nullptr)

// NUM_PROC, IND_PROC, PROC and TXT_COMPL stand in the same order in 1926. IND_PROC is free text in
// both, so no enumeration limits what a caller can put there.
#define FIS_EFD_1922_FIELDS(F)                   \
    F(QString, NUM_DA, "t", nullptr, nullptr)    \
    F(QString, NUM_PROC, "t", nullptr, nullptr)  \
    F(QString, IND_PROC, "t", nullptr, nullptr)  \
    F(QString, PROC, "t", nullptr, nullptr)      \
    F(QString, TXT_COMPL, "t", nullptr, nullptr)

// The key comes last, after the amount, whereas 1105 and 1110 have it further forward. The fields
// are written by position, so the order may not be copied from those lists.
#define FIS_EFD_1923_FIELDS(F)                      \
    F(QString, COD_PART, "c60", nullptr, nullptr)   \
    F(QString, COD_MOD, "c2", nullptr, nullptr)     \
    F(QString, SER, "c4", nullptr, nullptr)         \
    F(QString, SUB, "c3", nullptr, nullptr)         \
    F(QString, NUM_DOC, "c9", nullptr, nullptr)     \
    F(TDateTime, DT_DOC, "dt?", nullptr, nullptr)   \
    F(QString, COD_ITEM, "c60", nullptr, nullptr)   \
    F(Currency, VL_AJ_ITEM, "m2", nullptr, nullptr) \
    F(QString, CHV_DOCe, "c44", nullptr, nullptr)

// Lies in the 1920 next to 1921 and 1926, not below an adjustment: its VL_INF_ADIC belongs to the
// whole assessment.
#define FIS_EFD_1925_FIELDS(F)                        \
    F(QString, COD_INF_ADIC, "c8", nullptr, nullptr)  \
    F(Currency, VL_INF_ADIC, "m2", nullptr, nullptr)  \
    F(QString, DESCR_COMPL_AJ, "t", nullptr, nullptr)

// DT_VCTO is a date, but MES_REF is a string with format "c6", so the caller has to hand over the
// month as finished text.
#define FIS_EFD_1926_FIELDS(F)                     \
    F(QString, COD_OR, "c3", nullptr, nullptr)     \
    F(Currency, VL_OR, "m2", nullptr, nullptr)     \
    F(TDateTime, DT_VCTO, "dt?", nullptr, nullptr) \
    F(QString, COD_REC, "t", nullptr, nullptr)     \
    F(QString, NUM_PROC, "t", nullptr, nullptr)    \
    F(QString, IND_PROC, "t", nullptr, nullptr)    \
    F(QString, PROC, "t", nullptr, nullptr)        \
    F(QString, TXT_COMPL, "t", nullptr, nullptr)   \
    F(QString, MES_REF, "c6", nullptr, nullptr)

// With REG in column 1 and IND_AP in column 2, the number in the name plus 2 gives the column:
// G1_01 is column 3 and G1_11 column 13.
#define FIS_EFD_1960_FIELDS(F)                 \
    F(QString, IND_AP, "t", nullptr, nullptr)  \
    F(Currency, G1_01, "m2", nullptr, nullptr) \
    F(Currency, G1_02, "m2", nullptr, nullptr) \
    F(Currency, G1_03, "m2", nullptr, nullptr) \
    F(Currency, G1_04, "m2", nullptr, nullptr) \
    F(Currency, G1_05, "m2", nullptr, nullptr) \
    F(Currency, G1_06, "m2", nullptr, nullptr) \
    F(Currency, G1_07, "m2", nullptr, nullptr) \
    F(Currency, G1_08, "m2", nullptr, nullptr) \
    F(Currency, G1_09, "m2", nullptr, nullptr) \
    F(Currency, G1_10, "m2", nullptr, nullptr) \
    F(Currency, G1_11, "m2", nullptr, nullptr)

// G3_T breaks the numbering. G3_07 is column 9, G3_T column 10 and G3_08 column 11, so from there
// on the column is the number plus 3. The numbers 10 to 12 are not missing: they are in the child
// 1975.
#define FIS_EFD_1970_FIELDS(F)                 \
    F(QString, IND_AP, "t", nullptr, nullptr)  \
    F(Currency, G3_01, "m2", nullptr, nullptr) \
    F(Currency, G3_02, "m2", nullptr, nullptr) \
    F(Currency, G3_03, "m2", nullptr, nullptr) \
    F(Currency, G3_04, "m2", nullptr, nullptr) \
    F(Currency, G3_05, "m2", nullptr, nullptr) \
    F(Currency, G3_06, "m2", nullptr, nullptr) \
    F(Currency, G3_07, "m2", nullptr, nullptr) \
    F(Currency, G3_T, "m2", nullptr, nullptr)  \
    F(Currency, G3_08, "m2", nullptr, nullptr) \
    F(Currency, G3_09, "m2", nullptr, nullptr)

// Goes on with the numbering of 1970, one record per rate. It has no IND_AP of its own, as it lies
// in the list of a 1970 that has one. G3_10 is therefore column 3, not column 13.
#define FIS_EFD_1975_FIELDS(F)                         \
    F(Currency, ALIQ_IMP_BASE, "m2", nullptr, nullptr) \
    F(Currency, G3_10, "m2", nullptr, nullptr)         \
    F(Currency, G3_11, "m2", nullptr, nullptr)         \
    F(Currency, G3_12, "m2", nullptr, nullptr)

// As in 1960, the number plus 2 is the column, up to G4_12 in column 14. This record has no
// children, so all twelve amounts stand in one line.
#define FIS_EFD_1980_FIELDS(F)                 \
    F(QString, IND_AP, "t", nullptr, nullptr)  \
    F(Currency, G4_01, "m2", nullptr, nullptr) \
    F(Currency, G4_02, "m2", nullptr, nullptr) \
    F(Currency, G4_03, "m2", nullptr, nullptr) \
    F(Currency, G4_04, "m2", nullptr, nullptr) \
    F(Currency, G4_05, "m2", nullptr, nullptr) \
    F(Currency, G4_06, "m2", nullptr, nullptr) \
    F(Currency, G4_07, "m2", nullptr, nullptr) \
    F(Currency, G4_08, "m2", nullptr, nullptr) \
    F(Currency, G4_09, "m2", nullptr, nullptr) \
    F(Currency, G4_10, "m2", nullptr, nullptr) \
    F(Currency, G4_11, "m2", nullptr, nullptr) \
    F(Currency, G4_12, "m2", nullptr, nullptr)

// Kept as a list like the others although it has a single field, so the closer gets its member
// through SPED_MEMBER in the same way.
#define FIS_EFD_1990_FIELDS(F) F(int, QTD_LIN_1, "i", nullptr, nullptr)

// A record of its fields and its list, with up to three child lists.
#define FIS_EFD_BLOCO_1_LIST(code) class TRegistro##code##List : public TSpedRecordList<TRegistro##code> {};
// Pastes the number into the names and then expands that record's field list. 1360, for example,
// becomes struct TRegistro1360 with NUM_LACRE and DT_APLICACAO, followed by class
// TRegistro1360List. The argument has to be the bare number, as it is part of the names.
#define FIS_EFD_BLOCO_1_LEAF(code)                   \
    struct TRegistro##code {                         \
        FIS_EFD_##code##_FIELDS(SPED_MEMBER)         \
    };                                               \
    FIS_EFD_BLOCO_1_LIST(code)
// The child lists follow the fields as further members. Several children are separated by a blank
// and not by a comma: each brings its own semicolon, and a comma would end up between two
// declarations and not compile.
#define FIS_EFD_BLOCO_1_PARENT(code, ...)            \
    struct TRegistro##code {                         \
        FIS_EFD_##code##_FIELDS(SPED_MEMBER)         \
        __VA_ARGS__                                  \
    };                                               \
    FIS_EFD_BLOCO_1_LIST(code)
// Held by value, so a record owns its child lists and they go when it goes. It also means that the
// list class must already be complete at this point.
#define FIS_EFD_BLOCO_1_CHILD(code) TRegistro##code##List Registro##code;

// The order runs from the bottom of each tree to the top, since a parent contains its child lists
// by value: 1110 has to come before 1105 and 1105 before 1100. A new child goes above its parent
// here. The helper macros are undefined afterwards, while the field lists stay available to files
// that include this header.
FIS_EFD_BLOCO_1_LEAF(1010)
FIS_EFD_BLOCO_1_LEAF(1110)
FIS_EFD_BLOCO_1_PARENT(1105, FIS_EFD_BLOCO_1_CHILD(1110))
FIS_EFD_BLOCO_1_PARENT(1100, FIS_EFD_BLOCO_1_CHILD(1105))
FIS_EFD_BLOCO_1_LEAF(1210)
FIS_EFD_BLOCO_1_PARENT(1200, FIS_EFD_BLOCO_1_CHILD(1210))
FIS_EFD_BLOCO_1_LEAF(1255)
FIS_EFD_BLOCO_1_PARENT(1250, FIS_EFD_BLOCO_1_CHILD(1255))
FIS_EFD_BLOCO_1_LEAF(1320)
FIS_EFD_BLOCO_1_PARENT(1310, FIS_EFD_BLOCO_1_CHILD(1320))
FIS_EFD_BLOCO_1_PARENT(1300, FIS_EFD_BLOCO_1_CHILD(1310))
FIS_EFD_BLOCO_1_LEAF(1360)
FIS_EFD_BLOCO_1_LEAF(1370)
FIS_EFD_BLOCO_1_PARENT(1350, FIS_EFD_BLOCO_1_CHILD(1360) FIS_EFD_BLOCO_1_CHILD(1370))
FIS_EFD_BLOCO_1_LEAF(1391)
FIS_EFD_BLOCO_1_PARENT(1390, FIS_EFD_BLOCO_1_CHILD(1391))
FIS_EFD_BLOCO_1_LEAF(1400)
FIS_EFD_BLOCO_1_LEAF(1510)
FIS_EFD_BLOCO_1_PARENT(1500, FIS_EFD_BLOCO_1_CHILD(1510))
FIS_EFD_BLOCO_1_LEAF(1600)
FIS_EFD_BLOCO_1_LEAF(1601)
FIS_EFD_BLOCO_1_LEAF(1710)
FIS_EFD_BLOCO_1_PARENT(1700, FIS_EFD_BLOCO_1_CHILD(1710))
FIS_EFD_BLOCO_1_LEAF(1800)
FIS_EFD_BLOCO_1_LEAF(1922)
FIS_EFD_BLOCO_1_LEAF(1923)
FIS_EFD_BLOCO_1_PARENT(1921, FIS_EFD_BLOCO_1_CHILD(1922) FIS_EFD_BLOCO_1_CHILD(1923))
FIS_EFD_BLOCO_1_LEAF(1925)
FIS_EFD_BLOCO_1_LEAF(1926)
FIS_EFD_BLOCO_1_PARENT(1920, FIS_EFD_BLOCO_1_CHILD(1921) FIS_EFD_BLOCO_1_CHILD(1925) FIS_EFD_BLOCO_1_CHILD(1926))
FIS_EFD_BLOCO_1_PARENT(1910, FIS_EFD_BLOCO_1_CHILD(1920))
FIS_EFD_BLOCO_1_PARENT(1900, FIS_EFD_BLOCO_1_CHILD(1910))
FIS_EFD_BLOCO_1_LEAF(1960)
FIS_EFD_BLOCO_1_LEAF(1975)
FIS_EFD_BLOCO_1_PARENT(1970, FIS_EFD_BLOCO_1_CHILD(1975))
FIS_EFD_BLOCO_1_LEAF(1980)
#undef FIS_EFD_BLOCO_1_LIST
#undef FIS_EFD_BLOCO_1_LEAF
#undef FIS_EFD_BLOCO_1_PARENT
#undef FIS_EFD_BLOCO_1_CHILD

// Opener of block 1: starts without data; owns the seventeen top lists.
class TRegistro1001 : public TOpenBlocos {
public:
    // IND_MOV comes from the base class, so it is assigned in the body and cannot stand in an
    // initialiser list. Nothing in this class connects it with the lists below: whoever adds
    // records also has to set imComDados.
    TRegistro1001() { IND_MOV = imSemDados; }

    TRegistro1010List Registro1010;
    // Only the top of each tree is a member here. A 1105, for instance, is added through the list
    // of a 1100 record, so it cannot exist without its parent.
    TRegistro1100List Registro1100;
    TRegistro1200List Registro1200;
    TRegistro1250List Registro1250;
    TRegistro1300List Registro1300;
    TRegistro1350List Registro1350;
    TRegistro1390List Registro1390;
    TRegistro1400List Registro1400;
    TRegistro1500List Registro1500;
    // Present together with 1601 whatever the period, because the members of a class cannot depend
    // on the layout version.
    TRegistro1600List Registro1600;
    TRegistro1601List Registro1601;
    TRegistro1700List Registro1700;
    TRegistro1800List Registro1800;
    // The one way into the records 1910 to 1926.
    TRegistro1900List Registro1900;
    TRegistro1960List Registro1960;
    TRegistro1970List Registro1970;
    TRegistro1980List Registro1980;
};

// Written out by hand and without a list class, since a block has one closer. It also stands
// outside the opener, so its count is kept apart from the records it closes.
struct TRegistro1990 {
    FIS_EFD_1990_FIELDS(SPED_MEMBER)
};

} // namespace FisEFDBloco_1
