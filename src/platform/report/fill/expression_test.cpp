/*
 * Pins down the text parser and the display formats through tables of inputs and results,
 * including the cases that must raise EReport. No data set is needed, because parsing yields only
 * names and formatting takes the value directly.
 */
#include "platform/report/fill/expression.h"

#include "testing/qstring_printer.h"
#include "platform/report/report_error.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace Report;

TEST(Expression, HeaderExample)
{
    const auto partes = AnalisarTexto(u"Total: [Totais.\"vNF\"]"_s);
    ASSERT_EQ(partes.size(), 2);
    EXPECT_EQ(partes[0].Kind, TTextPart::Literal);
    EXPECT_EQ(partes[0].Text, u"Total: "_s);
    EXPECT_EQ(partes[1].Kind, TTextPart::Field);
    EXPECT_EQ(partes[1].DataSet, u"Totais"_s);
    EXPECT_EQ(partes[1].FieldName, u"vNF"_s);
    EXPECT_EQ(FormatarValor(1234.5, u"number:2"_s), u"1.234,50"_s);
    EXPECT_EQ(FormatarValor(QDate(2024, 2, 1), u"date:dd/MM/yyyy"_s), u"01/02/2024"_s);
}

TEST(Expression, Forms)
{
    const auto p = AnalisarTexto(u"[Page]/[TotalPages] [A.B][ Emitente . \"x Nome\" ]x"_s);
    // The slash and the single blank between brackets count as literal parts, while two adjacent
    // brackets have nothing between them. Blanks around the names are dropped, but the one inside
    // the quotes stays.
    ASSERT_EQ(p.size(), 7);
    const TTextPart::TKind tipos[] = {TTextPart::Page,  TTextPart::Literal, TTextPart::TotalPages, TTextPart::Literal,
                                      TTextPart::Field, TTextPart::Field,   TTextPart::Literal};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(p[i].Kind, tipos[i]) << i;
    EXPECT_EQ(p[4].DataSet, u"A"_s);
    EXPECT_EQ(p[4].FieldName, u"B"_s);
    EXPECT_EQ(p[5].DataSet, u"Emitente"_s);
    EXPECT_EQ(p[5].FieldName, u"x Nome"_s);
    EXPECT_EQ(p[6].Text, u"x"_s);
    EXPECT_TRUE(AnalisarTexto(QString()).isEmpty());
}

TEST(Expression, BadExpressions)
{
    // In order: no closing bracket, nothing inside, no dot, no data set, no field, and a quote
    // left over once the outer pair is removed.
    for (const QString &t : {u"[Nota"_s, u"[]"_s, u"[Soma(1)]"_s, u"[.x]"_s, u"[A.]"_s, u"[A.\"x\"y\"]"_s}) {
        EXPECT_THROW(AnalisarTexto(t), EReport) << t.toStdString();
    }
}

TEST(Expression, DisplayFormats)
{
    // The rows cover rounding that carries into a new group (999.999), a negative that rounds to
    // zero, and texts that are not numbers or dates and pass unchanged.
    struct Caso {
        QVariant Valor;
        QString Formato;
        QString Esperado;
    } casos[] = {
        {1234567.891, u"number:2"_s, u"1.234.567,89"_s},
        {-0.004, u"number:2"_s, u"0,00"_s},
        {-1234.5, u"number:2"_s, u"-1.234,50"_s},
        {0.5, u"number:0"_s, u"1"_s},
        {999.999, u"number:2"_s, u"1.000,00"_s},
        {12, u"number:3"_s, u"12,000"_s},
        {1234.5, u"fixed:2"_s, u"1234,50"_s},
        {u"3,5"_s, u"number:2"_s, u"3,5"_s},
        {1234, u"integer"_s, u"1.234"_s},
        {2.5, QString(), u"2.5"_s},
        {u"texto"_s, QString(), u"texto"_s},
        {QVariant(), u"number:2"_s, QString()},
        {QDateTime(QDate(2018, 8, 31), QTime(14, 5, 9)), u"datetime:dd/MM/yyyy hh:mm:ss"_s, u"31/08/2018 14:05:09"_s},
        {u"2018-08-31T14:05:09-03:00"_s, u"date:dd/MM/yyyy"_s, u"31/08/2018"_s},
        {u"não é data"_s, u"date:dd/MM/yyyy"_s, u"não é data"_s},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FormatarValor(c.Valor, c.Formato), c.Esperado) << c.Formato.toStdString();
}

TEST(Expression, BadFormats)
{
    // A date without a pattern is refused with or without the colon, as both leave the argument
    // empty.
    for (const QString &f : {u"money"_s, u"number:x"_s, u"number:-1"_s, u"date"_s, u"date:"_s})
        EXPECT_THROW(FormatarValor(1.0, f), EReport) << f.toStdString();
}

} // namespace
