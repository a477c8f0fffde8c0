// The stock and product-list reports' queries: the product filter and the
// order of the stock report, the supplier of the product list (a product
// belongs to it when its FORNECEDOR text begins with the supplier's
// five-digit code and " - ").
//
//   Relatorios::ConsultaEstoque(u"COM ESTOQUE"_s, false).Aplicar(qryEstoque);  // ESTOQUE > 0, by CODIG
//   Relatorios::ConsultaProdutos(u"7"_s, true)     // FORNECEDOR starting "00007 - ", by DESCR
#pragma once

#include "registers/reports/sales_report.h"

namespace Relatorios {

inline constexpr char16_t kTodosProdutos[] = u"TODOS PRODUTOS";
inline constexpr char16_t kComEstoque[] = u"COM ESTOQUE";
inline constexpr char16_t kEstoqueZerado[] = u"ESTOQUE ZERADO OU NEGATIVO";

// "TODOS PRODUTOS": every row; "COM ESTOQUE": stock above zero; any other
// text: stock below zero.
TConsulta ConsultaEstoque(const QString &filtroProdutos, bool porDescricao);
// An empty supplier code lists every product.
TConsulta ConsultaProdutos(const QString &codFornecedor, bool porDescricao);
// The supplier code as ARQFOR keeps it: right-aligned with "0" to 5.
QString CodigoFornecedor(const QString &digitado);

} // namespace Relatorios
