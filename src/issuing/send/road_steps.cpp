// The steps the NFC-e and NF-e roads share: the message of a failed build,
// signing and validating the built document, and the reason of a refusal.
#include "issuing/frm_conf_fis.h"

#include "data/dm_conexao.h"
#include "receipt/fis_nfe_danfe_fr.h"
#include "issuing/switch_files/switch_files.h"
#include "nfe/engine/nfe_recepcao.h"
#include "nfe/engine/nfe_ret_recepcao.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/engine/web_services.h"
#include "platform/ui/message_boxes.h"

void TfrmConfFIS::pMostraFalhaMontagem()
{
    FDm.FisNFCE.NotasFiscais()->Clear();
    // The cause of the failure after the message.
    QString texto = QStringLiteral("ERRO EM CADASTRO OU PARAMETRO\rCADASTROS E PARAMETROS ANTES DE EMITIR A NOTA");
    if (!FCausaMontagem.isEmpty())
        texto += u'\r' + FCausaMontagem;
    ShowMessage(texto);
}

void TfrmConfFIS::pMostraErroImpressao(const QString &documento, const QString &erro) const
{
    ShowMessage(QStringLiteral("ERRO AO IMPRIMIR %1\rImpressora: %2\r%3")
                    .arg(documento, FDanfe.Impressora.isEmpty() ? QStringLiteral("padrão") : FDanfe.Impressora, erro));
}

bool TfrmConfFIS::fAssinaValida()
{
    TNotasFiscais &notas = *FDm.FisNFCE.NotasFiscais();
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

QString TfrmConfFIS::fMotivoRecusa(const QString &erroEnvio) const
{
    QString motivo = FDm.FisNFCE.WebServices()->Enviar().xMotivo();
    if (motivo.isEmpty())
        motivo = FDm.FisNFCE.WebServices()->Retorno().xMotivo();
    return !motivo.isEmpty() ? motivo : erroEnvio;
}
