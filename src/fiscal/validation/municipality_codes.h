// The IBGE municipality codes that the fiscal text files accept: every code of
// the IBGE list the build was made from, plus 9999999 (abroad), ascending.
// The table is generated at build time (gen_municipality_codes.cmake).
//
//   std::binary_search(ListaMUN.begin(), ListaMUN.end(), 3550308)   // true
#pragma once

#include <cstdint>
#include <span>

extern const std::span<const int32_t> ListaMUN;
