/*
 * Reads the answer to a sent batch: the common header, then the receipt that a later query needs.
 */
#include "nfe/engine/ret_env_nfe.h"

#include "nfe/engine/message_fields.h"

using namespace MessageFields;

bool TretEnvNFe::LerXml()
{
    return LerResposta([this] {
        pcnLeitor::TLeitor &l = Leitor;
        l.Grupo = l.Arquivo;
        if (l.rExtrai(1, QStringLiteral("retEnviNFe")).isEmpty())
            return false;
        LerCabecalho(l, QStringLiteral("retEnviNFe"));
        // Anywhere inside the answer: the answer's own dhRecbto comes first.
        infRec.nRec = Str(l, QStringLiteral("nRec"));
        // The inherited field, so LerCabecalho must have run first.
        infRec.dhRecbto = dhRecbto;
        infRec.tMed = Int(l, QStringLiteral("tMed"));
        return true;
    });
}
