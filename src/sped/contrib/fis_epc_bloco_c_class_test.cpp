// Block C of the EFD PIS/COFINS file: the opener, the establishments and
// the goods documents, written at once and in steps, their fields, the
// creators, and files judged by the checker.
#include "sped/contrib/fis_epc_bloco_c_class.h"

#include "testing/qstring_printer.h"
#include "sped/contrib/fis_epc_test_support.h"

#include <gtest/gtest.h>

using namespace FisEPCBloco_C_Class;
using FisEPCBloco_0_Class::TBloco_0;
using namespace FisEPCTest;
using namespace Qt::StringLiterals;

namespace {

using FisEPCTest::Contadores;

// The counters above 0.
TTally Usados(const TBloco_C &b)
{
    // Types with a zero counter are dropped, so an expectation names just the records that were
    // written, in the order of the counters.
    TTally usados;
    for (const auto &row : Contadores(b))
        if (row.second > 0)
            usados << row;
    return usados;
}

// One write request as the generator makes it: the block's new lines,
// taken from the writer.
QStringList Pedido(TBloco_C &b, bool fecha)
{
    // The opener step runs on every request; the writer itself decides whether the C001 line, new
    // establishments or just added groups are due.
    b.WriteRegistroC001();
    if (fecha)
        b.WriteRegistroC990();
    // The lines are copied before the clear, so the next request returns its own lines alone. The
    // clear does not touch QTD_LIN_C, which lives in the C990 record and goes on counting over the
    // requests.
    QStringList linhas = b.Conteudo();
    b.Conteudo().clear();
    return linhas;
}

// The line of the last C100 written alone under a fresh establishment.
QString LinhaC100(TDateTime inicio, const std::function<void(TRegistroC100 &)> &fill)
{
    TBloco_C b;
    SetUpBlock(b, inicio);
    b.RegistroC010New();
    fill(*b.RegistroC100New());
    return Pedido(b, false).value(2);
}

} // namespace

TEST(EPCBlocoC, OpenerWithoutDataWritesOnlyItsLineAndTheCloser)
{
    TBloco_C b;
    SetUpBlock(b, EncodeDate(2021, 1, 1));
    // The records added below must stay out of the file: IND_MOV decides, not the content of the
    // lists.
    b.RegistroC001New()->IND_MOV = imSemDados;
    b.RegistroC010New();
    b.RegistroC100New();
    b.RegistroC175New();
    // One line for C001 and one for the closer itself make the total of 2.
    EXPECT_EQ(Pedido(b, true), (QStringList{u"|C001|1|"_s, u"|C990|2|"_s}));
    EXPECT_EQ(Usados(b), TTally{});

    // Clearing brings back a new opener, so the imSemDados set above is gone and has to be set
    // again for a file without data.
    b.LimpaRegistros();
    EXPECT_EQ(b.RegistroC001()->IND_MOV, imComDados);
    EXPECT_EQ(b.RegistroC990()->QTD_LIN_C, 0);
    EXPECT_EQ(b.RegistroC001()->RegistroC010.Count(), 0);
}

TEST(EPCBlocoC, OneEstablishmentWithAnNFCeAndItsTotals)
{
    // Receives the messages of the record checks; it must still be empty at the end, which needs a
    // CNPJ with valid check digits.
    QStringList erros;
    TBloco_C b;
    SetUpBlock(b, EncodeDate(2021, 1, 1), &erros);
    TRegistroC010 *est = b.RegistroC010New();
    est->CNPJ = u"06157250000116"_s;
    est->IND_ESCRI = IndEscriIndividualizado;
    TRegistroC100 *nota = b.RegistroC100New();
    nota->IND_OPER = tpSaidaPrestacao;
    nota->COD_MOD = u"65"_s;
    nota->SER = u"1"_s;
    nota->NUM_DOC = u"123"_s;
    nota->CHV_NFE = u"35210106157250000116650010000001231000001230"_s;
    // The time of day is not written: 18:00 on 5 January 2021 gives 05012021, the same text as the
    // plain date of DT_E_S.
    nota->DT_DOC = EncodeDateTime(2021, 1, 5, 18, 0, 0, 0);
    nota->DT_E_S = EncodeDate(2021, 1, 5);
    nota->VL_DOC = Currency::FromDouble(30);
    nota->IND_PGTO = tpVista;
    nota->VL_MERC = Currency::FromDouble(30);
    nota->IND_FRT = tfSemCobrancaFrete;
    // Two totals that differ in their CFOP alone, to show that both hang under the same C100 and
    // are written in the order they were created.
    for (const char16_t *cfop : {u"5102", u"5405"}) {
        TRegistroC175 *t = b.RegistroC175New();
        t->CFOP = QString::fromUtf16(cfop);
        t->VL_OPR = 15.0;
        t->CST_PIS = stpisValorAliquotaNormal;
        t->VL_BC_PIS = 15.0;
        t->ALIQ_PIS = 1.65;
        // 1.65% of 15.00 is 0.2475, passed unrounded; the writer rounds it to 0,25. The COFINS
        // value, 7.6% of 15.00, is exactly 1.14.
        t->VL_PIS = 0.2475;
        t->CST_COFINS = stcofinsValorAliquotaNormal;
        t->VL_BC_COFINS = 15.0;
        t->ALIQ_COFINS = 7.6;
        t->VL_COFINS = 1.14;
    }
    // The closer's 6 counts C001, C010, C100, the two C175 and C990 itself.
    EXPECT_EQ(Pedido(b, true),
              (QStringList{u"|C001|0|"_s, u"|C010|06157250000116|2|"_s,
                           u"|C100|1|0||65|00|1|123|35210106157250000116650010000001231000001230|05012021|05012021|"
                           "30,00|0|0,00|0,00|30,00|9|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"_s,
                           u"|C175|5102|15,00||01|15,00|1,65|||0,25|01|15,00|7,60|||1,14|||"_s,
                           u"|C175|5405|15,00||01|15,00|1,65|||0,25|01|15,00|7,60|||1,14|||"_s, u"|C990|6|"_s}));
    // C001 and C990 have no counter, so they are absent here although their lines were written.
    EXPECT_EQ(Usados(b), (TTally{{u"C010"_s, 1}, {u"C100"_s, 1}, {u"C175"_s, 2}}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // The pointer est is still valid here: a write empties the lists of an establishment but keeps
    // the establishment, so that later documents can be added under it.
    EXPECT_EQ(est->RegistroC100.Count(), 0) << "the written documents are freed";
}

TEST(EPCBlocoC, WrittenInStepsOnlyWhatWasAddedSinceTheLastRequest)
{
    TBloco_C b;
    SetUpBlock(b, EncodeDate(2021, 1, 1));
    b.RegistroC010New()->CNPJ = u"06157250000116"_s;
    b.RegistroC100New()->NUM_DOC = u"a"_s;
    // The first request carries the opener and the establishment along with the document, hence
    // three lines.
    const QStringList primeiro = Pedido(b, false);
    ASSERT_EQ(primeiro.size(), 3);
    EXPECT_EQ(primeiro.mid(0, 2), (QStringList{u"|C001|0|"_s, u"|C010|06157250000116|1|"_s}));
    EXPECT_TRUE(primeiro[2].startsWith(u"|C100|0|0|||00||a|"_s)) << primeiro[2].toStdString();

    // No new C010 is created, so this document joins the establishment already written, and its
    // line must come without repeating C001 or C010.
    b.RegistroC100New()->NUM_DOC = u"b"_s;
    const QStringList segundo = Pedido(b, false);
    ASSERT_EQ(segundo.size(), 1);
    EXPECT_TRUE(segundo[0].startsWith(u"|C100|0|0|||00||b|"_s)) << segundo[0].toStdString();

    // A request with nothing added must leave the line count alone as well, or the total below
    // would not be 5: C001, C010, two C100 and C990.
    EXPECT_EQ(Pedido(b, false), QStringList{}) << "nothing new, nothing written";
    EXPECT_EQ(Pedido(b, true), QStringList{u"|C990|5|"_s});
    // The counters add up over the requests, while the establishment, visited by each of them, is
    // counted once.
    EXPECT_EQ(b.RegistroC100Count, 2);
    EXPECT_EQ(b.RegistroC010Count, 1);
}

TEST(EPCBlocoC, ASecondEstablishmentAfterTheFirstWasWritten)
{
    TBloco_C b;
    SetUpBlock(b, EncodeDate(2021, 1, 1));
    // Kept so that a document can be added to it after a second establishment has taken its place
    // as the last one.
    TRegistroC010 *primeiro = b.RegistroC010New();
    primeiro->CNPJ = u"06157250000116"_s;
    b.RegistroC100New()->NUM_DOC = u"1"_s;
    EXPECT_EQ(Pedido(b, false).size(), 3);

    // From here the creators work under this establishment, since they look up the last C010 of
    // the list.
    b.RegistroC010New()->CNPJ = u"06157250000205"_s;
    b.RegistroC100New()->NUM_DOC = u"2"_s;
    b.RegistroC190New()->COD_MOD = u"55"_s;
    const QStringList segundo = Pedido(b, false);
    ASSERT_EQ(segundo.size(), 3);
    EXPECT_EQ(segundo[0], u"|C010|06157250000205|1|"_s);
    EXPECT_TRUE(segundo[1].startsWith(u"|C100|0|0|||00||2|"_s));
    EXPECT_EQ(segundo[2], u"|C190|55||||00000000||0,00|"_s);
    EXPECT_EQ(b.RegistroC010Count, 2);

    // With no unwritten C010 left, a request visits the last establishment written and no other,
    // so this document does not reach the file. Documents must be added before the next
    // establishment is written.
    primeiro->RegistroC100.New()->NUM_DOC = u"late"_s; // under an establishment already left behind
    b.RegistroC100New()->NUM_DOC = u"3"_s;
    const QStringList terceiro = Pedido(b, true);
    ASSERT_EQ(terceiro.size(), 2);
    EXPECT_TRUE(terceiro[0].startsWith(u"|C100|0|0|||00||3|"_s));
    // Three lines from the first request, three from the second, one C100 from the third and the
    // closer make 8; the "late" document is in neither this total nor RegistroC100Count.
    EXPECT_EQ(terceiro[1], u"|C990|8|"_s);
    EXPECT_EQ(b.RegistroC100Count, 3);
    EXPECT_EQ(b.RegistroC190Count, 1);
}

TEST(EPCBlocoC, AnEmptiedDocumentLosesItsDatesCodesAndAmounts)
{
    // Must stay constexpr: the inner lambda below reads it without capturing it.
    constexpr const char16_t *chave = u"35210106157250000116550010000001231000001230";
    // Builds a filler that sets a situation and gives the other fields visible values, so that
    // anything the writer fails to empty shows up in the line as P1, a date or 9,99.
    const auto cancelado = [](TFisCodSit sit) {
        return [sit](TRegistroC100 &r) {
            r.COD_SIT = sit;
            r.COD_PART = u"P1"_s;
            r.COD_MOD = u"55"_s;
            r.NUM_DOC = u"123"_s;
            r.CHV_NFE = QString::fromUtf16(chave);
            r.DT_DOC = EncodeDate(2021, 1, 5);
            r.DT_E_S = EncodeDate(2021, 1, 5);
            r.IND_PGTO = tpPrazo;
            r.IND_FRT = tfPorContaEmitente;
            r.VL_DOC = r.VL_DESC = r.VL_ABAT_NT = r.VL_MERC = r.VL_FRT = r.VL_SEG = r.VL_OUT_DA = r.VL_BC_ICMS =
                r.VL_ICMS = r.VL_BC_ICMS_ST = r.VL_ICMS_ST = r.VL_IPI = r.VL_PIS = r.VL_COFINS = r.VL_PIS_ST =
                    r.VL_COFINS_ST = Currency::FromDouble(9.99);
        };
    };
    // Two dates, two indicators and sixteen amounts are twenty empty fields; they take twenty-one
    // bars because the last one closes the line.
    const QString vazio = u"|||||||||||||||||||||"_s; // dates, IND_PGTO, IND_FRT, sixteen amounts, the end
    // These situations lose the participant as well, but keep the model, the number and the key,
    // which still identify the document.
    for (const TFisCodSit sit : {sdfCancelado, sdfExtCancelado, sdfDenegado})
        EXPECT_EQ(LinhaC100(EncodeDate(2021, 1, 1), cancelado(sit)),
                  u"|C100|0|0||55|%1||123|%2"_s.arg(CodSitToStr(sit), QString::fromUtf16(chave)) + vazio)
            << CodSitToStr(sit).toStdString();
    // A document with sdfInutilizado loses its key too: the field after the number 123 is empty.
    EXPECT_EQ(LinhaC100(EncodeDate(2021, 1, 1), cancelado(sdfInutilizado)), u"|C100|0|0||55|05||123|"_s + vazio);

    // The record itself is changed: kept alive past its list to look at it.
    TBloco_C b;
    SetUpBlock(b, EncodeDate(2021, 1, 1));
    // The write empties the list, which would delete the record; without ownership the list just
    // forgets it, and the unique_ptr below becomes its one owner.
    b.RegistroC010New()->RegistroC100.SetOwnsObjects(false);
    std::unique_ptr<TRegistroC100> r(b.RegistroC100New());
    cancelado(sdfCancelado)(*r);
    Pedido(b, false);
    // The fields are emptied in the caller's record and not merely in the text, so code that holds
    // the pointer must not expect its dates or amounts after the write.
    EXPECT_TRUE(r->COD_PART.isEmpty());
    EXPECT_EQ(r->DT_DOC, TDateTime());
    EXPECT_EQ(r->IND_PGTO, tpNenhum);
    EXPECT_EQ(r->IND_FRT, tfNenhum);
    // A sample of the sixteen amounts: the first, one from the middle and the last.
    EXPECT_TRUE(r->VL_DOC.IsZero() && r->VL_ICMS.IsZero() && r->VL_COFINS_ST.IsZero());
    EXPECT_EQ(r->CHV_NFE, QString::fromUtf16(chave));

    // A new record has the regular situation 00. Its unset dates are blank, but its zero amounts
    // are written as 0,00, unlike those of the emptied documents above.
    EXPECT_EQ(LinhaC100(EncodeDate(2021, 1, 1), [](TRegistroC100 &) {}),
              u"|C100|0|0|||00||||||0,00|0|0,00|0,00|0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|"
              "0,00|0,00|"_s)
        << "a regular document writes its zeros";
}

TEST(EPCBlocoC, FieldsOfTheDocumentGroups)
{
    const TDateTime jan21 = EncodeDate(2021, 1, 1);
    // Sets the payment indicator and nothing else, so the cases below differ by the period start
    // and this one value.
    const auto pgto = [](TFisIndPgto p) { return [p](TRegistroC100 &r) { r.IND_PGTO = p; }; };
    // IND_PGTO is the 13th field.
    const auto campo = [](const QString &linha, int n) { return linha.split(u'|').value(n + 1); };
    // The text before the first bar is an empty element 0 and C100 is element 1, so 12 here reads
    // element 13, the 13th field with C100 counted as the first.
    EXPECT_EQ(campo(LinhaC100(EncodeDate(2012, 6, 30), pgto(tpSemPagamento)), 12), u"9"_s);
    // The code for tpSemPagamento depends on the start of the period: 9 up to 30 June 2012 and 2
    // from 1 July 2012, so both sides of the change are tested.
    EXPECT_EQ(campo(LinhaC100(EncodeDate(2012, 7, 1), pgto(tpSemPagamento)), 12), u"2"_s);
    EXPECT_EQ(campo(LinhaC100(jan21, pgto(tpPrazo)), 12), u"1"_s);
    EXPECT_EQ(campo(LinhaC100(jan21, pgto(tpNenhum)), 12), QString());

    // The filler runs under an establishment the loop has already created. Since just the last
    // line is compared, the record under test must be the last one written.
    struct Case {
        const char *name;
        std::function<void(TBloco_C &)> fill;
        QString line; // the last line of the request
    };
    const Case cases[] = {
        {"C010 CNPJ of 14 as it is", [](TBloco_C &b) { b.RegistroC001()->RegistroC010.Last()->CNPJ = u"06157250000116"_s; },
         u"|C010|06157250000116|1|"_s},
        {"C010 CNPJ padded", [](TBloco_C &b) { b.RegistroC001()->RegistroC010.Last()->CNPJ = u"123"_s; },
         u"|C010|00000000000123|1|"_s},
        {"C120 empty NUM_ACDRAW",
         [](TBloco_C &b) {
             b.RegistroC100New();
             // The same empty NUM_ACDRAW is written in two ways: C120 pads it to twenty zeros,
             // while C199 in the next case leaves it blank.
             b.RegistroC120New()->COD_DOC_IMP = diSimplificadaImport;
         },
         u"|C120|1||0,00|0,00|00000000000000000000|"_s},
        {"C199 empty NUM_ACDRAW", [](TBloco_C &b) { b.RegistroC190New(); b.RegistroC199New(); },
         u"|C199|0||0,00|0,00||"_s},
        {"C191 CFOP 0", [](TBloco_C &b) { b.RegistroC190New(); b.RegistroC191New(); },
         u"|C191||01|0000|0,00||||||||"_s},
        {"C191 CFOP 5102",
         [](TBloco_C &b) {
             b.RegistroC190New();
             TRegistroC191 *r = b.RegistroC191New();
             // CFOP is a number in this record, so 0 becomes 0000 in the case above; in C170, C175
             // and C185 it is text.
             r->CFOP = 5102;
             r->QUANT_BC_PIS = 2.5;
             r->ALIQ_PIS = 1.65;
         },
         u"|C191||01|5102|0,00|||1,6500|2,50||||"_s},
        {"C195 VL_COFINS an amount", [](TBloco_C &b) { b.RegistroC190New(); b.RegistroC195New(); },
         u"|C195||01|0000|0,00||||||0,00||"_s},
        {"C170 QTD 2.5",
         [](TBloco_C &b) {
             b.RegistroC100New();
             TRegistroC170 *r = b.RegistroC170New();
             r->NUM_ITEM = u"1"_s;
             // Quantities do not share one format: 2.5 is written as 2,50000 here, but
             // QUANT_BC_PIS in C191 gives 2,50.
             r->QTD = 2.5;
             r->CFOP = u"5102"_s;
             r->CST_ICMS = sticmsCobradoAnteriormentePorST;
             r->IND_APUR = iaVazio;
             r->CST_IPI = stipiVazio;
             r->CST_PIS = stpisAliquotaZero;
             r->CST_COFINS = stcofinsAliquotaZero;
             r->VL_BC_COFINS = 10.0;
             r->VL_COFINS = 0.0;
         },
         u"|C170|1|||2,50000||0,00|0,00|0|060|5102||0,00|0,00|0,00|0,00|0,00|0,00|||||||06|||||0,00|06|10,00|"
         "|||0,00||"_s},
        {"C170 empty QTD",
         [](TBloco_C &b) {
             // QTD and NUM_ITEM are left unset and come out blank, while the unset CFOP is still
             // padded to 0000.
             b.RegistroC100New();
             TRegistroC170 *r = b.RegistroC170New();
             r->IND_MOV = mfNao;
             r->IND_APUR = iaDecendial;
             // Of the IPI amounts just the one set here appears, as 1,00; the base and the rate
             // before it stay empty.
             r->VL_IPI = Currency::FromDouble(1);
         },
         u"|C170||||||0,00|0,00|1||0000||0,00|0,00|0,00|0,00|0,00|0,00|1|00||||1,00|01|||||0,00|01|||||0,00||"_s},
        {"C111",
         [](TBloco_C &b) {
             b.RegistroC100New();
             b.RegistroC111New()->IND_PROC = opSecexRFB;
         },
         u"|C111||3|"_s},
        {"C180 with C188",
         [](TBloco_C &b) {
             // The C188 needs this C180 as its parent. The values set here go to the C180 line,
             // which comes before the one compared.
             TRegistroC180 *r = b.RegistroC180New();
             r->COD_MOD = u"65"_s;
             r->DT_DOC_INI = EncodeDate(2021, 1, 1);
             r->COD_NCM = u"22021000"_s;
             r->VL_TOT_ITEM = Currency::FromDouble(7);
             b.RegistroC188New()->IND_PROC = opNenhum;
         },
         u"|C188|||"_s},
        {"C185",
         [](TBloco_C &b) {
             b.RegistroC180New();
             TRegistroC185 *r = b.RegistroC185New();
             r->CST_COFINS = stcofinsOutrasOperacoes;
             r->CFOP = u"5102"_s;
             r->VL_DESC = 0.5;
             // Rates get four decimals in this record, 7,6000, where C175 writes the same rate as
             // 7,60.
             r->ALIQ_COFINS = 7.6;
             r->QUANT_BC_COFINS = 3.0;
         },
         u"|C185|99|5102|0,00|0,50||7,6000|3,00||||"_s},
    };
    for (const Case &c : cases) {
        // A new block for each case, so that no parent record or written line of one case can
        // reach the next.
        TBloco_C b;
        SetUpBlock(b, jan21);
        b.RegistroC010New();
        c.fill(b);
        EXPECT_EQ(Pedido(b, false).last(), c.line) << c.name;
    }
}

TEST(EPCBlocoC, TheCNPJOfEachEstablishmentIsChecked)
{
    QStringList erros;
    TBloco_C b;
    SetUpBlock(b, EncodeDate(2021, 1, 1), &erros);
    // The last check digit is wrong: the valid number used elsewhere in these tests ends in 116.
    b.RegistroC010New()->CNPJ = u"06157250000117"_s;
    b.RegistroC010New();
    // Both establishments are written, since a failed check does not hold back its line; the empty
    // CNPJ becomes fourteen zeros.
    EXPECT_EQ(Pedido(b, true), (QStringList{u"|C001|0|"_s, u"|C010|06157250000117|1|"_s,
                                           u"|C010|00000000000000|1|"_s, u"|C990|4|"_s}));
    EXPECT_EQ(erros, QStringList{u"(C-010) ESTABELECIMENTO: O CNPJ \"06157250000117\" digitado é inválido!"_s});
}

TEST(EPCBlocoC, CreatorsWithoutTheirParentRaiseTheListsIndexError)
{
    TBloco_C b;
    // The opener exists from construction, so this creator hands out the existing one and adds
    // nothing.
    EXPECT_EQ(b.RegistroC001New(), b.RegistroC001());
    EXPECT_EQ(Raised([&] { b.RegistroC100New(); }), u"index"_s);
    TRegistroC010 *est = b.RegistroC010New();
    // An establishment alone is not enough: C175 needs a C100, C181 a C180 and C199 a C190, and a
    // missing parent is not created on the way.
    EXPECT_EQ(Raised([&] { b.RegistroC175New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroC181New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.RegistroC199New(); }), u"index"_s);
    // The failed calls leave no half-made parents behind.
    EXPECT_EQ(est->RegistroC100.Count(), 0);
    EXPECT_EQ(est->RegistroC180.Count(), 0);

    TBloco_C semEstabelecimento;
    SetUpBlock(semEstabelecimento, EncodeDate(2021, 1, 1));
    // The opener starts as imComDados, which makes the writer look for an establishment; a block
    // without one needs imSemDados before the write.
    EXPECT_EQ(Raised([&] { semEstabelecimento.WriteRegistroC001(); }), u"index"_s);
    EXPECT_EQ(semEstabelecimento.Conteudo(), QStringList{u"|C001|0|"_s}) << "the opener is written first";
}

TEST(EPCBlocoC, FilesWithBlockCPassTheChecker)
{
    // Both kinds of file get the same records; with imSemDados they must not show in the lines or
    // in the tally.
    for (const TFisIndMov mov : {imComDados, imSemDados}) {
        TBloco_0 b0;
        SetUpBlock(b0, EncodeDate(2021, 1, 1));
        FillEntity(b0);
        TBloco_C c;
        SetUpBlock(c, EncodeDate(2021, 1, 1));
        // The block keeps a plain pointer, so b0 is declared first and outlives it.
        c.Bloco_0 = &b0;
        c.RegistroC001New()->IND_MOV = mov;
        c.RegistroC010New()->CNPJ = u"06157250000116"_s;
        for (int n = 1; n <= 3; ++n) { // one document a request; the lines stay for the file
            c.RegistroC100New()->NUM_DOC = QString::number(n);
            c.RegistroC170New();
            c.RegistroC175New();
            c.RegistroC175New();
            c.WriteRegistroC001();
        }
        // These groups go under the first establishment, already written by the loop, so the next
        // request adds their lines without a second C010 line.
        c.RegistroC180New();
        c.RegistroC181New();
        c.RegistroC185New();
        c.RegistroC188New();
        c.RegistroC190New();
        c.RegistroC191New();
        c.RegistroC195New();
        c.RegistroC198New();
        c.RegistroC199New();
        c.WriteRegistroC001();
        // Added after the first establishment's groups were written; its documents then follow its
        // own C010 line.
        c.RegistroC010New()->CNPJ = u"06157250000205"_s;
        c.RegistroC100New();
        c.RegistroC110New();
        c.RegistroC111New();
        c.RegistroC120New();
        c.WriteRegistroC001();
        c.WriteRegistroC990();
        // The tally and the line total are read after the closer, when both are final. The name
        // holds the value of mov, 0 or 1, which keeps the two files apart.
        const QStringList faults = CheckedFile(
            b0, {{&c, TallyBlock(u"C"_s, mov == imComDados, Contadores(c)), c.RegistroC990()->QTD_LIN_C}},
            u"epc_bloco_c%1"_s.arg(int(mov)));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}
