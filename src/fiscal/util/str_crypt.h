// The symmetric scramble with which passwords and certificate data are held
// in memory and in the settings. The caller always supplies the key.
//
//   QByteArray held = FisUtil::StrCrypt(password, key);
//   QByteArray back = FisUtil::StrCrypt(held, key);   // == password
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace FisUtil {

// XORs each byte with the key repeated cyclically, leaving a byte that equals
// its key byte as it is. Applying it again with the same key restores any
// text without zero bytes. An empty text or key returns the text unchanged.
QByteArray StrCrypt(const QByteArray &text, const QByteArray &key);
// The same written to `out`, which holds text.size() bytes: a secret read
// straight into where it is used, for the caller to wipe.
void StrCrypt(QByteArrayView text, QByteArrayView key, char *out);

} // namespace FisUtil
