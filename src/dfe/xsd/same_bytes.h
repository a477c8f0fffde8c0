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
    if (a.size() != b.size())
        return false;
    const char *x = a.data(), *y = b.data();
    qsizetype n = a.size();
    for (; n >= 8; n -= 8, x += 8, y += 8) {
        std::uint64_t u, v;
        std::memcpy(&u, x, 8);
        std::memcpy(&v, y, 8);
        if (u != v)
            return false;
    }
    for (; n > 0; --n)
        if (*x++ != *y++)
            return false;
    return true;
}

} // namespace DFeXsd
