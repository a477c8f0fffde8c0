// Block C of the EFD PIS/COFINS file: the consolidated and fiscal-printer
// records, the handlers of C481, C485, C491 and C495 with the events
// sub-component, and a file judged by the checker.
#include "sped/contrib/fis_epc_bloco_c_class.h"
#include "sped/contrib/fis_epc_bloco_c_events.h"

#include "testing/qstring_printer.h"
#include "sped/contrib/fis_epc_test_support.h"

#include <gtest/gtest.h>

using namespace FisEPCBloco_C_Class;
using FisEPCBloco_0_Class::TBloco_0;
using FisEPCBloco_C_Events::TEventsBloco_C;
using namespace FisEPCTest;
using namespace Qt::StringLiterals;

namespace {

using FisEPCTest::Contadores;

// A writer with one establishment, already written: each request then
// gives the lines of what was added since.
struct Bloco {
    // The writer lives as long as the struct, so its counters and its C010 carry over from one
    // request to the next.
    TBloco_C b;
    Bloco()
    {
        SetUpBlock(b, EncodeDate(2021, 1, 1));
        // Records created later attach to the last C010, so one must exist before a test adds a
        // C380, C400 or C490.
        b.RegistroC010New()->CNPJ = u"06157250000116"_s;
        // This first request takes the opening and establishment lines away; without it they would
        // head every expected list.
        Pedido();
    }
    // WriteRegistroC001 can be called again and again: a later call adds only the records created
    // since the previous one. The lines are copied before Conteudo is cleared, while the record
    // counters and QTD_LIN_C keep growing.
    QStringList Pedido()
    {
        b.WriteRegistroC001();
        QStringList linhas = b.Conteudo();
        b.Conteudo().clear();
        return linhas;
    }
};

// The generator as the events see it: a component that owns the block-C writer.
class Gerador : public TComponent, public FisEPCBloco_C_Events::TEventsBloco_COwner {
public:
    Gerador() : TComponent(nullptr) {}
    TBloco_C *Bloco_C() const override { return &fBloco; }

private:
    // Mutable because Bloco_C() is const yet has to hand out a writer that the events component
    // can change.
    mutable TBloco_C fBloco;
};

// A C405 with two C481, the second with zero base and value.
void ReducaoComDoisItens(TBloco_C &b, int crz)
{
    // The reduction goes under the last C400, which the caller must have created since the last
    // write.
    b.RegistroC405New()->CRZ = crz;
    TRegistroC481 *r = b.RegistroC481New();
    // The value 10 also marks the first item of each reduction for the handler in
    // AHandlerChoosesWhichZerosAreEmpty.
    r->VL_ITEM = Currency::FromDouble(10);
    r->VL_BC_PIS = 0.0;
    r->ALIQ_PIS = 1.65;
    r->VL_PIS = 0.0;
    // VL_PIS stays an empty variant here, unlike the 0.0 of the first item. Without a handler the
    // first gives "0,00" and this one an empty field.
    TRegistroC481 *s = b.RegistroC481New();
    s->VL_BC_PIS = 0.0;
    s->ALIQ_PIS = 1.65;
}

} // namespace

TEST(EPCBlocoCEcf, FieldsOfTheConsolidatedAndFiscalPrinterRecords)
{
    struct Case {
        const char *name;
        // Adds its records under the establishment that Bloco has already written, so `lines`
        // holds neither C001 nor C010.
        std::function<void(TBloco_C &)> fill;
        QStringList lines;
    };
    const Case cases[] = {
        {"C380 numbers 0 and 15",
         [](TBloco_C &b) {
             // COD_MOD "2" is padded to "02" and 15 to "000015", while the document number left at
             // 0 gives an empty field.
             TRegistroC380 *r = b.RegistroC380New();
             r->COD_MOD = u"2"_s;
             r->NUM_DOC_FIN = 15;
             r->VL_DOC = Currency::FromDouble(100);
             TRegistroC381 *p = b.RegistroC381New();
             p->COD_ITEM = u"A"_s;
             p->VL_BC_PIS = 100.0;
             p->ALIQ_PIS = 0.65;
             // Only the CST is set: the amount held as Currency still gives "0,00", but the empty
             // variants give empty fields.
             b.RegistroC385New()->CST_COFINS = stcofinsIsentaContribuicao;
         },
         {u"|C380|02||||000015|100,00|0,00|"_s, u"|C381|01|A|0,00|100,00|0,6500|||||"_s,
          u"|C385|07||0,00|||||||"_s}},
        {"C395 and C396",
         [](TBloco_C &b) {
             TRegistroC395 *r = b.RegistroC395New();
             r->COD_MOD = u"02"_s;
             r->DT_DOC = EncodeDate(2021, 1, 3);
             TRegistroC396 *i = b.RegistroC396New();
             i->NAT_BC_CRED = bccAqBensRevenda;
             i->ALIQ_PIS = Currency::FromDouble(1.65);
             i->CST_COFINS = stcofinsOutrasOperacoes;
             // An untouched C396 still gives a complete line: the credit nature is empty, both CST
             // fields are "01" and the rates are "0,0000".
             b.RegistroC396New();
         },
         {u"|C395|02|||||03012021|0,00|"_s, u"|C396||0,00|0,00|01|01|0,00|1,6500|0,00|99|0,00|0,0000|0,00||"_s,
          u"|C396||0,00|0,00||01|0,00|0,0000|0,00|01|0,00|0,0000|0,00||"_s}},
        {"C400 and C405 numbers",
         [](TBloco_C &b) {
             TRegistroC400 *r = b.RegistroC400New();
             r->COD_MOD = u"2D"_s;
             // Numbers are padded to the width of their field: 7 becomes "007" here, and below 12
             // becomes "012" and 345 becomes "000345".
             r->ECF_CX = 7;
             TRegistroC405 *z = b.RegistroC405New();
             z->DT_DOC = EncodeDate(2021, 1, 4);
             z->CRO = 12;
             z->CRZ = 345;
             z->NUM_COO_FIN = 6789;
             // The second printer comes after the C405 of the first, since a record's children are
             // written before its next sibling.
             b.RegistroC400New()->ECF_CX = 999;
         },
         {u"|C400|2D|||007|"_s, u"|C405|04012021|012|000345|006789|0,00|0,00|"_s, u"|C400||||999|"_s}},
        {"C481 without a handler, every variant empty",
         [](TBloco_C &b) {
             b.RegistroC400New();
             b.RegistroC405New();
             b.RegistroC481New()->COD_ITEM = u"X"_s;
         },
         {u"|C400||||000|"_s, u"|C405||000|000000|000000|0,00|0,00|"_s, u"|C481|01|0,00||||||X||"_s}},
        {"C490 with C491, C495 and C499",
         [](TBloco_C &b) {
             b.RegistroC490New()->COD_MOD = u"2D"_s;
             TRegistroC491 *p = b.RegistroC491New();
             p->CFOP = 5405;
             // A variant set to 0.0 is not an empty one: the base gives "0,00", while the rate,
             // never set, gives an empty field.
             p->VL_BC_PIS = 0.0;
             p->QUANT_BC_PIS = 1.5;
             TRegistroC495 *c = b.RegistroC495New();
             c->CST_COFINS = stcofinsMonofaticaAliquotaZero;
             // The amount is cut to two decimals, "1,23"; the CFOP left at 0 gives "0000".
             c->VL_COFINS = 1.234;
             b.RegistroC499New()->NUM_PROC = u"P1"_s;
         },
         {u"|C490|||2D|"_s, u"|C491||01|5405|0,00|0,00||1,500||||"_s, u"|C495||04|0000|0,00|||||1,23||"_s,
          u"|C499|P1|1|"_s}},
    };
    for (const Case &c : cases) {
        // A fresh writer for each case keeps its records and last parents apart from those of the
        // case before.
        Bloco t;
        c.fill(t.b);
        EXPECT_EQ(t.Pedido(), c.lines) << c.name;
    }
}

TEST(EPCBlocoCEcf, ThePrinterTreeInItsOrder)
{
    Bloco t;
    // The count already includes the lines written by the constructor of Bloco, so only the
    // difference is compared below.
    const int antes = t.b.RegistroC990()->QTD_LIN_C;
    t.b.RegistroC400New()->ECF_FAB = u"BE0101"_s;
    // Each new C481 and C485 joins the last C405, so the two rounds give two separate reductions
    // with their own items.
    for (int crz : {1, 2}) {
        t.b.RegistroC405New()->CRZ = crz;
        t.b.RegistroC481New()->COD_ITEM = u"I%1"_s.arg(crz);
        t.b.RegistroC485New()->COD_ITEM = u"I%1"_s.arg(crz);
    }
    // Created after both reductions and written after them, once for the printer.
    t.b.RegistroC489New()->IND_PROC = opJusticaFederal;
    QStringList codes;
    // A line starts with a bar, so the four characters from position 1 are the record code.
    for (const QString &line : t.Pedido())
        codes << line.mid(1, 4);
    EXPECT_EQ(codes, (QStringList{u"C400"_s, u"C405"_s, u"C481"_s, u"C485"_s, u"C405"_s, u"C481"_s, u"C485"_s,
                                  u"C489"_s}));
    EXPECT_EQ(t.b.RegistroC990()->QTD_LIN_C - antes, 8);
    TTally usados;
    // Counters still at zero are left out. C010 remains in the tally because requests clear the
    // text, not the counters.
    for (const auto &row : Contadores(t.b))
        if (row.second > 0)
            usados << row;
    EXPECT_EQ(usados, (TTally{{u"C010"_s, 1}, {u"C400"_s, 1}, {u"C405"_s, 2}, {u"C481"_s, 2}, {u"C485"_s, 2},
                              {u"C489"_s, 1}}));
    // Writing empties the printer list but keeps the establishment, which can then take new
    // groups.
    EXPECT_EQ(t.b.RegistroC001()->RegistroC010.Last()->RegistroC400.Count(), 0);
    EXPECT_EQ(Raised([&] { t.b.RegistroC481New(); }), u"index"_s) << "the printers were freed";
}

TEST(EPCBlocoCEcf, AHandlerChoosesWhichZerosAreEmpty)
{
    Bloco t;
    QStringList vistos;
    // The flags stand for base, rate, quantity, rate by quantity and value, in that order. Base
    // and value are noted before the handler changes anything, to show what it receives.
    t.b.SetOnBeforeWriteRegistroC481([&vistos](TRegistroC481 &r, bool &base, bool &, bool &, bool &, bool &valor) {
        vistos << u"%1 %2"_s.arg(base).arg(valor);
        // The handler runs before the line is built, so changing 10 to 11 shows up as "11,00". The
        // second item has VL_ITEM 0 and skips this branch.
        if (r.VL_ITEM == Currency::FromDouble(10)) { // the first item of each reduction
            base = true;
            r.VL_ITEM = Currency::FromDouble(11);
        }
    });
    t.b.RegistroC400New();
    ReducaoComDoisItens(t.b, 1);
    ReducaoComDoisItens(t.b, 2);
    const QStringList linhas = t.Pedido();
    // One C400 and two reductions of one C405 and two C481 make 1 + 2 * 3 = 7 lines. The assertion
    // stops the test before a missing line is indexed.
    ASSERT_EQ(linhas.size(), 7);
    // Empty variants are zero; the base, flagged, is empty in both items of a reduction.
    EXPECT_EQ(linhas[2], u"|C481|01|11,00||1,6500|0,000|0,0000|0,00|||"_s);
    // The handler did not flag this item: the base is empty because the flag set for the first
    // item still holds within the reduction.
    EXPECT_EQ(linhas[3], u"|C481|01|0,00||1,6500|0,000|0,0000|0,00|||"_s);
    // Index 4 is the second C405, so 5 is its first item, which must match the first item of the
    // first reduction.
    EXPECT_EQ(linhas[5], linhas[2]);
    EXPECT_EQ(vistos, (QStringList{u"0 0"_s, u"1 0"_s, u"0 0"_s, u"1 0"_s})) << "the flags start false per reduction";

    // Both names set the same handler, so clearing it through the After name removes the one set
    // through the Before name.
    t.b.SetOnAfterWriteRegistroC481(nullptr);
    // The earlier printer was freed when it was written, so the new reduction needs another C400.
    t.b.RegistroC400New();
    ReducaoComDoisItens(t.b, 3);
    EXPECT_EQ(t.Pedido().mid(2),
              (QStringList{u"|C481|01|10,00|0,00|1,6500|||0,00|||"_s, u"|C481|01|0,00|0,00|1,6500||||||"_s}))
        << "without the handler again, the form without one";
}

TEST(EPCBlocoCEcf, AHandlerThatSetsNoFlagWritesEveryNumber)
{
    Bloco t;
    int chamadas = 0;
    // Just having a handler changes the form: with no flag raised, the empty variants of C495 come
    // out as zeros such as "0,0000" and "0,000".
    t.b.SetOnBeforeWriteRegistroC495(
        [&chamadas](TRegistroC495 &, bool &, bool &, bool &, bool &, bool &) { ++chamadas; });
    // With all five flags raised each zero variant is left empty. VL_ITEM has no flag and still
    // gives "0,00".
    t.b.SetOnBeforeWriteRegistroC491([](TRegistroC491 &, bool &base, bool &aliq, bool &quant, bool &aliqQuant,
                                        bool &valor) { base = aliq = quant = aliqQuant = valor = true; });
    t.b.RegistroC490New();
    t.b.RegistroC491New()->CFOP = 5405;
    t.b.RegistroC495New()->CFOP = 5405;
    EXPECT_EQ(t.Pedido(), (QStringList{u"|C490||||"_s, u"|C491||01|5405|0,00|||||||"_s,
                                      u"|C495||01|5405|0,00|0,00|0,0000|0,000|0,0000|0,00||"_s}));
    EXPECT_EQ(chamadas, 1);
}

TEST(EPCBlocoCEcf, TheEventsComponentHoldsTheWritersHandlers)
{
    Gerador gerador;
    auto *eventos = new TEventsBloco_C(&gerador); // freed with its owner
    EXPECT_EQ(eventos->Owner(), &gerador);
    // The same writer that the events component reaches through its owner, so both sides can be
    // compared.
    TBloco_C &b = *gerador.Bloco_C();
    QString quem;
    eventos->SetOnBeforeWriteRegistroC485(
        [&quem](TRegistroC485 &, bool &, bool &, bool &, bool &, bool &) { quem = u"eventos"_s; });
    // Replaces the handler set through the component just above, as the writer keeps a single one
    // for C485.
    b.SetOnAfterWriteRegistroC485(
        [&quem](TRegistroC485 &, bool &, bool &, bool &, bool &, bool &) { quem = u"bloco"_s; });
    // The handler takes its arguments by reference, so it needs a real record and real flags even
    // though it ignores them.
    TRegistroC485 r;
    bool n[5] = {};
    for (const TWriteRegistroC485Event *h :
         {&eventos->OnBeforeWriteRegistroC485(), &b.OnBeforeWriteRegistroC485(), &b.OnAfterWriteRegistroC485()}) {
        // Cleared before each call, so that a name left over from the previous handler cannot pass
        // for this one.
        quem.clear();
        ASSERT_TRUE(*h);
        (*h)(r, n[0], n[1], n[2], n[3], n[4]);
        EXPECT_EQ(quem, u"bloco"_s) << "one handler under every name";
    }
    // Each record code has its own handler: setting the one of C485 leaves C481 without any.
    EXPECT_FALSE(eventos->OnBeforeWriteRegistroC481());

    b.LimpaRegistros();
    EXPECT_TRUE(b.OnBeforeWriteRegistroC485()) << "the handlers survive clearing";
}

TEST(EPCBlocoCEcf, AFileWithThePrinterGroupsPassesTheChecker)
{
    TBloco_0 b0;
    SetUpBlock(b0, EncodeDate(2021, 1, 1));
    FillEntity(b0);
    TBloco_C c;
    SetUpBlock(c, EncodeDate(2021, 1, 1));
    // The writer only points to block 0; b0 is declared first and so is destroyed after c.
    c.Bloco_0 = &b0;
    c.RegistroC010New()->CNPJ = u"06157250000116"_s;
    c.RegistroC380New();
    c.RegistroC381New();
    c.RegistroC385New();
    c.RegistroC395New();
    c.RegistroC396New();
    // The output is not cleared between the two requests, so the consolidated records and the
    // printer groups end up in one block under one establishment.
    c.WriteRegistroC001();
    c.SetOnBeforeWriteRegistroC481([](TRegistroC481 &, bool &b, bool &, bool &, bool &, bool &) { b = true; });
    c.RegistroC400New();
    ReducaoComDoisItens(c, 1);
    c.RegistroC485New();
    c.RegistroC489New();
    c.RegistroC490New();
    c.RegistroC491New();
    c.RegistroC495New();
    c.RegistroC499New();
    c.WriteRegistroC001();
    // The closing record comes last, since its line count has to cover both requests.
    c.WriteRegistroC990();
    // The checker gets the text together with the writer's own record counters and line count, so
    // a wrong total is reported as well as a malformed line.
    const QStringList faults =
        CheckedFile(b0, {{&c, TallyBlock(u"C"_s, true, Contadores(c)), c.RegistroC990()->QTD_LIN_C}},
                    u"epc_bloco_c_ecf"_s);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}
