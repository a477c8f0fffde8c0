// The record tables of block 1 and the writer that runs them.
#include "sped/contrib/fis_epc_bloco_1_class.h"

#include "sped/common/sped_short_tables.h"

namespace FisEPCBloco_1_Class {

using namespace SpedRecords;

namespace {

using W = TBloco_1;

// --- Values the field tables refer to ---

QString IndAjBc1050(const W &, const TRegistro1050 &r) { return TabCodAjBaseCalcToStr(r.IND_AJ_BC); }
// The signature is the one the tables' value column takes, writer then record; the writer is
// unnamed because the text depends on the enum alone.
QString IndAprop1050(const W &, const TRegistro1050 &r) { return IndicadorApropAjusteToStr(r.IND_APROP); }
QString CstPis1210(const W &, const TRegistro1210 &r) { return CstPisToStr(r.CST_PIS); }
QString CstCofins1610(const W &, const TRegistro1610 &r) { return CstCofinsToStr(r.CST_COFINS); }
QString IndProc1809(const W &, const TRegistro1809 &r) { return OrigemProcessoToStr(r.IND_PROC); }
QString CodSit1900(const W &, const TRegistro1900 &r) { return CodSitFToStr(r.COD_SIT); }
QString CstPis1900(const W &, const TRegistro1900 &r) { return CstPisToStr(r.CST_PIS); }
QString CstCofins1900(const W &, const TRegistro1900 &r) { return CstCofinsToStr(r.CST_COFINS); }

// The situations whose credit is split by kind of revenue (1102, 1502).
bool DivideCredito(int cst) { return (cst >= 53 && cst <= 56) || (cst >= 63 && cst <= 66); }

// --- The tables, in the order of the block ---

SPED_PARENT_TABLE(FIS_EPC, 1010, 1001, 1011)
SPED_LIST_TABLE(FIS_EPC, 1011, 1010)
SPED_LIST_TABLE(FIS_EPC, 1020, 1001)
SPED_LIST_TABLE(FIS_EPC, 1050, 1001)
SPED_PARENT_TABLE(FIS_EPC, 1100, 1001, 1101)
SPED_PARENT_TABLE(FIS_EPC, 1101, 1100, 1102)
SPED_SINGLE_TABLE(FIS_EPC, 1102, 1101)
SPED_PARENT2_TABLE(FIS_EPC, 1200, 1001, 1210, 1220)
SPED_LIST_TABLE(FIS_EPC, 1210, 1200)
SPED_LIST_TABLE(FIS_EPC, 1220, 1200)
SPED_LIST_TABLE(FIS_EPC, 1300, 1001)
SPED_PARENT_TABLE(FIS_EPC, 1500, 1001, 1501)
SPED_PARENT_TABLE(FIS_EPC, 1501, 1500, 1502)
SPED_SINGLE_TABLE(FIS_EPC, 1502, 1501)
SPED_PARENT2_TABLE(FIS_EPC, 1600, 1001, 1610, 1620)
SPED_LIST_TABLE(FIS_EPC, 1610, 1600)
SPED_LIST_TABLE(FIS_EPC, 1620, 1600)
SPED_LIST_TABLE(FIS_EPC, 1700, 1001)
SPED_PARENT_TABLE(FIS_EPC, 1800, 1001, 1809)
SPED_LIST_TABLE(FIS_EPC, 1809, 1800)
SPED_LIST_TABLE(FIS_EPC, 1900, 1001)

namespace r1001 {
using R = TRegistro1001;
// IND_MOV is inherited from TOpenBlocos, so the block's header has no field list for 1001 and this
// one lives just long enough to fill the table. The enum goes out as a number: imComDados as 0,
// imSemDados as 1.
#define FIS_EPC_1001_FIELDS(F) F(TFisIndMov, IND_MOV, "i", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_1001_FIELDS(SPED_FIELD_ROW)};
#undef FIS_EPC_1001_FIELDS
#define CHILD_OF_1001(code) SPED_CHILD_ROW(code),
// The rows come in the order of FIS_EPC_BLOCO_1_LISTS, which is what puts 1010 first and 1900 last
// among the lists in the file.
constexpr TSpedChild<W, R> Children[] = {FIS_EPC_BLOCO_1_LISTS(CHILD_OF_1001)};
#undef CHILD_OF_1001
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"1001", .Parent = u"", .List = false, .Fields = Fields, .Children = Children};
} // namespace r1001

namespace r1990 {
using R = TRegistro1990;
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_1990_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"1990", .Parent = u"", .List = false, .Fields = Fields, .CountsLine = false};
} // namespace r1990

} // namespace

// CriaRegistros is virtual, but during construction the call runs this class's version, so an
// override in a subclass would not take part; the call in the destructor behaves the same way.
TBloco_1::TBloco_1() { CriaRegistros(); }

TBloco_1::~TBloco_1() { LiberaRegistros(); }

void TBloco_1::CriaRegistros()
{
    // Assigning a new opener destroys the old tree, so pointers handed out earlier by the creators
    // dangle after this. The closer is replaced and the counters zeroed along with it, because
    // they describe the lines of one tree.
    fRegistro1001 = std::make_unique<TRegistro1001>();
    fRegistro1990 = std::make_unique<TRegistro1990>();
#define RESET_COUNTER(code) Registro##code##Count = 0;
    FIS_EPC_BLOCO_1_COUNTERS(RESET_COUNTER)
#undef RESET_COUNTER
}

void TBloco_1::LiberaRegistros()
{
    fRegistro1001.reset();
    fRegistro1990.reset();
}

#define DEFINE_LIST_NEW(code) \
    TRegistro##code *TBloco_1::Registro##code##New() { return fRegistro1001->Registro##code.New(); }
FIS_EPC_BLOCO_1_LISTS(DEFINE_LIST_NEW)
#undef DEFINE_LIST_NEW

#define DEFINE_CHILD_NEW(code, parent)                                                      \
    TRegistro##code *TBloco_1::Registro##code##New()                                        \
    {                                                                                       \
        return fRegistro1001->Registro##parent.Last()->Registro##code.New();                \
    }
FIS_EPC_BLOCO_1_CHILDREN(DEFINE_CHILD_NEW)
#undef DEFINE_CHILD_NEW

TRegistro1102 *TBloco_1::Registro1102New()
{
    // Either Last call raises the index error on an empty list, so a 1100 without a 1101 fails as
    // well. What is returned is the address of an existing member: a second call gives the same
    // record.
    return &fRegistro1001->Registro1100.Last()->Registro1101.Last()->Registro1102;
}

TRegistro1502 *TBloco_1::Registro1502New()
{
    return &fRegistro1001->Registro1500.Last()->Registro1501.Last()->Registro1502;
}

void TBloco_1::WriteRegistro1001()
{
    // The last argument decides about the children. With imSemDados the opener is written alone,
    // and records already created stay in memory, unwritten and uncounted.
    WriteOpener(*this, *fRegistro1001, r1001::Table, fRegistro1001->IND_MOV == imComDados);
}

void TBloco_1::WriteRegistro1990() { WriteCloser(*this, *fRegistro1990, r1990::Table); }

#define DEFINE_WRITER(code, parent) SPED_CHILD_WRITER(TBloco_1, code, parent)
#define DEFINE_LIST_WRITER(code) DEFINE_WRITER(code, 1001)
FIS_EPC_BLOCO_1_LISTS(DEFINE_LIST_WRITER)
FIS_EPC_BLOCO_1_CHILDREN(DEFINE_WRITER)
#undef DEFINE_LIST_WRITER
#undef DEFINE_WRITER

void TBloco_1::WriteRegistro1102(TRegistro1101 &AParent)
{
    // The CST is read at writing time, so it may be set before or after the 1102 is filled. With
    // 56 the record is written; with 57 its amounts are passed over silently and its counter does
    // not move.
    if (DivideCredito(AParent.CST_PIS))
        WriteRecords(*this, AParent.Registro1102, r1102::Table);
}

void TBloco_1::WriteRegistro1502(TRegistro1501 &AParent)
{
    if (DivideCredito(AParent.CST_COFINS))
        WriteRecords(*this, AParent.Registro1502, r1502::Table);
}

} // namespace FisEPCBloco_1_Class
