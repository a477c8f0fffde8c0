// Test support: a checker of SPED text files (EFD ICMS/IPI and EFD
// PIS/COFINS). It reports, one message a fault with its line number:
// a line that does not start and end with "|"; a block whose lines are not
// together, or without its X001 first (after 0000 in block 0) or its X990
// last (before 9999 in block 9); an X990 count unlike the block's lines
// (block 0 counts 0000, block 9 counts 9999); an opener with "1" followed by
// records (0002 may follow 0001 in EFD ICMS/IPI); a 9900 count unlike the
// lines of its code, a code without a 9900 row, a code with two; 9990 and
// 9999 unlike the lines. The layout, known by the fields of 0000 (a table
// for each in sped_checker.cpp), adds: the blocks in its order, and the
// number of fields of the record types it lists. An EFD ICMS/IPI file is
// also held against the practical guide's tables for its layout version
// and period (sped_guide.h): the version of the year of DT_FIN, records the
// guide knows for the period, their number of fields, the type and size of
// each value (the layouts 015 of 2021 to 020; the older ones, and 015 for
// the earlier periods of the writers' tests, only by their records being
// the guide's), no COD_SIT 04 or 05 from 2023.
// The byte checks (Windows-1252 text, CR LF line ends, no byte-order mark)
// are a separate option, since the public samples are UTF-8 with LF.
//
//   QStringList faults = SpedChecker::CheckFile(path, SpedChecker::TBytes::Check);
//   EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace SpedChecker {

enum class TBytes { Ignore, Check };

// The structure of the lines (without line ends).
QStringList CheckLines(const QStringList &lines);
// The bytes of a whole file: with TBytes::Check also the byte rules; the
// lines are read as Windows-1252 then, else as UTF-8.
QStringList CheckBytes(const QByteArray &bytes, TBytes bytesRule);
// The file at path; an unreadable file is one fault.
QStringList CheckFile(const QString &path, TBytes bytesRule = TBytes::Check);

} // namespace SpedChecker
