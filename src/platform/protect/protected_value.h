// Secrets kept in settings files (passwords, security codes): stored as
// "PROT1:" + Base64(12-byte nonce, AES-256-GCM ciphertext, 16-byte tag),
// keyed by the installation key file (32 random bytes, mode 0600, made at
// first use). A value without the prefix is an older plain value.
//
//   QString stored = Protect::ProtectValue("s3nha");          // "PROT1:..."
//   QString plain = Protect::UnprotectValue(stored, "SenhaFDB"); // "s3nha"
#pragma once

#include <QString>

#include <stdexcept>

namespace Protect {

class EProtectError : public std::runtime_error {
public:
    explicit EProtectError(const QString &message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// The key file: a setting; by default $XDG_CONFIG_HOME/vnFiscor/protecao.key
// ($HOME/.config when XDG_CONFIG_HOME is not set). An empty path restores it.
void SetKeyFilePath(const QString &path);
QString KeyFilePath();

bool IsProtected(const QString &stored);
// Raises EProtectError when the key file cannot be read or made.
QString ProtectValue(const QString &plain);
// The plain text of a protected value; a value without the prefix is
// returned as it is. Raises EProtectError naming the key when the value
// does not decrypt (another user's key, a lost key file, a damaged value).
QString UnprotectValue(const QString &stored, const QString &keyName);

} // namespace Protect
