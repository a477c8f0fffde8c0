// The stock windows in the database: a manual movement (an entry "E" or an
// exit "S" of one product, logged in MOV_AVULSA_PROD) and a physical count
// (one AJUSTE_EST row per counted line, the product's stock set to the
// count). Each save is one transaction; stock is moved or read in the
// database itself (ESTOQUE = ESTOQUE ± :Q, reads WITH LOCK), so that a change
// another station made to the product meanwhile is kept or waited for.
//
//   GravaMovimentoManual(con, codigo, "S", 2, Date());   // log row, ESTOQUE - 2
//   int n = GravaAjuste(con, {{codigo, 7, "00003 - ACME"}}, Date());   // count number n
#pragma once

#include <QDate>
#include <QString>

#include <vector>

class TZConnection;

// True for the movement types "E" (entry) and "S" (exit), letter case as typed.
bool TipoMovimentoValido(const QString &tipo);

// Logs the movement and moves the product's stock by the quantity (down for
// "S", up for "E"). Raises EDatabaseError "Produto Não Cadastrado!" when no
// ITENS row has the code, or with the database's text; nothing is written then.
void GravaMovimentoManual(TZConnection &con, const QString &codigo, const QString &tipo, double quant,
                          const QDate &data);

struct TLinhaAjuste {
    QString codigo;       // as in ITENS.CODIG
    double quant = 0;     // counted
    QString fornecedor;   // the product's supplier text
};
// One count: the next CODIGO_AJUS for all lines; for each line in order the
// product's stock read (a product without a row or a stock counts 0), the
// row with the difference to it written and the stock set to the count.
// Returns the count number. Raises with the database's text; nothing is
// written then.
int GravaAjuste(TZConnection &con, const std::vector<TLinhaAjuste> &linhas, const QDate &data);
