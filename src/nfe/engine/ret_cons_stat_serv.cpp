#include "nfe/engine/ret_cons_stat_serv.h"

#include "nfe/engine/message_fields.h"


using namespace MessageFields;

bool TRetConsStatServ::LerXml()
{
    try {
        Leitor.Grupo = Leitor.Arquivo;
        const QString raiz = QStringLiteral("retConsStatServ") + tagGrupoMsg;
        if (Leitor.rExtrai(1, raiz).isEmpty())
            return false;
        versao = Versao(Leitor, raiz);
        tpAmb = TpAmb(Leitor);
        verAplic = Str(Leitor, QStringLiteral("verAplic"));
        cStat = Int(Leitor, QStringLiteral("cStat"));
        xMotivo = Str(Leitor, QStringLiteral("xMotivo"));
        cUF = Int(Leitor, QStringLiteral("cUF"));
        dhRecbto = DataHora(Leitor, QStringLiteral("dhRecbto"));
        tMed = Int(Leitor, QStringLiteral("tMed"));
        dhRetorno = DataHora(Leitor, QStringLiteral("dhRetorno"));
        xObs = Str(Leitor, QStringLiteral("xObs"));
        return true;
    } catch (...) {
        return false;
    }
}
