// Test helper: a test CA and issuer certificates made with OpenSSL at test
// time, as PKCS#12 bytes with a password (RSA-2048 keys, a CNPJ in the
// subject as the issuers' certificates carry it, optionally the ICP-Brasil
// other names), with the CA and the certificate also as PEM files. Only the
// tests and the benchmark include it.
//
//   TestCertificados::Opcoes o;
//   o.cn = "EMPRESA TESTE LTDA:11222333000181";
//   TestCertificados::Certificado c = TestCertificados::Gerar(o);
//   ssl.SetDadosPFX(c.pfx);
//   ssl.SetSenha(c.senha);
#pragma once

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

namespace TestCertificados {

struct Opcoes {
    std::string cn = "EMPRESA TESTE LTDA:11222333000181";
    // Serial number bytes, most significant first.
    QByteArray serial = QByteArray("\x01\x00\x2A\x00\xFF", 5);
    // NotAfter in OpenSSL's text form ("YYMMDDHHMMSSZ" is a UTCTime); empty: one year.
    std::string notAfter;
    // Other names of the subject alternative name (ASCII values, OCTET STRING).
    std::string outroNomeCNPJ;   // 2.16.76.1.3.3
    std::string outroNomePessoa; // 2.16.76.1.3.1
    QByteArray senha = "senha-teste";
    // The CA that issues it: 0 the shared test CA, any other a CA of its own.
    int ac = 0;
};

struct Certificado {
    QByteArray pfx;
    QByteArray senha;
    QByteArray der;        // the certificate alone
    QString certPem;       // file with the certificate
    QString caPem;         // file with the CA that issued it
};

namespace detail {

inline EVP_PKEY *ChaveRSA()
{
    EVP_PKEY *key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(2048));
    if (!key)
        throw std::runtime_error("test certificate: key generation failed");
    return key;
}

// One key for every certificate of the run: RSA key generation is slow.
inline EVP_PKEY *ChaveComum()
{
    static EVP_PKEY *key = ChaveRSA();
    return key;
}

inline QTemporaryDir &Pasta()
{
    static QTemporaryDir dir;
    return dir;
}

inline void AddExt(X509 *cert, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX v3;
    X509V3_set_ctx(&v3, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
    if (!ext)
        throw std::runtime_error(std::string("test certificate: bad extension ") + value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

inline void SetName(X509_NAME *name, const std::string &cn)
{
    X509_NAME_add_entry_by_txt(name, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("BR"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>("ICP-Teste"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(cn.c_str()), -1,
                               -1, 0);
}

inline QString GravarPem(X509 *cert, const QString &name)
{
    const QString path = Pasta().filePath(name);
    FILE *f = std::fopen(QFile::encodeName(path).constData(), "w");
    if (!f)
        throw std::runtime_error("test certificate: cannot write PEM");
    PEM_write_X509(f, cert);
    std::fclose(f);
    return path;
}

struct AC {
    EVP_PKEY *key = nullptr;
    X509 *cert = nullptr;
    QString pem;
};

inline AC NovaAC(int n)
{
    AC ac;
    ac.key = ChaveRSA();
    ac.cert = X509_new();
    X509_set_version(ac.cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(ac.cert), 1000 + n);
    X509_gmtime_adj(X509_getm_notBefore(ac.cert), -86400);
    X509_gmtime_adj(X509_getm_notAfter(ac.cert), 86400L * 3650);
    X509_set_pubkey(ac.cert, ac.key);
    SetName(X509_get_subject_name(ac.cert), "AC Teste vnFiscor " + std::to_string(n) + " RFB");
    X509_set_issuer_name(ac.cert, X509_get_subject_name(ac.cert));
    AddExt(ac.cert, ac.cert, NID_basic_constraints, "critical,CA:TRUE");
    AddExt(ac.cert, ac.cert, NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExt(ac.cert, ac.cert, NID_subject_key_identifier, "hash");
    X509_sign(ac.cert, ac.key, EVP_sha256());
    ac.pem = GravarPem(ac.cert, QStringLiteral("ac_%1.pem").arg(n));
    return ac;
}

// The CA of that number, made on first use and kept for the run (never
// destroyed: still reachable at exit, so not a leak, and no free after
// OpenSSL's own clean-up).
inline const AC &ACTeste(int n)
{
    static auto *acs = new std::map<int, AC>;
    static std::mutex lock;
    std::lock_guard<std::mutex> g(lock);
    auto it = acs->find(n);
    if (it == acs->end())
        it = acs->emplace(n, NovaAC(n)).first;
    return it->second;
}

} // namespace detail

inline Certificado Gerar(const Opcoes &o = Opcoes())
{
    using namespace detail;
    static std::atomic<int> count{0};
    const AC &ac = ACTeste(o.ac);
    EVP_PKEY *key = ChaveComum();

    X509 *cert = X509_new();
    X509_set_version(cert, 2);
    BIGNUM *bn = BN_bin2bn(reinterpret_cast<const unsigned char *>(o.serial.constData()),
                           static_cast<int>(o.serial.size()), nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert));
    BN_free(bn);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    if (o.notAfter.empty())
        X509_gmtime_adj(X509_getm_notAfter(cert), 86400L * 365);
    else
        ASN1_TIME_set_string(X509_getm_notAfter(cert), o.notAfter.c_str());
    X509_set_pubkey(cert, key);
    SetName(X509_get_subject_name(cert), o.cn);
    X509_set_issuer_name(cert, X509_get_subject_name(ac.cert));
    AddExt(cert, ac.cert, NID_basic_constraints, "CA:FALSE");
    AddExt(cert, ac.cert, NID_key_usage, "critical,digitalSignature,nonRepudiation,keyEncipherment");
    AddExt(cert, ac.cert, NID_ext_key_usage, "clientAuth,emailProtection");
    AddExt(cert, ac.cert, NID_authority_key_identifier, "keyid:always");
    std::string san;
    if (!o.outroNomePessoa.empty())
        san += "otherName:2.16.76.1.3.1;OCTETSTRING:" + o.outroNomePessoa;
    if (!o.outroNomeCNPJ.empty())
        san += (san.empty() ? "" : ",") + std::string("otherName:2.16.76.1.3.3;OCTETSTRING:") + o.outroNomeCNPJ;
    if (!san.empty())
        AddExt(cert, ac.cert, NID_subject_alt_name, san.c_str());
    X509_sign(cert, ac.key, EVP_sha256());

    Certificado c;
    c.senha = o.senha;
    PKCS12 *p12 = PKCS12_create(o.senha.constData(), "teste", key, cert, nullptr, 0, 0, 0, 0, 0);
    if (!p12)
        throw std::runtime_error("test certificate: PKCS12_create failed");
    unsigned char *out = nullptr;
    int len = i2d_PKCS12(p12, &out);
    c.pfx = QByteArray(reinterpret_cast<const char *>(out), len);
    OPENSSL_free(out);
    PKCS12_free(p12);
    out = nullptr;
    len = i2d_X509(cert, &out);
    c.der = QByteArray(reinterpret_cast<const char *>(out), len);
    OPENSSL_free(out);
    c.certPem = GravarPem(cert, QStringLiteral("cert_%1.pem").arg(count++));
    c.caPem = ac.pem;
    X509_free(cert);
    return c;
}

} // namespace TestCertificados
