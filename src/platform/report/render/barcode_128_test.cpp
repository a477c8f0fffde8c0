// Code-128 of access keys holding letters (alphanumeric CNPJ), sets C and A
// as the note's section 6 prescribes: the note's own example first, then
// whole keys; the bar widths against libzint's for every pair of digits; and
// the bars drawn in a PDF read back by zbarimg as the key.
#include "platform/report/render/barcode_128.h"

#include "testing/qstring_printer.h"
#include "platform/report/report_test_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace Report;

class Code128CA : public ReportTest::TCasoDeRelatorio {};

constexpr int C = 99, A = 101, StartA = 103, StartC = 105;

TEST_F(Code128CA, SymbolsOfTheNoteExampleAndOfKeys)
{
    // The note's example, with its check symbol 30 and Stop.
    EXPECT_EQ(SimbolosCode128CA(u"5225AB83"_s), (QVector<int>{StartC, 52, 25, A, 33, 34, C, 83, 30, 106}));

    // Symbols before the check and Stop. Letters and a lone digit go in A
    // (ASCII less 32), four digits or more back in C (an odd run's first
    // digit staying in A), a closing run of two in C.
    struct Caso {
        QString texto;
        QVector<int> simbolos;
    };
    const Caso casos[] = {
        {u"35260712ABC34501DE35550010000001231000001323"_s,
         {StartC, 35, 26, 7, 12, A, 33, 34, 35, 19, C, 45, 1, A, 36, 37, C, 35, 55, 0, 10, 0, 0, 1, 23, 10, 0, 0,
          13, 23}},
        {u"352607A1B2C3D4E5F668550010000001231000001321"_s,
         {StartC, 35, 26, 7, A, 33, 17, 34, 18, 35, 19, 36, 20, 37, 21, 38, 22, C, 68, 55, 0, 10, 0, 0, 1, 23, 10, 0,
          0, 13, 21}},
        {u"1A"_s, {StartA, 17, 33}},
        {u"A123"_s, {StartA, 33, 17, C, 23}},
        {u"A1234B"_s, {StartA, 33, C, 12, 34, A, 34}},
        {u"AB123C"_s, {StartA, 33, 34, 17, 18, 19, 35}},
    };
    for (const Caso &c : casos) {
        const QVector<int> s = SimbolosCode128CA(c.texto);
        ASSERT_GE(s.size(), 2) << c.texto.toStdString();
        EXPECT_EQ(s.mid(0, s.size() - 2), c.simbolos) << c.texto.toStdString();
        EXPECT_EQ(s.last(), 106) << c.texto.toStdString();
    }
    // Only digits and upper-case letters.
    for (const QString &t : {u""_s, u"35ab"_s, u"AB-12"_s, u"12 AB"_s})
        EXPECT_TRUE(SimbolosCode128CA(t).isEmpty()) << t.toStdString();
}

TEST_F(Code128CA, BarWidthsAreLibzintsForEveryPairOfDigits)
{
    // Digits only: libzint draws them (sets C, as ever), and the table
    // drawing the same symbols must give the same bars; every pair in
    // texts of 25 pairs (libzint takes 160 characters at most).
    for (int primeiro = 0; primeiro < 100; primeiro += 25) {
        QString digitos;
        for (int par = primeiro; par < primeiro + 25; ++par)
            digitos += u"%1"_s.arg(par, 2, 10, QChar(u'0'));
        const auto zint = BarrasCode128(digitos);
        const auto tabela = BarrasDosSimbolos(SimbolosCode128CA(digitos));
        ASSERT_EQ(tabela.size(), zint.size()) << digitos.toStdString();
        for (qsizetype i = 0; i < zint.size(); ++i) {
            EXPECT_NEAR(tabela[i].first, zint[i].first, 1e-9) << digitos.toStdString() << " " << i;
            EXPECT_NEAR(tabela[i].second, zint[i].second, 1e-9) << digitos.toStdString() << " " << i;
        }
    }
}

TEST_F(Code128CA, KeysWithLettersReadBackFromThePdf)
{
    for (const QString &chave : {u"35260712ABC34501DE35550010000001231000001323"_s,
                                 u"352607A1B2C3D4E5F668550010000001231000001321"_s,
                                 u"352607ZZZZZZZZZZZZ62550010000001231000001325"_s,
                                 u"3526071A2B3C4D5E6F34550010000001231000001320"_s}) {
        Dados(1, chave);
        FRelatorio.LoadFromText(ReportTest::ModeloA4());
        ASSERT_TRUE(FRelatorio.PrepareReport());
        const QString pdf = FPasta + u'/' + chave + u".pdf"_s;
        FRelatorio.ExportToPdf(pdf);
        EXPECT_EQ(ReportTest::Simbolos(pdf), QStringList{u"CODE-128:"_s + chave});
    }
}

} // namespace
