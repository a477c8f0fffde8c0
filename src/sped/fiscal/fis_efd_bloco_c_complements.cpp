// The tables of the complements of a C100 document: C101 to C165.
#include "sped/fiscal/fis_efd_bloco_c_class.h"

#include "fiscal/txtfile/fis_txt_checks.h"
#include "sped/fiscal/fis_efd_bloco_c_tables.h"
#include "sped/fiscal/fis_efd_tables.h"

namespace FisEFDBloco_C_Class {

using namespace SpedRecords;

namespace {

// 0, 1, 2 for the first three origins, 9 for any other.
int IndProcC111(const W &, const TRegistroC111 &r) { return r.IND_PROC <= opJusticaEstadual ? int(r.IND_PROC) : 9; }

// 0 to 5 in order, 9 for ttOutros.
int IndCargaC115(const W &, const TRegistroC115 &r) { return r.IND_CARGA == ttOutros ? 9 : int(r.IND_CARGA); }

// Gives text rather than a number so that the leading zero is kept. Every kind but tcOutros is its
// ordinal padded to two digits, so an ordinal of 3 becomes "03"; tcOutros skips the ordinal and
// becomes "99".
QString IndTitC140(const W &, const TRegistroC140 &r)
{
    return r.IND_TIT == tcOutros ? QStringLiteral("99") : QStringLiteral("%1").arg(int(r.IND_TIT), 2, 10, QChar(u'0'));
}

// Takes the writer alone, so the answer depends on the layout version of the file and is the same
// for every record in it.
bool Desde011(const W &w) { return DesdeVersao(w, vlVersao110); }

// The table keeps this function and not its result: the table is constexpr, while the handlers
// belong to a writer that exists only at run time.
TSpedEvents EventosC111(const W &w)
{
    return Eventos(w, &TEventsBloco_C::OnBeforeWriteRegistroC111, &TEventsBloco_C::OnWriteRegistroC111,
                   &TEventsBloco_C::OnAfterWriteRegistroC111);
}

TSpedEvents EventosC120(const W &w)
{
    return Eventos(w, &TEventsBloco_C::OnBeforeWriteRegistroC120, &TEventsBloco_C::OnWriteRegistroC120,
                   &TEventsBloco_C::OnAfterWriteRegistroC120);
}

// First the record, then its parent. These records need no check, event or child list spelled out
// here; the ones that do have a namespace of their own below.
FIS_EFD_LIST_TABLE(C101, C100)
FIS_EFD_LIST_TABLE(C112, C110)
FIS_EFD_LIST_TABLE(C114, C110)
FIS_EFD_LIST_TABLE(C115, C110)
FIS_EFD_LIST_TABLE(C116, C110)
FIS_EFD_LIST_TABLE(C130, C100)
FIS_EFD_LIST_TABLE(C141, C140)
FIS_EFD_LIST_TABLE(C160, C100)
FIS_EFD_LIST_TABLE(C165, C100)

namespace rC105 {
using R = TRegistroC105;
// Each condition states what is valid, and the message is for when it is false. The second reads
// "not a refusal, or layout new enough": a toRecusaRecebimento passes only when DesdeVersao
// accepts vlVersao115, and any other OPER passes whatever the version.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(funChecaUF(r.UF), "(C-C105) UF DESTINO: A UF \"%s\" informada é inválida!", r.UF)
    // 3.1.8's value list adds "2 - Recusa de recebimento" (from 016, no date named).
    SPED_CHECK(r.OPER != toRecusaRecebimento || DesdeVersao(w, vlVersao115),
               "(C-C105) OPER: o código 2 (recusa de recebimento) só existe a partir do leiaute 016!")};
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C105_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C105", .Parent = u"C100", .Counter = &W::RegistroC105Count, .Checks = Checks, .Fields = Fields};
} // namespace rC105

namespace rC110 {
using R = TRegistroC110;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C110_FIELDS(SPED_FIELD_ROW)};
// Pairs the code of each child with the writer method of its list, in ascending order of code. A
// new child of C110 needs an entry here besides its own table, since this array is what ties it to
// the parent.
constexpr TSpedChild<W, R> Children[] = {{u"C111", &W::WriteRegistroC111}, {u"C112", &W::WriteRegistroC112},
                                         {u"C113", &W::WriteRegistroC113}, {u"C114", &W::WriteRegistroC114},
                                         {u"C115", &W::WriteRegistroC115}, {u"C116", &W::WriteRegistroC116}};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C110", .Parent = u"C100", .Counter = &W::RegistroC110Count, .Fields = Fields, .Children = Children};
} // namespace rC110

namespace rC111 {
using R = TRegistroC111;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C111_FIELDS(SPED_FIELD_ROW)};
// Differs from the plain list tables by its Events entry, which brings in the three C111 handlers.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C111", .Parent = u"C110", .Counter = &W::RegistroC111Count, .Fields = Fields, .Events = EventosC111};
} // namespace rC111

namespace rC113 {
using R = TRegistroC113;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C113_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C113", .Parent = u"C110", .Counter = &W::RegistroC113Count, .Fields = Fields};
} // namespace rC113

namespace rC120 {
using R = TRegistroC120;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C120_FIELDS(SPED_FIELD_ROW)};
// Like C111, set apart from the plain list tables by its Events entry.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C120", .Parent = u"C100", .Counter = &W::RegistroC120Count, .Fields = Fields, .Events = EventosC120};
} // namespace rC120

namespace rC140 {
using R = TRegistroC140;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C140_FIELDS(SPED_FIELD_ROW)};
// C141 has its own list table above; this entry is what links its writer to C140.
constexpr TSpedChild<W, R> Children[] = {{u"C141", &W::WriteRegistroC141}};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C140", .Parent = u"C100", .Counter = &W::RegistroC140Count, .Fields = Fields, .Children = Children};
} // namespace rC140

} // namespace

// The same record list is expanded here and in FieldNamesComplementos, so a record added to it
// gets its writer and its field names together.
FIS_EFD_BLOCO_C_WRITERS_COMPLEMENTOS(FIS_EFD_BLOCO_C_DEFINE_WRITER)

bool FieldNamesComplementos(const W &w, const QString &code_, QStringList &names)
{
    // The closing false ends the chain of terms, one for each record in the list, and is the
    // answer when code_ belongs to none of them.
    return FIS_EFD_BLOCO_C_WRITERS_COMPLEMENTOS(FIS_EFD_BLOCO_C_FIELD_NAMES)
           false;
}

} // namespace FisEFDBloco_C_Class
