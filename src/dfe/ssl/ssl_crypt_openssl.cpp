#include "dfe/ssl/ssl_crypt_openssl.h"

#include "dfe/dfe_ssl.h"
#include "dfe/ssl/openssl_init.h"
#include "fiscal/dfe_exception.h"
#include "fiscal/fis_util_date.h"
#include "fiscal/fis_util_hex.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QDateTime>
#include <QIODevice>

#include <memory>
#include <mutex>

namespace {

constexpr qint64 kBloco = 32768;

template <class T, void (*Free)(T *)>
struct Deleter {
    void operator()(T *p) const { Free(p); }
};
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using Pkcs12Ptr = std::unique_ptr<PKCS12, Deleter<PKCS12, PKCS12_free>>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;

void FreeX509Stack(STACK_OF(X509) *chain)
{
    sk_X509_pop_free(chain, X509_free);
}

[[noreturn]] void ErroLeitura()
{
    DFeOpenSSL::UltimoErro();
    throw EFisDFeException(
        QStringLiteral("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada"));
}

QString ImprimirNome(const X509_NAME *name)
{
    // One line, "field=value" joined by ", " (" + " inside a multi-valued
    // field), short names in the certificate's order, values in UTF-8.
    constexpr unsigned long kFlags =
        XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_FN_SN | ASN1_STRFLGS_UTF8_CONVERT | ASN1_STRFLGS_ESC_CTRL;
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || X509_NAME_print_ex(bio.get(), name, 0, kFlags) < 0)
        return QString();
    char *data = nullptr;
    const long len = BIO_get_mem_data(bio.get(), &data);
    return QString::fromUtf8(data, len);
}

// The text of the other-name value that follows `marker` in an extension's
// bytes: a length byte, then the value (an OCTET STRING is unwrapped).
QByteArray ValorOutroNome(const QByteArray &ext, const QByteArray &marker)
{
    const qsizetype at = ext.indexOf(marker);
    if (at < 0 || at + marker.size() >= ext.size())
        return QByteArray();
    const qsizetype lenPos = at + marker.size();
    const int n = static_cast<unsigned char>(ext.at(lenPos));
    QByteArray value = ext.mid(lenPos + 1, n);
    if (value.size() >= 2 && value.at(0) == 4)
        value = value.mid(2, static_cast<unsigned char>(value.at(1)));
    // Trim characters with codes up to 32.
    qsizetype b = 0, e = value.size();
    while (b < e && static_cast<unsigned char>(value.at(b)) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(value.at(e - 1)) <= 32)
        --e;
    return value.mid(b, e - b);
}

QString DocumentoDasExtensoes(X509 *cert)
{
    static const QByteArray kCNPJ("\x01\x03\x03\xA0", 4);
    static const QByteArray kPessoa("\x01\x03\x01\xA0", 4);
    const int count = X509_get_ext_count(cert);
    auto valor = [&](const QByteArray &marker) {
        for (int i = 0; i < count; ++i) {
            const ASN1_OCTET_STRING *data = X509_EXTENSION_get_data(X509_get_ext(cert, i));
            const QByteArray bytes(reinterpret_cast<const char *>(ASN1_STRING_get0_data(data)),
                                   ASN1_STRING_length(data));
            if (bytes.contains(marker))
                return ValorOutroNome(bytes, marker);
        }
        return QByteArray();
    };
    const QByteArray cnpj = valor(kCNPJ).left(14);
    if (!cnpj.isEmpty())
        return QString::fromLatin1(cnpj);
    return QString::fromLatin1(valor(kPessoa).mid(8, 11));
}

TDateTime DataVencimento(const ASN1_TIME *notAfter)
{
    const QByteArray raw(reinterpret_cast<const char *>(ASN1_STRING_get0_data(notAfter)),
                         ASN1_STRING_length(notAfter));
    QString digits;
    for (char c : raw)
        if (c >= '0' && c <= '9')
            digits += QLatin1Char(c);
    if (ASN1_STRING_type(notAfter) == V_ASN1_UTCTIME)
        digits.prepend(QString::number(QDate::currentDate().year()).left(2));
    TDateTime utc = FisUtil::StoD(digits.left(14));
    if (utc.Value == 0)
        return utc;
    const int offset = QDateTime::currentDateTime().offsetFromUtc();
    return TDateTime{utc.Value + offset / 86400.0};
}

QByteArray DER(X509 *cert)
{
    unsigned char *out = nullptr;
    const int len = i2d_X509(cert, &out);
    if (len <= 0)
        return QByteArray();
    QByteArray der(reinterpret_cast<const char *>(out), len);
    OPENSSL_free(out);
    return der;
}

// The digest of that kind, fetched once per process and kept.
const EVP_MD *BuscarDigest(TSSLDgst Digest)
{
    static std::mutex lock;
    static EVP_MD *fetched[dgstSHA512 + 1] = {};
    const char *name = TDFeOpenSSL::NomeDigest(Digest);
    const int i = (Digest >= dgstMD2 && Digest <= dgstSHA512) ? int(Digest) : int(dgstSHA1);
    std::lock_guard<std::mutex> g(lock);
    if (!fetched[i])
        fetched[i] = EVP_MD_fetch(nullptr, name, nullptr);
    if (!fetched[i]) {
        DFeOpenSSL::UltimoErro();
        throw EFisDFeException(QStringLiteral("Erro ao carregar Digest: ") + QLatin1String(name));
    }
    return fetched[i];
}

// Feeds the stream from its start to `update` in blocks.
template <class Update>
void LerStream(QIODevice &stream, Update update)
{
    stream.seek(0);
    const qint64 size = stream.size();
    QByteArray block(kBloco, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const qint64 n = stream.read(block.data(), qMin(kBloco, size - done));
        if (n <= 0)
            break;
        update(block.constData(), static_cast<size_t>(n));
        done += n;
    }
}

} // namespace

TDFeOpenSSL::TDFeOpenSSL(TDFeSSL &ADFeSSL) : TDFeSSLCryptClass(ADFeSSL)
{
    DFeOpenSSL::IniciarOpenSSL();
    Clear();
}

TDFeOpenSSL::~TDFeOpenSSL()
{
    LiberarChaves();
}

QString TDFeOpenSSL::ClassName() const
{
    return QStringLiteral("TDFeOpenSSL");
}

const char *TDFeOpenSSL::NomeDigest(TSSLDgst Digest)
{
    switch (Digest) {
    case dgstMD2:
        return "md2";
    case dgstMD4:
        return "md4";
    case dgstMD5:
        return "md5";
    case dgstRMD160:
        return "rmd160";
    case dgstSHA:
        return "sha";
    case dgstSHA256:
        return "sha256";
    case dgstSHA512:
        return "sha512";
    case dgstSHA1:
    default:
        return "sha1";
    }
}

void TDFeOpenSSL::LiberarChaves()
{
    EVP_PKEY_free(FPrivKey);
    FPrivKey = nullptr;
    X509_free(FCert);
    FCert = nullptr;
}

void TDFeOpenSSL::Clear()
{
    TDFeSSLCryptClass::Clear();
    FVersion.clear();
}

QString TDFeOpenSSL::Versao()
{
    if (FVersion.isEmpty())
        FVersion = QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION));
    return FVersion;
}

void TDFeOpenSSL::DescarregarCertificado()
{
    LiberarChaves();
    TDFeSSLCryptClass::DescarregarCertificado();
}

void TDFeOpenSSL::CarregarCertificadoDeDadosPFX()
{
    LiberarChaves();
    const QByteArray pfx = FpDFeSSL.DadosPFX();
    BioPtr bio(BIO_new_mem_buf(pfx.constData(), static_cast<int>(pfx.size())));
    Pkcs12Ptr p12(bio ? d2i_PKCS12_bio(bio.get(), nullptr) : nullptr);
    if (!p12)
        ErroLeitura();

    QByteArray senha = FpDFeSSL.Senha();
    EVP_PKEY *key = nullptr;
    X509 *cert = nullptr;
    STACK_OF(X509) *chain = nullptr;
    const int ok = PKCS12_parse(p12.get(), senha.constData(), &key, &cert, &chain);
    senha.fill('\0');
    FreeX509Stack(chain);
    if (ok != 1 || !cert) {
        EVP_PKEY_free(key);
        X509_free(cert);
        ErroLeitura();
    }
    FPrivKey = key;
    FCert = cert;
    LerDadosCertificado();
}

void TDFeOpenSSL::LerDadosCertificado()
{
    TDadosCertificado &d = FpDadosCertificado;
    d.Clear();

    const ASN1_INTEGER *serial = X509_get0_serialNumber(FCert);
    d.NumeroSerie = FisUtil::AsciiToHex(QByteArray(reinterpret_cast<const char *>(ASN1_STRING_get0_data(serial)),
                                                   ASN1_STRING_length(serial)));
    unsigned char sha1[EVP_MAX_MD_SIZE];
    unsigned int sha1Len = 0;
    if (X509_digest(FCert, EVP_sha1(), sha1, &sha1Len) == 1)
        d.ThumbPrint = FisUtil::AsciiToHex(QByteArray(reinterpret_cast<const char *>(sha1), int(sha1Len)));

    d.SetSubjectName(ImprimirNome(X509_get_subject_name(FCert)));
    if (d.CNPJ().isEmpty())
        d.SetCNPJ(DocumentoDasExtensoes(FCert));
    d.DataVenc = DataVencimento(X509_get0_notAfter(FCert));
    d.SetIssuerName(ImprimirNome(X509_get_issuer_name(FCert)));
    d.DERBase64 = QString::fromLatin1(DER(FCert).toBase64());
    d.Tipo = tpcA1;
}

QByteArray TDFeOpenSSL::CalcHash(QIODevice &AStream, TSSLDgst Digest, bool Assina)
{
    const EVP_MD *md = BuscarDigest(Digest);
    if (Assina && !FPrivKey)
        CarregarCertificado();
    if (Assina && !FPrivKey)
        throw EFisDFeExceptionNoPrivateKey(QStringLiteral("Certificado sem chave privada"));

    MdCtxPtr ctx(EVP_MD_CTX_new());
    bool ok = ctx != nullptr;
    if (ok && Assina)
        ok = EVP_DigestSignInit(ctx.get(), nullptr, md, nullptr, FPrivKey) == 1;
    else if (ok)
        ok = EVP_DigestInit_ex(ctx.get(), md, nullptr) == 1;
    if (ok)
        LerStream(AStream, [&](const char *data, size_t n) {
            if (ok)
                ok = (Assina ? EVP_DigestSignUpdate(ctx.get(), data, n) : EVP_DigestUpdate(ctx.get(), data, n)) == 1;
        });

    QByteArray result;
    if (ok && Assina) {
        size_t len = 0;
        ok = EVP_DigestSignFinal(ctx.get(), nullptr, &len) == 1;
        if (ok) {
            result.resize(static_cast<qsizetype>(len));
            ok = EVP_DigestSignFinal(ctx.get(), reinterpret_cast<unsigned char *>(result.data()), &len) == 1;
            result.resize(static_cast<qsizetype>(len));
        }
    } else if (ok) {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        ok = EVP_DigestFinal_ex(ctx.get(), out, &len) == 1;
        result = QByteArray(reinterpret_cast<const char *>(out), int(len));
    }
    if (!ok)
        throw EFisDFeException(QStringLiteral("Erro ao calcular o Hash: ") + DFeOpenSSL::UltimoErro());
    return result;
}

bool TDFeOpenSSL::ValidarHash(QIODevice &AStream, TSSLDgst Digest, const QByteArray &Hash, bool Assinado)
{
    if (!Assinado)
        return CalcHash(AStream, Digest, false) == Hash;

    const EVP_MD *md = BuscarDigest(Digest);
    if (!FCert)
        CarregarCertificado();
    EVP_PKEY *pub = X509_get0_pubkey(FCert);
    MdCtxPtr ctx(EVP_MD_CTX_new());
    bool ok = ctx && pub && EVP_DigestVerifyInit(ctx.get(), nullptr, md, nullptr, pub) == 1;
    if (ok)
        LerStream(AStream, [&](const char *data, size_t n) {
            if (ok)
                ok = EVP_DigestVerifyUpdate(ctx.get(), data, n) == 1;
        });
    ok = ok && EVP_DigestVerifyFinal(ctx.get(), reinterpret_cast<const unsigned char *>(Hash.constData()),
                                     static_cast<size_t>(Hash.size())) == 1;
    DFeOpenSSL::UltimoErro();
    return ok;
}

bool TDFeOpenSSL::CarregarCertificadoPublico(const QByteArray &DadosX509Base64)
{
    DescarregarCertificado();
    const QByteArray der = QByteArray::fromBase64(DadosX509Base64.trimmed());
    const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
    X509 *cert = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
    if (!cert) {
        DFeOpenSSL::UltimoErro();
        return false;
    }
    FCert = cert;
    LerDadosCertificado();
    FpCertificadoLido = true;
    return true;
}
