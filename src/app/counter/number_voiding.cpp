/*
 * Collects the range and the reason in three boxes, checks both numbers and hands everything to
 * InutilizaFaixa, the whole of it inside one callable given to Counter::Protegido. A cancelled box
 * or a bad number ends the run before anything is sent. The code and reason shown at the end are
 * read from the web services object, not from the returned value, so they can be read only after
 * the call.
 */
#include "app/counter/number_voiding.h"

#include "app/counter/counter_support.h"
#include "data/dm_conexao.h"
#include "issuing/issuing_service.h"
#include "issuing/send/voiding_answer.h"
#include "nfe/engine/nfe_inutilizacao.h"
#include "nfe/engine/web_services.h"

#include <QDate>

#include <stdexcept>

#include <utility>

void pInutilizaNumeracao(int modelo, int serie)
{
    Counter::Protegido([modelo, serie] {
        const QString titulo = QStringLiteral("WebServices Inutilização ");
        QString inicial, final_, justificativa;
        if (!InputQuery(titulo, QStringLiteral("Número Inicial"), inicial) ||
            !InputQuery(titulo, QStringLiteral("Número Final"), final_) ||
            !InputQuery(titulo, QStringLiteral("Justificativa"), justificativa))
            return;
        for (const auto &[campo, texto] : {std::pair{QStringLiteral("Número Inicial"), inicial},
                                           std::pair{QStringLiteral("Número Final"), final_}}) {
            bool ok = false;
            // Text that is no integer, or one too large for an int, reads as 0, so "abc", "0" and
            // "-5" are all turned down here and the conversions further down cannot fail.
            if (texto.trimmed().toInt(&ok) <= 0 || !ok) {
                ShowMessage(QStringLiteral("Informe um número válido em \"%1\".").arg(campo));
                return;
            }
        }
        TWebServices &ws = *dmConexao->FisNFCE.WebServices();
        const TRespostaInutilizacao r =
            InutilizaFaixa(ws, {frmConfFIS->emitCNPJ, justificativa, QDate::currentDate().year(), modelo, serie,
                                inicial.trimmed().toInt(), final_.trimmed().toInt()});
        // A range that was not voided leaves by exception with the recorded answer as its text, so
        // the box below appears only for a voided one.
        if (!r.inutilizada)
            throw std::runtime_error(r.registro.toStdString());
        // The authority's answer as its code and reason; a range voided before is voided.
        ShowMessage((r.jaInutilizada ? QStringLiteral("FAIXA JÁ INUTILIZADA NA SEFAZ\r") : QString()) +
                    QStringLiteral("%1 - %2").arg(ws.Inutilizacao().cStat()).arg(ws.Inutilizacao().xMotivo()));
    });
}
