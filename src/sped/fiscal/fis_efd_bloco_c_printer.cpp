// The tables of the fiscal-printer records of block C (C400 to C495) and
// their creators: the widths by period of C405 and C460, the C425 item
// check against 0200, the hooks of C460, C465 and C470, the Bahia check.
#include "sped/fiscal/fis_efd_bloco_c_class.h"

#include "sped/fiscal/fis_efd_bloco_c_tables.h"
#include "sped/fiscal/fis_efd_tables.h"

namespace FisEFDBloco_C_Class {

using namespace SpedRecords;

namespace {

TRegistroC400 *UltimoC400(const W &w, QStringView c) { return UltimoDe(w.RegistroC001()->RegistroC400, c, u"C400"); }
TRegistroC405 *UltimoC405(const W &w, QStringView c) { return UltimoDe(UltimoC400(w, c)->RegistroC405, c, u"C405"); }
TRegistroC420 *UltimoC420(const W &w, QStringView c) { return UltimoDe(UltimoC405(w, c)->RegistroC420, c, u"C420"); }
TRegistroC425 *UltimoC425(const W &w, QStringView c) { return UltimoDe(UltimoC420(w, c)->RegistroC425, c, u"C425"); }
TRegistroC460 *UltimoC460(const W &w, QStringView c) { return UltimoDe(UltimoC405(w, c)->RegistroC460, c, u"C460"); }
TRegistroC470 *UltimoC470(const W &w, QStringView c) { return UltimoDe(UltimoC460(w, c)->RegistroC470, c, u"C470"); }

// NUM_COO_FIN of C405 and NUM_DOC of C460 have nine places from 2013-10-01, six before.
bool Desde201310(const W &w) { return DesdeDia(w, 2013, 10, 1); }
bool Antes201310(const W &w) { return !Desde201310(w); }

template <class P, class L>
void NaoObrigatorioPerfilA(W &w, const P &, const L &list, QStringView code)
{
    ForaDoPerfil(w, list.Count(), code, pfPerfilA, u", não é obrigatório no %s.");
}

// From 2014 on, declarants in Bahia report their items in C425: said at
// every write of the list, empty or not (a writer without block 0 knows no state).
template <class L>
void DeclaranteBahia(W &w, const TRegistroC001 &, const L &, QStringView)
{
    if (DesdeDia(w, 2014, 1, 1) && w.Bloco_0() && Registro0000(w).UF == u"BA")
        w.Check(false, QStringLiteral("A partir de 01/01/2014, os contribuintes situados na Bahia obrigados a este "
                                      "registro devem apresentar o registro C425."));
}

TSpedEvents EventosC460(const W &w) { return Eventos(w, nullptr, &TEventsBloco_C::OnWriteRegistroC460, nullptr); }

TSpedEvents EventosC465(const W &w)
{
    return Eventos(w, &TEventsBloco_C::OnBeforeWriteRegistroC465, &TEventsBloco_C::OnWriteRegistroC465,
                   &TEventsBloco_C::OnAfterWriteRegistroC465);
}

TSpedEvents EventosC470(const W &w)
{
    return Eventos(w, &TEventsBloco_C::OnBeforeWriteRegistroC470, &TEventsBloco_C::OnWriteRegistroC470,
                   &TEventsBloco_C::OnAfterWriteRegistroC470);
}

FIS_EFD_PARENT_TABLE(C400, C001, C405)
FIS_EFD_LIST_TABLE(C410, C405)
FIS_EFD_PARENT_TABLE(C420, C405, C425)
FIS_EFD_LIST_TABLE(C430, C425)
FIS_EFD_LIST_TABLE(C480, C470)
FIS_EFD_LIST_TABLE(C490, C405)
FIS_EFD_LIST_TABLE(C495, C001)

namespace rC405 {
using R = TRegistroC405;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C405_FIELDS(SPED_FIELD_ROW, SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {{u"C410", &W::WriteRegistroC410},
                                         {u"C420", &W::WriteRegistroC420},
                                         {u"C460", &W::WriteRegistroC460},
                                         {u"C490", &W::WriteRegistroC490}};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C405", .Parent = u"C400", .Counter = &W::RegistroC405Count, .Fields = Fields, .Children = Children};
} // namespace rC405

namespace rC425 {
using R = TRegistroC425;
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(w.Bloco_0() && w.Bloco_0()->Registro0001()->Registro0200.LocalizaRegistro(r.COD_ITEM),
               "(C-C425) ITENS: O código do item \"%s\" não existe no registro 0200!", r.COD_ITEM)};
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C425_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {{u"C430", &W::WriteRegistroC430}};
constexpr TSpedRecordTable<W, R> Table{.Code = u"C425", .Parent = u"C420", .Counter = &W::RegistroC425Count,
                                       .Checks = Checks, .Fields = Fields, .Children = Children};
} // namespace rC425

namespace rC465 {
using R = TRegistroC465;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C465_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C465", .Parent = u"C460", .Counter = &W::RegistroC465Count, .Fields = Fields, .Events = EventosC465};
} // namespace rC465

namespace rC470 {
using R = TRegistroC470;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C470_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {{u"C480", &W::WriteRegistroC480}};
constexpr TSpedRecordTable<W, R> Table{.Code = u"C470", .Parent = u"C460", .Counter = &W::RegistroC470Count,
                                       .Fields = Fields, .Children = Children, .Events = EventosC470};
} // namespace rC470

// Each coupon's items (with their ST records) come before its CF-e complement.
namespace rC460 {
using R = TRegistroC460;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C460_FIELDS(SPED_FIELD_ROW, SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {{u"C470", &W::WriteRegistroC470}, {u"C465", &W::WriteRegistroC465}};
constexpr TSpedRecordTable<W, R> Table{.Code = u"C460", .Parent = u"C405", .Counter = &W::RegistroC460Count,
                                       .Fields = Fields, .Children = Children, .Events = EventosC460};
} // namespace rC460

} // namespace

FIS_EFD_BLOCO_C_PRINTER_NEW(FIS_EFD_BLOCO_C_DEFINE_GROUP_NEW)
FIS_EFD_BLOCO_C_PRINTER_WRITERS(FIS_EFD_BLOCO_C_DEFINE_GROUP_WRITER)

bool FieldNamesPrinter(const W &w, const QString &code_, QStringList &names)
{
    return FIS_EFD_BLOCO_C_PRINTER_WRITERS(FIS_EFD_BLOCO_C_FIELD_NAMES)
           false;
}

} // namespace FisEFDBloco_C_Class
