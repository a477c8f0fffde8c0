// Codes of fiscal events: the author of an event and the event types with
// their six-digit codes and short names.
//
//   pcnConversao::TpEventoToStr(pcnConversao::teCancelamento);      // "110111"
//   pcnConversao::TpEventoToDescStr(pcnConversao::teCancelamento);  // "Cancelamento"
//   bool ok;
//   pcnConversao::StrToTpEventoNFe(ok, QStringLiteral("110112"));   // teCancSubst
#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace pcnConversao {

// event tpAutor
enum TpcnTipoAutor : int {
    taEmpresaEmitente, taEmpresaDestinataria, taEmpresa, taFisco, taRFB, taOutros
};

// event tpEvento. Codes are not unique across values (events of different
// document kinds share codes).
enum TpcnTpEvento : int {
    teNaoMapeado,
    teCCe,
    teCancelamento,
    teManifDestConfirmacao,
    teManifDestCiencia,
    teManifDestDesconhecimento,
    teManifDestOperNaoRealizada,
    teEncerramento,
    teEPEC,
    teInclusaoCondutor,
    teMultiModal,
    teRegistroPassagem,
    teRegistroPassagemBRId,
    teEPECNFe,
    teRegistroCTe,
    teRegistroPassagemNFeCancelado,
    teRegistroPassagemNFeRFID,
    teCTeCancelado,
    teMDFeCancelado,
    teVistoriaSuframa,
    tePedProrrog1,
    tePedProrrog2,
    teCanPedProrrog1,
    teCanPedProrrog2,
    teEventoFiscoPP1,
    teEventoFiscoPP2,
    teEventoFiscoCPP1,
    teEventoFiscoCPP2,
    teRegistroPassagemNFe,
    teConfInternalizacao,
    teCTeAutorizado,
    teMDFeAutorizado,
    tePrestDesacordo,
    teGTV,
    teMDFeAutorizado2,
    teNaoEmbarque,
    teMDFeCancelado2,
    teMDFeAutorizadoComCTe,
    teRegPasNfeProMDFe,
    teRegPasNfeProMDFeCte,
    teRegPasAutMDFeComCte,
    teCancelamentoMDFeAutComCTe,
    teAverbacaoExportacao,
    teAutCteComplementar,
    teCancCteComplementar,
    teCTeSubstituicao,
    teCTeAnulacao,
    teLiberacaoEPEC,
    teLiberacaoPrazoCanc,
    teAutorizadoRedespacho,
    teautorizadoRedespIntermed,
    teAutorizadoSubcontratacao,
    teautorizadoServMultimodal,
    teCancSubst,
    teAlteracaoPoltrona,
    teComprEntrega,
    teCancComprEntrega,
    teInclusaoDFe,
    teAutorizadoSubstituicao,
    teAutorizadoAjuste,
    teLiberacaoPrazoCancelado,
    tePagamentoOperacao,
    teExcessoBagagem,
    teEncerramentoFisco,
    teComprEntregaNFe,
    teCancComprEntregaNFe,
    teAtorInteressadoNFe,
    teComprEntregaCTe,
    teCancComprEntregaCTe,
};

inline constexpr int TpcnTpEventoCount = teCancComprEntregaCTe + 1;

// The six-digit code of every event type, in declaration order.
extern const std::array<QStringView, TpcnTpEventoCount> TpcnTpEventoString;

QString TipoAutorToStr(TpcnTipoAutor t);
TpcnTipoAutor StrToTipoAutor(bool &ok, const QString &s);

// The code of an event type ("110111").
QString TpEventoToStr(TpcnTpEvento t);
// The short name of an event type, used as the folder of its stored files
// ("Cancelamento"); empty for the types without one.
QString TpEventoToDescStr(TpcnTpEvento t);
// Reads the event type of NF-e events: where two types share a code, the
// NF-e one is chosen ("110112" is teCancSubst). Unknown: teNaoMapeado.
TpcnTpEvento StrToTpEventoNFe(bool &ok, const QString &s);

} // namespace pcnConversao
