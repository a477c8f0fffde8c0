/*
 * Checks LerPlanilha with workbooks made on the spot, in both formats. The first cases compare
 * cells, number text and error messages; the later ones write raw sheet XML, through
 * MakeHostileWorkbook, to reach positions and sizes an ordinary workbook would not have. Failures
 * must arrive as EPlanilhaError, since any other exception escapes the catch blocks and fails the
 * test.
 */
#include "app/imports/spreadsheet/sheet_reader.h"

#include "app/imports/imports_test_support.h"
#include "fiscal/core/format_settings_test_support.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

using namespace importtest;

namespace {

const QString kRows = QStringLiteral(
    "[['DESCRICAO', 'QTD', 'UN'], ['Pão de Açúcar', 12.5, 'un'], [], [None, 3, None, None, 'x']]");

} // namespace

TEST(LerPlanilha, BothFormatsGiveTheFirstSheetsUsedRangeAsText)
{
    const QString dir = vnftest::TempDir(QStringLiteral("sheets/formats"));
    // The upper-case name shows that the extension is compared without regard to case.
    for (const char *name : {"p.xlsx", "p.xls", "P.XLSX"}) {
        const QString path = dir + u'/' + QLatin1String(name);
        // The second sheet's text must not appear, as only the first sheet is read.
        MakeWorkbook(path, kRows, QStringLiteral("[['not this one']]"));
        const TPlanilha p = LerPlanilha(path);
        EXPECT_EQ(p.UltimaLinha(), 4) << name;
        EXPECT_EQ(p.Celula(1, 1), "DESCRICAO") << name;
        EXPECT_EQ(p.Celula(2, 1), QStringLiteral("Pão de Açúcar")) << name;
        EXPECT_EQ(p.Celula(2, 2), "12,5") << name;
        EXPECT_EQ(p.Celula(2, 3), "un") << name;
        EXPECT_EQ(p.Celula(3, 1), "") << name;
        EXPECT_EQ(p.Celula(4, 2), "3") << name;
        EXPECT_EQ(p.Celula(4, 5), "x") << name;
        EXPECT_EQ(p.Celula(9, 9), "") << name;
    }
}

TEST(LerPlanilha, NumbersFollowTheWorkstationsSeparator)
{
    FormatSettingsGuard guard;
    // The same 12.5 that reads "12,5" in the test above must now come with a point: the text
    // follows this setting, not the file.
    FormatSettings.DecimalSeparator = u'.';
    const QString path = vnftest::TempDir(QStringLiteral("sheets/us")) + QStringLiteral("/p.xlsx");
    MakeWorkbook(path, kRows);
    EXPECT_EQ(LerPlanilha(path).Celula(2, 2), "12.5");
}

TEST(LerPlanilha, OtherFilesAreAClearError)
{
    const QString dir = vnftest::TempDir(QStringLiteral("sheets/bad"));
    WriteFile(dir + "/p.csv", "a;b\n");
    WriteFile(dir + "/p.xlsx", "not a zip");
    WriteFile(dir + "/p.xls", "not a workbook");
    // The .csv is refused by its extension alone, before any reader is called. The others pass
    // that check and fail in the reader, a missing file with the same message as a damaged one.
    const struct {
        const char *file, *message;
    } cases[] = {
        {"p.csv", "Arquivo não é uma planilha .xlsx ou .xls: "},
        {"p.xlsx", "Não foi possível ler a planilha "},
        {"p.xls", "Não foi possível ler a planilha "},
        {"missing.xlsx", "Não foi possível ler a planilha "},
    };
    for (const auto &c : cases) {
        try {
            LerPlanilha(dir + u'/' + QLatin1String(c.file));
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.file;
        } catch (const EPlanilhaError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(c.message))) << e.what();
        }
    }
}

namespace {

// A workbook whose first sheet is the XML given ("<row>...</row>..." inside
// sheetData); mode "bomb" makes the sheet unpack to 100 MB ("hide": and
// declare 100 bytes), "lie" makes the archive declare 4 GB for it, "doctype"
// gives it entity declarations.
void MakeHostileWorkbook(const QString &path, const QString &rows, const QString &mode = QStringLiteral("plain"))
{
    // The sheet is the last part written, so rfind lands on its central directory entry, where
    // offset 24 holds the unpacked size. Only that field is patched: "lie" raises it to nearly 4
    // GB over a tiny sheet, "hide" lowers it to 100 over 104857600 blanks, which compress to a
    // small file.
    RunPython(QStringLiteral(R"(
import struct, sys, zipfile
path, rows, mode = sys.argv[1], sys.argv[2], sys.argv[3]
ns = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
sheet = '<worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (ns, rows)
if mode == 'doctype':  # refused, never expanded
    sheet = '<!DOCTYPE w [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">]>' + \
            '<worksheet><sheetData><row><c t="inlineStr"><is><t>&b;</t></is></c></row></sheetData></worksheet>'
if mode in ('bomb', 'hide'):
    sheet = '<worksheet xmlns="%s"><sheetData>%s' % (ns, ' ' * (100 << 20)) + '</sheetData></worksheet>'
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('xl/workbook.xml', '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="P" sheetId="1" r:id="rId1"/></sheets></workbook>' % (ns, rel))
    z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>')
    z.writestr('xl/worksheets/sheet1.xml', sheet)
if mode in ('lie', 'hide'):
    data = bytearray(open(path, 'rb').read())
    at = data.rfind(b'PK\x01\x02')  # the sheet's central directory entry
    struct.pack_into('<I', data, at + 24, 0xFFFFFFF0 if mode == 'lie' else 100)
    open(path, 'wb').write(bytes(data))
)"),
              {path, rows, mode});
}

} // namespace

// Guards the reader against files made to crash it or exhaust its memory:
// each is the reader's error naming what is wrong, quickly.
TEST(LerPlanilha, HostileWorkbooksAreTheReadersError)
{
    const QString dir = vnftest::TempDir(QStringLiteral("sheets/hostile"));
    QString many;
    // Each row has a single cell in XFD, column 16384, so by SetCelula's count it costs 1 + 16384
    // = 16385. 122 rows make 1998970 and still fit in 2000000; row 123 would pass it, well before
    // the 200 given here.
    for (int r = 1; r <= 200; ++r)
        many += QStringLiteral("<row r=\"%1\"><c r=\"XFD%1\" t=\"inlineStr\"><is><t>x</t></is></c></row>").arg(r);
    // The cases sit on both sides of a check: XFE is column 16385, one past the last. "hide" shows
    // that the 64 MB limit must hold for the bytes really unpacked, and "lie" that a declared size
    // above it is refused even when the content is small.
    const struct {
        const char *name;
        QString rows, mode;
        const char *message;
    } cases[] = {
        {"column overflow", "<row r=\"1\"><c r=\"ZZZZZZZZZZZZZZ1\"><v>1</v></c></row>", "plain",
         "célula ZZZZZZZZZZZZZZ1 fora dos limites da planilha (16384 colunas, 1048576 linhas)"},
        {"column past XFD", "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>", "plain", "célula XFE1 fora dos limites"},
        {"cell line", "<row><c r=\"A2000000000\"><v>1</v></c></row>", "plain", "célula A2000000000 fora dos limites"},
        {"row line", "<row r=\"2000000000\"><c><v>1</v></c></row>", "plain",
         "linha 2000000000 fora dos limites da planilha (1048576 linhas)"},
        {"cell outside a row", "<c><v>1</v></c>", "plain", "célula da linha 0, coluna 1 fora dos limites"},
        {"too many cells", many, "plain", "mais de 2000000 células"},
        {"unpacks to 100 MB", "", "bomb", "parte xl/worksheets/sheet1.xml passa do limite de 64 MB"},
        {"unpacks to 100 MB, declares 100 bytes", "", "hide",
         "parte xl/worksheets/sheet1.xml passa do limite de 64 MB"},
        {"declares 4 GB", "<row><c><v>1</v></c></row>", "lie", "parte xl/worksheets/sheet1.xml passa do limite de 64 MB"},
        {"entity declarations", "", "doctype", "XML com DOCTYPE"},
    };
    for (const auto &c : cases) {
        // One path serves all cases; each workbook overwrites the one before.
        const QString path = dir + QStringLiteral("/h.xlsx");
        MakeHostileWorkbook(path, c.rows, c.mode);
        try {
            LerPlanilha(path);
            ADD_FAILURE() << c.name;
        } catch (const EPlanilhaError &e) {
            const QString m = QString::fromUtf8(e.what());
            // The message must open with the file's path and then, checked below, name the cause,
            // so that an error of another kind does not pass for the expected one.
            EXPECT_TRUE(m.startsWith(QStringLiteral("Não foi possível ler a planilha ") + path)) << m.toStdString();
            EXPECT_TRUE(m.contains(QString::fromUtf8(c.message))) << c.name << ": " << m.toStdString();
        }
    }
}

TEST(LerPlanilha, TheSpreadsheetsLastCellIsRead)
{
    const QString path = vnftest::TempDir(QStringLiteral("sheets/last")) + QStringLiteral("/p.xlsx");
    // The far corner is accepted because the lines above it stay empty: 1048576 lines plus 16384
    // cells make 1064960, under the limit of 2000000.
    MakeHostileWorkbook(path, QStringLiteral("<row r=\"1048576\"><c r=\"XFD1048576\" t=\"inlineStr\"><is><t>fim</t></is></c></row>"));
    const TPlanilha p = LerPlanilha(path);
    EXPECT_EQ(p.UltimaLinha(), 1048576);
    EXPECT_EQ(p.Celula(1048576, 16384), "fim");
}
