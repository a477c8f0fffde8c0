// The checker passes on the public samples and finds each fault in mutated copies, the
// EFD ICMS/IPI ones also against the practical guide of each layout.
#include "sped/testing/sped_checker.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <functional>

using namespace SpedChecker;
using namespace Qt::StringLiterals;

namespace {

// Initialised before main runs, so SharedDir() has to answer without any setup done by main or by
// a test.
const QString kSamples = (vnftest::SharedDir() + "/samples/sped");

// The paths come sorted by file name, so failures are reported in the same order on each run. A
// missing folder gives an empty list and no error here; the caller has to check the count.
QStringList Samples()
{
    QStringList paths;
    for (const QString &name : QDir(kSamples).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        paths << kSamples + u'/' + name;
    return paths;
}

// A file that cannot be opened is recorded as a failure but does not stop the test, because
// gtest's ASSERT macros cannot be used in a function that returns a value. The result is then a
// list of one empty string, so index 0 stays valid while higher ones do not.
QStringList SampleLines(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QString text = QString::fromUtf8(f.readAll());
    // The line feed that ends the file would become an empty last element after the split, and
    // would count as one more line: "a\nb\n" has to give two lines, not three.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

// Finds the first line that begins with the given text. Callers pass the code with both
// delimiters, so a match is on the whole code. When nothing matches, the test is marked failed and
// 0 is returned, which keeps the index usable on a non-empty list; the mutation then hits the 0000
// line of a test that has already failed.
int IndexOf(const QStringList &lines, const QString &start)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(start))
            return i;
    ADD_FAILURE() << "no line " << start.toStdString();
    return 0;
}

// Overwrites the whole line, not just the matched start, so the new text must be a complete record
// with its closing delimiter. The number of lines stays the same, which keeps the totals of the
// other records true.
void Replace(QStringList &lines, const QString &start, const QString &with) { lines[IndexOf(lines, start)] = with; }

} // namespace

TEST(SpedChecker, PassesOnThePublicSamples)
{
    const QStringList samples = Samples();
    // An empty folder would let the loop below pass without checking anything. Adding a sample
    // means raising this number.
    ASSERT_EQ(samples.size(), 3);
    for (const QString &path : samples) {
        // The byte rules are left out because the stored ICMS/IPI sample has line feeds without
        // carriage return, which TBytes::Check reports.
        const QStringList faults = CheckFile(path, TBytes::Ignore);
        EXPECT_TRUE(faults.isEmpty()) << path.toStdString() << "\n" << Joined(faults);
    }
}

TEST(SpedChecker, FindsEachFaultInAMutatedCopy)
{
    // One case: the name is printed on failure, the change edits the lines in place, and the fault
    // is a piece of the message expected, in UTF-8.
    struct Mutation {
        const char *name;
        std::function<void(QStringList &)> change;
        const char *fault;
    };
    // The numbers belong to this sample: block C has 5 lines and the file 116, so a 9999 of 115 is
    // one short. A changed sample needs new numbers here. In the split block, move() takes C100
    // out first, which shifts D001 down by one, so C100 lands right after D001 and outside its own
    // block.
    const Mutation mutations[] = {
        {"a line without its closing delimiter", [](QStringList &l) { l[2].chop(1); },
         "does not start and end with \"|\""},
        {"a line without its opening delimiter", [](QStringList &l) { l[2].remove(0, 1); },
         "does not start and end with \"|\""},
        {"a block without its opener", [](QStringList &l) { l.removeAt(IndexOf(l, QStringLiteral("|C001|"))); },
         "block C does not start with C001"},
        {"a block without its closer", [](QStringList &l) { l.removeAt(IndexOf(l, QStringLiteral("|C990|"))); },
         "block C does not end with C990"},
        {"a closer counting one line more", [](QStringList &l) { Replace(l, QStringLiteral("|C990|"), QStringLiteral("|C990|6|")); },
         "C990 counts 6 lines, the block has 5"},
        {"an opener without data followed by records",
         [](QStringList &l) { Replace(l, QStringLiteral("|C001|"), QStringLiteral("|C001|1|")); }, "follows C001 without data"},
        {"a block split in two", [](QStringList &l) { l.move(IndexOf(l, QStringLiteral("|C100|")), IndexOf(l, QStringLiteral("|D001|"))); },
         "block C is split"},
        {"a 9900 count unlike the lines", [](QStringList &l) { Replace(l, QStringLiteral("|9900|0190|"), QStringLiteral("|9900|0190|9|")); },
         "9900 counts 9 lines of 0190"},
        {"a code without its 9900 line", [](QStringList &l) { l.removeAt(IndexOf(l, QStringLiteral("|9900|0190|"))); },
         "no 9900 line for 0190"},
        {"a code tallied twice", [](QStringList &l) { l.insert(IndexOf(l, QStringLiteral("|9900|0190|")), l[IndexOf(l, QStringLiteral("|9900|0190|"))]); },
         "9900 of 0190 given twice"},
        {"9990 unlike block 9", [](QStringList &l) { Replace(l, QStringLiteral("|9990|"), QStringLiteral("|9990|49|")); },
         "9990 counts 49 lines"},
        {"9999 unlike the file", [](QStringList &l) { Replace(l, QStringLiteral("|9999|"), QStringLiteral("|9999|115|")); },
         "9999 counts 115 lines, the file has 116"},
    };
    const QString path = kSamples + QStringLiteral("/OCA-l10n-brazil__demo_efd_icms_ipi.txt");
    for (const Mutation &m : mutations) {
        // Read afresh for each case, so that one mutation does not carry over into the next.
        QStringList lines = SampleLines(path);
        m.change(lines);
        const QStringList faults = CheckLines(lines);
        // Taking one line out also makes the totals of its block and of the file wrong, so the
        // expected text is sought among all the faults instead of being compared with the whole
        // list.
        EXPECT_TRUE(faults.join(u'\n').contains(QString::fromUtf8(m.fault))) << m.name << "\n" << Joined(faults);
    }
}

// The layout known by 0000: the order of its blocks and the fields of its records.
TEST(SpedChecker, FindsTheFaultsOfTheLayout)
{
    struct Mutation {
        const char *name;
        std::function<void(QStringList &)> change;
        const char *fault;
    };
    // Field counts include the record code: "|0110|3|2|2|||" has 6, two of them empty. Chopping
    // "meu|" leaves the delimiter before it as the closing one, so 0150 loses a field and stays
    // well formed. The 0000 case does the same in steps: "|a|b|" becomes "|a|b", then "|a", then
    // "|a|".
    const Mutation mutations[] = {
        {"a participant without its last field",
         [](QStringList &l) { l[IndexOf(l, QStringLiteral("|0150|"))].chop(QStringLiteral("meu|").size()); },
         "0150 has 12 fields, the EFD PIS/COFINS layout has 13"},
        {"a regime with a sixth field", [](QStringList &l) { Replace(l, QStringLiteral("|0110|"), QStringLiteral("|0110|3|2|2|||")); },
         "0110 has 6 fields, the EFD PIS/COFINS layout has 4 to 5"},
        {"block P before block M",
         [](QStringList &l) {
             // Both indexes are taken before anything moves. The first move puts the line after
             // P001 in front of M001, which pushes P001 down to p + 1; the second move, with the
             // same arguments, then puts P001 before that line.
             const int p = IndexOf(l, QStringLiteral("|P001|"));
             const int m = IndexOf(l, QStringLiteral("|M001|"));
             l.move(p + 1, m);
             l.move(p + 1, m);
         },
         "block M is out of the order 0ACDFIMP19 of the EFD PIS/COFINS layout"},
        {"a block of the other layout", [](QStringList &l) { l.insert(IndexOf(l, QStringLiteral("|C001|")), QStringLiteral("|B001|1|")); },
         "block B is not in the EFD PIS/COFINS layout"},
        {"a 0000 of no layout", [](QStringList &l) { l[0].chop(1); l[0].chop(l[0].size() - l[0].lastIndexOf(u'|')); l[0] += u'|'; },
         "no layout has a 0000 of 13 fields"},
    };
    const QString path = kSamples + QStringLiteral("/OCA-l10n-brazil__demo_efd_pis_cofins_multi.txt");
    for (const Mutation &m : mutations) {
        QStringList lines = SampleLines(path);
        m.change(lines);
        const QStringList faults = CheckLines(lines);
        EXPECT_TRUE(faults.join(u'\n').contains(QString::fromUtf8(m.fault))) << m.name << "\n" << Joined(faults);
    }
}

TEST(SpedChecker, ByteRulesAreAnOption)
{
    const QString path = kSamples + QStringLiteral("/OCA-l10n-brazil__demo_efd_icms_ipi.txt");
    const QStringList lines = SampleLines(path);
    QStringEncoder latin1(QStringEncoder::Latin1);
    // join() puts the line end between lines only, so the last one is added by hand. Declaring a
    // QByteArray matters too: the encoder returns an object that encodes when it is converted.
    const QByteArray crlf = latin1(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    EXPECT_TRUE(CheckBytes(crlf, TBytes::Check).isEmpty()) << Joined(CheckBytes(crlf, TBytes::Check));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray lf = f.readAll();
    EXPECT_TRUE(CheckBytes(lf, TBytes::Ignore).isEmpty());
    EXPECT_TRUE(CheckBytes(lf, TBytes::Check).join(u'\n').contains(u"a line feed without carriage return"));
    EXPECT_TRUE(CheckBytes("\xEF\xBB\xBF" + crlf, TBytes::Check).join(u'\n').contains(u"byte-order mark"));
    // 0x81 is one of the few byte values to which Windows-1252 assigns no character.
    EXPECT_TRUE(CheckBytes(crlf + "\x81", TBytes::Check).join(u'\n').contains(u"0x81 is no Windows-1252 text"));
    // A file that cannot be read must yield a fault, since an empty list means that the file
    // passed.
    EXPECT_TRUE(CheckFile(kSamples + QStringLiteral("/missing.txt")).join(u'\n').contains(u"cannot read"));
}

namespace {

// The public EFD ICMS/IPI sample (layout 017, January 2023) moved to the
// year of another layout: its year's layout code and its dates.
QStringList IcmsIpiSampleIn(int year)
{
    QStringList lines = SampleLines(kSamples + QStringLiteral("/OCA-l10n-brazil__demo_efd_icms_ipi.txt"));
    // Matches the end of a January date together with its delimiter: "31012023|" becomes
    // "31012024|" for 2024, with day and month kept.
    for (QString &l : lines)
        l.replace(QStringLiteral("012023|"), QStringLiteral("01%1|").arg(year));
    // The code is the year less 2006, padded to three digits: 2023 gives 017 and 2021 gives 015.
    lines[0].replace(QStringLiteral("|0000|017|"), QStringLiteral("|0000|%1|").arg(year - 2006, 3, 10, QChar(u'0')));
    return lines;
}

} // namespace

// An EFD ICMS/IPI file against the practical guide's tables of its layout:
// the sample passes in each year from 2022 to 2026 (016 to 020, all held
// by the guide 3.1.8, 020 with 1310's CAP_TANQUE), and each fault of a
// mutated copy is found.
TEST(SpedChecker, HoldsAnIcmsIpiFileAgainstTheGuideOfItsLayout)
{
    // Shows that the unmutated copies have no faults of their own. 2021 is left out because the
    // sample's 0220 has 4 fields where layout 015 has 3; the table below uses that as a case with
    // an empty change.
    for (int year = 2022; year <= 2026; ++year) {
        const QStringList faults = CheckLines(IcmsIpiSampleIn(year));
        EXPECT_TRUE(faults.isEmpty()) << year << "\n" << Joined(faults);
    }
    struct Mutation {
        const char *name;
        int year;
        std::function<void(QStringList &)> change;
        const char *fault;
    };
    // The year picks the guide: 2021 is layout 015, read from guide 3.0.6, and 2022 to 2026 are
    // 016 to 020, read from 3.1.8. GuideOf() knows no code above 020, hence the case with 021.
    // Where dates and layout code must disagree, only one of them is changed: 0000 keeps 020 while
    // its dates move to 2027.
    const Mutation mutations[] = {
        {"the layout of another year", 2023, [](QStringList &l) { l[0].replace(u"|017|"_s, u"|016|"_s); },
         "line 1: layout 016 is not the one of DT_FIN 31/01/2023: 017 is"},
        {"a year after the newest layout", 2026,
         [](QStringList &l) {
             for (QString &line : l)
                 line.replace(u"012026|"_s, u"012027|"_s);
         },
         "line 1: layout 020 is not the one of DT_FIN 31/01/2027: 021 is"},
        {"a layout without a guide", 2023, [](QStringList &l) { l[0].replace(u"|017|"_s, u"|021|"_s); },
         "line 1: layout \"021\" has no practical guide"},
        {"0220 without COD_BARRA from 016", 2022, [](QStringList &l) { Replace(l, u"|0220|"_s, u"|0220|CX|50|"_s); },
         "0220 has 3 fields, the guide 3.1.8 for layout 016 4"},
        {"0220 with COD_BARRA in 015", 2021, [](QStringList &) {}, "0220 has 4 fields, the guide 3.0.6 for layout 015 3"},
        {"1600 after 2021", 2022,
         [](QStringList &l) { l.insert(IndexOf(l, u"|1990|"_s), u"|1600|1|10,00|0,00|"_s); },
         "1600 is not valid for 01/01/2022 to 31/01/2022 in the guide 3.1.8"},
        {"1601 in 015", 2021, [](QStringList &l) { l.insert(IndexOf(l, u"|1990|"_s), u"|1601|1||10,00|0,00|0,00|"_s); },
         "1601 is no record of the guide 3.0.6"},
        {"1310 without CAP_TANQUE in 020", 2026,
         [](QStringList &l) { l.insert(IndexOf(l, u"|1990|"_s), u"|1310|1|0|0|0|0|0|0|0|0|"_s); },
         "1310 has 10 fields, the guide 3.1.8 and 1310 CAP_TANQUE for layout 020 11"},
        {"a denied NF-e from 2023", 2023,
         [](QStringList &l) { l[IndexOf(l, u"|C100|"_s)].replace(u"|C100|0|1|1|01||"_s, u"|C100|0|1|1|01|04|"_s); },
         "C100 COD_SIT 04: no such situation from January 2023"},
        {"a unit longer than its field", 2024, [](QStringList &l) { l[IndexOf(l, u"|0190|CX|"_s)].replace(u"|CX|"_s, u"|CAIXA50|"_s); },
         "0190 field 2 UNID: \"CAIXA50\" has 7 characters, the guide at most 6"},
        {"a municipality code with a letter", 2024, [](QStringList &l) { l[0].replace(u"|4314902|"_s, u"|43149O2|"_s); },
         "0000 field 11 COD_MUN: \"43149O2\" is no number"},
        {"an amount of three decimals", 2025, [](QStringList &l) { l[IndexOf(l, u"|C190|"_s)].replace(u"|19250,00|"_s, u"|19250,000|"_s); },
         "C190 field 5 VL_OPR: \"19250,000\" has 3 decimals, the guide 2"},
        {"a date of seven digits", 2025, [](QStringList &l) { Replace(l, u"|E100|"_s, u"|E100|1012025|31012025|"_s); },
         "E100 field 2 DT_INI: \"1012025\" has 7 characters, the guide 8"},
    };
    for (const Mutation &m : mutations) {
        QStringList lines = IcmsIpiSampleIn(m.year);
        m.change(lines);
        const QStringList faults = CheckLines(lines);
        // A replace() that finds nothing leaves the lines as they were, so a mutation that no
        // longer fits the sample fails here for want of its fault.
        EXPECT_TRUE(faults.join(u'\n').contains(QString::fromUtf8(m.fault))) << m.name << "\n" << Joined(faults);
    }
}
