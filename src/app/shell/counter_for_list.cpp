/*
 * Builds the link through which a stored sale is loaded into the counter. Controls are handed over
 * as the counter's own pointers, and the lists and CodigoNota by address, so what is written
 * through the link changes the live counter.
 */
#include "app/shell/counter_for_list.h"

#include "app/counter/caixa.h"

#include <QFrame>
#include <QPushButton>

TCaixaNFCE CaixaParaConsulta(TCaixa &c)
{
    TCaixaNFCE k;
    // The lambda keeps a reference to the counter, not to the returned link, so the link itself
    // can be copied or moved freely.
    k.pLimpaCampos = [&c] { c.pLimpaCampos(); };
    k.tVerificaGravar = c.tVerificaGravar;
    k.btGerar = c.btGerar;
    k.btEnviaBFCE = c.btEnviaBFCE;
    k.btLimpaNFCE = c.btLimpaNFCE;
    k.btMenu = c.btMenu;
    k.btConsultarNFCE = c.btConsultarNFCE;
    k.btClose = c.btClose;
    k.pnlDadosVenda = c.pnlDadosVenda;
    k.pnlCupomVisual = c.pnlCupomVisual;
    k.edCodProd = c.edCodProd;
    k.edCodCliente = c.edCodCliente;
    k.edNomeCliente = c.edNomeCliente;
    k.edVlrTotalVenda = c.edVlrTotalVenda;
    k.edDesValor = c.edDesValor;
    k.edDescPerc = c.edDescPerc;
    k.edTotalRec = c.edTotalRec;
    k.edVlrRecebido = c.edVlrRecebido;
    k.edTroco = c.edTroco;
    k.cdsItens = &c.cdsItens;
    k.cdsFormaPgto = &c.cdsFormaPgto;
    k.CodigoNota = &c.CodigoNota;
    return k;
}
