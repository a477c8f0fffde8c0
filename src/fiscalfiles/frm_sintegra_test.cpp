/*
 * Drives the real window against the fixture's database and compares the written file column by
 * column. A test stores purchases, sales or notes, sets the check boxes, and lets a helper type
 * the period, answer the save dialog, click and read the lines back. Lines are fixed-width, so
 * fields are cut out by zero-based offset and length; amounts carry two implied decimals, which
 * makes 1300 mean 13.00. Message boxes are scripted, so an expected text has to match what the
 * window really shows.
 */
#include "fiscalfiles/frm_sintegra.h"

#include "fiscalfiles/fiscal_files_test_support.h"
#include "fiscalfiles/sintegra_fill.h"
#include "fiscal/core/convert_error.h"
#include "platform/ui/edit_mask.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSet>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
using namespace FiscalFilesTest;

namespace {

// The fixture supplies the database, the folder, the issuer and the builders for products, sales
// and notes. This class adds purchases and the steps that generate a file.
class SintegraWindow : public Fixture {
protected:
    // A goods receipt of the supplier "00001" on the day; items: code, CFOP, rate, CST.
    void Compra(int reg, const QDate &dia, const QString &documento,
                const std::vector<std::tuple<QString, QString, double, QString>> &itens)
    {
        // The supplier row is inserted along with receipt 1 only, so a test starts with number 1
        // and uses it once; later receipts rely on that row.
        if (reg == 1)
            Executar(con(), u"insert into ARQFOR (CODIGO, CGC, UF, IESTA) values ('00001', '12.345.678/0001-95', "
                            "'MG', '0620012345678')"_s);
        TZQuery c(&con());
        c.SQL.Add(u"insert into COMPRAS_CAP (REG, DATA, HORA, DOCUMENTO, FORNEC, MODELO_NF, SERIE_NF) "
                  "values (:REG, :DIA, '09:00:00', :DOC, '00001', '55', '1')"_s);
        c.ParamByName("REG").SetAsInteger(reg);
        c.ParamByName("DIA").SetAsDate(dia);
        c.ParamByName("DOC").SetAsString(documento);
        c.ExecSQL();
        // The items are alike except for code, CFOP, rate and CST: 2 units at 50, total and base
        // 100, discount 1.
        for (const auto &[codigo, cfop, aliquota, cst] : itens) {
            TZQuery i(&con());
            i.SQL.Add(u"insert into COMPRAS_ITENS (REG, COD_PROD, DESC_PROD, QUANT, V_UNIT, V_TOTAL, CFOP, ALIQICMS, "
                      "CST, DESCONTO, BICMS, BICMS_ST, VLRICMS, VLRIPI, OUTROS_RAT) values (:REG, :COD, :DESCR, 2, 50, "
                      "100, :CFOP, :ALIQ, :CST, 1, 100, 0, :ICMS, 0, 0)"_s);
            i.ParamByName("REG").SetAsInteger(reg);
            i.ParamByName("COD").SetAsString(codigo.rightJustified(13, u' ')); // as the register keeps it
            i.ParamByName("DESCR").SetAsString(u"PRODUTO "_s + codigo);
            i.ParamByName("CFOP").SetAsString(cfop);
            i.ParamByName("ALIQ").SetAsFloat(aliquota);
            i.ParamByName("CST").SetAsString(cst);
            // The base is 100, so the tax amount equals the rate: 18 percent gives 18.00.
            i.ParamByName("ICMS").SetAsFloat(aliquota);
            i.ExecSQL();
            // The product is registered under the unpadded code, while the receipt item above
            // holds it right-justified to 13 characters. The expected lines show the code without
            // padding.
            Produto(codigo, u"PRODUTO "_s + codigo);
        }
    }

    // Generates May 2024 into the file; returns its lines. The closing
    // message says so when "Lista de erros" has lines.
    QStringList Gerar(TfrmSintegra &frm, const QString &inicio = u"01/05/2024"_s,
                      const QString &fim = u"31/05/2024"_s)
    {
        // The window opens with dates of 2008, so the period is typed for each run.
        SetMaskedText(frm.mskDtIni, inicio);
        SetMaskedText(frm.mskDtFim, fim);
        ScriptedBoxes boxes(TBoxScript::OthersAnswered);
        boxes.ExpectSaveFile(u"Salvar Arquivo"_s, arquivo);
        frm.btGerarClick();
        // The first log entry is the save dialog; what remains must be exactly one closing
        // message. Its text is chosen from the state of the memo, so both outcomes are checked
        // here and a caller need only look at the lines.
        EXPECT_EQ(boxes.Log().mid(1), QStringList{frm.memoError->toPlainText().isEmpty()
                                                      ? u"Informação | Geração concluída"_s
                                                      : u"Informação | Geração concluída com avisos: veja a Lista de erros"_s});
        return Linhas(arquivo);
    }

    // 61R keeps three characters so that it can be told apart from 61; the other types have two.
    static QStringList Tipos(const QStringList &linhas)
    {
        QStringList t;
        for (const QString &l : linhas)
            t << (l.startsWith(u"61R") ? l.left(3) : l.left(2));
        return t;
    }

    // Built from the base class's folder, which exists before this member is initialised. Runs
    // within one test write to the same path.
    const QString arquivo = pasta + u"/sintegra.txt"_s;
};

} // namespace

// Checks the defaults first, then a period without any rows.
TEST_F(SintegraWindow, OpensWithItsChoicesAndAMonthWithoutMovementGives10_11And90)
{
    TfrmSintegra frm(nullptr, pasta);
    EXPECT_EQ(frm.cbConvenio->currentText(), u"3 - Convênio 57/95 Alt. 76/03"_s);
    EXPECT_EQ(frm.cbFinalidade->currentText(), u"1 - Normal"_s);
    EXPECT_EQ(frm.edResp->text(), u"FIS"_s);
    EXPECT_EQ(MaskedText(frm.mskDtIni), u"01/07/2008"_s);
    EXPECT_EQ(MaskedText(frm.mskDtFim), u"31/07/2008"_s);
    EXPECT_TRUE(frm.Gerar(u"61"_s));
    EXPECT_FALSE(frm.Gerar(u"50"_s));
    EXPECT_EQ(frm.FisSintegra.VersaoValidador, Sintegra::vv523);
    // The window has to be shown before the list has a layout whose item positions can be
    // measured.
    frm.show();
    Screenshot(frm, "frm_sintegra.png");
    QSet<int> colunas;   // the nine entries in three columns
    for (int i = 0; i < frm.chListaReg->count(); ++i)
        colunas.insert(frm.chListaReg->visualItemRect(frm.chListaReg->item(i)).x());
    EXPECT_EQ(colunas.size(), 3);

    const QStringList linhas = Gerar(frm);
    EXPECT_EQ(Tipos(linhas), (QStringList{u"10"_s, u"11"_s, u"90"_s}));
    // Type 10, the 14-digit CNPJ, the state registration of 12 digits padded to 14, then the name.
    EXPECT_TRUE(linhas[0].startsWith(u"1011222333000181110042490114  MERCADO BOM PRECO LTDA"_s)) << linhas[0].toStdString();
    // Two dates of eight digits, year first, taken from the typed period and not from the defaults
    // of 2008.
    EXPECT_EQ(linhas[0].mid(107, 16), u"2024050120240531"_s);  // the period
    // Convention and nature stand at index 2 and give "3" each; the purpose "1 - Normal" gives its
    // first character.
    EXPECT_EQ(linhas[0].right(3), u"331"_s);                   // convention, nature, purpose
}

// Runs one click per table row, each in a new window. The first five rows are refused before the
// save dialog, the sixth succeeds and the last fails while the records are being filled.
TEST_F(SintegraWindow, TheSixMessagesOfAGeneration)
{
    // A purchase item whose two-character CST is no number stops the writer.
    Compra(1, QDate(2024, 5, 3), u"123"_s, {{u"77"_s, u"1102"_s, 18, u"XY"_s}});
    QString semNumero;
    // The expected text comes from StrToInt itself, so the test checks that the window passes the
    // message on, whatever its wording.
    try {
        StrToInt(u"XY"_s);
    } catch (const EConvertError &e) {
        semNumero = e.Message();
    }
    // The check compares with the current date, so these two are computed: today is still accepted
    // as the final date, tomorrow is refused.
    const QString hoje = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
    const QString amanha = QDate::currentDate().addDays(1).toString(u"dd/MM/yyyy"_s);
    // An empty foco marks a row that passes the checks and reaches the save dialog. The row with
    // three blanks as responsible is one of them: an empty name is refused, a blank one is not.
    struct Caso {
        QString resp, inicio, fim;
        bool com54;
        QString mensagem, titulo;
        const char *foco;  // the control that has the focus afterwards
    } casos[] = {
        {u""_s, u"01/05/2024"_s, u"31/05/2024"_s, false, u"Informe o nome do responsável"_s, u"Informação"_s, "edResp"},
        {u"FIS"_s, u"01/05/2024"_s, u"  /  /    "_s, false, u"Intervalo de datas inválido."_s, u"Erro"_s, "mskDtIni"},
        {u"FIS"_s, u"32/05/2024"_s, u"31/05/2024"_s, false, u"Intervalo de datas inválido."_s, u"Erro"_s, "mskDtIni"},
        {u"FIS"_s, u"31/05/2024"_s, u"01/05/2024"_s, false, u"Data Final não pode ser menor que a inicial"_s,
         u"Erro"_s, "mskDtFim"},
        {u"FIS"_s, u"01/05/2024"_s, amanha, false, u"Data Final não pode ser maior que a data atual"_s, u"Erro"_s,
         "mskDtFim"},
        {u"   "_s, u"01/05/2024"_s, hoje, false, u"Geração concluída"_s, u"Informação"_s, ""},
        {u"FIS"_s, u"01/05/2024"_s, u"31/05/2024"_s, true,
         u"Erro ao gerar arquivo do sintegra!\rErro: "_s + semNumero, u"Erro"_s, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        TfrmSintegra frm(nullptr, pasta);
        frm.show();
        QApplication::setActiveWindow(&frm);
        // The focus starts on the button, so finding it on a field afterwards shows that the click
        // moved it.
        frm.btGerar->setFocus();
        frm.edResp->setText(c.resp);
        SetMaskedText(frm.mskDtIni, c.inicio);
        SetMaskedText(frm.mskDtFim, c.fim);
        // The purchase with the bad CST is there for every row but is converted only when 54 is
        // checked, so it stops the last row alone.
        frm.SetGerar(u"54"_s, c.com54);
        // An earlier row may have written the file; without this the check for its absence would
        // say nothing about the current row.
        QFile::remove(arquivo);
        {
            ScriptedBoxes boxes;
            if (*c.foco == 0)
                boxes.ExpectSaveFile(u"Salvar Arquivo"_s, arquivo);
            boxes.Expect(c.mensagem, c.titulo);
            frm.btGerarClick();
        }
        if (*c.foco) {
            ASSERT_NE(frm.focusWidget(), nullptr);
            const QWidget *esperado = QString::fromLatin1(c.foco) == u"edResp" ? static_cast<QWidget *>(frm.edResp)
                                      : QString::fromLatin1(c.foco) == u"mskDtIni" ? frm.mskDtIni
                                                                                    : frm.mskDtFim;
            EXPECT_EQ(frm.focusWidget(), esperado);
            // A refused request must not leave a file behind.
            EXPECT_FALSE(QFile::exists(arquivo));
        }
        // Holds after the failing generation too, where an exception leaves GerarArquivo.
        EXPECT_TRUE(frm.isEnabled());
    }
}

TEST_F(SintegraWindow, AReceiptWithTwoRatesGivesTwo50AndIts54NumberedWithinIt)
{
    // Items 1 and 3 share CFOP 1102 and rate 18, so they fall into one record 50 and item 2 at 12
    // percent into another. The CSTs come in both lengths: "60" and "060" must end up the same.
    Compra(1, QDate(2024, 5, 3), u"4567"_s,
           {{u"11"_s, u"1102"_s, 18, u"60"_s}, {u"12"_s, u"1102"_s, 12, u"00"_s}, {u"13"_s, u"1102"_s, 18, u"060"_s}});
    Compra(2, QDate(2024, 5, 9), u"4568"_s, {{u"11"_s, u"1403"_s, 18, u"10"_s}});
    TfrmSintegra frm(nullptr, pasta);
    frm.SetGerar(u"50"_s, true);
    frm.SetGerar(u"54"_s, true);
    frm.SetGerar(u"61"_s, false);
    const QStringList linhas = Gerar(frm);
    // Three 50 (two for the first receipt, one for the second), four 54 for four items, and three
    // 75, because product 11 is in both receipts and is described once.
    EXPECT_EQ(Tipos(linhas), (QStringList{u"10"_s, u"11"_s, u"50"_s, u"50"_s, u"50"_s, u"54"_s, u"54"_s, u"54"_s,
                                          u"54"_s, u"75"_s, u"75"_s, u"75"_s, u"90"_s, u"90"_s}));
    // The item number counts within a document: 001 to 003 for 4567, then 001 again for 4568.
    QStringList itens;
    for (const QString &l : linhas)
        if (l.startsWith(u"54"))
            itens << l.mid(21, 6) + u' ' + l.mid(31, 3) + u' ' + l.mid(34, 3) + u' ' + l.mid(37, 14).trimmed();
    // Document, CST, item number, product.
    EXPECT_EQ(itens, (QStringList{u"004567 060 001 11"_s, u"004567 000 002 12"_s, u"004567 060 003 13"_s,
                                  u"004568 010 001 11"_s}));
    QStringList notas;
    for (const QString &l : linhas)
        if (l.startsWith(u"50"))
            notas << l.mid(51, 4) + u' ' + l.mid(121, 4);   // CFOP and rate
    // The rate has two implied decimals, so 1200 is 12 percent. The 12 percent record comes before
    // the 18 percent one although the receipt lists an 18 percent item first.
    EXPECT_EQ(notas, (QStringList{u"1102 1200"_s, u"1102 1800"_s, u"1403 1800"_s}));
}

TEST_F(SintegraWindow, SalesGive61InSeriesUAnd61ROfTheInitialMonthAuthorisedOnly)
{
    Produto(u"21"_s, u"REFRIGERANTE"_s);
    Produto(u"22"_s, u"AGUA"_s);
    // Numbers 5 and 7 share day and series: 10 less 1 of discount, plus 4, makes 13.00 in one
    // record 61. Number 3 is of another series and number 8 of another day, so each gets its own.
    NovaVenda({.numero = 5, .envio = QDate(2024, 5, 10), .serie = u"1"_s,
               .itens = {{.codigo = u"21"_s, .total = 10, .desconto = 1}}});
    NovaVenda({.numero = 7, .envio = QDate(2024, 5, 10), .serie = u"1"_s, .itens = {{.codigo = u"22"_s, .total = 4}}});
    NovaVenda({.numero = 3, .envio = QDate(2024, 5, 10), .serie = u"2"_s, .itens = {{.codigo = u"21"_s, .total = 5}}});
    NovaVenda({.numero = 8, .envio = QDate(2024, 6, 2), .serie = u"1"_s, .itens = {{.codigo = u"21"_s, .total = 5}}});
    NovaVenda({.numero = 9, .envio = QDate(2024, 5, 10), .status = u"CANCELADA"_s,
               .itens = {{.codigo = u"21"_s, .total = 50}}});
    TfrmSintegra frm(nullptr, pasta);
    const QStringList linhas = Gerar(frm, u"01/05/2024"_s, u"30/06/2024"_s);
    QStringList r61, r61R;
    for (const QString &l : linhas) {
        // 61R has to be tested first, since its lines also start with 61.
        if (l.startsWith(u"61R"))
            r61R << l.mid(3, 6) + u' ' + l.mid(9, 14).trimmed() + u' ' + QString::number(l.mid(36, 16).toInt());
        else if (l.startsWith(u"61"))
            r61 << l.mid(30, 8) + u' ' + l.mid(40, 3) + u' ' + l.mid(45, 6) + u'-' + l.mid(51, 6) + u' ' +
                       QString::number(l.mid(57, 13).toInt());
    }
    // Two series on one day: two 61, both "U"; number range and value less discount.
    EXPECT_EQ(r61, (QStringList{u"20240510 U   000005-000007 1300"_s, u"20240510 U   000003-000003 500"_s,
                                u"20240602 U   000008-000008 500"_s}));
    // The whole period is summed under its first month: product 21 gives 9 + 5 in May plus 5 in
    // June, 19.00, under 052024. The cancelled sale of 50 is not in it.
    EXPECT_EQ(r61R, (QStringList{u"052024 21 1900"_s, u"052024 22 400"_s}));
    // The cancelled sale is missing from the sums above but is named here, so the user can account
    // for its number.
    EXPECT_EQ(frm.memoError->toPlainText(), u"NFC-e 000000009 de 10/05/2024 (CANCELADA) fora do arquivo: cancelada"_s);
}

// The writer's messages and the sales of the period the file leaves out go
// to "Lista de erros"; the closing message says the file has warnings.
TEST_F(SintegraWindow, TheWritersMessagesAndTheSalesLeftOutAreListed)
{
    Produto(u"21"_s, u"CAFE\tMOIDO"_s);   // a control character the writer mends
    NovaVenda({.numero = 5, .envio = QDate(2024, 5, 10), .itens = {{.codigo = u"21"_s, .total = 10}}});
    // The sending date is day zero of TDateTime, as for a sale that was not sent. The sale is
    // still found in May and reported with its own date, the 11th.
    NovaVenda({.numero = 6, .envio = QDate(1899, 12, 30), .data = QDate(2024, 5, 11), .status = u"CONTIGENCIA"_s,
               .itens = {{.codigo = u"21"_s}}});
    TfrmSintegra frm(nullptr, pasta);
    // The lines are not needed here; the helper still checks that the closing message mentions
    // warnings.
    Gerar(frm);
    const QStringList erros = frm.memoError->toPlainText().split(u'\n');
    // The memo holds lines of both origins, so they are filtered by text and their relative order
    // is left open.
    EXPECT_EQ(erros.filter(u"NFC-e"_s), QStringList{u"NFC-e 000000006 de 11/05/2024 (CONTIGENCIA) fora do arquivo: "
                                                     u"emitida em contingência, ainda não autorizada"_s});
    // The message quotes the text as mended, with a blank where the tab was.
    EXPECT_EQ(erros.filter(u"Registro 75"_s),
              QStringList{u"Registro 75: caractere de controle trocado por espaço no campo Descricao (\"CAFE MOIDO\")"_s});
}

// Two digits get a leading zero, three stay as they are and an empty code stays empty. Anything
// that is no number throws, which is how a bad CST ends a generation.
TEST(SintegraFill, CstInThreeDigits)
{
    EXPECT_EQ(SintegraFill::CstSintegra(u"60"_s), u"060"_s);
    EXPECT_EQ(SintegraFill::CstSintegra(u"00"_s), u"000"_s);
    EXPECT_EQ(SintegraFill::CstSintegra(u"102"_s), u"102"_s);
    EXPECT_EQ(SintegraFill::CstSintegra(u""_s), u""_s);
    EXPECT_THROW(SintegraFill::CstSintegra(u"6A"_s), EConvertError);
}

TEST_F(SintegraWindow, Validator524WritesTheSameFileAndAFailedClickLeavesNothingForTheNext)
{
    Produto(u"21"_s, u"REFRIGERANTE"_s);
    NovaVenda({.numero = 5, .envio = QDate(2024, 5, 10), .itens = {{.codigo = u"21"_s, .total = 10}}});
    TfrmSintegra frm(nullptr, pasta);
    // Kept as the reference for the runs below. Comparing whole files also shows that a second
    // click on the same window does not add the records twice.
    const QStringList com523 = Gerar(frm);
    frm.cbVersaoValid->setCurrentText(u"5.2.4"_s);
    EXPECT_EQ(Gerar(frm), com523);
    EXPECT_EQ(frm.FisSintegra.VersaoValidador, Sintegra::vv524);

    // A receipt whose CST is no number stops the click once its 50 was listed; the next click starts afresh.
    Compra(1, QDate(2024, 5, 3), u"123"_s, {{u"77"_s, u"1102"_s, 18, u"XY"_s}});
    // 50 is filled before 54, so the writer already holds the purchase's 50 when the CST
    // conversion throws.
    frm.SetGerar(u"50"_s, true);
    frm.SetGerar(u"54"_s, true);
    {
        ScriptedBoxes boxes;
        boxes.ExpectSaveFile(u"Salvar Arquivo"_s, arquivo);
        boxes.Expect(u"Erro ao gerar arquivo do sintegra!\rErro: 'XY' is not a valid integer value"_s, u"Erro"_s);
        frm.btGerarClick();
    }
    // With both off the purchase adds nothing of its own, so a 50 in the next file could only be
    // left over from the failed click.
    frm.SetGerar(u"50"_s, false);
    frm.SetGerar(u"54"_s, false);
    EXPECT_EQ(Gerar(frm), com523);
}

TEST_F(SintegraWindow, ALineBreakInADescriptionStaysInItsRecord)
{
    Produto(u"21"_s, u"CAFE\r\nMOIDO"_s);
    NovaVenda({.numero = 5, .envio = QDate(2024, 5, 10), .itens = {{.codigo = u"21"_s, .total = 10}}});
    TfrmSintegra frm(nullptr, pasta);
    const QStringList linhas = Gerar(frm);
    // A break written as it stands would split the 75 in two and add a line of unknown type to
    // this list.
    EXPECT_EQ(Tipos(linhas), (QStringList{u"10"_s, u"11"_s, u"61"_s, u"61R"_s, u"75"_s, u"90"_s, u"90"_s}));
    // Each line has the full record width; a split one would come out shorter.
    for (const QString &l : linhas)
        EXPECT_EQ(l.size(), 126) << l.toStdString();
    EXPECT_EQ(linhas.value(4).mid(40, 53).trimmed(), u"CAFE MOIDO"_s);
}

// The NF-e the shop issued are the informant's own ("P"): a 50 per note,
// CFOP and rate, a cancelled one "S" with no values; a 54 per item with its
// CST; a 51 per note and CFOP with its IPI for an industry. A note not yet
// authorised is left out and listed.
TEST_F(SintegraWindow, TheNFeIssuedGive50And54AsTheInformantsAnd51ForAnIpiTaxpayer)
{
    // The activity "IN" is what lets GerarArquivo fill record 51.
    emitente.emitRamoAtiv = u"IN"_s;
    // Item 1 carries 10 percent IPI on 100, item 2 is exempt with rate 0 and item 3 has another
    // CFOP, so the note needs three records 50 but only two records 51.
    NovaNFe({.numero = 11, .itens = {{.codigo = u"1"_s, .quantidade = 2, .total = 100, .aliqIpi = 10},
                                     {.codigo = u"2"_s, .total = 40, .cst = u"040"_s, .aliquota = 0},
                                     {.codigo = u"3"_s, .total = 60, .cfop = u"5101"_s}}});
    NovaNFe({.numero = 12, .emissao = QDate(2024, 5, 11), .status = u"CANCELADA"_s, .itens = {{.codigo = u"1"_s}}});
    NovaNFe({.numero = 13, .emissao = QDate(2024, 5, 12), .status = u"CONTIGENCIA"_s, .itens = {{.codigo = u"1"_s}}});
    NovaNFe({.numero = 14, .emissao = QDate(2024, 6, 1), .itens = {{.codigo = u"1"_s}}});   // next month
    TfrmSintegra frm(nullptr, pasta);
    for (const char *r : {"50", "51", "54"})
        frm.SetGerar(QString::fromLatin1(r), true);
    frm.SetGerar(u"61"_s, false);
    const QStringList linhas = Gerar(frm);
    // Drops the leading zeros. A 13-digit field can exceed an int, so it is read as a long long.
    const auto valor = [](const QString &l, int i, int n) { return QString::number(l.mid(i, n).toLongLong()); };
    QStringList r50, r51, r54;
    for (const QString &l : linhas) {
        if (l.startsWith(u"50")) // document, CFOP, issuer, total, base, ICMS, exempt, other, rate, situation
            r50 << (QStringList{l.mid(2, 14), l.mid(45, 6), l.mid(51, 4), l.mid(55, 1), valor(l, 56, 13),
                                valor(l, 69, 13), valor(l, 82, 13), valor(l, 95, 13), valor(l, 108, 13),
                                l.mid(121, 4), l.mid(125, 1)})
                       .join(u' ');
        else if (l.startsWith(u"51")) // document, CFOP, total, IPI, exempt, situation
            r51 << (QStringList{l.mid(43, 6), l.mid(49, 4), valor(l, 53, 13), valor(l, 66, 13), valor(l, 79, 13),
                                l.mid(125, 1)})
                       .join(u' ');
        else if (l.startsWith(u"54")) // document, CFOP, CST, item, product, base, IPI, rate
            r54 << (QStringList{l.mid(21, 6), l.mid(27, 4), l.mid(31, 3), l.mid(34, 3), l.mid(37, 14).trimmed(),
                                valor(l, 86, 12), valor(l, 110, 12), l.mid(122, 4)})
                       .join(u' ');
    }
    // Records 50 and 51 are sorted before comparing, so their order in the file is not tested; the
    // 54 are compared as written because their item order matters.
    r50.sort();
    r51.sort();
    // For item 1 the total is 100 + 10 of IPI = 110.00, the base 100.00, the ICMS 18.00, and the
    // IPI appears as other. Item 2 has its whole 40.00 under exempt.
    EXPECT_EQ(r50, (QStringList{u"11222333000181 000011 5101 P 6000 6000 1080 0 0 1800 N"_s,
                                u"11222333000181 000011 5102 P 11000 10000 1800 0 1000 1800 N"_s,
                                u"11222333000181 000011 5102 P 4000 0 0 4000 0 0000 N"_s,
                                u"11222333000181 000012 5102 P 0 0 0 0 0 0000 S"_s}));
    // CFOP 5102 joins items 1 and 2: 110 + 40 = 150.00 in total, IPI 10.00, and the 40.00 without
    // IPI as exempt. The cancelled note keeps a line, with zeros.
    EXPECT_EQ(r51, (QStringList{u"000011 5101 6000 0 6000 N"_s, u"000011 5102 15000 1000 4000 N"_s,
                                u"000012 5102 0 0 0 S"_s}));
    // Only note 11 has items here; the cancelled note 12 gives none.
    EXPECT_EQ(r54, (QStringList{u"000011 5102 000 001 1 10000 1000 1800"_s, u"000011 5102 040 002 2 0 0 0000"_s,
                                u"000011 5101 000 003 3 6000 0 1800"_s}));
    EXPECT_EQ(Tipos(linhas).count(u"75"_s), 3);
    // Of the four notes just number 13 is reported: 11 and 12 are in the file, and 14 lies outside
    // the period.
    EXPECT_EQ(frm.memoError->toPlainText().split(u'\n').filter(u"NF-e"_s),
              QStringList{u"NF-e 000013 de 12/05/2024 (CONTIGENCIA) fora do arquivo: emitida em contingência, ainda "
                          u"não autorizada"_s});

    // A shop that pays no IPI has no 51, whatever is chosen.
    emitente.emitRamoAtiv = u"CO"_s;
    // The same window serves again, since GerarArquivo asks for the issuer at every click. 51 is
    // still checked, but the activity no longer matches.
    EXPECT_FALSE(Tipos(Gerar(frm)).contains(u"51"_s));
}

// A Simples Nacional shop (CRT 1) owes no ICMS of its own on CSOSN 101 to
// 500: its 61 and 61R carry the sale with no rate or base; a CSOSN 900 item
// keeps its ICMS.
TEST_F(SintegraWindow, ASimplesNacionalShopsSalesGive61And61RWithoutIcms)
{
    // Must be set before the click, because the CRT is passed to the fill of 61 at that moment.
    emitente.emitCRT = u"1"_s;
    Produto(u"21"_s, u"REFRIGERANTE"_s);
    Produto(u"22"_s, u"AGUA"_s);
    // Both items are without ICMS, so they add up to 14.00 in one record with rate 0. Number 6 has
    // the same day but a rate of 18 percent, which puts it in a record of its own.
    NovaVenda({.numero = 5, .envio = QDate(2024, 5, 10),
               .itens = {{.codigo = u"21"_s, .total = 10, .cst = u"102"_s}, {.codigo = u"22"_s, .total = 4, .cst = u"500"_s}}});
    NovaVenda({.numero = 6, .envio = QDate(2024, 5, 10), .itens = {{.codigo = u"21"_s, .total = 20, .cst = u"900"_s}}});
    TfrmSintegra frm(nullptr, pasta);
    const QStringList linhas = Gerar(frm);
    QStringList r61, r61R;
    for (const QString &l : linhas) {
        if (l.startsWith(u"61R")) // product, value, base, rate
            r61R << (QStringList{l.mid(9, 14).trimmed(), QString::number(l.mid(36, 16).toInt()),
                                 QString::number(l.mid(52, 16).toInt()), l.mid(68, 4)})
                        .join(u' ');
        else if (l.startsWith(u"61")) // numbers, value, base, ICMS, rate
            r61 << (QStringList{l.mid(45, 6) + u'-' + l.mid(51, 6), QString::number(l.mid(57, 13).toInt()),
                                QString::number(l.mid(70, 13).toInt()), QString::number(l.mid(83, 12).toInt()),
                                l.mid(121, 4)})
                       .join(u' ');
    }
    r61.sort();
    r61R.sort();
    // CSOSN 900 keeps its tax: 18 percent of 20.00 is 3.60, written as 360.
    EXPECT_EQ(r61, (QStringList{u"000005-000005 1400 0 0 0000"_s, u"000006-000006 2000 2000 360 1800"_s}));
    // Product 21 appears twice, because 61R is kept apart by rate: 10.00 without a base and 20.00
    // with a full one.
    EXPECT_EQ(r61R, (QStringList{u"21 1000 0 0000"_s, u"21 2000 2000 1800"_s, u"22 400 0 0000"_s}));
}
