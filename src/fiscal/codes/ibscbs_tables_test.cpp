/*
 * Checks the CSV reader on a handmade text, then the embedded IBS/CBS tables against sampled rows,
 * and last the choice of codes by date and model. The expected sizes and rows mirror the published
 * data, so replacing the embedded CSV files may call for new figures here. Cases the published
 * rows do not cover, such as a validity that has ended, use a small CSV text passed straight to
 * the table reader.
 */
#include "fiscal/codes/ibscbs_tables.h"

#include "fiscal/codes/csv_records.h"
#include "fiscal/core/convert_error.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(CsvRecords, QuotedFieldsHoldCommasBreaksAndQuotes)
{
    // The byte-order mark stands in a literal of its own because a hexadecimal escape takes every
    // hex digit after it, and the "a" that follows would be read as part of it. The text also
    // holds a trailing comma, which gives an empty third field, a blank line, which gives no
    // record, and a last line without a break.
    const auto r = LerRegistrosCsv("\xEF\xBB\xBF"
                                   "a,\"b,\"\"c\"\"\",\r\n"
                                   "\"linha 1\nlinha 2\",2\n\n"
                                   "ú");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0], (std::vector<QString>{u"a"_s, u"b,\"c\""_s, QString()}));
    EXPECT_EQ(r[1], (std::vector<QString>{u"linha 1\nlinha 2"_s, u"2"_s}));
    EXPECT_EQ(r[2], (std::vector<QString>{u"ú"_s}));
    // The break after b belongs to the open field, so the text ends inside the quotes.
    EXPECT_THROW(LerRegistrosCsv("a,\"b\n"), EConvertError);
}

// The published CST table: the codes lost their leading zeros in the sheet;
// the indicators are the groups each CST requires (UB13-20, UB13-30).
TEST(TabelaCstIbsCbs, PublishedIndicators)
{
    ASSERT_EQ(TabelaCstIbsCbs().size(), 18u);
    // The rows are filled by position, and the order here is not that of TCstIbsCbs: gRed and gDif
    // come before gIBSCBSMono. Follow this order when adding a case.
    const struct {
        const char16_t *cst;
        bool gIBSCBS, gRed, gDif, gIBSCBSMono, redutorBC;
    } casos[] = {
        {u"000", true, false, false, false, false}, {u"011", true, true, false, false, false},
        {u"200", true, true, false, false, false},  {u"222", true, false, false, false, true},
        {u"410", false, false, false, false, false}, {u"515", true, true, true, false, false},
        {u"620", false, false, false, true, false},
    };
    for (const auto &c : casos) {
        const TCstIbsCbs *t = CstIbsCbs(c.cst);
        // Must be the fatal form, because the lines below dereference the pointer; a missing code
        // ends the test and leaves the later cases unchecked.
        ASSERT_NE(t, nullptr) << QString::fromUtf16(c.cst).toStdString();
        EXPECT_EQ(t->gIBSCBS, c.gIBSCBS) << QString::fromUtf16(c.cst).toStdString();
        EXPECT_EQ(t->gRed, c.gRed) << QString::fromUtf16(c.cst).toStdString();
        EXPECT_EQ(t->gDif, c.gDif) << QString::fromUtf16(c.cst).toStdString();
        EXPECT_EQ(t->gIBSCBSMono, c.gIBSCBSMono) << QString::fromUtf16(c.cst).toStdString();
        EXPECT_EQ(t->redutorBC, c.redutorBC) << QString::fromUtf16(c.cst).toStdString();
    }
    EXPECT_EQ(CstIbsCbs(u"001"), nullptr); // UB13-10: a CST the table lacks
}

// The published cClassTrib table: reductions, dates (ISO or the sheet's day
// number), the models (UB14-25) and an indicator left empty.
TEST(TabelaClassTribIbsCbs, PublishedRows)
{
    ASSERT_EQ(TabelaClassTribIbsCbs().size(), 145u);
    // The reductions are percentages, and the two can differ: 200025 reduces IBS by 60 and CBS by
    // 100.
    const struct {
        const char16_t *codigo, *cst;
        Currency pRedIBS, pRedCBS;
        bool nfe, nfce, gTribRegular, gMonoPadrao;
    } casos[] = {
        {u"000001", u"000", 0, 0, true, true, false, false},
        {u"000003", u"000", 0, 0, true, false, false, false},
        {u"200022", u"200", 100, 100, true, false, true, false},
        {u"200003", u"200", 100, 100, true, true, false, false},
        {u"200025", u"200", 60, 100, false, false, false, false},
        {u"200047", u"200", 40, 40, true, true, false, false},
        {u"410029", u"410", 0, 0, true, true, false, false}, // start as the day number 46023
        {u"620001", u"620", 0, 0, true, true, false, true},
        {u"820006", u"820", 0, 0, false, false, false, false}, // ind_gMonoPadrao empty
    };
    for (const auto &c : casos) {
        const TClassTribIbsCbs *t = ClassTribIbsCbs(c.codigo);
        ASSERT_NE(t, nullptr) << QString::fromUtf16(c.codigo).toStdString();
        EXPECT_EQ(t->cst, QString::fromUtf16(c.cst));
        EXPECT_EQ(t->pRedIBS, c.pRedIBS) << QString::fromUtf16(c.codigo).toStdString();
        EXPECT_EQ(t->pRedCBS, c.pRedCBS) << QString::fromUtf16(c.codigo).toStdString();
        EXPECT_EQ(t->nfe, c.nfe) << QString::fromUtf16(c.codigo).toStdString();
        EXPECT_EQ(t->nfce, c.nfce) << QString::fromUtf16(c.codigo).toStdString();
        EXPECT_EQ(t->gTribRegular, c.gTribRegular) << QString::fromUtf16(c.codigo).toStdString();
        EXPECT_EQ(t->gMonoPadrao, c.gMonoPadrao) << QString::fromUtf16(c.codigo).toStdString();
        // One start date serves all the cases, whichever way the sheet wrote it: day number 46023,
        // counted from 30/12/1899, is also 1/1/2026.
        EXPECT_EQ(t->inicio, QDate(2026, 1, 1)) << QString::fromUtf16(c.codigo).toStdString();
        // A null end means the code is still valid, so this fails once a sampled code is given an
        // end date.
        EXPECT_TRUE(t->fim.isNull());
    }
    EXPECT_EQ(ClassTribIbsCbs(u"000001")->nome, u"Situações tributadas integralmente pelo IBS e CBS."_s);
    EXPECT_EQ(ClassTribIbsCbs(u"999999"), nullptr); // UB14-10
    // Every code belongs to a CST of the CST table (UB14-20).
    for (const TClassTribIbsCbs &c : TabelaClassTribIbsCbs())
        EXPECT_NE(CstIbsCbs(c.cst), nullptr) << c.codigo.toStdString();
}

// Only the codes valid on the note's date and allowed in its model.
TEST(ClassTribsDisponiveis, ByDateAndModel)
{
    // The day before the sampled codes start: no code at all may be offered for model 55.
    EXPECT_TRUE(ClassTribsDisponiveis(QDate(2025, 12, 31), 55).empty());
    // Reduces the rows to their codes and keeps their order, which the checks on the first element
    // need.
    const auto codigos = [](QDate d, int modelo) {
        QStringList l;
        for (const TClassTribIbsCbs *c : ClassTribsDisponiveis(d, modelo))
            l << c->codigo;
        return l;
    };
    // Code 000003 is allowed only in model 55, so it tells the two lists apart; 200025 is allowed
    // in neither model and must be missing although its date is valid.
    const QStringList nfe = codigos(QDate(2026, 1, 1), 55), nfce = codigos(QDate(2026, 1, 1), 65);
    EXPECT_TRUE(nfe.contains(u"000003"_s));
    EXPECT_FALSE(nfce.contains(u"000003"_s));
    EXPECT_FALSE(nfe.contains(u"200025"_s));
    // The result follows the table's order, so 000001 leads both lists.
    EXPECT_EQ(nfe.front(), u"000001"_s);
    EXPECT_EQ(nfce.front(), u"000001"_s);
    EXPECT_LT(nfce.size(), nfe.size());
    EXPECT_TRUE(codigos(QDate(2026, 1, 1), 57).isEmpty()); // no other model

    // A code whose validity ended.
    const auto t = LerTabelaClassTribIbsCbs(
        "CST-IBS/CBS,Descrição CST-IBS/CBS,cClassTrib,Nome cClassTrib,Descrição cClassTrib,Tipo de Alíquota,pRedIBS,"
        "pRedCBS,ind_gTribRegular,ind_gCredPresOper,ind_gMonoPadrao,ind_gMonoReten,ind_gMonoRet,ind_gMonoDif,"
        "ind_gEstornoCred,dIniVig,dFimVig,indNFe,indNFCe\n"
        "000,x,000009,n,d,Padrão,12.5,0,0,0,0,0,0,0,0,2026-01-01T00:00:00,2026-06-30T00:00:00,1,1\n");
    // Fatal, since the checks below read the first element.
    ASSERT_EQ(t.size(), 1u);
    // Currency keeps four decimal places in its raw integer, so 12.5 is 125000.
    EXPECT_EQ(t[0].pRedIBS, Currency::FromRaw(125000));
    // The end date is inclusive: 30 June is still valid and 1 July is not.
    EXPECT_TRUE(t[0].ValidoEm(QDate(2026, 6, 30)));
    EXPECT_FALSE(t[0].ValidoEm(QDate(2026, 7, 1)));
    EXPECT_THROW(LerTabelaClassTribIbsCbs("cClassTrib,CST-IBS/CBS\n000001,000\n"), EConvertError); // columns missing
}

} // namespace
