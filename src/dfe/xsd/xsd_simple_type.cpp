/*
 * Decides whether a value, exactly as written in the document, surely belongs to a simple type. A
 * fixed table describes each built-in by its whitespace rule, how its length is measured and the
 * libxml2 type that checks its lexical form. A value goes first through the whitespace test, then
 * libxml2, then each restriction step in turn, and the first refusal ends the check. False
 * therefore covers both invalid and undecided values.
 */
#include "dfe/xsd/xsd_simple_type.h"


#include <libxml/xmlschemastypes.h>

#include <algorithm>
#include <functional>
#include <array>
#include <string>

namespace DFeXsd {

namespace {

using enum TEspaco;
using enum TMedida;

// name, whiteSpace, what length facets count, equal only when written
// alike, xs:ID, the library's type (string: none needed)
#define VNF_XSD_EMBUTIDOS(X)                                                                                           \
    X("string", Preservar, Caracteres, true, false, 0)                                                                 \
    X("normalizedString", Substituir, Caracteres, true, false, XML_SCHEMAS_NORMSTRING)                                 \
    X("token", Colapsar, Caracteres, true, false, XML_SCHEMAS_TOKEN)                                                   \
    X("language", Colapsar, Caracteres, true, false, XML_SCHEMAS_LANGUAGE)                                             \
    X("NMTOKEN", Colapsar, Caracteres, true, false, XML_SCHEMAS_NMTOKEN)                                               \
    X("Name", Colapsar, Caracteres, true, false, XML_SCHEMAS_NAME)                                                     \
    X("NCName", Colapsar, Caracteres, true, false, XML_SCHEMAS_NCNAME)                                                 \
    X("ID", Colapsar, Caracteres, true, true, XML_SCHEMAS_ID)                                                          \
    X("anyURI", Colapsar, Caracteres, true, false, XML_SCHEMAS_ANYURI)                                                 \
    X("base64Binary", Colapsar, Octetos, false, false, XML_SCHEMAS_BASE64BINARY)                                       \
    X("dateTime", Colapsar, Nenhuma, false, false, XML_SCHEMAS_DATETIME)                                               \
    X("date", Colapsar, Nenhuma, false, false, XML_SCHEMAS_DATE)                                                       \
    X("gYearMonth", Colapsar, Nenhuma, false, false, XML_SCHEMAS_GYEARMONTH)                                           \
    X("unsignedShort", Colapsar, Nenhuma, false, false, XML_SCHEMAS_USHORT)

// The arguments fill TEmbutido by position, so the column order of the table has to match it.
#define VNF_XSD_EMBUTIDO(nome, espaco, medida, textual, id, tipo) TEmbutido{nome, espaco, medida, textual, id, int(tipo)},
constexpr std::array kEmbutidos{VNF_XSD_EMBUTIDOS(VNF_XSD_EMBUTIDO)};
#undef VNF_XSD_EMBUTIDO

// The built-in's lexical rules, by the library.
bool LexicoValido(const TEmbutido &tipo, std::string_view valor)
{
    if (tipo.tipoLibXml2 == 0)
        return true;
    // libxml2 wants a NUL-terminated string, which a string_view does not promise. One buffer per
    // thread keeps its capacity between calls and is not shared by concurrent validations.
    thread_local std::string terminado;
    terminado.assign(valor);
    xmlSchemaTypePtr t = xmlSchemaGetBuiltInType(xmlSchemaValType(tipo.tipoLibXml2));
    // Only 0 means valid; a positive or negative result, or a type not found, gives false. The
    // null last argument asks for no parsed value, so there is nothing to free.
    return t && xmlSchemaValidatePredefinedType(t, reinterpret_cast<const xmlChar *>(terminado.c_str()), nullptr) == 0;
}

// The octets of a base64Binary value the library took, counted as it
// counts them: the characters before the padding but blanks, and the "="s.
long long ContarOctetos(std::string_view valor)
{
    long long letras = 0, iguais = 0;
    for (char c : valor) {
        if (c == '=')
            ++iguais;
        else if (iguais == 0 && c != ' ' && c != '\t' && c != '\n' && c != '\r')
            ++letras;
    }
    // Four letters carry three octets, and the padding tells what the last group adds: "TWFu"
    // gives 3, "TWE=" gives 0 + 2 = 2 and "TQ==" gives 0 + 1 = 1.
    return 3 * (letras / 4) + (iguais == 1 ? 2 : iguais == 2 ? 1 : 0);
}

bool PassaNoPasso(const TPasso &passo, const TEmbutido &tipo, std::string_view valor)
{
    if (passo.limites)
        return false; // unsure
    // The value is measured only when a length facet is given, since measuring walks the whole of
    // it.
    if (passo.comprimento >= 0 || passo.minimo >= 0 || passo.maximo >= 0) {
        const long long tamanho = Medida(tipo, valor);
        if ((passo.comprimento >= 0 && tamanho != passo.comprimento) || (passo.minimo >= 0 && tamanho < passo.minimo) ||
            (passo.maximo >= 0 && tamanho > passo.maximo))
            return false;
    }
    // An empty list means the step has no enumeration. The search relies on the list being sorted.
    if (!passo.enumeracao.empty() &&
        !std::binary_search(passo.enumeracao.begin(), passo.enumeracao.end(), valor, std::less<>()))
        return false;
    if (passo.padroes.empty())
        return true;
    // Patterns of one step are alternatives, while those of different steps must all hold, as
    // Verificar requires every step. An entry that did not compile never matches.
    return std::any_of(passo.padroes.begin(), passo.padroes.end(),
                       [&](const std::optional<TPadrao> &p) { return p && p->Aceita(valor); });
}

} // namespace

const TEmbutido *Embutido(std::string_view nome, int *indice)
{
    for (std::size_t i = 0; i < kEmbutidos.size(); ++i)
        if (kEmbutidos[i].nome == nome) {
            // The position is what TTipoSimples::base holds, so it is tied to the order of the
            // table.
            if (indice)
                *indice = int(i);
            return &kEmbutidos[i];
        }
    return nullptr;
}

const TEmbutido &Embutido(int indice)
{
    // No range check: the index must be one given by the lookup by name.
    return kEmbutidos[std::size_t(indice)];
}

// Nothing is rewritten: a value that whitespace processing would change is refused. Under Colapsar
// "a  b" and " a" fail; under Substituir both pass, and only tabs and line breaks fail.
bool Normalizado(std::string_view valor, TEspaco espaco)
{
    if (espaco == Preservar)
        return true;
    const bool colapsar = espaco == Colapsar;
    if (colapsar && !valor.empty() && (valor.front() == ' ' || valor.back() == ' '))
        return false;
    char anterior = 0;
    for (std::size_t i = 0; i < valor.size(); ++i) {
        const char c = valor[i];
        if (c == '\t' || c == '\n' || c == '\r' || (colapsar && c == ' ' && anterior == ' '))
            return false;
        anterior = c;
    }
    return true;
}

long long Medida(const TEmbutido &tipo, std::string_view valor)
{
    if (tipo.medida == Octetos)
        return ContarOctetos(valor);
    long long n = 0; // code points
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so "ção", five bytes long, counts 3.
    for (char c : valor)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

bool TTipoSimples::Aceita(std::string_view valor) const
{
    // A present but empty list refuses every value.
    if (validos)
        return std::binary_search(validos->begin(), validos->end(), valor, std::less<>());
    return Verificar(valor);
}

bool TTipoSimples::Verificar(std::string_view valor) const
{
    const TEmbutido &tipo = Embutido(base);
    // This comes before the steps because the octet count in Medida presumes well-formed base64.
    if (!Normalizado(valor, espaco) || !LexicoValido(tipo, valor))
        return false;
    return std::all_of(passos.begin(), passos.end(), [&](const TPasso *p) { return PassaNoPasso(*p, tipo, valor); });
}

} // namespace DFeXsd
