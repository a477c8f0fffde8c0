/*
 * Brings a column's type into one spelling from two sources: the text of an ALTER TABLE statement,
 * taken apart by a regular expression, and a row of Firebird's catalogue, translated from its
 * numeric type codes. TipoDaColuna builds its query around kColunasDoTipo, whose aliases are the
 * field names TipoFirebird reads, so the two must change together.
 */
#include "data/schema/column_type.h"

#include "platform/db/z_query.h"

#include <QRegularExpression>

const char *const kColunasDoTipo =
    "f.RDB$FIELD_TYPE as TIPO, coalesce(f.RDB$FIELD_SUB_TYPE, 0) as SUBTIPO, "
    "coalesce(f.RDB$FIELD_SCALE, 0) as ESCALA, coalesce(f.RDB$FIELD_PRECISION, 0) as PRECISAO, "
    "f.RDB$CHARACTER_LENGTH as TAMANHO, f.RDB$SEGMENT_LENGTH as SEGMENTO";

std::optional<TColunaAdicionada> ColunaAdicionada(const QString &sql)
{
    // Anchored at both ends: after the closing bracket only blanks and one semicolon may follow,
    // otherwise there is no match.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*ALTER\s+TABLE\s+(\w+)\s+ADD\s+(\w+)\s+([A-Z][A-Z ]*(?:\(\s*\d+\s*(?:,\s*\d+\s*)?\))?)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return std::nullopt;
    QString tipo = m.captured(3).toUpper().simplified();
    // simplified() has left at most one blank in a row, so one pass on each side of a sign is
    // enough: "numeric( 16 , 2 )" ends as "NUMERIC(16,2)".
    for (const char *sinal : {"(", ",", ")"})
        tipo.replace(QStringLiteral(" %1").arg(QLatin1String(sinal)), QLatin1String(sinal))
            .replace(QStringLiteral("%1 ").arg(QLatin1String(sinal)), QLatin1String(sinal));
    return TColunaAdicionada{m.captured(1).toUpper(), m.captured(2).toUpper(), tipo};
}

QString TipoFirebird(const TZQuery &q)
{
    const int tipo = int(q.FieldByName("TIPO").AsInteger());
    const int sub = int(q.FieldByName("SUBTIPO").AsInteger());
    // The catalogue holds the scale as a negative power of ten: -2 for NUMERIC(16,2), turned here
    // into 2.
    const int escala = -int(q.FieldByName("ESCALA").AsInteger());
    const int precisao = int(q.FieldByName("PRECISAO").AsInteger());
    // Firebird keeps exact decimals in the integer types, so this is decided before the switch;
    // otherwise a NUMERIC(16,2) stored as type 16 would read as BIGINT.
    const bool exato = (tipo == 7 || tipo == 8 || tipo == 16) && (sub == 1 || sub == 2 || escala > 0);
    if (exato)
        return QStringLiteral("%1(%2,%3)").arg(sub == 2 ? "DECIMAL" : "NUMERIC").arg(precisao).arg(escala);
    switch (tipo) {
    case 7: return "SMALLINT";
    case 8: return "INTEGER";
    case 16: return "BIGINT";
    case 10: return "FLOAT";
    case 27: return "DOUBLE PRECISION";
    case 12: return "DATE";
    case 13: return "TIME";
    case 35: return "TIMESTAMP";
    case 14: return QStringLiteral("CHAR(%1)").arg(q.FieldByName("TAMANHO").AsInteger());
    case 37: return QStringLiteral("VARCHAR(%1)").arg(q.FieldByName("TAMANHO").AsInteger());
    case 261:
        return sub == 0 ? QStringLiteral("BLOB")
                        : QStringLiteral("BLOB SUB_TYPE %1 SEGMENT SIZE %2").arg(sub).arg(q.FieldByName("SEGMENTO").AsInteger());
    }
    // An unlisted code still gives a text (99 gives "TYPE99"), distinct from the empty one that
    // TipoDaColuna returns for an absent column.
    return QStringLiteral("TYPE%1").arg(tipo);
}

QString TipoDaColuna(TZQuery &qry, const QString &tabela, const QString &coluna)
{
    qry.Close();
    qry.SQL.Clear();
    qry.SQL.Add(QStringLiteral("select %1 from RDB$RELATION_FIELDS rf "
                               "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                               "where rf.RDB$RELATION_NAME = :TABELA and rf.RDB$FIELD_NAME = :COLUNA")
                    .arg(QLatin1String(kColunasDoTipo)));
    // Compared exactly as given: Firebird stores unquoted names in upper case, the form
    // ColunaAdicionada delivers.
    qry.ParamByName("TABELA").SetAsString(tabela);
    qry.ParamByName("COLUNA").SetAsString(coluna);
    qry.Open();
    const QString tipo = qry.IsEmpty() ? QString() : TipoFirebird(qry);
    qry.Close();
    return tipo;
}
