/*
 * Exercises the in-memory table through its public interface: definitions, typed fields, editing,
 * browsing, searching, ordering, calculated fields and events. Two shared helpers build the table
 * and post rows, and a third walks the cursor to list the codes in their present order. The usual
 * path is define, create, append, assign, post, then read back from the current row. The tests
 * share no table, so they can run in any order. Several of them loop over a table of cases whose
 * expected values are worked out by hand.
 */
#include "platform/dataset/client_data_set.h"

#include "testing/qstring_printer.h"
#include "platform/dataset/database_error.h"
#include "fiscal/core/convert_error.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

// Two text fields, a float, an integer, a flag, a date, bytes and a
// calculated total, as the counter's item list has them.
void Itens(TClientDataSet &cds)
{
    // Thirteen characters let the longest code used below, 7891000100103, be stored uncut.
    cds.FieldDefs().Add("COD", ftString, 13);
    cds.FieldDefs().Add("DESCRICAO", ftString, 10);
    cds.FieldDefs().Add("QUANT", ftFloat);
    cds.FieldDefs().Add("SEQ", ftInteger);
    cds.FieldDefs().Add("ATIVO", ftBoolean);
    cds.FieldDefs().Add("DATA", ftDateTime);
    cds.FieldDefs().Add("FOTO", ftGraphic);
    // The size 0 is spelled out only because the kind is the fourth argument of Add; a float has
    // no length to limit.
    cds.FieldDefs().Add("TOTAL", ftFloat, 0, fkCalculated);
    // Creation comes last because the fields are built from the definitions present at this
    // moment.
    cds.CreateDataSet();
}

// Posts a row with three fields set; the others stay null, which the Locate case on DESCRICAO
// depends on. The new row is left current and the table in browse mode, so a caller must call Edit
// before assigning more.
void AddItem(TClientDataSet &cds, const QString &cod, double quant, int seq)
{
    cds.Append();
    cds.FieldByName("COD").SetAsString(cod);
    cds.FieldByName("QUANT").SetAsFloat(quant);
    cds.FieldByName("SEQ").SetAsInteger(seq);
    cds.Post();
}

// Moves the cursor, leaving it past the last step of the walk. Callers that go on to edit or
// delete a particular row call First again, and checks on the current row have to come before this
// call.
QStringList Codes(TClientDataSet &cds)
{
    QStringList codes;
    for (cds.First(); !cds.Eof(); cds.Next())
        codes << cds.FieldByName("COD").AsString();
    return codes;
}

TEST(ClientDataSet, HeaderExample)
{
    TClientDataSet cds(QStringLiteral("Volumes"));
    cds.FieldDefs().Add("QVol", ftFloat);
    cds.FieldDefs().Add("Esp", ftString, 60);
    cds.CreateDataSet();
    cds.Append();
    cds.FieldByName("QVol").SetAsFloat(2);
    cds.Post();
    EXPECT_EQ(cds.RecordCount(), 1);
    EXPECT_TRUE(cds.FieldByName("Esp").IsNull());
    EXPECT_DOUBLE_EQ(cds.FieldByName("qvol").AsFloat(), 2);
    cds.Close();
    // The definitions outlive Close, so the same two fields are built again without adding them
    // anew.
    cds.CreateDataSet();
    EXPECT_EQ(cds.RecordCount(), 0);
}

TEST(ClientDataSet, TextFieldsPassThroughTheCodePageAndAreCut)
{
    struct Case {
        QString in;
        int size;
        QString stored;
    } cases[] = {
        {u"Ação"_qs, 10, u"Ação"_qs},
        {u"Ação Ω Ltda"_qs, 5, u"Ação "_qs},          // cut after the conversion
        {u"Ω≠€"_qs, 10, u"??€"_qs},                   // the euro sign is in the code page
        {u"a😀b"_qs, 10, u"a?b"_qs},                   // one code point, one "?"
        {u"0123456789ABC"_qs, 10, u"0123456789"_qs},
        {u"  livre  "_qs, 0, u"  livre  "_qs},         // no size, no cut; blanks kept
    };
    // The size belongs to the field definition, so each case needs its own table. In the second
    // case the five characters kept are A, ç, ã, o and the blank; the omega after them is never
    // reached, so no question mark appears.
    for (const Case &c : cases) {
        TClientDataSet cds;
        cds.FieldDefs().Add("T", ftString, c.size);
        cds.CreateDataSet();
        cds.Append();
        cds.FieldByName("T").SetAsString(c.in);
        cds.Post();
        EXPECT_EQ(cds.FieldByName("T").AsString(), c.stored) << Q(c.in);
    }
}

TEST(ClientDataSet, FieldsAreNullUntilAssignedAndReadAsEmpty)
{
    TClientDataSet cds;
    Itens(cds);
    cds.Append();
    cds.FieldByName("COD").SetAsString("1");
    cds.Post();
    for (const char *name : {"DESCRICAO", "QUANT", "SEQ", "ATIVO", "DATA", "FOTO"})
        EXPECT_TRUE(cds.FieldByName(name).IsNull()) << name;
    // Typed reads of a null field give the empty value of their type instead of raising, so code
    // that must tell null from zero has to ask IsNull.
    EXPECT_EQ(cds.FieldByName("DESCRICAO").AsString(), QString());
    EXPECT_EQ(cds.FieldByName("QUANT").AsFloat(), 0);
    EXPECT_EQ(cds.FieldByName("SEQ").AsInteger(), 0);
    EXPECT_FALSE(cds.FieldByName("ATIVO").AsBoolean());
    EXPECT_TRUE(cds.FieldByName("FOTO").AsBytes().isEmpty());
    // An empty text is a value, not null.
    cds.Edit();
    // On a text field even a default QString is stored as a value. Number and date fields differ:
    // blank text makes them null.
    cds.FieldByName("DESCRICAO").SetAsString(QString());
    cds.Post();
    EXPECT_FALSE(cds.FieldByName("DESCRICAO").IsNull());
}

TEST(ClientDataSet, TypedValuesKeepTheirType)
{
    TClientDataSet cds;
    Itens(cds);
    cds.Append();
    cds.FieldByName("QUANT").SetAsFloat(1.5);
    cds.FieldByName("SEQ").SetAsInteger(7);
    cds.FieldByName("ATIVO").SetAsBoolean(true);
    cds.FieldByName("DATA").SetAsDateTime(EncodeDateTime(2024, 3, 15, 10, 30, 0, 0));
    // The length is given because the fifth byte is zero; without it the QByteArray would end
    // there and hold four bytes instead of six.
    cds.FieldByName("FOTO").SetAsBytes(QByteArray("\x89PNG\0\1", 6));
    cds.Post();
    EXPECT_EQ(cds.FieldByName("QUANT").AsString(), u"1,5"_qs);
    EXPECT_EQ(cds.FieldByName("SEQ").AsString(), u"7"_qs);
    EXPECT_TRUE(cds.FieldByName("ATIVO").AsBoolean());
    EXPECT_EQ(cds.FieldByName("DATA").AsString(), u"15/03/2024 10:30:00"_qs);
    EXPECT_EQ(cds.FieldByName("FOTO").AsBytes(), QByteArray("\x89PNG\0\1", 6));
}

// A currency field holds the exact four-place decimal whichever way it is
// written, and is read back, ordered and located by those digits.
TEST(ClientDataSet, CurrencyFieldsHoldTheExactDecimal)
{
    const Currency grande = Currency::FromRaw(123456789012345678);   // 18 digits: more than a double holds
    // The raw number counts ten-thousandths: 2,00005 is 20000.5 of them and is kept as 20001,
    // while 0.1 + 0.2, slightly above 0.3 as a double, still gives 3000.
    struct Case {
        const char *how;
        std::function<void(TField &)> write;
        int64_t raw;
        QString text;
    } cases[] = {
        {"SetAsCurrency", [&](TField &f) { f.SetAsCurrency(grande); }, 123456789012345678,
         u"12345678901234,5678"_qs},
        {"SetAsString", [](TField &f) { f.SetAsString(" -0,0001 "); }, -1, u"-0,0001"_qs},
        {"SetAsString rounds once", [](TField &f) { f.SetAsString("2,00005"); }, 20001, u"2,0001"_qs},
        {"SetAsFloat", [](TField &f) { f.SetAsFloat(0.1 + 0.2); }, 3000, u"0,3"_qs},
        {"SetAsInteger", [](TField &f) { f.SetAsInteger(-7); }, -70000, u"-7"_qs},
        {"SetValue Currency", [](TField &f) { f.SetValue(QVariant::fromValue(Currency::FromRaw(25))); }, 25,
         u"0,0025"_qs},
        {"SetValue text", [](TField &f) { f.SetValue(QString("1234,5")); }, 12345000, u"1234,5"_qs},
        {"SetValue number", [](TField &f) { f.SetValue(2.675); }, 26750, u"2,675"_qs},
    };
    for (const Case &c : cases) {
        TClientDataSet cds;
        cds.FieldDefs().Add("V", ftCurrency);
        cds.CreateDataSet();
        cds.Append();
        c.write(cds.FieldByName("V"));
        cds.Post();
        const TField &v = cds.FieldByName("V");
        EXPECT_EQ(v.AsCurrency().Raw(), c.raw) << c.how;
        EXPECT_EQ(v.AsString(), c.text) << c.how;
        // Reads the variant itself, to prove that it carries a Currency and not a double or a
        // text.
        EXPECT_EQ(v.Value().value<Currency>().Raw(), c.raw) << c.how;
        EXPECT_DOUBLE_EQ(v.AsFloat(), double(c.raw) / 10000) << c.how;
    }

    TClientDataSet cds;
    cds.FieldDefs().Add("V", ftCurrency);
    cds.FieldDefs().Add("F", ftFloat);
    cds.CreateDataSet();
    cds.Append();
    EXPECT_TRUE(cds.FieldByName("V").IsNull());
    EXPECT_EQ(cds.FieldByName("V").AsCurrency(), Currency());
    for (const char *recusado : {"1.234,5", "1.5", "1E2", "um"})   // no grouping, point or exponent, as StrToFloat
        EXPECT_THROW(cds.FieldByName("V").SetAsString(recusado), EConvertError) << recusado;
    // Blank text clears the field, so V is null when this row is posted further down and becomes
    // the null row of the ordering check.
    cds.FieldByName("V").SetAsString(QString());
    EXPECT_TRUE(cds.FieldByName("V").IsNull());
    // A float field takes the double nearest and gives the amount back, to
    // the last of four places, the halves a double holds just below included.
    for (int64_t raw : {int64_t{15000}, int64_t{10050}, int64_t{1050}, int64_t{-1}, int64_t{123456789012345}}) {
        const Currency v = Currency::FromRaw(raw);
        cds.FieldByName("F").SetAsCurrency(v);
        EXPECT_EQ(cds.FieldByName("F").AsFloat(), v.ToDouble()) << raw;
        EXPECT_EQ(cds.FieldByName("F").AsCurrency(), v) << raw;
    }
    cds.Post();

    // Ordered and located by the digits, not by a double: these two differ in
    // the last place of 18 digits, which a double cannot tell apart.
    const Currency grande2 = Currency::FromRaw(123456789012345679);
    // The premise of what follows: if the two doubles differed, ordering by double would pass as
    // well and the check would prove nothing.
    ASSERT_EQ(grande.ToDouble(), grande2.ToDouble());
    // The larger amount is posted first on purpose. A stable sort comparing doubles would see a
    // tie and leave it ahead of the smaller one, so only a comparison of the digits gives the
    // expected order.
    for (Currency v : {grande2, grande, Currency(1)}) {
        cds.Append();
        cds.FieldByName("V").SetAsCurrency(v);
        cds.Post();
    }
    cds.SetIndexFieldNames("V");
    QList<int64_t> ordem;
    for (cds.First(); !cds.Eof(); cds.Next())
        ordem << cds.FieldByName("V").AsCurrency().Raw();
    EXPECT_EQ(ordem, (QList<int64_t>{0, 10000, 123456789012345678, 123456789012345679}));   // null first
    ASSERT_TRUE(cds.Locate("V", QVariant::fromValue(grande2)));
    EXPECT_EQ(cds.RecNo(), 4);
    // The key is converted to the field's type before comparing: the text 1 and the double 1.0
    // both mean raw 10000, which is second, after the null row.
    ASSERT_TRUE(cds.Locate("V", QString("1")));
    EXPECT_EQ(cds.RecNo(), 2);
    EXPECT_TRUE(cds.Locate("V", 1.0));
    EXPECT_FALSE(cds.Locate("V", QString("um")));   // no number: no row
}

TEST(ClientDataSet, AppendPostCancelDelete)
{
    TClientDataSet cds;
    Itens(cds);
    AddItem(cds, "A", 1, 1);
    AddItem(cds, "B", 2, 2);
    cds.Append();
    cds.FieldByName("COD").SetAsString("X");
    cds.Cancel();
    EXPECT_EQ(Codes(cds), (QStringList{"A", "B"}));

    // Codes has just run the cursor to the end, so the first row must be made current before Edit.
    cds.First();
    cds.Edit();
    cds.FieldByName("COD").SetAsString("A2");
    cds.Cancel();
    EXPECT_EQ(cds.FieldByName("COD").AsString(), u"A"_qs);
    cds.Edit();
    cds.FieldByName("COD").SetAsString("A2");
    cds.Post();
    EXPECT_EQ(Codes(cds), (QStringList{"A2", "B"}));

    cds.First();
    // With A2 gone, the row that followed it becomes current, so B can be read without moving.
    cds.Delete();
    EXPECT_EQ(cds.RecordCount(), 1);
    EXPECT_EQ(cds.FieldByName("COD").AsString(), u"B"_qs);
    cds.Delete();
    EXPECT_TRUE(cds.IsEmpty());
    EXPECT_THROW(cds.Delete(), EDatabaseError);
}

TEST(ClientDataSet, NavigatingPostsTheRowBeingEdited)
{
    TClientDataSet cds;
    Itens(cds);
    cds.Append();
    cds.FieldByName("COD").SetAsString("A");
    // No Post is called: moving the cursor stores the pending row, and the table goes back to
    // browsing.
    cds.First();
    EXPECT_EQ(cds.State(), dsBrowse);
    EXPECT_EQ(cds.RecordCount(), 1);
}

TEST(ClientDataSet, LocateMovesOnlyWhenFound)
{
    TClientDataSet cds;
    Itens(cds);
    AddItem(cds, "7891000100103", 1, 1);
    AddItem(cds, "ABC", 2.5, 2);
    AddItem(cds, "abd", 3, 3);
    // Rows are tried from the top and the first match wins. The partial key ab passes over ABC
    // because case counts, and finds abd in row 3; AB with case ignored stops at ABC in row 2.
    struct Case {
        QString fields;
        QVariant values;
        TLocateOptions options;
        int recNo;   // 0: not found
    } cases[] = {
        {"COD", QString("ABC"), 0, 2},
        {"cod", QString("abc"), loCaseInsensitive, 2},
        {"COD", QString("ab"), loPartialKey, 3},
        {"COD", QString("AB"), loPartialKey | loCaseInsensitive, 2},
        {"QUANT", 3.0, 0, 3},
        {"SEQ", QString("2"), 0, 2},
        {"COD;SEQ", QVariantList{QString("abd"), 3}, 0, 3},
        {"COD;SEQ", QVariantList{QString("abd"), 2}, 0, 0},
        {"DESCRICAO", QString(), 0, 1},   // null matches empty
        {"COD", QString("ZZZ"), 0, 0},
    };
    for (const Case &c : cases) {
        // Starts from row 3, so a search that fails must still report 3 afterwards, while a hit on
        // row 1 or 2 shows a real move.
        cds.Last();
        EXPECT_EQ(cds.Locate(c.fields, c.values, c.options), c.recNo != 0) << Q(c.fields);
        EXPECT_EQ(cds.RecNo(), c.recNo ? c.recNo : 3) << Q(c.fields);
    }
    // An unknown field name raises; false is kept for a search that found no row.
    EXPECT_THROW(cds.Locate("NOPE", 1), EDatabaseError);
}

TEST(ClientDataSet, IndexFieldNamesKeepsTheRowsOrdered)
{
    TClientDataSet cds;
    Itens(cds);
    AddItem(cds, "C", 1, 2);
    AddItem(cds, "A", 1, 1);
    AddItem(cds, "B", 2, 1);
    // Setting the order rearranges the rows already posted, not just later ones.
    cds.SetIndexFieldNames("COD");
    EXPECT_EQ(Codes(cds), (QStringList{"A", "B", "C"}));
    AddItem(cds, "AA", 1, 9);
    EXPECT_EQ(cds.FieldByName("COD").AsString(), u"AA"_qs);   // the posted row is current
    EXPECT_EQ(Codes(cds), (QStringList{"A", "AA", "B", "C"}));
    // A and B share SEQ 1, so COD decides between them; C follows with 2 and AA with 9.
    cds.SetIndexFieldNames("SEQ;COD");
    EXPECT_EQ(Codes(cds), (QStringList{"A", "B", "C", "AA"}));
    cds.SetIndexFieldNames(QString());
    // With the order cleared, this row stays where it was posted, at the end, though its code and
    // SEQ would both have put it first.
    AddItem(cds, "0", 1, 0);
    EXPECT_EQ(Codes(cds).last(), u"0"_qs);
}

TEST(ClientDataSet, CalculatedFieldsAndEvents)
{
    TClientDataSet cds;
    Itens(cds);
    int posts = 0, deletes = 0;
    // Runs during Post, before the row is stored, and may write TOTAL from the row's other fields:
    // 2.5 times 4 gives 10, and after the edit 2.5 times 2 gives 5.
    cds.OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("TOTAL").SetAsFloat(ds.FieldByName("QUANT").AsFloat() * ds.FieldByName("SEQ").AsInteger());
    };
    cds.AfterPost = [&](TClientDataSet &ds) {
        ++posts;
        EXPECT_EQ(ds.State(), dsBrowse);
    };
    cds.AfterDelete = [&](TClientDataSet &) { ++deletes; };
    AddItem(cds, "A", 2.5, 4);
    EXPECT_DOUBLE_EQ(cds.FieldByName("TOTAL").AsFloat(), 10);
    cds.Edit();
    cds.FieldByName("SEQ").SetAsInteger(2);
    cds.Post();
    EXPECT_DOUBLE_EQ(cds.FieldByName("TOTAL").AsFloat(), 5);
    // A cancelled row fires neither event, and the cursor returns to the posted row, which Delete
    // then removes. The counts are therefore two posts, from AddItem and the edit, and one delete.
    cds.Append();
    cds.Cancel();
    cds.Delete();
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(deletes, 1);
}

TEST(ClientDataSet, Misuse)
{
    TClientDataSet cds(QStringLiteral("cdsItens"));
    EXPECT_THROW(cds.CreateDataSet(), EDatabaseError);   // no definitions
    Itens(cds);
    // The exception is caught by hand because the message is checked too, not just the type.
    try {
        cds.FieldByName("NOPE");
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), u"Field 'NOPE' not found"_qs);
    }
    EXPECT_EQ(cds.FindField("NOPE"), nullptr);
    AddItem(cds, "A", 1, 1);
    // AddItem ended with Post, so no row is being edited, and both the assignment and a second
    // Post are refused.
    EXPECT_THROW(cds.FieldByName("COD").SetAsString("B"), EDatabaseError);   // browse mode
    EXPECT_THROW(cds.Post(), EDatabaseError);
    cds.Close();
    EXPECT_THROW(cds.Append(), EDatabaseError);
    // Counting the rows of a closed table gives 0, unlike Append, which raises.
    EXPECT_EQ(cds.RecordCount(), 0);
}

} // namespace
