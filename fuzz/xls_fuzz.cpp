// The .xls import on any file, as the program reads it: the workbook handed
// to the reading process (vnFiscorXls, built with this target) and its cells
// taken back, or the import's refusal. The program's side must stay clean
// whatever the file does to the library: a fault of FreeXL ends the reading
// process only. At the end the runs are told apart: read, refused by
// FreeXL, and ended by a fault (or a limit) of the reading process.
#include "app/imports/spreadsheet/sheet_reader.h"
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct TContagem {
    long lidas = 0, recusadas = 0, falhas = 0;
    ~TContagem()
    {
        std::fprintf(stderr, "xls_fuzz: %ld read, %ld refused by FreeXL, %ld ended by a fault of the reading process\n",
                     lidas, recusadas, falhas);
    }
} gContagem;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setenv("VNFISCOR_LEITOR_XLS", VNF_LEITOR_XLS, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const FuzzFolder folder;
    const QString path = folder.Write(QStringLiteral("p.xls"), FuzzBytes(data, size));
    try {
        const TPlanilha p = LerXls(path);
        p.Celula(p.UltimaLinha(), 1);
        ++gContagem.lidas;
    } catch (const EPlanilhaError &e) {
        ++(std::string(e.what()).find("(FreeXL ") != std::string::npos ? gContagem.recusadas : gContagem.falhas);
    }
    return 0;
}
