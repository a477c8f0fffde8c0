// The record tables of block 9 and the writer that runs them.
#include "sped/fiscal/fis_efd_bloco_9_class.h"

namespace FisEFDBloco_9_Class {

using namespace SpedRecords;

namespace {

using W = TBloco_9;

namespace r9001 {
using R = TRegistro9001;
#define FIS_EFD_9001_FIELDS(F) F(TFisIndMov, IND_MOV, "i", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_9001_FIELDS(SPED_FIELD_ROW)};
#undef FIS_EFD_9001_FIELDS
// This table describes one record held directly, not a list, so List is false. CountsLine is not
// set here or for 9900, and writing those two does raise QTD_LIN_9.
constexpr TSpedRecordTable<W, R> Table{.Code = u"9001", .Parent = u"", .List = false, .Fields = Fields};
} // namespace r9001

namespace r9900 {
using R = TRegistro9900;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_9900_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{.Code = u"9900", .Parent = u"9001", .Fields = Fields};
} // namespace r9900

namespace r9990 {
using R = TRegistro9990;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_9990_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"9990", .Parent = u"", .List = false, .Fields = Fields, .CountsLine = false};
} // namespace r9990

namespace r9999 {
using R = TRegistro9999;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_9999_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"9999", .Parent = u"", .List = false, .Fields = Fields, .CountsLine = false};
} // namespace r9999

} // namespace

// A virtual call from a constructor runs this class's own CriaRegistros, so a further override in
// a derived class would not be reached from here.
TBloco_9::TBloco_9() { CriaRegistros(); }

TBloco_9::~TBloco_9() { LiberaRegistros(); }

void TBloco_9::CriaRegistros()
{
    fRegistro9001 = std::make_unique<TRegistro9001>();
    fRegistro9900 = std::make_unique<TRegistro9900List>();
    fRegistro9990 = std::make_unique<TRegistro9990>();
    fRegistro9999 = std::make_unique<TRegistro9999>();
}

void TBloco_9::LiberaRegistros()
{
    fRegistro9001.reset();
    fRegistro9900.reset();
    fRegistro9990.reset();
    fRegistro9999.reset();
}

// New record objects replace the old ones, so pointers taken earlier from Registro9001() and its
// siblings are invalid afterwards. QtdLin() reads through fRegistro9990 and must not be called
// between the release and the creation.
void TBloco_9::LimpaRegistros()
{
    LiberaRegistros();
    Conteudo().clear();
    CriaRegistros();
}

void TBloco_9::WriteRegistro9001() { WriteRecords(*this, *fRegistro9001, r9001::Table); }

void TBloco_9::WriteRegistro9900()
{
    WriteRecords(*this, *fRegistro9900, r9900::Table);
    // The 2 is added on every call, even for an empty list, so this belongs once in a file. With
    // 9001 written and four rows, the count goes 1, 5, 7.
    QtdLin() += 2;
}

void TBloco_9::WriteRegistro9990() { WriteRecords(*this, *fRegistro9990, r9990::Table); }

void TBloco_9::WriteRegistro9999() { WriteRecords(*this, *fRegistro9999, r9999::Table); }

} // namespace FisEFDBloco_9_Class
