/*
 * Parses XML into a tree or into a consumer's events, finds elements by local name, and writes
 * trees out in canonical or plain form through libxml2. IniciarLibXml2 replaces the process-wide
 * entity loader with one that refuses network addresses. Both parsers stop at a DOCTYPE, note it
 * in a per-thread flag and throw once their context is released. CanonicalizarPorNome looks its
 * element up with BuscarElemento and passes it to Canonicalizar, which takes one of three routes
 * by where the element sits. A tree returned by LerXml is the caller's to free.
 */
#include "dfe/xsd/libxml2_support.h"

#include "fiscal/xml/dfe_exception.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <cstring>
#include <mutex>

namespace DFeLibXml2 {

namespace {

// The loader that was in place before CarregarEntidade, which forwards local requests to it.
xmlExternalEntityLoader gLoaderPadrao = nullptr;

bool EhRede(const char *url)
{
    if (!url)
        return false;
    for (const char *scheme : {"http:", "https:", "ftp:"})
        if (strncasecmp(url, scheme, std::strlen(scheme)) == 0)
            return true;
    return false;
}

// External resources (schema includes) come from local files only.
xmlParserInputPtr CarregarEntidade(const char *url, const char *id, xmlParserCtxtPtr ctxt)
{
    if (EhRede(url) || EhRede(id))
        return nullptr;
    return gLoaderPadrao ? gLoaderPadrao(url, id, ctxt) : nullptr;
}

// libxml2 stores the prefix apart from the name, so <ds:Signature> matches "Signature". A null
// nsUri accepts any namespace; otherwise an element without a namespace fails.
bool Confere(const xmlNode *node, const char *name, const char *nsUri)
{
    if (node->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char *>(node->name), name) != 0)
        return false;
    if (!nsUri)
        return true;
    return node->ns && node->ns->href && std::strcmp(reinterpret_cast<const char *>(node->ns->href), nsUri) == 0;
}

void Calar(void *, xmlErrorPtr) {}

} // namespace

void IniciarLibXml2()
{
    static std::once_flag once;
    static bool ok = false;
    // The old loader must be saved before the new one is set, or CarregarEntidade would end up
    // forwarding to itself. The outcome stays in ok, so after a failed start each later call
    // throws too.
    std::call_once(once, [] {
        xmlInitParser();
        gLoaderPadrao = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(CarregarEntidade);
        ok = gLoaderPadrao != nullptr;
    });
    if (!ok)
        throw EFisDFeException(QStringLiteral("Erro ao inicializar a Biblioteca LibXML2"));
}

// The handler and its context are saved as a pair and put back by the destructor, so guards can be
// nested if they end in reverse order.
ErrosSilenciados::ErrosSilenciados()
    : FHandler(reinterpret_cast<void *>(xmlStructuredError)), FContext(xmlStructuredErrorContext)
{
    xmlSetStructuredErrorFunc(nullptr, Calar);
}

ErrosSilenciados::~ErrosSilenciados()
{
    xmlSetStructuredErrorFunc(FContext, reinterpret_cast<xmlStructuredErrorFunc>(FHandler));
}

void DocDeleter::operator()(_xmlDoc *doc) const
{
    xmlFreeDoc(doc);
}

namespace {

// Carries the news from the SAX callback back to the parse that runs on the same thread. Each
// parse clears it first, so an earlier refusal does not leak into the next document.
thread_local bool gViuDoctype = false;

// The parse stops at the DOCTYPE's name: neither its identifiers nor its
// internal subset are looked at.
void PararNoDoctype(void *ctx, const xmlChar *, const xmlChar *, const xmlChar *)
{
    gViuDoctype = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
}

constexpr int kOpcoes = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

} // namespace

_xmlDoc *LerXml(const QByteArray &xml)
{
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        return nullptr;
    // The context has its own handler table, so this changes the current parse only.
    ctxt->sax->internalSubset = PararNoDoctype;
    gViuDoctype = false;
    xmlDoc *doc = xmlCtxtReadMemory(ctxt, xml.constData(), static_cast<int>(xml.size()), nullptr, nullptr, kOpcoes);
    xmlFreeParserCtxt(ctxt);
    // Tested before the result is returned, so that a DOCTYPE gives its own error and not the null
    // that stands for malformed XML.
    if (gViuDoctype) {
        xmlFreeDoc(doc);
        throw EFisDFeException(QString::fromUtf8(kErroDoctype));
    }
    return doc;
}

bool LerXmlEventos(const QByteArray &xml, ConsumidorDeEventos &consumidor)
{
    // No handler of its own but the stop at a DOCTYPE: the consumer's are
    // the only ones called, and no node is made.
    static const xmlSAXHandler kSemArvore = [] {
        xmlSAXHandler sax{};
        sax.initialized = XML_SAX2_MAGIC;
        sax.internalSubset = PararNoDoctype;
        return sax;
    }();
    if (xml.isEmpty())
        return false;
    xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(xml.constData(), static_cast<int>(xml.size()));
    if (!ctxt)
        return false;
    xmlCtxtUseOptions(ctxt, kOpcoes);
    // A copy for each call keeps changes to the handlers out of the shared static table.
    xmlSAXHandler sax = kSemArvore;
    xmlSAXHandler *proprio = ctxt->sax;
    ctxt->sax = &sax;
    // PararNoDoctype casts its first argument to the parser context, so userData has to be that
    // context.
    ctxt->userData = ctxt;
    gViuDoctype = false;
    consumidor.Ligar(ctxt);
    {
        ErrosSilenciados quiet;
        xmlParseDocument(ctxt);
    }
    consumidor.Desligar(ctxt);
    const bool ok = ctxt->wellFormed != 0;
    // xmlFreeParserCtxt frees the table that sax points to; leaving the local one there would free
    // stack memory and leak the original.
    ctxt->sax = proprio;
    // Freeing the context does not free its document, so it is released separately.
    xmlFreeDoc(ctxt->myDoc);
    ctxt->myDoc = nullptr;
    xmlFreeParserCtxt(ctxt);
    if (gViuDoctype)
        throw EFisDFeException(QString::fromUtf8(kErroDoctype));
    return ok;
}

// Cuts at the first colon after trimming: " ds:Signature " gives "Signature", and a name without a
// colon is kept whole.
QByteArray NomeLocal(const QString &name)
{
    const QString trimmed = name.trimmed();
    const qsizetype colon = trimmed.indexOf(u':');
    return (colon >= 0 ? trimmed.mid(colon + 1) : trimmed).toUtf8();
}

// The start node is itself a candidate, and a blank name returns it at once. The result is the
// first match in document order, or null.
_xmlNode *BuscarElemento(_xmlNode *start, const QString &name, const char *nsUri)
{
    if (!start)
        return nullptr;
    const QByteArray wanted = NomeLocal(name);
    if (wanted.isEmpty())
        return start;
    // Iterative pre-order walk of the subtree of `start`.
    xmlNode *n = start;
    while (n) {
        if (Confere(n, wanted.constData(), nsUri))
            return n;
        // Only elements are entered: the children pointer of an entity reference leads to the
        // entity's declaration, outside this subtree.
        if (n->children && n->type == XML_ELEMENT_NODE) {
            n = n->children;
            continue;
        }
        // Climbs until a node has a next sibling, but never above start. In <a><b><c/></b><d/></a>
        // searched from a, the walk goes from c up to b and on to d, then climbs to a and ends
        // without touching a's siblings.
        while (n != start && !n->next)
            n = n->parent;
        if (n == start)
            return nullptr;
        n = n->next;
    }
    return nullptr;
}

namespace {

QByteArray C14NDocumento(xmlDoc *doc)
{
    xmlChar *out = nullptr;
    int len;
    {
        // Failures (an entity reference left unexpanded, say) are reported
        // by the exception, not on the console.
        ErrosSilenciados quiet;
        // A null node set means the whole document, and the 0 before the output pointer leaves
        // comments out.
        len = xmlC14NDocDumpMemory(doc, nullptr, XML_C14N_1_0, nullptr, 0, &out);
    }
    QByteArray result;
    if (len > 0 && out)
        result = QByteArray(reinterpret_cast<const char *>(out), len);
    xmlFree(out);
    if (result.isEmpty())
        throw EFisDFeException(QStringLiteral("Erro ao aplicar transformação C14N"));
    return result;
}

// A node (attribute and namespace nodes through their element) lies within
// the subtree of `user`.
int DentroDoElemento(void *user, xmlNodePtr node, xmlNodePtr parent)
{
    // A namespace node is really an xmlNs, which has no parent field to follow, so the climb
    // starts from the element passed as parent.
    const xmlNode *apex = static_cast<const xmlNode *>(user);
    const xmlNode *n = (node && node->type != XML_NAMESPACE_DECL && node->type != XML_ATTRIBUTE_NODE) ? node
                                                                                                       : parent;
    for (; n; n = n->parent)
        if (n == apex)
            return 1;
    return 0;
}

QByteArray C14NSubconjunto(xmlDoc *doc, xmlNode *element)
{
    xmlOutputBufferPtr buf = xmlAllocOutputBuffer(nullptr);
    if (!buf)
        throw EFisDFeException(QStringLiteral("Erro ao aplicar transformação C14N"));
    int rc;
    {
        ErrosSilenciados quiet;
        rc = xmlC14NExecute(doc, DentroDoElemento, element, XML_C14N_1_0, nullptr, 0, buf);
    }
    QByteArray out;
    // The content belongs to the buffer and must be copied before the close below frees it.
    if (rc >= 0)
        out = QByteArray(reinterpret_cast<const char *>(xmlOutputBufferGetContent(buf)),
                         static_cast<qsizetype>(xmlOutputBufferGetSize(buf)));
    xmlOutputBufferClose(buf);
    if (out.isEmpty())
        throw EFisDFeException(QStringLiteral("Erro ao aplicar transformação C14N"));
    return out;
}

bool DeclaraPrefixo(const xmlNode *node, const xmlChar *prefix)
{
    for (const xmlNs *ns = node->nsDef; ns; ns = ns->next)
        if (xmlStrEqual(ns->prefix, prefix))
            return true;
    return false;
}

} // namespace

QByteArray Canonicalizar(_xmlDoc *doc, _xmlNode *element)
{
    xmlNode *root = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (!root)
        throw EFisDFeException(QStringLiteral("Erro: Falha ao localizar o nó Raiz"));
    if (!element || element == root)
        return C14NDocumento(doc);
    // A child of the root (the signed element, most of the document) is
    // canonicalised in place; a deeper one (SignedInfo) costs less alone.
    if (element->parent == root)
        return C14NSubconjunto(doc, element);

    // The element alone as the root of a document of its own, carrying what
    // it inherits: the namespaces in scope and the xml: attributes of its
    // ancestors, as the canonical form of that document subset has them.
    XmlDoc copia(xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0")));
    xmlNode *copy = copia ? xmlDocCopyNode(element, copia.get(), 1) : nullptr;
    if (!copy)
        throw EFisDFeException(QStringLiteral("Erro ao selecionar os elementos do XML."));
    xmlDocSetRootElement(copia.get(), copy);
    // Goes from the nearest ancestor outwards and adds only what the copy lacks, so the inner
    // declaration wins: if the parent and the grandparent both bind the same prefix, the parent's
    // URI is kept. The same holds for xml:lang and its like.
    for (const xmlNode *a = element->parent; a && a->type == XML_ELEMENT_NODE; a = a->parent) {
        for (const xmlNs *ns = a->nsDef; ns; ns = ns->next)
            if (!DeclaraPrefixo(copy, ns->prefix))
                xmlNewNs(copy, ns->href, ns->prefix);
        for (const xmlAttr *at = a->properties; at; at = at->next)
            if (at->ns && xmlStrEqual(at->ns->href, XML_XML_NAMESPACE) &&
                !xmlHasNsProp(copy, at->name, XML_XML_NAMESPACE)) {
                xmlChar *value = xmlNodeGetContent(reinterpret_cast<const xmlNode *>(at));
                xmlSetNsProp(copy, xmlSearchNsByHref(copia.get(), copy, XML_XML_NAMESPACE), at->name, value);
                // xmlSetNsProp stores its own copy of the value, so this one is still ours to
                // free.
                xmlFree(value);
            }
    }
    return C14NDocumento(copia.get());
}

// A blank name canonicalises the whole document. Otherwise the first element with that local name
// is taken, whatever its namespace.
QByteArray CanonicalizarPorNome(_xmlDoc *doc, const QString &name)
{
    if (NomeLocal(name).isEmpty())
        return Canonicalizar(doc, nullptr);
    xmlNode *root = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (!root)
        throw EFisDFeException(QStringLiteral("Erro: Falha ao localizar o nó Raiz"));
    xmlNode *element = BuscarElemento(root, name);
    if (!element)
        throw EFisDFeException(QStringLiteral("Erro: Falha ao localizar o nó de Assinatura"));
    return Canonicalizar(doc, element);
}

namespace {

// Output of the saver, appended to a QByteArray (which grows geometrically).
int Acrescentar(void *context, const char *buffer, int len)
{
    static_cast<QByteArray *>(context)->append(buffer, len);
    // Returning the full length tells the saver that everything was written.
    return len;
}

// Nothing to close here: the QByteArray belongs to Serializar.
int Fechar(void *) { return 0; }

} // namespace

QByteArray Serializar(_xmlDoc *doc)
{
    QByteArray out;
    // XML_SAVE_NO_EMPTY writes an empty element as <a></a>, not <a/>.
    xmlSaveCtxtPtr save = xmlSaveToIO(Acrescentar, Fechar, &out, "UTF-8", XML_SAVE_NO_EMPTY);
    if (!save)
        return QByteArray();
    const long rc = xmlSaveDoc(save, doc);
    // The close comes first in the test so that it runs even when saving failed: it flushes the
    // pending output into out and frees the context. A failure in either gives an empty array.
    if (xmlSaveClose(save) < 0 || rc < 0)
        return QByteArray();
    return out;
}

} // namespace DFeLibXml2
