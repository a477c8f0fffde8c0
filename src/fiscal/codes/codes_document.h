// Codes of the identification-level fields of the NF-e/NFC-e: the `ide`
// group, the issuer's tax regime, the recipient's state-registration
// indicator and the payment-integration indicator.
//
//   QString c = pcnConversao::TpAmbToStr(pcnConversao::taHomologacao); // "2"
//   bool ok;
//   auto amb = pcnConversao::StrToTpAmb(ok, c);  // taHomologacao, ok true
//
// A code-to-value function takes the found flag first and yields the table's
// first value, with ok false, for an unknown code.
#pragma once

#include <QString>

namespace pcnConversao {

// indPag
enum TpcnIndicadorPagamento : int { ipVista, ipPrazo, ipOutras, ipNenhum };
// tpImp
enum TpcnTipoImpressao : int {
    tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica
};
// tpEmis
enum TpcnTipoEmissao : int {
    teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine
};
// tpAmb
enum TpcnTipoAmbiente : int { taProducao, taHomologacao };
// procEmi
enum TpcnProcessoEmissao : int {
    peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte, peContribuinteAplicativoFisco
};
// idDest
enum TpcnDestinoOperacao : int { doInterna, doInterestadual, doExterior };
// indFinal
enum TpcnConsumidorFinal : int { cfNao, cfConsumidorFinal };
// indPres
enum TpcnPresencaComprador : int {
    pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio,
    pcPresencialForaEstabelecimento, pcOutros
};
// tpNF
enum TpcnTipoNFe : int { tnEntrada, tnSaida };
// CRT
enum TpcnCRT : int { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };
// indIEDest
enum TpcnindIEDest : int { inContribuinte, inIsento, inNaoContribuinte };
// tpIntegra
enum TtpIntegra : int { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };

QString IndpagToStr(TpcnIndicadorPagamento t);
TpcnIndicadorPagamento StrToIndpag(bool &ok, const QString &s);

QString TpImpToStr(TpcnTipoImpressao t);
TpcnTipoImpressao StrToTpImp(bool &ok, const QString &s);

QString TpEmisToStr(TpcnTipoEmissao t);
TpcnTipoEmissao StrToTpEmis(bool &ok, const QString &s);

QString TpAmbToStr(TpcnTipoAmbiente t);
TpcnTipoAmbiente StrToTpAmb(bool &ok, const QString &s);

QString procEmiToStr(TpcnProcessoEmissao t);
TpcnProcessoEmissao StrToprocEmi(bool &ok, const QString &s);

QString DestinoOperacaoToStr(TpcnDestinoOperacao t);
TpcnDestinoOperacao StrToDestinoOperacao(bool &ok, const QString &s);

QString ConsumidorFinalToStr(TpcnConsumidorFinal t);
TpcnConsumidorFinal StrToConsumidorFinal(bool &ok, const QString &s);

QString PresencaCompradorToStr(TpcnPresencaComprador t);
TpcnPresencaComprador StrToPresencaComprador(bool &ok, const QString &s);

QString tpNFToStr(TpcnTipoNFe t);
TpcnTipoNFe StrToTpNF(bool &ok, const QString &s);

// The empty code reads as crtRegimeNormal; crtRegimeNormal writes as "3".
QString CRTToStr(TpcnCRT t);
TpcnCRT StrToCRT(bool &ok, const QString &s);

QString indIEDestToStr(TpcnindIEDest t);
TpcnindIEDest StrToindIEDest(bool &ok, const QString &s);

QString tpIntegraToStr(TtpIntegra t);
TtpIntegra StrTotpIntegra(bool &ok, const QString &s);

} // namespace pcnConversao
