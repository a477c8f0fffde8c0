// What every block of the EFD ICMS/IPI writer shares: the layout's code
// tables as enumerations with their conversions to layout codes, the
// writer's exception class and the base of the block openers.
//
//   using namespace FisEFDBlocos;
//   TFisCodVer v = StrToCodVer(u"015"_s);     // vlVersao114
//   CodVerToStr(v)                            // "015"
//   CodSitToStr(sdCancelado)                  // "02"
//   StrToCodVer(u"020"_s)                     // vlVersao119, the layout of 2026
//   StrToCodVer(u"15"_s)                      // raises EFisSPEDFiscalException
#pragma once

#include "fiscal/txtfile/fis_sped.h"

#include <QString>
#include <QStringView>

namespace FisEFDBlocos {

class EFisSPEDFiscalException : public FisSped::EFisSPEDException {
public:
    using FisSped::EFisSPEDException::EFisSPEDException;
};

enum TFisIndMov : int { imComDados, imSemDados };
enum TFisIndPerfil : int { pfPerfilA, pfPerfilB, pfPerfilC, pfNenhum };
enum TFisIndAtiv : int { atIndustrial, atOutros };
// The layout codes "001" to "020" in order: vlVersao114 is "015" (2021),
// vlVersao115 to vlVersao119 are "016" (2022) to "020" (2026).
enum TFisCodVer : int {
    vlVersao100, vlVersao101, vlVersao102, vlVersao103, vlVersao104, vlVersao105, vlVersao106, vlVersao107,
    vlVersao108, vlVersao109, vlVersao110, vlVersao111, vlVersao112, vlVersao113, vlVersao114, vlVersao115,
    vlVersao116, vlVersao117, vlVersao118, vlVersao119
};
enum TFisCodFin : int { raOriginal, raSubstituto };
enum TFisTipoItem : int {
    tiMercadoriaRevenda, tiMateriaPrima, tiEmbalagem, tiProdutoProcesso, tiProdutoAcabado, tiSubproduto,
    tiProdutoIntermediario, tiMaterialConsumo, tiAtivoImobilizado, tiServicos, tiOutrosInsumos, tiOutras
};
enum TFisIndOper : int { tpEntradaAquisicao, tpSaidaPrestacao };
enum TFisIndEmit : int { edEmissaoPropria, edTerceiros };
enum TFisIndPgto : int { tpVista, tpPrazo, tpOutros, tpSemPagamento, tpNenhum };
enum TFisIndFrt : int {
    tfPorContaEmitente, tfPorContaDestinatario, tfPorContaTerceiros, tfProprioPorContaRemetente,
    tfProprioPorContaDestinatario, tfSemCobrancaFrete, tfNenhum
};
enum TFisTipoFreteRedespacho : int { frSemRedespacho, frPorContaEmitente, frPorContaDestinatario, frOutros, frNenhum };
enum TFisOrigemProcesso : int { opSefaz, opJusticaFederal, opJusticaEstadual, opSecexRFB, opOutros, opNenhum };
// toRecusaRecebimento ("2") from layout 016 on.
enum TFisIndOperST : int { toCombustiveisLubrificantes, toLeasingVeiculos, toRecusaRecebimento };
enum TFisDoctoArrecada : int { daEstadualArrecadacao, daGNRE };
enum TFisTipoTransporte : int {
    ttRodoviario, ttFerroviario, ttRodoFerroviario, ttAquaviario, ttDutoviario, ttAereo, ttOutros
};
enum TFisDoctoImporta : int { diImportacao, diSimplificadaImport };
enum TFisTipoTitulo : int { tcDuplicata, tcCheque, tcPromissoria, tcRecibo, tcOutros };
enum TFisIndMovFisica : int { mfSim, mfNao };
enum TFisApuracaoIPI : int { iaMensal, iaDecendial, iaNenhum };
enum TFisTipoBaseMedicamento : int {
    bmCalcTabeladoSugerido, bmCalMargemAgregado, bmCalListNegativa, bmCalListaPositiva, bmCalListNeutra
};
enum TFisTipoProduto : int { tpSimilar, tpGenerico, tpMarca };
enum TFisTipoArmaFogo : int { tafPermitido, tafRestrito };
enum TFisIndVeicOper : int { tovVendaPConcess, tovFaturaDireta, tovVendaDireta, tovVendaDConcess, tovVendaOutros };
enum TFisIndRec : int { trPropria, trTerceiro };
enum TFisTipoVeiculo : int { tvEmbarcacao, tvEmpuradorRebocador };
enum TFisTipoNavegacao : int { tnInterior, tnCabotagem };
enum TFisCodSit : int {
    sdRegular, sdExtempRegular, sdCancelado, sdCanceladoExtemp, sdDoctoDenegado, sdDoctoNumInutilizada,
    sdFiscalCompl, sdExtempCompl, sdRegimeEspecNEsp
};
enum TFisTipoTarifa : int { tipExp, tipEnc, tipCI, tipOutra };
enum TFisNaturezaFrete : int { nfNegociavel, nfNaoNegociavel };
enum TFisIndReceita : int {
    recServicoPrestado, recCobrancaDebitos, recVendaMerc, recServicoPrePago, recOutrasProprias,
    recTerceiroCoFaturamento, recTerceiroOutras
};
enum TFisServicoPrestado : int {
    spTelefonia, spComunicacaoDados, spTVAssinatura, spAcessoInternet, spMultimidia, spOutros
};
enum TFisMovimentoST : int { mstSemOperacaoST, mstComOperacaoST };
enum TFisTipoAjuste : int { ajDebito, ajCredito };
enum TFisOrigemDocto : int { odPorcessoJudicial, odProcessoAdminist, odPerDcomp, odDocumentoFiscal, odOutros };
enum TFisIndProp : int { piInformante, piInformanteNoTerceiro, piTerceiroNoInformante };
enum TFisTipoDocto : int { docDeclaracaoExportacao, docDeclaracaoSimplesExportacao, docDeclaracaoUnicaExportacao };
enum TFisExportacao : int { exDireta, exIndireta };
enum TFisIndEstoque : int { estPropInformantePoder, estPropInformanteTerceiros, estPropTerceirosInformante };
enum TFisConhecEmbarque : int {
    ceAWB, ceMAWB, ceHAWB, ceCOMAT, ceRExpressas, ceEtiqREspressas, ceHrExpressas, ceAV7, ceBL, ceMBL, ceHBL,
    ceCTR, ceDSIC, ceComatBL, ceRWB, ceHRWB, ceTifDta, ceCP2, ceNaoIATA, ceMNaoIATA, ceHNaoIATA, ceCOutros
};
enum TFisMedicao : int { medAnalogico, medDigital };
enum TFisMovimentoBens : int { mbcSI, mbcIM, mbcIA, mbcCI, mbcMC, mbcBA, mbcAT, mbcPE, mbcOT };
enum TFisGrupoTensao : int {
    gtNenhum, gtA1, gtA2, gtA3, gtA3a, gtA4, gtAS, gtB107, gtB108, gtB209, gtB2Rural, gtB2Irrigacao, gtB3,
    gtB4a, gtB4b
};
enum TFisClasseConsumo : int {
    ccComercial, ccConsumoProprio, ccIluminacaoPublica, ccIndustrial, ccPoderPublico, ccResidencial, ccRural,
    ccServicoPublico
};
enum TFisTpLigacao : int { tlNenhum, tlMonofasico, tlBifasico, tlTrifasico };
enum TFisDispositivo : int { cdaFormSeguranca, cdaFSDA, cdaNFe, cdaFormContinuo, cdaBlocos, cdaJogosSoltos };
enum TFisTpAssinante : int {
    assNenhum, assComercialIndustrial, assPodrPublico, assResidencial, assPublico, assSemiPublico, assOutros
};
enum TFisMotInv : int {
    miFinalPeriodo, miMudancaTributacao, miBaixaCadastral, miRegimePagamento, miDeterminacaoFiscos,
    miControleMercadoriaSujeitaST
};
enum TFisMovimentoDIFAL : int { mDifalSemOperacaoICMS, mDifalComOperacaoICMS };
enum TFisMotivoRessarcimento : int {
    tmrVendaOutraUF, tmrSaidaInsetaNaoIncidencia, tmrPerdaDeterioracao, tmrFurtoRoubo, tmrExportacao,
    tmrVendaSimpleNacional, tmrOutros
};
enum TFisIndicadorDeducao : int { tidCompensacaoISS, tidBeneficioFiscal, tidDecisaoAdministrativa, tidOutros };
enum TFisIndicadorProcesso : int { tipSefin, tipJusticaFederal, tipJusticaEstadual, tipOutros };
enum TFisIndicadorObrigacao : int { tioISSProprio, tioISSSubstituto, tioISSUniprofissionais };
enum TFisFinalidadeEmissaoDocumentoEletronico : int {
    fedcNaoDefinida, fedcNormal, fedcSubstituicao, fedcNormalComAjuste
};
enum TFisIndicadorDestinatarioAcessante : int {
    iedaContribuinteICMS, iedaContribuinteIsentoInscricaoCadastroICMS, iedaNaoContribuinte
};

// "001" to "020" give vlVersao100 to vlVersao119 (exact comparison); any
// other text raises EFisSPEDFiscalException.
TFisCodVer StrToCodVer(const QString &AValue);
QString CodVerToStr(TFisCodVer AValue);
QString IndOperToStr(TFisIndOper AValue);               // the ordinal: "0", "1"
QString CodSitToStr(TFisCodSit AValue);                 // "00" to "08"
QString GrupoTensaoToStr(TFisGrupoTensao AValue);       // empty for gtNenhum, else "01" to "14"
QString MovimentoBensToStr(TFisMovimentoBens AValue);   // "SI" ... "OT"
QString MotivoRessarcimentoToStr(TFisMotivoRessarcimento AValue); // "1" to "6", "9"
QString IndicadorDeducaoToStr(TFisIndicadorDeducao AValue);       // "0", "1", "2", "9"
QString IndicadorProcessoToStr(TFisIndicadorProcesso AValue);     // "0", "1", "2", "9"
QString IndicadorObrigacaoToStr(TFisIndicadorObrigacao AValue);   // "0", "1", "2"
int TipoLigacaoToInt(TFisTpLigacao AValue);                       // 0 to 3
// Empty for fedcNaoDefinida, then "1" to "3"; a value outside the
// enumeration raises EFisSPEDFiscalException.
QString FinalidadeEmissaoDocEletToStr(TFisFinalidadeEmissaoDocumentoEletronico AValue);
// 1, 2, 9; a value outside the enumeration raises EFisSPEDFiscalException.
int IndicadorDestinatarioAcessanteToInt(TFisIndicadorDestinatarioAcessante AValue);

// A document of situation 04 (denied) or 05 (voided number), which the
// layouts from 017 on (January 2023) no longer have: the text that names
// it (record, number, series) for the writer's error list, the document
// left out of the file; else empty.
QString SituacaoForaDoLeiaute(TFisCodVer versao, TFisCodSit situacao, QStringView registro, const QString &numero,
                              const QString &serie);

// Base of the block openers X001: IND_MOV, written by its ordinal ("0" with
// data, "1" without). A plain opener starts with data; openers owning child
// lists start without.
class TOpenBlocos {
public:
    TOpenBlocos() = default;
    virtual ~TOpenBlocos() = default;
    TOpenBlocos(const TOpenBlocos &) = delete;
    TOpenBlocos &operator=(const TOpenBlocos &) = delete;

    TFisIndMov IND_MOV = imComDados;
};

} // namespace FisEFDBlocos
