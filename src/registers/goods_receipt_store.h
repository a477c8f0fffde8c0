// The goods receipt in the database: a receipt is saved, loaded back and
// deleted, each save and deletion one transaction. Stock moves in the
// database itself (ESTOQUE = ESTOQUE ± :Q), so that a change another station
// made to the same product meanwhile is kept; a line whose product is not
// registered moves no stock.
//
//   TCabecalhoEntrada cab{...};                  // number, supplier, date, key, totals
//   GravaEntrada(con, true, cab, cdsItens);      // COMPRAS_CAP, COMPRAS_ITENS, ITENS.ESTOQUE
//   std::optional<TEntradaGravada> e = LeEntrada(con, "123", "00003");
//   ExcluiEntrada(con, "123", "00003");          // lines' stock taken back, rows removed
#pragma once

#include "registers/goods_receipt_rules.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

class TClientDataSet;
class TZConnection;

struct TCabecalhoEntrada {
    QString documento, fornec, chave, serie, modelo;   // trimmed by the save
    QDate emissao;
    TTotaisEntrada calculados;
    std::array<Currency, kQtdTotaisNF> informados{};   // in the order of kTotaisNF
};

// A new receipt gets its header row (today's date and time); a stored one has
// its header updated (DATA and HORA kept), the stock of its stored lines
// taken back and its lines replaced by those of cdsItens, whose stock is
// added. Raises with the database's text, or for a rate, margin or reduction
// of 100 or more (its column holds less); nothing is written then.
void GravaEntrada(TZConnection &con, bool novo, const TCabecalhoEntrada &cab, TClientDataSet &cdsItens);

// False when no receipt has this number and supplier (nothing done).
bool ExcluiEntrada(TZConnection &con, const QString &documento, const QString &fornec);

struct TEntradaGravada {
    int reg = 0;
    QDate emissao;
    QString chave, serie, modelo;
    std::array<Currency, kQtdTotaisNF> informados{};
};
std::optional<TEntradaGravada> LeEntrada(TZConnection &con, const QString &documento, const QString &fornec);
// The stored lines of the receipt appended to cdsItens (amounts that the
// list keeps as text as decimal text; SEQ empty; FORNECEDOR as given).
void LeItensEntrada(TZConnection &con, int reg, TClientDataSet &cdsItens, const QString &fornecedor);

// True when a receipt with this number and supplier is stored.
bool EntradaExiste(TZConnection &con, const QString &documento, const QString &fornec);
