// TDFeWebService: one SOAP 1.2 call to a tax-authority web service. The
// template fixes the order of the steps (address, service and action, the
// message, the envelope, the request files, the certificate check, the send
// through the component's security facade, the answer and its files) and
// turns every failure into the framework's error; a service supplies the
// steps that differ by overriding the protected virtual operations.
//
//   class TNFeStatusServico : public TDFeWebService {
//   protected:
//       void DefinirURL() override { FPURL = ...; }
//       void DefinirServicoEAction() override { FPServico = ...; FPSoapAction = ...; }
//       void DefinirDadosMsg() override { FPDadosMsg = ...; FPArqEnv = "ped-sta"; }
//       bool TratarResposta() override { FPRetWS = ...; VerificarSemResposta(); ...; return true; }
//   };
//   TNFeStatusServico status(&fisNFe);
//   bool ok = status.Executar();
//
// Texts that hold XML as UTF-8 bytes (a signed message, the answer) keep one
// byte per character, as the facade's back-ends exchange them.
#pragma once

#include <QString>

#include <exception>
#include <functional>

class TConfiguracoes;
class TFisDFe;

namespace pcnGerador {
class TGeradorOpcoes;
}

class TDFeWebService {
public:
    // Links the component and its configuration (when a component is given)
    // and sets the defaults; then Clear.
    explicit TDFeWebService(TFisDFe *AOwner);
    virtual ~TDFeWebService();
    TDFeWebService(const TDFeWebService &) = delete;
    TDFeWebService &operator=(const TDFeWebService &) = delete;

    // One complete call: TratarResposta's result, or false when a failure
    // was taken over by the component's log hook.
    virtual bool Executar();
    // Empties DadosMsg, RetornoWS, RetWS and Msg.
    virtual void Clear();

    // Copies the configuration's writer options into the options of a
    // service message's writer, and its time-zone setting into the
    // process-wide one.
    void AjustarOpcoes(pcnGerador::TGeradorOpcoes &AOpcoes);
    // The component's namespace + "/wsdl/".
    virtual QString GetUrlWsd();

    // The class name the messages show (the most derived class).
    virtual QString ClassName() const;

    const QString &SoapVersion() const { return FPSoapVersion; }
    const QString &SoapEnvelopeAtributtes() const { return FPSoapEnvelopeAtributtes; }
    const QString &HeaderElement() const { return FPHeaderElement; }
    const QString &BodyElement() const { return FPBodyElement; }
    const QString &Servico() const { return FPServico; }
    const QString &SoapAction() const { return FPSoapAction; }
    const QString &MimeType() const { return FPMimeType; }
    const QString &AuthorizationHeader() const { return FPAuthorizationHeader; }
    const QString &URL() const { return FPURL; }
    const QString &VersaoServico() const { return FPVersaoServico; }
    const QString &CabMsg() const { return FPCabMsg; }
    const QString &DadosMsg() const { return FPDadosMsg; }
    const QString &EnvelopeSoap() const { return FPEnvelopeSoap; }
    const QString &RetornoWS() const { return FPRetornoWS; }
    const QString &RetWS() const { return FPRetWS; }
    const QString &Msg() const { return FPMsg; }
    const QString &ArqEnv() const { return FPArqEnv; }
    const QString &ArqResp() const { return FPArqResp; }

    // Shows a log text to the user (the windows plug their message box in);
    // with none set nothing is shown.
    static inline std::function<void(const QString &Msg)> ExibirMensagem;

protected:
    // Hands a non-empty text to the component's log hook; when the hook does
    // not take it and Exibir is on with WebServices.Visualizar, shows it.
    virtual void FazerLog(const QString &Msg, bool Exibir);
    // The component's GerarException: raises unless the log hook takes it.
    virtual void GerarException(const QString &Msg, const std::exception *E = nullptr);

    virtual void InicializarServico();
    virtual void DefinirServicoEAction();
    virtual void DefinirURL();
    virtual void DefinirDadosMsg();
    virtual void DefinirDadosIntegrador();
    virtual void DefinirEnvelopeSoap();
    virtual void SalvarEnvio();
    virtual void EnviarDados();
    virtual bool TratarResposta();
    virtual void SalvarResposta();
    virtual void FinalizarServico();
    // Raises EFisDFeException (not through the log hook) when RetWS is empty.
    virtual void VerificarSemResposta();
    // DadosMsg becomes the facade's signature of AXML (UTF-8 bytes, one
    // character each); a failure is raised with MsgErro before its message.
    virtual void AssinarXML(const QString &AXML, const QString &docElement, const QString &infElement,
                            const QString &MsgErro, const QString &SignatureNode = QString(),
                            const QString &SelectionNamespaces = QString(), const QString &IdSignature = QString());
    virtual QString GerarMsgLog();
    virtual QString GerarMsgErro(const std::exception &E);
    // GerarUFSoap followed by GerarVersaoDadosSoap (the version asked first).
    virtual QString GerarCabecalhoSoap();
    virtual QString GerarVersaoDadosSoap();
    // "<cUF>" + WebServices.UFCodigo + "</cUF>".
    virtual QString GerarUFSoap();
    // Local date and time as "yyyymmddhhnnss".
    virtual QString GerarPrefixoArquivo();

    // Fails with Operacao + " não implementado para: " + ClassName().
    void NaoImplementado(const QString &Operacao);

    TFisDFe *FPDFeOwner = nullptr;
    TConfiguracoes *FPConfiguracoes = nullptr;

    QString FPSoapVersion;
    QString FPSoapEnvelopeAtributtes;
    QString FPHeaderElement;
    QString FPBodyElement;
    QString FPServico;
    QString FPSoapAction;
    QString FPMimeType;
    QString FPAuthorizationHeader;
    QString FPURL;
    QString FPVersaoServico;
    QString FPCabMsg;
    QString FPDadosMsg;
    QString FPEnvelopeSoap;
    QString FPRetornoWS;
    QString FPRetWS;
    QString FPMsg;
    QString FPArqEnv;
    QString FPArqResp;
};
