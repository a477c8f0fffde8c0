/*
 * Derives the values of an event that follow from its type or access key, and supplies the
 * standard correction letter text when none is given.
 */
#include "nfe/engine/inf_evento.h"

#include "nfe/engine/event_types.h"

QString TDetEvento::CondicoesDeUsoCCe()
{
    return QStringLiteral(
        "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de "
        "1970 e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o "
        "erro nao esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de "
        "calculo, aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de "
        "dados cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.");
}

void TDetEvento::SetxCondUso(const QString &value) { FxCondUso = value.isEmpty() ? CondicoesDeUsoCCe() : value; }

QString TInfEvento::DescricaoTipoEvento(pcnConversao::TpcnTpEvento TipoEvento) { return EventTypes::Titulo(TipoEvento); }

int TInfEvento::cOrgao() const
{
    // 0 means that no code was set, so a stored code wins over the key.
    if (FcOrgao != 0)
        return FcOrgao;
    bool ok = false;
    // A key starting with "35" gives 35; one still carrying an "NFe" prefix gives "NF", which is
    // no number, and so 0.
    const int uf = chNFe.left(2).toInt(&ok);
    return ok ? uf : 0;
}

QString TInfEvento::DescEvento() const { return EventTypes::Descricao(tpEvento); }

QString TInfEvento::TipoEvento() const { return pcnConversao::TpEventoToStr(tpEvento); }
