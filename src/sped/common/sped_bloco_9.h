// Block 9 of a SPED file, the same in both writers: the opener 9001, the
// tally rows 9900, the closer 9990 and the file's last line 9999, and the
// block writer over them. The writer only holds and writes its records; the
// generator fills the tally rows and the file total. Each writer names its
// own opener type (its unit's TOpenBlocos) as the template argument.
//
//   class TBloco_9 : public SpedBloco9::TBloco_9Base<TRegistro9001> {};
//   TBloco_9 b;                                   // delimiter "|" set by the caller
//   auto *row = b.Registro9900()->New(); row->REG_BLC = u"9001"_s; row->QTD_REG_BLC = 1;
//   b.WriteRegistro9001();                        // "|9001|0|", QTD_LIN_9 1
//   b.WriteRegistro9900();                        // one line a row; QTD_LIN_9 += rows + 2
//   b.WriteRegistro9990(); b.WriteRegistro9999();
#pragma once

#include "fiscal/txtfile/fis_sped.h"
#include "sped/common/sped_record_table.h"

#include <QString>

#include <memory>

namespace SpedBloco9 {

#define SPED_9900_FIELDS(F)                       \
    F(QString, REG_BLC, "t", nullptr, nullptr)    \
    F(int, QTD_REG_BLC, "i", nullptr, nullptr)
#define SPED_9990_FIELDS(F) F(int, QTD_LIN_9, "i", nullptr, nullptr)
#define SPED_9999_FIELDS(F) F(int, QTD_LIN, "i", nullptr, nullptr)

struct TRegistro9900 {
    SPED_9900_FIELDS(SPED_MEMBER)
};

class TRegistro9900List : public SpedRecords::TSpedRecordList<TRegistro9900> {};

struct TRegistro9990 {
    SPED_9990_FIELDS(SPED_MEMBER)
};

struct TRegistro9999 {
    SPED_9999_FIELDS(SPED_MEMBER)
};

template <class TRegistro9001>
class TBloco_9Base : public FisSped::TFisSPED {
public:
    TBloco_9Base() { CriaRegistros(); }
    ~TBloco_9Base() override { LiberaRegistros(); }

    void CriaRegistros() override
    {
        fRegistro9001 = std::make_unique<TRegistro9001>();
        fRegistro9900 = std::make_unique<TRegistro9900List>();
        fRegistro9990 = std::make_unique<TRegistro9990>();
        fRegistro9999 = std::make_unique<TRegistro9999>();
    }
    void LiberaRegistros() override
    {
        fRegistro9001.reset();
        fRegistro9900.reset();
        fRegistro9990.reset();
        fRegistro9999.reset();
    }

    TRegistro9001 *Registro9001() const { return fRegistro9001.get(); }
    TRegistro9900List *Registro9900() const { return fRegistro9900.get(); }
    TRegistro9990 *Registro9990() const { return fRegistro9990.get(); }
    TRegistro9999 *Registro9999() const { return fRegistro9999.get(); }

    // 9001 with its IND_MOV (the ordinal), counted in QTD_LIN_9.
    void WriteRegistro9001()
    {
        using R = TRegistro9001;
#define SPED_9001_FIELDS(F) F(decltype(R::IND_MOV), IND_MOV, "i", nullptr, nullptr)
        static constexpr SpedRecords::TSpedField<W, R> Fields[] = {SPED_9001_FIELDS(SPED_FIELD_ROW)};
#undef SPED_9001_FIELDS
        static constexpr SpedRecords::TSpedRecordTable<W, R> Table{
            .Code = u"9001", .Parent = u"", .List = false, .Fields = Fields};
        SpedRecords::WriteRecords(*this, *fRegistro9001, Table);
    }
    // One 9900 line a row in list order; QTD_LIN_9 grows by the rows plus 2
    // (the lines 9990 and 9999 that follow).
    void WriteRegistro9900()
    {
        using R = TRegistro9900;
        static constexpr SpedRecords::TSpedField<W, R> Fields[] = {SPED_9900_FIELDS(SPED_FIELD_ROW)};
        static constexpr SpedRecords::TSpedRecordTable<W, R> Table{
            .Code = u"9900", .Parent = u"9001", .Fields = Fields};
        SpedRecords::WriteRecords(*this, *fRegistro9900, Table);
        QtdLin() += 2;
    }
    // The closer and the file total with their counts as they stand.
    void WriteRegistro9990()
    {
        using R = TRegistro9990;
        static constexpr SpedRecords::TSpedField<W, R> Fields[] = {SPED_9990_FIELDS(SPED_FIELD_ROW)};
        static constexpr SpedRecords::TSpedRecordTable<W, R> Table{
            .Code = u"9990", .Parent = u"", .List = false, .Fields = Fields, .CountsLine = false};
        SpedRecords::WriteRecords(*this, *fRegistro9990, Table);
    }
    void WriteRegistro9999()
    {
        using R = TRegistro9999;
        static constexpr SpedRecords::TSpedField<W, R> Fields[] = {SPED_9999_FIELDS(SPED_FIELD_ROW)};
        static constexpr SpedRecords::TSpedRecordTable<W, R> Table{
            .Code = u"9999", .Parent = u"", .List = false, .Fields = Fields, .CountsLine = false};
        SpedRecords::WriteRecords(*this, *fRegistro9999, Table);
    }

    int &QtdLin() { return fRegistro9990->QTD_LIN_9; }

private:
    using W = TBloco_9Base;

    std::unique_ptr<TRegistro9001> fRegistro9001;
    std::unique_ptr<TRegistro9900List> fRegistro9900;
    std::unique_ptr<TRegistro9990> fRegistro9990;
    std::unique_ptr<TRegistro9999> fRegistro9999;
};

} // namespace SpedBloco9
