// The steps the NFC-e and NF-e roads share: the message of a failed build,
// signing and validating the built document, the reason of a refusal, and
// the answer 204 (a document already under the key) settled by a query.
#include "issuing/send/road_steps.h"

#include "data/dm_conexao.h"
#include "fiscal/core/scope_guard.h"
#include "issuing/send/record.h"
#include "issuing/switch_files/switch_files.h"
#include "nfe/engine/nfe_consulta.h"
#include "nfe/engine/nfe_recepcao.h"
#include "nfe/engine/nfe_ret_recepcao.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/engine/web_services.h"
#include "nfe/model/nfe.h"
#include "platform/ui/message_boxes.h"
#include "receipt/fis_nfe_danfe_fr.h"

namespace Emissao {

void pMostraFalhaMontagem(TContextoEmissao &r)
{
    r.dm.FisNFCE.NotasFiscais()->Clear();
    // The cause of the failure after the message.
    QString texto = QStringLiteral("ERRO EM CADASTRO OU PARAMETRO\rCADASTROS E PARAMETROS ANTES DE EMITIR A NOTA");
    if (!r.causaMontagem.isEmpty())
        texto += u'\r' + r.causaMontagem;
    ShowMessage(texto);
}

void pMostraErroImpressao(const TContextoEmissao &r, const QString &documento, const QString &erro)
{
    const QString impressora = r.danfe.Impressora.isEmpty() ? QStringLiteral("padrão") : r.danfe.Impressora;
    ShowMessage(QStringLiteral("ERRO AO IMPRIMIR %1\rImpressora: %2\r%3").arg(documento, impressora, erro));
}

bool fAssinaValida(TContextoEmissao &r)
{
    TNotasFiscais &notas = *r.dm.FisNFCE.NotasFiscais();
    try {
        pMensagemLog(QStringLiteral("ASSINANDO"));
        notas.Assinar();
        pMensagemLog(QStringLiteral("VALIDANDO"));
        notas.Validar();
        return true;
    } catch (const std::exception &e) {
        // Also an error without a text stops here: nothing unsigned or
        // invalid goes out.
        pMensagemLog(QStringLiteral("EXCESSAO: MSG_ERRO"));
        ShowMessage(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()) + u'\r' +
                    notas.Items(0).ErroValidacaoCompleto() +
                    QStringLiteral("\r\rCorrija Erro acima antes de Enviar Novamente"));
        notas.Clear();
        return false;
    }
}

QString fMotivoRecusa(TContextoEmissao &r, const QString &erroEnvio)
{
    TWebServices &ws = *r.dm.FisNFCE.WebServices();
    const TNotasFiscais &notas = *r.dm.FisNFCE.NotasFiscais();
    // The document's own answer says it (a synchronous answer's code is
    // the document's too).
    if (notas.Count() > 0 && notas.Items(0).NFe().procNFe.cStat != 0)
        return QString();
    const int cStatLote = ws.Enviar().cStat();
    if (cStatLote != 0 && cStatLote != 103 && cStatLote != 104)
        return ws.Enviar().xMotivo();   // the batch itself refused
    const int cStatRetorno = ws.Retorno().cStat();
    if (cStatRetorno != 0 && cStatRetorno != 104 && !ws.Retorno().xMotivo().isEmpty())
        return ws.Retorno().xMotivo();
    return erroEnvio.isEmpty() ? ws.Enviar().xMotivo() : erroEnvio;
}

namespace {

// The DigestValue of a signed document's text; empty without one.
QString DigestDe(const QString &xml)
{
    const QString abre = QStringLiteral("<DigestValue>");
    const qsizetype i = xml.indexOf(abre);
    const qsizetype f = i < 0 ? -1 : xml.indexOf(QStringLiteral("</DigestValue>"), i);
    return f < 0 ? QString() : xml.mid(i + abre.size(), f - i - abre.size()).trimmed();
}

} // namespace

QString fConsultaDigest(TContextoEmissao &r)
{
    TFisNFe &fis = r.dm.FisNFCE;
    TNFeConsulta &consulta = fis.WebServices()->Consulta();
    // Another document's protocol is never merged into this one: the query
    // refuses a digest that differs before it changes anything.
    bool &validar = fis.Configuracoes().Geral().ValidarDigest;
    const bool antes = validar;
    TScopeExit restaura([&] { validar = antes; });
    validar = true;
    try {
        consulta.SetNFeChave(fis.NotasFiscais()->Items(0).NumID());
        consulta.Executar();
    } catch (const std::exception &) {
        // A digest that differs, or no answer: told by the protocol read.
    }
    return consulta.protNFe().cStat == 100 ? consulta.protNFe().digVal.trimmed() : QString();
}

TDuplicidade fResolveDuplicidade(TContextoEmissao &r, const QString &xmlAnterior)
{
    TNotasFiscais &notas = *r.dm.FisNFCE.NotasFiscais();
    const QString digVal = fConsultaDigest(r);
    if (digVal.isEmpty())
        return TDuplicidade::Indefinida;
    if (notas.Items(0).NFe().procNFe.cStat == 100)
        return TDuplicidade::Nossa;
    // The earlier attempt of this sale, sent when its answer was lost.
    if (!xmlAnterior.isEmpty() && DigestDe(xmlAnterior) == digVal) {
        notas.Clear();
        notas.LoadFromString(xmlAnterior, false);
        fConsultaDigest(r);
        return notas.Items(0).NFe().procNFe.cStat == 100 ? TDuplicidade::Nossa : TDuplicidade::Indefinida;
    }
    return TDuplicidade::Outra;
}

TEnvioNota fTransmite(TContextoEmissao &r, const QString &lote, const QString &xmlAnterior)
{
    TFisNFe &fis = r.dm.FisNFCE;
    TNotasFiscais &notas = *fis.NotasFiscais();
    TEnvioNota envio;
    try {
        // One note, one batch, the synchronous answer (GAP03a-3).
        fis.Enviar(lote, false, true, false);
    } catch (const std::exception &e) {
        // Its outcome shows in the document's status.
        envio.erro = QString::fromUtf8(e.what());
    }
    const int cStat = notas.Items(0).NFe().procNFe.cStat;
    envio.semResposta = !envio.erro.isEmpty() && fis.WebServices()->Enviar().cStat() == 0 && cStat == 0;
    if (envio.semResposta) {
        envio.duplicidade = fResolveDuplicidade(r, xmlAnterior);
        const int consultado = fis.WebServices()->Consulta().cStat();
        envio.consulta = notas.Items(0).NFe().procNFe.cStat == 100 ? TConsultaPerdida::Autorizada
                         : consultado == 217                        ? TConsultaPerdida::NaoRecebida
                                                                    : TConsultaPerdida::SemResposta;
    } else if (cStat == 204) {
        envio.duplicidade = fResolveDuplicidade(r, xmlAnterior);
    }
    return envio;
}

QString fMensagemDoEnvio(TContextoEmissao &r, const TEnvioNota &envio, const QString &situacao)
{
    TFisNFe &fis = r.dm.FisNFCE;
    const TNotasFiscais &notas = *fis.NotasFiscais();
    if (notas.Count() == 0)
        return QString();
    const TNFe &nfe = notas.Items(0).NFe();
    const QString nota = NomeDaNota(nfe.Ide.modelo, int(nfe.Ide.nNF));
    if (envio.semResposta)
        return MensagemRespostaPerdida(envio.consulta, nota, nfe.procNFe.nProt, situacao, envio.erro);
    if (nfe.procNFe.cStat != 0)
        return QString();   // the note's own answer
    const TNFeRecepcao &lote = fis.WebServices()->Enviar();
    return MensagemLoteRecusado(lote.cStat(), lote.xMotivo(), fis.Configuracoes().WebServices().UF(), nota,
                                situacao);
}

QString fRetornoDoEnvio(TContextoEmissao &r, const TEnvioNota &envio)
{
    TWebServices &ws = *r.dm.FisNFCE.WebServices();
    if (!envio.semResposta || !ws.Enviar().xMotivo().isEmpty())
        return ws.Enviar().xMotivo();
    const QString consultado = ws.Consulta().xMotivo();
    return QStringLiteral("SEM RESPOSTA DO ENVIO") +
           (consultado.isEmpty() ? QString() : QStringLiteral("; CONSULTA: ") + consultado);
}

void pGravaNumeroUsado(TContextoEmissao &r, int nNota, const QString &usado, const QString &motivo)
{
    pGravaLote(r, nNota, QStringLiteral("ENVIO NFCE"),
               QStringLiteral("NUMERO %1 JA USADO NA SEFAZ POR OUTRO DOCUMENTO: %2\rREENVIADA COM O NUMERO SEGUINTE")
                   .arg(usado, motivo));
}

} // namespace Emissao
