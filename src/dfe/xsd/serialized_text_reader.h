// One strict pass over a document already in the form libxml2 writes it:
// the start tags, texts and end tags are reported to a visitor as they are
// read, with no tree and no copy. The signer's canonical form
// (dfe/ssl/serialized_text.h) and the fast schema validator (xsd_validator.h)
// both stand on this walk.
//
//   struct Contador final : DFeTextoSerializado::Visitante {
//       int tags = 0;
//       bool Abertura(const DFeTextoSerializado::TagAberta &) override { return ++tags, true; }
//       bool Texto(QByteArrayView) override { return true; }
//       bool Fechamento(QByteArrayView, qsizetype) override { return true; }
//   } c;
//   DFeTextoSerializado::Percorrer("<a xmlns=\"http://u\"><b x=\"1\">t</b></a>", c);  // true, c.tags == 2
//
// The form accepted (anything else is refused): no XML declaration (the
// caller handles one), one root element, names without prefixes,
// namespaces only as a default `xmlns` with an absolute http(s) URI written
// first in its tag, attributes in double quotes separated by one blank
// (at most 16 in a tag, each once), no blank before ">", no empty-element
// tag, no comment, processing instruction, CDATA or DOCTYPE, valid UTF-8,
// and references only where the library writes them (text: &lt; &gt; &amp;
// &#13;; attributes, which are ASCII: those, &quot; &#9; &#10;). The text
// holds no line break.
#pragma once

#include <QByteArrayView>

#include <array>
#include <cstring>
#include <span>
#include <string>

namespace DFeTextoSerializado {

// A reference the library writes: as written, in the canonical form, and
// the character it stands for.
struct Referencia {
    QByteArrayView escrita;
    QByteArrayView canonica;
    char valor;
};
inline constexpr std::array<Referencia, 4> kRefsTexto{
    {{"&lt;", "&lt;", '<'}, {"&gt;", "&gt;", '>'}, {"&amp;", "&amp;", '&'}, {"&#13;", "&#xD;", '\r'}}};
inline constexpr std::array<Referencia, 7> kRefsAtributo{{{"&lt;", "&lt;", '<'},
                                                          {"&gt;", ">", '>'},
                                                          {"&amp;", "&amp;", '&'},
                                                          {"&quot;", "&quot;", '"'},
                                                          {"&#9;", "&#x9;", '\t'},
                                                          {"&#10;", "&#xA;", '\n'},
                                                          {"&#13;", "&#xD;", '\r'}}};

// The reference of the table that `resto` starts with; nullptr when none.
template <std::size_t N>
const Referencia *BuscarReferencia(QByteArrayView resto, const std::array<Referencia, N> &refs)
{
    for (const Referencia &r : refs)
        if (resto.startsWith(r.escrita))
            return &r;
    return nullptr;
}

// Where the first reference of `escrito` starts from `de` (its "&"), or -1:
// the C library's byte search, for the many short values of a document.
inline qsizetype InicioDeReferencia(QByteArrayView escrito, qsizetype de = 0)
{
    if (de >= escrito.size())
        return -1;
    const void *e = std::memchr(escrito.data() + de, '&', std::size_t(escrito.size() - de));
    return e ? static_cast<const char *>(e) - escrito.data() : -1;
}

struct Atributo {
    QByteArrayView nome;
    QByteArrayView valor; // as written, between the quotes
};

struct TagAberta {
    QByteArrayView escrita; // the whole tag as written, from "<" to ">"
    QByteArrayView nome;
    QByteArrayView ns;     // the default namespace in force on the element
    QByteArrayView nsPai;  // the one in force on its parent (null at the root)
    QByteArrayView xmlns;  // declared on this tag; null when none
    std::span<const Atributo> atributos; // in the order written, without xmlns
    int nivel = 0;                       // 0 for the root
};

// What takes the walk; each call returns false to stop it (the walk is then
// refused).
class Visitante {
public:
    virtual bool Abertura(const TagAberta &tag) = 0;
    // A run of text between two tags, as written (references as above).
    virtual bool Texto(QByteArrayView escrito) = 0;
    // The end tag of the element `nome`, starting at `posicao` ("</").
    virtual bool Fechamento(QByteArrayView nome, qsizetype posicao) = 0;

protected:
    ~Visitante() = default;
};

// A byte that continues a name in the form above.
bool ParteDeNome(char c);

// True when `texto` is in the form above and the visitor went through it.
// With `tagsVazias`, an empty-element tag ("<a x=\"1\"/>" or "<a />") is
// taken too, reported as a start and an end tag.
bool Percorrer(QByteArrayView texto, Visitante &visitante, bool tagsVazias = false);

// The value of a text or attribute as written by the walk, with its
// references replaced: `escrito` itself when it holds none, else decoded
// into `buffer`.
QByteArrayView Decodificado(QByteArrayView escrito, std::string &buffer);

} // namespace DFeTextoSerializado
