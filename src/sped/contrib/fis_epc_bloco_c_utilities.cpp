// The block-C tables of the utility-bill and SAT records C500 to C890 and
// their writers (the SAT coupons C800 have none: they are never written).
#include "sped/contrib/fis_epc_bloco_c_tables.h"

#include "sped/common/sped_short_tables.h"

#include <stdexcept>

namespace FisEPCBloco_C_Class {

using namespace SpedRecords;

namespace {

// The layout version of block 0's 0000; without block 0 a plain error.
bool DesdeVersao320(const W &w)
{
    // Checked before the pointer is used. A C500 can be created without block 0, and the error
    // comes only when it is written.
    if (!w.Bloco_0)
        throw std::runtime_error("O bloco C precisa do bloco 0 (Bloco_0) para gerar o registro C500!");
    // The comparison relies on the layout constants being declared in version order; with
    // vlVersao310 the key is off the line.
    return w.Bloco_0->Registro0000()->COD_VER >= vlVersao320;
}

// Compares the first day of the period: 1 May 2015 passes and 30 April 2015 does not.
bool Desde20150501(const W &w) { return DesdeDia(w, 2015, 5, 1); }

// The rate of a contribution by ST ("05") is empty when zero.
template <class Cst>
std::optional<double> AliquotaC870(Cst cst, Cst porST, const QVariant &aliquota)
{
    // An empty variant counts as 0, so a rate never set and a rate of 0 are treated alike.
    const double n = VariantNumber(aliquota);
    // CST "05" with rate 0 gives an empty field. With 1.65 it gives "1,6500", and any other CST
    // with rate 0 gives "0,0000".
    if (cst == porST && n == 0)
        return std::nullopt;
    return n;
}
// The field list of C870 builds this name and its COFINS twin by pasting the contribution between
// "Aliquota" and "C870", so renaming either means changing that macro.
std::optional<double> AliquotaPISC870(const W &, const TRegistroC870 &r)
{
    return AliquotaC870(r.CST_PIS, stpisValorAliquotaPorST, r.ALIQ_PIS);
}
std::optional<double> AliquotaCOFINSC870(const W &, const TRegistroC870 &r)
{
    return AliquotaC870(r.CST_COFINS, stcofinsValorAliquotaPorST, r.ALIQ_COFINS);
}

// --- The tables ---

namespace rC500 {
using R = TRegistroC500;
// The rows name their members through R, so the alias must stand before the list is expanded.
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_C500_FIELDS(SPED_FIELD_ROW)};
// The order of the rows is the order on file: the PIS records of a bill, its COFINS records, then
// its processes.
constexpr TSpedChild<W, R> Children[] = {SPED_CHILD_ROW(C501), SPED_CHILD_ROW(C505), SPED_CHILD_ROW(C509)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C500", .Parent = u"C010", .Counter = &W::RegistroC500Count, .Fields = Fields, .Children = Children};
} // namespace rC500

SPED_LIST_TABLE(FIS_EPC, C501, C500)
SPED_LIST_TABLE(FIS_EPC, C505, C500)
SPED_LIST_TABLE(FIS_EPC, C509, C500)

namespace rC600 {
using R = TRegistroC600;
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_C600_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {SPED_CHILD_ROW(C601), SPED_CHILD_ROW(C605), SPED_CHILD_ROW(C609)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C600", .Parent = u"C010", .Counter = &W::RegistroC600Count, .Fields = Fields, .Children = Children};
} // namespace rC600

SPED_LIST_TABLE(FIS_EPC, C601, C600)
SPED_LIST_TABLE(FIS_EPC, C605, C600)
SPED_LIST_TABLE(FIS_EPC, C609, C600)

namespace rC860 {
using R = TRegistroC860;
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_C860_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {SPED_CHILD_ROW(C870), SPED_CHILD_ROW(C880), SPED_CHILD_ROW(C890)};
// A closed gate holds back C870, C880 and C890 along with C860. The records stay in the
// establishment's list and the counters stay at zero.
constexpr TSpedRecordTable<W, R> Table{.Code = u"C860", .Parent = u"C010", .Counter = &W::RegistroC860Count,
                                       .Gate = Desde20150501, .Fields = Fields, .Children = Children};
} // namespace rC860

SPED_LIST_TABLE(FIS_EPC, C870, C860)
SPED_LIST_TABLE(FIS_EPC, C880, C860)
SPED_LIST_TABLE(FIS_EPC, C890, C860)

} // namespace

// Each line defines the writer that passes one list of the establishment, with its table, to
// WriteGroup.
FIS_EPC_BLOCO_C_DEFINE_GROUP(C500)
FIS_EPC_BLOCO_C_DEFINE_GROUP(C600)
FIS_EPC_BLOCO_C_DEFINE_GROUP(C860)

#define FIS_EPC_BLOCO_C_UTILITIES(X)                                                                  \
    X(C501, C500) X(C505, C500) X(C509, C500) X(C601, C600) X(C605, C600) X(C609, C600) X(C870, C860) \
    X(C880, C860) X(C890, C860)
FIS_EPC_BLOCO_C_UTILITIES(FIS_EPC_BLOCO_C_DEFINE_WRITER)
#undef FIS_EPC_BLOCO_C_UTILITIES

} // namespace FisEPCBloco_C_Class
