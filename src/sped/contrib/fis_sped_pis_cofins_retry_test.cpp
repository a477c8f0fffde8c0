// A record that raises in any block, mended, and the block written again
// (or SaveFileTXT again): the file is the clean run's, byte for byte, and the
// checker finds no fault.
#include "sped/contrib/fis_sped_pis_cofins.h"

#include "sped/contrib/fis_epc_test_support.h"
#include "sped/testing/sped_retry_test_support.h"
#include "testing/qstring_printer.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace FisSpedPisCofins;
using namespace FisEPCBlocos;
using namespace FisEPCTest;
using namespace Qt::StringLiterals;

namespace {

// Spoils the blocks that offer a numeric field: a NaN has no decimal form to write.
constexpr double kNaNContrib = std::numeric_limits<double>::quiet_NaN();

// A text with a control character raises through this OnError, as a caller
// that stops at the first fault: the way a block without numbers raises.
const QString kTabContrib = u"A\tB"_s;
// Differs from the spoiled text only by a space in place of the tab, so the control character
// alone decides whether the record raises.
const QString kMendedContrib = u"A B"_s;

// The same CNPJ that FillEntity gives the 0000 and the 0140, so the establishments opened in the
// other blocks are one that block 0 declares.
const QString kCnpj = u"06157250000116"_s;

// Block 0 of a valid taxpayer with its establishment.
void Entity(TFisSPEDPisCofins &g) { FillEntity(*g.Bloco_0()); }

// The returned function spoils or mends the last of three items, so two good records come before
// the one that raises. It holds a raw pointer to a record the block owns, and may be called only
// while that record exists; the same goes for the fillers below.
SpedTest::TSpoil FillContrib0(TFisSPEDPisCofins &g)
{
    FisEPCBloco_0::TRegistro0200 *item = nullptr;
    for (int i = 1; i <= 3; ++i) {
        item = g.Bloco_0()->Registro0200New();
        item->COD_ITEM = QString::number(i);
        item->DESCR_ITEM = u"PRODUTO"_s;
        item->UNID_INV = u"UN"_s;
    }
    // The items name UN as their unit, so block 0 also needs the 0190 that describes it.
    auto *un = g.Bloco_0()->Registro0190New();
    un->UNID = u"UN"_s;
    un->DESCR = u"UNIDADE"_s;
    return [item](bool spoiled) { item->ALIQ_ICMS = spoiled ? QVariant(kNaNContrib) : QVariant(18.0); };
}

// Spoils the second of two notes under one establishment, so a retry that wrote the first one
// twice, or lost it, would change the file. Opener, establishment and notes are created from the
// outside in, as the New calls take no parent.
SpedTest::TSpoil FillContribA(TFisSPEDPisCofins &g)
{
    auto *a = g.Bloco_A();
    a->RegistroA001New()->IND_MOV = imComDados;
    a->RegistroA010New()->CNPJ = kCnpj;
    FisEPCBloco_A::TRegistroA100 *nota = nullptr;
    for (int i = 1; i <= 2; ++i) {
        nota = a->RegistroA100New();
        nota->NUM_DOC = QString::number(i);
    }
    return [nota](bool spoiled) { nota->SER = spoiled ? kTabContrib : kMendedContrib; };
}

// Spoils the deepest level: the C175 under the third C100. By then the establishment, two whole
// notes and the third note's own line have been through the writer, and a failed step has to take
// all of that back.
SpedTest::TSpoil FillContribC(TFisSPEDPisCofins &g)
{
    auto *c = g.Bloco_C();
    c->RegistroC001New()->IND_MOV = imComDados;
    c->RegistroC010New()->CNPJ = kCnpj;
    FisEPCBloco_C::TRegistroC175 *total = nullptr;
    for (int i = 1; i <= 3; ++i) {
        c->RegistroC100New()->NUM_DOC = QString::number(i);
        total = c->RegistroC175New();
        total->CFOP = u"5102"_s;
    }
    return [total](bool spoiled) { total->VL_OPR = spoiled ? QVariant(kNaNContrib) : QVariant(30.0); };
}

// The second document is the one spoiled, through its series; its number and model stay valid in
// both states.
SpedTest::TSpoil FillContribD(TFisSPEDPisCofins &g)
{
    auto *d = g.Bloco_D();
    d->RegistroD001New()->IND_MOV = imComDados;
    d->RegistroD010New()->CNPJ = kCnpj;
    FisEPCBloco_D::TRegistroD100 *conhecimento = nullptr;
    for (int i = 1; i <= 2; ++i) {
        conhecimento = d->RegistroD100New();
        conhecimento->COD_MOD = u"57"_s;
        conhecimento->NUM_DOC = QString::number(i);
    }
    return [conhecimento](bool spoiled) { conhecimento->SER = spoiled ? kTabContrib : kMendedContrib; };
}

// The two operations are otherwise blank and alike, so the description is the only thing that sets
// the spoiled one apart.
SpedTest::TSpoil FillContribF(TFisSPEDPisCofins &g)
{
    auto *f = g.Bloco_F();
    f->RegistroF001New()->IND_MOV = imComDados;
    f->RegistroF010New()->CNPJ = kCnpj;
    FisEPCBloco_F::TRegistroF100 *operacao = nullptr;
    for (int i = 1; i <= 2; ++i)
        operacao = f->RegistroF100New();
    return [operacao](bool spoiled) { operacao->DESC_DOC_OPER = spoiled ? kTabContrib : kMendedContrib; };
}

SpedTest::TSpoil FillContribI(TFisSPEDPisCofins &g)
{
    auto *b = g.Bloco_I();
    b->RegistroI001New()->IND_MOV = imComDados;
    b->RegistroI010New()->CNPJ = kCnpj;
    FisEPCBloco_I::TRegistroI100 *receita = nullptr;
    for (int i = 1; i <= 2; ++i)
        receita = b->RegistroI100New();
    return [receita](bool spoiled) { receita->VL_REC = spoiled ? kNaNContrib : 100; };
}

// Block M has no establishment level here, and its single M100 is the spoiled record, so only the
// opener comes before the failure.
SpedTest::TSpoil FillContribM(TFisSPEDPisCofins &g)
{
    auto *m = g.Bloco_M();
    m->RegistroM001New()->IND_MOV = imComDados;
    FisEPCBloco_M::TRegistroM100 *credito = m->RegistroM100New();
    return [credito](bool spoiled) { credito->VL_BC_PIS = spoiled ? QVariant(kNaNContrib) : QVariant(50.0); };
}

SpedTest::TSpoil FillContribP(TFisSPEDPisCofins &g)
{
    // Without an 0145 the generator skips a block P that has data; the spoiled record would then
    // never be reached and nothing would raise.
    g.Bloco_0()->Registro0145New()->COD_INC_TRIB = u"1"_s;
    auto *p = g.Bloco_P();
    p->RegistroP001New()->IND_MOV = imComDados;
    p->RegistroP010New()->CNPJ = kCnpj;
    FisEPCBloco_P::TRegistroP100 *contribuicao = nullptr;
    for (int i = 1; i <= 2; ++i)
        contribuicao = p->RegistroP100New();
    return [contribuicao](bool spoiled) { contribuicao->INFO_COMPL = spoiled ? kTabContrib : kMendedContrib; };
}

// The processes hang directly from the opener, with no establishment between, and the second one
// is spoiled.
SpedTest::TSpoil FillContrib1(TFisSPEDPisCofins &g)
{
    auto *b1 = g.Bloco_1();
    b1->Registro1001New()->IND_MOV = imComDados;
    FisEPCBloco_1::TRegistro1010 *processo = nullptr;
    for (int i = 1; i <= 2; ++i) {
        processo = b1->Registro1010New();
        processo->NUM_PROC = QString::number(i);
    }
    return [processo](bool spoiled) { processo->DESC_DEC_JUD = spoiled ? kTabContrib : kMendedContrib; };
}


} // namespace

// Each case pairs a filler with the call that writes its block. That call first writes the earlier
// blocks still due, so a failure in block P, for instance, comes with much of the file already
// produced. Block 9 has no case because the generator fills its rows itself.
TEST(SpedContribRetry, EveryBlockWrittenAgainAfterAMendedRecordIsTheCleanFile)
{
    // Blocks A and C are written with FechaBloco false, so their retry continues a block that is
    // still open, the harder of their two modes.
    const SpedTest::TRetryCase<TFisSPEDPisCofins> cases[] = {
        {"0", FillContrib0, [](TFisSPEDPisCofins &g) { g.WriteBloco_0(); }},
        {"A", FillContribA, [](TFisSPEDPisCofins &g) { g.WriteBloco_A(false); }},
        {"C", FillContribC, [](TFisSPEDPisCofins &g) { g.WriteBloco_C(false); }},
        {"D", FillContribD, [](TFisSPEDPisCofins &g) { g.WriteBloco_D(); }},
        {"F", FillContribF, [](TFisSPEDPisCofins &g) { g.WriteBloco_F(); }},
        {"I", FillContribI, [](TFisSPEDPisCofins &g) { g.WriteBloco_I(); }},
        {"M", FillContribM, [](TFisSPEDPisCofins &g) { g.WriteBloco_M(); }},
        {"P", FillContribP, [](TFisSPEDPisCofins &g) { g.WriteBloco_P(); }},
        {"1", FillContrib1, [](TFisSPEDPisCofins &g) { g.WriteBloco_1(); }},
    };
    // The block's letter completes the name, as in epc_retry_A, which keeps the cases apart.
    for (const SpedTest::TRetryCase<TFisSPEDPisCofins> &c : cases)
        SpedTest::ExpectRetriesGiveTheCleanFile<TFisSPEDPisCofins>(u"epc_retry_"_s + QLatin1String(c.block), Entity, c);
}

namespace {

// An NFC-e of an establishment with one total by CFOP.
FisEPCBloco_C::TRegistroC175 *NotaComTotal(TFisSPEDPisCofins &g)
{
    g.Bloco_C()->RegistroC001New()->IND_MOV = imComDados;
    g.Bloco_C()->RegistroC010New()->CNPJ = kCnpj;
    FisEPCBloco_C::TRegistroC100 *nota = g.Bloco_C()->RegistroC100New();
    nota->COD_MOD = u"65"_s;
    nota->NUM_DOC = u"1"_s;
    FisEPCBloco_C::TRegistroC175 *total = g.Bloco_C()->RegistroC175New();
    // CFOP and amount both start valid, so a case that overwrites one of them can only be reported
    // for that field.
    total->CFOP = u"5102"_s;
    total->VL_OPR = 1.0;
    return total;
}

} // namespace

// Values beyond the layout: a text cut to its length and reported, a code
// or an amount that does not fit refused naming record and field, and then
// nothing written under the wrong value; values at its edge written whole.
TEST(SpedContribRetry, ValuesBeyondTheLayout)
{
    // The prefix has 8 characters, so 8 + 112 gives 120; the cut at 100 keeps the prefix and 92 of
    // the N's.
    const QString nome = u"MERCADO "_s + QString(112, u'N');
    // Here 8 + 62 gives 70, and the cut at 60 keeps the prefix and 52 of the R's.
    const QString conta70 = u"RECEITA "_s + QString(62, u'R');
    // After the name and the filler come two expected texts: the report of a value that was cut,
    // then the refusal of a record. A cut case leaves the second empty, a refused one the first,
    // and a value that fits leaves both empty.
    const SpedTest::TLayoutCase<TFisSPEDPisCofins> cases[] = {
        {"a name of 120 characters cut to 100",
         [nome](TFisSPEDPisCofins &g) { g.Bloco_0()->Registro0000()->NOME = nome; },
         u"(0000) Campo NOME: o valor \""_s + nome + u"\" é maior que o campo e foi escrito \""_s +
             nome.left(100) + u'"',
         QString()},
        {"a sub-series of 13 characters",
         [](TFisSPEDPisCofins &g) {
             g.Bloco_1()->Registro1001New()->IND_MOV = imComDados;
             g.Bloco_1()->Registro1500New();
             // The 1501 belongs under a 1500, which is therefore created first even though it
             // stays blank.
             g.Bloco_1()->Registro1501New()->SUB_SER = u"1234567890123"_s;
         },
         QString(),
         u"(1501) Campo SUB_SER: o valor \"1234567890123\" não cabe nas 3 posições do campo e o registro não foi "
         u"escrito"_s},
        {"an account name of 70 characters cut to 60",
         [conta70](TFisSPEDPisCofins &g) {
             // The account's code is short enough, so only its name can be reported.
             auto *conta = g.Bloco_0()->Registro0500New();
             conta->COD_CTA = u"1.01.01"_s;
             conta->NOME_CTA = conta70;
         },
         u"(0500) Campo NOME_CTA: o valor \""_s + conta70 + u"\" é maior que o campo e foi escrito \""_s +
             conta70.left(60) + u'"',
         QString()},
        {"an account code of 61 characters on an operation",
         [](TFisSPEDPisCofins &g) {
             g.Bloco_F()->RegistroF001New()->IND_MOV = imComDados;
             g.Bloco_F()->RegistroF010New()->CNPJ = kCnpj;
             // One character past the 60 allowed, the smallest excess. A code is refused where a
             // name would be cut, since a shortened code could be read as a different one.
             g.Bloco_F()->RegistroF100New()->COD_CTA = QString(61, u'1');
         },
         QString(),
         u"(F100) Campo COD_CTA: o valor \""_s + QString(61, u'1') +
             u"\" não cabe nas 60 posições do campo e o registro não foi escrito"_s},
        {"a nature of revenue of 4 characters",
         [](TFisSPEDPisCofins &g) {
             g.Bloco_M()->RegistroM001New()->IND_MOV = imComDados;
             g.Bloco_M()->RegistroM400New();
             // The M400 above it is needed only as the parent; the fourth character of NAT_REC is
             // what does not fit.
             g.Bloco_M()->RegistroM410New()->NAT_REC = u"1234"_s;
         },
         QString(),
         u"(M410) Campo NAT_REC: o valor \"1234\" não cabe nas 3 posições do campo e o registro não foi escrito"_s},
        {"an amount beyond four places",
         [](TFisSPEDPisCofins &g) {
             g.Bloco_I()->RegistroI001New()->IND_MOV = imComDados;
             g.Bloco_I()->RegistroI010New()->CNPJ = kCnpj;
             // A signed 64-bit count of ten-thousandths ends at 922337203685477.5807, and 1e15
             // lies above that. The last case, 922337203685477.5, lies just below: doubles of this
             // size are 0.125 apart, so the next one, 922337203685477.625, would already be too
             // large.
             g.Bloco_I()->RegistroI100New()->VL_REC = 1e15;
         },
         QString(),
         u"(I100) Campo VL_REC: o valor 1000000000000000,00 não cabe no campo e o registro não foi escrito"_s},
        // Cut to its length, CFOP 51020 became 5102, a valid one.
        {"an NFC-e total's CFOP of 5 digits",
         [](TFisSPEDPisCofins &g) { NotaComTotal(g)->CFOP = u"51020"_s; }, QString(),
         u"(C175) Campo CFOP: o valor \"51020\" não cabe nas 4 posições do campo e o registro não foi escrito"_s},
        // A text in a number's Variant was refused naming neither record nor field.
        {"an NFC-e total's amount that is no number",
         [](TFisSPEDPisCofins &g) { NotaComTotal(g)->VL_OPR = u"ABC"_s; }, QString(),
         u"(C175) Campo VL_OPR: o valor \"ABC\" não é um número e o registro não foi escrito"_s},
        {"an NFC-e total of the largest amount a double gives written whole",
         [](TFisSPEDPisCofins &g) { NotaComTotal(g)->VL_OPR = 922337203685477.5; }, QString(), QString()},
    };
    // The first case edits the 0000 that Entity creates, so Entity has to run before a case's own
    // filler.
    for (const SpedTest::TLayoutCase<TFisSPEDPisCofins> &c : cases)
        SpedTest::ExpectLayoutCase<TFisSPEDPisCofins>(u"epc_layout"_s, Entity, c);
}
