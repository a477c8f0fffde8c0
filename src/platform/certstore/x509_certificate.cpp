/*
 * Wraps an OpenSSL certificate in a value type and turns what the library hands out into Qt texts,
 * byte arrays and dates. Each object owns one reference of a shared certificate, and the getters
 * answer a null one with an empty value. Buffers that OpenSSL allocates are copied and then freed
 * in the same method, while printed text is collected in a memory BIO. Extensions are reached by
 * position, or by their identifier for purposes and alternative names. Where an alternative name
 * does not decode, OutrosNomes raises an error while ExtensaoFormatada falls back to a plainer
 * form.
 */
#include "platform/certstore/x509_certificate.h"

#include "platform/certstore/cert_store_error.h"
#include "platform/certstore/openssl_init.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace CertStore {

namespace {

// Deleter for BioPtr, so that early returns release the BIO too.
struct BioFree {
    void operator()(BIO *b) const { BIO_free_all(b); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;

// Copies the bytes, because the pointer belongs to the BIO and dies with it.
QByteArray Conteudo(BIO *bio)
{
    char *data = nullptr;
    const long len = BIO_get_mem_data(bio, &data);
    return len > 0 ? QByteArray(data, len) : QByteArray();
}

QString ImprimirNome(const X509_NAME *name)
{
    // Values are converted to UTF-8 and control characters escaped. Bytes above 127 are not
    // escaped, so accented names reach fromUtf8 intact.
    constexpr unsigned long kFlags =
        XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_FN_SN | ASN1_STRFLGS_UTF8_CONVERT | ASN1_STRFLGS_ESC_CTRL;
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!name || !bio || X509_NAME_print_ex(bio.get(), name, 0, kFlags) < 0)
        return QString();
    return QString::fromUtf8(Conteudo(bio.get()));
}

QString NomeComumDe(const X509_NAME *name)
{
    // The search starts after position -1, that is at the first entry, so the first CN wins when
    // there are several.
    const int i = name ? X509_NAME_get_index_by_NID(name, NID_commonName, -1) : -1;
    if (i < 0)
        return QString();
    const ASN1_STRING *value = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, i));
    unsigned char *utf8 = nullptr;
    // Converts from whatever string type the certificate uses. The buffer is allocated by OpenSSL
    // and carries its own length, so it has to be freed here.
    const int len = ASN1_STRING_to_UTF8(&utf8, value);
    if (len < 0)
        return QString();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(utf8), len);
    OPENSSL_free(utf8);
    return text;
}

QByteArray Bytes(const ASN1_STRING *s)
{
    return s ? QByteArray(reinterpret_cast<const char *>(ASN1_STRING_get0_data(s)), ASN1_STRING_length(s))
             : QByteArray();
}

// The last argument of OBJ_obj2txt asks for dotted digits even when the library knows a name for
// the identifier.
QByteArray TextoOid(const ASN1_OBJECT *obj)
{
    char buf[128];
    const int len = OBJ_obj2txt(buf, sizeof buf, obj, 1);
    // The length returned is that of the whole text even if it was cut to fit, so it is limited to
    // the 127 characters the buffer can hold beside its terminator.
    return len > 0 ? QByteArray(buf, qMin(len, int(sizeof buf) - 1)) : QByteArray();
}

// Encodes the value with its tag and length; a value that cannot be encoded gives an empty array.
QByteArray DERDoValor(const ASN1_TYPE *value)
{
    unsigned char *out = nullptr;
    const int len = i2d_ASN1_TYPE(value, &out);
    if (len <= 0)
        return QByteArray();
    QByteArray der(reinterpret_cast<const char *>(out), len);
    OPENSSL_free(out);
    return der;
}

// Lower-case pairs with a blank between them: the bytes 0C 03 41 become "0c 03 41". Reserving
// three characters a byte avoids regrowing the text.
QString HexComBrancos(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size() * 3);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i)
            out += u' ';
        out += QString::fromLatin1(bytes.mid(i, 1).toHex());
    }
    return out;
}

} // namespace

TCertificadoX509::TCertificadoX509(x509_st *cert) : FCert(cert) {}

TCertificadoX509::TCertificadoX509(const TCertificadoX509 &other) : FCert(other.FCert)
{
    if (FCert)
        X509_up_ref(FCert);
}

TCertificadoX509 &TCertificadoX509::operator=(const TCertificadoX509 &other)
{
    if (this != &other) {
        // The new reference comes before the release of the old one, as both objects may share one
        // certificate.
        if (other.FCert)
            X509_up_ref(other.FCert);
        X509_free(FCert);
        FCert = other.FCert;
    }
    return *this;
}

TCertificadoX509::~TCertificadoX509()
{
    X509_free(FCert);
}

TCertificadoX509 TCertificadoX509::DeDER(const QByteArray &der)
{
    IniciarOpenSSL();
    // d2i_X509 advances the pointer it is given, so it works on a copy of the address.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
    X509 *cert = der.isEmpty() ? nullptr : d2i_X509(nullptr, &p, static_cast<long>(der.size()));
    if (!cert)
        TextoErroOpenSSL();
    return TCertificadoX509(cert);
}

bool TCertificadoX509::operator==(const TCertificadoX509 &other) const
{
    // X509_cmp needs two certificates. Two null objects are equal, and a null one differs from any
    // other.
    if (!FCert || !other.FCert)
        return FCert == other.FCert;
    return X509_cmp(FCert, other.FCert) == 0;
}

QByteArray TCertificadoX509::DER() const
{
    unsigned char *out = nullptr;
    const int len = FCert ? i2d_X509(FCert, &out) : 0;
    if (len <= 0)
        return QByteArray();
    QByteArray der(reinterpret_cast<const char *>(out), len);
    OPENSSL_free(out);
    return der;
}

// Encodes the serial number again as a DER integer and strips the header, which keeps the sign
// byte: 02 02 00 A1 gives 00 A1.
QByteArray TCertificadoX509::NumeroSerie() const
{
    if (!FCert)
        return QByteArray();
    // The DER integer: tag, length, then the content with its sign byte.
    unsigned char *out = nullptr;
    const int len = i2d_ASN1_INTEGER(X509_get0_serialNumber(FCert), &out);
    QByteArray der = len > 0 ? QByteArray(reinterpret_cast<const char *>(out), len) : QByteArray();
    OPENSSL_free(out);
    if (der.size() < 2)
        return QByteArray();
    // One tag byte and one length byte. If the length byte has its high bit set, its low seven
    // bits count the length bytes that follow, so 0x81 makes the header 3 bytes long.
    qsizetype header = 2;
    const unsigned char first = static_cast<unsigned char>(der.at(1));
    if (first & 0x80)
        header += first & 0x7F;
    return der.mid(header);
}

QString TCertificadoX509::TextoNumeroSerie() const
{
    return QString::fromLatin1(NumeroSerie().toHex().toUpper());
}

QByteArray TCertificadoX509::ResumoSHA1() const
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!FCert || X509_digest(FCert, EVP_sha1(), md, &len) != 1)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char *>(md), int(len));
}

QString TCertificadoX509::Assunto() const
{
    return FCert ? ImprimirNome(X509_get_subject_name(FCert)) : QString();
}

QString TCertificadoX509::Emissor() const
{
    return FCert ? ImprimirNome(X509_get_issuer_name(FCert)) : QString();
}

QString TCertificadoX509::NomeComum() const
{
    return FCert ? NomeComumDe(X509_get_subject_name(FCert)) : QString();
}

QString TCertificadoX509::NomeComumEmissor() const
{
    return FCert ? NomeComumDe(X509_get_issuer_name(FCert)) : QString();
}

QDateTime TCertificadoX509::ValidoAte() const
{
    struct tm t = {};
    if (!FCert || ASN1_TIME_to_tm(X509_get0_notAfter(FCert), &t) != 1)
        return QDateTime();
    // The tm structure counts years from 1900 and months from zero: 125 and 2 stand for March
    // 2025.
    return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), QTime(t.tm_hour, t.tm_min, t.tm_sec),
                     Qt::UTC);
}

QByteArray TCertificadoX509::TextoValidoAte(bool *utcTime) const
{
    const ASN1_TIME *notAfter = FCert ? X509_get0_notAfter(FCert) : nullptr;
    // Set to false for a null certificate and for the other time form, whose year has four digits
    // instead of two.
    if (utcTime)
        *utcTime = notAfter && ASN1_STRING_type(notAfter) == V_ASN1_UTCTIME;
    return Bytes(notAfter);
}

QStringList TCertificadoX509::Finalidades() const
{
    QStringList out;
    if (!FCert)
        return out;
    auto *eku = static_cast<EXTENDED_KEY_USAGE *>(X509_get_ext_d2i(FCert, NID_ext_key_usage, nullptr, nullptr));
    // The list is null when the certificate has no such extension; the loop is then skipped and
    // the free call accepts null.
    for (int i = 0; eku && i < sk_ASN1_OBJECT_num(eku); ++i) {
        const ASN1_OBJECT *obj = sk_ASN1_OBJECT_value(eku, i);
        const int nid = OBJ_obj2nid(obj);
        // An identifier unknown to OpenSSL has no long name and is shown in dotted form.
        out << (nid != NID_undef ? QString::fromLatin1(OBJ_nid2ln(nid)) : QString::fromLatin1(TextoOid(obj)));
    }
    EXTENDED_KEY_USAGE_free(eku);
    return out;
}

bool TCertificadoX509::AutoridadeCertificadora() const
{
    // X509_check_ca answers 0 for a certificate that is no authority and various positive codes
    // for the ways it can be one, so the test is not for 1.
    return FCert && X509_check_ca(FCert) > 0;
}

bool TCertificadoX509::EmitidoPor(const TCertificadoX509 &emissor) const
{
    // Matches names and key identifiers; it does not verify the signature. The issuer is the first
    // argument.
    return FCert && emissor.FCert && X509_check_issued(emissor.FCert, FCert) == X509_V_OK;
}

int TCertificadoX509::QuantidadeExtensoes() const
{
    return FCert ? X509_get_ext_count(FCert) : 0;
}

QByteArray TCertificadoX509::OidExtensao(int i) const
{
    // A position outside the list makes X509_get_ext return null, which ends as an empty array.
    X509_EXTENSION *ext = FCert ? X509_get_ext(FCert, i) : nullptr;
    return ext ? TextoOid(X509_EXTENSION_get_object(ext)) : QByteArray();
}

QByteArray TCertificadoX509::DadosExtensao(int i) const
{
    X509_EXTENSION *ext = FCert ? X509_get_ext(FCert, i) : nullptr;
    return ext ? Bytes(X509_EXTENSION_get_data(ext)) : QByteArray();
}

// Tries three forms in turn: its own lines for an alternative name, the library's printout for
// other extensions or one that does not decode, and last a hexadecimal dump.
QString TCertificadoX509::ExtensaoFormatada(int i) const
{
    X509_EXTENSION *ext = FCert ? X509_get_ext(FCert, i) : nullptr;
    if (!ext)
        return QString();
    if (OBJ_obj2nid(X509_EXTENSION_get_object(ext)) == NID_subject_alt_name) {
        auto *names = static_cast<GENERAL_NAMES *>(X509V3_EXT_d2i(ext));
        if (names) {
            QStringList lines;
            for (int k = 0; k < sk_GENERAL_NAME_num(names); ++k) {
                const GENERAL_NAME *gn = sk_GENERAL_NAME_value(names, k);
                if (gn->type == GEN_OTHERNAME) {
                    // An other name takes two lines, a heading and the indented value; the
                    // remaining kinds take one line each, printed by the library.
                    lines << QStringLiteral("Outro Nome:");
                    lines << QStringLiteral("     ") + QString::fromLatin1(TextoOid(gn->d.otherName->type_id)) +
                                 u'=' + HexComBrancos(DERDoValor(gn->d.otherName->value));
                } else {
                    BioPtr bio(BIO_new(BIO_s_mem()));
                    GENERAL_NAME_print(bio.get(), const_cast<GENERAL_NAME *>(gn));
                    lines << QString::fromUtf8(Conteudo(bio.get()));
                }
            }
            GENERAL_NAMES_free(names);
            return lines.join(QStringLiteral("\r\n"));
        }
    }
    BioPtr bio(BIO_new(BIO_s_mem()));
    // The dump flag makes the library print extensions it does not know as hexadecimal instead of
    // failing.
    if (!bio || X509V3_EXT_print(bio.get(), ext, X509V3_EXT_DUMP_UNKNOWN, 0) != 1) {
        TextoErroOpenSSL();
        return QString::fromLatin1(DadosExtensao(i).toHex(' '));
    }
    QString text = QString::fromUtf8(Conteudo(bio.get()));
    // Reduced to single line feeds first; otherwise an existing CR LF would turn into CR CR LF in
    // the next step.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

QList<TOutroNome> TCertificadoX509::OutrosNomes(bool *encontrada) const
{
    QList<TOutroNome> out;
    // Cleared before anything else, so the caller's flag is defined on the early return too.
    if (encontrada)
        *encontrada = false;
    const int at = FCert ? X509_get_ext_by_NID(FCert, NID_subject_alt_name, -1) : -1;
    if (at < 0)
        return out;
    // Set before decoding: the extension exists even if the call then raises.
    if (encontrada)
        *encontrada = true;
    X509_EXTENSION *ext = X509_get_ext(FCert, at);
    const ASN1_OCTET_STRING *data = X509_EXTENSION_get_data(ext);
    const unsigned char *p = ASN1_STRING_get0_data(data);
    // Decoded from the raw bytes, so that data which does not parse can be told from a missing
    // extension.
    GENERAL_NAMES *names = d2i_GENERAL_NAMES(nullptr, &p, ASN1_STRING_length(data));
    if (!names) {
        const QString why = TextoErroOpenSSL();
        throw ECertStore(kErroDecodificacao, QStringLiteral("Nome alternativo do certificado ilegível: ") + why);
    }
    for (int k = 0; k < sk_GENERAL_NAME_num(names); ++k) {
        const GENERAL_NAME *gn = sk_GENERAL_NAME_value(names, k);
        // Mail addresses, DNS names and the other kinds are passed over, so the result can be
        // empty although the extension was found.
        if (gn->type == GEN_OTHERNAME)
            out.append(TOutroNome{TextoOid(gn->d.otherName->type_id), DERDoValor(gn->d.otherName->value)});
    }
    GENERAL_NAMES_free(names);
    return out;
}

} // namespace CertStore
