// The code tables behind codes_payment_transport.h, and the list of their
// conversion pairs. Internal: include codes_payment_transport.h to convert.
#pragma once

#include "fiscal/codes/codes_payment_transport.h"
#include "fiscal/codes/conversion.h"

namespace pcnConversao::tables {

// Code and printed name.
inline constexpr CodeTextEntry<TpcnFormaPagamento> FormaPagamento[] = {
    {fpDinheiro, u"01", u"Dinheiro"},
    {fpCheque, u"02", u"Cheque"},
    {fpCartaoCredito, u"03", u"Cartão de Crédito"},
    {fpCartaoDebito, u"04", u"Cartão de Débito"},
    {fpCreditoLoja, u"05", u"Cartão da Loja (Private Label), Crediário Digital, Outros Crediários"},
    {fpValeAlimentacao, u"10", u"Vale Alimentação"},
    {fpValeRefeicao, u"11", u"Vale Refeição"},
    {fpValePresente, u"12", u"Vale Presente"},
    {fpValeCombustivel, u"13", u"Vale Combustível"},
    {fpDuplicataMercantil, u"14", u"Duplicata Mercantil"},
    {fpBoletoBancario, u"15", u"Boleto Bancário"},
    {fpDepositoBancario, u"16", u"Depósito Bancário"},
    {fpPagamentoInstantaneo, u"17", u"Pagamento Instantâneo (PIX) - Dinâmico"},
    {fpTransfBancario, u"18", u"Transferência bancária, Carteira Digital"},
    {fpProgramaFidelidade, u"19", u"Programa de fidelidade, Cashback, Crédito Virtual"},
    {fpPagamentoInstantaneoEstatico, u"20", u"Pagamento Instantâneo (PIX) - Estático"},
    {fpCreditoEmLoja, u"21", u"Crédito em Loja"},
    {fpPagamentoEletronicoNaoInformado, u"22",
     u"Pagamento Eletrônico não Informado - falha de hardware do sistema emissor"},
    {fpSemPagamento, u"90", u"Sem Pagamento"},
    {fpPagamentoPosterior, u"91", u"Pagamento Posterior"},
    {fpRegimeEspecial, u"98", u"Regime Especial NFF"},
    {fpOutro, u"99", u"Outro"},
};

// Code and printed name.
inline constexpr CodeTextEntry<TpcnBandeiraCartao> BandeiraCartao[] = {
    {bcVisa, u"01", u"Visa"},
    {bcMasterCard, u"02", u"MasterCard"},
    {bcAmericanExpress, u"03", u"AmericanExpress"},
    {bcSorocred, u"04", u"Sorocred"},
    {bcDinersClub, u"05", u"Diners Club"},
    {bcElo, u"06", u"Elo"},
    {bcHipercard, u"07", u"Hipercard"},
    {bcAura, u"08", u"Aura"},
    {bcCabal, u"09", u"Cabal"},
    {bcAlelo, u"10", u"Alelo"},
    {bcBanesCard, u"11", u"BanesCard"},
    {bcCalCard, u"12", u"CalCard"},
    {bcCredz, u"13", u"Credz"},
    {bcDiscover, u"14", u"Discover"},
    {bcGoodCard, u"15", u"GoodCard"},
    {bcGrenCard, u"16", u"GrenCard"},
    {bcHiper, u"17", u"Hiper"},
    {bcJcB, u"18", u"JcB"},
    {bcMais, u"19", u"Mais"},
    {bcMaxVan, u"20", u"MaxVan"},
    {bcPolicard, u"21", u"Policard"},
    {bcRedeCompras, u"22", u"RedeCompras"},
    {bcSodexo, u"23", u"Sodexo"},
    {bcValeCard, u"24", u"ValeCard"},
    {bcVerocheque, u"25", u"Verocheque"},
    {bcVR, u"26", u"VR"},
    {bcTicket, u"27", u"Ticket"},
    {bcOutros, u"99", u"Outros"},
};

// Code and printed name.
inline constexpr CodeTextEntry<TpcnIndicadorProcesso> indProc[] = {
    {ipSEFAZ, u"0", u"SEFAZ"},
    {ipJusticaFederal, u"1", u"JUSTIÇA FEDERAL"},
    {ipJusticaEstadual, u"2", u"JUSTIÇA ESTADUAL"},
    {ipSecexRFB, u"3", u"SECEX / RFB"},
    {ipOutros, u"9", u"OUTROS"},
};

// The empty code has its own row, so a coupon model left out reads as ECFModRefVazio with ok true.
// That row is also first, and the first row is the answer for unknown codes: "2E" gives
// ECFModRefVazio too, but with ok false. Reordering the rows would change that fallback. The rows
// have no text column, so there is no printed name to look up for these values.
inline constexpr CodeEntry<TpcnECFModRef> ECFModRef[] = {
    {ECFModRefVazio, u""}, {ECFModRef2B, u"2B"}, {ECFModRef2C, u"2C"}, {ECFModRef2D, u"2D"},
};

// Codes are the enumerator plus one and carry no leading zero: tvMaritima is 0 and writes "1",
// tvHandcarry is 11 and writes "12". An unknown code such as "13" falls back to tvMaritima with ok
// false. The schema test lists "13" as a known difference, and it compares those lists exactly, so
// adding the code here also means adding an enumerator and taking "13" off that list.
inline constexpr CodeEntry<TpcnTipoViaTransp> TipoViaTransp[] = {
    {tvMaritima, u"1"}, {tvFluvial, u"2"}, {tvLacustre, u"3"}, {tvAerea, u"4"},
    {tvPostal, u"5"}, {tvFerroviaria, u"6"}, {tvRodoviaria, u"7"}, {tvConduto, u"8"},
    {tvMeiosProprios, u"9"}, {tvEntradaSaidaFicta, u"10"}, {tvCourier, u"11"},
    {tvHandcarry, u"12"},
};

// The enumerators start at 0 and the codes at 1, so a number taken from a document must go through
// StrToTipoIntermedio and not a cast: "3" is tiEncomenda, whose value is 2. An unknown "4" yields
// tiContaPropria with ok false, which looks like a real answer if the flag is ignored. The schema
// test expects no differences for this table, so a row added or removed alone makes it fail.
inline constexpr CodeEntry<TpcnTipoIntermedio> TipoIntermedio[] = {
    {tiContaPropria, u"1"}, {tiContaOrdem, u"2"}, {tiEncomenda, u"3"},
};

} // namespace pcnConversao::tables

// X(enumeration, value-to-code, code-to-value, table)
#define PCN_PAYMENT_TRANSPORT_CODE_PAIRS(X)                                          \
    X(TpcnFormaPagamento, FormaPagamentoToStr, StrToFormaPagamento, FormaPagamento)  \
    X(TpcnBandeiraCartao, BandeiraCartaoToStr, StrToBandeiraCartao, BandeiraCartao)  \
    X(TpcnIndicadorProcesso, indProcToStr, StrToindProc, indProc)                    \
    X(TpcnECFModRef, ECFModRefToStr, StrToECFModRef, ECFModRef)                      \
    X(TpcnTipoViaTransp, TipoViaTranspToStr, StrToTipoViaTransp, TipoViaTransp)      \
    X(TpcnTipoIntermedio, TipoIntermedioToStr, StrToTipoIntermedio, TipoIntermedio)
