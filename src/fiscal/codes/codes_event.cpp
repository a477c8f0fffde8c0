/*
 * Converts fiscal event types to six-digit codes and short names, and reads NF-e codes back.
 * Writing uses an array built at compile time from the full TpEvento table, where a value's
 * position is its index. Reading uses the smaller TpEventoNFe table, because codes repeat in the
 * full one: "110112" belongs to both teEncerramento and teCancSubst. A code written for a type
 * outside the NF-e list, such as "110113" for teEPEC, therefore does not read back to that type.
 */
#include "fiscal/codes/codes_event.h"

#include "fiscal/codes/codes_event_tables.h"

namespace pcnConversao {

namespace {

constexpr std::array<QStringView, TpcnTpEventoCount> EventCodes()
{
    // The loop below runs to the enumeration's count, so surplus table rows would be dropped
    // unnoticed without this check. The count comes from teCancComprEntregaCTe, which has to stay
    // the last value, or the count must follow the new last one.
    static_assert(std::size(tables::TpEvento) == TpcnTpEventoCount);
    std::array<QStringView, TpcnTpEventoCount> codes{};
    // Copies just the views; the characters stay in the table's string literals, which live as
    // long as the program.
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = tables::TpEvento[i].code;
    return codes;
}

// Compares each row's value with its position: teCancelamento has the value 2 and must sit in row
// 2. Swapping two rows leaves the row count right, so the size check alone would miss it and codes
// would be written for the wrong events.
constexpr bool RowsInDeclarationOrder()
{
    for (std::size_t i = 0; i < std::size(tables::TpEvento); ++i)
        if (static_cast<std::size_t>(tables::TpEvento[i].value) != i)
            return false;
    return true;
}
static_assert(RowsInDeclarationOrder(), "the direct index needs one row per value, in order");

} // namespace

// Constant initialisation means static initialisers in other source files can read the array
// whatever order they run in.
constinit const std::array<QStringView, TpcnTpEventoCount> TpcnTpEventoString = EventCodes();

// Defines the pair for the author of an event. Event types are left out because they are written
// from one table and read from another.
PCN_EVENT_CODE_PAIRS(PCN_DEFINE_CODE_PAIR)

QString TpEventoToStr(TpcnTpEvento t)
{
    return EnumeradoToStr2(t, TpcnTpEventoString);
}

QString TpEventoToDescStr(TpcnTpEvento t)
{
    // The member pointer selects the short-name column in place of the code.
    return EnumeradoToStr(t, tables::TpEvento, &CodeTextEntry<TpcnTpEvento>::text);
}

TpcnTpEvento StrToTpEventoNFe(bool &ok, const QString &s)
{
    return StrToEnumerado(ok, s, tables::TpEventoNFe);
}

} // namespace pcnConversao
