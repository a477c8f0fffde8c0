// Secrets kept in settings files (passwords, security codes): stored as
// "PROT1:" + Base64(12-byte nonce, AES-256-GCM ciphertext, 16-byte tag),
// keyed by the installation key file (32 random bytes, mode 0600, made at
// first use) and bound to the name of the key they are stored under (the
// name, upper case, as additional authenticated data). A value without the
// prefix is an older plain value.
//
//   QString stored = Protect::ProtectValue("s3nha", "SenhaFDB");   // "PROT1:..."
//   QString plain = Protect::UnprotectValue(stored, "SenhaFDB");  // "s3nha"
//   Protect::UnprotectValue(stored, "SenhaMySql");                // raises EProtectError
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
// An existing key file is refused, as a private key is, when it is owned by
// another user or readable or writable by group or others.
void SetKeyFilePath(const QString &path);
QString KeyFilePath();

// Whether the value is in the protected form: the prefix in any case.
bool IsProtected(const QString &stored);
// The protected form of plain, bound to keyName. Raises EProtectError when
// the key file cannot be read or made.
QString ProtectValue(const QString &plain, const QString &keyName);
// The plain text of a protected value; a value without the prefix is
// returned as it is. Raises EProtectError naming the key when the value
// does not decrypt under that key (another user's key, a lost key file, a
// value moved from another key, a damaged value, Base64 with anything but
// its own characters) or the key file is refused.
QString UnprotectValue(const QString &stored, const QString &keyName);
// Whether a stored value is to be written again: a plain value, or one
// protected before values were bound to their key (read once in that form).
// Raises as UnprotectValue.
bool NeedsProtecting(const QString &stored, const QString &keyName);

} // namespace Protect
