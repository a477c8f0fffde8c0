// The code tables behind codes_nfe_layout.h, and the list of their
// conversion pairs. Internal: include codes_nfe_layout.h to convert.
#pragma once

#include "fiscal/codes/codes_nfe_layout.h"
#include "fiscal/codes/conversion.h"

namespace pcnConversao::tables {

// Service name and the schema of the service's message.
struct LayOutRow {
    TLayOut value;
    // Not unique across rows, so reading a service name back can lose which layout it came from.
    QStringView code;
    // Several layouts may share a schema: LayNfeRecepcao and LayNfeAutorizacao both lead to
    // schNfe.
    TSchemaNFe schema;
};

// Row order matters when names are read. "RecepcaoEvento" stands in three rows and reads as the
// last of them, LayNFeEventoAN; the schema is schenvEvento for the three, so the path from service
// to schema is unaffected. An unknown name reads as LayNfeRecepcao with ok false, and its schema
// would then be schNfe, so ok has to be checked before going on. Names can differ from the
// enumerators, as with LayNfeConsulta and "NfeConsultaProtocolo".
inline constexpr LayOutRow LayOut[] = {
    {LayNfeRecepcao, u"NfeRecepcao", schNfe},
    {LayNfeRetRecepcao, u"NfeRetRecepcao", schconsReciNFe},
    {LayNfeCancelamento, u"NfeCancelamento", schcancNFe},
    {LayNfeInutilizacao, u"NfeInutilizacao", schInutNFe},
    {LayNfeConsulta, u"NfeConsultaProtocolo", schconsSitNFe},
    {LayNfeStatusServico, u"NfeStatusServico", schconsStatServ},
    {LayNfeCadastro, u"NfeConsultaCadastro", schconsCad},
    {LayNFeCCe, u"RecepcaoEvento", schenvEvento},
    {LayNFeEvento, u"RecepcaoEvento", schenvEvento},
    {LayNFeEventoAN, u"RecepcaoEvento", schenvEvento},
    {LayNFeConsNFeDest, u"NfeConsultaDest", schconsNFeDest},
    {LayNFeDownloadNFe, u"NfeDownloadNF", schdownloadNFe},
    {LayNfeAutorizacao, u"NfeAutorizacao", schNfe},
    {LayNfeRetAutorizacao, u"NfeRetAutorizacao", schretEnviNFe},
    {LayAdministrarCSCNFCe, u"AdministrarCSCNFCe", schadmCscNFCe},
    {LayDistDFeInt, u"NFeDistribuicaoDFe", schdistDFeInt},
    {LayNFCeEPEC, u"EventoEPEC", scheventoEPEC},
};

// The value name of every schema, in declaration order, and the schema of
// an event's detail where the schema is one.
inline constexpr CodeTextEntry<TSchemaNFe> SchemaNFe[] = {
    {schErro, u"schErro", u""},
    {schNfe, u"schNfe", u""},
    {schcancNFe, u"schcancNFe", u"e110111"},
    {schInutNFe, u"schInutNFe", u""},
    {schEnvCCe, u"schEnvCCe", u"e110110"},
    {schEnvEventoCancNFe, u"schEnvEventoCancNFe", u""},
    {schEnvConfRecebto, u"schEnvConfRecebto", u""},
    {schEnvEPEC, u"schEnvEPEC", u"e110140"},
    {schconsReciNFe, u"schconsReciNFe", u""},
    {schconsSitNFe, u"schconsSitNFe", u""},
    {schconsStatServ, u"schconsStatServ", u""},
    {schconsCad, u"schconsCad", u""},
    {schenvEvento, u"schenvEvento", u""},
    {schconsNFeDest, u"schconsNFeDest", u""},
    {schdownloadNFe, u"schdownloadNFe", u""},
    {schretEnviNFe, u"schretEnviNFe", u""},
    {schadmCscNFCe, u"schadmCscNFCe", u""},
    {schdistDFeInt, u"schdistDFeInt", u""},
    {scheventoEPEC, u"scheventoEPEC", u""},
    {schCancSubst, u"schCancSubst", u"e110112"},
    {schPedProrrog1, u"schPedProrrog1", u"e111500"},
    {schPedProrrog2, u"schPedProrrog2", u"e111501"},
    {schCanPedProrrog1, u"schCanPedProrrog1", u"e111502"},
    {schCanPedProrrog2, u"schCanPedProrrog2", u"e111503"},
    {schManifDestConfirmacao, u"schManifDestConfirmacao", u"e210200"},
    {schManifDestCiencia, u"schManifDestCiencia", u"e210210"},
    {schManifDestDesconhecimento, u"schManifDestDesconhecimento", u"e210220"},
    {schManifDestOperNaoRealizada, u"schManifDestOperNaoRealizada", u"e210240"},
    {schCompEntrega, u"schCompEntrega", u"e110130"},
    {schCancCompEntrega, u"schCancCompEntrega", u"e110131"},
    {schAtorInteressadoNFe, u"schAtorInteressadoNFe", u"e110150"},
};

// Codes run one ahead of the ordinals: fnNormal is 0 and writes "1", fnDevolucao is 3 and writes
// "4". Casting a code's number would select the following purpose.
inline constexpr CodeEntry<TpcnFinalidadeNFe> FinNFe[] = {
    {fnNormal, u"1"}, {fnComplementar, u"2"}, {fnAjuste, u"3"}, {fnDevolucao, u"4"},
    {fnNotaCredito, u"5"}, {fnNotaDebito, u"6"},
};

// An unknown model such as "57" reads as moNFe with ok false, so the value alone does not show
// that the code was valid.
inline constexpr CodeEntry<TpcnModeloDF> ModeloDF[] = {
    {moNFe, u"55"}, {moNFCe, u"65"},
};

// Serves VersaoQrCodeToStr only. VersaoQrCodeToDbl has its own switch, so a new version must be
// added in both places.
inline constexpr CodeEntry<TpcnVersaoQrCode> VersaoQrCode[] = {
    {veqr000, u"0"}, {veqr100, u"1"}, {veqr200, u"2"},
};

// Codes run one behind the ordinals here: iiOperacaoSemIntermediador is 1 and writes "0",
// iiOperacaoComIntermediador is 2 and writes "1". The text "2" is thus no code, and reads as
// iiSemOperacao with ok false.
inline constexpr CodeEntry<TindIntermed> IndIntermed[] = {
    {iiSemOperacao, u""}, {iiOperacaoSemIntermediador, u"0"}, {iiOperacaoComIntermediador, u"1"},
};

// Codes match the ordinals. Unknown input reads as the first value, taNaoPermite, with ok false,
// so the fallback does not grant the permission.
inline constexpr CodeEntry<TAutorizacao> Autorizacao[] = {
    {taNaoPermite, u"0"}, {taPermite, u"1"},
};

// Code and the printed texts before layout 4.00 and from it on.
struct ModFreteRow {
    TpcnModalidadeFrete value;
    // Named as in the other tables because the shared pair macro also converts this row type.
    QStringView code;
    // Printed for ve200, ve300 and ve310. The text already contains the code, so callers need not
    // put it in front.
    QStringView descAntigo;
    // Printed for ve400. It must be filled even where the wording did not change, since the lookup
    // does not turn to the older column.
    QStringView desc400;
};

// The two text columns differ in the first two rows only. mfSemFrete has ordinal 5 but code "9",
// so codes and ordinals part ways in the last row and a cast is no substitute for the lookup.
inline constexpr ModFreteRow modFrete[] = {
    {mfContaEmitente, u"0", u"0 - EMITENTE", u"0 - REMETENTE"},
    {mfContaDestinatario, u"1", u"1 - DEST/REM", u"1 - DESTINATARIO"},
    {mfContaTerceiros, u"2", u"2 - TERCEIROS", u"2 - TERCEIROS"},
    {mfProprioRemetente, u"3", u"3 - PROP/REMT", u"3 - PROP/REMT"},
    {mfProprioDestinatario, u"4", u"4 - PROP/DEST", u"4 - PROP/DEST"},
    {mfSemFrete, u"9", u"9 - SEM FRETE", u"9 - SEM FRETE"},
};

} // namespace pcnConversao::tables

// X(enumeration, value-to-code, code-to-value, table)
#define PCN_NFE_LAYOUT_CODE_PAIRS(X)                                                 \
    X(TLayOut, LayOutToServico, ServicoToLayOut, LayOut)                             \
    X(TpcnFinalidadeNFe, FinNFeToStr, StrToFinNFe, FinNFe)                           \
    X(TpcnModeloDF, ModeloDFToStr, StrToModeloDF, ModeloDF)                          \
    X(TindIntermed, IndIntermedToStr, StrToIndIntermed, IndIntermed)                 \
    X(TAutorizacao, AutorizacaoToStr, StrToAutorizacao, Autorizacao)                 \
    X(TpcnModalidadeFrete, modFreteToStr, StrTomodFrete, modFrete)
