// TFisDFe: the base component of the electronic fiscal documents. It owns
// the configuration, the security facade and the services table, and offers
// what every document kind needs: saving XML files, finding schema files,
// looking up service addresses and versions, the log hook, the one way the
// framework raises its errors, and e-mail through a linked mail component.
//
// The constructor of the most derived class builds the component (so that
// its overrides of CreateConfiguracoes and the hooks are in place): a
// descendant passes `false` to this constructor and calls Inicializar() at
// the end of its own.
//
//   TFisDFe dfe(nullptr);
//   dfe.Configuracoes().WebServices().SetUF("AC");
//   double versao = 4.00;
//   QString url;
//   dfe.LerServicoDeParams("NFCe", "AC", pcnConversao::taHomologacao, "NfeAutorizacao", versao, url);
#pragma once

#include "dfe/configuracoes.h"
#include "dfe/dfe_ssl.h"
#include "fiscal/codes/codes_document.h"
#include "fiscal/core/fis_component.h"
#include "fiscal/core/ini_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class TFisMail;
class TFisIntegrador;

// A log line or error text; the handler may set Tratado to take it over.
using TFisGerarLog = std::function<void(const QString &ALogLine, bool &Tratado)>;
// Replaces the HTTPS send: fills the answer and the two codes.
using TFisTransmit = std::function<void(const QByteArray &DadosEnvio, const QString &URL, const QString &SoapAction,
                                        const QString &MimeType, QByteArray &DadosResposta, int &HttpCode,
                                        int &InternalErrorCode)>;
// Follows a failed send; may ask for another try or take the failure over.
using TFisTransmitError =
    std::function<void(int HttpError, int InternalError, const QString &URL, const QByteArray &DadosEnviados,
                       const QString &SoapAction, bool &Retentar, bool &Tratado)>;
using TNotifyEvent = std::function<void(TComponent *Sender)>;

class TFisDFe : public TFisComponent {
public:
    explicit TFisDFe(TComponent *AOwner, bool AInicializar = true);
    ~TFisDFe() override;

    TDFeSSL &SSL() const { return *FSSL; }
    TConfiguracoes &Configuracoes() const { return *FConfiguracoes; }

    // Linked components, not owned; a removal of any component of their
    // class empties the link.
    TFisMail *MAIL() const { return FMAIL; }
    void SetMAIL(TFisMail *AValue);
    TFisIntegrador *Integrador() const { return FIntegrador; }
    void SetIntegrador(TFisIntegrador *AValue);

    TFisTransmit OnTransmit;
    TFisTransmitError OnTransmitError;
    TNotifyEvent OnStatusChange;
    TFisGerarLog OnGerarLog;
    // The facade's AntesDeAssinar hook.
    const TDFeSSLAntesDeAssinar &OnAntesDeAssinar() const { return FSSL->AntesDeAssinar; }
    void SetOnAntesDeAssinar(TDFeSSLAntesDeAssinar value) { FSSL->AntesDeAssinar = std::move(value); }

    // Writes an XML text as a UTF-8 file named `NomeArquivo` in its own
    // folder, else `aPath`, else Arquivos.PathSalvar. With `ConteudoEhUTF8`
    // the text holds UTF-8 bytes, one character each. False when the log
    // hook took the error over.
    bool Gravar(const QString &NomeArquivo, const QString &ConteudoXML, const QString &aPath = QString(),
                bool ConteudoEhUTF8 = false);

    // --- schema files
    // The file of `NomeSchema` for `Versao` in Arquivos.PathSchemas: the exact
    // one, else the highest version not above it; Versao becomes the version
    // found (0 when none) and ArqSchema the path (empty when none).
    virtual void AchaArquivoSchema(const QString &NomeSchema, double &Versao, QString &ArqSchema);
    // "nfe_v4.00.xsd" gives "4.00".
    virtual QString ExtrairVersaoNomeArquivoSchema(const QString &ArqSchema);
    // "0.00" with "." above 0, else empty.
    virtual QString VersaoSchemaDoubleToString(double AVersao);
    // "." or "," as decimal separator; 0 when no number.
    virtual double VersaoSchemaStringToDouble(const QString &AVersao);
    virtual QString NomeServicoToNomeSchema(const QString &NomeServico);

    // --- services table
    // Loads the table (once, with ApenasSeNaoLido) from WebServices.Params,
    // which is filled first when empty.
    virtual void LerParamsIni(bool ApenasSeNaoLido = false);
    // The address, namespace and SOAP action of a service at the authority
    // of a model, state and environment, following "Usar" redirections;
    // Versao (in-out) becomes the version found.
    void LerServicoDeParams(const QString &ModeloDFe, const QString &UF, pcnConversao::TpcnTipoAmbiente TipoAmbiente,
                            const QString &NomeServico, double &Versao, QString &URL, QString &Servico,
                            QString &SoapAction);
    void LerServicoDeParams(const QString &ModeloDFe, const QString &UF, pcnConversao::TpcnTipoAmbiente TipoAmbiente,
                            const QString &NomeServico, double &Versao, QString &URL);
    virtual double LerVersaoDeParams(const QString &ModeloDFe, const QString &UF,
                                     pcnConversao::TpcnTipoAmbiente TipoAmbiente, const QString &NomeServico,
                                     double VersaoBase);
    virtual QString LerURLDeParams(const QString &ModeloDFe, const QString &UF,
                                   pcnConversao::TpcnTipoAmbiente TipoAmbiente, const QString &NomeServico,
                                   double VersaoBase);

    // --- hooks of the document kind (empty here)
    virtual QString GetNomeModeloDFe();
    virtual QString GetNameSpaceURI();

    // --- log and errors
    void FazerLog(const QString &Msg, bool &Tratado);
    // Raises EFisDFeException with Msg (and, when given, CR LF and the cause's
    // message) after offering "ERRO: " + that text to the log hook; returns
    // normally only when the hook took it over.
    void GerarException(const QString &Msg, const std::exception *E = nullptr);

    // Sends a message through the linked mail component: body lines (with a
    // plain-text alternative without markup), the document bytes as an
    // attachment named NomeArq, then the files of Anexos.
    virtual void EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                             const QStringList &sCC = QStringList(), const QStringList &Anexos = QStringList(),
                             const QByteArray *StreamNFe = nullptr, const QString &NomeArq = QString(),
                             const QStringList &sReplyTo = QStringList());

protected:
    // Steps 2 to 7 of the construction; once.
    void Inicializar();
    virtual std::unique_ptr<TConfiguracoes> CreateConfiguracoes();
    void Notification(TComponent *AComponent, TOperation Operation) override;

private:
    QString LerChaveServico(const QString &Secao, const QString &NomeServico, double &Versao);

    // Built first: the configuration holds its settings in it from its
    // own construction on.
    std::unique_ptr<TDFeSSL> FSSL = std::make_unique<TDFeSSL>();
    std::unique_ptr<TConfiguracoes> FConfiguracoes;
    TFisMail *FMAIL = nullptr;
    TFisIntegrador *FIntegrador = nullptr;
    QStringList FListaDeSchemas;
    QString FPathDeSchemas;
    TMemIniFile FIniParams;
    bool FIniParamsCarregado = false;
    // LerURLDeParams' answers while the services table stays as loaded.
    struct TURLLida {
        QString ModeloDFe, UF, NomeServico;
        pcnConversao::TpcnTipoAmbiente TipoAmbiente;
        double Versao;
        QString URL;
    };
    std::vector<TURLLida> FURLsLidas;
    QString FSeparadorVersao = QStringLiteral("_v");
};
