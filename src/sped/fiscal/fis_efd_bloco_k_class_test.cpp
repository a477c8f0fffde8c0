// Block K of the EFD ICMS/IPI file: the frame, the decimals of the
// quantities by layout, the K220 gate, the checks that raise, the
// creators, the checker over whole files.
#include "sped/fiscal/fis_efd_bloco_k_class.h"

#include "testing/qstring_printer.h"
#include "sped/fiscal/fis_efd_test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace FisEFDBloco_K_Class;
using namespace FisEFDTest;
using namespace Qt::StringLiterals;

namespace {

// Applies the test macro to each code in the block's own counter list, so a record type added to
// that list enters the tally with no edit here.
TTally Contadores(const TBloco_K &bloco) { return {FIS_EFD_BLOCO_K_COUNTERS(FIS_EFD_TEST_COUNTER)}; }

// TDateTime counts in days, so whole numbers step over month ends: from 31 January, 1 gives 1
// February and -1 gives 30 January.
TDateTime Dia(TDateTime d, int dias) { return TDateTime(d.Value + dias); }

using SpedTest::Fields;

// Fixture that pairs a block K writer with the block 0 writer it reads the period and layout from.
// The block K writer keeps only a raw pointer to b0, so b0 is declared first and is destroyed
// last.
struct BlocoK : ::testing::Test {
    TBloco_0 b0;
    TBloco_K k;

    void SetUp() override { Period(EncodeDate(2018, 1, 1), vlVersao112); }
    // Starts both writers over for one month and one layout. SetUp has already run it once, and
    // the tests with case tables call it again for each case so that no case sees the records or
    // lines of the one before.
    void Period(TDateTime inicio, TFisCodVer versao)
    {
        b0.LimpaRegistros();
        k.LimpaRegistros();
        SetUpBlock(b0, inicio);
        SetUpBlock(k, inicio);
        FillEntity(b0);
        // Block K has no layout setting of its own here: it takes the version from this 0000
        // through the pointer set on the next line.
        b0.Registro0000New()->COD_VER = versao;
        k.SetBloco_0(&b0);
    }
    // One K100 for the whole period.
    TRegistroK100 *Periodo()
    {
        // An opener that owns child lists starts as "without data", so the flag must be set by
        // hand or K001 would announce an empty block.
        k.RegistroK001New()->IND_MOV = imComDados;
        TRegistroK100 *p = k.RegistroK100New();
        p->DT_INI = k.DT_INI();
        p->DT_FIN = k.DT_FIN();
        return p;
    }
    // Needs Periodo() first, because the K200 creator raises when there is no K100. The date is
    // the period's last day, the one value the K200 check accepts, so a test can spoil just that
    // field.
    TRegistroK200 *Estoque()
    {
        TRegistroK200 *e = k.RegistroK200New();
        e->DT_EST = k.DT_FIN();
        e->COD_ITEM = u"ABC"_s;
        e->QTD = 1.5;
        return e;
    }
    // The K001 call writes the whole tree under it. K990 must come last because its line count
    // takes in every line of the block and itself.
    QStringList Write()
    {
        k.WriteRegistroK001();
        k.WriteRegistroK990();
        return k.Conteudo();
    }
    // Returns the first line that holds the code between bars, or an empty string when there is
    // none. The match is not tied to the start of the line, so test values must not look like
    // record codes.
    QString Line(const QString &code) const { return k.Conteudo().filter(u'|' + code + u'|').value(0); }
    // Call it after Write(): the record counters and the K990 line count that it compares are
    // filled by the writing.
    void ExpectChecked()
    {
        const TTally rows = TallyBlock(u"K"_s, k.RegistroK001()->IND_MOV == imComDados, Contadores(k));
        const QStringList faults = CheckedBlockFile(b0, k, rows, k.RegistroK990()->QTD_LIN_K, u"efd_bloco_k"_s);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
};

} // namespace

TEST_F(BlocoK, WithoutDataIsItsFrame)
{
    EXPECT_EQ(Write(), (QStringList{u"|K001|1|"_s, u"|K990|2|"_s}));
    EXPECT_EQ(k.RegistroK100Count, 0);
    ExpectChecked();
}

TEST_F(BlocoK, APeriodWithItsStock)
{
    Periodo();
    Estoque();
    // K200 ends in "0||" because IND_EST keeps its first value and COD_PART stays blank. K990
    // gives 4: K001, K100, K200 and itself.
    EXPECT_EQ(Write(), (QStringList{u"|K001|0|"_s, u"|K100|01012018|31012018|"_s, u"|K200|31012018|ABC|1,500|0||"_s,
                                    u"|K990|4|"_s}));
    EXPECT_EQ(k.RegistroK100Count, 1);
    EXPECT_EQ(k.RegistroK200Count, 1);
    ExpectChecked();
}

TEST_F(BlocoK, QuantitiesByLayoutAndTheK220Gate)
{
    // The K230 and K200 texts are whole fields, while the K270 text is a piece of the line that
    // takes in the empty field before the quantity. The K220 count includes REG.
    struct Case {
        TDateTime inicio;
        TFisCodVer versao;
        QString k230, k200, k270;
        int camposK220;
    };
    // Neighbouring cases differ in one input only. The first two share a layout and differ in
    // date, and only the K220 field count moves, from 5 to 6. The last two share a date and differ
    // in layout, and only the decimals of K230 and K270 move, from three to six. K200 keeps three
    // throughout.
    const Case cases[] = {
        {EncodeDate(2017, 12, 1), vlVersao111, u"1,500"_s, u"1,500"_s, u"||2,000|"_s, 5},
        {EncodeDate(2018, 1, 1), vlVersao111, u"1,500"_s, u"1,500"_s, u"||2,000|"_s, 6},
        {EncodeDate(2018, 1, 1), vlVersao112, u"1,500000"_s, u"1,500"_s, u"||2,000000|"_s, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(CodVerToStr(c.versao).toStdString());
        Period(c.inicio, c.versao);
        Periodo();
        Estoque();
        TRegistroK220 *mov = k.RegistroK220New();
        mov->DT_MOV = k.DT_INI();
        mov->QTD = 2;
        mov->QTD_DEST = 2;
        TRegistroK230 *ordem = k.RegistroK230New();
        ordem->QTD_ENC = 1.5;
        TRegistroK270 *correcao = k.RegistroK270New();
        correcao->QTD_COR_NEG = 2;
        Write();
        // Positions count from REG at 0: in "|K200|31012018|ABC|1,500|0||" the quantity is field
        // 3.
        EXPECT_EQ(Fields(Line(u"K230"_s)).value(5), c.k230);
        EXPECT_EQ(Fields(Line(u"K200"_s)).value(3), c.k200);
        EXPECT_TRUE(Line(u"K270"_s).contains(c.k270)) << Line(u"K270"_s).toStdString();
        EXPECT_EQ(Fields(Line(u"K220"_s)).size(), c.camposK220);
        // The names must follow the same date gate as the written line, or a reader would pair
        // names with the wrong values.
        EXPECT_EQ(k.FieldNames(u"K220"_s).size(), c.camposK220);
        ExpectChecked();
    }
}

TEST_F(BlocoK, ChecksRaiseAtTheWrongRecordAndWriteNothingOfIt)
{
    const TDateTime ini = EncodeDate(2018, 1, 1);
    const TDateTime fim = EncodeDate(2018, 1, 31);
    // One wrong record and the error it must give. The fill function runs later, inside the loop
    // and after Period(), so the table itself touches no writer.
    struct Case {
        const char *name;
        QString record;
        std::function<void()> fill;
        QString message; // empty: passes
        bool efd = false; // EFisSPEDFiscalException, else the plain exception
    };
    const Case cases[] = {
        {"K100 a day before the period", u"K100"_s, [&] { Periodo()->DT_INI = Dia(ini, -1); },
         u"A data inicial está fora do periodo do EFD!"_s},
        {"K100 a day after the period", u"K100"_s, [&] { Periodo()->DT_FIN = Dia(fim, 1); },
         u"A data final está fora do periodo do EFD!"_s},
        {"K200 a day before the K100's end", u"K200"_s, [&] { Periodo(); Estoque()->DT_EST = Dia(fim, -1); },
         u"A data do estoque deve ser igual à data final do período de apuração – campo DT_FIN do Registro K100"_s},
        {"K200 with IND_EST 1 and a blank COD_PART", u"K200"_s,
         [&] {
             Periodo();
             TRegistroK200 *e = Estoque();
             e->IND_EST = estPropInformanteTerceiros;
             // Two spaces rather than an empty text: a COD_PART of blanks must count as not filled
             // in.
             e->COD_PART = u"  "_s;
         },
         u"O campo COD_PART será obrigatório conforme informação do campo IND_EST"_s},
        {"K210 end without start", u"K210"_s, [&] { Periodo(); k.RegistroK210New()->DT_FIN_OS = fim; },
         u"O campo DT_INI_OS será obrigatório quando informado o campo COD_DOC_OS ou DT_FIN_OS"_s, true},
        {"K210 start without document", u"K210"_s, [&] { Periodo(); k.RegistroK210New()->DT_INI_OS = ini; },
         u"O campo COD_DOC_OS será obrigatório quando informado o campo DT_INI_OS."_s, true},
        {"K210 start after the K100", u"K210"_s,
         [&] {
             Periodo();
             TRegistroK210 *os = k.RegistroK210New();
             os->COD_DOC_OS = u"OS1"_s;
             // The start, 1 February, is past both the K100's end and the order's own end of 31
             // January. The expected message is the one about K100, so that check has to come
             // before the comparison of the two dates.
             os->DT_INI_OS = Dia(fim, 1);
             os->DT_FIN_OS = fim;
         },
         u"O campo DT_INI_OS deve ser menor ou igual a DT_FIN do registro K100."_s, true},
        {"K210 with a document, a start and no end", u"K210"_s,
         [&] {
             Periodo();
             TRegistroK210 *os = k.RegistroK210New();
             os->COD_DOC_OS = u"OS1"_s;
             // The start is valid and the end stays unset. An end left open here is refused as
             // outside the period, not accepted as an order still running.
             os->DT_INI_OS = ini;
         },
         u"O campo DT_FIN_OS deve estar compreendido no período de apuração do Registro K100"_s, true},
        {"K210 end before its start", u"K210"_s,
         [&] {
             Periodo();
             TRegistroK210 *os = k.RegistroK210New();
             // 6 January against an end of 2 January: both lie inside the K100, so only their
             // order can be at fault.
             os->DT_INI_OS = Dia(ini, 5);
             os->DT_FIN_OS = Dia(ini, 1);
             os->COD_DOC_OS = u"OS1"_s;
         },
         u"O campo DT_INI_OS não pode ser maior do que o campo DT_FIN_OS"_s, true},
        {"K230 document without start", u"K230"_s, [&] { Periodo(); k.RegistroK230New()->COD_DOC_OP = u"OP1"_s; },
         u"O campo DT_INI_OP será obrigatório conforme informação do campo COD_DOC_OP ou DT_FIN_OP"_s},
        {"K230 start without document", u"K230"_s, [&] { Periodo(); k.RegistroK230New()->DT_INI_OP = ini; },
         u"O campo COD_DOC_OP será obrigatório conforme informação do campo DT_INI_OP ou DT_FIN_OP"_s},
        {"K290 start without document", u"K290"_s, [&] { Periodo(); k.RegistroK290New()->DT_INI_OP = ini; },
         u"O campo COD_DOC_OP será obrigatório conforme informação do campo DT_INI_OP ou DT_FIN_OP"_s},
        {"K230 with neither document nor dates", u"K230"_s, [&] { Periodo(); k.RegistroK230New(); }, u""_s},
        {"K235 before its order's start", u"K235"_s,
         [&] {
             Periodo();
             TRegistroK230 *op = k.RegistroK230New();
             op->COD_DOC_OP = u"OP1"_s;
             // The order starts on 3 January and the item leaves on the 2nd. Both days are inside
             // the K100, so the error can only come from comparing the K235 with the K230 being
             // written.
             op->DT_INI_OP = Dia(ini, 2);
             k.RegistroK235New()->DT_SAIDA = Dia(ini, 1);
         },
         u"A data de saída deve ser igual ou posterior ao início da produção, informado em DT_INI_OP do Registro "
         u"K230"_s},
        {"K250 outside the K100", u"K250"_s, [&] { Periodo(); k.RegistroK250New()->DT_PROD = Dia(fim, 1); },
         u"A data deve estar compreendida no período informado nos campos DT_INI e DT_FIN do Registro K100"_s},
        {"K260 leaving after the K100", u"K260"_s, [&] { Periodo(); k.RegistroK260New()->DT_SAIDA = Dia(fim, 1); },
         u"A data de saída deve ser menor ou igual a DT_FIN do Registro K100"_s},
        {"K280 not before the K100", u"K280"_s, [&] { Periodo(); k.RegistroK280New()->DT_EST = ini; },
         u"A data do estoque que está sendo corrigido deve ser anterior à data informada no campo DT_INI do "
         u"Registro K100"_s},
        {"K291 of quantity 0", u"K291"_s,
         [&] {
             Periodo();
             k.RegistroK290New();
             // QTD is left at its initial zero, which is refused just like a negative quantity.
             // The bare K290 above passes, as the message expected is that of its child.
             k.RegistroK291New();
         },
         u"Não é admitida quantidade negativa, valor deve ser maior que zero, informado em QTD do Registro K291"_s},
        {"K302 of a negative quantity", u"K302"_s,
         [&] {
             Periodo();
             // Dated inside the K100 so that the K300 passes and the error comes from the K302
             // below it.
             k.RegistroK300New()->DT_PROD = ini;
             k.RegistroK302New()->QTD = -1;
         },
         u"Não é admitida quantidade negativa, valor deve ser maior que zero, informado em QTD do Registro K302"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Period(ini, vlVersao112);
        c.fill();
        QString message;
        bool efd = false;
        // The fiscal exception has its own handler ahead of the general one, so that the flag
        // records which type was raised as well as the text.
        try {
            // K990 is left out on purpose: the checks run while K001 writes its tree, and the last
            // line then shows how far the writing got.
            k.WriteRegistroK001();
        } catch (const EFisSPEDFiscalException &e) {
            message = e.Message();
            efd = true;
        } catch (const std::runtime_error &e) {
            message = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(efd, c.efd);
        // With no lines at all the index is -1 and value() gives an empty string, so this lookup
        // cannot fail by itself.
        const QString last = k.Conteudo().value(k.Conteudo().size() - 1);
        if (c.message.isEmpty())
            EXPECT_TRUE(last.startsWith(u'|' + c.record + u'|'));
        else
            EXPECT_FALSE(last.startsWith(u'|' + c.record + u'|')) << last.toStdString();
    }
}

TEST_F(BlocoK, CreatorsWithoutTheirParent)
{
    EXPECT_EQ(Raised([&] { k.RegistroK200New(); }),
              u"O registro K200 deve ser filho do registro K100, e não existe nenhum K100 pai!"_s);
    EXPECT_EQ(Raised([&] { k.RegistroK215New(); }), u"index"_s); // no K100 at all
    // From here on a K100 exists but its lists are empty, so the grandchild creators get past the
    // index error and name the parent they lack.
    k.RegistroK100New();
    const std::pair<std::function<void()>, QString> cases[] = {
        {[&] { k.RegistroK215New(); }, u"O registro K215 deve ser filho do registro K210, e não existe nenhum K210 pai!"_s},
        {[&] { k.RegistroK235New(); }, u"O registro K235 deve ser filho do registro K230, e não existe nenhum K230 pai!"_s},
        {[&] { k.RegistroK255New(); }, u"O registro K255 deve ser filho do registro K250, e não existe nenhum K250 pai!"_s},
        {[&] { k.RegistroK265New(); }, u"O registro K265 deve ser filho do registro K260, e não existe nenhum K260 pai!"_s},
        {[&] { k.RegistroK275New(); }, u"O registro K275 deve ser filho do registro K270, e não existe nenhum K270 pai!"_s},
        {[&] { k.RegistroK292New(); }, u"O registro K292 deve ser filho do registro K290, e não existe nenhum K290 pai!"_s},
        {[&] { k.RegistroK301New(); }, u"O registro K301 deve ser filho do registro K300, e não existe nenhum K300 pai!"_s},
    };
    for (const auto &[call, message] : cases)
        EXPECT_EQ(Raised(call), message);
    // With the parent in place the same K215 creator succeeds, and the record lands under the last
    // K210 of the last K100.
    k.RegistroK210New();
    k.RegistroK215New();
    EXPECT_EQ(k.RegistroK001()->RegistroK100.Items(0)->RegistroK210.Items(0)->RegistroK215.Count(), 1);
}
