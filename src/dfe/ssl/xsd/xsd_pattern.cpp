/*
 * Compiles no pattern and accepts no value, leaving matching to libxml2.
 */
#include "dfe/ssl/xsd/xsd_pattern.h"

namespace DFeXsd {

std::optional<TPadrao> TPadrao::Compilar(std::string_view)
{
    return std::nullopt;
}

bool TPadrao::Aceita(std::string_view) const
{
    return false;
}

} // namespace DFeXsd
