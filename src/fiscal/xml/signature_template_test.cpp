/*
 * Checks the empty Signature element, the Id search and the signed test against literal XML, and
 * the exception classes used by them. The first test also pipes a document to xmllint, so that
 * program must be installed.
 */
#include "fiscal/xml/signature_template.h"

#include "fiscal/xml/dfe_exception.h"
#include "testing/qstring_printer.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace FisDFeUtil;
using namespace Qt::StringLiterals;

TEST(SignatureTemplate, ElementAndSearch)
{
    EXPECT_EQ(Q(SignatureElement(u"NFe1"_s, true)),
              Q(u"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
                u"<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
                u"<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
                u"<Reference URI=\"#NFe1\"><Transforms>"
                u"<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
                u"<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
                u"<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" /><DigestValue></DigestValue>"
                u"</Reference></SignedInfo><SignatureValue></SignatureValue>"
                u"<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>"_s));

    // The blank before Id belongs to the argument, since idSignature is placed directly behind the
    // namespace attribute.
    const QString sha256 = SignatureElement(u""_s, false, u" Id=\"S1\""_s, dgstSHA256);
    EXPECT_TRUE(sha256.startsWith(u"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"S1\"><SignedInfo>"_s));
    EXPECT_TRUE(sha256.contains(u"URI=\"\""_s));
    EXPECT_TRUE(sha256.contains(u"\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\""_s));
    EXPECT_TRUE(sha256.contains(u"\"http://www.w3.org/2001/04/xmlenc#sha256\""_s));
    EXPECT_TRUE(sha256.contains(u"<KeyInfo></KeyInfo>"_s));
    const QString sha512 = SignatureElement(u"x"_s, true, QString(), dgstSHA512);
    EXPECT_TRUE(sha512.contains(u"#rsa-sha512\""_s) && sha512.contains(u"xmlenc#sha512\""_s));
    // A digest kind without a branch of its own falls back to SHA-1, the default of the parameter.
    EXPECT_EQ(Q(SignatureElement(u"x"_s, true, QString(), dgstMD5)), Q(SignatureElement(u"x"_s, true)));

    QProcess lint;
    lint.start(u"xmllint"_s, {u"--noout"_s, u"-"_s});
    ASSERT_TRUE(lint.waitForStarted());
    // The element is placed inside a small document, as a signer would find it, to show that the
    // whole is well-formed.
    lint.write((u"<NFe><infNFe Id=\"NFe1\"/>"_s + SignatureElement(u"NFe1"_s, true) + u"</NFe>"_s).toUtf8());
    // xmllint reads standard input up to its end; without this it would keep waiting and the exit
    // code would mean nothing.
    lint.closeWriteChannel();
    lint.waitForFinished();
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    EXPECT_EQ(Q(EncontrarURI(u"<infNFe Id=\"NFe123\" versao=\"4.00\">"_s, u"infNFe"_s)), Q(u"NFe123"_s));
    // Naming the element skips the Id="A" of an earlier one.
    EXPECT_EQ(Q(EncontrarURI(u"<a Id=\"A\"><evento><infEvento Id=\"ID1\">"_s, u"infEvento"_s)), Q(u"ID1"_s));
    EXPECT_EQ(Q(EncontrarURI(u"<a Id=\"A\">"_s)), Q(u"A"_s));
    EXPECT_EQ(Q(EncontrarURI(u"<a Key=\"K\">"_s, QString(), u"Key"_s)), Q(u"K"_s));
    // A missing element and a missing attribute both give an empty text, not an exception.
    EXPECT_EQ(Q(EncontrarURI(u"<a Id=\"A\">"_s, u"infNFe"_s)), Q(u""_s));
    EXPECT_EQ(Q(EncontrarURI(u"<infNFe versao=\"4.00\">"_s, u"infNFe"_s)), Q(u""_s));
    try {
        // The attribute is found here but no quote follows it, so the search for the opening one
        // fails. The next case has the opening quote and lacks the closing one.
        EncontrarURI(u"<infNFe Id=NFe123>"_s, u"infNFe"_s);
        ADD_FAILURE() << "no exception";
    } catch (const EFisDFeException &e) {
        EXPECT_EQ(Q(e.Message()), Q(u"Não encontrei inicio do URI: aspas inicial"_s));
    }
    try {
        EncontrarURI(u"<infNFe Id=\"NFe123>"_s, u"infNFe"_s);
        ADD_FAILURE() << "no exception";
    } catch (const EFisDFeException &e) {
        EXPECT_EQ(Q(e.Message()), Q(u"Não encontrei inicio do URI: aspas final"_s));
    }

    EXPECT_TRUE(XmlEstaAssinado(u"<NFe><SIGNATURE xmlns=\"x\"/></NFe>"_s));
    EXPECT_FALSE(XmlEstaAssinado(u"<NFe><assinatura/></NFe>"_s));
}

TEST(SignatureTemplate, SignedIsTheNameAfterAnyOpeningInAnyCase)
{
    // The rows cover the ends of the text and near misses: "<Signature" with nothing behind it is
    // just long enough, "<Signatur" is one letter short, the bare word has no "<" before it, and a
    // blank after "<" breaks the match.
    const struct {
        const char16_t *xml;
        bool assinado;
    } casos[] = {
        {u"<Signature", true},
        {u"<NFe><infNFe/><Signature xmlns=\"x\"></Signature></NFe>", true},
        {u"<SiGnAtUrE></NFe>", true},
        {u"<NFe><Signature/><infNFeSupl></infNFeSupl></NFe>", true},
        {u"<NFe><\u017Fignature/></NFe>", true}, // the long s folds to s
        {u"<NFe><Signatur", false},
        {u"<NFe>Signature</NFe>", false},
        {u"< Signature>", false},
        {u"<<<", false},
        {u"", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(XmlEstaAssinado(QString::fromUtf16(c.xml)), c.assinado) << Q(QString::fromUtf16(c.xml));
}

TEST(DfeException, CarriesItsMessage)
{
    try {
        // Thrown as the derived class and caught as the standard one, to show that handlers of
        // std::runtime_error get the accented text as UTF-8 and that the type can still be
        // recovered.
        throw EFisDFeExceptionNoPrivateKey(u"Chave privada não encontrada"_s);
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Chave privada não encontrada");
        EXPECT_NE(dynamic_cast<const EFisDFeException *>(&e), nullptr);
    }
    EXPECT_EQ(Q(EFisDFeException::CreateDef(u"a"_s).Message()), Q(u"a"_s));
    EXPECT_EQ(Q(EFisDFeException::Create(u"b"_s).Message()), Q(u"b"_s));
}
