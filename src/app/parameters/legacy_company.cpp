/*
 * Reads product groups from the legacy LINHA table as display text and rewrites one character of
 * CARACTE4 in memo1. Reading either reuses a connection as it stands or brackets it with a fresh
 * open and a close. The write takes the first row's text, splices crt in, then stores the result
 * in all rows.
 */
#include "app/parameters/legacy_company.h"

#include "platform/dbf/dbf.h"
#include "platform/dbf/dbf_connection.h"

QStringList GruposProduto(dbf::DbfConnection &adConexao)
{
    QStringList grupos;
    const dbf::DbfTable linha = adConexao.Table(QStringLiteral("LINHA"));
    for (const dbf::DbfRecord &r : linha.Select({}, dbf::DbfOrder{QStringLiteral("DESCRI")})) {
        const QString descri = r.Value(QStringLiteral("DESCRI")).toString().trimmed();
        if (!descri.isEmpty())
            grupos << r.Value(QStringLiteral("GRUPO")).toString().trimmed() + " - " + descri;
    }
    return grupos;
}

QStringList LerGruposProduto(dbf::DbfConnection &adConexao)
{
    // Declared before Open, so the destructor closes the connection even when Open or the read
    // throws.
    struct Fechar {
        dbf::DbfConnection &c;
        ~Fechar() { c.Close(); }
    } fechar{adConexao};
    adConexao.Close();
    adConexao.Open();
    return GruposProduto(adConexao);
}

QString TextoCrtCaracte4(const QString &antigo, const QString &crt)
{
    // mid counts from 0, so index 76 is character 77: an 80-character text keeps 75 + 4 of its
    // own.
    return antigo.left(75) + crt + antigo.mid(76);
}

void pGravaCrtMemo1(dbf::DbfConnection &adConexao, const QString &crt)
{
    dbf::DbfTable memo1 = adConexao.Table(QStringLiteral("memo1"));
    const QList<dbf::DbfRecord> rows = memo1.Select();
    if (rows.isEmpty())
        return;
    const QString texto = TextoCrtCaracte4(rows.first().Value(QStringLiteral("CARACTE4")).toString(), crt);
    memo1.Update({}, {dbf::DbfAssignment::Set(QStringLiteral("CARACTE4"), texto)});
}
