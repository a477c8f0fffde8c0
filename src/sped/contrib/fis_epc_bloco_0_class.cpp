// The record tables of block 0 and the writer that runs them.
#include "sped/contrib/fis_epc_bloco_0_class.h"

#include "fiscal/txtfile/fis_txt_checks.h"
#include "sped/common/sped_code_table.h"
#include "sped/common/sped_short_tables.h"

#include <optional>

namespace FisEPCBloco_0_Class {

using namespace SpedRecords;

namespace {

using W = TBloco_0;

// --- Values and gates the field tables refer to ---

constexpr QStringView IndSitEsp[] = {u"0", u"1", u"2", u"3", u"4", u""};
// An entry's position stands for the enum value, so the order in these arrays has to follow the
// order of the enums. A code cannot be worked out from the position: the sixth entry of IndAtiv is
// "9", not "5".
constexpr QStringView IndNatPJ[] = {u"00", u"01", u"02", u"03", u"04", u"05", u""};
constexpr QStringView IndAtiv[] = {u"0", u"1", u"2", u"3", u"4", u"9"};
constexpr QStringView CodIncTrib[] = {u"1", u"2", u"3"};
constexpr QStringView IndAproCred[] = {u"1", u"2"};
constexpr QStringView CodTipoCont[] = {u"1", u"2"};
constexpr QStringView IndRegCum[] = {u"1", u"2", u"9"};
// Twelve entries, with a jump at the end: after "10" comes "99", so the last item type must stay
// last in its enum too.
constexpr QStringView TipoItem[] = {u"00", u"01", u"02", u"03", u"04", u"05",
                                    u"06", u"07", u"08", u"09", u"10", u"99"};
constexpr QStringView NaturezaConta[] = {u"01", u"02", u"03", u"04", u"05", u"09"};
constexpr QStringView IndCTA[] = {u"S", u"A"};

// The layout version is read from record 0000 each time, so COD_VER must be set before any line
// that depends on it is written, and the records must exist when this is called.
TFisCodVer Versao(const W &w) { return w.Registro0000()->COD_VER; }

QString CodVer0000(const W &, const TRegistro0000 &r) { return CodVerToStr(r.COD_VER); }
QString IndSitEsp0000(const W &, const TRegistro0000 &r) { return CodeOf(IndSitEsp, r.IND_SIT_ESP); }
QString IndNatPJ0000(const W &, const TRegistro0000 &r) { return CodeOf(IndNatPJ, r.IND_NAT_PJ); }
QString IndAtiv0000(const W &, const TRegistro0000 &r) { return CodeOf(IndAtiv, r.IND_ATIV); }

// The receipt of the rectified file, only in a rectifying one.
QString NumRecAnterior0000(const W &, const TRegistro0000 &r)
{
    // A receipt number left over in an original file is dropped here without an error: the member
    // keeps its text and the line gets an empty field.
    return r.TIPO_ESCRIT == tpEscrRetificadora ? r.NUM_REC_ANTERIOR : QString();
}

bool Cumulativo(const TRegistro0110 &r) { return r.COD_INC_TRIB == codEscrOpIncCumulativo; }

QString CodIncTrib0110(const W &, const TRegistro0110 &r) { return CodeOf(CodIncTrib, r.COD_INC_TRIB); }

// Empty for the cumulative regime from layout 1.01 on.
QString IndAproCred0110(const W &w, const TRegistro0110 &r)
{
    // The comparison relies on the enum listing layouts from old to new. Under the cumulative
    // regime layout 1.01 leaves the field empty, while an earlier one still writes the code; under
    // the other regimes the code is written in any layout.
    if (Versao(w) >= vlVersao101 && Cumulativo(r))
        return QString();
    return CodeOf(IndAproCred, r.IND_APRO_CRED);
}

QString CodTipoCont0110(const W &, const TRegistro0110 &r) { return CodeOf(CodTipoCont, r.COD_TIPO_CONT); }

// Only for the cumulative regime of a company that is no financial institution.
QString IndRegCum0110(const W &w, const TRegistro0110 &r)
{
    // Either condition alone empties the field: a non-cumulative regime, or IND_ATIV set to
    // indAtivoFincanceira in record 0000.
    if (!Cumulativo(r) || w.Registro0000()->IND_ATIV == indAtivoFincanceira)
        return QString();
    return CodeOf(IndRegCum, r.IND_REG_CUM);
}

// A gate differs from an empty value: before 2.01 the field is missing from the 0110 line
// altogether, whereas from 2.01 on its place is there even when IndRegCum0110 returns nothing.
bool DesdeVersao201(const W &w) { return Versao(w) >= vlVersao201; }

// The apportionment 0111 follows a non-cumulative (or mixed) regime that
// apportions its credits proportionally.
bool Com0111(const W &w)
{
    // A gate receives just the writer, so the regime is fetched through the opener instead of from
    // the 0111 record's parent. The 0110 is a value member of the opener, so this needs no check
    // that it was created.
    const TRegistro0110 &r = w.Registro0001()->Registro0110;
    return (r.COD_INC_TRIB == codEscrOpIncNaoCumulativo || r.COD_INC_TRIB == codEscrOpIncAmbos) &&
           r.IND_APRO_CRED == indMetodoDeRateioProporcional;
}

// The limit is inclusive: a period starting on 1 March 2014 has the record, one starting on 28
// February does not. The date is the writer's own DT_INI, not the member of that name in record
// 0000.
bool Desde20140301(const W &w) { return w.DT_INI() >= EncodeDate(2014, 3, 1); }

// A foreign participant has no municipality.
std::optional<int> CodMun0150(const W &, const TRegistro0150 &r)
{
    // Both spellings of Brazil's country code are accepted, as exact text. Any other value, an
    // empty COD_PAIS included, drops the municipality: 3550308 with "01058" is written, but with
    // COD_PAIS left empty it is not.
    if (r.COD_PAIS == u"01058" || r.COD_PAIS == u"1058")
        return r.COD_MUN;
    // No value at all is returned, not 0, so that the field stays empty and does not show a
    // number.
    return std::nullopt;
}

QString TipoItem0200(const W &, const TRegistro0200 &r) { return CodeOf(TipoItem, r.TIPO_ITEM); }

// codIndTabI "01" to codIndiTabXII "12".
QString CodTab0208(const W &, const TRegistro0208 &r)
{
    // Pads the enum's number to two digits, so 3 becomes "03" and 12 stays "12". This ties the
    // code to the enum's numbering: inserting a value in the middle would change what is written.
    return QStringLiteral("%1").arg(int(r.COD_TAB), 2, 10, QChar(u'0'));
}

QString CodNatCC0500(const W &, const TRegistro0500 &r) { return CodeOf(NaturezaConta, r.COD_NAT_CC); }
QString IndCTA0500(const W &, const TRegistro0500 &r) { return CodeOf(IndCTA, r.IND_CTA); }

bool NaturezaContaValida(const QString &code)
{
    // This looks for the text inside one joined string, so it is meant for whole two-digit codes
    // such as "03", which is what CodNatCC0500 supplies. The empty case is tested first because
    // every string contains the empty one.
    return !code.isEmpty() && QStringLiteral("01,02,03,04,05,09,10,99").contains(code);
}

bool Com0145(W &, TRegistro0145 &r) { return !r.COD_INC_TRIB.isEmpty(); }
// Blanks are trimmed for the test alone; the member itself is left as it was filled.
bool Com0206(W &, TRegistro0206 &r) { return !r.COD_COMB.trimmed().isEmpty(); }
// Since each item owns a 0208, this marker value is the way to say that the item has none.
bool Com0208(W &, TRegistro0208 &r) { return r.COD_TAB != codIndiTabNaoTem; }

// The messages take text for their %s, so the integer code is converted before it is passed on.
QString Mun(int code) { return QString::number(code); }

// --- The tables, in the order of the block ---

namespace r0000 {
using R = TRegistro0000;
// Each row states the condition that must hold, and the message is for when it does not. The rows
// stand without commas between them because SPED_CHECK brings its own separator.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(funChecaCNPJ(r.CNPJ), "(0-0000) ENTIDADE: O CNPJ \"%s\" digitado é inválido!", r.CNPJ)
    SPED_CHECK(funChecaUF(r.UF), "(0-0000) ENTIDADE: A UF \"%s\" digitada é inválido!", r.UF)
    SPED_CHECK(funChecaMUN(r.COD_MUN), "(0-0000) ENTIDADE: O código do município \"%s\" digitado é inválido!",
               Mun(r.COD_MUN))};
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_0000_FIELDS(SPED_FIELD_ROW)};
// Designated initializers must follow the order of the members' declaration, so a new option has
// to go in its proper place between .Counter and .Fields.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"0000", .Parent = u"", .List = false, .Checks = Checks, .Fields = Fields};
} // namespace r0000

SPED_LIST_TABLE(FIS_EPC, 0035, 0001, .Gate = Desde20140301)

namespace r0100 {
using R = TRegistro0100;
// One document is enough for the first row, and text made of blanks counts as missing: a CPF of
// spaces with an empty CNPJ fails it.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(!r.CPF.trimmed().isEmpty() || !r.CNPJ.trimmed().isEmpty(),
               "(0-0100) CONTADOR %s: O CNPJ/CPF é obrigatório!", r.NOME)
    SPED_CHECK(!r.CRC.isEmpty(), "(0-0100) CONTADOR %s: O CRC é obrigatório!", r.NOME)
    SPED_CHECK(funChecaCPF(r.CPF), "(0-0100) CONTADOR %s: O CPF \"%s\" digitado é inválido!", r.NOME, r.CPF)
    SPED_CHECK(funChecaCNPJ(r.CNPJ), "(0-0100) CONTADOR %s: O CNPJ \"%s\" digitado é inválido!", r.NOME, r.CNPJ)
    SPED_CHECK(funChecaMUN(r.COD_MUN), "(0-0100) CONTADOR %s: O código do município \"%s\" digitado é inválido!",
               r.NOME, Mun(r.COD_MUN))
    SPED_CHECK(!r.NOME.isEmpty(), "(0-0100) CONTADOR: O nome do contabilista/escritório é obrigatório!")};
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_0100_FIELDS(SPED_FIELD_ROW)};
// The tables that leave .List out, as this one does, belong to records kept in lists; the single
// records in this file say false.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"0100", .Parent = u"0001", .Counter = &W::Registro0100Count, .Checks = Checks, .Fields = Fields};
} // namespace r0100

SPED_SINGLE_PARENT_TABLE(FIS_EPC, 0110, 0001, 0111)
SPED_SINGLE_TABLE(FIS_EPC, 0111, 0110, .Gate = Com0111)
SPED_LIST_TABLE(FIS_EPC, 0120, 0001)

namespace r0140 {
using R = TRegistro0140;
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_0140_FIELDS(SPED_FIELD_ROW)};
// The order of the rows is the order of the lines under each establishment, and it has to be kept
// apart from the order in which the caller creates the records.
constexpr TSpedChild<W, R> Children[] = {
    SPED_CHILD_ROW(0145), SPED_CHILD_ROW(0150), SPED_CHILD_ROW(0190),
    SPED_CHILD_ROW(0200), SPED_CHILD_ROW(0400), SPED_CHILD_ROW(0450)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"0140", .Parent = u"0001", .Counter = &W::Registro0140Count, .Fields = Fields, .Children = Children};
} // namespace r0140

SPED_SINGLE_TABLE(FIS_EPC, 0145, 0140, .Writes = Com0145)

namespace r0150 {
using R = TRegistro0150;
// Unlike the accountant, a participant may have neither document: an empty CNPJ or CPF passes, and
// a filled one must be valid. Only the name is required.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(r.CNPJ.isEmpty() || funChecaCNPJ(r.CNPJ), "(0-0150) %s-%s, o CNPJ \"%s\" digitado é inválido!",
               r.COD_PART, r.NOME, r.CNPJ)
    SPED_CHECK(r.CPF.isEmpty() || funChecaCPF(r.CPF), "(0-0150) %s-%s, o CPF \"%s\" digitado é inválido!",
               r.COD_PART, r.NOME, r.CPF)
    SPED_CHECK(!r.NOME.isEmpty(), "(0-0150) O nome do participante é obrigatório!")};
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_0150_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"0150", .Parent = u"0140", .Counter = &W::Registro0150Count, .Checks = Checks, .Fields = Fields};
} // namespace r0150

SPED_LIST_TABLE(FIS_EPC, 0190, 0140)

namespace r0200 {
using R = TRegistro0200;
// The genre code is optional, so an empty one passes without being looked up.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(r.COD_GEN.isEmpty() || funChecaGENERO(r.COD_GEN),
               "(0-0200) O código do gênero \"%s\" digitado é inválido!", r.COD_GEN)};
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_0200_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {SPED_CHILD_ROW(0205), SPED_CHILD_ROW(0206), SPED_CHILD_ROW(0208)};
constexpr TSpedRecordTable<W, R> Table{.Code = u"0200", .Parent = u"0140", .Counter = &W::Registro0200Count,
                                       .Checks = Checks, .Fields = Fields, .Children = Children};
} // namespace r0200

SPED_LIST_TABLE(FIS_EPC, 0205, 0200)
SPED_SINGLE_TABLE(FIS_EPC, 0206, 0200, .Writes = Com0206)
SPED_SINGLE_TABLE(FIS_EPC, 0208, 0200, .Writes = Com0208)
SPED_LIST_TABLE(FIS_EPC, 0400, 0140)
SPED_LIST_TABLE(FIS_EPC, 0450, 0140)

namespace r0500 {
using R = TRegistro0500;
// The checks call the same value functions as the field descriptors, so what is tested is exactly
// the text that goes on the line.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(NaturezaContaValida(CodNatCC0500(w, r)),
               "(0-0500) O código da natureza da conta/grupo de contas \"%s\" digitado é inválido!",
               CodNatCC0500(w, r))
    SPED_CHECK(IndCTA0500(w, r) == u"S" || IndCTA0500(w, r) == u"A",
               "(0-0500) O indicador \"%s\" do tipo de conta, deve ser informado  S ou A!", IndCTA0500(w, r))};
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_0500_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"0500", .Parent = u"0001", .Counter = &W::Registro0500Count, .Checks = Checks, .Fields = Fields};
} // namespace r0500

SPED_LIST_TABLE(FIS_EPC, 0600, 0001)
SPED_SINGLE_TABLE(FIS_EPC, 0900, 0001)

namespace r0001 {
using R = TRegistro0001;
// IND_MOV is inherited from TOpenBlocos, so no struct needs this list. It lives just long enough
// to build the descriptors.
#define FIS_EPC_0001_FIELDS(F) F(TFisIndMov, IND_MOV, "i", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_0001_FIELDS(SPED_FIELD_ROW)};
#undef FIS_EPC_0001_FIELDS
// Puts 0110 before the establishments and the 0900 totals last, whatever order the caller filled
// them in.
constexpr TSpedChild<W, R> Children[] = {
    SPED_CHILD_ROW(0035), SPED_CHILD_ROW(0100), SPED_CHILD_ROW(0110), SPED_CHILD_ROW(0120),
    SPED_CHILD_ROW(0140), SPED_CHILD_ROW(0500), SPED_CHILD_ROW(0600), SPED_CHILD_ROW(0900)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"0001", .Parent = u"", .List = false, .Fields = Fields, .Children = Children};
} // namespace r0001

namespace r0990 {
using R = TRegistro0990;
constexpr TSpedField<W, R> Fields[] = {FIS_EPC_0990_FIELDS(SPED_FIELD_ROW)};
// The only table in this file that turns CountsLine off.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"0990", .Parent = u"", .List = false, .Fields = Fields, .CountsLine = false};
} // namespace r0990

} // namespace

TBloco_0::TBloco_0() { CriaRegistros(); }

TBloco_0::~TBloco_0() { LiberaRegistros(); }

// Serves for the first set-up and for starting over: each assignment frees the former record with
// its whole tree, so pointers handed out earlier by the New methods must not be used afterwards.
// The counters go back to 0 with the records they count.
void TBloco_0::CriaRegistros()
{
    fRegistro0000 = std::make_unique<TRegistro0000>();
    fRegistro0001 = std::make_unique<TRegistro0001>();
    fRegistro0990 = std::make_unique<TRegistro0990>();
#define RESET_COUNTER(code) Registro##code##Count = 0;
    FIS_EPC_BLOCO_0_COUNTERS(RESET_COUNTER)
#undef RESET_COUNTER
}

// Leaves the three pointers null and the counters untouched. The creators and writers dereference
// those pointers without a test, so CriaRegistros must run before the block is used again.
void TBloco_0::LiberaRegistros()
{
    fRegistro0000.reset();
    fRegistro0001.reset();
    fRegistro0990.reset();
}

// A second call returns the same record with its values kept, unlike the list creators, which
// append a new one each time.
TRegistro0900 *TBloco_0::Registro0900New()
{
    if (!fRegistro0001->Registro0900)
        fRegistro0001->Registro0900 = std::make_unique<TRegistro0900>();
    return fRegistro0001->Registro0900.get();
}

// These lists sit directly in the opener, which CriaRegistros builds, so there is no parent to
// look for. The establishment's lists below go through UltimoDe instead, which raises the
// missing-parent message when there is no 0140 yet.
#define DEFINE_LIST_NEW(code) \
    TRegistro##code *TBloco_0::Registro##code##New() { return fRegistro0001->Registro##code.New(); }
FIS_EPC_BLOCO_0_LISTS(DEFINE_LIST_NEW)
#undef DEFINE_LIST_NEW

#define DEFINE_CHILD_NEW(code)                                                          \
    TRegistro##code *TBloco_0::Registro##code##New()                                    \
    {                                                                                   \
        return UltimoDe(fRegistro0001->Registro0140, u"" #code, u"0140")->Registro##code.New(); \
    }
FIS_EPC_BLOCO_0_ESTABELECIMENTO(DEFINE_CHILD_NEW)
#undef DEFINE_CHILD_NEW

TRegistro0140 &TBloco_0::Ultimo0140() const { return *fRegistro0001->Registro0140.Last(); }

// Attaches to the last item of the last establishment, so a 0140 and then a 0200 must have been
// created before. An empty item list raises the missing-parent message.
TRegistro0205 *TBloco_0::Registro0205New()
{
    return UltimoDe(Ultimo0140().Registro0200, u"0205", u"0200")->Registro0205.New();
}

// Nothing is created: this hands out the member that the last establishment already has, so
// calling it twice gives the same record. It becomes a line once COD_INC_TRIB is filled.
TRegistro0145 *TBloco_0::Registro0145New() { return &Ultimo0140().Registro0145; }

// Needs an item in the last establishment, and returns that item's own member.
TRegistro0206 *TBloco_0::Registro0206New() { return &Ultimo0140().Registro0200.Last()->Registro0206; }

TRegistro0208 *TBloco_0::Registro0208New() { return &Ultimo0140().Registro0200.Last()->Registro0208; }

void TBloco_0::WriteRegistro0000() { WriteRecords(*this, *fRegistro0000, r0000::Table); }

void TBloco_0::WriteRegistro0001()
{
    // The last argument tells the opener's writer whether the block has data, so IND_MOV must be
    // set before this call.
    WriteOpener(*this, *fRegistro0001, r0001::Table, fRegistro0001->IND_MOV == imComDados);
}

void TBloco_0::WriteRegistro0990() { WriteCloser(*this, *fRegistro0990, r0990::Table); }

// Written by hand because the record sits behind a pointer that may be null. Without the test, a
// file that never called Registro0900New would dereference null here.
void TBloco_0::WriteRegistro0900(TRegistro0001 &AParent)
{
    if (AParent.Registro0900)
        WriteRecords(*this, *AParent.Registro0900, r0900::Table);
}

#define DEFINE_WRITER(code, parent) SPED_CHILD_WRITER(TBloco_0, code, parent)
// Generates the WriteRegistro methods that the child rows of the tables point to. A new child
// record needs an entry in this list as well as its table.
FIS_EPC_BLOCO_0_WRITERS(DEFINE_WRITER)
#undef DEFINE_WRITER

QStringList TBloco_0::FieldNames(const QString &code) const
{
    QStringList names;
// The expansion is one long chain of || ending in false, so it stops at the first table whose call
// returns true. The result goes to void because the names are collected in the list, which stays
// empty when no table matches the code.
#define FIELDS_OF(c) SpedRecords::FieldNamesIf(*this, code, r##c::Table, names) ||
    (void)(FIS_EPC_BLOCO_0_RECORDS(FIELDS_OF) false);
#undef FIELDS_OF
    return names;
}

} // namespace FisEPCBloco_0_Class
