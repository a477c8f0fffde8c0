// Test support of the stock's synchronisation: stored sales (NFCE_CAPA) and
// their items (NFCE_ITENS), as the counter keeps them.
//
//   Sale(db.connection, 1, 101, u"AUTORIZADA"_s);   // sale 1, number 101, to customer 7 kCustomer
//   Item(db.connection, 1, 1, u"1"_s, 1.5, 2.25);  // its first item: 1.5 of product "1" at 2.25
#pragma once

#include "platform/db/z_query.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace sync_test {

// The customer of every stored sale: longer than the legacy store's 42.
inline const QString kCustomer = QStringLiteral("CLIENTE COM UM NOME BEM MAIS COMPRIDO QUE QUARENTA E DOIS");

// Runs an insert with its parameters by name.
inline void Insert(TZConnection &con, const QString &sql, const QVariantMap &values)
{
    TZQuery q(&con);
    q.SQL.Add(sql);
    for (auto v = values.begin(); v != values.end(); ++v)
        q.ParamByName(v.key()).SetValue(v.value());
    q.ExecSQL();
}

// A sale of 02/01/2025 10:00 to customer 7; `number` null while never numbered.
inline void Sale(TZConnection &con, int code, const QVariant &number, const QString &status)
{
    Insert(con,
           QStringLiteral("insert into NFCE_CAPA (CODIGO, DATA_NF, HORA_NF, NUMERO_NF, STATUS_NF, DEST_COD, DEST_NOME) "
                          "values (:C, '2025-01-02', '10:00:00', :N, :S, 7, :D)"),
           {{QStringLiteral("C"), code}, {QStringLiteral("N"), number}, {QStringLiteral("S"), status},
            {QStringLiteral("D"), kCustomer}});
}

// Item `seq` of a sale: "PRODUTO <product> D'ÁGUA", unit UN, CFOP 5102, CST 060.
inline void Item(TZConnection &con, int sale, int seq, const QString &product, double quant, double price)
{
    Insert(con,
           QStringLiteral("insert into NFCE_ITENS (COD_CAPA_NF, SEQ, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, "
                          "QUANT_VEND, PR_VENDA, VLR_TOTAL, CFOP, CST) "
                          "values (:S, :Q, :P, :N, '', 'UN', :QV, :PR, :T, '5102', '060')"),
           {{QStringLiteral("S"), sale}, {QStringLiteral("Q"), seq}, {QStringLiteral("P"), product},
            {QStringLiteral("N"), QStringLiteral("PRODUTO ") + product + QStringLiteral(" D'ÁGUA")},
            {QStringLiteral("QV"), quant}, {QStringLiteral("PR"), price}, {QStringLiteral("T"), quant * price}});
}

} // namespace sync_test
