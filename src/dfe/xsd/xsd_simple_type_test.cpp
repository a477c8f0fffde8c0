#include "dfe/xsd/xsd_simple_type.h"

#include <gtest/gtest.h>

#include <libxml/xmlschemastypes.h>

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

// The quick base64 check takes only what libxml2 takes, and every value
// written in the alphabet with its padding that libxml2 takes: every string
// of four of a few characters (bits left over or not, "=" anywhere, a stray
// blank or letter), and longer ones.
TEST(SimpleTypeBase64, TheQuickCheckTakesWhatTheLibraryTakesOfCleanValues)
{
    xmlSchemaInitTypes();
    xmlSchemaTypePtr base64 = xmlSchemaGetBuiltInType(XML_SCHEMAS_BASE64BINARY);
    const auto biblioteca = [&](const std::string &v) {
        return xmlSchemaValidatePredefinedType(base64, reinterpret_cast<const xmlChar *>(v.c_str()), nullptr) == 0;
    };
    const std::string letras = "AQRwB/+=* ";
    std::vector<std::string> valores = {"", "QUJDRA==", "QUJDREU=", "QUJDREVG", "QUJDRB==", "QUJDREV=",
                                        "QUJD\nREVG", "QUJDREVG===", "QUJDREVGRw", "=QUJD"};
    for (char a : letras)
        for (char b : letras)
            for (char c : letras)
                for (char d : letras)
                    valores.push_back({a, b, c, d});
    int rapidos = 0;
    for (const std::string &v : valores) {
        const bool limpo = v.find_first_of("* \n") == std::string::npos;
        const bool rapido = DFeXsd::Base64Canonico(v);
        rapidos += rapido;
        if (rapido) {
            EXPECT_TRUE(biblioteca(v)) << '"' << v << '"';
        } else if (limpo) {
            EXPECT_FALSE(biblioteca(v)) << '"' << v << '"';
        }
    }
    EXPECT_GT(rapidos, 1000);
}
