// The NF-e component's own web-service operations: sending the document
// batch, the protocol query and sending the event batch.
#include "nfe/engine/fis_nfe.h"

#include "fiscal/validation/access_key.h"
#include "fiscal/util/fis_util_text.h"
#include "nfe/engine/evento_nfe.h"
#include "nfe/engine/nfe_consulta.h"
#include "nfe/engine/nfe_env_evento.h"
#include "nfe/engine/nfe_recepcao.h"
#include "nfe/engine/nfe_ret_recepcao.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/engine/web_services.h"
#include "nfe/model/nfe.h"

namespace {

// Both limits are inclusive, and both numbers also stand as plain text in the error messages
// below, so a change here must be made there too.
constexpr int kMaximoNotas = 50;
constexpr int kMaximoEventos = 20;

} // namespace

// The result is that of the transmission alone. Printing comes afterwards and does not change it.
bool TFisNFe::Enviar(const QString &ALote, bool Imprimir, bool Sincrono, bool Zipado)
{
    // Clearing comes before the checks, so a batch refused for its size does not leave the answers
    // of an earlier one to be read as its own.
    WebServices()->Enviar().Clear();
    WebServices()->Retorno().Clear();

    TNotasFiscais &notas = *NotasFiscais();
    if (notas.Count() <= 0) {
        GerarException(QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
        return false;
    }
    if (notas.Count() > kMaximoNotas) {
        GerarException(
            QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: ") +
            QString::number(notas.Count()));
        return false;
    }

    // Signing comes first so that validation sees the documents as they will be sent, signature
    // included.
    notas.Assinar();
    notas.Validar();
    const bool resultado = WebServices()->Envia(ALote, Sincrono, Zipado);
    // Printing is decided document by document from its own status code, not from the batch
    // result, so confirmed documents are printed even when resultado is false. Without a DANFE
    // component the step is skipped.
    if (Imprimir && DANFE())
        for (int i = 0; i < notas.Count(); ++i)
            if (CstatConfirmada(notas.Items(i).cStat()))
                notas.Items(i).Imprimir();
    return resultado;
}

bool TFisNFe::Enviar(int ALote, bool Imprimir, bool Sincrono, bool Zipado)
{
    return Enviar(QString::number(ALote), Imprimir, Sincrono, Zipado);
}

// Works in one of two ways: a given key is queried alone, otherwise each loaded document is
// queried by its own key. The return value does not carry the result of Executar.
bool TFisNFe::Consultar(const QString &AChave, bool AExtrairEventos)
{
    TNotasFiscais &notas = *NotasFiscais();
    if (notas.Count() == 0 && AChave.isEmpty()) {
        GerarException(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"));
        return false;
    }
    TNFeConsulta &consulta = WebServices()->Consulta();
    if (!AChave.isEmpty()) {
        // Querying by key empties the list of loaded documents, so a caller that still needs them
        // must keep them elsewhere.
        notas.Clear();
        consulta.SetNFeChave(AChave);
        consulta.ExtrairEventos = AExtrairEventos;
        consulta.Executar();
        return true;
    }
    for (int i = 0; i < notas.Count(); ++i) {
        consulta.SetNFeChave(notas.Items(i).NumID());
        consulta.ExtrairEventos = AExtrairEventos;
        consulta.Executar();
    }
    return true;
}

// Completes the events in place from the loaded documents, then sends them as one batch. What has
// been filled in stays in the events even if a later one stops the method before sending.
bool TFisNFe::EnviarEvento(int64_t idLote)
{
    TInfEventoCollection &eventos = EventoNFe().Evento;
    if (eventos.Count() <= 0) {
        GerarException(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
        return false;
    }
    if (eventos.Count() > kMaximoEventos) {
        GerarException(
            QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: ") +
            QString::number(eventos.Count()));
        return false;
    }

    TWebServices &ws = *WebServices();
    ws.EnvEvento().idLote = idLote;
    TNotasFiscais &notas = *NotasFiscais();
    for (TInfEventoCollectionItem &item : eventos) {
        TInfEvento &ev = item.InfEvento;
        if (ev.nSeqEvento == 0)
            ev.nSeqEvento = 1;
        // Overwrites whatever the caller set: the environment always comes from the configuration.
        ev.tpAmb = Configuracoes().WebServices().Ambiente();
        // With no document loaded there is nothing to copy from, so author, key and protocol go
        // out as the caller gave them.
        if (notas.Count() == 0)
            continue;

        NotaFiscal *nota = nullptr;
        const QString chave = FisDFeUtil::LimparChave(ev.chNFe);
        // An event without a key belongs to the first loaded document; one with a key must match a
        // loaded document, or the batch is not sent.
        if (chave.isEmpty()) {
            nota = &notas.Items(0);
        } else {
            for (int i = 0; i < notas.Count() && !nota; ++i)
                if (notas.Items(i).NumID() == chave)
                    nota = &notas.Items(i);
            if (!nota) {
                GerarException(QStringLiteral("Não existe NFe com a chave [") + chave + QStringLiteral("] carregada"));
                return false;
            }
        }
        if (ev.CNPJ.trimmed().isEmpty())
            ev.CNPJ = nota->NFe().Emit.CNPJCPF;
        if (ev.chNFe.isEmpty())
            ev.chNFe = nota->NumID();
        // A cancellation needs the protocol of the authorisation. It is taken from the event, then
        // from the loaded document, and only then asked of the service, which costs a request for
        // each such event.
        if (ev.detEvento.nProt.trimmed().isEmpty() && ev.tpEvento == pcnConversao::teCancelamento) {
            ev.detEvento.nProt = nota->NFe().procNFe.nProt;
            if (ev.detEvento.nProt.isEmpty()) {
                TNFeConsulta &consulta = ws.Consulta();
                // Relies on ev.chNFe having been filled just above when the caller left it empty.
                consulta.SetNFeChave(ev.chNFe);
                if (!consulta.Executar()) {
                    GerarException(consulta.Msg());
                    return false;
                }
                ev.detEvento.nProt = consulta.Protocolo();
            }
        }
    }

    if (!ws.EnvEvento().Executar()) {
        GerarException(ws.EnvEvento().Msg());
        return false;
    }
    return true;
}
