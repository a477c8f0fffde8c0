// The stock of every product rebuilt from its movements: counts, goods
// receipts and manual movements in, numbered sales and manual movements out.
//
//   TSemProgresso progresso;
//   pReprocessaEstoque(dmConexao->conexFDB, progresso);
//   // ITENS.ESTOQUE = AJUSTE_EST + COMPRAS_ITENS + "E" - (sold + "S")
#pragma once

class TProgressoSync;
class TZConnection;

// Every ITENS row in order of CODIG; a blank code keeps its stock. Sales
// count once numbered, except cancelled ("CANCELADA") and withdrawn
// ("EXCLUIDA") ones, whose goods are back in stock; manual movements other
// than "E" and "S" are ignored. Each product's update commits on its own;
// an error stops the run (raised), the products done keep their new stock.
// The progress advances for every product with "CODIG - DESCR".
void pReprocessaEstoque(TZConnection &conexFDB, TProgressoSync &progresso);
