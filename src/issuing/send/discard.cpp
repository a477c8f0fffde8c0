// fDescartaNFCE: a sale never authorised withdrawn ("EXCLUIDA") without
// losing its number: the number voided at the authority, or kept on the row,
// where the sequence check lists it for voiding. A note the authority holds
// authorised is recorded so; a note printed in contingency is never
// withdrawn (its key is on the customer's receipt).
#include "issuing/send/discard.h"

#include "data/dm_conexao.h"
#include "issuing/send/nfce_status_rules.h"
#include "issuing/send/record.h"
#include "issuing/send/send_answers.h"
#include "issuing/send/voiding_answer.h"
#include "nfe/engine/nfe_consulta.h"
#include "nfe/engine/nfe_inutilizacao.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/engine/web_services.h"
#include "platform/db/z_query.h"
#include "platform/ui/message_boxes.h"

#include <QDate>

namespace {

// Fixed text for the voiding request; unlike in a cancellation, the user is not asked for a
// reason.
const QString kJustificativa = QStringLiteral("VENDA DESCARTADA NO CAIXA ANTES DA AUTORIZACAO DA NFC-E");

} // namespace

namespace Emissao {

// True means the row was withdrawn, even when its number could not be voided; false means it was
// not, including when it turns out to be authorised. The checks on the row come first, then the
// authority is asked, and only then is something marked as discarded.
bool fDescartaNFCE(TContextoEmissao &r, int nNota)
{
    TZQuery q(&r.dm.conexFDB);
    q.SQL.Add(QStringLiteral("select STATUS_NF, NUMERO_NF, SERIE_NF, MODELO_NF, CHAVE_NF from NFCE_CAPA "
                             "where CODIGO = :CODIGO"));
    q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(nNota);
    q.Open();
    if (q.IsEmpty())
        return false;
    const QString status = q.FieldByName(QStringLiteral("STATUS_NF")).AsString().trimmed();
    const int numero = int(q.FieldByName(QStringLiteral("NUMERO_NF")).AsInteger());
    // toInt gives 0 for an empty or non-numeric series.
    const int serie = q.FieldByName(QStringLiteral("SERIE_NF")).AsString().trimmed().toInt();
    const QString modelo = q.FieldByName(QStringLiteral("MODELO_NF")).AsString().trimmed();
    const QString chave = q.FieldByName(QStringLiteral("CHAVE_NF")).AsString().trimmed();
    const QString nota = NomeDaNota(65, numero);
    // Withdrawn and cancelled rows are refused here as well, so a second discard of the same sale
    // stops before it reaches the authority again.
    if (!PodeExcluirNFCE(status) || status == u"EXCLUIDA" || status == u"CANCELADA") {
        ShowMessage(QStringLiteral("A %1 ESTÁ %2: NÃO PODE SER DESCARTADA").arg(nota, status));
        return false;
    }
    // In the 44-digit key, state (2), year and month (4), CNPJ (14), model (2), series (3) and
    // number (9) fill indexes 0 to 33, so index 34 is the emission type; 9 is the NFC-e's offline
    // contingency. The length is tested first, so the index exists.
    if (chave.size() == 44 && chave[34] == u'9') {
        ShowMessage(QStringLiteral("A %1 FOI IMPRESSA EM CONTINGÊNCIA: NÃO PODE SER DESCARTADA\rENVIE-A NOVAMENTE; "
                                   "SE A SEFAZ RECUSAR O CONTEÚDO, CORRIJA O CADASTRO E ENVIE-A DE NOVO (A CHAVE "
                                   "IMPRESSA É MANTIDA)")
                        .arg(nota));
        return false;
    }

    TFisNFe &fis = r.dm.FisNFCE;
    TWebServices &ws = *fis.WebServices();
    // The authority may hold it authorised (an answer lost): then it stays.
    if (chave.size() == 44) {
        fis.NotasFiscais()->Clear();
        TNFeConsulta &consulta = ws.Consulta();
        try {
            consulta.SetNFeChave(chave);
            consulta.Executar();
        } catch (const std::exception &) {
            // No answer: the number is voided or listed below.
        }
        // 100 is the authority's code for an authorised document. The row takes the protocol and
        // the status, so a lost answer is repaired, and the function returns false because nothing
        // was withdrawn.
        if (consulta.cStat() == 100) {
            TZQuery u(&r.dm.conexFDB);
            u.SQL.Add(QStringLiteral("update NFCE_CAPA set PROT_NF = :PROT, STATUS_NF = 'AUTORIZADA' "
                                     "where CODIGO = :CODIGO"));
            u.ParamByName(QStringLiteral("PROT")).SetAsString(consulta.Protocolo());
            u.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(nNota);
            u.ExecSQL();
            ShowMessage(QStringLiteral("A %1 ESTÁ AUTORIZADA NA SEFAZ, PROTOCOLO %2: FOI REGISTRADA COMO AUTORIZADA "
                                       "E NÃO FOI DESCARTADA")
                            .arg(nota, consulta.Protocolo()));
            return false;
        }
    }

    // Without a number there is nothing to void: the row is marked at once, with no request and no
    // log row.
    if (numero <= 0) {
        pMarcaNFCE(r.dm.conexFDB, nNota, QStringLiteral("EXCLUIDA"));
        ShowMessage(QStringLiteral("VENDA DESCARTADA (SEM NÚMERO DE NFC-e)"));
        return true;
    }

    // A range of one, the number being both first and last, in the current year; an empty model
    // counts as 65.
    const TRespostaInutilizacao resposta = InutilizaFaixa(
        ws, {r.dados.emitCNPJ, kJustificativa, QDate::currentDate().year(), modelo.isEmpty() ? 65 : modelo.toInt(),
             serie, numero, numero});
    const QString &motivo = resposta.registro;
    // Pads to six digits in base 10: number 123 of series 1 reads "O NÚMERO 000123 DA SÉRIE 1".
    const QString numeroSerie = QStringLiteral("O NÚMERO %1 DA SÉRIE %2").arg(numero, 6, 10, QLatin1Char('0')).arg(serie);
    // Also taken when the number had been voided before; the row and the log are treated alike and
    // only the message differs.
    if (resposta.inutilizada) {
        pMarcaNFCE(r.dm.conexFDB, nNota, QStringLiteral("EXCLUIDA"));
        pGravaLote(r, nNota, QStringLiteral("INUTILIZACAO NFCE"), motivo);
        ShowMessage(resposta.jaInutilizada
                        ? QStringLiteral("VENDA DESCARTADA\r%1 JÁ ESTAVA INUTILIZADO NA SEFAZ\r%2").arg(numeroSerie, motivo)
                        : QStringLiteral("VENDA DESCARTADA\r%1 FOI INUTILIZADO NA SEFAZ, PROTOCOLO %2")
                              .arg(numeroSerie, resposta.protocolo));
        return true;
    }
    // The number stays on the withdrawn row: listed for voiding.
    TZQuery u(&r.dm.conexFDB);
    // Writes the status alone, so NUMERO_NF and SERIE_NF stay on the row for the sequence check to
    // find.
    u.SQL.Add(QStringLiteral("update NFCE_CAPA set STATUS_NF = 'EXCLUIDA' where CODIGO = :CODIGO"));
    u.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(nNota);
    u.ExecSQL();
    // Logged under the same command as a successful voiding; the prefix tells the two apart.
    pGravaLote(r, nNota, QStringLiteral("INUTILIZACAO NFCE"), QStringLiteral("NAO INUTILIZADO: ") + motivo);
    ShowMessage(QStringLiteral("VENDA DESCARTADA\r%1 NÃO FOI INUTILIZADO AGORA: FICA NA LISTA DE NÚMEROS PULADOS "
                               "DA VERIFICAÇÃO DE SEQUÊNCIA, PARA SER INUTILIZADO EM INUTILIZAR › NFCe\r%2")
                    .arg(numeroSerie, motivo));
    // Still true: the sale is withdrawn, only the voiding of its number is left to be done.
    return true;
}

} // namespace Emissao
