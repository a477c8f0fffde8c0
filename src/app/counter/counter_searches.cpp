// The counter's searches: the customer by code or by name, the product by
// code, description or barcode, and the two pick lists.
#include "app/counter/caixa.h"

#include "app/counter/counter_math.h"
#include "app/counter/counter_support.h"
#include "data/record_codes.h"
#include "fiscal/core/convert_error.h"
#include "platform/db/column_length.h"
#include "issuing/issuing_service.h"
#include "platform/db/z_query.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/key_preview.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>

using namespace Counter;

namespace {

// The fields the pick lists copy from qryConsultaFB.
const QStringList kCamposCliente = {"CODIGO", "CGC", "COMERC", "UF"};
// CopiaLinhas looks up each of these names in the query, so they must also stand in the select
// list of pBuscaProdutos.
const QStringList kCamposProduto = {"CODIG", "BARRAC", "DESCR", "UNITA", "VENDA", "COEFI", "CST", "CEST", "ICMG"};

// Rebuilds cds with one string field of 150 per name, then copies the rows in the query's order.
// Row n of the list is therefore row n of the query, which dbListaProdutoDblClick relies on;
// sorting or filtering either side alone would break that. Both end on their first row.
void CopiaLinhas(TZQuery &qry, TClientDataSet &cds, const QStringList &campos)
{
    cds.Close();
    cds.FieldDefs().Clear();
    for (const QString &c : campos)
        cds.FieldDefs().Add(c, ftString, 150);
    cds.CreateDataSet();
    for (qry.First(); !qry.Eof(); qry.Next()) {
        cds.Append();
        for (const QString &c : campos)
            cds.FieldByName(c).SetAsString(qry.FieldByName(c).AsString());
        cds.Post();
    }
    cds.First();
    qry.First();
}

// The query's row at the 1-based position.
void VaiPara(TZQuery &qry, int recNo)
{
    // Position 3 takes two steps from the first row; position 1 or less stays on the first, and a
    // position past the end stops at Eof.
    qry.First();
    for (int i = 1; i < recNo && !qry.Eof(); ++i)
        qry.Next();
}

QString Campo(const TZQuery &qry, const char *nome) { return qry.FieldByName(QString::fromLatin1(nome)).AsString(); }

} // namespace

// ---- Customer --------------------------------------------------------------

void TCaixa::edCodClienteEnter() { SelecionaTudo(edCodCliente); }

// Pads the typed code, so "7" looks for "00007", and shows the padded form once the customer is
// accepted. An unknown customer or one of another state leaves both edits empty and brings the
// focus back here.
void TCaixa::edCodClienteExit()
{
    if (edCodCliente->text().isEmpty())
        return;
    const QString cinco = CodigoCadastro(StrToInt(edCodCliente->text()));
    qryConsultaFB.Close();
    qryConsultaFB.SQL.Clear();
    qryConsultaFB.SQL.Add(QStringLiteral("select CODIGO, COMERC, CGC, UF from ARQCLIC where CODIGO = :CODIGO"));
    qryConsultaFB.ParamByName(QStringLiteral("CODIGO")).SetAsString(cinco);
    // If the open is skipped, the query stays closed and the check below takes it as empty, so
    // "123456" ends like an unknown code, without a message.
    if (FitsColumn(*qryConsultaFB.Connection, QStringLiteral("ARQCLIC"), QStringLiteral("CODIGO"), cinco))
        qryConsultaFB.Open(); // a longer code: no customer has it
    if (qryConsultaFB.IsEmpty()) {
        edCodCliente->clear();
        edNomeCliente->clear();
        edCodCliente->setFocus();
        return;
    }
    // The state is compared after the lookup and not in the where clause, so that a customer of
    // another state gets an explanation instead of looking unknown.
    if (Campo(qryConsultaFB, "UF") != frmConfFIS->emitUF) {
        ShowMessage(QStringLiteral("Cliente fora do UF do emitente\rEmita NFE para o mesmo."));
        edCodCliente->clear();
        edNomeCliente->clear();
        edCodCliente->setFocus();
        return;
    }
    edCodCliente->setText(cinco);
    edNomeCliente->setText(Campo(qryConsultaFB, "COMERC"));
}

void TCaixa::edNomeClienteEnter() { SelecionaTudo(edNomeCliente); }

// Looks for the text anywhere in the name or the CGC, among customers of the issuer's state only.
// No row clears the edits, one row fills them at once, and more open the pick list.
void TCaixa::edNomeClienteKeyDown()
{
    if (edNomeCliente->text().isEmpty())
        return;
    // A length of 0 or less skips the check, so that a column whose length is not known does not
    // refuse every name.
    if (const int n = ColumnLength(*qryConsultaFB.Connection, QStringLiteral("ARQCLIC"), QStringLiteral("COMERC"));
        n > 0 && edNomeCliente->text().size() > n) {
        ShowMessage(QStringLiteral("Cliente não encontrado: o nome tem no máximo %1 caracteres").arg(n));
        edCodCliente->clear();
        edNomeCliente->clear();
        Foco(edNomeCliente);
        return;
    }
    qryConsultaFB.Close();
    qryConsultaFB.SQL.Clear();
    // position() compares plain text, so "100%" finds only names holding those four characters,
    // which a like pattern would not do. The casts give the parameter its width of 80: if COMERC
    // grows, they have to grow with it, because the length check above follows the column.
    qryConsultaFB.SQL.Add(QStringLiteral(
        "select CODIGO, CGC, COMERC, UF from ARQCLIC where (position(cast(:TEXTO as varchar(80)) in COMERC) > 0 "
        "or position(upper(cast(:TEXTO as varchar(80))) in CGC) > 0) and UF = :UF"));   // a CNPJ's letters in upper case
    qryConsultaFB.ParamByName(QStringLiteral("TEXTO")).SetAsString(edNomeCliente->text());
    qryConsultaFB.ParamByName(QStringLiteral("UF")).SetAsString(frmConfFIS->emitUF);
    qryConsultaFB.Open();
    const int linhas = qryConsultaFB.RecordCount();
    if (linhas == 0) {
        edCodCliente->clear();
        edNomeCliente->clear();
        Foco(edNomeCliente);
    } else if (linhas == 1) {
        qryConsultaFB.First();
        if (Campo(qryConsultaFB, "UF") != frmConfFIS->emitUF) {
            ShowMessage(QStringLiteral("Cliente fora do UF do emitente\rEmita NFE para o mesmo."));
            edCodCliente->clear();
            edNomeCliente->clear();
            Foco(edCodCliente);
            return;
        }
        edCodCliente->setText(CodigoCadastro(StrToInt(Campo(qryConsultaFB, "CODIGO"))));
        edNomeCliente->setText(Campo(qryConsultaFB, "COMERC"));
    } else {
        // The code is emptied before the list opens because dbListaClienteExit takes an empty code
        // as a sign that nothing was chosen.
        edCodCliente->clear();
        CopiaLinhas(qryConsultaFB, cdsListaCliente, kCamposCliente);
        const QScreen *tela = fJanela.screen() ? fJanela.screen() : QApplication::primaryScreen();
        // A screen up to 1280 wide gets the 587 list; a wider one, or no screen at all, gets 948.
        dbListaCliente->resize(tela && tela->geometry().width() <= 1280 ? 587 : 948, dbListaCliente->height());
        dbListaCliente->Refresh();
        dbListaCliente->show();
        dbListaCliente->raise();
        Foco(dbListaCliente);
    }
}

// The code has to be written before the focus moves, since leaving the list runs
// dbListaClienteExit, which clears the name when the code is blank. The refusal empties both edits
// and closes the list the same way.
void TCaixa::dbListaClienteDblClick()
{
    if (cdsListaCliente.Active() && !cdsListaCliente.IsEmpty()) {
        if (cdsListaCliente.FieldByName(QStringLiteral("UF")).AsString() != frmConfFIS->emitUF) {
            ShowMessage(QStringLiteral("Cliente fora do UF do emitente\rEmita NFE para o mesmo."));
            edCodCliente->clear();
            edNomeCliente->clear();
        } else {
            Protegido([this] {
                edCodCliente->setText(
                    CodigoCadastro(StrToInt(cdsListaCliente.FieldByName(QStringLiteral("CODIGO")).AsString())));
                edNomeCliente->setText(cdsListaCliente.FieldByName(QStringLiteral("COMERC")).AsString());
            });
        }
    }
    edNomeCliente->setFocus();
}

// Chooses nothing: the code is still empty from when the list opened, so leaving the list also
// clears the searched name.
void TCaixa::dbListaClienteEsc() { edNomeCliente->setFocus(); }

void TCaixa::dbListaClienteExit()
{
    dbListaCliente->hide();
    edNomeCliente->setFocus();
    if (edCodCliente->text().trimmed().isEmpty())
        edNomeCliente->clear();
}

// ---- Product -----------------------------------------------------------------

// Fills the product edits from the current row of qryConsultaFB and
// remembers its CST and rate for the check at confirmation.
void TCaixa::pPreencheProduto(bool descricaoAparada)
{
    const TFormatSettings fs = Regional();
    edCodProd->setText(Campo(qryConsultaFB, "CODIG").trimmed());
    const QString descricao = Campo(qryConsultaFB, "DESCR");
    edDescProd->setText(descricaoAparada ? descricao.trimmed() : descricao);
    edUnProd->setText(Campo(qryConsultaFB, "UNITA"));
    edPrVendaProd->setText(Texto(qryConsultaFB.FieldByName(QStringLiteral("VENDA")).AsCurrency(), 2, fs));
    edCodBarraProd->setText(Campo(qryConsultaFB, "BARRAC"));
    vCST = Campo(qryConsultaFB, "CST");
    // While the rate edit is shown, vICMS belongs to what the cashier types there, and the
    // product's ICMG must not overwrite it.
    if (edIcms->isHidden())
        vICMS = qryConsultaFB.FieldByName(QStringLiteral("ICMG")).AsCurrency();
}

// condicao goes into the SQL as text and must contain :VALOR, so callers pass fixed strings and
// leave the typed text to valor. coluna serves only the length check. The result is left in
// qryConsultaFB; a value that is too long leaves it closed, which callers see as no rows.
void TCaixa::pBuscaProdutos(const QString &condicao, const QString &valor, const QString &coluna)
{
    qryConsultaFB.Close();
    if (!FitsColumn(*qryConsultaFB.Connection, QStringLiteral("ITENS"), coluna, valor))
        return; // longer than the column: no product has it
    qryConsultaFB.SQL.Clear();
    qryConsultaFB.SQL.Add(QStringLiteral("select CODIG, BARRAC, DESCR, UNITA, VENDA, COEFI, CST, CEST, ICMG "
                                         "from ITENS where ") +
                          condicao + QStringLiteral(" order by DESCR"));
    qryConsultaFB.ParamByName(QStringLiteral("VALOR")).SetAsString(valor);
    qryConsultaFB.Open();
}

void TCaixa::edCodProdEnter() { SelecionaTudo(edCodProd); }

void TCaixa::edCodProdKeyDown()
{
    if (edCodProd->text().isEmpty())
        return;
    // The name passed is that of the edit being searched from, whose text must survive the
    // clearing because the next line reads it.
    pLimpaCamposProd(QStringLiteral("CODIG"));
    pBuscaProdutos(QStringLiteral("CODIG = :VALOR"), CodigoProduto(edCodProd->text()), QStringLiteral("CODIG"));
    if (qryConsultaFB.IsEmpty()) {
        edCodProd->clear();
        ShowMessage(QStringLiteral("Produto não Cadastrado!"));
        Foco(edCodProd);
        return;
    }
    qryConsultaFB.First();
    // A zero price is refused only while the price edit is disabled; when it is enabled, the
    // cashier can still type a price.
    if (qryConsultaFB.FieldByName(QStringLiteral("VENDA")).AsFloat() == 0 && !edPrVendaProd->isEnabled()) {
        ShowMessage(QStringLiteral("PRECO NÃO PODE SER ZERO"));
        pLimpaCamposProd(QStringLiteral("CODIG"));
        Foco(edCodProd);
        return;
    }
    // Checked before pPreencheProduto, so a refused product does not reach the edits. With emitCRT
    // "1" the CEST is not asked for.
    if (frmConfFIS->emitCRT != u"1" && Campo(qryConsultaFB, "CST") == u"060" && Campo(qryConsultaFB, "CEST").isEmpty()) {
        ShowMessage(QStringLiteral("PRODUTO COM SUBSTITUIÇÃO TRIBUTARIA OBRIGATORIO TER CEST!"));
        Foco(edCodProd);
        return;
    }
    pPreencheProduto(true);
}

void TCaixa::edDescProdEnter() { SelecionaTudo(edDescProd); }

// With several matches, qryConsultaFB must stay open on this result while the list is shown,
// because dbListaProdutoDblClick goes back to it for the chosen row.
void TCaixa::edDescProdKeyDown()
{
    if (edDescProd->text().isEmpty())
        return;
    pLimpaCamposProd(QStringLiteral("DESCR"));
    pBuscaProdutos(QStringLiteral("position(cast(:VALOR as varchar(120)) in DESCR) > 0"), edDescProd->text(), QStringLiteral("DESCR"));
    const int linhas = qryConsultaFB.RecordCount();
    if (linhas == 0) {
        edCodProd->clear();
        ShowMessage(QStringLiteral("Produto não Cadastrado!"));
        Foco(edCodProd);
    } else if (linhas == 1) {
        qryConsultaFB.First();
        pPreencheProduto(false);
    } else {
        CopiaLinhas(qryConsultaFB, cdsListaProduto, kCamposProduto);
        dbListaProduto->setGeometry(0, 0, pnlProduto->width(), 150);
        dbListaProduto->Refresh();
        dbListaProduto->show();
        dbListaProduto->raise();
        Foco(dbListaProduto);
    }
}

// The list holds copies as text, so the query is moved to the same position and the edits are
// filled from there, with VENDA and ICMG read as currency. Choosing row 2 of the list fills from
// row 2 of the query.
void TCaixa::dbListaProdutoDblClick()
{
    if (!cdsListaProduto.Active() || cdsListaProduto.IsEmpty())
        return;
    VaiPara(qryConsultaFB, cdsListaProduto.RecNo());
    pPreencheProduto(true);
    // Moving the focus on is what hides the list, through dbListaProdutoExit.
    SelectNext(dbListaProduto);
}

void TCaixa::dbListaProdutoEsc() { edCodProd->setFocus(); }

void TCaixa::dbListaProdutoExit() { dbListaProduto->hide(); }

void TCaixa::edCodBarraProdChange()
{
    // This text stands for no barcode; once it is cleared, edCodBarraProdKeyDown returns at its
    // empty check instead of searching for it.
    if (edCodBarraProd->text().trimmed() == u"SEM GETIN")
        edCodBarraProd->clear();
}

void TCaixa::edCodBarraProdEnter() { SelecionaTudo(edCodBarraProd); }

// A barcode shared by several products is refused without a pick list, and none of them is filled
// in. An unknown barcode only takes the focus back, without a message.
void TCaixa::edCodBarraProdKeyDown()
{
    if (edCodBarraProd->text().isEmpty())
        return;
    pLimpaCamposProd(QStringLiteral("BARRAC"));
    pBuscaProdutos(QStringLiteral("BARRAC = :VALOR"), edCodBarraProd->text(), QStringLiteral("BARRAC"));
    const int linhas = qryConsultaFB.RecordCount();
    if (linhas == 0) {
        Foco(edCodBarraProd);
    } else if (linhas == 1) {
        qryConsultaFB.First();
        pPreencheProduto(true);
    } else {
        ShowMessage(QStringLiteral("Mais de um produto com mesmo codigo de barra"));
        Foco(edCodBarraProd);
    }
}
