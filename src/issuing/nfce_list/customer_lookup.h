// The NFC-e list's customer lookup in the legacy folder: the customers of
// arqclic.dbf whose name or tax number contains the typed text, of the
// state MG, the connection opened afresh first.
//
//   const auto clientes = ClientesLegado(dm.adConexao, "SILVA");
//   clientes[0].codigo;   // "00012" (five digits), .cgc "123.456.789-09", .comerc "JOAO SILVA"
#pragma once

#include <QString>

#include <vector>

namespace dbf {
class DbfConnection;
}

struct TClienteLegado {
    QString codigo;  // five digits with leading zeros
    QString cgc, comerc;
};

// Raises dbf::DbfError when the folder or the table cannot be read.
std::vector<TClienteLegado> ClientesLegado(dbf::DbfConnection &adConexao, const QString &texto);
