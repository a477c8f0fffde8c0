// Test support of the EFD PIS/COFINS writers: a valid taxpayer for block 0,
// the tally of block 0 and block 9 written as the generator writes them,
// and a whole file of block 0, other blocks and block 9 judged by the SPED
// checker.
//
//   TBloco_0 b0; SetUpBlock(b0, EncodeDate(2021, 1, 1));
//   FillEntity(b0);
//   TBloco_P p; ...
//   EXPECT_TRUE(CheckedFile(b0, {{&p, TallyBlock(u"P"_s, true, contadores), p.RegistroP990()->QTD_LIN_P}},
//                           u"bloco_p"_s).isEmpty());
#pragma once

#include "sped/contrib/fis_epc_bloco_0_class.h"
#include "sped/contrib/fis_epc_bloco_9_class.h"
#include "sped/testing/sped_test_support.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace FisEPCBloco_C_Class {
class TBloco_C;
}

namespace FisEPCTest {

using SpedTest::Raised;
using SpedTest::SetUpBlock;
using SpedTest::TallyBlock;
using SpedTest::TestFile;
using SpedTest::TTally;
using SpedTest::WriteFile;

// A valid 0000 (SP, layout 3.20, the period of the block), a valid
// accountant 0100 and one establishment 0140, so that only the records a
// test spoils report.
void FillEntity(FisEPCBloco_0_Class::TBloco_0 &b0);

// Writes block 0 (0000, 0001, 0990).
void WriteBlock0(FisEPCBloco_0_Class::TBloco_0 &b0);

// The tally rows of block 0 as the generator adds them: 0000, 0001, with
// data the counters above 0, 0990.
TTally TallyBlock0(const FisEPCBloco_0_Class::TBloco_0 &b0);

// The tally rows of block C's counters, in the generator's order.
TTally Contadores(const FisEPCBloco_C_Class::TBloco_C &bloco);

// A block written between blocks 0 and 9: its lines, tally rows and line count.
struct TBlockBetween {
    FisSped::TFisSPED *Block;
    TTally Rows;
    int Lines;
};

// Block 9 written as the generator writes it after block 0 and `between`:
// the rows of block 0, of the blocks between, then 9001, 9900, 9990, 9999.
void WriteBlock9(const FisEPCBloco_0_Class::TBloco_0 &b0, FisEPCBloco_9_Class::TBloco_9 &b9,
                 const QList<TBlockBetween> &between = {});

// Block 0 (written here), the blocks between and block 9 in the test's own
// file <stem>_<suite>_<test>.txt; its bytes in `bytes` when given; the
// checker's faults.
QStringList CheckedFile(FisEPCBloco_0_Class::TBloco_0 &b0, const QList<TBlockBetween> &between,
                        const QString &stem, QByteArray *bytes = nullptr);

} // namespace FisEPCTest
