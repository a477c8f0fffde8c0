// The legacy store's tables that the parameters window reads and writes:
// the product groups of LINHA and the tax-regime character of the company
// record memo1.
//
//   GruposProduto(dmConexao->adConexao)   // {"01 - BEBIDAS", "02 - LIMPEZA"}
//   LerGruposProduto(dmConexao->adConexao) // the same; the folder closed afterwards
//   TextoCrtCaracte4("0123...", "3")      // character 76 replaced by "3"
//   pGravaCrtMemo1(dmConexao->adConexao, "3");
#pragma once

#include <QString>
#include <QStringList>

namespace dbf {
class DbfConnection;
}

// "GRUPO - DESCRI" (both trimmed) of every LINHA row with a description,
// by DESCRI. Raises dbf::DbfError.
QStringList GruposProduto(dbf::DbfConnection &adConexao);
// The same, with the legacy folder opened again for the read and closed
// after it, also when it fails.
QStringList LerGruposProduto(dbf::DbfConnection &adConexao);

// Characters 1 to 75 of the old text, then crt, then the characters from
// position 77 on; a text shorter than 76 gets crt after its whole text.
QString TextoCrtCaracte4(const QString &antigo, const QString &crt);
// Sets CARACTE4 of every memo1 row to the first row's text with the tax
// regime put in. Raises dbf::DbfError (a lock another program holds, a
// missing table); nothing is written when the table has no row.
void pGravaCrtMemo1(dbf::DbfConnection &adConexao, const QString &crt);
