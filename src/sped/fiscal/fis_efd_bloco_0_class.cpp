// The record tables of block 0 and the writer that runs them.
#include "sped/fiscal/fis_efd_bloco_0_class.h"

#include "fiscal/core/date_format.h"
#include "fiscal/txtfile/fis_txt_checks.h"
#include "sped/common/sped_record_table.h"

namespace FisEFDBloco_0_Class {

using namespace SpedRecords;

namespace {

using W = TBloco_0;

// --- Values and gates the field tables refer to ---

QString CodVer0000(const W &, const TRegistro0000 &r) { return CodVerToStr(r.COD_VER); }

// A profile outside the three cases gives a null QString, so the field comes out as empty text and
// nothing is raised here.
QString IndPerfil0000(const W &, const TRegistro0000 &r)
{
    switch (r.IND_PERFIL) {
    case pfPerfilA:
        return QStringLiteral("A");
    case pfPerfilB:
        return QStringLiteral("B");
    case pfPerfilC:
        return QStringLiteral("C");
    default:
        return QString();
    }
}

// Compares text exactly, so the code counts as domestic both with and without its leading zero. An
// empty COD_PAIS matches neither spelling and therefore counts as foreign.
bool Estrangeiro(const TRegistro0150 &r) { return r.COD_PAIS != u"01058" && r.COD_PAIS != u"1058"; }

// A foreign participant carries 9999999 whatever its COD_MUN holds.
QString CodMun0150(const W &, const TRegistro0150 &r)
{
    return Estrangeiro(r) ? QStringLiteral("9999999") : QString::number(r.COD_MUN);
}

// "00" to "10" in order, "99" for tiOutras.
QString TipoItem0200(const W &, const TRegistro0200 &r)
{
    // Tested first because the code of tiOutras is fixed, while every other code is computed from
    // the position of the value in its enumeration.
    if (r.TIPO_ITEM == tiOutras)
        return QStringLiteral("99");
    // The ordinal is the code, padded to two digits: 7 gives "07" and 10 gives "10". Reordering
    // the enumeration or inserting a value in it would change the codes written.
    return QStringLiteral("%1").arg(int(r.TIPO_ITEM), 2, 10, QChar(u'0'));
}

// The first day of the period decides, and the given day itself counts. For 2010-07-01, a period
// that begins on 2010-06-30 is still too early, even if it ends in July.
bool DesdeDia(const W &w, int year, int month, int day) { return w.DT_INI() >= EncodeDate(year, month, day); }
bool Desde20100701(const W &w) { return DesdeDia(w, 2010, 7, 1); }
bool Desde2015(const W &w) { return DesdeDia(w, 2015, 1, 1); }
bool Desde2017(const W &w) { return DesdeDia(w, 2017, 1, 1); }
// Goes by the layout version in 0000, not by the period, and relies on the version values being
// declared in ascending order. COD_VER must therefore be set before any gate that uses this is
// asked, and the 0000 record must exist.
bool Desde016(const W &w) { return w.Registro0000()->COD_VER >= vlVersao115; }
// 0210: "VÁLIDO ATÉ 31/12/2021", so up to 015.
bool Com0210(const W &w) { return Desde2015(w) && !Desde016(w); }
// 0002: industrial establishments from 2020 on, with or without data.
bool Escreve0002(const W &w) { return DesdeDia(w, 2020, 1, 1) && w.Registro0000()->IND_ATIV == atIndustrial; }

// A non-empty COD_GEN is stored back padded to two characters.
void PreparaCodGen(W &, TRegistro0200 &r)
{
    // An empty code has to stay empty, because the check of 0200 accepts an empty COD_GEN but
    // hands any other text to funChecaGENERO. The padded code replaces the caller's value in the
    // record and remains there afterwards.
    if (!r.COD_GEN.isEmpty())
        r.COD_GEN = funStrZero(r.COD_GEN, 2);
}

// Formats the two limits of the period for the message of the 0175 check.
QString DataCurta(TDateTime d) { return FormatDateTime(QStringLiteral("ddddd"), d); }

// COD_NAT_CC is searched as a part of the list of natures.
bool NaturezaConta(const QString &code)
{
    // The empty code needs its own test, since QString::contains finds an empty string in any
    // text. "02" is found in the list and passes; "06" is not and fails.
    return !code.isEmpty() && QStringLiteral("01,02,03,04,05,09,10,99").contains(code);
}

// The tables are constexpr and shared by all writers, while the handlers belong to one writer, so
// a table holds a function that fetches them from the writer it is given. It returns addresses,
// not copies, in the order before, on, after; the writer must outlive the result.
#define EVENTS_OF(code)                                                                                \
    TSpedEvents Eventos##code(const W &w)                                                              \
    {                                                                                                  \
        return {&w.OnBeforeWriteRegistro##code, &w.OnWriteRegistro##code, &w.OnAfterWriteRegistro##code}; \
    }
// Defines Eventos0000, Eventos0200 and so on for the types in the header's event list. A type must
// be in that list before its table can name such a function in .Events.
FIS_EFD_BLOCO_0_EVENTS(EVENTS_OF)
#undef EVENTS_OF

// --- The tables, in the order of the block ---

namespace r0000 {
using R = TRegistro0000;
// Each condition states what must hold, and the message is for when it does not. The entries have
// no commas between them because SPED_CHECK brings its own; adding one would not compile. CNPJ and
// CPF are both handed over even when empty, so the check functions decide about that case, unlike
// in 0150.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(funChecaCNPJ(r.CNPJ), "(0-0000) ENTIDADE: O CNPJ \"%s\" digitado é inválido!", r.CNPJ)
    SPED_CHECK(funChecaCPF(r.CPF), "(0-0000) ENTIDADE: O CPF \"%s\" digitado é inválido!", r.CPF)
    SPED_CHECK(funChecaUF(r.UF), "(0-0000) ENTIDADE: A UF \"%s\" digitada é inválido!", r.UF)
    SPED_CHECK(funChecaIE(r.IE, r.UF), "(0-0000) ENTIDADE: A inscrição estadual \"%s\" digitada é inválida!", r.IE)
    SPED_CHECK(funChecaMUN(r.COD_MUN), "(0-0000) ENTIDADE: O código do município \"%s\" digitado é inválido!",
               QString::number(r.COD_MUN))};
// The field list is expanded here, below the helper functions, because its rows can refer to them
// by name and they must already be declared.
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0000_FIELDS(SPED_FIELD_ROW)};
// No .Counter is given because the header declares none for 0000, 0001 and 0990. Designated
// initialisers must follow the order in which the table's members are declared, so a new one
// cannot go just anywhere.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"0000", .Parent = u"", .List = false, .Checks = Checks, .Fields = Fields, .Events = Eventos0000};
} // namespace r0000

namespace r0002 {
using R = TRegistro0002;
constexpr TSpedCheck<W, R> Checks[] = {SPED_CHECK(
    !r.CLAS_ESTAB_IND.isEmpty(), "(0-0002) Contribuinte Industrial ou equiparado a industrial deve ser "
                                 "informada a classificação do estabelecimento conforme tabela 4.5.5!")};
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0002_FIELDS(SPED_FIELD_ROW)};
// The parent is 0001, yet 0002 is missing from the children of 0001: it reaches the file through
// Write0002, because it does not depend on there being data. With atIndustrial, a DT_INI of
// 2020-01-01 opens the gate and 2019-12-31 does not.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"0002", .Parent = u"0001", .List = false, .Counter = &W::Registro0002Count, .Gate = Escreve0002,
    .Checks = Checks, .Fields = Fields};
} // namespace r0002

namespace r0005 {
using R = TRegistro0005;
// The postal code is checked against the UF of 0000, as 0005 is given none here to compare with.
// 0000 must therefore be filled in before 0001 is written.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(funChecaCEP(r.CEP, w.Registro0000()->UF),
               "(0-0005) COMPLEMENTO DA ENTIDADE \"%s\": O CEP \"%s\" digitada é inválido para a unidade de "
               "federação \"%s\"!",
               r.FANTASIA, r.CEP, w.Registro0000()->UF)};
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0005_FIELDS(SPED_FIELD_ROW)};
// The counter is a pointer to a member, not to a variable, so this one constant table serves any
// number of writers, each with its own count.
constexpr TSpedRecordTable<W, R> Table{.Code = u"0005", .Parent = u"0001", .List = false,
                                       .Counter = &W::Registro0005Count, .Checks = Checks, .Fields = Fields};
} // namespace r0005

namespace r0015 {
using R = TRegistro0015;
// The state registration is tested against the UF_ST of the same record, not against the UF of
// 0000.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(funChecaUF(r.UF_ST), "(0-0015) CONTRIBUINTE SUBSTITUTO: A UF \"%s\" digitada é inválido!", r.UF_ST)
    SPED_CHECK(funChecaIE(r.IE_ST, r.UF_ST),
               "(0-0015) CONTRIBUINTE SUBSTITUTO: A Inscrição Estadual \"%s\" digitada é inválida!", r.IE_ST)};
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0015_FIELDS(SPED_FIELD_ROW)};
// .List is left at its default here, as in the other tables whose records are kept in lists. The
// tables of single records, such as 0005 and 0100, set it to false.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"0015", .Parent = u"0001", .Counter = &W::Registro0015Count, .Checks = Checks, .Fields = Fields};
} // namespace r0015

namespace r0100 {
using R = TRegistro0100;
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(funChecaCPF(r.CPF), "(0-0100) CONTADOR: %s, o CPF \"%s\" digitado é inválido!", r.NOME, r.CPF)
    SPED_CHECK(funChecaCNPJ(r.CNPJ), "(0-0100) CONTADOR: %s, o CNPJ \"%s\" digitado é inválido!", r.NOME, r.CNPJ)
    SPED_CHECK(funChecaMUN(r.COD_MUN), "(0-0100) CONTADOR: %s, o código do município \"%s\" digitado é inválido!",
               r.NOME, QString::number(r.COD_MUN))
    SPED_CHECK(!r.NOME.isEmpty(), "(0-0100) CONTADOR: O nome do contabilista/escritório é obrigatório!")};
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0100_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"0100", .Parent = u"0001", .List = false, .Counter = &W::Registro0100Count, .Checks = Checks,
    .Fields = Fields};
} // namespace r0100

namespace r0150 {
using R = TRegistro0150;
// CNPJ and CPF may each be empty, and a record with neither passes these two checks. Messages join
// r.CNPJ + r.CPF so that whichever one is filled in appears without a further test.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(r.CNPJ.isEmpty() || funChecaCNPJ(r.CNPJ), "(0-0150) %s-%s, o CNPJ \"%s\" digitado é inválido!",
               r.COD_PART, r.NOME, r.CNPJ)
    SPED_CHECK(r.CPF.isEmpty() || funChecaCPF(r.CPF), "(0-0150) %s-%s, o CPF \"%s\" digitado é inválido!",
               r.COD_PART, r.NOME, r.CPF)
    SPED_CHECK(!r.NOME.isEmpty(), "(0-0150) O nome do participante com CPF/CNPJ %s é obrigatório!", r.CNPJ + r.CPF)
    SPED_CHECK(!r.ENDERECO.isEmpty(), "(0-150) O Endereço do participante \"%s - %s - CPF/CNPJ %s\" é obrigatório!",
               r.COD_PART, r.NOME, r.CNPJ + r.CPF)};
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0150_FIELDS(SPED_FIELD_ROW)};
// The writer named here takes the 0150 record as its argument, so the changes are written from the
// participant that owns them.
constexpr TSpedChild<W, R> Children[] = {{u"0175", &W::WriteRegistro0175}};
constexpr TSpedRecordTable<W, R> Table{.Code = u"0150", .Parent = u"0001", .Counter = &W::Registro0150Count,
                                       .Checks = Checks, .Fields = Fields, .Children = Children};
} // namespace r0150

namespace r0175 {
using R = TRegistro0175;
// Both ends of the period are allowed: for January 2021, the dates 2021-01-01 and 2021-01-31 pass
// and 2021-02-01 fails. DT_INI and DT_FIN must be set on the writer beforehand.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(!(w.DT_INI() > r.DT_ALT) && !(r.DT_ALT > w.DT_FIN()),
               "(0-0175) ALTERAÇÃO NO CADASTRO DE CLIENTES/FORNECEDORES: A data da alteração deve estar no "
               "intervalo de: %s a %s!",
               DataCurta(w.DT_INI()), DataCurta(w.DT_FIN()))};
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0175_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"0175", .Parent = u"0150", .Counter = &W::Registro0175Count, .Checks = Checks, .Fields = Fields};
} // namespace r0175

namespace r0190 {
using R = TRegistro0190;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0190_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"0190", .Parent = u"0001", .Counter = &W::Registro0190Count, .Fields = Fields};
} // namespace r0190

namespace r0200 {
using R = TRegistro0200;
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(r.COD_GEN.isEmpty() || funChecaGENERO(r.COD_GEN),
               "(0-0200) O código do gênero \"%s\" digitado é inválido! Produto %s %s", r.COD_GEN, r.COD_BARRA,
               r.DESCR_ITEM)};
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0200_FIELDS(SPED_FIELD_ROW)};
// The order of these entries is the order of the types below a product. 0210 stays listed for all
// periods, since its own table carries the gate.
constexpr TSpedChild<W, R> Children[] = {{u"0205", &W::WriteRegistro0205},
                                         {u"0206", &W::WriteRegistro0206},
                                         {u"0210", &W::WriteRegistro0210},
                                         {u"0220", &W::WriteRegistro0220}};
// Prepare receives the record by non-const reference, unlike the functions that supply field
// values, because it changes COD_GEN in place.
constexpr TSpedRecordTable<W, R> Table{.Code = u"0200", .Parent = u"0001", .Counter = &W::Registro0200Count,
                                       .Prepare = PreparaCodGen, .Checks = Checks, .Fields = Fields,
                                       .Children = Children, .Events = Eventos0200};
} // namespace r0200

namespace r0205 {
using R = TRegistro0205;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0205_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"0205", .Parent = u"0200", .Counter = &W::Registro0205Count, .Fields = Fields};
} // namespace r0205

namespace r0206 {
using R = TRegistro0206;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0206_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{.Code = u"0206", .Parent = u"0200", .Counter = &W::Registro0206Count,
                                       .Fields = Fields, .Events = Eventos0206};
} // namespace r0206

namespace r0210 {
using R = TRegistro0210;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0210_FIELDS(SPED_FIELD_ROW)};
// Both halves of the gate must hold. A DT_INI of 2014-12-31 closes it whatever the version, and a
// COD_VER of vlVersao115 or later closes it whatever the date.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"0210", .Parent = u"0200", .Counter = &W::Registro0210Count, .Gate = Com0210, .Fields = Fields};
} // namespace r0210

namespace r0220 {
using R = TRegistro0220;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0220_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"0220", .Parent = u"0200", .Counter = &W::Registro0220Count, .Fields = Fields};
} // namespace r0220

namespace r0300 {
using R = TRegistro0300;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0300_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {{u"0305", &W::WriteRegistro0305}};
constexpr TSpedRecordTable<W, R> Table{.Code = u"0300", .Parent = u"0001", .Counter = &W::Registro0300Count,
                                       .Gate = Desde20100701, .Fields = Fields, .Children = Children};
} // namespace r0300

namespace r0305 {
using R = TRegistro0305;
// Every 0300 contains its 0305 as a member, so the object exists even if the caller never touched
// it. This test tells a used one by its contents: both COD_CCUS and FUNC must be filled in, and
// one alone is not enough.
bool ComUso(W &, R &r) { return !r.COD_CCUS.isEmpty() && !r.FUNC.isEmpty(); }
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0305_FIELDS(SPED_FIELD_ROW)};
// The gate depends on the writer alone and repeats that of 0300, while ComUso looks at the single
// record.
constexpr TSpedRecordTable<W, R> Table{.Code = u"0305", .Parent = u"0300", .List = false,
                                       .Counter = &W::Registro0305Count, .Gate = Desde20100701,
                                       .Writes = ComUso, .Fields = Fields};
} // namespace r0305

namespace r0400 {
using R = TRegistro0400;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0400_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"0400", .Parent = u"0001", .Counter = &W::Registro0400Count, .Fields = Fields};
} // namespace r0400

namespace r0450 {
using R = TRegistro0450;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0450_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"0450", .Parent = u"0001", .Counter = &W::Registro0450Count, .Fields = Fields};
} // namespace r0450

namespace r0460 {
using R = TRegistro0460;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0460_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"0460", .Parent = u"0001", .Counter = &W::Registro0460Count, .Fields = Fields};
} // namespace r0460

namespace r0500 {
using R = TRegistro0500;
// Empty values fail both checks. IND_CTA is compared exactly, so a lower-case "s" or "a" is
// refused.
constexpr TSpedCheck<W, R> Checks[] = {
    SPED_CHECK(NaturezaConta(r.COD_NAT_CC),
               "(0-0500) O código da natureza da conta/grupo de contas \"%s\" digitado é inválido!", r.COD_NAT_CC)
    SPED_CHECK(r.IND_CTA == u"S" || r.IND_CTA == u"A",
               "(0-0500) O indicador \"%s\" do tipo de conta, deve ser informado  S ou A!", r.IND_CTA)};
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0500_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{.Code = u"0500", .Parent = u"0001", .Counter = &W::Registro0500Count,
                                       .Gate = Desde20100701, .Checks = Checks, .Fields = Fields,
                                       .Events = Eventos0500};
} // namespace r0500

namespace r0600 {
using R = TRegistro0600;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0600_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{.Code = u"0600", .Parent = u"0001", .Counter = &W::Registro0600Count,
                                       .Fields = Fields, .Events = Eventos0600};
} // namespace r0600

namespace r0001 {
using R = TRegistro0001;
// Defined on the spot in the same form as the other field lists, so that the single field of 0001
// goes through the same row macro.
#define FIS_EFD_0001_FIELDS(F) F(TFisIndMov, IND_MOV, "i", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0001_FIELDS(SPED_FIELD_ROW)};
#undef FIS_EFD_0001_FIELDS
// The order here is the order in the file. Types with another parent, such as 0175 or 0305, are
// listed in that parent's table instead; naming them here would not fit, as their writers take a
// different record type.
constexpr TSpedChild<W, R> Children[] = {
    {u"0005", &W::WriteRegistro0005}, {u"0015", &W::WriteRegistro0015}, {u"0100", &W::WriteRegistro0100},
    {u"0150", &W::WriteRegistro0150}, {u"0190", &W::WriteRegistro0190}, {u"0200", &W::WriteRegistro0200},
    {u"0300", &W::WriteRegistro0300}, {u"0400", &W::WriteRegistro0400}, {u"0450", &W::WriteRegistro0450},
    {u"0460", &W::WriteRegistro0460}, {u"0500", &W::WriteRegistro0500}, {u"0600", &W::WriteRegistro0600}};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"0001", .Parent = u"", .List = false, .Fields = Fields, .Children = Children};
} // namespace r0001

namespace r0990 {
using R = TRegistro0990;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_0990_FIELDS(SPED_FIELD_ROW)};
// 0990 is the line that reports the block's total, and this is the one table that switches
// CountsLine off. It is written through WriteCloser rather than WriteRecords.
constexpr TSpedRecordTable<W, R> Table{.Code = u"0990", .Parent = u"", .List = false, .Fields = Fields,
                                       .Events = Eventos0990, .CountsLine = false};
} // namespace r0990

// Takes just the writer so that it can be passed to WriteOpener as a callback.
void Write0002(W &w) { WriteRecords(w, *w.Registro0002(), r0002::Table); }

// Builds the text for the generated child New methods, which raise it when the parent's list is
// empty. Otherwise they attach to the last parent: after creating participants A and B,
// Registro0175New adds to B, so children must be created before the next parent.
QString PaiInexistente(QStringView code, QStringView parent)
{
    // Passing both values in one arg call fills both places marked %2 and does not search the
    // inserted text for markers again.
    return QStringLiteral("O registro %1 deve ser filho do registro %2, e não existe nenhum %2 pai!")
        .arg(code, parent);
}

} // namespace

// A virtual call inside a constructor runs this class's version, so an override in a derived class
// would not be used here.
TBloco_0::TBloco_0() { CriaRegistros(); }

TBloco_0::~TBloco_0() { LiberaRegistros(); }

// Starts a fresh block. Assigning the new objects destroys the old ones with everything below
// them, so pointers obtained earlier from the New methods become invalid. The event handlers are
// left as they are.
void TBloco_0::CriaRegistros()
{
    fRegistro0000 = std::make_unique<TRegistro0000>();
    fRegistro0001 = std::make_unique<TRegistro0001>();
    fRegistro0002 = std::make_unique<TRegistro0002>();
    fRegistro0990 = std::make_unique<TRegistro0990>();
// The line count needs no reset of its own: QtdLin refers to a field of 0990, which has just been
// created anew.
#define RESET_COUNTER(code) Registro##code##Count = 0;
    FIS_EFD_BLOCO_0_COUNTERS(RESET_COUNTER)
#undef RESET_COUNTER
}

// Leaves the four pointers null, so the New, Write and QtdLin methods must not be used until
// CriaRegistros has run again. The counters per type keep their values.
void TBloco_0::LiberaRegistros()
{
    fRegistro0000.reset();
    fRegistro0001.reset();
    fRegistro0002.reset();
    fRegistro0990.reset();
}

// The record belongs to the list inside 0001; the caller gets a pointer to fill in and must not
// delete it.
#define DEFINE_LIST_NEW(code) \
    TRegistro##code *TBloco_0::Registro##code##New() { return fRegistro0001->Registro##code.New(); }
FIS_EFD_BLOCO_0_LISTS(DEFINE_LIST_NEW)
#undef DEFINE_LIST_NEW

#define DEFINE_CHILD_NEW(code, parent)                                                          \
    TRegistro##code *TBloco_0::Registro##code##New()                                            \
    {                                                                                           \
        const auto &parents = fRegistro0001->Registro##parent;                                  \
        if (parents.Count() == 0)                                                               \
            throw EFisSPEDFiscalException(PaiInexistente(u"" #code, u"" #parent));              \
        return parents.Last()->Registro##code.New();                                            \
    }
FIS_EFD_BLOCO_0_CHILDREN(DEFINE_CHILD_NEW)
#undef DEFINE_CHILD_NEW

TRegistro0305 *TBloco_0::Registro0305New() { return &fRegistro0001->Registro0300.Last()->Registro0305; }

void TBloco_0::WriteRegistro0000() { WriteRecords(*this, *fRegistro0000, r0000::Table); }

void TBloco_0::WriteRegistro0001()
{
    // Any IND_MOV other than imComDados passes false, so records already added below 0001 are held
    // back. Write0002 is handed over separately because its own gate decides.
    WriteOpener(*this, *fRegistro0001, r0001::Table, fRegistro0001->IND_MOV == imComDados, Write0002);
}

// Must be the last write of the block, since a line written afterwards would be missing from the
// total in QTD_LIN_0.
void TBloco_0::WriteRegistro0990() { WriteCloser(*this, *fRegistro0990, r0990::Table); }

// Defines the writers that the Children tables point to. A new type needs an entry in the header's
// writer list as well as in its parent's Children.
#define DEFINE_WRITER(code, parent) SPED_CHILD_WRITER(TBloco_0, code, parent)
FIS_EFD_BLOCO_0_WRITERS(DEFINE_WRITER)
#undef DEFINE_WRITER

QStringList TBloco_0::FieldNames(const QString &code) const
{
    QStringList names;
// Each type adds one call followed by ||, and the closing false completes the expression.
// Evaluation stops at the first type that matches, so the names come from a single table; for an
// unknown code all calls run and the list stays empty. The pasted name r##c requires each record
// namespace to be called r plus its code and to contain a Table.
#define FIELDS_OF(c) SpedRecords::FieldNamesIf(*this, code, r##c::Table, names) ||
    (void)(FIS_EFD_BLOCO_0_RECORDS(FIELDS_OF) false);
#undef FIELDS_OF
    return names;
}

} // namespace FisEFDBloco_0_Class
