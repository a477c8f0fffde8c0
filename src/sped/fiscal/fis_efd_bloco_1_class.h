// The writer of block 1 of the EFD ICMS/IPI file (other information): holds
// the opener 1001 with its tree and the closer 1990 and writes them by the
// record tables of the block, with the gates of block 0's layout version
// and state (1010, 1310, 1391, 1600 up to 015 and 1601 from 016, the GIAF
// records of Pernambuco).
//
//   TBloco_1 b; b.SetBloco_0(&bloco0);          // plus the generator's settings and period
//   b.Registro1001New()->IND_MOV = imComDados;
//   auto *cartao = b.Registro1600New(); cartao->COD_PART = u"CARTAO"_s;
//   cartao->TOT_CREDITO = Currency::FromDouble(1500.25);
//   b.WriteRegistro1001(); b.WriteRegistro1990(); // "|1001|0|", "|1600|CARTAO|1500,25|0,00|", "|1990|3|"
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/fiscal/fis_efd_bloco_0_class.h"
#include "sped/fiscal/fis_efd_bloco_1.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace FisEFDBloco_1_Class {

using namespace FisEFDBloco_1;
using FisEFDBloco_0_Class::TBloco_0;

// The 36 record types below the opener, each with its counter, in the tally's order.
#define FIS_EFD_BLOCO_1_COUNTERS(X)                                                                      \
    X(1010) X(1100) X(1105) X(1110) X(1200) X(1210) X(1250) X(1255) X(1300) X(1310) X(1320) X(1350)    \
    X(1360) X(1370) X(1390) X(1391) X(1400) X(1500) X(1510) X(1600) X(1601) X(1700) X(1710) X(1800)    \
    X(1900) X(1910) X(1920) X(1921) X(1922) X(1923) X(1925) X(1926) X(1960) X(1970) X(1975) X(1980)

// The writers below the opener: record type, parent type.
#define FIS_EFD_BLOCO_1_WRITERS(X)                                                                       \
    X(1010, 1001) X(1100, 1001) X(1105, 1100) X(1110, 1105) X(1200, 1001) X(1210, 1200) X(1250, 1001)  \
    X(1255, 1250) X(1300, 1001) X(1310, 1300) X(1320, 1310) X(1350, 1001) X(1360, 1350) X(1370, 1350)  \
    X(1390, 1001) X(1391, 1390) X(1400, 1001) X(1500, 1001) X(1510, 1500) X(1600, 1001) X(1601, 1001)  \
    X(1700, 1001) X(1710, 1700) X(1800, 1001) X(1900, 1001) X(1910, 1900) X(1920, 1910) X(1921, 1920) X(1922, 1921)  \
    X(1923, 1921) X(1925, 1920) X(1926, 1920) X(1960, 1001) X(1970, 1001) X(1975, 1970) X(1980, 1001)

// The lists of the opener.
#define FIS_EFD_BLOCO_1_LISTS(X)                                                                         \
    X(1010) X(1100) X(1200) X(1250) X(1300) X(1350) X(1390) X(1400) X(1500) X(1600) X(1601) X(1700)    \
    X(1800) X(1900) X(1960) X(1970) X(1980)

// Creators that raise "O registro 1105 deve ser filho do registro 1100, e
// não existe nenhum 1100 pai!" (and so on) when the parent list is empty:
// record type, parent type, the parent list.
#define FIS_EFD_BLOCO_1_CHECKED_CHILDREN(X)                                                              \
    X(1105, 1100, fRegistro1001->Registro1100)                                                          \
    X(1110, 1105, UltimoDe(fRegistro1001->Registro1100, u"1110", u"1100")->Registro1105)                 \
    X(1210, 1200, fRegistro1001->Registro1200) X(1255, 1250, fRegistro1001->Registro1250)               \
    X(1310, 1300, fRegistro1001->Registro1300)                                                          \
    X(1320, 1310, UltimoDe(fRegistro1001->Registro1300, u"1320", u"1300")->Registro1310)                 \
    X(1360, 1350, fRegistro1001->Registro1350) X(1370, 1350, fRegistro1001->Registro1350)               \
    X(1391, 1390, fRegistro1001->Registro1390) X(1510, 1500, fRegistro1001->Registro1500)               \
    X(1710, 1700, fRegistro1001->Registro1700) X(1910, 1900, fRegistro1001->Registro1900)               \
    X(1975, 1970, fRegistro1001->Registro1970)
// Creators under the sub-apuração chain, which raise the same message for
// the first empty level on the way: record type, parent type, the parent
// record (`c` the record type's code).
#define FIS_EFD_BLOCO_1_CHAIN_CHILDREN(X)                                                                \
    X(1920, Ultimo1910(c)) X(1921, Ultimo1920(c)) X(1925, Ultimo1920(c)) X(1926, Ultimo1920(c))         \
    X(1922, UltimoDe(Ultimo1920(c)->Registro1921, c, u"1921"))                                           \
    X(1923, UltimoDe(Ultimo1920(c)->Registro1921, c, u"1921"))

class TBloco_1 : public FisSped::TFisSPED {
public:
    TBloco_1();
    ~TBloco_1() override;

    void CriaRegistros() override;
    void LiberaRegistros() override;

    // The block-0 writer: its 0000 gives COD_VER and UF.
    TBloco_0 *Bloco_0() const { return fBloco_0; }
    void SetBloco_0(TBloco_0 *value) { fBloco_0 = value; }

    TRegistro1001 *Registro1001() const { return fRegistro1001.get(); }
    TRegistro1990 *Registro1990() const { return fRegistro1990.get(); }

    TRegistro1001 *Registro1001New() { return Registro1001(); }
#define FIS_EFD_BLOCO_1_DECLARE_NEW(code, ...) TRegistro##code *Registro##code##New();
    FIS_EFD_BLOCO_1_LISTS(FIS_EFD_BLOCO_1_DECLARE_NEW)
    FIS_EFD_BLOCO_1_CHECKED_CHILDREN(FIS_EFD_BLOCO_1_DECLARE_NEW)
    FIS_EFD_BLOCO_1_CHAIN_CHILDREN(FIS_EFD_BLOCO_1_DECLARE_NEW)
#undef FIS_EFD_BLOCO_1_DECLARE_NEW

    void WriteRegistro1001();
    void WriteRegistro1990();
#define FIS_EFD_BLOCO_1_DECLARE_WRITER(code, parent) void WriteRegistro##code(TRegistro##parent &AParent);
    FIS_EFD_BLOCO_1_WRITERS(FIS_EFD_BLOCO_1_DECLARE_WRITER)
#undef FIS_EFD_BLOCO_1_DECLARE_WRITER

    int &QtdLin() { return fRegistro1990->QTD_LIN_1; }

    // REG and the fields of a record type's line for this writer's layout
    // version; empty for a code outside the block.
    QStringList FieldNames(const QString &code) const;

#define FIS_EFD_BLOCO_1_DECLARE_COUNTER(code) int Registro##code##Count = 0;
    FIS_EFD_BLOCO_1_COUNTERS(FIS_EFD_BLOCO_1_DECLARE_COUNTER)
#undef FIS_EFD_BLOCO_1_DECLARE_COUNTER

private:
    // The parents of the chain's creators; an empty level raises "deve ser filho" for `code`.
    TRegistro1910 *Ultimo1910(QStringView code) const;
    TRegistro1920 *Ultimo1920(QStringView code) const;

    TBloco_0 *fBloco_0 = nullptr;
    std::unique_ptr<TRegistro1001> fRegistro1001;
    std::unique_ptr<TRegistro1990> fRegistro1990;
};

} // namespace FisEFDBloco_1_Class
