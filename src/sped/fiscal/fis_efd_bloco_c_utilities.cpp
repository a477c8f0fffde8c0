// The tables of the electricity, water and gas records of block C (C500 to
// C597) and of the consolidated documents (C600 to C791), and their
// creators: the model and consumption-class checks of C500, its six fields
// from layout "014", the hooks of C510, the profile checks.
#include "sped/fiscal/fis_efd_bloco_c_class.h"

#include "fiscal/txtfile/fis_txt_checks.h"
#include "sped/fiscal/fis_efd_bloco_c_tables.h"
#include "sped/fiscal/fis_efd_tables.h"

namespace FisEFDBloco_C_Class {

using namespace SpedRecords;

namespace {

// c is the code of the record being created, which the error names when C001 holds no C500. The
// group writer empties C001's list once the write is whole, so after that a new C500 must come
// before its children.
TRegistroC500 *UltimoC500(const W &w, QStringView c) { return UltimoDe(w.RegistroC001()->RegistroC500, c, u"C500"); }
// Looks only under the last C500: once a new C500 is added, the C590 records of the one before it
// can no longer be reached from here. c goes unchanged through both steps, so an error at either
// level names the record being created.
TRegistroC590 *UltimoC590(const W &w, QStringView c) { return UltimoDe(UltimoC500(w, c)->RegistroC590, c, u"C590"); }
TRegistroC595 *UltimoC595(const W &w, QStringView c) { return UltimoDe(UltimoC500(w, c)->RegistroC595, c, u"C595"); }
TRegistroC600 *UltimoC600(const W &w, QStringView c) { return UltimoDe(w.RegistroC001()->RegistroC600, c, u"C600"); }
TRegistroC700 *UltimoC700(const W &w, QStringView c) { return UltimoDe(w.RegistroC001()->RegistroC700, c, u"C700"); }
TRegistroC790 *UltimoC790(const W &w, QStringView c) { return UltimoDe(UltimoC700(w, c)->RegistroC790, c, u"C790"); }

// The comparison is >=, so later layouts pass too, which relies on the enumerators of TFisCodVer
// standing in layout order. Without a block 0 it raises instead of returning false.
bool Desde014(const W &w) { return DesdeVersao(w, vlVersao113); }
// C500's fields 34 to 40 (the document referred to, injected energy, other
// deductions): 3.1.8's table, the guide names no date for them.
bool Desde016(const W &w) { return DesdeVersao(w, vlVersao115); }

int TpLigacaoC500(const W &, const TRegistroC500 &r) { return TipoLigacaoToInt(r.TP_LIGACAO); }
QString GrupoTensaoC500(const W &, const TRegistroC500 &r) { return GrupoTensaoToStr(r.COD_GRUPO_TENSAO); }
int IndDestC500(const W &, const TRegistroC500 &r) { return IndicadorDestinatarioAcessanteToInt(r.IND_DEST); }

// Written for the electric energy note (model "66") alone.
QString FinDoceC500(const W &, const TRegistroC500 &r)
{
    // The model is compared whole; with any other model the result is an empty string, whatever
    // FIN_DOCe holds.
    return r.COD_MOD == u"66" ? FinalidadeEmissaoDocEletToStr(r.FIN_DOCe) : QString();
}

bool ModeloC500(const QString &codMod)
{
    // Codes must match in full, so "6" or an empty model is refused.
    for (QStringView m : {u"06", u"28", u"29"})
        if (codMod.compare(m, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TSpedEvents EventosC510(const W &w)
{
    // The order is before, line, after. All three member pointers have the same type, so a swapped
    // pair would still compile and run the hooks at the wrong moment.
    return Eventos(w, &TEventsBloco_C::OnBeforeWriteRegistroC510, &TEventsBloco_C::OnWriteRegistroC510,
                   &TEventsBloco_C::OnAfterWriteRegistroC510);
}

namespace rC500 {
using R = TRegistroC500;
// The lists quoted in the messages are plain text, apart from the tests themselves: a model added
// to ModeloC500 must be added to the first message as well.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(ModeloC500(r.COD_MOD),
               "Registro C500 : O código do modelo \"%s\" não está na lista de valores válidos \"%s\" !", r.COD_MOD,
               QStringLiteral("[06, 28, 29]"))
    SPED_CHECK(funChecaCOD_CONS(r.COD_MOD, r.COD_CONS),
               "Registro C500 : Se o modelo for 06 (energia elétrica) ou 28 (gás canalizado), os valores válidos são "
               "\"%s\". Se o modelo for 29 (água canalizada), o valor deve constar da Tabela 4.4.2 do Ato "
               "COTEPE/ICMS nº 09, de 18 de abril de 2008. !",
               QStringLiteral("[01, 02, 03, 04, 05, 06, 07, 08]"))};
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C500_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {
    {u"C510", &W::WriteRegistroC510}, {u"C590", &W::WriteRegistroC590}, {u"C595", &W::WriteRegistroC595}};
constexpr TSpedRecordTable<W, R> Table{.Code = u"C500", .Parent = u"C001", .Counter = &W::RegistroC500Count,
                                       .Checks = Checks, .Fields = Fields, .Children = Children};
} // namespace rC500

namespace rC510 {
using R = TRegistroC510;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C510_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C510", .Parent = u"C500", .Counter = &W::RegistroC510Count, .Fields = Fields, .Events = EventosC510};
} // namespace rC510

// The macros give each record the r<code>::Table that the writers below refer to by name.
FIS_EFD_PARENT_TABLE(C590, C500, C591)
FIS_EFD_LIST_TABLE(C591, C590)
FIS_EFD_PARENT_TABLE(C595, C500, C597)
FIS_EFD_LIST_TABLE(C597, C595)

namespace rC600 {
using R = TRegistroC600;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C600_FIELDS(SPED_FIELD_ROW)};
// Written out by hand because C600 has three child types.
constexpr TSpedChild<W, R> Children[] = {
    {u"C601", &W::WriteRegistroC601}, {u"C610", &W::WriteRegistroC610}, {u"C690", &W::WriteRegistroC690}};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C600", .Parent = u"C001", .Counter = &W::RegistroC600Count, .Fields = Fields, .Children = Children};
} // namespace rC600

FIS_EFD_LIST_TABLE(C601, C600)
FIS_EFD_LIST_TABLE(C610, C600)
FIS_EFD_LIST_TABLE(C690, C600)
FIS_EFD_PARENT_TABLE(C700, C001, C790)
FIS_EFD_PARENT_TABLE(C790, C700, C791)
FIS_EFD_LIST_TABLE(C791, C790)

} // namespace

// These expand to members of TBloco_C, so they stand outside the unnamed namespace, but below the
// tables and parent lookups they use.
FIS_EFD_BLOCO_C_UTILITIES_NEW(FIS_EFD_BLOCO_C_DEFINE_GROUP_NEW)
FIS_EFD_BLOCO_C_UTILITIES_WRITERS(FIS_EFD_BLOCO_C_DEFINE_GROUP_WRITER)

bool FieldNamesUtilities(const W &w, const QString &code_, QStringList &names)
{
    // Each term ends in ||, so the search stops at the first matching code and the closing false
    // completes the expression. The macro expects the parameter to be called code_.
    return FIS_EFD_BLOCO_C_UTILITIES_WRITERS(FIS_EFD_BLOCO_C_FIELD_NAMES)
           false;
}

} // namespace FisEFDBloco_C_Class
