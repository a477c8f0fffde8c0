/*
 * Runs one web-service call as a fixed chain of virtual steps that pass their results along in the
 * FP fields. Executar drives it: the address, service and action come first, then FPDadosMsg,
 * which is wrapped into FPEnvelopeSoap; EnviarDados sends that and fills FPRetornoWS, out of which
 * TratarResposta takes FPRetWS. The save steps depend on this order, since the file part names are
 * set by the steps before them. GerarException lets the component take over a failure instead of
 * raising it.
 */
#include "dfe/web_service.h"

#include "dfe/configuracoes.h"
#include "dfe/dfe_ssl.h"
#include "dfe/fis_dfe.h"
#include "fiscal/core/date_format.h"
#include "fiscal/core/local_time_offset.h"
#include "fiscal/core/scope_guard.h"
#include "fiscal/util/fis_util_date.h"
#include "fiscal/util/fis_util_encoding.h"
#include "fiscal/util/fis_util_xml.h"
#include "fiscal/xml/dfe_exception.h"
#include "fiscal/xml/signature_template.h"
#include "fiscal/xml/xml_writer.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

QString Message(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

TDFeWebService::TDFeWebService(TFisDFe *AOwner) : FPDFeOwner(AOwner)
{
    if (AOwner)
        FPConfiguracoes = &AOwner->Configuracoes();
    // The prefix must be the one that FPSoapEnvelopeAtributtes declares, here xmlns:soap12; a
    // service that changes one has to change the other.
    FPSoapVersion = QStringLiteral("soap12");
    FPHeaderElement = QStringLiteral("nfeCabecMsg");
    FPBodyElement = QStringLiteral("nfeDadosMsg");
    FPSoapEnvelopeAtributtes = QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                              "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"");
    TDFeWebService::Clear();
}

TDFeWebService::~TDFeWebService() = default;

QString TDFeWebService::ClassName() const
{
    // typeid on the dereferenced pointer gives the dynamic type, so a derived service reports its
    // own name. The demangled text is a malloc buffer, hence std::free as deleter; if demangling
    // fails the raw name is used.
    const char *mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                 std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : mangled);
}

void TDFeWebService::Clear()
{
    FPDadosMsg.clear();
    FPRetornoWS.clear();
    FPRetWS.clear();
    FPMsg.clear();
}

void TDFeWebService::NaoImplementado(const QString &Operacao)
{
    // GerarException may return when the log hook takes the error, so callers that owe a value
    // still need a return after this call.
    GerarException(Operacao + QStringLiteral(" não implementado para: ") + ClassName());
}

bool TDFeWebService::Executar()
{
    bool resultado = false;
    FazerLog(QStringLiteral("Inicio ") + ClassName(), false);
    // Runs before the guard exists, so a failed initialisation raises without FinalizarServico.
    InicializarServico();
    // From here FinalizarServico runs on every way out, also while an exception unwinds, so an
    // override must not throw.
    TScopeExit finalizar([this] { FinalizarServico(); });
    // These steps lie outside the try: an exception thrown in them leaves with its own text,
    // without GerarMsgErro in front.
    DefinirDadosMsg();
    DefinirEnvelopeSoap();
    // Saved before the send, so the request files exist even when the transmission fails.
    SalvarEnvio();
    try {
        EnviarDados();
        resultado = TratarResposta();
        FazerLog(GerarMsgLog(), true);
        SalvarResposta();
    } catch (const std::exception &E) {
        resultado = false;
        // With the default empty GerarMsgErro the text becomes a line break plus the original
        // message. If the hook takes the error, this returns and the caller gets false.
        GerarException(GerarMsgErro(E), &E);
    }
    return resultado;
}

void TDFeWebService::FazerLog(const QString &Msg, bool Exibir)
{
    if (Msg.isEmpty())
        return;
    bool tratado = false;
    if (FPDFeOwner)
        FPDFeOwner->FazerLog(Msg, tratado);
    if (!tratado && Exibir && FPConfiguracoes && FPConfiguracoes->WebServices().Visualizar && ExibirMensagem)
        ExibirMensagem(Msg);
}

void TDFeWebService::GerarException(const QString &Msg, const std::exception *E)
{
    if (FPDFeOwner) {
        FPDFeOwner->GerarException(Msg, E);
        return;
    }
    throw EFisDFeException(E ? Msg + kCRLF + Message(*E) : Msg);
}

void TDFeWebService::InicializarServico()
{
    Clear();
    DefinirURL();
    if (FPURL.isEmpty())
        GerarException(QStringLiteral("URL não definida para: ") + ClassName());
    DefinirServicoEAction();
    if (FPServico.isEmpty())
        GerarException(QStringLiteral("Servico não definido para: ") + ClassName());
    if (FPSoapAction.isEmpty())
        GerarException(QStringLiteral("SoapAction não definido para: ") + ClassName());
    // "*" is how a service says it has no action: it passes the empty check above and only then
    // becomes empty.
    if (FPSoapAction == u"*")
        FPSoapAction.clear();
}

void TDFeWebService::DefinirServicoEAction()
{
    FPServico.clear();
    FPSoapAction.clear();
    NaoImplementado(QStringLiteral("DefinirServicoEAction"));
}

void TDFeWebService::DefinirURL()
{
    NaoImplementado(QStringLiteral("DefinirURL"));
}

void TDFeWebService::DefinirDadosMsg()
{
    FPDadosMsg.clear();
    NaoImplementado(QStringLiteral("DefinirDadosMsg"));
}

void TDFeWebService::DefinirDadosIntegrador() {}

void TDFeWebService::DefinirEnvelopeSoap()
{
    const QString &p = FPSoapVersion;
    const QString xmlns = QStringLiteral(" xmlns=\"") + FPServico + u'"';
    QString envelope = u'<' + p + QStringLiteral(":Envelope ") + FPSoapEnvelopeAtributtes + u'>';
    // An empty header element leaves out the whole Header, and GerarCabecalhoSoap is not called,
    // so such a service needs no GerarVersaoDadosSoap.
    if (!FPHeaderElement.isEmpty()) {
        envelope += u'<' + p + QStringLiteral(":Header>");
        envelope += u'<' + FPHeaderElement + xmlns + u'>';
        envelope += GerarCabecalhoSoap();
        envelope += QStringLiteral("</") + FPHeaderElement + u'>';
        envelope += QStringLiteral("</") + p + QStringLiteral(":Header>");
    }
    envelope += u'<' + p + QStringLiteral(":Body>");
    envelope += u'<' + FPBodyElement + xmlns + u'>';
    // The message is already XML and goes in unescaped; it must not carry its own XML declaration,
    // which is legal only at the start of a document.
    envelope += FPDadosMsg;
    envelope += QStringLiteral("</") + FPBodyElement + u'>';
    envelope += QStringLiteral("</") + p + QStringLiteral(":Body>");
    envelope += QStringLiteral("</") + p + QStringLiteral(":Envelope>");
    FPEnvelopeSoap = envelope;
}

void TDFeWebService::SalvarEnvio()
{
    if (FPArqEnv.isEmpty() || !FPDFeOwner)
        return;
    const QString prefixo = GerarPrefixoArquivo();
    // The last argument is true for signed text, which already holds UTF-8 bytes, one per
    // character.
    if (FPConfiguracoes->Geral().Salvar)
        FPDFeOwner->Gravar(prefixo + u'-' + FPArqEnv + QStringLiteral(".xml"), FPDadosMsg, QString(),
                           FisDFeUtil::XmlEstaAssinado(FPDadosMsg));
    if (FPConfiguracoes->WebServices().Salvar)
        FPDFeOwner->Gravar(prefixo + u'-' + FPArqEnv + QStringLiteral("-soap.xml"), FPEnvelopeSoap, QString(),
                           FisDFeUtil::XmlEstaAssinado(FPEnvelopeSoap));
}

void TDFeWebService::SalvarResposta()
{
    if (FPArqResp.isEmpty() || !FPDFeOwner)
        return;
    const QString prefixo = GerarPrefixoArquivo();
    // FPRetWS is the part TratarResposta took out, FPRetornoWS the whole answer; both hold bytes,
    // one per character, so the flag is fixed to true.
    if (FPConfiguracoes->Geral().Salvar)
        FPDFeOwner->Gravar(prefixo + u'-' + FPArqResp + QStringLiteral(".xml"), FPRetWS, QString(), true);
    if (FPConfiguracoes->WebServices().Salvar)
        FPDFeOwner->Gravar(prefixo + u'-' + FPArqResp + QStringLiteral("-soap.xml"), FPRetornoWS, QString(), true);
}

void TDFeWebService::EnviarDados()
{
    FPRetWS.clear();
    FPRetornoWS.clear();
    if (!FPDFeOwner)
        throw EFisDFeException(QStringLiteral("Componente DFe não informado em: ") + ClassName());
    TDFeSSL &ssl = FPDFeOwner->SSL();

    const TCertificadosConf &cert = FPConfiguracoes->Certificados();
    // The expiry check applies only when a certificate is configured by serial number, PFX data or
    // PFX file. It lies outside the transmission try, so OnTransmitError does not see this
    // failure.
    const bool configurado = !cert.NumeroSerie().isEmpty() || !cert.DadosPFX().isEmpty() ||
                             !cert.ArquivoPFX().isEmpty();
    if (configurado && cert.VerificarValidade) {
        const TDateTime vencimento = ssl.CertDataVenc();
        if (Now() > vencimento)
            throw EFisDFeException(QStringLiteral("Data de Validade do Certificado já expirou: ") +
                                   FisUtil::FormatDateBr(vencimento));
    }

    // Unsigned XML is converted on a copy, which also puts the XML declaration in front;
    // FPEnvelopeSoap stays without it. A signed envelope skips the conversion, and so does a body
    // whose MIME type is not XML.
    QString envio = FPEnvelopeSoap;
    if ((FPMimeType.isEmpty() || FPMimeType.toLower().contains(QLatin1String("xml"))) &&
        !FisDFeUtil::XmlEstaAssinado(envio))
        envio = FisUtil::ConverteXMLtoUTF8(envio);
    const QByteArray dados = FisUtil::Utf8Bytes(envio);

    bool retentar = false;
    // Each round starts with cleared answers, codes and flags, so a retry happens only if the hook
    // asks again; the hook decides how many rounds there are.
    do {
        retentar = false;
        bool tratado = false;
        FPRetWS.clear();
        FPRetornoWS.clear();
        int httpCode = 0;
        int internalCode = 0;
        try {
            if (FPDFeOwner->OnTransmit) {
                QByteArray resposta;
                FPDFeOwner->OnTransmit(dados, FPURL, FPSoapAction, FPMimeType, resposta, httpCode, internalCode);
                // Stored before the code is checked, so a failure the error hook takes over still
                // leaves the answer text for TratarResposta.
                FPRetornoWS = FisUtil::ByteTextOf(resposta);
                if (internalCode != 0)
                    throw EFisDFeException(QStringLiteral("Erro ao Transmitir"));
            } else {
                QByteArray conteudo = dados;
                // The guard reads the codes even when Enviar throws, and does so before the catch
                // block runs, so the hook receives the codes of the failed attempt.
                TScopeExit codigos([&] {
                    httpCode = ssl.HTTPResultCode();
                    internalCode = ssl.InternalErrorCode();
                });
                FPRetornoWS =
                    FisUtil::ByteTextOf(ssl.Enviar(conteudo, FPURL, FPSoapAction, FPMimeType, FPAuthorizationHeader));
            }
        } catch (const std::exception &) {
            if (!FPDFeOwner->OnTransmitError)
                throw;
            FPDFeOwner->OnTransmitError(httpCode, internalCode, FPURL, dados, FPSoapAction, retentar, tratado);
            // A retry wins over tratado. Taken over without a retry, the send ends normally and
            // TratarResposta has to notice a missing answer; otherwise the original exception goes
            // on.
            if (!retentar && !tratado)
                throw;
        }
    } while (retentar);
}

bool TDFeWebService::TratarResposta()
{
    NaoImplementado(QStringLiteral("TratarResposta"));
    return false;
}

void TDFeWebService::FinalizarServico() {}

void TDFeWebService::VerificarSemResposta()
{
    if (!FPRetWS.isEmpty())
        return;
    QString erro = QStringLiteral("Erro ao obter resposta do webservice.");
    // FPRetornoWS holds UTF-8 bytes as characters, so it is decoded before it joins a readable
    // message.
    if (!FPRetornoWS.isEmpty())
        erro += kCRLF + FisUtil::UTF8ToNativeString(FisUtil::BytesOfByteText(FPRetornoWS));
    throw EFisDFeException(erro);
}

QString TDFeWebService::GetUrlWsd()
{
    return (FPDFeOwner ? FPDFeOwner->GetNameSpaceURI() : QString()) + QStringLiteral("/wsdl/");
}

void TDFeWebService::AssinarXML(const QString &AXML, const QString &docElement, const QString &infElement,
                                const QString &MsgErro, const QString &SignatureNode,
                                const QString &SelectionNamespaces, const QString &IdSignature)
{
    try {
        if (!FPDFeOwner)
            throw EFisDFeException(QStringLiteral("Componente DFe não informado em: ") + ClassName());
        FPDadosMsg = FisUtil::ByteTextOf(FPDFeOwner->SSL().Assinar(FisUtil::Utf8Bytes(AXML), docElement,
                                                                   infElement, SignatureNode, SelectionNamespaces,
                                                                   IdSignature));
    } catch (const std::exception &E) {
        QString erro = MsgErro;
        if (!erro.isEmpty())
            erro += kCRLF;
        erro += Message(E);
        // The cause is already in erro, so it is not passed as E, which would add its text a
        // second time.
        GerarException(erro);
    }
}

QString TDFeWebService::GerarMsgLog()
{
    return QString();
}

QString TDFeWebService::GerarMsgErro(const std::exception &)
{
    return QString();
}

QString TDFeWebService::GerarCabecalhoSoap()
{
    // A separate step because the operands of + have no fixed order of evaluation.
    const QString versao = GerarVersaoDadosSoap();
    return GerarUFSoap() + versao;
}

QString TDFeWebService::GerarVersaoDadosSoap()
{
    NaoImplementado(QStringLiteral("GerarVersaoDadosSoap"));
    return QString();
}

QString TDFeWebService::GerarUFSoap()
{
    const int uf = FPConfiguracoes ? FPConfiguracoes->WebServices().UFCodigo() : 0;
    return QStringLiteral("<cUF>") + QString::number(uf) + QStringLiteral("</cUF>");
}

QString TDFeWebService::GerarPrefixoArquivo()
{
    return FormatDateTime(QStringLiteral("yyyymmddhhnnss"), Now());
}

void TDFeWebService::AjustarOpcoes(pcnGerador::TGeradorOpcoes &AOpcoes)
{
    if (!FPConfiguracoes)
        return;
    const TGeralConf &geral = FPConfiguracoes->Geral();
    const TWebServicesConf &ws = FPConfiguracoes->WebServices();
    AOpcoes.FormatoAlerta = geral.FormatoAlerta();
    AOpcoes.RetirarAcentos = geral.RetirarAcentos;
    AOpcoes.RetirarEspacos = geral.RetirarEspacos;
    AOpcoes.IdentarXML = geral.IdentarXML;
    AOpcoes.QuebraLinha = ws.QuebradeLinha;
    pcnConversao::TimeZoneConf().Assign(ws.TimeZoneConf);
}
