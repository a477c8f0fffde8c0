// Block 0 of the EFD ICMS/IPI file: frame, gates, checks, creators, lookups.
#include "sped/fiscal/fis_efd_bloco_0_class.h"

#include "testing/qstring_printer.h"
#include "sped/fiscal/fis_efd_test_support.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace FisEFDBloco_0_Class;
using namespace FisEFDTest;
using namespace Qt::StringLiterals;

namespace {

// Drives one block 0 from filled records to written text and compares the lines, the counters and
// the messages. SetUp opens January 2021 and then fills the entity, and tests that need another
// period repeat both steps in that order. WithData switches the opener to imComDados, without
// which filled records such as 0005 and 0100 stay out of the text. Write runs the whole block and
// returns its lines. The checks put their messages into erros, so a test that compares messages
// case by case clears both the block and that list between cases.
struct Bloco0 : ::testing::Test {
    TBloco_0 b;
    QStringList erros;

    // The date is the first day of the period: 2021-01-01 gives a 0000 line that runs from
    // 01012021 to 31012021 under version 015. The call passes erros again each time, so messages
    // keep arriving in the same list.
    void Period(int year, int month, int day) { SetUpBlock(b, EncodeDate(year, month, day), &erros); }
    void SetUp() override
    {
        Period(2021, 1, 1);
        FillEntity(b);
    }
    void WithData() { b.Registro0001New()->IND_MOV = imComDados; }
    // Lines are appended to what the block already holds, so a second call needs LimpaRegistros
    // first or it returns the earlier lines too.
    QStringList Write()
    {
        WriteBlock0(b);
        return b.Conteudo();
    }
    // The lines of one record type.
    QStringList Lines(const QString &code) { return b.Conteudo().filter(u'|' + code + u'|'); }
};

} // namespace

// FillEntity has filled 0005 and 0100 as well, but the opener keeps its starting IND_MOV, so three
// lines remain: 0000, 0001 and 0990.
TEST_F(Bloco0, WithoutDataIsItsFrame)
{
    const QStringList lines = Write();
    ASSERT_EQ(lines.size(), 3);
    // Empty fields keep their delimiters, so the line still has its 15 columns, REG included. The
    // empty one after the CNPJ is the CPF.
    EXPECT_EQ(lines[0], u"|0000|015|0|01012021|31012021|PEÇA E CIA LTDA|06157250000116||SP|110042490114|3550308|||A|1|"_s);
    EXPECT_EQ(lines[1], u"|0001|1|"_s);
    EXPECT_EQ(lines[2], u"|0990|3|"_s);
    // The closer counts itself: 0000, 0001 and 0990 make 3, both in the text and in the record
    // kept afterwards.
    EXPECT_EQ(b.Registro0990()->QTD_LIN_0, 3);
    EXPECT_EQ(b.Registro0005Count, 0);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// 0002 needs two things at once, a period from 2020 and IND_ATIV atIndustrial. Each of the last
// two cases takes one of them away. The opener says "no data" throughout, so 0002 does not depend
// on IND_MOV as 0005 does.
TEST_F(Bloco0, ClassificationOfAnIndustryFrom2020)
{
    struct Case {
        int year;
        TFisIndAtiv ativ;
        QStringList lines;
    };
    const Case cases[] = {
        {2020, atIndustrial, {u"|0001|1|"_s, u"|0002|05|"_s, u"|0990|4|"_s}},
        {2019, atIndustrial, {u"|0001|1|"_s, u"|0990|3|"_s}},
        {2020, atOutros, {u"|0001|1|"_s, u"|0990|3|"_s}},
    };
    for (const Case &c : cases) {
        // Clearing comes first because lines and counters carry over from the case before and
        // would spoil both the list and the 0990 total.
        b.LimpaRegistros();
        Period(c.year, 1, 1);
        FillEntity(b);
        b.Registro0000New()->IND_ATIV = c.ativ;
        // The class is set in the cases that expect no 0002 too, so the missing line comes from
        // the year or the activity and not from an empty record.
        b.Registro0002New()->CLAS_ESTAB_IND = u"05"_s;
        QStringList lines = Write();
        // Only the 0000 line is dropped, since its dates differ from case to case. The 0990 count
        // was taken before that, so 0001, 0002 and 0990 go with a total of 4.
        lines.removeFirst();
        EXPECT_EQ(lines, c.lines) << c.year << " " << c.ativ;
    }
}

TEST_F(Bloco0, AUnitIsItsCodeAndDescription)
{
    WithData();
    TRegistro0190 *u = b.Registro0190New();
    u->UNID = u"UN"_s;
    u->DESCR = u"UNIDADE"_s;
    Write();
    EXPECT_EQ(Lines(u"0190"_s), QStringList{u"|0190|UN|UNIDADE|"_s});
    EXPECT_EQ(b.Registro0190Count, 1);
    // 0000, 0001, 0005, 0100, 0190, 0990
    EXPECT_EQ(b.Registro0990()->QTD_LIN_0, 6);
    // The code is matched by case: "UN" is found and "un" is not, so a caller has to look a unit
    // up exactly as it was stored.
    EXPECT_TRUE(b.Registro0001()->Registro0190.LocalizaRegistro(u"UN"_s));
    EXPECT_FALSE(b.Registro0001()->Registro0190.LocalizaRegistro(u"un"_s));
}

// Checks written lines and, where a case has an "after", the counters or the stored fields.
// Messages are not compared here, so a record may raise one and still pass as long as its line is
// right.
TEST_F(Bloco0, EdgeCases)
{
    struct Case {
        const char *name;
        // The start day itself decides the gates, which is why the cases sit on both sides of a
        // limit: 2010-06-30 against 2010-07-01, and 2016-12-31 against 2017-01-01.
        TDateTime inicio;
        std::function<void(TBloco_0 &)> fill;
        QStringList expected; // lines of `code`, in order
        // The start of a record code, not always a whole one: "030" takes in 0300 and 0305
        // together, so their order is checked as well.
        QString code;
        // Runs after the block is written, for what the text cannot show, such as a counter at 0
        // or a field changed by the writer. Cases without it leave it null.
        std::function<void(const TBloco_0 &)> after = nullptr;
    };
    const Case cases[] = {
        {"0150 of Brazil by either country code, a foreign one with 9999999", EncodeDate(2021, 1, 1),
         [](TBloco_0 &b) {
             // "1058" and "01058" both count as Brazil and keep the municipality 3550308. "105" is
             // taken as a foreign country, so 9999999 replaces the municipality in the line. The
             // country code itself is written as given.
             for (const char16_t *pais : {u"1058", u"01058", u"105"}) {
                 TRegistro0150 *p = b.Registro0150New();
                 p->COD_PART = u"P"_s + QString::fromUtf16(pais);
                 p->NOME = u"N"_s;
                 p->COD_PAIS = QString::fromUtf16(pais);
                 p->COD_MUN = 3550308;
                 p->ENDERECO = u"R"_s;
             }
         },
         {u"|0150|P1058|N|1058||||3550308||R||||"_s, u"|0150|P01058|N|01058||||3550308||R||||"_s,
          u"|0150|P105|N|105||||9999999||R||||"_s},
         u"0150"_s},
        {"COD_GEN 7 is written and stored back as 07", EncodeDate(2021, 1, 1),
         [](TBloco_0 &b) { b.Registro0200New()->COD_GEN = u"7"_s; },
         {u"|0200||||||00|||07||||"_s}, u"0200"_s,
         [](const TBloco_0 &b) { EXPECT_EQ(b.Registro0001()->Registro0200.Items(0)->COD_GEN, u"07"_s); }},
        {"COD_GEN 100 is never cut", EncodeDate(2021, 1, 1), [](TBloco_0 &b) { b.Registro0200New()->COD_GEN = u"100"_s; },
         {u"|0200||||||00|||100||||"_s}, u"0200"_s},
        {"TIPO_ITEM tiOutras is 99 and ALIQ_ICMS a number", EncodeDate(2021, 1, 1),
         [](TBloco_0 &b) {
             // Three fields that print unlike an untouched item: tiOutras comes out as 99 where
             // the default is 00, the number 18 as "18,00" where an unset ALIQ_ICMS stays empty,
             // and CEST as the last column.
             TRegistro0200 *i = b.Registro0200New();
             i->TIPO_ITEM = tiOutras;
             i->ALIQ_ICMS = 18;
             i->CEST = u"0100100"_s;
         },
         {u"|0200||||||99|||||18,00|0100100|"_s}, u"0200"_s},
        {"no CEST before 2017", EncodeDate(2016, 12, 31),
         [](TBloco_0 &b) { b.Registro0200New()->CEST = u"0100100"_s; }, {u"|0200||||||00||||||"_s}, u"0200"_s},
        {"CEST from 2017, empty as a trailing field", EncodeDate(2017, 1, 1),
         [](TBloco_0 &b) { b.Registro0200New(); }, {u"|0200||||||00|||||||"_s}, u"0200"_s},
        {"no 0210 before 2015", EncodeDate(2014, 12, 31),
         [](TBloco_0 &b) {
             // The 0200 has to exist before its 0210, because Registro0210New raises an exception
             // without a parent. The item itself is still written in 2014; just the component is
             // held back, and its counter stays at 0.
             b.Registro0200New();
             b.Registro0210New()->QTD_COMP = 1;
         },
         {}, u"0210"_s, [](const TBloco_0 &b) { EXPECT_EQ(b.Registro0210Count, 0); }},
        {"0210 from 2015", EncodeDate(2015, 1, 1),
         [](TBloco_0 &b) {
             b.Registro0200New();
             TRegistro0210 *c = b.Registro0210New();
             c->COD_ITEM_COMP = u"X"_s;
             // The two numbers have their own number of decimals: 1.5 is written as "1,500000" and
             // the loss of 2.25 as "2,2500".
             c->QTD_COMP = 1.5;
             c->PERDA = 2.25;
         },
         {u"|0210|X|1,500000|2,2500|"_s}, u"0210"_s, [](const TBloco_0 &b) { EXPECT_EQ(b.Registro0210Count, 1); }},
        {"no 0300 nor 0305 before 2010-07-01", EncodeDate(2010, 6, 30),
         [](TBloco_0 &b) {
             // The 0300 comes first because Registro0305New throws without one. The check adds
             // both counters, and since a counter does not go below 0, a sum of 0 means that
             // neither record was counted.
             b.Registro0300New();
             b.Registro0305New()->COD_CCUS = u"C"_s;
             b.Registro0305New()->FUNC = u"F"_s;
         },
         {}, u"030"_s, [](const TBloco_0 &b) { EXPECT_EQ(b.Registro0300Count + b.Registro0305Count, 0); }},
        {"0300 with its 0305", EncodeDate(2010, 7, 1),
         [](TBloco_0 &b) {
             // IDENT_MERC and NR_PARC are set here, giving 1 and 48. In the next case they are
             // left alone and come out as 0, not as empty fields.
             TRegistro0300 *a = b.Registro0300New();
             a->COD_IND_BEM = u"B1"_s;
             a->IDENT_MERC = 1;
             a->NR_PARC = 48;
             TRegistro0305 *u = b.Registro0305New();
             u->COD_CCUS = u"C"_s;
             u->FUNC = u"F"_s;
             u->VIDA_UTIL = 60;
         },
         {u"|0300|B1|1||||48|"_s, u"|0305|C|F|60|"_s}, u"030"_s,
         [](const TBloco_0 &b) { EXPECT_EQ(b.Registro0305Count, 1); }},
        {"a 0305 without FUNC is neither written nor counted", EncodeDate(2021, 1, 1),
         [](TBloco_0 &b) {
             b.Registro0300New()->COD_IND_BEM = u"B1"_s;
             // Only COD_CCUS is given. The missing FUNC keeps the 0305 out of the text and out of
             // its counter, while the 0300 above it is written and counted as usual.
             b.Registro0305New()->COD_CCUS = u"C"_s;
         },
         {u"|0300|B1|0||||0|"_s}, u"030"_s,
         [](const TBloco_0 &b) {
             EXPECT_EQ(b.Registro0300Count, 1);
             EXPECT_EQ(b.Registro0305Count, 0);
         }},
        {"no 0500 before 2010-07-01", EncodeDate(2010, 6, 30),
         [](TBloco_0 &b) {
             b.Registro0500New()->COD_NAT_CC = u"01"_s;
             // The event must not fire when the period rules the record out. Its text has no
             // leading delimiter, so it would give the line "EVENTO|", which the anchored filter
             // on "|0500" cannot see; the case therefore searches the whole content for it.
             b.OnBeforeWriteRegistro0500 = [](QString &t) { t = u"EVENTO"_s; };
         },
         {}, u"0500"_s, [](const TBloco_0 &b) { EXPECT_FALSE(b.Conteudo().contains(u"EVENTO|"_s)); }},
        {"IND_CTA s and empty are written as given and padded", EncodeDate(2021, 1, 1),
         [](TBloco_0 &b) {
             TRegistro0500 *c = b.Registro0500New();
             c->DT_ALT = EncodeDate(2021, 1, 5);
             // The nature code is padded to two digits, so "1" becomes "01" and "9" becomes "09".
             // IND_CTA is not changed to upper case, and when empty it is written as 0.
             c->COD_NAT_CC = u"1"_s;
             c->IND_CTA = u"s"_s;
             b.Registro0500New()->COD_NAT_CC = u"9"_s;
         },
         {u"|0500|05012021|01|s||||"_s, u"|0500||09|0||||"_s}, u"0500"_s},
        {"0175 one day after the period still gets its line", EncodeDate(2021, 1, 1),
         [](TBloco_0 &b) {
             TRegistro0150 *p = b.Registro0150New();
             p->COD_PART = u"P"_s;
             p->NOME = u"N"_s;
             p->COD_PAIS = u"1058"_s;
             p->COD_MUN = 3550308;
             p->ENDERECO = u"R"_s;
             TRegistro0175 *a = b.Registro0175New();
             // The period ends on 2021-01-31, so this date lies one day outside it, yet the line
             // is written. NR_CAMPO "3" comes out padded as "03".
             a->DT_ALT = EncodeDate(2021, 2, 1);
             a->NR_CAMPO = u"3"_s;
             a->CONT_ANT = u"X"_s;
         },
         {u"|0175|01022021|03|X|"_s}, u"0175"_s},
    };
    // The order matters: clear, set the period, fill the entity, open the block for data, then
    // apply the case. A case may change what FillEntity set, so it has to run after it.
    for (const Case &c : cases) {
        b.LimpaRegistros();
        erros.clear();
        SetUpBlock(b, c.inicio, &erros);
        FillEntity(b);
        WithData();
        c.fill(b);
        Write();
        // The pattern is anchored at the start of the line, so a field that happens to hold the
        // same digits does not count as a record.
        EXPECT_EQ(b.Conteudo().filter(QRegularExpression(u"^\\|"_s + c.code)), c.expected) << c.name;
        if (c.after)
            c.after(b);
    }
}

// Starts from a block without faults, spoils one thing, and expects exactly the messages that
// follow from it. A failed check reports and goes on: the faulty record must still appear in the
// text.
TEST_F(Bloco0, EveryCheckReachesOnErrorAndTheRecordIsWritten)
{
    // One message, or the list a spoiled field gives.
    struct Messages : QStringList {
        // Lets a case give its single message as a plain string, without braces.
        Messages(const QString &one) : QStringList{one} {}
        // For a field that other checks rely on. UF "XX" in 0000 gives three messages: one for the
        // UF, one for the state registration checked against it, and one for the CEP of 0005,
        // which is also checked against the UF of 0000.
        Messages(std::initializer_list<QString> all) : QStringList(all) {}
    };
    struct Case {
        std::function<void(TBloco_0 &)> spoil;
        Messages messages;
        QString line; // the start of the record's line, still written
    };
    // Adds a participant that passes the checks, so that a case reports only what it spoils
    // afterwards. It returns the record because the cases change it directly.
    auto participante = [](TBloco_0 &b) {
        TRegistro0150 *p = b.Registro0150New();
        p->COD_PART = u"P1"_s;
        p->NOME = u"NOME"_s;
        p->COD_PAIS = u"01058"_s;
        p->COD_MUN = 3550308;
        p->ENDERECO = u"RUA"_s;
        return p;
    };
    const Case cases[] = {
        {[](TBloco_0 &b) { b.Registro0000New()->CNPJ = u"11111111111112"_s; },
         u"(0-0000) ENTIDADE: O CNPJ \"11111111111112\" digitado é inválido!"_s, u"|0000|"_s},
        {[](TBloco_0 &b) { b.Registro0000New()->CPF = u"11144477736"_s; },
         u"(0-0000) ENTIDADE: O CPF \"11144477736\" digitado é inválido!"_s, u"|0000|"_s},
        {[](TBloco_0 &b) { b.Registro0000New()->UF = u"XX"_s; },
         {u"(0-0000) ENTIDADE: A UF \"XX\" digitada é inválido!"_s,
          u"(0-0000) ENTIDADE: A inscrição estadual \"110042490114\" digitada é inválida!"_s,
          u"(0-0005) COMPLEMENTO DA ENTIDADE \"PEÇA\": O CEP \"01310100\" digitada é inválido para a unidade de "
          u"federação \"XX\"!"_s},
         u"|0000|"_s},
        {[](TBloco_0 &b) { b.Registro0000New()->IE = u"110042490115"_s; },
         u"(0-0000) ENTIDADE: A inscrição estadual \"110042490115\" digitada é inválida!"_s, u"|0000|"_s},
        {[](TBloco_0 &b) { b.Registro0000New()->COD_MUN = 1234567; },
         u"(0-0000) ENTIDADE: O código do município \"1234567\" digitado é inválido!"_s, u"|0000|"_s},
        {[](TBloco_0 &b) {
             // No 0002 is created here, but an industrial taxpayer from 2020 gets its line anyway,
             // with an empty class: the message and "|0002||" come together.
             b.SetDT_INI(EncodeDate(2020, 1, 1));
             b.Registro0000New()->IND_ATIV = atIndustrial;
         },
         u"(0-0002) Contribuinte Industrial ou equiparado a industrial deve ser informada a classificação do "
         u"estabelecimento conforme tabela 4.5.5!"_s,
         u"|0002||"_s},
        {[](TBloco_0 &b) { b.Registro0005New()->CEP = u"90000000"_s; },
         u"(0-0005) COMPLEMENTO DA ENTIDADE \"PEÇA\": O CEP \"90000000\" digitada é inválido para a unidade de "
         u"federação \"SP\"!"_s,
         u"|0005|PEÇA|90000000|"_s},
        {[](TBloco_0 &b) { b.Registro0015New()->UF_ST = u"XX"_s; },
         {u"(0-0015) CONTRIBUINTE SUBSTITUTO: A UF \"XX\" digitada é inválido!"_s,
          u"(0-0015) CONTRIBUINTE SUBSTITUTO: A Inscrição Estadual \"\" digitada é inválida!"_s},
         u"|0015|XX|"_s},
        {[](TBloco_0 &b) {
             TRegistro0015 *s = b.Registro0015New();
             // With a valid UF only the registration fails and one message is left. In the case
             // before, the UF "XX" fails and so does the empty registration, which makes two.
             s->UF_ST = u"SP"_s;
             s->IE_ST = u"1"_s;
         },
         u"(0-0015) CONTRIBUINTE SUBSTITUTO: A Inscrição Estadual \"1\" digitada é inválida!"_s, u"|0015|SP|1|"_s},
        {[](TBloco_0 &b) { b.Registro0100New()->CPF = u"11144477736"_s; },
         u"(0-0100) CONTADOR: CONTADOR, o CPF \"11144477736\" digitado é inválido!"_s, u"|0100|CONTADOR|"_s},
        {[](TBloco_0 &b) { b.Registro0100New()->CNPJ = u"06157250000117"_s; },
         u"(0-0100) CONTADOR: CONTADOR, o CNPJ \"06157250000117\" digitado é inválido!"_s, u"|0100|CONTADOR|"_s},
        {[](TBloco_0 &b) { b.Registro0100New()->COD_MUN = 0; },
         u"(0-0100) CONTADOR: CONTADOR, o código do município \"0\" digitado é inválido!"_s, u"|0100|"_s},
        {[](TBloco_0 &b) { b.Registro0100New()->NOME.clear(); },
         u"(0-0100) CONTADOR: O nome do contabilista/escritório é obrigatório!"_s, u"|0100||"_s},
        {[&](TBloco_0 &b) { participante(b)->CNPJ = u"06157250000117"_s; },
         u"(0-0150) P1-NOME, o CNPJ \"06157250000117\" digitado é inválido!"_s, u"|0150|P1|"_s},
        {[&](TBloco_0 &b) { participante(b)->CPF = u"11144477736"_s; },
         u"(0-0150) P1-NOME, o CPF \"11144477736\" digitado é inválido!"_s, u"|0150|P1|"_s},
        {[&](TBloco_0 &b) {
             TRegistro0150 *p = participante(b);
             p->NOME.clear();
             // A valid CPF stands in for the name: the message identifies a participant without
             // NOME by its CPF or CNPJ, here 11144477735.
             p->CPF = u"11144477735"_s;
         },
         u"(0-0150) O nome do participante com CPF/CNPJ 11144477735 é obrigatório!"_s, u"|0150|P1||"_s},
        {[&](TBloco_0 &b) {
             TRegistro0150 *p = participante(b);
             p->ENDERECO.clear();
             p->CNPJ = u"06157250000116"_s;
         },
         u"(0-150) O Endereço do participante \"P1 - NOME - CPF/CNPJ 06157250000116\" é obrigatório!"_s,
         u"|0150|P1|"_s},
        {[&](TBloco_0 &b) {
             // The parent must exist first. The date is one day before the period, and the message
             // quotes both ends of the period as day/month/year.
             participante(b);
             b.Registro0175New()->DT_ALT = EncodeDate(2020, 12, 31);
         },
         u"(0-0175) ALTERAÇÃO NO CADASTRO DE CLIENTES/FORNECEDORES: A data da alteração deve estar no intervalo "
         u"de: 01/01/2021 a 31/01/2021!"_s,
         u"|0175|31122020|"_s},
        {[](TBloco_0 &b) {
             TRegistro0200 *i = b.Registro0200New();
             i->COD_GEN = u"100"_s;
             // The message ends with the bar code and the description of the item, here "789
             // PEÇA", so both are filled in.
             i->COD_BARRA = u"789"_s;
             i->DESCR_ITEM = u"PEÇA"_s;
         },
         u"(0-0200) O código do gênero \"100\" digitado é inválido! Produto 789 PEÇA"_s, u"|0200||PEÇA|789|"_s},
        {[](TBloco_0 &b) {
             TRegistro0500 *c = b.Registro0500New();
             c->COD_NAT_CC = u"07"_s;
             // A valid account type keeps the second check of 0500 quiet. The next case does the
             // reverse, with a valid "01" and no IND_CTA.
             c->IND_CTA = u"A"_s;
         },
         u"(0-0500) O código da natureza da conta/grupo de contas \"07\" digitado é inválido!"_s, u"|0500||07|A|"_s},
        {[](TBloco_0 &b) { b.Registro0500New()->COD_NAT_CC = u"01"_s; },
         u"(0-0500) O indicador \"\" do tipo de conta, deve ser informado  S ou A!"_s, u"|0500||01|0|"_s},
    };
    for (const Case &c : cases) {
        b.LimpaRegistros();
        erros.clear();
        Period(2021, 1, 1);
        FillEntity(b);
        WithData();
        c.spoil(b);
        Write();
        // Whole lists are compared, so an unexpected extra message fails a case just like a
        // missing one. The cast gives both sides the same type.
        EXPECT_EQ(erros, static_cast<const QStringList &>(c.messages)) << c.line.toStdString();
        EXPECT_FALSE(b.Conteudo().filter(c.line).isEmpty()) << c.line.toStdString();
    }
}

// The entity alone has no 0150, 0200 or 0300, so these creators find no parent.
TEST_F(Bloco0, ChildCreatorsNeedTheirParent)
{
    const std::pair<std::function<void()>, QString> cases[] = {
        {[&] { b.Registro0175New(); }, u"O registro 0175 deve ser filho do registro 0150, e não existe nenhum 0150 pai!"_s},
        {[&] { b.Registro0205New(); }, u"O registro 0205 deve ser filho do registro 0200, e não existe nenhum 0200 pai!"_s},
        {[&] { b.Registro0206New(); }, u"O registro 0206 deve ser filho do registro 0200, e não existe nenhum 0200 pai!"_s},
        {[&] { b.Registro0210New(); }, u"O registro 0210 deve ser filho do registro 0200, e não existe nenhum 0200 pai!"_s},
        {[&] { b.Registro0220New(); }, u"O registro 0220 deve ser filho do registro 0200, e não existe nenhum 0200 pai!"_s},
    };
    for (const auto &[create, message] : cases) {
        try {
            create();
            // Does not stop the test, so the remaining creators are still tried.
            ADD_FAILURE() << "no exception for " << message.toStdString();
        } catch (const EFisSPEDFiscalException &e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
    // A missing 0300 shows up differently: as a standard out_of_range, not as an
    // EFisSPEDFiscalException with a text of its own.
    EXPECT_THROW(b.Registro0305New(), std::out_of_range);
    // There is one accountant per block, so the creator hands back the same record each time. That
    // is also how the other tests change what FillEntity set.
    EXPECT_EQ(b.Registro0100New(), b.Registro0100New());
    // A child belongs to the last parent, whatever record was filled before.
    TRegistro0200 *first = b.Registro0200New();
    TRegistro0200 *second = b.Registro0200New();
    b.Registro0220New()->UNID_CONV = u"CX"_s;
    // Reads through the pointer taken before the second 0200 was added, so adding records must not
    // move the earlier ones.
    EXPECT_EQ(first->Registro0220.Count(), 0);
    EXPECT_EQ(second->Registro0220.Count(), 1);
}

// The length of the value picks the field: 14 characters search the CNPJ, 11 the CPF, and other
// lengths COD_PART. There is no second attempt in another field, so a code of 11 or 14 characters
// is not found as a code.
TEST_F(Bloco0, LocalizaRegistroOfParticipantsByTheValuesLength)
{
    TRegistro0150 *p = b.Registro0150New();
    p->COD_PART = u"11144477735"_s; // a code that looks like a CPF
    p->CPF = u"22233344405"_s;
    p->CNPJ = u"06157250000116"_s;
    TRegistro0150 *q = b.Registro0150New();
    q->COD_PART = u"06157250000116"_s;
    const TRegistro0150List &list = b.Registro0001()->Registro0150;
    const std::pair<QString, bool> cases[] = {
        {u"06157250000116"_s, true}, // 14: CNPJ (the first), not COD_PART
        {u"22233344405"_s, true},    // 11: CPF
        {u"11144477735"_s, false},   // 11: CPF only, though a COD_PART holds it
        {u"0615725000011"_s, false}, // 13: COD_PART
        {u"P"_s, false},
    };
    for (const auto &[value, found] : cases)
        EXPECT_EQ(list.LocalizaRegistro(value), found) << value.toStdString();
    // One character is neither 11 nor 14, so COD_PART is searched. "P" was not found in the table
    // above and is found now that a record holds it.
    q->COD_PART = u"P"_s;
    EXPECT_TRUE(list.LocalizaRegistro(u"P"_s));

    b.Registro0450New()->COD_INF = u"I1"_s;
    TRegistro0450 *i2 = b.Registro0450New();
    i2->COD_INF = u"I2"_s;
    i2->TXT = u"TEXTO"_s;
    // With a second argument the result is a position as text, counted from 1: true searches TXT,
    // false searches COD_INF. The text of the second record gives "2".
    EXPECT_EQ(b.Registro0001()->Registro0450.LocalizaRegistro(u"TEXTO"_s, true), u"2"_s);
    EXPECT_EQ(b.Registro0001()->Registro0450.LocalizaRegistro(u"I1"_s, false), u"1"_s);
    // "I1" is a code and not a text, so the search by TXT finds nothing and gives an empty string
    // instead of a number.
    EXPECT_EQ(b.Registro0001()->Registro0450.LocalizaRegistro(u"I1"_s, true), QString());
    EXPECT_TRUE(b.Registro0001()->Registro0450.LocalizaRegistro(u"I2"_s));
}

// The event before 0200 runs once for the whole group and may add a line of its own, while the
// write event sees each line and may change it.
TEST_F(Bloco0, EventsAroundTheirRecords)
{
    WithData();
    b.Registro0200New()->COD_ITEM = u"1"_s;
    b.Registro0200New()->COD_ITEM = u"2"_s;
    int before = 0;
    b.OnBeforeWriteRegistro0200 = [&](QString &t) {
        ++before;
        t = u"|ANTES"_s;
    };
    // Called for both items, but the pattern fits just the line of item 2, so item 1 stays as it
    // is.
    b.OnWriteRegistro0200 = [](QString &line) { line.replace(u"|0200|2|"_s, u"|0200|DOIS|"_s); };
    b.OnAfterWriteRegistro0200 = [](QString &) {}; // leaves no text: no line
    // The line reaches the event without its closing delimiter, which is added afterwards:
    // "|0990|7" plus "|X" ends up as "|0990|7|X|".
    b.OnWriteRegistro0990 = [](QString &line) { line += u"|X"_s; };
    const QStringList lines = Write();
    EXPECT_EQ(before, 1);
    EXPECT_EQ(lines.filter(u"0200"_s),
              (QStringList{u"|0200|1|||||00|||||||"_s, u"|0200|DOIS|||||00|||||||"_s}));
    EXPECT_TRUE(lines.contains(u"|ANTES|"_s));
    // 0000 0001 0005 0100 0200 0200 0990: the hook's line is not counted.
    EXPECT_EQ(lines.last(), u"|0990|7|X|"_s);
    // Seven counted records and the extra "|ANTES|" line.
    EXPECT_EQ(lines.size(), 8);
}

// A field that the period rules out is missing from the list, not left blank: 0200 has 12 names in
// December 2016 and 13 from January 2017, REG included. A code from another block gives an empty
// list.
TEST_F(Bloco0, FieldListsFollowThePeriod)
{
    const QStringList before2017{u"REG"_s,     u"COD_ITEM"_s, u"DESCR_ITEM"_s, u"COD_BARRA"_s, u"COD_ANT_ITEM"_s,
                                 u"UNID_INV"_s, u"TIPO_ITEM"_s, u"COD_NCM"_s,  u"EX_IPI"_s,    u"COD_GEN"_s,
                                 u"COD_LST"_s,  u"ALIQ_ICMS"_s};
    Period(2016, 12, 1);
    EXPECT_EQ(b.FieldNames(u"0200"_s), before2017);
    Period(2017, 1, 1);
    EXPECT_EQ(b.FieldNames(u"0200"_s), before2017 + QStringList{u"CEST"_s});
    EXPECT_EQ(b.FieldNames(u"0000"_s).size(), 15);
    EXPECT_EQ(b.FieldNames(u"0100"_s).size(), 14);
    EXPECT_EQ(b.FieldNames(u"0150"_s).size(), 13);
    EXPECT_EQ(b.FieldNames(u"0990"_s), (QStringList{u"REG"_s, u"QTD_LIN_0"_s}));
    EXPECT_TRUE(b.FieldNames(u"C100"_s).isEmpty());
}

// Writing does not reset anything, so one unit written twice gives two lines and a counter of 2.
// LimpaRegistros drops records, lines and counters and returns the opener to imSemDados.
TEST_F(Bloco0, WritingTwiceDoublesAndClearingStartsAfresh)
{
    WithData();
    b.Registro0190New()->UNID = u"UN"_s;
    b.WriteRegistro0001();
    b.WriteRegistro0001();
    EXPECT_EQ(b.Registro0190Count, 2);
    EXPECT_EQ(b.Conteudo().filter(u"|0190|"_s).size(), 2);
    b.LimpaRegistros();
    EXPECT_EQ(b.Registro0190Count, 0);
    EXPECT_EQ(b.Registro0990()->QTD_LIN_0, 0);
    EXPECT_EQ(b.Registro0001()->Registro0190.Count(), 0);
    EXPECT_EQ(b.Registro0001()->IND_MOV, imSemDados);
    EXPECT_TRUE(b.Conteudo().isEmpty());
    EXPECT_EQ(b.Delimitador(), u"|"_s); // the settings stay
}

// Text is repaired and reported, whereas a number that is none stops the whole block with an
// exception.
TEST_F(Bloco0, ControlCharactersBecomeBlanksAndNumbersThatAreNoneAreRefused)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *name;
        QString descr;
        QVariant aliquota; // 0200 ALIQ_ICMS (vl2)
        double fator;      // 0220 FAT_CONV (d6)
        QString line;      // the 0200 line; empty: the block is refused
        QString message;   // reported through OnError, or raised
    };
    const QString line = u"|0200|1|CAFE MOIDO|||UN|00|||||18,00||"_s;
    // The quoted text already has the blank in it. CR LF also ends up as one blank, so the four
    // control character cases share this message and the line above.
    const QString blank = u"(0200) Campo DESCR_ITEM: caractere de controle trocado por espaço no texto \"CAFE MOIDO\""_s;
    const Case cases[] = {
        {"TAB", u"CAFE\tMOIDO"_s, 18.0, 1, line, blank},
        {"U+0001", u"CAFE\u0001MOIDO"_s, 18.0, 1, line, blank},
        {"DEL", u"CAFE\u007FMOIDO"_s, 18.0, 1, line, blank},
        {"CR LF", u"CAFE\r\nMOIDO"_s, 18.0, 1, line, blank},
        {"|", u"CAFE|MOIDO"_s, 18.0, 1, u"|0200|1|CAFEMOIDO|||UN|00|||||18,00||"_s,
         u"(0200) Campo DESCR_ITEM: o delimitador \"|\" foi retirado do texto \"CAFE|MOIDO\""_s},
        {"NaN", u"CAFE MOIDO"_s, nan, 1, QString(),
         u"(0200) Campo ALIQ_ICMS: o valor NaN não é um número e o registro não foi escrito"_s},
        {"+Inf", u"CAFE MOIDO"_s, 18.0, inf, QString(),
         u"(0220) Campo FAT_CONV: o valor +Inf não é um número e o registro não foi escrito"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new block and a new list for each case, hiding those of the fixture, so nothing is
        // left over from a block that was refused halfway.
        TBloco_0 b;
        QStringList erros;
        SetUpBlock(b, EncodeDate(2021, 1, 1), &erros);
        FillEntity(b);
        b.Registro0001New()->IND_MOV = imComDados;
        TRegistro0190 *u = b.Registro0190New();
        u->UNID = u"UN"_s;
        u->DESCR = u"UNIDADE"_s;
        TRegistro0200 *i = b.Registro0200New();
        i->COD_ITEM = u"1"_s;
        i->DESCR_ITEM = c.descr;
        i->UNID_INV = u"UN"_s;
        i->ALIQ_ICMS = c.aliquota;
        TRegistro0220 *conv = b.Registro0220New();
        conv->UNID_CONV = u"CX"_s;
        // The 0220 hangs below the 0200, so an infinite factor shows that a bad child refuses the
        // block as well.
        conv->FAT_CONV = c.fator;
        const QString raised = Raised([&] { WriteBlock0(b); });
        // Keeps the messages about field contents and leaves out those of the other checks, which
        // have no "Campo" in their text.
        const QStringList mine = erros.filter(u"Campo"_s);
        if (c.line.isEmpty()) {
            EXPECT_EQ(raised, c.message);
            // A refusal comes only as the exception and is not reported a second time through
            // OnError.
            EXPECT_TRUE(mine.isEmpty()) << mine.join(u'\n').toStdString();
            continue;
        }
        EXPECT_TRUE(raised.isEmpty()) << raised.toStdString();
        EXPECT_EQ(b.Conteudo().filter(u"|0200|"_s), QStringList{c.line});
        EXPECT_EQ(mine, QStringList{c.message});
    }
}
