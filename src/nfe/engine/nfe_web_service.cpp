/*
 * Carries an NF-e web-service call through its common stages: preparing the component, finding the
 * service address, wrapping the message and putting the settings back. InicializarServico
 * remembers the SSL type and header element that FinalizarServico restores, so the two must run as
 * a pair. The address lookups fill the same URL, service, action and version fields, either from
 * the layout or from explicit model, state and environment. The batch helpers take these from the
 * first document, and CompletarNota merges the authority's protocol into a document, rebuilding
 * and saving its XML when the code confirms it.
 */
#include "nfe/engine/nfe_web_service.h"

#include "dfe/dfe_ssl.h"
#include "fiscal/validation/access_key.h"
#include "fiscal/core/date_format.h"
#include "fiscal/core/date_time.h"
#include "fiscal/util/fis_util_date.h"
#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/util/fis_util_number.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/util/fis_util_xml.h"
#include "fiscal/codes/states.h"
#include "nfe/engine/fis_nfe.h"
#include "nfe/engine/nfe_exception.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe.h"
#include "nfe/model/nfe_proc.h"

#include <QFile>

using namespace pcnConversao;

TNFeWebService::TNFeWebService(TFisNFe &AOwner)
    : TDFeWebService(&AOwner), FPFisNFe(AOwner), FPConfiguracoesNFe(AOwner.Configuracoes())
{
    FPLayout = LayNfeStatusServico;
    // The qualified call runs this class's Clear only: during construction a virtual call would
    // not reach a derived override, so a derived service has to clear its own fields itself.
    TNFeWebService::Clear();
}

void TNFeWebService::Clear()
{
    TDFeWebService::Clear();
    FPStatus = stIdle;
    FPRetorno = TRetCabecalho();
    // Environment and state are filled in at once, so both read sensibly before an answer has
    // arrived.
    FPRetorno.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    FPRetorno.cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    FPFisNFe.SSL().UseCertificateHTTP = true;
}

void TNFeWebService::InicializarServico()
{
    TDFeWebService::InicializarServico();
    // Both values are saved before the header element is emptied below; saved later, the restore
    // would put back an empty name.
    FOldSSLType = FPFisNFe.SSL().SSLType;
    FOldHeaderElement = FPHeaderElement;
    if (FPConfiguracoesNFe.Geral().VersaoDF == ve400)
        FPHeaderElement.clear();
    FPFisNFe.SetStatus(FPStatus);
}

void TNFeWebService::DefinirURL()
{
    FPVersaoServico.clear();
    FPURL.clear();
    FPServico.clear();
    FPSoapAction.clear();
    // The lookup receives versao by reference and leaves the version it found, which is then
    // written with two decimals: 4 becomes "4.00".
    double versao = 0;
    FPFisNFe.LerServicoDeParams(FPLayout, versao, FPURL, FPServico, FPSoapAction);
    FPVersaoServico = FisUtil::FloatToString(versao, u'.', QStringLiteral("0.00"));
}

void TNFeWebService::DefinirDadosIntegrador() {}

void TNFeWebService::EnviarDados()
{
    TDFeWebService::EnviarDados();
}

void TNFeWebService::RestaurarConfiguracoes()
{
    FPFisNFe.SSL().SSLType = FOldSSLType;
    FPHeaderElement = FOldHeaderElement;
}

void TNFeWebService::FinalizarServico()
{
    // Settings go back before the status changes, so a status handler that runs on stIdle already
    // sees the restored values.
    RestaurarConfiguracoes();
    FPFisNFe.SetStatus(stIdle);
}

QString TNFeWebService::GerarVersaoDadosSoap()
{
    // The version is normally left by DefinirURL; it is looked up here only when that field is
    // still empty.
    if (FPVersaoServico.isEmpty())
        FPVersaoServico = FPFisNFe.LerVersaoDeParams(FPLayout);
    return QStringLiteral("<versaoDados>") + FPVersaoServico + QStringLiteral("</versaoDados>");
}

void TNFeWebService::DefinirEnvelopeSoap()
{
    if (!FPDadosMsg.startsWith(QLatin1String("<?"))) {
        TDFeWebService::DefinirEnvelopeSoap();
        return;
    }
    // The base builds the envelope from FPDadosMsg, so the field holds the stripped text only
    // during that call. The full message is then put back for whatever reads it later.
    const QString dados = FPDadosMsg;
    FPDadosMsg = FisUtil::RemoverDeclaracaoXML(dados);
    TDFeWebService::DefinirEnvelopeSoap();
    FPDadosMsg = dados;
}

TpcnModeloDF TNFeWebService::ModeloDFe(const QString &AChave) const
{
    const QString chave = FisDFeUtil::LimparChave(AChave);
    if (!chave.isEmpty() && pcnAuxiliar::ValidarChave(chave)) {
        bool ok = false;
        // mid counts from 0, so position 20 with length 2 is digits 21 and 22 of the key, such as
        // "65" for an NFC-e. An invalid key or unknown model falls through to the configured
        // model.
        const TpcnModeloDF modelo = StrToModeloDF(ok, chave.mid(20, 2));
        if (ok)
            return modelo;
    }
    return FPConfiguracoesNFe.Geral().ModeloDF();
}

QString TNFeWebService::ParteUF(int ACodigoUF) const
{
    // The contingency emission types win over the state code: with teSVCAN the result is "SVC-AN"
    // whatever ACodigoUF is.
    switch (FPConfiguracoesNFe.Geral().FormaEmissao()) {
    case teSVCAN:
        return QStringLiteral("SVC-AN");
    case teSVCRS:
        return QStringLiteral("SVC-RS");
    default:
        return CUFtoUF(ACodigoUF);
    }
}

void TNFeWebService::LerServico(TpcnModeloDF AModelo, const QString &AParteUF, TpcnTipoAmbiente AAmbiente,
                                const QString &ANomeServico, double AVersao)
{
    FPVersaoServico.clear();
    FPURL.clear();
    FPServico.clear();
    FPSoapAction.clear();
    double versao = AVersao;
    // The qualified name selects the base lookup by explicit model, state and environment, unlike
    // the lookup by layout in DefinirURL. The version goes in as asked and may come back changed.
    FPFisNFe.TFisDFe::LerServicoDeParams(ModeloDFToPrefixo(AModelo), AParteUF, AAmbiente, ANomeServico, versao,
                                         FPURL, FPServico, FPSoapAction);
    FPVersaoServico = FisUtil::FloatToString(versao, u'.', QStringLiteral("0.00"));
}

void TNFeWebService::ServicoPadrao(const QString &ANomeWsdl, const QString &AOperacao)
{
    // The service name must be settled first because the default action is built on it: service, a
    // slash, then the operation. Values found in the table are kept.
    if (FPServico.isEmpty())
        FPServico = GetUrlWsd() + ANomeWsdl;
    if (FPSoapAction.isEmpty())
        FPSoapAction = FPServico + u'/' + AOperacao;
}

TNotasFiscais *TNFeWebService::Notas() const
{
    return FPFisNFe.NotasFiscais();
}

NotaFiscal *TNFeWebService::NotaPorChave(const QString &AChave) const
{
    TNotasFiscais *notas = Notas();
    if (!notas)
        return nullptr;
    const QString chave = FisDFeUtil::LimparChave(AChave);
    // With duplicate keys the first document wins. The pointer refers to the list's own item, so
    // it must not be kept after that item is removed.
    for (int i = 0; i < notas->Count(); ++i)
        if (notas->Items(i).NumID() == chave)
            return &notas->Items(i);
    return nullptr;
}

void TNFeWebService::GravarNotaAutorizada(NotaFiscal &ANota)
{
    // The old name is read first because GravarXML replaces the document's file name. A document
    // without a file yet has an empty name, which differs from the computed one and so leads to
    // GravarXML.
    const QString nomeArq = ANota.NomeArq();
    if (!nomeArq.isEmpty() && QFile::exists(nomeArq))
        FPFisNFe.Gravar(nomeArq, ANota.XMLOriginal(), QString(), true);
    if (nomeArq != ANota.CalcularNomeArquivoCompleto())
        ANota.GravarXML();
}

QString TNFeWebService::PrefixoHorario()
{
    return FormatDateTime(QStringLiteral("yyyymmddhhnnss"), Now());
}

QString TNFeWebService::LinhaLog(const QString &ARotulo, const QString &AValor, bool AEspaco)
{
    return ARotulo + AValor + (AEspaco ? QStringLiteral(" \r\n") : QStringLiteral("\r\n"));
}

QString TNFeWebService::DataHoraLog(TDateTime AValor)
{
    return AValor.Value == 0 ? QString() : FisUtil::FormatDateTimeBr(AValor);
}

QString TNFeWebService::FormaUTF8DeTexto(const QString &ATexto)
{
    return FisUtil::ByteTextOf(ATexto.toUtf8());
}

TpcnVersaoDF TNFeWebService::VersaoDosDocumentos() const
{
    TNotasFiscais *notas = Notas();
    if (!notas || notas->Count() == 0)
        return FPConfiguracoesNFe.Geral().VersaoDF;
    bool ok = false;
    return DblToVersaoDF(ok, notas->Items(0).NFe().infNFe.GetVersao());
}

void TNFeWebService::AjustarCabecalho(TpcnVersaoDF AVersao)
{
    // InicializarServico decided on the configured version, while documents may carry another;
    // this corrects the header element for the version actually sent.
    if (AVersao < ve400)
        FPHeaderElement = FOldHeaderElement;
    else
        FPHeaderElement.clear();
}

void TNFeWebService::DefinirURLLote(TpcnVersaoDF AVersao, TLayOut ALayAutorizacao, TLayOut ALayRecepcao,
                                    TpcnTipoAmbiente &ATpAmb)
{
    TpcnModeloDF modelo = FPConfiguracoesNFe.Geral().ModeloDF();
    int cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
    TNotasFiscais *notas = Notas();
    if (notas && notas->Count() > 0) {
        const TNFe &nfe = notas->Items(0).NFe();
        bool ok = false;
        modelo = StrToModeloDF(ok, QString::number(nfe.Ide.modelo));
        cUF = nfe.Ide.cUF;
        // tpAmb lies inside the signed part of the document, so a mismatch stops the call before
        // an address is looked up.
        if (nfe.Ide.tpAmb != FPConfiguracoesNFe.WebServices().Ambiente())
            throw EFisNFeException(QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                                  "(Configuracoes.WebServices.Ambiente)"));
    }
    ATpAmb = FPConfiguracoesNFe.WebServices().Ambiente();
    // FPLayout must be set before the lookup, since the service name is derived from it.
    FPLayout = TFisNFe::EhAutorizacao(AVersao, modelo, cUF) ? ALayAutorizacao : ALayRecepcao;
    LerServico(modelo, ParteUF(cUF), ATpAmb, LayOutToServico(FPLayout), VersaoDFToDbl(AVersao));
}

void TNFeWebService::CompletarNota(NotaFiscal &ANota, const TProcNFe &AProtocolo, const QString &AXMLProt)
{
    TNFe &nfe = ANota.NFe();
    // The digest is checked before a field is copied, so a mismatch leaves the document's protocol
    // as it was. An empty digest in the protocol skips the check.
    if (FPConfiguracoesNFe.Geral().ValidarDigest && !AProtocolo.digVal.isEmpty() &&
        AProtocolo.digVal != nfe.signature.DigestValue)
        throw EFisNFeException(QStringLiteral("DigestValue do documento ") + ANota.NumID() +
                               QStringLiteral(" não confere."));

    TProcNFe &p = nfe.procNFe;
    p.tpAmb = AProtocolo.tpAmb;
    p.verAplic = AProtocolo.verAplic;
    p.chNFe = AProtocolo.chNFe;
    p.dhRecbto = AProtocolo.dhRecbto;
    p.nProt = AProtocolo.nProt;
    p.digVal = AProtocolo.digVal;
    p.cStat = AProtocolo.cStat;
    p.xMotivo = AProtocolo.xMotivo;
    p.cMsg = AProtocolo.cMsg;
    p.xMsg = AProtocolo.xMsg;

    // For an unconfirmed code the protocol fields above are kept, but the document's XML and file
    // stay untouched.
    if (!TFisNFe::CstatConfirmada(AProtocolo.cStat))
        return;
    TProcNFe proc;
    // The document is embedded in nfeProc, where an inner XML declaration would be malformed.
    // XMLAssinado signs the document first if it has no signed text yet.
    proc.XML_NFe = FisUtil::RemoverDeclaracaoXML(ANota.XMLAssinado());
    proc.XML_prot = FormaUTF8DeTexto(AXMLProt);
    proc.Versao = FPVersaoServico;
    AjustarOpcoes(proc.Gerador.Opcoes);
    pcnProcNFe::GerarXML(proc);
    ANota.SetXMLOriginal(proc.Gerador.ArquivoFormatoXML);

    const TArquivosConfNFe &arquivos = FPConfiguracoesNFe.Arquivos();
    // Processada reads the cStat copied above, so this test has to come after the merge.
    if (arquivos.Salvar && (!arquivos.SalvarApenasNFeProcessadas || ANota.Processada()))
        GravarNotaAutorizada(ANota);
}
