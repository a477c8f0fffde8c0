#include "fiscal/xml/signature.h"

#include "fiscal/xml/signature_template.h"

using namespace pcnConversao;

namespace pcnSignature {

namespace {

QString ComAlgoritmo(const QString &elemento, QStringView algoritmo)
{
    return elemento + QStringLiteral(" Algorithm=\"") + algoritmo.toString() + QStringLiteral("\"/");
}

} // namespace

bool TSignature::GerarXML()
{
    using namespace FisDFeUtil;
    const QString transformC14N = ComAlgoritmo(QStringLiteral("Transform"), kC14N10);

    Gerador.ArquivoFormatoXML.clear();
    Gerador.Opcoes.TagVaziaNoFormatoResumido = false;
    Gerador.IgnorarTagIdentacao =
        QStringLiteral("|Reference URI=|SignatureMethod|") + transformC14N + QStringLiteral("|/Transforms|/Reference|");

    Gerador.wGrupo(QStringLiteral("Signature xmlns=\"") + QString::fromUtf16(kXmlDSigNamespace) + u'"',
                   QStringLiteral("XS01"));
    Gerador.wGrupo(QStringLiteral("SignedInfo"), QStringLiteral("XS02"));
    Gerador.wGrupo(ComAlgoritmo(QStringLiteral("CanonicalizationMethod"), kC14N10), QStringLiteral("XS03"));
    Gerador.wGrupo(ComAlgoritmo(QStringLiteral("SignatureMethod"), kRsaSha1), QStringLiteral("XS05"));
    Gerador.wGrupo(QStringLiteral("Reference URI=\"") + URI + u'"', QStringLiteral("XS07"));
    Gerador.wGrupo(QStringLiteral("Transforms"), QStringLiteral("XS10"));
    Gerador.wGrupo(ComAlgoritmo(QStringLiteral("Transform"), kEnvelopedSignature), QStringLiteral("SX12"));
    Gerador.wGrupo(transformC14N, QStringLiteral("SX12"));
    Gerador.wGrupo(QStringLiteral("/Transforms"));
    Gerador.wGrupo(ComAlgoritmo(QStringLiteral("DigestMethod"), kSha1), QStringLiteral("XS15"));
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

void TSignature::Assign(const TSignature &Source)
{
    URI = Source.URI;
    DigestValue = Source.DigestValue;
    SignatureValue = Source.SignatureValue;
    X509Certificate = Source.X509Certificate;
}

} // namespace pcnSignature
