#include "dfe/xsd/xsd_simple_type.h"

#include <gtest/gtest.h>


#include <string>
#include <vector>

using DFeXsd::Normalizado;
using DFeXsd::TEspaco;

// What whiteSpace would change is found wherever it stands in values of
// every length (read a word at a time where they are long enough).
TEST(SimpleTypeWhiteSpace, WhatNormalizingChangesIsFoundAnywhere)
{
    const std::string base = "abcdefghij klmnop qrstuvwxyz 0123456789+/=";
    for (std::size_t n = 0; n <= base.size(); ++n) {
        const std::string valor = base.substr(0, n);
        const bool pontas = n > 0 && (valor.front() == ' ' || valor.back() == ' ');
        EXPECT_TRUE(Normalizado(valor, TEspaco::Preservar));
        EXPECT_TRUE(Normalizado(valor, TEspaco::Substituir)) << n;
        EXPECT_EQ(Normalizado(valor, TEspaco::Colapsar), !pontas) << n;
        for (std::size_t i = 0; i < n; ++i) {
            for (const char c : {'\t', '\n', '\r'}) {
                std::string errado = valor;
                errado[i] = c;
                EXPECT_FALSE(Normalizado(errado, TEspaco::Substituir)) << int(c) << " at " << i << " of " << n;
                EXPECT_FALSE(Normalizado(errado, TEspaco::Colapsar)) << int(c) << " at " << i << " of " << n;
            }
            if (i + 1 < n) {
                std::string duplo = valor;
                duplo[i] = duplo[i + 1] = ' ';
                EXPECT_TRUE(Normalizado(duplo, TEspaco::Substituir));
                EXPECT_FALSE(Normalizado(duplo, TEspaco::Colapsar)) << "blanks at " << i << " of " << n;
            }
        }
    }
    // Blanks one apart are collapsed already.
    EXPECT_TRUE(Normalizado("a b c d e f g h i j k l", TEspaco::Colapsar));
}
