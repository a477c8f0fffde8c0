// The pipe-separated text layout reader on any file: it reads, says it is
// no text layout, or raises its error.
#include "fuzz/fuzz_support.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_txt_reader.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const FuzzFolder folder;
    const QString path = folder.Write(QStringLiteral("nota.txt"), FuzzBytes(data, size));
    TNFe nfe;
    TNFeRTXT reader(nfe);
    try {
        if (reader.CarregarArquivo(path))
            reader.LerTxt();
    } catch (const std::runtime_error &) {
    }
    return 0;
}
