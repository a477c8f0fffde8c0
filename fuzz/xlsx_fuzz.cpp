// The .xlsx reader on any file: the first sheet read, or the reader's error.
#include "app/imports/spreadsheet/sheet_reader.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const FuzzFolder folder;
    const QString path = folder.Write(QStringLiteral("p.xlsx"), FuzzBytes(data, size));
    try {
        const TPlanilha p = LerXlsx(path);
        p.Celula(p.UltimaLinha(), 1);
    } catch (const EPlanilhaError &) {
    }
    return 0;
}
