// Codes that belong to the NF-e/NFC-e alone: web-service layouts with their
// service and schema names, event schemas, document purpose and model,
// layout and QR Code versions, intermediary indicator, freight modality and
// the authorisation flag of events.
//
//   QString s = pcnConversao::LayOutToServico(pcnConversao::LayNfeAutorizacao);
//   bool ok;
//   auto sch = pcnConversao::LayOutToSchema(pcnConversao::ServicoToLayOut(ok, s));
//   pcnConversao::SchemaNFeToStr(sch);                         // "Nfe"
//   pcnConversao::DblToVersaoDF(ok, 4.0);                      // ve400
#pragma once

#include <QString>

namespace pcnConversao {

enum TLayOut : int {
    LayNfeRecepcao, LayNfeRetRecepcao, LayNfeCancelamento, LayNfeInutilizacao,
    LayNfeConsulta, LayNfeStatusServico, LayNfeCadastro, LayNFeCCe, LayNFeEvento,
    LayNFeEventoAN, LayNFeConsNFeDest, LayNFeDownloadNFe, LayNfeAutorizacao,
    LayNfeRetAutorizacao, LayAdministrarCSCNFCe, LayDistDFeInt, LayNFCeEPEC,
};

// The schema base name is the value name without its first three letters.
enum TSchemaNFe : int {
    schErro, schNfe, schcancNFe, schInutNFe, schEnvCCe, schEnvEventoCancNFe,
    schEnvConfRecebto, schEnvEPEC, schconsReciNFe, schconsSitNFe, schconsStatServ,
    schconsCad, schenvEvento, schconsNFeDest, schdownloadNFe, schretEnviNFe,
    schadmCscNFCe, schdistDFeInt, scheventoEPEC, schCancSubst, schPedProrrog1,
    schPedProrrog2, schCanPedProrrog1, schCanPedProrrog2, schManifDestConfirmacao,
    schManifDestCiencia, schManifDestDesconhecimento, schManifDestOperNaoRealizada,
    schCompEntrega, schCancCompEntrega, schAtorInteressadoNFe,
};

// finNFe
enum TpcnFinalidadeNFe : int { fnNormal, fnComplementar, fnAjuste, fnDevolucao, fnNotaCredito, fnNotaDebito };
// mod (55 or 65)
enum TpcnModeloDF : int { moNFe, moNFCe };
// layout version
enum TpcnVersaoDF : int { ve200, ve300, ve310, ve400 };
// QR Code version
enum TpcnVersaoQrCode : int { veqr000, veqr100, veqr200 };
// modFrete
enum TpcnModalidadeFrete : int {
    mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfProprioRemetente,
    mfProprioDestinatario, mfSemFrete,
};
// authorisation flag of events
enum TAutorizacao : int { taNaoPermite, taPermite };
// indIntermed
enum TindIntermed : int { iiSemOperacao, iiOperacaoSemIntermediador, iiOperacaoComIntermediador };

// The service name, key of the services table ("NfeAutorizacao").
QString LayOutToServico(TLayOut t);
// Reads a service name back; "RecepcaoEvento" gives LayNFeEventoAN.
TLayOut ServicoToLayOut(bool &ok, const QString &s);
// The schema of a service's message; schErro for a value outside the enum.
TSchemaNFe LayOutToSchema(TLayOut t);
// The schema base name ("consReciNFe").
QString SchemaNFeToStr(TSchemaNFe t);
// The schema of an event's detail ("e110111"); empty for non-event schemas.
QString SchemaEventoToStr(TSchemaNFe t);

QString FinNFeToStr(TpcnFinalidadeNFe t);
TpcnFinalidadeNFe StrToFinNFe(bool &ok, const QString &s);

QString ModeloDFToStr(TpcnModeloDF t);
TpcnModeloDF StrToModeloDF(bool &ok, const QString &s);
// "NFCe" for moNFCe, "NFe" otherwise.
QString ModeloDFToPrefixo(TpcnModeloDF t);

// 2.00, 3.00, 3.10, 4.00; 0 for a value outside the enum.
double VersaoDFToDbl(TpcnVersaoDF t);
// By ranges: below 3 ve200, below 3.1 ve300, below 4 ve310, else ve400.
// ok is always true.
TpcnVersaoDF DblToVersaoDF(bool &ok, double d);

QString VersaoQrCodeToStr(TpcnVersaoQrCode t);
double VersaoQrCodeToDbl(TpcnVersaoQrCode t);

QString IndIntermedToStr(TindIntermed t);
TindIntermed StrToIndIntermed(bool &ok, const QString &s);

QString AutorizacaoToStr(TAutorizacao t);
TAutorizacao StrToAutorizacao(bool &ok, const QString &s);

QString modFreteToStr(TpcnModalidadeFrete t);
TpcnModalidadeFrete StrTomodFrete(bool &ok, const QString &s);
// The printed freight text of a layout version ("0 - REMETENTE" for 4.00);
// empty for a value or version outside the tables.
QString modFreteToDesStr(TpcnModalidadeFrete t, TpcnVersaoDF versao);

} // namespace pcnConversao
