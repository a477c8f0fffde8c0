// The tables of the items of a C100 document (C170 to C179), of the items'
// ST records (C180, C181) and of the document's ST records (C185, C186).
#include "sped/fiscal/fis_efd_bloco_c_class.h"

#include "sped/fiscal/fis_efd_bloco_c_tables.h"
#include "sped/fiscal/fis_efd_tables.h"

namespace FisEFDBloco_C_Class {

using namespace SpedRecords;

namespace {

// "0", "1", and a blank for iaNenhum, which the trimming empties.
QString IndApurC170(const W &, const TRegistroC170 &r)
{
    // The default takes in any value besides the two named ones, so a new enumerator would be
    // written as empty without a warning.
    switch (r.IND_APUR) {
    case iaMensal:
        return QStringLiteral("0");
    case iaDecendial:
        return QStringLiteral("1");
    default:
        return QStringLiteral(" ");
    }
}

// 0 to 3 in order, 9 for any other.
int IndVeicOperC175(const W &, const TRegistroC175 &r)
{
    // The cast relies on the enumerators being declared in file order with tovVendaDConcess as 3:
    // that one gives 3, and the next one gives 9. Reordering the enum would change the file.
    return r.IND_VEIC_OPER <= tovVendaDConcess ? int(r.IND_VEIC_OPER) : 9;
}

QString CodMotResC176(const W &, const TRegistroC176 &r) { return MotivoRessarcimentoToStr(r.COD_MOT_RES); }

// Each Antes function is the exact negation of its Desde partner, so of two rows for one field
// exactly one applies in any period.
bool Antes2012(const W &w) { return !DesdeDia(w, 2012, 1, 1); }
bool Desde2012(const W &w) { return DesdeDia(w, 2012, 1, 1); }
bool Desde2017(const W &w) { return DesdeDia(w, 2017, 1, 1); }
bool Desde013(const W &w) { return DesdeVersao(w, vlVersao112); }
bool Antes013(const W &w) { return !Desde013(w); }
// Needs both the period and the layout version: a 2017 period with an older layout gives false,
// and so does a 2016 period with a newer one.
bool Desde2017E013(const W &w) { return Desde2017(w) && Desde013(w); }
// C177 is written for declarants in Pernambuco only.
bool DeclarantePE(const W &w) { return Registro0000(w).UF == u"PE"; }

TSpedEvents EventosC170(const W &w)
{
    // The order is before, line, after. All three members have the same type, so swapped arguments
    // would still compile and call the wrong hook.
    return Eventos(w, &TEventsBloco_C::OnBeforeWriteRegistroC170, &TEventsBloco_C::OnWriteRegistroC170,
                   &TEventsBloco_C::OnAfterWriteRegistroC170);
}

// C180 and C181 belong to entries of declarants outside profile C.
void SomenteEntradaForaPerfilC(W &w, const TRegistroC100 &p, int count, QStringView code)
{
    // An empty list says nothing. The text is filled in two stages: arg() puts the record code in
    // %1, and Check puts PerfilC in %s. The same text serves both reasons, so an outgoing document
    // in profile A also names PerfilC.
    if (count > 0 && (p.IND_OPER == tpSaidaPrestacao || Registro0000(w).IND_PERFIL == pfPerfilC))
        w.Check(false,
                QStringLiteral("O Registro%1, não deve ser gerado em movimentações de saída ou %s, conforme ATO "
                               "COTEPE 09/08")
                    .arg(code),
                {QStringLiteral("PerfilC")});
}

// The second argument is the parent record; C185 and C186 hang from the document, not from an
// item. Each line yields a namespace with a Table, such as the rC180::Table used below.
FIS_EFD_LIST_TABLE(C171, C170)
FIS_EFD_LIST_TABLE(C172, C170)
FIS_EFD_LIST_TABLE(C173, C170)
FIS_EFD_LIST_TABLE(C174, C170)
FIS_EFD_LIST_TABLE(C175, C170)
FIS_EFD_LIST_TABLE(C176, C170)
FIS_EFD_LIST_TABLE(C178, C170)
FIS_EFD_LIST_TABLE(C179, C170)
FIS_EFD_LIST_TABLE(C180, C170)
FIS_EFD_LIST_TABLE(C181, C170)
FIS_EFD_LIST_TABLE(C185, C100)
FIS_EFD_LIST_TABLE(C186, C100)

FIS_EFD_LIST_TABLE(C177, C170, .Gate = DeclarantePE)

namespace rC170 {
using R = TRegistroC170;
// Both macro arguments make a row, so a field with two forms gets two rows, and their conditions
// decide which is written.
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_C170_FIELDS(SPED_FIELD_ROW, SPED_FIELD_ROW)};
// C180 and C181 also get the document being written.
constexpr TSpedChild<W, R> Children[] = {
    {u"C171", &W::WriteRegistroC171}, {u"C172", &W::WriteRegistroC172},       {u"C173", &W::WriteRegistroC173},
    {u"C174", &W::WriteRegistroC174}, {u"C175", &W::WriteRegistroC175},       {u"C176", &W::WriteRegistroC176},
    {u"C177", &W::WriteRegistroC177}, {u"C178", &W::WriteRegistroC178},       {u"C179", &W::WriteRegistroC179},
    {u"C180", &W::WriteRegistroC180DoItem}, {u"C181", &W::WriteRegistroC181DoItem}};
constexpr TSpedRecordTable<W, R> Table{.Code = u"C170", .Parent = u"C100", .Counter = &W::RegistroC170Count,
                                       .Fields = Fields, .Children = Children, .Events = EventosC170};
} // namespace rC170

} // namespace

void TBloco_C::WriteRegistroC170(TRegistroC100 &AParent)
{
    // Must be set before WriteRecords: the child writers in the table are handed only the item,
    // while C180 and C181 need its document too. The pointer is borrowed from the caller and is
    // replaced at the next call.
    fDocumento = &AParent;
    WriteRecords(*this, AParent.RegistroC170, rC170::Table);
}

void TBloco_C::WriteRegistroC180(TRegistroC100 &ADocumento, TRegistroC170 &AParent)
{
    // The check runs once for each item's list, ahead of its records, and returns nothing that
    // could hold them back here.
    SomenteEntradaForaPerfilC(*this, ADocumento, AParent.RegistroC180.Count(), u"C180");
    WriteRecords(*this, AParent.RegistroC180, rC180::Table);
}

void TBloco_C::WriteRegistroC181(TRegistroC100 &ADocumento, TRegistroC170 &AParent)
{
    // Counted apart from C180, so an item with both lists is reported once for each.
    SomenteEntradaForaPerfilC(*this, ADocumento, AParent.RegistroC181.Count(), u"C181");
    WriteRecords(*this, AParent.RegistroC181, rC181::Table);
}

// Defines the remaining writers of the group. C170, C180 and C181 are written by hand above and so
// have to be named separately in FieldNamesItens.
FIS_EFD_BLOCO_C_WRITERS_ITENS(FIS_EFD_BLOCO_C_DEFINE_WRITER)

bool FieldNamesItens(const W &w, const QString &code_, QStringList &names)
{
    // Each macro brings its own trailing ||, so the chain stops at the first record that matches
    // and the closing false stands for a code outside this group. The macros find w, code_ and
    // names by name, so the parameters cannot be renamed alone.
    return FIS_EFD_BLOCO_C_FIELD_NAMES(C170)
           FIS_EFD_BLOCO_C_FIELD_NAMES(C180)
           FIS_EFD_BLOCO_C_FIELD_NAMES(C181)
           FIS_EFD_BLOCO_C_WRITERS_ITENS(FIS_EFD_BLOCO_C_FIELD_NAMES)
           false;
}

} // namespace FisEFDBloco_C_Class
