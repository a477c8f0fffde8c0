// The report-template loader on any text: a template, or its error.
#include "fuzz/fuzz_support.h"
#include "platform/report/model/template_loader.h"
#include "platform/report/report_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        Report::CarregarModeloDeTexto(FuzzBytes(data, size), QStringLiteral("fuzz.xml"));
    } catch (const Report::EReport &) {
    }
    return 0;
}
