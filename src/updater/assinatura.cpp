/*
 * Checks a file against a detached Ed25519 signature with OpenSSL and throws ERenova on a refusal;
 * a normal return is the only sign of acceptance. The key is loaded first, so an unusable key is
 * reported before the file is opened. OpenSSL objects sit in unique_ptr, which frees them when an
 * exception leaves halfway.
 */
#include "updater/assinatura.h"

#include "updater/renova_erro.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

struct PkeyDeleter {
    void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};
struct MdCtxDeleter {
    void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};

// Ed25519 signatures have one fixed length, so another size is refused without asking OpenSSL.
constexpr qsizetype kTamanhoAssinatura = 64;

std::unique_ptr<EVP_PKEY, PkeyDeleter> LerChave(const QString &arquivoChave)
{
    QFile f(arquivoChave);
    if (!f.open(QIODevice::ReadOnly))
        throw ERenova(QStringLiteral("Chave pública de atualização não encontrada: %1 (chave ChavePublica da seção "
                                     "ATUALIZACAO de vnRenova.ini)")
                          .arg(arquivoChave));
    const QByteArray pem = f.readAll();
    // The BIO reads from pem without copying it, so pem must outlive it; the order of declaration
    // ensures that.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())),
                                                  &BIO_free);
    std::unique_ptr<EVP_PKEY, PkeyDeleter> chave(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    // A null key means the text held no readable public key. The type test is needed as well,
    // since the PEM reader also accepts other kinds, such as RSA.
    if (!chave || EVP_PKEY_get_base_id(chave.get()) != EVP_PKEY_ED25519)
        throw ERenova(
            QStringLiteral("A chave pública de atualização %1 não é uma chave Ed25519 em PEM").arg(arquivoChave));
    return chave;
}

} // namespace

void VerificaAssinatura(const QString &arquivo, const QByteArray &assinatura, const QString &arquivoChave,
                        const QString &nome)
{
    const auto chave = LerChave(arquivoChave);
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ERenova(QStringLiteral("Não foi possível ler %1: %2").arg(arquivo, f.errorString()));
    // Ed25519 signs the whole message at once: the file is mapped, not copied.
    const qint64 tamanho = f.size();
    // Zero bytes cannot be mapped, so an empty file gets a valid pointer with length 0 and is
    // still verified. The mapping lasts only while f is open.
    const uchar *dados = tamanho > 0 ? f.map(0, tamanho) : reinterpret_cast<const uchar *>("");
    if (!dados)
        throw ERenova(QStringLiteral("Não foi possível ler %1: %2").arg(arquivo, f.errorString()));
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    // The order guards each step: the context is tested before it is used. The digest argument is
    // null because Ed25519 does its own hashing, and results are compared with 1 because OpenSSL
    // reports failure as 0 or a negative number.
    const bool valida = assinatura.size() == kTamanhoAssinatura && ctx
        && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, chave.get()) == 1
        && EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(assinatura.constData()),
                            static_cast<size_t>(assinatura.size()), dados, static_cast<size_t>(tamanho))
            == 1;
    if (!valida)
        throw ERenova(QStringLiteral("Assinatura inválida do arquivo %1: o arquivo não foi aceito").arg(nome));
}
