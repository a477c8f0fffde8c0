// The layout code of an enumeration value from a fixed table of texts
// indexed by the value's ordinal, as the SPED writers' converters and
// record tables keep them.
//
//   constexpr QStringView IndCTA[] = {u"S", u"A"};
//   SpedRecords::CodeOf(IndCTA, indCTAnalitica)     // "A"
//   SpedRecords::CodeOf(IndCTA, 7)                  // "" (outside the table)
#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>

namespace SpedRecords {

// True when the ordinal has an entry in the table.
template <std::size_t N>
constexpr bool InTable(const QStringView (&)[N], int ordinal)
{
    return ordinal >= 0 && ordinal < int(N);
}

// The entry of the ordinal; the empty text outside the table.
template <std::size_t N>
QString CodeOf(const QStringView (&codes)[N], int ordinal)
{
    return InTable(codes, ordinal) ? codes[ordinal].toString() : QString();
}

} // namespace SpedRecords
