// fEnviaNFCE: the road of one NFC-e: built from the stored sale (or a
// stored offline receipt loaded again), signed, validated, sent in a batch
// of its own with the synchronous answer, printed, recorded in NFCE_CAPA and
// logged in NFCE_LOTE. A 204 and a lost answer are settled by a query: this
// sale's document authorised, or the next number taken. A sale printed in
// contingency keeps its key: sent as printed, or built and signed again
// under it once its content was refused.
#include "issuing/send/nfce_road.h"

#include "data/dm_conexao.h"
#include "fiscal/core/scope_guard.h"
#include "issuing/builder/build_road.h"
#include "issuing/send/record.h"
#include "issuing/send/reprint.h"
#include "issuing/send/road_steps.h"
#include "issuing/switch_files/switch_files.h"
#include "nfe/engine/nfe_recepcao.h"
#include "nfe/engine/nfe_ret_recepcao.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/engine/web_services.h"
#include "nfe/model/nfe.h"
#include "platform/db/z_query.h"
#include "platform/ui/error_report.h"
#include "platform/ui/message_boxes.h"
#include "receipt/fis_nfe_danfe_fr.h"

#include <QFile>

#include <optional>

namespace {

QString TextoDe(const std::exception &e) { return QString::fromUtf8(e.what()); }

} // namespace

namespace Emissao {

QString fXmlAnterior(TContextoEmissao &r, int nNota)
{
    try {
        TZQuery q(&r.dm.conexFDB);
        q.SQL.Add(QStringLiteral("select CAM_XML, NUMERO_NF from NFCE_CAPA where CODIGO = :CODIGO"));
        q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(nNota);
        q.Open();
        if (q.IsEmpty() || q.FieldByName(QStringLiteral("NUMERO_NF")).AsInteger() <= 0)
            return QString();
        QFile f(q.FieldByName(QStringLiteral("CAM_XML")).AsString());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    } catch (const std::exception &) {
        return QString();   // none to compare with
    }
}

void pLiberaNumeroNFCe(TContextoEmissao &r, int nNota)
{
    TZQuery q(&r.dm.conexFDB);
    q.SQL.Add(QStringLiteral("update NFCE_CAPA set NUMERO_NF = null where CODIGO = :CODIGO"));
    q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(nNota);
    q.ExecSQL();
}

std::optional<TDateTime> fEmissaoContingencia(TContextoEmissao &r, const QString &xmlAnterior)
{
    if (xmlAnterior.isEmpty())
        return std::nullopt;
    TNotasFiscais &notas = *r.dm.FisNFCE.NotasFiscais();
    notas.Clear();
    std::optional<TDateTime> emissao;
    try {
        notas.LoadFromString(xmlAnterior, false);
        const TIde &ide = notas.Items(0).NFe().Ide;
        if (ide.tpEmis == pcnConversao::teOffLine)
            emissao = ide.dEmi;
    } catch (const std::exception &) {
        // Not a document: none printed.
    }
    notas.Clear();
    return emissao;
}

bool fEnviaNFCE(TContextoEmissao &r, int nNota, bool contigencia, const QString &xml, int nrNota,
                const QString &chaveNFe)
{
    const QString vNumLote = QString::number(fGeraLote(r));
    TFisNFe &fis = r.dm.FisNFCE;
    TNotasFiscais &notas = *fis.NotasFiscais();
    notas.Clear();
    fis.Configuracoes().Geral().SetModeloDF(pcnConversao::moNFCe);
    fis.Configuracoes().Geral().VersaoDF = pcnConversao::ve400;

    const bool novo = xml.isEmpty();
    // The earlier attempt's signed document, read before the build writes
    // the new one over it: the one the authority may hold when its answer
    // was lost, or the receipt the customer holds when it was printed in
    // contingency.
    const QString anterior = novo ? fXmlAnterior(r, nNota) : QString();
    // A sale printed in contingency keeps its number, key and emission
    // time: built again from its corrected rows, signed again, never
    // printed again.
    const std::optional<TDateTime> impressa = fEmissaoContingencia(r, anterior);
    const bool offline = contigencia && novo;
    if (novo) {
        pMensagemLog(QStringLiteral("GERAÇÃO NFE"));
        if (!fGerarNFCe(r, nNota, contigencia || impressa, impressa)) {
            pMostraFalhaMontagem(r);
            return false;
        }
        r.dados.vChaveEnvidada = notas.Items(0).NFe().infNFe.ID.mid(3, 44);
        if (impressa && !anterior.contains(QStringLiteral("Id=\"NFe") + r.dados.vChaveEnvidada + u'"')) {
            r.causaMontagem = QStringLiteral("A NFC-e FOI IMPRESSA EM CONTINGÊNCIA COM OUTRA CHAVE; MONTADA AGORA, "
                                             "TERIA A CHAVE ") + r.dados.vChaveEnvidada;
            pMostraFalhaMontagem(r);
            return false;
        }
        if (!fAssinaValida(r))
            return false;
    }

    const bool enviado = !offline;
    std::optional<QString> erroImpressao;
    QString reciboPdf;  // the receipt written as PDF, for want of a printer
    QString erroEnvio;  // the reason shown when the authority gave none
    QString mensagem;   // what became of the note, where the authority's text does not say it
    TEnvioNota envio;
    try {
        QString cChave = novo ? notas.Items(0).NumID() : QString();
        if (enviado) {
            if (!novo) {
                notas.Clear();
                notas.LoadFromFile(xml, false);
                cChave = notas.Items(0).NumID();
            }
            envio = fTransmite(r, novo ? vNumLote : QString::number(nrNota), anterior);
            erroEnvio = envio.erro;
            // Another document under the key: the sale takes the next
            // number (and code) and is sent again. A note printed in
            // contingency never does: its key is on the receipt.
            if (novo && !impressa && envio.duplicidade == TDuplicidade::Outra && r.reenvios < kReenviosMaximos) {
                pGravaNumeroUsado(r, nNota, QString::number(r.figuras.numero), notas.Items(0).NFe().procNFe.xMotivo);
                pLiberaNumeroNFCe(r, nNota);
                notas.Clear();
                ++r.reenvios;
                TScopeExit volta([&r] { --r.reenvios; });
                return fEnviaNFCE(r, nNota, contigencia, xml, nrNota, chaveNFe);
            }
        }

        const NotaFiscal &nota = notas.Items(0);
        const int cStat = nota.NFe().procNFe.cStat;
        const bool emContingencia = nota.NFe().Ide.tpEmis == pcnConversao::teOffLine;
        const QString status = StatusNFCeAposEnvio(offline, emContingencia, cStat);
        mensagem = fMensagemDoEnvio(r, envio, status == u"CONTIGENCIA"
                                                  ? QStringLiteral("CONTINUA EM CONTINGÊNCIA, COM A MESMA CHAVE")
                                                  : QStringLiteral("FICOU PENDENTE, COM O MESMO NÚMERO"));
        const bool imprimir = !impressa && ((cStat == 100 && !contigencia) || offline);
        if (imprimir) {
            try {
                reciboPdf = pImprimirRecibo(r);
            } catch (const std::exception &e) {
                erroImpressao = TextoDe(e);
            }
            pGravaNumNFe(r);
        } else if (enviado && cStat != 100 && mensagem.isEmpty()) {
            ShowMessage(QStringLiteral("ERRO CODIGO: ") + QString::number(cStat) + u'\r' +
                        nota.NFe().procNFe.xMotivo);
        }

        pGravaResultado(r, nNota, novo, status, chaveNFe.isEmpty() ? cChave : chaveNFe);

        if (erroImpressao)
            pMostraErroImpressao(r, QStringLiteral("NFCE"), *erroImpressao);
        else if (!reciboPdf.isEmpty())
            ShowMessage((contigencia ? QStringLiteral("NFC-e EMITIDA EM CONTINGÊNCIA") : QStringLiteral("NFC-e AUTORIZADA")) +
                        QStringLiteral("\rSem impressora: recibo salvo em ") + reciboPdf);
        if (!mensagem.isEmpty())
            ShowMessage(mensagem);
        else if (enviado && cStat != 100)
            if (const QString motivo = fMotivoRecusa(r, erroEnvio); !motivo.isEmpty())
                ShowMessage(motivo);
    } catch (const std::exception &e) {
        // A resend whose file does not load (nothing sent, the row untouched),
        // or a failure while the outcome is recorded: the cause is shown.
        ShowFailure(QStringLiteral("ERRO AO ENVIAR NFCE"), e);
    }

    if (enviado)
        pGravaLote(r, nNota, QStringLiteral("ENVIO NFCE"), fRetornoDoEnvio(r, envio));

    const bool resultado = !enviado || (notas.Count() > 0 && notas.Items(0).NFe().procNFe.cStat == 100);
    notas.Clear();
    return resultado;
}

} // namespace Emissao
