// fEnviaNFCE: the road of one NFC-e: built from the stored sale (or a
// stored offline receipt loaded again), signed, validated, sent in a batch
// of its own with the synchronous answer, printed, recorded in NFCE_CAPA and
// logged in NFCE_LOTE. A 204 and a lost answer are settled by a query: this
// sale's document authorised, or the next number taken. A sale printed in
// contingency keeps its key: sent as printed, or built and signed again
// under it once its content was refused.
#include "issuing/service/frm_conf_fis.h"

#include "data/dm_conexao.h"
#include "issuing/switch_files/switch_files.h"
#include "nfe/engine/nfe_recepcao.h"
#include "nfe/engine/nfe_ret_recepcao.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/engine/web_services.h"
#include "nfe/model/nfe.h"
#include "receipt/fis_nfe_danfe_fr.h"
#include "fiscal/core/scope_guard.h"
#include "platform/db/z_query.h"
#include "platform/ui/message_boxes.h"

#include <QFile>

#include <optional>

namespace {

QString TextoDe(const std::exception &e) { return QString::fromUtf8(e.what()); }

} // namespace

QString TfrmConfFIS::fXmlAnterior(int nNota)
{
    try {
        TZQuery q(&FDm.conexFDB);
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

void TfrmConfFIS::pLiberaNumeroNFCe(int nNota)
{
    TZQuery q(&FDm.conexFDB);
    q.SQL.Add(QStringLiteral("update NFCE_CAPA set NUMERO_NF = null where CODIGO = :CODIGO"));
    q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(nNota);
    q.ExecSQL();
}

std::optional<TDateTime> TfrmConfFIS::fEmissaoContingencia(const QString &xmlAnterior)
{
    if (xmlAnterior.isEmpty())
        return std::nullopt;
    TNotasFiscais &notas = *FDm.FisNFCE.NotasFiscais();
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

bool TfrmConfFIS::fEnviaNFCE(int nNota, bool contigencia, const QString &xml, int nrNota, const QString &chaveNFe)
{
    const QString vNumLote = QString::number(fGeraLote());
    TFisNFe &fis = FDm.FisNFCE;
    TNotasFiscais &notas = *fis.NotasFiscais();
    notas.Clear();
    fis.Configuracoes().Geral().SetModeloDF(pcnConversao::moNFCe);
    fis.Configuracoes().Geral().VersaoDF = pcnConversao::ve400;

    const bool novo = xml.isEmpty();
    // The earlier attempt's signed document, read before the build writes
    // the new one over it: the one the authority may hold when its answer
    // was lost, or the receipt the customer holds when it was printed in
    // contingency.
    const QString anterior = novo ? fXmlAnterior(nNota) : QString();
    // A sale printed in contingency keeps its number, key and emission
    // time: built again from its corrected rows, signed again, never
    // printed again.
    const std::optional<TDateTime> impressa = fEmissaoContingencia(anterior);
    const bool offline = contigencia && novo;
    if (novo) {
        pMensagemLog(QStringLiteral("GERAÇÃO NFE"));
        if (!fGerarNFCe(nNota, contigencia || impressa, impressa)) {
            pMostraFalhaMontagem();
            return false;
        }
        vChaveEnvidada = notas.Items(0).NFe().infNFe.ID.mid(3, 44);
        if (impressa && !anterior.contains(QStringLiteral("Id=\"NFe") + vChaveEnvidada + u'"')) {
            FCausaMontagem = QStringLiteral("A NFC-e FOI IMPRESSA EM CONTINGÊNCIA COM OUTRA CHAVE; MONTADA AGORA, "
                                            "TERIA A CHAVE ") + vChaveEnvidada;
            pMostraFalhaMontagem();
            return false;
        }
        if (!fAssinaValida())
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
            envio = fTransmite(novo ? vNumLote : QString::number(nrNota), anterior);
            erroEnvio = envio.erro;
            // Another document under the key: the sale takes the next
            // number (and code) and is sent again. A note printed in
            // contingency never does: its key is on the receipt.
            if (novo && !impressa && envio.duplicidade == TDuplicidade::Outra && FReenvios < kReenviosMaximos) {
                pGravaNumeroUsado(nNota, QString::number(numero), notas.Items(0).NFe().procNFe.xMotivo);
                pLiberaNumeroNFCe(nNota);
                notas.Clear();
                ++FReenvios;
                TScopeExit volta([this] { --FReenvios; });
                return fEnviaNFCE(nNota, contigencia, xml, nrNota, chaveNFe);
            }
        }

        const NotaFiscal &nota = notas.Items(0);
        const int cStat = nota.NFe().procNFe.cStat;
        const bool emContingencia = nota.NFe().Ide.tpEmis == pcnConversao::teOffLine;
        const QString status = StatusNFCeAposEnvio(offline, emContingencia, cStat);
        mensagem = fMensagemDoEnvio(envio, status == u"CONTIGENCIA"
                                               ? QStringLiteral("CONTINUA EM CONTINGÊNCIA, COM A MESMA CHAVE")
                                               : QStringLiteral("FICOU PENDENTE, COM O MESMO NÚMERO"));
        const bool imprimir = !impressa && ((cStat == 100 && !contigencia) || offline);
        if (imprimir) {
            try {
                reciboPdf = pImprimirRecibo();
            } catch (const std::exception &e) {
                erroImpressao = TextoDe(e);
            }
            pGravaNumNFe();
        } else if (enviado && cStat != 100 && mensagem.isEmpty()) {
            ShowMessage(QStringLiteral("ERRO CODIGO: ") + QString::number(cStat) + u'\r' +
                        nota.NFe().procNFe.xMotivo);
        }

        pGravaResultado(nNota, novo, status, chaveNFe.isEmpty() ? cChave : chaveNFe);

        if (erroImpressao)
            pMostraErroImpressao(QStringLiteral("NFCE"), *erroImpressao);
        else if (!reciboPdf.isEmpty())
            ShowMessage((contigencia ? QStringLiteral("NFC-e EMITIDA EM CONTINGÊNCIA") : QStringLiteral("NFC-e AUTORIZADA")) +
                        QStringLiteral("\rSem impressora: recibo salvo em ") + reciboPdf);
        if (!mensagem.isEmpty())
            ShowMessage(mensagem);
        else if (enviado && cStat != 100)
            if (const QString motivo = fMotivoRecusa(erroEnvio); !motivo.isEmpty())
                ShowMessage(motivo);
    } catch (const std::exception &e) {
        // A resend whose file does not load (nothing sent, the row untouched),
        // or a failure while the outcome is recorded: the cause is shown.
        ShowMessage(QStringLiteral("ERRO AO ENVIAR NFCE\r") + TextoDe(e));
    }

    if (enviado)
        pGravaLote(nNota, QStringLiteral("ENVIO NFCE"), fRetornoDoEnvio(envio));

    const bool resultado = !enviado || (notas.Count() > 0 && notas.Items(0).NFe().procNFe.cStat == 100);
    notas.Clear();
    return resultado;
}
