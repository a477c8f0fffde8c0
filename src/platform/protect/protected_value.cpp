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
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Protect {
namespace {

constexpr char kPrefix[] = "PROT1:";
constexpr int kNonce = 12, kTag = 16, kKey = 32;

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

// Reads the installation key, making it with random bytes at first use.
QByteArray InstallationKey()
{
    QMutexLocker locker(&Lock());
    const QString path = KeyFilePath();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray key = f.readAll();
        if (key.size() != kKey)
            throw EProtectError(QStringLiteral("Arquivo de chave inválido: %1").arg(path));
        return key;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray key(kKey, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), kKey) != 1)
        throw EProtectError(QStringLiteral("Sem bytes aleatórios para a chave"));
    // Written whole under a private name, then linked into place: another process
    // starting at the same time never reads a half-written key, and the first link wins.
    const QByteArray name = QFile::encodeName(path);
    QByteArray temp = name + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    const bool written = fd >= 0 && ::fchmod(fd, 0600) == 0 && ::write(fd, key.constData(), kKey) == kKey &&
                         ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    const bool linked = written && ::link(temp.constData(), name.constData()) == 0;
    const int linkError = errno;
    if (fd >= 0)
        ::unlink(temp.constData());
    if (linked)
        return key;
    if (written && linkError == EEXIST) {
        QFile other(path);
        if (other.open(QIODevice::ReadOnly)) {
            const QByteArray theirs = other.readAll();
            if (theirs.size() == kKey)
                return theirs;
        }
    }
    throw EProtectError(QStringLiteral("Não foi possível criar o arquivo de chave: %1").arg(path));
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

} // namespace

EProtectError::EProtectError(const QString &message) : std::runtime_error(message.toStdString()) {}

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

bool IsProtected(const QString &stored) { return stored.startsWith(QLatin1String(kPrefix)); }

QString ProtectValue(const QString &plain)
{
    const QByteArray key = InstallationKey();
    const QByteArray in = plain.toUtf8();
    QByteArray out(kNonce + in.size() + kTag, Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    if (RAND_bytes(nonce, kNonce) != 1)
        throw EProtectError(QStringLiteral("Sem bytes aleatórios"));
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0;
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                                        reinterpret_cast<const unsigned char *>(key.constData()), nonce) == 1;
    ok = ok && EVP_EncryptUpdate(ctx.get(), nonce + kNonce, &len,
                                 reinterpret_cast<const unsigned char *>(in.constData()), int(in.size())) == 1;
    int tail = 0;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), nonce + kNonce + len, &tail) == 1;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTag, nonce + kNonce + in.size()) == 1;
    if (!ok)
        throw EProtectError(QStringLiteral("Falha ao proteger o valor"));
    return QLatin1String(kPrefix) + QString::fromLatin1(out.toBase64());
}

QString UnprotectValue(const QString &stored, const QString &keyName)
{
    if (!IsProtected(stored))
        return stored;
    const QString failure = QStringLiteral("Não foi possível ler o valor protegido de %1").arg(keyName);
    const QByteArray data = QByteArray::fromBase64(stored.mid(int(sizeof kPrefix) - 1).toLatin1());
    if (data.size() < kNonce + kTag)
        throw EProtectError(failure);
    QByteArray key;
    try {
        key = InstallationKey();
    } catch (const EProtectError &e) {
        throw EProtectError(failure + QStringLiteral(": ") + e.Message());
    }
    const auto *nonce = reinterpret_cast<const unsigned char *>(data.constData());
    const int n = int(data.size()) - kNonce - kTag;
    QByteArray plain(n, Qt::Uninitialized);
    QByteArray tag = data.right(kTag);
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0, tail = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                                        reinterpret_cast<const unsigned char *>(key.constData()), nonce) == 1;
    ok = ok && EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(plain.data()), &len,
                                 nonce + kNonce, n) == 1;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTag, tag.data()) == 1;
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(plain.data()) + len, &tail) == 1;
    if (!ok)
        throw EProtectError(failure);
    return QString::fromUtf8(plain);
}

} // namespace Protect
