// Codes of an item's tax groups (ICMS, IPI, PIS, COFINS, ISSQN), of the
// item-total indicator and of the ISSQN special regime, and the names of the
// ICMS groups.
//
//   pcnConversao::CSTICMSToStr(pcnConversao::cstPart10);     // "10"
//   bool ok;
//   pcnConversao::StrToCSTICMS(ok, QStringLiteral("10part")); // cstPart10
//   pcnConversao::CSOSNToStrTagPos(pcnConversao::csosn300);   // "102"
//
// A code-to-value function takes the found flag first and yields the table's
// first value, with ok false, for an unknown code.
#pragma once

#include <QString>

namespace pcnConversao {

// ICMS orig
enum TpcnOrigemMercadoria : int {
    oeNacional,
    oeEstrangeiraImportacaoDireta,
    oeEstrangeiraAdquiridaBrasil,
    oeNacionalConteudoImportacaoSuperior40,
    oeNacionalProcessosBasicos,
    oeNacionalConteudoImportacaoInferiorIgual40,
    oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar,
    oeNacionalConteudoImportacaoSuperior70,
};

// ICMS CSOSN (Simples Nacional)
enum TpcnCSOSNIcms : int {
    csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203,
    csosn300, csosn400, csosn500, csosn900,
};

// ICMS CST. The partilha, ST-repasse and other-state values share the code
// of another value when written and are read only from their own
// pseudo-codes ("10part", "90part", "41rep", "60rep", "91").
enum TpcnCSTIcms : int {
    cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70,
    cst80, cst81, cst90, cstPart10, cstPart90, cstRep41, cstVazio, cstICMSOutraUF,
    cstICMSSN, cstRep60,
};

// ICMS modBC
enum TpcnDeterminacaoBaseIcms : int {
    dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao, dbiNenhum
};

// ICMS modBCST
enum TpcnDeterminacaoBaseIcmsST : int {
    dbisPrecoTabelado, dbisListaNegativa, dbisListaPositiva, dbisListaNeutra,
    dbisMargemValorAgregado, dbisPauta, dbisValordaOperacao,
};

// ICMS motDesICMS
enum TpcnMotivoDesoneracaoICMS : int {
    mdiTaxi, mdiDeficienteFisico, mdiProdutorAgropecuario, mdiFrotistaLocadora,
    mdiDiplomaticoConsular, mdiAmazoniaLivreComercio, mdiSuframa, mdiVendaOrgaosPublicos,
    mdiOutros, mdiDeficienteCondutor, mdiDeficienteNaoCondutor, mdiOrgaoFomento,
    mdiOlimpiadaRio2016, mdiSolicitadoFisco,
};

// IPI CST
enum TpcnCstIpi : int {
    ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05,
    ipi51, ipi52, ipi53, ipi54, ipi55,
};

// PIS CST
enum TpcnCstPis : int {
    pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09,
    pis49, pis50, pis51, pis52, pis53, pis54, pis55, pis56,
    pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67,
    pis70, pis71, pis72, pis73, pis74, pis75, pis98, pis99,
};

// COFINS CST
enum TpcnCstCofins : int {
    cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09,
    cof49, cof50, cof51, cof52, cof53, cof54, cof55, cof56,
    cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67,
    cof70, cof71, cof72, cof73, cof74, cof75, cof98, cof99,
};

// indTot
enum TpcnIndicadorTotal : int { itSomaTotalNFe, itNaoSomaTotalNFe };

// ISSQN cSitTrib
enum TpcnISSQNcSitTrib : int {
    ISSQNcSitTribVazio, ISSQNcSitTribNORMAL, ISSQNcSitTribRETIDA,
    ISSQNcSitTribSUBSTITUTA, ISSQNcSitTribISENTA,
};

// ISSQNtot cRegTrib
enum TpcnRegTribISSQN : int {
    RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais,
    RTISSCooperativa, RTISSMEI, RTISSMEEPP, RTISSNenhum,
};

// ISSQN indISS
enum TpcnindISS : int {
    iiExigivel, iiNaoIncidencia, iiIsencao, iiExportacao, iiImunidade,
    iiExigSuspDecisaoJudicial, iiExigSuspProcessoAdm,
};

// ISSQN indIncentivo
enum TpcnindIncentivo : int { iiSim, iiNao };

// ISS withheld indicator of the service item; held in the model, not written.
enum TpcnindISSRet : int { iirSim, iirNao };

QString OrigToStr(TpcnOrigemMercadoria t);
TpcnOrigemMercadoria StrToOrig(bool &ok, const QString &s);

// csosnVazio writes as "0" but reads from the empty text.
QString CSOSNIcmsToStr(TpcnCSOSNIcms t);
TpcnCSOSNIcms StrToCSOSNIcms(bool &ok, const QString &s);

QString CSTICMSToStr(TpcnCSTIcms t);
TpcnCSTIcms StrToCSTICMS(bool &ok, const QString &s);

QString modBCToStr(TpcnDeterminacaoBaseIcms t);
TpcnDeterminacaoBaseIcms StrTomodBC(bool &ok, const QString &s);

QString modBCSTToStr(TpcnDeterminacaoBaseIcmsST t);
TpcnDeterminacaoBaseIcmsST StrTomodBCST(bool &ok, const QString &s);

QString motDesICMSToStr(TpcnMotivoDesoneracaoICMS t);
TpcnMotivoDesoneracaoICMS StrTomotDesICMS(bool &ok, const QString &s);

QString CSTIPIToStr(TpcnCstIpi t);
TpcnCstIpi StrToCSTIPI(bool &ok, const QString &s);

QString CSTPISToStr(TpcnCstPis t);
TpcnCstPis StrToCSTPIS(bool &ok, const QString &s);

QString CSTCOFINSToStr(TpcnCstCofins t);
TpcnCstCofins StrToCSTCOFINS(bool &ok, const QString &s);

QString indTotToStr(TpcnIndicadorTotal t);
TpcnIndicadorTotal StrToindTot(bool &ok, const QString &s);

QString ISSQNcSitTribToStr(TpcnISSQNcSitTrib t);
TpcnISSQNcSitTrib StrToISSQNcSitTrib(bool &ok, const QString &s);

QString RegTribISSQNToStr(TpcnRegTribISSQN t);
TpcnRegTribISSQN StrToRegTribISSQN(bool &ok, const QString &s);

QString indISSToStr(TpcnindISS t);
TpcnindISS StrToindISS(bool &ok, const QString &s);

QString indIncentivoToStr(TpcnindIncentivo t);
TpcnindIncentivo StrToindIncentivo(bool &ok, const QString &s);

// Layout ID suffix of the ICMS group of a CST ("N" + suffix); empty for
// cst45, cstVazio, cstICMSOutraUF and cstICMSSN.
QString CSTICMSToStrTagPos(TpcnCSTIcms t);
// Tag suffix of the Simples Nacional ICMS group ("ICMSSN" + suffix).
QString CSOSNToStrTagPos(TpcnCSOSNIcms t);
// Layout ID suffix of the Simples Nacional ICMS group ("N" + suffix).
QString CSOSNToStrID(TpcnCSOSNIcms t);

} // namespace pcnConversao
