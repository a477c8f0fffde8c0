// The NF-e/NFC-e XML reader on any text: it reads or raises, nothing else.
#include "fuzz/fuzz_support.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_reader.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TNFe nfe;
    pcnNFeR::TNFeR reader(nfe);
    reader.Leitor.Arquivo = QString::fromUtf8(FuzzBytes(data, size));
    try {
        reader.LerXml();
    } catch (const std::runtime_error &) {
    }
    return 0;
}
