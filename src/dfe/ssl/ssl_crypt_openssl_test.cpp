/*
 * Exercises the OpenSSL certificate back-end, mostly through the facade. The fixture selects the
 * back-end, Usar hands over a generated PFX with its password, and the first getter or signature
 * that needs the certificate loads it. Expected values come from independent sources where there
 * is one: Qt's hashes for digests and thumbprint, and OpenSSL's own verification for signatures.
 * Several tests run their cases on a single facade, so they also check that new PFX data replaces
 * what was loaded before.
 */
#include "dfe/ssl/ssl_crypt_openssl.h"

#include "dfe/dfe_ssl.h"
#include "testing/test_certificates.h"
#include "fiscal/xml/dfe_exception.h"
#include "fiscal/util/fis_util_date.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kSamples = (vnftest::SharedDir() + "/samples/certs/");
// Spelled out again instead of shared with the back-end, so a change to the user's message makes
// the tests fail.
const QString kMsgSenha = QStringLiteral("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");

class DFeOpenSSLTest : public ::testing::Test {
protected:
    DFeOpenSSLTest()
    {
        ssl.SetSSLCryptLib(cryOpenSSL);
    }

    // Only stores the bytes and the password; a wrong password shows up later, when something
    // loads the certificate.
    void Usar(const TestCertificados::Certificado &c)
    {
        ssl.SetDadosPFX(c.pfx);
        ssl.SetSenha(c.senha);
    }

    // An empty text means the load succeeded. Only EFisDFeException is turned into text; another
    // exception type passes through and fails the test.
    QString ErroAoCarregar()
    {
        try {
            ssl.CarregarCertificado();
        } catch (const EFisDFeException &e) {
            return e.Message();
        }
        return QString();
    }

    TDFeSSL ssl;
};

// The local time of a UTC "YYYYMMDDhhnnss", by the machine's current offset.
double LocalDe(const char *utc)
{
    // Uses today's offset, as the back-end does, and not the one in force on the date itself; the
    // expected value then agrees in whatever time zone the tests run.
    return FisUtil::StoD(QLatin1String(utc)).Value + QDateTime::currentDateTime().offsetFromUtc() / 86400.0;
}

} // namespace

TEST_F(DFeOpenSSLTest, LoadsPfxWithCnpjInSubject)
{
    TestCertificados::Opcoes o;
    o.cn = "PADARIA SAO JOAO LTDA:11222333000181";
    // The length is given because the literal contains zero bytes and would otherwise end at the
    // first; mid(1) then drops the leading one.
    o.serial = QByteArray("\x00\x7F\x00\x01\x00", 5).mid(1);  // 7F 00 01 00: zero bytes inside and at the end
    o.notAfter = "311231235959Z";                            // a UTCTime
    const TestCertificados::Certificado c = TestCertificados::Gerar(o);
    Usar(c);

    // This getter triggers the load; the test never calls CarregarCertificado, and the next line
    // confirms that the certificate has been read.
    EXPECT_EQ(ssl.CertNumeroSerie(), u"7F000100");
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.CertSubjectName(), u"C=BR, O=ICP-Teste, CN=PADARIA SAO JOAO LTDA:11222333000181");
    // The common name is split at the colon: the company name in front, the 14 digits behind it as
    // CNPJ.
    EXPECT_EQ(ssl.CertRazaoSocial(), u"PADARIA SAO JOAO LTDA");
    EXPECT_EQ(ssl.CertCNPJ(), u"11222333000181");
    EXPECT_EQ(ssl.CertIssuerName(), u"C=BR, O=ICP-Teste, CN=AC Teste vnFiscor 0 RFB");
    EXPECT_EQ(ssl.CertCertificadora(), u"AC Teste vnFiscor 0");
    // The tolerance is in days, so 1e-6 is just under a tenth of a second.
    EXPECT_NEAR(ssl.CertDataVenc().Value, LocalDe("20311231235959"), 1e-6);
    EXPECT_EQ(ssl.CertTipo(), tpcA1);

    const TDadosCertificado &d = ssl.DadosCertificado();
    EXPECT_EQ(d.DERBase64, QString::fromLatin1(c.der.toBase64()));
    // The thumbprint is the SHA-1 of the whole DER encoding, in upper-case hexadecimal.
    EXPECT_EQ(d.ThumbPrint,
              QString::fromLatin1(QCryptographicHash::hash(c.der, QCryptographicHash::Sha1).toHex().toUpper()));
}

TEST_F(DFeOpenSSLTest, WrongPasswordOrNoPkcs12GivesTheMessage)
{
    const TestCertificados::Certificado c = TestCertificados::Gerar();
    const struct {
        QByteArray pfx, senha;
    } cases[] = {{c.pfx, "errada"}, {c.pfx, ""}, {QByteArray("isto não é um PFX"), c.senha}};
    for (const auto &k : cases) {
        ssl.SetDadosPFX(k.pfx);
        ssl.SetSenha(k.senha);
        // A wrong password, an empty one and bytes that are no PFX must all give the same text,
        // and none may leave certificate data behind.
        EXPECT_EQ(ErroAoCarregar(), kMsgSenha) << k.senha.constData();
        EXPECT_FALSE(ssl.CertificadoLido());
        EXPECT_TRUE(ssl.DadosCertificado().NumeroSerie.isEmpty());
    }
}

// The AES-256 sample and the old RC2-40 one (opened through the legacy provider).
TEST_F(DFeOpenSSLTest, SampleCertificatesLoad)
{
    // The first sample yields no CNPJ: its punctuated number comes back as the company name
    // instead. The second has expired and must load all the same, as loading does not judge
    // validity.
    const struct {
        const char *file, *senha, *serie, *cnpj, *razao;
        int ano;
    } cases[] = {
        {"sped-nfe__cert_cnpj_06157250000116_senha_minhasenha.pfx", "minhasenha",
         "1082E117E4D7811FCA45E4EDA0D757DD498C3F85", "", "06.157.250/0001-16",
         2034},
        {"sped-nfe__expired_certificate.pfx", "associacao", "313838", "99999090910270", "NFe - Associacao NF-e",
         2010},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.file);
        ssl.SetArquivoPFX(kSamples + QLatin1String(k.file));
        ssl.SetSenha(k.senha);
        ASSERT_EQ(ErroAoCarregar(), QString());
        EXPECT_EQ(ssl.CertNumeroSerie(), QLatin1String(k.serie));
        EXPECT_EQ(ssl.CertCNPJ(), QLatin1String(k.cnpj));
        EXPECT_EQ(ssl.CertRazaoSocial(), QString::fromUtf8(k.razao));
        int y = 0, m = 0, d = 0;
        DecodeDate(ssl.CertDataVenc(), y, m, d);
        // Only the year is compared, which the shift to local time leaves alone unless the expiry
        // is within hours of New Year.
        EXPECT_EQ(y, k.ano);
    }
}

TEST_F(DFeOpenSSLTest, TaxIdFromIcpBrasilOtherNames)
{
    const struct {
        std::string cn, cnpj, pessoa;
        const char *esperado;
    } cases[] = {
        {"EMPRESA SEM NUMERO LTDA", "11222333000181", "", "11222333000181"},
        // Person data: birth date (8), CPF (11), then other numbers.
        {"FULANO DE TAL", "", "0101198012345678909000000000000000000000", "12345678909"},
        // A CNPJ in the subject wins; the extension is not read.
        {"EMPRESA X:11222333000181", "33444555000172", "", "11222333000181"},
    };
    for (const auto &k : cases) {
        TestCertificados::Opcoes o;
        o.cn = k.cn;
        o.outroNomeCNPJ = k.cnpj;
        o.outroNomePessoa = k.pessoa;
        // The facade still holds the previous case's certificate at this point, so the new PFX has
        // to displace it or CertCNPJ would repeat the old number.
        Usar(TestCertificados::Gerar(o));
        EXPECT_EQ(ssl.CertCNPJ(), QLatin1String(k.esperado)) << k.cn;
    }
}

TEST_F(DFeOpenSSLTest, DigestsByName)
{
    Usar(TestCertificados::Gerar());
    const struct {
        TSSLDgst dgst;
        QCryptographicHash::Algorithm algo;
    } cases[] = {{dgstMD4, QCryptographicHash::Md4},       {dgstMD5, QCryptographicHash::Md5},
                 {dgstSHA1, QCryptographicHash::Sha1},     {dgstSHA256, QCryptographicHash::Sha256},
                 {dgstSHA512, QCryptographicHash::Sha512}};
    // Larger than one read block, so the stream is read in parts.
    QByteArray data(100000, '\0');
    // Multiplying by 7 modulo 256 runs through all 256 byte values before it repeats, so zero
    // bytes and bytes above 127 are hashed too.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    for (const auto &k : cases)
        EXPECT_EQ(ssl.CalcHash(data, k.dgst, outBinary), QCryptographicHash::hash(data, k.algo)) << k.dgst;
    // Fixed results for "abc" cover RIPEMD-160, which the table above does not compare with Qt,
    // and the upper-case hexadecimal and Base64 outputs.
    EXPECT_EQ(ssl.CalcHash(QByteArray("abc"), dgstRMD160, outHexa), "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC");
    EXPECT_EQ(ssl.CalcHash(QByteArray("abc"), dgstSHA1, outBase64), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
    // The digest is computed without the certificate.
    EXPECT_FALSE(ssl.CertificadoLido());

    // The OpenSSL in use offers neither digest under these names, so CalcHash has to raise the
    // error naming the digest rather than return an empty result.
    for (TSSLDgst unknown : {dgstSHA, dgstMD2}) {
        try {
            ssl.CalcHash(QByteArray("abc"), unknown, outHexa);
            ADD_FAILURE() << "no error for " << unknown;
        } catch (const EFisDFeException &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Erro ao carregar Digest: ") +
                                       QLatin1String(TDFeOpenSSL::NomeDigest(unknown)));
        }
    }
}

// The signature loads the certificate when needed and verifies with its
// public key, outside the back-end too.
TEST_F(DFeOpenSSLTest, RsaSignatureVerifies)
{
    const TestCertificados::Certificado c = TestCertificados::Gerar();
    Usar(c);
    const QByteArray data("<SignedInfo>texto</SignedInfo>");
    const QByteArray sig = ssl.CalcHash(data, dgstSHA256, outBinary, true);
    EXPECT_TRUE(ssl.CertificadoLido());
    // An RSA signature is as long as the modulus: 256 bytes for a 2048-bit key.
    ASSERT_EQ(sig.size(), 256);
    EXPECT_EQ(ssl.CalcHash(data, dgstSHA256, outBinary, true), sig);  // PKCS #1 v1.5 is deterministic

    // d2i_X509 moves the pointer it is given past the bytes it has read, so it gets a variable of
    // its own.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(c.der.constData());
    X509 *cert = d2i_X509(nullptr, &p, long(c.der.size()));
    ASSERT_NE(cert, nullptr);
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, X509_get0_pubkey(cert));
    // Compared with 1 and not merely tested for truth, because OpenSSL can report errors with
    // negative values.
    EXPECT_EQ(EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(sig.constData()), size_t(sig.size()),
                               reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size())),
              1);
    EVP_MD_CTX_free(ctx);
    X509_free(cert);

    QBuffer stream;
    stream.setData(data);
    stream.open(QIODevice::ReadOnly);
    TDFeSSLCryptClass &crypt = ssl.SSLCryptClass();
    EXPECT_TRUE(crypt.ValidarHash(stream, dgstSHA256, sig, true));
    EXPECT_FALSE(crypt.ValidarHash(stream, dgstSHA1, sig, true));
    // The stream is not rewound between the three calls, so ValidarHash must read it from the
    // start each time for this digest to match. The last argument false compares a plain digest
    // and leaves the key out.
    EXPECT_TRUE(crypt.ValidarHash(stream, dgstSHA256, QCryptographicHash::hash(data, QCryptographicHash::Sha256), false));
}

TEST_F(DFeOpenSSLTest, UnloadAndPublicCertificate)
{
    const TestCertificados::Certificado c = TestCertificados::Gerar();
    Usar(c);
    ssl.CarregarCertificado();
    ssl.DescarregarCertificado();
    EXPECT_FALSE(ssl.CertificadoLido());
    EXPECT_TRUE(ssl.DadosCertificado().NumeroSerie.isEmpty());

    // A certificate without its key: its data, but no signature.
    ASSERT_TRUE(ssl.CarregarCertificadoPublico(c.der.toBase64()));
    EXPECT_EQ(ssl.DadosCertificado().CNPJ(), u"11222333000181");
    // Unreadable bytes are reported by the return value and not by an exception.
    EXPECT_FALSE(ssl.CarregarCertificadoPublico("não é base64 de um certificado"));
    EXPECT_TRUE(ssl.SSLCryptClass().Versao().startsWith(QLatin1String("OpenSSL 3")));
}
