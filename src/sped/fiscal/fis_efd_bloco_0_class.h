// The writer of block 0 of the EFD ICMS/IPI file: holds 0000, the opener
// 0001 with its tree, 0002 and the closer 0990, creates the records the
// caller fills, and writes them by the record tables of the block
// (fis_efd_bloco_0_class.cpp), counting the block's lines and each type.
//
//   FisEFDBloco_0_Class::TBloco_0 b;
//   b.SetDelimitador(u"|"_s); b.SetCurMascara(u"#0.00"_s); b.SetTrimString(true);
//   b.SetDT_INI(EncodeDate(2021, 1, 1)); b.SetDT_FIN(EncodeDate(2021, 1, 31));
//   b.Registro0001New()->IND_MOV = imComDados;
//   auto *u = b.Registro0190New(); u->UNID = u"UN"_s; u->DESCR = u"UNIDADE"_s;
//   b.WriteRegistro0000(); b.WriteRegistro0001(); b.WriteRegistro0990();
//   b.Conteudo()          // ..., "|0190|UN|UNIDADE|", "|0990|4|"
//   b.Registro0190Count   // 1
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/fiscal/fis_efd_bloco_0.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace FisEFDBloco_0_Class {

using namespace FisEFDBloco_0;
using FisSped::TWriteRegistroEvent;

// The record types with a counter, in file order: the counters declared,
// reset and tallied (block 9's rows) in this order.
#define FIS_EFD_BLOCO_0_COUNTERS(X)                                                                      \
    X(0002) X(0005) X(0015) X(0100) X(0150) X(0175) X(0190) X(0200) X(0205) X(0206) X(0210) X(0220)    \
    X(0300) X(0305) X(0400) X(0450) X(0460) X(0500) X(0600)
// The writers below the opener: record type, parent type.
#define FIS_EFD_BLOCO_0_WRITERS(X)                                                                      \
    X(0005, 0001) X(0015, 0001) X(0100, 0001) X(0150, 0001) X(0175, 0150) X(0190, 0001) X(0200, 0001) \
    X(0205, 0200) X(0206, 0200) X(0210, 0200) X(0220, 0200) X(0300, 0001) X(0305, 0300) X(0400, 0001) \
    X(0450, 0001) X(0460, 0001) X(0500, 0001) X(0600, 0001)
// The lists of 0001.
#define FIS_EFD_BLOCO_0_LISTS(X) \
    X(0015) X(0150) X(0190) X(0200) X(0300) X(0400) X(0450) X(0460) X(0500) X(0600)
// The children that belong to the last record of a list of 0001, with the
// parent-missing check: record type, parent type.
#define FIS_EFD_BLOCO_0_CHILDREN(X) X(0175, 0150) X(0205, 0200) X(0206, 0200) X(0210, 0200) X(0220, 0200)
// The record types with write events.
#define FIS_EFD_BLOCO_0_EVENTS(X) X(0000) X(0200) X(0206) X(0500) X(0600) X(0990)
// Every record type of the block.
#define FIS_EFD_BLOCO_0_RECORDS(X) \
    X(0000) X(0001) X(0002) X(0005) X(0015) X(0100) X(0150) X(0175) X(0190) X(0200) X(0205) X(0206) \
    X(0210) X(0220) X(0300) X(0305) X(0400) X(0450) X(0460) X(0500) X(0600) X(0990)

class TBloco_0 : public FisSped::TFisSPED {
public:
    TBloco_0();
    ~TBloco_0() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    TRegistro0000 *Registro0000() const { return fRegistro0000.get(); }
    TRegistro0001 *Registro0001() const { return fRegistro0001.get(); }
    TRegistro0002 *Registro0002() const { return fRegistro0002.get(); }
    TRegistro0990 *Registro0990() const { return fRegistro0990.get(); }

    // Single records: the same object every call.
    TRegistro0000 *Registro0000New() { return Registro0000(); }
    TRegistro0001 *Registro0001New() { return Registro0001(); }
    TRegistro0002 *Registro0002New() { return Registro0002(); }
    TRegistro0005 *Registro0005New() { return &fRegistro0001->Registro0005; }
    TRegistro0100 *Registro0100New() { return &fRegistro0001->Registro0100; }
    // A new record appended to 0001's list.
#define FIS_EFD_BLOCO_0_DECLARE_LIST_NEW(code) TRegistro##code *Registro##code##New();
    FIS_EFD_BLOCO_0_LISTS(FIS_EFD_BLOCO_0_DECLARE_LIST_NEW)
#undef FIS_EFD_BLOCO_0_DECLARE_LIST_NEW
    // A new record of the last parent; raises EFisSPEDFiscalException
    // "O registro 0175 deve ser filho do registro 0150, e não existe nenhum 0150 pai!"
    // (and so on) when there is no parent.
#define FIS_EFD_BLOCO_0_DECLARE_CHILD_NEW(code, parent) TRegistro##code *Registro##code##New();
    FIS_EFD_BLOCO_0_CHILDREN(FIS_EFD_BLOCO_0_DECLARE_CHILD_NEW)
#undef FIS_EFD_BLOCO_0_DECLARE_CHILD_NEW
    // The 0305 of the last 0300; the list's index error without one.
    TRegistro0305 *Registro0305New();

    void WriteRegistro0000();
    // 0001, 0002 under its gate, then, with data, every type below 0001.
    void WriteRegistro0001();
    void WriteRegistro0990();
#define FIS_EFD_BLOCO_0_DECLARE_WRITER(code, parent) void WriteRegistro##code(TRegistro##parent &AParent);
    FIS_EFD_BLOCO_0_WRITERS(FIS_EFD_BLOCO_0_DECLARE_WRITER)
#undef FIS_EFD_BLOCO_0_DECLARE_WRITER

    // The block's line count (0990's QTD_LIN_0).
    int &QtdLin() { return fRegistro0990->QTD_LIN_0; }

    // REG and the fields of a record type's line for this writer's period;
    // empty for a code outside the block.
    QStringList FieldNames(const QString &code) const;

    // Records of each type written so far.
#define FIS_EFD_BLOCO_0_DECLARE_COUNTER(code) int Registro##code##Count = 0;
    FIS_EFD_BLOCO_0_COUNTERS(FIS_EFD_BLOCO_0_DECLARE_COUNTER)
#undef FIS_EFD_BLOCO_0_DECLARE_COUNTER

#define FIS_EFD_BLOCO_0_DECLARE_EVENTS(code)      \
    TWriteRegistroEvent OnBeforeWriteRegistro##code; \
    TWriteRegistroEvent OnWriteRegistro##code;       \
    TWriteRegistroEvent OnAfterWriteRegistro##code;
    FIS_EFD_BLOCO_0_EVENTS(FIS_EFD_BLOCO_0_DECLARE_EVENTS)
#undef FIS_EFD_BLOCO_0_DECLARE_EVENTS

private:
    std::unique_ptr<TRegistro0000> fRegistro0000;
    std::unique_ptr<TRegistro0001> fRegistro0001;
    std::unique_ptr<TRegistro0002> fRegistro0002;
    std::unique_ptr<TRegistro0990> fRegistro0990;
};

} // namespace FisEFDBloco_0_Class
