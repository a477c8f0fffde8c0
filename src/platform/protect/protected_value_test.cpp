#include "platform/protect/protected_value.h"

#include "testing/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct KeyFileFixture : ::testing::Test {
    void SetUp() override
    {
        QDir().mkpath(VNF_TEST_TMP);
        Protect::SetKeyFilePath(dir.filePath("cfg/protecao.key"));
    }
    void TearDown() override { Protect::SetKeyFilePath(QString()); }
    QTemporaryDir dir{VNF_TEST_TMP "/protect-XXXXXX"};
};

} // namespace

TEST_F(KeyFileFixture, ProtectsWithAFreshNonceAndReadsBack)
{
    for (const QString &plain : {QString("s3nha"), QString(), QString("Ação € 'x' PROT1:")}) {
        const QString a = Protect::ProtectValue(plain);
        const QString b = Protect::ProtectValue(plain);
        EXPECT_TRUE(a.startsWith("PROT1:")) << Q(a);
        EXPECT_NE(a, b);
        EXPECT_FALSE(plain.size() > 2 && a.contains(plain));
        EXPECT_EQ(Protect::UnprotectValue(a, "SenhaFDB"), plain);
        // nonce + ciphertext + tag
        EXPECT_EQ(QByteArray::fromBase64(a.mid(6).toLatin1()).size(), 12 + plain.toUtf8().size() + 16);
    }
    const QFileInfo key(dir.filePath("cfg/protecao.key"));
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(key.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
}

TEST_F(KeyFileFixture, PlainValuesPassAndForeignOnesFailNamingTheKey)
{
    EXPECT_EQ(Protect::UnprotectValue("masterkey", "SenhaFDB"), "masterkey");
    const QString stored = Protect::ProtectValue("s3nha");
    QString damaged = stored;
    damaged[10] = damaged[10] == u'A' ? u'B' : u'A';
    Protect::SetKeyFilePath(dir.filePath("outro/protecao.key")); // another user's key
    for (const QString &v : {stored, damaged, QString("PROT1:"), QString("PROT1:%%%")}) {
        try {
            Protect::UnprotectValue(v, "SenhaFDB");
            ADD_FAILURE() << Q(v);
        } catch (const Protect::EProtectError &e) {
            EXPECT_TRUE(e.Message().contains("SenhaFDB")) << Q(e.Message());
        }
    }
}
