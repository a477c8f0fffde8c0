/*
 * Checks the period rules, the conversions of units, item types and tax numbers, the notes on
 * CNPJs with letters, the saved complementary data, the discount correction and the ICMS exemption
 * by CSOSN. Most tests run a table of inputs and expected results through functions that need no
 * database. The discount correction is the exception: its fixture stores a sale, runs the
 * correction on the connection and reads the items back. The complementary data goes through an
 * in-memory ini file, written once and then read by both windows' readers.
 */
#include "fiscalfiles/sped_fiscal_rules.h"

#include "fiscalfiles/fiscal_files_test_support.h"
#include "fiscalfiles/own_icms.h"
#include "fiscalfiles/sped_complement.h"
#include "fiscalfiles/sped_legacy_items.h"
#include "fiscalfiles/cnpj_alfa_notices.h"
#include "sped/fiscal/fis_efd_bloco_0_class.h"
#include "fiscal/core/ini_file.h"

using namespace Qt::Literals::StringLiterals;
using namespace FiscalFilesTest;

// The cases sit on the edges of the table: the split of 2012 in mid-year, periods across a change
// of year, and months before the first layout and after the newest. An empty code is the expected
// answer wherever no single layout holds both days.
TEST(SpedFiscalRules, TheLayoutVersionOfAPeriod)
{
    struct {
        TDateTime ini, fim;
        const char *codigo;
    } casos[] = {
        {EncodeDate(2019, 12, 1), EncodeDate(2019, 12, 31), "013"},
        {EncodeDate(2019, 12, 1), EncodeDate(2020, 1, 31), ""},   // spans two versions
        {EncodeDate(2012, 6, 1), EncodeDate(2012, 6, 30), "005"},
        {EncodeDate(2012, 7, 1), EncodeDate(2012, 7, 31), "006"},
        {EncodeDate(2012, 6, 15), EncodeDate(2012, 7, 15), ""},
        {EncodeDate(2020, 1, 1), EncodeDate(2020, 1, 31), "014"},
        {EncodeDate(2020, 12, 1), EncodeDate(2021, 1, 31), ""},   // spans two versions
        {EncodeDate(2021, 1, 1), EncodeDate(2021, 1, 31), "015"},
        {EncodeDate(2021, 12, 1), EncodeDate(2022, 1, 31), ""},   // spans two versions
        {EncodeDate(2022, 1, 1), EncodeDate(2022, 12, 31), "016"},
        {EncodeDate(2023, 2, 1), EncodeDate(2023, 2, 28), "017"},
        {EncodeDate(2024, 5, 1), EncodeDate(2024, 5, 31), "018"},
        {EncodeDate(2025, 5, 1), EncodeDate(2025, 5, 31), "019"},
        {EncodeDate(2026, 12, 1), EncodeDate(2026, 12, 31), "020"},
        {EncodeDate(2027, 1, 1), EncodeDate(2027, 1, 31), ""},    // after the newest
        {EncodeDate(2009, 1, 1), EncodeDate(2009, 1, 31), "002"},
        {EncodeDate(2008, 12, 1), EncodeDate(2008, 12, 31), ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(fVersaoSpeed(c.ini, c.fim), QString::fromLatin1(c.codigo)) << c.codigo;
}

TEST(SpedFiscalRules, APeriodOfTwoLayoutsIsNamedBeforeGenerating)
{
    EXPECT_EQ(fAvisoDoisLeiautes(EncodeDate(2019, 12, 1), EncodeDate(2020, 1, 31)),
              u"Não foi possível gerar o arquivo: o período de 01/12/2019 a 31/01/2020 abrange dois leiautes: gere um "
              u"arquivo para cada ano."_s);
    // Layouts 005 and 006 meet inside 2012, so this crossing is found by comparing codes;
    // comparing the years of the two days would miss it.
    EXPECT_FALSE(fAvisoDoisLeiautes(EncodeDate(2012, 6, 15), EncodeDate(2012, 7, 15)).isEmpty());
    // These three stay silent for different reasons: the first has the same code at both ends, the
    // second has none for its last day and the third none for its first.
    for (const auto &[ini, fim] : {std::pair{EncodeDate(2019, 12, 1), EncodeDate(2019, 12, 31)},
                                   {EncodeDate(2026, 12, 1), EncodeDate(2027, 1, 31)},   // refused for 2027 instead
                                   {EncodeDate(2008, 12, 1), EncodeDate(2009, 1, 31)}})  // before every layout
        EXPECT_EQ(fAvisoDoisLeiautes(ini, fim), QString());
}

TEST(SpedFiscalRules, APeriodPastTheNewestLayoutIsRefusedNamingTheVersionItNeeds)
{
    // The newest layout and its last day are fixed in this text, so adding a row to the table
    // changes the expected refusals here, as well as the case of the first test that expects no
    // code for 2027.
    const auto recusa = [](const char *periodo, const char *versao) {
        return u"Não foi possível gerar o arquivo: o período de "_s + QString::fromUtf8(periodo) + u" pede a versão "_s +
               QString::fromLatin1(versao) +
               u" do leiaute, que o programa não conhece; a mais nova que ele conhece é a 020, até 31/12/2026."_s;
    };
    // The end of the period decides: December 2026 to January 2027 is refused for 021 although its
    // first day still has a layout. The version grows by one a year from 020 in 2026, so 2029 asks
    // for 023.
    struct {
        TDateTime ini, fim;
        QString recusa;
    } casos[] = {
        {EncodeDate(2026, 12, 1), EncodeDate(2026, 12, 31), QString()},
        {EncodeDate(2022, 1, 1), EncodeDate(2022, 1, 31), QString()},
        {EncodeDate(2019, 12, 1), EncodeDate(2020, 1, 31), QString()}, // two layouts: refused by the other rule
        {EncodeDate(2027, 1, 1), EncodeDate(2027, 1, 1), recusa("01/01/2027 a 01/01/2027", "021")},
        {EncodeDate(2026, 12, 1), EncodeDate(2027, 1, 31), recusa("01/12/2026 a 31/01/2027", "021")},
        {EncodeDate(2029, 3, 1), EncodeDate(2029, 3, 31), recusa("01/03/2029 a 31/03/2029", "023")},
    };
    for (const auto &c : casos)
        EXPECT_EQ(fAvisoSemLeiaute(c.ini, c.fim), c.recusa);
}

TEST(SpedLegacy, UnitsItemTypesAndTaxNumbers)
{
    // A unit is looked up by its exact text, and one that is not found gives an empty string, with
    // no error raised.
    EXPECT_EQ(SpedLegacy::fConvertUnidTabela(u"KT"_s), u"KILO TARA"_s);
    EXPECT_EQ(SpedLegacy::fConvertUnidTabela(u"PR"_s), u"PAR"_s);
    EXPECT_EQ(SpedLegacy::fConvertUnidTabela(u"PCS"_s), u"PEÇA"_s);
    EXPECT_EQ(SpedLegacy::fConvertUnidTabela(u"kt"_s), u""_s);   // case counts
    EXPECT_EQ(SpedLegacy::fConvertUnidTabela(u"XX"_s), u""_s);

    // A null value counts as 0. The values 7 and 10 come back unchanged, 99 becomes 11, and 50 and
    // -1 fall back to 0.
    EXPECT_EQ(SpedLegacy::TipoItem(QVariant()), 0);
    EXPECT_EQ(SpedLegacy::TipoItem(7.0), 7);
    EXPECT_EQ(SpedLegacy::TipoItem(10.0), 10);
    EXPECT_EQ(SpedLegacy::TipoItem(99.0), 11);
    EXPECT_EQ(SpedLegacy::TipoItem(50.0), 0);
    EXPECT_EQ(SpedLegacy::TipoItem(-1.0), 0);

    // Length alone cannot tell the two kinds apart before the punctuation is gone: a CPF with its
    // dots and dash has 14 characters, as many as a bare CNPJ. Both fields are checked in each
    // case, so a number put in the wrong one, or in both, fails.
    struct {
        QString cgc, cpf, cnpj;
    } docs[] = {
        {u"12345678909"_s, u"12345678909"_s, u""_s},
        {u"123.456.789-09"_s, u"12345678909"_s, u""_s},   // 14 characters, a CPF
        {u"11.222.333/0001-81"_s, u""_s, u"11222333000181"_s},
        {u"11222333000181"_s, u""_s, u"11222333000181"_s},
        {u""_s, u""_s, u""_s},
        // an alphanumeric CNPJ keeps its letters, lower case as upper
        {u"12.ABC.345/01DE-35"_s, u""_s, u"12ABC34501DE35"_s},
        {u"12abc34501de35"_s, u""_s, u"12ABC34501DE35"_s},
    };
    for (const auto &d : docs) {
        const SpedLegacy::TDocumento got = SpedLegacy::DocumentoCliente(d.cgc);
        EXPECT_EQ(got.cpf, d.cpf) << d.cgc.toStdString();
        EXPECT_EQ(got.cnpj, d.cnpj) << d.cgc.toStdString();
    }
    // Padded on the left with spaces to 13 characters, here ten spaces and three digits.
    EXPECT_EQ(SpedLegacy::Codigo13(u"123"_s), u"          123"_s);
}

// The notes of a block 0 as filled: one for each CNPJ that holds letters
// (the informant's of 0000, the accountant's of 0100, a participant's of
// 0150, its name without the column's padding), none for a numeric CNPJ or a
// participant of a CPF.
TEST(SpedCnpjNotes, EachCnpjWithLettersOfBlock0IsNamed)
{
    FisEFDBloco_0_Class::TBloco_0 b;
    // Name and number are set through two separate calls yet expected in one note, so this call
    // must hand back the same record the second time. Registro0150New below must add a new one at
    // each call, which is why the loop keeps its pointer.
    b.Registro0000New()->NOME = u"MERCADO ALFA LTDA"_s;
    b.Registro0000New()->CNPJ = u"12ABC34501DE35"_s;
    b.Registro0100New()->NOME = u"CONTADOR"_s;
    b.Registro0100New()->CNPJ = u"A1B2C3D4E5F668"_s;
    // C2 carries the accountant's CNPJ on purpose: a number used twice is noted once for each
    // record. C3 is numeric and C4 has none, so neither brings a note.
    const std::pair<const char16_t *, const char16_t *> participantes[] = {
        {u"C2", u"A1B2C3D4E5F668"}, {u"C3", u"11222333000181"}, {u"C4", u""}};
    for (const auto &[codigo, cnpj] : participantes) {
        auto *p = b.Registro0150New();
        p->COD_PART = QString::fromUtf16(codigo);
        p->NOME = (u"CLIENTE "_s + p->COD_PART).leftJustified(60);   // as the register's column keeps it
        p->CNPJ = QString::fromUtf16(cnpj);
    }
    b.Registro0150New()->CPF = u"52998224725"_s;
    // The list is compared in order, 0000 before 0100 before 0150, and a participant's note puts
    // its code before the name.
    EXPECT_EQ(AvisosCNPJAlfanumerico(b),
              (QStringList{u"CNPJ alfanumérico em campo numérico: registro 0000, MERCADO ALFA LTDA, 12ABC34501DE35"_s,
                           u"CNPJ alfanumérico em campo numérico: registro 0100, CONTADOR, A1B2C3D4E5F668"_s,
                           u"CNPJ alfanumérico em campo numérico: registro 0150, C2 CLIENTE C2, A1B2C3D4E5F668"_s}));
}

// The saved text is checked as well as the values read back, because a key renamed in both the
// writer and the reader would still pass a round trip while losing the data of files already
// saved.
TEST(SpedComplement, SavedAndReadBackThroughTheSectionsTheWindowsShare)
{
    TComplementoSpedFiscal f;
    f.SUFRAMA = u"123456789"_s;
    f.CPF_REG0000 = u"12345678909"_s;
    f.contador.NOME = u"JOSE CONTADOR"_s;
    f.contador.COD_CID = u"3550308"_s;
    f.ctaH010 = u"1.1.3"_s;
    f.codRec = u"046-2"_s;
    f.r1600 = 1;
    f.cartNome = u"CARTOES SA"_s;
    f.cartCodMun = u"3550308"_s;
    f.naoGera150 = true;
    TMemIniFile ini;
    GravarComplemento(ini, f);
    const QString texto = ini.GetText();
    // Some of these lines were not set above: DIA_VCTO=10 is the default, and COD_REC_ST and 1100
    // show that fields left alone are written too, empty or as 0.
    for (const char *linha : {"[BL_0]", "SUFRAMA=123456789", "CPF_REG0000=12345678909", "[BL_0-CONT]",
                              "NOME=JOSE CONTADOR", "COD_CID=3550308", "[BL_E]", "ctaH010=1.1.3", "DIA_VCTO=10", "COD_REC=046-2",
                              "COD_REC_ST=", "[BL_1]", "1600=1",
                              "1100=0", "[0150-CART]", "NOME=CARTOES SA", "CODMUN=3550308", "[BL_OUTROS]",
                              "chNaoGera150=1"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(linha))) << linha;
    const TComplementoSpedFiscal lido = LerComplementoSpedFiscal(ini);
    EXPECT_EQ(lido.contador.NOME, u"JOSE CONTADOR"_s);
    EXPECT_EQ(lido.r1600, 1);
    EXPECT_EQ(lido.cartCodMun, u"3550308"_s);
    EXPECT_TRUE(lido.naoGera150);
    EXPECT_EQ(lido.codRec, u"046-2"_s);
    // An ini without any section must still give the default due day, as on a first use.
    EXPECT_EQ(LerComplementoSpedFiscal(TMemIniFile()).diaVcto, u"10"_s);   // the due day's default

    // The other window reads the shared keys.
    const TComplementoSpedContrib c = LerComplementoSpedContrib(ini);
    // Written by the fiscal window's function and read by the other's, these values arrive only
    // while both use the same sections and keys. indEscri is not set by this test and reads 0.
    EXPECT_EQ(c.SUFRAMA, u"123456789"_s);
    EXPECT_EQ(c.contador.NOME, u"JOSE CONTADOR"_s);
    EXPECT_TRUE(c.naoGera150);
    EXPECT_EQ(c.indEscri, 0);
}

class DiscountCorrection : public Fixture {
protected:
    // Gives the discounts in the order of SEQ, so the corrected item comes last in the text, with
    // two decimals each. A sale without items gives an empty string.
    QString Descontos(int codigo)
    {
        TZQuery q(&con());
        q.SQL.Add(u"select VLR_DESC as D from NFCE_ITENS where COD_CAPA_NF = :C order by SEQ"_s);
        q.ParamByName("C").SetAsInteger(codigo);
        q.Open();
        QStringList d;
        for (q.First(); !q.Eof(); q.Next())
            d << QString::number(q.FieldByName("D").AsFloat(), 'f', 2);
        return d.join(u' ');
    }
};

TEST_F(DiscountCorrection, TheLastItemTakesTheDifferenceWhenNoNegativeDiscountResults)
{
    // The first two cases move the last item by 0.01, up and down. In the fourth the items add up
    // to 0.94, and the missing 0.06 is more than the last discount of 0.04. In the fifth the
    // difference is 0.00 - 0.30 = -0.30, which would take the last item from 0.10 to -0.20.
    struct {
        double cabecalho;
        std::vector<double> itens;
        bool gravado;
        const char *depois;
    } casos[] = {
        {1.00, {0.33, 0.33, 0.33}, true, "0.33 0.33 0.34"},
        {0.98, {0.33, 0.33, 0.33}, true, "0.33 0.33 0.32"},
        {1.00, {0.50, 0.50}, false, "0.50 0.50"},
        {1.00, {0.90, 0.04}, false, "0.90 0.04"},     // the last discount is below the difference
        {0.00, {0.20, 0.10}, false, "0.20 0.10"},     // would leave -0.10: not stored
        {2.00, {}, false, ""},
    };
    int numero = 0;
    for (const auto &c : casos) {
        // Each case stores a sale of its own under a new number, so the discounts read back are
        // not those of an earlier case.
        Venda v{.numero = ++numero, .envio = QDate(2024, 5, 2), .desconto = c.cabecalho};
        for (double d : c.itens)
            v.itens.push_back({.codigo = u"1"_s, .total = 5, .desconto = d});
        const int codigo = NovaVenda(v);
        // The stored discounts are read after a refusal too, so a function that returned false but
        // had written something would fail here.
        EXPECT_EQ(pCorrigeDesconto(con(), codigo), c.gravado) << c.depois;
        EXPECT_EQ(Descontos(codigo), QString::fromLatin1(c.depois));
    }
}

TEST(SpedFiscalRules, ASimplesNacionalIssuerOwesNoOwnIcmsOnTheCsosnItPaysWithTheSimples)
{
    // The same text can mean two things: 102 is a CSOSN when the first field is 1, but an origin
    // and a CST when it is 3, so the regime must be looked at before the code. With an empty
    // regime, or a code that is empty or only two digits long, the answer is false, and the issuer
    // is not taken as exempt.
    struct {
        const char *crt, *situacao;
        bool semIcms;
    } casos[] = {
        {"1", "101", true},  {"1", "102", true},  {"1", "103", true},  {"1", "300", true},
        {"1", "400", true},  {"1", "500", true},  {"1", "0102", true}, // the origin before the CSOSN
        {"1", " 500 ", true},                                           // as a CHAR column pads it
        {"1", "201", false}, {"1", "202", false}, {"1", "900", false},  // ICMS of its own or by ST
        {"1", "", false},    {"1", "00", false},
        {"3", "102", false}, // origin 1, CST 02 of a normal regime
        {"3", "000", false}, {"2", "102", false}, // over the sublimit: ICMS assessed as a normal regime
        {"", "102", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(SemIcmsProprio(QString::fromLatin1(c.crt), QString::fromLatin1(c.situacao)), c.semIcms)
            << c.crt << " " << c.situacao;
}
