// The built-in types of XML Schema the compiled model takes, and the
// check of a value against a simple type (TTipoSimples::Aceita, declared in
// xsd_schema.h): whiteSpace, the built-in's lexical rules (libxml2's own
// routine, but for base64 in the form encoders write), then the facets of
// every restriction step.
//
//   const DFeXsd::TEmbutido *id = DFeXsd::Embutido("ID");
//   id->espaco;  // TEspaco::Colapsar
#pragma once

#include "dfe/xsd/xsd_schema.h"

#include <string_view>

namespace DFeXsd {

// What the length facets of a built-in count.
enum class TMedida : unsigned char { Nenhuma, Caracteres, Octetos };

struct TEmbutido {
    std::string_view nome;   // local name in the XML Schema namespace
    TEspaco espaco;          // its whiteSpace
    TMedida medida;          // of its length facets; Nenhuma: it takes none
    bool textual;            // two values are equal only when written alike
    bool id;                 // xs:ID
    int tipoLibXml2;         // its xmlSchemaValType; 0: any text (xs:string)
};

// The built-in type of that name, and its index (TTipoSimples::base); nullptr
// when the model does not take it.
const TEmbutido *Embutido(std::string_view nome, int *indice = nullptr);
const TEmbutido &Embutido(int indice);

// True when normalizing the value under `espaco` would leave it unchanged.
bool Normalizado(std::string_view valor, TEspaco espaco);

// The length of a value of the built-in as its length facets count it.
long long Medida(const TEmbutido &tipo, std::string_view valor);

} // namespace DFeXsd
