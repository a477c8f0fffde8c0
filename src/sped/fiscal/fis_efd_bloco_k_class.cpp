// The record tables of block K, with their checks that raise, and the
// writer that runs them.
#include "sped/fiscal/fis_efd_bloco_k_class.h"

#include "fiscal/core/text_trim.h"
#include "sped/fiscal/fis_efd_tables.h"

#include <stdexcept>

namespace FisEFDBloco_K_Class {

using namespace SpedRecords;
using FisEFDTables::UltimoDe;

namespace {

using W = TBloco_K;

// The gates on the layout version and the K100 date checks go through here, so they raise a
// readable error when block 0 was not set rather than dereference a null pointer.
const TBloco_0 &Bloco0(const W &w)
{
    if (!w.Bloco_0())
        throw EFisSPEDFiscalException(QStringLiteral("O bloco K precisa do bloco 0 (Bloco_0) para ser gerado!"));
    return *w.Bloco_0();
}

// --- Gates ---

bool Desde013(const W &w) { return Bloco0(w).Registro0000()->COD_VER >= vlVersao112; }
// Defined as the negation of Desde013 so that the two forms of a quantity can neither both appear
// nor both be missing.
bool Ate012(const W &w) { return !Desde013(w); }
// Looks at the start of this writer's own period: one running from 2017-12-15 to 2018-01-14 still
// counts as before 2018.
bool Desde2018(const W &w) { return w.DT_INI() >= EncodeDate(2018, 1, 1); }
// This and Desde013Desde2018 split the periods from 2018 by layout. Before 2018 both are false,
// which removes QTD_DEST from K220 altogether instead of leaving it empty.
bool Ate012Desde2018(const W &w) { return Ate012(w) && Desde2018(w); }
bool Desde013Desde2018(const W &w) { return Desde013(w) && Desde2018(w); }

// --- What the checks compare ---

bool Informada(TDateTime d) { return d.Value > 0; }
// Within the file's period (block 0's).
bool NoPeriodo(const W &w, TDateTime d) { return d >= Bloco0(w).DT_INI() && d <= Bloco0(w).DT_FIN(); }
// Within the period of the K100 being written.
bool NoK100(const W &w, TDateTime d) { return d >= w.K100Atual().DT_INI && d <= w.K100Atual().DT_FIN; }

// The Raise function of every table with checks except K210's, which uses LevantaEFD. Callers that
// catch by type see the difference, so swapping one for the other changes behaviour.
[[noreturn]] void Levanta(const QString &message) { throw std::runtime_error(message.toStdString()); }
[[noreturn]] void LevantaEFD(const QString &message) { throw EFisSPEDFiscalException(message); }

} // namespace

// A table of a record with fields (a list F, G) and no children.
#define K_LEAF_TABLE(code, parent, ...)                                                                   \
    namespace r##code {                                                                                  \
    using R = TRegistro##code;                                                                           \
    constexpr TSpedField<W, R> Fields[] = {FIS_EFD_##code##_FIELDS(SPED_FIELD_ROW, SPED_FIELD_ROW)};     \
    constexpr TSpedRecordTable<W, R> Table{.Code = u"" #code, .Parent = u"" #parent,                     \
                                           .Counter = &W::Registro##code##Count,                         \
                                           __VA_ARGS__ __VA_OPT__(, ) .Fields = Fields};                 \
    }
// The same with child types, (K215) or (K291, K292).
#define K_CHILD_ROW(child) {u"" #child, &W::WriteRegistro##child}
// The number in the name is the number of children. The call is passed to K_PARENT_TABLE as one
// argument, since its commas are inside parentheses; a bare list of rows would be split into
// several arguments.
#define K_CHILD_ROWS_1(a) K_CHILD_ROW(a)
#define K_CHILD_ROWS_2(a, b) K_CHILD_ROW(a), K_CHILD_ROW(b)
// Extra options go between .Counter and .Fields because designated initializers must follow the
// order in which the members are declared. __VA_OPT__ adds the comma only when there are options,
// as K270 has none. Both forms of a field become rows here, and their gates choose between them. A
// Checks named in the options is found because K_CHECKS opened the same namespace earlier, so
// K_CHECKS has to come first.
#define K_PARENT_TABLE(code, parent, children, ...)                                                       \
    namespace r##code {                                                                                  \
    using R = TRegistro##code;                                                                           \
    constexpr TSpedField<W, R> Fields[] = {FIS_EFD_##code##_FIELDS(SPED_FIELD_ROW, SPED_FIELD_ROW)};     \
    constexpr TSpedChild<W, R> Children[] = {children};                                                  \
    constexpr TSpedRecordTable<W, R> Table{.Code = u"" #code, .Parent = u"" #parent,                     \
                                           .Counter = &W::Registro##code##Count,                         \
                                           __VA_ARGS__ __VA_OPT__(, ) .Fields = Fields,                  \
                                           .Children = Children};                                        \
    }
// The checks of a record, raised in their order.
#define K_CHECKS(code, ...)                                     \
    namespace r##code {                                         \
    using R = TRegistro##code;                                  \
    constexpr TSpedCheck<W, R> Checks[] = {__VA_ARGS__};        \
    }

namespace {

namespace rK001 {
using R = TRegistroK001;
// IND_MOV is inherited from TOpenBlocos, so K001 has no field list in the header and this one
// serves only the table.
#define FIS_EFD_K001_FIELDS(F) F(TFisIndMov, IND_MOV, "i", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_K001_FIELDS(SPED_FIELD_ROW)};
#undef FIS_EFD_K001_FIELDS
// Writing the opener reaches the rest of the block through this row: WriteRegistroK100 writes the
// periods, and the rows of the K100 table lead on to their children.
constexpr TSpedChild<W, R> Children[] = {K_CHILD_ROW(K100)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"K001", .Parent = u"", .List = false, .Fields = Fields, .Children = Children};
} // namespace rK001

// The limits are block 0's dates, not this writer's own, and both ends are included: in a file for
// 1 to 31 January, a DT_FIN of 1 February raises. DT_INI is tested first, so when both are wrong
// its message is the one reported. The records below K100 compare their dates with the K100 in
// turn.
K_CHECKS(K100,
         SPED_CHECK(NoPeriodo(w, r.DT_INI), "A data inicial está fora do periodo do EFD!")
         SPED_CHECK(NoPeriodo(w, r.DT_FIN), "A data final está fora do periodo do EFD!"))
namespace rK100 {
using R = TRegistroK100;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_K100_FIELDS(SPED_FIELD_ROW, SPED_FIELD_ROW)};
// The rows give the order of the record types under each K100: all its K200 first, then each K210
// followed by its K215, and so on to K300. Moving a row moves the lines in the file.
constexpr TSpedChild<W, R> Children[] = {K_CHILD_ROW(K200), K_CHILD_ROW(K210), K_CHILD_ROW(K220),
                                         K_CHILD_ROW(K230), K_CHILD_ROW(K250), K_CHILD_ROW(K260),
                                         K_CHILD_ROW(K270), K_CHILD_ROW(K280), K_CHILD_ROW(K290),
                                         K_CHILD_ROW(K300)};
// Spelled out because the helper macros for child rows stop at two children, and K100 has ten.
constexpr TSpedRecordTable<W, R> Table{.Code = u"K100", .Parent = u"K001", .Counter = &W::RegistroK100Count,
                                       .Checks = Checks, .Raise = Levanta, .Fields = Fields,
                                       .Children = Children};
} // namespace rK100

// The check of DT_EST comes before the one of COD_PART.
K_CHECKS(K200,
         SPED_CHECK(r.DT_EST == w.K100Atual().DT_FIN,
                    "A data do estoque deve ser igual à data final do período de apuração – campo DT_FIN do "
                    "Registro K100")
         SPED_CHECK(r.IND_EST == estPropInformantePoder || !Trim(r.COD_PART).isEmpty(),
                    "O campo COD_PART será obrigatório conforme informação do campo IND_EST"))
K_LEAF_TABLE(K200, K100, .Checks = Checks, .Raise = Levanta)

K_CHECKS(K210,
         SPED_CHECK(!((!r.COD_DOC_OS.isEmpty() || Informada(r.DT_FIN_OS)) && !Informada(r.DT_INI_OS)),
                    "O campo DT_INI_OS será obrigatório quando informado o campo COD_DOC_OS ou DT_FIN_OS")
         SPED_CHECK(!(Informada(r.DT_INI_OS) && r.COD_DOC_OS.isEmpty()),
                    "O campo COD_DOC_OS será obrigatório quando informado o campo DT_INI_OS.")
         SPED_CHECK(r.COD_DOC_OS.isEmpty() || r.DT_INI_OS <= w.K100Atual().DT_FIN,
                    "O campo DT_INI_OS deve ser menor ou igual a DT_FIN do registro K100.")
         SPED_CHECK(r.COD_DOC_OS.isEmpty() || NoK100(w, r.DT_FIN_OS),
                    "O campo DT_FIN_OS deve estar compreendido no período de apuração do Registro K100")
         SPED_CHECK(r.DT_FIN_OS >= r.DT_INI_OS, "O campo DT_INI_OS não pode ser maior do que o campo DT_FIN_OS"))
K_PARENT_TABLE(K210, K100, K_CHILD_ROWS_1(K215), .Checks = Checks, .Raise = LevantaEFD)
K_LEAF_TABLE(K215, K210)

#define K_NO_PERIODO_DO_K100(campo)                                                                       \
    SPED_CHECK(NoK100(w, r.campo),                                                                        \
               "A data deve estar compreendida no período informado nos campos DT_INI e DT_FIN do Registro K100")
K_CHECKS(K220, K_NO_PERIODO_DO_K100(DT_MOV))
K_LEAF_TABLE(K220, K100, .Checks = Checks, .Raise = Levanta)

// K230 and K290, the production orders.
#define K_ORDEM_CHECKS                                                                                    \
    SPED_CHECK(!((!r.COD_DOC_OP.isEmpty() || Informada(r.DT_FIN_OP)) && !Informada(r.DT_INI_OP)),        \
               "O campo DT_INI_OP será obrigatório conforme informação do campo COD_DOC_OP ou DT_FIN_OP")    \
    SPED_CHECK(!((Informada(r.DT_INI_OP) || Informada(r.DT_FIN_OP)) && r.COD_DOC_OP.isEmpty()),          \
               "O campo COD_DOC_OP será obrigatório conforme informação do campo DT_INI_OP ou DT_FIN_OP")
K_CHECKS(K230, K_ORDEM_CHECKS)
K_PARENT_TABLE(K230, K100, K_CHILD_ROWS_1(K235), .Checks = Checks, .Raise = Levanta)
K_CHECKS(K235, SPED_CHECK(r.DT_SAIDA >= w.K230Atual().DT_INI_OP,
                          "A data de saída deve ser igual ou posterior ao início da produção, informado em "
                          "DT_INI_OP do Registro K230"))
K_LEAF_TABLE(K235, K230, .Checks = Checks, .Raise = Levanta)

K_CHECKS(K250, K_NO_PERIODO_DO_K100(DT_PROD))
K_PARENT_TABLE(K250, K100, K_CHILD_ROWS_1(K255), .Checks = Checks, .Raise = Levanta)
K_LEAF_TABLE(K255, K250)

K_CHECKS(K260, SPED_CHECK(r.DT_SAIDA <= w.K100Atual().DT_FIN,
                          "A data de saída deve ser menor ou igual a DT_FIN do Registro K100"))
K_PARENT_TABLE(K260, K100, K_CHILD_ROWS_1(K265), .Checks = Checks, .Raise = Levanta)
K_LEAF_TABLE(K265, K260)

K_PARENT_TABLE(K270, K100, K_CHILD_ROWS_1(K275))
K_LEAF_TABLE(K275, K270)

K_CHECKS(K280, SPED_CHECK(r.DT_EST < w.K100Atual().DT_INI,
                          "A data do estoque que está sendo corrigido deve ser anterior à data informada no campo "
                          "DT_INI do Registro K100"))
K_LEAF_TABLE(K280, K100, .Checks = Checks, .Raise = Levanta)

K_CHECKS(K290, K_ORDEM_CHECKS)
K_PARENT_TABLE(K290, K100, K_CHILD_ROWS_2(K291, K292), .Checks = Checks, .Raise = Levanta)

K_CHECKS(K300, K_NO_PERIODO_DO_K100(DT_PROD))
K_PARENT_TABLE(K300, K100, K_CHILD_ROWS_2(K301, K302), .Checks = Checks, .Raise = Levanta)

// K291, K292, K301 and K302: a quantity above zero.
#define K_QUANTIDADE(code, parent)                                                                              \
    K_CHECKS(code, SPED_CHECK(r.QTD > 0, "Não é admitida quantidade negativa, valor deve ser maior que zero, " \
                                         "informado em QTD do Registro " #code))                          \
    K_LEAF_TABLE(code, parent, .Checks = Checks, .Raise = Levanta)
K_QUANTIDADE(K291, K290)
K_QUANTIDADE(K292, K290)
K_QUANTIDADE(K301, K300)
K_QUANTIDADE(K302, K300)

namespace rK990 {
using R = TRegistroK990;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_K990_FIELDS(SPED_FIELD_ROW, SPED_FIELD_ROW)};
// No Counter is given, as there is a single closer and no list of them; QTD_LIN_K carries the
// block's total instead.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"K990", .Parent = u"", .List = false, .Fields = Fields, .CountsLine = false};
} // namespace rK990

} // namespace

// The call reaches this class's own override. A call from the base constructor would not, because
// the derived part does not exist yet at that point.
TBloco_K::TBloco_K() { CriaRegistros(); }

TBloco_K::~TBloco_K() { LiberaRegistros(); }

// Gives the block a new, empty opener and closer. Records handed out earlier by the New methods
// belonged to the replaced opener and must not be used any more.
void TBloco_K::CriaRegistros()
{
    fRegistroK001 = std::make_unique<TRegistroK001>();
    fRegistroK990 = std::make_unique<TRegistroK990>();
#define RESET_COUNTER(code) Registro##code##Count = 0;
    // Runs over the list of counters, so a record type added to that list is reset here without
    // further change.
    FIS_EFD_BLOCO_K_COUNTERS(RESET_COUNTER)
#undef RESET_COUNTER
}

// Leaves opener and closer null. The creators and writers dereference them without a test, so
// CriaRegistros has to follow before the block is used again.
void TBloco_K::LiberaRegistros()
{
    // Both are cleared ahead of the tree, so that neither is left pointing at a record destroyed
    // with it.
    fK100 = nullptr;
    fK230 = nullptr;
    fRegistroK001.reset();
    fRegistroK990.reset();
}

// Generates the creators of the records directly under K100. A new record goes under the last
// K100, so the order of the calls shapes the tree: after a second RegistroK100New(), a K200 can no
// longer be added to the first period this way. The two strings are the codes of the child and of
// the parent it needs.
#define DEFINE_CHILD_NEW(code, parent)                                                  \
    TRegistro##code *TBloco_K::Registro##code##New()                                   \
    {                                                                                  \
        return UltimoDe(fRegistroK001->RegistroK100, u"" #code, u"" #parent)->Registro##code.New(); \
    }
FIS_EFD_BLOCO_K_CHILDREN(DEFINE_CHILD_NEW)
#undef DEFINE_CHILD_NEW

#define DEFINE_GRANDCHILD_NEW(code, parent)                                                       \
    TRegistro##code *TBloco_K::Registro##code##New()                                             \
    {                                                                                            \
        return UltimoDe(fRegistroK001->RegistroK100.Last()->Registro##parent, u"" #code, u"" #parent) \
            ->Registro##code.New();                                                              \
    }
FIS_EFD_BLOCO_K_GRANDCHILDREN(DEFINE_GRANDCHILD_NEW)
#undef DEFINE_GRANDCHILD_NEW

void TBloco_K::WriteRegistroK001()
{
    // The comparison decides whether the tree is written. With imSemDados the records are kept but
    // skipped, and their checks do not run.
    WriteOpener(*this, *fRegistroK001, rK001::Table, fRegistroK001->IND_MOV == imComDados);
}

// Belongs after WriteRegistroK001, when the lines it totals have been written.
void TBloco_K::WriteRegistroK990() { WriteCloser(*this, *fRegistroK990, rK990::Table); }

// Escrevendo receives the parent before WriteRecords starts, and the order matters: the children's
// checks read w.K100Atual() and w.K230Atual() while they are being written. A K235, for example,
// is compared with the DT_INI_OP of the K230 it hangs from.
#define DEFINE_WRITER(code, parent)                                        \
    void TBloco_K::WriteRegistro##code(TRegistro##parent &AParent)         \
    {                                                                      \
        Escrevendo(AParent);                                               \
        WriteRecords(*this, AParent.Registro##code, r##code::Table);       \
    }
// For each pair in the list the macro names a table r<code>::Table and a member Registro<code> of
// the parent, so a new pair needs both or it will not compile.
FIS_EFD_BLOCO_K_WRITERS(DEFINE_WRITER)
#undef DEFINE_WRITER

QStringList TBloco_K::FieldNames(const QString &code) const
{
    QStringList names;
// The list of writers passes a code and its parent, and the variadic part swallows the parent.
// K001 and K990 are added by hand because neither hangs from a parent record. The search ends at
// the first call that returns true.
#define FIELDS_OF(c, ...) SpedRecords::FieldNamesIf(*this, code, r##c::Table, names) ||
    (void)(FIELDS_OF(K001)
    FIS_EFD_BLOCO_K_WRITERS(FIELDS_OF)
    FIELDS_OF(K990)
           false);
#undef FIELDS_OF
    return names;
}

} // namespace FisEFDBloco_K_Class
