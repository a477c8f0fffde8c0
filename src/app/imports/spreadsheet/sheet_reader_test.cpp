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
    for (const char *name : {"p.xlsx", "p.xls", "P.XLSX"}) {
        const QString path = dir + u'/' + QLatin1String(name);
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
            ADD_FAILURE() << c.file;
        } catch (const EPlanilhaError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(c.message))) << e.what();
        }
    }
}
