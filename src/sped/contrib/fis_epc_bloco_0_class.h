// The writer of block 0 of the EFD PIS/COFINS file: holds 0000, the opener
// 0001 with its tree and the closer 0990, creates the records the caller
// fills, and writes them by the record tables of the block
// (fis_epc_bloco_0_class.cpp), counting the block's lines and each type.
//
//   FisEPCBloco_0_Class::TBloco_0 b;
//   b.SetDelimitador(u"|"_s); b.SetCurMascara(u"#0.00"_s); b.SetTrimString(true);
//   b.Registro0140New()->COD_EST = u"1"_s;
//   auto *u = b.Registro0190New(); u->UNID = u"UN"_s; u->DESCR = u"UNIDADE"_s;
//   b.WriteRegistro0000(); b.WriteRegistro0001(); b.WriteRegistro0990();
//   b.Conteudo()          // ..., "|0140|1|||||0000000|||", "|0190|UN|UNIDADE|", "|0990|6|"
//   b.Registro0190Count   // 1
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/contrib/fis_epc_bloco_0.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace FisEPCBloco_0_Class {

using namespace FisEPCBloco_0;

// The record types with a counter, in the order of the block's 9900 rows.
#define FIS_EPC_BLOCO_0_COUNTERS(X)                                                                     \
    X(0035) X(0100) X(0110) X(0111) X(0120) X(0140) X(0145) X(0150) X(0190) X(0200) X(0205) X(0206)    \
    X(0208) X(0400) X(0450) X(0500) X(0600) X(0900)
// The writers of the lists and single records below the opener (the
// optional 0900 aside): record type, parent type.
#define FIS_EPC_BLOCO_0_WRITERS(X)                                                                      \
    X(0035, 0001) X(0100, 0001) X(0110, 0001) X(0111, 0110) X(0120, 0001) X(0140, 0001) X(0145, 0140) \
    X(0150, 0140) X(0190, 0140) X(0200, 0140) X(0205, 0200) X(0206, 0200) X(0208, 0200) X(0400, 0140) \
    X(0450, 0140) X(0500, 0001) X(0600, 0001)
// The lists of 0001.
#define FIS_EPC_BLOCO_0_LISTS(X) X(0035) X(0100) X(0120) X(0140) X(0500) X(0600)
// The lists of the last 0140, with the parent-missing check.
#define FIS_EPC_BLOCO_0_ESTABELECIMENTO(X) X(0150) X(0190) X(0200) X(0400) X(0450)
// Every record type of the block.
#define FIS_EPC_BLOCO_0_RECORDS(X)                                                                      \
    X(0000) X(0001) X(0035) X(0100) X(0110) X(0111) X(0120) X(0140) X(0145) X(0150) X(0190) X(0200)    \
    X(0205) X(0206) X(0208) X(0400) X(0450) X(0500) X(0600) X(0900) X(0990)

class TBloco_0 : public FisSped::TFisSPED {
public:
    TBloco_0();
    ~TBloco_0() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    TRegistro0000 *Registro0000() const { return fRegistro0000.get(); }
    TRegistro0001 *Registro0001() const { return fRegistro0001.get(); }
    TRegistro0990 *Registro0990() const { return fRegistro0990.get(); }

    // Single records: the same object every call.
    TRegistro0000 *Registro0000New() { return Registro0000(); }
    TRegistro0001 *Registro0001New() { return Registro0001(); }
    TRegistro0110 *Registro0110New() { return &fRegistro0001->Registro0110; }
    TRegistro0111 *Registro0111New() { return &fRegistro0001->Registro0110.Registro0111; }
    // The 0900 of 0001, created on the first call.
    TRegistro0900 *Registro0900New();
    // A new record appended to 0001's list.
#define FIS_EPC_BLOCO_0_DECLARE_LIST_NEW(code) TRegistro##code *Registro##code##New();
    FIS_EPC_BLOCO_0_LISTS(FIS_EPC_BLOCO_0_DECLARE_LIST_NEW)
#undef FIS_EPC_BLOCO_0_DECLARE_LIST_NEW
    // A new record of the last 0140; without one raises std::runtime_error
    // "O registro 0150 deve ser filho do registro 0140, e não existe nenhum 0140 pai!"
    // (and so on).
#define FIS_EPC_BLOCO_0_DECLARE_CHILD_NEW(code) TRegistro##code *Registro##code##New();
    FIS_EPC_BLOCO_0_ESTABELECIMENTO(FIS_EPC_BLOCO_0_DECLARE_CHILD_NEW)
#undef FIS_EPC_BLOCO_0_DECLARE_CHILD_NEW
    // A new 0205 of the last 0200 of the last 0140: without a 0200 there
    // raises the parent message of 0205; without any 0140 the list's index error.
    TRegistro0205 *Registro0205New();
    // The single records of the last 0140 (0145) and of its last 0200 (0206,
    // 0208); the list's index error without them.
    TRegistro0145 *Registro0145New();
    TRegistro0206 *Registro0206New();
    TRegistro0208 *Registro0208New();

    void WriteRegistro0000();
    // 0001, then, with data, every type below 0001.
    void WriteRegistro0001();
    void WriteRegistro0990();
#define FIS_EPC_BLOCO_0_DECLARE_WRITER(code, parent) void WriteRegistro##code(TRegistro##parent &AParent);
    FIS_EPC_BLOCO_0_WRITERS(FIS_EPC_BLOCO_0_DECLARE_WRITER)
#undef FIS_EPC_BLOCO_0_DECLARE_WRITER
    // The 0900, when it was created.
    void WriteRegistro0900(TRegistro0001 &AParent);

    // The block's line count (0990's QTD_LIN_0).
    int &QtdLin() { return fRegistro0990->QTD_LIN_0; }

    // REG and the fields of a record type's line for this writer's layout
    // version; empty for a code outside the block.
    QStringList FieldNames(const QString &code) const;

    // Records of each type written so far.
#define FIS_EPC_BLOCO_0_DECLARE_COUNTER(code) int Registro##code##Count = 0;
    FIS_EPC_BLOCO_0_COUNTERS(FIS_EPC_BLOCO_0_DECLARE_COUNTER)
#undef FIS_EPC_BLOCO_0_DECLARE_COUNTER

private:
    TRegistro0140 &Ultimo0140() const;

    std::unique_ptr<TRegistro0000> fRegistro0000;
    std::unique_ptr<TRegistro0001> fRegistro0001;
    std::unique_ptr<TRegistro0990> fRegistro0990;
};

} // namespace FisEPCBloco_0_Class
