/*
 * Works out the fill that goes before a code, without the code itself, and finds a city's number
 * by exact match on bound UF and CIDADE.
 */
#include "data/shared_routines.h"

#include "platform/db/z_query.h"

namespace SharedRoutines {

QString fGeraEspacoCodigo(const QString &cod, int quantMax, const QString &carac)
{
    // Negative for a code longer than quantMax, which also gives no fill.
    const qsizetype n = quantMax - cod.size();
    return n > 0 ? carac.repeated(n) : QString();
}

int fLocCodCidade(TZConnection &con, const QString &UF, const QString &Cidade)
{
    TZQuery qry(&con);
    qry.SQL.Add(QStringLiteral("select CODMUN from CODIGO_CID where UF = :UF and CIDADE = :CIDADE"));
    qry.ParamByName(QStringLiteral("UF")).SetAsString(UF);
    qry.ParamByName(QStringLiteral("CIDADE")).SetAsString(Cidade);
    qry.Open();
    if (qry.IsEmpty())
        return 0;
    qry.First();
    return int(qry.FieldByName(QStringLiteral("CODMUN")).AsInteger());
}

} // namespace SharedRoutines
