// The record tables of block E and the writer that runs them.
#include "sped/fiscal/fis_efd_bloco_e_class.h"

#include "sped/fiscal/fis_efd_tables.h"

namespace FisEFDBloco_E_Class {

using namespace SpedRecords;
using FisEFDTables::UltimoDe;

namespace {

using W = TBloco_E;

TFisCodVer CodVer(const W &w)
{
    if (!w.Bloco_0())
        throw EFisSPEDFiscalException(QStringLiteral("O bloco E precisa do bloco 0 (Bloco_0) para ser gerado!"));
    return w.Bloco_0()->Registro0000()->COD_VER;
}

// --- Values and gates the field tables refer to ---

// E112, E230, E312: 0 to 3, 9 for opOutros and opNenhum.
template <class R>
int IndProcNumero(const W &, const R &r)
{
    return r.IND_PROC <= opSecexRFB ? int(r.IND_PROC) : 9;
}

// E116, E250, E316: "0" to "3", "9" for opOutros, empty for opNenhum.
template <class R>
QString IndProcCodigo(const W &, const R &r)
{
    if (r.IND_PROC == opNenhum)
        return QString();
    return QString::number(r.IND_PROC <= opSecexRFB ? int(r.IND_PROC) : 9);
}

int IndDocE530(const W &, const TRegistroE530 &r) { return r.IND_DOC <= odDocumentoFiscal ? int(r.IND_DOC) : 9; }

// E113: the key after DT_DOC in layout "003"; in the others last, from a
// period starting on 2017-01-01.
bool ChaveE113NoMeio(const W &w) { return CodVer(w) == vlVersao102; }
bool ChaveE113NoFim(const W &w) { return CodVer(w) != vlVersao102 && w.DT_INI() >= EncodeDate(2017, 1, 1); }
// E240: the key last from layout "005".
bool ChaveE240(const W &w) { return CodVer(w) > vlVersao103; }
// E116 and E250 have a line from layout "003", MES_REF from "004".
bool ComObrigacao(const W &w) { return CodVer(w) >= vlVersao102; }
bool MesRefE116(const W &w) { return CodVer(w) >= vlVersao103; }
// E300 and its tree from layout "010".
bool ComDifal(const W &w) { return CodVer(w) >= vlVersao109; }
// E310's line by the end of the period.
bool Desde2017(const W &w) { return w.DT_FIN() >= EncodeDate(2017, 1, 1); }
bool Ate2016(const W &w) { return !Desde2017(w); }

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
constexpr TSpedChild<W, R> Children[] = {{u"E100", &W::WriteRegistroE100},
                                         {u"E200", &W::WriteRegistroE200},
                                         {u"E300", &W::WriteRegistroE300},
                                         {u"E500", &W::WriteRegistroE500}};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"E001", .Parent = u"", .List = false, .Fields = Fields, .Children = Children};
} // namespace rE001

FIS_EFD_PARENT_TABLE(E100, E001, E110)

namespace rE110 {
using R = TRegistroE110;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_E110_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {
    {u"E111", &W::WriteRegistroE111}, {u"E115", &W::WriteRegistroE115}, {u"E116", &W::WriteRegistroE116}};
constexpr TSpedRecordTable<W, R> Table{.Code = u"E110", .Parent = u"E100", .List = false,
                                       .Counter = &W::RegistroE110Count, .Fields = Fields, .Children = Children};
} // namespace rE110

namespace rE111 {
using R = TRegistroE111;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_E111_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {{u"E112", &W::WriteRegistroE112}, {u"E113", &W::WriteRegistroE113}};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"E111", .Parent = u"E110", .Counter = &W::RegistroE111Count, .Fields = Fields, .Children = Children};
} // namespace rE111

FIS_EFD_LIST_TABLE(E112, E111)
FIS_EFD_LIST_TABLE(E113, E111)
FIS_EFD_LIST_TABLE(E115, E110)

namespace rE116 {
using R = TRegistroE116;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_E116_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{.Code = u"E116", .Parent = u"E110", .Counter = &W::RegistroE116Count,
                                       .Gate = ComObrigacao, .Fields = Fields};
} // namespace rE116

FIS_EFD_PARENT_TABLE(E200, E001, E210)

namespace rE210 {
using R = TRegistroE210;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_E210_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {{u"E220", &W::WriteRegistroE220}, {u"E250", &W::WriteRegistroE250}};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"E210", .Parent = u"E200", .Counter = &W::RegistroE210Count, .Fields = Fields, .Children = Children};
} // namespace rE210

namespace rE220 {
using R = TRegistroE220;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_E220_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {{u"E230", &W::WriteRegistroE230}, {u"E240", &W::WriteRegistroE240}};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"E220", .Parent = u"E210", .Counter = &W::RegistroE220Count, .Fields = Fields, .Children = Children};
} // namespace rE220

FIS_EFD_LIST_TABLE(E230, E220)
FIS_EFD_LIST_TABLE(E240, E220)

namespace rE250 {
using R = TRegistroE250;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_E250_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{.Code = u"E250", .Parent = u"E210", .Counter = &W::RegistroE250Count,
                                       .Gate = ComObrigacao, .Fields = Fields};
} // namespace rE250

namespace rE300 {
using R = TRegistroE300;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_E300_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {{u"E310", &W::WriteRegistroE310}};
constexpr TSpedRecordTable<W, R> Table{.Code = u"E300", .Parent = u"E001", .Counter = &W::RegistroE300Count,
                                       .Gate = ComDifal, .Fields = Fields, .Children = Children};
} // namespace rE300

namespace rE310 {
using R = TRegistroE310;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_E310_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {{u"E311", &W::WriteRegistroE311}, {u"E316", &W::WriteRegistroE316}};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"E310", .Parent = u"E300", .Counter = &W::RegistroE310Count, .Fields = Fields, .Children = Children};
} // namespace rE310

namespace rE311 {
using R = TRegistroE311;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_E311_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {{u"E312", &W::WriteRegistroE312}, {u"E313", &W::WriteRegistroE313}};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"E311", .Parent = u"E310", .Counter = &W::RegistroE311Count, .Fields = Fields, .Children = Children};
} // namespace rE311

FIS_EFD_LIST_TABLE(E312, E311)
FIS_EFD_LIST_TABLE(E313, E311)
FIS_EFD_LIST_TABLE(E316, E310)

namespace rE500 {
using R = TRegistroE500;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_E500_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedChild<W, R> Children[] = {{u"E510", &W::WriteRegistroE510}, {u"E520", &W::WriteRegistroE520}};
constexpr TSpedRecordTable<W, R> Table{
    .Code = u"E500", .Parent = u"E001", .Counter = &W::RegistroE500Count, .Fields = Fields, .Children = Children};
} // namespace rE500

FIS_EFD_LIST_TABLE(E510, E500)
FIS_EFD_PARENT_TABLE(E520, E500, E530)
FIS_EFD_PARENT_TABLE(E530, E520, E531)
FIS_EFD_LIST_TABLE(E531, E530)

namespace rE990 {
using R = TRegistroE990;
constexpr TSpedField<W, R> Fields[] = {FIS_EFD_E990_FIELDS(SPED_FIELD_ROW)};
constexpr TSpedRecordTable<W, R> Table{.Code = u"E990", .Parent = u"", .List = false, .Fields = Fields,
                                       .Events = EventosE990, .CountsLine = false};
} // namespace rE990

} // namespace

TBloco_E::TBloco_E() { CriaRegistros(); }

TBloco_E::~TBloco_E() { LiberaRegistros(); }

void TBloco_E::CriaRegistros()
{
    fRegistroE001 = std::make_unique<TRegistroE001>();
    fRegistroE990 = std::make_unique<TRegistroE990>();
#define RESET_COUNTER(code) Registro##code##Count = 0;
    FIS_EFD_BLOCO_E_COUNTERS(RESET_COUNTER)
#undef RESET_COUNTER
}

void TBloco_E::LiberaRegistros()
{
    fRegistroE001.reset();
    fRegistroE990.reset();
}

void TBloco_E::LimpaRegistros()
{
    LiberaRegistros();
    Conteudo().clear();
    CriaRegistros();
}

// --- Creators ---

TRegistroE100 *TBloco_E::RegistroE100New() { return fRegistroE001->RegistroE100.New(); }
TRegistroE200 *TBloco_E::RegistroE200New() { return fRegistroE001->RegistroE200.New(); }
TRegistroE300 *TBloco_E::RegistroE300New() { return fRegistroE001->RegistroE300.New(); }
TRegistroE500 *TBloco_E::RegistroE500New() { return fRegistroE001->RegistroE500.New(); }

TRegistroE110 *TBloco_E::RegistroE110New() { return &fRegistroE001->RegistroE100.Last()->RegistroE110; }

TRegistroE111 *TBloco_E::RegistroE111New()
{
    return UltimoDe(fRegistroE001->RegistroE100, u"E111", u"E110")->RegistroE110.RegistroE111.New();
}

TRegistroE112 *TBloco_E::RegistroE112New()
{
    const TRegistroE110 &icms = fRegistroE001->RegistroE100.Last()->RegistroE110;
    return UltimoDe(icms.RegistroE111, u"E112", u"E111")->RegistroE112.New();
}

TRegistroE113 *TBloco_E::RegistroE113New()
{
    const TRegistroE110 &icms = fRegistroE001->RegistroE100.Last()->RegistroE110;
    return UltimoDe(icms.RegistroE111, u"E113", u"E111")->RegistroE113.New();
}

TRegistroE115 *TBloco_E::RegistroE115New()
{
    return UltimoDe(fRegistroE001->RegistroE100, u"E115", u"E110")->RegistroE110.RegistroE115.New();
}

TRegistroE116 *TBloco_E::RegistroE116New()
{
    return UltimoDe(fRegistroE001->RegistroE100, u"E116", u"E110")->RegistroE110.RegistroE116.New();
}

TRegistroE210 *TBloco_E::RegistroE210New()
{
    return UltimoDe(fRegistroE001->RegistroE200, u"E210", u"E200")->RegistroE210.New();
}

TRegistroE220 *TBloco_E::RegistroE220New()
{
    return UltimoDe(fRegistroE001->RegistroE200.Last()->RegistroE210, u"E220", u"E210")->RegistroE220.New();
}

TRegistroE230 *TBloco_E::RegistroE230New()
{
    const TRegistroE210 *st = fRegistroE001->RegistroE200.Last()->RegistroE210.Last();
    return UltimoDe(st->RegistroE220, u"E230", u"E220")->RegistroE230.New();
}

TRegistroE240 *TBloco_E::RegistroE240New()
{
    const TRegistroE210 *st = fRegistroE001->RegistroE200.Last()->RegistroE210.Last();
    return UltimoDe(st->RegistroE220, u"E240", u"E220")->RegistroE240.New();
}

TRegistroE250 *TBloco_E::RegistroE250New()
{
    return UltimoDe(fRegistroE001->RegistroE200.Last()->RegistroE210, u"E250", u"E210")->RegistroE250.New();
}

TRegistroE310 *TBloco_E::RegistroE310New()
{
    return UltimoDe(fRegistroE001->RegistroE300, u"E310", u"E300")->RegistroE310.New();
}

TRegistroE311 *TBloco_E::RegistroE311New()
{
    return UltimoDe(fRegistroE001->RegistroE300.Last()->RegistroE310, u"E311", u"E310")->RegistroE311.New();
}

TRegistroE312 *TBloco_E::RegistroE312New()
{
    const TRegistroE310 *difal = fRegistroE001->RegistroE300.Last()->RegistroE310.Last();
    return UltimoDe(difal->RegistroE311, u"E312", u"E311")->RegistroE312.New();
}

TRegistroE313 *TBloco_E::RegistroE313New()
{
    const TRegistroE310 *difal = fRegistroE001->RegistroE300.Last()->RegistroE310.Last();
    return UltimoDe(difal->RegistroE311, u"E313", u"E311")->RegistroE313.New();
}

TRegistroE316 *TBloco_E::RegistroE316New()
{
    return UltimoDe(fRegistroE001->RegistroE300.Last()->RegistroE310, u"E316", u"E310")->RegistroE316.New();
}

TRegistroE510 *TBloco_E::RegistroE510New()
{
    return UltimoDe(fRegistroE001->RegistroE500, u"E510", u"E500")->RegistroE510.New();
}

TRegistroE520 *TBloco_E::RegistroE520New()
{
    return UltimoDe(fRegistroE001->RegistroE500, u"E520", u"E500")->RegistroE520.New();
}

TRegistroE530 *TBloco_E::RegistroE530New()
{
    return UltimoDe(fRegistroE001->RegistroE500.Last()->RegistroE520, u"E530", u"E520")->RegistroE530.New();
}

TRegistroE531 *TBloco_E::RegistroE531New()
{
    const TRegistroE520 *ipi = fRegistroE001->RegistroE500.Last()->RegistroE520.Last();
    return UltimoDe(ipi->RegistroE530, u"E531", u"E530")->RegistroE531.New();
}

// --- Writers ---

void TBloco_E::WriteRegistroE001()
{
    WriteOpener(*this, *fRegistroE001, rE001::Table, fRegistroE001->IND_MOV == imComDados);
}

void TBloco_E::WriteRegistroE990() { WriteCloser(*this, *fRegistroE990, rE990::Table); }

#define DEFINE_WRITER(code, parent)                                  \
    void TBloco_E::WriteRegistro##code(TRegistro##parent &AParent)   \
    {                                                                \
        WriteRecords(*this, AParent.Registro##code, r##code::Table); \
    }
FIS_EFD_BLOCO_E_WRITERS(DEFINE_WRITER)
#undef DEFINE_WRITER

QStringList TBloco_E::FieldNames(const QString &code) const
{
#define FIELDS_OF(c, ...) \
    if (code == u"" #c)   \
        return SpedRecords::FieldNames(*this, r##c::Table);
    FIELDS_OF(E001)
    FIS_EFD_BLOCO_E_WRITERS(FIELDS_OF)
    FIELDS_OF(E990)
#undef FIELDS_OF
    return {};
}

} // namespace FisEFDBloco_E_Class
