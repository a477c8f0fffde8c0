// The NF-e writer's groups after the items: total, transp, cobr, pag,
// infIntermed, infAdic, exporta, compra, cana and infRespTec.
#include "nfe/model/nfe_writer_item_tables.h"
#include "nfe/model/nfe_writer_ibscbs.h"

#include "nfe/model/nfe.h"

#include "fiscal/validation/access_key.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/validation/layout_code_checks.h"
#include "fiscal/validation/state_registration_validation.h"
#include "fiscal/core/text_trim.h"

using namespace pcnConversao;
using namespace Qt::StringLiterals;

namespace pcnNFeW {

namespace {

// A money field of a totals group, with the first layout version that has it.
template <class Grupo>
struct TCampoValor {
    // Layout row in the order ID, tag, type, minimum size, maximum size, occurrence, description,
    // as GerarObservacao spells it out for wCampo. For W03 that reads vBC, tcDe2, sizes 1 to 15,
    // occurrence 1.
    TCampoLayout Campo;
    // Compared with versao >= DesdeVersao in GerarTotalICMSTotal, so 0 lets the row through for
    // every layout. With layout 3.10, vICMSDeson (3.10) is written and vFCP (4.00) is left out.
    // The ISSQNtot and retTrib loops do not read it; a new row with a later version there needs
    // its own test.
    double DesdeVersao;
    // Pointer to member, read as t.*c.Valor, so one loop can serve a whole group. The row order in
    // the table is therefore the element order in the XML, and moving a row moves the element.
    Currency Grupo::*Valor;
};

// ICMSTot (W02)
constexpr TCampoValor<TICMSTot> kICMSTot[] = {
    {{u"W03", u"vBC", tcDe2, 1, 15, 1, u"Valor da BC do ICMS"}, 0, &TICMSTot::vBC},
    {{u"W04", u"vICMS", tcDe2, 1, 15, 1, u"Valor do ICMS"}, 0, &TICMSTot::vICMS},
    {{u"W04a", u"vICMSDeson", tcDe2, 1, 15, 1, u"Valor do ICMS Desoneração"}, 3.10, &TICMSTot::vICMSDeson},
    {{u"W04c", u"vFCPUFDest", tcDe2, 1, 15, 0, u"Valor do ICMS"}, 3.10, &TICMSTot::vFCPUFDest},
    {{u"W04e", u"vICMSUFDest", tcDe2, 1, 15, 0, u"Valor do ICMS"}, 3.10, &TICMSTot::vICMSUFDest},
    {{u"W04g", u"vICMSUFRemet", tcDe2, 1, 15, 0, u"Valor do ICMS"}, 3.10, &TICMSTot::vICMSUFRemet},
    {{u"W04h", u"vFCP", tcDe2, 1, 15, 1, u"Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"}, 4.00,
     &TICMSTot::vFCP},
    {{u"W05", u"vBCST", tcDe2, 1, 15, 1, u"Valor da BC do ICMS ST"}, 0, &TICMSTot::vBCST},
    {{u"W06", u"vST", tcDe2, 1, 15, 1, u"Valor TOTAL Icms substituição Tributária"}, 0, &TICMSTot::vST},
    {{u"W06a", u"vFCPST", tcDe2, 1, 15, 1, u"Valor do FCP retido por Substituição Tributária"}, 4.00,
     &TICMSTot::vFCPST},
    {{u"W06b", u"vFCPSTRet", tcDe2, 1, 15, 1, u"Valor do FCP retido por Substituição Tributária"}, 4.00,
     &TICMSTot::vFCPSTRet},
    {{u"W07", u"vProd", tcDe2, 1, 15, 1, u"Valor Total Bruto dos Produtos ou Serviços"}, 0, &TICMSTot::vProd},
    {{u"W08", u"vFrete", tcDe2, 1, 15, 1, u"Valor Total do Frete"}, 0, &TICMSTot::vFrete},
    {{u"W09", u"vSeg", tcDe2, 1, 15, 1, u"Valor Total do Seguro"}, 0, &TICMSTot::vSeg},
    {{u"W10", u"vDesc", tcDe2, 1, 15, 1, u"Valor do desconto"}, 0, &TICMSTot::vDesc},
    {{u"W11", u"vII", tcDe2, 1, 15, 1, u"Valor do Imposto de Importação"}, 0, &TICMSTot::vII},
    {{u"W12", u"vIPI", tcDe2, 1, 15, 1, u"Valor do Imposto sobre Produtos Industrializados"}, 0, &TICMSTot::vIPI},
    {{u"W12a", u"vIPIDevol", tcDe2, 1, 15, 1, u"Valor do IPI Devolvido"}, 4.00, &TICMSTot::vIPIDevol},
    {{u"W13", u"vPIS", tcDe2, 1, 15, 1, u"Valor do PIS"}, 0, &TICMSTot::vPIS},
    {{u"W14", u"vCOFINS", tcDe2, 1, 15, 1, u"Valor do COFINS"}, 0, &TICMSTot::vCOFINS},
    {{u"W15", u"vOutro", tcDe2, 1, 15, 1, u"Outras Despesas Acessórias"}, 0, &TICMSTot::vOutro},
    {{u"W16", u"vNF", tcDe2, 1, 15, 1, u"Valor Total do DF-e"}, 0, &TICMSTot::vNF},
    {{u"W16a", u"vTotTrib", tcDe2, 1, 15, 0, u"Valor Aproximado Total de Tributos"}, 0, &TICMSTot::vTotTrib},
};

// ISSQNtot (W17): the five values that decide whether the group is written,
// dCompet, then the values of layout 3.10 on.
constexpr TCampoValor<TISSQNtot> kISSQNtotBase[] = {
    {{u"W18", u"vServ", tcDe2, 1, 15, 0,
      u"Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"},
     0, &TISSQNtot::vServ},
    {{u"W19", u"vBC", tcDe2, 1, 15, 0, u"Valor da BC do ICMS"}, 0, &TISSQNtot::vBC},
    {{u"W20", u"vISS", tcDe2, 1, 15, 0, u"Valor do Imposto sobre Serviço"}, 0, &TISSQNtot::vISS},
    {{u"W21", u"vPIS", tcDe2, 1, 15, 0, u"Valor do PIS"}, 0, &TISSQNtot::vPIS},
    {{u"W22", u"vCOFINS", tcDe2, 1, 15, 0, u"Valor do COFINS"}, 0, &TISSQNtot::vCOFINS},
};
constexpr TCampoLayout kISSQNtot_dCompet{u"W22a", u"dCompet", tcDat, 10, 10, 1, u"Data da Prestação do Serviço"};
constexpr TCampoValor<TISSQNtot> kISSQNtot310[] = {
    {{u"W22b", u"vDeducao", tcDe2, 1, 15, 0, u"Valor da Dedução"}, 3.10, &TISSQNtot::vDeducao},
    {{u"W22c", u"vOutro", tcDe2, 1, 15, 0, u"Valor Outras Deduções"}, 3.10, &TISSQNtot::vOutro},
    {{u"W22d", u"vDescIncond", tcDe2, 1, 15, 0, u"Valor Desconto Incondicionado"}, 3.10, &TISSQNtot::vDescIncond},
    {{u"W22e", u"vDescCond", tcDe2, 1, 15, 0, u"Valor Desconto Condicionado"}, 3.10, &TISSQNtot::vDescCond},
    {{u"W22f", u"vISSRet", tcDe2, 1, 15, 0, u"Valor Retenção ISS"}, 3.10, &TISSQNtot::vISSRet},
};
// Written from an enum through RegTribISSQNToStr, after the last row of the 3.10 table.
constexpr TCampoLayout kISSQNtot_cRegTrib{u"W22g", u"cRegTrib", tcStr, 1, 1, 0,
                                          u"Código do Regime Especial de Tributação"};

// Written straight under total, after the IBS/CBS totals, and not as part of a subgroup.
constexpr TCampoLayout kvNFTot{u"W60", u"vNFTot", tcDe2, 1, 15, 1, u"Valor total da NF-e com IBS / CBS / IS"};

// retTrib (W23)
constexpr TCampoValor<TretTrib> kretTrib[] = {
    {{u"W24", u"vRetPIS", tcDe2, 1, 15, 0, u"Valor Retido do PIS"}, 0, &TretTrib::vRetPIS},
    {{u"W25", u"vRetCOFINS", tcDe2, 1, 15, 0, u"Valor Retido do COFINS"}, 0, &TretTrib::vRetCOFINS},
    {{u"W26", u"vRetCSLL", tcDe2, 1, 15, 0, u"Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO"}, 0,
     &TretTrib::vRetCSLL},
    {{u"W27", u"vBCIRRF", tcDe2, 1, 15, 0, u"Base de Cálculo do IRRF"}, 0, &TretTrib::vBCIRRF},
    {{u"W28", u"vIRRF", tcDe2, 1, 15, 0, u"Valor do Imposto de Renda Retido na Fonte"}, 0, &TretTrib::vIRRF},
    {{u"W29", u"vBCRetPrev", tcDe2, 1, 15, 0, u"Base de Cálculo da Retenção da Previdência Social"}, 0,
     &TretTrib::vBCRetPrev},
    {{u"W30", u"vRetPrev", tcDe2, 1, 15, 0, u"Valor da Retenção da Previdência Social"}, 0, &TretTrib::vRetPrev},
};

// transp (X01)
constexpr TCampoLayout kTransp_modFrete{u"X02", u"modFrete", tcStr, 1, 1, 1, u"Modalidade do Frete"};
constexpr TCampoLayout kTransporta_xNome{u"X06", u"xNome", tcStr, 1, 60, 0, u"Razão Social ou Nome"};
constexpr TCampoLayout kTransporta_IE{u"X07", u"IE", tcStr, 2, 14, 0, u"Inscrição Estadual"};
constexpr TCampoLayout kTransporta_xEnder{u"X08", u"xEnder", tcStr, 1, 60, 0, u"Endereço Completo"};
constexpr TCampoLayout kTransporta_xMun{u"X09", u"xMun", tcStr, 1, 60, 0, u"Nome do Município"};
constexpr TCampoLayout kTransporta_UF{u"X10", u"UF", tcStr, 1, 2, 0, u"Sigla da UF"};
// pICMSRet is a rate among amounts, but it is a Currency member too and so fits the table. A rate
// that passes Positivo is enough to open retTransp.
constexpr TCampoValor<TretTransp> kretTranspValores[] = {
    {{u"X12", u"vServ", tcDe2, 1, 15, 1,
      u"Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"},
     0, &TretTransp::vServ},
    {{u"X13", u"vBCRet", tcDe2, 1, 15, 1, u"BC da Retenção do ICMS"}, 0, &TretTransp::vBCRet},
    {{u"X14", u"pICMSRet", tcDe2, 1, 5, 1, u"Alíquota da Retenção"}, 0, &TretTransp::pICMSRet},
    {{u"X15", u"vICMSRet", tcDe2, 1, 15, 1, u"Valor do ICMS Retido"}, 0, &TretTransp::vICMSRet},
};
constexpr TCampoLayout kretTransp_CFOP{u"X16", u"CFOP", tcEsp, 4, 4, 1, u"CFOP"};
constexpr TCampoLayout kretTransp_cMunFG{u"X17", u"cMunFG", tcStr, 7, 7, 1, u"Código do Município FG"};
constexpr TCampoLayout kVeic_placa{u"X19", u"placa", tcStr, 6, 7, 1, u"Placa do Veículo"};
constexpr TCampoLayout kVeic_UF{u"X20", u"UF", tcStr, 2, 2, 1, u"Sigla da UF"};
constexpr TCampoLayout kVeic_RNTC{u"X21", u"RNTC", tcStr, 1, 20, 0, u"Registro Nacional de Transportador de Carga (ANTT)"};
// The trailer fields repeat the sizes of the vehicle fields under their own IDs, so that an alert
// points at X23 to X25 and not at X19 to X21. A change of size has to be made in both sets.
constexpr TCampoLayout kReboque_placa{u"X23", u"placa", tcStr, 6, 7, 1, u"Placa do Veículo"};
constexpr TCampoLayout kReboque_UF{u"X24", u"UF", tcStr, 2, 2, 1, u"Sigla da UF"};
constexpr TCampoLayout kReboque_RNTC{u"X25", u"RNTC", tcStr, 1, 20, 0,
                                     u"Registro Nacional de Transportador de Carga (ANTT)"};
constexpr TCampoLayout kTransp_vagao{u"X25a", u"vagao", tcStr, 1, 20, 0, u"Identificação do vagão"};
constexpr TCampoLayout kTransp_balsa{u"X25b", u"balsa", tcStr, 1, 20, 0, u"Identificação da balsa"};
constexpr TCampoLayout kVol_qVol{u"X27", u"qVol", tcInt, 1, 15, 1, u"Quantidade de volumes transportados"};
constexpr TCampoLayout kVol_esp{u"X28", u"esp", tcStr, 1, 60, 0, u"Espécie dos volumes transportados"};
constexpr TCampoLayout kVol_marca{u"X29", u"marca", tcStr, 1, 60, 0, u"Marca dos volumes transportados"};
constexpr TCampoLayout kVol_nVol{u"X30", u"nVol", tcStr, 1, 60, 0, u"Numeração dos volumes transportados"};
constexpr TCampoLayout kVol_pesoL{u"X31", u"pesoL", tcDe3, 1, 15, 0, u"Peso Líquido (em kg)"};
constexpr TCampoLayout kVol_pesoB{u"X32", u"pesoB", tcDe3, 1, 15, 0, u"Peso Bruto (em kg)"};
constexpr TCampoLayout kLacres_nLacre{u"X34", u"nLacre", tcStr, 1, 60, 1, u"Número dos Lacres"};

// cobr (Y01); the occurrence of the fat fields is set per option and version
constexpr TCampoLayout kFat_nFat{u"Y03", u"nFat", tcStr, 1, 60, 0, u"Número da fatura"};
constexpr TCampoLayout kFat_vOrig{u"Y04", u"vOrig", tcDe2, 1, 15, 0, u"Valor Original da Fatura"};
constexpr TCampoLayout kFat_vDesc{u"Y05", u"vDesc", tcDe2, 1, 15, 0, u"Valor do desconto"};
constexpr TCampoLayout kFat_vLiq{u"Y06", u"vLiq", tcDe2, 1, 15, 0, u"Valor Líquido da Fatura"};
constexpr TCampoLayout kDup_nDup{u"Y08", u"nDup", tcStr, 1, 60, 0, u"Número da duplicata"};
constexpr TCampoLayout kDup_dVenc{u"Y09", u"dVenc", tcDat, 10, 10, 0, u"Data de vencimento"};
// Keeps the occurrence given here in every version, while nDup and dVenc get theirs from
// GerarCobrDup.
constexpr TCampoLayout kDup_vDup{u"Y10", u"vDup", tcDe2, 1, 15, 1, u"Valor da duplicata"};

// pag (YA01)
constexpr TCampoLayout kPag_indPag{u"YA01b", u"indPag", tcStr, 1, 1, 0, u"Indicador da forma de pagamento"};
constexpr TCampoLayout kPag_tPag{u"YA02", u"tPag", tcStr, 2, 2, 1, u"Forma de Pagamento"};
constexpr TCampoLayout kPag_xPag{u"YA02a", u"xPag", tcStr, 2, 60, 0, u"Descrição da forma de Pagamento"};
constexpr TCampoLayout kPag_vPag{u"YA03", u"vPag", tcDe2, 1, 15, 1, u"Valor do Pagamento"};
constexpr TCampoLayout kCard_tpIntegra{u"YA04a", u"tpIntegra", tcStr, 1, 1, 1, u"Tipo de Integração para pagamento"};
constexpr TCampoLayout kCard_CNPJ{u"YA05", u"CNPJ", tcStr, 14, 14, 0, u"CNPJ(MF)"};
constexpr TCampoLayout kCard_tBand{u"YA06", u"tBand", tcStr, 2, 2, 0, u"Bandeira da Operadora de Cartão"};
constexpr TCampoLayout kCard_cAut{u"YA07", u"cAut", tcStr, 1, 20, 0, u"Número da Autorização"};
constexpr TCampoLayout kPag_vTroco{u"YA09", u"vTroco", tcDe2, 1, 15, 0, u"Valor do Pagamento"};

// infIntermed (YB01)
constexpr TCampoLayout kIntermed_CNPJ{u"YB02", u"CNPJ", tcStr, 14, 14, 1, u"CNPJ do Intermediador da Transação"};
constexpr TCampoLayout kIntermed_idCadIntTran{
    u"YB03", u"idCadIntTran", tcStr, 2, 60, 1,
    u"Nome do usuário ou identificação do perfil do vendedor no site do intermediador"};

// infAdic (Z01)
constexpr TCampoLayout kInfAdic_infAdFisco{u"Z02", u"infAdFisco", tcStr, 1, 2000, 0,
                                           u"Informações adicionais de interesse do Fisco"};
constexpr TCampoLayout kInfAdic_infCpl{u"Z03", u"infCpl", tcStr, 1, 5000, 0,
                                       u"Informações complementares de interesse do contribuinte"};
constexpr TCampoLayout kObsCont_xTexto{u"Z06", u"xTexto", tcStr, 1, 60, 1, u"Conteúdo do Campo"};
constexpr TCampoLayout kObsFisco_xTexto{u"Z09", u"xTexto", tcStr, 1, 60, 1, u"Conteúdo do Campo"};
constexpr TCampoLayout kProcRef_nProc{u"Z11", u"nProc", tcStr, 1, 60, 1, u"Identificador do processo ou ato concessório"};
constexpr TCampoLayout kProcRef_indProc{u"Z12", u"indProc", tcStr, 1, 1, 1, u"Indicador da origem do processo"};

// exporta (ZA01), compra (ZB01)
constexpr TCampoLayout kExporta_UFEmbarq{u"ZA02", u"UFEmbarq", tcStr, 2, 2, 1,
                                         u"Sigla da UF onde ocorrerá o embarque dos produtos"};
constexpr TCampoLayout kExporta_xLocEmbarq{u"ZA03", u"xLocEmbarq", tcStr, 1, 60, 1,
                                           u"Local onde ocorrerá o embarque dos produtos"};
// UFSaidaPais and xLocExporta share the IDs ZA02 and ZA03 with the older UFEmbarq and xLocEmbarq.
// GerarExporta picks one pair by layout version, so the two tags of one ID do not meet in the same
// document.
constexpr TCampoLayout kExporta_UFSaidaPais{u"ZA02", u"UFSaidaPais", tcStr, 2, 2, 1,
                                            u"Sigla da UF onde ocorrerá o embarque dos produtos"};
constexpr TCampoLayout kExporta_xLocExporta{u"ZA03", u"xLocExporta", tcStr, 1, 60, 1,
                                            u"Local onde ocorrerá o embarque dos produtos"};
constexpr TCampoLayout kExporta_xLocDespacho{u"ZA04", u"xLocDespacho", tcStr, 1, 60, 0, u"Local de Despacho"};
constexpr TCampoLayout kCompra_xNEmp{u"ZB02", u"xNEmp", tcStr, 1, 22, 0, u"Nota de Empenho"};
constexpr TCampoLayout kCompra_xPed{u"ZB03", u"xPed", tcStr, 1, 60, 0, u"Pedido"};
constexpr TCampoLayout kCompra_xCont{u"ZB04", u"xCont", tcStr, 1, 60, 0, u"Contrato"};

// cana (ZC01)
constexpr TCampoLayout kCana_safra{u"ZC02", u"safra", tcStr, 4, 9, 0, u"Identificação da safra"};
constexpr TCampoLayout kCana_ref{u"ZC03", u"ref", tcStr, 4, 9, 0, u"Mês e ano de referência"};
constexpr TCampoLayout kForDia_qtde{u"ZC06", u"qtde", tcDe10, 11, 21, 1, u"Quantidade"};
constexpr TCampoLayout kCana_qTotMes{u"ZC07", u"qTotMes", tcDe10, 1, 21, 1, u"Quantidade Total do Mês"};
constexpr TCampoLayout kCana_qTotAnt{u"ZC08", u"qTotAnt", tcDe10, 1, 21, 1, u"Quantidade Total Anterior"};
constexpr TCampoLayout kCana_qTotGer{u"ZC09", u"qTotGer", tcDe10, 1, 21, 1, u"Quantidade Total Geral"};
constexpr TCampoLayout kDeduc_xDed{u"ZC11", u"xDed", tcStr, 1, 60, 1, u"Descrição da Dedução"};
constexpr TCampoLayout kDeduc_vDed{u"ZC12", u"vDed", tcDe2, 1, 15, 1, u"Valor da Dedução"};
constexpr TCampoLayout kCana_vFor{u"ZC13", u"vFor", tcDe2, 1, 15, 1, u"Valor dos Fornecimentos"};
constexpr TCampoLayout kCana_vTotDed{u"ZC14", u"vTotDed", tcDe2, 1, 15, 1, u"Valor Total da Dedução"};
constexpr TCampoLayout kCana_vLiqFor{u"ZC15", u"vLiqFor", tcDe2, 1, 15, 1, u"Valor Líquido dos Fornecimentos"};

// infRespTec (#081)
constexpr TCampoLayout kRespTec_xContato{u"#083", u"xContato", tcStr, 2, 60, 1, u"Nome do Contato"};
constexpr TCampoLayout kRespTec_email{u"#084", u"email", tcStr, 6, 60, 1, u"Endereço de Email"};
constexpr TCampoLayout kRespTec_fone{u"#085", u"fone", tcStr, 7, 12, 1, u"Telefone"};
constexpr TCampoLayout kRespTec_idCSRT{u"#086", u"idCSRT", tcInt, 2, 2, 1,
                                       u"Identificador CSRT - Código de Segurança do Responsável Técnico"};
constexpr TCampoLayout kRespTec_hashCSRT{u"#087", u"hashCSRT", tcStr, 28, 28, 1,
                                         u"Hash do CSRT - Código de Segurança do Responsável Técnico"};

// Text made of blanks counts as not filled in. The trimmed copy serves the test alone; callers
// pass the original string on to the writer.
bool Preenchido(const QString &s) { return !Trim(s).isEmpty(); }

} // namespace

// Writes total with its children in schema order. ICMSTot is written for every note, whereas
// ISSQNtot and retTrib decide for themselves whether they have content and otherwise write
// nothing. The order of these calls is the order of the elements in the XML.
void TNFeW::GerarTotal()
{
    Gerador.wGrupo(u"total"_s, u"W01"_s);
    GerarTotalICMSTotal();
    GerarTotalISSQNtot();
    GerarTotalretTrib();
    // Tested before it is dereferenced: a note without IBS/CBS totals gets no such group.
    if (NFe.Total.IBSCBSTot)
        GerarIBSCBSTot(Gerador, *NFe.Total.IBSCBSTot);
    // The test is for presence and comes before the dereference. The amount itself plays no part
    // in the decision.
    if (NFe.Total.vNFTot)
        Campo(kvNFTot, *NFe.Total.vNFTot);
    Gerador.wGrupo(u"/total"_s);
}

// Walks kICMSTot from top to bottom and hands over the rows that the layout version already knows.
// There is no test for content, so a note with zero totals still gets the group.
void TNFeW::GerarTotalICMSTotal()
{
    const TICMSTot &t = NFe.Total.ICMSTot;
    const double versao = Versao();
    Gerador.wGrupo(u"ICMSTot"_s, u"W02"_s);
    for (const auto &c : kICMSTot)
        if (versao >= c.DesdeVersao)
            Campo(c.Campo, t.*c.Valor);
    Gerador.wGrupo(u"/ICMSTot"_s);
}

// Goes through the base table twice: once to find out whether there is something to write, once to
// write it. The decision falls before wGrupo, because an opened group has to be closed again and
// would leave an empty element.
void TNFeW::GerarTotalISSQNtot()
{
    const TISSQNtot &t = NFe.Total.ISSQNtot;
    bool algum = false;
    // One base value that passes Positivo opens the group, and then all five rows are handed to
    // Campo, including the zero ones. With vServ = 100.00 and the others zero, Campo still sees
    // five values.
    for (const auto &c : kISSQNtotBase)
        algum = algum || Positivo(t.*c.Valor);
    if (!algum)
        return;

    const double versao = Versao();
    Gerador.wGrupo(u"ISSQNtot"_s, u"W17"_s);
    for (const auto &c : kISSQNtotBase)
        Campo(c.Campo, t.*c.Valor);
    // One test covers dCompet, the whole 3.10 table and cRegTrib, so a layout before 3.10 ends the
    // group after vCOFINS.
    if (versao >= 3.10) {
        Campo(kISSQNtot_dCompet, t.dCompet);
        for (const auto &c : kISSQNtot310)
            Campo(c.Campo, t.*c.Valor);
        // RTISSNenhum stands for no special regime, and the element is then left out instead of
        // being written with an empty or neutral code.
        if (t.cRegTrib != RTISSNenhum)
            Campo(kISSQNtot_cRegTrib, RegTribISSQNToStr(t.cRegTrib));
    }
    Gerador.wGrupo(u"/ISSQNtot"_s);
}

// Works like GerarTotalISSQNtot but with a single table: the same seven rows decide whether
// retTrib is opened and fill it. A row added to kretTrib therefore takes part in both steps at
// once.
void TNFeW::GerarTotalretTrib()
{
    const TretTrib &t = NFe.Total.retTrib;
    bool algum = false;
    for (const auto &c : kretTrib)
        algum = algum || Positivo(t.*c.Valor);
    if (!algum)
        return;
    Gerador.wGrupo(u"retTrib"_s, u"W23"_s);
    for (const auto &c : kretTrib)
        Campo(c.Campo, t.*c.Valor);
    Gerador.wGrupo(u"/retTrib"_s);
}

// Writes transp for every note, since modFrete has to be stated even when nothing is transported.
// The helper methods read NFe.Transp themselves and skip their own group when it has no content.
// Their order, with vagao and balsa between reboque and vol, is the element order of the XML.
void TNFeW::GerarTransp()
{
    const TTransp &t = NFe.Transp;
    Gerador.wGrupo(u"transp"_s, u"X01"_s);
    Campo(kTransp_modFrete, modFreteToStr(t.modFrete));
    GerarTranspTransporta();
    GerarTranspRetTransp();
    GerarTranspVeicTransp();
    GerarTranspReboque();
    Campo(kTransp_vagao, t.vagao);
    Campo(kTransp_balsa, t.balsa);
    GerarTranspVol();
    Gerador.wGrupo(u"/transp"_s);
}

// Writes the carrier when at least one of its six texts is filled in. Invalid content raises an
// alert but does not stop the writing, so the element and the alert can both appear.
void TNFeW::GerarTranspTransporta()
{
    const TTransporta &t = NFe.Transp.Transporta;
    if (!Preenchido(t.CNPJCPF) && !Preenchido(t.xNome) && !Preenchido(t.IE) && !Preenchido(t.xEnder) &&
        !Preenchido(t.xMun) && !Preenchido(t.UF))
        return;

    Gerador.wGrupo(u"transporta"_s, u"X03"_s);
    // Two IDs are passed, X04 and X05, because the same member holds either a CNPJ or a CPF and
    // the writer picks the element. A carrier known by name alone skips the call.
    if (Preenchido(t.CNPJCPF))
        Gerador.wCampoCNPJCPF(u"X04"_s, u"X05"_s, t.CNPJCPF);
    Campo(kTransporta_xNome, t.xNome);
    // The element gets the result of InscricaoEstadual, while the checks below look at the
    // registration as it was entered.
    Campo(kTransporta_IE, InscricaoEstadual(t.IE));
    if (!Isento(t.IE)) {
        // Runs when the option is on and a registration is present. The state is part of the check
        // because the rules for the number differ by UF, so t.UF has to match the state that
        // issued it.
        if (Opcoes.ValidarInscricoes && !t.IE.isEmpty() && !pcnAuxiliar::ValidarIE(t.IE, t.UF))
            Alerta(kTransporta_IE, kConteudoInvalido);
    }
    Campo(kTransporta_xEnder, t.xEnder);
    Campo(kTransporta_xMun, t.xMun);
    // Here a blank UF skips both the element and its check, unlike the vehicle and trailer groups,
    // which check the UF in either case.
    if (Preenchido(t.UF)) {
        Campo(kTransporta_UF, t.UF);
        if (!pcnAuxiliar::ValidarUF(t.UF))
            Alerta(kTransporta_UF, kConteudoInvalido);
    }
    Gerador.wGrupo(u"/transporta"_s);
}

// Opens retTransp when the CFOP is filled in, the municipality code is above zero or one of the
// four table values passes Positivo. Once open, all the fields are handed over, whichever of them
// opened the group.
void TNFeW::GerarTranspRetTransp()
{
    const TretTransp &r = NFe.Transp.retTransp;
    bool algum = Preenchido(r.CFOP) || r.cMunFG > 0;
    for (const auto &c : kretTranspValores)
        algum = algum || Positivo(r.*c.Valor);
    if (!algum)
        return;

    Gerador.wGrupo(u"retTransp"_s, u"X11"_s);
    for (const auto &c : kretTranspValores)
        Campo(c.Campo, r.*c.Valor);
    // Removes the dot of the usual notation, so "5.353" becomes "5353" and fits the fixed size of
    // 4.
    Campo(kretTransp_CFOP, FisUtil::OnlyNumber(r.CFOP));
    // The code is held as a number and turned into text because its layout row is a string of
    // exactly 7 characters.
    Campo(kretTransp_cMunFG, QString::number(r.cMunFG));
    // The check follows the field, and its alert is added to what has been written; the group goes
    // on to its closing tag either way.
    if (!pcnAuxiliar::ValidarMunicipio(r.cMunFG))
        Alerta(kretTransp_cMunFG, kConteudoInvalido);
    Gerador.wGrupo(u"/retTransp"_s);
}

// Writes the vehicle when plate, UF or RNTC is filled in. The UF is checked whenever the group is
// written, even if the plate alone opened it.
void TNFeW::GerarTranspVeicTransp()
{
    const TveicTransp &v = NFe.Transp.veicTransp;
    if (!Preenchido(v.placa) && !Preenchido(v.UF) && !Preenchido(v.RNTC))
        return;
    Gerador.wGrupo(u"veicTransp"_s, u"X18"_s);
    Campo(kVeic_placa, v.placa);
    Campo(kVeic_UF, v.UF);
    if (!pcnAuxiliar::ValidarUF(v.UF))
        Alerta(kVeic_UF, kConteudoInvalido);
    Campo(kVeic_RNTC, v.RNTC);
    Gerador.wGrupo(u"/veicTransp"_s);
}

// Writes one reboque group per trailer, without testing for content, so an entry added to the
// collection appears even if its texts are blank.
void TNFeW::GerarTranspReboque()
{
    const TreboqueCollection &reboques = NFe.Transp.Reboque;
    // The limit gives one alert and cuts nothing off: six trailers produce the alert and still six
    // groups.
    if (reboques.Count() > 5)
        AlertaOcorrencias(u"X22"_s, u"reboque"_s, u"Reboque"_s, 5);
    for (int i = 0; i < reboques.Count(); ++i) {
        const TreboqueCollectionItem &r = reboques[i];
        Gerador.wGrupo(u"reboque"_s, u"X22"_s);
        Campo(kReboque_placa, r.placa);
        Campo(kReboque_UF, r.UF);
        if (!pcnAuxiliar::ValidarUF(r.UF))
            Alerta(kReboque_UF, kConteudoInvalido);
        Campo(kReboque_RNTC, r.RNTC);
        Gerador.wGrupo(u"/reboque"_s);
    }
}

// Writes one vol group per entry, and none for an empty collection. The number of volumes is not
// limited here.
void TNFeW::GerarTranspVol()
{
    const TVolCollection &vols = NFe.Transp.Vol;
    for (int i = 0; i < vols.Count(); ++i) {
        const TVolCollectionItem &v = vols[i];
        Gerador.wGrupo(u"vol"_s, u"X26"_s);
        Campo(kVol_qVol, v.qVol);
        Campo(kVol_esp, v.esp);
        Campo(kVol_marca, v.marca);
        Campo(kVol_nVol, v.nVol);
        Campo(kVol_pesoL, v.pesoL);
        Campo(kVol_pesoB, v.pesoB);
        // Called before vol is closed, so that the seals land inside the volume they belong to.
        // The index is passed because the helper fetches the volume again from NFe.
        GerarTranspVolLacres(i);
        Gerador.wGrupo(u"/vol"_s);
    }
}

// Writes the seals of volume i, one lacres group per seal. The index must be a valid position in
// NFe.Transp.Vol, which the loop in GerarTranspVol ensures.
void TNFeW::GerarTranspVolLacres(int i)
{
    const TLacresCollection &lacres = NFe.Transp.Vol[i].Lacres;
    for (int j = 0; j < lacres.Count(); ++j) {
        Gerador.wGrupo(u"lacres"_s, u"X33"_s);
        Campo(kLacres_nLacre, lacres[j].nLacre);
        Gerador.wGrupo(u"/lacres"_s);
    }
}

// Opens cobr when there is invoice data or at least one instalment. The invoice half of the
// condition is the same as in GerarCobrFat; a field added to one has to be added to the other, or
// the fat group could be lost or cobr left empty.
void TNFeW::GerarCobr()
{
    const TCobr &c = NFe.Cobr;
    if (!Preenchido(c.Fat.nFat) && !Positivo(c.Fat.vOrig) && !Positivo(c.Fat.vDesc) && !Positivo(c.Fat.vLiq) &&
        c.Dup.Count() == 0)
        return;
    Gerador.wGrupo(u"cobr"_s, u"Y01"_s);
    GerarCobrFat();
    GerarCobrDup();
    Gerador.wGrupo(u"/cobr"_s);
}

void TNFeW::GerarCobrFat()
{
    const TFat &f = NFe.Cobr.Fat;
    // Repeats the test of GerarCobr because cobr may have been opened by instalments alone, in
    // which case no fat group may follow.
    if (!Preenchido(f.nFat) && !Positivo(f.vOrig) && !Positivo(f.vDesc) && !Positivo(f.vLiq))
        return;
    // This value replaces the occurrence in the four layout rows. Layout 4.00 with the option on
    // gives 1; 4.00 with the option off gives 0, and so does 3.10 with the option on.
    const int ocorrencias = (Opcoes.CamposFatObrigatorios && Versao() >= 4.00) ? 1 : 0;
    Gerador.wGrupo(u"fat"_s, u"Y02"_s);
    Campo(kFat_nFat, ocorrencias, f.nFat);
    Campo(kFat_vOrig, ocorrencias, f.vOrig);
    Campo(kFat_vDesc, ocorrencias, f.vDesc);
    Campo(kFat_vLiq, ocorrencias, f.vLiq);
    Gerador.wGrupo(u"/fat"_s);
}

// Writes one dup group per instalment, in the order of the collection.
void TNFeW::GerarCobrDup()
{
    const TDupCollection &dups = NFe.Cobr.Dup;
    // From layout 4.00 on, number and due date get occurrence 1; before that they get 0. Unlike in
    // the fat group, no option has a say in this.
    const int ocorrencias = Versao() >= 4.00 ? 1 : 0;
    for (int i = 0; i < dups.Count(); ++i) {
        const TDupCollectionItem &d = dups[i];
        Gerador.wGrupo(u"dup"_s, u"Y07"_s);
        Campo(kDup_nDup, ocorrencias, d.nDup);
        Campo(kDup_dVenc, ocorrencias, d.dVenc);
        Campo(kDup_vDup, d.vDup);
        Gerador.wGrupo(u"/dup"_s);
    }
    // 120 instalments pass and the 121st raises the alert. The groups have been written by then
    // and stay in the document.
    if (dups.Count() > 120)
        AlertaOcorrencias(u"Y07"_s, u"dup"_s, u"Numero do item"_s, 120);
}

// Writes the payments in one of two shapes. From layout 4.00 on, a single pag holds a detPag per
// payment and ends with vTroco; before that, each payment is a pag of its own and there is no
// change amount. Two payments thus give one pag with two detPag, or two pag.
void TNFeW::Gerarpag()
{
    const TpagCollection &pags = NFe.pag;
    const bool v400 = Versao() >= 4.00;
    // The outer group is opened before the loop, so a 4.00 document without payments still has a
    // pag element, holding just what Campo makes of vTroco.
    if (v400)
        Gerador.wGrupo(u"pag"_s, u"YA01"_s);
    for (int i = 0; i < pags.Count(); ++i) {
        const TpagCollectionItem &p = pags[i];
        if (v400) {
            Gerador.wGrupo(u"detPag"_s, u"YA01a"_s);
            // indPag belongs to the 4.00 shape and comes first in detPag, ahead of tPag.
            Campo(kPag_indPag, IndpagToStr(p.indPag));
        } else {
            Gerador.wGrupo(u"pag"_s, u"YA01"_s);
        }
        Campo(kPag_tPag, FormaPagamentoToStr(p.tPag));
        Campo(kPag_xPag, p.xPag);
        Campo(kPag_vPag, p.vPag);
        // Cards and PIX dinâmico carry the card group (rule YA04-10).
        if ((p.tPag == fpCartaoCredito || p.tPag == fpCartaoDebito || p.tPag == fpPagamentoInstantaneo) &&
            (!p.CNPJ.isEmpty() || p.tpIntegra != tiNaoInformado)) {
            Gerador.wGrupo(u"card"_s, u"YA04"_s);
            Campo(kCard_tpIntegra, tpIntegraToStr(p.tpIntegra));
            // The CNPJ decides about card brand and authorisation number as well. A debit card
            // with an integration type but no CNPJ gives a card group with tpIntegra alone, even
            // if cAut is filled in.
            if (!p.CNPJ.isEmpty()) {
                Campo(kCard_CNPJ, p.CNPJ);
                Campo(kCard_tBand, BandeiraCartaoToStr(p.tBand));
                Campo(kCard_cAut, p.cAut);
            }
            Gerador.wGrupo(u"/card"_s);
        }
        // Has to mirror the choice made at the top of the loop; a closing tag of the other shape
        // would break the nesting.
        Gerador.wGrupo(v400 ? u"/detPag"_s : u"/pag"_s);
    }
    // vTroco concerns the sale as a whole, so it is read from the collection and not from a
    // payment, and is written after the last detPag.
    if (v400) {
        Campo(kPag_vTroco, pags.vTroco);
        Gerador.wGrupo(u"/pag"_s);
    }
    // Counts payments, not pag elements: in layout 4.00 there is one pag, but 101 detPag entries
    // still raise the alert.
    if (pags.Count() > 100)
        AlertaOcorrencias(u"YA01"_s, u"pag"_s, QString(), 100);
}

// Either of the two values opens the group, and then both are handed to Campo with occurrence 1.
// Filling in one of them therefore also brings the other under the writer's checks.
void TNFeW::GerarInfIntermed()
{
    const TinfIntermed &i = NFe.infIntermed;
    if (!Preenchido(i.CNPJ) && !Preenchido(i.idCadIntTran))
        return;
    Gerador.wGrupo(u"infIntermed"_s, u"YB01"_s);
    Campo(kIntermed_CNPJ, i.CNPJ);
    Campo(kIntermed_idCadIntTran, i.idCadIntTran);
    Gerador.wGrupo(u"/infIntermed"_s);
}

// Opens infAdic for a filled text or for an entry in one of the three collections. The collections
// count by size, so an obsCont entry with blank texts is enough to open the group.
void TNFeW::GerarInfAdic()
{
    const TInfAdic &a = NFe.InfAdic;
    if (!Preenchido(a.infAdFisco) && !Preenchido(a.infCpl) && a.obsCont.Count() == 0 && a.obsFisco.Count() == 0 &&
        a.procRef.Count() == 0)
        return;
    Gerador.wGrupo(u"infAdic"_s, u"Z01"_s);
    Campo(kInfAdic_infAdFisco, a.infAdFisco);
    Campo(kInfAdic_infCpl, a.infCpl);
    GerarInfAdicObsCont();
    GerarInfAdicObsFisco();
    GerarInfAdicProcRef();
    Gerador.wGrupo(u"/infAdic"_s);
}

namespace {

// One obsCont or obsFisco entry: the group with its xCampo attribute, the
// attribute's checks (IDs with the letter O) and xTexto.
void GerarObservacao(pcnGerador::TGerador &g, const QString &grupo, const QString &idGrupo, const QString &idCampo,
                     const TCampoLayout &xTexto, const QString &xCampo, const QString &texto)
{
    const QString descricao = u"Identificação do Campo"_s;
    // The attribute travels as part of the group name, giving an opening tag of the form obsCont
    // xCampo="...".
    g.wGrupo(grupo + u" xCampo=\""_s + xCampo + u'"', idGrupo);
    const QString aparado = Trim(xCampo);
    // Length and emptiness are judged without the outer blanks: a name of 20 letters between two
    // blanks counts as 20 and raises no alert, while 21 letters do.
    if (aparado.size() > 20)
        g.wAlerta(idCampo, u"xCampo"_s, descricao, u"Tamanho maior que o máximo permitido"_s);
    if (aparado.isEmpty())
        g.wAlerta(idCampo, u"xCampo"_s, descricao, u"Nenhum valor informado"_s);
    // A free function has no access to the member Campo, so the layout row is taken apart by hand.
    // The text goes between the occurrence and the description.
    g.wCampo(xTexto.Tipo, xTexto.ID, xTexto.Tag, xTexto.Min, xTexto.Max, xTexto.Ocorrencias, texto, xTexto.Descricao);
    // Takes the bare name, since an XML closing tag cannot repeat the attribute of the opening
    // one.
    g.wFecharGrupo(grupo);
}

} // namespace

// Writes the taxpayer's remarks through GerarObservacao. More than 10 entries raise one alert,
// placed ahead of the alerts of the single entries, and the surplus is still written.
void TNFeW::GerarInfAdicObsCont()
{
    const TobsContCollection &obs = NFe.InfAdic.obsCont;
    if (obs.Count() > 10)
        AlertaOcorrencias(u"Z04"_s, u"obsCont"_s, u"Observações de interesse do contribuite"_s, 10);
    for (int i = 0; i < obs.Count(); ++i)
        GerarObservacao(Gerador, u"obsCont"_s, u"Z04"_s, u"ZO5"_s, kObsCont_xTexto, obs[i].xCampo, obs[i].xTexto);
}

// The counterpart of GerarInfAdicObsCont for the tax authority's remarks, with the same limit of
// 10 and its own IDs. Here xCampo is trimmed before the call, so the attribute is written without
// outer blanks.
void TNFeW::GerarInfAdicObsFisco()
{
    const TobsFiscoCollection &obs = NFe.InfAdic.obsFisco;
    if (obs.Count() > 10)
        AlertaOcorrencias(u"Z07"_s, u"obsFisco"_s, u"Observações de interesse do fisco"_s, 10);
    for (int i = 0; i < obs.Count(); ++i)
        GerarObservacao(Gerador, u"obsFisco"_s, u"Z07"_s, u"ZO8"_s, kObsFisco_xTexto, Trim(obs[i].xCampo),
                        obs[i].xTexto);
}

// Writes one procRef group per referenced process. There is no limit on their number here.
void TNFeW::GerarInfAdicProcRef()
{
    const TprocRefCollection &refs = NFe.InfAdic.procRef;
    for (int i = 0; i < refs.Count(); ++i) {
        Gerador.wGrupo(u"procRef"_s, u"Z10"_s);
        Campo(kProcRef_nProc, refs[i].nProc);
        Campo(kProcRef_indProc, indProcToStr(refs[i].indProc));
        Gerador.wGrupo(u"/procRef"_s);
    }
}

// Writes the place of export with the members and tags that fit the layout: UFSaidaPais and
// xLocExporta from 3.10 on, UFEmbarq and xLocEmbarq before. Members of the other pair are ignored,
// so a 3.10 note that fills in just UFembarq gets no exporta group.
void TNFeW::GerarExporta()
{
    const TExporta &e = NFe.exporta;
    const bool v310 = Versao() >= 3.10;
    // Both branches are members of the same type, so the reference binds to the chosen member
    // itself and no temporary is made.
    const QString &uf = v310 ? e.UFSaidaPais : e.UFembarq;
    const QString &local = v310 ? e.xLocExporta : e.xLocEmbarq;
    if (!Preenchido(uf) && !Preenchido(local))
        return;

    // Chosen once for both the field and its alert, so the two name the same tag.
    const TCampoLayout &campoUF = v310 ? kExporta_UFSaidaPais : kExporta_UFEmbarq;
    Gerador.wGrupo(u"exporta"_s, u"ZA01"_s);
    Campo(campoUF, uf);
    if (!pcnAuxiliar::ValidarUF(uf))
        Gerador.wAlerta(Texto(campoUF.ID), Texto(campoUF.Tag), Texto(campoUF.Descricao), kConteudoInvalido);
    Campo(v310 ? kExporta_xLocExporta : kExporta_xLocEmbarq, local);
    // xLocDespacho exists from 3.10 on. It does not open the group by itself; state or place has
    // to be filled in first.
    if (v310)
        Campo(kExporta_xLocDespacho, e.xLocDespacho);
    Gerador.wGrupo(u"/exporta"_s);
}

// Writes the purchase data when at least one of the three texts is filled in.
void TNFeW::GerarCompra()
{
    const TCompra &c = NFe.compra;
    if (!Preenchido(c.xNEmp) && !Preenchido(c.xPed) && !Preenchido(c.xCont))
        return;
    Gerador.wGrupo(u"compra"_s, u"ZB01"_s);
    Campo(kCompra_xNEmp, c.xNEmp);
    Campo(kCompra_xPed, c.xPed);
    Campo(kCompra_xCont, c.xCont);
    Gerador.wGrupo(u"/compra"_s);
}

// Writes the sugar cane group. Harvest, reference month, daily supplies or deductions open it; the
// totals do not, so a note with nothing but vFor gets no group. The daily supplies come before the
// quantity totals and the deductions before the money totals, as the element order demands.
void TNFeW::GerarCana()
{
    const TCana &c = NFe.cana;
    if (!Preenchido(c.safra) && !Preenchido(c.ref) && c.fordia.Count() == 0 && c.deduc.Count() == 0)
        return;
    Gerador.wGrupo(u"cana"_s, u"ZC01"_s);
    Campo(kCana_safra, c.safra);
    Campo(kCana_ref, c.ref);
    GerarforDia();
    Campo(kCana_qTotMes, c.qTotMes);
    Campo(kCana_qTotAnt, c.qTotAnt);
    Campo(kCana_qTotGer, c.qTotGer);
    GerarDeduc();
    Campo(kCana_vFor, c.vFor);
    Campo(kCana_vTotDed, c.vTotDed);
    Campo(kCana_vLiqFor, c.vLiqFor);
    Gerador.wGrupo(u"/cana"_s);
}

// Writes one forDia group per entry, inside the cana group opened by the caller. The limit of 31
// is the length of the longest month; more entries raise one alert and are still written.
void TNFeW::GerarforDia()
{
    const TForDiaCollection &dias = NFe.cana.fordia;
    if (dias.Count() > 31)
        AlertaOcorrencias(u"ZC04"_s, u"forDia"_s, u"Grupo de Fornecimento diário de cana"_s, 31);
    for (int i = 0; i < dias.Count(); ++i) {
        // The day is an attribute of the group, so the 5th gives forDia dia="5", without a leading
        // zero. It is taken from the entry and not from its position, which means that days
        // without supply can be left out.
        Gerador.wGrupo(u"forDia dia=\""_s + QString::number(dias[i].dia) + u'"', u"ZC04"_s);
        Campo(kForDia_qtde, dias[i].qtde);
        Gerador.wGrupo(u"/forDia"_s);
    }
}

// Writes one deduc group per deduction. The eleventh entry raises the alert, and the loop still
// writes it.
void TNFeW::GerarDeduc()
{
    const TDeducCollection &deducoes = NFe.cana.deduc;
    if (deducoes.Count() > 10)
        AlertaOcorrencias(u"ZC10"_s, u"deduc"_s, u"Grupo de Deduções – Taxas e Contribuições"_s, 10);
    for (int i = 0; i < deducoes.Count(); ++i) {
        Gerador.wGrupo(u"deduc"_s, u"ZC10"_s);
        Campo(kDeduc_xDed, deducoes[i].xDed);
        Campo(kDeduc_vDed, deducoes[i].vDed);
        Gerador.wGrupo(u"/deduc"_s);
    }
}

// Writes the technical contact, with the CNPJ as the condition for the whole group: contact name,
// email and phone without it lead to no output.
void TNFeW::GerarinfRespTec()
{
    const TinfRespTec &r = NFe.infRespTec;
    if (r.CNPJ.isEmpty())
        return;
    Gerador.wGrupo(u"infRespTec"_s, u"#081"_s);
    Gerador.wCampoCNPJ(u"#82"_s, r.CNPJ, 1058, true);
    Campo(kRespTec_xContato, r.xContato);
    Campo(kRespTec_email, r.email);
    Campo(kRespTec_fone, r.fone);
    // Identifier and code are needed together, since the hash is of use to the receiver only with
    // the number of the code it was made from. With one of them missing, both elements are left
    // out.
    if (IdCSRT != 0 && !CSRT.isEmpty()) {
        Campo(kRespTec_idCSRT, IdCSRT);
        // The hash covers the code and the access key, so FChaveNFe has to be set before this
        // method runs, and a changed key calls for a new hash. The document carries the hash and
        // not the code.
        Campo(kRespTec_hashCSRT, FisDFeUtil::CalcularHashCSRT(CSRT, FChaveNFe));
    }
    Gerador.wGrupo(u"/infRespTec"_s);
}

} // namespace pcnNFeW
