// Record 90: nine types a line, the closing line with the grand total, the
// number of 90 lines on each.
#include "sintegra/sintegra_totals.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace Sintegra;
using namespace Qt::StringLiterals;

namespace {

// The counts run 1, 2, 3 and so on, so a lost or swapped pair shows in the text. `n` must not
// exceed the 11 codes, or the loop reads past the array.
std::vector<TSintegraTotal> Tipos(int n)
{
    static const char *const codes[] = {"50", "51", "53", "54", "55", "56", "60", "61", "70", "71", "74"};
    std::vector<TSintegraTotal> t;
    for (int i = 0; i < n; ++i)
        t.push_back({QString::fromLatin1(codes[i]), i + 1});
    return t;
}

// Joins a line's pairs and its NumeroRegistros with "/", so one comparison covers both.
QStringList Totais(const std::vector<TRegistro90> &linhas)
{
    QStringList t;
    for (const TRegistro90 &r : linhas)
        t << r.Totais + u"/"_s + QString::number(r.NumeroRegistros);
    return t;
}

} // namespace

TEST(SintegraTotals, HeaderExample)
{
    TRegistro10 informante;
    informante.CNPJ = u"12.345.678/0001-95"_s;
    // Six lines before and two 90 lines make the 8 of the closing line.
    const std::vector<TRegistro90> linhas = Registros90(informante, {{u"50"_s, 4}}, 6);
    EXPECT_EQ(Totais(linhas), (QStringList{u"5000000004/2"_s, u"9900000008/2"_s}));
    // The punctuation is still there: Registros90 copies the text, and formatting is left to the
    // layout.
    EXPECT_EQ(linhas[0].CNPJ, informante.CNPJ);
}

TEST(SintegraTotals, NineTypesALineThenTheClosingLine)
{
    const TRegistro10 informante;
    struct Case {
        int types;
        // The sum of the types' counts plus 2: nine types give 45 + 2 = 47, and two 90 lines bring
        // the total to 49.
        int before;
        QStringList expected;
    } cases[] = {
        {0, 2, {u"9900000003/1"_s}},
        {9, 47, {u"500000000151000000025300000003540000000455000000055600000006"
                 u"600000000761000000087000000009/2"_s,
                 u"9900000049/2"_s}},
        {10, 57, {u"500000000151000000025300000003540000000455000000055600000006"
                  u"600000000761000000087000000009/3"_s,
                  u"7100000010/3"_s, u"9900000060/3"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.types);
        EXPECT_EQ(Totais(Registros90(informante, Tipos(c.types), c.before)), c.expected);
    }
    // A type of no lines takes no pair.
    EXPECT_EQ(Totais(Registros90(informante, {{u"50"_s, 0}, {u"51"_s, 1}}, 3)),
              (QStringList{u"5100000001/2"_s, u"9900000005/2"_s}));
}

TEST(SintegraTotals, NineTypesFillTheLineTo120)
{
    TRegistro10 informante;
    informante.CNPJ = u"1"_s;
    const std::vector<TRegistro90> linhas = Registros90(informante, Tipos(9), 47);
    const QString line = BuildLine(linhas[0], r90::Layout);
    EXPECT_EQ(line.size(), 126);
    // Nine pairs of ten characters from position 31 end at 120. mid counts from 0, so this reads
    // positions 121 to 125, the unused rest of the 95-wide field.
    EXPECT_EQ(line.mid(120, 5), u"     "_s);
    EXPECT_EQ(line.right(1), u"2"_s);
}
