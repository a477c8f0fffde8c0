/*
 * Asks the authority for the outcome of a batch by its receipt number and carries the answer into
 * the documents. Executar repeats the inherited call while TratarResposta reports the batch as
 * pending, and TratarRespostaFinal runs once the batch is processed. FNFeRetorno links the steps:
 * TratarResposta fills it, TratarRespostaFinal takes the protocols from it, and Clear uses it to
 * find the documents to reset. The receipt must be set before Executar, since both the request and
 * the file names are built from it.
 */
#include "nfe/engine/nfe_ret_recepcao.h"

#include "fiscal/validation/access_key.h"
#include "fiscal/codes/states.h"
#include "fiscal/core/scope_guard.h"
#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/util/fis_util_search.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/util/fis_util_xml.h"
#include "nfe/engine/cons_reci_nfe.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nfe_namespace.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/engine/ret_cons_reci_nfe.h"
#include "nfe/model/nfe.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace pcnConversao;

TNFeRetRecepcao::TNFeRetRecepcao(TFisNFe &AOwner) : TNFeWebService(AOwner)
{
    // Creates the first answer reader, so FNFeRetorno is not null once construction ends.
    TNFeRetRecepcao::Clear();
}

// Defined here because the header only forward-declares TRetConsReciDFe, and unique_ptr needs the
// complete type to delete it.
TNFeRetRecepcao::~TNFeRetRecepcao() = default;

void TNFeRetRecepcao::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeRetRecepcao;
    FPLayout = LayNfeRetRecepcao;
    FPArqEnv = QStringLiteral("ped-rec");
    FPArqResp = QStringLiteral("pro-rec");
    FxMsg.clear();
    FcMsg = 0;

    // A document's protocol holds only the latest answer's data.
    if (FNFeRetorno) {
        // Runs before the reader is replaced below, as the old answer is the only record of which
        // documents it named. In the constructor there is no reader yet and this is skipped.
        for (const TProtDFeCollectionItem &prot : FNFeRetorno->ProtDFe) {
            const QString chave = FisDFeUtil::LimparChave(prot.chDFe);
            TNotasFiscais *notas = Notas();
            // A null list ends the loop at once. There is no break after a match, so documents
            // sharing a key are all reset.
            for (int i = 0; notas && i < notas->Count(); ++i) {
                NotaFiscal &nota = notas->Items(i);
                if (nota.NumID() != chave)
                    continue;
                TProcNFe &p = nota.NFe().procNFe;
                p.verAplic.clear();
                p.chNFe.clear();
                p.dhRecbto = TDateTime();
                p.nProt.clear();
                p.digVal.clear();
                p.cStat = 0;
                p.xMotivo.clear();
                p.cMsg = 0;
                p.xMsg.clear();
            }
        }
    }
    // Destroys the previous reader: a reference obtained earlier from NFeRetorno() dangles after
    // this.
    FNFeRetorno = std::make_unique<TRetConsReciDFe>(QStringLiteral("NFe"));
}

void TNFeRetRecepcao::Esperar(uint32_t AMilissegundos)
{
    // The hook is static, so once set it replaces the sleep for every instance.
    if (Aguardar)
        Aguardar(AMilissegundos);
    else if (AMilissegundos > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(AMilissegundos));
}

bool TNFeRetRecepcao::Executar()
{
    const TWebServicesConf &ws = FPConfiguracoesNFe.WebServices();
    FPFisNFe.SetStatus(stNFeRetRecepcao);
    {
        // Sets the status back to idle even when a call throws. The inner block ends before the
        // protocols are merged, so the merge runs with the component already idle.
        TScopeExit ocioso([this] { FPFisNFe.SetStatus(stIdle); });
        if (ws.AguardarConsultaRet > 0)
            Esperar(ws.AguardarConsultaRet);
        bool emProcessamento = TNFeWebService::Executar();
        // The first call is not counted as a try: with Tentativas at 3 and a batch that stays at
        // 105, there are 4 calls and 3 pauses.
        for (int tentativas = 0; emProcessamento && tentativas < ws.Tentativas(); ++tentativas) {
            // A configured 500 is raised to 1000, while 1500 is kept.
            Esperar(std::max<uint32_t>(ws.IntervaloTentativas(), 1000));
            emProcessamento = TNFeWebService::Executar();
        }
    }
    // Any code but 104 returns false without touching the documents; when the tries run out, cStat
    // is still 105.
    return FPRetorno.cStat == 104 && TratarRespostaFinal();
}

void TNFeRetRecepcao::InicializarServico()
{
    FVersaoDF = VersaoDosDocumentos();
    TNFeWebService::InicializarServico();
    AjustarCabecalho(FVersaoDF);
}

void TNFeRetRecepcao::DefinirURL()
{
    FVersaoDF = VersaoDosDocumentos();
    // May serve either of two layouts; Clear leaves FPLayout at LayNfeRetRecepcao, and
    // DefinirServicoEAction branches on the layout in force when it runs.
    DefinirURLLote(FVersaoDF, LayNfeRetAutorizacao, LayNfeRetRecepcao, FPRetorno.tpAmb);
}

void TNFeRetRecepcao::DefinirServicoEAction()
{
    if (FVersaoDF >= ve400) {
        if (FPLayout == LayNfeRetAutorizacao)
            ServicoPadrao(QStringLiteral("NFeRetAutorizacao4"), QStringLiteral("nfeRetAutorizacaoLote"));
        return;
    }
    // Before 4.00 the SOAP action is the service address itself, with no method name added.
    FPServico = GetUrlWsd() + (FPLayout == LayNfeRetAutorizacao ? QStringLiteral("NfeRetAutorizacao")
                                                                : QStringLiteral("NfeRetRecepcao2"));
    FPSoapAction = FPServico;
}

void TNFeRetRecepcao::DefinirDadosMsg()
{
    TConsReciDFe consulta(FPVersaoServico, NFeNamespaceAttr(), QStringLiteral("NFe"));
    // The environment comes from FPRetorno, not from the configuration, so it must be there before
    // the first call. TratarResposta replaces FPRetorno, so a repeated query uses the environment
    // read from the last answer.
    consulta.tpAmb = FPRetorno.tpAmb;
    consulta.nRec = Recibo();
    AjustarOpcoes(consulta.Gerador.Opcoes);
    consulta.GerarXML();
    FPDadosMsg = consulta.Gerador.ArquivoFormatoXML;
}

void TNFeRetRecepcao::DefinirDadosIntegrador() {}

bool TNFeRetRecepcao::TratarResposta()
{
    // The element wrapping the result has a different name in each service generation, hence the
    // list.
    FPRetWS = FisUtil::SeparaDadosArray({QStringLiteral("nfeRetAutorizacaoResult"),
                                         QStringLiteral("nfeRetAutorizacaoLoteResult"), QStringLiteral("nfeResultMsg"),
                                         QStringLiteral("nfeRetRecepcao2Result")},
                                        FPRetornoWS);
    VerificarSemResposta();

    TRetConsReciDFe &r = *FNFeRetorno;
    r.Leitor.Arquivo = FisUtil::ParseText(FisUtil::BytesOfByteText(FPRetWS), true, true);
    r.LerXML();
    // Only the header fields are needed here; the protocols stay in FNFeRetorno for
    // TratarRespostaFinal.
    FPRetorno = r;
    FcMsg = r.cMsg;
    FxMsg = r.xMsg;
    FPMsg = FPRetorno.xMotivo;
    return FPRetorno.cStat == 105;
}

void TNFeRetRecepcao::FinalizarServico()
{
    RestaurarConfiguracoes();
}

// Works in three steps: merge each protocol, judge the whole document list, then replace the
// batch's result with that of the first protocol.
bool TNFeRetRecepcao::TratarRespostaFinal()
{
    TProtDFeCollection &protocolos = FNFeRetorno->ProtDFe;
    if (protocolos.Count() > 0) {
        FPMsg = protocolos[0].xMotivo;
        FPRetorno.xMotivo = FPMsg;
    }

    for (const TProtDFeCollectionItem &prot : protocolos) {
        NotaFiscal *nota = NotaPorChave(prot.chDFe);
        // A protocol whose key matches no document in the list is passed over.
        if (!nota)
            continue;
        TProcNFe protocolo;
        protocolo.tpAmb = prot.tpAmb;
        protocolo.verAplic = prot.verAplic;
        protocolo.chNFe = prot.chDFe;
        protocolo.dhRecbto = prot.dhRecbto;
        protocolo.nProt = prot.nProt;
        protocolo.digVal = prot.digVal;
        protocolo.cStat = prot.cStat;
        protocolo.xMotivo = prot.xMotivo;
        protocolo.cMsg = prot.cMsg;
        protocolo.xMsg = prot.xMsg;
        CompletarNota(*nota, protocolo, prot.XMLprotDFe);
    }

    bool algumaConfirmada = false;
    QString naoConfirmadas;
    if (TNotasFiscais *notas = Notas()) {
        // Goes through the whole list, not just the documents with a protocol, so a document the
        // answer left out is reported too if it is not confirmed.
        for (int i = 0; i < notas->Count(); ++i) {
            NotaFiscal &nota = notas->Items(i);
            if (nota.Confirmada()) {
                algumaConfirmada = true;
                continue;
            }
            // Number, code and reason make one line, such as "1524->539-Rejeicao: Duplicidade de
            // NF-e".
            naoConfirmadas += QString::number(nota.NFe().Ide.nNF) + QStringLiteral("->") +
                              QString::number(nota.cStat()) + u'-' + nota.Msg() + QStringLiteral("\r\n");
        }
    }
    // Replaces the first protocol's reason even when other documents were confirmed, so a true
    // result can come with a message naming the refused ones.
    if (!naoConfirmadas.isEmpty())
        FPMsg = QStringLiteral("Nota(s) não confirmadas:\r\n") + naoConfirmadas;

    if (protocolos.Count() > 0) {
        FChaveNFe = protocolos[0].chDFe;
        FProtocolo = protocolos[0].nProt;
        // The batch's 104 gives way to the document's own code, such as 100. Executar has tested
        // for 104 by then, so this must not move ahead of that test.
        FPRetorno.cStat = protocolos[0].cStat;
    }
    return algumaConfirmada;
}

QString TNFeRetRecepcao::GerarMsgLog()
{
    const TRetCabecalho &r = FPRetorno;
    return LinhaLog(QStringLiteral("Versão Layout: "), r.versao) +
           LinhaLog(QStringLiteral("Ambiente: "), TpAmbToStr(r.tpAmb)) +
           LinhaLog(QStringLiteral("Versão Aplicativo: "), r.verAplic) + LinhaLog(QStringLiteral("Recibo: "), Recibo()) +
           LinhaLog(QStringLiteral("Status Código: "), QString::number(r.cStat)) +
           LinhaLog(QStringLiteral("Status Descrição: "), r.xMotivo) + LinhaLog(QStringLiteral("UF: "), CUFtoUF(r.cUF)) +
           LinhaLog(QStringLiteral("cMsg: "), QString::number(FcMsg)) + LinhaLog(QStringLiteral("xMsg: "), FxMsg);
}

QString TNFeRetRecepcao::GerarPrefixoArquivo()
{
    // Repeated queries for one receipt share this prefix.
    return Recibo();
}
