// Text looked at eight bytes at a time: a word loaded from a run of bytes
// and the bytes of a word equal to a given one (the document reader skips
// plain text so).
//
//   DFeXsd::BytesIguais(DFeXsd::Palavra("a b c d "), ' ');  // the high bit of bytes 1, 3, 5 and 7
#pragma once

#include <cstdint>
#include <cstring>

namespace DFeXsd {

// The eight bytes at `p`, as one word.
inline std::uint64_t Palavra(const char *p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The high bit of each byte of `w` equal to `c`, exactly; the others zero.
inline std::uint64_t BytesIguais(std::uint64_t w, char c)
{
    constexpr std::uint64_t uns = 0x0101010101010101u, baixos = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t v = w ^ (std::uint64_t(static_cast<unsigned char>(c)) * uns);
    return ~(((v & baixos) + baixos) | v | baixos);
}

} // namespace DFeXsd
