// The rows of a counter sale: the header in NFCE_CAPA (inserted with the key
// the database gives it, taken from the insert itself, or updated), its
// items in NFCE_ITENS and its payments in NFCE_PGTO (both rewritten whole).
// Every statement commits on its own; two workstations storing at the same
// moment each get their own key.
//
//   Counter::TVendaBalcao venda;              // codigoNota 0: a new sale
//   venda.itens.push_back({"123", "ARROZ", "789...", "UN", 2, Currency::FromRaw(39900), Currency::FromRaw(79800), 0});
//   Counter::GravaVenda(con, venda);          // venda.codigoNota: the new key
#pragma once

#include "fiscal/core/currency.h"

#include <QString>

#include <vector>

class TZConnection;

namespace Counter {

struct TVendaItem {
    QString cod, descricao, codBarras, un;
    Currency quant, valor, total, aliqIcms; // already rounded
};

struct TVendaPagamento {
    QString cod; // as typed: storing needs a whole number
    QString descricao;
    Currency valor;
};

struct TVendaBalcao {
    int codigoNota = 0;   // the NFCE_CAPA key; 0 until the header exists
    QString codCliente;   // empty: a sale without a customer
    Currency subTotal, descValor, descPerc, total, recebido, troco;
    std::vector<TVendaItem> itens;
    std::vector<TVendaPagamento> pagamentos;
};

// Writes the sale. codigoNota holds the header's key as soon as the header
// exists, also when a later statement raises (EZSQLException, or
// EConvertError for a payment code that is no whole number), so that
// storing again rewrites the same sale.
void GravaVenda(TZConnection &con, TVendaBalcao &venda);

} // namespace Counter
