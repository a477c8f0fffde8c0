// The record tables of block H and the writer that runs them.
#include "sped/fiscal/fis_efd_bloco_h_class.h"

#include "sped/fiscal/fis_efd_tables.h"

namespace FisEFDBloco_H {

bool TRegistroH010List::LocalizaRegistro(const QString &ACOD_ITEM) const
{
    return SpedRecords::Localiza(*this, &TRegistroH010::COD_ITEM, ACOD_ITEM);
}

} // namespace FisEFDBloco_H

namespace FisEFDBloco_H_Class {

using namespace SpedRecords;
using FisEFDTables::UltimoDe;

namespace {

using W = TBloco_H;

// Gates that depend on the layout version read it here, so evaluating one without a block 0 raises
// instead of assuming a version.
TFisCodVer CodVer(const W &w)
{
    if (!w.Bloco_0())
        throw EFisSPEDFiscalException(QStringLiteral("O bloco H precisa do bloco 0 (Bloco_0) para ser gerado!"));
    return w.Bloco_0()->Registro0000()->COD_VER;
}

// "01" to "06" in order.
QString MotInvH005(const W &, const TRegistroH005 &r)
{
    // Relies on the enumerators of MOT_INV running from 0 in the order of the codes: ordinal 0
    // gives 0 + 1, padded to "01". Reordering them would change the codes written.
    return QStringLiteral("%1").arg(int(r.MOT_INV) + 1, 2, 10, QChar(u'0'));
}

// MOT_INV from layout "005" for a period ending on 2012-07-01 or later.
bool ComMotivo(const W &w) { return CodVer(w) >= vlVersao104 && w.DT_FIN() >= EncodeDate(2012, 7, 1); }
// Tests the start of the period, while ComMotivo tests its end: a period from 2014-12-15 to
// 2015-01-15 leaves VL_ITEM_IR out.
bool Desde2015(const W &w) { return w.DT_INI() >= EncodeDate(2015, 1, 1); }
// H020 and H030 from layout "005" for a period starting on 2012-07-01 or later.
bool ComICMS(const W &w) { return CodVer(w) >= vlVersao104 && w.DT_INI() >= EncodeDate(2012, 7, 1); }

namespace rH001 {
using R = TRegistroH001;
#define FIS_EFD_H001_FIELDS(F) F(TFisIndMov, IND_MOV, "i", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_H001_FIELDS(SPED_FIELD_ROW)};
#undef FIS_EFD_H001_FIELDS
constexpr TSpedChild<W, R> Children[] = {{u"H005", &W::WriteRegistroH005}};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"H001", .Parent = u"", .List = false, .Fields = Fields, .Children = Children};
} // namespace rH001

// The field lists name MotInvH005, ComMotivo and Desde2015 as bare identifiers, so those functions
// must be declared above these tables.
FIS_EFD_PARENT_TABLE(H005, H001, H010)

FIS_EFD_PARENT2_TABLE(H010, H005, H020, H030)

FIS_EFD_LIST_TABLE(H020, H010, .Gate = ComICMS)

FIS_EFD_LIST_TABLE(H030, H010, .Gate = ComICMS)

namespace rH990 {
using R = TRegistroH990;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_H990_FIELDS(SPED_FIELD_ROW)};
// The total in H990 includes its own line: a block of H001 and H990 alone ends in |H990|2|.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"H990", .Parent = u"", .List = false, .Fields = Fields, .CountsLine = false};
} // namespace rH990

} // namespace

TBloco_H::TBloco_H() { CriaRegistros(); }

TBloco_H::~TBloco_H() { LiberaRegistros(); }

// Replaces the opener and with it the whole tree, so pointers obtained earlier from the New
// methods become invalid. IND_MOV is back to imSemDados and the counters to 0.
void TBloco_H::CriaRegistros()
{
    fRegistroH001 = std::make_unique<TRegistroH001>();
    fRegistroH990 = std::make_unique<TRegistroH990>();
#define RESET_COUNTER(code) Registro##code##Count = 0;
    FIS_EFD_BLOCO_H_COUNTERS(RESET_COUNTER)
#undef RESET_COUNTER
}

// Both records are null afterwards; the New methods, the writers and QtdLin dereference them, so
// CriaRegistros must run before any of these is used again.
void TBloco_H::LiberaRegistros()
{
    fRegistroH001.reset();
    fRegistroH990.reset();
}

TRegistroH005 *TBloco_H::RegistroH005New() { return fRegistroH001->RegistroH005.New(); }

TRegistroH010 *TBloco_H::RegistroH010New()
{
    return UltimoDe(fRegistroH001->RegistroH005, u"H010", u"H005")->RegistroH010.New();
}

TRegistroH020 *TBloco_H::RegistroH020New()
{
    // Two different failures: with no H005, Last() raises std::out_of_range before UltimoDe is
    // reached; with an H005 that has no item, UltimoDe raises its message about the missing H010.
    return UltimoDe(fRegistroH001->RegistroH005.Last()->RegistroH010, u"H020", u"H010")->RegistroH020.New();
}

TRegistroH030 *TBloco_H::RegistroH030New()
{
    return UltimoDe(fRegistroH001->RegistroH005.Last()->RegistroH010, u"H030", u"H010")->RegistroH030.New();
}

void TBloco_H::WriteRegistroH001()
{
    // With IND_MOV other than imComDados the tree is kept in memory but not written, whatever it
    // holds.
    WriteOpener(*this, *fRegistroH001, rH001::Table, fRegistroH001->IND_MOV == imComDados);
}

// Goes after WriteRegistroH001, because the total it prints covers the lines written before it.
void TBloco_H::WriteRegistroH990() { WriteCloser(*this, *fRegistroH990, rH990::Table); }

void TBloco_H::WriteRegistroH005(TRegistroH001 &AParent) { WriteRecords(*this, AParent.RegistroH005, rH005::Table); }

void TBloco_H::WriteRegistroH010(TRegistroH005 &AParent) { WriteRecords(*this, AParent.RegistroH010, rH010::Table); }

void TBloco_H::WriteRegistroH020(TRegistroH010 &AParent) { WriteRecords(*this, AParent.RegistroH020, rH020::Table); }

void TBloco_H::WriteRegistroH030(TRegistroH010 &AParent) { WriteRecords(*this, AParent.RegistroH030, rH030::Table); }

QStringList TBloco_H::FieldNames(const QString &code) const
{
    QStringList names;
// The calls are joined by ||, so the search ends at the first that returns true; the closing false
// completes the expression.
#define FIELDS_OF(c) SpedRecords::FieldNamesIf(*this, code, r##c::Table, names) ||
    (void)(FIELDS_OF(H001) FIELDS_OF(H005) FIELDS_OF(H010) FIELDS_OF(H020) FIELDS_OF(H030) FIELDS_OF(H990) false);
#undef FIELDS_OF
    return names;
}

} // namespace FisEFDBloco_H_Class
