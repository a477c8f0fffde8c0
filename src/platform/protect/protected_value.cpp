/*
 * Encrypts single settings with AES-256-GCM under one key kept in a file, and decrypts them again.
 * A protected value is the prefix followed by the Base64 of nonce, ciphertext and tag. The
 * setting's name goes in as additional data, so a value bound to one name does not open under
 * another. Protecting and opening both take the key from InstallationKey, which reads the file at
 * each call and creates it when absent. Values written without a bound name still open, and
 * NeedsProtecting reports them just as it does plain text.
 */
#include "platform/protect/protected_value.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace Protect {
namespace {

constexpr char kPrefix[] = "PROT1:";
constexpr int kNonce = 12, kTag = 16, kKey = 32;

// Guards the configured path and the reading or making of the key. KeyFilePath runs while
// InstallationKey holds it and so must not take it: a QMutex is not recursive and would deadlock.
QMutex &Lock()
{
    static QMutex m;
    return m;
}

QString &ConfiguredPath()
{
    static QString path;
    return path;
}

QString DefaultPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/vnFiscor/protecao.key");
}

// The error number comes as an argument, so it is taken before the string work here can change
// errno.
[[noreturn]] void Unreadable(const QString &path, int error)
{
    throw EProtectError(QStringLiteral("Não foi possível ler o arquivo de chave %1: %2")
                            .arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

// The key of an existing key file; refused, as a private key is, when the
// file is not this user's or others may read or write it.
QByteArray ReadKeyFile(int fd, const QString &path)
{
    // Asked of the descriptor, not the path, so the checks hold for the very file that is read
    // even if the path is replaced meanwhile.
    struct stat st = {};
    if (::fstat(fd, &st) != 0)
        Unreadable(path, errno);
    if (st.st_uid != ::geteuid())
        throw EProtectError(QStringLiteral("O arquivo de chave %1 pertence a outro usuário").arg(path));
    if (st.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH))
        throw EProtectError(QStringLiteral("O arquivo de chave %1 pode ser lido ou gravado por outros usuários "
                                           "(modo %2): deixe-o só para o dono (chmod 600)")
                                .arg(path)
                                .arg(st.st_mode & 07777, 4, 8, QChar(u'0')));
    // One byte more than a key is asked for, so that a longer file shows: it gives n = 33, a short
    // one less than 32, and both are refused.
    QByteArray key(kKey + 1, Qt::Uninitialized);
    const ssize_t n = ::pread(fd, key.data(), size_t(key.size()), 0);
    if (n < 0)
        Unreadable(path, errno);
    if (n != kKey)
        throw EProtectError(QStringLiteral("Arquivo de chave inválido: %1").arg(path));
    key.truncate(kKey);
    return key;
}

// The key of the file at path; empty when there is no such file.
QByteArray ExistingKey(const QString &path)
{
    // Not blocking: a pipe at the path is an error, not a wait.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Only a missing file may give an empty result, because InstallationKey answers that by
        // making a new key.
        if (errno == ENOENT)
            return {};
        Unreadable(path, errno);
    }
    // ReadKeyFile throws on a refused file; the destructor closes the descriptor then too.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    return ReadKeyFile(fd, path);
}

// Reads the installation key, making it with random bytes at first use.
QByteArray InstallationKey()
{
    QMutexLocker locker(&Lock());
    const QString path = KeyFilePath();
    if (QByteArray key = ExistingKey(path); !key.isEmpty())
        return key;
    // The result is not looked at here: without the folder, mkstemp below fails and the function
    // throws.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray key(kKey, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), kKey) != 1)
        throw EProtectError(QStringLiteral("Sem bytes aleatórios para a chave"));
    // Written whole under a private name, then linked into place: another process
    // starting at the same time never reads a half-written key, and the first link wins.
    const QByteArray name = QFile::encodeName(path);
    // The temporary file lies in the same folder because link cannot cross file systems. mkstemp
    // replaces the X's in place, so temp then holds the real name.
    QByteArray temp = name + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    // Each step runs only if those before it succeeded, and a short write counts as failure. The
    // fsync comes before the link, so the final name never appears ahead of the flushed bytes.
    const bool written = fd >= 0 && ::fchmod(fd, 0600) == 0 && ::write(fd, key.constData(), kKey) == kKey &&
                         ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    // Unlike rename, link fails with EEXIST instead of replacing a key that is already there.
    const bool linked = written && ::link(temp.constData(), name.constData()) == 0;
    // Saved now because unlink may change errno. It has a meaning only when written is true.
    const int linkError = errno;
    if (fd >= 0)
        ::unlink(temp.constData());
    if (linked)
        return key;
    // Another process linked its key first; this one's random bytes are dropped, so both use the
    // same key.
    if (written && linkError == EEXIST)
        if (QByteArray theirs = ExistingKey(path); !theirs.isEmpty())
            return theirs;
    throw EProtectError(QStringLiteral("Não foi possível criar o arquivo de chave: %1").arg(path));
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The additional data that binds a value to its key: the name as INI files
// compare it, without regard to case.
QByteArray BoundName(const QString &keyName)
{
    // Senha and SENHA both give SENHA. A change that alters these bytes would leave the values
    // already bound unreadable.
    return keyName.toUpper().toUtf8();
}

} // namespace

EProtectError::EProtectError(const QString &message) : std::runtime_error(message.toStdString()) {}

// Takes effect at the next use of the key, since the key is not cached; an empty path brings back
// the default. Values protected under a different key no longer open.
void SetKeyFilePath(const QString &path)
{
    QMutexLocker locker(&Lock());
    ConfiguredPath() = path;
}

QString KeyFilePath()
{
    const QString &p = ConfiguredPath();
    return p.isEmpty() ? DefaultPath() : p;
}

// A plain text that happens to begin with the prefix, in either case, is taken as protected too.
bool IsProtected(const QString &stored) { return stored.startsWith(QLatin1String(kPrefix), Qt::CaseInsensitive); }

QString ProtectValue(const QString &plain, const QString &keyName)
{
    const QByteArray key = InstallationKey();
    const QByteArray in = plain.toUtf8();
    const QByteArray aad = BoundName(keyName);
    // GCM adds no padding, so the ciphertext is as long as the UTF-8 text: 5 bytes give 12 + 5 +
    // 16 = 33.
    QByteArray out(kNonce + in.size() + kTag, Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    // The nonce must be new for each value: repeating one under the same key breaks GCM.
    if (RAND_bytes(nonce, kNonce) != 1)
        throw EProtectError(QStringLiteral("Sem bytes aleatórios"));
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0;
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                                        reinterpret_cast<const unsigned char *>(key.constData()), nonce) == 1;
    // A null output marks the bytes as additional data, covered by the tag but not stored. They
    // must go in before the text.
    ok = ok && EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char *>(aad.constData()),
                                 int(aad.size())) == 1;
    ok = ok && EVP_EncryptUpdate(ctx.get(), nonce + kNonce, &len,
                                 reinterpret_cast<const unsigned char *>(in.constData()), int(in.size())) == 1;
    int tail = 0;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), nonce + kNonce + len, &tail) == 1;
    // The tag exists only after the final step.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTag, nonce + kNonce + in.size()) == 1;
    if (!ok)
        throw EProtectError(QStringLiteral("Falha ao proteger o valor"));
    return QLatin1String(kPrefix) + QString::fromLatin1(out.toBase64());
}

namespace {

// The plaintext of nonce + ciphertext + tag under aad; nullopt when it does not decrypt.
std::optional<QByteArray> Decrypt(const QByteArray &key, const QByteArray &data, const QByteArray &aad)
{
    const auto *nonce = reinterpret_cast<const unsigned char *>(data.constData());
    const int n = int(data.size()) - kNonce - kTag;
    QByteArray plain(n, Qt::Uninitialized);
    QByteArray tag = data.right(kTag);
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0, tail = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                                        reinterpret_cast<const unsigned char *>(key.constData()), nonce) == 1;
    ok = ok && (aad.isEmpty() || EVP_DecryptUpdate(ctx.get(), nullptr, &len,
                                                   reinterpret_cast<const unsigned char *>(aad.constData()),
                                                   int(aad.size())) == 1);
    ok = ok && EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(plain.data()), &len,
                                 nonce + kNonce, n) == 1;
    // The final step compares this tag, so it must be set before it. Until that succeeds the bytes
    // in plain are unverified and are not returned.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTag, tag.data()) == 1;
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(plain.data()) + len, &tail) == 1;
    if (!ok)
        return std::nullopt;
    return plain;
}

struct Opened {
    QString plain;
    bool older = false; // written before values were bound to their key
};

Opened Open(const QString &stored, const QString &keyName)
{
    const QString failure = QStringLiteral("Não foi possível ler o valor protegido de %1").arg(keyName);
    // sizeof counts the closing zero: 7 - 1 = 6 characters are cut.
    const QString payload = stored.mid(int(sizeof kPrefix) - 1);
    bool latin1 = true;
    for (QChar c : payload)
        latin1 = latin1 && c.unicode() < 0x80;
    const auto decoded =
        QByteArray::fromBase64Encoding(payload.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Fewer than 28 bytes cannot hold nonce and tag and would give Decrypt a negative length;
    // exactly 28 is an empty text.
    if (!latin1 || !decoded || decoded.decoded.size() < kNonce + kTag)
        throw EProtectError(failure);
    QByteArray key;
    try {
        key = InstallationKey();
    } catch (const EProtectError &e) {
        throw EProtectError(failure + QStringLiteral(": ") + e.Message());
    }
    if (const auto plain = Decrypt(key, decoded.decoded, BoundName(keyName)))
        return {QString::fromUtf8(*plain), false};
    // Second try, without a name, for the older form. With an empty keyName both tries are alike
    // and the first decides, so older stays false.
    if (const auto plain = Decrypt(key, decoded.decoded, QByteArray()))
        return {QString::fromUtf8(*plain), true};
    throw EProtectError(failure);
}

} // namespace

// A value without the prefix comes back unchanged and needs no key; a prefixed one that does not
// open throws.
QString UnprotectValue(const QString &stored, const QString &keyName)
{
    return IsProtected(stored) ? Open(stored, keyName).plain : stored;
}

bool NeedsProtecting(const QString &stored, const QString &keyName)
{
    if (stored.isEmpty())
        return false;
    // Telling the older form from the bound one takes a decryption, so a protected value can throw
    // here, and the key file is made if absent.
    return !IsProtected(stored) || Open(stored, keyName).older;
}

} // namespace Protect
