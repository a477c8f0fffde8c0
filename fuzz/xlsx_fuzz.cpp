// The .xlsx reader on any file: the first sheet read, or the reader's error.
//
// An input starting "PK" is the workbook itself. Any other is the sheet's
// XML, then, after a line "--", the shared strings' XML: the target packs
// them into a workbook (stored, so that the fuzzer reaches the reader's own
// XML handling past the archive's checksums).
#include "app/imports/spreadsheet/sheet_reader.h"
#include "fuzz/fuzz_support.h"

#include <zip.h>

namespace {

// Adds a member; bytes must live until the archive is closed.
void Add(zip_t *z, const char *name, const QByteArray &bytes)
{
    zip_source_t *s = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    const zip_int64_t i = s ? zip_file_add(z, name, s, ZIP_FL_OVERWRITE) : -1;
    if (i < 0)
        zip_source_free(s);
    else
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
}

// The workbook around the sheet and shared strings.
void Pack(const QString &path, const QByteArray &in)
{
    const qsizetype cut = in.indexOf("\n--\n");
    const QByteArray sheet = cut < 0 ? in : in.left(cut);
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return;
    static const QByteArray workbook =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
        "<sheet name=\"P\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    static const QByteArray rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
    const QByteArray strings = cut < 0 ? QByteArray() : in.mid(cut + 4);
    Add(z, "xl/workbook.xml", workbook);
    Add(z, "xl/_rels/workbook.xml.rels", rels);
    Add(z, "xl/worksheets/sheet1.xml", sheet);
    if (cut >= 0)
        Add(z, "xl/sharedStrings.xml", strings);
    zip_close(z);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const FuzzFolder folder;
    const QByteArray in = FuzzBytes(data, size);
    const QString path = folder.Path() + QStringLiteral("/p.xlsx");
    if (in.startsWith("PK"))
        folder.Write(QStringLiteral("p.xlsx"), in);
    else
        Pack(path, in);
    try {
        const TPlanilha p = LerXlsx(path);
        p.Celula(p.UltimaLinha(), 1);
    } catch (const EPlanilhaError &) {
    }
    return 0;
}
