// Equality of two short byte runs (element names, namespaces), compared in
// place a word at a time: the walk and the content model compare a name or
// two for each tag, where a call to the library's comparison costs more
// than the comparison itself.
//
//   DFeXsd::MesmosBytes("infNFe", "infNFe");  // true
//   DFeXsd::MesmosBytes("infNFe", "infNF");   // false
#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <cstring>

namespace DFeXsd {

inline bool MesmosBytes(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    const char *x = a.data(), *y = b.data();
    const auto palavra = [](const char *p) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    };
    const auto meia = [](const char *p) {
        std::uint32_t w;
        std::memcpy(&w, p, 4);
        return w;
    };
    // The last word (or half) read where it ends, over the one before.
    if (n >= 8) {
        for (qsizetype i = 0; i + 8 < n; i += 8)
            if (palavra(x + i) != palavra(y + i))
                return false;
        return palavra(x + n - 8) == palavra(y + n - 8);
    }
    if (n >= 4)
        return meia(x) == meia(y) && meia(x + n - 4) == meia(y + n - 4);
    for (qsizetype i = 0; i < n; ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

} // namespace DFeXsd
