// The protected-value decoder on any stored text: the plain text or its
// error. The key file holds a fixed key, so that the seeds decrypt.
#include "fuzz/fuzz_support.h"
#include "platform/protect/protected_value.h"

#include <sys/stat.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const FuzzFolder folder;
    static const bool keyed = [] {
        const QString key = folder.Write(QStringLiteral("protecao.key"), QByteArray(32, '\x5A'));
        ::chmod(QFile::encodeName(key).constData(), 0600);
        Protect::SetKeyFilePath(key);
        return true;
    }();
    (void)keyed;
    const QString stored = QString::fromUtf8(FuzzBytes(data, size));
    try {
        Protect::UnprotectValue(stored, QStringLiteral("SenhaFDB"));
        Protect::NeedsProtecting(stored, QStringLiteral("SenhaFDB"));
    } catch (const Protect::EProtectError &) {
    }
    return 0;
}
