// Sending the stored sale (F5 and after storing): the number check, the
// status service and the contingency flag, the issuing service's send,
// e-mail and query-back; the later transmission of the receipts issued in
// contingency and its reminder; the voiding of unused numbers.
#include "app/counter/caixa.h"

#include "app/counter/counter_support.h"
#include "app/counter/number_voiding.h"
#include "data/dm_conexao.h"
#include "app/parameters/nfce_param.h"
#include "issuing/issuing_service.h"
#include "platform/db/z_query.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/core/scope_guard.h"
#include "nfe/engine/nfe_status_servico.h"
#include "nfe/engine/web_services.h"
#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/util/fis_util_text.h"
#include "platform/ui/error_report.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>

using namespace Counter;

namespace {

void FormaEmissao(pcnConversao::TpcnTipoEmissao forma)
{
    dmConexao->FisNFCE.Configuracoes().Geral().SetFormaEmissao(forma);
}

TNFeStatusServico &StatusServico() { return dmConexao->FisNFCE.WebServices()->StatusServico(); }

// Runs the status service: false when the authority cannot be reached (no
// name, no connection, time-out); any other failure is raised.
bool ExecutarStatus(TNFeStatusServico &status)
{
    try {
        status.Executar();
        return true;
    } catch (const std::exception &) {
        if (!dmConexao->FisNFCE.SSL().SemConexao())
            throw;
        return false;
    }
}

} // namespace

// The number check before a send: false when the send must not go on.
bool TCaixa::fConfereSequencia()
{
    TZQuery qry(&dmConexao->conexFDB);
    qry.SQL.Add(QStringLiteral("select SERIE_NF, SEQUENCIA_NF from NFCE_PARAM"));
    qry.Open();
    qry.First();
    const int serie = StrToInt(qry.FieldByName(QStringLiteral("SERIE_NF")).AsString().trimmed());
    const qint64 proximo = qry.FieldByName(QStringLiteral("SEQUENCIA_NF")).AsInteger() + 1;

    TZQuery usado(&dmConexao->conexFDB);
    usado.SQL.Add(QStringLiteral("select first 1 CODIGO from NFCE_CAPA where NUMERO_NF = :NUMERO and SERIE_NF = :SERIE"));
    usado.ParamByName(QStringLiteral("NUMERO")).SetAsInteger(proximo);
    usado.ParamByName(QStringLiteral("SERIE")).SetAsString(QString::number(serie));
    usado.Open();
    if (usado.IsEmpty())
        return true;

    if (!Pergunta(QStringLiteral("Deseja enviar NFCE agora?"), QStringLiteral("Atenção")))
        return false;
    TZQuery maior(&dmConexao->conexFDB);
    maior.SQL.Add(QStringLiteral("select max(NUMERO_NF) as MAIOR from NFCE_CAPA"));
    maior.Open();
    maior.First();
    const QString oferecido = QString::number(maior.FieldByName(QStringLiteral("MAIOR")).AsInteger());
    QString texto = oferecido;
    if (!InputQuery(QStringLiteral("CONFIRMAÇÃO VALOR SEQUENCIA NFCE"), QStringLiteral("SEQUENCIA NFCE.:"), texto))
        texto = oferecido;
    if (texto.trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("SEQUENCIA INVALIDA!\rREENVIE A NOTA E INFORME SEQUENCIA CORRETA"));
        return false;
    }
    TZQuery grava(&dmConexao->conexFDB);
    grava.SQL.Add(QStringLiteral("update NFCE_PARAM set SEQUENCIA_NF = :SEQUENCIA"));
    grava.ParamByName(QStringLiteral("SEQUENCIA")).SetAsInteger(StrToInt(texto));
    grava.ExecSQL();
    return true;
}

void TCaixa::btEnviaBFCEClick()
{
    vChaveEnvidada.clear();
    frmConfFIS->vChaveEnvidada.clear();
    bool seguir = false;
    if (!Protegido([&] { seguir = fConfereSequencia(); }) || !seguir)
        return;

    // The emission form is normal again when the send ends, however it ends.
    TScopeExit normal([] { FormaEmissao(pcnConversao::teNormal); });
    try {
        TNFeStatusServico &status = StatusServico();
        const bool alcancado = ExecutarStatus(status);
        if (alcancado && QFileInfo::exists(QStringLiteral("LOG.TXT")))
            ShowMessage(FisUtil::AsciiUpperCase(status.xMotivo()).trimmed());
        // An authority in operation answers 107, whatever the wording of its
        // reason; one that cannot be reached is not in operation.
        const bool emOperacao = alcancado && (status.cStat() == 107 ||
                                              FisUtil::AsciiSameText(status.xMotivo().trimmed(),
                                                                     QStringLiteral("Serviço em Operação")));
        bool contigencia = false;
        if (!emOperacao) {
            FormaEmissao(pcnConversao::teOffLine);
            ShowMessage(QStringLiteral("NOTA SERA EMITIDA EM MODO CONTIGENCIA\rTRANSMITIR NFCE DENTRO DE 24HS"));
            contigencia = true;
        }
        if (frmConfFIS->fEnviaNFCE(CodigoNota, contigencia, QString(), 0, QString())) {
            if (enviaEmailAut)
                frmConfFIS->fEnviaEmail(CodigoNota);
            btLimpaNFCEClick();
        }
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("ERRO AO ENVIAR NOTA"), e);
    }
    const QString chave = vChaveEnvidada.isEmpty() ? frmConfFIS->vChaveEnvidada : vChaveEnvidada;
    if (vVerificaXML && chave.size() == 44)
        frmConfFIS->fConsultaNFCE(CodigoNota, chave);
}

void TCaixa::pTransContigencia()
{
    Protegido([] {
        TNFeStatusServico &status = StatusServico();
        if (!ExecutarStatus(status) || status.cStat() != 107) {
            ShowMessage(QStringLiteral("SERVIDOR FORA DO AR\rTENTE MAIS TARDE"));
            return;
        }
        TZQuery qry(&dmConexao->conexFDB);
        qry.SQL.Add(QStringLiteral("select CODIGO, CAM_XML, NUMERO_NF, CHAVE_NF from NFCE_CAPA "
                                   "where STATUS_NF = 'CONTIGENCIA' order by CODIGO"));
        qry.Open();
        // Every document built after this one is normal again, also after a failure.
        TScopeExit normal([] { FormaEmissao(pcnConversao::teNormal); });
        // Each note in a batch of its own: one refused leaves the others to go.
        QStringList falhas;
        int total = 0;
        for (qry.First(); !qry.Eof(); qry.Next()) {
            ++total;
            FormaEmissao(pcnConversao::teOffLine);
            if (!frmConfFIS->fEnviaNFCE(int(qry.FieldByName(QStringLiteral("CODIGO")).AsInteger()), true,
                                        qry.FieldByName(QStringLiteral("CAM_XML")).AsString(),
                                        int(qry.FieldByName(QStringLiteral("NUMERO_NF")).AsInteger()),
                                        qry.FieldByName(QStringLiteral("CHAVE_NF")).AsString()))
                falhas << qry.FieldByName(QStringLiteral("NUMERO_NF")).AsString();
            FormaEmissao(pcnConversao::teNormal);
        }
        if (falhas.isEmpty())
            ShowMessage(QStringLiteral("NOTAS TRANSMITIDAS COM SUCESSO"));
        else
            ShowMessage(QStringLiteral("ERRO AO ENVIAR NFCE: %1\rNOTAS TRANSMITIDAS: %2 DE %3")
                            .arg(falhas.join(QStringLiteral(", ")))
                            .arg(total - falhas.size())
                            .arg(total));
    });
}

void TCaixa::tVerificaContigenciaTimer() { cupomContigencia = true; }

void TCaixa::pacInutiNFCeClick()
{
    Protegido([] {
        TZQuery qry(&dmConexao->conexFDB);
        const TNfceParam param = LerNfceParamOuPadrao(qry);
        pInutilizaNumeracao(StrToInt(param.MODELO_NF), StrToInt(param.SERIE_NF));
    });
}
