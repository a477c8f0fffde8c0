// The compiled model of an XML Schema for the fast validator: the element
// declarations, complex types (content models as position automata,
// attributes) and simple types (restriction chains and their facets) of a
// schema file and of what it includes and imports. Only a subset of XML
// Schema is taken (the one the shipped schemas use); a schema that uses
// anything else has no compiled model, and is left to libxml2.
//
//   std::string motivo;
//   auto schema = DFeXsd::TSchema::Compilar("/opt/vnfiscor/Schemas/nfe_v4.00.xsd", &motivo);
//   if (schema)
//       schema->Raiz("NFe", "http://www.portalfiscal.inf.br/nfe");  // the global element
//   else
//       motivo;  // "xs:any num modelo de conteúdo (.../leiauteEvento_v1.00.xsd, linha 85)"
//
// Taken: xs:include (of a schema without a targetNamespace too, which takes
// the including one's) and xs:import with a schemaLocation; element
// declarations, global and local (name, a named or an inline type, ref=,
// minOccurs, maxOccurs), with xs:unique over "./*" by one attribute; complex
// types of xs:sequence, xs:choice and elements (a group once or unbounded),
// attributes (use optional or required, fixed) and xs:simpleContent
// xs:extension of a simple type; simple types as xs:restriction chains down
// to a built-in of xsd_simple_type.cpp, with xs:enumeration, xs:length,
// xs:minLength, xs:maxLength, xs:pattern and xs:whiteSpace; a type with a
// bound (xs:minInclusive, xs:maxExclusive and the like) is taken, its values
// always unsure.
#pragma once

#include "dfe/xsd/xsd_pattern.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace DFeXsd {

// The whiteSpace facet in force on a simple type.
enum class TEspaco : unsigned char { Preservar, Substituir, Colapsar };

// The facets of one restriction step; a value must pass those of every step.
struct TPasso {
    std::vector<std::string> enumeracao; // any one, compared exactly; sorted
    // Patterns of the step: any one must match; nothing where one did not
    // compile (a value no compiled one matches is then unsure).
    std::vector<std::optional<TPadrao>> padroes;
    long long comprimento = -1; // length, in code points; -1 when not given
    long long minimo = -1;      // minLength
    long long maximo = -1;      // maxLength
    // A bound (minInclusive and the like) is not checked here: every value
    // of the step is unsure, and so left to libxml2.
    bool limites = false;
};

struct TTipoSimples {
    int base = 0; // the built-in type it derives from (xsd_simple_type.cpp)
    TEspaco espaco = TEspaco::Preservar;
    std::vector<const TPasso *> passos; // from the built-in down
    bool ehId = false; // derives from xs:ID: values unique in the document
    // Where a step enumerates the values: those of them the type accepts,
    // found once (sorted).
    std::optional<std::vector<std::string>> validos;

    // True when the value (UTF-8, as it stands in the document) is surely
    // valid: false when invalid or unsure.
    bool Aceita(std::string_view valor) const;
    // The same, always by the whole check.
    bool Verificar(std::string_view valor) const;
};

struct TElemento;

// One element particle of a content model, a position of its automaton.
struct TPosicao {
    std::string nome;
    std::string ns;
    std::uint64_t prefixo = 0; // Prefixo(nome)
    const TElemento *elemento = nullptr;
    int minimo = 1;
    int maximo = 1;          // -1: unbounded
    bool final = false;      // the model may end after it
    std::vector<int> seguintes; // positions that may follow it, by prefixo
};

// A content model of element particles (sequence, choice, occurrences) as
// a position automaton with one counter per position.
struct TModelo {
    std::vector<TPosicao> posicoes;
    std::vector<int> iniciais; // positions that may come first, by prefixo
    bool vazioAceito = true;   // no child at all matches
};

struct TAtributo {
    std::string nome; // no namespace
    const TTipoSimples *tipo = nullptr;
    bool obrigatorio = false;
    std::optional<std::string> fixo;
    bool fixoValido = false; // the fixed value is of the type
};

enum class TConteudo : unsigned char { Vazio, Elementos, Simples };

struct TTipoComplexo {
    TConteudo conteudo = TConteudo::Vazio;
    TModelo modelo;                       // for Elementos
    const TTipoSimples *simples = nullptr; // for Simples
    std::vector<TAtributo> atributos;
};

struct TElemento {
    std::string nome;
    std::string ns;
    // The type: one of the two.
    const TTipoSimples *simples = nullptr;
    const TTipoComplexo *complexo = nullptr;
    // xs:unique with selector "./*": the attributes (one a constraint) whose
    // values differ among the children.
    std::vector<std::string> unicos;
};

class TSchema {
public:
    // The model of the schema file (and what it includes and imports);
    // nothing when it cannot be read or uses what the model does not take,
    // with why in `motivo` when given.
    static std::shared_ptr<const TSchema> Compilar(const QString &arquivo, std::string *motivo = nullptr);

    // The global element of that name and namespace; nullptr when none.
    const TElemento *Raiz(QByteArrayView nome, QByteArrayView ns) const;

private:
    friend class TCompilador;

    std::vector<const TElemento *> FGlobais;
    std::deque<TElemento> FElementos;
    std::deque<TTipoComplexo> FComplexos;
    std::deque<TTipoSimples> FSimples;
    std::deque<TPasso> FPassos;
};

} // namespace DFeXsd
