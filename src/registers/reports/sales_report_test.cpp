/*
 * Drives the sales report form over a small set of seeded NFC-e sales and checks the text, page
 * size and totals of the PDF it produces. SalesReport seeds sales, items and customers before each
 * test; a test then sets filters on a TfrmRelVendas, runs btGerarClick() and reads the result
 * through Texto(), LinhasCom(), Simplificadas() and Total(). The expected amounts rest on the
 * seeded rows, so a change to one of those rows reaches several tests. SalesReportLocale repeats
 * the set-up under different process locales.
 */
#include "registers/reports/frm_rel_vendas.h"
#include "registers/pick_list.h"
#include "registers/reports/reports_test_support.h"

#include "platform/ui/edit_mask.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/message_boxes.h"

#include <QComboBox>
#include <QLocale>

#include <clocale>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

// Has 44 digits, which the report prints as eleven groups of four joined by points.
const QString kChave = u"35240612345678000195650010000000421000000420"_s;

// Holds five sales chosen by age and status, so that each filter leaves a different subset. Tests
// that need more sales number them from 6 on, past the seeded codes.
class SalesReport : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // The dates are counted from today because the report without filters covers the last
        // thirty days; fixed dates would soon drop out of it.
        const QDate hoje = QDate::currentDate();
        // Returns the date already in SQL quotes, which is why its placeholders stand bare in the
        // statements below while those filled with plain text carry their own quotes.
        auto d = [&](int dias) { return u"'"_s + hoje.addDays(dias).toString(Qt::ISODate) + u"'"_s; };
        // 1: sent, three items, the receipt stored at the computer's clock (the
        // answer is read at it), a minute after the creation; 2 and 3: stored
        // without a number; 4: cancelled two months ago; 5: 31 days old.
        const QDateTime recebida(hoje.addDays(-2), QTime(10, 12, 13));
        Exec(u"insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, DEST_COD, DEST_NOME, SUBTOTAL, DESC_VLR, TOTAL, "
             "VBASEICMS, VLR_ICMS, NUMERO_NF, MODELO_NF, SERIE_NF, CHAVE_NF, PROT_NF, DT_ENVIO, HORA_ENVIO, STATUS_NF) "
             "values (1, %1, '10:11:12', 7, 'ANA MARIA', 31, 0.5, 30.5, 30, 5.4, 42, '65', '1', '%2', "
             "'135240000000001', '%3', '%4', 'AUTORIZADA')"_s.arg(d(-2), kChave, recebida.date().toString(Qt::ISODate),
                                                              recebida.time().toString(u"HH:mm:ss"_s)));
        // Sales 2 and 3 set no NUMERO_NF, so nothing but CODIGO can keep them apart as two blocks.
        // Their totals, 10 and 7, make the 17,00 expected later for GERADA.
        Exec(u"insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, TOTAL, STATUS_NF) values (2, %1, '11:00:00', 10, 'GERADA')"_s.arg(d(0)));
        Exec(u"insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, TOTAL, STATUS_NF) values (3, %1, '11:30:00', 7, 'GERADA')"_s.arg(d(0)));
        Exec(u"insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, TOTAL, NUMERO_NF, SERIE_NF, STATUS_NF, PROT_NF_CANC, "
             "DT_ENVIO_CANC, HORA_ENVIO_CANC) values (4, %1, '09:00:00', 100, 40, '1', 'CANCELADA', '135240000000099', "
             "%2, '08:00:00')"_s.arg(d(-60), d(-59)));
        Exec(u"insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, TOTAL, NUMERO_NF, SERIE_NF, STATUS_NF) "
             "values (5, %1, '09:00:00', 50, 41, '1', 'AUTORIZADA')"_s.arg(d(-31)));
        // The items of each sale add up to its TOTAL: for sale 1, 1.5 x 3 + 2 x 1.25 + 1 x 23.5 =
        // 30.5. With three items, sale 1 would show 91,50 if its total were added once per item.
        const struct {
            int capa, seq;
            const char *cod, *nome;
            double quant, preco;
        } itens[] = {{1, 1, "1", "CANETA AZUL", 1.5, 3},  {1, 2, "2", "BORRACHA", 2, 1.25}, {1, 3, "3", "CADERNO", 1, 23.5},
                     {2, 1, "1", "CANETA AZUL", 2, 5},    {3, 1, "2", "BORRACHA", 7, 1},    {4, 1, "3", "CADERNO", 4, 25},
                     {5, 1, "3", "CADERNO", 2, 25}};
        for (const auto &i : itens)
            Exec(u"insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, QUANT_VEND, "
                 "PR_VENDA, VLR_TOTAL) values (%1, %2, '%3', '%4', '', 'UN', %5, %6, %7)"_s
                     .arg(i.capa)
                     .arg(i.seq)
                     .arg(QString::fromLatin1(i.cod), QString::fromLatin1(i.nome))
                     .arg(i.quant)
                     .arg(i.preco)
                     .arg(i.quant * i.preco));
        // ANA occurs in all three names, once inside a word (MARIANA), and one of the customers is
        // from SP. A search for it therefore shows both the match on a part of the name and the
        // restriction to MG.
        for (const char *c : {"('00007', 'ANA MARIA', '11122233344', 'MG')", "('00008', 'ANA PAULA', '22233344455', 'SP')",
                              "('00009', 'MARIANA', '33344455566', 'MG')"})
            Exec(u"insert into ARQCLIC (CODIGO, COMERC, CGC, UF) values "_s + QLatin1String(c));
    }
    // Returns the first run of non-blank characters after the label, on the first line that holds
    // it. When no line does, value(0) is an empty string, the match fails and the result is empty,
    // so a missing label fails the comparison.
    QString Total(const QString &rotulo) const
    {
        const QString l = LinhasCom(rotulo).value(0);
        // The label has to be escaped: the "$" of "R$" would otherwise be read as the end of the
        // line.
        const QRegularExpression re(QRegularExpression::escape(rotulo) + QStringLiteral("\\s*(\\S+)"));
        return re.match(l).captured(1);
    }
};

TEST_F(SalesReport, NoFilterListsTheLastThirtyDaysEachSaleItsOwnBlock)
{
    TfrmRelVendas frm(Principal());
    frm.btGerarClick();
    ASSERT_EQ(mostrados, 1);
    const QString t = Texto();
    EXPECT_TRUE(t.contains(u"RELATÓRIO [NFCE - VENDAS]"_s));
    // The blank date fields as they show (pdftotext joins their blanks).
    EXPECT_TRUE(Simplificadas(u"PERIODO GERAÇÃO:"_s).value(0).startsWith(u"PERIODO GERAÇÃO: / / A / / PERIODO ENVIO: / / A / /"_s));
    EXPECT_TRUE(t.contains(u"PERIODO ENVIO: "_s));
    // The pattern is anchored at both ends, so it also proves that nothing is printed after either
    // label when no customer and no status are chosen.
    EXPECT_TRUE(QRegularExpression(u"^CLIENTE:\\s+STATUS NFCE:\\s*$"_s).match(LinhasCom(u"CLIENTE:"_s).value(0)).hasMatch())
        << LinhasCom(u"CLIENTE:"_s).value(0).toStdString();
    EXPECT_TRUE(t.contains(u"NR. NFCE: 001 - 000000042"_s));
    EXPECT_TRUE(t.contains(u"CHAVE NFCE: 3524.0612.3456.7800.0195.6500.1000.0000.4210.0000.0420"_s));
    const QDate enviada = QDate::currentDate().addDays(-2);
    EXPECT_TRUE(t.contains(u"DATA ENVIO: "_s + Data(enviada) + u" 10:12:13"_s));   // at the computer's clock
    EXPECT_TRUE(t.contains(u"DATA CRIAÇÃO: "_s + Data(enviada) + u" 10:11:12"_s));
    EXPECT_TRUE(t.contains(u"PROTOCOLO NFCE: 135240000000001"_s));
    EXPECT_TRUE(t.contains(u"CLIENTE: 00007 - ANA MARIA"_s));
    // Quantity, price and amount carry four decimals on the item lines: 1.5 x 3 = 4.5 prints as
    // 4,5000.
    EXPECT_TRUE(Simplificadas(u"CANETA AZUL"_s).contains(u"1 CANETA AZUL UN 1,5000 3,0000 4,5000"_s));
    EXPECT_TRUE(Simplificadas(u"SUBTOTAL: R$"_s)
                    .contains(u"SUBTOTAL: R$ 31,00 DESCONTO: R$ 0,50 TOTAL: R$ 30,50 BASE ICMS: R$ 30,00 VALOR ICMS: R$ 5,40"_s));
    // The two sales without a number are two blocks; the old ones are left out.
    EXPECT_EQ(LinhasCom(u"STATUS NFCE: GERADA"_s).size(), 2);
    // The column heading is repeated in every sale's block, so three headings mean three sales: 1,
    // 2 and 3.
    EXPECT_EQ(LinhasCom(u"COD. PROD"_s).size(), 3);
    // Numbers 40 and 41 belong to the sales that are 60 and 31 days old; the second lies just one
    // day past the limit.
    EXPECT_FALSE(t.contains(u"000000040"_s));
    EXPECT_FALSE(t.contains(u"000000041"_s));
    // A sale of three items counts once; the two never sent are not sold.
    EXPECT_EQ(Total(u"TOTAL VENDIDO: R$"_s), u"30,50"_s);
    // Sale 1 alone has a tax base and an ICMS value, so these totals equal its own 30 and 5.4.
    EXPECT_EQ(Total(u"TOTAL B. ICMS: R$"_s), u"30,00"_s);
    EXPECT_EQ(Total(u"TOTAL ICMS: R$"_s), u"5,40"_s);
    EXPECT_NEAR(TamanhoMm().width(), 210, 0.5);
    EXPECT_NEAR(TamanhoMm().height(), 297, 0.5);
    EXPECT_EQ(ReportTest::PdfCampo(pdf, u"Pages"_s), u"1"_s);
}

// Choosing CANCELADA lifts the thirty-day limit: sale 4 is sixty days old and must still be
// listed. It also counts in the total here, because its status was asked for.
TEST_F(SalesReport, CancelledAloneListsEveryDateWithTheCancellationProtocol)
{
    TfrmRelVendas frm(Principal());
    frm.cbStatusNFCE->setCurrentText(u"CANCELADA"_s);
    frm.btGerarClick();
    const QString t = Texto();
    EXPECT_TRUE(t.contains(u"NR. NFCE: 001 - 000000040"_s));
    EXPECT_TRUE(t.contains(u"PROT. CANCELAMENTO: 135240000000099"_s));
    // The cancellation was sent a day after the sale was made, so printing the sale's own date
    // here would fail.
    EXPECT_TRUE(t.contains(u"DT. CANC.:"_s + Data(QDate::currentDate().addDays(-59)) + u" 08:00:00"_s));
    EXPECT_TRUE(t.contains(u"STATUS NFCE: CANCELADA"_s));
    EXPECT_EQ(LinhasCom(u"NR. NFCE:"_s).size(), 1);
    EXPECT_EQ(Total(u"TOTAL VENDIDO: R$"_s), u"100,00"_s);
    // A second run starts its totals from zero; nothing matching: zero.
    frm.cbStatusNFCE->setCurrentText(u"EXCLUIDA"_s);
    frm.btGerarClick();
    EXPECT_EQ(Total(u"TOTAL VENDIDO: R$"_s), u"0,00"_s);
    EXPECT_FALSE(Texto().contains(u"NR. NFCE:"_s));
}

TEST_F(SalesReport, ASaleInContingencyPrintsNoSendingDate)
{
    // Issued offline: numbered, its sending date the zero date (or none).
    Exec(u"insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, TOTAL, NUMERO_NF, SERIE_NF, CHAVE_NF, DT_ENVIO, HORA_ENVIO, "
         "STATUS_NF) values (6, '%1', '12:00:00', 9, 43, '1', '%2', '1899-12-30', '00:00:00', 'CONTIGENCIA')"_s
             .arg(QDate::currentDate().toString(Qt::ISODate), kChave));
    // The second form of a sale not yet sent: DT_ENVIO and HORA_ENVIO are left out of the insert,
    // whereas sale 6 stores the zero date and midnight.
    Exec(u"insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, TOTAL, NUMERO_NF, SERIE_NF, STATUS_NF) "
         "values (7, '%1', '12:30:00', 8, 44, '1', 'CONTIGENCIA')"_s.arg(QDate::currentDate().toString(Qt::ISODate)));
    for (int capa : {6, 7})
        Exec(u"insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, QUANT_VEND, PR_VENDA, "
             "VLR_TOTAL) values (%1, 1, '1', 'CANETA AZUL', '', 'UN', 1, 9, 9)"_s.arg(capa));
    TfrmRelVendas frm(Principal());
    frm.cbStatusNFCE->setCurrentText(u"CONTIGENCIA"_s);
    frm.btGerarClick();
    EXPECT_TRUE(Texto().contains(u"NR. NFCE: 001 - 000000043"_s)) << Q(Texto());
    EXPECT_FALSE(Texto().contains(u"1899"_s)) << Q(Texto());
    EXPECT_FALSE(Texto().contains(u"00:00:00"_s)) << Q(Texto());
    const QStringList envio = Simplificadas(u"DATA ENVIO:"_s);
    ASSERT_EQ(envio.size(), 2);
    // With the blanks reduced, the creation label must follow the sending label directly, which
    // leaves no room for a date. The prefix stops at "12:" because the two sales were made at
    // 12:00 and 12:30.
    for (const QString &l : envio)
        EXPECT_TRUE(l.startsWith(u"DATA ENVIO: DATA CRIAÇÃO: "_s + Data(QDate::currentDate()) + u" 12:"_s)) << Q(l);
}

// With no status chosen the totals add only what was sold; a status chosen
// adds its own. Amounts print with thousands separators.
TEST_F(SalesReport, TotalsAddWhatWasSoldWithThousandsSeparators)
{
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    // One sale for each status not covered by the unfiltered seed, with amounts of such different
    // sizes that the total shows which of them were added.
    const struct {
        int codigo;
        const char *status;
        const char *total;   // the amount as the SQL literal
    } vendas[] = {{6, "AUTORIZADA", "500000"}, {7, "EXCLUIDA", "1000"}, {8, "CONTIGENCIA", "2"}, {9, "INUTILIZADA", "3"}};
    for (const auto &v : vendas) {
        Exec(u"insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, SUBTOTAL, TOTAL, NUMERO_NF, SERIE_NF, STATUS_NF) "
             "values (%1, '%2', '12:00:00', %3, %3, %4, '1', '%5')"_s.arg(v.codigo)
                 .arg(hoje)
                 .arg(QString::fromLatin1(v.total))
                 .arg(50 + v.codigo)
                 .arg(QString::fromLatin1(v.status)));
        Exec(u"insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, QUANT_VEND, PR_VENDA, "
             "VLR_TOTAL) values (%1, 1, '1', 'CANETA AZUL', '', 'UN', 1, %2, %2)"_s.arg(v.codigo).arg(QString::fromLatin1(v.total)));
    }
    TfrmRelVendas frm(Principal());
    frm.btGerarClick();
    // The seeded sales 1 to 3 and the four added here; sales 4 and 5 are too old for a run without
    // filters.
    EXPECT_EQ(LinhasCom(u"NR. NFCE:"_s).size(), 7);                      // every sale listed
    // Left out of the sum although listed: 10 and 7 (GERADA), 1.000 (EXCLUIDA) and 3
    // (INUTILIZADA).
    EXPECT_EQ(Total(u"TOTAL VENDIDO: R$"_s), u"500.032,50"_s);          // 30,50 + 500.000 + 2
    // The insert gives no discount, tax base or ICMS for this sale, and the report prints them as
    // 0,00 instead of leaving them blank.
    EXPECT_TRUE(Simplificadas(u"SUBTOTAL: R$"_s).contains(u"SUBTOTAL: R$ 500.000,00 DESCONTO: R$ 0,00 TOTAL: R$ 500.000,00 "
                                                          u"BASE ICMS: R$ 0,00 VALOR ICMS: R$ 0,00"_s))
        << Q(Texto());
    // GERADA and EXCLUIDA add nothing to the total without a filter, yet each gives its own sum
    // once it is chosen: 10 + 7 = 17 and 1.000.
    const struct {
        const char *status, *total;
    } porStatus[] = {{"GERADA", "17,00"}, {"EXCLUIDA", "1.000,00"}, {"CONTIGENCIA", "2,00"}};
    for (const auto &c : porStatus) {
        frm.cbStatusNFCE->setCurrentText(QString::fromLatin1(c.status));
        // The same form serves all the runs, so a total carried over from an earlier status would
        // show in the next one.
        frm.btGerarClick();
        EXPECT_EQ(Total(u"TOTAL VENDIDO: R$"_s), QString::fromLatin1(c.total)) << c.status;
    }
}

TEST_F(SalesReport, CustomerSearchOffersOnlyMGAndBindsItsText)
{
    TfrmRelVendas frm(Principal());
    Mostrar(frm);
    Digita(frm.edNomeCliente, u"ANA"_s);
    ASSERT_TRUE(frm.dbListaCliente->Visivel());
    EXPECT_EQ(Foco(), frm.dbListaCliente->Grade());
    EXPECT_EQ(frm.dbListaCliente->Grade()->model()->rowCount(), 2); // ANA MARIA, MARIANA; not ANA PAULA (SP)
    // Return takes the first row of the list. Picking from the list fills in the name and leaves
    // the code empty, unlike the single match tested further down.
    Tecla(Qt::Key_Return);
    EXPECT_EQ(frm.edNomeCliente->text(), u"ANA MARIA"_s);
    EXPECT_EQ(frm.edCodCliente->text(), QString());
    EXPECT_EQ(Foco(), frm.edNomeCliente);

    // The name alone filters by the exact name; the title has no code.
    frm.btGerarClick();
    // Sale 1 is the only one with ANA MARIA in DEST_NOME; the other seeded sales name no customer.
    EXPECT_EQ(LinhasCom(u"NR. NFCE:"_s).size(), 1);
    EXPECT_TRUE(QRegularExpression(u"^CLIENTE:\\s+STATUS NFCE:\\s*$"_s).match(LinhasCom(u"CLIENTE:"_s).value(0)).hasMatch());

    // PAULA belongs only to the customer from SP, so the list must stay hidden. The other two
    // texts would match rows if they were pasted into the SQL; bound as a value, they are just
    // names that nobody has.
    for (const char16_t *nada : {u"PAULA", u"' OR ''='", u"%' OR 1=1 --"}) {
        Digita(frm.edNomeCliente, QString::fromUtf16(nada));
        EXPECT_FALSE(frm.dbListaCliente->Visivel()) << QString::fromUtf16(nada).toStdString();
        EXPECT_EQ(frm.edCodCliente->text(), QString());
    }
    // A text that matches a single customer fills in both code and name, and the report's title
    // then shows both.
    Digita(frm.edNomeCliente, u"MARIANA"_s);
    EXPECT_EQ(frm.edCodCliente->text(), u"00009"_s);
    EXPECT_EQ(frm.edNomeCliente->text(), u"MARIANA"_s);
    frm.btGerarClick();
    EXPECT_TRUE(Texto().contains(u"CLIENTE: 00009 - MARIANA"_s));
    // No sale belongs to customer 9, so the total is zero while the title still names the
    // customer.
    EXPECT_EQ(Total(u"TOTAL VENDIDO: R$"_s), u"0,00"_s);
}

TEST_F(SalesReport, BadCodeOrPartlyFilledDateStopsWithTheConversionError)
{
    TfrmRelVendas frm(Principal());
    TBoxScript boxes;
    // The month is left blank: a partly filled date has to stop the report, whereas a wholly blank
    // one means no filter.
    SetMaskedText(frm.edPIniGerada, u"12/  /2024"_s);
    QTest::mouseClick(frm.btGerar, Qt::LeftButton);
    // The date is emptied again so that the customer code is the only thing wrong at the second
    // click.
    SetMaskedText(frm.edPIniGerada, QString());
    frm.edCodCliente->setText(u"7A"_s);
    QTest::mouseClick(frm.btGerar, Qt::LeftButton);
    // Neither click got as far as showing a report; each left one message box in the log instead.
    EXPECT_EQ(mostrados, 0);
    ASSERT_EQ(boxes.Log().size(), 2);
    EXPECT_TRUE(boxes.Log()[0].contains(u"A data \"12/  /2024\" do campo PERIODO GERADA não é válida"_s))
        << boxes.Log()[0].toStdString();
    EXPECT_TRUE(boxes.Log()[1].contains(u"'7A' is not a valid integer value"_s)) << boxes.Log()[1].toStdString();
}

// Takes the locale name as its parameter and puts it in force before the sales are seeded, so that
// both the inserts and the report run under it.
class SalesReportLocale : public SalesReport, public testing::WithParamInterface<const char *> {
protected:
    void SetUp() override
    {
        // Copied into a string because a later setlocale call may overwrite the text behind the
        // returned pointer. It is filled before the possible skip, since GoogleTest calls TearDown
        // for a skipped test too.
        saved_ = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, GetParam()))
            GTEST_SKIP() << "locale " << GetParam() << " is not installed";
        // Qt gets the name without its encoding: "pt_BR.UTF-8" becomes "pt_BR", and "C" stays as
        // it is.
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam()).section(u'.', 0, 0)));
        SalesReport::SetUp();
    }
    // Undoes SetUp in reverse order, so that the base class is still torn down under the test's
    // locale and later tests do not inherit it.
    void TearDown() override
    {
        SalesReport::TearDown();
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_ALL, saved_.c_str());
    }

private:
    std::string saved_;
};

// The expected texts are the same for each parameter: the report must write the decimal comma even
// where the process locale uses a point.
TEST_P(SalesReportLocale, NumbersWithTheDecimalComma)
{
    TfrmRelVendas frm(Principal());
    frm.btGerarClick();
    EXPECT_TRUE(Simplificadas(u"BORRACHA"_s).contains(u"2 BORRACHA UN 2,0000 1,2500 2,5000"_s));
    EXPECT_EQ(Total(u"TOTAL VENDIDO: R$"_s), u"30,50"_s);
}

INSTANTIATE_TEST_SUITE_P(Locales, SalesReportLocale, testing::Values("C", "pt_BR.UTF-8"));

} // namespace
