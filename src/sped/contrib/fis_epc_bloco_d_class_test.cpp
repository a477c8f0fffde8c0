// Block D of the EFD PIS/COFINS file: the block as the program leaves it,
// the establishment, the model checks, the transport and communication
// records with their twins, the creators, and a file judged by the checker.
#include "sped/contrib/fis_epc_bloco_d_class.h"

#include "testing/qstring_printer.h"
#include "sped/contrib/fis_epc_test_support.h"

#include <gtest/gtest.h>

using namespace FisEPCBloco_D_Class;
using FisEPCBloco_0_Class::TBloco_0;
using namespace FisEPCTest;
using namespace Qt::StringLiterals;

namespace {

// A snapshot taken at the call: the block's counter list expands into pairs of code and count, in
// the list's own order, so two calls can be compared element by element.
TTally Contadores(const TBloco_D &bloco) { return {FIS_EPC_BLOCO_D_COUNTERS(SPED_TEST_COUNTER)}; }

// The opener's writer goes down the whole tree of records, so one call writes D001 and everything
// below it. D990 has to come second because its line count covers the lines already written and
// its own.
void Write(TBloco_D &b)
{
    b.WriteRegistroD001();
    b.WriteRegistroD990();
}

// The line of the first record of `code` written.
QString LineOf(const TBloco_D &b, const QString &code)
{
    // The code is matched with both of its bars at the start of the line, so the same text inside
    // a later field does not count as a hit.
    for (const QString &line : b.Conteudo())
        if (line.startsWith(u'|' + code + u'|'))
            return line;
    // A record that was not written gives an empty string, and FieldOf then returns an empty
    // string for whatever field is asked of it.
    return QString();
}

// Field n (REG is 1) of a line.
QString FieldOf(const QString &line, int n) { return line.split(u'|').value(n); }

} // namespace

// An opener with imSemDados keeps the records below it out of the file: D010, D100 and D500 exist
// here, yet only D001 and D990 are written and the counters stay at zero. IND_MOV decides this,
// not the presence of records.
TEST(EPCBlocoD, AsTheProgramLeavesIt)
{
    TBloco_D b;
    SetUpBlock(b, EncodeDate(2021, 1, 1));
    // The creator hands back the opener the block already has, so this changes the indicator of
    // the block's one D001.
    b.RegistroD001New()->IND_MOV = imSemDados;
    b.RegistroD010New();
    b.RegistroD100New();
    b.RegistroD500New();
    Write(b);
    EXPECT_EQ(b.Conteudo(), (QStringList{u"|D001|1|"_s, u"|D990|2|"_s}));
    for (const auto &[code, count] : Contadores(b))
        EXPECT_EQ(count, 0) << code.toStdString();

    // Clearing also drops the lines and the line count of the first writing: the second one yields
    // two lines again and D990 says 2, not 4. The indicator returns to imComDados, which is why
    // D001 now ends in 0 although no record is left.
    b.LimpaRegistros();
    EXPECT_EQ(b.RegistroD001()->IND_MOV, imComDados);
    Write(b);
    EXPECT_EQ(b.Conteudo(), (QStringList{u"|D001|0|"_s, u"|D990|2|"_s}));
}

// Follows one chain D010, D100, D101 from the creators to the lines, the counters and the
// messages. Each creator attaches its record to the last parent created, so the order of the calls
// alone builds the tree.
TEST(EPCBlocoD, OneEstablishmentWithOneTransportDocument)
{
    QStringList erros;
    TBloco_D b;
    SetUpBlock(b, EncodeDate(2021, 1, 1), &erros);
    // The CNPJ is left empty on purpose: it is written as fourteen zeros and brings no message.
    b.RegistroD010New();
    TRegistroD100 *d = b.RegistroD100New();
    d->IND_OPER = u"0"_s;
    d->COD_MOD = u"57"_s;
    d->NUM_DOC = u"10"_s;
    d->DT_DOC = EncodeDate(2021, 1, 4);
    d->VL_DOC = Currency::FromDouble(300);
    d->IND_FRT = tfSemCobrancaFrete;
    TRegistroD101 *p = b.RegistroD101New();
    p->IND_NAT_FRT = nfcOutras;
    p->CST_PIS = stpisOperCredExcRecTribMercInt;
    p->NAT_BC_CRED = bccAtTransporteSubcontratacao;
    // A rate has four decimals in the line, 1,6500, while the amounts beside it have two.
    p->ALIQ_PIS = Currency::FromDouble(1.65);
    Write(b);
    // D990 reports 5 because it counts the opener and itself along with D010, D100 and D101.
    EXPECT_EQ(b.Conteudo(),
              (QStringList{u"|D001|0|"_s, u"|D010|00000000000000|"_s,
                           u"|D100|0|0||57|00|||10||04012021||||300,00|0,00|9|0,00|0,00|0,00|0,00|||"_s,
                           u"|D101|9|0,00|50|14|0,00|1,6500|0,00||"_s, u"|D990|5|"_s}));
    // The expected tally is built from the codes of Contadores itself, so it has the same order
    // and length. The three records written stand at 1 and each other code at 0, which also
    // catches a counter raised by mistake.
    TTally esperado;
    for (const auto &[code, count] : Contadores(b))
        esperado.append({code, code == u"D010"_s || code == u"D100"_s || code == u"D101"_s ? 1 : 0});
    EXPECT_EQ(Contadores(b), esperado);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString(); // an empty CNPJ passes

    b.LimpaRegistros();
    for (const auto &[code, count] : Contadores(b))
        EXPECT_EQ(count, 0) << code.toStdString();
}

// The model is looked up as a piece of the allowed text, so "7" passes for D100 because "57"
// contains it, and "2" passes for D500. A refused model leaves a message but is written unchanged,
// so the check never blocks the line.
TEST(EPCBlocoD, ModelsAreCheckedBySubstringAndWrittenAllTheSame)
{
    struct Caso {
        QString Registro;
        QString Modelo;
        bool Valido;
    };
    // The empty model is a case of its own: it is refused, although a plain substring search would
    // find an empty text in any string.
    const Caso casos[] = {
        {u"D100"_s, u"57"_s, true}, {u"D100"_s, u"7"_s, true},   {u"D100"_s, u"99"_s, false},
        {u"D100"_s, u""_s, false},  {u"D200"_s, u"8B"_s, true},  {u"D200"_s, u"21"_s, false},
        {u"D300"_s, u"18"_s, true}, {u"D300"_s, u"57"_s, false}, {u"D350"_s, u"2E"_s, true},
        {u"D350"_s, u"18"_s, false}, {u"D500"_s, u"21"_s, true}, {u"D500"_s, u"22"_s, true},
        {u"D500"_s, u"2"_s, true},  {u"D500"_s, u"57"_s, false}, {u"D600"_s, u"22"_s, true},
        {u"D600"_s, u"07"_s, false},
    };
    for (const Caso &c : casos) {
        QStringList erros;
        TBloco_D b;
        SetUpBlock(b, EncodeDate(2021, 1, 1), &erros);
        b.RegistroD010New()->CNPJ = u"06157250000116"_s;
        if (c.Registro == u"D100"_s)
            b.RegistroD100New()->COD_MOD = c.Modelo;
        else if (c.Registro == u"D200"_s)
            b.RegistroD200New()->COD_MOD = c.Modelo;
        else if (c.Registro == u"D300"_s)
            b.RegistroD300New()->COD_MOD = c.Modelo;
        else if (c.Registro == u"D350"_s)
            b.RegistroD350New()->COD_MOD = c.Modelo;
        else if (c.Registro == u"D500"_s)
            b.RegistroD500New()->COD_MOD = c.Modelo;
        else
            b.RegistroD600New()->COD_MOD = c.Modelo;
        Write(b);
        // The message drops the letter of the code and puts it before a hyphen: D100 with model 99
        // gives (D-100) and the model in quotes.
        const QString esperado = u"(D-"_s + c.Registro.mid(1) + u") O Modelo do Documento \""_s + c.Modelo +
                                 u"\" é inválido!"_s;
        // The whole list is compared, so a refused model must leave exactly one message and an
        // accepted one none, from this or another check.
        EXPECT_EQ(erros, c.Valido ? QStringList() : QStringList{esperado}) << c.Registro.toStdString() << " "
                                                                           << c.Modelo.toStdString();
        // D100 and D500 have three fields between REG and the model, which puts it in field 5; in
        // the other four records it follows REG directly as field 2.
        EXPECT_EQ(FieldOf(LineOf(b, c.Registro), c.Registro == u"D100"_s || c.Registro == u"D500"_s ? 5 : 2), c.Modelo);
    }
}

// For the statuses cancelled, extemporaneous cancelled, denied and unused number, a zero amount of
// D100 is written as an empty field. Regular and complementary documents show 0,00 instead.
TEST(EPCBlocoD, CancelledD100AmountsAreEmptyRegularOnesZero)
{
    for (const TFisCodSit sit : {sdfRegular, sdfCancelado, sdfExtCancelado, sdfDenegado, sdfInutilizado,
                                 sdfComplementar}) {
        TBloco_D b;
        SetUpBlock(b, EncodeDate(2021, 1, 1));
        b.RegistroD010New();
        b.RegistroD100New()->COD_SIT = sit;
        Write(b);
        const QString line = LineOf(b, u"D100"_s);
        const bool vazio = sit != sdfRegular && sit != sdfComplementar;
        EXPECT_EQ(FieldOf(line, 6), CodSitToStr(sit));
        // These are the amounts of the line; field 17 is skipped because it is the freight
        // indicator and follows a rule of its own.
        for (const int n : {15, 16, 18, 19, 20, 21})
            EXPECT_EQ(FieldOf(line, n), vazio ? QString() : u"0,00"_s) << sit << " field " << n;
    }
    // A non-zero amount of a cancelled document is written.
    TBloco_D b;
    SetUpBlock(b, EncodeDate(2021, 1, 1));
    b.RegistroD010New();
    TRegistroD100 *d = b.RegistroD100New();
    d->COD_SIT = sdfCancelado;
    d->VL_DOC = Currency::FromDouble(12.5);
    Write(b);
    EXPECT_EQ(FieldOf(LineOf(b, u"D100"_s), 15), u"12,50"_s);
}

// The same enumerator gets another code from July 2012 on, and a code can change its meaning: "2"
// stands for tfProprioPorContaDestinatario in June 2012 and for tfPorContaTerceiros in July.
TEST(EPCBlocoD, FreightIndicatorByThePeriodOfBlock0)
{
    struct Caso {
        TDateTime Inicio;
        TFisIndFrt Frete;
        QString Codigo;
    };
    const Caso casos[] = {
        {EncodeDate(2012, 6, 1), tfProprioPorContaDestinatario, u"2"_s},
        {EncodeDate(2012, 7, 1), tfProprioPorContaDestinatario, u"4"_s},
        {EncodeDate(2012, 6, 1), tfProprioPorContaEmitente, u"1"_s},
        {EncodeDate(2012, 7, 1), tfProprioPorContaEmitente, u"3"_s},
        {EncodeDate(2012, 6, 1), tfPorContaTerceiros, u"0"_s},
        {EncodeDate(2012, 7, 1), tfPorContaTerceiros, u"2"_s},
        {EncodeDate(2012, 6, 1), tfSemCobrancaFrete, u"9"_s},
        {EncodeDate(2012, 7, 1), tfNenhum, u""_s},
    };
    for (const Caso &c : casos) {
        TBloco_0 b0;
        // The date of the case goes into block 0 only. That block is declared before the block
        // under test, so the pointer taken below stays valid while the lines are written.
        SetUpBlock(b0, c.Inicio);
        TBloco_D b;
        SetUpBlock(b, EncodeDate(2021, 1, 1)); // the block's own period plays no part
        b.Bloco_0 = &b0;
        b.RegistroD010New();
        b.RegistroD100New()->IND_FRT = c.Frete;
        Write(b);
        EXPECT_EQ(FieldOf(LineOf(b, u"D100"_s), 17), c.Codigo) << c.Frete;
    }
}

// Pins the fixed widths: document numbers take nine digits in D200 but six in D300, and the
// subseries takes three. Records created with no values show what unset fields turn into.
TEST(EPCBlocoD, WidthsOfTheTransportRecords)
{
    TBloco_D b;
    SetUpBlock(b, EncodeDate(2021, 1, 1));
    b.RegistroD010New()->CNPJ = u"6157250000116"_s; // 13 digits: zero-filled to 14
    TRegistroD200 *t = b.RegistroD200New();
    t->COD_SIT = sdfExtComplementar;
    t->NUM_DOC_INI = 1;
    t->NUM_DOC_FIN = 250;
    t->CFOP = 5357;
    b.RegistroD205New()->ALIQ_COFINS = Currency::FromDouble(7.6);
    b.RegistroD209New()->IND_PROC = opNenhum;
    TRegistroD300 *r = b.RegistroD300New();
    r->SUB = 5;
    r->NUM_DOC_INI = 12;
    b.RegistroD300New();
    TRegistroD350 *e = b.RegistroD350New();
    e->GT_FIN = Currency::FromDouble(1234.5);
    // The quantity is cut to two decimals in the line, 1,23. In the second D350, where it was
    // never set, the field is empty rather than 0,00.
    e->QUANT_BC_PIS = 1.234;
    b.RegistroD350New();
    Write(b);
    const QStringList &c = b.Conteudo();
    EXPECT_EQ(c.value(1), u"|D010|06157250000116|"_s);
    EXPECT_EQ(c.value(2), u"|D200||07|||000000001|000000250|5357||0,00|0,00|"_s);
    EXPECT_EQ(c.value(3), u"|D205|01|0,00|0,00|7,6000|0,00||"_s);
    EXPECT_EQ(c.value(4), u"|D209|||"_s);
    EXPECT_EQ(c.value(5), u"|D300|||005|000012|000000|0000||0,00|0,00|01|0,00|0,0000|0,00|01|0,00|0,0000|0,00||"_s);
    // The first 17 characters end inside the number field, so this looks only at the zero-filled
    // subseries and five of the number's six zeros.
    EXPECT_EQ(c.value(6).left(17), u"|D300|||000|00000"_s);
    EXPECT_EQ(c.value(7), u"|D350|||||000|000000|000000|1234,50|0,00|01|||1,23|||01|||||||"_s);
    EXPECT_EQ(c.value(8), u"|D350|||||000|000000|000000|0,00|0,00|01||||||01|||||||"_s);
}

// D501 and D505 are twins, as are D601 and D605. The D601 amounts are variants, so an unset one is
// written empty, while the unset amounts of D501 come out as 0,00.
TEST(EPCBlocoD, CommunicationRecordsAndTheirTwins)
{
    QStringList erros;
    TBloco_D b;
    SetUpBlock(b, EncodeDate(2021, 1, 1), &erros);
    b.RegistroD010New()->CNPJ = u"06157250000116"_s;
    TRegistroD500 *d = b.RegistroD500New();
    d->IND_OPER = itoPrestado;
    d->COD_MOD = u"21"_s;
    d->COD_SIT = sdfEspecial;
    d->NUM_DOC = 123;
    b.RegistroD501New()->ALIQ_PIS = Currency::FromDouble(0.65);
    b.RegistroD509New()->NUM_PROC = u"55"_s;
    // Unlike D100, a cancelled D500 still shows 0,00 in its amounts. Its missing model causes the
    // single message expected below.
    b.RegistroD500New()->COD_SIT = sdfCancelado;
    TRegistroD600 *c = b.RegistroD600New();
    c->COD_MOD = u"22"_s;
    c->COD_MUN = 3550308;
    c->SUB = 7;
    c->IND_REC = irOutras;
    c->QTD_CONS = 25;
    b.RegistroD601New()->COD_CLASS = 101;
    b.RegistroD605New();
    // Created after the D605 but written before it: the lines follow the order of the child
    // tables, and creation order counts only among records of one code.
    TRegistroD601 *p = b.RegistroD601New();
    p->VL_ITEM = 10.0;
    p->ALIQ_PIS = 0.65;
    p->VL_PIS = 0.07;
    Write(b);
    EXPECT_EQ(b.Conteudo(),
              (QStringList{
                  u"|D001|0|"_s, u"|D010|06157250000116|"_s,
                  u"|D500|1|0||21|08||000|000000123|||0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00||0,00|0,00|"_s,
                  u"|D501|01|0,00||0,00|0,6500|0,00||"_s, u"|D509|55|1|"_s,
                  u"|D500|0|0|||02||000|000000000|||0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00||0,00|0,00|"_s,
                  u"|D600|22|3550308||007|9|0000000025|||0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"_s,
                  u"|D601|0101|||01|||0,00||"_s, u"|D601|0000|10,00||01||0,6500|0,07||"_s,
                  u"|D605|0000|||01|||||"_s, u"|D990|11|"_s}));
    EXPECT_EQ(erros, (QStringList{u"(D-500) O Modelo do Documento \"\" é inválido!"_s}));
    // A counter covers all records of its code in the block, whatever their parent, so both D500
    // lines add up here.
    EXPECT_EQ(b.RegistroD500Count, 2);
    EXPECT_EQ(b.RegistroD501Count, 1);
    EXPECT_EQ(b.RegistroD509Count, 1);
    EXPECT_EQ(b.RegistroD600Count, 1);
    EXPECT_EQ(b.RegistroD601Count, 2);
    EXPECT_EQ(b.RegistroD605Count, 1);
}

// A creator looks for its parent at the end of the list above it, and an empty list raises the
// index error. Nothing is created on the way to make up for a missing parent.
TEST(EPCBlocoD, CreatorsWithoutTheirParentRaiseTheListsIndexError)
{
    TBloco_D b;
    EXPECT_EQ(b.RegistroD001New(), b.RegistroD001());
    EXPECT_EQ(Raised([&] { b.RegistroD100New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroD600New(); }), u"index"_s);
    b.RegistroD010New();
    b.RegistroD100New();
    b.RegistroD010New(); // the last D010 has no D100, though an earlier one has
    EXPECT_EQ(Raised([&] { b.RegistroD101New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroD209New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroD309New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroD359New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroD505New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroD609New(); }), u"index"_s);
    // The D100 of the first D010 must still be without children: the failed call did not fall back
    // to an earlier establishment.
    EXPECT_EQ(b.RegistroD001()->RegistroD010.Items(0)->RegistroD100.Last()->RegistroD101.Count(), 0);
}

TEST(EPCBlocoD, AFileWithBlockDPassesTheChecker)
{
    for (const TFisIndMov mov : {imComDados, imSemDados}) {
        TBloco_0 b0;
        SetUpBlock(b0, EncodeDate(2021, 1, 1));
        FillEntity(b0);
        TBloco_D d;
        SetUpBlock(d, EncodeDate(2021, 1, 1));
        d.Bloco_0 = &b0;
        d.RegistroD001New()->IND_MOV = mov;
        d.RegistroD010New()->CNPJ = u"06157250000116"_s;
// Calls one creator per entry of the two lists. FIS_EPC_BLOCO_D_LISTS has to run before
// FIS_EPC_BLOCO_D_CHILDREN, since a creator raises when its parent is not there yet.
#define NEW_RECORD(code, ...) d.Registro##code##New();
        FIS_EPC_BLOCO_D_LISTS(NEW_RECORD)
        FIS_EPC_BLOCO_D_CHILDREN(NEW_RECORD)
#undef NEW_RECORD
        Write(d);
        // The counters and QTD_LIN_D have their values only after Write, so the tally is taken
        // here. With imSemDados the records still exist, but the checker is told to expect a block
        // without data.
        const QStringList faults = CheckedFile(
            b0, {{&d, TallyBlock(u"D"_s, mov == imComDados, Contadores(d)), d.RegistroD990()->QTD_LIN_D}},
            u"epc_bloco_d"_s);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

// A text in a variant amount raises while its line is being built. The lines before it stay in
// Conteudo, and no part of the failing D601 is added, whether the bad value is in VL_ITEM or in
// the later VL_PIS.
TEST(EPCBlocoD, AVariantThatIsNoNumberStopsTheWriting)
{
    for (const bool noValor : {true, false}) {
        TBloco_D b;
        SetUpBlock(b, EncodeDate(2021, 1, 1));
        b.RegistroD010New()->CNPJ = u"06157250000116"_s;
        b.RegistroD600New()->COD_MOD = u"21"_s;
        TRegistroD601 *p = b.RegistroD601New();
        (noValor ? p->VL_PIS : p->VL_ITEM) = u"x"_s;
        EXPECT_FALSE(Raised([&] { b.WriteRegistroD001(); }).isEmpty());
        EXPECT_EQ(b.Conteudo().size(), 3); // D001, D010, D600: no D601 line
    }
}
