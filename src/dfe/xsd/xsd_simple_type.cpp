#include "dfe/xsd/xsd_simple_type.h"

#include "dfe/xsd/same_bytes.h"
#include "fiscal/util/fis_util_text.h"

#include <libxml/xmlschemastypes.h>

#include <algorithm>
#include <functional>
#include <array>
#include <cstdint>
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
    X("unsignedShort", Colapsar, Nenhuma, false, false, XML_SCHEMAS_USHORT)

#define VNF_XSD_EMBUTIDO(nome, espaco, medida, textual, id, tipo) TEmbutido{nome, espaco, medida, textual, id, int(tipo)},
constexpr std::array kEmbutidos{VNF_XSD_EMBUTIDOS(VNF_XSD_EMBUTIDO)};
#undef VNF_XSD_EMBUTIDO

// The built-in's lexical rules, by the library; a base64 value in the
// form every encoder writes needs no call.
bool LexicoValido(const TEmbutido &tipo, std::string_view valor)
{
    if (tipo.tipoLibXml2 == 0)
        return true;
    if (tipo.tipoLibXml2 == XML_SCHEMAS_BASE64BINARY && Base64Canonico(valor))
        return true;
    thread_local std::string terminado;
    terminado.assign(valor);
    xmlSchemaTypePtr t = xmlSchemaGetBuiltInType(xmlSchemaValType(tipo.tipoLibXml2));
    return t && xmlSchemaValidatePredefinedType(t, reinterpret_cast<const xmlChar *>(terminado.c_str()), nullptr) == 0;
}

// The octets of a base64Binary value the library took, counted as it
// counts them: the alphabet's characters before the padding, and the "="s.
long long ContarOctetos(std::string_view valor)
{
    long long letras = 0, iguais = 0;
    for (char c : valor) {
        if (c == '=')
            ++iguais;
        else if (iguais == 0 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                 c == '+' || c == '/'))
            ++letras;
    }
    return 3 * (letras / 4) + (iguais == 1 ? 2 : iguais == 2 ? 1 : 0);
}

bool PassaNoPasso(const TPasso &passo, const TEmbutido &tipo, std::string_view valor)
{
    if (passo.comprimento >= 0 || passo.minimo >= 0 || passo.maximo >= 0) {
        const long long tamanho = Medida(tipo, valor);
        if ((passo.comprimento >= 0 && tamanho != passo.comprimento) || (passo.minimo >= 0 && tamanho < passo.minimo) ||
            (passo.maximo >= 0 && tamanho > passo.maximo))
            return false;
    }
    if (!passo.enumeracao.empty() &&
        !std::binary_search(passo.enumeracao.begin(), passo.enumeracao.end(), valor, std::less<>()))
        return false;
    if (passo.padroes.empty())
        return true;
    return std::any_of(passo.padroes.begin(), passo.padroes.end(),
                       [&](const std::optional<TPadrao> &p) { return p && p->Aceita(valor); });
}

} // namespace

bool Base64Canonico(std::string_view valor)
{
    if (valor.empty())
        return true;
    if (!FisUtil::StrIsBase64Bytes(valor))
        return false;
    // The bits the padding leaves over are zero: the low two of the last
    // letter's value before one "=", the low four before two.
    const std::size_t iguais = valor.ends_with("==") ? 2 : valor.ends_with('=') ? 1 : 0;
    if (iguais == 0)
        return true;
    const char c = valor[valor.size() - 1 - iguais];
    const int ultimo = c >= 'a' ? c - 'a' + 26 : c >= 'A' ? c - 'A' : c >= '0' ? c - '0' + 52 : c == '+' ? 62 : 63;
    return (ultimo & (iguais == 1 ? 0x03 : 0x0F)) == 0;
}

const TEmbutido *Embutido(std::string_view nome, int *indice)
{
    for (std::size_t i = 0; i < kEmbutidos.size(); ++i)
        if (kEmbutidos[i].nome == nome) {
            if (indice)
                *indice = int(i);
            return &kEmbutidos[i];
        }
    return nullptr;
}

const TEmbutido &Embutido(int indice)
{
    return kEmbutidos[std::size_t(indice)];
}

bool Normalizado(std::string_view valor, TEspaco espaco)
{
    if (espaco == Preservar)
        return true;
    const bool colapsar = espaco == Colapsar;
    if (colapsar && !valor.empty() && (valor.front() == ' ' || valor.back() == ' '))
        return false;
    // Eight bytes at a time (the long base64 values are the rule).
    std::size_t i = 0;
    for (; i + 9 <= valor.size(); i += 8) {
        const std::uint64_t w = Palavra(valor.data() + i);
        if (BytesIguais(w, '\t') | BytesIguais(w, '\n') | BytesIguais(w, '\r'))
            return false;
        // A blank followed by another: the word one byte on, byte for byte.
        if (colapsar && (BytesIguais(w, ' ') & BytesIguais(Palavra(valor.data() + i + 1), ' ')))
            return false;
    }
    char anterior = i > 0 ? valor[i - 1] : 0;
    for (; i < valor.size(); ++i) {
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
    for (char c : valor)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

bool TTipoSimples::Aceita(std::string_view valor) const
{
    if (validos)
        return std::binary_search(validos->begin(), validos->end(), valor, std::less<>());
    return Verificar(valor);
}

bool TTipoSimples::Verificar(std::string_view valor) const
{
    const TEmbutido &tipo = Embutido(base);
    if (!Normalizado(valor, espaco) || !LexicoValido(tipo, valor))
        return false;
    return std::all_of(passos.begin(), passos.end(), [&](const TPasso *p) { return PassaNoPasso(*p, tipo, valor); });
}

} // namespace DFeXsd
