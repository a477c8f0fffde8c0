/*
 * Sends one request to void a range of numbers and condenses the outcome into a
 * TRespostaInutilizacao. The web service object is shared state: it is cleared, used for the send
 * and then read back, whether or not the send raised, because the answer code and not the
 * exception decides if the range is voided.
 */
#include "issuing/send/voiding_answer.h"

#include "nfe/engine/nfe_inutilizacao.h"
#include "nfe/engine/web_services.h"

#include <exception>

namespace {

constexpr int kHomologada = 102, kJaInutilizada = 563;

} // namespace

bool fFaixaInutilizada(int cStat) { return cStat == kHomologada || cStat == kJaInutilizada; }

TRespostaInutilizacao InutilizaFaixa(TWebServices &ws, const TFaixaInutilizacao &faixa)
{
    TRespostaInutilizacao r;
    QString falha;
    ws.Inutilizacao().Clear();   // no answer of an earlier request read as this one's
    try {
        ws.Inutiliza(faixa.cnpj, faixa.justificativa, faixa.ano, faixa.modelo, faixa.serie, faixa.inicial,
                     faixa.final_);
    } catch (const std::exception &e) {
        // 563 raises too; its answer stays readable below.
        falha = QString::fromUtf8(e.what()).trimmed();
    }
    const TNFeInutilizacao &inu = ws.Inutilizacao();
    r.cStat = inu.cStat();
    r.inutilizada = fFaixaInutilizada(r.cStat);
    r.jaInutilizada = r.cStat == kJaInutilizada;
    if (r.cStat == kHomologada)
        r.protocolo = inu.Protocolo();
    // The exception's text is logged when no code came, or when a refusal has no reason to show.
    // Otherwise the line is built from code and reason, so a 102 reads "102 - reason; PROTOCOLO
    // number".
    if (r.cStat == 0 || (!r.inutilizada && !falha.isEmpty() && inu.xMotivo().isEmpty()))
        r.registro = falha;
    else
        r.registro = QStringLiteral("%1 - %2").arg(r.cStat).arg(inu.xMotivo());
    if (!r.protocolo.isEmpty())
        r.registro += QStringLiteral("; PROTOCOLO ") + r.protocolo;
    return r;
}
