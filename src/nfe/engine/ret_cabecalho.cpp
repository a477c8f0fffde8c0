/*
 * Fills the common answer header from the reader's current group; dhRecbto comes last, so the
 * other fields are already set if its conversion raises.
 */
#include "nfe/engine/ret_cabecalho.h"

#include "nfe/engine/message_fields.h"

using namespace MessageFields;

void TRetCabecalho::LerCabecalho(pcnLeitor::TLeitor &ALeitor, const QString &ARaiz)
{
    versao = Versao(ALeitor, ARaiz);
    tpAmb = TpAmb(ALeitor);
    verAplic = Str(ALeitor, QStringLiteral("verAplic"));
    cStat = Int(ALeitor, QStringLiteral("cStat"));
    xMotivo = Str(ALeitor, QStringLiteral("xMotivo"));
    cUF = Int(ALeitor, QStringLiteral("cUF"));
    dhRecbto = DataHora(ALeitor, QStringLiteral("dhRecbto"));
}
