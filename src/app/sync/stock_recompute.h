// The stock of every product rebuilt from its movements, by the one rule of
// data/stock_movement.h: counts, goods receipts and manual entries in;
// numbered sales, saved NF-e and manual exits out; cancelled, withdrawn and
// voided documents not counted. Since every movement moves the stock as it
// is recorded, on a consistent database nothing changes; what does change
// is returned, so that the window can say so.
//
//   TSemProgresso progresso;
//   auto mudou = pReprocessaEstoque(dmConexao->conexFDB, progresso);   // empty: nothing to mend
//   TextoReprocessamento(mudou);   // "ESTOQUE REPROCESSADO: 1 PRODUTO ALTERADO\r            7 - CAFE: 6 -> 4"
#pragma once

#include <QString>

#include <vector>

class TProgressoSync;
class TZConnection;

struct TEstoqueAlterado {
    QString codig, descr;
    double antes = 0, depois = 0;
};

// Every ITENS row in order of CODIG; a blank code keeps its stock. A
// product whose stock differs from its movements gets theirs, each update
// committed on its own; an error stops the run (raised), the products done
// keep their new stock. The progress advances for every product with
// "CODIG - DESCR". Returns the products changed, in that order.
std::vector<TEstoqueAlterado> pReprocessaEstoque(TZConnection &conexFDB, TProgressoSync &progresso);

// The message of a recomputation that changed something (at most 20
// products named, then how many more); empty when nothing changed.
QString TextoReprocessamento(const std::vector<TEstoqueAlterado> &alterados);
