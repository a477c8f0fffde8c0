/*
 * Gives the texts that belong to an event type: the description that goes with the event and the
 * title for print. Both lookups go through one constant table, searched by Achar, and differ in
 * what they return for a type without a row. The test for recipient manifestation stands apart and
 * does not use the table.
 */
#include "nfe/engine/event_types.h"

#include "fiscal/codes/conversion.h"

#include <QStringView>

using namespace pcnConversao;

namespace EventTypes {

namespace {

// One row of the table. The views own no text, so they must refer to storage that outlives the
// table, as the string literals below do.
struct EventType {
    TpcnTpEvento tipo;
    // Kept without accents, unlike many of the titles, so the two are not interchangeable.
    QStringView descricao;
    // Empty: the title is the description.
    QStringView titulo;
};

// The authority's schema of the cancellation of a proof of delivery accepts
// only this description; the printed title keeps the longer form.
constexpr QStringView kDescCancComprEntregaNFe = u"Cancelamento Comprovante de Entrega da NF-e";

// Codes come from the event code table (TpEventoToStr).
constexpr EventType kTipos[] = {
    {teCCe, u"Carta de Correcao", u"CARTA DE CORREÇÃO ELETRÔNICA"},
    {teCancelamento, u"Cancelamento", u"CANCELAMENTO DE NF-e"},
    {teManifDestConfirmacao, u"Confirmacao da Operacao", u"CONFIRMAÇÃO DA OPERAÇÃO"},
    {teManifDestCiencia, u"Ciencia da Operacao", u"CIÊNCIA DA OPERAÇÃO"},
    {teManifDestDesconhecimento, u"Desconhecimento da Operacao", u"DESCONHECIMENTO DA OPERAÇÃO"},
    {teManifDestOperNaoRealizada, u"Operacao nao Realizada", u"OPERAÇÃO NÃO REALIZADA"},
    {teEncerramento, u"Encerramento", u"ENCERRAMENTO"},
    {teEPEC, u"EPEC", u"EPEC"},
    {teEPECNFe, u"EPEC", u"EPEC"},
    {teInclusaoCondutor, u"Inclusao Condutor", u"INCLUSAO CONDUTOR"},
    {teMultiModal, u"Registro Multimodal", u"REGISTRO MULTIMODAL"},
    {teRegistroPassagem, u"Registro de Passagem", u"REGISTRO DE PASSAGEM"},
    {teRegistroPassagemBRId, u"Registro de Passagem BRId", u"REGISTRO DE PASSAGEM BRId"},
    {teRegistroCTe, u"CT-e Autorizado para NF-e", {}},
    {teRegistroPassagemNFeCancelado, u"Registro de Passagem para NF-e Cancelado", {}},
    {teRegistroPassagemNFeRFID, u"Registro de Passagem para NF-e RFID", {}},
    {teCTeCancelado, u"CT-e Cancelado", {}},
    {teMDFeCancelado, u"MDF-e Cancelado", {}},
    {teMDFeCancelado2, u"MDF-e Cancelado", {}},
    {teVistoriaSuframa, u"Vistoria SUFRAMA", {}},
    {tePedProrrog1, u"Pedido de Prorrogacao", {}},
    {tePedProrrog2, u"Pedido de Prorrogacao", {}},
    {teCanPedProrrog1, u"Cancelamento de Pedido de Prorrogacao", {}},
    {teCanPedProrrog2, u"Cancelamento de Pedido de Prorrogacao", {}},
    {teEventoFiscoPP1, u"Evento Fisco", {}},
    {teEventoFiscoPP2, u"Evento Fisco", {}},
    {teEventoFiscoCPP1, u"Evento Fisco", {}},
    {teEventoFiscoCPP2, u"Evento Fisco", {}},
    {teRegistroPassagemNFe, u"Registro de Passagem NF-e", u"REGISTRO DE PASSAGEM NF-e"},
    {teConfInternalizacao, u"Confirmacao de Internalizacao da Mercadoria na SUFRAMA", {}},
    {teCTeAutorizado, u"CT-e Autorizado", {}},
    {teMDFeAutorizado, u"MDF-e Autorizado", {}},
    {teMDFeAutorizado2, u"MDF-e Autorizado", {}},
    {teCancSubst, u"Cancelamento por substituicao", {}},
    {teComprEntrega, u"Comprovante de Entrega do CT-e", {}},
    {teComprEntregaNFe, u"Comprovante de Entrega da NF-e", {}},
    {teCancComprEntregaNFe, kDescCancComprEntregaNFe, u"Cancelamento do Comprovante de Entrega da NF-e"},
    {teAtorInteressadoNFe, u"Ator interessado na NF-e", {}},
};

// A linear search that returns the first matching row, so a second row for the same type would
// never be reached. The pointer refers to the constant table and stays valid for the whole run;
// null means the type has no row.
const EventType *Achar(TpcnTpEvento tipo)
{
    for (const EventType &t : kTipos)
        if (t.tipo == tipo)
            return &t;
    return nullptr;
}

} // namespace

// A type without a row gives an empty string, which lets a caller tell it from a known type, since
// every row has a description.
QString Descricao(TpcnTpEvento tipo)
{
    const EventType *t = Achar(tipo);
    return t ? StaticText(t->descricao) : QString();
}

// Unlike Descricao, this returns a visible text even for a type without a row, so a new event type
// needs a row before its real title appears.
QString Titulo(TpcnTpEvento tipo)
{
    const EventType *t = Achar(tipo);
    if (!t)
        return QStringLiteral("Não Definido");
    // An empty title falls back to the description: teCTeCancelado gives "CT-e Cancelado" from its
    // description, while teCancelamento gives its own title, "CANCELAMENTO DE NF-e".
    return StaticText(t->titulo.isEmpty() ? t->descricao : t->titulo);
}

// True for exactly the four answers a recipient can give: confirmation, awareness, disavowal and
// operation not carried out. The types are listed here by hand, so adding a row to the table does
// not change the result.
bool EhManifestacaoDestinatario(TpcnTpEvento tipo)
{
    return tipo == teManifDestConfirmacao || tipo == teManifDestCiencia || tipo == teManifDestDesconhecimento ||
           tipo == teManifDestOperNaoRealizada;
}

} // namespace EventTypes
