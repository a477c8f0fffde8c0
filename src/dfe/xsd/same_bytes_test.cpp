#include "dfe/xsd/same_bytes.h"

#include <QByteArray>

#include <gtest/gtest.h>

TEST(SameBytes, HeaderExample)
{
    EXPECT_TRUE(DFeXsd::MesmosBytes("infNFe", "infNFe"));
    EXPECT_FALSE(DFeXsd::MesmosBytes("infNFe", "infNF"));
}

// A difference is seen at any place, in the words and in the bytes after
// them; runs of any length alike are equal, the empty ones too.
TEST(SameBytes, DifferencesAnywhere)
{
    const QByteArray base = "http://www.portalfiscal.inf.br/nfe";
    for (qsizetype n = 0; n <= base.size(); ++n) {
        const QByteArray a = base.left(n);
        EXPECT_TRUE(DFeXsd::MesmosBytes(a, QByteArray(a))) << n;
        for (qsizetype i = 0; i < n; ++i) {
            QByteArray b = a;
            b[i] = char(b[i] ^ 0x20);
            EXPECT_FALSE(DFeXsd::MesmosBytes(a, b)) << n << " at " << i;
        }
    }
    EXPECT_FALSE(DFeXsd::MesmosBytes(base, base.chopped(1) + "E"));
    EXPECT_FALSE(DFeXsd::MesmosBytes(QByteArrayView(), "a"));
}
