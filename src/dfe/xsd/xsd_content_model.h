// Content models of element particles (sequence, choice, minOccurs and
// maxOccurs) compiled to a position automaton with a counter per position,
// and the cursor that walks the children of one element through it. The
// walk is exact: it follows every way the children may match at once, so
// it accepts exactly the child sequences the model describes.
//
//   TParticula seq;                            // a sequence
//   seq.filhos = {TParticula::De("a", "", &a), TParticula::De("b", "", &b, 0, -1)};
//   TModelo m = *CompilarModelo(seq);          // a b*
//   TCursor c;
//   const TElemento *e;
//   c.Avancar(m, "a", "", e);                  // true, e == &a
//   c.PodeTerminar(m);                         // true
#pragma once

#include "dfe/xsd/xsd_schema.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DFeXsd {

// A particle as the schema writes it.
struct TParticula {
    enum TTipo { Elemento, Sequencia, Escolha } tipo = Sequencia;
    int minimo = 1;
    int maximo = 1; // -1: unbounded
    std::string nome, ns;                 // of an element
    const TElemento *elemento = nullptr;  // of an element
    std::vector<TParticula> filhos;       // of a group

    static TParticula De(std::string nome, std::string ns, const TElemento *e, int minimo = 1, int maximo = 1);
};

// The first bytes of a name (up to eight) as one word, zeros after it.
std::uint64_t Prefixo(QByteArrayView nome);

// The automaton of the particle; a group repeated a bounded number of times
// (or at least m > 1 times) is taken as the sequence of its copies; nothing
// when it would take more than 64 copies.
std::optional<TModelo> CompilarModelo(const TParticula &raiz);

// Where the children of one element stand in its model: the states (a
// position and how often it repeated) every way of matching them reaches.
class TCursor {
public:
    // Takes the next child; false when no way of matching takes it (or too
    // many ways remain to follow), else `elemento` is its declaration.
    bool Avancar(const TModelo &modelo, QByteArrayView nome, QByteArrayView ns, const TElemento *&elemento);
    // The children taken so far are a whole match of the model.
    bool PodeTerminar(const TModelo &modelo) const;

private:
    struct TEstado {
        int posicao;
        int vezes;
    };
    static constexpr int kMaxEstados = 4;

    bool Acrescentar(std::array<TEstado, kMaxEstados> &novos, int &quantos, TEstado e) const;

    std::array<TEstado, kMaxEstados> FEstados; // the first FQuantos
    int FQuantos = 0;
    bool FInicio = true;
};

} // namespace DFeXsd
