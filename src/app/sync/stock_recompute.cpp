/*
 * Compares the stored ESTOQUE of each product with the figure worked out from its movements and
 * writes back those that differ. The movement totals are fetched once, before the walk, and looked
 * up by code for each row. The list of changes that pReprocessaEstoque returns is what
 * TextoReprocessamento turns into a message.
 */
#include "app/sync/stock_recompute.h"

#include "app/sync/sync_progress.h"
#include "data/stock_movement.h"
#include "fiscal/core/number_format.h"
#include "platform/db/z_query.h"

#include <cmath>

namespace {

// Stock is kept to four places: a smaller difference is the doubles' own.
bool Igual(double a, double b) { return std::abs(a - b) < 0.00005; }

QString Quantidade(double q)
{
    // Fresh settings are used, not the global ones. The pattern drops trailing zeros, so 10 stays
    // "10" and -2.5 reads "-2,5".
    TFormatSettings fs;
    return FormatFloat(QStringLiteral(",0.####"), q, fs);
}

} // namespace

std::vector<TEstoqueAlterado> pReprocessaEstoque(TZConnection &conexFDB, TProgressoSync &progresso)
{
    TZQuery qryConsultaFB(&conexFDB);
    qryConsultaFB.SQL.Add(QStringLiteral("select CODIG, DESCR, ESTOQUE from ITENS order by CODIG"));
    qryConsultaFB.Open();
    progresso.Inicia(qryConsultaFB.RecordCount());

    const QHash<QString, double> calculado = Estoque::Calculado(conexFDB);
    std::vector<TEstoqueAlterado> alterados;
    TZQuery qryComandoFB(&conexFDB);
    for (qryConsultaFB.First(); !qryConsultaFB.Eof(); qryConsultaFB.Next()) {
        const QString codig = qryConsultaFB.FieldByName(QStringLiteral("CODIG")).AsString();
        const QString descr = qryConsultaFB.FieldByName(QStringLiteral("DESCR")).AsString();
        if (!codig.trimmed().isEmpty()) {
            const TZField atual = qryConsultaFB.FieldByName(QStringLiteral("ESTOQUE"));
            const double antes = atual.AsFloat();
            // A code missing from the hash yields 0, so a product without movements goes from a
            // stock of 5 to 0.
            const double depois = calculado.value(Estoque::Codigo(codig));
            if (atual.IsNull() || !Igual(antes, depois)) {
                qryComandoFB.Close();
                qryComandoFB.SQL.Clear();
                qryComandoFB.SQL.Add(QStringLiteral("update ITENS set ESTOQUE = :EST where CODIG = :COD"));
                qryComandoFB.ParamByName(QStringLiteral("EST")).SetAsFloat(depois);
                // The code goes in untrimmed, since CODIG is stored with its leading blanks.
                qryComandoFB.ParamByName(QStringLiteral("COD")).SetAsString(codig);
                qryComandoFB.ExecSQL();
                // A null stock is written in any case, but is listed only if the two figures
                // differ.
                if (!Igual(antes, depois))
                    alterados.push_back({codig, descr, antes, depois});
            }
        }
        // Blank codes get here too, so the steps add up to the count given to Inicia.
        progresso.Avanca(codig + QStringLiteral(" - ") + descr);
    }
    return alterados;
}

QString TextoReprocessamento(const std::vector<TEstoqueAlterado> &alterados)
{
    if (alterados.empty())
        return QString();
    constexpr size_t kNomeados = 20;
    const size_t n = alterados.size();
    QString texto = QStringLiteral("ESTOQUE REPROCESSADO: %1 %2").arg(n).arg(
        n == 1 ? QStringLiteral("PRODUTO ALTERADO") : QStringLiteral("PRODUTOS ALTERADOS"));
    // Of 23 changes the first 20 are named, and the text then ends with "... E MAIS 3".
    for (size_t i = 0; i < n && i < kNomeados; ++i) {
        const TEstoqueAlterado &a = alterados[i];
        texto += u'\r' + a.codig.trimmed() + QStringLiteral(" - ") + a.descr.trimmed() + QStringLiteral(": ") +
                 Quantidade(a.antes) + QStringLiteral(" -> ") + Quantidade(a.depois);
    }
    if (n > kNomeados)
        texto += QStringLiteral("\r... E MAIS %1").arg(n - kNomeados);
    return texto;
}
