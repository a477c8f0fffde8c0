// The pattern facet of XML Schema compiled once for quick matching of many
// values. Compiling refuses a pattern that uses what this engine does not
// know; the caller then leaves the values of that type to libxml2. A
// compiled pattern never accepts a value the pattern does not match, so it
// can only let a document through that libxml2 would let through too.
//
//   const auto p = DFeXsd::TPadrao::Compilar("[0-9]{1,3}(\\.[0-9]{2})?");
//   if (p && p->Aceita("12.50"))
//       ...;
//
// The pattern becomes a deterministic automaton over code points: a value is
// read once, each character looked up in a table of character classes and
// then in the table of transitions, with no allocation.
//
// Compiling refuses \p{..}, \P{..}, \i, \I, \c, \C, \w, \W, class
// subtraction, automata too large, and the forms where libxml2 reads or
// matches a pattern otherwise than written, so that what this engine accepts
// libxml2 accepts too: a '-' inside brackets that is neither an end nor a
// range, a range opened by an escape, an unbounded repeat of a part that
// repeats a varying number of times, a count on a group that holds a repeat
// or may be empty, or is {0}, one character written with two counts where
// both may come next (a|a{2}), a negated bracket class beside a class that
// shares a character with it ([a-c]+[^a]). \d is taken as [0-9] and \D as
// the other characters below U+0660: digits of other scripts are refused
// either way. libxml2 is wider than written on some patterns of the layout
// ([0-9]{2}|[0-9]{8} takes 9 digits): those values are refused here and so
// still go to libxml2.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace DFeXsd {

class TPadrao {
public:
    // The pattern (UTF-8, as written in the schema) compiled; nothing when it
    // uses what the engine does not know.
    static std::optional<TPadrao> Compilar(std::string_view padrao);

    // True when the whole value (valid UTF-8) matches the pattern. A default
    // constructed pattern accepts nothing.
    bool Aceita(std::string_view valor) const;

private:
    // The class of a code point above U+00FF: the class of the last range
    // starting at or below it.
    std::uint16_t ClasseAlta(char32_t c) const;

    // Class of each code point up to U+00FF; 0 is the class of the code
    // points no part of the pattern takes (nor of any character XML forbids).
    std::vector<std::uint16_t> classeBaixa_;
    // From U+0100 on: where each range of one class starts, and its class.
    std::vector<char32_t> inicioFaixa_;
    std::vector<std::uint16_t> classeFaixa_;
    // The transitions, a row of classes_ entries a state: a state is kept as
    // the offset of its row, proximo_[estado + classe] the next one. The row
    // at 0 is the state that refuses everything.
    std::vector<std::uint32_t> proximo_;
    // Whether a state (numbered by row) ends a match.
    std::vector<std::uint8_t> final_;
    std::uint32_t classes_ = 1;
    std::uint32_t inicio_ = 0;
};

} // namespace DFeXsd
