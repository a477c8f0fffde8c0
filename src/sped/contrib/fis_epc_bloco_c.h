// The records of block C of the EFD PIS/COFINS file: the opener C001 with
// its establishments C010, each holding the lists of its groups (documents,
// consolidations, fiscal printers, utility bills, SAT), and the closer
// C990. The groups' records are in fis_epc_bloco_c_documentos.h,
// fis_epc_bloco_c_ecf.h and fis_epc_bloco_c_utilities.h.
//
//   FisEPCBloco_C::TRegistroC001 opener;          // IND_MOV imComDados
//   auto *est = opener.RegistroC010.New(); est->CNPJ = u"06157250000116"_s;
//   est->RegistroC100.New()->COD_MOD = u"65"_s;
#pragma once

#include "sped/contrib/fis_epc_bloco_c_documentos.h"
#include "sped/contrib/fis_epc_bloco_c_ecf.h"
#include "sped/contrib/fis_epc_bloco_c_utilities.h"

namespace FisEPCBloco_C {

#define FIS_EPC_C010_FIELDS(F)                                           \
    F(QString, CNPJ, "z14", nullptr, nullptr)                            \
    F(TFisIndEscrituracao, IND_ESCRI, "t", IndEscriC010, nullptr)

#define FIS_EPC_C990_FIELDS(F) F(int, QTD_LIN_C, "i", nullptr, nullptr)

// An establishment: the lists of its groups hold what was added since the
// last write (written lists are emptied; C800, and C860 before its date, are kept).
struct TRegistroC010 {
    FIS_EPC_C010_FIELDS(SPED_MEMBER)
    TRegistroC100List RegistroC100;
    TRegistroC180List RegistroC180;
    TRegistroC190List RegistroC190;
    TRegistroC380List RegistroC380;
    TRegistroC395List RegistroC395;
    TRegistroC400List RegistroC400;
    TRegistroC490List RegistroC490;
    TRegistroC500List RegistroC500;
    TRegistroC600List RegistroC600;
    TRegistroC800List RegistroC800;
    TRegistroC860List RegistroC860;
};
class TRegistroC010List : public TSpedRecordList<TRegistroC010> {};

// Opener of block C: imComDados at creation; the generator presets it to imSemDados.
class TRegistroC001 : public TOpenBlocos {
public:
    TRegistroC010List RegistroC010;
};

struct TRegistroC990 {
    FIS_EPC_C990_FIELDS(SPED_MEMBER)
};

} // namespace FisEPCBloco_C
