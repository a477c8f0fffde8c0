// The plain form of a decimal text: an optional "-", digits, and an optional
// "." with digits; no blanks, no "+", no other separator, no exponent. The
// readers convert a text of this form straight from its characters.
//
//   ParsePlainDecimal(u"-12.50")->Whole            // u"12"
//   ParsePlainDecimal(u"1,5")                      // empty
//   double d; PlainDecimalToFloat(u"0.1", d);      // true, d == 0.1
#pragma once

#include <optional>
#include <string_view>

struct TPlainDecimal {
    bool Negative = false;
    std::u16string_view Whole;    // the digits before the point
    std::u16string_view Fraction; // the digits after it; empty without a point
};

// The parts of the text when it is of the plain form; empty otherwise.
std::optional<TPlainDecimal> ParsePlainDecimal(std::u16string_view text);

// The double nearest to a plain decimal of at most 40 characters: what
// TryStrToFloat gives for it. False for any other text.
bool PlainDecimalToFloat(std::u16string_view text, double &value);
