// The type of a table's column as Firebird's catalogue holds it, written as a
// schema step writes it, and the column that an "ALTER TABLE .. ADD" step adds.
//
//   TipoDaColuna(qry, "NFCE_CAPA", "VBASEICMS");                        // "NUMERIC(16,2)"; "" when absent
//   ColunaAdicionada("ALTER TABLE NFCE_CAPA ADD VBASEICMS NUMERIC(16,2)"); // {NFCE_CAPA, VBASEICMS, NUMERIC(16,2)}
#pragma once

#include <QString>

#include <optional>

class TZQuery;

// The column an "ALTER TABLE t ADD c type" step adds (names and type in
// upper case, blanks removed from the type); nothing for any other statement.
struct TColunaAdicionada {
    QString tabela;
    QString coluna;
    QString tipo;
};
std::optional<TColunaAdicionada> ColunaAdicionada(const QString &sql);

// The type text of one catalogue row read with the columns TIPO, SUBTIPO,
// ESCALA, PRECISAO, TAMANHO and SEGMENTO (RDB$FIELDS), as
// "NUMERIC(16,2)", "VARCHAR(44)", "DOUBLE PRECISION".
QString TipoFirebird(const TZQuery &q);

// The type of the column, or "" when the table has no such column. Reuses
// the query (closed, its text replaced).
QString TipoDaColuna(TZQuery &qry, const QString &tabela, const QString &coluna);

// The select list and joins that TipoFirebird reads, for catalogue queries.
extern const char *const kColunasDoTipo;
