// The pattern facet of XML Schema compiled once for quick matching of many
// values. Compiling refuses a pattern that uses what this engine does not
// know; the caller then leaves the values of that type to libxml2. A
// compiled pattern never accepts a value the pattern does not match, so it
// can only let a document through that libxml2 would let through too.
//
//   const auto p = DFeXsd::TPadrao::Compilar("[0-9]{1,3}(\\.[0-9]{2})?");
//   if (p && p->Aceita("12.50"))
//       ...;
#pragma once

#include <optional>
#include <string_view>

namespace DFeXsd {

class TPadrao {
public:
    // The pattern (UTF-8, as written in the schema) compiled; nothing when it
    // uses what the engine does not know.
    static std::optional<TPadrao> Compilar(std::string_view padrao);

    // True when the whole value (valid UTF-8) matches the pattern.
    bool Aceita(std::string_view valor) const;
};

} // namespace DFeXsd
