/*
 * Builds the query for one document's situation from the key, environment and version set
 * beforehand. The namespace is fixed to the NF-e one, so unlike the receipt and status queries it
 * needs no constructor arguments.
 */
#include "nfe/engine/cons_sit_nfe.h"

#include "nfe/engine/nfe_namespace.h"

using namespace pcnConversao;

bool TConsSitNFe::GerarXML()
{
    // Text and alerts from an earlier call are dropped, so the result speaks for this request
    // alone.
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ListaDeAlertas.clear();

    Gerador.wGrupo(QStringLiteral("consSitNFe ") + NFeNamespaceAttr() + QStringLiteral(" versao=\"") + Versao + u'"',
                   QStringLiteral("EP01"));
    Gerador.wCampo(tcStr, QStringLiteral("EP03"), QStringLiteral("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb),
                   QStringLiteral("Identificação do Ambiente"));
    Gerador.wCampo(tcStr, QStringLiteral("EP04"), QStringLiteral("xServ"), 9, 9, 1, QStringLiteral("CONSULTAR"),
                   QStringLiteral("Descrição do serviço"));
    // A key's letters (an alphanumeric CNPJ's) in upper case.
    const QString chave = chNFe.toUpper();
    // The field type is chosen from the upper-cased key, the same string that is written, so type
    // and content agree for numeric and alphanumeric keys alike.
    Gerador.wCampo(pcnGerador::TipoCampoChave(chave), QStringLiteral("EP05"), QStringLiteral("chNFe"), 44, 44, 1, chave,
                   QStringLiteral("Chave da NFe"));
    Gerador.wGrupo(QStringLiteral("/consSitNFe"));

    return Gerador.ListaDeAlertas.isEmpty();
}
