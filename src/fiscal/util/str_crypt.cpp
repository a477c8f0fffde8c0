#include "fiscal/util/str_crypt.h"

namespace FisUtil {

QByteArray StrCrypt(const QByteArray &text, const QByteArray &key)
{
    if (text.isEmpty() || key.isEmpty())
        return text;
    QByteArray out(text);
    const qsizetype keyLen = key.size();
    for (qsizetype i = 0, k = 0; i < out.size(); ++i) {
        const char kb = key[k];
        if (out[i] != kb)
            out[i] = char(out[i] ^ kb);
        if (++k == keyLen)
            k = 0;
    }
    return out;
}

} // namespace FisUtil
