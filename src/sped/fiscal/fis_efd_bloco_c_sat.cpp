// The tables of the CF-e SAT records of block C (C800 to C890) and their
// creators: the cancellation of C800 as the empty form of its zero date and
// amounts (the record itself unchanged), one C815 line per C810 and one
// C880 line per C870.
#include "sped/fiscal/fis_efd_bloco_c_class.h"

#include "sped/fiscal/fis_efd_bloco_c_tables.h"
#include "sped/fiscal/fis_efd_tables.h"

#include <optional>
#include <type_traits>

namespace FisEFDBloco_C_Class {

using namespace SpedRecords;

namespace {

TRegistroC800 *UltimoC800(const W &w, QStringView c) { return UltimoDe(w.RegistroC001()->RegistroC800, c, u"C800"); }
TRegistroC860 *UltimoC860(const W &w, QStringView c) { return UltimoDe(w.RegistroC001()->RegistroC860, c, u"C860"); }

// A coupon whose situation code is one of "02, 03, 04, 05".
bool Cancelado(const TRegistroC800 &r) { return QStringLiteral("02, 03, 04, 05").contains(CodSitToStr(r.COD_SIT)); }

// The date and amounts of a cancelled coupon are empty when zero; a coupon
// that stands writes them, a zero date as the day-count origin 30121899.
template <auto Member>
auto SeCanceladoC800(const W &, const TRegistroC800 &r)
{
    using T = std::remove_cvref_t<decltype(r.*Member)>;
    if (Cancelado(r) && (r.*Member).IsZero())
        return std::optional<T>();
    return std::optional<T>(r.*Member);
}

FIS_EFD_PARENT2_TABLE(C800, C001, C810, C850)
FIS_EFD_LIST_TABLE(C850, C800)
FIS_EFD_PARENT2_TABLE(C860, C001, C870, C890)
FIS_EFD_LIST_TABLE(C890, C860)

FIS_EFD_PARENT_TABLE(C810, C800, C815)
FIS_EFD_PARENT_TABLE(C870, C860, C880)

// The one ST record of an item, and of a summary item.
namespace rC815 {
using R = TRegistroC815;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C815_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C815", .Parent = u"C810", .List = false, .Counter = &W::RegistroC815Count, .Fields = Fields};
} // namespace rC815

namespace rC880 {
using R = TRegistroC880;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C880_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C880", .Parent = u"C870", .List = false, .Counter = &W::RegistroC880Count, .Fields = Fields};
} // namespace rC880

} // namespace

FIS_EFD_BLOCO_C_SAT_NEW(FIS_EFD_BLOCO_C_DEFINE_GROUP_NEW)
FIS_EFD_BLOCO_C_SAT_WRITERS(FIS_EFD_BLOCO_C_DEFINE_GROUP_WRITER)

bool FieldNamesSat(const W &w, const QString &code_, QStringList &names)
{
    return FIS_EFD_BLOCO_C_SAT_WRITERS(FIS_EFD_BLOCO_C_FIELD_NAMES)
           false;
}

} // namespace FisEFDBloco_C_Class
