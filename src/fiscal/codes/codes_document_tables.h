// The code tables behind codes_document.h, and the list of their conversion
// pairs. Internal: include codes_document.h to convert.
#pragma once

#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/conversion.h"

namespace pcnConversao::tables {

// The first row is also the answer for an unknown code: "9" gives ipVista, not found. The empty
// text is a code here and reads as ipNenhum, found.
inline constexpr CodeEntry<TpcnIndicadorPagamento> Indpag[] = {
    {ipVista, u"0"}, {ipPrazo, u"1"}, {ipOutras, u"2"}, {ipNenhum, u""},
};

inline constexpr CodeEntry<TpcnTipoImpressao> TpImp[] = {
    {tiSemGeracao, u"0"}, {tiRetrato, u"1"}, {tiPaisagem, u"2"},
    {tiSimplificado, u"3"}, {tiNFCe, u"4"}, {tiMsgEletronica, u"5"},
};

// Codes start at 1 and ordinals at 0: teOffLine is ordinal 8 and code "9". Never cast one to the
// other.
inline constexpr CodeEntry<TpcnTipoEmissao> TpEmis[] = {
    {teNormal, u"1"}, {teContingencia, u"2"}, {teSCAN, u"3"}, {teDPEC, u"4"}, {teFSDA, u"5"},
    {teSVCAN, u"6"}, {teSVCRS, u"7"}, {teSVCSP, u"8"}, {teOffLine, u"9"},
};

// An empty or unknown code yields taProducao, so a caller has to look at ok before it uses the
// value.
inline constexpr CodeEntry<TpcnTipoAmbiente> TpAmb[] = {
    {taProducao, u"1"}, {taHomologacao, u"2"},
};

// Code and ordinal agree in this table, but that is no rule for the others.
inline constexpr CodeEntry<TpcnProcessoEmissao> procEmi[] = {
    {peAplicativoContribuinte, u"0"}, {peAvulsaFisco, u"1"},
    {peAvulsaContribuinte, u"2"}, {peContribuinteAplicativoFisco, u"3"},
};

inline constexpr CodeEntry<TpcnDestinoOperacao> DestinoOperacao[] = {
    {doInterna, u"1"}, {doInterestadual, u"2"}, {doExterior, u"3"},
};

inline constexpr CodeEntry<TpcnConsumidorFinal> ConsumidorFinal[] = {
    {cfNao, u"0"}, {cfConsumidorFinal, u"1"},
};

// The codes jump from "5" to "9", so pcOutros, ordinal 6, writes "9", while "6" is unknown and
// reads as pcNao with ok false.
inline constexpr CodeEntry<TpcnPresencaComprador> PresencaComprador[] = {
    {pcNao, u"0"}, {pcPresencial, u"1"}, {pcInternet, u"2"}, {pcTeleatendimento, u"3"},
    {pcEntregaDomicilio, u"4"}, {pcPresencialForaEstabelecimento, u"5"}, {pcOutros, u"9"},
};

inline constexpr CodeEntry<TpcnTipoNFe> tpNF[] = {
    {tnEntrada, u"0"}, {tnSaida, u"1"},
};

// The empty code reads as a real regime; crtRegimeNormal writes its later code.
inline constexpr CodeEntry<TpcnCRT> CRT[] = {
    {crtRegimeNormal, u""}, {crtSimplesNacional, u"1"},
    {crtSimplesExcessoReceita, u"2"}, {crtRegimeNormal, u"3"},
};

// Another gap: "3" is not the third code but an unknown one, which yields inContribuinte with ok
// false.
inline constexpr CodeEntry<TpcnindIEDest> indIEDest[] = {
    {inContribuinte, u"1"}, {inIsento, u"2"}, {inNaoContribuinte, u"9"},
};

// The row of the empty code comes first, so empty and unknown texts both read as tiNaoInformado;
// only ok tells them apart, true for the empty one.
inline constexpr CodeEntry<TtpIntegra> tpIntegra[] = {
    {tiNaoInformado, u""}, {tiPagIntegrado, u"1"}, {tiPagNaoIntegrado, u"2"},
};

} // namespace pcnConversao::tables

// X(enumeration, value-to-code, code-to-value, table)
#define PCN_DOCUMENT_CODE_PAIRS(X)                                                  \
    X(TpcnIndicadorPagamento, IndpagToStr, StrToIndpag, Indpag)                     \
    X(TpcnTipoImpressao, TpImpToStr, StrToTpImp, TpImp)                             \
    X(TpcnTipoEmissao, TpEmisToStr, StrToTpEmis, TpEmis)                            \
    X(TpcnTipoAmbiente, TpAmbToStr, StrToTpAmb, TpAmb)                              \
    X(TpcnProcessoEmissao, procEmiToStr, StrToprocEmi, procEmi)                     \
    X(TpcnDestinoOperacao, DestinoOperacaoToStr, StrToDestinoOperacao, DestinoOperacao) \
    X(TpcnConsumidorFinal, ConsumidorFinalToStr, StrToConsumidorFinal, ConsumidorFinal) \
    X(TpcnPresencaComprador, PresencaCompradorToStr, StrToPresencaComprador, PresencaComprador) \
    X(TpcnTipoNFe, tpNFToStr, StrToTpNF, tpNF)                                      \
    X(TpcnCRT, CRTToStr, StrToCRT, CRT)                                             \
    X(TpcnindIEDest, indIEDestToStr, StrToindIEDest, indIEDest)                     \
    X(TtpIntegra, tpIntegraToStr, StrTotpIntegra, tpIntegra)
