// Reads the rows that match a list of values, binding them in batches: one
// statement for each batch of at most `porLote` values, whose "%1" in `sql`
// stands for the batch's bound markers. `linha` is called for each row read.
//
//   LerEmLotes(con, "select CODIG, VENDA from ITENS where CODIG in (%1)", codigos, 500,
//              [&](const TZQuery &q) { precos.insert(q.FieldByName("CODIG").AsString(), ...); });
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TZConnection;
class TZQuery;

void LerEmLotes(TZConnection &con, const QString &sql, const QStringList &valores, int porLote,
                const std::function<void(const TZQuery &)> &linha);
