// The writer of block C of the EFD ICMS/IPI file: holds the opener C001
// (its C100 list and the lists of the other groups, with their trees) and the closer
// C990, creates the records the caller fills, and writes them by the record
// tables of the block, at once or in steps (written lists are emptied, the
// counters go on). It reads the write hooks and the C100 check through its
// owner, and the layout version, UF and profile of the block-0 writer.
//
//   TBloco_C c(&owner);                     // owner: EventsBloco_C, ChecksBloco_C
//   c.SetBloco_0(&bloco0);                  // plus the generator's settings and period
//   c.RegistroC001New()->IND_MOV = imComDados;
//   TRegistroC100 *nota = c.RegistroC100New();
//   c.RegistroC190New()->CFOP = u"5102"_s;  // belongs to the last C100
//   c.WriteRegistroC001();                  // "|C001|0|", the C100 tree; the list emptied
//   c.WriteRegistroC990();                  // "|C990|n|"
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/fiscal/fis_efd_bloco_0_class.h"
#include "sped/fiscal/fis_efd_bloco_c.h"
#include "sped/fiscal/fis_efd_bloco_c_events.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace FisEFDBloco_C_Class {

using namespace FisEFDBloco_C;
using FisEFDBloco_0_Class::TBloco_0;
using FisEFDBloco_C_Events::TChecksBloco_C;
using FisEFDBloco_C_Events::TEventsBloco_C;

// What the writer reads of the component that owns it.
class TBloco_COwner {
public:
    virtual ~TBloco_COwner() = default;
    virtual TEventsBloco_C *EventsBloco_C() const = 0;
    virtual TChecksBloco_C *ChecksBloco_C() const = 0;
};

// The record types of block C with a counter, in file order: the counters
// declared, reset and tallied (block 9's rows) in this order.
#define FIS_EFD_BLOCO_C_COUNTERS(X)                                                                      \
    X(C100) X(C101) X(C105) X(C110) X(C111) X(C112) X(C113) X(C114) X(C115) X(C116) X(C120) X(C130)    \
    X(C140) X(C141) X(C160) X(C165) X(C170) X(C171) X(C172) X(C173) X(C174) X(C175) X(C176) X(C177)    \
    X(C178) X(C179) X(C180) X(C181) X(C185) X(C186) X(C190) X(C191) X(C195) X(C197) X(C300) X(C310)    \
    X(C320) X(C321) X(C330) X(C350) X(C370) X(C380) X(C390) X(C400) X(C405) X(C410) X(C420) X(C425)    \
    X(C430) X(C460) X(C465) X(C470) X(C480) X(C490) X(C495) X(C500) X(C510) X(C590) X(C591) X(C595)    \
    X(C597) X(C600) X(C601) X(C610) X(C690) X(C700) X(C790) X(C791) X(C800) X(C810) X(C815) X(C850)    \
    X(C860) X(C870) X(C880) X(C890)

// Creators of children of the last record of their parent list, which
// fail with the list's index error without one: record type, parent type.
#define FIS_EFD_BLOCO_C_CHILDREN(X)                                                                      \
    X(C101, C100) X(C120, C100) X(C130, C100) X(C140, C100) X(C160, C100) X(C165, C100) X(C170, C100)  \
    X(C185, C100) X(C186, C100) X(C190, C100) X(C195, C100) X(C111, C110) X(C112, C110) X(C113, C110)  \
    X(C114, C110) X(C115, C110) X(C116, C110) X(C141, C140) X(C171, C170) X(C172, C170) X(C173, C170)  \
    X(C174, C170) X(C175, C170) X(C176, C170) X(C177, C170) X(C178, C170) X(C179, C170) X(C180, C170)  \
    X(C181, C170) X(C191, C190) X(C197, C195)
// Creators that check for their C100 and raise EFisSPEDFiscalException.
#define FIS_EFD_BLOCO_C_CHECKED_CHILDREN(X) X(C105) X(C110)

// The writers below C100, by the file that holds their tables: record type,
// parent type, the check that runs once before the list.
#define FIS_EFD_BLOCO_C_WRITERS_DOCUMENTO(X) \
    X(C190, C100, SemChecagem) X(C191, C190, SemChecagem) X(C195, C100, SemChecagem) X(C197, C195, SemChecagem)
#define FIS_EFD_BLOCO_C_WRITERS_COMPLEMENTOS(X)                                                          \
    X(C101, C100, SemChecagem) X(C105, C100, SemChecagem) X(C110, C100, SemChecagem)                    \
    X(C111, C110, SemChecagem) X(C112, C110, SemChecagem) X(C113, C110, SemChecagem)                    \
    X(C114, C110, SemChecagem) X(C115, C110, SemChecagem) X(C116, C110, SemChecagem)                    \
    X(C120, C100, SomenteEntrada) X(C130, C100, SomenteSaida) X(C140, C100, SemChecagem)                \
    X(C141, C140, SemChecagem) X(C160, C100, SomenteSaida) X(C165, C100, SomenteSaida)
#define FIS_EFD_BLOCO_C_WRITERS_ITENS(X)                                                                 \
    X(C171, C170, SemChecagem) X(C172, C170, SemChecagem) X(C173, C170, SemChecagem)                    \
    X(C174, C170, SemChecagem) X(C175, C170, SemChecagem) X(C176, C170, SemChecagem)                    \
    X(C177, C170, SemChecagem) X(C178, C170, SemChecagem) X(C179, C170, SemChecagem)                    \
    X(C185, C100, SemChecagem) X(C186, C100, SemChecagem)
// The groups under C001 beside C100, in the files fis_efd_bloco_c_consumer,
// _printer, _utilities and _sat.
#define FIS_EFD_BLOCO_C_GROUPS_NEW(X)                                                                    \
    FIS_EFD_BLOCO_C_CONSUMER_NEW(X) FIS_EFD_BLOCO_C_PRINTER_NEW(X) FIS_EFD_BLOCO_C_UTILITIES_NEW(X)     \
    FIS_EFD_BLOCO_C_SAT_NEW(X)
#define FIS_EFD_BLOCO_C_GROUPS_WRITERS(X)                                                                \
    FIS_EFD_BLOCO_C_CONSUMER_WRITERS(X) FIS_EFD_BLOCO_C_PRINTER_WRITERS(X)                              \
    FIS_EFD_BLOCO_C_UTILITIES_WRITERS(X) FIS_EFD_BLOCO_C_SAT_WRITERS(X)

class TBloco_C : public FisSped::TFisSPED {
public:
    explicit TBloco_C(TBloco_COwner *AOwner = nullptr);
    ~TBloco_C() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    // The block-0 writer: layout version, UF and profile of its 0000.
    TBloco_0 *Bloco_0() const { return fBloco_0; }
    void SetBloco_0(TBloco_0 *value) { fBloco_0 = value; }

    TRegistroC001 *RegistroC001() const { return fRegistroC001.get(); }
    TRegistroC990 *RegistroC990() const { return fRegistroC990.get(); }

    TRegistroC001 *RegistroC001New() { return RegistroC001(); }
    TRegistroC100 *RegistroC100New();
#define FIS_EFD_BLOCO_C_DECLARE_NEW(code, ...) TRegistro##code *Registro##code##New();
    FIS_EFD_BLOCO_C_CHILDREN(FIS_EFD_BLOCO_C_DECLARE_NEW)
    // "O registro C105 deve ser filho do registro C100, e não existe nenhum C100 pai!" without a C100.
    FIS_EFD_BLOCO_C_CHECKED_CHILDREN(FIS_EFD_BLOCO_C_DECLARE_NEW)
#undef FIS_EFD_BLOCO_C_DECLARE_NEW
    // A C321 without C320: "O registro C321 deve ser filho do registro C320, e não
    // existe nenhum C320 pai!" (C310 to C330 raise so); the others the list's index error.
#define FIS_EFD_BLOCO_C_DECLARE_GROUP_NEW(prefix, code, parent) TRegistro##code *prefix##code##New();
    FIS_EFD_BLOCO_C_GROUPS_NEW(FIS_EFD_BLOCO_C_DECLARE_GROUP_NEW)
#undef FIS_EFD_BLOCO_C_DECLARE_GROUP_NEW

    // The C001 line while QTD_LIN_C is 0, then, with data, the lists added
    // since the last call, each emptied once written.
    void WriteRegistroC001();
    void WriteRegistroC990();
    void WriteRegistroC100(TRegistroC001 &AParent);
    void WriteRegistroC170(TRegistroC100 &AParent);
    void WriteRegistroC180(TRegistroC100 &ADocumento, TRegistroC170 &AParent);
    void WriteRegistroC181(TRegistroC100 &ADocumento, TRegistroC170 &AParent);
#define FIS_EFD_BLOCO_C_DECLARE_WRITER(code, parent, check) void WriteRegistro##code(TRegistro##parent &AParent);
    FIS_EFD_BLOCO_C_WRITERS_DOCUMENTO(FIS_EFD_BLOCO_C_DECLARE_WRITER)
    FIS_EFD_BLOCO_C_WRITERS_COMPLEMENTOS(FIS_EFD_BLOCO_C_DECLARE_WRITER)
    FIS_EFD_BLOCO_C_WRITERS_ITENS(FIS_EFD_BLOCO_C_DECLARE_WRITER)
    FIS_EFD_BLOCO_C_GROUPS_WRITERS(FIS_EFD_BLOCO_C_DECLARE_WRITER)
#undef FIS_EFD_BLOCO_C_DECLARE_WRITER

    int &QtdLin() { return fRegistroC990->QTD_LIN_C; }

    // The items' C180 and C181 writers, given the document being written
    // (children of the C170 table).
    void WriteRegistroC180DoItem(TRegistroC170 &AParent) { WriteRegistroC180(*fDocumento, AParent); }
    void WriteRegistroC181DoItem(TRegistroC170 &AParent) { WriteRegistroC181(*fDocumento, AParent); }

    // REG and the fields of a record type's line for this writer's period
    // and its block 0's layout version; empty for a code it does not write.
    QStringList FieldNames(const QString &code) const;

#define FIS_EFD_BLOCO_C_DECLARE_COUNTER(code) int Registro##code##Count = 0;
    FIS_EFD_BLOCO_C_COUNTERS(FIS_EFD_BLOCO_C_DECLARE_COUNTER)
#undef FIS_EFD_BLOCO_C_DECLARE_COUNTER

private:
    friend struct TBlocoCAccess;

    TRegistroC100 *UltimoC100() const { return fRegistroC001->RegistroC100.Last(); }
    TRegistroC110 *UltimoC110() const { return UltimoC100()->RegistroC110.Last(); }
    TRegistroC140 *UltimoC140() const { return UltimoC100()->RegistroC140.Last(); }
    TRegistroC170 *UltimoC170() const { return UltimoC100()->RegistroC170.Last(); }
    TRegistroC190 *UltimoC190() const { return UltimoC100()->RegistroC190.Last(); }
    TRegistroC195 *UltimoC195() const { return UltimoC100()->RegistroC195.Last(); }
    TBloco_COwner *FOwner;
    TBloco_0 *fBloco_0 = nullptr;
    std::unique_ptr<TRegistroC001> fRegistroC001;
    std::unique_ptr<TRegistroC990> fRegistroC990;
    TRegistroC100 *fDocumento = nullptr; // the C100 whose items are being written
    bool fAbortarC100 = false;           // the C100 check's abort flag of the list being written
};

} // namespace FisEFDBloco_C_Class
