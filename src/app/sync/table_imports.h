// The two tables the legacy folder replaces whole: the CEST codes
// ("CEST.dbf" into CEST) and the municipalities ("codcid.dbf" into
// CODIGO_CID). The legacy table is read first and the program's table then
// replaced in one transaction, so a folder that cannot be read, or a row
// the database refuses, leaves the table as it was.
//
//   pImportaCest(dmConexao->conexFDB, dmConexao->adConexao, progresso);
//   pImportaCidades(dmConexao->conexFDB, dmConexao->adConexao, progresso);
#pragma once

class TProgressoSync;
class TZConnection;

namespace dbf {
class DbfConnection;
}

// CEST = cest and NCM = ncm_sh in upper case (a to z), DESCRICAO =
// descricao as text. Raises the legacy or database error; nothing changes.
void pImportaCest(TZConnection &conexFDB, dbf::DbfConnection &legado, TProgressoSync &progresso);

// UF and CIDADE in upper case, CODMUN = codigo as an integer. A row the
// database refuses (the second of one state and city) is skipped, the first
// wins; a legacy table that cannot be read raises and nothing changes.
void pImportaCidades(TZConnection &conexFDB, dbf::DbfConnection &legado, TProgressoSync &progresso);
