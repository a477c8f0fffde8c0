// A record that raises in any block, mended, and the block written again
// (or SaveFileTXT again): the file is the clean run's, byte for byte, and the
// checker finds no fault.
#include "sped/fiscal/fis_sped_fiscal.h"

#include "sped/fiscal/fis_efd_test_support.h"
#include "sped/testing/sped_retry_test_support.h"
#include "testing/qstring_printer.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace FisSpedFiscal;
using namespace FisEFDTest;
using namespace FisEFDBlocos;
using namespace Qt::StringLiterals;

namespace {

// Spoils the fields of numeric type, which cannot take kTab: the switches of blocks 0, G, H, K and
// 1 use it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A text with a control character raises through this OnError, as a caller
// that stops at the first fault: the way a block without numbers raises.
const QString kTab = u"A\tB"_s;
// Differs from kTab only in the space that stands for the tab, so mending a text changes that one
// character.
const QString kMended = u"A B"_s;

// Block 0's 0000, 0005 and 0100 of a valid taxpayer, layout "015".
void Entity(TFisSPEDFiscal &g)
{
    // FillEntity comes first so that the layout set after it is the one that holds. Asking for the
    // 0000 again to set one field counts on Registro0000New handing back the record already
    // filled; FillBlockB does the same for its UF.
    FillEntity(*g.Bloco_0());
    g.Bloco_0()->Registro0000New()->COD_VER = vlVersao114;
}

// Like the other FillBlock functions, fills one block and returns a switch that spoils one field
// when called with true and mends it when called with false. The switch holds a plain pointer to a
// record the block owns, so it may be called only while the generator still has its records; a
// completed SaveFileTXT clears them.
SpedTest::TSpoil FillBlock0(TFisSPEDFiscal &g)
{
    auto *b0 = g.Bloco_0();
    b0->Registro0001New()->IND_MOV = imComDados;
    // The items below name this unit in UNID_INV, so the two texts have to stay the same.
    auto *un = b0->Registro0190New();
    un->UNID = u"UN"_s;
    un->DESCR = u"UNIDADE"_s;
    FisEFDBloco_0::TRegistro0200 *item = nullptr;
    // After the loop the pointer is left on the third item. Two good items therefore stand before
    // the spoiled one, and a second try that kept their lines or their counts from the first would
    // show up as a different file.
    for (int i = 1; i <= 3; ++i) {
        item = b0->Registro0200New();
        item->COD_ITEM = QString::number(i);
        item->DESCR_ITEM = u"PRODUTO"_s;
        item->UNID_INV = u"UN"_s;
        item->COD_NCM = u"22021000"_s;
    }
    // The loop never sets ALIQ_ICMS, so the last item has its 18 only once the switch is called
    // with false; the first two items keep the field unset.
    return [item](bool spoiled) { item->ALIQ_ICMS = spoiled ? QVariant(kNaN) : QVariant(18.0); };
}

SpedTest::TSpoil FillBlockB(TFisSPEDFiscal &g)
{
    // Replaces the UF that the entity was given, so this case depends on the entity being filled
    // before the block.
    g.Bloco_0()->Registro0000New()->UF = u"DF"_s; // block B: the ISS of the Distrito Federal
    auto *b = g.Bloco_B();
    b->RegistroB001New()->IND_MOV = imComDados;
    FisEFDBloco_B::TRegistroB020 *nota = nullptr;
    for (int i = 1; i <= 2; ++i) {
        nota = b->RegistroB020New();
        nota->COD_MOD = u"03"_s;
        nota->SER = u"1"_s;
        nota->NUM_DOC = QString::number(i);
        // The period is read here and not when the block is written, so the generator must have
        // its dates before the function runs.
        nota->DT_DOC = g.DT_INI();
    }
    // SER was filled with "1" but is mended to "A B": the mended note is not the note as the loop
    // left it, and a run to compare with needs the switch called with false as well.
    return [nota](bool spoiled) { nota->SER = spoiled ? kTab : kMended; };
}

SpedTest::TSpoil FillBlockC(TFisSPEDFiscal &g)
{
    auto *c = g.Bloco_C();
    c->RegistroC001New()->IND_MOV = imComDados;
    FisEFDBloco_C::TRegistroC190 *analitico = nullptr;
    // RegistroC190New takes no parent, so the order of the calls is what places each C190 under
    // the C100 created just before it. The pointer kept is the C190 of the third document, which
    // puts the fault in a child record after its own parent and two whole documents.
    for (int i = 1; i <= 3; ++i) {
        FisEFDBloco_C::TRegistroC100 *n = c->RegistroC100New();
        // The document's data agree with one another: model 65 is a consumer's invoice, issued on
        // a sale, and CFOP 5102 in its C190 is a sale too. The 10 of VL_DOC and VL_MERC is also
        // the VL_OPR of the single C190.
        n->IND_OPER = tpSaidaPrestacao;
        n->COD_MOD = u"65"_s;
        n->SER = u"1"_s;
        n->NUM_DOC = QString::number(i);
        n->DT_DOC = n->DT_E_S = g.DT_INI();
        n->VL_DOC = n->VL_MERC = Currency::FromDouble(10);
        n->IND_FRT = tfSemCobrancaFrete;
        analitico = c->RegistroC190New();
        analitico->CST_ICMS = u"000"_s;
        analitico->CFOP = u"5102"_s;
        analitico->VL_OPR = Currency::FromDouble(10);
    }
    return [analitico](bool spoiled) { analitico->COD_OBS = spoiled ? kTab : kMended; };
}

SpedTest::TSpoil FillBlockD(TFisSPEDFiscal &g)
{
    auto *d = g.Bloco_D();
    d->RegistroD001New()->IND_MOV = imComDados;
    // Here the parent is kept and not the child: the switch spoils the second D100, whose D190
    // still follows it, so the fault falls between one finished pair and a child not yet reached.
    FisEFDBloco_D::TRegistroD100 *conhecimento = nullptr;
    for (int i = 1; i <= 2; ++i) {
        conhecimento = d->RegistroD100New();
        conhecimento->COD_MOD = u"57"_s;
        conhecimento->SER = u"1"_s;
        conhecimento->NUM_DOC = QString::number(i);
        FisEFDBloco_D::TRegistroD190 *a = d->RegistroD190New();
        a->CST_ICMS = u"000"_s;
        a->CFOP = u"1353"_s;
    }
    return [conhecimento](bool spoiled) { conhecimento->SUB = spoiled ? kTab : kMended; };
}

SpedTest::TSpoil FillBlockE(TFisSPEDFiscal &g)
{
    auto *e = g.Bloco_E();
    e->RegistroE001New()->IND_MOV = imComDados;
    // The records are nested by the order of creation, E100, then E110, then the E111 adjustments,
    // so these calls cannot be rearranged. The spoiled field is in the second E111.
    FisEFDBloco_E::TRegistroE100 *apuracao = e->RegistroE100New();
    apuracao->DT_INI = g.DT_INI();
    apuracao->DT_FIN = g.DT_FIN();
    e->RegistroE110New()->VL_TOT_DEBITOS = Currency::FromDouble(18);
    FisEFDBloco_E::TRegistroE111 *ajuste = nullptr;
    // The values are 1 and 2, so the lines of the two adjustments differ and one written twice or
    // left out can be told from the other.
    for (int i = 1; i <= 2; ++i) {
        ajuste = e->RegistroE111New();
        ajuste->COD_AJ_APUR = u"SP000207"_s;
        ajuste->VL_AJ_APUR = Currency::FromDouble(i);
    }
    return [ajuste](bool spoiled) { ajuste->DESCR_COMPL_AJ = spoiled ? kTab : kMended; };
}

SpedTest::TSpoil FillBlockG(TFisSPEDFiscal &g)
{
    auto *b = g.Bloco_G();
    b->RegistroG001New()->IND_MOV = imComDados;
    // The one G110 is itself the spoiled record, so in this block no good record of the same type
    // comes before the fault, only the opener G001. IND_PER_SAI has no value from the filling; the
    // switch gives it 1 when mended.
    FisEFDBloco_G::TRegistroG110 *ciap = b->RegistroG110New();
    ciap->SALDO_IN_ICMS = Currency::FromDouble(100);
    return [ciap](bool spoiled) { ciap->IND_PER_SAI = spoiled ? kNaN : 1.0; };
}

SpedTest::TSpoil FillBlockH(TFisSPEDFiscal &g)
{
    auto *h = g.Bloco_H();
    h->RegistroH001New()->IND_MOV = imComDados;
    FisEFDBloco_H::TRegistroH005 *inv = h->RegistroH005New();
    inv->DT_INV = EncodeDate(2020, 12, 31);
    // The total agrees with the items below: three items of 2 units at 5 each are 3 x 10 = 30.
    // Changing the number of items, QTD or VL_UNIT means changing this value and VL_ITEM too.
    inv->VL_INV = Currency::FromDouble(30);
    FisEFDBloco_H::TRegistroH010 *item = nullptr;
    for (int i = 1; i <= 3; ++i) {
        item = h->RegistroH010New();
        item->COD_ITEM = QString::number(i);
        item->UNID = u"UN"_s;
        item->QTD = 2;
        item->VL_UNIT = 5;
        item->VL_ITEM = Currency::FromDouble(10);
    }
    // Mending puts back the 2 the loop had set, so a mended item equals the item as filled, unlike
    // in the blocks whose switch sets a text.
    return [item](bool spoiled) { item->QTD = spoiled ? kNaN : 2; };
}

SpedTest::TSpoil FillBlockK(TFisSPEDFiscal &g)
{
    auto *k = g.Bloco_K();
    k->RegistroK001New()->IND_MOV = imComDados;
    FisEFDBloco_K::TRegistroK100 *periodo = k->RegistroK100New();
    periodo->DT_INI = g.DT_INI();
    // DateOf drops any time of day that DT_FIN carries. The K200 records copy their DT_EST from
    // this field, so the stock date and the end of the period are the same value.
    periodo->DT_FIN = DateOf(g.DT_FIN());
    FisEFDBloco_K::TRegistroK200 *estoque = nullptr;
    for (int i = 1; i <= 3; ++i) {
        estoque = k->RegistroK200New();
        estoque->DT_EST = periodo->DT_FIN;
        estoque->COD_ITEM = QString::number(i);
        estoque->QTD = 4;
    }
    return [estoque](bool spoiled) { estoque->QTD = spoiled ? kNaN : 4; };
}

SpedTest::TSpoil FillBlock1(TFisSPEDFiscal &g)
{
    auto *b1 = g.Bloco_1();
    b1->Registro1001New()->IND_MOV = imComDados;
    FisEFDBloco_1::TRegistro1010 *ind = b1->Registro1010New();
    // The loop runs over pointers because a list of the strings themselves would hold copies, and
    // the record's own answers would stay empty.
    for (QString *answer : {&ind->IND_EXP, &ind->IND_CCRF, &ind->IND_COMB, &ind->IND_USINA, &ind->IND_VA, &ind->IND_EE,
                            &ind->IND_CART, &ind->IND_FORM, &ind->IND_AER, &ind->IND_GIAF1, &ind->IND_GIAF3,
                            &ind->IND_GIAF4, &ind->IND_REST_RESSARC_COMPL_ICMS})
        *answer = u"N"_s;
    // The deepest chain of these cases: 1100, its 1105, then three 1110 under that, each placed by
    // the order of creation. The fault is in the last 1110, after all its parents and two good
    // siblings.
    FisEFDBloco_1::TRegistro1100 *exportacao = b1->Registro1100New();
    exportacao->NRO_DE = u"1"_s;
    FisEFDBloco_1::TRegistro1105 *nota = b1->Registro1105New();
    nota->COD_MOD = u"55"_s;
    FisEFDBloco_1::TRegistro1110 *remessa = nullptr;
    for (int i = 1; i <= 3; ++i) {
        remessa = b1->Registro1110New();
        remessa->NUM_DOC = QString::number(i);
        remessa->QTD = 1;
    }
    return [remessa](bool spoiled) { remessa->QTD = spoiled ? kNaN : 1; };
}


} // namespace

TEST(SpedFiscalRetry, EveryBlockWrittenAgainAfterAMendedRecordIsTheCleanFile)
{
    // Each case has the block's letter, the function that fills it and the call that writes it.
    // Only the block under test is filled, but its call first writes the blocks before it that are
    // not yet written, so the K case also passes through 0 to H. Block C is written with false,
    // the step form, which can leave the block open for the rest of the generation to close. Block
    // 9 has no case, as it is built from the lines of the others.
    const SpedTest::TRetryCase<TFisSPEDFiscal> cases[] = {
        {"0", FillBlock0, [](TFisSPEDFiscal &g) { g.WriteBloco_0(); }},
        {"B", FillBlockB, [](TFisSPEDFiscal &g) { g.WriteBloco_B(); }},
        {"C", FillBlockC, [](TFisSPEDFiscal &g) { g.WriteBloco_C(false); }},
        {"D", FillBlockD, [](TFisSPEDFiscal &g) { g.WriteBloco_D(); }},
        {"E", FillBlockE, [](TFisSPEDFiscal &g) { g.WriteBloco_E(); }},
        {"G", FillBlockG, [](TFisSPEDFiscal &g) { g.WriteBloco_G(); }},
        {"H", FillBlockH, [](TFisSPEDFiscal &g) { g.WriteBloco_H(); }},
        {"K", FillBlockK, [](TFisSPEDFiscal &g) { g.WriteBloco_K(); }},
        {"1", FillBlock1, [](TFisSPEDFiscal &g) { g.WriteBloco_1(); }},
    };
    // The letter ends the name, so block C's case works under "efd_retry_C" and a failure can be
    // traced to its block.
    for (const SpedTest::TRetryCase<TFisSPEDFiscal> &c : cases)
        SpedTest::ExpectRetriesGiveTheCleanFile<TFisSPEDFiscal>(u"efd_retry_"_s + QLatin1String(c.block), Entity, c);
}

namespace {

// An inventory of one item.
void Inventario(TFisSPEDFiscal &g, double qtd, double vlUnit)
{
    // Only the quantity and the unit price vary. The item's and the inventory's totals are left
    // unset, so that no other amount can be the one refused when a huge value is passed in.
    auto *h = g.Bloco_H();
    h->RegistroH001New()->IND_MOV = imComDados;
    h->RegistroH005New()->DT_INV = EncodeDate(2020, 12, 31);
    FisEFDBloco_H::TRegistroH010 *item = h->RegistroH010New();
    item->COD_ITEM = u"1"_s;
    item->UNID = u"UN"_s;
    item->QTD = qtd;
    item->VL_UNIT = vlUnit;
}

// Block C with an invoice, for its items and summaries.
auto *Nota(TFisSPEDFiscal &g)
{
    // Returns the block writer with one C100 just created, so that a case can chain a single
    // RegistroC170New or RegistroC190New and have it fall under this document.
    g.Bloco_C()->RegistroC001New()->IND_MOV = imComDados;
    g.Bloco_C()->RegistroC100New()->NUM_DOC = u"1"_s;
    return g.Bloco_C();
}

} // namespace

// Values beyond the layout: a text cut to its length and reported, a code
// or an amount that does not fit refused naming record and field, and then
// nothing written under the wrong value; values at its edge written whole.
TEST(SpedFiscalRetry, ValuesBeyondTheLayout)
{
    // "RUA " has 4 characters and 66 more make 70; the 60 kept are "RUA " and 56 of the X.
    const QString rua70 = u"RUA "_s + QString(66, u'X');
    // The prefix has 10 characters with its space, and 60 more make 70; the 60 kept end after 50
    // of the C.
    const QString comprador70 = u"COMPRADOR "_s + QString(60, u'C');
    // After its name and filling, each case gives two messages: the first for a text cut and still
    // written, the second for a record refused. One of them is empty in such cases; both are empty
    // where the value must be written with no fault at all.
    const SpedTest::TLayoutCase<TFisSPEDFiscal> cases[] = {
        {"an address of 70 characters cut to 60",
         [rua70](TFisSPEDFiscal &g) {
             g.Bloco_0()->Registro0001New()->IND_MOV = imComDados;
             auto *p = g.Bloco_0()->Registro0150New();
             p->COD_PART = u"C1"_s;
             p->NOME = u"CLIENTE"_s;
             p->ENDERECO = rua70;
         },
         u"(0150) Campo ENDERECO: o valor \""_s + rua70 + u"\" é maior que o campo e foi escrito \""_s +
             rua70.left(60) + u'"',
         QString()},
        {"a document number of 10 digits",
         [](TFisSPEDFiscal &g) {
             g.Bloco_C()->RegistroC001New()->IND_MOV = imComDados;
             g.Bloco_C()->RegistroC100New()->NUM_DOC = u"1234567890"_s;
         },
         QString(),
         u"(C100) Campo NUM_DOC: o valor \"1234567890\" não cabe nas 9 posições do campo e o registro não foi "
         u"escrito"_s},
        {"an NCM of 9 digits",
         [](TFisSPEDFiscal &g) {
             g.Bloco_0()->Registro0001New()->IND_MOV = imComDados;
             auto *item = g.Bloco_0()->Registro0200New();
             item->COD_ITEM = u"1"_s;
             // Cut to 8 digits this would read 22021000, the very code FillBlock0 gives its good
             // items, so a cut would pass unnoticed; hence a refusal is expected.
             item->COD_NCM = u"220210001"_s;
         },
         QString(),
         u"(0200) Campo COD_NCM: o valor \"220210001\" não cabe nas 8 posições do campo e o registro não foi "
         u"escrito"_s},
        {"a CT-e number of 10 digits",
         [](TFisSPEDFiscal &g) {
             g.Bloco_D()->RegistroD001New()->IND_MOV = imComDados;
             g.Bloco_D()->RegistroD100New()->NUM_DOC = u"1234567890"_s;
         },
         QString(),
         u"(D100) Campo NUM_DOC: o valor \"1234567890\" não cabe nas 9 posições do campo e o registro não foi "
         u"escrito"_s},
        {"a buyer's name of 70 characters on a printer's receipt cut to 60",
         [comprador70](TFisSPEDFiscal &g) {
             g.Bloco_C()->RegistroC001New()->IND_MOV = imComDados;
             g.Bloco_C()->RegistroC400New()->ECF_FAB = u"BE0123456789"_s;
             // The C405 is needed only as the parent of the C460, as the C400 is of the C405; the
             // message expected is about NOM_ADQ alone.
             g.Bloco_C()->RegistroC405New()->DT_DOC = g.DT_INI();
             g.Bloco_C()->RegistroC460New()->NOM_ADQ = comprador70;
         },
         u"(C460) Campo NOM_ADQ: o valor \""_s + comprador70 + u"\" é maior que o campo e foi escrito \""_s +
             comprador70.left(60) + u'"',
         QString()},
        {"a printer's serial number of 22 characters",
         [](TFisSPEDFiscal &g) {
             g.Bloco_C()->RegistroC001New()->IND_MOV = imComDados;
             // The serial has 2 letters, 19 digits and a final X: 22 characters, one more than the
             // field's 21.
             g.Bloco_C()->RegistroC400New()->ECF_FAB = u"BE0123456789012345678X"_s;
         },
         QString(),
         u"(C400) Campo ECF_FAB: o valor \"BE0123456789012345678X\" não cabe nas 21 posições do campo e o registro "
         u"não foi escrito"_s},
        {"a CEST of 8 digits",
         [](TFisSPEDFiscal &g) {
             g.Bloco_0()->Registro0001New()->IND_MOV = imComDados;
             auto *item = g.Bloco_0()->Registro0200New();
             item->COD_ITEM = u"1"_s;
             item->CEST = u"03002001"_s;
         },
         QString(),
         u"(0200) Campo CEST: o valor \"03002001\" não cabe nas 7 posições do campo e o registro não foi escrito"_s},
        {"an amount beyond four places",
         [](TFisSPEDFiscal &g) {
             g.Bloco_H()->RegistroH001New()->IND_MOV = imComDados;
             g.Bloco_H()->RegistroH005New()->DT_INV = EncodeDate(2020, 12, 31);
             auto *item = g.Bloco_H()->RegistroH010New();
             item->COD_ITEM = u"1"_s;
             // 1e15 is the smallest value with sixteen integer digits, and a double holds it
             // exactly, so the message can be compared digit by digit. The message shows two
             // decimals for this field, against three for QTD and six for VL_UNIT in the cases
             // below.
             item->VL_ITEM_IR = 1e15;
         },
         QString(),
         u"(H010) Campo VL_ITEM_IR: o valor 1000000000000000,00 não cabe no campo e o registro não foi escrito"_s},
        // An inventory of 1e20 units was written "1E20" and one of 1e15 with sixteen integer digits.
        {"the largest quantity and unit price written in plain digits",
         [](TFisSPEDFiscal &g) { Inventario(g, 999999999999999.0, 999999999999999.0); }, QString(), QString()},
        {"a quantity of sixteen integer digits",
         [](TFisSPEDFiscal &g) { Inventario(g, 1e15, 1); }, QString(),
         u"(H010) Campo QTD: o valor 1000000000000000,000 não cabe no campo e o registro não foi escrito"_s},
        {"a quantity of 1e20",
         [](TFisSPEDFiscal &g) { Inventario(g, 1e20, 1); }, QString(),
         u"(H010) Campo QTD: o valor 100000000000000000000,000 não cabe no campo e o registro não foi escrito"_s},
        {"a unit price of 1e20",
         [](TFisSPEDFiscal &g) { Inventario(g, 1, 1e20); }, QString(),
         u"(H010) Campo VL_UNIT: o valor 100000000000000000000,000000 não cabe no campo e o registro não foi "
         u"escrito"_s},
        // Codes were cut to their length: CFOP 11020 became 1102, a valid one.
        {"an item's CFOP of 5 digits",
         [](TFisSPEDFiscal &g) { Nota(g)->RegistroC170New()->CFOP = u"11020"_s; }, QString(),
         u"(C170) Campo CFOP: o valor \"11020\" não cabe nas 4 posições do campo e o registro não foi escrito"_s},
        {"an item's CST of 4 digits",
         [](TFisSPEDFiscal &g) { Nota(g)->RegistroC170New()->CST_ICMS = u"0000"_s; }, QString(),
         u"(C170) Campo CST_ICMS: o valor \"0000\" não cabe nas 3 posições do campo e o registro não foi escrito"_s},
        {"an analytic CFOP of 5 digits",
         [](TFisSPEDFiscal &g) { Nota(g)->RegistroC190New()->CFOP = u"51020"_s; }, QString(),
         u"(C190) Campo CFOP: o valor \"51020\" não cabe nas 4 posições do campo e o registro não foi escrito"_s},
        {"a city code of 8 digits",
         [](TFisSPEDFiscal &g) {
             g.Bloco_0()->Registro0001New()->IND_MOV = imComDados;
             auto *p = g.Bloco_0()->Registro0150New();
             p->COD_PART = u"C1"_s;
             p->NOME = u"CLIENTE"_s;
             p->COD_PAIS = u"01058"_s;
             // COD_MUN is assigned as a number and not as a text, so this case covers the refusal
             // of a numeric code by its count of digits: eight against seven.
             p->COD_MUN = 31062000;
         },
         QString(),
         u"(0150) Campo COD_MUN: o valor \"31062000\" não cabe nas 7 posições do campo e o registro não foi "
         u"escrito"_s},
        // A text in a number's Variant was refused naming neither record nor field.
        {"a CF-e item's ST value that is no number",
         [](TFisSPEDFiscal &g) {
             g.Bloco_C()->RegistroC001New()->IND_MOV = imComDados;
             g.Bloco_C()->RegistroC800New()->COD_MOD = u"59"_s;
             // The C815 is a member of the C810 and not created by a call of its own. Its field
             // takes a text as readily as a number, so "ABC" is found out only when the record is
             // written.
             g.Bloco_C()->RegistroC810New()->RegistroC815.VL_UNIT_ICMS_OP_CONV = u"ABC"_s;
         },
         QString(),
         u"(C815) Campo VL_UNIT_ICMS_OP_CONV: o valor \"ABC\" não é um número e o registro não foi escrito"_s},
    };
    // All cases share one stem and the same Entity, so the widths quoted in the messages, such as
    // 9 for NUM_DOC, are expected under the layout set there.
    for (const SpedTest::TLayoutCase<TFisSPEDFiscal> &c : cases)
        SpedTest::ExpectLayoutCase<TFisSPEDFiscal>(u"efd_layout"_s, Entity, c);
}
