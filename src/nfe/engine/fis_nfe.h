// TFisNFe: the component through which the program issues and handles NF-e
// (model 55) and NFC-e (model 65). It specialises the document component
// for the NF-e layout (model prefix, namespace, schema names, the services
// table with the national contingency authorities), keeps its activity in
// Status, answers the NFC-e QR Code and consultation address, and gives the
// contingency data key of a document.
//
//   TFisNFe nfe(nullptr);
//   nfe.Configuracoes().Geral().SetModeloDF(pcnConversao::moNFCe);
//   nfe.Configuracoes().WebServices().SetUF("RS");
//   double versao = 0;
//   QString url, servico, acao;
//   nfe.LerServicoDeParams(pcnConversao::LayNfeStatusServico, versao, url, servico, acao);
//   QString qr = nfe.GetURLQRCode(43, pcnConversao::taProducao, chave, "", dhEmi,
//                                 Currency(150), Currency(0), digestValue, 4.00);
#pragma once

#include "dfe/fis_dfe.h"
#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/codes_nfe_layout.h"
#include "fiscal/core/currency.h"
#include "fiscal/core/date_time.h"
#include "nfe/engine/configuracoes_nfe.h"
#include "nfe/engine/status_classes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class TEventoNFe;
class TFisNFeReceiptLink;
class TNFe;
class TNotasFiscais;
class TWebServices;

class TFisNFe : public TFisDFe {
public:
    explicit TFisNFe(TComponent *AOwner);
    ~TFisNFe() override;

    TConfiguracoesNFe &Configuracoes() const
    {
        return static_cast<TConfiguracoesNFe &>(TFisDFe::Configuracoes());
    }

    // The documents of one send, owned (never null).
    TNotasFiscais *NotasFiscais() const { return FNotasFiscais.get(); }
    // The event batch that EnviarEvento sends, owned.
    TEventoNFe &EventoNFe() const { return *FEventoNFe; }
    // The web-service objects, owned (never null).
    TWebServices *WebServices() const { return FWebServices.get(); }

    // Signs and validates the documents of NotasFiscais (1 to 50) and sends
    // them as batch ALote; the protocols end in the documents. True when it
    // returns; failures raise. The integer form sends the lot's decimal text.
    bool Enviar(const QString &ALote, bool Imprimir = false, bool Sincrono = false, bool Zipado = false);
    bool Enviar(int ALote, bool Imprimir = false, bool Sincrono = false, bool Zipado = false);
    // The protocol query of a key (the document list is emptied first) or,
    // with no key, of each loaded document; true when it returns.
    bool Consultar(const QString &AChave = QString(), bool AExtrairEventos = false);
    // Completes the events of EventoNFe (1 to 20) from the loaded documents
    // and sends them as one batch; true when the batch was processed.
    bool EnviarEvento(int64_t idLote);

    // The linked receipt component, not owned; both sides keep the link
    // (its FisNFe becomes this component), and its removal empties it.
    TFisNFeReceiptLink *DANFE() const { return FDANFE; }
    void SetDANFE(TFisNFeReceiptLink *AValue);

    TStatusFisNFe Status() const { return FStatus; }
    // Fires OnStatusChange when the value changes.
    void SetStatus(TStatusFisNFe stNewStatus);

    // "NFe" or "NFCe", by Configuracoes.Geral.ModeloDF.
    QString GetNomeModeloDFe() override;
    // The NF-e layout namespace.
    QString GetNameSpaceURI() override;
    // The schema name of a service name ("NfeStatusServico" gives
    // "consStatServ"); empty for an unknown service.
    QString NomeServicoToNomeSchema(const QString &NomeServico) override;

    using TFisDFe::LerServicoDeParams;
    using TFisDFe::LerVersaoDeParams;
    // The lookup of an operation at the configured state (or at SVC-AN /
    // SVC-RS in those emission types), environment and layout version;
    // Versao becomes the version found.
    void LerServicoDeParams(pcnConversao::TLayOut LayOutServico, double &Versao, QString &URL, QString &Servico,
                            QString &SoapAction);
    // The service version of an operation as "0.00".
    QString LerVersaoDeParams(pcnConversao::TLayOut LayOutServico);

    // Full schema file names; empty when the operation has no schema (or
    // the version is 0, for events).
    QString GerarNomeArqSchema(pcnConversao::TLayOut ALayOut, double VersaoServico);
    QString GerarNomeArqSchemaEvento(pcnConversao::TSchemaNFe ASchemaEventoNFe, double VersaoServico);

    static bool CstatConfirmada(int AValue) { return FisNFeCstat::CstatConfirmada(AValue); }
    static bool CstatProcessado(int AValue) { return FisNFeCstat::CstatProcessado(AValue); }
    static bool CstatCancelada(int AValue) { return FisNFeCstat::CstatCancelada(AValue); }

    // Whether a batch goes to the authorisation service rather than the
    // older reception service.
    static bool EhAutorizacao(pcnConversao::TpcnVersaoDF AVersao, pcnConversao::TpcnModeloDF AModelo,
                              int AUFCodigo);

    // The 36-digit contingency data key printed on the receipt.
    static QString GerarChaveContingencia(const TNFe &FNFe);

    // The NFC-e QR Code text and consultation address of a state and
    // environment, from the services table.
    QString GetURLQRCode(int CUF, pcnConversao::TpcnTipoAmbiente TipoAmbiente, const QString &AChaveNFe,
                         const QString &Destinatario, TDateTime DataHoraEmissao, Currency ValorTotalNF,
                         Currency ValorTotalICMS, const QString &DigestValue, double Versao);
    QString GetURLConsultaNFCe(int CUF, pcnConversao::TpcnTipoAmbiente TipoAmbiente, double Versao);
    static pcnConversao::TpcnVersaoQrCode AjustarVersaoQRCode(pcnConversao::TpcnVersaoQrCode AVersaoQRCode,
                                                              pcnConversao::TpcnVersaoDF AVersaoXML);

    // The base's e-mail, with Status stNFeEmail while it runs.
    void EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                     const QStringList &sCC = QStringList(), const QStringList &Anexos = QStringList(),
                     const QByteArray *StreamNFe = nullptr, const QString &NomeArq = QString(),
                     const QStringList &sReplyTo = QStringList()) override;

protected:
    std::unique_ptr<TConfiguracoes> CreateConfiguracoes() override;
    void Notification(TComponent *AComponent, TOperation Operation) override;

private:
    // The QR Code version in use for a layout version given as a number.
    pcnConversao::TpcnVersaoQrCode VersaoQRCodeDe(double Versao);

    // Owned; their classes are complete where the destructor is defined.
    std::unique_ptr<TNotasFiscais> FNotasFiscais;
    std::unique_ptr<TEventoNFe> FEventoNFe;
    std::unique_ptr<TWebServices> FWebServices;
    TStatusFisNFe FStatus = stIdle;
    TFisNFeReceiptLink *FDANFE = nullptr;
    TComponent *FDANFEComponente = nullptr;   // the same object, for the removal notices
};
