// The INI reader on any file: every section, key and value read back, as
// text, number and flag.
#include "fiscal/core/ini_file.h"
#include "fuzz/fuzz_support.h"

#include <QStringList>

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const FuzzFolder folder;
    const QString path = folder.Write(QStringLiteral("vnFiscor.ini"), FuzzBytes(data, size));
    try {
        const TMemIniFile ini(path);
        QStringList sections;
        ini.ReadSections(sections);
        for (const QString &s : sections) {
            QStringList keys, values;
            ini.ReadSection(s, keys);
            ini.ReadSectionValues(s, values);
            for (const QString &k : keys) {
                ini.ReadString(s, k, QString());
                ini.ReadInteger(s, k, 0);
                ini.ReadBool(s, k, false);
            }
        }
    } catch (const std::runtime_error &) {
    }
    return 0;
}
