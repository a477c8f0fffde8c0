/*
 * Configures a block writer for one month, has several writers put their lines into one file, and
 * reads the bytes back for comparison. The remaining helpers work on plain values: expected tally
 * rows, a split of written lines, and a thrown exception turned into text. No state is kept
 * between calls; what links them is the path from TestFile that is handed to WriteFile.
 */
#include "sped/testing/sped_test_support.h"

#include "testing/test_paths.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

#include <gtest/gtest.h>

namespace SpedTest {

void SetUpBlock(FisSped::TFisSPED &block, TDateTime inicio, QStringList *erros)
{
    int y, m, d;
    DecodeDate(inicio, y, m, d);
    block.SetDelimitador(QStringLiteral("|"));
    block.SetReplaceDelimitador(false);
    block.SetCurMascara(QStringLiteral("#0.00"));
    block.SetTrimString(true);
    block.SetDT_INI(inicio);
    block.SetDT_FIN(EncodeDate(y, m, DaysInAMonth(y, m)));
    // The handler keeps the bare pointer, so the list must outlive every call that can report
    // through this block.
    if (erros)
        block.SetOnError([erros](const QString &msg) { erros->append(msg); });
}

TTally TallyBlock(const QString &letter, bool comDados, const TTally &counters)
{
    // With letter "C", data and counters C100=2, C170=0, the rows are C001=1, C100=2, C990=1.
    TTally rows{{letter + QStringLiteral("001"), 1}};
    if (comDados)
        for (const auto &[code, count] : counters)
            if (count > 0)
                rows.append({code, count});
    rows.append({letter + QStringLiteral("990"), 1});
    return rows;
}

QString Raised(const std::function<void()> &call)
{
    // std::out_of_range derives from std::exception, so its handler must stay first or "index"
    // would never be returned.
    try {
        call();
    } catch (const std::out_of_range &) {
        return QStringLiteral("index");
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

QString TestFile(const QString &stem)
{
    QDir().mkpath(vnftest::TestTmp());
    // GoogleTest gives null here outside a running test, so call this only from within one.
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    return (vnftest::TestTmp() + "/%1_%2_%3.txt")
        .arg(stem, QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
}

QByteArray WriteFile(const QString &path, const QList<FisSped::TFisSPED *> &blocks)
{
    // Removed first so that bytes left by an earlier run cannot be read back as this one's.
    QFile::remove(path);
    for (FisSped::TFisSPED *b : blocks) {
        b->SetNomeArquivo(path);
        b->WriteBuffer();
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QList<QStringList> RecordFields(const QStringList &lines, const QString &reg)
{
    // Fields drops the first and last character unseen, so lines must come without their line
    // ends.
    QList<QStringList> out;
    for (const QString &l : lines)
        if (const QStringList f = Fields(l); f.value(0) == reg)
            out << f.mid(1);
    return out;
}

} // namespace SpedTest
