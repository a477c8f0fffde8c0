#include "platform/protect/protected_value.h"

#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct KeyFileFixture : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Protect::SetKeyFilePath(dir.filePath("cfg/protecao.key"));
    }
    void TearDown() override { Protect::SetKeyFilePath(QString()); }
    // The parent must exist before the folder is made: an invalid one would leave
    // a relative key path that tests running side by side share.
    static QString Template()
    {
        QDir().mkpath(vnftest::TestTmp());
        return vnftest::TestTmp() + "/protect-XXXXXX";
    }
    QTemporaryDir dir{Template()};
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

// Guards the first use by several programs at once: each must end with the one key.
TEST_F(KeyFileFixture, ProgramsStartingTogetherShareOneKey)
{
    constexpr int kPrograms = 8;
    int pipes[kPrograms][2];
    for (auto &p : pipes) {
        ASSERT_EQ(::pipe(p), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            QByteArray out;
            try {
                out = Protect::ProtectValue("s3nha").toLatin1();
            } catch (...) {
            }
            (void)!::write(p[1], out.constData(), out.size());
            ::_exit(0);
        }
        ::close(p[1]);
    }
    for (auto &p : pipes) {
        QByteArray got;
        char buf[256];
        for (ssize_t n; (n = ::read(p[0], buf, sizeof buf)) > 0;)
            got.append(buf, n);
        ::close(p[0]);
        EXPECT_EQ(Protect::UnprotectValue(QString::fromLatin1(got), "SenhaFDB"), "s3nha") << got.constData();
    }
    while (::wait(nullptr) > 0) {
    }
}
