/*
 * Turns a digest name into an OpenSSL digest and runs data through it to hash, sign or verify. The
 * name is first looked for in a small per-thread memory, then in a table shared by the process and
 * guarded by a lock. Streams are fed block by block to an update callback, and the signing
 * overload for byte arrays wraps its data in a buffer to take the same path. Hashing and signing
 * raise ECertStore when OpenSSL fails, while verification answers false.
 */
#include "platform/certstore/digest.h"

#include "platform/certstore/cert_store_error.h"
#include "platform/certstore/openssl_init.h"
#include "platform/certstore/private_key.h"
#include "platform/certstore/x509_certificate.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <QBuffer>
#include <QHash>
#include <QIODevice>

#include <cstring>
#include <memory>
#include <mutex>

namespace CertStore {

namespace {

constexpr qint64 kBloco = 32768;

// Lets a unique_ptr own the context, so it is freed on the paths where Falha throws as well.
struct MdCtxFree {
    void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

// The digest of that name, fetched once per process; null when unknown.
const EVP_MD *Buscar(const char *nome)
{
    IniciarOpenSSL();
    static std::mutex lock;
    // Kept for the whole process and never destroyed (still reachable at
    // exit, so not a leak): freeing them would race OpenSSL's own clean-up.
    static auto *fetched = new QHash<QByteArray, EVP_MD *>;
    std::lock_guard<std::mutex> g(lock);
    const QByteArray key(nome);
    auto it = fetched->constFind(key);
    if (it != fetched->constEnd())
        return it.value();
    // A name the library lacks is stored too, as null, so a later request for it is answered from
    // the table. The error queue is emptied at once; otherwise a later, unrelated failure would
    // report this old message, since the oldest one is taken.
    EVP_MD *md = EVP_MD_fetch(nullptr, nome, nullptr);
    if (!md)
        TextoErroOpenSSL();
    fetched->insert(key, md);
    return md;
}

const EVP_MD *Exigir(const char *nome)
{
    // The digest asked for last on this thread, found again without the
    // lock: the fetched digests live as long as the process.
    thread_local char ultimoNome[32] = {};
    thread_local const EVP_MD *ultimo = nullptr;
    if (ultimo && std::strcmp(ultimoNome, nome) == 0)
        return ultimo;
    const EVP_MD *md = Buscar(nome);
    if (!md)
        throw ECertStore(kErroAlgoritmo, QStringLiteral("Digest não disponível: ") + QLatin1String(nome));
    // The name needs room for its closing zero, so up to 31 characters are remembered. A longer
    // name still works but goes through the locked table at each call.
    if (std::strlen(nome) < sizeof ultimoNome) {
        std::strcpy(ultimoNome, nome);
        ultimo = md;
    }
    return md;
}

// Reading the library's message also empties the queue, so the next failure starts with a clean
// one.
[[noreturn]] void Falha()
{
    throw ECertStore(kErroOpenSSL, TextoErroOpenSSL());
}

// Feeds the stream from its start to `update` in blocks; false when it refused.
template <class Update>
bool LerStream(QIODevice &stream, Update update)
{
    // Makes the result independent of where the caller left the stream; a stream just hashed can
    // be passed on to be signed or verified.
    stream.seek(0);
    const qint64 size = stream.size();
    QByteArray block(kBloco, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const qint64 n = stream.read(block.data(), qMin(kBloco, size - done));
        if (n <= 0)
            break;
        if (!update(block.constData(), static_cast<size_t>(n)))
            return false;
        done += n;
    }
    return true;
}

// QBuffer wants a pointer to a non-const array, hence the copy, which shares its bytes with
// `dados`. Buffer and copy live until `f` has returned.
template <class F>
QByteArray SobreBytes(const QByteArray &dados, F f)
{
    QByteArray copy = dados;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return f(buffer);
}

} // namespace

bool DigestDisponivel(const char *nome)
{
    return Buscar(nome) != nullptr;
}

QByteArray Resumo(const char *nome, QIODevice &stream)
{
    const EVP_MD *md = Exigir(nome);
    MdCtxPtr ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1)
        Falha();
    if (!LerStream(stream, [&](const char *d, size_t n) { return EVP_DigestUpdate(ctx.get(), d, n) == 1; }))
        Falha();
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), out, &len) != 1)
        Falha();
    return QByteArray(reinterpret_cast<const char *>(out), int(len));
}

QByteArray Resumo(const char *nome, const QByteArray &dados)
{
    unsigned char out[kResumoMaximo];
    const int len = Resumo(nome, dados.constData(), dados.size(), out);
    return QByteArray(reinterpret_cast<const char *>(out), len);
}

int Resumo(const char *nome, const char *dados, qsizetype tamanho, unsigned char *saida)
{
    // The header gives its own limit so as not to include OpenSSL. The build stops here if the
    // library's longest digest would no longer fit in a caller's buffer.
    static_assert(kResumoMaximo >= EVP_MAX_MD_SIZE);
    const EVP_MD *md = Exigir(nome);
    // One context a thread, used again: making one for each digest costs
    // more than the digest of a short text.
    thread_local const MdCtxPtr ctx(EVP_MD_CTX_new());
    unsigned int len = 0;
    // Initialising starts the context anew, so nothing from an earlier digest on this thread,
    // finished or failed, enters this one.
    if (!ctx || EVP_DigestInit_ex2(ctx.get(), md, nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), dados, static_cast<size_t>(tamanho)) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), saida, &len) != 1)
        Falha();
    return int(len);
}

QByteArray AssinarResumo(const TChavePrivada &chave, const char *nome, QIODevice &stream)
{
    const EVP_MD *md = Exigir(nome);
    // The digest was looked up first, so with both an unknown digest and a null key the caller
    // gets kErroAlgoritmo.
    if (chave.Nula())
        throw ECertStore(kErroChaveAusente, QStringLiteral("Certificado sem chave privada"));
    MdCtxPtr ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, md, nullptr, chave.Handle()) != 1)
        Falha();
    if (!LerStream(stream, [&](const char *d, size_t n) { return EVP_DigestSignUpdate(ctx.get(), d, n) == 1; }))
        Falha();
    size_t len = 0;
    // With no buffer this call just asks for the greatest length. The second call signs and sets
    // the real length, to which the array is then cut.
    if (EVP_DigestSignFinal(ctx.get(), nullptr, &len) != 1)
        Falha();
    QByteArray out(static_cast<qsizetype>(len), Qt::Uninitialized);
    if (EVP_DigestSignFinal(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &len) != 1)
        Falha();
    out.resize(static_cast<qsizetype>(len));
    return out;
}

QByteArray AssinarResumo(const TChavePrivada &chave, const char *nome, const QByteArray &dados)
{
    return SobreBytes(dados, [&](QIODevice &s) { return AssinarResumo(chave, nome, s); });
}

bool VerificarAssinatura(const TCertificadoX509 &cert, const char *nome, QIODevice &stream,
                         const QByteArray &assinatura)
{
    const EVP_MD *md = Exigir(nome);
    // The certificate keeps ownership of this key, so it is not freed here. A null certificate
    // gives no key, and the answer becomes false.
    EVP_PKEY *pub = cert.Nulo() ? nullptr : X509_get0_pubkey(cert.Handle());
    MdCtxPtr ctx(EVP_MD_CTX_new());
    bool ok = ctx && pub && EVP_DigestVerifyInit(ctx.get(), nullptr, md, nullptr, pub) == 1;
    ok = ok && LerStream(stream, [&](const char *d, size_t n) {
             return EVP_DigestVerifyUpdate(ctx.get(), d, n) == 1;
         });
    // OpenSSL gives 1 for a valid signature, 0 for a mismatch and possibly a negative value for an
    // error, so the comparison with 1 matters: a negative value would otherwise count as true.
    ok = ok && EVP_DigestVerifyFinal(ctx.get(), reinterpret_cast<const unsigned char *>(assinatura.constData()),
                                     static_cast<size_t>(assinatura.size())) == 1;
    // A mismatch can leave errors in the queue even though nothing is raised here, so they are
    // dropped.
    TextoErroOpenSSL();
    return ok;
}

} // namespace CertStore
