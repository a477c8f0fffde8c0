// Short byte runs looked at a word at a time: the equality of two of them
// (element names, namespaces), compared in place, and the bytes of a word
// equal to a given one. The walk and the content model compare a name or
// two for each tag, where a call to the library's comparison costs more
// than the comparison itself.
//
//   DFeXsd::MesmosBytes("infNFe", "infNFe");  // true
//   DFeXsd::MesmosBytes("infNFe", "infNF");   // false
//   DFeXsd::BytesIguais(DFeXsd::Palavra("a b c d "), ' ');  // the high bit of bytes 1, 3, 5 and 7
#pragma once

#include <QByteArrayView>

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

inline bool MesmosBytes(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    const char *x = a.data(), *y = b.data();
    const auto meia = [](const char *p) {
        std::uint32_t w;
        std::memcpy(&w, p, 4);
        return w;
    };
    // The last word (or half) read where it ends, over the one before.
    if (n >= 8) {
        for (qsizetype i = 0; i + 8 < n; i += 8)
            if (Palavra(x + i) != Palavra(y + i))
                return false;
        return Palavra(x + n - 8) == Palavra(y + n - 8);
    }
    if (n >= 4)
        return meia(x) == meia(y) && meia(x + n - 4) == meia(y + n - 4);
    for (qsizetype i = 0; i < n; ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

} // namespace DFeXsd
