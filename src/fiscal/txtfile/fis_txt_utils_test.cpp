// The CST tables: their sizes and the entries at the seams of each table.
#include "fiscal/txtfile/fis_txt_utils.h"

#include <QString>

#include <gtest/gtest.h>

#include <iterator>

using namespace FisTXTUtils;

TEST(FisTXTUtils, CstTables)
{
    EXPECT_EQ(std::size(CstPis), 34u);
    EXPECT_EQ(std::size(CstCofins), 34u);
    EXPECT_EQ(std::size(CstPisCofins), 8u);
    EXPECT_EQ(std::size(CstIcms), 110u);
    EXPECT_EQ(std::size(CstIpi), 15u);
    // CstCofins must repeat CstPis entry for entry, so a code added to one has to be added to the
    // other at the same index.
    for (std::size_t i = 0; i < std::size(CstPis); ++i)
        EXPECT_EQ(CstPis[i], CstCofins[i]) << i;
    struct Case {
        QStringView got;
        QStringView expected;
    };
    // CstIcms opens with an empty entry, then runs in blocks of 11 codes: index 1 + 11 * 5 + 5 =
    // 61 gives "541", and 1 + 11 * 9 = 100 is where the last 10 entries, "101" to "900", begin.
    const Case cases[] = {
        {CstPis[0], u"01"},     {CstPis[9], u"49"},     {CstPis[17], u"60"},    {CstPis[32], u"99"},
        {CstPis[33], u""},      {CstPisCofins[0], u"01"}, {CstPisCofins[6], u"99"}, {CstPisCofins[7], u""},
        {CstIcms[0], u""},      {CstIcms[1], u"000"},   {CstIcms[11], u"090"},  {CstIcms[12], u"100"},
        {CstIcms[61], u"541"},  {CstIcms[99], u"890"},  {CstIcms[100], u"101"}, {CstIcms[106], u"300"},
        {CstIcms[109], u"900"}, {CstIpi[0], u"00"},     {CstIpi[6], u"49"},     {CstIpi[7], u"50"},
        {CstIpi[13], u"99"},    {CstIpi[14], u""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected) << c.expected.toString().toStdString();
}
