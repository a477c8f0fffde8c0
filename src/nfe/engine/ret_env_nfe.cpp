#include "nfe/engine/ret_env_nfe.h"

#include "nfe/engine/message_fields.h"

using namespace MessageFields;

bool TretEnvNFe::LerXml()
{
    try {
        pcnLeitor::TLeitor &l = Leitor;
        l.Grupo = l.Arquivo;
        if (l.rExtrai(1, QStringLiteral("retEnviNFe")).isEmpty())
            return false;
        versao = Versao(l, QStringLiteral("retEnviNFe"));
        tpAmb = TpAmb(l);
        verAplic = Str(l, QStringLiteral("verAplic"));
        cStat = Int(l, QStringLiteral("cStat"));
        xMotivo = Str(l, QStringLiteral("xMotivo"));
        cUF = Int(l, QStringLiteral("cUF"));
        // Anywhere inside the answer: the answer's own dhRecbto comes first.
        infRec.nRec = Str(l, QStringLiteral("nRec"));
        infRec.dhRecbto = DataHora(l, QStringLiteral("dhRecbto"));
        infRec.tMed = Int(l, QStringLiteral("tMed"));
        return true;
    } catch (...) {
        return false;
    }
}
