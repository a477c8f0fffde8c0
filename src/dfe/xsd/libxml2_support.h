// The libxml2 pieces the XML signer and the schema validator share: the
// one-time library start, the safe parse of outside XML (no entity
// expansion, no DTD loading, no network, no DOCTYPE), element lookup by
// name, inclusive C14N 1.0 of an element or a whole document, and
// serialisation.
//
//   DFeLibXml2::XmlDoc doc(DFeLibXml2::LerXml(bytes));
//   xmlNodePtr inf = DFeLibXml2::BuscarElemento(xmlDocGetRootElement(doc.get()), "infNFe");
//   QByteArray c14n = DFeLibXml2::Canonicalizar(doc.get(), inf);
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct _xmlDoc;
struct _xmlNode;
struct _xmlParserCtxt;

namespace DFeLibXml2 {

// Starts the library once per process (parser start-up, external
// resources limited to local files); raises "Erro ao inicializar a
// Biblioteca LibXML2" when it cannot start.
void IniciarLibXml2();

// While it lives, the library's messages of this thread are dropped (the
// callers report failures themselves).
class ErrosSilenciados {
public:
    ErrosSilenciados();
    ~ErrosSilenciados();
    ErrosSilenciados(const ErrosSilenciados &) = delete;
    ErrosSilenciados &operator=(const ErrosSilenciados &) = delete;

private:
    void *FHandler;
    void *FContext;
};

struct DocDeleter {
    void operator()(_xmlDoc *doc) const;
};
using XmlDoc = std::unique_ptr<_xmlDoc, DocDeleter>;

// A fiscal document carries no DOCTYPE, and the authorities refuse one.
inline constexpr char kErroDoctype[] = "Erro: documento com declaração DOCTYPE não é aceito";

// Parses XML bytes without expanding entities, loading DTDs or reaching the
// network, and without printing errors; nullptr when not well-formed.
// Raises kErroDoctype at a DOCTYPE, before anything it names is read.
_xmlDoc *LerXml(const QByteArray &xml);

// What takes the events of a parse that builds no tree (the schema
// validator): `Ligar` puts its handlers on the parser before the parse,
// `Desligar` takes them off after it.
class ConsumidorDeEventos {
public:
    virtual void Ligar(_xmlParserCtxt *ctxt) = 0;
    virtual void Desligar(_xmlParserCtxt *ctxt) = 0;

protected:
    ~ConsumidorDeEventos() = default;
};
// Reads XML bytes as LerXml does (same options, the same stop at a DOCTYPE,
// nothing printed) with no tree: the events go to `consumidor` alone. True
// when the text is well-formed; raises kErroDoctype at a DOCTYPE.
bool LerXmlEventos(const QByteArray &xml, ConsumidorDeEventos &consumidor);

// The part of a name after a prefix's ":" (trimmed), as the lookups use it.
QByteArray NomeLocal(const QString &name);

// Pre-order search from `start` (itself included) for the first element
// called `name` (the part after a prefix's ":"), in namespace `nsUri` when
// one is given; a blank name gives `start`.
_xmlNode *BuscarElemento(_xmlNode *start, const QString &name, const char *nsUri = nullptr);

// Inclusive C14N 1.0 without comments of `element` and its subtree, as a
// document subset (with the namespaces in scope and the xml: attributes it
// inherits); the whole document when
// `element` is null or the root. Raises "Erro: Falha ao localizar o nó Raiz"
// or "Erro ao aplicar transformação C14N".
QByteArray Canonicalizar(_xmlDoc *doc, _xmlNode *element);
// The same for the element of that name looked up from the root (a blank
// name: the whole document); raises "Erro: Falha ao localizar o nó de
// Assinatura" when it is not there.
QByteArray CanonicalizarPorNome(_xmlDoc *doc, const QString &name);

// The document as UTF-8 bytes with the library's XML declaration; empty
// elements as a start and an end tag.
QByteArray Serializar(_xmlDoc *doc);

} // namespace DFeLibXml2
