// The block-C tables of the goods documents C100 to C199 and their writers.
#include "sped/contrib/fis_epc_bloco_c_tables.h"

#include "sped/common/sped_code_table.h"
#include "sped/common/sped_short_tables.h"

namespace FisEPCBloco_C_Class {

using namespace SpedRecords;

namespace {

// Cancelled, cancelled out of time, denied or unused.
bool Esvaziado(const TRegistroC100 &r)
{
    // Any situation not named here takes the default and keeps its data, so a further emptied
    // situation needs its case here before EsvaziaC100 and Emitido act on it.
    switch (r.COD_SIT) {
    case sdfCancelado:
    case sdfExtCancelado:
    case sdfDenegado:
    case sdfInutilizado:
        return true;
    default:
        return false;
    }
}

// An emptied document loses its participant, dates, codes of payment and
// freight and its amounts (the record itself); an unused one its key too.
void EsvaziaC100(W &, TRegistroC100 &r)
{
    // Runs as the Prepare step of the C100 table, ahead of the line, so that Emitido later finds
    // the amounts already at zero.
    if (!Esvaziado(r))
        return;
    r.COD_PART.clear();
    r.DT_DOC = TDateTime();
    r.DT_E_S = TDateTime();
    r.IND_PGTO = tpNenhum;
    r.IND_FRT = tfNenhum;
    // The list holds pointers to members, and r.*valor reaches each field in this record. It names
    // the same sixteen amounts as the FIS_EPC_C100_VALOR rows of the header; one added there but
    // not here would keep its value in a cancelled document, since Emitido empties zeros only.
    for (Currency TRegistroC100::*valor :
         {&TRegistroC100::VL_DOC, &TRegistroC100::VL_DESC, &TRegistroC100::VL_ABAT_NT, &TRegistroC100::VL_MERC,
          &TRegistroC100::VL_FRT, &TRegistroC100::VL_SEG, &TRegistroC100::VL_OUT_DA, &TRegistroC100::VL_BC_ICMS,
          &TRegistroC100::VL_ICMS, &TRegistroC100::VL_BC_ICMS_ST, &TRegistroC100::VL_ICMS_ST,
          &TRegistroC100::VL_IPI, &TRegistroC100::VL_PIS, &TRegistroC100::VL_COFINS, &TRegistroC100::VL_PIS_ST,
          &TRegistroC100::VL_COFINS_ST})
        r.*valor = Currency();
    // A cancelled or denied document keeps its CHV_NFE.
    if (r.COD_SIT == sdfInutilizado)
        r.CHV_NFE.clear();
}

// An amount of the document; empty when zero in an emptied one.
template <auto Member>
std::optional<Currency> Emitido(const W &, const TRegistroC100 &r)
{
    // Both tests matter: a VL_DESC of zero in a regular document is still written as an amount,
    // while the same zero in a cancelled one gives nullopt, an empty field.
    if (Esvaziado(r) && (r.*Member).IsZero())
        return std::nullopt;
    return r.*Member;
}

QString IndOperC100(const W &, const TRegistroC100 &r) { return IndTipoOperToStr(r.IND_OPER); }

// "Sem pagamento" was "9" before July 2012.
constexpr QStringView IndPgto[] = {u"0", u"1", u"2", u""};
// The same IND_PGTO value is looked up in either table, so both must keep the same order; they
// differ in the third entry alone, "2" against "9".
constexpr QStringView IndPgtoAte201206[] = {u"0", u"1", u"9", u""};

QString IndPgtoC100(const W &w, const TRegistroC100 &r)
{
    // The date is asked of the writer, not of r.DT_DOC, so the document's own date has no part in
    // the choice.
    return DesdeDia(w, 2012, 7, 1) ? CodeOf(IndPgto, r.IND_PGTO) : CodeOf(IndPgtoAte201206, r.IND_PGTO);
}

QString IndFrtC100(const W &, const TRegistroC100 &r) { return IndFrtToStr(r.IND_FRT); }

constexpr QStringView IndApur[] = {u"0", u"1", u""};

QString IndApurC170(const W &, const TRegistroC170 &r) { return CodeOf(IndApur, r.IND_APUR); }

// --- The tables ---

namespace rC100 {
using R = TRegistroC100;
// The header's field list names R, Emitido and the Ind functions without declaring them; they are
// resolved here, so the alias R and those functions must come before this row.
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_C100_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {SPED_CHILD_ROW(C110), SPED_CHILD_ROW(C111), SPED_CHILD_ROW(C120),
                                         SPED_CHILD_ROW(C170), SPED_CHILD_ROW(C175)};
// C100 is the one table spelled out in this file with a Prepare step; C180 and C190 set none.
constexpr TSpedRecordTable<W, R> Table{.Code = u"C100", .Parent = u"C010", .Counter = &W::RegistroC100Count,
                                       .Prepare = EsvaziaC100, .Fields = Fields, .Children = Children};
} // namespace rC100

SPED_LIST_TABLE(FIS_EPC, C110, C100)
SPED_LIST_TABLE(FIS_EPC, C111, C100)
SPED_LIST_TABLE(FIS_EPC, C120, C100)
SPED_LIST_TABLE(FIS_EPC, C170, C100)
SPED_LIST_TABLE(FIS_EPC, C175, C100)

namespace rC180 {
using R = TRegistroC180;
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_C180_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {SPED_CHILD_ROW(C181), SPED_CHILD_ROW(C185), SPED_CHILD_ROW(C188)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C180", .Parent = u"C010", .Counter = &W::RegistroC180Count, .Fields = Fields, .Children = Children};
} // namespace rC180

SPED_LIST_TABLE(FIS_EPC, C181, C180)
SPED_LIST_TABLE(FIS_EPC, C185, C180)
SPED_LIST_TABLE(FIS_EPC, C188, C180)

namespace rC190 {
using R = TRegistroC190;
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_C190_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {SPED_CHILD_ROW(C191), SPED_CHILD_ROW(C195), SPED_CHILD_ROW(C198),
                                         SPED_CHILD_ROW(C199)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"C190", .Parent = u"C010", .Counter = &W::RegistroC190Count, .Fields = Fields, .Children = Children};
} // namespace rC190

SPED_LIST_TABLE(FIS_EPC, C191, C190)
SPED_LIST_TABLE(FIS_EPC, C195, C190)
SPED_LIST_TABLE(FIS_EPC, C198, C190)
SPED_LIST_TABLE(FIS_EPC, C199, C190)

} // namespace

// These three write the group heads; the childless records get their writers from the pair list
// below. A new child needs its list table, its row in the parent's Children and its pair in that
// list.
FIS_EPC_BLOCO_C_DEFINE_GROUP(C100)
FIS_EPC_BLOCO_C_DEFINE_GROUP(C180)
FIS_EPC_BLOCO_C_DEFINE_GROUP(C190)

#define FIS_EPC_BLOCO_C_DOCUMENTOS(X)                                                                  \
    X(C110, C100) X(C111, C100) X(C120, C100) X(C170, C100) X(C175, C100) X(C181, C180) X(C185, C180) \
    X(C188, C180) X(C191, C190) X(C195, C190) X(C198, C190) X(C199, C190)
FIS_EPC_BLOCO_C_DOCUMENTOS(FIS_EPC_BLOCO_C_DEFINE_WRITER)
#undef FIS_EPC_BLOCO_C_DOCUMENTOS

} // namespace FisEPCBloco_C_Class
