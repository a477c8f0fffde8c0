// The rules that tie the records of an EFD ICMS/IPI file together: the
// public sample passes, a small file of an NF-e with ST to another state, an
// NFC-e, a cancelled NF-e, the assessments and an inventory passes, and each
// of its faults is found.
#include "sped/testing/sped_checker_rules.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

using namespace SpedChecker;
using namespace Qt::Literals::StringLiterals;

namespace {

// Fields after REG; a field of the guide's number n is at n - 2.
const QStringList kArquivo = {
    u"|0000|017|0|01052024|31052024|LOJA|11222333000181||SP|110042490114|3550308|||A|1|"_s,
    u"|0150|C7|CLIENTE DO RIO|1058||12345678909||3304557||RUA A|10|||"_s,
    u"|0200|1|PRODUTO|||UN|00|22021000||||18,00||"_s,
    // An NF-e to RJ: 100,00 of goods at 18% with 12,00 of ST retained and 18,00 of IPI.
    u"|C100|1|0|C7|55|00|001|000000001|35240511222333000181550010000000011000000010|01052024||130,00|0|||100,00|9|||"
    u"|100,00|18,00|110,00|12,00|18,00|||||"_s,
    u"|C190|010|6403|18,00|130,00|100,00|18,00|110,00|12,00|0,00|18,00||"_s,
    u"|C100|1|0||65|00|001|000000002|35240511222333000181650010000000021000000020|02052024||50,00|0|||50,00|9|||"
    u"|50,00|9,00||||||||"_s,
    u"|C190|000|5102|18,00|50,00|50,00|9,00|0,00|0,00|0,00|0,00||"_s,
    u"|C100|1|0||55|02|001|000000003|35240511222333000181550010000000031000000030||||||||||||||||||||"_s,
    u"|E100|01052024|31052024|"_s,
    u"|E110|27,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|27,00|0,00|27,00|0,00|0,00|"_s,
    u"|E116|000|27,00|10062024|046-2|||||052024|"_s,
    u"|E200|RJ|01052024|31052024|"_s,
    u"|E210|1|0,00|0,00|0,00|0,00|0,00|12,00|0,00|0,00|12,00|0,00|12,00|0,00|0,00|"_s,
    u"|E250|999|12,00|10062024|100-0|||||052024|"_s,
    u"|E500|0|01052024|31052024|"_s,
    u"|E510|6403|50|130,00|100,00|18,00|"_s,
    u"|E520|0,00|18,00|0,00|0,00|0,00|0,00|18,00|"_s,
    u"|H005|31052024|30,00|01|"_s,
    u"|H010|1|UN|3,000|10,000000|30,00|0|||||"_s,
    u"|H020|000|30,00|5,40|"_s,
};

// The file with field n (the guide's number) of the k-th line of `reg` set to `valor`.
QStringList ComCampo(QStringList linhas, const QString &reg, int n, const QString &valor, int k = 0)
{
    // k is the number of lines of the record to pass over first, so C100 with k at 2 is the third
    // one.
    for (QString &l : linhas) {
        // k is counted down only on lines of the record, because for others the left side already
        // settles the condition. The bars on both sides make the code match whole.
        if (!l.startsWith(u'|' + reg + u'|') || k-- > 0)
            continue;
        QStringList f = l.split(u'|');
        // The line starts with a bar, so part 0 is empty, REG is part 1 and the guide's field n is
        // part n. The line must have that field.
        f[n] = valor;
        l = f.join(u'|');
        break;
    }
    // With no such line the file comes back unchanged, and a case built on it then fails for want
    // of its fault.
    return linhas;
}

// The file without the lines of the records in regs. The list is taken by value, so kArquivo stays
// whole for the other cases.
QStringList Sem(QStringList linhas, const QStringList &regs)
{
    linhas.removeIf([&](const QString &l) {
        for (const QString &r : regs)
            if (l.startsWith(u'|' + r + u'|'))
                return true;
        return false;
    });
    return linhas;
}

// The file with nova put right after the first line that starts with prefixo; the lines below move
// down by one. The prefix may run past the record's code, which lets a case pick one of several
// C100.
QStringList Depois(QStringList linhas, const QString &prefixo, const QString &nova)
{
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].startsWith(prefixo)) {
            linhas.insert(i + 1, nova);
            break;
        }
    return linhas;
}

} // namespace

// That both files pass gives the next test its ground: the faults found there come from the change
// made, not from kArquivo itself.
TEST(SpedCheckerRules, ThePublicSampleAndASmallFileOfEveryRecordPass)
{
    QFile f(vnftest::SharedDir() + "/samples/sped/OCA-l10n-brazil__demo_efd_icms_ipi.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList amostra = QString::fromUtf8(f.readAll()).split(u'\n');
    // A line end after the last record would leave an empty entry, which is no record.
    amostra.removeIf([](const QString &l) { return l.isEmpty(); });
    EXPECT_TRUE(CheckIcmsIpiRules(amostra).isEmpty()) << Joined(CheckIcmsIpiRules(amostra));
    // The small file agrees in its numbers: the ICMS of 18,00 and 9,00 makes the 27,00 of E110,
    // and the ST of 12,00 runs from the NF-e's C190 to the E210 and E250 of RJ.
    EXPECT_TRUE(CheckIcmsIpiRules(kArquivo).isEmpty()) << Joined(CheckIcmsIpiRules(kArquivo));
}

// One change may break several rules. With field 09 of the first C190 at 11,00, both the C100's
// VL_ICMS_ST and the E210's retention of 12,00 are reported; the case names only the first.
TEST(SpedCheckerRules, EachFaultIsFoundWithTheRuleItBreaks)
{
    // The last argument of ComCampo picks the document: 0 is the NF-e to RJ, 1 the NFC-e, 2 the
    // cancelled NF-e. With COD_MUN at 3550308 the ST counts to SP, which has no E200.
    const struct {
        const char *caso;
        QStringList arquivo;
        const char16_t *falha;
    } casos[] = {
        {"an NFC-e with a participant", ComCampo(kArquivo, u"C100"_s, 4, u"C7"_s, 1), u"line 6: C100: an NFC-e's field 04"},
        {"an NFC-e with ST", ComCampo(kArquivo, u"C100"_s, 24, u"1,00"_s, 1), u"field 24 holds \"1,00\" (block C, exception 9)"},
        {"a participant not in 0150", ComCampo(kArquivo, u"C100"_s, 4, u"C9"_s), u"COD_PART C9 is not in 0150"},
        {"a cancelled note with a value", ComCampo(kArquivo, u"C100"_s, 12, u"1,00"_s, 2),
         u"a document of situation 02 fills field 12 (block C, exception 1)"},
        {"a cancelled note without its key", ComCampo(kArquivo, u"C100"_s, 9, QString(), 2),
         u"a document of situation 02 without its key"},
        {"a cancelled note with C190", Depois(kArquivo, u"|C100|1|0||55|02|"_s, u"|C190|000|5102|0,00|1,00|0,00|0,00|0,00|0,00|0,00|0,00||"_s),
         u"line 9: C190: under a document of situation 02"},
        {"a note's value unlike its C190", ComCampo(kArquivo, u"C100"_s, 12, u"131,00"_s),
         u"C100: VL_DOC 131,00, its C190 add up to 130,00"},
        {"a note's ST unlike its C190", ComCampo(kArquivo, u"C190"_s, 9, u"11,00"_s),
         u"C100: VL_ICMS_ST 12,00, its C190 add up to 11,00"},
        {"a note without C190", Sem(kArquivo, {u"C190"_s}), u"C100: a regular document without C190"},
        {"an own NF-e with C170", Depois(kArquivo, u"|C100|1|0|C7|"_s, u"|C170|1|1||1|UN|100,00|0,00|0|010|6403|||||||||||||||||||||||||||"_s),
         u"an own NF-e with C170 and no C176"},
        {"debits unlike the C190", ComCampo(kArquivo, u"E110"_s, 2, u"20,00"_s),
         u"E110: VL_TOT_DEBITOS 20,00, the exits' C190 carry an ICMS of 27,00"},
        {"an ICMS to pay without its E116", Sem(kArquivo, {u"E116"_s}), u"E110: VL_ICMS_RECOLHER + DEB_ESP 27,00, its E116 add up to 0,00"},
        {"ST retained without E200", Sem(kArquivo, {u"E200"_s, u"E210"_s, u"E250"_s}),
         u"no E200 for RJ, whose C190 retained an ICMS-ST of 12,00"},
        {"ST of another state", ComCampo(kArquivo, u"0150"_s, 8, u"3550308"_s), u"no E200 for SP"},
        {"a retention unlike the C190", ComCampo(kArquivo, u"E210"_s, 8, u"10,00"_s),
         u"E210: VL_RETENCAO_ST 10,00, the exits' C190 to RJ retained 12,00"},
        {"an ST to pay unlike fields 11 less 12", ComCampo(kArquivo, u"E210"_s, 13, u"11,00"_s),
         u"E210: VL_ICMS_RECOL_ST 11,00, fields 11 less 12 give 12,00"},
        {"an E250 unlike the ST to pay", ComCampo(kArquivo, u"E250"_s, 3, u"11,00"_s),
         u"E210: VL_ICMS_RECOL_ST + DEB_ESP_ST 12,00, its E250 add up to 11,00"},
        {"an IPI debit unlike the E510", ComCampo(kArquivo, u"E520"_s, 3, u"17,00"_s),
         u"E520: VL_DEB_IPI 17,00, the exits' E510 add up to 18,00"},
        {"an IPI to pay unlike its expression", ComCampo(kArquivo, u"E520"_s, 8, u"0,00"_s),
         u"E520: VL_SD_IPI 0,00, field 08's expression gives 18,00"},
        {"an inventory unlike its items", ComCampo(kArquivo, u"H005"_s, 3, u"31,00"_s),
         u"H005: VL_INV 31,00, its H010 add up to 30,00"},
        {"an inventory item without 0200", ComCampo(kArquivo, u"H010"_s, 2, u"9"_s), u"H010: COD_ITEM 9 is not in 0200"},
    };
    for (const auto &c : casos) {
        const QStringList faults = CheckIcmsIpiRules(c.arquivo);
        const QString esperada = QString::fromUtf16(c.falha);
        // One fault holding the text is enough, since others may come with it; a case that fails
        // prints them all.
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&](const QString &f) { return f.contains(esperada); }))
            << c.caso << ": expected \"" << esperada.toStdString() << "\" among\n" << Joined(faults);
    }
}
