/*
 * Loads and stores the NFCE_PARAM settings through a query object lent by the caller. Reads share
 * Abrir, which leaves the query open on the result. Saving reuses the same object, builds its SQL
 * from ColunasGravadas and binds by name. The flags expand from one macro table in the column
 * list, the read and the bind, so these stay in step.
 */
#include "app/parameters/nfce_param.h"

#include "platform/db/z_query.h"

#include <QStringList>

namespace {

const QString kSelect = QStringLiteral(" select * from NFCE_PARAM ");

// The stored columns in the save's order, the flags after the nine values.
QStringList ColunasGravadas()
{
    // A column added here also needs a bind in GravarNfceParam, and a member and a read to come
    // back. DATA_HORA_CLI and DATA_HORA_PROD are left out, so a save does not touch them.
    QStringList c{"MODELO_NF", "SERIE_NF", "SEQUENCIA_NF", "PADRAO_CFOP", "PADRAO_ALIQICMS",
                  "PADRAO_CST_PROD", "GRUPO_IMPORTAR", "ALIQ_PIS", "ALIQ_COFINS"};
#define VNF_FLAG_NAME(column, control, cleared) c << QStringLiteral(#column);
    VNF_NFCE_PARAM_FLAGS(VNF_FLAG_NAME)
#undef VNF_FLAG_NAME
    return c;
}

// Closes and clears first, because the caller's query may still hold the SQL and result of an
// earlier read or save.
void Abrir(TZQuery &qry)
{
    qry.Close();
    qry.SQL.Clear();
    qry.SQL.Add(kSelect);
    qry.Open();
}

} // namespace

// Fields not set here keep the struct's initial values: empty texts, zero rates and flags off.
TNfceParam NfceParamPadrao()
{
    TNfceParam p;
    p.MODELO_NF = QStringLiteral("65");
    p.SERIE_NF = QStringLiteral("001");
    p.SEQUENCIA_NF = 1;
    return p;
}

TNfceParam LerNfceParamOuPadrao(TZQuery &qry)
{
    std::optional<TNfceParam> p = LerNfceParam(qry);
    return p ? *p : NfceParamPadrao();
}

bool ExisteNfceParam(TZQuery &qry)
{
    Abrir(qry);
    return !qry.IsEmpty();
}

std::optional<TNfceParam> LerNfceParam(TZQuery &qry)
{
    Abrir(qry);
    if (qry.IsEmpty())
        return std::nullopt;
    qry.First();
    auto texto = [&](const char *c) { return qry.FieldByName(QString::fromLatin1(c)).AsString(); };
    TNfceParam p;
    p.MODELO_NF = texto("MODELO_NF");
    p.SERIE_NF = texto("SERIE_NF");
    p.SEQUENCIA_NF = int(qry.FieldByName("SEQUENCIA_NF").AsInteger());
    p.PADRAO_CFOP = texto("PADRAO_CFOP");
    p.PADRAO_ALIQICMS = texto("PADRAO_ALIQICMS");
    p.PADRAO_CST_PROD = texto("PADRAO_CST_PROD");
    p.GRUPO_IMPORTAR = texto("GRUPO_IMPORTAR");
    p.ALIQ_PIS = qry.FieldByName("ALIQ_PIS").AsFloat();
    p.ALIQ_COFINS = qry.FieldByName("ALIQ_COFINS").AsFloat();
    p.DATA_HORA_CLI = texto("DATA_HORA_CLI");
    p.DATA_HORA_PROD = texto("DATA_HORA_PROD");
// Null, 0 and numbers other than 1 all read as off.
#define VNF_FLAG_READ(column, control, cleared) \
    p.column = !qry.FieldByName(QStringLiteral(#column)).IsNull() && qry.FieldByName(QStringLiteral(#column)).AsInteger() == 1;
    VNF_NFCE_PARAM_FLAGS(VNF_FLAG_READ)
#undef VNF_FLAG_READ
    return p;
}

// existe is taken on trust from the caller and picks the statement. The update has no where
// clause.
void GravarNfceParam(TZQuery &qry, const TNfceParam &p, bool existe)
{
    const QStringList colunas = ColunasGravadas();
    QStringList partes;
    // Gives "SERIE_NF = :SERIE_NF" for the update and ":SERIE_NF" for the insert, whose value list
    // must keep the order of colunas.
    for (const QString &c : colunas)
        partes << (existe ? c + " = :" + c : ':' + c);
    qry.Close();
    qry.SQL.Clear();
    if (existe)
        qry.SQL.Add("update NFCE_PARAM set " + partes.join(", "));
    else
        qry.SQL.Add("insert into NFCE_PARAM (" + colunas.join(", ") + ") values (" + partes.join(", ") + ")");
    qry.ParamByName("MODELO_NF").SetAsString(p.MODELO_NF);
    qry.ParamByName("SERIE_NF").SetAsString(p.SERIE_NF);
    qry.ParamByName("SEQUENCIA_NF").SetAsInteger(p.SEQUENCIA_NF);
    qry.ParamByName("PADRAO_CFOP").SetAsString(p.PADRAO_CFOP);
    qry.ParamByName("PADRAO_ALIQICMS").SetAsString(p.PADRAO_ALIQICMS);
    qry.ParamByName("PADRAO_CST_PROD").SetAsString(p.PADRAO_CST_PROD);
    qry.ParamByName("GRUPO_IMPORTAR").SetAsString(p.GRUPO_IMPORTAR);
    qry.ParamByName("ALIQ_PIS").SetAsFloat(p.ALIQ_PIS);
    qry.ParamByName("ALIQ_COFINS").SetAsFloat(p.ALIQ_COFINS);
#define VNF_FLAG_BIND(column, control, cleared) qry.ParamByName(QStringLiteral(#column)).SetAsInteger(p.column ? 1 : 0);
    VNF_NFCE_PARAM_FLAGS(VNF_FLAG_BIND)
#undef VNF_FLAG_BIND
    qry.ExecSQL();
}
