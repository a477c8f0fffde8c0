// TNFeWebService: the NF-e base of every web-service operation of the
// engine. It binds a call to an NF-e layout operation (Layout), finds its
// address in the component's services table, keeps the component's Status in
// step with the call, drops the SOAP header for layout 4.00 and puts the
// component's settings back afterwards.
//
//   class TNFeStatusServico : public TNFeWebService {
//       void DefinirServicoEAction() override { ... }   // Servico, SoapAction
//       void DefinirDadosMsg() override { ... }         // consStatServ
//       bool TratarResposta() override { ... }          // retConsStatServ
//   };
#pragma once

#include "dfe/dfe_ssl_types.h"
#include "dfe/web_service.h"
#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/codes_nfe_layout.h"
#include "fiscal/core/date_time.h"
#include "nfe/engine/ret_cabecalho.h"
#include "nfe/engine/status_classes.h"

#include <QString>

class NotaFiscal;
class TConfiguracoesNFe;
class TFisNFe;
class TNotasFiscais;
class TProcNFe;

class TNFeWebService : public TDFeWebService {
public:
    explicit TNFeWebService(TFisNFe &AOwner);

    // The base's Clear, Status stIdle, and the client certificate on for HTTPS.
    void Clear() override;

    // The activity reported to the component while the call runs.
    TStatusFisNFe Status() const { return FPStatus; }
    // The operation.
    pcnConversao::TLayOut Layout() const { return FPLayout; }

    // The header of the last answer (Clear empties it, with tpAmb and cUF
    // from the configuration). A service may name a field otherwise too.
    const QString &versao() const { return FPRetorno.versao; }
    pcnConversao::TpcnTipoAmbiente TpAmb() const { return FPRetorno.tpAmb; }
    const QString &verAplic() const { return FPRetorno.verAplic; }
    int cStat() const { return FPRetorno.cStat; }
    const QString &xMotivo() const { return FPRetorno.xMotivo; }
    int cUF() const { return FPRetorno.cUF; }

protected:
    // The base's, then remembers the facade's SSLType and HeaderElement,
    // empties HeaderElement for layout 4.00 and reports Status.
    void InicializarServico() override;
    // The component's lookup for Layout; VersaoServico the version found.
    void DefinirURL() override;
    void DefinirDadosIntegrador() override;
    void EnviarDados() override;
    // Puts SSLType and HeaderElement back, then the component is idle.
    void FinalizarServico() override;
    // "<versaoDados>" + VersaoServico + "</versaoDados>".
    QString GerarVersaoDadosSoap() override;
    // The base's envelope, with any XML declaration of a signed message left
    // out: a declaration inside the SOAP body makes the request malformed.
    void DefinirEnvelopeSoap() override;

    // Puts back what InicializarServico remembered.
    void RestaurarConfiguracoes();
    // The model of an access key (digits 21-22 of a valid key), else the
    // configured one.
    pcnConversao::TpcnModeloDF ModeloDFe(const QString &AChave) const;
    // "SVC-AN" / "SVC-RS" for those emission types, else the state letters.
    QString ParteUF(int ACodigoUF) const;
    // Looks the service up for the model, state part and environment given,
    // with the configured layout version; VersaoServico the version found.
    void LerServico(pcnConversao::TpcnModeloDF AModelo, const QString &AParteUF,
                    pcnConversao::TpcnTipoAmbiente AAmbiente, const QString &ANomeServico,
                    double AVersao);
    // Servico and SoapAction of layout 4.00 when the table gave none.
    void ServicoPadrao(const QString &ANomeWsdl, const QString &AOperacao);

    // --- the batch and its receipt query
    // The layout version of the first document, else the configured one.
    pcnConversao::TpcnVersaoDF VersaoDosDocumentos() const;
    // The SOAP header element remembered at the start of the call for a
    // version below 4.00; none for 4.00.
    void AjustarCabecalho(pcnConversao::TpcnVersaoDF AVersao);
    // Address of the batch or receipt service for the documents (model and
    // state of the first one) or the configuration: LayAutorizacao where the
    // state authorises, else LayRecepcao. ATpAmb the configured environment.
    void DefinirURLLote(pcnConversao::TpcnVersaoDF AVersao, pcnConversao::TLayOut ALayAutorizacao,
                        pcnConversao::TLayOut ALayRecepcao, pcnConversao::TpcnTipoAmbiente &ATpAmb);
    // Merges a protocol of the authority into its document: the digest
    // check, the protocol fields and, for a confirmed code, the authorised
    // document (nfeProc, built with AXMLProt, plain text) and its file.
    void CompletarNota(NotaFiscal &ANota, const TProcNFe &AProtocolo, const QString &AXMLProt);

    // The component's document list (nullptr while it has none).
    TNotasFiscais *Notas() const;
    // The first document whose NumID equals the digits of the key, or nullptr.
    NotaFiscal *NotaPorChave(const QString &AChave) const;
    // Stores an authorised document: the file it came from is overwritten
    // with XMLOriginal, and it is written under its computed name unless
    // that is the same file.
    void GravarNotaAutorizada(NotaFiscal &ANota);

    // Local time as "yyyymmddhhnnss".
    static QString PrefixoHorario();
    // Plain text (an answer read back, say) in the documents' UTF-8 form:
    // its UTF-8 bytes as byte text.
    static QString FormaUTF8DeTexto(const QString &ATexto);
    // One line of a log text: label, value, a blank when asked, CR LF.
    static QString LinhaLog(const QString &ARotulo, const QString &AValor, bool AEspaco = true);
    // A date-time of a log text ("DD/MM/YYYY hh:nn:ss"); empty when 0.
    static QString DataHoraLog(TDateTime AValor);

    TFisNFe &FPFisNFe;
    TConfiguracoesNFe &FPConfiguracoesNFe;
    TStatusFisNFe FPStatus = stIdle;
    pcnConversao::TLayOut FPLayout = pcnConversao::LayNfeStatusServico;
    // The answer's header, as the service's TratarResposta keeps it.
    TRetCabecalho FPRetorno;

private:
    TSSLType FOldSSLType = LT_all;
    QString FOldHeaderElement;
};
