// The syntax of a schema pattern: the pattern read into a tree of character
// classes, sequences, branches and counted repeats, ready to be compiled into
// an automaton (xsd_pattern.cpp). Reading refuses what the engine does not
// know, or where libxml2 reads or matches the pattern otherwise than written;
// the caller then leaves the pattern to libxml2.
//
//   const auto a = DFeXsd::Sintaxe::Analisar("[0-9]{2}|ISENTO");
//   // a->raiz.tipo == TNo::Tipo::Alternativa, a->folhas.size() == 7
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace DFeXsd::Sintaxe {

inline constexpr char32_t kMaiorCodigo = 0x10FFFF;

// Code points from `de` to `ate`, both included.
struct TFaixa {
    char32_t de;
    char32_t ate;
    friend bool operator==(const TFaixa&, const TFaixa&) = default;
};

// A set of code points as sorted, disjoint, non-adjacent ranges.
class TConjunto {
public:
    TConjunto() = default;
    TConjunto(char32_t de, char32_t ate) { Incluir(de, ate); }

    void Incluir(char32_t de, char32_t ate);
    void Unir(const TConjunto& outro);
    // Every code point from 0 to kMaiorCodigo not in this set.
    TConjunto Complemento() const;
    TConjunto Intersecao(const TConjunto& outro) const;
    bool Contem(char32_t c) const;
    const std::vector<TFaixa>& Faixas() const { return faixas_; }
    friend bool operator==(const TConjunto&, const TConjunto&) = default;

private:
    std::vector<TFaixa> faixas_;
};

// The code points an XML document can hold (the schema engine matches no
// other).
const TConjunto& CaracteresXml();

inline constexpr std::uint32_t kSemLimite = UINT32_MAX;

// One node of the pattern's tree. A sequence without children matches the
// empty string.
struct TNo {
    enum class Tipo { Classe, Sequencia, Alternativa, Repeticao };
    Tipo tipo = Tipo::Sequencia;
    // Classe: the index of its set in TArvore::folhas.
    std::uint32_t folha = 0;
    // Sequencia, Alternativa: the parts; Repeticao: the one repeated part.
    std::vector<TNo> filhos;
    // Repeticao: how often, maximo kSemLimite for no upper bound.
    std::uint32_t minimo = 1;
    std::uint32_t maximo = 1;
};

// How libxml2 keeps a character class, where its matcher is known to go
// wrong (see xsd_pattern.cpp): a character written alone, or a class in
// brackets, and how many times one step of its matcher reads it (a count in
// braces; once otherwise).
struct TAtomo {
    enum class Forma { Literal, Colchetes, Outra };
    Forma forma = Forma::Outra;
    char32_t codigo = 0; // Literal: the character
    bool negada = false; // Colchetes: "[^...]"
    std::uint32_t minimo = 1;
    std::uint32_t maximo = 1;
    friend bool operator==(const TAtomo&, const TAtomo&) = default;
};

struct TArvore {
    TNo raiz;
    // The code points each character class of the pattern matches, in the
    // order they appear.
    std::vector<TConjunto> folhas;
    // For each class, how libxml2 keeps it.
    std::vector<TAtomo> atomos;
};

// The pattern (UTF-8) read; nothing when the engine does not take it.
std::optional<TArvore> Analisar(std::string_view padrao);

} // namespace DFeXsd::Sintaxe
