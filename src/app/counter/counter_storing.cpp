// Storing the sale on the counter: the store command (F3), the rows of the
// sale in NFCE_CAPA, NFCE_ITENS and NFCE_PGTO, and leaving the sale (F4).
#include "app/counter/caixa.h"

#include "app/counter/counter_math.h"
#include "app/counter/counter_support.h"
#include "app/counter/sale_rows.h"
#include "data/dm_conexao.h"
#include "fiscal/core/scope_guard.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Counter;

// Stores the sale and offers to send it, provided the amount received covers a total above zero. A
// failure while reading the amounts or writing the rows ends the command with the sale still on
// the counter.
void TCaixa::btGravaNFCEClick()
{
    const TFormatSettings fs = Regional();
    Currency recebido, total;
    if (!Protegido([&] {
            recebido = Numero(edVlrRecebido->text(), fs);
            total = Numero(edTotalRec->text(), fs);
        }))
        return;
    if (!(recebido >= total && total > Currency()))
        return;
    if (!Protegido([this] { pGravaDadosTb(); }))
        return; // what was written stays; the sale stays on the counter to be stored again
    if (Pergunta(QStringLiteral("Deseja enviar NFCE agora?"), QStringLiteral("Atenção")))
        btEnviaBFCEClick();
    // Runs whatever the answer and the outcome of the send; from here on the sale exists only in
    // its rows. After a successful send the counter is cleared a second time, which changes
    // nothing.
    btLimpaNFCEClick();
    // The flag is tested first, so the question appears only once the reminder has ticked.
    if (cupomContigencia &&
        Pergunta(QStringLiteral("EXISTE CUPOM EM MODO CONTIGENCIA\rDESEJA TRANSMITIR TODOS AGORA?"),
                 QStringLiteral("Atenção")))
        pTransContigencia();
}

// Copies the screen into one `TVendaBalcao` and hands it to `GravaVenda`. All numbers are read
// with the same regional settings, and a text that cannot be read raises before anything is
// written.
void TCaixa::pGravaDadosTb()
{
    const TFormatSettings fs = Regional();
    TVendaBalcao venda;
    venda.codigoNota = CodigoNota;
    venda.codCliente = edCodCliente->text();
    venda.subTotal = Numero(edVlrTotalVenda->text(), fs);
    venda.descValor = Numero(edDesValor->text(), fs);
    venda.descPerc = Numero(edDescPerc->text(), fs);
    venda.total = Numero(edTotalRec->text(), fs);
    venda.recebido = Numero(edVlrRecebido->text(), fs);
    venda.troco = Numero(edTroco->text(), fs);
    auto texto = [](TClientDataSet &cds, const char *campo) {
        return cds.FieldByName(QString::fromLatin1(campo)).AsString();
    };
    // Quantity and price keep four decimals, line total and tax rate two.
    for (cdsItens.First(); !cdsItens.Eof(); cdsItens.Next())
        venda.itens.push_back({texto(cdsItens, "COD"), texto(cdsItens, "DESCRICAO"), texto(cdsItens, "CODBARRAS"),
                               texto(cdsItens, "UN"), Arredondado(texto(cdsItens, "QUANT"), 4, fs),
                               Arredondado(texto(cdsItens, "VALOR"), 4, fs), Arredondado(texto(cdsItens, "TOTAL"), 2, fs),
                               Arredondado(texto(cdsItens, "ALIQ_ICMS"), 2, fs)});
    for (cdsFormaPgto.First(); !cdsFormaPgto.Eof(); cdsFormaPgto.Next())
        venda.pagamentos.push_back({texto(cdsFormaPgto, "COD"), texto(cdsFormaPgto, "DESCRICAO"),
                                    Numero(texto(cdsFormaPgto, "VALOR"), fs)});
    TScopeExit chave([&] { CodigoNota = venda.codigoNota; }); // the header's key, also when a later row fails
    GravaVenda(dmConexao->conexFDB, venda);
}

void TCaixa::btLimpaNFCEClick()
{
    // Enabled before `setFocus` below, since a disabled Qt widget cannot take the focus.
    btGerar->setEnabled(true);
    btGravaNFCE->setEnabled(false);
    // Stopped so that no later tick judges the emptied sale.
    tVerificaGravar->stop();
    btLimpaNFCE->setEnabled(false);
    btEnviaBFCE->setEnabled(false);
    btMenu->setEnabled(true);
    btConsultarNFCE->setEnabled(true);
    btClose->setEnabled(true);
    btGerar->setFocus();
    pnlDadosVenda->setEnabled(false);
    pnlCupomVisual->setEnabled(false);
    pLimpaCampos();
}
