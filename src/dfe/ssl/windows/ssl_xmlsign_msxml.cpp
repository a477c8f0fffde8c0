/*
 * Signs fiscal XML and checks it against a schema, with libxml2 doing the parsing. Both signers go
 * through AssinarDocumento, which prepares the text, parses it, signs inside the tree and passes
 * the result to AjustarXMLAssinado; what differs between them arrives in a TModoAssinatura built
 * by a callback. The callback runs only after the facade has been asked to load its certificate
 * and the text has parsed, and the key is fetched later still. Failures there come in a fixed
 * order: XML, signature node, key, signing. Validar stands apart: it parses once for an exact
 * error position, then runs the schema.
 */
#include "dfe/ssl/windows/ssl_xmlsign_msxml.h"

#include "dfe/dfe_ssl.h"
#include "dfe/xsd/libxml2_support.h"
#include "dfe/ssl/schema_validator_libxml2.h"
#include "dfe/ssl/windows/ssl_crypt_capicom.h"
#include "dfe/ssl/windows/ssl_crypt_wincrypt.h"
#include "dfe/ssl/windows/xml_digital_signature.h"
#include "fiscal/xml/dfe_exception.h"
#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/xml/signature_template.h"
#include "platform/certstore/cert_store_error.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

namespace {

// VerificarValoresPadrao compares this as literal text, so its quotes and spacing are part of the
// test.
const QString kDeclaracaoDs = QStringLiteral("xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"");

QByteArray SemQuebrasDeLinha(const QByteArray &text)
{
    QByteArray out = text;
    out.removeIf([](char c) { return c == '\n' || c == '\r'; });
    return out;
}

// The document's XML text as the signature object gives it: no declaration.
QByteArray TextoXml(xmlDoc *doc)
{
    QByteArray out = DFeLibXml2::Serializar(doc);
    // Only a declaration at the very start is cut, together with the line breaks after it: <?xml
    // version="1.0"?>, a line feed and <NFe/> come out as <NFe/>. Line breaks further inside stay,
    // since they may belong to signed content.
    if (out.startsWith("<?")) {
        const qsizetype end = out.indexOf("?>");
        if (end > 0)
            out.remove(0, end + 2);
    }
    while (out.startsWith('\n') || out.startsWith('\r'))
        out.remove(0, 1);
    return out;
}

} // namespace

// --- TDFeSSLXmlSignMsXml

QString TDFeSSLXmlSignMsXml::ClassName() const
{
    return QStringLiteral("TDFeSSLXmlSignMsXml");
}

// Both arguments are changed in place. A second run changes nothing: the node is no longer empty
// and the namespaces already begin with the ds declaration.
void TDFeSSLXmlSignMsXml::VerificarValoresPadrao(QString &SignatureNode, QString &SelectionNamespaces)
{
    if (SignatureNode.isEmpty())
        SignatureNode = QStringLiteral(".//ds:Signature");
    if (SelectionNamespaces.isEmpty())
        SelectionNamespaces = kDeclaracaoDs;
    else if (SelectionNamespaces.left(kDeclaracaoDs.size()) != kDeclaracaoDs)
        SelectionNamespaces = kDeclaracaoDs + u' ' + SelectionNamespaces;
}

QByteArray TDFeSSLXmlSignMsXml::AssinarDocumento(const QByteArray &ConteudoXML, const QString &docElement,
                                                 const QString &SignatureNode, const QString &SelectionNamespaces,
                                                 const QString &IdSignature, const QString &IdAttr,
                                                 const std::function<TModoAssinatura()> &modo)
{
    // The library and the certificate come first because modo() reads the certificate from the
    // facade or the back-end and relies on the load having been done.
    DFeLibXml2::IniciarLibXml2();
    FpDFeSSL.CarregarCertificadoSeNecessario();
    QString sigNode = SignatureNode;
    QString selecao = SelectionNamespaces;
    VerificarValoresPadrao(sigNode, selecao);

    // The signed text carries no line break; taken out before the digest,
    // the signature stays true to it.
    QByteArray xml = SemQuebrasDeLinha(ConteudoXML);
    // A document that already has its signature, addressed by the default node, keeps that element
    // and has it filled again; adding another would leave two signatures. With a node of the
    // caller's own the call is made even for a signed document.
    if (!FisDFeUtil::XmlEstaAssinado(FisUtil::ByteTextOf(xml)) || sigNode != QLatin1String(".//ds:Signature"))
        xml = AdicionarSignatureElement(xml, false, docElement, IdSignature, IdAttr);

    DFeLibXml2::XmlDoc doc(DFeLibXml2::LerXml(xml));
    if (!doc || !xmlDocGetRootElement(doc.get()))
        throw EFisDFeException(QStringLiteral("Não foi possível carregar XML\r\n") + QString::fromUtf8(xml));

    // Called this late on purpose: the certificate fields are read after the load above, and a
    // text that does not parse is refused before the certificate is looked at.
    const TModoAssinatura m = modo();
    TXmlAssinaturaDigital dsig(doc.get());
    // The two signers word this failure differently, so the text comes from the mode.
    if (!dsig.DefinirAssinatura(sigNode, selecao))
        throw EFisDFeException(QString::fromUtf8(m.semAssinatura));
    dsig.Store = m.store;
    // The key is asked for only when there is a node to sign, so a wrong SignatureNode is reported
    // before any key error. chave() throws its own message instead of returning a null key.
    const CertStore::TChavePrivada chave = m.chave();
    if (!dsig.Assinar(chave, m.certificado, true))
        throw EFisDFeException(QStringLiteral("Assinatura Falhou."));
    return AjustarXMLAssinado(TextoXml(doc.get()), m.certificadoAjuste);
}

QByteArray TDFeSSLXmlSignMsXml::Assinar(const QByteArray &ConteudoXML, const QString &docElement,
                                        const QString &, const QString &SignatureNode,
                                        const QString &SelectionNamespaces, const QString &IdSignature,
                                        const QString &IdAttr)
{
    return AssinarDocumento(ConteudoXML, docElement, SignatureNode, SelectionNamespaces, IdSignature, IdAttr, [this] {
        // Leaves m.store unset; the certificate is passed directly and again as Base64 in
        // certificadoAjuste.
        TModoAssinatura m;
        m.semAssinatura = "Erro ao encontrar nó para Assinatura";
        auto *ctx = static_cast<CertStore::TContextoCertificado *>(FpDFeSSL.CertContextWinApi());
        if (ctx)
            m.certificado = ctx->Certificado();
        m.certificadoAjuste = FpDFeSSL.DadosCertificado().DERBase64.toLatin1();
        m.chave = [this, ctx] {
            const QString kSemChave = QStringLiteral("Falha ao obter a Chave Privada do Certificado para Assinatura.");
            // A missing context is not refused when the mode is built but here, after the
            // signature node has been looked for.
            if (!ctx)
                throw EFisDFeException(kSemChave);
            uint32_t tipo = 0;
            QString provedor, recipiente;
            // Must run before ctx->Provedor() is read below. The provider type and names it
            // returns play no part in the signature; the password goes in so that the key can be
            // reached.
            GetProviderInfo(*ctx, FpDFeSSL.Senha(), tipo, provedor, recipiente);
            const CertStore::TProvedorPtr p = ctx->Provedor();
            if (!p || p->Chave().Nula())
                throw EFisDFeException(kSemChave);
            return p->Chave();
        };
        return m;
    });
}

// Works in two passes. The first only proves that the text loads and gives code, line and column
// if it does not; its tree is thrown away, and ValidarSchema gets the original text.
bool TDFeSSLXmlSignMsXml::Validar(const QByteArray &ConteudoXML, const QString &ArqSchema, QString &MsgErro)
{
    DFeLibXml2::IniciarLibXml2();
    MsgErro.clear();
    xmlParserCtxt *ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw EFisDFeException(QStringLiteral("Não foi possível carregar o arquivo."));
    xmlDoc *doc = nullptr;
    {
        // The silencer lives only for this block, so errors are muted just for the parse; the
        // reason is still kept in the parser context.
        DFeLibXml2::ErrosSilenciados quiet;
        doc = xmlCtxtReadMemory(ctxt, ConteudoXML.constData(), int(ConteudoXML.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    }
    if (!doc || !xmlDocGetRootElement(doc)) {
        // The error belongs to ctxt, so it must be copied into MsgErro before the context is
        // freed. It may be null, hence the zeros; libxml2 keeps the column in int2.
        const xmlError *e = xmlCtxtGetLastError(ctxt);
        QString motivo = e && e->message ? QString::fromUtf8(e->message).trimmed() : QString();
        // motivo is filled in last, so a percent sign and digit inside the parser's text cannot be
        // taken for one of the placeholders.
        MsgErro = QStringLiteral("Não foi possível carregar o arquivo.\r\nErr: %1, Lin: %2, Pos: %3 - %4")
                      .arg(e ? e->code : 0)
                      .arg(e ? e->line : 0)
                      .arg(e ? e->int2 : 0)
                      .arg(motivo);
        // doc may be null here or a document without a root; xmlFreeDoc accepts both.
        xmlFreeDoc(doc);
        xmlFreeParserCtxt(ctxt);
        return false;
    }
    xmlFreeDoc(doc);
    xmlFreeParserCtxt(ctxt);

    QString motivo;
    if (DFeLibXml2::ValidarSchema(ConteudoXML, ArqSchema, motivo))
        return true;
    // The validation's reason alone, without the library's error number.
    qsizetype i = 0;
    while (i < motivo.size() && motivo.at(i).isDigit())
        ++i;
    // For "1871 - Element x" the loop stops at i = 4, " - " is found there and the text from
    // position 7 is kept. Digits not followed by " - " belong to the message and stay.
    if (i > 0 && motivo.mid(i, 3) == QLatin1String(" - "))
        motivo = motivo.mid(i + 3);
    MsgErro = motivo;
    return false;
}

// --- TDFeSSLXmlSignMsXmlCapicom

QString TDFeSSLXmlSignMsXmlCapicom::ClassName() const
{
    return QStringLiteral("TDFeSSLXmlSignMsXmlCapicom");
}

QByteArray TDFeSSLXmlSignMsXmlCapicom::Assinar(const QByteArray &ConteudoXML, const QString &docElement,
                                               const QString &, const QString &SignatureNode,
                                               const QString &SelectionNamespaces, const QString &IdSignature,
                                               const QString &IdAttr)
{
    // Checked before any other work, so a wrong back-end is reported even when the XML is broken
    // too.
    auto *capicom = dynamic_cast<TDFeCapicom *>(&FpDFeSSL.SSLCryptClass());
    if (!capicom)
        throw EFisDFeException(QStringLiteral("Erro de configuração. SSLCryptClass não é TDFeCapicom"));
    return AssinarDocumento(ConteudoXML, docElement, SignatureNode, SelectionNamespaces, IdSignature, IdAttr,
                            [this, capicom] {
                                TModoAssinatura m;
                                m.semAssinatura = "É preciso carregar o template antes de assinar.";
                                // Read inside the callback, after AssinarDocumento has had the
                                // certificate loaded. The key lambda captures this pointer by
                                // value for its later call.
                                const CertStore::TContextoPtr cert = capicom->Certificado();
                                if (cert)
                                    m.certificado = cert->Certificado();
                                m.store = capicom->CertStoreMem();
                                m.chave = [this, cert] {
                                    CertStore::TProvedorPtr p;
                                    try {
                                        if (cert)
                                            p = cert->AdquirirChave(FpDFeSSL.Senha());
                                    } catch (const CertStore::ECertStore &) {
                                        // No key: refused just below with the CSP message.
                                    }
                                    // No certificate, a failed acquisition and a null key all end
                                    // in this one message. Exceptions other than ECertStore pass
                                    // through unchanged.
                                    if (!p || p->Chave().Nula())
                                        throw EFisDFeException(QStringLiteral("Erro ao criar a chave do CSP."));
                                    return p->Chave();
                                };
                                return m;
                            });
}
