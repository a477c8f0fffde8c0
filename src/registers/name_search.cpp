/*
 * Runs a contains search on one column and lets the number of rows found decide whether the window
 * reads the query or the user picks from the list.
 */
#include "registers/name_search.h"

#include "registers/pick_list.h"

#include "platform/db/z_query.h"
#include "platform/ui/control_events.h"

#include <QLineEdit>
#include <QStringList>

#include <vector>

TAchados TBuscaPorNome::Enter(QKeyEvent *key, TZQuery &q) const
{
    if (!IsEnterKey(key) || campo->text().isEmpty())
        return TAchados::Ignorada;
    q.Close();
    q.SQL.Clear();
    // Only the typed text is bound, so a % in it still acts as a wildcard. The select must have no
    // where clause of its own.
    q.SQL.Add(select + QStringLiteral(" where ") + colunaNome + QStringLiteral(" like '%' || :TEXTO || '%' order by ") +
              colunaNome);
    q.ParamByName(QStringLiteral("TEXTO")).SetAsString(campo->text());
    q.Open();
    q.First();
    if (q.IsEmpty())
        return TAchados::Nenhum;
    if (q.RecordCount() == 1)
        return TAchados::Um;
    const TClientDataSet &colunas = lista->Linhas();
    std::vector<QStringList> linhas;
    for (; !q.Eof(); q.Next()) {
        QStringList l;
        for (int i = 0; i < colunas.FieldCount(); ++i) {
            const QString coluna = colunas.Fields(i).FieldName();
            l << (valor ? valor(q, coluna) : q.FieldByName(coluna).AsString());
        }
        linhas.push_back(l);
    }
    // The loop ran to the end, so the query is put back on its first row.
    q.First();
    lista->Mostrar(linhas);
    return TAchados::Varios;
}
