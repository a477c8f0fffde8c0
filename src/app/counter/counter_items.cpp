// The counter's items: ICMS rate, quantity and price with the bar-to-
// kilogram conversion, confirming a product, the line total and the
// subtotal, removing an item and editing its quantity in the grid.
#include "app/counter/caixa.h"

#include "app/counter/counter_math.h"
#include "app/counter/counter_support.h"
#include "fiscal/core/convert_error.h"
#include "platform/db/z_query.h"
#include "platform/ui/grid/db_grid.h"

#include <QLineEdit>

using namespace Counter;

// ---- ICMS rate, quantity, price ------------------------------------------

void TCaixa::edIcmsEnter()
{
    // Without a product code there is nothing to rate, so the cashier is sent back to the code
    // field.
    if (edCodProd->text().isEmpty())
        edCodProd->setFocus();
    SelecionaTudo(edIcms);
}

void TCaixa::edIcmsExit()
{
    // An empty rate may be left here; btConfirmaProdClick is what refuses it, and only while the
    // field is not hidden.
    if (edIcms->text().isEmpty())
        return;
    // The rate is read as a whole number and must be in AliquotaValida's list: 18 passes, 19
    // brings the message and puts the focus back. vICMS is set only after that test, so a refused
    // rate never reaches it.
    const int aliquota = ReadInteger(edIcms->text(), QStringLiteral("ICMS"));
    if (!AliquotaValida(aliquota)) {
        ShowMessage(QStringLiteral("ALIQUOTA INVALIDA"));
        edIcms->selectAll();
        edIcms->setFocus();
        return;
    }
    vICMS = Arredondado(edIcms->text(), 0, Regional());
}

void TCaixa::edQuantProdEnter()
{
    if (edCodProd->text().isEmpty())
        edCodProd->setFocus();
    SelecionaTudo(edQuantProd);
}

bool TCaixa::fConverteBarras()
{
    // The unit is tested first, so the question appears only for products sold in bars. A refusal
    // leaves the three fields as they are.
    if (edUnProd->text().trimmed() != u"BR" ||
        !Pergunta(QStringLiteral("DESEJA CONVERTER BARRAS EM QUILOS?"), QStringLiteral("ATENÇÃO")))
        return false;
    // ConverteBarras raises when the product has no weight per bar or the price comes out as zero.
    // It runs before any field is written, so unit, price and quantity then still belong together.
    // With COEFI 4,5, a price of 50,00 and 2 bars become 11,1111 and 9,0000.
    const TConversaoBarras c = ConverteBarras(edPrVendaProd->text(), edQuantProd->text(),
                                              qryConsultaFB.FieldByName(QStringLiteral("COEFI")).AsCurrency(), Regional());
    // With the unit now KG a second call stops at the first test, so the quantity cannot be
    // multiplied by the weight twice.
    edUnProd->setText(QStringLiteral("KG"));
    edPrVendaProd->setText(Texto(c.preco, 4, Regional()));
    edQuantProd->setText(Texto(c.quantidade, 4, Regional()));
    return true;
}

void TCaixa::edQuantProdExit()
{
    if (edQuantProd->text().isEmpty())
        return;
    LeDigitado(edQuantProd, QStringLiteral("Quantidade"));
    // A disabled price field never gets the focus, so edPrVendaProdExit cannot offer the
    // conversion and it is offered here. With the price open to typing it waits for that handler,
    // since it needs the final price.
    if (!edPrVendaProd->isEnabled())
        fConverteBarras();
    edQuantProd->setText(Arredonda(edQuantProd->text(), 3, Regional()));
}

void TCaixa::edPrVendaProdEnter() { SelecionaTudo(edPrVendaProd); }

void TCaixa::edPrVendaProdExit()
{
    if (edPrVendaProd->text().isEmpty())
        return;
    LeDigitado(edPrVendaProd, QStringLiteral("Preço de Venda"));
    fConverteBarras();
    edPrVendaProd->setText(Arredonda(edPrVendaProd->text(), 2, Regional()));
}

// ---- Confirming a product ------------------------------------------------

void TCaixa::btConfirmaProdClick()
{
    for (const QLineEdit *e : {edCodProd, edDescProd, edUnProd, edQuantProd, edPrVendaProd})
        if (e->text().isEmpty()) {
            ShowMessage(QStringLiteral("Campos Obrigatorio não informado"));
            return;
        }
    if (!edIcms->isHidden() && edIcms->text().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("ICMS não Informado!"));
        return;
    }
    // CST 060 stands for ICMS already collected through tax substitution, so a rate above zero
    // contradicts it.
    if (vCST == u"060" && vICMS > Currency()) {
        ShowMessage(QStringLiteral("CST INVALIDO!"));
        return;
    }
    const TFormatSettings fs = Regional();
    // Both texts are computed before Append: one that is not a number raises while no row is open
    // yet. An empty rate is stored as zero with four decimals.
    const QString quant = Arredonda(edQuantProd->text(), 4, fs);
    const QString aliq = edIcms->text().isEmpty() ? Texto(0, 4, fs) : Arredonda(edIcms->text(), 4, fs);
    cdsItens.Append();
    try {
        cdsItens.FieldByName(QStringLiteral("COD")).SetAsString(edCodProd->text());
        cdsItens.FieldByName(QStringLiteral("QUANT")).SetAsString(quant);
        cdsItens.FieldByName(QStringLiteral("VALOR")).SetAsString(edPrVendaProd->text());
        cdsItens.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(edDescProd->text());
        cdsItens.FieldByName(QStringLiteral("CODBARRAS")).SetAsString(edCodBarraProd->text());
        cdsItens.FieldByName(QStringLiteral("UN")).SetAsString(edUnProd->text());
        cdsItens.FieldByName(QStringLiteral("ALIQ_ICMS")).SetAsString(aliq);
        cdsItens.Post();
    } catch (...) {
        // Only a row still being inserted is dropped; once posted it stays, even if the exception
        // came later. Rethrowing skips the clearing below, so the typed product remains in the
        // fields.
        if (cdsItens.State() == dsInsert)
            cdsItens.Cancel();
        dbProdVendidos->Refresh();
        throw;
    }
    btCancProdClick();
}

void TCaixa::btCancProdClick()
{
    pLimpaCamposProd(QString());
    edCodProd->setFocus();
}

// ---- Line total, subtotal --------------------------------------------------

void TCaixa::cdsItensCalcFields(TClientDataSet &DataSet)
{
    // TOTAL is a calculated field, derived here from the row's two texts. It is empty while either
    // of them is, as in a row just appended.
    DataSet.FieldByName(QStringLiteral("TOTAL"))
        .SetAsString(TotalLinha(DataSet.FieldByName(QStringLiteral("QUANT")).AsString(),
                                DataSet.FieldByName(QStringLiteral("VALOR")).AsString(), Regional()));
}

void TCaixa::cdsItensAfterPost()
{
    dbProdVendidos->Refresh();
    pCalculaSubTotal();
}

void TCaixa::cdsItensAfterDelete()
{
    dbProdVendidos->Refresh();
    pCalculaSubTotal();
}

void TCaixa::pCalculaSubTotal()
{
    // While consultaNF is set the totals on screen are left alone, whatever happens to the item
    // list.
    if (consultaNF)
        return;
    try {
        const TFormatSettings fs = Regional();
        // Computed before any field is touched: a row that cannot be read raises here and leaves
        // all six fields as they were.
        const Currency subTotal = SubTotalItens(cdsItens, fs);
        edVlrTotalVenda->setText(Texto(subTotal, 2, fs));
        // Discount, amount received and change were worked out against the previous subtotal, so
        // each item change sets them back to zero.
        edDesValor->setText(Texto(0, 2, fs));
        edDescPerc->setText(Texto(0, 2, fs));
        edTotalRec->setText(Texto(subTotal, 2, fs));
        edVlrRecebido->setText(Texto(0, 2, fs));
        edTroco->setText(Texto(0, 2, fs));
        pEsvaziaPagamentos();
    } catch (const std::exception &) {
        // What was written stays; the next item change computes again.
    }
}

// ---- Removing an item, editing its quantity -------------------------------

void TCaixa::dbProdVendidosDblClick()
{
    if (!cdsItens.Active() || cdsItens.IsEmpty())
        return;
    if (Pergunta(QStringLiteral("Deseja realmente excluir Produto ?"), QStringLiteral("Atenção")))
        cdsItens.Delete();
}

void TCaixa::dbProdVendidosKeyPress() { edCodProd->setFocus(); }
