/*
 * Builds the batch receipt query as XML text in the public Gerador. The caller fills tpAmb and
 * nRec first, calls GerarXML, and then reads the text or the alerts from Gerador.
 */
#include "nfe/engine/cons_reci_nfe.h"

using namespace pcnConversao;

TConsReciDFe::TConsReciDFe(const QString &AVersao, const QString &ANameSpace, const QString &AtagGrupoMsg)
    : Versao(AVersao), NameSpace(ANameSpace), tagGrupoMsg(AtagGrupoMsg)
{
}

bool TConsReciDFe::GerarXML()
{
    // Both are emptied so that a second call on the same object neither appends to the earlier
    // request nor fails on its alerts.
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ListaDeAlertas.clear();

    const QString raiz = QStringLiteral("consReci") + tagGrupoMsg;
    Gerador.wGrupo(raiz + u' ' + NameSpace + QStringLiteral(" versao=\"") + Versao + u'"', QStringLiteral("BP02"));
    Gerador.wCampo(tcStr, QStringLiteral("BP03"), QStringLiteral("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb),
                   QStringLiteral("Identificação do Ambiente"));
    Gerador.wCampo(tcEsp, QStringLiteral("BP04"), QStringLiteral("nRec"), 15, 15, 1, nRec,
                   QStringLiteral("Numero do recibo"));
    // The closing tag takes the bare root name, without the attributes written at the opening.
    Gerador.wGrupo(u'/' + raiz);

    return Gerador.ListaDeAlertas.isEmpty();
}
