/*
 * Checks both sides of the widths: 42 and 7 are filled up, while six digits against five and
 * fourteen against thirteen come back whole.
 */
#include "data/record_codes.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

TEST(RecordCodes, PaddedToTheirWidthsLongerOnesAsTheyAre)
{
    EXPECT_EQ(Q(CodigoCadastro(42)), Q(QStringLiteral("00042")));
    EXPECT_EQ(Q(CodigoCadastro(123456)), Q(QStringLiteral("123456")));
    EXPECT_EQ(Q(CodigoDigitado(QStringLiteral("7"))), Q(QStringLiteral("00007")));
    EXPECT_EQ(Q(CodigoProduto(QStringLiteral("7"))), Q(QString(12, u' ') + u'7'));
    EXPECT_EQ(Q(CodigoProduto(QStringLiteral("12345678901234"))), Q(QStringLiteral("12345678901234")));
}
