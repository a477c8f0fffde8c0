// What every block of the EFD PIS/COFINS writer shares: the layout's coded
// fields as enumerations (in the order of their values; the comment gives
// the code each value is written as), their conversions to layout codes and
// the base of the block openers. A converter that raises does so with a
// plain std::runtime_error "Valor informado inválido para ser convertido em
// <enumeration>", only for a value outside its enumeration.
//
//   using namespace FisEPCBlocos;
//   CodVerToStr(vlVersao200)                   // "002"
//   CstPisToStr(stpisOutrasOperacoes)          // "99"
//   StrToCstPis(u" 01"_s)                      // stpisNenhum (exact comparison)
//   CodVerToStr(TFisCodVer(99))                // raises "... convertido em TFisCodVer"
#pragma once

#include <QString>
#include <QStringView>

namespace FisEPCBlocos {

// --- Shared by several blocks ---

enum TFisIndMov : int { imComDados, imSemDados }; // the ordinal
// "00" to "08", the ordinal in two digits.
enum TFisCodSit : int {
    sdfRegular, sdfExtRegular, sdfCancelado, sdfExtCancelado, sdfDenegado, sdfInutilizado, sdfComplementar,
    sdfExtComplementar, sdfEspecial
};

// The tax situations of PIS/PASEP (stpis...) and COFINS (stcofins...), in the
// order of their codes "01" to "99" (FisTXTUtils::CstPis); the last value
// has the empty code.
#define FIS_EPC_CST_CONTRIBUICAO(P)                                                                   \
    P##ValorAliquotaNormal, P##ValorAliquotaDiferenciada, P##QtdeAliquotaUnidade,                     \
        P##MonofaticaAliquotaZero, P##ValorAliquotaPorST, P##AliquotaZero, P##IsentaContribuicao,      \
        P##SemIncidenciaContribuicao, P##SuspensaoContribuicao, P##OutrasOperacoesSaida,              \
        P##OperCredExcRecTribMercInt, P##OperCredExcRecNaoTribMercInt, P##OperCredExcRecExportacao,    \
        P##OperCredRecTribNaoTribMercInt, P##OperCredRecTribMercIntEExportacao,                        \
        P##OperCredRecNaoTribMercIntEExportacao, P##OperCredRecTribENaoTribMercIntEExportacao,         \
        P##CredPresAquiExcRecTribMercInt, P##CredPresAquiExcRecNaoTribMercInt,                         \
        P##CredPresAquiExcExcRecExportacao, P##CredPresAquiRecTribNaoTribMercInt,                      \
        P##CredPresAquiRecTribMercIntEExportacao, P##CredPresAquiRecNaoTribMercIntEExportacao,         \
        P##CredPresAquiRecTribENaoTribMercIntEExportacao, P##OutrasOperacoes_CredPresumido,            \
        P##OperAquiSemDirCredito, P##OperAquiComIsensao, P##OperAquiComSuspensao,                      \
        P##OperAquiAliquotaZero, P##OperAqui_SemIncidenciaContribuicao, P##OperAquiPorST,              \
        P##OutrasOperacoesEntrada, P##OutrasOperacoes, P##Nenhum
enum TFisCstPis : int { FIS_EPC_CST_CONTRIBUICAO(stpis) };
enum TFisCstCofins : int { FIS_EPC_CST_CONTRIBUICAO(stcofins) };
#undef FIS_EPC_CST_CONTRIBUICAO

// bccVazio empty, then "01" to "18" (the ordinal in two digits).
enum TFisNatBcCred : int {
    bccVazio, bccAqBensRevenda, bccAqBensUtiComoInsumo, bccAqServUtiComoInsumo, bccEnergiaEletricaTermica,
    bccAluguelPredios, bccAluguelMaqEquipamentos, bccArmazenagemMercadoria, bccConArrendamentoMercantil,
    bccMaqCredDepreciacao, bccMaqCredAquisicao, bccAmortizacaoDepreciacaoImoveis, bccDevolucaoSujeita,
    bccOutrasOpeComDirCredito, bccAtTransporteSubcontratacao, bccAtImobCustoIncorrido, bccAtImobCustoOrcado,
    bccAtPresServ, bccEstoqueAberturaBens
};
// "1", "3", "9", empty (FisOrigemProcessoStr).
enum TFisOrigemProcesso : int { opJusticaFederal, opSecexRFB, opOutros, opNenhum };
// "01", "02", "21", "41", "42".
enum TFisTabCodAjBaseCalcContrib : int {
    tcaVendasCanceladas, tcaDevolucoesVendas, tcaICMSaRecolher, tcaOutrVlrsDecJudicial, tcaOutrVlrsSemDecJudicial
};
// "0" to "4", "9", empty.
enum TFisIndFrt : int {
    tfPorContaEmitente, tfPorContaDestinatario, tfPorContaTerceiros, tfProprioPorContaEmitente,
    tfProprioPorContaDestinatario, tfSemCobrancaFrete, tfNenhum
};
// Mapped by the C100 and A100 writers, each with its own codes.
enum TFisIndPgto : int { tpVista, tpPrazo, tpSemPagamento, tpNenhum };
enum TFisIndEmit : int { iedfProprio, iedfTerceiro };           // "0", "1"
enum TFisIndOper : int { itoContratado, itoPrestado };          // "0", "1"
enum TFisIndOrigCred : int { opcMercadoInterno, opcImportacao, opcVazio }; // "0", "1", empty

// --- Block 0 ---

// "001", "002", "002", "003", "004", "005", "006".
enum TFisCodVer : int { vlVersao100, vlVersao101, vlVersao200, vlVersao201, vlVersao202, vlVersao310, vlVersao320 };
enum TFisTipoEscrit : int { tpEscrOriginal, tpEscrRetificadora }; // "0", "1"
// "0" to "4", empty.
enum TFisIndSitEsp : int { indSitAbertura, indSitCisao, indSitFusao, indSitIncorporacao, indSitEncerramento, indNenhum };
// "00" to "05", empty.
enum TFisIndNatPJ : int {
    indNatPJSocEmpresariaGeral, indNatPJSocCooperativa, indNatPJEntExclusivaFolhaSal, indNatPJSocEmpresariaGeralSCP,
    indNatPJSocCooperativaSCP, indNatPJSocContaParticante, indNatPJNenhum
};
// "0" to "4", "9".
enum TFisIndAtiv : int {
    indAtivIndustrial, indAtivPrestadorServico, indAtivComercio, indAtivoFincanceira, indAtivoImobiliaria,
    indAtivoOutros
};
enum TFisCodIncTrib : int { codEscrOpIncNaoCumulativo, codEscrOpIncCumulativo, codEscrOpIncAmbos }; // "1" to "3"
enum TFisIndAproCred : int { indMetodoApropriacaoDireta, indMetodoDeRateioProporcional };          // "1", "2"
enum TFisCodTipoCont : int { codIndTipoConExclAliqBasica, codIndTipoAliqEspecificas };             // "1", "2"
// "1", "2", "9".
enum TFisIndRegCum : int { codRegimeCaixa, codRegimeCompetEscritConsolidada, codRegimeCompetEscritDetalhada };
// "00" to "10", "99".
enum TFisTipoItem : int {
    tiMercadoriaRevenda, tiMateriaPrima, tiEmbalagem, tiProdutoProcesso, tiProdutoAcabado, tiSubproduto,
    tiProdutoIntermediario, tiMaterialConsumo, tiAtivoImobilizado, tiServicos, tiOutrosInsumos, tiOutras
};
// codIndiTabNaoTem: no 0208; then "01" to "12".
enum TFisIndCodIncidencia : int {
    codIndiTabNaoTem, codIndTabI, codIndTabII, codIndTabIII, codIndTabIV, codIndTabV, codIndTabVI, codIndTabVII,
    codIndTabVIII, codIndTabIX, codIndTabX, codIndTabXI, codIndiTabXII
};
// "01" to "05", "09".
enum TFisNaturezaConta : int { ncgAtivo, ncgPassivo, ncgLiquido, ncgResultado, ncgCompensacao, ncgOutras };
enum TFisIndCTA : int { indCTASintetica, indCTAnalitica }; // "S", "A"

// --- Block C ---

enum TFisIndEscrituracao : int { IndEscriConsolidado, IndEscriIndividualizado }; // "1", "2"
enum TFisIndTipoOper : int { tpEntradaAquisicao, tpSaidaPrestacao };             // the ordinal
enum TFisEmitente : int { edEmissaoPropria, edTerceiros };                       // "0", "1"
enum TFisDoctoImporta : int { diImportacao, diSimplificadaImport };               // "0", "1"
enum TFisIndMovFisica : int { mfSim, mfNao };                                    // "0", "1"
enum TFisApuracaoIPI : int { iaMensal, iaDecendial, iaVazio };                   // "0", "1", empty

// The ICMS situations (FisTXTUtils::CstIcms): sticmsNenhum empty; origin 0
// "000" to "090", the foreign ones "100" to "190" and "200" to "290", then
// csticms300 to csticms890, then the Simples Nacional "101" to "900".
#define FIS_EPC_ICMS_SITUACOES(P)                                                                     \
    P##TributadaIntegralmente, P##TributadaComCobracaPorST, P##ComReducao, P##IsentaComCobracaPorST,  \
        P##Isenta, P##NaoTributada, P##Suspensao, P##Diferimento, P##CobradoAnteriormentePorST,        \
        P##ComReducaoPorST, P##Outros
#define FIS_EPC_ICMS_CODIGOS(o)                                                                       \
    csticms##o##00, csticms##o##10, csticms##o##20, csticms##o##30, csticms##o##40, csticms##o##41,   \
        csticms##o##50, csticms##o##51, csticms##o##60, csticms##o##70, csticms##o##90
enum TFisCstIcms : int {
    sticmsNenhum,
    FIS_EPC_ICMS_SITUACOES(sticms),
    FIS_EPC_ICMS_SITUACOES(sticmsEstrangeiraImportacaoDireta),
    FIS_EPC_ICMS_SITUACOES(sticmsEstrangeiraAdqMercInt),
    FIS_EPC_ICMS_CODIGOS(3), FIS_EPC_ICMS_CODIGOS(4), FIS_EPC_ICMS_CODIGOS(5),
    FIS_EPC_ICMS_CODIGOS(6), FIS_EPC_ICMS_CODIGOS(7), FIS_EPC_ICMS_CODIGOS(8),
    sticmsSimplesNacionalTributadaComPermissaoCredito, sticmsSimplesNacionalTributadaSemPermissaoCredito,
    sticmsSimplesNacionalIsencaoPorFaixaReceitaBruta, sticmsSimplesNacionalTributadaComPermissaoCreditoComST,
    sticmsSimplesNacionalTributadaSemPermissaoCreditoComST, sticmsSimplesNacionalIsencaoPorFaixaReceitaBrutaComST,
    sticmsSimplesNacionalImune, sticmsSimplesNacionalNaoTributada, sticmsSimplesNacionalCobradoAnteriormentePorST,
    sticmsSimplesNacionalOutros
};
#undef FIS_EPC_ICMS_SITUACOES
#undef FIS_EPC_ICMS_CODIGOS

// The IPI situations (FisTXTUtils::CstIpi): "00" to "99", stipiVazio empty.
enum TFisCstIpi : int {
    stipiEntradaRecuperacaoCredito, stipiEntradaTributradaZero, stipiEntradaIsenta, stipiEntradaNaoTributada,
    stipiEntradaImune, stipiEntradaComSuspensao, stipiOutrasEntradas, stipiSaidaTributada, stipiSaidaTributadaZero,
    stipiSaidaIsenta, stipiSaidaNaoTributada, stipiSaidaImune, stipiSaidaComSuspensao, stipiOutrasSaidas, stipiVazio
};

// --- Block A ---

enum TFisLocalExecServico : int { lesExecutPais, lesExecutExterior }; // "0", "1"

// --- Block D ---

// "0" to "5", "9".
enum TFisNaturezaFrtContratado : int {
    nfcVendaOnusEstVendedor, nfcVendaOnusAdquirente, nfcCompraGeraCred, nfcCompraNaoGeraCred, nfcTransfAcabadosPJ,
    nfcTransfNaoAcabadosPJ, nfcOutras
};
// The ordinal as one digit.
enum TFisIndRec : int {
    irPropServPrestados, irPropCobDebitos, irPropServPrePagAnterior, irPropServPrePagAtual,
    irPropServOutrosComunicacao, irCFaturamento, irServAFaturar, irNaoAcumulativa, irTerceiros, irOutras
};

// --- Block F ---

// "0" to "2".
enum TFisIndTpOperacaoReceita : int { indRepCustosDespesasEncargos, indRepReceitaAuferida, indRepReceitaNaoAuferida };
// "01" to "05", "99".
enum TFisIndNatRetFonte : int {
    indRetOrgAutarquiasFundFederais, indRetEntAdmPublicaFederal, indRetPesJuridicasDireitoPri,
    indRecolhimentoSociedadeCoop, indRetFabricanteMaqVeiculos, indOutrasRetencoes
};
enum TFisIndNatDeducao : int { indNaoAcumulativa, indAcumulativa }; // "0", "1"
// "01" to "04", "99".
enum TFisIndOrigemDiversas : int {
    indCredPreMed, indCredAdmRegCumulativoBeb, indContribSTZFM, indSTNaoOCFatoGeradorPres, indOutrasDeducoes
};
// "01" to "05", "99".
enum TFisInd_Rec : int { crCliente, crAdministradora, crTituloDeCredito, crDocumentoFiscal, crItemVendido, crOutros };
// "101" to "199", "201" to "299", "301" to "399" (F800).
enum TFisCodCred : int {
    ccRTMIAliqBasica, ccRTMIAliqDiferenciada, ccRTMIAliqUnidProduto, ccRTMIEstAbertura, ccRTMIAquiEmbalagem,
    ccRTMIPreAgroindustria, ccRTMIImportacao, ccRTMIAtivImobiliaria, ccRTMIOutros,
    ccRNTMIAliqBasica, ccRNTMIAliqDiferenciada, ccRNTMIAliqUnidProduto, ccRNTMIEstAbertura, ccRNTMIAquiEmbalagem,
    ccRNTMIPreAgroindustria, ccRNTMIImportacao, ccRNTMIOutros,
    ccREAliqBasica, ccREAliqDiferenciada, ccREAliqUnidProduto, ccREEstAbertura, ccREAquiEmbalagem,
    ccREPreAgroindustria, ccREPreAgroindustriaPCR, ccREImportacao, ccREOutros
};
// "0", "1", empty; held with the values 0, 1 and 9.
enum TFisIndNatRec : int { inrNaoCumulativa = 0, inrCumulativa = 1, inrNenhum = 9 };

// --- Block M ---

// "01" to "06"; the last three are the CPRB adjustments, for which the
// writers of block M have no code.
enum TFisCodAj : int {
    codAjAcaoJudicial, codAjProAdministrativo, codAjLegTributaria, codAjEspRTI, codAjOutrasSituacaoes, codAjEstorno,
    codAjCPRBAcaoJudicial, codAjCPRBProAdministrativo, codAjCPRBOutrasSituacoes
};
enum TFisIndAJ : int { indAjReducao, indAjAcressimo }; // the ordinal
// "01" to "04", "31", "32", "51" to "54", "70" to "72", "99".
enum TFisCodCont : int {
    ccNaoAcumAliqBasica, ccNaoAcumAliqDiferenciada, ccNaoAcumAliqUnidProduto, ccNaoAcumAliqBasicaAtivImobiliaria,
    ccApuradaPorST, ccApuradaPorSTManaus, ccAcumAliqBasica, ccAcumAliqDiferenciada, ccAcumAliqUnidProduto,
    ccAcumAliqBasicaAtivImobiliaria, ccApuradaAtivImobiliaria, ccApuradaSCPNaoCumulativa, ccApuradaSCPCumulativa,
    ccPISPasepSalarios
};
enum TFisIndCredOri : int { icoOperProprias, icoEvenFusaoCisao }; // "0", "1"
enum TFisIndDescCred : int { idcTotal, idcParcial };             // "0", "1"
// "01" to "06", "99".
enum TFisIndTipCoop : int {
    itcProdAgropecuaria, itcConsumo, itcCredito, itcEletRural, itcTransCargas, itcMedicos, itcOutras
};
// "01" to "04".
enum TFisNatCredDesc : int { ncdAliqBasica, ncdAliqDiferenciada, ncdAliqUnidProduto, ncdPresAgroindustria };

// --- Block 1 ---

enum TFisCodSitF : int { csffRegular, csfCancelado, csfOutros };                       // "00", "02", "99"
enum TFisIndicadorApropAjuste : int { iaaRefPisCofins, iaaUnicaPISPasep, iaaRefUnicaCofins }; // "01" to "03"

// --- Block I ---

// FisTXTUtils::CstPisCofins: "01", "06" to "09", "49", "99", empty.
enum TFisCstPisCofins : int {
    stpiscofinsOperTribuComAliqBasica, stpiscofinsOperTribuAliqZero, stpiscofinsOperIsentaContribuicao,
    stpiscofinsOperSemIncidenciaContribuicao, stpiscofinsOperComSuspensaoContribuicao,
    stpiscofinsOutrasOperacoesSaida, stpiscofinsOutrasDespesas, stpiscofinsNenhum
};

// --- Converters ---

// The codes of TFisOrigemProcesso by ordinal: "1", "3", "9", "".
inline constexpr QStringView FisOrigemProcessoStr[] = {u"1", u"3", u"9", u""};

QString CodVerToStr(TFisCodVer AValue);                          // raises outside the enumeration
QString CodSitToStr(TFisCodSit AValue);                          // the ordinal in two digits
QString CodSitFToStr(TFisCodSitF AValue);                        // raises outside
QString OrigemProcessoToStr(TFisOrigemProcesso AValue);          // empty outside
QString IndAJToStr(TFisIndAJ AValue);                            // the ordinal
QString CodContToStr(TFisCodCont AValue);                        // raises outside
QString IndTipCoopToStr(TFisIndTipCoop AValue);                  // raises outside
QString TabCodAjBaseCalcToStr(TFisTabCodAjBaseCalcContrib AValue); // raises outside
QString IndicadorApropAjusteToStr(TFisIndicadorApropAjuste AValue); // raises outside
// The table entries by ordinal; the empty text outside the enumeration.
QString CstPisToStr(TFisCstPis AValue);
QString CstCofinsToStr(TFisCstCofins AValue);
QString CstPisCofinsToStr(TFisCstPisCofins AValue);
QString CstIcmsToStr(TFisCstIcms AValue);
QString CstIpiToStr(TFisCstIpi AValue);
// The first value whose code equals the text exactly (neither trimmed nor
// zero-filled); stpisNenhum / stcofinsNenhum when none does.
TFisCstPis StrToCstPis(const QString &AValue);
TFisCstCofins StrToCstCofins(const QString &AValue);
QString IndTipoOperToStr(TFisIndTipoOper AValue);                // the ordinal
QString IndFrtToStr(TFisIndFrt AValue);                          // the ordinal outside

// Base of the block openers X001: IND_MOV, written by its ordinal ("0" with
// data, "1" without); imComDados at creation.
class TOpenBlocos {
public:
    TOpenBlocos() = default;
    virtual ~TOpenBlocos() = default;
    TOpenBlocos(const TOpenBlocos &) = delete;
    TOpenBlocos &operator=(const TOpenBlocos &) = delete;

    TFisIndMov IND_MOV = imComDados;
};

} // namespace FisEPCBlocos
