/*
 * Checks the protection of settings values against real key files in a temporary folder: round
 * trips, refusals that name the key, several processes racing to make the first key, and a table
 * of file mode, owner and key name cases. The tests share one process-wide setting, the key path,
 * which the fixture sets before each test and restores afterwards. OlderForm calls OpenSSL
 * directly, because ProtectValue binds what it writes to a name and so cannot supply a value in
 * the unbound form.
 */
#include "platform/protect/protected_value.h"

#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Neither the cfg folder nor the key exists when a test starts, so its first ProtectValue has to
// make both.
struct KeyFileFixture : ::testing::Test {
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test works with a
        // path from a folder that was not created.
        ASSERT_TRUE(dir.isValid());
        Protect::SetKeyFilePath(dir.filePath("cfg/protecao.key"));
    }
    // Runs before the fixture is destroyed and its folder removed, so the setting does not go on
    // naming a deleted place.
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
    // The empty text still gives 12 + 0 + 16 = 28 bytes. The third one has 17 characters but 21
    // bytes in UTF-8, so 49 in all, and holds the prefix away from its start.
    for (const QString &plain : {QString("s3nha"), QString(), QString("Ação € 'x' PROT1:")}) {
        const QString a = Protect::ProtectValue(plain, "SenhaFDB");
        const QString b = Protect::ProtectValue(plain, "SenhaFDB");
        EXPECT_TRUE(a.startsWith("PROT1:")) << Q(a);
        // Equal texts must differ once stored, since GCM loses its protection when a nonce is used
        // twice with one key.
        EXPECT_NE(a, b);
        // The length test keeps the empty text out: contains() is true for an empty string.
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
    const QString stored = Protect::ProtectValue("s3nha", "SenhaFDB");
    QString damaged = stored;
    // Index 10 lies past the six characters of the prefix, within the encoded nonce. Changing it
    // to A or B keeps the Base64 valid, so the damage can't be noticed by decoding alone.
    damaged[10] = damaged[10] == u'A' ? u'B' : u'A';
    Protect::SetKeyFilePath(dir.filePath("outro/protecao.key")); // another user's key
    for (const QString &v : {stored, damaged, QString("PROT1:"), QString("PROT1:%%%")}) {
        try {
            Protect::UnprotectValue(v, "SenhaFDB");
            // Reached only when nothing was raised; the exception is the expected outcome for each
            // of the four values.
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
        // The child inherits the key path through fork. It leaves by _exit so that the fixture's
        // destructor does not run there and remove the folder the other processes are using.
        if (pid == 0) {
            QByteArray out;
            try {
                // The result is 6 + 44 = 50 characters, which a pipe holds without a reader. On an
                // exception nothing is written, and the parent then compares an empty text with
                // the password and fails.
                out = Protect::ProtectValue("s3nha", "SenhaFDB").toLatin1();
            } catch (...) {
            }
            (void)!::write(p[1], out.constData(), out.size());
            ::_exit(0);
        }
        ::close(p[1]);
    }
    // Reading ends when the last write end is closed. The parent closes its copy right after each
    // fork, so later children do not inherit it and hold the pipe open.
    for (auto &p : pipes) {
        QByteArray got;
        char buf[256];
        for (ssize_t n; (n = ::read(p[0], buf, sizeof buf)) > 0;)
            got.append(buf, n);
        ::close(p[0]);
        // One key file remains, so a child that had encrypted with a key of its own would make
        // this call raise.
        EXPECT_EQ(Protect::UnprotectValue(QString::fromLatin1(got), "SenhaFDB"), "s3nha") << got.constData();
    }
    while (::wait(nullptr) > 0) {
    }
}

namespace {

// A value in the form written before values were bound to their key: no
// additional data.
QString OlderForm(const QString &keyFile, const QByteArray &plain)
{
    // The key must already exist, so a ProtectValue call has to come before this helper.
    QFile f(keyFile);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray key = f.readAll();
    QByteArray out(12 + plain.size() + 16, '\0');
    auto *u = reinterpret_cast<unsigned char *>(out.data());
    EXPECT_EQ(RAND_bytes(u, 12), 1);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()), u);
    // Additional data would need an earlier update call with a null output; leaving it out is what
    // makes this the older form.
    EVP_EncryptUpdate(ctx, u + 12, &len, reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size()));
    EVP_EncryptFinal_ex(ctx, u + 12 + len, &len);
    // The tag can be fetched only after the final call, which adds no bytes of ciphertext in GCM.
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, u + 12 + plain.size());
    EVP_CIPHER_CTX_free(ctx);
    return "PROT1:" + QString::fromLatin1(out.toBase64());
}

} // namespace

// The key-file rules (as ssh holds a private key) and the binding of a value
// to its key name, one case a line: what is read, under which key name, after
// what is done to the key file; the plain text, or the error's words.
TEST_F(KeyFileFixture, KeyFileAndBindingRules)
{
    const QString keyFile = dir.filePath("cfg/protecao.key");
    const QByteArray name = QFile::encodeName(keyFile);
    const QString fdb = Protect::ProtectValue("s3nha", "SenhaFDB");
    const QString older = OlderForm(keyFile, "antiga");
    const QString payload = fdb.mid(6);
    // The mode is captured by value because the returned function runs after this call has ended.
    const auto chmod = [&](mode_t m) { return [&, m] { ASSERT_EQ(::chmod(name.constData(), m), 0); }; };
    const std::function<void()> none = [] {};
    const bool root = ::geteuid() == 0;
    const struct {
        const char *what;
        QString stored;
        QString keyName;
        std::function<void()> before;
        QString plain;      // expected when error is empty
        QString error;      // words of the error
        bool rewrite = false; // NeedsProtecting
    } cases[] = {
        {"under its own key", fdb, "SenhaFDB", none, "s3nha", {}},
        {"key names compare without case", fdb, "SENHAFDB", none, "s3nha", {}},
        {"pasted under another key", fdb, "SenhaMySql", none, {}, "valor protegido de SenhaMySql"},
        {"older form: read once, to be rewritten", older, "SenhaMySql", none, "antiga", {}, true},
        {"plain: to be protected", "masterkey", "SenhaFDB", none, "masterkey", {}, true},
        {"prefix in any case", "prot1:" + payload, "SenhaFDB", none, "s3nha", {}},
        {"lower-case prefix is never plain", "prot1:masterkey", "SenhaFDB", none, {}, "valor protegido de SenhaFDB"},
        {"blank inside the Base64", "PROT1:" + payload.left(8) + " " + payload.mid(8), "SenhaFDB", none, {},
         "valor protegido de SenhaFDB"},
        {"junk inside the Base64", "PROT1:" + payload.left(8) + "*" + payload.mid(8), "SenhaFDB", none, {},
         "valor protegido de SenhaFDB"},
        {"key file readable by the group", fdb, "SenhaFDB", chmod(0640), {},
         "O arquivo de chave " + keyFile + " pode ser lido ou gravado por outros usuários (modo 0640)"},
        {"key file writable by others", fdb, "SenhaFDB", chmod(0602), {}, "(modo 0602)"},
        {"key file of the owner alone", fdb, "SenhaFDB", chmod(0400), "s3nha", {}},
        {"key file owned by another user", fdb, "SenhaFDB",
         [&] {
             if (root) {
                 ASSERT_EQ(::chown(name.constData(), 65534, 65534), 0);
             }
         },
         {}, root ? "O arquivo de chave " + keyFile + " pertence a outro usuário" : QString()},
        {"key file that cannot be read", fdb, "SenhaFDB",
         [&] {
             // A folder in place of the file fails to read even for root, whom mode bits would not
             // stop. It destroys the key, so this case must stay last.
             QFile::remove(keyFile);
             ASSERT_EQ(::mkdir(name.constData(), 0700), 0);
         },
         {}, "Não foi possível ler o arquivo de chave " + keyFile + ": "},
    };
    for (const auto &c : cases) {
        c.before();
        // Both texts are empty only for the foreign owner case without root, since giving a file
        // away needs that right.
        if (c.error.isEmpty() && c.plain.isEmpty())
            continue; // a case this user cannot make
        try {
            EXPECT_EQ(Protect::UnprotectValue(c.stored, c.keyName), c.plain) << c.what;
            EXPECT_EQ(Protect::NeedsProtecting(c.stored, c.keyName), c.rewrite) << c.what;
            // Reports a case that should have raised but came through both calls.
            EXPECT_TRUE(c.error.isEmpty()) << c.what;
        } catch (const Protect::EProtectError &e) {
            EXPECT_TRUE(!c.error.isEmpty() && e.Message().contains(c.error)) << c.what << ": " << Q(e.Message());
        }
        if (c.error.isEmpty() || QFileInfo(keyFile).isDir())
            continue;
        // The cases share one key file, so a refused mode or owner is put back before the next
        // one.
        ASSERT_EQ(::chmod(name.constData(), 0600), 0);
        if (root) {
            ASSERT_EQ(::chown(name.constData(), 0, 0), 0);
        }
    }
}
