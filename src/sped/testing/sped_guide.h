// Test support: the field tables of the practical guide of the EFD ICMS/IPI
// (shared/law/efd-icms-ipi), read at run time from its text, for the
// checker and the layout tests. A layout version has its guide: "015" (and
// the versions before, as far as the guide still describes them) the
// guide 3.0.6, "016" to "020" the guide 3.1.8; "020" adds field 11
// CAP_TANQUE to record 1310 (the public summaries of the guide of 2026,
// which is not at hand). A record's table carries the validity the guide
// names in its heading ("VÁLIDO ATÉ 31/12/2021", "VÁLIDO A PARTIR DE
// 01/01/2022"); a record may have two tables (C177, E310).
//
//   const SpedGuide::TGuide *g = SpedGuide::GuideOf(u"018");      // guide 3.1.8
//   const SpedGuide::TTable *t = g->TableFor(u"1601", QDate(2024, 1, 1), QDate(2024, 1, 31));
//   t->Fields.size()                                               // 6, REG included
//   t->Fields[3].Name                                              // "TOT_VS"
//   g->TableFor(u"1600", QDate(2024, 1, 1), QDate(2024, 1, 31))   // nullptr: "VÁLIDO ATÉ 31/12/2021"
#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

namespace SpedGuide {

// A field of a table: its name, its type 'C' or 'N' (null where the guide's
// text gives none the reader finds), its size (-1 for "-") with '*' for an
// exact size, its decimals (-1 for "-").
struct TField {
    QString Name;
    QChar Type;
    int Size = -1;
    bool Exact = false;
    int Dec = -1;
};

// A record's table: the fields by number (REG first; a number the reader
// misses is a field without name), and the days the heading limits it to.
struct TTable {
    QString Code;
    QDate From, Until; // null: no limit
    QList<TField> Fields;
    // The period of a file lies in the table's days.
    bool ValidFor(QDate ini, QDate fim) const
    {
        return (From.isNull() || ini >= From) && (Until.isNull() || fim <= Until);
    }
};

struct TGuide {
    QString Name; // "3.0.6", "3.1.8", "3.1.8 and 1310 CAP_TANQUE"
    QMultiHash<QString, TTable> Tables;
    // The table of the record for a period, or null (unknown record, or
    // valid on other days).
    const TTable *TableFor(QStringView code, QDate ini, QDate fim) const;
    // Of the record's tables, whatever their days, the one of most fields.
    const TTable *WidestTable(QStringView code) const;
    bool Knows(QStringView code) const { return Tables.contains(code.toString()); }
};

// The guide of a layout code "001" to "020"; null for any other.
const TGuide *GuideOf(QStringView codVer);

} // namespace SpedGuide
