/*
 * Sends a batch of fiscal events: picks the service, builds and signs the message, checks it
 * against its schemas and merges the answer into the caller's events. The steps share state kept
 * in the object, so their order matters. DefinirURL leaves the environment and the layout that
 * DefinirDadosMsg uses, and DefinirDadosMsg leaves the signed message from which MontarProcEvento
 * later cuts its pieces. The caller's batch is read through a reference; it gets back the
 * identifiers once the checks pass and the registration data once the answer is read.
 */
#include "nfe/engine/nfe_env_evento.h"

#include "dfe/dfe_ssl.h"
#include "fiscal/validation/access_key.h"
#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/util/fis_util_file.h"
#include "fiscal/util/fis_util_search.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/util/fis_util_xml.h"
#include "fiscal/codes/states.h"
#include "fiscal/xml/xml_reader.h"
#include "nfe/engine/evento_nfe.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nfe_exception.h"
#include "nfe/engine/nfe_namespace.h"

using namespace pcnConversao;

namespace {

const QString kFimEvento = QStringLiteral("</evento>");

// Copies the detail an event type carries into the message and answers the
// schema of that type; another type copies nothing and keeps the schema of
// the event before it.
TSchemaNFe CopiarDetalhe(const TInfEvento &de, TInfEvento &para, TSchemaNFe anterior)
{
    // Only the fields named under a type reach the message, so a new detail field has to be copied
    // here as well or it is left out of what is signed and sent.
    const TDetEvento &d = de.detEvento;
    TDetEvento &p = para.detEvento;
    switch (de.tpEvento) {
    case teCCe:
        p.xCorrecao = d.xCorrecao;
        p.SetxCondUso(d.xCondUso());
        return schEnvCCe;
    case teCancelamento:
        p.nProt = d.nProt;
        p.xJust = d.xJust;
        return schcancNFe;
    // The confirmation, awareness and unknown-operation types copy no field; the type alone
    // selects the schema.
    case teManifDestConfirmacao:
        return schManifDestConfirmacao;
    case teManifDestCiencia:
        return schManifDestCiencia;
    case teManifDestDesconhecimento:
        return schManifDestDesconhecimento;
    case teManifDestOperNaoRealizada:
        p.xJust = d.xJust;
        return schManifDestOperNaoRealizada;
    case teEPECNFe:
        p.cOrgaoAutor = d.cOrgaoAutor;
        p.tpAutor = d.tpAutor;
        p.verAplic = d.verAplic;
        p.dhEmi = d.dhEmi;
        p.tpNF = d.tpNF;
        p.IE = d.IE;
        p.dest = d.dest;
        p.vNF = d.vNF;
        p.vICMS = d.vICMS;
        p.vST = d.vST;
        return schEnvEPEC;
    case tePedProrrog1:
    case tePedProrrog2:
        p.nProt = d.nProt;
        for (const TitemPedidoCollectionItem &item : d.itemPedido) {
            TitemPedidoCollectionItem &novo = *p.itemPedido.New();
            novo.numItem = item.numItem;
            novo.qtdeItem = item.qtdeItem;
        }
        // Both requests carry the same data and differ only in their schema.
        return de.tpEvento == tePedProrrog1 ? schPedProrrog1 : schPedProrrog2;
    case teCanPedProrrog1:
    case teCanPedProrrog2:
        p.idPedidoCancelado = d.idPedidoCancelado;
        p.nProt = d.nProt;
        return de.tpEvento == teCanPedProrrog1 ? schCanPedProrrog1 : schCanPedProrrog2;
    case teCancSubst:
        p.cOrgaoAutor = d.cOrgaoAutor;
        p.tpAutor = d.tpAutor;
        p.verAplic = d.verAplic;
        p.nProt = d.nProt;
        p.xJust = d.xJust;
        p.chNFeRef = d.chNFeRef;
        return schCancSubst;
    case teComprEntregaNFe:
        p.nProt = d.nProt;
        p.dhEntrega = d.dhEntrega;
        p.nDoc = d.nDoc;
        p.xNome = d.xNome;
        p.latGPS = d.latGPS;
        p.longGPS = d.longGPS;
        p.hashComprovante = d.hashComprovante;
        p.dhHashComprovante = d.dhHashComprovante;
        return schCompEntrega;
    case teCancComprEntregaNFe:
        p.nProtEvento = d.nProtEvento;
        return schCancCompEntrega;
    case teAtorInteressadoNFe:
        p.cOrgaoAutor = d.cOrgaoAutor;
        p.tpAutor = d.tpAutor;
        p.verAplic = d.verAplic;
        for (const TautXMLEventoCollectionItem &aut : d.autXML)
            p.autXML.New()->CNPJCPF = aut.CNPJCPF;
        p.tpAutorizacao = d.tpAutorizacao;
        p.SetxCondUso(d.xCondUso());
        return schAtorInteressadoNFe;
    default:
        // When the first event is of such a type the answer is still schErro, and if no later
        // event changes it DefinirDadosMsg refuses the batch.
        return anterior;
    }
}

// The types the state's own event service takes; the others go to the
// national environment.
bool EventoDaUF(TpcnTpEvento tipo)
{
    // A type missing from this list, such as EPEC or the recipient's manifestations, answers
    // false, and DefinirURL then looks for its service under "AN".
    switch (tipo) {
    case teCCe: case teCancelamento: case tePedProrrog1: case tePedProrrog2: case teCanPedProrrog1:
    case teCanPedProrrog2: case teCancSubst: case teComprEntregaNFe: case teCancComprEntregaNFe:
        return true;
    default:
        return false;
    }
}

// The leading space lets the result follow a tag name directly: "1.00" gives <evento versao="1.00"
// once appended to <evento.
QString Versao(const QString &v) { return QStringLiteral(" versao=\"") + v + u'"'; }

} // namespace

TNFeEnvEvento::TNFeEnvEvento(TFisNFe &AOwner, TEventoNFe &AEvento) : TNFeWebService(AOwner), FEvento(AEvento)
{
    // Clear also creates FEventoRetorno, which EventoRetorno() dereferences without a check, so it
    // has to run before the object is used.
    TNFeEnvEvento::Clear();
}

TNFeEnvEvento::~TNFeEnvEvento() = default;

void TNFeEnvEvento::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeEvento;
    FPLayout = LayNFeEvento;
    FPArqEnv = QStringLiteral("ped-eve");
    FPArqResp = QStringLiteral("eve");
    // The previous answer is destroyed here; a reference taken earlier from EventoRetorno() is no
    // longer valid after Clear.
    FEventoRetorno = std::make_unique<TRetEventoNFe>();
}

void TNFeEnvEvento::DefinirURL()
{
    // Set again on each call, because the branches below may have left another layout from an
    // earlier batch.
    FPLayout = LayNFeEvento;
    // Has to come before Evento[0] is read. The first event alone decides the service for the
    // whole batch.
    if (FEvento.Evento.Count() == 0)
        throw EFisNFeException(QStringLiteral("Nenhum Evento adicionado ao Lote"));
    const TInfEvento &primeiro = FEvento.Evento[0].InfEvento;
    // DefinirDadosMsg copies this environment into the events of the message, in place of the one
    // each event holds.
    FPRetorno.tpAmb = primeiro.tpAmb;
    const TpcnModeloDF modelo = ModeloDFe(primeiro.chNFe);
    // The state comes from the key's first two digits: a key starting with 3524 gives 35.
    QString parteUF = ParteUF(FisDFeUtil::LimparChave(primeiro.chNFe).left(2).toInt());

    const TGeralConfNFe &geral = FPConfiguracoesNFe.Geral();
    // An EPEC for model moNFCe under state code 35 keeps the state's own service with a separate
    // layout. Any other EPEC falls to the next branch, since EventoDaUF does not list it.
    if (primeiro.tpEvento == teEPECNFe && FPConfiguracoesNFe.WebServices().UFCodigo() == 35 &&
        geral.ModeloDF() == moNFCe) {
        FPLayout = LayNFCeEPEC;
    } else if (!EventoDaUF(primeiro.tpEvento)) {
        FPLayout = LayNFeEventoAN;
        parteUF = QStringLiteral("AN");
    }
    LerServico(modelo, parteUF, FPRetorno.tpAmb, LayOutToServico(FPLayout), VersaoDFToDbl(geral.VersaoDF));
}

void TNFeEnvEvento::DefinirServicoEAction()
{
    if (FPConfiguracoesNFe.Geral().VersaoDF >= ve400) {
        ServicoPadrao(QStringLiteral("NFeRecepcaoEvento4"), QStringLiteral("nfeRecepcaoEvento"));
        return;
    }
    // Before layout 4.00 the same text serves as both service and SOAP action.
    FPServico = GetUrlWsd() + QStringLiteral("RecepcaoEvento");
    FPSoapAction = FPServico;
}

void TNFeEnvEvento::DefinirDadosMsg()
{
    // The message is generated from a copy, so generator options and identifiers don't touch the
    // caller's batch while a check can still fail.
    TEventoNFe lote;
    lote.idLote = idLote;
    // Stands for "no schema found yet" and is tested after the batch validation.
    TSchemaNFe schema = schErro;
    for (const TInfEventoCollectionItem &item : FEvento.Evento) {
        const TInfEvento &ev = item.InfEvento;
        TInfEvento &novo = lote.Evento.New()->InfEvento;
        novo.tpAmb = FPRetorno.tpAmb;
        novo.CNPJ = ev.CNPJ;
        novo.SetcOrgao(ev.cOrgao());
        novo.chNFe = ev.chNFe;
        novo.dhEvento = ev.dhEvento;
        novo.tpEvento = ev.tpEvento;
        novo.nSeqEvento = ev.nSeqEvento;
        novo.versaoEvento = ev.versaoEvento;
        // One schema is kept for the whole batch, that of the last event whose type CopiarDetalhe
        // knows, so the events of a batch need to share a type.
        schema = CopiarDetalhe(ev, novo, schema);
    }
    lote.Versao = FPVersaoServico;
    AjustarOpcoes(lote.Gerador.Opcoes);
    // Placed after AjustarOpcoes so that this setting prevails: the texts of this event type keep
    // their accents.
    if (schema == schAtorInteressadoNFe)
        lote.Gerador.Opcoes.RetirarAcentos = false;
    lote.GerarXML();
    const QString gerado = lote.Gerador.ArquivoFormatoXML;

    // The batch header, then each event signed on its own.
    const qsizetype inicio = gerado.indexOf(QLatin1String("<evento "));
    const qsizetype fimLote = gerado.lastIndexOf(QLatin1String("</envEvento>"));
    // From here the pieces are byte text made from the UTF-8 form, which BytesOfByteText turns
    // back into bytes for validation. Without any event the header is the whole text.
    const QString cabecalho = FisUtil::ByteTextOf(gerado.left(inicio < 0 ? gerado.size() : inicio).toUtf8());
    // The closing </envEvento> is left out here and added again after the signed events.
    QString eventos = inicio < 0 ? QString()
                                 : FisUtil::ByteTextOf(gerado.mid(inicio, (fimLote < 0 ? gerado.size() : fimLote) - inicio).toUtf8());
    QString assinados;
    QString declaracao;
    while (true) {
        const qsizetype de = eventos.indexOf(QLatin1String("<evento "));
        const qsizetype ate = de < 0 ? -1 : eventos.indexOf(kFimEvento, de);
        // No complete event is left, so the loop ends.
        if (ate < 0)
            break;
        const QString evento = eventos.mid(de, ate + kFimEvento.size() - de);
        eventos = eventos.mid(ate + kFimEvento.size());
        // The signed event comes back in FPDadosMsg, which serves as a work area until the full
        // batch is put there below.
        AssinarXML(evento, QStringLiteral("evento"), QStringLiteral("infEvento"),
                   QStringLiteral("Falha ao assinar o Envio de Evento "));
        // A declaration a signer puts in front is kept once, before the batch.
        QString assinado = FPDadosMsg;
        const QString decl = FisUtil::ObtemDeclaracaoXML(assinado);
        // XML allows a declaration only at the very start of a document, so one left in front of
        // each event would make the batch malformed.
        if (!decl.isEmpty() && assinado.trimmed().startsWith(decl)) {
            if (declaracao.isEmpty())
                declaracao = decl;
            assinado = FisUtil::RemoverDeclaracaoXML(assinado);
        }
        assinados += assinado;
    }
    // The signed events are joined as text and not generated again, since a change inside the
    // signed content would break its signature.
    FPDadosMsg = declaracao + cabecalho + assinados + QStringLiteral("</envEvento>");

    // The batch against its schema, then each event's detail against its own.
    FPMsg.clear();
    const double versao = FPVersaoServico.toDouble();
    QString erro;
    const bool valido =
        FPFisNFe.SSL().Validar(FisUtil::BytesOfByteText(FPDadosMsg), FPFisNFe.GerarNomeArqSchema(FPLayout, versao), erro);
    FPMsg = erro;
    // A missing schema is tested after validation, so the validator's own message is kept and the
    // fixed text is used only when there is none.
    if (!valido || schema == schErro) {
        if (schema == schErro && FPMsg.isEmpty())
            FPMsg = QStringLiteral("Schema do Evento não foi definido");
        throw EFisNFeException(QStringLiteral("Falha na validação da Mensagem do Evento: ") + FPMsg);
    }

    pcnLeitor::TLeitor leitor;
    // The details are read from the text generated before signing; rExtrai counts occurrences from
    // 1, hence the loop's start.
    leitor.Arquivo = gerado;
    const QString arquivoSchema = FPFisNFe.GerarNomeArqSchemaEvento(schema, versao);
    for (int n = 1; n <= lote.Evento.Count(); ++n) {
        const QString evento = leitor.rExtrai(1, QStringLiteral("evento"), QString(), n);
        if (evento.isEmpty())
            break;
        QString detalhe = leitor.rExtrai(2, QStringLiteral("detEvento"));
        const qsizetype abre = detalhe.indexOf(u'>');
        const qsizetype fecha = detalhe.lastIndexOf(QLatin1String("</detEvento>"));
        // Keeps what lies between the opening tag and the last closing tag. If either is missing
        // the detail is empty, and an empty element goes to the validator.
        detalhe = abre < 0 || fecha < 0 ? QString() : detalhe.mid(abre + 1, fecha - abre - 1);
        // The detail is checked as a document of its own, so its opening tag is rewritten with the
        // namespace it otherwise inherits from the batch.
        const QString documento = QStringLiteral("<detEvento") + Versao(FPVersaoServico) + u' ' + NFeNamespaceAttr() +
                                  u'>' + detalhe + QStringLiteral("</detEvento>");
        QString erroDetalhe;
        if (!FPFisNFe.SSL().Validar(documento.toUtf8(), arquivoSchema, erroDetalhe))
            throw EFisNFeException(QStringLiteral("Falha na validação dos dados do Evento: ") + erroDetalhe);
    }

    // Reached only when all checks passed. The copy was filled in the same order, so positions
    // match; TratarResposta needs these identifiers for the file names.
    for (int i = 0; i < FEvento.Evento.Count() && i < lote.Evento.Count(); ++i)
        FEvento.Evento[i].InfEvento.id = lote.Evento[i].InfEvento.id;
}

void TNFeEnvEvento::DefinirDadosIntegrador() {}

QString TNFeEnvEvento::MontarProcEvento(int AEvento, int ARegistro, const QString &AVersao)
{
    pcnLeitor::TLeitor envio;
    envio.Arquivo = FPDadosMsg;
    // Positions here start at 0 and rExtrai counts from 1. Each signed event holds one of each
    // element asked for, so the same number picks pieces of the same event.
    const auto enviado = [&](const QString &tag) { return envio.rExtrai(1, tag, QString(), AEvento + 1); };
    const QString infEvento = enviado(QStringLiteral("infEvento"));
    const QString signedInfo = enviado(QStringLiteral("SignedInfo"));
    const QString signatureValue = enviado(QStringLiteral("SignatureValue"));
    const QString keyInfo = enviado(QStringLiteral("KeyInfo"));

    pcnLeitor::TLeitor resposta;
    resposta.Arquivo = FPRetWS;
    const QString registro = resposta.rExtrai(1, QStringLiteral("infEvento"), QString(), ARegistro + 1);

    // infEvento and the signature parts are taken as text from the message sent, which keeps the
    // signature verifiable. The Signature tag is written anew because only its children were
    // extracted.
    return QStringLiteral("<procEventoNFe") + Versao(AVersao) + u' ' + NFeNamespaceAttr() + u'>' +
           QStringLiteral("<evento") + Versao(AVersao) + u'>' + infEvento +
           QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">") + signedInfo + signatureValue +
           keyInfo + QStringLiteral("</Signature>") + QStringLiteral("</evento>") + QStringLiteral("<retEvento") +
           Versao(AVersao) + u'>' + registro + QStringLiteral("</retEvento>") + QStringLiteral("</procEventoNFe>");
}

bool TNFeEnvEvento::TratarResposta()
{
    FEvento.idLote = idLote;
    // The result element's name varies between services, so three names are tried.
    FPRetWS = FisUtil::SeparaDadosArray({QStringLiteral("nfeRecepcaoEventoResult"),
                                         QStringLiteral("nfeRecepcaoEventoNFResult"), QStringLiteral("nfeResultMsg")},
                                        FPRetornoWS);
    VerificarSemResposta();

    TRetEventoNFe &retorno = *FEventoRetorno;
    retorno.Leitor.Arquivo = FisUtil::ParseText(FisUtil::BytesOfByteText(FPRetWS), true, true);
    retorno.LerXml();

    FPRetorno = retorno;
    FPMsg = FPRetorno.xMotivo;
    // 128 only says that the batch was processed. With another code the events keep the
    // registration data they had.
    if (FPRetorno.cStat != 128)
        return false;

    const QString versao = FPFisNFe.LerVersaoDeParams(LayNFeEvento);
    TArquivosConfNFe &arquivos = FPConfiguracoesNFe.Arquivos();
    for (int i = 0; i < FEvento.Evento.Count(); ++i) {
        TInfEventoCollectionItem &item = FEvento.Evento[i];
        for (int j = 0; j < retorno.retEvento.Count(); ++j) {
            TRetInfEvento &registro = retorno.retEvento[j].RetInfEvento;
            // Answers are matched to events by access key, not by position; an event whose key is
            // not answered is left unchanged.
            if (registro.chNFe != item.InfEvento.chNFe)
                continue;
            TRetInfEvento &dados = item.RetInfEvento;
            dados.tpAmb = registro.tpAmb;
            dados.nProt = registro.nProt;
            dados.dhRegEvento = registro.dhRegEvento;
            dados.cStat = registro.cStat;
            dados.xMotivo = registro.xMotivo;

            // Only a registered event gets a document. A refusal such as 494 still has its code
            // and reason merged above.
            if (registro.cStat == 135 || registro.cStat == 136 || registro.cStat == 155) {
                const QString documento = MontarProcEvento(i, j, versao);
                // This setting governs the file alone; the document's XML is kept in memory either
                // way.
                if (arquivos.Salvar) {
                    const QString pasta = FisUtil::PathWithDelim(arquivos.GetPathEvento(
                        FEvento.Evento[0].InfEvento.tpEvento, item.InfEvento.CNPJ, item.InfEvento.detEvento.IE));
                    // Cleaning the identifier drops its letters: ID110111, the key and 01 become
                    // 110111, the key and 01 before the suffix.
                    const QString nome = FisDFeUtil::LimparChave(item.InfEvento.id) + QStringLiteral("-procEventoNFe.xml");
                    FPFisNFe.Gravar(nome, documento, pasta, true);
                    registro.NomeArquivo = pasta + nome;
                    dados.NomeArquivo = pasta + nome;
                }
                registro.XML = FisUtil::ParseText(FisUtil::BytesOfByteText(documento), true, true);
                dados.XML = registro.XML;
            } else {
                // An event sent before may still hold a document, which must not outlive a
                // refusal.
                registro.XML.clear();
                dados.XML.clear();
            }
            break;
        }
    }
    // True even when single events were refused, so callers have to look at each event's cStat.
    return true;
}

QString TNFeEnvEvento::GerarMsgLog()
{
    const TRetEventoNFe &r = *FEventoRetorno;
    QString log = LinhaLog(QStringLiteral("Versão Layout: "), r.versao) +
                  LinhaLog(QStringLiteral("Ambiente: "), TpAmbToStr(r.tpAmb)) +
                  LinhaLog(QStringLiteral("Versão Aplicativo: "), r.verAplic) +
                  LinhaLog(QStringLiteral("Status Código: "), QString::number(r.cStat)) +
                  LinhaLog(QStringLiteral("Status Descrição: "), r.xMotivo);
    // An answer may carry no registrations, so the list is tested before its first entry is read.
    // Only that entry's time is logged.
    if (r.retEvento.Count() > 0)
        log += LinhaLog(QStringLiteral("Recebimento: "), DataHoraLog(r.retEvento[0].RetInfEvento.dhRegEvento));
    return log;
}

QString TNFeEnvEvento::GerarPrefixoArquivo()
{
    // The batch number starts the names of the saved files: 20241 gives 20241-ped-eve.xml and
    // 20241-eve.xml.
    return QString::number(idLote);
}
