// Block 0 of the EFD PIS/COFINS file: the regime 0110 by layout, the block
// nobody filled, the edge cases of the records, the creators' parent
// messages, the checks, and a whole file judged by the checker.
#include "sped/contrib/fis_epc_bloco_0_class.h"

#include "testing/qstring_printer.h"
#include "sped/contrib/fis_epc_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace FisEPCBloco_0_Class;
using namespace FisEPCTest;
using namespace Qt::StringLiterals;

namespace {

// The fields of the first line of a record type (REG first); empty when
// the block wrote none.
QStringList FieldsOf(const TFisTXTClass &b, const QString &code)
{
    // The code is matched with a delimiter on both sides, so only the REG column can match: 0110
    // elsewhere in a line, or as part of a longer value, does not count. The search stops at the
    // first hit, so of two 0100 lines only the earlier one is returned.
    for (const QString &line : b.Conteudo())
        if (line.startsWith(u'|' + code + u'|')) {
            // A line begins and ends with the delimiter, so the split yields an empty string at
            // both ends, dropped here. "|0990|4|" splits into "", "0990", "4", "" and comes back
            // as "0990", "4": REG sits at index 0 and the first field at index 1.
            QStringList f = line.split(u'|');
            return f.mid(1, f.size() - 2);
        }
    return {};
}

// A block of January 2021 (or the month of `inicio`) with a valid taxpayer.
struct Bloco0 {
    // Both members exist before this body runs, so the address of erros can be handed over.
    // Messages raised during a later write land in that list, so the object has to stay where it
    // is while its block is in use.
    explicit Bloco0(TDateTime inicio = EncodeDate(2021, 1, 1))
    {
        SetUpBlock(b, inicio, &erros);
        // Besides the taxpayer this puts one accountant (0100) and one establishment (0140) into
        // the block. The tests rely on it when they call Registro0100.Last() or create a 0150
        // without a 0140 of their own.
        FillEntity(b);
    }
    TBloco_0 b;
    QStringList erros;
};

} // namespace

// The lists stay empty, yet 0110 is still written, because it is a plain member of 0001 and not a
// list entry. The four lines are 0000, 0001, 0110 and 0990, so the closer counts itself.
TEST(EPCBloco0, NobodyFilledIt)
{
    TBloco_0 b;
    SetUpBlock(b, EncodeDate(2021, 1, 1));
    WriteBlock0(b);
    EXPECT_EQ(b.Conteudo(), (QStringList{u"|0000|001|0|0|||||||0000000||00|0|"_s, u"|0001|0|"_s, u"|0110|1|1|1|"_s,
                                         u"|0990|4|"_s}));
    EXPECT_EQ(b.Registro0110Count, 1);
    EXPECT_EQ(b.Registro0111Count, 0);

    // The same block is reused after clearing. SetUpBlock is not called again, so the delimiter
    // must survive the clearing, while the lines and the line count must start over: QTD_LIN_0 is
    // 4 again, not 8.
    b.LimpaRegistros();
    // From this layout on 0110 has a fourth field, IND_REG_CUM. It stays empty here because the
    // regime is 1, so the line only gains one more delimiter.
    b.Registro0000New()->COD_VER = vlVersao201;
    WriteBlock0(b);
    EXPECT_EQ(b.Conteudo()[2], u"|0110|1|1|1||"_s);
    EXPECT_EQ(b.Registro0990()->QTD_LIN_0, 4);
}

// The shape of 0110 by layout version and regime, and the 0111 after it.
TEST(EPCBloco0, RegimeByLayout)
{
    // One row holds the four inputs that shape 0110, the complete line they must give, and whether
    // a 0111 has to come straight after it.
    struct Case {
        const char *name;
        TFisCodVer versao;
        TFisIndAtiv atividade;
        TFisCodIncTrib regime;
        TFisIndAproCred apropriacao;
        QString linha;
        bool com0111;
    };
    // In 3.20 regime 2 blanks the apportionment and fills IND_REG_CUM with 1, except for a
    // financial institution, where it stays empty; regimes 1 and 3 keep the apportionment and
    // leave that last field empty. Layout 2.00 also blanks the apportionment but has no fourth
    // field, and 1.00 keeps it. The 0111 needs proportional apportionment together with regime 1
    // or 3, so the 1.00 row has none although its line says 2.
    const Case cases[] = {
        {"3.20 cumulative commerce", vlVersao320, indAtivComercio, codEscrOpIncCumulativo,
         indMetodoApropriacaoDireta, u"|0110|2||1|1|"_s, false},
        {"3.20 non-cumulative, proportional", vlVersao320, indAtivComercio, codEscrOpIncNaoCumulativo,
         indMetodoDeRateioProporcional, u"|0110|1|2|1||"_s, true},
        {"3.20 both regimes, proportional", vlVersao320, indAtivComercio, codEscrOpIncAmbos,
         indMetodoDeRateioProporcional, u"|0110|3|2|1||"_s, true},
        {"3.20 cumulative, proportional", vlVersao320, indAtivComercio, codEscrOpIncCumulativo,
         indMetodoDeRateioProporcional, u"|0110|2||1|1|"_s, false},
        {"3.20 cumulative financial institution", vlVersao320, indAtivoFincanceira, codEscrOpIncCumulativo,
         indMetodoApropriacaoDireta, u"|0110|2||1||"_s, false},
        {"2.00 cumulative", vlVersao200, indAtivComercio, codEscrOpIncCumulativo, indMetodoApropriacaoDireta,
         u"|0110|2||1|"_s, false},
        {"1.00 cumulative keeps its apportionment", vlVersao100, indAtivComercio, codEscrOpIncCumulativo,
         indMetodoDeRateioProporcional, u"|0110|2|2|1|"_s, false},
    };
    for (const Case &c : cases) {
        Bloco0 t;
        t.b.Registro0000New()->COD_VER = c.versao;
        t.b.Registro0000New()->IND_ATIV = c.atividade;
        TRegistro0110 *r = t.b.Registro0110New();
        r->COD_INC_TRIB = c.regime;
        r->IND_APRO_CRED = c.apropriacao;
        // The 0111 gets a value in every row, so where it is absent the regime or the
        // apportionment has suppressed it, not a lack of data.
        t.b.Registro0111New()->REC_BRU_TOTAL = Currency::FromDouble(1500.5);
        WriteBlock0(t.b);
        const QStringList &linhas = t.b.Conteudo();
        // The whole line is searched for, so one wrong or additional field gives -1. The check
        // below does not end the test, which is why the next one tests i again: with -1, i + 1
        // would point at the 0000 line.
        const int i = int(linhas.indexOf(c.linha));
        EXPECT_GE(i, 0) << c.name << "\n" << linhas.join(u'\n').toStdString();
        EXPECT_EQ(i >= 0 && linhas.value(i + 1).startsWith(u"|0111|"), c.com0111) << c.name;
        // The counter is checked apart from the position, so a 0111 written somewhere else in the
        // block would show up here.
        EXPECT_EQ(t.b.Registro0111Count, c.com0111 ? 1 : 0) << c.name;
        if (c.com0111) {
            // Only the total was set; the four other amounts are zero and still print as 0,00.
            // 1500.5 comes out with two decimals and a decimal comma.
            EXPECT_EQ(linhas.value(i + 1), u"|0111|0,00|0,00|0,00|0,00|1500,50|"_s);
        }
    }
}

TEST(EPCBloco0, EdgeCasesOfTheRecords)
{
    // The fill function runs on a block that already has its valid taxpayer and before anything is
    // written, so a row states only what differs from that. A row without a counter skips the
    // count check.
    struct Case {
        const char *name;
        TDateTime inicio;
        std::function<void(TBloco_0 &)> fill;
        const char *code;
        int field;            // index after REG (1 = first field); 0: the line is absent
        QString expected;
        int TBloco_0::*counter = nullptr;
    };
    const TDateTime jan2021 = EncodeDate(2021, 1, 1);
    // Creates a 0200 in the last 0140 and returns it, so that a row can set one more field in the
    // same expression. Rows that add a 0206 or 0208 call it first, since those belong to the last
    // 0200. The rows capture it by reference, so it must outlive the table.
    auto item = [](TBloco_0 &b) {
        TRegistro0200 *i = b.Registro0200New();
        i->COD_ITEM = u"1"_s;
        i->DESCR_ITEM = u"PEÇA"_s;
        return i;
    };
    const Case cases[] = {
        {"an original file has no NUM_REC_ANTERIOR", jan2021,
         [](TBloco_0 &b) { b.Registro0000New()->NUM_REC_ANTERIOR = u"123"_s; }, "0000", 4, QString()},
        {"a rectifying file has it", jan2021,
         [](TBloco_0 &b) {
             // The previous receipt number is written only for a rectifying file. The first row
             // sets the same number without this type and expects field 4 to be empty.
             b.Registro0000New()->TIPO_ESCRIT = tpEscrRetificadora;
             b.Registro0000New()->NUM_REC_ANTERIOR = u"123"_s;
         },
         "0000", 4, u"123"_s},
        {"indNenhum is empty", jan2021, [](TBloco_0 &b) { b.Registro0000New()->IND_SIT_ESP = indNenhum; }, "0000", 3,
         QString()},
        {"a zero DT_INI is empty", jan2021, [](TBloco_0 &b) { b.Registro0000New()->DT_INI = TDateTime(); }, "0000", 5,
         QString()},
        {"COD_MUN 0 is seven zeros", jan2021, [](TBloco_0 &b) { b.Registro0000New()->COD_MUN = 0; }, "0000", 10,
         u"0000000"_s},
        {"SUFRAMA of nine digits", jan2021, [](TBloco_0 &b) { b.Registro0000New()->SUFRAMA = u"1234567"_s; }, "0000",
         11, u"001234567"_s},
        {"IND_ATIV others", jan2021, [](TBloco_0 &b) { b.Registro0000New()->IND_ATIV = indAtivoOutros; }, "0000", 13,
         u"9"_s},
        {"0035 before March 2014 is neither written nor counted", EncodeDate(2014, 2, 1),
         [](TBloco_0 &b) { b.Registro0035New()->COD_SCP = u"123"_s; }, "0035", 0, QString(),
         &TBloco_0::Registro0035Count},
        {"0035 from March 2014", EncodeDate(2014, 3, 1), [](TBloco_0 &b) { b.Registro0035New()->COD_SCP = u"123"_s; },
         "0035", 1, u"00000000000123"_s, &TBloco_0::Registro0035Count},
        {"0100 FONE keeps all eleven digits", jan2021, [](TBloco_0 &b) { b.Registro0001New()->Registro0100.Last()->FONE = u"11987654321"_s; },
         "0100", 10, u"11987654321"_s},
        {"0100 empty FAX", jan2021, [](TBloco_0 &) {}, "0100", 11, QString()},
        {"0100 CEP of seven digits", jan2021,
         [](TBloco_0 &b) { b.Registro0001New()->Registro0100.Last()->CEP = u"1310100"_s; }, "0100", 5, u"01310100"_s},
        {"0150 of Brazil as 1058", jan2021,
         [](TBloco_0 &b) {
             // The municipality is written only for a participant in Brazil, and the country may
             // be given as 1058 or, in the next row, as 01058. Both must give the same field 7.
             TRegistro0150 *p = b.Registro0150New();
             p->NOME = u"A"_s;
             p->COD_PAIS = u"1058"_s;
             p->COD_MUN = 3304557;
         },
         "0150", 7, u"3304557"_s, &TBloco_0::Registro0150Count},
        {"0150 of Brazil as 01058", jan2021,
         [](TBloco_0 &b) {
             TRegistro0150 *p = b.Registro0150New();
             p->NOME = u"A"_s;
             p->COD_PAIS = u"01058"_s;
             p->COD_MUN = 3304557;
         },
         "0150", 7, u"3304557"_s},
        {"0150 of a foreign country", jan2021,
         [](TBloco_0 &b) {
             // The municipality is set here too, but a country other than Brazil makes the writer
             // leave the field empty.
             TRegistro0150 *p = b.Registro0150New();
             p->NOME = u"A"_s;
             p->COD_PAIS = u"05860"_s;
             p->COD_MUN = 3304557;
         },
         "0150", 7, QString()},
        {"0200 TIPO_ITEM others", jan2021, [&](TBloco_0 &b) { item(b)->TIPO_ITEM = tiOutras; }, "0200", 6, u"99"_s,
         &TBloco_0::Registro0200Count},
        {"0200 without ALIQ_ICMS", jan2021, [&](TBloco_0 &b) { item(b); }, "0200", 11, QString()},
        {"0200 ALIQ_ICMS under the mask", jan2021, [&](TBloco_0 &b) { item(b)->ALIQ_ICMS = 18.0; }, "0200", 11,
         u"18,00"_s},
        {"0206 of blanks is neither written nor counted", jan2021,
         [&](TBloco_0 &b) {
             // The 0206 is a single record inside the 0200, so it exists as soon as the item does.
             // Whether it is written depends on its content, and three blanks count as no content.
             item(b);
             b.Registro0206New()->COD_COMB = u"   "_s;
         },
         "0206", 0, QString(), &TBloco_0::Registro0206Count},
        {"0206 with a fuel", jan2021,
         [&](TBloco_0 &b) {
             item(b);
             b.Registro0206New()->COD_COMB = u"910101001"_s;
         },
         "0206", 1, u"910101001"_s, &TBloco_0::Registro0206Count},
        {"0208 without a table is not written", jan2021, [&](TBloco_0 &b) { item(b); }, "0208", 0, QString(),
         &TBloco_0::Registro0208Count},
        {"0208 with table II", jan2021,
         [&](TBloco_0 &b) {
             // The 0208 also exists with its item; the choice of a table is what makes it appear.
             // Table II is written as the two-character code 02, and the row above shows that
             // without a choice there is no line and no count.
             item(b);
             b.Registro0208New()->COD_TAB = codIndTabII;
         },
         "0208", 1, u"02"_s, &TBloco_0::Registro0208Count},
        {"0145 without COD_INC_TRIB is not written", jan2021, [](TBloco_0 &b) { b.Registro0145New(); }, "0145", 0,
         QString(), &TBloco_0::Registro0145Count},
        {"0145 with COD_INC_TRIB", jan2021, [](TBloco_0 &b) { b.Registro0145New()->COD_INC_TRIB = u"1"_s; }, "0145",
         1, u"1"_s, &TBloco_0::Registro0145Count},
        {"0500 of other accounts, analytic", jan2021,
         [](TBloco_0 &b) {
             // COD_NAT_CC is field 2 and IND_CTA field 3. This row reads the letter A for an
             // analytic account, and the next one reads the same nature code as 09, with its
             // leading zero.
             TRegistro0500 *c = b.Registro0500New();
             c->COD_NAT_CC = ncgOutras;
             c->IND_CTA = indCTAnalitica;
         },
         "0500", 3, u"A"_s, &TBloco_0::Registro0500Count},
        {"0500 COD_NAT_CC", jan2021, [](TBloco_0 &b) { b.Registro0500New()->COD_NAT_CC = ncgOutras; }, "0500", 2,
         u"09"_s},
        {"0900 not written until created", jan2021, [](TBloco_0 &) {}, "0900", 0, QString(),
         &TBloco_0::Registro0900Count},
        {"0900 once created", jan2021, [](TBloco_0 &b) { b.Registro0900New()->REC_TOTAL_BLOCO_A = 1000.5; }, "0900", 1,
         u"1000,50"_s, &TBloco_0::Registro0900Count},
        {"0900 empty variant", jan2021, [](TBloco_0 &b) { b.Registro0900New(); }, "0900", 2, QString()},
    };
    for (const Case &c : cases) {
        // Each row gets its own block and start month. The month decides for 0035: with February
        // 2014 the record is created but left out, with March 2014 it is written.
        Bloco0 t(c.inicio);
        c.fill(t.b);
        WriteBlock0(t.b);
        const QStringList f = FieldsOf(t.b, QString::fromUtf8(c.code));
        // Field 0 means that the type must not occur in the block at all, which FieldsOf reports
        // as an empty list.
        if (c.field == 0) {
            EXPECT_TRUE(f.isEmpty()) << c.name;
        } else {
            // value() gives an empty string for an index past the end, so a line that is too short
            // fails as a normal comparison instead of stopping the program. A null QString
            // compares equal to an empty field.
            EXPECT_EQ(f.value(c.field), c.expected) << c.name << "\n" << f.join(u'|').toStdString();
        }
        if (c.counter) {
            // A row with a counter creates at most one record of its type, so the count is 1 when
            // the line is written and 0 when it is left out.
            EXPECT_EQ(t.b.*c.counter, c.field == 0 ? 0 : 1) << c.name;
        }
        // Holds for every row, including those whose record is suppressed: a record that writes no
        // line must not raise the line count. The 0990 line is part of both numbers.
        EXPECT_EQ(t.b.Registro0990()->QTD_LIN_0, t.b.Conteudo().size()) << c.name;
    }
}

TEST(EPCBloco0, ListsLocateByTheirKey)
{
    // No SetUpBlock is needed, because this test only fills lists and searches them and writes
    // nothing.
    TBloco_0 b;
    b.Registro0140New();
    TRegistro0150 *porCodigo = b.Registro0150New();
    // The code looks like a CPF while the CPF field is still empty. That separates the two keys:
    // the search for these eleven digits must fail until CPF itself is set further down.
    porCodigo->COD_PART = u"11144477735"_s;
    TRegistro0150 *porCnpj = b.Registro0150New();
    porCnpj->COD_PART = u"P2"_s;
    porCnpj->CNPJ = u"06157250000116"_s;
    // A reference to the live list, so the CPF assigned later through the record's pointer is
    // visible to the last search without fetching the list again.
    const TRegistro0150List &participantes = b.Registro0001()->Registro0140.Last()->Registro0150;
    EXPECT_FALSE(participantes.LocalizaRegistro(u"11144477735"_s)); // eleven characters: by CPF only
    EXPECT_TRUE(participantes.LocalizaRegistro(u"06157250000116"_s));
    EXPECT_TRUE(participantes.LocalizaRegistro(u"P2"_s));
    // The key is compared with its case, so P2 and p2 are different participants; 0190 treats UN
    // and un the same way.
    EXPECT_FALSE(participantes.LocalizaRegistro(u"p2"_s));
    porCodigo->CPF = u"11144477735"_s;
    EXPECT_TRUE(participantes.LocalizaRegistro(u"11144477735"_s));

    b.Registro0190New()->UNID = u"UN"_s;
    b.Registro0200New()->COD_ITEM = u"A1"_s;
    b.Registro0400New()->COD_NAT = u"5102"_s;
    b.Registro0500New()->COD_CTA = u"1.1"_s;
    const TRegistro0140 &e = *b.Registro0001()->Registro0140.Last();
    EXPECT_TRUE(e.Registro0190.LocalizaRegistro(u"UN"_s));
    EXPECT_FALSE(e.Registro0190.LocalizaRegistro(u"un"_s));
    EXPECT_TRUE(e.Registro0200.LocalizaRegistro(u"A1"_s));
    // Blanks are part of the key: "A1 " with a trailing blank does not find A1.
    EXPECT_FALSE(e.Registro0200.LocalizaRegistro(u"A1 "_s));
    EXPECT_TRUE(e.Registro0400.LocalizaRegistro(u"5102"_s));
    // Accounts hang on 0001 itself and not on an establishment, so this list is reached without
    // going through the 0140.
    EXPECT_TRUE(b.Registro0001()->Registro0500.LocalizaRegistro(u"1.1"_s));
    EXPECT_FALSE(b.Registro0001()->Registro0500.LocalizaRegistro(u"1.2"_s));
}

TEST(EPCBloco0, CreatorsNeedTheirParent)
{
    // Builds the expected message. The parent's code fills both places marked %2, so one argument
    // serves twice.
    auto pai = [](const char *code, const char *parent) {
        return u"O registro %1 deve ser filho do registro %2, e não existe nenhum %2 pai!"_s.arg(
            QString::fromUtf8(code), QString::fromUtf8(parent));
    };
    TBloco_0 b;
    // Raised returns the text of the exception, or an empty string when the call succeeds. These
    // five creators check for the 0140 themselves and name both record types.
    EXPECT_EQ(Raised([&] { b.Registro0150New(); }), pai("0150", "0140"));
    EXPECT_EQ(Raised([&] { b.Registro0190New(); }), pai("0190", "0140"));
    EXPECT_EQ(Raised([&] { b.Registro0200New(); }), pai("0200", "0140"));
    EXPECT_EQ(Raised([&] { b.Registro0400New(); }), pai("0400", "0140"));
    EXPECT_EQ(Raised([&] { b.Registro0450New(); }), pai("0450", "0140"));
    // The 0205 looks up the last 0140 before it checks for a 0200, so with no establishment at all
    // the list's own index error comes first. Its parent message appears only once a 0140 exists,
    // as tested below.
    EXPECT_EQ(Raised([&] { b.Registro0205New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.Registro0145New(); }), u"index"_s);
    b.Registro0140New();
    EXPECT_EQ(Raised([&] { b.Registro0205New(); }), pai("0205", "0200"));
    // Unlike 0205, the creators of 0206 and 0208 have no parent message, so a missing 0200
    // surfaces as the list's index error even when there is a 0140.
    EXPECT_EQ(Raised([&] { b.Registro0206New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.Registro0208New(); }), u"index"_s);
    EXPECT_EQ(Raised([&] { b.Registro0150New(); }), QString());
    b.Registro0200New();
    EXPECT_EQ(Raised([&] { b.Registro0205New(); }), QString());
    // A record belongs to the last establishment.
    b.Registro0140New();
    // The second 0140 is now the last one and receives the unit, while the first keeps an empty
    // list. The order of the creating calls thus decides which establishment owns a record.
    b.Registro0190New();
    EXPECT_EQ(b.Registro0001()->Registro0140.Items(0)->Registro0190.Count(), 0);
    EXPECT_EQ(b.Registro0001()->Registro0140.Items(1)->Registro0190.Count(), 1);
    // The 0900 is created by the first call and returned again by the next, so filling it in
    // several steps works on one object.
    EXPECT_EQ(b.Registro0900New(), b.Registro0900New());
}

TEST(EPCBloco0, ChecksReachOnErrorAndTheLinesAreWritten)
{
    Bloco0 t;
    TRegistro0000 *r = t.b.Registro0000New();
    // The other tests use this number ending in 116, which passes; changing the last check digit
    // makes it invalid. The CPF ending in 736 further down is altered in the same way.
    r->CNPJ = u"06157250000117"_s;
    r->UF = u"XX"_s;
    r->COD_MUN = 1;
    // This accountant has a name and a municipality but no document and no CRC, which gives
    // exactly the two messages that begin with CONTADOR ANA.
    TRegistro0100 *semDocumento = t.b.Registro0100New();
    semDocumento->NOME = u"ANA"_s;
    semDocumento->COD_MUN = 3550308;
    // The counterpart: CRC is present and both documents are wrong. The name and municipality are
    // left unset, so the messages show an empty name and municipality 0.
    TRegistro0100 *invalido = t.b.Registro0100New();
    invalido->CPF = u"11144477736"_s;
    invalido->CNPJ = u"06157250000117"_s;
    invalido->CRC = u"1"_s;
    TRegistro0150 *p = t.b.Registro0150New();
    p->COD_PART = u"P1"_s;
    p->NOME = u"BETA"_s;
    p->CNPJ = u"06157250000117"_s;
    p->CPF = u"11144477736"_s;
    t.b.Registro0150New()->COD_PART = u"P2"_s;
    t.b.Registro0200New()->COD_GEN = u"5"_s;
    TRegistro0500 *c = t.b.Registro0500New();
    // Neither this cast nor the next one yields a value that has a code in the file, so both
    // messages quote an empty text.
    c->COD_NAT_CC = TFisNaturezaConta(6);
    c->IND_CTA = TFisIndCTA(2);
    WriteBlock0(t.b);
    // The whole list is compared, so the order counts too: messages follow the order in which
    // records are written, and within a record the order of its checks. The accountant and
    // establishment from the set-up are valid and add none.
    EXPECT_EQ(t.erros,
              (QStringList{
                  u"(0-0000) ENTIDADE: O CNPJ \"06157250000117\" digitado é inválido!"_s,
                  u"(0-0000) ENTIDADE: A UF \"XX\" digitada é inválido!"_s,
                  u"(0-0000) ENTIDADE: O código do município \"1\" digitado é inválido!"_s,
                  u"(0-0100) CONTADOR ANA: O CNPJ/CPF é obrigatório!"_s,
                  u"(0-0100) CONTADOR ANA: O CRC é obrigatório!"_s,
                  u"(0-0100) CONTADOR : O CPF \"11144477736\" digitado é inválido!"_s,
                  u"(0-0100) CONTADOR : O CNPJ \"06157250000117\" digitado é inválido!"_s,
                  u"(0-0100) CONTADOR : O código do município \"0\" digitado é inválido!"_s,
                  u"(0-0100) CONTADOR: O nome do contabilista/escritório é obrigatório!"_s,
                  u"(0-0150) P1-BETA, o CNPJ \"06157250000117\" digitado é inválido!"_s,
                  u"(0-0150) P1-BETA, o CPF \"11144477736\" digitado é inválido!"_s,
                  u"(0-0150) O nome do participante é obrigatório!"_s,
                  u"(0-0200) O código do gênero \"5\" digitado é inválido!"_s,
                  u"(0-0500) O código da natureza da conta/grupo de contas \"\" digitado é inválido!"_s,
                  u"(0-0500) O indicador \"\" do tipo de conta, deve ser informado  S ou A!"_s,
              }));
    // 0000, 0001, three 0100, 0110, 0140, two 0150, 0200, 0500, 0990: every line written.
    EXPECT_EQ(t.b.Conteudo().size(), 12);
    // One 0100 comes from the set-up and two from this test. A failed check only reports; it
    // neither drops the line nor lowers the count.
    EXPECT_EQ(t.b.Registro0100Count, 3);
    EXPECT_EQ(t.b.Registro0150Count, 2);
    EXPECT_EQ(t.b.Registro0500Count, 1);
}

// What raises while the block is written: a rate that is no number, a
// layout version outside the enumeration; the lines before stay.
TEST(EPCBloco0, WritingRaises)
{
    Bloco0 t;
    // The field accepts a text, so the mistake is noticed only when the line is formatted.
    t.b.Registro0200New()->ALIQ_ICMS = u"dezoito"_s;
    // The records are written one by one here, so that the exception can be tied to the 0001 call,
    // which writes the types below it.
    t.b.WriteRegistro0000();
    EXPECT_EQ(Raised([&] { t.b.WriteRegistro0001(); }),
              u"(0200) Campo ALIQ_ICMS: o valor \"dezoito\" não é um número e o registro não foi escrito"_s);
    // The last stored line is the 0140 that owns the refused item: what came before it stays, and
    // no part of the 0200 line is added.
    EXPECT_EQ(t.b.Conteudo().last(), u"|0140|1|PEÇA E CIA LTDA|06157250000116|SP||3550308|||"_s);

    Bloco0 versao;
    // The version is converted to its code while the 0000 line is being built, so the exception
    // comes before anything is stored and the block remains empty.
    versao.b.Registro0000New()->COD_VER = TFisCodVer(7);
    EXPECT_EQ(Raised([&] { versao.b.WriteRegistro0000(); }),
              u"Valor informado inválido para ser convertido em TFisCodVer"_s);
    EXPECT_TRUE(versao.b.Conteudo().isEmpty());
}

TEST(EPCBloco0, FieldNamesFollowTheLayout)
{
    // Field names depend only on the layout version in the 0000, so neither delimiter nor mask has
    // to be set.
    TBloco_0 b;
    b.Registro0000New()->COD_VER = vlVersao200;
    EXPECT_EQ(b.FieldNames(u"0110"_s), (QStringList{u"REG"_s, u"COD_INC_TRIB"_s, u"IND_APRO_CRED"_s, u"COD_TIPO_CONT"_s}));
    b.Registro0000New()->COD_VER = vlVersao201;
    EXPECT_EQ(b.FieldNames(u"0110"_s).last(), u"IND_REG_CUM"_s);
    // REG plus 13 fields, which agrees with IND_ATIV being read at index 13 in the edge cases
    // above.
    EXPECT_EQ(b.FieldNames(u"0000"_s).size(), 14);
    EXPECT_EQ(b.FieldNames(u"0900"_s).size(), 15);
    EXPECT_TRUE(b.FieldNames(u"0002"_s).isEmpty());
}

// A block 0 with every record type in a file with block 9: Windows-1252
// bytes, CR LF, and a structure the checker accepts.
TEST(EPCBloco0, WholeFileWithEveryType)
{
    Bloco0 t;
    // Written because the block starts in January 2021; with a start before March 2014 this type
    // would be missing and its counter would stay 0.
    t.b.Registro0035New()->COD_SCP = u"12345678000195"_s;
    t.b.Registro0110New()->COD_INC_TRIB = codEscrOpIncNaoCumulativo;
    // Proportional apportionment with a non-cumulative regime is what brings in the 0111. Without
    // these two lines the counter check at the end would fail for that type.
    t.b.Registro0110New()->IND_APRO_CRED = indMetodoDeRateioProporcional;
    t.b.Registro0120New()->MES_DISPENSA = u"012021"_s;
    t.b.Registro0145New()->COD_INC_TRIB = u"1"_s;
    TRegistro0150 *p = t.b.Registro0150New();
    p->COD_PART = u"P1"_s;
    p->NOME = u"JOÃO"_s;
    p->COD_PAIS = u"01058"_s;
    p->COD_MUN = 3550308;
    t.b.Registro0190New()->UNID = u"UN"_s;
    TRegistro0200 *i = t.b.Registro0200New();
    i->COD_ITEM = u"1"_s;
    i->DESCR_ITEM = u"PEÇA"_s;
    // This record and the next two attach to the last 0200, so they have to follow the creation of
    // the item.
    t.b.Registro0205New()->DESCR_ANT_ITEM = u"ANTIGA"_s;
    t.b.Registro0206New()->COD_COMB = u"910101001"_s;
    t.b.Registro0208New()->COD_TAB = codIndTabI;
    t.b.Registro0400New()->COD_NAT = u"5102"_s;
    t.b.Registro0450New()->COD_INF = u"1"_s;
    t.b.Registro0500New()->COD_CTA = u"1.1"_s;
    t.b.Registro0600New()->COD_CCUS = u"C1"_s;
    t.b.Registro0900New()->REC_TOTAL_PERIODO = 10.0;
    // Created last on purpose: records made after this call would go to establishment 2, while
    // those above stay with the first.
    t.b.Registro0140New()->COD_EST = u"2"_s;
    QByteArray bytes;
    const QStringList faults = CheckedFile(t.b, {}, u"epc_bloco_0"_s, &bytes);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(t.erros.isEmpty()) << t.erros.join(u'\n').toStdString();
    // The literal is split after \xC7 because the A that follows is a hexadecimal digit and would
    // be read as part of the escape. The byte is the Ç of Windows-1252. In the next check no split
    // is needed, as O is not a hexadecimal digit.
    EXPECT_TRUE(bytes.startsWith("|0000|006|0|0||01012021|31012021|PE\xC7" "A E CIA LTDA|06157250000116|SP|3550308||00|2|\r\n"));
    EXPECT_TRUE(bytes.contains("|0150|P1|JO\xC3O|01058|"));
    // Equal counts mean that no LF stands without its CR.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count("\n"));
    // Every counted type has its row: 18 counters, of which 0035 ... 0900 all above 0 here.
#define EVERY_COUNTER_ABOVE_0(code) EXPECT_GT(t.b.Registro##code##Count, 0) << #code;
    // Expands over the same list that declares the counters, so a type added there is checked here
    // as well and must then be filled above.
    FIS_EPC_BLOCO_0_COUNTERS(EVERY_COUNTER_ABOVE_0)
#undef EVERY_COUNTER_ABOVE_0
    EXPECT_EQ(t.b.Registro0140Count, 2);
}

TEST(EPCBloco0, ControlCharactersBecomeBlanksAndNumbersThatAreNoneAreRefused)
{
    struct Case {
        const char *name;
        QString descr;
        QVariant aliquota; // 0200 ALIQ_ICMS (vl2)
        QString line;      // the 0200 line; empty: the block is refused
        QString message;   // reported through OnError, or raised
    };
    // Shared by the control character rows. The CR LF row expects it too, so the pair becomes one
    // blank and not two.
    const QString line = u"|0200|1|CAFE MOIDO|||UN|00|||||18,00|"_s;
    // The message quotes the text after the replacement. For the delimiter it is the other way
    // round: the character is removed without a blank, giving CAFEMOIDO, and the message quotes
    // the original text.
    const QString blank = u"(0200) Campo DESCR_ITEM: caractere de controle trocado por espaço no texto \"CAFE MOIDO\""_s;
    const Case cases[] = {
        {"TAB", u"CAFE\tMOIDO"_s, 18.0, line, blank},
        {"U+0001", u"CAFE\u0001MOIDO"_s, 18.0, line, blank},
        {"DEL", u"CAFE\u007FMOIDO"_s, 18.0, line, blank},
        {"CR LF", u"CAFE\r\nMOIDO"_s, 18.0, line, blank},
        {"|", u"CAFE|MOIDO"_s, 18.0, u"|0200|1|CAFEMOIDO|||UN|00|||||18,00|"_s,
         u"(0200) Campo DESCR_ITEM: o delimitador \"|\" foi retirado do texto \"CAFE|MOIDO\""_s},
        {"NaN", u"CAFE MOIDO"_s, std::numeric_limits<double>::quiet_NaN(), QString(),
         u"(0200) Campo ALIQ_ICMS: o valor NaN não é um número e o registro não foi escrito"_s},
        {"+Inf", u"CAFE MOIDO"_s, std::numeric_limits<double>::infinity(), QString(),
         u"(0200) Campo ALIQ_ICMS: o valor +Inf não é um número e o registro não foi escrito"_s},
    };
    for (const Case &c : cases) {
        // Adds the row's name to each failure inside the loop body, so the checks need not repeat
        // it.
        SCOPED_TRACE(c.name);
        Bloco0 t;
        t.b.Registro0001New()->IND_MOV = imComDados;
        TRegistro0200 *i = t.b.Registro0200New();
        i->COD_ITEM = u"1"_s;
        i->DESCR_ITEM = c.descr;
        i->UNID_INV = u"UN"_s;
        i->ALIQ_ICMS = c.aliquota;
        const QString raised = Raised([&] { WriteBlock0(t.b); });
        // Other checks of the block may report through the same list; only messages about a field
        // contain this word.
        const QStringList mine = t.erros.filter(u"Campo"_s);
        // A refused number arrives as an exception and not through OnError, so the message is
        // expected in raised and the list must hold nothing about fields. The remaining checks
        // need a written line and are skipped.
        if (c.line.isEmpty()) {
            EXPECT_EQ(raised, c.message);
            EXPECT_TRUE(mine.isEmpty()) << mine.join(u'\n').toStdString();
            continue;
        }
        EXPECT_TRUE(raised.isEmpty()) << raised.toStdString();
        EXPECT_EQ(t.b.Conteudo().filter(u"|0200|"_s), QStringList{c.line});
        // Exactly one message per field, also for CR LF, where two characters were replaced.
        EXPECT_EQ(mine, QStringList{c.message});
    }
}
