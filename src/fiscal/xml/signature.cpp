/*
 * Writes the Signature element by sending a fixed sequence of groups and fields to Gerador, with
 * the URI and the three values filled in between. The algorithm tags are built once and shared by
 * all calls, while the output and the writer's settings are set anew on each call. The result
 * reports the writer's alerts; the text is written either way.
 */
#include "fiscal/xml/signature.h"

#include "fiscal/xml/signature_template.h"

using namespace pcnConversao;

namespace pcnSignature {

namespace {

// The slash at the end of the text makes the tag close itself, so these elements need no closing
// wGrupo call.
QString ComAlgoritmo(const QString &elemento, QStringView algoritmo)
{
    return elemento + QStringLiteral(" Algorithm=\"") + algoritmo.toString() + QStringLiteral("\"/");
}

// The start tags that never change and the list of those that lower the
// indentation, made once.
struct TTextosFixos {
    QString Signature = QStringLiteral("Signature xmlns=\"") + QString::fromUtf16(FisDFeUtil::kXmlDSigNamespace) + u'"';
    QString Canonicalization = ComAlgoritmo(QStringLiteral("CanonicalizationMethod"), FisDFeUtil::kC14N10);
    QString SignatureMethod = ComAlgoritmo(QStringLiteral("SignatureMethod"), FisDFeUtil::kRsaSha1);
    QString TransformEnveloped = ComAlgoritmo(QStringLiteral("Transform"), FisDFeUtil::kEnvelopedSignature);
    QString TransformC14N = ComAlgoritmo(QStringLiteral("Transform"), FisDFeUtil::kC14N10);
    QString DigestMethod = ComAlgoritmo(QStringLiteral("DigestMethod"), FisDFeUtil::kSha1);
    // Must stay declared after TransformC14N: members are initialised in the order of declaration,
    // and this text is built from that one.
    QString IgnorarIdentacao =
        QStringLiteral("|Reference URI=|SignatureMethod|") + TransformC14N + QStringLiteral("|/Transforms|/Reference|");
};

const TTextosFixos &TextosFixos()
{
    // Built on the first call; the language guarantees a single initialisation even when several
    // threads arrive together.
    static const TTextosFixos textos;
    return textos;
}

// Room for the start and end tags around the four values.
constexpr qsizetype kTamanhoTags = 1024;

} // namespace

bool TSignature::GerarXML()
{
    const TTextosFixos &t = TextosFixos();

    Gerador.ArquivoFormatoXML.clear();
    Gerador.ArquivoFormatoXML.reserve(kTamanhoTags + URI.size() + DigestValue.size() + SignatureValue.size() +
                                      X509Certificate.size());
    // An empty value is then written as a start and an end tag, e.g. <DigestValue></DigestValue>.
    Gerador.Opcoes.TagVaziaNoFormatoResumido = false;
    Gerador.IgnorarTagIdentacao = t.IgnorarIdentacao;

    Gerador.wGrupo(t.Signature, QStringLiteral("XS01"));
    Gerador.wGrupo(QStringLiteral("SignedInfo"), QStringLiteral("XS02"));
    Gerador.wGrupo(t.Canonicalization, QStringLiteral("XS03"));
    Gerador.wGrupo(t.SignatureMethod, QStringLiteral("XS05"));
    // The URI goes in as stored, so the caller supplies the leading "#", unlike SignatureElement,
    // which adds it.
    Gerador.wGrupo(QStringLiteral("Reference URI=\"") + URI + u'"', QStringLiteral("XS07"));
    Gerador.wGrupo(QStringLiteral("Transforms"), QStringLiteral("XS10"));
    Gerador.wGrupo(t.TransformEnveloped, QStringLiteral("SX12"));
    Gerador.wGrupo(t.TransformC14N, QStringLiteral("SX12"));
    Gerador.wGrupo(QStringLiteral("/Transforms"));
    Gerador.wGrupo(t.DigestMethod, QStringLiteral("XS15"));
    // A value longer than its bound adds an alert but is still written whole: 1000 characters
    // against kMaxValor of 999 make the result false without shortening the XML.
    Gerador.wCampo(tcStr, QStringLiteral("XS17"), QStringLiteral("DigestValue"), 0, kMaxValor, 1, DigestValue,
                   QStringLiteral("Digest Value"), false);
    Gerador.wGrupo(QStringLiteral("/Reference"));
    Gerador.wGrupo(QStringLiteral("/SignedInfo"));
    Gerador.wCampo(tcStr, QStringLiteral("XS18"), QStringLiteral("SignatureValue"), 0, kMaxValor, 1, SignatureValue,
                   QStringLiteral("Signature Value"), false);
    Gerador.wGrupo(QStringLiteral("KeyInfo"), QStringLiteral("XS19"));
    Gerador.wGrupo(QStringLiteral("X509Data"), QStringLiteral("XS20"));
    Gerador.wCampo(tcStr, QStringLiteral("XS21"), QStringLiteral("X509Certificate"), 0, kMaxCertificado, 1,
                   X509Certificate, QStringLiteral("X509 Certificate"), false);
    Gerador.wGrupo(QStringLiteral("/X509Data"));
    Gerador.wGrupo(QStringLiteral("/KeyInfo"));
    Gerador.wGrupo(QStringLiteral("/Signature"));

    return Gerador.ListaDeAlertas.isEmpty();
}

// Gerador is left out, so the target keeps its own options, output and alerts.
void TSignature::Assign(const TSignature &Source)
{
    URI = Source.URI;
    DigestValue = Source.DigestValue;
    SignatureValue = Source.SignatureValue;
    X509Certificate = Source.X509Certificate;
}

} // namespace pcnSignature
