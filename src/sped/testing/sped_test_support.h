// Test support shared by the SPED writers' tests: a block writer set up as
// a generator sets it, the test's own file, the blocks written to it, the
// tally rows of a block from its counters, and what a call raised.
//
//   TBloco_P p; SpedTest::SetUpBlock(p, EncodeDate(2021, 1, 1), &erros);
//   p.WriteRegistroP001(); p.WriteRegistroP990();
//   QByteArray bytes = SpedTest::WriteFile(SpedTest::TestFile(u"bloco_p"_s), {&b0, &p, &b9});
//   SpedTest::Raised([&] { list.Last(); })        // "index"
//   SpedTest::Fields(u"|C100|0|1|"_s)             // {"C100", "0", "1"}; FieldCount: 3
//   SpedTest::RecordFields({u"|0000|013|"_s, u"|C100|0|1|"_s}, u"C100"_s)   // {{"0", "1"}}
#pragma once

#include "fiscal/core/date_time.h"
#include "fiscal/txtfile/fis_sped.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace SpedTest {

// The generators' settings ("|", "#0.00", trimmed), the period of the month
// that starts at `inicio`, and the messages of OnError collected in `erros`
// when given.
void SetUpBlock(FisSped::TFisSPED &block, TDateTime inicio, QStringList *erros = nullptr);

// Tally rows of a block: record code and lines.
using TTally = QList<std::pair<QString, int>>;

// A tally row from the counter of the writer named `bloco`, for a block's
// counter list:
//   TTally Contadores(const TBloco_P &bloco) { return {FIS_EPC_BLOCO_P_COUNTERS(SPED_TEST_COUNTER)}; }
#define SPED_TEST_COUNTER(code) {QStringLiteral(#code), bloco.Registro##code##Count},

// The tally of a block X: X001, with data the rows of `counters` above 0
// (in tally order), X990.
TTally TallyBlock(const QString &letter, bool comDados, const TTally &counters);

// What a call raised: "index" for the list's index error, else the
// exception's message; empty when it raised nothing.
QString Raised(const std::function<void()> &call);

// A file in the test folder of its own for the running test (tests run in
// parallel processes): <stem>_<suite>_<test>.txt.
QString TestFile(const QString &stem);

// The blocks' lines written one after the other to `path`; the file's bytes.
QByteArray WriteFile(const QString &path, const QList<FisSped::TFisSPED *> &blocks);

// The fields of a written line "|A|B|", and how many there are.
inline QStringList Fields(const QString &line) { return line.mid(1, line.size() - 2).split(u'|'); }
inline int FieldCount(const QString &line) { return int(line.count(u'|')) - 1; }

// The fields after the record code of every line of record `reg`, in file order.
QList<QStringList> RecordFields(const QStringList &lines, const QString &reg);

} // namespace SpedTest
