// Block D of the EFD ICMS/IPI file: the frame and its hooks, the transport
// document's cases by period and situation, the other service documents,
// the profile rule of D600, the creators, the checker over whole files.
#include "sped/fiscal/fis_efd_bloco_d_class.h"

#include "testing/qstring_printer.h"
#include "sped/fiscal/fis_efd_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

using namespace FisEFDBloco_D_Class;
using namespace FisEFDTest;
using namespace Qt::StringLiterals;

namespace {

// The tally is built from the class header's counter list, so a record type added to
// FIS_EFD_BLOCO_D_COUNTERS is checked here without a change to the tests.
TTally Contadores(const TBloco_D &bloco) { return {FIS_EFD_BLOCO_D_COUNTERS(FIS_EFD_TEST_COUNTER)}; }

// The fields of a line without its delimiters: "|D100|1|" gives {"D100", "1"}.
using SpedTest::Fields;

// Pairs a block D writer with the block 0 writer it depends on. A test goes through Period (SetUp
// calls it once), fills records, calls Write and then ExpectChecked, which reads the content and
// counters that Write left behind.
struct BlocoD : ::testing::Test {
    // Declared before d, which keeps a bare pointer to it: members are destroyed in reverse order,
    // so b0 outlives d.
    TBloco_0 b0;
    TBloco_D d;
    QStringList hooks;

    void SetUp() override { Period(EncodeDate(2018, 1, 1)); }
    // Clears both writers before setting them up again, so a test can call it once per case and
    // compare exact content and counts. Records must be created after it, or they are lost.
    void Period(TDateTime inicio, TFisIndPerfil perfil = pfPerfilB)
    {
        b0.LimpaRegistros();
        d.LimpaRegistros();
        SetUpBlock(b0, inicio);
        SetUpBlock(d, inicio);
        FillEntity(b0);
        // D600 depends on this profile: the default pfPerfilB lets it be written, while pfPerfilA
        // makes WriteRegistroD001 raise when a D600 is held.
        b0.Registro0000New()->IND_PERFIL = perfil;
        d.SetBloco_0(&b0);
    }
    // The hooks leave their text argument untouched, so they note the order of the calls without
    // changing the content that the tests compare.
    void RecordHooks()
    {
        d.OnBeforeWriteRegistroD100 = [this](QString &) { hooks << u"before D100"_s; };
        d.OnAfterWriteRegistroD100 = [this](QString &) { hooks << u"after D100"_s; };
        d.OnBeforeWriteRegistroD110 = [this](QString &) { hooks << u"before D110"_s; };
        d.OnBeforeWriteRegistroD510 = [this](QString &) { hooks << u"before D510"_s; };
    }
    // Opens the block with data and adds a D100 that is complete enough to be written. COD_SIT is
    // left at its default, which comes out as "00"; amounts not set here stay zero. Callers alter
    // the returned record in place before Write.
    TRegistroD100 *Conhecimento()
    {
        d.RegistroD001New()->IND_MOV = imComDados;
        TRegistroD100 *r = d.RegistroD100New();
        r->IND_OPER = tpSaidaPrestacao;
        r->COD_MOD = u"57"_s;
        r->SER = u"1"_s;
        r->NUM_DOC = u"77"_s;
        // The first transport case expects this same text in field 10, so the two must change
        // together.
        r->CHV_CTE = u"35180106157250000116570010000000771000000771"_s;
        r->DT_DOC = EncodeDate(2018, 1, 5);
        r->VL_DOC = Currency::FromDouble(100);
        r->VL_SERV = Currency::FromDouble(100);
        return r;
    }
    // D001 goes first because it writes the opener with the whole tree below it; D990 then closes
    // the block with a line count that includes its own line.
    QStringList Write()
    {
        d.WriteRegistroD001();
        d.WriteRegistroD990();
        return d.Conteudo();
    }
    // Looks for the code between delimiters: "|D110|" finds the D110 lines but not the text
    // "|ANTES||" that a hook put beside them.
    QStringList Lines(const QString &code) const { return d.Conteudo().filter(u'|' + code + u'|'); }
    void ExpectChecked()
    {
        // The expected rows come from the writer's own counters and from IND_MOV, so this has to
        // run after Write, when both the counters and QTD_LIN_D are final.
        const TTally rows = TallyBlock(u"D"_s, d.RegistroD001()->IND_MOV == imComDados, Contadores(d));
        const QStringList faults = CheckedBlockFile(b0, d, rows, d.RegistroD990()->QTD_LIN_D, u"efd_bloco_d"_s);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
};

} // namespace

// IND_MOV decides, not the lists: the D100 that Conhecimento adds is neither written nor counted,
// and QTD_LIN_D is 2 for the two frame lines.
TEST_F(BlocoD, WithoutDataIsItsFrameAndCallsNoHook)
{
    RecordHooks();
    Conhecimento();
    d.RegistroD001New()->IND_MOV = imSemDados; // held, but the opener has no data
    EXPECT_EQ(Write(), (QStringList{u"|D001|1|"_s, u"|D990|2|"_s}));
    EXPECT_TRUE(hooks.isEmpty());
    EXPECT_EQ(d.RegistroD100Count, 0);
    ExpectChecked();
}

// The D100 hooks stand around the whole list, not around each record, so an empty list still calls
// them once. The D110 hook stays silent because it needs a D100 to be reached. A hook that leaves
// its text empty adds no line.
TEST_F(BlocoD, WithDataButNoRecordsCallsTheD100HooksOnce)
{
    RecordHooks();
    d.RegistroD001New()->IND_MOV = imComDados;
    EXPECT_EQ(Write(), (QStringList{u"|D001|0|"_s, u"|D990|2|"_s}));
    EXPECT_EQ(hooks, (QStringList{u"before D100"_s, u"after D100"_s}));
    ExpectChecked();
}

TEST_F(BlocoD, TransportDocumentCases)
{
    struct Case {
        const char *name;
        TDateTime inicio;
        // Applied on top of Conhecimento's values, so a case states just what differs from a
        // regular document.
        std::function<void(TRegistroD100 &)> fill;
        int campos;                     // fields of the line, REG included
        std::map<int, QString> esperado; // field number (REG is 1) and its text
    };
    // Cases that depend on a date stand on both sides of the border: June and July 2012 for the
    // IND_FRT code, December 2017 and January 2018 for the two added fields.
    const Case cases[] = {
        {"a cancelled document with zero amounts: fields 15, 16, 18 to 21 empty", EncodeDate(2018, 1, 1),
         [](TRegistroD100 &r) {
             r.COD_SIT = sdCancelado;
             // Conhecimento put 100 here, and an amount other than zero is kept even when
             // cancelled, so both amounts must be zeroed for fields 15 and 18 to come out empty.
             r.VL_DOC = Currency();
             r.VL_SERV = Currency();
         },
         25, {{6, u"02"_s}, {10, u"35180106157250000116570010000000771000000771"_s}, {15, u""_s}, {16, u""_s},
              {18, u""_s}, {19, u""_s}, {20, u""_s}, {21, u""_s}}},
        {"a cancelled document keeps an amount that is not zero", EncodeDate(2018, 1, 1),
         [](TRegistroD100 &r) {
             r.COD_SIT = sdCancelado;
             // The emptying is decided field by field: 10 is written as "10,00" in field 15, while
             // the zero amounts of the same document leave 16 and 18 empty.
             r.VL_DOC = Currency::FromDouble(10);
             r.VL_SERV = Currency();
         },
         25, {{15, u"10,00"_s}, {16, u""_s}, {18, u""_s}}},
        {"a regular document writes its zero amounts", EncodeDate(2018, 1, 1), [](TRegistroD100 &) {},
         25, {{6, u"00"_s}, {15, u"100,00"_s}, {16, u"0,00"_s}, {18, u"100,00"_s}, {21, u"0,00"_s}}},
        {"a voided number has no key", EncodeDate(2018, 1, 1),
         [](TRegistroD100 &r) { r.COD_SIT = sdDoctoNumInutilizada; }, 25, {{6, u"05"_s}, {10, u""_s}}},
        {"IND_FRT by third parties before 2012-07", EncodeDate(2012, 6, 1),
         [](TRegistroD100 &r) { r.IND_FRT = tfPorContaTerceiros; }, 23, {{17, u"0"_s}}},
        {"IND_FRT by third parties from 2012-07", EncodeDate(2012, 7, 1),
         [](TRegistroD100 &r) { r.IND_FRT = tfPorContaTerceiros; }, 23, {{17, u"2"_s}}},
        {"IND_FRT none is empty", EncodeDate(2012, 7, 1), [](TRegistroD100 &r) { r.IND_FRT = tfNenhum; }, 23,
         {{17, u""_s}}},
        {"23 fields until 2017-12", EncodeDate(2017, 12, 1), [](TRegistroD100 &) {}, 23, {}},
        {"25 fields from 2018, the municipalities last", EncodeDate(2018, 1, 1),
         [](TRegistroD100 &r) {
             r.COD_MUN_ORIG = u"3550308"_s;
             r.COD_MUN_DEST = u"3304557"_s;
         },
         25, {{24, u"3550308"_s}, {25, u"3304557"_s}}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Must precede Conhecimento, since it clears the records of the case before and sets the
        // period that chooses the line's form.
        Period(k.inicio);
        k.fill(*Conhecimento());
        Write();
        // value(0) gives an empty string when no D100 was written, so such a case fails on the
        // field count below instead of reading past the list.
        const QStringList campos = Fields(Lines(u"D100"_s).value(0));
        EXPECT_EQ(campos.size(), k.campos);
        // FieldNames must follow the same period gates as the writer, or names and values would
        // drift apart: 23 names for 2017-12, 25 for 2018-01.
        EXPECT_EQ(d.FieldNames(u"D100"_s).size(), k.campos);
        for (const auto &[n, texto] : k.esperado)
            EXPECT_EQ(campos.value(n - 1), texto) << "field " << n;
        ExpectChecked();
    }
}

// D101 is created before D110 but written after D110 and its D120: the order of the lines comes
// from the writer, not from the order of creation.
TEST_F(BlocoD, ADocumentWithItsChildrenInTheirOrder)
{
    Conhecimento();
    d.RegistroD101New()->VL_FCP_UF_DEST = Currency::FromDouble(1);
    TRegistroD110 *item = d.RegistroD110New();
    item->MUN_ITEM = 1;
    item->COD_ITEM = u"FRETE"_s;
    item->VL_SERV = Currency::FromDouble(100);
    d.RegistroD120New()->COD_MUN_ORIG = u"3550308"_s;
    // Taken beforehand so that the check measures what WriteRegistroD001 adds, whatever the
    // counter held. The five lines become six once D990 counts itself.
    const int antes = d.QtdLin();
    d.WriteRegistroD001();
    EXPECT_EQ(d.QtdLin() - antes, 1 + 4); // D001, then D100, D110, D120, D101
    QStringList codes;
    for (const QString &line : d.Conteudo())
        codes << Fields(line).value(0);
    EXPECT_EQ(codes, (QStringList{u"D001"_s, u"D100"_s, u"D110"_s, u"D120"_s, u"D101"_s}));
    EXPECT_EQ(Lines(u"D110"_s).value(0), u"|D110|001|FRETE|100,00|0,00|"_s);
    d.WriteRegistroD990();
    EXPECT_EQ(d.RegistroD990()->QTD_LIN_D, 6);
    EXPECT_EQ(d.RegistroD100Count, 1);
    EXPECT_EQ(d.RegistroD101Count, 1);
    EXPECT_EQ(d.RegistroD110Count, 1);
    EXPECT_EQ(d.RegistroD120Count, 1);
    ExpectChecked();

    // A record outside any writer is enough here: assigning CFOP drops the dot, and a code without
    // one stays as it is.
    TRegistroD190 analitico;
    analitico.CFOP = u"5.353"_s;
    EXPECT_EQ(analitico.CFOP, u"5353"_s);
    analitico.CFOP = u"5353"_s;
    EXPECT_EQ(analitico.CFOP, u"5353"_s);
}

TEST_F(BlocoD, HookLinesAreNotCountedAndTheOnWriteHookChangesTheLine)
{
    Conhecimento();
    d.RegistroD110New()->COD_ITEM = u"A"_s;
    // The text comes out before the D110 with one more delimiter, "|ANTES||". It is the third
    // line, after D001 and D100, and QTD_LIN_D stays at 4 although the content has five lines.
    d.OnBeforeWriteRegistroD110 = [](QString &linha) { linha = u"|ANTES|"_s; };
    // Receives the finished line, so the edit works on the delimited text and the record itself
    // keeps "A".
    d.OnWriteRegistroD110 = [](QString &linha) { linha.replace(u"|A|"_s, u"|B|"_s); };
    Write();
    EXPECT_EQ(d.Conteudo().value(2), u"|ANTES||"_s);
    EXPECT_EQ(Lines(u"D110"_s).value(0), u"|D110|000|B|0,00|0,00|"_s);
    EXPECT_EQ(d.RegistroD990()->QTD_LIN_D, 4); // D001, D100, D110, D990
}

// From 017 a denied CT-e (situation 04) has no line: the guide 3.1.8's "A
// partir de janeiro de 2023, os códigos de situação de documento 04 ... e
// 05 ... serão descontinuados"; the error list names it.
TEST_F(BlocoD, ADeniedCteHasALineUpTo016Only)
{
    for (const auto &[ano, versao, linha] : {std::tuple{2022, vlVersao115, true}, {2023, vlVersao116, false}}) {
        SCOPED_TRACE(ano);
        QStringList erros;
        Period(EncodeDate(ano, 1, 1));
        // Period has already set up d without an error list, so this second call has to follow it
        // for the message to be collected.
        SetUpBlock(d, EncodeDate(ano, 1, 1), &erros);
        // Set after Period, which fills block 0 anew. The version moves together with the year:
        // 2022 with vlVersao115, 2023 with vlVersao116, the layout the message calls 017.
        b0.Registro0000New()->COD_VER = versao;
        Conhecimento()->COD_SIT = sdDoctoDenegado;
        Write();
        // A document left out is missing from the counter as well, so D990 and the tally still
        // agree with the lines; the message names it by number and series.
        EXPECT_EQ(Lines(u"D100"_s).size(), linha ? 1 : 0);
        EXPECT_EQ(d.RegistroD100Count, linha ? 1 : 0);
        EXPECT_EQ(erros, linha ? QStringList()
                               : QStringList{u"(D-D100) Documento 77 série 1: a situação 04 não existe no leiaute 017 "
                                             u"(desde o 017, de janeiro de 2023); o documento ficou fora do arquivo."_s});
    }
}

// Records are created in mixed order (D500, D350, D695, D300) and must come out in the layout's
// order. One denied and one regular D500 show the contrast: the denied one leaves fields 12 to 19
// empty, the regular one writes "0,00" there.
TEST_F(BlocoD, OtherServiceDocuments)
{
    d.RegistroD001New()->IND_MOV = imComDados;
    TRegistroD500 *conta = d.RegistroD500New();
    conta->COD_MOD = u"22"_s;
    conta->COD_SIT = sdDoctoDenegado;
    conta->TP_ASSINANTE = assNenhum;
    // Creators attach to the last parent, so D510 and D530 must be made before the second D500 to
    // stand under the denied one.
    TRegistroD510 *item = d.RegistroD510New();
    // Two digits are filled up to three: "40" is written as "040".
    item->CST_ICMS = u"40"_s;
    item->CFOP = u"5307"_s;
    item->IND_REC = recTerceiroOutras;
    d.RegistroD530New()->IND_SERV = spOutros;
    TRegistroD500 *regular = d.RegistroD500New();
    regular->TP_ASSINANTE = assResidencial;
    // VL_PIS is written as "1,65", while VL_COFINS, left at zero, is empty even in a regular
    // document, unlike the zeros of fields 12 to 19.
    regular->VL_PIS = Currency::FromDouble(1.65);
    d.RegistroD350New()->COD_MOD = u"2E"_s;
    TRegistroD355 *reducao = d.RegistroD355New();
    // The same 7 in CRO and CRZ shows their different widths: "007" and "000007".
    reducao->CRO = 7;
    reducao->CRZ = 7;
    TRegistroD695 *mestre = d.RegistroD695New();
    mestre->NRO_ORD_INI = 12;
    mestre->NRO_ORD_FIN = 13;
    TRegistroD300 *bilhetes = d.RegistroD300New();
    bilhetes->COD_MOD = u"13"_s;
    d.RegistroD301New()->NUM_DOC_CANC = u"5"_s;
    d.RegistroD301New()->NUM_DOC_CANC = u"6"_s;
    d.RegistroD310New()->COD_MUN_ORIG = u"3550308"_s;
    Write();

    const QStringList d500 = Lines(u"D500"_s);
    // Asserted rather than expected, because the indexing of d500 below would run past a shorter
    // list.
    ASSERT_EQ(d500.size(), 2);
    const QStringList negado = Fields(d500[0]);
    EXPECT_EQ(negado.size(), 24);
    for (int n = 12; n <= 19; ++n)
        EXPECT_EQ(negado[n - 1], u""_s) << "field " << n;
    EXPECT_EQ(negado[20], u""_s); // VL_PIS
    EXPECT_EQ(negado[21], u""_s); // VL_COFINS
    EXPECT_EQ(negado[23], u""_s); // TP_ASSINANTE
    const QStringList normal = Fields(d500[1]);
    for (int n = 12; n <= 19; ++n)
        EXPECT_EQ(normal[n - 1], u"0,00"_s) << "field " << n;
    EXPECT_EQ(normal[20], u"1,65"_s);
    EXPECT_EQ(normal[21], u""_s);
    EXPECT_EQ(normal[23], u"3"_s);
    const QStringList d510 = Fields(Lines(u"D510"_s).value(0));
    EXPECT_EQ(d510[8], u"040"_s);
    EXPECT_EQ(d510[9], u"5307"_s);
    EXPECT_EQ(d510[15], u"9"_s);
    EXPECT_EQ(Fields(Lines(u"D530"_s).value(0))[1], u"9"_s);
    EXPECT_EQ(Lines(u"D355"_s).value(0), u"|D355||007|000007|000000|0,00|0,00|"_s);
    EXPECT_EQ(Fields(Lines(u"D695"_s).value(0)).mid(3, 2), (QStringList{u"000000012"_s, u"000000013"_s}));
    QStringList codes;
    for (const QString &line : d.Conteudo())
        codes << Fields(line).value(0);
    EXPECT_EQ(codes, (QStringList{u"D001"_s, u"D300"_s, u"D301"_s, u"D301"_s, u"D310"_s, u"D350"_s, u"D355"_s,
                                  u"D500"_s, u"D510"_s, u"D530"_s, u"D500"_s, u"D695"_s, u"D990"_s}));
    EXPECT_EQ(d.RegistroD301Count, 2);
    EXPECT_EQ(d.RegistroD500Count, 2);
    ExpectChecked();
}

// With profile A the exception comes after the opener's line is out, so "|D001|0|" stays in the
// content and the D600 counter stays 0. With profile B the three records are written and counted.
TEST_F(BlocoD, D600ByProfile)
{
    for (TFisIndPerfil perfil : {pfPerfilA, pfPerfilB}) {
        SCOPED_TRACE(perfil);
        Period(EncodeDate(2018, 1, 1), perfil);
        d.RegistroD001New()->IND_MOV = imComDados;
        d.RegistroD600New();
        d.RegistroD610New();
        d.RegistroD690New();
        if (perfil == pfPerfilA) {
            try {
                d.WriteRegistroD001();
                ADD_FAILURE() << "no exception";
            } catch (const EFisSPEDFiscalException &e) {
                EXPECT_EQ(e.Message(),
                          u"O RegistroD600, não deve ser gerado em movimentações de entrada nem saída, no PerfilA"_s);
            }
            EXPECT_EQ(d.Conteudo(), QStringList{u"|D001|0|"_s});
            EXPECT_EQ(d.RegistroD600Count, 0);
            continue;
        }
        const int antes = d.QtdLin();
        d.WriteRegistroD001();
        EXPECT_EQ(d.Conteudo(), (QStringList{u"|D001|0|"_s, u"|D600|"_s, u"|D610|"_s, u"|D690|"_s}));
        EXPECT_EQ(d.QtdLin() - antes, 4);
        d.WriteRegistroD990();
        ExpectChecked();
    }
    // An empty D600 list never raises.
    Period(EncodeDate(2018, 1, 1), pfPerfilA);
    // The profile rule looks at the records held: profile A with no D600 writes a normal frame.
    d.RegistroD001New()->IND_MOV = imComDados;
    EXPECT_EQ(Write(), (QStringList{u"|D001|0|"_s, u"|D990|2|"_s}));
}

// Two kinds of failure are kept apart: below D100 a missing parent gives a message naming both
// records, while under the other lists it is the list's plain index error. A failed creator adds
// nothing.
TEST_F(BlocoD, CreatorsWithoutTheirParent)
{
    // For this exception class Raised gives a fixed text instead of the message, hence the
    // separate try that reads the message.
    EXPECT_EQ(Raised([&] { d.RegistroD110New(); }), u"the SPED Fiscal class"_s);
    try {
        d.RegistroD110New();
    } catch (const EFisSPEDFiscalException &e) {
        EXPECT_EQ(e.Message(), u"O registro D110 deve ser filho do registro D100, e não existe nenhum D100 pai!"_s);
    }
    // D120, D161 and D197 hang two levels below D100, yet the message names D100, because the
    // search goes from the top and stops at the first empty list.
    const std::pair<std::function<void()>, QString> semD100[] = {
        {[&] { d.RegistroD101New(); }, u"O registro D101 deve ser filho do registro D100, e não existe nenhum D100 pai!"_s},
        {[&] { d.RegistroD120New(); }, u"O registro D120 deve ser filho do registro D100, e não existe nenhum D100 pai!"_s},
        {[&] { d.RegistroD161New(); }, u"O registro D161 deve ser filho do registro D100, e não existe nenhum D100 pai!"_s},
        {[&] { d.RegistroD190New(); }, u"O registro D190 deve ser filho do registro D100, e não existe nenhum D100 pai!"_s},
        {[&] { d.RegistroD197New(); }, u"O registro D197 deve ser filho do registro D100, e não existe nenhum D100 pai!"_s},
    };
    for (const auto &[call, message] : semD100)
        EXPECT_EQ(Raised(call), message);
    // D370, D411 and D697 would need several ancestors; the first empty list on the way down
    // already raises.
    const std::function<void()> indexados[] = {[&] { d.RegistroD301New(); }, [&] { d.RegistroD370New(); },
                                               [&] { d.RegistroD411New(); }, [&] { d.RegistroD510New(); },
                                               [&] { d.RegistroD610New(); }, [&] { d.RegistroD697New(); }};
    for (const auto &call : indexados)
        EXPECT_EQ(Raised(call), u"index"_s);
    // D120 belongs to the last D100, which has no D110.
    d.RegistroD100New();
    d.RegistroD110New();
    d.RegistroD120New();
    d.RegistroD100New();
    EXPECT_EQ(Raised([&] { d.RegistroD120New(); }),
              u"O registro D120 deve ser filho do registro D110, e não existe nenhum D110 pai!"_s);
    // The failed call did not fall back to the first D100: its D110 still has the one D120 created
    // for it.
    EXPECT_EQ(d.RegistroD001()->RegistroD100.Items(0)->RegistroD110.Items(0)->RegistroD120.Count(), 1);
}
