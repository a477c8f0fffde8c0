// The code tables behind codes_event.h, and the list of their conversion
// pairs. Internal: include codes_event.h to convert.
#pragma once

#include "fiscal/codes/codes_event.h"
#include "fiscal/codes/conversion.h"

namespace pcnConversao::tables {

inline constexpr CodeEntry<TpcnTipoAutor> TipoAutor[] = {
    {taEmpresaEmitente, u"1"}, {taEmpresaDestinataria, u"2"}, {taEmpresa, u"3"},
    {taFisco, u"5"}, {taRFB, u"6"}, {taOutros, u"9"},
};

// Every event type in declaration order: its code and its short name (empty
// for the types without one).
inline constexpr CodeTextEntry<TpcnTpEvento> TpEvento[] = {
    {teNaoMapeado, u"-99999", u"NaoMapeado"},
    {teCCe, u"110110", u"CCe"},
    {teCancelamento, u"110111", u"Cancelamento"},
    {teManifDestConfirmacao, u"210200", u"ManifDestConfirmacao"},
    {teManifDestCiencia, u"210210", u"ManifDestCiencia"},
    {teManifDestDesconhecimento, u"210220", u"ManifDestDesconhecimento"},
    {teManifDestOperNaoRealizada, u"210240", u"ManifDestOperNaoRealizada"},
    {teEncerramento, u"110112", u"Encerramento"},
    {teEPEC, u"110113", u"EPEC"},
    {teInclusaoCondutor, u"110114", u"InclusaoCondutor"},
    {teMultiModal, u"110160", u"MultiModal"},
    {teRegistroPassagem, u"310620", u"RegistroPassagem"},
    {teRegistroPassagemBRId, u"510620", u"RegistroPassagemBRId"},
    {teEPECNFe, u"110140", u"EPECNFe"},
    {teRegistroCTe, u"610600", u"RegistroCTe"},
    {teRegistroPassagemNFeCancelado, u"610501", u"RegistroPassagemNFeCancelado"},
    {teRegistroPassagemNFeRFID, u"610550", u"RegistroPassagemNFeRFID"},
    {teCTeCancelado, u"610601", u"CTeCancelado"},
    {teMDFeCancelado, u"610611", u"MDFeCancelado"},
    {teVistoriaSuframa, u"990900", u"VistoriaSuframa"},
    {tePedProrrog1, u"111500", u"PedProrrog1"},
    {tePedProrrog2, u"111501", u"PedProrrog2"},
    {teCanPedProrrog1, u"111502", u"CanPedProrrog1"},
    {teCanPedProrrog2, u"111503", u"CanPedProrrog2"},
    {teEventoFiscoPP1, u"411500", u"EventoFiscoPP1"},
    {teEventoFiscoPP2, u"411501", u"EventoFiscoPP2"},
    {teEventoFiscoCPP1, u"411502", u"EventoFiscoCPP1"},
    {teEventoFiscoCPP2, u"411503", u"EventoFiscoCPP2"},
    {teRegistroPassagemNFe, u"610500", u"RegistroPassagemNFe"},
    {teConfInternalizacao, u"990910", u"ConfInternalizacao"},
    {teCTeAutorizado, u"000000", u"CTeAutorizado"},
    {teMDFeAutorizado, u"610610", u"MDFeAutorizado"},
    {tePrestDesacordo, u"610110", u"PrestDesacordo"},
    {teGTV, u"110170", u"GTV"},
    {teMDFeAutorizado2, u"310610", u"MDFeAutorizado2"},
    {teNaoEmbarque, u"110115", u"NaoEmbarque"},
    {teMDFeCancelado2, u"310611", u"MDFeCancelado2"},
    {teMDFeAutorizadoComCTe, u"610614", u"MDFeAutorizadoComCTe"},
    {teRegPasNfeProMDFe, u"610510", u"RegPasNfeProMDFe"},
    {teRegPasNfeProMDFeCte, u"610514", u"RegPasNfeProMDFeCte"},
    {teRegPasAutMDFeComCte, u"610554", u"RegPasAutMDFeComCte"},
    {teCancelamentoMDFeAutComCTe, u"610615", u"CancelamentoMDFeAutComCTe"},
    {teAverbacaoExportacao, u"790700", u"AverbacaoExportacao"},
    {teAutCteComplementar, u"240130", u"AutCteComplementar"},
    {teCancCteComplementar, u"240131", u"CancCteComplementar"},
    {teCTeSubstituicao, u"240140", u"CTeSubstituicao"},
    {teCTeAnulacao, u"240150", u"CTeAnulacao"},
    {teLiberacaoEPEC, u"240160", u"LiberacaoEPEC"},
    {teLiberacaoPrazoCanc, u"240170", u"LiberacaoPrazoCanc"},
    {teAutorizadoRedespacho, u"440130", u"AutorizadoRedespacho"},
    {teautorizadoRedespIntermed, u"440140", u"AutorizadoRedespIntermed"},
    {teAutorizadoSubcontratacao, u"440150", u"AutorizadoSubcontratacao"},
    {teautorizadoServMultimodal, u"440160", u"AutorizadoServMultimodal"},
    {teCancSubst, u"110112", u"CancelamentoPorSubstituicao"},
    {teAlteracaoPoltrona, u"110116", u"AlteracaoPoltrona"},
    {teComprEntrega, u"110180", u""},
    {teCancComprEntrega, u"110181", u""},
    {teInclusaoDFe, u"110115", u""},
    {teAutorizadoSubstituicao, u"240140", u""},
    {teAutorizadoAjuste, u"240150", u""},
    {teLiberacaoPrazoCancelado, u"240170", u""},
    {tePagamentoOperacao, u"110116", u""},
    {teExcessoBagagem, u"110117", u"ExcessoBagagem"},
    {teEncerramentoFisco, u"310112", u"EncerramentoFisco"},
    {teComprEntregaNFe, u"110130", u"teComprEntregaNFe"},
    {teCancComprEntregaNFe, u"110131", u"CancComprEntregaNFe"},
    {teAtorInteressadoNFe, u"110150", u"AtorInteressadoNFe"},
    {teComprEntregaCTe, u"610130", u"teComprEntregaCTe"},
    {teCancComprEntregaCTe, u"610131", u"CancComprEntregaCTe"},
};

// The event types of NF-e, read from their codes.
inline constexpr CodeEntry<TpcnTpEvento> TpEventoNFe[] = {
    {teNaoMapeado, u"-99999"},
    {teCCe, u"110110"},
    {teCancelamento, u"110111"},
    {teCancSubst, u"110112"},
    {teEPECNFe, u"110140"},
    {tePedProrrog1, u"111500"},
    {tePedProrrog2, u"111501"},
    {teCanPedProrrog1, u"111502"},
    {teCanPedProrrog2, u"111503"},
    {teManifDestConfirmacao, u"210200"},
    {teManifDestCiencia, u"210210"},
    {teManifDestDesconhecimento, u"210220"},
    {teManifDestOperNaoRealizada, u"210240"},
    {teRegistroCTe, u"610600"},
    {teMDFeAutorizadoComCTe, u"610614"},
    {teAverbacaoExportacao, u"790700"},
    {teVistoriaSuframa, u"990900"},
    {teConfInternalizacao, u"990910"},
    {teComprEntrega, u"110180"},
    {teRegPasAutMDFeComCte, u"610554"},
    {teRegPasNfeProMDFe, u"610510"},
    {teCancelamentoMDFeAutComCTe, u"610615"},
    {teMDFeAutorizado, u"610610"},
    {teComprEntregaNFe, u"110130"},
    {teCancComprEntregaNFe, u"110131"},
    {teAtorInteressadoNFe, u"110150"},
    {teComprEntregaCTe, u"610130"},
    {teCancComprEntregaCTe, u"610131"},
    {teCTeCancelado, u"610601"},
};

} // namespace pcnConversao::tables

// X(enumeration, value-to-code, code-to-value, table)
#define PCN_EVENT_CODE_PAIRS(X) X(TpcnTipoAutor, TipoAutorToStr, StrToTipoAutor, TipoAutor)
