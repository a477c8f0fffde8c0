#include "dfe/ssl/ssl_xmlsign_libxml2.h"

#include "dfe/dfe_ssl.h"
#include "dfe/ssl/libxml2_support.h"
#include "dfe/ssl/schema_validator_libxml2.h"
#include "fiscal/xml/dfe_exception.h"
#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/util/fis_util_xml.h"
#include "fiscal/xml/signature_template.h"

#include <libxml/tree.h>

#include <cstring>

using DFeLibXml2::BuscarElemento;
using DFeLibXml2::XmlDoc;

namespace {

constexpr char kDSig[] = "http://www.w3.org/2000/09/xmldsig#";
constexpr char kDeclaracaoUTF8[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// The text without CR and LF (a copy only when it has some).
QByteArray SemQuebrasDeLinha(const QByteArray &text)
{
    if (!text.contains('\n') && !text.contains('\r'))
        return text;
    QByteArray out = text;
    out.removeIf([](char c) { return c == '\n' || c == '\r'; });
    return out;
}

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
    if (info && info != root && info->parent && info->parent->type == XML_ELEMENT_NODE && info->parent->name &&
        info->parent->name[0])
        container = info->parent;
    if (container)
        for (xmlNode *n = container->last; n && n != info; n = n->prev)
            if (EhAssinatura(n, name, ns))
                return n;
    if (info)
        for (xmlNode *n = info->next; n; n = n->next)
            if (EhAssinatura(n, name, ns))
                return n;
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
    xmlNodeSetContent(node, reinterpret_cast<const xmlChar *>(value.constData()));
}

// Appends the Signature element of `templateText` as the last child of
// `target`; returns it.
xmlNode *InserirModelo(xmlDoc *doc, xmlNode *target, const QByteArray &templateText)
{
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
        if (!signature && copy->type == XML_ELEMENT_NODE)
            signature = copy;
    }
    if (!signature)
        throw EFisDFeException(QStringLiteral("Nenhum elemento encontrado"));
    return signature;
}

} // namespace

TDFeSSLXmlSignLibXml2::TDFeSSLXmlSignLibXml2(TDFeSSL &ADFeSSL) : TDFeSSLXmlSignClass(ADFeSSL) {}

QString TDFeSSLXmlSignLibXml2::ClassName() const
{
    return QStringLiteral("TDFeSSLXmlSignLibXml2");
}

void TDFeSSLXmlSignLibXml2::IniciarLibXml2()
{
    if (FLibXml2Iniciada)
        return;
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
    QString sigNode = SignatureNode;
    QString sigNs = SelectionNamespaces;
    VerificarValoresPadrao(sigNode, sigNs);

    // The signed text carries no line break; taking them out before the
    // digest keeps the signature true to that text.
    QByteArray xml = SemQuebrasDeLinha(ConteudoXML);
    const bool declarouUTF8 = FisUtil::XmlEhUTF8(FisUtil::ByteTextOf(xml.left(50)));
    if (!declarouUTF8)
        xml = kDeclaracaoUTF8 + FisUtil::BytesOfByteText(FisUtil::RemoverDeclaracaoXML(FisUtil::ByteTextOf(xml)));
    const QString uri = FisDFeUtil::EncontrarURI(FisUtil::ByteTextOf(xml), docElement, IdAttr);

    XmlDoc doc(DFeLibXml2::LerXml(xml));
    xmlNode *root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root)
        throw EFisDFeException(QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\""));

    if (xmlNode *old = BuscarAssinatura(doc.get(), infElement, sigNode, sigNs)) {
        xmlUnlinkNode(old);
        xmlFreeNode(old);
    }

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
    const QByteArray signedInfoC14N = DFeLibXml2::Canonicalizar(doc.get(), signedInfo);
    GravarConteudo(signature, "SignatureValue",
                   FpDFeSSL.CalcHash(signedInfoC14N, FpDFeSSL.SSLDgst, outBase64, true));
    GravarConteudo(signature, "X509Certificate", FpDFeSSL.DadosCertificado().DERBase64.toLatin1());

    QByteArray result = DFeLibXml2::Serializar(doc.get());
    if (!declarouUTF8 && result.startsWith("<?")) {
        const qsizetype end = result.indexOf("?>");
        if (end > 0)
            result.remove(0, end + 2);
    }
    return SemQuebrasDeLinha(result);
}

bool TDFeSSLXmlSignLibXml2::Validar(const QByteArray &ConteudoXML, const QString &ArqSchema, QString &MsgErro)
{
    IniciarLibXml2();
    return DFeLibXml2::ValidarSchema(ConteudoXML, ArqSchema, MsgErro);
}
