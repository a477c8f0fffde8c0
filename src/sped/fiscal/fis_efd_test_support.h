// Test support of the EFD ICMS/IPI writers: block writers set up as the
// generator sets them, a valid entity for block 0, the block-9 tally built
// from the writers' counters, and the file written and read back.
//
//   TBloco_0 b0; SetUpBlock(b0, EncodeDate(2021, 1, 1));
//   FillEntity(b0);
//   b0.WriteRegistro0000(); b0.WriteRegistro0001(); b0.WriteRegistro0990();
//   QByteArray bytes = WriteFile(path, {&b0, &b9});
#pragma once

#include "fiscal/core/date_time.h"
#include "sped/fiscal/fis_efd_bloco_0_class.h"
#include "sped/fiscal/fis_efd_bloco_9_class.h"
#include "sped/fiscal/fis_efd_bloco_c_class.h"
#include "sped/testing/sped_test_support.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace FisEFDTest {

// The helpers every SPED writer's tests share.
using SpedTest::SetUpBlock;
using SpedTest::TallyBlock;
using SpedTest::TestFile;
using SpedTest::TTally;
using SpedTest::WriteFile;

// A valid 0000 (SP), 0005 and 0100, so that only the records a test spoils report.
void FillEntity(FisEFDBloco_0_Class::TBloco_0 &b0);

// Writes block 0 (0000, 0001, 0990).
void WriteBlock0(FisEFDBloco_0_Class::TBloco_0 &b0);

// Tally rows of block C from the writer's counters.
TTally TallyBlockC(const FisEFDBloco_C_Class::TBloco_C &c);

// The tally of block 0 from its counters and the records it wrote, the
// rows of the blocks between, then block 9 written as the generator writes
// it (9999: block 0's lines, `lines` of the blocks between, block 9's).
void WriteBlock9(const FisEFDBloco_0_Class::TBloco_0 &b0, FisEFDBloco_9_Class::TBloco_9 &b9,
                 const TTally &between = {}, int lines = 0);

// A tally row of a record type from the counter of the writer named `bloco`.
#define FIS_EFD_TEST_COUNTER(code) SPED_TEST_COUNTER(code)

// Block 0, `block` with its tally rows and line count and block 9 written
// to the test's own file <stem>_<suite>_<test>.txt; the checker's faults.
QStringList CheckedBlockFile(FisEFDBloco_0_Class::TBloco_0 &b0, FisSped::TFisSPED &block, const TTally &rows,
                             int lines, const QString &stem);

// What a call raised: "index" for the list's index error, "the SPED
// Fiscal class" for EFisSPEDFiscalException, else the message; empty when
// it raised nothing.
QString Raised(const std::function<void()> &call);

} // namespace FisEFDTest
