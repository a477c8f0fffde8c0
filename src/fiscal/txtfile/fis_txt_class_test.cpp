/*
 * Checks the text writer through its public interface: the bytes that reach the file, the text the
 * formatters return, and the exceptions and messages on bad input. The file tests share a fixture
 * that points a writer at a path in its own temporary folder, while the formatter tests use a bare
 * writer, as they touch no file. Files are compared as raw bytes, because encoding and line ends
 * are part of the format. One test changes process-wide number settings and puts them back at its
 * end. The last one uses a derived SPED block whose overridden hooks record the order of their
 * calls.
 */
#include "fiscal/txtfile/fis_txt_class.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/date_time.h"
#include "fiscal/core/fis_consts.h"
#include "fiscal/txtfile/fis_sped.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace {

// Gives an empty array both for an empty file and for one that cannot be opened; a test that must
// tell them apart has to ask QFile::exists.
QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A writer set up as the SPED components set their blocks, on a file in a
// temporary folder.
class FisTXTClassFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so nothing is written to a
        // bad path.
        ASSERT_TRUE(dir.isValid());
        // Only the path is made here; the file does not exist until a test writes it, which the
        // checks with QFile::exists rely on.
        path = dir.filePath(QStringLiteral("sped.txt"));
        txt.SetDelimitador(QStringLiteral("|"));
        txt.SetReplaceDelimitador(false);
        txt.SetCurMascara(QStringLiteral("#0.00"));
        txt.SetTrimString(true);
        txt.SetNomeArquivo(path);
    }

    // Declared first and so destroyed last: the folder is removed after the writer is gone.
    QTemporaryDir dir;
    QString path;
    TFisTXTClass txt;
};

// A writer with a delimiter and nothing else set, for the field formatters.
void Formatter(TFisTXTClass &txt, const QString &mascara = QString())
{
    txt.SetDelimitador(QStringLiteral("|"));
    txt.SetCurMascara(mascara);
}

} // namespace

TEST_F(FisTXTClassFile, HeaderExample)
{
    txt.Reset();
    // The int 7 picks the integer LFill. No field ends with a delimiter, so the last "|" in the
    // file comes from Add.
    txt.Add(txt.LFill(QStringLiteral("C100")) + txt.LFill(7, 3) + txt.DFill(1234.5, 2));
    txt.WriteBuffer();
    EXPECT_EQ(ReadBytes(path), QByteArray("|C100|007|1234,50|\r\n"));
}

TEST_F(FisTXTClassFile, WritesWindows1252WithCrLfAndNoByteOrderMark)
{
    // The amount has Size 0 and no mask of its own, so the fixture's "#0.00" formats it as
    // "1234,50".
    txt.Add(txt.LFill(QStringLiteral("0000")) + txt.LFill(QStringLiteral("Ação Comércio Ltda")) +
            txt.LFill(EncodeDate(2024, 1, 31)) + txt.LFill(1234.5, 0));
    txt.Add(txt.LFill(QStringLiteral("0990")) + txt.LFill(2, 0));
    txt.WriteBuffer();
    // In Windows-1252 ç, ã and é are the single bytes E7, E3 and E9. A hex escape runs on over any
    // hex digit that follows; here o and r end it.
    EXPECT_EQ(ReadBytes(path), QByteArray("|0000|A\xE7\xE3o Com\xE9rcio Ltda|31012024|1234,50|\r\n"
                                          "|0990|2|\r\n"));
}

TEST_F(FisTXTClassFile, EmptyLinesAreNotAdded)
{
    EXPECT_EQ(txt.Add(QString()), -1);
    // Trimming takes the tab as well as the blanks, so nothing is left to add.
    EXPECT_EQ(txt.Add(QStringLiteral("  \t ")), -1);
    EXPECT_TRUE(txt.Conteudo().isEmpty());
    // Index 0 shows that the two refused lines took no place in the buffer. The blanks are trimmed
    // before the delimiter is added, hence "|A|1|".
    EXPECT_EQ(txt.Add(QStringLiteral("  |A|1  ")), 0);
    EXPECT_EQ(txt.Conteudo(), QStringList{QStringLiteral("|A|1|")});

    txt.SetTrimString(false);
    // Without trimming a single blank is a line of its own and gets its delimiter; the next line,
    // added with AddDelimiter false, stays as passed.
    EXPECT_EQ(txt.Add(QStringLiteral(" ")), 1);
    EXPECT_EQ(txt.Add(QStringLiteral("|B"), false), 2);
    EXPECT_EQ(txt.Conteudo().mid(1), (QStringList{QStringLiteral(" |"), QStringLiteral("|B")}));
}

TEST_F(FisTXTClassFile, BufferIsWrittenInSlicesOfLinhasBuffer)
{
    txt.SetLinhasBuffer(3);
    txt.Add(QStringLiteral("|1"));
    txt.Add(QStringLiteral("|2"));
    EXPECT_FALSE(QFile::exists(path));
    // The third line fills the slice, so Add writes all three and still returns 2, the line's
    // place before the buffer was emptied.
    EXPECT_EQ(txt.Add(QStringLiteral("|3")), 2);
    EXPECT_EQ(ReadBytes(path), QByteArray("|1|\r\n|2|\r\n|3|\r\n"));
    EXPECT_TRUE(txt.Conteudo().isEmpty());

    txt.Add(QStringLiteral("|4"));
    txt.WriteBuffer(); // the end of a block: the rest is appended
    EXPECT_EQ(ReadBytes(path), QByteArray("|1|\r\n|2|\r\n|3|\r\n|4|\r\n"));
    EXPECT_TRUE(txt.Conteudo().isEmpty());
}

TEST_F(FisTXTClassFile, WithoutLinhasBufferTheLinesStayAndAreWrittenAgain)
{
    // A negative size is stored as 0, which turns off writing from within Add.
    txt.SetLinhasBuffer(-5);
    EXPECT_EQ(txt.LinhasBuffer(), 0);
    for (int i = 0; i < 5; ++i)
        txt.Add(QStringLiteral("|x"));
    EXPECT_FALSE(QFile::exists(path));
    txt.WriteBuffer();
    // The five lines are still buffered after the first write, so the second appends them again
    // and the file holds ten.
    txt.WriteBuffer();
    EXPECT_EQ(ReadBytes(path), QByteArray("|x|\r\n").repeated(10));
    EXPECT_EQ(txt.Conteudo().size(), 5);
}

TEST_F(FisTXTClassFile, ExistingFileIsAppendedUntilReset)
{
    {
        // The inner scope closes this handle, and so flushes its bytes, before the writer appends
        // to the same file.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
    }
    txt.Add(QStringLiteral("|new"));
    txt.WriteBuffer();
    EXPECT_EQ(ReadBytes(path), QByteArray("old\r\n|new|\r\n"));

    txt.Reset();
    EXPECT_TRUE(txt.Conteudo().isEmpty());
    // Reset deletes the file without making a new one; the next write creates it.
    EXPECT_FALSE(QFile::exists(path));
    txt.Add(QStringLiteral("|again"));
    txt.WriteBuffer();
    EXPECT_EQ(ReadBytes(path), QByteArray("|again|\r\n"));
}

// Reset must start each generation with an empty file: one that cannot be
// deleted is emptied instead of being appended to.
TEST_F(FisTXTClassFile, ResetEmptiesAFileThatCannotBeDeleted)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root deletes files in read-only folders";
    const QString sub = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(sub));
    txt.SetNomeArquivo(sub + QStringLiteral("/sped.txt"));
    txt.Add(QStringLiteral("|old"));
    txt.WriteBuffer();
    // On POSIX systems deleting a file needs write permission on its folder, but emptying it needs
    // only write permission on the file itself. A folder that is only readable and searchable thus
    // makes the deletion fail and the truncation succeed.
    std::filesystem::permissions(sub.toStdString(), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_exec);
    txt.Reset();
    txt.Add(QStringLiteral("|new"));
    txt.WriteBuffer();
    EXPECT_EQ(ReadBytes(txt.NomeArquivo()), QByteArray("|new|\r\n"));
    // Gives the folder its write permission back, so that the temporary directory can delete its
    // contents. The EXPECT above does not end the test, so this line is reached even when it
    // fails.
    std::filesystem::permissions(sub.toStdString(), std::filesystem::perms::owner_all);
}

TEST_F(FisTXTClassFile, ResetRaisesWhenTheFileCanBeNeitherDeletedNorEmptied)
{
    // A folder under the output name passes the existence test but can be neither removed as a
    // file nor opened for writing, so Reset runs out of ways.
    const QString folder = dir.filePath(QStringLiteral("a_folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    txt.SetNomeArquivo(folder);
    txt.Add(QStringLiteral("|x"));
    try {
        txt.Reset();
        FAIL() << "Reset did not raise";
    } catch (const EFisTXTClassErro &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Arquivo \"%1\" não pode ser apagado nem esvaziado").arg(folder));
    }
    // The buffer is emptied before the file is tried, so the exception does not bring the line
    // back.
    EXPECT_TRUE(txt.Conteudo().isEmpty());
}

TEST_F(FisTXTClassFile, MissingFileNameAndFileErrors)
{
    txt.SetNomeArquivo(QString());
    txt.Add(QStringLiteral("|x"));
    try {
        txt.WriteBuffer();
        FAIL() << "WriteBuffer did not raise";
    } catch (const EFisTXTClassErro &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("\"NomeArquivo\" não especificado"));
    }
    // One line is already buffered, so the next Add reaches the size of 2 and triggers a write,
    // whose exception passes through Add.
    txt.SetLinhasBuffer(2);
    EXPECT_THROW(txt.Add(QStringLiteral("|y")), EFisTXTClassErro);

    // A missing folder is the file system's error; the lines stay buffered.
    txt.SetNomeArquivo(dir.filePath(QStringLiteral("no/such/folder/sped.txt")));
    EXPECT_ANY_THROW(txt.WriteBuffer());
    // Two lines, because "|y" had been appended before the write in its Add failed.
    EXPECT_EQ(txt.Conteudo().size(), 2);
    // The file does not exist, so Reset returns after emptying the buffer and never tries to
    // delete anything.
    EXPECT_NO_THROW(txt.Reset());
}

TEST(FisTXTClass, TextFields)
{
    TFisTXTClass txt;
    Formatter(txt);
    // Size 0 neither fills nor cuts. An empty text with Size 3 is filled to "|000" unless Nulo is
    // set, which gives the delimiter alone.
    struct Case {
        const char *value;
        int size;
        bool nulo;
        char16_t fill;
        const char *expected;
    } cases[] = {
        {"ABCDE", 3, false, u'0', "|ABC"}, {"7", 3, false, u'0', "|007"}, {"", 3, true, u'0', "|"},
        {"", 3, false, u'0', "|000"},      {"", 0, false, u'0', "|"},     {"ab", 4, false, u' ', "|  ab"},
        {"ABC", 3, false, u'0', "|ABC"},   {"ABC", 0, false, u'0', "|ABC"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(txt.LFill(QString::fromUtf8(c.value), c.size, c.nulo, QChar(c.fill)), QString::fromUtf8(c.expected))
            << c.value << " size " << c.size;

    // Trimming and delimiter removal are off by default, so the blanks and the inner "|" stay.
    EXPECT_EQ(txt.LFill(QStringLiteral(" a|b ")), u"| a|b ");
    txt.SetTrimString(true);
    txt.SetReplaceDelimitador(true);
    EXPECT_EQ(txt.LFill(QStringLiteral(" a|b ")), u"|ab");
    // Nulo sees two blanks, not an empty text; trimming then leaves nothing, and the filling makes
    // "00" of it.
    EXPECT_EQ(txt.LFill(QStringLiteral("  "), 2, true), u"|00"); // blanks are not empty

    txt.SetTrimString(false);
    EXPECT_EQ(txt.RFill(QStringLiteral("ab"), 4), u"|ab  ");
    EXPECT_EQ(txt.RFill(QStringLiteral("abcdef"), 3), u"|abc");
    // The '?' fills the end and also replaces the blank inside the text.
    EXPECT_EQ(txt.RFill(QStringLiteral("a b"), 5, u'?'), u"|a?b??");
    EXPECT_EQ(txt.RFill(QStringLiteral(" ab ")), u"| ab ");
    txt.SetTrimString(true);
    // Trimming comes first: "ab" has two characters, so one '*' fills it to 3.
    EXPECT_EQ(txt.RFill(QStringLiteral(" ab "), 3, u'*'), u"|ab*");
}

TEST(FisTXTClass, IntegerAndDateFields)
{
    TFisTXTClass txt;
    Formatter(txt);
    EXPECT_EQ(txt.LFill(7, 3), u"|007");
    // Cutting keeps the leading digits, so a number wider than its field changes its value instead
    // of raising.
    EXPECT_EQ(txt.LFill(12345, 3), u"|123");
    // "-5" counts as two characters, so two zeros go in front of the sign.
    EXPECT_EQ(txt.LFill(-5, 4), u"|00-5");
    EXPECT_EQ(txt.LFill(0, 0), u"|0");
    EXPECT_EQ(txt.LFill(0, 3, true), u"|");
    // Too large for a 32-bit int; the explicit int64_t picks the 64-bit overload.
    EXPECT_EQ(txt.LFill(int64_t{9876543210}, 0), u"|9876543210");

    EXPECT_EQ(txt.LFill(EncodeDate(2021, 6, 11)), u"|11062021");
    EXPECT_EQ(txt.LFill(EncodeDateTime(2021, 6, 11, 23, 59, 0, 0), QStringLiteral("ddmmyyyy")), u"|11062021");
    EXPECT_EQ(txt.LFill(TDateTime(), QStringLiteral("ddmmyyyy"), true), u"|");
    // A default TDateTime is zero, which stands for 30 December 1899 and is printed unless Nulo is
    // set.
    EXPECT_EQ(txt.LFill(TDateTime()), u"|30121899");
}

TEST(FisTXTClass, NumberFieldsWithAndWithoutMask)
{
    TFisTXTClass txt;
    Formatter(txt, QStringLiteral("#0.00"));
    // An empty mask in a row falls back to the writer's "#0.00", while "#" selects implied
    // decimals. The double nearest 2.675 lies just below it, but four places first make it exactly
    // 2.6750, which then rounds up to "2,68". For -12.5 the text "-12,50" becomes "-1250", and
    // Size 6 puts one zero before the sign.
    struct Case {
        double value;
        int size, decimals;
        bool nulo;
        const char *mask;
        const char *expected;
    } cases[] = {
        // Masked: four places first (ties to even), then the mask's decimals
        // rounded half away from zero; Size and Decimal play no part.
        {1234.5, 0, 2, false, "", "|1234,50"},
        {1234.5, 10, 0, false, "", "|1234,50"},
        {-1234.5, 0, 2, false, "", "|-1234,50"},
        {0, 0, 2, false, "", "|0,00"},
        {0, 0, 2, true, "", "|"},
        {2.675, 0, 2, false, "", "|2,68"},
        {0.125, 0, 2, false, "", "|0,13"},
        {1234.5678, 0, 2, false, "#0.000", "|1234,568"},
        {1234567.5, 0, 2, false, "#,0.00", "|1.234.567,50"},
        // Without a mask: implied decimals, filled or cut to Size.
        {1234.5, 8, 2, false, "#", "|00123450"},
        {12.5, 0, 2, false, "#", "|1250"},
        {12.5, 3, 2, false, "#", "|125"},
        {2.5, 0, 0, false, "#", "|3"},
        {-12.5, 6, 2, false, "#", "|0-1250"},
        {0.001, 4, 2, false, "#", "|0000"},
        {0.001, 4, 2, true, "#", "|"},
        {0.5, 4, 2, true, "#", "|0050"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(txt.LFill(c.value, c.size, c.decimals, c.nulo, u'0', QString::fromLatin1(c.mask)),
                  QString::fromLatin1(c.expected))
            << c.value << " mask '" << c.mask << "'";

    TFisTXTClass plain;
    Formatter(plain, QString());
    // With no mask at all the writer behaves as with "#": 12.5 gives "1250", filled to six
    // characters.
    EXPECT_EQ(plain.LFill(12.5, 6), u"|001250");
    EXPECT_EQ(plain.LFill(12.5, 6, 2, false, u' '), u"|  1250");
}

// The layout's decimal comma holds whatever the process-wide number format says.
TEST(FisTXTClass, MaskedNumbersIgnoreTheProcessDecimalSeparator)
{
    const TFormatSettings saved = FormatSettings;
    const QChar savedDecimal = FisConsts::DecimalSeparator;
    const QChar savedThousand = FisConsts::ThousandSeparator;
    // Swaps point and comma, so a formatter that followed the process settings would print
    // "1234.50" and fail the checks.
    FormatSettings.DecimalSeparator = u'.';
    FormatSettings.ThousandSeparator = u',';
    FisConsts::DecimalSeparator = u'.';
    FisConsts::ThousandSeparator = u',';

    TFisTXTClass txt;
    Formatter(txt, QStringLiteral("#0.00"));
    EXPECT_EQ(txt.LFill(1234.5, 0), u"|1234,50");
    EXPECT_EQ(txt.DFill(1234.5, 2), u"|1234,50");
    EXPECT_EQ(txt.VLFill(QVariant(1234.5), 0), u"|1234,50");

    // Other tests in the same process share these settings. EXPECT goes on after a failure, so a
    // wrong field above does not keep them from being restored.
    FormatSettings = saved;
    FisConsts::DecimalSeparator = savedDecimal;
    FisConsts::ThousandSeparator = savedThousand;
}

TEST(FisTXTClass, DFillAndVariants)
{
    TFisTXTClass txt;
    Formatter(txt, QStringLiteral("#0.00"));
    EXPECT_EQ(txt.DFill(1234.5), u"|1234,50");
    EXPECT_EQ(txt.DFill(1234567.891, 2), u"|1234567,89");
    EXPECT_EQ(txt.DFill(0, 2, true), u"|");
    EXPECT_EQ(txt.DFill(0, 2), u"|0,00");
    // Together with the next line this tells the rounding rule: ties to even would give 2 and -2,
    // halves away from zero give 3 and -3.
    EXPECT_EQ(txt.DFill(2.5, 0), u"|3");
    EXPECT_EQ(txt.DFill(-2.5, 0), u"|-3");
    // The double nearest 1.005 lies slightly below it, so rounding its exact binary value would
    // give "1,00"; the expected field follows the decimal digits.
    EXPECT_EQ(txt.DFill(1.005, 2), u"|1,01");
    EXPECT_EQ(txt.DFill(0.12345, 4), u"|0,1235");

    EXPECT_EQ(txt.VDFill(QVariant()), u"|");
    // A variant holding nullptr is valid but null and must count as empty, unlike the 0 in the
    // next check, which is a value.
    EXPECT_EQ(txt.VDFill(QVariant::fromValue(nullptr)), u"|");
    EXPECT_EQ(txt.VDFill(QVariant(0)), u"|0,00");
    EXPECT_EQ(txt.VDFill(QVariant(12.345), 3), u"|12,345");
    EXPECT_THROW(txt.VDFill(QVariant(QStringLiteral("abc"))), EConvertError);

    EXPECT_EQ(txt.VLFill(QVariant(), 0), u"|");
    EXPECT_EQ(txt.VLFill(QVariant::fromValue(nullptr), 0), u"|");
    EXPECT_EQ(txt.VLFill(QVariant(0.0), 0), u"|0,00");
    EXPECT_EQ(txt.VLFill(QVariant(5), 0), u"|5,00");
    // The mask "#" overrides the writer's "#0.00": 12 becomes "1200" and is filled to five
    // characters.
    EXPECT_EQ(txt.VLFill(QVariant(qlonglong(12)), 5, 2, u'0', QStringLiteral("#")), u"|01200");
    try {
        txt.VLFill(QVariant(QStringLiteral("12")), 0);
        FAIL() << "VLFill of a text did not raise";
    } catch (const EFisTXTClassErro &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Parâmetro \"Value\" não possui um valor numérico."));
    }
}

TEST(FisTXTClass, CheckReportsFailuresThroughOnError)
{
    TFisTXTClass txt;
    QStringList errors;
    txt.Check(false, QStringLiteral("lost")); // no handler: nothing happens

    txt.SetOnError([&](const QString &msg) { errors << msg; });
    // Must report nothing: the list compared below has entries for the two failed checks only.
    txt.Check(true, QStringLiteral("ok"));
    txt.Check(false, QStringLiteral("(0-0000) ENTIDADE: O CNPJ \"%s\" digitado é inválido!"),
              {QStringLiteral("11222333000180")});
    // Six specifiers take the six arguments in order; "%%" takes none. "%5d" fills 42 on the left
    // and "%-3s" fills "a" on the right.
    txt.Check(false, QStringLiteral("%d%% de %s: %.3f / %f / %5d|%-3s|"),
              {15, QStringLiteral("C170"), 1.5, 2.0, 42, QStringLiteral("a")});
    EXPECT_EQ(errors, (QStringList{QStringLiteral("(0-0000) ENTIDADE: O CNPJ \"11222333000180\" digitado é inválido!"),
                                   QStringLiteral("15% de C170: 1,500 / 2,00 /    42|a  |")}));

    // The message is formatted before the condition is looked at.
    EXPECT_THROW(txt.Check(true, QStringLiteral("%d"), {}), EConvertError);
    // A text that is no integer raises for "%d" although the condition is true.
    EXPECT_THROW(txt.Check(true, QStringLiteral("%d"), {QStringLiteral("x")}), EConvertError);
}

namespace {

// Records each hook call in order, so the test can tell that the old records are released before
// new ones are created.
class Bloco : public FisSped::TFisSPED {
public:
    QStringList calls;
    void CriaRegistros() override { calls << QStringLiteral("cria"); }
    void LiberaRegistros() override { calls << QStringLiteral("libera"); }
};

} // namespace

TEST(FisSPED, LimpaRegistrosFreesEmptiesAndCreates)
{
    Bloco bloco;
    EXPECT_FALSE(bloco.Gravado());
    EXPECT_EQ(bloco.LinhasBuffer(), 0);
    EXPECT_TRUE(bloco.Delimitador().isEmpty());
    bloco.SetDelimitador(QStringLiteral("|"));
    bloco.Add(QStringLiteral("|C001|0"));
    bloco.SetDT_INI(EncodeDate(2024, 1, 1));
    bloco.LimpaRegistros();
    EXPECT_EQ(bloco.calls, (QStringList{QStringLiteral("libera"), QStringLiteral("cria")}));
    EXPECT_TRUE(bloco.Conteudo().isEmpty());
    // LimpaRegistros empties the lines but leaves the start date of the period as it was set.
    EXPECT_EQ(bloco.DT_INI(), EncodeDate(2024, 1, 1));

    // The base class can be used by itself, so a block that overrides neither hook can be emptied
    // too.
    FisSped::TFisSPED base;
    base.Add(QStringLiteral("x"));
    base.LimpaRegistros();
    EXPECT_TRUE(base.Conteudo().isEmpty());
}
