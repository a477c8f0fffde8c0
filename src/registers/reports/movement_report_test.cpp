/*
 * Checks the product-movement report on one fixed set of stock records, first as numbers and then
 * through its window. SetUp writes counts, loose movements, goods receipts, NFC-e sales and NF-e
 * for product 1, with a few rows of another product, and the tests share these rows. One test
 * calls CalcularMovimento directly and compares balances and line dates; the others drive
 * TfrmRelMovProd by typing, clicking and pressing keys, then read the printed text, the focus or
 * the message boxes. A quantity or date changed in SetUp shifts the expected values of the first
 * two tests.
 */
#include "registers/reports/frm_rel_mov_prod.h"
#include "registers/reports/movement_report.h"
#include "registers/reports/report_format.h"
#include "registers/reports/reports_test_support.h"

#include "platform/db/z_connection.h"
#include "platform/ui/grid/db_grid.h"
#include "registers/pick_list.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/input_block.h"
#include "platform/ui/message_boxes.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The product as the lookup leaves its code: right-aligned to 13.
const QString kCodigo = u"1"_s.rightJustified(13, u' ');

// The rows that must not count have quantities that can be recognised in a wrong balance: 100 for
// the sale never numbered, 30 for the cancelled NF-e, 1 for the cancelled sale, 50 and 70 for the
// other product.
class MovementReport : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        Exec(u"insert into ITENS (CODIG, BARRAC, DESCR, FORNECEDOR) values ('%1', '789', 'CANETA AZUL', '00002 - DISTRIBUIDORA')"_s.arg(kCodigo));
        // Product 2 has a count inside the period and shares receipt 2 with product 1, so the 12
        // of that receipt must be picked out by item and not by receipt.
        const QString outro = u"2"_s.rightJustified(13, u' ');
        // Before March 2024: A 10, ME 4, MS 1, R 6 (saved in February), V 2.
        // March and April: a count to 3 lowering by 3, ME 5, MS 2, R 12, V 4 + 1.
        for (const QString &sql : {
                 // The markers are filled by replace and not by arg, because many statements hold
                 // one marker or none, and replace then changes nothing. The NFC-e items carry the
                 // bare code '1' while the other tables hold it padded to 13, which exercises the
                 // trimmed comparison.
                 u"insert into AJUSTE_EST (CODIGO_AJUS, COD_PROD, QUANT, QUANT_AJUST, DATA) values (2, '%1', 10, 10, '2024-02-10')"_s,
                 u"insert into AJUSTE_EST (CODIGO_AJUS, COD_PROD, QUANT, QUANT_AJUST, DATA) values (1, '%1', 3, -3, '2024-04-05')"_s,
                 u"insert into AJUSTE_EST (CODIGO_AJUS, COD_PROD, QUANT, QUANT_AJUST, DATA) values (3, '%2', 1, 50, '2024-03-05')"_s,
                 u"insert into MOV_AVULSA_PROD (REG, DATA, COD_PROD, TP_MOV, QUANT) values (5, '2024-02-11', '%1', 'E', 4)"_s,
                 u"insert into MOV_AVULSA_PROD (REG, DATA, COD_PROD, TP_MOV, QUANT) values (6, '2024-02-12', '%1', 'S', 1)"_s,
                 u"insert into MOV_AVULSA_PROD (REG, DATA, COD_PROD, TP_MOV, QUANT) values (7, '2024-03-10', '%1', 'E', 5)"_s,
                 u"insert into MOV_AVULSA_PROD (REG, DATA, COD_PROD, TP_MOV, QUANT) values (8, '2024-04-20', '%1', 'S', 2)"_s,
                 u"insert into COMPRAS_CAP (REG, DATA, HORA, DOCUMENTO, FORNEC) values (1, '2024-02-15', '10:00', '123', '00002')"_s,
                 u"insert into COMPRAS_ITENS (REG, COD_PROD, DESC_PROD, QUANT, V_UNIT) values (1, '%1', 'CANETA', 6, 1)"_s,
                 u"insert into COMPRAS_CAP (REG, DATA, HORA, DOCUMENTO, FORNEC) values (2, '2024-03-02', '10:00', '555', '00002')"_s,
                 u"insert into COMPRAS_ITENS (REG, COD_PROD, DESC_PROD, QUANT, V_UNIT) values (2, '%1', 'CANETA', 12, 1)"_s,
                 u"insert into COMPRAS_ITENS (REG, COD_PROD, DESC_PROD, QUANT, V_UNIT) values (2, '%2', 'OUTRO', 70, 1)"_s,
                 // Sales: sent in February, issued in April (sent the next day),
                 // sent and cancelled in March, stored and never numbered; an NF-e
                 // of April and a cancelled one.
                 u"insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, NUMERO_NF, MODELO_NF, SERIE_NF, DEST_NOME, DT_ENVIO, STATUS_NF) "
                 "values (1, '2024-02-20', '10:00', 40, '65', '1', '', '2024-02-20', 'AUTORIZADA')"_s,
                 u"insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, NUMERO_NF, MODELO_NF, SERIE_NF, DEST_NOME, DT_ENVIO, STATUS_NF) "
                 "values (2, '2024-04-24', '10:00', 41, '65', '1', 'ANA', '2024-04-25', 'AUTORIZADA')"_s,
                 u"insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, NUMERO_NF, MODELO_NF, SERIE_NF, DEST_NOME, DT_ENVIO, STATUS_NF) "
                 "values (3, '2024-03-15', '10:00', 43, '65', '1', '', '2024-03-15', 'CANCELADA')"_s,
                 u"insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, STATUS_NF) values (4, '2024-03-20', '10:00', 'GERADA')"_s,
                 u"insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, QUANT_VEND, PR_VENDA, VLR_TOTAL) values (1, 1, '1', 'CANETA', '', 'UN', 2, 1, 2)"_s,
                 u"insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, QUANT_VEND, PR_VENDA, VLR_TOTAL) values (2, 1, '1', 'CANETA', '', 'UN', 4, 1, 4)"_s,
                 u"insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, QUANT_VEND, PR_VENDA, VLR_TOTAL) values (3, 1, '1', 'CANETA', '', 'UN', 1, 1, 1)"_s,
                 u"insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, QUANT_VEND, PR_VENDA, VLR_TOTAL) values (4, 1, '1', 'CANETA', '', 'UN', 100, 1, 100)"_s,
                 u"insert into ARQ_SAI (NR_NF, SERIE, MODELO, DTEMI, FIRMA, STATUS_NF) values ('000007', '001', '55', '2024-04-10', 'LOJA X', 'AUTORIZADA')"_s,
                 u"insert into ARQ_SAI (NR_NF, SERIE, MODELO, DTEMI, FIRMA, STATUS_NF) values ('000008', '001', '55', '2024-04-11', 'LOJA X', 'CANCELADA')"_s,
                 u"insert into ARQ_SAI1 (nr_nf, seq, codig, qtd) values ('000007', 1, '%1', 1.5)"_s,
                 u"insert into ARQ_SAI1 (nr_nf, seq, codig, qtd) values ('000008', 1, '%1', 30)"_s,
             })
            Exec(QString(sql).replace(u"%1"_s, kCodigo).replace(u"%2"_s, outro));
    }
};

// Each case gives a code, a period, both balances and the dates of the lines; comparing the dates
// as one list checks their number and their order together.
TEST_F(MovementReport, BalancesAndLinesOfAPeriod)
{
    // Worked from the rows: before 15/02/2024 there are 10 + 4 - 1 = 13, and that day's receipt of
    // 6 gives 19. Before 01/04/2024 the opening 17 has gained 12 and 5, giving 34. In 2025 all the
    // movements lie before the period, so 23.5 is both balances.
    const struct {
        const char *codigo;
        QDate inicio, fim;
        double anterior, final;
        QStringList datas;
    } casos[] = {
        // 10 + 6 + 4 - (2 + 1); then -3 + 12 + 5 - (4 + 1,5 + 2): the cancelled sale and NF-e give back.
        {"1", {2024, 3, 1}, {2024, 4, 30}, 17, 23.5,
         {u"02/03/2024"_s, u"10/03/2024"_s, u"05/04/2024"_s, u"10/04/2024"_s, u"20/04/2024"_s, u"24/04/2024"_s}},
        // A receipt counts by its saving date; the unnumbered sale nowhere.
        {"1", {2024, 2, 15}, {2024, 2, 15}, 13, 19, {u"15/02/2024"_s}},
        // An end before the start: no lines, the final balance is the opening one.
        {"1", {2024, 4, 1}, {2024, 3, 1}, 34, 34, {}},
        {"1", {2025, 1, 1}, {2025, 12, 31}, 23.5, 23.5, {}},
        // A product without movements.
        {"9", {2024, 1, 1}, {2024, 12, 31}, 0, 0, {}},
    };
    for (const auto &c : casos) {
        const auto m = Relatorios::CalcularMovimento(Con(), QString::fromLatin1(c.codigo).rightJustified(13, u' '),
                                                     c.inicio, c.fim);
        // The start date goes with a failure because it differs in each case and so tells them
        // apart.
        EXPECT_DOUBLE_EQ(m.SaldoAnterior(), c.anterior) << c.inicio.toString().toStdString();
        EXPECT_DOUBLE_EQ(m.SaldoFinal(), c.final) << c.inicio.toString().toStdString();
        QStringList datas;
        for (const auto &l : m.linhas)
            datas << Relatorios::DataBr(l.data);
        EXPECT_EQ(datas, c.datas);
    }
}

// Goes from typed fields to printed text: typing the code pads it and fills description and
// supplier, the end date starts the generation, and the report's text is then searched line by
// line. The balances are those of the first case above, 17 and 23.5.
TEST_F(MovementReport, WindowPrintsTheTitleBlockAndTheLinesInDateOrder)
{
    TfrmRelMovProd frm(Principal());
    Mostrar(frm);
    EXPECT_EQ(Foco(), frm.edCodProd);
    Digita(frm.edCodProd, u"1"_s);
    EXPECT_EQ(frm.edCodProd->text(), kCodigo);
    EXPECT_EQ(frm.edNomeProd->text(), u"CANETA AZUL"_s);
    EXPECT_EQ(frm.edFornecedor->text(), u"00002 - DISTRIBUIDORA"_s);
    SetMaskedText(frm.edDataMov_INI, u"01/03/2024"_s);
    SetMaskedText(frm.edDataMov_FIM, u"30/04/2024"_s);
    // The end date needs the focus before the key is sent, as Tecla names no field.
    frm.edDataMov_FIM->setFocus();
    Tecla(Qt::Key_Return);   // Enter in the end generates
    ASSERT_EQ(mostrados, 1);
    // No input block may remain once the report is out, or the window would stop answering the
    // user.
    EXPECT_FALSE(TInputBlock::Active());
    EXPECT_TRUE(Texto().contains(u"RELATÓRIO [ENTRADAS/SAIDAS PRODUTOS]"_s));
    // value(0) gives an empty string when no line matches, so a missing line fails the comparison
    // and does not index out of range.
    EXPECT_EQ(Simplificadas(u"PRODUTO.:"_s).value(0), u"PRODUTO.: 1 - CANETA AZUL"_s);
    EXPECT_EQ(Simplificadas(u"PERIODO MOVIMENTAÇÃO.:"_s).value(0), u"PERIODO MOVIMENTAÇÃO.: 01/03/2024 A 30/04/2024"_s);
    EXPECT_TRUE(Simplificadas(u"SALDO"_s).contains(u"SAIDAS ENTRADAS SALDO"_s));
    // Where a row has two figures, exits come first and entries second: loose movements show 2 out
    // and 5 in. The count lowered the stock by 3, so its figure stands with the exits, marked (-),
    // and the entries show 0. Sales join 4 of the NFC-e and 1.5 of the NF-e. The rows add up: 17 -
    // 3 + 12 + 5 - 2 - 5.5 = 23.5.
    const QStringList bloco = {
        u"SALDO ANTERIOR.: 17,0000"_s,
        u"TOTAL AJUSTE.: -3,0000(-) 0,0000"_s,
        u"TOTAL ENTRADA.: 12,0000"_s,
        u"TOTAL MOVIMENTAÇÃO.: 2,0000 5,0000"_s,
        u"TOTAL VENDA NFCE.: 5,5000"_s,
        u"SALDO FINAL.: 23,5000"_s,
    };
    // The label up to its first colon finds the row; the whole row is then compared.
    for (const QString &linha : bloco)
        EXPECT_EQ(Simplificadas(linha.section(u':', 0, 0) + u':').value(0), linha);
    EXPECT_EQ(Simplificadas(u"DESCRIÇÃO"_s).value(0), u"DATA DESCRIÇÃO QUANT. TIPO"_s);
    // Quantities print without trailing zeros, 12 and 1,5. The count that lowers the stock keeps
    // its minus sign and is typed S, while the other exits print a positive quantity.
    const QStringList linhas = {
        u"02/03/2024 ENTRADA NF DOC. 555 - 00002 12 E"_s,
        u"10/03/2024 MOVIMENTAÇÃO AVULSA COD. [000007] 5 E"_s,
        u"05/04/2024 AJUSTE MANUAL PARA 3,0000 COD. [000001] -3 S"_s,
        u"10/04/2024 SAIDA NFE NR. 000007 - 55 - 001 - LOJA X 1,5 S"_s,
        u"20/04/2024 MOVIMENTAÇÃO AVULSA COD. [000008] 2 S"_s,
        u"24/04/2024 SAIDA NFCE NR. 41 - 65 - 1 - ANA 4 S"_s,
    };
    EXPECT_EQ(Simplificadas(u"/2024 "_s).mid(1), linhas); // after the period's line
}

// Covers the ways a generation ends without a report: a missing field, a date that cannot be read
// and a database that cannot be opened.
TEST_F(MovementReport, RequiredFieldsAndDatabaseErrorsReleaseInput)
{
    TfrmRelMovProd frm(Principal());
    Mostrar(frm);
    {
        // Each click stops at the first missing field and moves the focus there, so filling one
        // field per click brings out the three messages in order. The inner scope ends this script
        // before TBoxScript starts recording the boxes.
        ScriptedBoxes boxes;
        boxes.Expect(u"PRODUTO OBRIGATORIO A INFORMAR"_s, ApplicationTitle());
        boxes.Expect(u"DATA INICIAL OBRIGATORIA OBRIGATORIO A INFORMAR"_s, ApplicationTitle());
        boxes.Expect(u"DATA FINAL OBRIGATORIA OBRIGATORIO A INFORMAR"_s, ApplicationTitle());
        Clica(frm.btGerar);
        EXPECT_EQ(Foco(), frm.edCodProd);
        frm.edCodProd->setText(u"1"_s);
        Clica(frm.btGerar);
        EXPECT_EQ(Foco(), frm.edDataMov_INI);
        SetMaskedText(frm.edDataMov_INI, u"01/03/2024"_s);
        Clica(frm.btGerar);
        EXPECT_EQ(Foco(), frm.edDataMov_FIM);
    }
    TBoxScript boxes;
    // Just the day is blank: the text still holds digits, so it does not count as an empty field
    // and fails when it is read as a date.
    SetMaskedText(frm.edDataMov_FIM, u"  /04/2024"_s);
    Clica(frm.btGerar);
    EXPECT_FALSE(TInputBlock::Active());
    ASSERT_EQ(boxes.Log().size(), 1);
    EXPECT_TRUE(boxes.Log()[0].contains(u"A data \"  /04/2024\" do campo PERIODO não é válida"_s))
        << boxes.Log()[0].toStdString();

    // A database that cannot be reached: the error shown, input released, no report.
    TZConnection perdida;
    perdida.Database = home.filePath(u"nao-existe/NFCE.FDB"_s);
    TZQuery consulta(&perdida);
    TfrmRelMovProd semBanco(TPrincipalCadastro{&consulta, &consulta, false, Ini()});
    semBanco.edCodProd->setText(u"1"_s);
    SetMaskedText(semBanco.edDataMov_INI, u"01/03/2024"_s);
    SetMaskedText(semBanco.edDataMov_FIM, u"30/04/2024"_s);
    Clica(semBanco.btGerar);
    EXPECT_FALSE(TInputBlock::Active());
    // The log still holds the message about the date, so the database error makes two.
    EXPECT_EQ(boxes.Log().size(), 2);
    EXPECT_EQ(mostrados, 0);
}

// Covers the outcomes of a search by description: one match fills the fields, none clears them,
// several open the list. The product added here makes "CANETA" ambiguous while "PRETA" stays
// unique.
TEST_F(MovementReport, ProductLookupByDescriptionAndThePickList)
{
    Exec(u"insert into ITENS (CODIG, BARRAC, DESCR, FORNECEDOR) values ('%1', '790', 'CANETA PRETA', '00003 - OUTRO')"_s
             .arg(u"5"_s.rightJustified(13, u' ')));
    TfrmRelMovProd frm(Principal());
    Mostrar(frm);
    Digita(frm.edNomeProd, u"PRETA"_s);   // one: filled, on to the period
    EXPECT_EQ(frm.edCodProd->text().trimmed(), u"5"_s);
    EXPECT_EQ(frm.edFornecedor->text(), u"00003 - OUTRO"_s);
    EXPECT_EQ(Foco(), frm.edDataMov_INI);
    Digita(frm.edNomeProd, u"NADA"_s);    // none: code and supplier cleared, the focus stays
    EXPECT_EQ(frm.edCodProd->text(), QString());
    EXPECT_EQ(frm.edFornecedor->text(), QString());
    EXPECT_EQ(Foco(), frm.edNomeProd);
    Digita(frm.edNomeProd, u"CANETA"_s);  // several: the pick list, ordered by description
    ASSERT_TRUE(frm.dbListaProd->Visivel());
    EXPECT_EQ(frm.dbListaProd->Grade()->height(), 90);
    EXPECT_EQ(frm.dbListaProd->Grade()->x(), frm.edCodProd->mapTo(&frm, QPoint(0, 0)).x());   // under the code
    // Esc gives up the list and returns to the description, where the same search is typed again.
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(Foco(), frm.edNomeProd);
    Digita(frm.edNomeProd, u"CANETA"_s);
    // Mostrar leaves the list on its first row, so Enter without moving takes CANETA AZUL, which
    // sorts before CANETA PRETA.
    Tecla(Qt::Key_Return);                 // the first row: CANETA AZUL
    EXPECT_EQ(frm.edCodProd->text(), kCodigo);
    EXPECT_EQ(frm.edNomeProd->text(), u"CANETA AZUL"_s);
    EXPECT_EQ(frm.edFornecedor->text(), u"00002 - DISTRIBUIDORA"_s);
    EXPECT_EQ(Foco(), frm.edDataMov_INI);
    // A code typed that is no product: description and supplier cleared, back to the code.
    Digita(frm.edCodProd, u"77"_s);
    EXPECT_EQ(frm.edNomeProd->text(), QString());
    EXPECT_EQ(Foco(), frm.edCodProd);
}

} // namespace
