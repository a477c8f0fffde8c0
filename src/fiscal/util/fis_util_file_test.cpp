/*
 * Exercises the file helpers against real files on disk. The path and error-code tests need no
 * folder. The others run in a fixture that gives each test a folder named after it, emptied before
 * the test and removed afterwards. Inside it, one helper plants files with a chosen content and
 * age, the functions under test work on full paths, and another helper reads the bytes back for
 * comparison. Steps within a test build on each other, since later calls find the files that
 * earlier ones left.
 */
#include "fiscal/util/fis_util_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <filesystem>
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <gtest/gtest.h>

using namespace FisUtil;

namespace {

// A fresh folder per test under the build's test folder, path with delimiter.
class FisUtilFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name comes from the test name alone, so two tests of this fixture must not
        // share a name. Removing the folder first clears what an interrupted run left behind,
        // which would otherwise upset the entry counts and the append results.
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = (vnftest::TestTmp() + "/fis_util_file/") + QString::fromLatin1(info->name()) + u'/';
        QDir(dir_).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir_));
    }
    void TearDown() override { QDir(dir_).removeRecursively(); }

    // Plants a file, optionally dated `ageSeconds` in the past. A failed ASSERT here leaves only
    // this helper: the failure is recorded, but the calling test goes on.
    void Make(const QString &name, const QByteArray &content = "x", int ageSeconds = 0)
    {
        QFile f(dir_ + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // The content is written and closed before the time is set through a second opening, so
        // that no later write moves the modification time back to now.
        if (ageSeconds) {
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
        }
    }
    QByteArray Read(const QString &name) const
    {
        QFile f(dir_ + name);
        // The marker keeps a missing file apart from an empty one, which reads as zero bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QString dir_;
};

} // namespace

TEST(FisUtilFilePaths, PathWithDelimAndApplicationPath)
{
    const struct {
        const char *in, *out;
    } cases[] = {
        {" /dados ", "/dados/"}, {"/dados/", "/dados/"}, {"", ""}, {"  ", ""}, {"dados", "dados/"}, {"/", "/"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PathWithDelim(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;

    const QString app = ApplicationPath();
    EXPECT_TRUE(app.startsWith(u'/') && app.endsWith(u'/')) << app.toStdString();
    // Ties the test to an executable named fiscal_test, found in the folder that ApplicationPath
    // returns.
    EXPECT_TRUE(QFile::exists(app + QStringLiteral("fiscal_test"))) << app.toStdString();
}

TEST(FisUtilFilePaths, GetLastErrorAsHexaStr)
{
    EXPECT_EQ(GetLastErrorAsHexaStr(5), QStringLiteral("00000005"));
    // The top bit is set in this code, so it must be handled as unsigned to give eight plain
    // digits.
    EXPECT_EQ(GetLastErrorAsHexaStr(0x800B010Au), QStringLiteral("800B010A"));
    // Set directly before the call, because other library calls may change errno. EACCES is 13 on
    // Linux, hence 0D at the end.
    errno = EACCES;
    EXPECT_EQ(GetLastErrorAsHexaStr(), QStringLiteral("0000000D"));
}

TEST_F(FisUtilFile, FindFilesMatchesTheMaskAndSorts)
{
    // The ages make time order differ from name order: b (300 s) is oldest, then c (200 s), then a
    // (100 s), while the names sort a, b, c. A sort by the wrong key therefore shows up.
    Make(QStringLiteral("b.xml"), "x", 300);
    Make(QStringLiteral("a.XML"), "x", 100);
    Make(QStringLiteral("c.xml"), "x", 200);
    Make(QStringLiteral("c.txt"));
    Make(QStringLiteral(".oculto.xml"), "x", 400);
    ASSERT_TRUE(QDir().mkpath(dir_ + QStringLiteral("pasta.xml")));

    // The old entry must vanish, which shows that the list is cleared and not added to.
    QStringList list{QStringLiteral("stale")};
    FindFiles(dir_ + QStringLiteral("*.xml"), list, false, fstFileName, fsdAscending);
    // The hidden file and the folder are both listed, and "a.XML" matches in spite of its letter
    // case.
    EXPECT_EQ(list, QStringList({".oculto.xml", "a.XML", "b.xml", "c.xml", "pasta.xml"}));
    FindFiles(dir_ + QStringLiteral("*.xml"), list, false, fstFileName, fsdNone);
    EXPECT_EQ(list.first(), QStringLiteral(".oculto.xml")) << "no direction sorts ascending";
    // "?" stands for exactly one character, so ".oculto.xml" and "pasta.xml" drop out. That also
    // keeps the folder, whose time is not set here, out of the date sorts below.
    FindFiles(dir_ + QStringLiteral("?.xml"), list, true, fstFileName, fsdDescending);
    EXPECT_EQ(list, QStringList({dir_ + "c.xml", dir_ + "b.xml", dir_ + "a.XML"}));
    FindFiles(dir_ + QStringLiteral("?.xml"), list, false, fstDateTime, fsdAscending);
    EXPECT_EQ(list, QStringList({"b.xml", "c.xml", "a.XML"})) << "oldest first";
    FindFiles(dir_ + QStringLiteral("?.xml"), list, true, fstDateTime, fsdDescending);
    EXPECT_EQ(list, QStringList({dir_ + "a.XML", dir_ + "c.xml", dir_ + "b.xml"}));

    FindFiles(dir_ + QStringLiteral("c.*"), list, false);
    // Sorted here only to make the comparison stable, as the call itself promises no order.
    list.sort();
    EXPECT_EQ(list, QStringList({"c.txt", "c.xml"})) << "unsorted: the file system's order";
    FindFiles(dir_ + QStringLiteral("*.*"), list, false);
    // Five files and one folder; "." and ".." are not counted.
    EXPECT_EQ(list.size(), 6);
    FindFiles(dir_ + QStringLiteral("*.pdf"), list, true);
    EXPECT_TRUE(list.isEmpty());
    // A folder that does not exist gives an empty list, not an error.
    FindFiles(dir_ + QStringLiteral("nada/*"), list, true);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(FisUtilFile, FilesExistsAndDeleteFiles)
{
    Make(QStringLiteral("SPED_1.txt"));
    Make(QStringLiteral("SPED_2.txt"));
    Make(QStringLiteral("outro.txt"));
    ASSERT_TRUE(QDir().mkpath(dir_ + QStringLiteral("SPED_pasta")));

    EXPECT_TRUE(FilesExists(dir_ + QStringLiteral("sped_1.TXT")));
    // A folder counts as an existing entry, just as in FindFiles.
    EXPECT_TRUE(FilesExists(dir_ + QStringLiteral("SPED_pasta")));
    EXPECT_FALSE(FilesExists(dir_ + QStringLiteral("SPED_3.txt")));
    EXPECT_FALSE(FilesExists(dir_ + QStringLiteral("nada/*")));

    // The folder cannot be deleted as a file: asked for errors, that raises.
    try {
        DeleteFiles(dir_ + QStringLiteral("SPED_pasta"), true);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Erro ao apagar: ") + dir_ + QStringLiteral("SPED_pasta"));
    }
    // Not asked: failures are skipped and the rest is still deleted.
    EXPECT_NO_THROW(DeleteFiles(dir_ + QStringLiteral("SPED*"), false));
    // The ".txt" in the mask leaves out SPED_pasta, which survives the deletion because it is a
    // folder.
    EXPECT_FALSE(FilesExists(dir_ + QStringLiteral("SPED_*.txt")));
    EXPECT_TRUE(FilesExists(dir_ + QStringLiteral("outro.txt")));
    // A mask without matches is no failed deletion, so nothing is raised even when errors are
    // asked for.
    EXPECT_NO_THROW(DeleteFiles(dir_ + QStringLiteral("nada.txt"), true));
}

TEST_F(FisUtilFile, WriteToTXTAppendsReplacesAndCreates)
{
    const QString f = dir_ + QStringLiteral("a.txt");
    // Append is asked for while the file does not exist yet, so this call creates it and the next
    // one adds the second line.
    WriteToTXT(f, "linha 1", true, true, false);
    WriteToTXT(f, "linha 2", true, true, false);
    EXPECT_EQ(Read("a.txt"), QByteArray("linha 1\r\nlinha 2\r\n"));
    WriteToTXT(f, "novo", false, false, false);
    EXPECT_EQ(Read("a.txt"), QByteArray("novo"));

    // Empty bytes leave an existing file untouched, whatever the flags.
    WriteToTXT(f, QByteArray(), false, true, false);
    EXPECT_EQ(Read("a.txt"), QByteArray("novo"));
    // On a missing file they create it, with CR LF when asked.
    WriteToTXT(dir_ + QStringLiteral("b.txt"), QByteArray(), true, false, false);
    WriteToTXT(dir_ + QStringLiteral("c.txt"), QByteArray(), true, true, false);
    EXPECT_EQ(Read("b.txt"), QByteArray(""));
    EXPECT_EQ(Read("c.txt"), QByteArray("\r\n"));

    WriteToTXT(QString(), "x", true, true, true);   // nothing, no error

    const QString nested = dir_ + QStringLiteral("x/y/z.txt");
    // Must come before the forced call, which creates x/y and would make this one succeed.
    EXPECT_THROW(WriteToTXT(nested, "z", true, false, false), std::filesystem::filesystem_error);
    WriteToTXT(nested, "z", true, false, true);
    EXPECT_EQ(Read("x/y/z.txt"), QByteArray("z"));
}

TEST_F(FisUtilFile, WriteToFileWritesExactlyTheBytes)
{
    // The length is given because the data holds a zero byte, at which a plain literal would end.
    const QByteArray binary("\x30\x82\x00\x0A\r\n\xFF", 7);
    // The longer text goes first, so that bytes left over from it would show if the second write
    // did not cut the file. This call also creates the cert folder.
    WriteToFile(dir_ + QStringLiteral("cert/c.der"), "a much longer old content", true);
    WriteToFile(dir_ + QStringLiteral("cert/c.der"), binary, true);
    EXPECT_EQ(Read("cert/c.der"), binary);
}

TEST_F(FisUtilFile, WriteLogTranslatesOnRequestAndNeverRaises)
{
    const QString log = dir_ + QStringLiteral("log.txt");
    // The literal is split after \x02 because "A" would otherwise be read as one more hexadecimal
    // digit. The CR LF inside the data becomes text, while the one that WriteLog adds stays a real
    // line break.
    WriteLog(log, QByteArray("\x02" "A\r\n\x03", 5), true);
    // Untranslated bytes keep their own CR LF and get another, hence the doubled line break
    // expected at the end.
    WriteLog(log, "<xml>\r\n", false);
    EXPECT_EQ(Read("log.txt"), QByteArray("[STX]A[CR][LF][ETX]\r\n<xml>\r\n\r\n"));
    EXPECT_NO_THROW(WriteLog(dir_ + QStringLiteral("nada/log.txt"), "x", false));
    // The log's missing folder is not created; the failed write just goes unreported.
    EXPECT_FALSE(QFile::exists(dir_ + QStringLiteral("nada")));
    EXPECT_NO_THROW(WriteLog(QString(), "x", true));
}

TEST_F(FisUtilFile, GetFileVersionReadsTheVersionedLibraryName)
{
    Make(QStringLiteral("libexemplo.so.1.2.3"));
    Make(QStringLiteral("programa"));
    // Five version numbers, of which the first four are kept; the three of libexemplo are filled
    // up with a zero.
    Make(QStringLiteral("libbeta.so.2.0.1.7.9"));
    namespace fs = std::filesystem;
    // The relative target is resolved from the link's own folder. The version 1.2.3 can only come
    // from the target's name, as the link's name carries just "1".
    fs::create_symlink("libexemplo.so.1.2.3", (dir_ + QStringLiteral("libexemplo.so.1")).toStdString());
    EXPECT_EQ(GetFileVersion(dir_ + QStringLiteral("libexemplo.so.1")), QStringLiteral("1.2.3.0"));
    EXPECT_EQ(GetFileVersion(dir_ + QStringLiteral("libbeta.so.2.0.1.7.9")), QStringLiteral("2.0.1.7"));
    EXPECT_EQ(GetFileVersion(dir_ + QStringLiteral("programa")), QString());
    // The name carries a version, but no such file exists, so the result is empty.
    EXPECT_EQ(GetFileVersion(dir_ + QStringLiteral("sumiu.so.1")), QString());
}
