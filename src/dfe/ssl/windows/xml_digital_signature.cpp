/*
 * Fills in and signs a signature template in place, inside the caller's libxml2 tree.
 * DefinirAssinatura picks the Signature element and keeps it in FAssinatura; Assinar works on that
 * node and so has to come second. FAssinatura points into the document and owns nothing, so the
 * tree must stay alive and keep that node between the two calls. Assinar writes the reference
 * digests first, signs SignedInfo over them, and adds certificates last.
 */
#include "dfe/ssl/windows/xml_digital_signature.h"

#include "dfe/xsd/libxml2_support.h"
#include "fiscal/xml/signature_template.h"
#include "platform/certstore/cert_store_error.h"
#include "platform/certstore/digest.h"

#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstring>
#include <exception>

namespace {

constexpr char kDSig[] = "http://www.w3.org/2000/09/xmldsig#";
constexpr char kC14N[] = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
constexpr char kEnveloped[] = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";

const xmlChar *X(const char *s)
{
    return reinterpret_cast<const xmlChar *>(s);
}

// Compares the namespace address and not the prefix, so ds:Reference and an unprefixed Reference
// under a default namespace both match. A null node gives false.
bool EhDSig(const xmlNode *n, const char *name)
{
    return n && n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char *>(n->name), name) == 0 &&
           n->ns && n->ns->href && std::strcmp(reinterpret_cast<const char *>(n->ns->href), kDSig) == 0;
}

// Looks at direct children and takes a null parent, so lookups can be nested without a test
// between them.
xmlNode *Filho(xmlNode *parent, const char *name)
{
    for (xmlNode *n = parent ? parent->children : nullptr; n; n = n->next)
        if (EhDSig(n, name))
            return n;
    return nullptr;
}

// xmlGetProp returns a copy that the caller must free, hence the second copy into `out`. A null
// node and an absent attribute both give an empty result.
QByteArray Atributo(const xmlNode *n, const char *name)
{
    xmlChar *v = n ? xmlGetProp(n, X(name)) : nullptr;
    const QByteArray out = v ? QByteArray(reinterpret_cast<const char *>(v)) : QByteArray();
    xmlFree(v);
    return out;
}

// The digest of an algorithm identifier by its fragment; null for an unknown one.
const char *DigestDe(const QByteArray &algoritmo, bool assinatura)
{
    // "...#rsa-sha256" gives "rsa-sha256", and for a signature the "rsa-" is cut to leave
    // "sha256". Without a '#', lastIndexOf returns -1 and the whole text is kept.
    const QByteArray fragmento = algoritmo.mid(algoritmo.lastIndexOf('#') + 1).toLower();
    const QByteArray nome = assinatura ? (fragmento.startsWith("rsa-") ? fragmento.mid(4) : QByteArray()) : fragmento;
    if (nome == "sha1")
        return "sha1";
    if (nome == "sha256")
        return "sha256";
    if (nome == "sha512")
        return "sha512";
    return nullptr;
}

// The element whose Id (Id, ID or id) attribute is `id`, in document order.
xmlNode *PorId(xmlNode *start, const QByteArray &id)
{
    for (xmlNode *n = start; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        for (const char *attr : {"Id", "ID", "id"})
            if (Atributo(n, attr) == id)
                return n;
        if (xmlNode *found = PorId(n->children, id))
            return found;
    }
    return nullptr;
}

// The walk starts at `n` itself, so a node counts as containing itself.
bool Contem(const xmlNode *ancestral, const xmlNode *n)
{
    for (; n; n = n->parent)
        if (n == ancestral)
            return true;
    return false;
}

// The namespaces of a selection text ("xmlns:ds=\"uri\" xmlns:x='uri'").
void RegistrarNamespaces(xmlXPathContext *ctx, const QString &selecao)
{
    const QByteArray text = selecao.toUtf8();
    qsizetype i = 0;
    while ((i = text.indexOf("xmlns:", i)) >= 0) {
        const qsizetype eq = text.indexOf('=', i);
        if (eq < 0 || eq + 1 >= text.size())
            break;
        // For xmlns:ds="uri", i is 0 and eq is 8, so the prefix is the two characters from 6, the
        // quote is at 9 and the address starts at 10.
        const QByteArray prefix = text.mid(i + 6, eq - i - 6).trimmed();
        const char quote = text.at(eq + 1);
        const qsizetype close = text.indexOf(quote, eq + 2);
        if ((quote != '"' && quote != '\'') || close < 0)
            break;
        const QByteArray uri = text.mid(eq + 2, close - eq - 2);
        xmlXPathRegisterNs(ctx, X(prefix.constData()), X(uri.constData()));
        // Going on after the closing quote keeps text inside an address from being read as a
        // declaration.
        i = close + 1;
    }
}

// Replaces the node's content. libxml2 reads the value as XML content, where '&' starts a
// reference; the Base64 text written here has none.
void Escrever(xmlNode *node, const QByteArray &value)
{
    xmlNodeSetContent(node, X(value.constData()));
}

} // namespace

bool TXmlAssinaturaDigital::DefinirAssinatura(const QString &xpath, const QString &selectionNamespaces)
{
    // Cleared first, so a failed selection does not leave the earlier element selected.
    FAssinatura = nullptr;
    xmlXPathContext *ctx = FDoc ? xmlXPathNewContext(FDoc) : nullptr;
    if (!ctx)
        return false;
    // Relative paths such as ".//ds:Signature" start at the document node.
    ctx->node = reinterpret_cast<xmlNode *>(FDoc);
    RegistrarNamespaces(ctx, selectionNamespaces);
    const QByteArray expr = xpath.toUtf8();
    xmlXPathObject *result = nullptr;
    {
        DFeLibXml2::ErrosSilenciados quiet;
        result = xmlXPathEvalExpression(X(expr.constData()), ctx);
    }
    if (result && result->nodesetval)
        for (int i = 0; i < result->nodesetval->nodeNr && !FAssinatura; ++i)
            if (result->nodesetval->nodeTab[i]->type == XML_ELEMENT_NODE)
                FAssinatura = result->nodesetval->nodeTab[i];
    // Frees the result list but not the tree nodes it points to, so FAssinatura stays valid.
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(ctx);
    return FAssinatura != nullptr;
}

bool TXmlAssinaturaDigital::Assinar(const CertStore::TChavePrivada &chave,
                                    const CertStore::TCertificadoX509 &certificado, bool comCertificados)
{
    // With no element selected both lookups give null and the call returns false.
    xmlNode *signedInfo = Filho(FAssinatura, "SignedInfo");
    xmlNode *signatureValue = Filho(FAssinatura, "SignatureValue");
    if (!signedInfo || !signatureValue || chave.Nula())
        return false;
    if (Atributo(Filho(signedInfo, "CanonicalizationMethod"), "Algorithm") != kC14N)
        return false;
    const char *assinatura = DigestDe(Atributo(Filho(signedInfo, "SignatureMethod"), "Algorithm"), true);
    if (!assinatura)
        return false;

    try {
        for (xmlNode *ref = signedInfo->children; ref; ref = ref->next) {
            if (!EhDSig(ref, "Reference"))
                continue;
            const QByteArray uri = Atributo(ref, "URI");
            xmlNode *alvo = nullptr;
            // An empty URI leaves `alvo` null, which stands for the whole document. Otherwise
            // "#abc" looks up the element whose identifier is "abc".
            if (!uri.isEmpty()) {
                if (!uri.startsWith('#'))
                    return false;
                alvo = PorId(xmlDocGetRootElement(FDoc), uri.mid(1));
                if (!alvo)
                    return false;
            }
            bool envelopada = false;
            // A C14N transform needs no action of its own, because the target is canonicalized in
            // any case; an unknown transform refuses the template.
            for (xmlNode *t = Filho(Filho(ref, "Transforms"), "Transform"); t; t = t->next) {
                if (!EhDSig(t, "Transform"))
                    continue;
                const QByteArray alg = Atributo(t, "Algorithm");
                if (alg == kEnveloped)
                    envelopada = true;
                else if (alg != kC14N)
                    return false;
            }
            const char *digest = DigestDe(Atributo(Filho(ref, "DigestMethod"), "Algorithm"), false);
            xmlNode *digestValue = Filho(ref, "DigestValue");
            if (!digest || !digestValue)
                return false;

            // The enveloped-signature transform: the signature is out of the
            // canonical form while it is taken.
            xmlNode *pai = FAssinatura->parent;
            // Parent and next sibling are read before the unlinking, which clears both links in
            // the node.
            xmlNode *seguinte = FAssinatura->next;
            // A signature outside the target, such as its sibling, cannot change the target's
            // canonical form and stays where it is.
            const bool retirar = envelopada && (!alvo || Contem(alvo, FAssinatura));
            if (retirar)
                xmlUnlinkNode(FAssinatura);
            QByteArray canonico;
            std::exception_ptr falha;
            try {
                canonico = DFeLibXml2::Canonicalizar(FDoc, alvo);
            } catch (...) {
                // Held back until the signature is in the tree again; leaving at once would keep
                // the node detached from the document.
                falha = std::current_exception();
            }
            if (retirar) {
                if (seguinte)
                    xmlAddPrevSibling(seguinte, FAssinatura);
                else
                    xmlAddChild(pai, FAssinatura);
            }
            if (falha)
                std::rethrow_exception(falha);
            Escrever(digestValue, CertStore::Resumo(digest, canonico).toBase64());
        }
        // Has to follow the loop: the digest values are part of SignedInfo, so writing one later
        // would change the signed bytes.
        const QByteArray infoCanonico = DFeLibXml2::Canonicalizar(FDoc, signedInfo);
        Escrever(signatureValue, CertStore::AssinarResumo(chave, assinatura, infoCanonico).toBase64());
    } catch (const std::exception &) {
        return false;
    }

    if (comCertificados) {
        // The new elements take the signature's own namespace, and so its prefix.
        xmlNs *ns = FAssinatura->ns;
        xmlNode *keyInfo = Filho(FAssinatura, "KeyInfo");
        if (!keyInfo) {
            keyInfo = xmlNewDocNode(FDoc, ns, X("KeyInfo"), nullptr);
            // XML Signature puts KeyInfo after SignatureValue. It lies outside SignedInfo, so
            // adding it does not alter the signed bytes.
            xmlAddNextSibling(signatureValue, keyInfo);
        }
        xmlNode *data = xmlNewChild(keyInfo, ns, X("X509Data"), nullptr);
        QList<CertStore::TCertificadoX509> certificados;
        if (Store)
            for (const CertStore::TContextoPtr &ctx : Store->Certificados())
                certificados << ctx->Certificado();
        // Covers both a null Store and an empty one.
        if (certificados.isEmpty())
            certificados << certificado;
        for (const CertStore::TCertificadoX509 &c : certificados)
            xmlNewChild(data, ns, X("X509Certificate"), X(c.DER().toBase64().constData()));
    }
    return true;
}
