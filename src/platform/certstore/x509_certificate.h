// TCertificadoX509: one X.509 certificate held by OpenSSL (copies share it),
// with what the certificate back-ends read from it: DER, the serial number's
// bytes, the SHA-1 fingerprint, subject and issuer on one line, validity,
// extensions and the other names of the subject alternative name.
//
//   CertStore::TCertificadoX509 c = CertStore::TCertificadoX509::DeDER(der);
//   c.TextoNumeroSerie();   // "00A1B2..." (most significant byte first)
//   c.Assunto();            // "C=BR, O=ICP-Brasil, CN=EMPRESA LTDA:11222333000181"
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct x509_st;

namespace CertStore {

// An other name of a subject alternative name: its type identifier in dotted
// form and the DER encoding of its value (tag, length and content).
struct TOutroNome {
    QByteArray Oid;
    QByteArray ValorDER;
};

class TCertificadoX509 {
public:
    TCertificadoX509() = default;
    // Takes over one reference of `cert` (may be null).
    explicit TCertificadoX509(x509_st *cert);
    TCertificadoX509(const TCertificadoX509 &other);
    TCertificadoX509 &operator=(const TCertificadoX509 &other);
    ~TCertificadoX509();

    // Null when the bytes are no DER certificate.
    static TCertificadoX509 DeDER(const QByteArray &der);

    bool Nulo() const { return FCert == nullptr; }
    x509_st *Handle() const { return FCert; }
    bool operator==(const TCertificadoX509 &other) const;

    QByteArray DER() const;
    // The content bytes of the serial number's DER integer, most significant
    // first (a leading zero byte kept).
    QByteArray NumeroSerie() const;
    // Those bytes as upper-case hexadecimal, two digits a byte.
    QString TextoNumeroSerie() const;
    QByteArray ResumoSHA1() const;
    // The names on one line, "field=value" joined by ", " (" + " inside a
    // multi-valued field), short names in the certificate's order; a null
    // text when the library cannot print them.
    QString Assunto() const;
    QString Emissor() const;
    // The common name of the subject and of the issuer (first CN).
    QString NomeComum() const;
    QString NomeComumEmissor() const;
    // End of validity, UTC.
    QDateTime ValidoAte() const;
    // The NotAfter time as written in the certificate ("YYMMDDhhmmssZ" for a
    // UTCTime, which `utcTime` then tells).
    QByteArray TextoValidoAte(bool *utcTime = nullptr) const;
    // The names of the extended key usages ("TLS Web Client Authentication", ...).
    QStringList Finalidades() const;
    bool AutoridadeCertificadora() const;
    bool EmitidoPor(const TCertificadoX509 &emissor) const;

    int QuantidadeExtensoes() const;
    QByteArray OidExtensao(int i) const;
    // The raw value bytes of the extension, whole.
    QByteArray DadosExtensao(int i) const;
    // The extension's value formatted in lines (CR LF between them); the
    // other names of an alternative name read "<oid>=<hex bytes of the DER
    // value, lower case, blank-separated>".
    QString ExtensaoFormatada(int i) const;
    // The other names of the first subject alternative name (2.5.29.17), in
    // order; `encontrada` tells whether there is one. Raises ECertStore
    // kErroDecodificacao when it does not decode.
    QList<TOutroNome> OutrosNomes(bool *encontrada = nullptr) const;

private:
    x509_st *FCert = nullptr;
};

} // namespace CertStore
