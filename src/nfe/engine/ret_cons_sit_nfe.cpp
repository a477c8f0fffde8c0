/*
 * Turns a protocol-query answer into fields in four steps: header, protocol, old-style
 * cancellation, events. The header comes first because its cStat decides whether the protocol and
 * cancellation blocks are looked for; events are read whatever the code. Each event goes to a
 * TRetEventoNFe of its own.
 */
#include "nfe/engine/ret_cons_sit_nfe.h"

#include "nfe/engine/message_fields.h"

using namespace MessageFields;

namespace {

// Confirmed, denied and cancelled: the answer carries the protocol.
bool TemProtocolo(int cStat)
{
    switch (cStat) {
    case 100: case 101: case 104: case 110: case 150: case 151: case 155: case 301: case 302: case 303:
        return true;
    default:
        return false;
    }
}

// Narrower than FisNFeCstat::CstatCancelada, which also takes 135: here 135 gives false and 155
// true.
bool Cancelada(int cStat) { return cStat == 101 || cStat == 151 || cStat == 155; }

} // namespace

bool TRetConsSitNFe::LerXml()
{
    return LerResposta([this] {
        pcnLeitor::TLeitor &l = Leitor;
        l.Grupo = l.Arquivo;
        if (l.rExtrai(1, QStringLiteral("retConsSitNFe")).isEmpty())
            return false;

        LerCabecalho(l, QStringLiteral("retConsSitNFe"));
        nRec = Str(l, QStringLiteral("nRec"));
        chNfe = Str(l, QStringLiteral("chNFe"));

        if (TemProtocolo(cStat) && !l.rExtrai(1, QStringLiteral("protNFe")).isEmpty()) {
            // Kept now, as the next rExtrai makes infProt the current group.
            XMLprotNFe = l.Grupo;
            if (!l.rExtrai(2, QStringLiteral("infProt")).isEmpty()) {
                protNFe.tpAmb = TpAmb(l);
                protNFe.verAplic = Str(l, QStringLiteral("verAplic"));
                protNFe.chNFe = Str(l, QStringLiteral("chNFe"));
                protNFe.dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
                protNFe.nProt = Str(l, QStringLiteral("nProt"));
                protNFe.digVal = Str(l, QStringLiteral("digVal"));
                protNFe.cStat = Int(l, QStringLiteral("cStat"));
                protNFe.xMotivo = Str(l, QStringLiteral("xMotivo"));
                protNFe.cMsg = Int(l, QStringLiteral("cMsg"));
                protNFe.xMsg = Str(l, QStringLiteral("xMsg"));
            }
        }

        // Zeroed even when no block follows, so a reused reader does not report an earlier
        // cancellation's code.
        retCancNFe.cStat = 0;
        if (Cancelada(cStat) && !l.rExtrai(1, QStringLiteral("infCanc")).isEmpty()) {
            retCancNFe.tpAmb = TpAmb(l);
            retCancNFe.verAplic = Str(l, QStringLiteral("verAplic"));
            retCancNFe.cStat = Int(l, QStringLiteral("cStat"));
            retCancNFe.xMotivo = Str(l, QStringLiteral("xMotivo"));
            retCancNFe.cUF = Int(l, QStringLiteral("cUF"));
            retCancNFe.chNFE = Str(l, QStringLiteral("chNFe"));
            retCancNFe.dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
            retCancNFe.nProt = Str(l, QStringLiteral("nProt"));
        }

        procEventoNFe.Clear();
        for (int k = 1;; ++k) {
            const QString evento = l.rExtrai(1, QStringLiteral("procEventoNFe"), QString(), k);
            if (evento.isEmpty())
                break;
            // The event is parsed through its own Leitor, so the groups of l are undisturbed.
            TRetEventoNFe &r = procEventoNFe.New()->RetEventoNFe;
            r.Leitor.Arquivo = evento;
            r.XML = evento;
            // The result is not tested: an event that cannot be read stays in the list with its
            // XML and does not fail the answer.
            r.LerXml();
        }
        return true;
    });
}
