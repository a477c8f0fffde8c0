/*
 * Loads a certificate with its key from PKCS#12 bytes, or a certificate alone from DER, and uses
 * them to compute and check digests and RSA signatures over streams. The facade supplies the bytes
 * and the password; FCert and FPrivKey hold the result, and LerDadosCertificado derives the
 * descriptive data from FCert. Both ways of loading release the earlier keys first. Signing and
 * signature checks ask for a load when what they need is absent, while a plain digest works
 * without a certificate.
 */
#include "dfe/ssl/ssl_crypt_openssl.h"

#include "dfe/dfe_ssl.h"
#include "dfe/ssl/windows/ssl_crypt_wincrypt.h"
#include "fiscal/xml/dfe_exception.h"
#include "fiscal/util/fis_util_date.h"
#include "fiscal/util/fis_util_hex.h"
#include "platform/certstore/cert_store_error.h"
#include "platform/certstore/digest.h"
#include "platform/certstore/openssl_init.h"
#include "platform/certstore/pkcs12.h"

#include <openssl/crypto.h>

#include <QDateTime>
#include <QIODevice>

namespace {

// Bytes that are not PKCS#12 and a password that does not open them end in this same message, so a
// caller cannot tell the two apart.
[[noreturn]] void ErroLeitura()
{
    throw EFisDFeException(
        QStringLiteral("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada"));
}

// The text of the other-name value that follows `marker` in an extension's
// bytes: a length byte, then the value (an OCTET STRING is unwrapped).
QByteArray ValorOutroNome(const QByteArray &ext, const QByteArray &marker)
{
    const qsizetype at = ext.indexOf(marker);
    if (at < 0 || at + marker.size() >= ext.size())
        return QByteArray();
    const qsizetype lenPos = at + marker.size();
    // The cast keeps a byte of 128 or more from turning negative where char is signed. If the
    // length runs past the end, mid returns just the bytes there are.
    const int n = static_cast<unsigned char>(ext.at(lenPos));
    QByteArray value = ext.mid(lenPos + 1, n);
    // For a 14-digit number the bytes are 10 04 0E and then the digits: n is 16, the value starts
    // with tag 4, and dropping tag and inner length leaves the 14 digits.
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

QString DocumentoDasExtensoes(const CertStore::TCertificadoX509 &cert)
{
    static const QByteArray kCNPJ("\x01\x03\x03\xA0", 4);
    static const QByteArray kPessoa("\x01\x03\x01\xA0", 4);
    const int count = cert.QuantidadeExtensoes();
    auto valor = [&](const QByteArray &marker) {
        for (int i = 0; i < count; ++i) {
            const QByteArray bytes = cert.DadosExtensao(i);
            // The first extension holding the marker decides, even when its value turns out empty;
            // later ones are not tried.
            if (bytes.contains(marker))
                return ValorOutroNome(bytes, marker);
        }
        return QByteArray();
    };
    const QByteArray cnpj = valor(kCNPJ).left(14);
    if (!cnpj.isEmpty())
        return QString::fromLatin1(cnpj);
    // The person's value has eight characters of birth date before the 11 of the CPF:
    // 0101198012345678909... gives 12345678909. A value of eight characters or fewer gives an
    // empty text.
    return QString::fromLatin1(valor(kPessoa).mid(8, 11));
}

// The NotAfter digits (a UTCTime gets the current century in front) read as
// UTC and moved to local time by the machine's current offset.
TDateTime DataVencimento(const CertStore::TCertificadoX509 &cert)
{
    bool utcTime = false;
    const QByteArray raw = cert.TextoValidoAte(&utcTime);
    QString digits;
    for (char c : raw)
        if (c >= '0' && c <= '9')
            digits += QLatin1Char(c);
    // 311231235959Z has lost its Z by now and becomes 20311231235959 in a year that starts with
    // 20, the 14 digits StoD is given.
    if (utcTime)
        digits.prepend(QString::number(QDate::currentDate().year()).left(2));
    TDateTime utc = FisUtil::StoD(digits.left(14));
    // A zero date is returned before the offset is added, so it stays exactly zero.
    if (utc.Value == 0)
        return utc;
    const int offset = QDateTime::currentDateTime().offsetFromUtc();
    // The offset is in seconds and the date value in days: at UTC-3, -10800 / 86400 moves it back
    // by 0.125 day.
    return TDateTime{utc.Value + offset / 86400.0};
}

} // namespace

TDFeOpenSSL::TDFeOpenSSL(TDFeSSL &ADFeSSL) : TDFeSSLCryptClass(ADFeSSL)
{
    CertStore::IniciarOpenSSL();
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

// Gives a name without checking that the library has such a digest, so CalcHash and ValidarHash
// ask DigestDisponivel before using it. Values not listed fall back to sha1.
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
    FPrivKey = CertStore::TChavePrivada();
    FCert = CertStore::TCertificadoX509();
    // The context is released before the store that was filled together with it.
    FCertContextWinApi.reset();
    FStoreWinApi.reset();
}

void TDFeOpenSSL::Clear()
{
    // The keys are not released here; LiberarChaves does that on unload, before a load and in the
    // destructor.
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

void *TDFeOpenSSL::GetCertContextWinApi()
{
    if (!FpCertificadoLido)
        CarregarCertificado();
    if (!FCertContextWinApi)
        PFXDataToCertContextWinApi(FpDFeSSL.DadosPFX(), FpDFeSSL.Senha(), FStoreWinApi, FCertContextWinApi);
    // The pointer is only lent: it lasts until LiberarChaves drops the context, after which the
    // next call makes a new one.
    return FCertContextWinApi.get();
}

void TDFeOpenSSL::CarregarCertificadoDeDadosPFX()
{
    // Comes before the checks, so a failed load leaves no key or certificate from the previous
    // one.
    LiberarChaves();
    const QByteArray pfx = FpDFeSSL.DadosPFX();
    if (!CertStore::EhPKCS12(pfx))
        ErroLeitura();
    QByteArray senha = FpDFeSSL.Senha();
    CertStore::TConteudoPKCS12 conteudo;
    const bool ok = CertStore::LerPKCS12(pfx, senha, conteudo);
    // Stands before the test of ok so that this variable is zeroed when the read has failed as
    // well.
    senha.fill('\0');
    if (!ok)
        ErroLeitura();
    FPrivKey = conteudo.Chave;
    FCert = conteudo.Certificado;
    LerDadosCertificado();
}

void TDFeOpenSSL::LerDadosCertificado()
{
    TDadosCertificado &d = FpDadosCertificado;
    d.Clear();
    d.NumeroSerie = FCert.TextoNumeroSerie();
    d.ThumbPrint = FisUtil::AsciiToHex(FCert.ResumoSHA1());
    d.SetSubjectName(FCert.Assunto());
    // SetSubjectName has to run first, since a CNPJ found in the subject takes precedence and the
    // extensions are read only without one.
    if (d.CNPJ().isEmpty())
        d.SetCNPJ(DocumentoDasExtensoes(FCert));
    d.DataVenc = DataVencimento(FCert);
    d.SetIssuerName(FCert.Emissor());
    d.DERBase64 = QString::fromLatin1(FCert.DER().toBase64());
    d.Tipo = tpcA1;
}

QByteArray TDFeOpenSSL::CalcHash(QIODevice &AStream, TSSLDgst Digest, bool Assina)
{
    const char *name = NomeDigest(Digest);
    // Checked before any load, so an unknown digest fails without needing a certificate or
    // password.
    if (!CertStore::DigestDisponivel(name))
        throw EFisDFeException(QStringLiteral("Erro ao carregar Digest: ") + QLatin1String(name));
    if (Assina && FPrivKey.Nula())
        CarregarCertificado();
    // Tested again because a load can end with a certificate but no key.
    if (Assina && FPrivKey.Nula())
        throw EFisDFeExceptionNoPrivateKey(QStringLiteral("Certificado sem chave privada"));
    try {
        return Assina ? CertStore::AssinarResumo(FPrivKey, name, AStream) : CertStore::Resumo(name, AStream);
    } catch (const CertStore::ECertStore &e) {
        throw EFisDFeException(QStringLiteral("Erro ao calcular o Hash: ") + e.Mensagem());
    }
}

bool TDFeOpenSSL::ValidarHash(QIODevice &AStream, TSSLDgst Digest, const QByteArray &Hash, bool Assinado)
{
    // CalcHash returns raw bytes here, so Hash must be raw too, not hexadecimal or Base64.
    if (!Assinado)
        return CalcHash(AStream, Digest, false) == Hash;
    const char *name = NomeDigest(Digest);
    if (!CertStore::DigestDisponivel(name))
        throw EFisDFeException(QStringLiteral("Erro ao carregar Digest: ") + QLatin1String(name));
    // Checking a signature takes only the public key, so the test is on FCert and a certificate
    // loaded without its key is enough.
    if (FCert.Nulo())
        CarregarCertificado();
    return CertStore::VerificarAssinatura(FCert, name, AStream, Hash);
}

bool TDFeOpenSSL::CarregarCertificadoPublico(const QByteArray &DadosX509Base64)
{
    // Without this, the private key of an earlier certificate would remain beside the new one.
    // Bytes that cannot be read therefore also leave nothing loaded.
    DescarregarCertificado();
    const CertStore::TCertificadoX509 cert =
        CertStore::TCertificadoX509::DeDER(QByteArray::fromBase64(DadosX509Base64.trimmed()));
    if (cert.Nulo())
        return false;
    FCert = cert;
    LerDadosCertificado();
    // Set by hand because this path does not go through CarregarCertificado.
    FpCertificadoLido = true;
    return true;
}
