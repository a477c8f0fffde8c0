// The stock of the SPED Fiscal inventory (block H): the products with stock
// of the legacy itens.dbf and of the program's register (ITENS: products
// received through "ENTRADAS"), each once in code order; a product both
// hold takes its row of itens.dbf. The register's products that itens.dbf
// does not hold come also as items of block 0.
//
//   for (const TProdutoEmEstoque &p : Estoque(ad.Table(u"itens"_s), con))
//       h010->QTD = p.quant;               // 120 of "1" (legacy), 5 of "900" (register)
#pragma once

#include "fiscalfiles/sped_legacy_items.h"
#include "fiscal/core/currency.h"

#include <QList>
#include <QString>

class TZConnection;

struct TProdutoEmEstoque {
    QString codigo;       // trimmed
    QString unidade;      // trimmed, upper case, as its 0190
    double quant = 0;
    double custo = 0;     // the unit cost of H010
    Currency valor;       // the stock's value: cost (custoa of itens.dbf) times quantity, to the cent
    QString cst;
    double icms = 0;      // the ICMS rate
};

// The register's products with stock above 0 that itens.dbf does not hold.
struct TProdutoDoRegistro {
    SpedLegacy::TItem item;
    TProdutoEmEstoque estoque;
};
QList<TProdutoDoRegistro> ProdutosSoDoRegistro(TZConnection &con, const dbf::DbfTable &itens);

// The stock of both, in code order (the codes as both keep them, right-aligned to 13).
QList<TProdutoEmEstoque> Estoque(const dbf::DbfTable &itens, TZConnection &con);
