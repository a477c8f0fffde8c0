/*
 * Checks the grid against a real in-memory table, then the resize kit and the window registry. The
 * grid tests fill a table, add columns and act through the grid's model, as the view would, then
 * read the result from the table and from the view's current index. Each test calls OffscreenApp
 * first, because no widget can be built without an application object.
 */
#include "platform/ui/grid/db_grid.h"

#include "platform/dataset/client_data_set.h"
#include "platform/ui/modal_windows.h"
#include "platform/ui/resize_kit.h"
#include "platform/ui/window_registry.h"
#include "platform/ui/offscreen_app_test_support.h"
#include "testing/qstring_printer.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Leaves three posted rows with codes 1 to 3. Both fields are strings, so a quantity such as
// "1,000" is compared as text and no number conversion takes part.
void Fill(TClientDataSet &cds)
{
    cds.FieldDefs().Add("COD", ftString, 13);
    cds.FieldDefs().Add("QUANT", ftString, 10);
    cds.CreateDataSet();
    for (const char *cod : {"1", "2", "3"}) {
        cds.Append();
        cds.FieldByName("COD").SetAsString(cod);
        cds.FieldByName("QUANT").SetAsString("1,000");
        cds.Post();
    }
}

TEST(DBGrid, HeaderExample)
{
    OffscreenApp();
    TClientDataSet cds;
    Fill(cds);
    TDBGrid grid;
    grid.SetDataSet(&cds);
    grid.AddColumn("COD", "COD. PROD", 81, true);
    grid.AddColumn("QUANT", QString(), 70);
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), "COD. PROD");
    // The second column was added with an empty title, so its caption falls back to the field
    // name.
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "QUANT");
    EXPECT_EQ(grid.columnWidth(0), 81);
    // Model row 1 is record 2, whose code is "2".
    EXPECT_EQ(grid.model()->index(1, 0).data().toString(), "2");
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);

    // Choosing a row moves the table; editing a cell posts it.
    grid.setCurrentIndex(grid.model()->index(2, 1));
    EXPECT_EQ(cds.RecNo(), 3);
    // The table stands on record 3 when row 0 is edited, so setData has to move it to record 1
    // before writing.
    EXPECT_TRUE(grid.model()->setData(grid.model()->index(0, 1), "2,500", Qt::EditRole));
    cds.First();
    EXPECT_EQ(cds.FieldByName("QUANT").AsString(), "2,500");
    EXPECT_EQ(cds.State(), dsBrowse);

    cds.Append();
    cds.FieldByName("COD").SetAsString("4");
    cds.Post();
    // The model's rowCount reads the table directly, but the view knows of the fourth row only
    // after this call.
    grid.Refresh();
    EXPECT_EQ(grid.model()->rowCount(), 4);
    grid.SetColumnWidth(0, 111);
    EXPECT_EQ(grid.Column(0).Width, 111);
    EXPECT_EQ(grid.columnWidth(0), 111);
}

// An edited cell posts its row; the cursor stays on that row and column.
TEST(DBGrid, EditKeepsTheCursorOnItsCell)
{
    OffscreenApp();
    TClientDataSet cds;
    Fill(cds);
    TDBGrid grid;
    grid.SetDataSet(&cds);
    grid.AddColumn("COD", QString(), 81, true);
    grid.AddColumn("QUANT", QString(), 70);
    grid.setCurrentIndex(grid.model()->index(1, 1));
    // The reset inside setData drops the view's current index. Column 1 was noted before it and
    // the table is still on record 2, so the checks below expect the cell (1, 1).
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(1, 1), "2,000", Qt::EditRole));
    EXPECT_EQ(grid.currentIndex().row(), 1);
    EXPECT_EQ(grid.currentIndex().column(), 1);
    EXPECT_EQ(cds.RecNo(), 2);
    EXPECT_EQ(Q(cds.FieldByName("QUANT").AsString()), Q(QString("2,000")));
}

// A currency column shows its display format from the exact digits, beyond
// the 15 a double keeps, and an edited cell is read back exactly.
TEST(DBGrid, CurrencyColumnsShowAndTakeTheExactDigits)
{
    OffscreenApp();
    TClientDataSet cds;
    cds.FieldDefs().Add("V", ftCurrency);
    cds.CreateDataSet();
    // Raw values count ten-thousandths: -25 is -0,0025. The first has 18 digits; near 12 trillion
    // a double moves in steps of about 0,002, so its last decimals would come out as 5684 instead
    // of 5678.
    for (int64_t raw : {int64_t{123456789012345678}, int64_t{-25}, int64_t{0}}) {
        cds.Append();
        cds.FieldByName("V").SetAsCurrency(Currency::FromRaw(raw));
        cds.Post();
    }
    TDBGrid grid;
    grid.SetDataSet(&cds);
    // The mask is written with a point for decimals and a comma for thousands, while the output
    // uses the Brazilian signs.
    grid.AddColumn("V", QString(), 120, false, ",0.0000");
    const auto celula = [&](int linha, int papel = Qt::DisplayRole) {
        return grid.model()->index(linha, 0).data(papel).toString();
    };
    EXPECT_EQ(Q(celula(0)), Q(QString("12.345.678.901.234,5678")));
    EXPECT_EQ(Q(celula(1)), Q(QString("-0,0025")));
    EXPECT_EQ(Q(celula(2)), Q(QString("0,0000")));
    EXPECT_EQ(Q(celula(1, Qt::EditRole)), Q(QString("-0,0025")));
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(2, 0), "0,1", Qt::EditRole));
    cds.SetRecNo(3);
    // 0,1 is 1000 ten-thousandths, compared as a whole number so that no rounding can hide a
    // difference.
    EXPECT_EQ(cds.FieldByName("V").AsCurrency(), Currency::FromRaw(1000));
}

TEST(ResizeKit, ScalesGeometryAndFontsFromTheDesignSize)
{
    OffscreenApp();
    QWidget form;
    form.resize(1594, 672);
    auto *label = new QLabel("TOTAL", &form);
    label->setGeometry(100, 60, 200, 30);
    QFont f = label->font();
    f.setPointSize(12);
    label->setFont(f);
    TResizeKit kit(&form, QSize(1594, 672));
    form.show();   // a hidden window gets its resize events when shown
    form.resize(797, 336);
    EXPECT_EQ(label->geometry(), QRect(100, 60, 200, 30));   // off: nothing moves
    kit.SetEnabled(true);
    // Enabling applies the present size at once, without another resize: 797/1594 and 336/672 are
    // both 0.5, so every measure is halved and the font goes from 12 to 6 points.
    EXPECT_EQ(label->geometry(), QRect(50, 30, 100, 15));
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 6);
    form.resize(1594, 1344);
    // The width factor is now 1 and the height factor 2. Positions and sizes follow their own
    // axis, so only y and the height double.
    EXPECT_EQ(label->geometry(), QRect(100, 120, 200, 60));
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 12);   // by the smaller factor
    kit.SetEnabled(false);
    // Turning the kit off brings the design geometry back, although the form is still twice as
    // high as its design.
    EXPECT_EQ(label->geometry(), QRect(100, 60, 200, 30));
}

TEST(WindowRegistry, OpensWhatIsRegisteredModallyAndNothingElse)
{
    OffscreenApp();
    EXPECT_FALSE(ShowRegisteredWindow("TfrmNinguem", nullptr));
    int made = 0;
    // The factory holds a reference to a local counter, so the registration must be removed before
    // this test returns.
    RegisterWindow("TfrmTeste", [&made](QWidget *owner) {
        ++made;
        auto *d = new QDialog(owner);
        d->setObjectName("TfrmTeste");
        return d;
    });
    TModalScript modals;
    // The answer is set up beforehand, because a modal window holds the caller until it closes.
    modals.Expect("TfrmTeste", [](QDialog &d) { d.accept(); });
    EXPECT_TRUE(ShowRegisteredWindow("TfrmTeste", nullptr));
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(modals.Failures().isEmpty()) << modals.Failures().join("; ").toStdString();
    UnregisterWindow("TfrmTeste");
    EXPECT_FALSE(IsWindowRegistered("TfrmTeste"));
}

} // namespace
