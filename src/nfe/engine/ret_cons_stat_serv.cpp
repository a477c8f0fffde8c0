/*
 * Reads the service-status answer from Leitor.Arquivo: the common header, then the times and the
 * remark, from one root group.
 */
#include "nfe/engine/ret_cons_stat_serv.h"

#include "nfe/engine/message_fields.h"

using namespace MessageFields;

bool TRetConsStatServ::LerXml()
{
    return LerResposta([this] {
        Leitor.Grupo = Leitor.Arquivo;
        const QString raiz = QStringLiteral("retConsStatServ") + tagGrupoMsg;
        if (Leitor.rExtrai(1, raiz).isEmpty())
            return false;
        LerCabecalho(Leitor, raiz);
        // These are searched in the group rExtrai cut out above.
        tMed = Int(Leitor, QStringLiteral("tMed"));
        dhRetorno = DataHora(Leitor, QStringLiteral("dhRetorno"));
        xObs = Str(Leitor, QStringLiteral("xObs"));
        return true;
    });
}
