// Block A of the EFD PIS/COFINS file: the block as the program leaves it,
// one service document, the cancelled rule, writing in steps, the creators,
// and a file judged by the checker.
#include "sped/contrib/fis_epc_bloco_a_class.h"

#include "testing/qstring_printer.h"
#include "sped/contrib/fis_epc_test_support.h"

#include <gtest/gtest.h>

using namespace FisEPCBloco_A_Class;
using FisEPCBloco_0_Class::TBloco_0;
using namespace FisEPCTest;
using namespace Qt::StringLiterals;

namespace {

// The counter macro receives just the record code, so it has to reach the block through the
// parameter name bloco; renaming the parameter breaks the expansion.
TTally Contadores(const TBloco_A &bloco) { return {FIS_EPC_BLOCO_A_COUNTERS(SPED_TEST_COUNTER)}; }

void ExpectAllZero(const TBloco_A &b)
{
    for (const auto &[code, count] : Contadores(b))
        EXPECT_EQ(count, 0) << code.toStdString();
}

} // namespace

TEST(EPCBlocoA, AsTheProgramLeavesIt)
{
    TBloco_A b;
    SetUpBlock(b, EncodeDate(2021, 1, 1));
    // Records are created under an opener marked as without data, to show that the flag and not
    // the state of the tree decides what is written.
    b.RegistroA001New()->IND_MOV = imSemDados;
    b.RegistroA010New();
    b.RegistroA100New();
    b.WriteRegistroA001();
    b.WriteRegistroA990();
    // The 2 counts A001 and the A990 line itself.
    EXPECT_EQ(b.Conteudo(), (QStringList{u"|A001|1|"_s, u"|A990|2|"_s}));
    ExpectAllZero(b);

    // Clearing also brings back the default imComDados, so a caller that wants an empty block has
    // to set imSemDados again.
    b.LimpaRegistros();
    EXPECT_EQ(b.RegistroA001()->IND_MOV, imComDados);
    EXPECT_EQ(b.RegistroA990()->QTD_LIN_A, 0);
    EXPECT_TRUE(b.Conteudo().isEmpty());
    ExpectAllZero(b);
    // With data and no establishment at all the step raises after the opener's line.
    EXPECT_EQ(Raised([&] { b.WriteRegistroA001(); }), u"index"_s);
    // The opener's line remains after the error: the step does not roll back what it wrote before
    // reaching the empty list.
    EXPECT_EQ(b.Conteudo(), (QStringList{u"|A001|0|"_s}));
}

TEST(EPCBlocoA, OneEstablishmentWithOneDocumentAndOneItem)
{
    QStringList erros;
    TBloco_A b;
    SetUpBlock(b, EncodeDate(2021, 1, 1), &erros);
    b.RegistroA010New()->CNPJ = u"06157250000116"_s;
    TRegistroA100 *d = b.RegistroA100New();
    d->IND_OPER = itoPrestado;
    d->NUM_DOC = u"15"_s;
    d->CHV_NFSE = u"ABC"_s;
    d->DT_DOC = EncodeDate(2021, 1, 5);
    d->VL_DOC = 250.0;
    d->IND_PGTO = tpPrazo;
    // The item lands under d because d is the last A100 of the last A010.
    TRegistroA170 *i = b.RegistroA170New();
    i->NUM_ITEM = 1;
    i->COD_ITEM = u"S1"_s;
    i->VL_ITEM = 250.0;
    // The two credit fields get their "empty" enumerators, which show up as the blank columns
    // before CST_PIS.
    i->NAT_BC_CRED = bccVazio;
    i->IND_ORIG_CRED = opcVazio;
    i->CST_PIS = stpisValorAliquotaNormal;
    i->ALIQ_PIS = 1.65;
    i->CST_COFINS = stcofinsValorAliquotaNormal;
    b.WriteRegistroA001();
    b.WriteRegistroA990();
    // This pins several formats at once: the date as 05012021, the decimal comma, unset amounts as
    // 0,00, and the rate 1.65 as 1,65 although its field asks for four decimals. A990 says 5 for
    // the four lines above plus its own.
    EXPECT_EQ(b.Conteudo(),
              (QStringList{u"|A001|0|"_s, u"|A010|06157250000116|"_s,
                           u"|A100|1|0||00|||15|ABC|05012021||250,00|1|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"_s,
                           u"|A170|1|S1||250,00|0,00|||01|0,00|1,65|0,00|01|0,00|0,00|0,00|||"_s, u"|A990|5|"_s}));
    // Record types without a line are listed with 0, so a counter raised by mistake fails here
    // too.
    EXPECT_EQ(Contadores(b), (TTally{{u"A010"_s, 1}, {u"A100"_s, 1}, {u"A110"_s, 0}, {u"A111"_s, 0},
                                     {u"A120"_s, 0}, {u"A170"_s, 1}}));
    // The CNPJ passes the A010 check, so no message may reach the list.
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST(EPCBlocoA, ACancelledDocumentLosesKeyDatesAndPaymentButKeepsItsAmounts)
{
    TBloco_A b;
    SetUpBlock(b, EncodeDate(2021, 1, 1));
    b.RegistroA010New()->CNPJ = u"06157250000116"_s;
    TRegistroA100 *d = b.RegistroA100New();
    d->COD_SIT = sdfCancelado;
    d->CHV_NFSE = u"ABC"_s;
    d->DT_DOC = EncodeDate(2021, 1, 5);
    d->DT_EXE_SERV = EncodeDate(2021, 1, 6);
    d->IND_PGTO = tpVista;
    // One amount with a value and one left empty show both sides of the rule: 100,00 stays, and
    // VL_PIS becomes blank instead of 0,00.
    d->VL_DOC = 100.0;
    d->VL_PIS = QVariant();
    b.WriteRegistroA001();
    // The line has no payment indicator; the record went with its list once written.
    EXPECT_EQ(b.Conteudo().value(2), u"|A100|0|0||02|||||||100,00||||||||||"_s);
}

// Each pairing of payment and situation is written for two start dates on either side of July
// 2012, with the same expected text, so a rule depending on the period would fail here.
TEST(EPCBlocoA, PaymentAndSituationCodes)
{
    // tpSemPagamento is "9" for any period; situations without a code of their own go through CodSitToStr.
    for (const TDateTime inicio : {EncodeDate(2012, 6, 1), EncodeDate(2012, 7, 1)}) {
        // A fresh block for each date starts with no lines and zero counters, which keeps the line
        // positions below valid.
        TBloco_A b;
        SetUpBlock(b, inicio);
        b.RegistroA010New();
        struct Caso {
            TFisIndPgto Pgto;
            TFisCodSit Sit;
            QString Campos;
        };
        // Campos runs from COD_SIT to IND_PGTO: the situation code, six empty columns, VL_DOC as
        // 0,00, then the payment code. The last case ends right after a separator because tpNenhum
        // has no code.
        const Caso casos[] = {{tpVista, sdfRegular, u"00|||||||0,00|0"_s},
                              {tpPrazo, sdfExtRegular, u"01|||||||0,00|1"_s},
                              {tpSemPagamento, sdfComplementar, u"06|||||||0,00|9"_s},
                              {tpNenhum, sdfEspecial, u"08|||||||0,00|"_s}};
        for (const Caso &c : casos) {
            TRegistroA100 *d = b.RegistroA100New();
            d->IND_PGTO = c.Pgto;
            d->COD_SIT = c.Sit;
        }
        b.WriteRegistroA001();
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(b.Conteudo().value(2 + i).startsWith(u"|A100|0|0||"_s + casos[i].Campos + u'|'))
                << b.Conteudo().value(2 + i).toStdString();
    }
}

TEST(EPCBlocoA, WrittenInStepsEachCallWritesWhatIsNew)
{
    QStringList erros;
    TBloco_A b;
    SetUpBlock(b, EncodeDate(2021, 1, 1), &erros);
    b.RegistroA010New()->CNPJ = u"06157250000116"_s;
    b.RegistroA100New()->NUM_DOC = u"a"_s;
    b.WriteRegistroA001();
    // The first step writes A001, A010 and one A100.
    EXPECT_EQ(b.Conteudo().size(), 3);
    EXPECT_EQ(b.RegistroA001()->RegistroA010.Last()->RegistroA100.Count(), 0); // written and freed

    b.Conteudo().clear(); // as the generator does after appending the lines to the file
    b.RegistroA100New()->NUM_DOC = u"b"_s;
    b.RegistroA110New()->COD_INF = u"1"_s;
    b.WriteRegistroA001();
    // Neither A001 nor A010 is repeated although Conteudo was cleared. Whether the opener is due
    // depends on the block's line count, which clearing the text leaves alone.
    EXPECT_EQ(b.Conteudo(), (QStringList{u"|A100|0|0||00|||b||||0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"_s,
                                         u"|A110|1||"_s}));

    b.Conteudo().clear();
    // The bad CNPJ shows that a failed check neither stops the step nor drops the line.
    b.RegistroA010New()->CNPJ = u"123"_s;
    b.RegistroA100New()->NUM_DOC = u"c"_s;
    b.WriteRegistroA001();
    b.WriteRegistroA990();
    EXPECT_EQ(b.Conteudo().value(0), u"|A010|00000000000123|"_s);
    // The 17 characters reach exactly to the end of NUM_DOC, so the comparison ignores the
    // amounts.
    EXPECT_EQ(b.Conteudo().value(1).left(17), u"|A100|0|0||00|||c"_s);
    // The count spans all the steps: 3 lines, then 2, then A010 and A100, and A990 itself make 8.
    EXPECT_EQ(b.Conteudo().value(2), u"|A990|8|"_s);
    EXPECT_EQ(b.RegistroA010Count, 2);
    EXPECT_EQ(b.RegistroA100Count, 3);
    EXPECT_EQ(b.RegistroA110Count, 1);
    // One message after three steps: the first establishment is valid, and the second is checked
    // when it is written.
    EXPECT_EQ(erros, (QStringList{u"(A-010) ESTABELECIMENTO: O CNPJ \"123\" digitado é inválido!"_s}));
}

TEST(EPCBlocoA, CreatorsWithoutTheirParentRaiseTheListsIndexError)
{
    TBloco_A b;
    // The opener exists from construction, so its creator returns the same object and adds
    // nothing.
    EXPECT_EQ(b.RegistroA001New(), b.RegistroA001());
    EXPECT_EQ(Raised([&] { b.RegistroA100New(); }), u"index"_s);
    // With an A010 but no A100, the error now comes from the inner list.
    b.RegistroA010New();
    EXPECT_EQ(Raised([&] { b.RegistroA110New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroA111New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroA120New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroA170New(); }), u"index"_s);
    // The failed calls must leave nothing behind, such as an A100 made to hold the child.
    EXPECT_EQ(b.RegistroA001()->RegistroA010.Last()->RegistroA100.Count(), 0);
}

TEST(EPCBlocoA, AFileWithBlockAPassesTheChecker)
{
    // The same tree is built for both flags. With data it gives nine lines: A001, A010, the first
    // A100 with its four children, the second A100 and A990. Without data it gives two.
    for (const TFisIndMov mov : {imComDados, imSemDados}) {
        TBloco_0 b0;
        SetUpBlock(b0, EncodeDate(2021, 1, 1));
        FillEntity(b0);
        TBloco_A a;
        SetUpBlock(a, EncodeDate(2021, 1, 1));
        a.Bloco_0 = &b0;
        a.RegistroA001New()->IND_MOV = mov;
        a.RegistroA010New()->CNPJ = u"06157250000116"_s;
        // The children that follow all attach to this cancelled document, so the checker sees its
        // blanks together with children whose fields are unset. The A100 created after them is a
        // regular one with default values and no children.
        a.RegistroA100New()->COD_SIT = sdfCancelado;
        a.RegistroA110New();
        a.RegistroA111New();
        a.RegistroA120New();
        a.RegistroA170New();
        a.RegistroA100New();
        a.WriteRegistroA001();
        a.WriteRegistroA990();
        // The counters and QTD_LIN_A are read after A990 is written, since both are final just
        // then; taken earlier, the tally would not match the lines.
        const QStringList faults = CheckedFile(
            b0, {{&a, TallyBlock(u"A"_s, mov == imComDados, Contadores(a)), a.RegistroA990()->QTD_LIN_A}},
            u"epc_bloco_a"_s);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}
