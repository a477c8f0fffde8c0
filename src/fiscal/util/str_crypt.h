// The symmetric scramble with which passwords and certificate data are held
// in memory and in the settings. The caller always supplies the key.
//
//   QByteArray held = FisUtil::StrCrypt(password, key);
//   QByteArray back = FisUtil::StrCrypt(held, key);   // == password
#pragma once

#include <QByteArray>

namespace FisUtil {

// XORs each byte with the key repeated cyclically, leaving a byte that equals
// its key byte as it is. Applying it again with the same key restores any
// text without zero bytes. An empty text or key returns the text unchanged.
QByteArray StrCrypt(const QByteArray &text, const QByteArray &key);

} // namespace FisUtil
