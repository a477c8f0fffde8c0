/*
 * Builds the envEvento request by writing the batch field by field into Gerador, which collects
 * both the text and the alerts. GerarXML empties both, opens the batch and hands each item to
 * GerarEvento, which sets the event's id, writes the common fields, lets GerarDetalhe add those of
 * the event type and appends the signature block if one is wanted. The order of the calls is the
 * order of the elements, so moving a call changes the message. A value that fails a check here is
 * still written and only adds an alert, so the result of GerarXML must be looked at before the
 * text is sent.
 */
#include "nfe/engine/evento_nfe.h"

#include "fiscal/validation/access_key.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/validation/layout_code_checks.h"
#include "fiscal/core/local_time_offset.h"
#include "fiscal/util/pcn_auxiliar.h"
#include "fiscal/validation/tax_id_validation.h"
#include "nfe/engine/event_types.h"
#include "nfe/engine/nfe_namespace.h"

using namespace pcnConversao;

namespace {

const QString kInvalido = QStringLiteral("Conteúdo inválido");

// Written as xCondUso of the interested party event, and only when the authorization is taPermite.
const QString kCondUsoAtorInteressado = QStringLiteral(
    "O emitente ou destinatário da NF-e, declara que permite o transportador declarado no campo CNPJ/CPF deste "
    "evento a autorizar os transportadores subcontratados ou redespachados a terem acesso ao download da NF-e");

// Starts with a blank so that it can be joined straight to an element name: numItem with 2 gives
// itemPedido numItem="2".
QString Atributo(const QString &nome, const QString &valor) { return u' ' + nome + QStringLiteral("=\"") + valor + u'"'; }

} // namespace

// Appends the offset without converting the time, so dataHora must already be the local time of
// that state. The date goes into the offset lookup as well. With an offset of -03:00, 10:20:30 on
// 1 June 2021 becomes 2021-06-01T10:20:30-03:00, 25 characters.
QString TEventoNFe::DataHoraUTC(TDateTime dataHora, int cUF) const
{
    return pcnAuxiliar::DateTimeTodh(dataHora) + GetUTC(pcnAuxiliar::CodigoParaUF(cUF), dataHora);
}

// The digits must come without punctuation, because the length alone decides: 529.982.247-25 typed
// with its dots and dash has 14 characters and would be taken for a CNPJ. The two ids let the
// caller give each form its own field number.
void TEventoNFe::GerarCNPJouCPF(const QString &digitos, const QString &idCNPJ, const QString &idCPF,
                                const QString &descricao)
{
    if (digitos.size() == 11) {
        Gerador.wCampo(tcStr, idCPF, QStringLiteral("CPF"), 11, 11, 1, digitos, QStringLiteral("CPF ") + descricao);
        if (!pcnAuxiliar::ValidarCPF(digitos))
            Gerador.wAlerta(idCPF, QStringLiteral("CPF"), QStringLiteral("CPF ") + descricao, kInvalido);
    } else if (digitos.size() == 14) {
        Gerador.wCampo(tcStr, idCNPJ, QStringLiteral("CNPJ"), 14, 14, 1, digitos, QStringLiteral("CNPJ ") + descricao);
        if (!pcnAuxiliar::ValidarCNPJ(digitos))
            Gerador.wAlerta(idCNPJ, QStringLiteral("CNPJ"), QStringLiteral("CNPJ ") + descricao, kInvalido);
    }
}

// Takes the document set on the event and, when there is none, the issuer's from the access key.
// In the key 35 2106 11222333000181 65 001 ... the document starts at offset 6, the model at 20
// and the series at 22.
void TEventoNFe::GerarAutor(const TInfEvento &ev)
{
    const QString chave = FisDFeUtil::LimparChave(ev.chNFe);
    QString doc = FisValidador::LimparCNPJouCPF(ev.CNPJ);
    if (doc.isEmpty())
        doc = chave.mid(6, 14);
    // Series 910 to 969 belong to individuals: their CPF sits in the key's
    // CNPJ field, after three zeros.
    const int serie = chave.mid(22, 3).toInt();
    // The length test leaves a CPF that was given directly, 11 digits, untouched. For series 920
    // and 00052998224725 the cut gives 52998224725. A manifestation comes from the recipient, so
    // the issuer's series says nothing about its author and the document stays whole.
    if (doc.size() == 14 && serie >= 910 && serie <= 969 && !EventTypes::EhManifestacaoDestinatario(ev.tpEvento))
        doc = doc.mid(3, 11);
    GerarCNPJouCPF(doc, QStringLiteral("HP10"), QStringLiteral("HP11"), QStringLiteral("do autor do evento"));
}

// Writes the three author fields that open the detail of several event types. With tpAutorFixo,
// used for cancellation by substitution, the author type is the constant 1 and det.tpAutor is
// ignored; otherwise det.tpAutor is written. The two forms also carry different field numbers.
void TEventoNFe::GerarCamposAutor(const TDetEvento &det, bool tpAutorFixo)
{
    if (tpAutorFixo) {
        Gerador.wCampo(tcInt, QStringLiteral("HP20"), QStringLiteral("cOrgaoAutor"), 1, 2, 1, det.cOrgaoAutor,
                       QStringLiteral("Código do órgão do autor"));
        // The last 1 is the value written; the ones before it belong to the field's limits.
        Gerador.wCampo(tcInt, QStringLiteral("HP21"), QStringLiteral("tpAutor"), 1, 1, 1, 1,
                       QStringLiteral("Tipo do autor"));
        Gerador.wCampo(tcStr, QStringLiteral("HP22"), QStringLiteral("verAplic"), 1, 20, 1, det.verAplic,
                       QStringLiteral("Versão do aplicativo do autor"));
        return;
    }
    Gerador.wCampo(tcInt, QStringLiteral("P20"), QStringLiteral("cOrgaoAutor"), 1, 2, 1, det.cOrgaoAutor,
                   QStringLiteral("Código do órgão do autor"));
    Gerador.wCampo(tcStr, QStringLiteral("P21"), QStringLiteral("tpAutor"), 1, 1, 1, TipoAutorToStr(det.tpAutor),
                   QStringLiteral("Tipo do autor"));
    Gerador.wCampo(tcStr, QStringLiteral("P22"), QStringLiteral("verAplic"), 1, 20, 1, det.verAplic,
                   QStringLiteral("Versão do aplicativo do autor"));
}

// Writes the recipient and the totals of an EPEC event in one of two shapes, chosen by the model
// in the access key. The two lambdas hold what the shapes share, so a change in them reaches both.
void TEventoNFe::GerarDestinatarioEPEC(const TInfEvento &ev)
{
    const TDetEvento &det = ev.detEvento;
    const TDestEvento &dest = det.dest;
    const QString documento = FisValidador::LimparCNPJouCPF(dest.CNPJCPF);

    const auto identificacao = [&] {
        Gerador.wCampo(tcStr, QStringLiteral("P27"), QStringLiteral("UF"), 2, 2, 1, dest.UF,
                       QStringLiteral("UF do destinatário"));
        // A foreign id wins over a CNPJ or CPF when both are set. The state EX alone also leads
        // here, so a foreign recipient without an id gets the idEstrangeiro field rather than a
        // tax document.
        if (!dest.idEstrangeiro.isEmpty() || dest.UF == u"EX")
            Gerador.wCampo(tcStr, QStringLiteral("P30"), QStringLiteral("idEstrangeiro"), 5, 20, 1,
                           dest.idEstrangeiro, QStringLiteral("Identificação do destinatário estrangeiro"));
        else
            GerarCNPJouCPF(documento, QStringLiteral("P28"), QStringLiteral("P29"), QStringLiteral("do destinatário"));
    };
    const auto valores = [&](bool comST) {
        Gerador.wCampo(tcDe2, QStringLiteral("P32"), QStringLiteral("vNF"), 1, 15, 1, det.vNF,
                       QStringLiteral("Valor total da NF-e"));
        Gerador.wCampo(tcDe2, QStringLiteral("P33"), QStringLiteral("vICMS"), 1, 15, 1, det.vICMS,
                       QStringLiteral("Valor total do ICMS"));
        if (comST)
            Gerador.wCampo(tcDe2, QStringLiteral("P34"), QStringLiteral("vST"), 1, 15, 1, det.vST,
                           QStringLiteral("Valor total do ICMS ST"));
    };

    // Model 55 always has the dest group, with the state registration and all three totals, vST
    // included, inside it.
    if (FisDFeUtil::LimparChave(ev.chNFe).mid(20, 2) == u"55") {
        Gerador.wGrupo(QStringLiteral("dest"), QStringLiteral("P26"));
        identificacao();
        Gerador.wCampo(tcStr, QStringLiteral("P31"), QStringLiteral("IE"), 2, 14, 0, dest.IE,
                       QStringLiteral("IE do destinatário"));
        valores(true);
        Gerador.wGrupo(QStringLiteral("/dest"));
        return;
    }
    // For other models the recipient is optional: the group needs a state and some document, or it
    // is left out entirely. The totals then follow outside the group, without vST.
    if (!dest.UF.isEmpty() && (!dest.CNPJCPF.isEmpty() || !dest.idEstrangeiro.isEmpty())) {
        Gerador.wGrupo(QStringLiteral("dest"), QStringLiteral("P26"));
        identificacao();
        Gerador.wGrupo(QStringLiteral("/dest"));
    }
    valores(false);
}

// Writes what follows descEvento, which depends on the event type. Types without a case, such as
// teManifDestCiencia, add nothing, so a new type with fields of its own needs a case here. The
// nProt and xJust lambdas take the id because the same element is numbered differently by type:
// nProt is HP20, P19, P20 or HP23.
void TEventoNFe::GerarDetalhe(const TInfEvento &ev)
{
    const TDetEvento &det = ev.detEvento;
    const auto nProt = [&](const QString &id) {
        Gerador.wCampo(tcStr, id, QStringLiteral("nProt"), 15, 15, 1, det.nProt, QStringLiteral("Protocolo"));
    };
    const auto xJust = [&](const QString &id) {
        Gerador.wCampo(tcStr, id, QStringLiteral("xJust"), 15, 255, 1, det.xJust, QStringLiteral("Justificativa"));
    };

    switch (ev.tpEvento) {
    case teCCe:
        Gerador.wCampo(tcStr, QStringLiteral("HP20"), QStringLiteral("xCorrecao"), 15, 1000, 1, det.xCorrecao,
                       QStringLiteral("Correção"));
        // The text is written as stored. The standard one is there only if the caller has passed
        // an empty string to SetxCondUso before.
        Gerador.wCampo(tcStr, QStringLiteral("HP20a"), QStringLiteral("xCondUso"), 1, 5000, 1, det.xCondUso(),
                       QStringLiteral("Condições de uso"));
        break;
    case teCancelamento:
        nProt(QStringLiteral("HP20"));
        xJust(QStringLiteral("HP21"));
        break;
    case teManifDestOperNaoRealizada:
        xJust(QStringLiteral("HP21"));
        break;
    case teEPECNFe:
        GerarCamposAutor(det, false);
        // The offset follows the author's organ and not the event's cOrgao, which may be a code
        // other than the state's: the EPEC test sends 91 there and 35 as author.
        Gerador.wCampo(tcStr, QStringLiteral("P23"), QStringLiteral("dhEmi"), 1, 50, 1,
                       DataHoraUTC(det.dhEmi, det.cOrgaoAutor), QStringLiteral("Data e hora de emissão"));
        Gerador.wCampo(tcStr, QStringLiteral("P24"), QStringLiteral("tpNF"), 1, 1, 1, tpNFToStr(det.tpNF),
                       QStringLiteral("Tipo de operação"));
        Gerador.wCampo(tcStr, QStringLiteral("P25"), QStringLiteral("IE"), 2, 14, 1, det.IE,
                       QStringLiteral("IE do emitente"));
        GerarDestinatarioEPEC(ev);
        break;
    case tePedProrrog1:
    case tePedProrrog2:
        nProt(QStringLiteral("P19"));
        // One group per item, told apart by the numItem attribute; an empty list leaves nProt as
        // the only field.
        for (const TitemPedidoCollectionItem &item : det.itemPedido) {
            Gerador.wGrupo(QStringLiteral("itemPedido") + Atributo(QStringLiteral("numItem"), QString::number(item.numItem)),
                           QStringLiteral("P20"));
            Gerador.wCampo(tcDe2, QStringLiteral("P22"), QStringLiteral("qtdeItem"), 1, 15, 1, item.qtdeItem,
                           QStringLiteral("***"));
            Gerador.wGrupo(QStringLiteral("/itemPedido"));
        }
        break;
    case teCanPedProrrog1:
    case teCanPedProrrog2:
        // The width is that of an event Id: 2 for ID, 6 for the type code, 44 for the key and 2
        // for the sequence, 54 in all.
        Gerador.wCampo(tcStr, QStringLiteral("P19"), QStringLiteral("idPedidoCancelado"), 54, 54, 1,
                       det.idPedidoCancelado, QStringLiteral("Id do pedido cancelado"));
        nProt(QStringLiteral("P20"));
        break;
    case teCancSubst:
        GerarCamposAutor(det, true);
        nProt(QStringLiteral("HP23"));
        xJust(QStringLiteral("HP30"));
        Gerador.wCampo(tcStr, QStringLiteral("HP31"), QStringLiteral("chNFeRef"), 44, 44, 1, det.chNFeRef,
                       QStringLiteral("Chave do DFe"));
        // The field's limits cover only the length, so the content of the referenced key is
        // checked separately.
        if (!pcnAuxiliar::ValidarChave(det.chNFeRef))
            Gerador.wAlerta(QStringLiteral("HP31"), QStringLiteral("chNFeRef"), QStringLiteral("Chave do DFe"),
                            QStringLiteral("Chave de NFe Refenciada inválida"));
        break;
    case teComprEntregaNFe:
        GerarCamposAutor(det, false);
        // Exactly 25 characters: 19 for date and time plus 6 for the offset, as DataHoraUTC writes
        // them.
        Gerador.wCampo(tcStr, QStringLiteral("EP05"), QStringLiteral("dhEntrega"), 25, 25, 1,
                       DataHoraUTC(det.dhEntrega, det.cOrgaoAutor), QStringLiteral("Data e hora da entrega"));
        Gerador.wCampo(tcStr, QStringLiteral("EP04"), QStringLiteral("nDoc"), 2, 20, 1, det.nDoc,
                       QStringLiteral("Documento de quem recebeu"));
        Gerador.wCampo(tcStr, QStringLiteral("EP06"), QStringLiteral("xNome"), 2, 60, 1, det.xNome,
                       QStringLiteral("Nome de quem recebeu"));
        Gerador.wCampo(tcDe6, QStringLiteral("EP07"), QStringLiteral("latGPS"), 1, 10, 0, det.latGPS,
                       QStringLiteral("Latitude"));
        Gerador.wCampo(tcDe6, QStringLiteral("EP08"), QStringLiteral("longGPS"), 1, 11, 0, det.longGPS,
                       QStringLiteral("Longitude"));
        Gerador.wCampo(tcStr, QStringLiteral("EP09"), QStringLiteral("hashComprovante"), 28, 28, 1,
                       det.hashComprovante, QStringLiteral("Hash do comprovante"));
        Gerador.wCampo(tcStr, QStringLiteral("EP10"), QStringLiteral("dhHashComprovante"), 25, 25, 1,
                       DataHoraUTC(det.dhHashComprovante, det.cOrgaoAutor),
                       QStringLiteral("Data e hora do hash do comprovante"));
        break;
    case teCancComprEntregaNFe:
        GerarCamposAutor(det, false);
        Gerador.wCampo(tcStr, QStringLiteral("P23"), QStringLiteral("nProtEvento"), 15, 15, 1, det.nProtEvento,
                       QStringLiteral("Protocolo do evento cancelado"));
        break;
    case teAtorInteressadoNFe:
        GerarCamposAutor(det, false);
        // Each party gets a group of its own, and CNPJ or CPF is chosen for each one separately.
        for (const TautXMLEventoCollectionItem &aut : det.autXML) {
            Gerador.wGrupo(QStringLiteral("autXML"), QStringLiteral("P23"));
            Gerador.wCampoCNPJCPF(QStringLiteral("P24"), QStringLiteral("P25"), aut.CNPJCPF);
            Gerador.wGrupo(QStringLiteral("/autXML"));
        }
        Gerador.wCampo(tcStr, QStringLiteral("P26"), QStringLiteral("tpAutorizacao"), 1, 1, 1,
                       AutorizacaoToStr(det.tpAutorizacao), QStringLiteral("Tipo de autorização"));
        // The conditions of use go with a permission; for another authorization the element must
        // not appear.
        if (det.tpAutorizacao == taPermite)
            Gerador.wCampo(tcStr, QStringLiteral("P27"), QStringLiteral("xCondUso"), 1, 255, 1,
                           kCondUsoAtorInteressado, QStringLiteral("Condições de uso"));
        break;
    default:
        break;
    }
}

// Writes one evento element and stores the id in the item, which the signature needs for its
// reference. The id comes first because infEvento carries it as an attribute.
void TEventoNFe::GerarEvento(TInfEventoCollectionItem &item)
{
    TInfEvento &ev = item.InfEvento;

    // The Id needs two digits for the sequence, so 1 becomes 01 and 10 stays; the nSeqEvento field
    // further down takes the plain number.
    QString seq = QString::number(ev.nSeqEvento);
    if (seq.size() < 2)
        seq.prepend(u'0');
    ev.id = QStringLiteral("ID") + ev.TipoEvento() + FisDFeUtil::LimparChave(ev.chNFe) + seq;
    // A complete Id has 2 + 6 + 44 + 2 = 54 characters. A key one digit short gives 53 and the
    // alert, but the event is still written.
    if (ev.id.size() < 54)
        Gerador.wAlerta(QStringLiteral("HP07"), QStringLiteral("ID"), QStringLiteral("Identificador do evento"),
                        QStringLiteral("ID de Evento inválido"));

    // The namespace is repeated here although envEvento declares it, so an evento taken out of the
    // batch keeps its namespace.
    Gerador.wGrupo(QStringLiteral("evento ") + NFeNamespaceAttr() + Atributo(QStringLiteral("versao"), Versao),
                   QStringLiteral("HP04"));
    Gerador.wGrupo(QStringLiteral("infEvento") + Atributo(QStringLiteral("Id"), ev.id), QStringLiteral("HP06"));
    Gerador.wCampo(tcInt, QStringLiteral("HP08"), QStringLiteral("cOrgao"), 1, 2, 1, ev.cOrgao(),
                   QStringLiteral("Código do órgão de recepção do evento"));
    Gerador.wCampo(tcStr, QStringLiteral("HP09"), QStringLiteral("tpAmb"), 1, 1, 1, TpAmbToStr(ev.tpAmb),
                   QStringLiteral("Identificação do Ambiente"));
    GerarAutor(ev);
    Gerador.wCampo(tcStr, QStringLiteral("HP12"), QStringLiteral("chNFe"), 44, 44, 1, ev.chNFe,
                   QStringLiteral("Chave da NFe"));
    if (!pcnAuxiliar::ValidarChave(ev.chNFe))
        Gerador.wAlerta(QStringLiteral("HP12"), QStringLiteral("chNFe"), QStringLiteral("Chave da NFe"),
                        QStringLiteral("Chave de NFe inválida"));
    Gerador.wCampo(tcStr, QStringLiteral("HP13"), QStringLiteral("dhEvento"), 1, 50, 1,
                   DataHoraUTC(ev.dhEvento, ev.cOrgao()), QStringLiteral("Data e hora do evento"));
    Gerador.wCampo(tcInt, QStringLiteral("HP14"), QStringLiteral("tpEvento"), 6, 6, 1, ev.TipoEvento(),
                   QStringLiteral("Tipo do evento"));
    Gerador.wCampo(tcInt, QStringLiteral("HP15"), QStringLiteral("nSeqEvento"), 1, 2, 1, ev.nSeqEvento,
                   QStringLiteral("Sequencial do evento"));
    Gerador.wCampo(tcStr, QStringLiteral("HP16"), QStringLiteral("verEvento"), 1, 4, 1, Versao,
                   QStringLiteral("Versão do evento"));

    Gerador.wGrupo(QStringLiteral("detEvento") + Atributo(QStringLiteral("versao"), Versao), QStringLiteral("HP17"));
    Gerador.wCampo(tcStr, QStringLiteral("HP19"), QStringLiteral("descEvento"), 4, 60, 1, ev.DescEvento(),
                   QStringLiteral("Descrição do evento"));
    GerarDetalhe(ev);
    Gerador.wGrupo(QStringLiteral("/detEvento"));
    Gerador.wGrupo(QStringLiteral("/infEvento"));

    // The signature stands beside infEvento, inside evento. Its URI decides whether the block is
    // written; it has to name the Id set above, so a caller may run GerarXML once for the id, set
    // the URI and run it again. The indentation option is copied to the signature's own writer so
    // that both texts are laid out alike.
    if (!item.signature.URI.isEmpty()) {
        item.signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
        item.signature.GerarXML();
        Gerador.wTexto(item.signature.Gerador.ArquivoFormatoXML);
    }
    Gerador.wGrupo(QStringLiteral("/evento"));
}

bool TEventoNFe::GerarXML()
{
    // Both are emptied so that the same object can be written again, as a signed batch needs;
    // otherwise the earlier text and alerts would count towards this run.
    Gerador.ArquivoFormatoXML.clear();
    Gerador.ListaDeAlertas.clear();

    Gerador.wGrupo(QStringLiteral("envEvento ") + NFeNamespaceAttr() + Atributo(QStringLiteral("versao"), Versao),
                   QStringLiteral("HP01"));
    Gerador.wCampo(tcInt, QStringLiteral("HP03"), QStringLiteral("idLote"), 1, 15, 1, idLote,
                   QStringLiteral("Numero do Lote"));
    // Taken by reference, as GerarEvento stores the id in the item itself.
    for (TInfEventoCollectionItem &item : Evento)
        GerarEvento(item);
    Gerador.wGrupo(QStringLiteral("/envEvento"));

    // One alert from any event makes the whole batch false, though the text is complete up to its
    // closing tag.
    return Gerador.ListaDeAlertas.isEmpty();
}
