/*
 * Reads the receipt-query answer out of Leitor.Arquivo into this object. The root element gives
 * the answer's own fields, then each protocol element of a processed batch becomes an item of
 * ProtDFe.
 */
#include "nfe/engine/ret_cons_reci_nfe.h"

#include "nfe/engine/message_fields.h"

using namespace MessageFields;

bool TRetConsReciDFe::LerXML()
{
    return LerResposta([this] {
        pcnLeitor::TLeitor &l = Leitor;
        l.Grupo = l.Arquivo;
        const QString raiz = QStringLiteral("retConsReci") + tagGrupoMsg;
        if (l.rExtrai(1, raiz).isEmpty())
            return false;

        LerCabecalho(l, raiz);
        // Read before the loop, because its rExtrai calls replace the current group these helpers
        // search.
        nRec = Str(l, QStringLiteral("nRec"));
        cMsg = Int(l, QStringLiteral("cMsg"));
        xMsg = Str(l, QStringLiteral("xMsg"));

        // Protocols only once the batch is processed.
        for (int k = 1; cStat == 104; ++k) {
            // The count starts at 1 and ends at the first gap: with two protocols, k = 3 finds
            // nothing.
            const QString prot = l.rExtrai(1, QStringLiteral("prot") + tagGrupoMsg, QString(), k);
            if (prot.isEmpty())
                break;
            // Added before infProt is looked for: a protocol without one stays as an item with
            // just its XML.
            TProtDFeCollectionItem &p = *ProtDFe.New();
            p.XMLprotDFe = prot;
            if (l.rExtrai(2, QStringLiteral("infProt")).isEmpty())
                continue;
            p.Id = l.rAtributo(QStringLiteral("Id=")).AsString();
            p.tpAmb = TpAmb(l);
            p.verAplic = Str(l, QStringLiteral("verAplic"));
            p.chDFe = Str(l, QStringLiteral("ch") + tagGrupoMsg);
            p.dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
            p.nProt = Str(l, QStringLiteral("nProt"));
            p.digVal = Str(l, QStringLiteral("digVal"));
            p.cStat = Int(l, QStringLiteral("cStat"));
            p.xMotivo = Str(l, QStringLiteral("xMotivo"));
            p.cMsg = Int(l, QStringLiteral("cMsg"));
            p.xMsg = Str(l, QStringLiteral("xMsg"));
        }
        return true;
    });
}
