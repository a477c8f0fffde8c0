// The block-C tables of the consolidated and fiscal-printer records C380 to
// C499 and their writers, with the handlers of C481, C485, C491 and C495.
#include "sped/contrib/fis_epc_bloco_c_tables.h"

#include "sped/common/sped_short_tables.h"

namespace FisEPCBloco_C_Class {

using namespace SpedRecords;

namespace {

// --- The handlers ---

#define HANDLER_OF(code, T)                                                       \
    const TWriteRegistro##code##Event &Handler(const W &w, const TRegistro##code *) \
    {                                                                             \
        return w.OnBeforeWriteRegistro##code();                                   \
    }
FIS_EPC_BLOCO_C_HANDLERS(HANDLER_OF)
#undef HANDLER_OF

template <class R>
bool ComHandler(const W &w)
{
    return bool(Handler(w, static_cast<const R *>(nullptr)));
}

template <class R>
bool SemHandler(const W &w)
{
    return !ComHandler<R>(w);
}

// Before the record's checks and line: the handler sees the record and the
// list's flags.
template <class R>
void ChamaHandler(W &w, R &r)
{
    const auto &handler = Handler(w, &r);
    if (!handler)
        return;
    std::array<bool, 5> &n = TBlocoCAccess::Nulos(w);
    handler(r, n[0], n[1], n[2], n[3], n[4]);
}

// One of the five fields: without a handler empty for an empty variant;
// with one the number (an empty variant zero), empty when zero under its flag.
template <int Flag, auto Member>
std::optional<double> Nulavel(const W &w, const RecordOf<Member> &r)
{
    const QVariant &v = r.*Member;
    if (!ComHandler<RecordOf<Member>>(w)) {
        if (!v.isValid() || v.isNull())
            return std::nullopt;
        return VariantNumber(v);
    }
    const double n = VariantNumber(v);
    if (n == 0 && TBlocoCAccess::Nulos(w)[Flag])
        return std::nullopt;
    return n;
}
template <auto Member>
constexpr auto NuloBase = &Nulavel<0, Member>;
template <auto Member>
constexpr auto NuloAliq = &Nulavel<1, Member>;
template <auto Member>
constexpr auto NuloQuant = &Nulavel<2, Member>;
template <auto Member>
constexpr auto NuloAliqQuant = &Nulavel<3, Member>;
template <auto Member>
constexpr auto NuloValor = &Nulavel<4, Member>;

// --- The tables ---

SPED_PARENT2_TABLE(FIS_EPC, C380, C010, C381, C385)
SPED_LIST_TABLE(FIS_EPC, C381, C380)
SPED_LIST_TABLE(FIS_EPC, C385, C380)
SPED_PARENT_TABLE(FIS_EPC, C395, C010, C396)
SPED_LIST_TABLE(FIS_EPC, C396, C395)
SPED_PARENT2_TABLE(FIS_EPC, C400, C010, C405, C489)
SPED_PARENT2_TABLE(FIS_EPC, C405, C400, C481, C485)
SPED_LIST_TABLE(FIS_EPC, C489, C400)

namespace rC490 {
using R = TRegistroC490;
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_C490_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {SPED_CHILD_ROW(C491), SPED_CHILD_ROW(C495), SPED_CHILD_ROW(C499)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C490", .Parent = u"C010", .Counter = &W::RegistroC490Count, .Fields = Fields, .Children = Children};
} // namespace rC490

SPED_LIST_TABLE(FIS_EPC, C499, C490)

// The records with a handler: both forms of VL_<T> in the table, each under its gate.
#define HANDLER_TABLE(code, parent)                                                                   \
    namespace r##code {                                                                               \
    using R = TRegistro##code;                                                                        \
    constexpr TSpedField<W, R> Fields[] = {FIS_EPC_##code##_FIELDS(SPED_FIELD_ROW, SPED_FIELD_ROW)};   \
    constexpr TSpedRecordTable<W, R> Table{.Code = u"" #code, .Parent = u"" #parent,                  \
                                           .Counter = &W::Registro##code##Count,                      \
                                           .Prepare = ChamaHandler<R>, .Fields = Fields};              \
    }
HANDLER_TABLE(C481, C405)
HANDLER_TABLE(C485, C405)
HANDLER_TABLE(C491, C490)
HANDLER_TABLE(C495, C490)
#undef HANDLER_TABLE

} // namespace

FIS_EPC_BLOCO_C_DEFINE_GROUP(C380)
FIS_EPC_BLOCO_C_DEFINE_GROUP(C395)
FIS_EPC_BLOCO_C_DEFINE_GROUP(C400)
FIS_EPC_BLOCO_C_DEFINE_GROUP(C490)

#define FIS_EPC_BLOCO_C_ECF(X) \
    X(C381, C380) X(C385, C380) X(C396, C395) X(C405, C400) X(C489, C400) X(C499, C490)
FIS_EPC_BLOCO_C_ECF(FIS_EPC_BLOCO_C_DEFINE_WRITER)
#undef FIS_EPC_BLOCO_C_ECF

// The flags start false for each list.
#define DEFINE_HANDLER_WRITER(code, parent)                                  \
    void TBloco_C::WriteRegistro##code(TRegistro##parent &AParent)           \
    {                                                                        \
        fNulos.fill(false);                                                  \
        WriteRecords(*this, AParent.Registro##code, r##code::Table);         \
    }
DEFINE_HANDLER_WRITER(C481, C405)
DEFINE_HANDLER_WRITER(C485, C405)
DEFINE_HANDLER_WRITER(C491, C490)
DEFINE_HANDLER_WRITER(C495, C490)
#undef DEFINE_HANDLER_WRITER

} // namespace FisEPCBloco_C_Class
