/*
 * XORs a buffer with a cyclic key: the QByteArray overload allocates the result and lets the
 * raw-buffer overload fill it.
 */
#include "fiscal/util/str_crypt.h"

#include <algorithm>

namespace FisUtil {

QByteArray StrCrypt(const QByteArray &text, const QByteArray &key)
{
    if (text.isEmpty() || key.isEmpty())
        return text;
    QByteArray out(text.size(), Qt::Uninitialized);
    StrCrypt(text, key, out.data());
    return out;
}

void StrCrypt(QByteArrayView text, QByteArrayView key, char *out)
{
    if (key.isEmpty()) {
        std::copy(text.begin(), text.end(), out);
        return;
    }
    for (qsizetype i = 0, k = 0; i < text.size(); ++i) {
        const char kb = key[k];
        // 'A' under key 'A' would give a zero byte, so it is kept as 'A'.
        out[i] = text[i] != kb ? char(text[i] ^ kb) : text[i];
        if (++k == key.size())
            k = 0;
    }
}

} // namespace FisUtil
