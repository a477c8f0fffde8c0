/*
 * Exercises access keys from building to reading back, then the product-number checks and the XML
 * extraction. One 44-digit key serves as the fixed reference: it is built from its parts,
 * validated, altered, formatted, split into fields and hashed, and further keys cover letters in
 * the CNPJ, a CPF as issuer and model 59. Expected check digits for product numbers come from a
 * local modulus-11 routine, so they do not rest on the library's own calculator. Numbers carrying
 * a year are composed from today's date, since the rules compare them with the current year.
 */
#include "fiscal/validation/access_key.h"
#include "fiscal/validation/dfe_util.h"
#include "testing/qstring_printer.h"

#include <QDate>
#include <QProcess>

#include <gtest/gtest.h>

#include <set>

using namespace FisDFeUtil;
using namespace Qt::StringLiterals;

namespace {

// Reads as state 35, year and month 2106, CNPJ 11222333000181, model 65, series 001, number
// 000000123, emission type 1, code 00000132 and check digit 2.
const QString kChave = u"35210611222333000181650010000001231000001322"_s;

// Modulus-11 digit with weights cycling from pesoInicial to pesoFinal from the right.
int DigitoModulo11(const QString &digitos, int pesoInicial, int pesoFinal)
{
    // Expects digits only: any other character would enter the sum with its distance from '0'. The
    // weight moves on after each character, whatever its value.
    int soma = 0, peso = pesoInicial;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += (digitos[i].unicode() - u'0') * peso;
        peso = peso == pesoFinal ? pesoInicial : peso + 1;
    }
    // Remainders 0 and 1 would give 11 and 10, which do not fit one digit, so both become 0.
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

// Two-digit year shifted by the offset: in 2026, -5 gives "21". The padding keeps a year such as
// 2105 at two characters, "05", so the numbers built on it keep their length.
QString AnoCorrente(int deslocamento)
{
    return QString::number((QDate::currentDate().year() + deslocamento) % 100).rightJustified(2, u'0');
}

} // namespace

TEST(AccessKey, HeaderExample)
{
    // The code 132 is positive and so used as given, which makes the whole key predictable; with 0
    // or -1 it would be drawn and no fixed text could be expected.
    const QString chave = GerarChaveAcesso(35, EncodeDate(2021, 6, 1), u"11222333000181"_s, 1, 123, 1, 132, 65);
    EXPECT_EQ(Q(chave), Q(kChave));
    EXPECT_TRUE(pcnAuxiliar::ValidarChave(chave));
    EXPECT_EQ(Q(FormatarChaveAcesso(chave)), Q(u"3521 0611 2223 3300 0181 6500 1000 0001 2310 0000 1322"_s));
}

TEST(AccessKey, CheckDigitAndValidation)
{
    int digito = -1;
    // With weights 2 to 9 from the right the 43 digits sum to 339; 339 mod 11 is 9, and 11 - 9
    // gives 2.
    EXPECT_TRUE(pcnAuxiliar::GerarDigito(digito, kChave.left(43)));
    EXPECT_EQ(digito, 2);
    // Too short an input also overwrites the output: the 2 left by the call above becomes 0.
    EXPECT_FALSE(pcnAuxiliar::GerarDigito(digito, kChave.left(42)));
    EXPECT_EQ(digito, 0);
    EXPECT_FALSE(pcnAuxiliar::GerarDigito(digito, kChave)); // 44 digits: computed from 43, but false
    EXPECT_EQ(digito, 2);

    EXPECT_TRUE(pcnAuxiliar::ValidarChave(u"NFe "_s + FormatarChaveAcesso(kChave))); // only digits count
    EXPECT_FALSE(pcnAuxiliar::ValidarChave(kChave.left(43)));
    EXPECT_FALSE(pcnAuxiliar::ValidarChave(kChave + u'0'));
    // Raises one digit at a time by 1, with 9 turning to 0. A change in the first 43 moves the sum
    // by 1 or 9 times a weight of 2 to 9, never a multiple of 11, so the remainder leaves 9, the
    // only one that gives digit 2. The last round alters the check digit itself.
    for (int i = 0; i < 44; ++i) {
        QString mudada = kChave;
        mudada[i] = QChar(u'0' + (mudada[i].unicode() - u'0' + 1) % 10);
        EXPECT_FALSE(pcnAuxiliar::ValidarChave(mudada)) << i;
    }
    // A right check digit does not save a bad state, month or CNPJ.
    for (const QString &chave : {GerarChaveAcesso(10, EncodeDate(2021, 6, 1), u"11222333000181"_s, 1, 1, 1, 5, 55),
                                 GerarChaveAcesso(35, EncodeDate(2021, 6, 1), u"11222333000180"_s, 1, 1, 1, 5, 55)})
        EXPECT_FALSE(pcnAuxiliar::ValidarChave(chave)) << Q(chave);
    // Month 13 in digits 5 and 6, written out by hand with 43 digits; the check digit is then
    // computed for it, so the month is the only thing left to refuse.
    QString mes13 = u"3521131122233300018165001000000123100000132"_s;
    int d = 0;
    pcnAuxiliar::GerarDigito(d, mes13);
    EXPECT_FALSE(pcnAuxiliar::ValidarChave(mes13 + QString::number(d)));

    // Series 920 to 969: a CPF in digits 10-20; the same digits under another
    // series are judged as a CNPJ and fail.
    const QString cpf = GerarChaveAcesso(35, EncodeDate(2021, 6, 1), u"529.982.247-25"_s, 920, 7, 1, 5, 55);
    // The CPF loses its punctuation and is padded on the left with three zeros to fill the 14
    // places of the CNPJ.
    EXPECT_EQ(Q(cpf.mid(6, 14)), Q(u"00052998224725"_s));
    EXPECT_TRUE(pcnAuxiliar::ValidarChave(cpf));
    EXPECT_FALSE(
        pcnAuxiliar::ValidarChave(GerarChaveAcesso(35, EncodeDate(2021, 6, 1), u"52998224725"_s, 1, 7, 1, 5, 55)));
}

// An issuer with an alphanumeric CNPJ: [0-9]{6}[A-Z0-9]{12}[0-9]{26}, the
// check digit over all 43 characters, each its ASCII code minus 48 (the
// note's Anexo II); the numeric keys above keep theirs.
TEST(AccessKey, AlphanumericCnpjKeyAsTheNoteComputesIt)
{
    const QString chave = u"35260712ABC34501DE35550010000001231000001323"_s;
    // The CNPJ goes in with punctuation and lower-case letters, yet the key holds it bare and in
    // upper case.
    EXPECT_EQ(Q(GerarChaveAcesso(35, EncodeDate(2026, 7, 6), u"12.abc.345/01de-35"_s, 1, 123, 1, 132, 55)), Q(chave));
    int digito = -1;
    // The 43 characters sum to 723 with A as 17 up to E as 21; 723 mod 11 is 8, so the digit is 3.
    EXPECT_TRUE(pcnAuxiliar::GerarDigito(digito, chave.left(43)));
    EXPECT_EQ(digito, 3);
    EXPECT_EQ(Q(FormatarChaveAcesso(chave)), Q(u"3526 0712 ABC3 4501 DE35 5500 1000 0001 2310 0000 1323"_s));
    // Cleaning has to drop the "NFe" prefix although letters are now part of a key, and restore
    // the upper case of those that belong to it.
    EXPECT_EQ(Q(LimparChave(u"NFe "_s + FormatarChaveAcesso(chave).toLower())), Q(chave));
    EXPECT_EQ(Q(ExtrairCNPJChaveAcesso(chave)), Q(u"12ABC34501DE35"_s));
    EXPECT_EQ(Q(ExtrairModeloChaveAcesso(chave)), Q(u"55"_s));
    EXPECT_EQ(ExtrairUFChaveAcesso(chave), 35);
    EXPECT_EQ(ExtrairSerieChaveAcesso(chave), 1);
    EXPECT_EQ(ExtrairCodigoChaveAcesso(chave), 132);
    EXPECT_EQ(ExtrairDigitoChaveAcesso(chave), 3);

    // A key with its check digit right for whatever its 43 characters hold.
    const auto comDigito = [](const QString &c43) {
        // The result of GerarDigito is not looked at: some of these texts break the key's pattern
        // on purpose, and only the digit it leaves in d is wanted.
        int d = 0;
        pcnAuxiliar::GerarDigito(d, c43);
        return c43 + QString::number(d);
    };
    // The first three refusals keep the digit 3 while the sum changes: swapping A and B raises 723
    // to 724, which calls for 2, and D in place of C makes it 725, which calls for 1. The last
    // three get a fitting digit through comDigito, so the check digit cannot be what refuses them.
    const struct {
        QString chave;
        bool valida;
        const char *porque;
    } cases[] = {
        {chave, true, "as built"},
        {u"NFe"_s + chave.toLower(), true, "an Id, lower case"},
        {u"35260712BAC34501DE35550010000001231000001323"_s, false, "two letters swapped"},
        {u"35260712ABD34501DE35550010000001231000001323"_s, false, "a letter changed"},
        {u"35260712ABC34501DE35550010000001231000001324"_s, false, "a wrong check digit"},
        {comDigito(chave.left(20) + u'A' + chave.mid(21, 22)), false, "a letter past the CNPJ"},
        {comDigito(chave.left(18) + u"A5"_s + chave.mid(20, 23)), false, "a letter in the CNPJ's digits"},
        {comDigito(chave.left(18) + u"36"_s + chave.mid(20, 23)), false, "the CNPJ's digits wrong"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pcnAuxiliar::ValidarChave(c.chave), c.valida) << c.porque << " " << Q(c.chave);
}

TEST(AccessKey, NumericCode)
{
    // Zero, repeated digits and ascending runs are refused, including a run that wraps from 9 to 0
    // (90123456) and one that shows only with its leading zero (01234567).
    for (int invalido : {0, 11111111, 99999999, 12345678, 90123456, 1234567})
        EXPECT_FALSE(ValidarCodigoDFe(invalido, 5)) << invalido;
    // A code equal to the document number is refused even though it follows no pattern; 132 passes
    // for the same number.
    EXPECT_FALSE(ValidarCodigoDFe(123, 123));
    EXPECT_TRUE(ValidarCodigoDFe(132, 123));

    // Drawn only for 0 and -1, never the number nor an invalid code.
    std::set<int> codigos;
    for (int codigo : {0, -1, 0, -1, 0}) {
        const QString chave = GerarChaveAcesso(35, EncodeDate(2021, 6, 1), u"11222333000181"_s, 1, 123, 1, codigo, 65);
        EXPECT_TRUE(pcnAuxiliar::ValidarChave(chave));
        const int drawn = ExtrairCodigoChaveAcesso(chave);
        EXPECT_TRUE(ValidarCodigoDFe(drawn, 123)) << drawn;
        codigos.insert(drawn);
    }
    // Five draws must not all agree; this is what would catch a constant used in place of a drawn
    // code.
    EXPECT_GT(codigos.size(), 1u);
    for (int i = 0; i < 200; ++i) {
        // The upper bound keeps a code within the key's eight places and leaves out 99999999, a
        // repeated digit. ASSERT ends the test at the first bad draw instead of reporting up to
        // 200.
        const int c = GerarCodigoDFe(7);
        ASSERT_TRUE(c >= 0 && c <= 99999998 && ValidarCodigoDFe(c, 7)) << c;
    }
    // A positive code is used as given, one below -1 is written as zeros.
    EXPECT_EQ(Q(GerarChaveAcesso(35, EncodeDate(2021, 6, 1), u"1"_s, 1, 1, 1, 11111111, 55).mid(35, 8)),
              Q(u"11111111"_s));
    EXPECT_EQ(Q(GerarChaveAcesso(35, EncodeDate(2021, 6, 1), u"1"_s, 1, 1, 1, -5, 55).mid(35, 8)), Q(u"00000000"_s));
    // Wider values keep their leftmost digits.
    EXPECT_EQ(Q(GerarChaveAcesso(35, EncodeDate(2021, 6, 1), u"11222333000181"_s, 1000, 1, 1, 5, 55).mid(22, 3)),
              Q(u"100"_s));
}

TEST(AccessKey, FieldsAndPrintedForms)
{
    EXPECT_EQ(Q(ExtrairModeloChaveAcesso(kChave)), Q(u"65"_s));
    // The model is read only from a key that validates: with the last digit changed from 2 to 0
    // the answer is empty.
    EXPECT_EQ(Q(ExtrairModeloChaveAcesso(kChave.left(43) + u'0')), Q(u""_s));
    // The state needs no complete key; the two leading digits are enough, and a text without
    // digits gives 0.
    EXPECT_EQ(ExtrairUFChaveAcesso(u"35-21"_s), 35);
    EXPECT_EQ(ExtrairUFChaveAcesso(u""_s), 0);
    EXPECT_EQ(Q(ExtrairCNPJChaveAcesso(kChave)), Q(u"11222333000181"_s));
    EXPECT_EQ(ExtrairSerieChaveAcesso(kChave), 1);
    EXPECT_EQ(ExtrairTipoEmissaoChaveAcesso(kChave), 1);
    EXPECT_EQ(ExtrairCodigoChaveAcesso(kChave), 132);
    EXPECT_EQ(ExtrairDigitoChaveAcesso(kChave), 2);
    EXPECT_EQ(ExtrairDigitoChaveAcesso(u""_s), 0);

    // Model 59 places the series and the code differently.
    const QString sat = GerarChaveAcesso(35, EncodeDate(2021, 6, 1), u"11222333000181"_s, 900, 4567, 3, 12345678, 59);
    ASSERT_TRUE(pcnAuxiliar::ValidarChave(sat));
    EXPECT_EQ(ExtrairSerieChaveAcesso(sat), 900000004);
    // Model 59 has no place for an emission type, so 0 comes back although 3 was passed in.
    EXPECT_EQ(ExtrairTipoEmissaoChaveAcesso(sat), 0);
    EXPECT_EQ(ExtrairCodigoChaveAcesso(sat), 345678);

    // Groups of four are cut from the left, so a length that is no multiple of four leaves the
    // short group at the end.
    EXPECT_EQ(Q(FormatarChaveAcesso(u"123456789"_s)), Q(u"1234 5678 9"_s));
    // Shorter numbers are padded to nine digits; a longer one, once its outer spaces are gone,
    // keeps the first nine, so the final 0 is lost.
    EXPECT_EQ(Q(FormatarNumeroDocumentoFiscal(u"123"_s)), Q(u"000.000.123"_s));
    EXPECT_EQ(Q(FormatarNumeroDocumentoFiscal(u" 1234567890 "_s)), Q(u"123.456.789"_s));
}

// The hash is the Base64 of the SHA-1 bytes, taken over the first text followed directly by the
// key. The euro sign in the second case tells the encodings apart: one byte in Windows-1252, three
// in UTF-8.
TEST(AccessKey, TechnicianHash)
{
    // Expected values computed with openssl: printf %s CSRT+key | openssl sha1 -binary | base64.
    EXPECT_EQ(Q(CalcularHashCSRT(u"G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"_s, kChave)),
              Q(u"WK5oqyWxqHZRsj79xtk+HtrMqJo="_s));
    // Both texts are taken as Windows-1252 bytes.
    EXPECT_EQ(Q(CalcularHashCSRT(u"Cód€"_s, kChave)), Q(u"0YycY949ERXftDEYSCF0kHaIcSE="_s));
}

TEST(DfeUtil, ProductNumbers)
{
    // Both the empty text and twelve zeros are accepted before any look at the year or the series.
    EXPECT_TRUE(ValidaRE(u""_s));
    EXPECT_TRUE(ValidaRE(u"000000000000"_s));
    EXPECT_TRUE(ValidaRE(AnoCorrente(0) + u"1234567001"_s));
    EXPECT_TRUE(ValidaRE(AnoCorrente(1) + u"1234567999"_s));
    EXPECT_FALSE(ValidaRE(AnoCorrente(-5) + u"1234567001"_s));
    EXPECT_FALSE(ValidaRE(AnoCorrente(0) + u"1234567000"_s)); // series 000
    // One digit short, eleven in all; the next case has twelve characters, but one is a hyphen,
    // which this check does not strip.
    EXPECT_FALSE(ValidaRE(AnoCorrente(0) + u"123456701"_s));
    EXPECT_FALSE(ValidaRE(AnoCorrente(0) + u"12345-7001"_s));

    // Two years back is the oldest year still accepted, so this sits on the edge of the window.
    const QString oito = AnoCorrente(-2) + u"345678"_s;
    const QString drawback = oito + QString::number(DigitoModulo11(oito, 2, 9));
    EXPECT_TRUE(ValidaDrawback(drawback));
    EXPECT_TRUE(ValidaDrawback(u"20"_s + drawback)); // 11 digits lose the first two
    EXPECT_TRUE(ValidaDrawback(drawback.left(4) + u'.' + drawback.mid(4)));
    // Adding 1 modulo 10 always yields a different digit, so this one is certain to be wrong.
    EXPECT_FALSE(ValidaDrawback(drawback.left(8) + QString::number((DigitoModulo11(oito, 2, 9) + 1) % 10)));
    // Three years back with a correct check digit, so the year alone causes the refusal.
    const QString antigo = AnoCorrente(-3) + u"345678"_s;
    EXPECT_FALSE(ValidaDrawback(antigo + QString::number(DigitoModulo11(antigo, 2, 9))));

    QString recopi = u"201801010000000001"_s;
    // The 18 digits sum to 197 with weights 1 to 18; the remainder 10 gives 1.
    recopi += QString::number(DigitoModulo11(recopi, 1, 18));
    // Runs over 19 digits, the one just added included: the sum 212 leaves 3, which gives 8. The
    // order of the two lines matters.
    recopi += QString::number(DigitoModulo11(recopi, 1, 19));
    EXPECT_TRUE(ValidaRECOPI(recopi));
    EXPECT_FALSE(ValidaRECOPI(recopi.left(19) + QString::number((recopi.right(1).toInt() + 1) % 10)));
    EXPECT_FALSE(ValidaRECOPI(recopi.left(19)));

    EXPECT_TRUE(ValidaNVE(u"AB1234"_s));
    EXPECT_TRUE(ValidaNVE(u"ab1234"_s));
    EXPECT_FALSE(ValidaNVE(u"A12345"_s));
    EXPECT_FALSE(ValidaNVE(u"AB123"_s));
    // An accented capital is a letter in Unicode but not in ASCII, so it is refused.
    EXPECT_FALSE(ValidaNVE(u"ÁB1234"_s));
}

TEST(DfeUtil, ObterDFeXML)
{
    const QString ns = u"http://www.portalfiscal.inf.br/nfe"_s;
    // The element already carries an xmlns, so it is copied as it stands, "x" included, and the
    // given namespace goes unused; the wrapper and its other child disappear.
    EXPECT_EQ(
        Q(ObterDFeXML(u"<?xml version=\"1.0\"?><nfeProc><NFe xmlns=\"x\"><a/></NFe><b/></nfeProc>"_s, u"NFe"_s, ns)),
        Q(u"<?xml version=\"1.0\"?><NFe xmlns=\"x\"><a/></NFe>"_s));
    EXPECT_EQ(Q(ObterDFeXML(u"<env><infEvento><a>1</a></infEvento></env>"_s, u"infEvento"_s, ns)),
              Q(u"<infEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\"><a>1</a></infEvento>"_s));
    // With the element absent the declaration is not returned alone; the whole result is empty.
    EXPECT_EQ(Q(ObterDFeXML(u"<?xml version=\"1.0\"?><env/>"_s, u"NFe"_s, ns)), Q(u""_s));
}
