// fEnviaNFe: the road of one NF-e: built from the stored note (or a stored
// file sent again), signed, validated, sent in a batch of its own with the
// synchronous answer, its DANFE previewed and the authorisation recorded in
// the note's ARQ_SAI row; fImprimeDandeNFe reprints a stored one. A 204 and
// a lost answer are settled by a query: this note's document authorised,
// or the note moved to the next number and sent again.
#include "issuing/send/nfe_road.h"

#include "data/dm_conexao.h"
#include "fiscal/core/date_time.h"
#include "fiscal/core/ini_file.h"
#include "fiscal/core/scope_guard.h"
#include "issuing/builder/build_road.h"
#include "issuing/builder/ibscbs_simples_notice.h"
#include "issuing/builder/nfe_note.h"
#include "issuing/builder/number_reservation.h"
#include "issuing/send/record.h"
#include "issuing/send/reprint.h"
#include "issuing/send/road_steps.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe.h"
#include "platform/db/db_error.h"
#include "platform/db/z_query.h"
#include "platform/ui/error_report.h"
#include "platform/ui/message_boxes.h"

#include <optional>

namespace {

// The emission time of the note's first document sent, kept so that the
// note built again after a lost answer is the document the authority holds.
void GravaEmissao(TZConnection &con, int nNota, TDateTime emissao)
{
    TZQuery q(&con);
    q.SQL.Add(QStringLiteral("update ARQ_SAI set DH_EMISSAO = :DH where NR_NF = :NR_NF and DH_EMISSAO is null"));
    q.ParamByName(QStringLiteral("DH")).SetAsDateTime(ToQDateTime(emissao));
    q.ParamByName(QStringLiteral("NR_NF")).SetAsString(NumeroNotaNFe(nNota));
    q.ExecSQL();
}

} // namespace

namespace Emissao {

bool fEnviaNFe(TContextoEmissao &r, int nNota, bool contigencia, const QString &xml, int nrNota,
               const QString &chaveNFe)
{
    const int lote = fGeraLote(r) + 1;
    r.figuras.numero = uint32_t(nNota);   // the note's number, also when it is not built
    TFisNFe &fis = r.dm.FisNFCE;
    TNotasFiscais &notas = *fis.NotasFiscais();
    notas.Clear();
    fis.Configuracoes().Geral().SetModeloDF(pcnConversao::moNFe);
    fis.Configuracoes().Geral().VersaoDF = pcnConversao::ve400;

    const bool novo = xml.isEmpty();
    if (novo) {
        if (!fGerarNFe(r, nNota, contigencia)) {
            pMostraFalhaMontagem(r);
            return false;
        }
        if (!fAssinaValida(r))
            return false;
    }

    const bool enviado = !contigencia || !novo;
    QString erroEnvio;  // the reason shown when the authority gave none
    r.protocoloNFe.clear();
    try {
        TEnvioNota envio;
        if (enviado) {
            if (!novo) {
                notas.Clear();
                notas.LoadFromFile(xml, false);
            } else {
                GravaEmissao(r.dm.conexFDB, nNota, notas.Items(0).NFe().Ide.dEmi);
            }
            // Once per send, not again for the next number after a duplicate.
            if (const QString aviso = AvisoIbsCbsAntesDoEnvio(r.dados.emitCRT.trimmed().left(1).toInt(),
                                                               ToQDateTime(notas.Items(0).NFe().Ide.dEmi).date());
                r.reenvios == 0 && !aviso.isEmpty())
                ShowMessage(aviso);
            envio = fTransmite(r, QString::number(novo ? lote : nrNota), QString());
            erroEnvio = envio.erro;
            // Another document under the key: the note takes the next
            // number and is sent again. (Built again from the same note,
            // this document's digest is the earlier attempt's.)
            if (novo && envio.duplicidade == TDuplicidade::Outra && r.reenvios < kReenviosMaximos) {
                const QString motivo = notas.Items(0).NFe().procNFe.xMotivo;
                notas.Clear();
                const int proximo = fRenumeraNFe(r, nNota);
                pGravaNumeroUsado(r, proximo, NumeroNotaNFe(nNota), motivo);
                ++r.reenvios;
                TScopeExit volta([&r] { --r.reenvios; });
                return fEnviaNFe(r, proximo, contigencia, xml, nrNota, chaveNFe);
            }
        }

        const NotaFiscal &nota = notas.Items(0);
        const int cStat = nota.NFe().procNFe.cStat;
        const QString mensagem =
            fMensagemDoEnvio(r, envio, QStringLiteral("FICOU SEM AUTORIZAÇÃO, COM O MESMO NÚMERO"));
        if ((cStat == 100 && !contigencia) || (contigencia && novo)) {
            std::optional<QString> erroImpressao;   // the note stays authorised, to reprint
            try {
                pImprimir(r, r.conf.edModImpressaoNFe.Text, true);
            } catch (const std::exception &e) {
                erroImpressao = QString::fromUtf8(e.what());
            }
            QString chave = chaveNFe.isEmpty() ? nota.NFe().procNFe.chNFe : chaveNFe;
            if (chave.isEmpty() && cStat == 100)
                chave = nota.NumID();
            pGravaProtocoloNFe(r, nNota, cStat == 100 ? QStringLiteral("AUTORIZADA") : QStringLiteral("CONTIGENCIA"),
                               chave);
            if (cStat == 100)
                r.protocoloNFe = nota.NFe().procNFe.nProt;
            if (erroImpressao)
                pMostraErroImpressao(r, QStringLiteral("NFE"), *erroImpressao);
            if (!contigencia) {
                TMemIniFile ini(r.arquivoIni);
                ini.WriteInteger(QStringLiteral("NFE"), QStringLiteral("LOTE"), lote);
                ini.SetOwnerOnly(true);
                ini.UpdateFile();
            }
        }
        if (!mensagem.isEmpty()) {
            ShowMessage(mensagem);
        } else if (enviado && cStat != 100) {
            // No "ERRO CODIGO" message on this road: the document's reason
            // when it was answered.
            const QString motivo = fMotivoRecusa(r, erroEnvio);
            ShowMessage(motivo.isEmpty() ? nota.NFe().procNFe.xMotivo : motivo);
        }
    } catch (const std::exception &e) {
        // A resend whose file does not load (nothing sent, the note untouched),
        // or a failure while the outcome is recorded: the cause is shown.
        ShowFailure(QStringLiteral("ERRO AO ENVIAR NFE"), e);
    }

    const bool resultado = !enviado || (notas.Count() > 0 && notas.Items(0).NFe().procNFe.cStat == 100);
    notas.Clear();
    return resultado;
}

int fRenumeraNFe(TContextoEmissao &r, int nNota)
{
    QString erro;
    const std::optional<QString> novo = ReservaNumeroNFe(
        r.dm.conexFDB, nNota,   // past the note itself, whatever its series
        [&](const QString &nr, QString &e) {
            try {
                for (const char *sql : {"update ARQ_SAI set NR_NF = :NOVO where NR_NF = :VELHO",
                                        "update ARQ_SAI1 set nr_nf = :NOVO where nr_nf = :VELHO"}) {
                    TZQuery q(&r.dm.conexFDB);
                    q.SQL.Add(QString::fromLatin1(sql));
                    q.ParamByName(QStringLiteral("NOVO")).SetAsString(nr);
                    q.ParamByName(QStringLiteral("VELHO")).SetAsString(NumeroNotaNFe(nNota));
                    q.ExecSQL();
                }
                return true;
            } catch (const EZSQLException &x) {
                e = x.Message();
                return false;
            }
        },
        erro);
    if (!novo)
        throw EZSQLException(erro);
    r.figuras.numero = novo->toUInt();
    return novo->toInt();
}

void pGravaProtocoloNFe(TContextoEmissao &r, int nNota, const QString &status, const QString &chave)
{
    const NotaFiscal &nota = r.dm.FisNFCE.NotasFiscais()->Items(0);
    const QString camXml = nota.NomeArq().isEmpty() ? nota.CalcularNomeArquivoCompleto() : nota.NomeArq();
    try {
        TZQuery q(&r.dm.conexFDB);
        q.SQL.Add(QStringLiteral("update ARQ_SAI set PROTO = :PROTO, OBS = 'P', CAM_XML = :CAM_XML, "
                                 "CHAVE_NF = :CHAVE, STATUS_NF = :STATUS where NR_NF = :NR_NF"));
        q.ParamByName(QStringLiteral("PROTO")).SetAsString(TextoProtocoloNFe(nota.NFe().procNFe));
        q.ParamByName(QStringLiteral("CAM_XML")).SetAsString(camXml);
        q.ParamByName(QStringLiteral("CHAVE")).SetAsString(chave);
        q.ParamByName(QStringLiteral("STATUS")).SetAsString(status);
        q.ParamByName(QStringLiteral("NR_NF")).SetAsString(NumeroNotaNFe(nNota));
        q.ExecSQL();
    } catch (const EZSQLException &e) {
        ShowFailure(QStringLiteral("ERRO AO EXECUTAR SQL"), e);
    }
}

bool fImprimeDandeNFe(TContextoEmissao &r, int nNota)
{
    TZQuery q(&r.dm.conexFDB);
    q.SQL.Add(QStringLiteral("select CAM_XML from ARQ_SAI where NR_NF = :NR_NF"));
    q.ParamByName(QStringLiteral("NR_NF")).SetAsString(NumeroNotaNFe(nNota));
    q.Open();
    pReimprimir(r, q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("CAM_XML")).AsString(),
                r.conf.edModImpressaoNFe.Text);
    return true;
}

} // namespace Emissao
