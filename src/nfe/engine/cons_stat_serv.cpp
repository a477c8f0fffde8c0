/*
 * Builds the service status query, whose root name, namespace and state code field depend on the
 * constructor arguments, so that other document types can share it. Set tpAmb, and cUF where it is
 * used, before GerarXML.
 */
#include "nfe/engine/cons_stat_serv.h"

using namespace pcnConversao;

TConsStatServ::TConsStatServ(const QString &AVersao, const QString &ANameSpace, const QString &AtagGrupoMsg,
                             bool AGerarcUF)
    : Versao(AVersao), NameSpace(ANameSpace), tagGrupoMsg(AtagGrupoMsg), GerarcUF(AGerarcUF)
{
}

bool TConsStatServ::GerarXML()
{
    // Clearing first makes the object reusable: old text would otherwise precede the new request
    // and old alerts would turn the result false.
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ListaDeAlertas.clear();

    // With an empty suffix the root stays plain consStatServ.
    const QString raiz = QStringLiteral("consStatServ") + tagGrupoMsg;
    Gerador.wGrupo(raiz + u' ' + NameSpace + QStringLiteral(" versao=\"") + Versao + u'"', QStringLiteral("FP01"));
    Gerador.wCampo(tcStr, QStringLiteral("FP03"), QStringLiteral("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb),
                   QStringLiteral("Identificação do Ambiente"));
    // When the flag is off the element is left out entirely and the value of cUF is ignored.
    if (GerarcUF)
        Gerador.wCampo(tcInt, QStringLiteral("FP04"), QStringLiteral("cUF"), 2, 2, 1, cUF,
                       QStringLiteral("Código do UF (Unidade da Federação)"));
    Gerador.wCampo(tcStr, QStringLiteral("FP05"), QStringLiteral("xServ"), 6, 6, 1, QStringLiteral("STATUS"),
                   QStringLiteral("Descrição do serviço"));
    Gerador.wGrupo(u'/' + raiz);

    return Gerador.ListaDeAlertas.isEmpty();
}
