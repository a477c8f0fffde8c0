/*
 * Signs XML documents with an enveloped XML Signature and validates them against a schema. Assinar
 * strips line breaks and first lets AssinarTexto work on the bytes; when that returns nothing, it
 * parses the text, removes an old signature, inserts a template and fills it in the tree. Both
 * ways must give the same bytes, so a change to one needs its match in the other. In both, the
 * digest is written before SignedInfo is signed, and the certificate is read after that, from the
 * facade that also computes the hashes.
 */
#include "dfe/ssl/ssl_xmlsign_libxml2.h"

#include "dfe/dfe_ssl.h"
#include "dfe/xsd/libxml2_support.h"
#include "dfe/ssl/schema_validator_libxml2.h"
#include "dfe/ssl/serialized_text.h"
#include "fiscal/xml/dfe_exception.h"
#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/util/fis_util_xml.h"
#include "fiscal/xml/signature_template.h"

#include <libxml/tree.h>

#include <cstring>
#include <optional>

using DFeLibXml2::BuscarElemento;
using DFeLibXml2::XmlDoc;

namespace {

// A namespace name, compared as text and not fetched.
constexpr char kDSig[] = "http://www.w3.org/2000/09/xmldsig#";
constexpr char kDeclaracaoUTF8[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// The text without CR and LF (a copy only when it has some).
QByteArray SemQuebrasDeLinha(const QByteArray &text)
{
    if (!text.contains('\n') && !text.contains('\r'))
        return text;
    QByteArray out = text;
    // This drops breaks inside text and attribute values as well, so "a\nb" becomes "ab". The
    // caller's bytes stay as they were, since out detaches on the change.
    out.removeIf([](char c) { return c == '\n' || c == '\r'; });
    return out;
}

// Accepts null, so callers can pass root->last unchecked. The name is compared without its prefix,
// and an element in no namespace or in another one does not match.
bool EhAssinatura(const xmlNode *n, const QByteArray &name, const QByteArray &ns)
{
    return n && n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char *>(n->name), name) == 0 &&
           n->ns && n->ns->href && std::strcmp(reinterpret_cast<const char *>(n->ns->href), ns) == 0;
}

// The signature already in the document: beside the signed element
// (searched backwards from the container's end, then forwards from the
// element), else the root's last child.
xmlNode *BuscarAssinatura(xmlDoc *doc, const QString &infElement, const QString &sigNode, const QString &sigNs)
{
    xmlNode *root = xmlDocGetRootElement(doc);
    if (!root)
        return nullptr;
    const QByteArray name = sigNode.toUtf8();
    const QByteArray ns = sigNs.toUtf8();

    xmlNode *info = BuscarElemento(root, infElement);
    xmlNode *container = nullptr;
    // When the element is the root, or its parent is not an element, there is no container and the
    // backward search is skipped.
    if (info && info != root && info->parent && info->parent->type == XML_ELEMENT_NODE && info->parent->name &&
        info->parent->name[0])
        container = info->parent;
    // Stopping at info limits this to the siblings after it, and the one nearest the end wins.
    if (container)
        for (xmlNode *n = container->last; n && n != info; n = n->prev)
            if (EhAssinatura(n, name, ns))
                return n;
    // Serves the case without a container, where the siblings of info lie at document level.
    if (info)
        for (xmlNode *n = info->next; n; n = n->next)
            if (EhAssinatura(n, name, ns))
                return n;
    // Only the last child is looked at, without descending: a signature wrapped in some other
    // element is left in the document.
    if (EhAssinatura(root->last, name, ns))
        return root->last;
    for (xmlNode *n = root->next; n; n = n->next)
        if (EhAssinatura(n, name, ns))
            return n;
    return nullptr;
}

void GravarConteudo(xmlNode *from, const char *name, const QByteArray &value)
{
    xmlNode *node = BuscarElemento(from, QLatin1String(name));
    if (!node)
        throw EFisDFeException(QStringLiteral("Node ") + QLatin1String(name) + QStringLiteral(" não encontrado"));
    // libxml2 reads this value as XML content, where a bare ampersand would start an entity, so
    // values must need no escaping. It replaces whatever the node held.
    xmlNodeSetContent(node, reinterpret_cast<const xmlChar *>(value.constData()));
}

// Appends the Signature element of `templateText` as the last child of
// `target`; returns it.
xmlNode *InserirModelo(xmlDoc *doc, xmlNode *target, const QByteArray &templateText)
{
    // The template is parsed under a made-up root, as a parser needs a single one. The wrapper
    // owns that tree and frees it on return, hence the copies made for doc below.
    XmlDoc wrapper(DFeLibXml2::LerXml("<a>" + templateText + "</a>"));
    xmlNode *wrapperRoot = wrapper ? xmlDocGetRootElement(wrapper.get()) : nullptr;
    if (!wrapperRoot)
        throw EFisDFeException(QStringLiteral("Erro ao selecionar os elementos do XML."));
    xmlNode *signature = nullptr;
    for (xmlNode *child = wrapperRoot->children; child; child = child->next) {
        xmlNode *copy = xmlDocCopyNode(child, doc, 1);
        if (!copy)
            throw EFisDFeException(QStringLiteral("Erro ao selecionar os elementos do XML."));
        xmlAddChild(target, copy);
        // Every child is appended, but the first element is the one returned, so text ahead of it
        // is not mistaken for the signature.
        if (!signature && copy->type == XML_ELEMENT_NODE)
            signature = copy;
    }
    if (!signature)
        throw EFisDFeException(QStringLiteral("Nenhum elemento encontrado"));
    return signature;
}

// EncontrarURI on the bytes, for ASCII names and an ASCII value; nothing
// where the text search over the byte text is left to tell (it may raise).
std::optional<QByteArray> UriAscii(const QByteArray &xml, const QString &docElement, const QString &IdAttr)
{
    // Three outcomes: a value, an empty value when the element or attribute is absent (the whole
    // document is then signed), and nullopt when the tree path must decide.
    const QString atributo = IdAttr.isEmpty() ? QStringLiteral("Id") : IdAttr;
    const QByteArray elemento = docElement.toLatin1();
    const QByteArray procurado = atributo.toLatin1() + '=';
    // toLatin1 replaces characters it cannot hold, so a name that does not survive the round trip
    // is left to the other search.
    if (QString::fromLatin1(elemento) != docElement || QString::fromLatin1(procurado).chopped(1) != atributo)
        return std::nullopt;
    qsizetype inicio = 0;
    if (!elemento.isEmpty()) {
        inicio = xml.indexOf('<' + elemento);
        if (inicio < 0)
            return QByteArray();
    }
    const qsizetype posAtributo = xml.indexOf(procurado, inicio);
    if (posAtributo < 0)
        return QByteArray();
    // The search resumes two bytes on, at the equals sign for "Id=". In <NFe><infNFe Id="NFe35">
    // the attribute is at 13 and the quotes are at 16 and 22, so five bytes from 17 give NFe35.
    const qsizetype aspaInicial = xml.indexOf('"', posAtributo + 2);
    const qsizetype aspaFinal = aspaInicial < 0 ? -1 : xml.indexOf('"', aspaInicial + 1);
    if (aspaFinal < 0)
        return std::nullopt;
    const QByteArray uri = xml.mid(aspaInicial + 1, aspaFinal - aspaInicial - 1);
    // The caller turns these bytes into a QString as Latin-1, which would split a UTF-8 letter
    // into several characters.
    for (char c : uri)
        if (static_cast<unsigned char>(c) >= 0x80)
            return std::nullopt;
    return uri;
}

bool EhBase64(const QByteArray &value)
{
    // Checks the alphabet only, not length or padding; an empty value passes and a line break does
    // not.
    for (char c : value)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
              c == '='))
            return false;
    return true;
}

// Puts `value` as the content of the first empty element `name` of the
// text; false when there is none.
bool Preencher(QByteArray &text, QByteArrayView name, const QByteArray &value)
{
    const QByteArray vazio = '<' + name.toByteArray() + "></" + name.toByteArray() + '>';
    const qsizetype at = text.indexOf(vazio);
    if (at < 0)
        return false;
    // The offset skips "<", the name and ">": 11 + 2 = 13 for DigestValue. Once filled, the
    // element is no longer empty, so a second call for the same one returns false.
    text.insert(at + name.size() + 2, value);
    return true;
}

} // namespace

// The signed text of a document already in the library's own form (no line
// breaks, no signature yet): the very bytes the parse, canonicalisation and
// serialisation would give, read and placed on the text itself. Nothing when
// the text is not in that form, or when a value would not be written as
// given: the library's way then signs it.
std::optional<QByteArray> TDFeSSLXmlSignLibXml2::AssinarTexto(const QByteArray &xml, bool declarouUTF8,
                                                              const QString &docElement, const QString &infElement,
                                                              const QString &IdSignature, const QString &IdAttr)
{
    // A view into xml, so its offsets differ from those of xml by the length of the declaration.
    QByteArrayView corpo = xml;
    if (declarouUTF8) {
        // XmlEhUTF8 may accept other spellings; only this exact one can be carried over byte for
        // byte.
        if (!corpo.startsWith(kDeclaracaoUTF8))
            return std::nullopt;
        corpo = corpo.sliced(qsizetype(sizeof(kDeclaracaoUTF8) - 1));
    }
    // The library's way looks for the URI with the UTF-8 declaration it put
    // in front.
    const std::optional<QByteArray> uri =
        UriAscii(declarouUTF8 ? xml : kDeclaracaoUTF8 + xml, docElement, IdAttr);
    if (!uri)
        return std::nullopt;

    DFeTextoSerializado::Leitura doc;
    // An empty name stands for the whole document, as the null node does for Canonicalizar in
    // Assinar.
    const QByteArray nomeInf = uri->isEmpty() ? QByteArray() : DFeLibXml2::NomeLocal(infElement);
    // A document that already has a signature is left to the tree path, which can remove it.
    if (!DFeTextoSerializado::Ler(corpo, nomeInf, DFeLibXml2::NomeLocal(docElement), doc) || doc.temAssinatura ||
        doc.c14n.isEmpty() || doc.fimDestino < 0)
        return std::nullopt;

    const QString idAttribute = IdSignature.isEmpty() ? QString() : QStringLiteral(" Id=\"") + IdSignature + u'"';
    // The values go into elements written as open and close tags, which is the form Preencher
    // looks for.
    QByteArray assinatura = DFeTextoSerializado::SemTagsVazias(
        FisDFeUtil::SignatureElement(QString::fromLatin1(*uri), true, idAttribute, FpDFeSSL.SSLDgst).toUtf8());
    // Room for the values put in below (a certificate of a few kilobytes).
    assinatura.reserve(assinatura.size() + 4096);
    DFeTextoSerializado::Leitura sig;
    // The order of these tests matters. DigestValue lies inside SignedInfo, so it must be filled
    // before SignedInfo is read, or the signature would cover an empty digest. Checking for the
    // SignatureValue slot here means the result of the next Preencher needs no test.
    if (!Preencher(assinatura, "DigestValue", FpDFeSSL.CalcHash(doc.c14n, FpDFeSSL.SSLDgst, outBase64, false)) ||
        !DFeTextoSerializado::Ler(assinatura, "SignedInfo", QByteArrayView(), sig) || sig.c14n.isEmpty() ||
        !assinatura.contains("<SignatureValue></SignatureValue>"))
        return std::nullopt;
    Preencher(assinatura, "SignatureValue", FpDFeSSL.CalcHash(sig.c14n, FpDFeSSL.SSLDgst, outBase64, true));
    // Read once signing has loaded the certificate.
    const QByteArray certificado = FpDFeSSL.DadosCertificado().DERBase64.toLatin1();
    // Base64 characters need no escaping, so the serialiser would write them unchanged; anything
    // else goes to the tree path.
    if (!EhBase64(certificado) || !Preencher(assinatura, "X509Certificate", certificado))
        return std::nullopt;

    QByteArray result;
    result.reserve(xml.size() + assinatura.size());
    // fimDestino counts from corpo, so the declaration's length is added back: 38 bytes with one,
    // making 500 into 538, and none without.
    const qsizetype fim = (xml.size() - corpo.size()) + doc.fimDestino;
    result.append(QByteArrayView(xml).first(fim)).append(assinatura).append(QByteArrayView(xml).sliced(fim));
    return result;
}

TDFeSSLXmlSignLibXml2::TDFeSSLXmlSignLibXml2(TDFeSSL &ADFeSSL) : TDFeSSLXmlSignClass(ADFeSSL) {}

QString TDFeSSLXmlSignLibXml2::ClassName() const
{
    return QStringLiteral("TDFeSSLXmlSignLibXml2");
}

void TDFeSSLXmlSignLibXml2::IniciarLibXml2()
{
    if (FLibXml2Iniciada)
        return;
    // The namespace qualifier picks the library's function; without it this method would call
    // itself without end, as the flag is set only afterwards.
    DFeLibXml2::IniciarLibXml2();
    FLibXml2Iniciada = true;
}

void TDFeSSLXmlSignLibXml2::VerificarValoresPadrao(QString &SignatureNode, QString &SelectionNamespaces)
{
    SignatureNode = QStringLiteral("Signature");
    SelectionNamespaces = QLatin1String(kDSig);
}

QByteArray TDFeSSLXmlSignLibXml2::Assinar(const QByteArray &ConteudoXML, const QString &docElement,
                                          const QString &infElement, const QString &SignatureNode,
                                          const QString &SelectionNamespaces, const QString &IdSignature,
                                          const QString &IdAttr)
{
    IniciarLibXml2();
    // Copies, because VerificarValoresPadrao overwrites both names and the parameters are const.
    QString sigNode = SignatureNode;
    QString sigNs = SelectionNamespaces;
    VerificarValoresPadrao(sigNode, sigNs);

    // The signed text carries no line break; taking them out before the
    // digest keeps the signature true to that text.
    QByteArray xml = SemQuebrasDeLinha(ConteudoXML);
    // The plain UTF-8 declaration takes 38 bytes, so the first 50 are enough to recognise it.
    const bool declarouUTF8 = FisUtil::XmlEhUTF8(FisUtil::ByteTextOf(xml.left(50)));
    if (std::optional<QByteArray> pronto = AssinarTexto(xml, declarouUTF8, docElement, infElement, IdSignature, IdAttr))
        return *pronto;
    // Any other declaration is dropped first, as a document may have only one. The one added here
    // is taken off again after serialising.
    if (!declarouUTF8)
        xml = kDeclaracaoUTF8 + FisUtil::BytesOfByteText(FisUtil::RemoverDeclaracaoXML(FisUtil::ByteTextOf(xml)));
    const QString uri = FisDFeUtil::EncontrarURI(FisUtil::ByteTextOf(xml), docElement, IdAttr);

    XmlDoc doc(DFeLibXml2::LerXml(xml));
    xmlNode *root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root)
        throw EFisDFeException(QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\""));

    // This must come before the digest, or a whole-document digest would include the old
    // signature. Unlinking only detaches the node, so it is freed separately.
    if (xmlNode *old = BuscarAssinatura(doc.get(), infElement, sigNode, sigNs)) {
        xmlUnlinkNode(old);
        xmlFreeNode(old);
    }

    // Taken before the new signature is inserted: the enveloped transform leaves the signature out
    // when verifying, so the digest must not see it either.
    const QByteArray digestInput = uri.isEmpty() ? DFeLibXml2::Canonicalizar(doc.get(), nullptr)
                                                 : DFeLibXml2::CanonicalizarPorNome(doc.get(), infElement);

    const QString idAttribute = IdSignature.isEmpty() ? QString() : QStringLiteral(" Id=\"") + IdSignature + u'"';
    const QByteArray modelo =
        FisDFeUtil::SignatureElement(uri, true, idAttribute, FpDFeSSL.SSLDgst).toUtf8();
    xmlNode *target = BuscarElemento(root, docElement);
    if (!target)
        throw EFisDFeException(QStringLiteral("Nenhum elemento encontrado"));
    xmlNode *signature = InserirModelo(doc.get(), target, modelo);

    GravarConteudo(signature, "DigestValue", FpDFeSSL.CalcHash(digestInput, FpDFeSSL.SSLDgst, outBase64, false));
    xmlNode *signedInfo = BuscarElemento(signature, QStringLiteral("SignedInfo"));
    if (!signedInfo)
        throw EFisDFeException(QStringLiteral("Node SignedInfo não encontrado"));
    // Canonicalised in its place in the document, not from the template, so that namespaces in
    // scope there are included just as a verifier will find them.
    const QByteArray signedInfoC14N = DFeLibXml2::Canonicalizar(doc.get(), signedInfo);
    GravarConteudo(signature, "SignatureValue",
                   FpDFeSSL.CalcHash(signedInfoC14N, FpDFeSSL.SSLDgst, outBase64, true));
    GravarConteudo(signature, "X509Certificate", FpDFeSSL.DadosCertificado().DERBase64.toLatin1());

    QByteArray result = DFeLibXml2::Serializar(doc.get());
    if (!declarouUTF8 && result.startsWith("<?")) {
        // Cuts through the closing "?>", so the text begins at what follows it.
        const qsizetype end = result.indexOf("?>");
        if (end > 0)
            result.remove(0, end + 2);
    }
    // The serialiser can add line breaks of its own, such as after the declaration, so they are
    // stripped once more.
    return SemQuebrasDeLinha(result);
}

bool TDFeSSLXmlSignLibXml2::Validar(const QByteArray &ConteudoXML, const QString &ArqSchema, QString &MsgErro)
{
    // Needed here too, since an object may validate without ever having signed.
    IniciarLibXml2();
    return DFeLibXml2::ValidarSchema(ConteudoXML, ArqSchema, MsgErro);
}
