// The one mechanism behind every coded field of the fiscal layouts: a
// constant table pairs enumeration values with their layout codes, and two
// lookups walk it in both directions.
//
//   constexpr CodeEntry<TpcnTipoAmbiente> kTable[] = {{taProducao, u"1"},
//                                                      {taHomologacao, u"2"}};
//   QString code = EnumeradoToStr(taHomologacao, kTable);          // "2"
//   bool ok;
//   TpcnTipoAmbiente v = StrToEnumerado(ok, QStringLiteral("x"), kTable);
//   // v == taProducao (the first entry), ok == false
//
// Rules: the reverse lookup ignores letter case and does not trim; both
// directions walk the whole table and the last match wins; a code that is
// not found yields the first entry's value with ok false; a value that is
// not in the table yields the empty text.
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>

namespace pcnConversao {

// One row of a code table.
template <typename E>
struct CodeEntry {
    E value;
    QStringView code;
};

// A row with a second text beside the code (a printed name, or the code
// read back where reading differs from writing).
template <typename E>
struct CodeTextEntry {
    E value;
    QStringView code;
    QStringView text;
};

// Wraps a text of static storage without copying it.
inline QString StaticText(QStringView s)
{
    return s.isEmpty() ? QString() : QString::fromRawData(s.data(), s.size());
}

// Value to text: the column of the last row holding the value; empty when
// no row holds it.
template <typename Row, std::size_t N, typename E>
QString EnumeradoToStr(E value, const Row (&rows)[N], QStringView Row::*column = &Row::code)
{
    QStringView found;
    for (const Row &row : rows)
        if (static_cast<int>(row.value) == static_cast<int>(value))
            found = row.*column;
    return StaticText(found);
}

// Text to value: the value of the last row whose column matches the text
// without regard to letter case; the first row's value when none matches.
template <typename Row, std::size_t N>
auto StrToEnumerado(bool &ok, const QString &s, const Row (&rows)[N],
                    QStringView Row::*column = &Row::code) -> decltype(Row::value)
{
    static_assert(N > 0, "a code table has at least one row");
    const Row *match = nullptr;
    for (const Row &row : rows)
        if ((row.*column).compare(s, Qt::CaseInsensitive) == 0)
            match = &row;
    ok = match != nullptr;
    return ok ? match->value : rows[0].value;
}

// Direct index: the code at the position of the value's ordinal. The list
// holds one code for every value of the enumeration, in declaration order.
template <std::size_t N, typename E>
QString EnumeradoToStr2(E value, const std::array<QStringView, N> &codes)
{
    const auto i = static_cast<std::size_t>(value);
    return i < N ? StaticText(codes[i]) : QString();
}

} // namespace pcnConversao

// Defines the value-to-code and code-to-value functions of one table of
// pcnConversao::tables (used inside namespace pcnConversao).
#define PCN_DEFINE_CODE_PAIR(Enum, ToStr, StrTo, Table)                                    \
    QString ToStr(Enum t) { return EnumeradoToStr(t, tables::Table); }                     \
    Enum StrTo(bool &ok, const QString &s) { return StrToEnumerado(ok, s, tables::Table); }
