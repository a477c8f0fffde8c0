// What the NFC-e list needs of the sale counter to load a stored sale into
// it: the counter's controls by their names, its reset, its item and payment
// lists and its CodigoNota. The main window fills it from its counter; tests
// from a few plain widgets.
//
//   TCaixaNFCE caixa{...};                              // the counter's controls
//   CarregaVendaNoCaixa(con, 12, "CANCELADA", caixa);   // loaded, btEnviaBFCE disabled
//   *caixa.CodigoNota;                                  // 12
#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QTimer;
class QWidget;
class TClientDataSet;
class TZConnection;

struct TCaixaNFCE {
    std::function<void()> pLimpaCampos;  // empties the counter
    QTimer *tVerificaGravar = nullptr;   // enables the store button while the payment covers the total
    QWidget *btGerar = nullptr, *btEnviaBFCE = nullptr, *btLimpaNFCE = nullptr, *btMenu = nullptr,
            *btConsultarNFCE = nullptr, *btClose = nullptr;
    QWidget *pnlDadosVenda = nullptr, *pnlCupomVisual = nullptr;
    QLineEdit *edCodProd = nullptr, *edCodCliente = nullptr, *edNomeCliente = nullptr, *edVlrTotalVenda = nullptr,
              *edDesValor = nullptr, *edDescPerc = nullptr, *edTotalRec = nullptr, *edVlrRecebido = nullptr,
              *edTroco = nullptr;
    TClientDataSet *cdsItens = nullptr;      // COD, QUANT, VALOR, DESCRICAO, TOTAL, CODBARRAS, UN, ALIQ_ICMS
    TClientDataSet *cdsFormaPgto = nullptr;  // DESCRICAO, VALOR, COD
    int *CodigoNota = nullptr;               // NFCE_CAPA.CODIGO of the sale in the counter
};

// Loads the stored sale `codigo` (its header, items and payments) into the
// counter. A sale whose status still lets it be sent ("GERADA", "PENDENTE")
// gets the store timer and the send button; any other is shown only.
// Numbers with the workstation's decimal separator.
void CarregaVendaNoCaixa(TZConnection &con, int codigo, const QString &status, TCaixaNFCE &caixa);
