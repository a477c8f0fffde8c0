// fEnviaNFCE: the road of one NFC-e: built from the stored sale (or a
// stored offline receipt loaded again), signed, validated, sent, printed,
// recorded in NFCE_CAPA and logged in NFCE_LOTE. A 204 is settled by a
// query: this sale's document authorised, or the next number taken.
#include "issuing/frm_conf_fis.h"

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
    // was lost.
    const QString anterior = novo && !contigencia ? fXmlAnterior(nNota) : QString();
    if (novo) {
        pMensagemLog(QStringLiteral("GERAÇÃO NFE"));
        if (!fGerarNFCe(nNota, contigencia)) {
            pMostraFalhaMontagem();
            return false;
        }
        vChaveEnvidada = notas.Items(0).NFe().infNFe.ID.mid(3, 44);
        if (!fAssinaValida())
            return false;
    }

    const bool enviado = !contigencia || !novo;
    std::optional<QString> erroImpressao;
    QString reciboPdf;  // the receipt written as PDF, for want of a printer
    QString erroEnvio;  // the reason shown when the authority gave none
    try {
        QString cChave = novo ? notas.Items(0).NumID() : QString();
        if (!contigencia) {
            try {
                fis.Enviar(vNumLote, false, false, false);
            } catch (const std::exception &e) {
                // Its outcome shows in the document's status.
                erroEnvio = TextoDe(e);
            }
            // Another document under the key: the sale takes the next
            // number (and code) and is sent again.
            if (novo && notas.Items(0).NFe().procNFe.cStat == 204 &&
                fResolveDuplicidade(anterior) == TDuplicidade::Outra && FReenvios < kReenviosMaximos) {
                pGravaNumeroUsado(nNota, QString::number(numero), notas.Items(0).NFe().procNFe.xMotivo);
                pLiberaNumeroNFCe(nNota);
                notas.Clear();
                ++FReenvios;
                TScopeExit volta([this] { --FReenvios; });
                return fEnviaNFCE(nNota, contigencia, xml, nrNota, chaveNFe);
            }
        }
        if (!novo) {
            notas.Clear();
            notas.LoadFromFile(xml, false);
            try {
                fis.Enviar(nrNota, false, false, false);
            } catch (const std::exception &e) {
                erroEnvio = TextoDe(e);
            }
            cChave = notas.Items(0).NumID();
        }

        const int cStat = notas.Items(0).NFe().procNFe.cStat;
        const bool imprimir = (cStat == 100 && !contigencia) || (contigencia && novo);
        if (imprimir) {
            try {
                reciboPdf = pImprimirRecibo();
            } catch (const std::exception &e) {
                erroImpressao = TextoDe(e);
            }
            pGravaNumNFe();
        } else if (!(cStat == 100 && !novo)) {
            ShowMessage(QStringLiteral("ERRO CODIGO: ") + QString::number(cStat) + u'\r' +
                        notas.Items(0).NFe().procNFe.xMotivo);
        }

        pGravaResultado(nNota, novo, contigencia, chaveNFe.isEmpty() ? cChave : chaveNFe);

        if (erroImpressao)
            pMostraErroImpressao(QStringLiteral("NFCE"), *erroImpressao);
        else if (!reciboPdf.isEmpty())
            ShowMessage((contigencia ? QStringLiteral("NFC-e EMITIDA EM CONTINGÊNCIA") : QStringLiteral("NFC-e AUTORIZADA")) +
                        QStringLiteral("\rSem impressora: recibo salvo em ") + reciboPdf);
        if (enviado && cStat != 100)
            if (const QString motivo = fMotivoRecusa(erroEnvio); !motivo.isEmpty())
                ShowMessage(motivo);
    } catch (const std::exception &e) {
        // A resend whose file does not load (nothing sent, the row untouched),
        // or a failure while the outcome is recorded: the cause is shown.
        ShowMessage(QStringLiteral("ERRO AO ENVIAR NFCE\r") + TextoDe(e));
    }

    if (enviado)
        pGravaLote(nNota, QStringLiteral("ENVIO NFCE"), fis.WebServices()->Enviar().xMotivo());

    const bool resultado = !enviado || (notas.Count() > 0 && notas.Items(0).NFe().procNFe.cStat == 100);
    notas.Clear();
    return resultado;
}
