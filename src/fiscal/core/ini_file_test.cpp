/*
 * Checks the INI classes from parsing to the bytes on disk. The first tests feed text to a
 * TMemIniFile and look at lookups, conversions and the place of new lines. The later ones write a
 * file with known bytes, open it through either class, change it and compare the whole file, which
 * covers encodings, line breaks and permissions. TempFile and WriteAll prepare these files under
 * the test folder, each under a name of its own.
 */
#include "fiscal/core/ini_file.h"

#include "fiscal/core/cp1252.h"

#include <QDir>
#include <QFile>

#include "testing/file_bytes.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <gtest/gtest.h>

namespace {

// Removes what an earlier run left under this name, so tests that need a missing file really start
// without one.
QString TempFile(const QString &name)
{
    QDir().mkpath((vnftest::TestTmp() + "/ini"));
    const QString path = (vnftest::TestTmp() + "/ini/") + name;
    QFile::remove(path);
    return path;
}

using vnftest::FileBytes;

void WriteAll(const QString &path, const QByteArray &bytes)
{
    // The file is closed, and its buffer flushed, when f goes out of scope, so the bytes are on
    // disk when the caller opens the path. A failed ASSERT leaves only this helper, not the test
    // that called it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(IniFile, HeaderExample)
{
    TMemIniFile ini;
    ini.SetText(QStringLiteral("[NFe_SP_P]\r\nNfeStatusServico_4.00=https://x/ws"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("nfe_sp_p"), QStringLiteral("NFESTATUSSERVICO_4.00"), {}),
              QStringLiteral("https://x/ws"));
}

TEST(IniFile, WindowsLineRules)
{
    TMemIniFile ini;
    // The text mixes LF, a lone CR and CR LF, and has spaces around names, a repeated key, a
    // comment containing "=", a line without "=", one without a key name and a second section that
    // differs only in case.
    ini.SetText(QStringLiteral("; title\n"
                               "   [ Geral ]  \n"
                               "  Chave =  a=b  \r"
                               "semigual\n"
                               "Chave=second\r\n"
                               ";Comentario=1\n"
                               "=orphan\n"
                               "[geral]\n"
                               "Outra=1\n"
                               "[Vazia]\n"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("GERAL"), QStringLiteral("chave"), {}), QStringLiteral("a=b"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Geral"), QStringLiteral(";Comentario")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Geral"), QStringLiteral("semigual")));
    // The first of two sections of one name is the one read.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Geral"), QStringLiteral("Outra"), QStringLiteral("none")),
              QStringLiteral("none"));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("vazia")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Nada")));

    QStringList keys, values, sections;
    ini.ReadSection(QStringLiteral("geral"), keys);
    // Listing shows both equal keys, although reading reaches only the first.
    EXPECT_EQ(keys, (QStringList{QStringLiteral("Chave"), QStringLiteral("Chave")}));
    ini.ReadSectionValues(QStringLiteral("geral"), values);
    EXPECT_EQ(values.first(), QStringLiteral("Chave=a=b"));
    ini.ReadSections(sections);
    EXPECT_EQ(sections, (QStringList{QStringLiteral("Geral"), QStringLiteral("geral"), QStringLiteral("Vazia")}));
    ini.ReadSection(QStringLiteral("Nada"), keys);
    EXPECT_TRUE(keys.isEmpty());
}

TEST(IniFile, TypedValues)
{
    TMemIniFile ini;
    // "0x1F" reads as 31 and "$10" as 16. "abc", an empty value and the missing key Z all fall
    // back to the default 7.
    ini.SetText(QStringLiteral("[S]\nA=12\nB=0x1F\nC=$10\nD=abc\nE=\nF=0\n"));
    const QString s = QStringLiteral("S");
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("A"), 7), 12);
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("B"), 7), 31);
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("C"), 7), 16);
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("D"), 7), 7);
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("E"), 7), 7);
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("Z"), 7), 7);
    EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("A"), false));
    EXPECT_FALSE(ini.ReadBool(s, QStringLiteral("F"), true));
    // "abc" is no number, so the default true passes through ReadInteger as 1 and comes back as
    // true.
    EXPECT_TRUE(ini.ReadBool(s, QStringLiteral("D"), true));
    ini.WriteBool(s, QStringLiteral("G"), true);
    ini.WriteInteger(s, QStringLiteral("H"), -5);
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("G"), {}), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("H"), 0), -5);
}

TEST(IniFile, WritingKeepsCommentsAndOrder)
{
    TMemIniFile ini;
    ini.SetText(QStringLiteral("; top\n[A]\nx=1\n; about y\ny=2\n\n[B]\n\n"));
    // The new value is trimmed to "10" and the key keeps the file's lower-case spelling, which
    // gives "x=10".
    ini.WriteString(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral(" 10 "));
    // The last key of A is y, so z goes right after it and before the blank line that closes the
    // section.
    ini.WriteString(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3"));
    // B has no key, only a blank line, so the new key goes in front of that line.
    ini.WriteString(QStringLiteral("B"), QStringLiteral("k"), QStringLiteral("v"));
    ini.WriteString(QStringLiteral("C"), QStringLiteral("n"), QStringLiteral("m"));
    EXPECT_EQ(ini.GetStrings(), (QStringList{QStringLiteral("; top"), QStringLiteral("[A]"),
                                             QStringLiteral("x=10"), QStringLiteral("; about y"),
                                             QStringLiteral("y=2"), QStringLiteral("z=3"), QString(),
                                             QStringLiteral("[B]"), QStringLiteral("k=v"), QString(),
                                             QStringLiteral("[C]"), QStringLiteral("n=m")}));
    ini.DeleteKey(QStringLiteral("A"), QStringLiteral("Y"));
    ini.EraseSection(QStringLiteral("b"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("A"), QStringLiteral("y")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("B")));
    // Erasing B moves C from position 2 to 1, so this read succeeds only when the index has been
    // rebuilt.
    EXPECT_EQ(ini.ReadString(QStringLiteral("C"), QStringLiteral("N"), {}), QStringLiteral("m"));
}

TEST(IniFile, FilesAreWindows1252AndWrittenAtOnce)
{
    const QString path = TempFile(QStringLiteral("conf.ini"));
    WriteAll(path, ToCp1252(QStringLiteral("[Emitente]\r\nNome=\"Padaria São João\"\r\n")));
    {
        TIniFile ini(path);
        // The profile rules drop a pair of quotes; the memory document keeps them.
        EXPECT_EQ(ini.ReadString(QStringLiteral("emitente"), QStringLiteral("nome"), {}),
                  QStringLiteral("Padaria São João"));
        // A second document opened on the same path shows the stored value with its quotes, so
        // only the reading side of TIniFile drops them.
        EXPECT_EQ(TMemIniFile(path).ReadString(QStringLiteral("Emitente"), QStringLiteral("Nome"), {}),
                  QStringLiteral("\"Padaria São João\""));
        ini.WriteString(QStringLiteral("Emitente"), QStringLiteral("Cidade"), QStringLiteral("Maceió"));
    }
    // The file is compared without an UpdateFile call, because WriteString of TIniFile saves by
    // itself. The quotes around Nome survive, as that line was not written to.
    EXPECT_EQ(FileBytes(path),
              ToCp1252(QStringLiteral("[Emitente]\r\nNome=\"Padaria São João\"\r\nCidade=Maceió\r\n")));

    // A file with the UTF-8 mark is read and written as UTF-8.
    const QString utf8 = TempFile(QStringLiteral("utf8.ini"));
    WriteAll(utf8, QByteArray("\xEF\xBB\xBF[A]\r\nx=a\xC3\xA7\xC3\xA3o\r\n"));
    TMemIniFile mem(utf8);
    EXPECT_EQ(mem.ReadString(QStringLiteral("A"), QStringLiteral("x"), {}), QStringLiteral("ação"));
    mem.WriteString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("é"));
    EXPECT_EQ(FileBytes(utf8), QByteArray("\xEF\xBB\xBF[A]\r\nx=a\xC3\xA7\xC3\xA3o\r\n"));  // not yet
    mem.UpdateFile();
    // The mark stays at the front, and "é" is written as the two bytes C3 A9 instead of the single
    // byte of Windows-1252.
    EXPECT_EQ(FileBytes(utf8), QByteArray("\xEF\xBB\xBF[A]\r\nx=a\xC3\xA7\xC3\xA3o\r\ny=\xC3\xA9\r\n"));

    // A missing file reads as empty and is created by the first write.
    const QString fresh = TempFile(QStringLiteral("new.ini"));
    TIniFile created(fresh);
    EXPECT_FALSE(created.SectionExists(QStringLiteral("A")));
    created.WriteBool(QStringLiteral("A"), QStringLiteral("b"), false);
    // Neither the header nor the key was read from a file, so both lines get the default CR LF.
    EXPECT_EQ(FileBytes(fresh), QByteArray("[A]\r\nb=0\r\n"));
}

TEST(IniFile, LinesNotWrittenToKeepTheirBytes)
{
    // Spacing, case, quotes, LF breaks and a last line without a break, as
    // another editor may leave them; only the written key's line changes.
    const QByteArray before = ToCp1252(QStringLiteral("; São Paulo\n"
                                                      "[ PARAM_IMPRES ]\n"
                                                      "  IMPRESSORA = \"Caixa 1\"  \n"
                                                      "\n"
                                                      "[PARAM_CONEXBD]\r\n"
                                                      "camFDB = c:\\old.fdb\r\n"
                                                      "SenhaFDB=PROT1:abc\r"
                                                      "[Outra]\n"
                                                      "x =  1"));
    const QString path = TempFile(QStringLiteral("bytes.ini"));
    WriteAll(path, before);
    TMemIniFile ini(path);
    ini.UpdateFile();
    // Saving without a change must give back the same bytes, including the mixed breaks and the
    // last line that has none.
    EXPECT_EQ(FileBytes(path), before);

    // The key matches without regard to case. Its line is rebuilt as "camFDB=/srv/nfce.fdb",
    // without the spaces around "=" but with its old CR LF.
    ini.WriteString(QStringLiteral("PARAM_CONEXBD"), QStringLiteral("CAMFDB"), QStringLiteral("/srv/nfce.fdb"));
    // The new line follows SenhaFDB, which keeps its lone CR, and brings a CR LF of its own.
    ini.WriteString(QStringLiteral("PARAM_CONEXBD"), QStringLiteral("HostFDB"), QStringLiteral("servidor"));
    // The value equals the stored one, so "x =  1" keeps its spacing and still ends the file
    // without a break.
    ini.WriteString(QStringLiteral("Outra"), QStringLiteral("X"), QStringLiteral("1")); // unchanged value
    ini.UpdateFile();
    EXPECT_EQ(FileBytes(path), ToCp1252(QStringLiteral("; São Paulo\n"
                                                     "[ PARAM_IMPRES ]\n"
                                                     "  IMPRESSORA = \"Caixa 1\"  \n"
                                                     "\n"
                                                     "[PARAM_CONEXBD]\r\n"
                                                     "camFDB=/srv/nfce.fdb\r\n"
                                                     "SenhaFDB=PROT1:abc\r"
                                                     "HostFDB=servidor\r\n"
                                                     "[Outra]\n"
                                                     "x =  1")));
}

TEST(IniFile, OwnerOnlyFilesAndUtf8Writing)
{
    const QString path = TempFile(QStringLiteral("private.ini"));
    WriteAll(path, QByteArray("[A]\r\nx=1\r\n"));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther);
    TMemIniFile keeps(path);
    keeps.UpdateFile();
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::ReadOther); // a file keeps its mode

    TIniFile ini(path);
    ini.SetOwnerOnly(true);
    // The file was read without the mark and would be saved as Windows-1252, which has no U+0100.
    // The switch must come before the write, since that write saves at once.
    ini.SetUtf8(true);
    ini.WriteString(QStringLiteral("A"), QStringLiteral("y"), QString(QChar(0x100)) + QChar(0x84));
    // Qt reports the owner's rights a second time as those of the current user, so the expected
    // set names both pairs.
    EXPECT_EQ(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ReadUser | QFileDevice::WriteUser);
    // U+0100 becomes C4 80 and U+0084 becomes C2 84 in UTF-8.
    EXPECT_EQ(FileBytes(path), QByteArray("\xEF\xBB\xBF[A]\r\nx=1\r\ny=\xC4\x80\xC2\x84\r\n"));
    EXPECT_EQ(TMemIniFile(path).ReadString(QStringLiteral("A"), QStringLiteral("y"), {}),
              QString(QChar(0x100)) + QChar(0x84));

    // The restricted mode must also hold for a file that the write itself creates, where there is
    // no earlier mode to narrow.
    const QString fresh = TempFile(QStringLiteral("private-new.ini"));
    TIniFile created(fresh);
    created.SetOwnerOnly(true);
    created.WriteString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"));
    EXPECT_FALSE(QFile::permissions(fresh) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}
