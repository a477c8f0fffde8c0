// The stock of the SPED Fiscal inventory (block H) on its day: every product
// of the program's register (ITENS) with stock on that day by its movements
// (Estoque::Calculado: counts, receipts, manual movements, sales and NF-e up
// to the day), and the legacy itens.dbf's products the register does not
// hold, with their legacy quantity; each once, in code order. The unit
// value: the last goods receipt's up to the day, else the cost price, else
// what the window's setting "H010 SEM CUSTO" says (the sale price or zero),
// each product so valued named in a line for "Lista de erros". The
// register's products that itens.dbf does not hold come also as items of
// block 0 (their unit as the register keeps it; the others' as itens.dbf does).
//
//   const TInventario inv = Inventario(ad.Table(u"itens"_s), con, QDate(2024, 5, 31), TSemCusto::PrecoVenda);
//   inv.produtos[0].quant;     // 9 of "1", its receipt's 4,50 each
#pragma once

#include "fiscalfiles/sped_legacy_items.h"
#include "fiscal/core/currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TZConnection;

enum class TSemCusto { PrecoVenda, Zero };

struct TProdutoEmEstoque {
    QString codigo;       // trimmed
    QString unidade;      // trimmed, upper case, as its 0190
    double quant = 0;
    double custo = 0;     // the unit value of H010
    Currency valor;       // quantity times unit value, to the cent
    QString cst;
    double icms = 0;      // the ICMS rate
    bool soDoRegistro = false;  // ITENS holds it and itens.dbf does not: its 0200 comes from ITENS
    SpedLegacy::TItem item;     // its 0200 then
};

struct TInventario {
    QList<TProdutoEmEstoque> produtos;
    QStringList avisos;   // the products valued by the setting
};

TInventario Inventario(const dbf::DbfTable &itens, TZConnection &con, const QDate &dia, TSemCusto semCusto);
