// The rows of a counter sale: the header in NFCE_CAPA (inserted with the key
// the database gives it, taken from the insert itself, or updated), its
// items in NFCE_ITENS and its payments in NFCE_PGTO (both rewritten whole).
// Every statement commits on its own; two workstations storing at the same
// moment each get their own key.
//
//   Counter::TVendaBalcao venda;              // codigoNota 0: a new sale
//   venda.itens.push_back({"123", "ARROZ", "789...", "UN", 2, 3.99, 7.98, 0});
//   Counter::GravaVenda(con, venda);          // venda.codigoNota: the new key
#pragma once

#include <QString>

#include <vector>

class TZConnection;

namespace Counter {

struct TVendaItem {
    QString cod, descricao, codBarras, un;
    double quant = 0, valor = 0, total = 0, aliqIcms = 0; // already rounded
};

struct TVendaPagamento {
    QString cod; // as typed: storing needs a whole number
    QString descricao;
    double valor = 0;
};

struct TVendaBalcao {
    int codigoNota = 0;   // the NFCE_CAPA key; 0 until the header exists
    QString codCliente;   // empty: a sale without a customer
    double subTotal = 0, descValor = 0, descPerc = 0, total = 0, recebido = 0, troco = 0;
    std::vector<TVendaItem> itens;
    std::vector<TVendaPagamento> pagamentos;
};

// Writes the sale. codigoNota holds the header's key as soon as the header
// exists, also when a later statement raises (EZSQLException, or
// EConvertError for a payment code that is no whole number), so that
// storing again rewrites the same sale.
void GravaVenda(TZConnection &con, TVendaBalcao &venda);

} // namespace Counter
