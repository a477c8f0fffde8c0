/*
 * Builds the signed request that voids a range of document numbers and turns the answer into a
 * stored record. DefinirURL and DefinirServicoEAction pick the address and the service by model,
 * state and layout version. DefinirDadosMsg copies the public request fields into a request
 * object, has it signed and keeps its Id. TratarResposta reads the answer and wraps it with the
 * request still held in FPDadosMsg, in a file named after that Id, so the message has to be built
 * before an answer is handled.
 */
#include "nfe/engine/nfe_inutilizacao.h"

#include "fiscal/validation/access_key.h"
#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/util/fis_util_file.h"
#include "fiscal/util/fis_util_search.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/util/fis_util_xml.h"
#include "fiscal/codes/states.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/inut_nfe.h"
#include "nfe/engine/nfe_exception.h"
#include "nfe/engine/nfe_namespace.h"
#include "nfe/engine/ret_inut_nfe.h"

#include <QFile>

using namespace pcnConversao;

TNFeInutilizacao::TNFeInutilizacao(TFisNFe &AOwner) : TNFeWebService(AOwner)
{
    TNFeInutilizacao::Clear();
}

void TNFeInutilizacao::Clear()
{
    // The base reset runs first, so the status, layout and part names set below have the last
    // word.
    TNFeWebService::Clear();
    FPStatus = stNFeInutilizacao;
    FPLayout = LayNfeInutilizacao;
    FPArqEnv = QStringLiteral("ped-inu");
    FPArqResp = QStringLiteral("inu");
    // FID and FNomeArquivo are not emptied here: until the next message and the next stored answer
    // they still describe the previous call.
    FProtocolo.clear();
    FXML_ProcInutNFe.clear();
}

void TNFeInutilizacao::SetJustificativa(const QString &AValue)
{
    // Trimming comes before both checks, so blanks alone count as empty and padding does not help
    // to reach 15 characters.
    const QString texto = AValue.trimmed();
    if (texto.isEmpty()) {
        GerarException(QStringLiteral(
            "Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica"));
        // Keeps the former justification in place should GerarException return.
        return;
    }
    if (texto.size() < 15) {
        GerarException(QStringLiteral("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica "
                                      "deve ter no minimo 15 caracteres"));
        return;
    }
    FJustificativa = texto;
}

void TNFeInutilizacao::DefinirURL()
{
    bool ok = false;
    const QString codigo = QString::number(Modelo);
    // The conversion works on text, hence the number turned into a string. Model 59, for one,
    // leaves ok false and ends in "Modelo Inválido: 59" before any address is looked up.
    const TpcnModeloDF modelo = StrToModeloDF(ok, codigo);
    if (!ok)
        throw EFisNFeException(QStringLiteral("Modelo Inválido: ") + codigo);
    LerServico(modelo, FPConfiguracoesNFe.WebServices().UF(), FPConfiguracoesNFe.WebServices().Ambiente(),
               QStringLiteral("NfeInutilizacao"), VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF));
}

void TNFeInutilizacao::DefinirServicoEAction()
{
    const TGeralConfNFe &geral = FPConfiguracoesNFe.Geral();
    if (geral.VersaoDF >= ve400) {
        ServicoPadrao(QStringLiteral("NFeInutilizacao4"), QStringLiteral("nfeInutilizacaoNF"));
        return;
    }
    // All four conditions must hold together. The same state with model 65, or in contingency,
    // takes the branch below and its "NfeInutilizacao2" service.
    if (FPConfiguracoesNFe.WebServices().UFCodigo() == 29 && Modelo == 55 && geral.VersaoDF == ve310 &&
        geral.FormaEmissao() == teNormal) {
        // A service name already present is kept here, while the other branch always replaces it.
        // The action adds the operation name to the service; in the other branch the two are
        // equal.
        if (FPServico.isEmpty())
            FPServico = GetUrlWsd() + QStringLiteral("NfeInutilizacao");
        FPSoapAction = FPServico + QStringLiteral("/NfeInutilizacao");
    } else {
        FPServico = GetUrlWsd() + QStringLiteral("NfeInutilizacao2");
        FPSoapAction = FPServico;
    }
}

void TNFeInutilizacao::DefinirDadosMsg()
{
    TinutNFe pedido;
    AjustarOpcoes(pedido.Gerador.Opcoes);
    pedido.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    pedido.cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    pedido.ano = Ano;
    pedido.CNPJ = CNPJ;
    pedido.modelo = Modelo;
    pedido.serie = Serie;
    pedido.nNFIni = NumeroInicial;
    pedido.nNFFin = NumeroFinal;
    pedido.xJust = FJustificativa;
    pedido.Versao = FPVersaoServico;
    pedido.GerarXML();

    // GerarXML must have run by now: both the text signed here and the Id read below are its
    // results.
    AssinarXML(FisUtil::ConverteXMLtoUTF8(pedido.Gerador.ArquivoFormatoXML), QStringLiteral("inutNFe"),
               QStringLiteral("infInut"), QStringLiteral("Falha ao assinar Inutilização Nota Fiscal Eletrônica "));
    FID = pedido.ID;
}

void TNFeInutilizacao::DefinirDadosIntegrador() {}

bool TNFeInutilizacao::TratarResposta()
{
    // The element that wraps the answer has a different name from one service to another, so each
    // of the three is looked for.
    FPRetWS = FisUtil::SeparaDadosArray({QStringLiteral("nfeInutilizacaoNF2Result"),
                                         QStringLiteral("nfeInutilizacaoNFResult"), QStringLiteral("nfeResultMsg")},
                                        FPRetornoWS);
    VerificarSemResposta();

    TRetInutNFe retorno;
    retorno.Leitor.Arquivo = FisUtil::ParseText(FisUtil::BytesOfByteText(FPRetWS), true, true);
    retorno.LerXml();

    // The reader is local and ends with this call, so the protocol number is copied out on its own
    // next to the common answer fields.
    FPRetorno = retorno;
    FProtocolo = retorno.nProt;
    FPMsg = FPRetorno.xMotivo;

    if (FPRetorno.cStat == 102 || FPRetorno.cStat == 563) {
        // The signed request may carry a declaration of its own: one in the
        // middle of the document would leave it malformed.
        FXML_ProcInutNFe = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") +
                           QStringLiteral("<ProcInutNFe versao=\"") + FPVersaoServico + QStringLiteral("\" ") +
                           NFeNamespaceAttr() + u'>' + FisUtil::RemoverDeclaracaoXML(FPDadosMsg) + FPRetWS +
                           QStringLiteral("</ProcInutNFe>");
        const QString pasta = FisUtil::PathWithDelim(GerarPathPorCNPJ());
        // A range voided before answers 563, which is no voiding of its own:
        // it goes under a name of its own, and the record of that voiding,
        // with its protocol, stays.
        const QString nome = GerarPrefixoArquivo() + (FPRetorno.cStat == 563 ? QStringLiteral("-563-procInutNFe.xml")
                                                                              : QStringLiteral("-procInutNFe.xml"));
        // Set even when saving is turned off, so a name here does not prove that the file exists.
        FNomeArquivo = pasta + nome;
        if (FPConfiguracoesNFe.Arquivos().Salvar)
            FPFisNFe.Gravar(nome, FXML_ProcInutNFe, pasta, true);
    }
    // Only 102 counts as success: a 563 has been stored above and still returns false.
    return FPRetorno.cStat == 102;
}

QString TNFeInutilizacao::GerarPathPorCNPJ()
{
    TArquivosConfNFe &arquivos = FPConfiguracoesNFe.Arquivos();
    // An empty CNPJ asks for the folder without a level per company.
    return arquivos.GetPathInu(arquivos.SepararPorCNPJ ? CNPJ : QString(), QString());
}

QString TNFeInutilizacao::GerarMsgLog()
{
    const TRetCabecalho &r = FPRetorno;
    return LinhaLog(QStringLiteral("Versão Layout: "), r.versao) +
           LinhaLog(QStringLiteral("Ambiente: "), TpAmbToStr(r.tpAmb)) +
           LinhaLog(QStringLiteral("Versão Aplicativo: "), r.verAplic) +
           LinhaLog(QStringLiteral("Status Código: "), QString::number(r.cStat)) +
           LinhaLog(QStringLiteral("Status Descrição: "), r.xMotivo) + LinhaLog(QStringLiteral("UF: "), CUFtoUF(r.cUF)) +
           LinhaLog(QStringLiteral("Recebimento: "), DataHoraLog(r.dhRecbto));
}

QString TNFeInutilizacao::GerarPrefixoArquivo()
{
    // Rests on FID, which DefinirDadosMsg sets: "ID3524..." gives "3524...". Before the first
    // message there is no Id to name a file with.
    return FisDFeUtil::LimparChave(FID);
}
