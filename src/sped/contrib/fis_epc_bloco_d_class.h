// The writer of block D of the EFD PIS/COFINS file: holds the opener D001
// with its tree and the closer D990, creates the records the caller fills
// (none checks its parent: without one the list's index error), and writes
// them by the record tables of the block: D001; each D010 with its D100s
// (each followed by its D101s, D105s and D111s), D200s (D201, D205, D209),
// D300s (D309), D350s (D359) (fis_epc_bloco_d_class.cpp), D500s (D501,
// D505, D509) and D600s (D601, D605, D609) (fis_epc_bloco_d_comunicacao.cpp);
// D990. The document models are checked by substring, reported through
// OnError, and the lines written all the same.
//
//   FisEPCBloco_D_Class::TBloco_D b;              // delimiter "|" and mask "#0.00" set by the caller
//   b.RegistroD010New()->CNPJ = u"06157250000116"_s;
//   b.RegistroD100New()->COD_MOD = u"57"_s;
//   b.RegistroD101New();
//   b.WriteRegistroD001(); b.WriteRegistroD990();
//   b.Conteudo()     // "|D001|0|", "|D010|06157250000116|", "|D100|...|", "|D101|...|", "|D990|5|"
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/contrib/fis_epc_bloco_0_class.h"
#include "sped/contrib/fis_epc_bloco_d.h"

#include <memory>

namespace FisEPCBloco_D_Class {

using namespace FisEPCBloco_D;

// The record types with a counter, in the order of the block's 9900 rows.
#define FIS_EPC_BLOCO_D_COUNTERS(X)                                                                   \
    X(D010) X(D100) X(D101) X(D105) X(D111) X(D200) X(D201) X(D205) X(D209) X(D300) X(D309) X(D350)  \
    X(D359) X(D500) X(D501) X(D505) X(D509) X(D600) X(D601) X(D605) X(D609)
// The lists of D010 (created under the last D010).
#define FIS_EPC_BLOCO_D_LISTS(X) X(D100) X(D200) X(D300) X(D350) X(D500) X(D600)
// The lists of the last record of a list of D010: record type, parent type.
#define FIS_EPC_BLOCO_D_CHILDREN(X)                                                                     \
    X(D101, D100) X(D105, D100) X(D111, D100) X(D201, D200) X(D205, D200) X(D209, D200) X(D309, D300)  \
    X(D359, D350) X(D501, D500) X(D505, D500) X(D509, D500) X(D601, D600) X(D605, D600) X(D609, D600)

class TBloco_D : public FisSped::TFisSPED {
public:
    TBloco_D();
    ~TBloco_D() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    TRegistroD001 *RegistroD001() const { return fRegistroD001.get(); }
    TRegistroD990 *RegistroD990() const { return fRegistroD990.get(); }

    TRegistroD001 *RegistroD001New() { return RegistroD001(); }
    TRegistroD010 *RegistroD010New();
#define FIS_EPC_BLOCO_D_DECLARE_NEW(code, ...) TRegistro##code *Registro##code##New();
    FIS_EPC_BLOCO_D_LISTS(FIS_EPC_BLOCO_D_DECLARE_NEW)
    FIS_EPC_BLOCO_D_CHILDREN(FIS_EPC_BLOCO_D_DECLARE_NEW)
#undef FIS_EPC_BLOCO_D_DECLARE_NEW

    // D001, then, with data, every D010 tree.
    void WriteRegistroD001();
    void WriteRegistroD990();
    void WriteRegistroD010(TRegistroD001 &AParent);
#define FIS_EPC_BLOCO_D_DECLARE_LIST_WRITER(code) void WriteRegistro##code(TRegistroD010 &AParent);
    FIS_EPC_BLOCO_D_LISTS(FIS_EPC_BLOCO_D_DECLARE_LIST_WRITER)
#undef FIS_EPC_BLOCO_D_DECLARE_LIST_WRITER
#define FIS_EPC_BLOCO_D_DECLARE_CHILD_WRITER(code, parent) void WriteRegistro##code(TRegistro##parent &AParent);
    FIS_EPC_BLOCO_D_CHILDREN(FIS_EPC_BLOCO_D_DECLARE_CHILD_WRITER)
#undef FIS_EPC_BLOCO_D_DECLARE_CHILD_WRITER

    // The block's line count (D990's QTD_LIN_D).
    int &QtdLin() { return fRegistroD990->QTD_LIN_D; }

#define FIS_EPC_BLOCO_D_DECLARE_COUNTER(code) int Registro##code##Count = 0;
    FIS_EPC_BLOCO_D_COUNTERS(FIS_EPC_BLOCO_D_DECLARE_COUNTER)
#undef FIS_EPC_BLOCO_D_DECLARE_COUNTER

    // The block-0 writer of the same file, set by the generator; not owned.
    // D100 reads its period (the block's own while none is set).
    FisEPCBloco_0_Class::TBloco_0 *Bloco_0 = nullptr;

private:
    std::unique_ptr<TRegistroD001> fRegistroD001;
    std::unique_ptr<TRegistroD990> fRegistroD990;
};

// True when the model occurs in the list of models of a record ("07 08 8B
// 09 ..."), by substring: "7" passes, an empty model does not.
bool ModeloValido(QStringView modelos, const QString &modelo);

} // namespace FisEPCBloco_D_Class

// The model check of a record table of block D, ModeloCheck<code>: COD_MOD
// in `modelos`, else "(D-<number>) O Modelo do Documento \"%s\" é inválido!".
// Expanded where W names TBloco_D.
#define FIS_EPC_D_MODEL_CHECK(code, number, modelos)                                                   \
    namespace check##code {                                                                            \
    using R = TRegistro##code;                                                                         \
    constexpr ::SpedRecords::TSpedCheck<W, R> Checks[] = {SPED_CHECK(                                  \
        ModeloValido(modelos, r.COD_MOD), "(D-" #number ") O Modelo do Documento \"%s\" é inválido!", r.COD_MOD)}; \
    }                                                                                                  \
    constexpr auto &ModeloCheck##code = check##code::Checks;
