// The steps the NFC-e and NF-e roads share: the message of a failed build,
// signing and validating the built document, the reason of a refusal, and
// the answer 204 (a document already under the key) settled by a query.
#include "issuing/frm_conf_fis.h"

#include "data/dm_conexao.h"
#include "receipt/fis_nfe_danfe_fr.h"
#include "issuing/switch_files/switch_files.h"
#include "nfe/engine/nfe_recepcao.h"
#include "nfe/engine/nfe_ret_recepcao.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/engine/web_services.h"
#include "fiscal/core/scope_guard.h"
#include "nfe/engine/nfe_consulta.h"
#include "nfe/model/nfe.h"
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
    TWebServices &ws = *FDm.FisNFCE.WebServices();
    const TNotasFiscais &notas = *FDm.FisNFCE.NotasFiscais();
    const int cStatLote = ws.Enviar().cStat();
    if (cStatLote != 0 && cStatLote != 103 && cStatLote != 104)
        return ws.Enviar().xMotivo();   // the batch itself refused
    if (notas.Count() > 0 && notas.Items(0).NFe().procNFe.cStat != 0)
        return QString();   // the document's own answer says it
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

TfrmConfFIS::TDuplicidade TfrmConfFIS::fResolveDuplicidade(const QString &xmlAnterior)
{
    TFisNFe &fis = FDm.FisNFCE;
    TNotasFiscais &notas = *fis.NotasFiscais();
    TNFeConsulta &consulta = fis.WebServices()->Consulta();
    // Another document's protocol is never merged into this one: the query
    // refuses a digest that differs before it changes anything.
    bool &validar = fis.Configuracoes().Geral().ValidarDigest;
    const bool antes = validar;
    TScopeExit restaura([&] { validar = antes; });
    validar = true;
    // The digest the authority holds under the key; empty when it told none.
    const auto consultar = [&] {
        try {
            consulta.SetNFeChave(notas.Items(0).NumID());
            consulta.Executar();
        } catch (const std::exception &) {
            // A digest that differs, or no answer: told by the protocol read.
        }
        return consulta.protNFe().cStat == 100 ? consulta.protNFe().digVal.trimmed() : QString();
    };
    const QString digVal = consultar();
    if (digVal.isEmpty())
        return TDuplicidade::Indefinida;
    if (notas.Items(0).NFe().procNFe.cStat == 100)
        return TDuplicidade::Nossa;
    // The earlier attempt of this sale, sent when its answer was lost.
    if (!xmlAnterior.isEmpty() && DigestDe(xmlAnterior) == digVal) {
        notas.Clear();
        notas.LoadFromString(xmlAnterior, false);
        consultar();
        return notas.Items(0).NFe().procNFe.cStat == 100 ? TDuplicidade::Nossa : TDuplicidade::Indefinida;
    }
    return TDuplicidade::Outra;
}

void TfrmConfFIS::pGravaNumeroUsado(int nNota, const QString &usado, const QString &motivo)
{
    pGravaLote(nNota, QStringLiteral("ENVIO NFCE"),
               QStringLiteral("NUMERO %1 JA USADO NA SEFAZ POR OUTRO DOCUMENTO: %2\rREENVIADA COM O NUMERO SEGUINTE")
                   .arg(usado, motivo));
}
