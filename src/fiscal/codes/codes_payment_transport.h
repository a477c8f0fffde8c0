// Codes of the payment group (means of payment, card brands, with their
// printed names), of a referenced process and fiscal-printer coupon, and of
// the transport way and intermediation of an import declaration.
//
//   pcnConversao::FormaPagamentoToStr(pcnConversao::fpSemPagamento);  // "90"
//   pcnConversao::FormaPagamentoInicioVigencia(pcnConversao::fpPagamentoPosterior);  // 2025-11-03
//   pcnConversao::BandeiraCartaoToDescStr(pcnConversao::bcDinersClub); // "Diners Club"
//
// A code-to-value function takes the found flag first and yields the table's
// first value, with ok false, for an unknown code.
#pragma once

#include <QDate>
#include <QString>

namespace pcnConversao {

// detPag tPag; 20, 21, 22 and 91 of the official table (IT 2024.002).
enum TpcnFormaPagamento : int {
    fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpCreditoLoja,
    fpValeAlimentacao, fpValeRefeicao, fpValePresente, fpValeCombustivel,
    fpDuplicataMercantil, fpBoletoBancario, fpDepositoBancario,
    fpPagamentoInstantaneo, fpTransfBancario, fpProgramaFidelidade,
    fpPagamentoInstantaneoEstatico, fpCreditoEmLoja, fpPagamentoEletronicoNaoInformado,
    fpSemPagamento, fpPagamentoPosterior, fpRegimeEspecial, fpOutro,
};

// card tBand
enum TpcnBandeiraCartao : int {
    bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcDinersClub, bcElo,
    bcHipercard, bcAura, bcCabal, bcAlelo, bcBanesCard, bcCalCard, bcCredz,
    bcDiscover, bcGoodCard, bcGrenCard, bcHiper, bcJcB, bcMais, bcMaxVan,
    bcPolicard, bcRedeCompras, bcSodexo, bcValeCard, bcVerocheque, bcVR,
    bcTicket, bcOutros,
};

// procRef indProc
enum TpcnIndicadorProcesso : int {
    ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros
};

// refECF mod
enum TpcnECFModRef : int { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };

// DI tpViaTransp
enum TpcnTipoViaTransp : int {
    tvMaritima, tvFluvial, tvLacustre, tvAerea, tvPostal, tvFerroviaria,
    tvRodoviaria, tvConduto, tvMeiosProprios, tvEntradaSaidaFicta, tvCourier,
    tvHandcarry,
};

// DI tpIntermedio
enum TpcnTipoIntermedio : int { tiContaPropria, tiContaOrdem, tiEncomenda };

QString FormaPagamentoToStr(TpcnFormaPagamento t);
TpcnFormaPagamento StrToFormaPagamento(bool &ok, const QString &s);
// The name printed on receipts ("Cartão de Crédito"); for 16 to 22 and 91
// the description of the official table.
QString FormaPagamentoToDescricao(TpcnFormaPagamento t);
// The first day a document may carry the code (the official table's
// dIniVig): 1 July 2024 for 20, 21 and 22, 3 November 2025 for 91; 1 January
// 2020 for the others (05 and 17 are dated 2024 in the table for their new
// wording only: both were codes before).
QDate FormaPagamentoInicioVigencia(TpcnFormaPagamento t);

QString BandeiraCartaoToStr(TpcnBandeiraCartao t);
TpcnBandeiraCartao StrToBandeiraCartao(bool &ok, const QString &s);
// The name printed on receipts ("Visa").
QString BandeiraCartaoToDescStr(TpcnBandeiraCartao t);

QString indProcToStr(TpcnIndicadorProcesso t);
TpcnIndicadorProcesso StrToindProc(bool &ok, const QString &s);
// The name printed on receipts ("SECEX / RFB").
QString indProcToDescrStr(TpcnIndicadorProcesso t);

QString ECFModRefToStr(TpcnECFModRef t);
TpcnECFModRef StrToECFModRef(bool &ok, const QString &s);

QString TipoViaTranspToStr(TpcnTipoViaTransp t);
TpcnTipoViaTransp StrToTipoViaTransp(bool &ok, const QString &s);

QString TipoIntermedioToStr(TpcnTipoIntermedio t);
TpcnTipoIntermedio StrToTipoIntermedio(bool &ok, const QString &s);

} // namespace pcnConversao
