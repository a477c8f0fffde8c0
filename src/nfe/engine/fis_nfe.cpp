/*
 * Builds the parts of the NF-e component and answers for layout, services, schemas and QR Code,
 * largely by turning the configuration into arguments for the base class and the code tables. The
 * lookups read Configuracoes() when called, so a changed model, state or environment counts from
 * the next call. The constructor has a fixed order, with the web services last because they refer
 * to the other parts. SetDANFE and Notification together keep the link to a receipt component that
 * is not owned, and SetStatus reports activity such as the sending of an e-mail.
 */
#include "nfe/engine/fis_nfe.h"

#include "dfe/ssl/ssl_backends.h"
#include "fiscal/codes/states.h"
#include "fiscal/core/scope_guard.h"
#include "fiscal/util/fis_util_file.h"
#include "fiscal/util/fis_util_number.h"
#include "nfe/engine/evento_nfe.h"
#include "nfe/engine/nfce_qrcode.h"
#include "nfe/engine/nfe_namespace.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/engine/receipt_link.h"
#include "nfe/engine/web_services.h"

TFisNFe::TFisNFe(TComponent *AOwner) : TFisDFe(AOwner, false)
{
    // The framework knows no back-end of its own: the engine brings the built-in ones.
    static const bool registrados = [] {
        // A static local is initialised once per process, even with several threads, so further
        // components do not register the back-ends again.
        DFeSSLClasses::RegistrarBackendsNativos();
        return true;
    }();
    (void)registrados;
    // Called from this body because virtual calls now reach the overrides of this class, such as
    // CreateConfiguracoes; during the base constructor they would not.
    Inicializar();
    FNotasFiscais = std::make_unique<TNotasFiscais>(this);
    FEventoNFe = std::make_unique<TEventoNFe>();
    // Last: its services keep references to the document list and the event batch.
    FWebServices = std::make_unique<TWebServices>(*this);
}

TFisNFe::~TFisNFe()
{
    // The explicit resets replace the reverse member order and run before the base destructor. The
    // services go last, so their destructors must not use the list or the batch.
    FNotasFiscais.reset();
    FEventoNFe.reset();
    FWebServices.reset();
}

std::unique_ptr<TConfiguracoes> TFisNFe::CreateConfiguracoes()
{
    // Has to be this type: Configuracoes() casts the base's reference to it with an unchecked
    // static_cast.
    return std::make_unique<TConfiguracoesNFe>(this);
}

void TFisNFe::SetDANFE(TFisNFeReceiptLink *AValue)
{
    // Also ends the round trip if a receipt answers SetFisNFe by setting the same link again.
    if (AValue == FDANFE)
        return;
    // Withdrawn while FDANFEComponente still points to the old receipt.
    if (FDANFEComponente)
        FDANFEComponente->RemoveFreeNotification(this);
    TFisNFeReceiptLink *anterior = FDANFE;
    // The new link is stored before either receipt is told, so that one looking back at this
    // component finds it already in place.
    FDANFE = AValue;
    // Null when the receipt is not a TComponent. No removal notice can then be asked for, and the
    // link must be cleared by hand before the receipt is destroyed.
    FDANFEComponente = dynamic_cast<TComponent *>(AValue);
    if (anterior && anterior->FisNFe())
        anterior->SetFisNFe(nullptr);
    if (AValue) {
        if (FDANFEComponente)
            FDANFEComponente->FreeNotification(this);
        AValue->SetFisNFe(this);
    }
}

void TFisNFe::Notification(TComponent *AComponent, TOperation Operation)
{
    TFisDFe::Notification(AComponent, Operation);
    // Compared with the TComponent pointer kept for this purpose. The receipt is being removed, so
    // the link is only forgotten and nothing is called on it.
    if (Operation == opRemove && FDANFE && AComponent == FDANFEComponente) {
        FDANFE = nullptr;
        FDANFEComponente = nullptr;
    }
}

void TFisNFe::SetStatus(TStatusFisNFe stNewStatus)
{
    if (stNewStatus == FStatus)
        return;
    // Stored before the event fires, so a handler that reads Status sees the new value.
    FStatus = stNewStatus;
    if (OnStatusChange)
        OnStatusChange(this);
}

QString TFisNFe::GetNomeModeloDFe()
{
    return pcnConversao::ModeloDFToPrefixo(Configuracoes().Geral().ModeloDF());
}

QString TFisNFe::GetNameSpaceURI()
{
    return NFeNamespace();
}

QString TFisNFe::NomeServicoToNomeSchema(const QString &NomeServico)
{
    // Goes from service name to layout and from layout to schema; ok tells an unknown name from a
    // real layout.
    bool ok = false;
    const pcnConversao::TLayOut layout = pcnConversao::ServicoToLayOut(ok, NomeServico);
    if (!ok)
        return QString();
    return pcnConversao::SchemaNFeToStr(pcnConversao::LayOutToSchema(layout));
}

void TFisNFe::LerServicoDeParams(pcnConversao::TLayOut LayOutServico, double &Versao, QString &URL,
                                 QString &Servico, QString &SoapAction)
{
    TConfiguracoesNFe &conf = Configuracoes();
    QString uf;
    // In the two SVC emission types the national authority takes the place of the state in the
    // lookup; the others use the configured state.
    switch (conf.Geral().FormaEmissao()) {
    case pcnConversao::teSVCAN:
        uf = QStringLiteral("SVC-AN");
        break;
    case pcnConversao::teSVCRS:
        uf = QStringLiteral("SVC-RS");
        break;
    default:
        uf = conf.WebServices().UF();
        break;
    }
    // What the caller passes in Versao is not used: the configured layout version goes into the
    // lookup, and the version found comes back in the same variable.
    Versao = pcnConversao::VersaoDFToDbl(conf.Geral().VersaoDF);
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    TFisDFe::LerServicoDeParams(GetNomeModeloDFe(), uf, conf.WebServices().Ambiente(),
                                pcnConversao::LayOutToServico(LayOutServico), Versao, URL, Servico, SoapAction);
}

QString TFisNFe::LerVersaoDeParams(pcnConversao::TLayOut LayOutServico)
{
    TConfiguracoesNFe &conf = Configuracoes();
    const double versao = TFisDFe::LerVersaoDeParams(GetNomeModeloDFe(), conf.WebServices().UF(),
                                                     conf.WebServices().Ambiente(),
                                                     pcnConversao::LayOutToServico(LayOutServico),
                                                     pcnConversao::VersaoDFToDbl(conf.Geral().VersaoDF));
    // Always a point and two decimals, whatever the locale: 4 gives "4.00".
    return FisUtil::FloatToString(versao, u'.', QStringLiteral("0.00"));
}

QString TFisNFe::GerarNomeArqSchema(pcnConversao::TLayOut ALayOut, double VersaoServico)
{
    const QString schema = NomeServicoToNomeSchema(pcnConversao::LayOutToServico(ALayOut));
    if (schema.isEmpty())
        return QString();
    double versao = VersaoServico;
    QString arquivo;
    AchaArquivoSchema(schema, versao, arquivo);
    return arquivo;
}

QString TFisNFe::GerarNomeArqSchemaEvento(pcnConversao::TSchemaNFe ASchemaEventoNFe, double VersaoServico)
{
    // Zero stands for no version, and no file name can be formed without one.
    if (VersaoServico == 0)
        return QString();
    // Only the EPEC schema has the model prefix in its name, so its file differs between NF-e and
    // NFC-e. The name is put together from its parts, ending for version 1 in "_v1.00.xsd".
    const QString complemento = ASchemaEventoNFe == pcnConversao::schEnvEPEC ? GetNomeModeloDFe() : QString();
    return FisUtil::PathWithDelim(Configuracoes().Arquivos().PathSchemas()) +
           pcnConversao::SchemaEventoToStr(ASchemaEventoNFe) + complemento + QStringLiteral("_v") +
           FisUtil::FloatToString(VersaoServico, u'.', QStringLiteral("0.00")) + QStringLiteral(".xsd");
}

bool TFisNFe::EhAutorizacao(pcnConversao::TpcnVersaoDF AVersao, pcnConversao::TpcnModeloDF AModelo, int AUFCodigo)
{
    // NFC-e in layout 3.10 is the one case that depends on the state: code 13 gives false. NF-e in
    // 3.10 and both models in 4.00 give true, and other versions false.
    if (AModelo == pcnConversao::moNFCe && AVersao == pcnConversao::ve310)
        return AUFCodigo != 13;
    return AVersao == pcnConversao::ve310 || AVersao == pcnConversao::ve400;
}

pcnConversao::TpcnVersaoQrCode TFisNFe::AjustarVersaoQRCode(pcnConversao::TpcnVersaoQrCode AVersaoQRCode,
                                                            pcnConversao::TpcnVersaoDF AVersaoXML)
{
    return NFCeQRCode::AjustarVersaoQRCode(AVersaoQRCode, AVersaoXML);
}

pcnConversao::TpcnVersaoQrCode TFisNFe::VersaoQRCodeDe(double Versao)
{
    bool ok = false;
    return AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, pcnConversao::DblToVersaoDF(ok, Versao));
}

QString TFisNFe::GetURLQRCode(int CUF, pcnConversao::TpcnTipoAmbiente TipoAmbiente, const QString &AChaveNFe,
                              const QString &Destinatario, TDateTime DataHoraEmissao, Currency ValorTotalNF,
                              Currency ValorTotalICMS, const QString &DigestValue, double Versao)
{
    const pcnConversao::TpcnVersaoQrCode versao = VersaoQRCodeDe(Versao);
    // The lookup goes by the QR Code version and not the layout version, and by the state in CUF,
    // not the configured one. The prefix is fixed, so the configured model does not matter.
    const QString urlUF = LerURLDeParams(QStringLiteral("NFCe"), pcnConversao::CUFtoUF(CUF), TipoAmbiente,
                                         QStringLiteral("URL-QRCode"), pcnConversao::VersaoQrCodeToDbl(versao));
    const TGeralConfNFe &geral = Configuracoes().Geral();
    return NFCeQRCode::MontarURLQRCode(urlUF, versao, CUF, TipoAmbiente, AChaveNFe, Destinatario, DataHoraEmissao,
                                       ValorTotalNF, ValorTotalICMS, DigestValue, geral.IdCSC(),
                                       geral.CSCEmbaralhado(), geral.ChaveCSC());
}

QString TFisNFe::GetURLConsultaNFCe(int CUF, pcnConversao::TpcnTipoAmbiente TipoAmbiente, double Versao)
{
    // Uses the same prefix and QR Code version as GetURLQRCode, so both addresses are looked up
    // for the same version.
    return LerURLDeParams(QStringLiteral("NFCe"), pcnConversao::CUFtoUF(CUF), TipoAmbiente,
                          QStringLiteral("URL-ConsultaNFCe"),
                          pcnConversao::VersaoQrCodeToDbl(VersaoQRCodeDe(Versao)));
}

void TFisNFe::EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                          const QStringList &sCC, const QStringList &Anexos, const QByteArray *StreamNFe,
                          const QString &NomeArq, const QStringList &sReplyTo)
{
    SetStatus(stNFeEmail);
    // Runs on return and on an exception alike, so a failed e-mail does not leave the status at
    // stNFeEmail. It sets stIdle, not the status from before the call.
    TScopeExit ocioso([this] { SetStatus(stIdle); });
    TFisDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFe, NomeArq, sReplyTo);
}
