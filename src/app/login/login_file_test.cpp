/*
 * Tests the character shift by itself and then the login file written and read with it. The file
 * tests work in a temporary folder with its own key file, so they touch no real installation. They
 * check the raw bytes and permissions as well as the values read back, since a round trip alone
 * would not show a password left in clear text.
 */
#include "app/login/login_file.h"

#include "platform/protect/protected_value.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class LoginFile : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Protect::SetKeyFilePath(dir.filePath("protecao.key"));
    }
    // Static because it runs while the members are still being initialised. It creates the parent
    // folder first, as QTemporaryDir does not create missing parents.
    static QString Template()
    {
        QDir().mkpath(vnftest::TestTmp());
        return vnftest::TestTmp() + "/login-XXXXXX";
    }
    // The key path is set outside the fixture object, so it is reset here instead of pointing into
    // a folder that is about to be deleted.
    void TearDown() override { Protect::SetKeyFilePath(QString()); }
    QByteArray Bytes() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Must stay declared before file, whose initialiser uses it; members are initialised in
    // declaration order.
    QTemporaryDir dir{Template()};
    QString file = dir.filePath("VNLogin.INI");
};

} // namespace

TEST(CharacterShift, RestoresCodes32To254MinusTheKeyAndFoldsTheRest)
{
    QString kept;
    // The upper end is 254 - 3 = 251, which shifts to 254, the highest code that still reads back
    // as itself.
    for (int code = 32; code <= 254 - kChaveLogin; ++code)
        kept.append(QChar(char16_t(code)));
    EXPECT_EQ(fDesCriptografa(fCriptografa(kept, kChaveLogin), kChaveLogin), kept);
    EXPECT_EQ(fCriptografa(QStringLiteral(" A"), kChaveLogin), QString(QChar(32 + kChaveLogin)) + QChar(65 + kChaveLogin));

    // This is 252, the value every folded code returns as: 253 is written as 256, which counts as
    // 255 when read, and 255 - 3 = 252.
    const QChar folded(char16_t(255 - kChaveLogin));
    for (char16_t code : {char16_t(255 - kChaveLogin + 1), char16_t(254), char16_t(255), char16_t(0x100),
                          char16_t(0x1F), char16_t(0x20AC)})
        EXPECT_EQ(fDesCriptografa(fCriptografa(QString(QChar(code)) + u'X', kChaveLogin), kChaveLogin),
                  QString(folded) + u'X')
            << int(code);
    EXPECT_EQ(fCriptografa(QStringLiteral("   "), kChaveLogin), QStringLiteral("   "));
    EXPECT_EQ(fCriptografa(QStringLiteral("ABC"), 0), QStringLiteral("ABC"));
}

TEST_F(LoginFile, RoundTripKeepsBlanksAtTheEndsAndWritesBlanksOnlyUnchanged)
{
    struct Case {
        QString user, pass, userRead;
    };
    // In the second row "|", "}" and "~" (124 to 126) shift to 127 to 129, partly beyond ASCII, so
    // the row also tests the file's encoding.
    const Case cases[] = {
        {QStringLiteral("  CAIXA 1 "), QStringLiteral("1234"), QStringLiteral("  CAIXA 1 ")},
        {QStringLiteral("JOÃO}~|"), QStringLiteral("S#NHA"), QStringLiteral("JOÃO}~|")},
        // Blanks only are written unchanged, so the settings rules read them as empty.
        {QStringLiteral("   "), QStringLiteral("X9Z7"), QString()},
        {QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        GravarLoginAuto(file, c.user, c.pass);
        const TLoginAuto read = LerLoginAuto(file);
        EXPECT_EQ(read.User, c.userRead) << Q(c.user);
        EXPECT_EQ(read.Pass, c.pass) << Q(c.user);
        const QByteArray bytes = Bytes();
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[LOGIN]\r\nUSER=")) << bytes.toStdString();
        // Compares two truths, so it also fails when an empty password gets a protected value.
        EXPECT_EQ(bytes.contains("PASS=PROT1:"), !c.pass.isEmpty()) << bytes.toStdString();
        if (!c.pass.isEmpty()) {
            EXPECT_FALSE(bytes.contains(c.pass.toUtf8()));
        }
        EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                              QFileDevice::WriteGroup | QFileDevice::WriteOther),
                  0);
    }
    // The file now holds the last case, the empty pair, whose key is written with nothing after
    // it.
    EXPECT_TRUE(Bytes().contains("USER=\r\n"));
}

TEST_F(LoginFile, OlderShiftedPasswordsReadAndOtherKeysFail)
{
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Builds the older format by hand: no byte order mark and both values only shifted,
        // "CAIXA" being "FDL[D".
        f.write("[LOGIN]\r\nUSER=" + fCriptografa("CAIXA", kChaveLogin).toLatin1() + "\r\nPASS=" +
                fCriptografa("SENHA", kChaveLogin).toLatin1() + "\r\n");
    }
    TLoginAuto read = LerLoginAuto(file);
    EXPECT_EQ(read.User, "CAIXA");
    EXPECT_EQ(read.Pass, "SENHA");

    read = LerLoginAuto(dir.filePath("missing.ini"));
    EXPECT_TRUE(read.User.isEmpty());
    EXPECT_TRUE(read.Pass.isEmpty());

    GravarLoginAuto(file, "CAIXA", "SENHA");
    // From here the stored password belongs to a different key file, so reading must raise an
    // error, not return wrong text.
    Protect::SetKeyFilePath(dir.filePath("outra.key"));
    try {
        LerLoginAuto(file);
        ADD_FAILURE() << "no error";
    } catch (const Protect::EProtectError &e) {
        EXPECT_TRUE(e.Message().contains("PASS")) << Q(e.Message());
    }
}
