// The record tables of block E and the writer that runs them.
#include "sped/fiscal/fis_efd_bloco_e_class.h"

#include "sped/fiscal/fis_efd_tables.h"

namespace FisEFDBloco_E_Class {

using namespace SpedRecords;
using FisEFDTables::UltimoDe;

namespace {

using W = TBloco_E;

// The gates below read the layout version through here, so a change to block 0's 0000 takes effect
// at the next gate call; nothing is cached in this block.
TFisCodVer CodVer(const W &w)
{
    // The pointer is set by the caller and may be null. Stopping here turns that into a catchable
    // exception instead of a null dereference.
    if (!w.Bloco_0())
        throw EFisSPEDFiscalException(QStringLiteral("O bloco E precisa do bloco 0 (Bloco_0) para ser gerado!"));
    return w.Bloco_0()->Registro0000()->COD_VER;
}

// --- Values and gates the field tables refer to ---

// E112, E230, E312: 0 to 3, 9 for opOutros and opNenhum.
template <class R>
int IndProcNumero(const W &, const R &r)
{
    // This relies on the order of the enumeration: opSecexRFB gives 3 and the values before it
    // keep their own number, while later ones collapse to 9. A value inserted before opSecexRFB
    // would shift the codes written.
    return r.IND_PROC <= opSecexRFB ? int(r.IND_PROC) : 9;
}

// E116, E250, E316: "0" to "3", "9" for opOutros, empty for opNenhum.
template <class R>
QString IndProcCodigo(const W &, const R &r)
{
    // opNenhum has to be caught before the comparison, which would otherwise turn it into "9" as
    // IndProcNumero does.
    if (r.IND_PROC == opNenhum)
        return QString();
    return QString::number(r.IND_PROC <= opSecexRFB ? int(r.IND_PROC) : 9);
}

// Same scheme as IndProcNumero: odDocumentoFiscal gives 3, odOutros gives 9.
int IndDocE530(const W &, const TRegistroE530 &r) { return r.IND_DOC <= odDocumentoFiscal ? int(r.IND_DOC) : 9; }

// E113: the key after DT_DOC in layout "003"; in the others last, from a
// period starting on 2017-01-01.
bool ChaveE113NoMeio(const W &w) { return CodVer(w) == vlVersao102; }
// It excludes ChaveE113NoMeio, so a line never has the key twice. With vlVersao112 and a period
// from 2016-12-01 neither holds and the line has 9 fields; from 2017-01-01 it has 10.
bool ChaveE113NoFim(const W &w) { return CodVer(w) != vlVersao102 && w.DT_INI() >= EncodeDate(2017, 1, 1); }
// E240: the key last from layout "005".
bool ChaveE240(const W &w) { return CodVer(w) > vlVersao103; }
// E116 and E250 have a line from layout "003", MES_REF from "004".
bool ComObrigacao(const W &w) { return CodVer(w) >= vlVersao102; }
// At vlVersao102 an E116 has 9 fields; at vlVersao103 MES_REF makes it 10.
bool ComMesRef(const W &w) { return CodVer(w) >= vlVersao103; }
// NUM_PROC of E116, E250, E316: 15 characters up to 015, 60 from 016.
bool Desde016(const W &w) { return CodVer(w) >= vlVersao115; }
// Defined as the negation of Desde016 so that exactly one of the two holds for a version and the
// length limits cannot overlap.
bool Ate015(const W &w) { return !Desde016(w); }
// E300 and its tree from layout "010".
bool ComDifal(const W &w) { return CodVer(w) >= vlVersao109; }
// E310's line by the end of the period.
bool Desde2017(const W &w) { return w.DT_FIN() >= EncodeDate(2017, 1, 1); }
// The negation of Desde2017, so one E310 form applies to a period. Both look at DT_FIN, unlike
// ChaveE113NoFim, which looks at DT_INI.
bool Ate2016(const W &w) { return !Desde2017(w); }

// The table is constexpr and cannot hold the address of one writer's members, so it holds this
// function, which hands out pointers to the events of the writer in use.
TSpedEvents EventosE990(const W &w)
{
    return {&w.OnBeforeWriteRegistroE990, &w.OnWriteRegistroE990, &w.OnAfterWriteRegistroE990};
}

// --- The tables, in the order of the block ---

namespace rE001 {
using R = TRegistroE001;
#define FIS_EFD_E001_FIELDS(F) F(TFisIndMov, IND_MOV, "i", nullptr, nullptr)
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_E001_FIELDS(SPED_FIELD_ROW)};
#undef FIS_EFD_E001_FIELDS
// This order is the order in the file: the E100s with all below them come before the first E200.
// E300 is listed for every layout; the gate in its own table keeps it out of the older ones.
constexpr TSpedChild<W, R> Children[] = {{u"E100", &W::WriteRegistroE100},
                                         {u"E200", &W::WriteRegistroE200},
                                         {u"E300", &W::WriteRegistroE300},
                                         {u"E500", &W::WriteRegistroE500}};
// There is no Counter here because the class has no RegistroE001Count. The line still enters the
// closer's total.
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"E001", .Parent = u"", .List = false, .Fields = Fields, .Children = Children};
} // namespace rE001

// The arguments are the record, its parent and its child; the PARENT2 form takes two children,
// written in the order given. A trailing .Gate decides whether the record has lines at all, and
// where it fails its counter stays at 0 too.
FIS_EFD_PARENT_TABLE(E100, E001, E110)

namespace rE110 {
using R = TRegistroE110;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_E110_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {
    {u"E111", &W::WriteRegistroE111}, {u"E115", &W::WriteRegistroE115}, {u"E116", &W::WriteRegistroE116}};
// List is false because an E100 holds its E110 as a member, not in a list. It is counted all the
// same: two E100s give a RegistroE110Count of 2.
constexpr TSpedRecordTable<W, R> Table{.Code = u"E110", .Parent = u"E100", .List = false,
                                       .Counter = &W::RegistroE110Count, .Fields = Fields, .Children = Children};
} // namespace rE110

FIS_EFD_PARENT2_TABLE(E111, E110, E112, E113)
FIS_EFD_LIST_TABLE(E112, E111)
FIS_EFD_LIST_TABLE(E113, E111)
FIS_EFD_LIST_TABLE(E115, E110)
FIS_EFD_LIST_TABLE(E116, E110, .Gate = ComObrigacao)

FIS_EFD_PARENT_TABLE(E200, E001, E210)
FIS_EFD_PARENT2_TABLE(E210, E200, E220, E250)
FIS_EFD_PARENT2_TABLE(E220, E210, E230, E240)
FIS_EFD_LIST_TABLE(E230, E220)
FIS_EFD_LIST_TABLE(E240, E220)
FIS_EFD_LIST_TABLE(E250, E210, .Gate = ComObrigacao)

FIS_EFD_PARENT_TABLE(E300, E001, E310, .Gate = ComDifal)
FIS_EFD_PARENT2_TABLE(E310, E300, E311, E316)
FIS_EFD_PARENT2_TABLE(E311, E310, E312, E313)
FIS_EFD_LIST_TABLE(E312, E311)
FIS_EFD_LIST_TABLE(E313, E311)
FIS_EFD_LIST_TABLE(E316, E310)

FIS_EFD_PARENT2_TABLE(E500, E001, E510, E520)
FIS_EFD_LIST_TABLE(E510, E500)
FIS_EFD_PARENT_TABLE(E520, E500, E530)
FIS_EFD_PARENT_TABLE(E530, E520, E531)
FIS_EFD_LIST_TABLE(E531, E530)

namespace rE990 {
using R = TRegistroE990;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_E990_FIELDS(SPED_FIELD_ROW)};
// CountsLine is off for the closer, whose total nevertheless includes its own line: an empty block
// ends in "|E990|2|".
constexpr TSpedRecordTable<W, R> Table{.Code = u"E990", .Parent = u"", .List = false, .Fields = Fields,
                                       .Events = EventosE990, .CountsLine = false};
} // namespace rE990

} // namespace

TBloco_E::TBloco_E() { CriaRegistros(); }

TBloco_E::~TBloco_E() { LiberaRegistros(); }

// Any tree held before is freed by the assignments, so record pointers obtained earlier from the
// creators become invalid. The counters go back to 0 with the records they counted.
void TBloco_E::CriaRegistros()
{
    fRegistroE001 = std::make_unique<TRegistroE001>();
    fRegistroE990 = std::make_unique<TRegistroE990>();
#define RESET_COUNTER(code) Registro##code##Count = 0;
    FIS_EFD_BLOCO_E_COUNTERS(RESET_COUNTER)
#undef RESET_COUNTER
}

// The record pointers are null afterwards, and the creators, writers and QtdLin dereference them,
// so CriaRegistros has to run before the block is used again.
void TBloco_E::LiberaRegistros()
{
    fRegistroE001.reset();
    fRegistroE990.reset();
}

// --- Creators ---

#define DEFINE_LIST_NEW(code) \
    TRegistro##code *TBloco_E::Registro##code##New() { return fRegistroE001->Registro##code.New(); }
DEFINE_LIST_NEW(E100)
DEFINE_LIST_NEW(E200)
DEFINE_LIST_NEW(E300)
DEFINE_LIST_NEW(E500)
#undef DEFINE_LIST_NEW

TRegistroE110 *TBloco_E::RegistroE110New() { return &fRegistroE001->RegistroE100.Last()->RegistroE110; }

// The creators below a parent: record type, parent type, the list whose
// last record takes the new one (the E100s for the E110's children, one
// E110 each), the new record's list in that record.
#define FIS_EFD_BLOCO_E_CHILDREN(X)                                                                  \
    X(E111, E110, e001.RegistroE100, RegistroE110.RegistroE111)                                      \
    X(E112, E111, e001.RegistroE100.Last()->RegistroE110.RegistroE111, RegistroE112)                 \
    X(E113, E111, e001.RegistroE100.Last()->RegistroE110.RegistroE111, RegistroE113)                 \
    X(E115, E110, e001.RegistroE100, RegistroE110.RegistroE115)                                      \
    X(E116, E110, e001.RegistroE100, RegistroE110.RegistroE116)                                      \
    X(E210, E200, e001.RegistroE200, RegistroE210)                                                   \
    X(E220, E210, e001.RegistroE200.Last()->RegistroE210, RegistroE220)                              \
    X(E230, E220, e001.RegistroE200.Last()->RegistroE210.Last()->RegistroE220, RegistroE230)         \
    X(E240, E220, e001.RegistroE200.Last()->RegistroE210.Last()->RegistroE220, RegistroE240)         \
    X(E250, E210, e001.RegistroE200.Last()->RegistroE210, RegistroE250)                              \
    X(E310, E300, e001.RegistroE300, RegistroE310)                                                   \
    X(E311, E310, e001.RegistroE300.Last()->RegistroE310, RegistroE311)                              \
    X(E312, E311, e001.RegistroE300.Last()->RegistroE310.Last()->RegistroE311, RegistroE312)         \
    X(E313, E311, e001.RegistroE300.Last()->RegistroE310.Last()->RegistroE311, RegistroE313)         \
    X(E316, E310, e001.RegistroE300.Last()->RegistroE310, RegistroE316)                              \
    X(E510, E500, e001.RegistroE500, RegistroE510)                                                   \
    X(E520, E500, e001.RegistroE500, RegistroE520)                                                   \
    X(E530, E520, e001.RegistroE500.Last()->RegistroE520, RegistroE530)                              \
    X(E531, E530, e001.RegistroE500.Last()->RegistroE520.Last()->RegistroE530, RegistroE531)

// The two list arguments are pasted as expressions over e001. E112 becomes
// UltimoDe(e001.RegistroE100.Last()->RegistroE110.RegistroE111, u"E112",
// u"E111")->RegistroE112.New(), so with no E100 the inner Last() fails before UltimoDe can name
// the parent.
#define DEFINE_CHILD_NEW(code, parent, pais, filhos)                          \
    TRegistro##code *TBloco_E::Registro##code##New()                          \
    {                                                                         \
        const TRegistroE001 &e001 = *fRegistroE001;                           \
        return UltimoDe(pais, u"" #code, u"" #parent)->filhos.New();          \
    }
FIS_EFD_BLOCO_E_CHILDREN(DEFINE_CHILD_NEW)
#undef DEFINE_CHILD_NEW

// --- Writers ---

void TBloco_E::WriteRegistroE001()
{
    // Without data the tree is not entered, even if records are held. No gate asks for the version
    // then, which is why an empty block can be written without block 0.
    WriteOpener(*this, *fRegistroE001, rE001::Table, fRegistroE001->IND_MOV == imComDados);
}

// To be called after WriteRegistroE001, since the total it writes is gathered while the lines
// above are written.
void TBloco_E::WriteRegistroE990() { WriteCloser(*this, *fRegistroE990, rE990::Table); }

#define DEFINE_WRITER(code, parent) SPED_CHILD_WRITER(TBloco_E, code, parent)
// Each generated writer takes the parent record and is reached through the Children pointers of
// the parent's table, so the call for E001 walks the whole tree.
FIS_EFD_BLOCO_E_WRITERS(DEFINE_WRITER)
#undef DEFINE_WRITER

QStringList TBloco_E::FieldNames(const QString &code) const
{
    QStringList names;
// FieldNamesIf answers true once the code matches, and the || chain then stops. The variadic part
// swallows the parent type from the writers' list, and the closing false completes the last ||. An
// unknown code leaves names empty.
#define FIELDS_OF(c, ...) SpedRecords::FieldNamesIf(*this, code, r##c::Table, names) ||
    (void)(FIELDS_OF(E001)
    FIS_EFD_BLOCO_E_WRITERS(FIELDS_OF)
    FIELDS_OF(E990)
           false);
#undef FIELDS_OF
    return names;
}

} // namespace FisEFDBloco_E_Class
