/*
 * Reads a text from the left, cutting each recognised part off the rest, so that anything left
 * over at the end means refusal. The parts returned are views into the caller's characters and are
 * valid no longer than those are.
 */
#include "fiscal/core/plain_decimal.h"

#include <charconv>

namespace {

// The digits at the start of text.
std::u16string_view Digitos(std::u16string_view text)
{
    size_t n = 0;
    while (n < text.size() && text[n] >= u'0' && text[n] <= u'9')
        ++n;
    return text.substr(0, n);
}

} // namespace

std::optional<TPlainDecimal> ParsePlainDecimal(std::u16string_view text)
{
    TPlainDecimal d;
    d.Negative = text.starts_with(u'-');
    std::u16string_view resto = text.substr(d.Negative ? 1 : 0);
    d.Whole = Digitos(resto);
    if (d.Whole.empty())
        return std::nullopt;
    resto.remove_prefix(d.Whole.size());
    if (resto.starts_with(u'.')) {
        resto.remove_prefix(1);
        d.Fraction = Digitos(resto);
        if (d.Fraction.empty())
            return std::nullopt;
        resto.remove_prefix(d.Fraction.size());
    }
    if (!resto.empty())
        return std::nullopt;
    return d;
}

bool PlainDecimalToFloat(std::u16string_view text, double &value)
{
    char ascii[40];
    if (text.size() > sizeof ascii || !ParsePlainDecimal(text))
        return false;
    // The check above has left just "-", "." and ASCII digits, so narrowing to char loses nothing,
    // and from_chars reads "." whatever the locale.
    for (size_t i = 0; i < text.size(); ++i)
        ascii[i] = char(text[i]);
    return std::from_chars(ascii, ascii + text.size(), value).ec == std::errc();
}
