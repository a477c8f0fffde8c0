// Sold items out to the legacy store: each exported item of an authorised
// or offline-issued sale becomes a row of "filanca" and lowers the legacy
// "quant" of its product; the cancellation of an exported sale removes its
// rows and gives the quantity back. NFCE_ITENS keeps what was exported.
//
//   TExportacaoEstoque exp;                          // dia: today
//   exp.Executa(dmConexao->conexFDB, dmConexao->adConexao, progresso);
//   // filanca: chav "0000124", data the export day, quant "    1.5000"
#pragma once

#include <QDate>

class TProgressoSync;
class TZConnection;

namespace dbf {
class DbfConnection;
}

struct TExportacaoEstoque {
    QDate dia = QDate::currentDate(); // the day written into filanca's data

    // Selects the items not yet exported of sales "AUTORIZADA" and
    // "CONTIGENCIA", and the exported items of sales "CANCELADA" whose
    // cancellation is not yet exported (an item cancelled before it was
    // ever exported has nothing to give back and is left out). Each item is
    // marked (EST_EXPO, EST_EXPO_CANC) right after its legacy write, so a
    // run that stops part-way leaves the rest for the next. A sold item
    // whose product cannot be written takes its filanca row back before the
    // error is raised. Returns the items exported.
    int Executa(TZConnection &conexFDB, dbf::DbfConnection &legado, TProgressoSync &progresso) const;
};

// The movement key that follows the highest chav of filanca ("0000001" when
// it is empty), seven digits.
QString fProximaChave(dbf::DbfConnection &legado);
