/*
 * Checks the header list against literal lines: adding and replacing, reading values, and the
 * conversion to and from text. Some tests fill the list with append or insert, which bypass
 * AddHeader's search and so can hold lines it would not build.
 */
#include "fiscal/net/http_header.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

TEST(HttpHeader, AddHeaderReplacesTheFirstLineBeginningWithTheName)
{
    THttpHeader h;
    EXPECT_EQ(h.AddHeader(QStringLiteral("Authorization"), QStringLiteral("Basic x")), 0);
    EXPECT_EQ(h.AddHeader(QStringLiteral("SOAPAction"), QStringLiteral("\"a\"")), 1);
    EXPECT_EQ(h.AddHeader(QStringLiteral("Content-Type"), QStringLiteral("text/xml")), 2);
    EXPECT_EQ(h.AddHeader(QStringLiteral("SOAPAction"), QStringLiteral("\"b\"")), 1);
    EXPECT_EQ(h, QStringList({"Authorization: Basic x", "SOAPAction: \"b\"", "Content-Type: text/xml"}));

    // Names are prefixes and keep their case.
    h.clear();
    h.append(QStringLiteral("Content-Type-Options: nosniff"));
    EXPECT_EQ(h.AddHeader(QStringLiteral("Content-Type"), QStringLiteral("a")), 0);
    EXPECT_EQ(h.AddHeader(QStringLiteral("content-type"), QStringLiteral("b")), 1);
    EXPECT_EQ(h, QStringList({"Content-Type: a", "content-type: b"}));
}

TEST(HttpHeader, GetHeaderValueTrimsTheTextAfterTheFirstColon)
{
    THttpHeader h;
    h.append(QStringLiteral("HTTP/1.1 302 Found"));
    h.append(QStringLiteral("Location:  https://x/a;b=1 \t"));
    h.append(QStringLiteral("Date: Tue, 11 Jun 2024 10:00:00 GMT"));
    h.append(QStringLiteral("X-Empty:"));
    EXPECT_EQ(h.GetHeaderIndex(QStringLiteral("Location:")), 1);
    // The name may carry its colon: the value is cut from the line found, not from the name's
    // length.
    EXPECT_EQ(h.GetHeaderValue(QStringLiteral("Location:")), QStringLiteral("https://x/a;b=1"));
    EXPECT_EQ(h.GetHeaderValue(QStringLiteral("Date")), QStringLiteral("Tue, 11 Jun 2024 10:00:00 GMT"));
    EXPECT_EQ(h.GetHeaderValue(QStringLiteral("X-Empty")), QString());
    EXPECT_EQ(h.GetHeaderValue(0), QString()) << "a line without a colon";
    EXPECT_EQ(h.GetHeaderValue(QStringLiteral("location:")), QString());
    EXPECT_EQ(h.GetHeaderIndex(QStringLiteral("Server")), -1);
    EXPECT_EQ(h.GetHeaderValue(QStringLiteral("Server")), QString());
    EXPECT_EQ(h.GetHeaderValue(-1), QString());
    // The list has four lines, so 4 is the first index past the end.
    EXPECT_EQ(h.GetHeaderValue(4), QString());
    EXPECT_EQ(h.GetHeaderIndex(QString()), -1);
}

TEST(HttpHeader, TextJoinsAndSplitsLines)
{
    THttpHeader h;
    h.AddHeader(QStringLiteral("Host"), QStringLiteral("nfe.fazenda.sp.gov.br"));
    // The request line has no "name: value" form, so insert puts it in front; AddHeader would
    // write a colon into it.
    h.insert(0, QStringLiteral("POST /ws HTTP/1.1"));
    EXPECT_EQ(h.Text(), QStringLiteral("POST /ws HTTP/1.1\r\nHost: nfe.fazenda.sp.gov.br\r\n"));
    // Mixes the three line ends; the closing CR LF ends "D: 4" and adds no fifth, empty line.
    h.SetText(QStringLiteral("A: 1\r\nB: 2\nC: 3\rD: 4\r\n"));
    EXPECT_EQ(h, QStringList({"A: 1", "B: 2", "C: 3", "D: 4"}));
    // The second CR LF ends a line of no characters, which is kept as an empty entry.
    h.SetText(QStringLiteral("A: 1\r\n\r\nB: 2"));
    EXPECT_EQ(h, QStringList({"A: 1", "", "B: 2"}));
    h.SetText(QString());
    EXPECT_TRUE(h.isEmpty());
}
