// The NF-e writer's identification and parties: ide with its references,
// emit, avulsa, dest, retirada, entrega and autXML.
#include "nfe/model/nfe_writer_item_tables.h"

#include "nfe/model/nfe.h"

#include "fiscal/validation/access_key.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/validation/layout_code_checks.h"
#include "fiscal/util/pcn_auxiliar.h"
#include "fiscal/validation/state_registration_validation.h"
#include "fiscal/core/text_trim.h"

using namespace pcnConversao;
using namespace Qt::StringLiterals;

namespace pcnNFeW {

namespace {

// Alert text for an empty emitter IE. GerarEmit uses it to tell a missing registration from a
// malformed one, which gets kConteudoInvalido.
const QString kNenhumValor = u"Nenhum valor informado"_s;

// ide (B01)
constexpr TCampoLayout kIde_cUF{u"B02", u"cUF", tcInt, 2, 2, 1, u"Código do UF (Unidade da Federação)"};
// A row holds ID, tag, type, minimum length, maximum length, occurrences (1 required, 0 optional)
// and description. Here 8, 8, 1 matches the eight-digit text that GerarIde pads.
constexpr TCampoLayout kIde_cNF{u"B03", u"cNF", tcStr, 8, 8, 1, u"Número da Nota Fiscal Eletrônica"};
constexpr TCampoLayout kIde_natOp{u"B04", u"natOp", tcStr, 1, 60, 1, u"Descrição da Natureza da Operação"};
constexpr TCampoLayout kIde_indPag{u"B05", u"indPag", tcStr, 1, 1, 1, u"Indicador da forma de pagamento"};
constexpr TCampoLayout kIde_mod{u"B06", u"mod", tcInt, 2, 2, 1, u"Modelo"};
constexpr TCampoLayout kIde_serie{u"B07", u"serie", tcInt, 1, 3, 1, u"Série do Documento Fiscal"};
constexpr TCampoLayout kIde_nNF{u"B08", u"nNF", tcInt, 1, 9, 1, u"Número do Documento Fiscal"};
// Used below version 3.00, where date and time are separate fields. The dhEmi row has the same ID
// B09 and replaces this one from 3.00 on, so a document carries one of the two.
constexpr TCampoLayout kIde_dEmi{u"B09", u"dEmi", tcDat, 10, 10, 1, u"Data de emissão"};
constexpr TCampoLayout kIde_dSaiEnt{u"B10", u"dSaiEnt", tcDat, 10, 10, 0,
                                    u"Data de saída ou entrada da mercadoria/produto"};
constexpr TCampoLayout kIde_hSaiEnt{u"B10a", u"hSaiEnt", tcHor, 8, 8, 0,
                                    u"Hora de saída ou entrada da mercadoria/produto"};
// 25 characters fit a date-time with its offset, such as 2024-05-10T14:30:00-03:00. The type is
// tcStr because the value arrives already formatted by DataHoraComFuso.
constexpr TCampoLayout kIde_dhEmi{u"B09", u"dhEmi", tcStr, 25, 25, 1, u"Data de emissão"};
constexpr TCampoLayout kIde_dhSaiEnt{u"B10", u"dhSaiEnt", tcStr, 25, 25, 0,
                                     u"Data de saída ou entrada da mercadoria/produto"};
constexpr TCampoLayout kIde_tpNF{u"B11", u"tpNF", tcStr, 1, 1, 1, u"Tipo do Documento Fiscal"};
constexpr TCampoLayout kIde_idDest{u"B11a", u"idDest", tcStr, 1, 1, 1, u"Destino da Operação"};
constexpr TCampoLayout kIde_cMunFG{u"B12", u"cMunFG", tcInt, 7, 7, 1, u"Código do Município FG"};
constexpr TCampoLayout kIde_cMunFGIBS{u"B12a", u"cMunFGIBS", tcInt, 7, 7, 1,
                                      u"Código do Município de consumo, fato gerador do IBS / CBS"};
constexpr TCampoLayout kIde_tpImp{u"B21", u"tpImp", tcStr, 1, 1, 1, u"Formato de Impressão do Documento Auxiliar"};
constexpr TCampoLayout kIde_tpEmis{u"B22", u"tpEmis", tcStr, 1, 1, 1, u"Forma de Emissão do DF-e"};
constexpr TCampoLayout kIde_cDV{u"B23", u"cDV", tcInt, 1, 1, 1, u"Digito Verificador"};
constexpr TCampoLayout kIde_tpAmb{u"B24", u"tpAmb", tcStr, 1, 1, 1, u"Identificação do Ambiente"};
constexpr TCampoLayout kIde_finNFe{u"B25", u"finNFe", tcStr, 1, 1, 1, u"Finalidade de emissão da NFe"};
constexpr TCampoLayout kIde_tpNFDebito{u"B25.1", u"tpNFDebito", tcStr, 2, 2, 0, u"Tipo de Nota de Débito"};
constexpr TCampoLayout kIde_tpNFCredito{u"B25.2", u"tpNFCredito", tcStr, 2, 2, 0, u"Tipo de Nota de Crédito"};
constexpr TCampoLayout kIde_indFinal{u"B25a", u"indFinal", tcStr, 1, 1, 1,
                                     u"Indicador de Operação com Consumidor Final"};
constexpr TCampoLayout kIde_indPres{u"B25b", u"indPres", tcStr, 1, 1, 1,
                                    u"Indicador de Presença do Consumidor Final"};
// Shares ID B25b with indPres, so the tag, not the ID, tells the two apart in an alert.
constexpr TCampoLayout kIde_indIntermed{u"B25b", u"indIntermed", tcStr, 1, 1, 0,
                                        u"Indicador de Intermediador/marketplace"};
constexpr TCampoLayout kIde_procEmi{u"B26", u"procEmi", tcStr, 1, 1, 1, u"Processo de emissão do DF-e"};
constexpr TCampoLayout kIde_verProc{u"B27", u"verProc", tcStr, 1, 20, 1, u"Versão do Processo de emissão do DF-e"};
// 19 characters hold 2024-05-10T14:30:00; the 25 of the next row leave room for an offset such as
// -03:00. GerarIde picks the row and its formatter together by version, so a change to one needs
// the other.
constexpr TCampoLayout kIde_dhCont19{u"B28", u"dhCont", tcStr, 19, 19, 1, u"Data e Hora de entrada em contingencia"};
constexpr TCampoLayout kIde_dhCont25{u"B28", u"dhCont", tcStr, 25, 25, 1, u"Data e Hora de entrada em contingencia"};
constexpr TCampoLayout kIde_xJust{u"B29", u"xJust", tcStr, 1, 256, 1, u"Justificativa de entrada em contingencia"};

// NFref (B12a)
constexpr TCampoLayout kRef_refNFe{u"B13", u"refNFe", tcEsp, 44, 44, 1, u"Chave de acesso das NF-e referenciadas"};
constexpr TCampoLayout kRefNF_cUF{u"B15", u"cUF", tcInt, 2, 2, 1, u"Código do UF (Unidade da Federação)"};
constexpr TCampoLayout kRefNF_AAMM{u"B16", u"AAMM", tcEsp, 4, 4, 1, u"Ano e Mês"};
constexpr TCampoLayout kRefNF_mod{u"B18", u"mod", tcInt, 2, 2, 1, u"Modelo"};
constexpr TCampoLayout kRefNF_serie{u"B19", u"serie", tcInt, 1, 3, 1, u"Série do Documento Fiscal"};
constexpr TCampoLayout kRefNF_nNF{u"B20", u"nNF", tcInt, 1, 9, 1, u"Número do Documento Fiscal"};
constexpr TCampoLayout kRefNFP_cUF{u"B20b", u"cUF", tcInt, 2, 2, 1, u"Código do UF (Unidade da Federação)"};
constexpr TCampoLayout kRefNFP_AAMM{u"B20c", u"AAMM", tcEsp, 4, 4, 1, u"Ano e Mês"};
constexpr TCampoLayout kRefNFP_IE{u"B20f", u"IE", tcStr, 1, 14, 1, u"Inscrição Estadual"};
constexpr TCampoLayout kRefNFP_mod{u"B20f", u"mod", tcInt, 2, 2, 1, u"Modelo"};
constexpr TCampoLayout kRefNFP_serie{u"B20g", u"serie", tcInt, 1, 3, 1, u"Série do Documento Fiscal"};
constexpr TCampoLayout kRefNFP_nNF{u"B20h", u"nNF", tcInt, 1, 9, 1, u"Número do Documento Fiscal"};
constexpr TCampoLayout kRef_refCTe{u"B20i", u"refCTe", tcEsp, 44, 44, 1, u"Chave de acesso do CT-e referenciado"};
constexpr TCampoLayout kRefECF_mod{u"B20k", u"mod", tcStr, 2, 2, 1, u"Modelo"};
constexpr TCampoLayout kRefECF_nECF{u"B20l", u"nECF", tcInt, 3, 3, 1, u"Número de ordem seqüencial do ECF"};
constexpr TCampoLayout kRefECF_nCOO{u"B20m", u"nCOO", tcInt, 6, 6, 1,
                                    u"Número do Contador de Ordem de Operação - COO"};

// emit (C01) and enderEmit (C05)
constexpr TCampoLayout kEmit_xNome{u"C03", u"xNome", tcStr, 2, 60, 1, u"Razão Social ou Nome"};
constexpr TCampoLayout kEmit_xFant{u"C04", u"xFant", tcStr, 1, 60, 0, u"Nome de Fantasia"};
// The minimum of 0 lets an empty IE meet the length rule. The alert for a missing IE comes from
// GerarEmit instead, and depends on the ValidarInscricoes option.
constexpr TCampoLayout kEmit_IE{u"C17", u"IE", tcStr, 0, 14, 1, u"Inscrição Estadual"};
constexpr TCampoLayout kEmit_IEST{u"C18", u"IEST", tcStr, 2, 14, 0, u"Inscrição Estadual do Substituto tributário"};
constexpr TCampoLayout kEmit_IM{u"C19", u"IM", tcStr, 1, 15, 0, u"Inscrição Municipal"};
constexpr TCampoLayout kEmit_CNAE{u"C20", u"CNAE", tcStr, 7, 7, 0, u"Classificação Nacional de Atividades Econômicas"};
constexpr TCampoLayout kEmit_CRT{u"C21", u"CRT", tcStr, 1, 1, 1, u"Código de Regime Tributário"};
constexpr TCampoLayout kEnderEmit_xLgr{u"C06", u"xLgr", tcStr, 2, 60, 1, u"Logradouro"};
constexpr TCampoLayout kEnderEmit_nro{u"C07", u"nro", tcStr, 1, 60, 1, u"Número"};
constexpr TCampoLayout kEnderEmit_xCpl{u"C08", u"xCpl", tcStr, 1, 60, 0, u"Complemento (Endereço)"};
constexpr TCampoLayout kEnderEmit_xBairro{u"C09", u"xBairro", tcStr, 2, 60, 1, u"Bairro"};
constexpr TCampoLayout kEnderEmit_cMun{u"C10", u"cMun", tcInt, 1, 7, 1, u"Código do Município"};
constexpr TCampoLayout kEnderEmit_xMun{u"C11", u"xMun", tcStr, 2, 60, 1, u"Nome do Município"};
constexpr TCampoLayout kEnderEmit_UF{u"C12", u"UF", tcStr, 2, 2, 1, u"Sigla da UF"};
constexpr TCampoLayout kEnderEmit_CEP{u"C13", u"CEP", tcInt, 8, 8, 1, u"CEP"};
constexpr TCampoLayout kEnderEmit_cPais{u"C14", u"cPais", tcInt, 4, 4, 0, u"Código do País"};
constexpr TCampoLayout kEnderEmit_xPais{u"C15", u"xPais", tcStr, 1, 60, 0, u"Nome do País"};
constexpr TCampoLayout kEnderEmit_fone{u"C16", u"fone", tcStr, 6, 14, 0, u"Telefone"};

// avulsa (D01)
constexpr TCampoLayout kAvulsa_CNPJ{u"D02", u"CNPJ", tcStr, 14, 14, 1, u"CNPJ(MF)"};
constexpr TCampoLayout kAvulsa_xOrgao{u"D03", u"xOrgao", tcStr, 1, 60, 1, u"Orgão emitente"};
constexpr TCampoLayout kAvulsa_matr{u"D04", u"matr", tcStr, 1, 60, 1, u"Matrícula do agente"};
constexpr TCampoLayout kAvulsa_xAgente{u"D05", u"xAgente", tcStr, 1, 60, 1, u"Nome do agente"};
constexpr TCampoLayout kAvulsa_fone{u"D06", u"fone", tcStr, 6, 14, 0, u"Telefone"};
constexpr TCampoLayout kAvulsa_UF{u"D07", u"UF", tcStr, 2, 2, 1, u"Sigla da UF"};
constexpr TCampoLayout kAvulsa_nDAR{u"D08", u"nDAR", tcStr, 1, 60, 0, u"Número do Documento Arrecadação de Receita"};
constexpr TCampoLayout kAvulsa_dEmi{u"D09", u"dEmi", tcDat, 10, 10, 0, u"Data de emissão"};
constexpr TCampoLayout kAvulsa_vDAR{u"D10", u"vDAR", tcDe2, 1, 15, 0,
                                    u"Valor total constante no Documento de arrecadação de Receita"};
constexpr TCampoLayout kAvulsa_repEmi{u"D11", u"repEmi", tcStr, 1, 60, 1, u"Repartição Fiscal emitente"};
constexpr TCampoLayout kAvulsa_dPag{u"D12", u"dPag", tcDat, 10, 10, 0,
                                    u"Data de pagamento do Documento de Arrecadação"};

// dest (E01) and enderDest (E05); the occurrence of the NF-e-only fields is set per model
constexpr TCampoLayout kDest_idEstrangeiro{u"E03a", u"idEstrangeiro", tcStr, 0, 20, 1,
                                           u"Documento de Identificação do Estrangeiro"};
// The occurrence of 1 here is not the one applied: GerarDest passes its own, 1 for model 55 and 0
// for other models.
constexpr TCampoLayout kDest_xNome{u"E04", u"xNome", tcStr, 2, 60, 1, u"Razão Social ou Nome"};
constexpr TCampoLayout kDest_indIEDest{u"E16a", u"indIEDest", tcStr, 1, 1, 1, u"Indicador da IE do Destinatário"};
constexpr TCampoLayout kDest_IE{u"E17", u"IE", tcStr, 0, 14, 1, u"Inscrição Estadual"};
constexpr TCampoLayout kDest_ISUF{u"E18", u"ISUF", tcStr, 8, 9, 0, u"Inscrição na SUFRAMA"};
constexpr TCampoLayout kDest_IM{u"E18a", u"IM", tcStr, 1, 15, 0, u"Inscrição Municipal"};
constexpr TCampoLayout kDest_email{u"E19", u"email", tcStr, 1, 60, 0, u"Endereço de Email"};
constexpr TCampoLayout kEnderDest_xLgr{u"E06", u"xLgr", tcStr, 2, 60, 1, u"Logradouro"};
constexpr TCampoLayout kEnderDest_nro{u"E07", u"nro", tcStr, 1, 60, 1, u"Número"};
constexpr TCampoLayout kEnderDest_xCpl{u"E08", u"xCpl", tcStr, 1, 60, 0, u"Complemento (Endereço)"};
constexpr TCampoLayout kEnderDest_xBairro{u"E09", u"xBairro", tcStr, 1, 60, 1, u"Bairro"};
constexpr TCampoLayout kEnderDest_cMun{u"E10", u"cMun", tcInt, 1, 7, 1, u"Código do Município"};
constexpr TCampoLayout kEnderDest_xMun{u"E11", u"xMun", tcStr, 2, 60, 1, u"Nome do Município"};
constexpr TCampoLayout kEnderDest_UF{u"E12", u"UF", tcStr, 2, 2, 1, u"Sigla da UF"};
// Optional for the recipient, while the CEP row of enderEmit is required.
constexpr TCampoLayout kEnderDest_CEP{u"E13", u"CEP", tcInt, 8, 8, 0, u"CEP"};
constexpr TCampoLayout kEnderDest_cPais{u"E14", u"cPais", tcInt, 2, 4, 0, u"Código do País"};
constexpr TCampoLayout kEnderDest_xPais{u"E15", u"xPais", tcStr, 2, 60, 0, u"Nome do País"};
constexpr TCampoLayout kEnderDest_fone{u"E16", u"fone", tcStr, 6, 14, 0, u"Telefone"};

// retirada (F01) and entrega (G01): the ID after its group letter.
constexpr TCampoLayout kLocal_xNome{u"02b", u"xNome", tcStr, 2, 60, 0, u"Razão Social ou Nome"};
constexpr TCampoLayout kLocal_xLgr{u"03", u"xLgr", tcStr, 2, 60, 1, u"Logradouro"};
constexpr TCampoLayout kLocal_nro{u"04", u"nro", tcStr, 1, 60, 1, u"Número"};
constexpr TCampoLayout kLocal_xCpl{u"05", u"xCpl", tcStr, 1, 60, 0, u"Complemento (Endereço)"};
constexpr TCampoLayout kLocal_xBairro{u"06", u"xBairro", tcStr, 1, 60, 1, u"Bairro"};
constexpr TCampoLayout kLocal_cMun{u"07", u"cMun", tcInt, 1, 7, 1, u"Código do Município"};
constexpr TCampoLayout kLocal_xMun{u"08", u"xMun", tcStr, 2, 60, 1, u"Nome do Município"};
constexpr TCampoLayout kLocal_UF{u"09", u"UF", tcStr, 2, 2, 1, u"Sigla da UF"};
constexpr TCampoLayout kLocal_CEP{u"10", u"CEP", tcInt, 8, 8, 0, u"CEP"};
constexpr TCampoLayout kLocal_cPais{u"11", u"cPais", tcInt, 2, 4, 0, u"Código do País"};
constexpr TCampoLayout kLocal_xPais{u"12", u"xPais", tcStr, 2, 60, 0, u"Nome do País"};
constexpr TCampoLayout kLocal_fone{u"13", u"fone", tcStr, 6, 14, 0, u"Telefone"};
constexpr TCampoLayout kLocal_email{u"14", u"email", tcStr, 1, 60, 0, u"Endereço de Email"};
// Two rows serve the same IE tag. This one takes the ISENTO text and is required with minimum 0;
// the next takes a digits-only number and is optional with minimum 2. GerarLocal chooses between
// them.
constexpr TCampoLayout kLocal_IEIsento{u"15", u"IE", tcStr, 0, 14, 1, u"Inscrição Estadual"};
constexpr TCampoLayout kLocal_IE{u"15", u"IE", tcStr, 2, 14, 0, u"Inscrição Estadual"};

} // namespace

// The comparison is case-sensitive and ignores what Trim removes: " ISENTO " counts as exempt,
// "isento" does not.
bool Isento(const QString &ie) { return Trim(ie) == u"ISENTO"; }

// The exempt test has to come first, because reducing ISENTO to its digits would leave nothing. An
// exempt value is returned as stored, untrimmed; a number such as "123.456-7" becomes "1234567".
QString InscricaoEstadual(const QString &ie) { return Isento(ie) ? ie : FisUtil::OnlyNumber(ie); }

// Writes the ide group in layout order, with the version deciding which fields appear and where
// NFref goes. The order of the calls is the order of the XML, so a new field must be inserted at
// its layout position and not just appended.
void TNFeW::GerarIde()
{
    const TIde &ide = NFe.Ide;
    const double versao = Versao();

    Gerador.wGrupo(u"ide"_s, u"B01"_s);
    Campo(kIde_cUF, ide.cUF);
    // The pattern of the whole writer: the field is written first and checked afterwards. A bad
    // value therefore stays in the XML and adds an alert; it does not stop the generation.
    if (!pcnAuxiliar::ValidarCodigoUF(ide.cUF))
        Alerta(kIde_cUF, kConteudoInvalido);
    // The number comes out of the access key, not out of ide, so FChaveNFe must be set before this
    // runs. Padding restores the leading zeros lost in the integer: 1234 becomes "00001234".
    Campo(kIde_cNF, FisUtil::IntToStrZero(FisDFeUtil::ExtrairCodigoChaveAcesso(FChaveNFe), 8));
    Campo(kIde_natOp, ide.natOp);
    // The payment indicator left ide in layout 4.00, so it is written for older versions alone.
    if (versao < 4.00)
        Campo(kIde_indPag, IndpagToStr(ide.indPag));
    Campo(kIde_mod, ide.modelo);
    Campo(kIde_serie, ide.serie);
    Campo(kIde_nNF, ide.nNF);
    if (versao < 3.00) {
        Campo(kIde_dEmi, ide.dEmi);
        Campo(kIde_dSaiEnt, ide.dSaiEnt);
        // The exit time is written only beside an exit date; a date value of 0 means none was
        // given.
        if (ide.dSaiEnt.Value > 0)
            Campo(kIde_hSaiEnt, ide.hSaiEnt);
    } else {
        Campo(kIde_dhEmi, DataHoraComFuso(ide.dEmi));
        // From 3.00 on the exit date and time share one field, kept to model 55. A model 65
        // document leaves it out even when dSaiEnt is filled.
        if (ide.modelo == 55 && ide.dSaiEnt.Value != 0)
            Campo(kIde_dhSaiEnt, DataHoraComFuso(ide.dSaiEnt));
    }
    Campo(kIde_tpNF, tpNFToStr(ide.tpNF));
    if (versao >= 3.00)
        Campo(kIde_idDest, DestinoOperacaoToStr(ide.idDest));
    Campo(kIde_cMunFG, ide.cMunFG);
    if (!pcnAuxiliar::ValidarMunicipio(ide.cMunFG))
        Alerta(kIde_cMunFG, kConteudoInvalido);
    // The row is marked required, so this guard is what makes the field optional: a zero code
    // gives neither a field nor an invalid-content alert.
    if (ide.cMunFGIBS != 0) {
        Campo(kIde_cMunFGIBS, ide.cMunFGIBS);
        if (!pcnAuxiliar::ValidarMunicipio(ide.cMunFGIBS))
            Alerta(kIde_cMunFGIBS, kConteudoInvalido);
    }
    // Below 3.00 the references sit between the municipality and tpImp; from 3.00 on they close
    // the group. The two conditions exclude each other, so the list is written once per document.
    if (versao < 3.00)
        GerarIdeNFref();
    Campo(kIde_tpImp, TpImpToStr(ide.tpImp));
    Campo(kIde_tpEmis, TpEmisToStr(ide.tpEmis));
    Campo(kIde_cDV, ide.cDV);
    Campo(kIde_tpAmb, TpAmbToStr(ide.tpAmb));
    Campo(kIde_finNFe, FinNFeToStr(ide.finNFe));
    // Both note types are passed at any version and for any finNFe; their rows mark them optional.
    Campo(kIde_tpNFDebito, ide.tpNFDebito);
    Campo(kIde_tpNFCredito, ide.tpNFCredito);
    if (versao >= 3.00) {
        Campo(kIde_indFinal, ConsumidorFinalToStr(ide.indFinal));
        Campo(kIde_indPres, PresencaCompradorToStr(ide.indPres));
    }
    if (versao >= 4.00)
        Campo(kIde_indIntermed, IndIntermedToStr(ide.indIntermed));
    Campo(kIde_procEmi, procEmiToStr(ide.procEmi));
    Campo(kIde_verProc, ide.verProc);
    // Either a date or a justification is enough to bring out the contingency pair. If just one is
    // filled, the other still goes through Campo, where its row requires it.
    if (ide.dhCont.Value > 0 || !ide.xJust.isEmpty()) {
        if (versao < 3.00)
            Campo(kIde_dhCont19, pcnAuxiliar::DateTimeTodh(ide.dhCont));
        else
            Campo(kIde_dhCont25, DataHoraComFuso(ide.dhCont));
        Campo(kIde_xJust, ide.xJust);
    }
    // Second position of the references, the counterpart of the call before tpImp. Moving it ahead
    // of the contingency fields would change the element order of the 3.00 and later layouts.
    if (versao >= 3.00)
        GerarIdeNFref();
    Gerador.wGrupo(u"/ide"_s);
}

// Writes one NFref group per entry of the list. The kinds of reference are tested one by one and
// not as alternatives, so each kind filled in an entry lands inside that entry's group. Every kind
// has its own presence mark: a non-empty key, a number above zero or a non-empty nCOO.
void TNFeW::GerarIdeNFref()
{
    const int n = NFe.Ide.NFref.Count();
    for (int i = 0; i < n; ++i) {
        const TNFrefCollectionItem &ref = NFe.Ide.NFref[i];
        Gerador.wGrupo(u"NFref"_s, u"B12a"_s);
        if (!ref.refNFe.isEmpty()) {
            // The cleaned key feeds the choice of row, the written value and the check, so all
            // three see the same text. Using ref.refNFe in one of them could raise an alert for
            // punctuation that is not in the XML.
            const QString chave = FisDFeUtil::LimparChave(ref.refNFe);
            Campo(ComTipoDaChave(kRef_refNFe, chave), chave);
            if (!pcnAuxiliar::ValidarChave(chave))
                Alerta(kRef_refNFe, kConteudoInvalido);
        }
        // nNF serves as the presence mark of the block: with nNF at 0 the other refNF fields are
        // ignored, even when filled.
        if (ref.RefNF.nNF > 0)
            GerarIdeNFrefRefNF(i);
        if (ref.RefNFP.nNF > 0)
            GerarIdeNFrefRefNFP(i);
        if (!ref.refCTe.isEmpty()) {
            const QString chave = FisDFeUtil::LimparChave(ref.refCTe);
            Campo(ComTipoDaChave(kRef_refCTe, chave), chave);
            if (!pcnAuxiliar::ValidarChave(chave))
                Alerta(kRef_refCTe, kConteudoInvalido);
        }
        // Here the mark is a text, so a counter of "0" still counts as present, unlike the numeric
        // tests above.
        if (!ref.RefECF.nCOO.isEmpty())
            GerarIdeNFrefRefECF(i);
        Gerador.wGrupo(u"/NFref"_s);
    }
    // The limit is checked after the loop and nothing is cut: 501 entries give 501 groups and the
    // occurrence alert, 500 give no alert.
    if (n > 500)
        AlertaOcorrencias(u"B12a"_s, u"NFref"_s, u"Quantidade de Documento Fiscal"_s, 500);
}

// Writes the refNF block of entry i. GerarIdeNFref must have opened NFref already and closes it
// afterwards; i must be a valid index, as it is not checked here.
void TNFeW::GerarIdeNFrefRefNF(int i)
{
    const TRefNF &r = NFe.Ide.NFref[i].RefNF;
    Gerador.wGrupo(u"refNF"_s, u"B14"_s);
    Campo(kRefNF_cUF, r.cUF);
    if (!pcnAuxiliar::ValidarCodigoUF(r.cUF))
        Alerta(kRefNF_cUF, kConteudoInvalido);
    // Four characters, year then month: May 2024 is "2405".
    Campo(kRefNF_AAMM, r.AAMM);
    if (!pcnAuxiliar::ValidarAAMM(r.AAMM))
        Alerta(kRefNF_AAMM, u"Periodo inválido"_s);
    // The two IDs are for a CNPJ and a CPF value. This block has a single ID for its CNPJ, so B17
    // is given twice; refNFP has B20d and B20e.
    Gerador.wCampoCNPJCPF(u"B17"_s, u"B17"_s, r.CNPJ);
    Campo(kRefNF_mod, r.modelo);
    // The layout version takes part in the check, so whether a model is accepted can depend on the
    // version being written.
    if (!pcnAuxiliar::ValidarMod(r.modelo, Versao()))
        Alerta(kRefNF_mod, u"Modelo de documento inválido"_s);
    Campo(kRefNF_serie, r.serie);
    Campo(kRefNF_nNF, r.nNF);
    Gerador.wGrupo(u"/refNF"_s);
}

// Counterpart of GerarIdeNFrefRefNF for the refNFP block, under the same precondition of an open
// NFref. It differs in accepting a CPF and in carrying an IE, and it raises no alert of its own
// for the model.
void TNFeW::GerarIdeNFrefRefNFP(int i)
{
    const TRefNFP &r = NFe.Ide.NFref[i].RefNFP;
    Gerador.wGrupo(u"refNFP"_s, u"B20a"_s);
    Campo(kRefNFP_cUF, r.cUF);
    if (!pcnAuxiliar::ValidarCodigoUF(r.cUF))
        Alerta(kRefNFP_cUF, kConteudoInvalido);
    Campo(kRefNFP_AAMM, r.AAMM);
    if (!pcnAuxiliar::ValidarAAMM(r.AAMM))
        Alerta(kRefNFP_AAMM, u"Periodo inválido"_s);
    Gerador.wCampoCNPJCPF(u"B20d"_s, u"B20e"_s, r.CNPJCPF);
    // Passed as stored, without InscricaoEstadual, so punctuation is not removed here as it is for
    // the emitter.
    Campo(kRefNFP_IE, r.IE);
    Campo(kRefNFP_mod, r.modelo); // a text that is no integer is written as 00
    Campo(kRefNFP_serie, r.serie);
    Campo(kRefNFP_nNF, r.nNF);
    Gerador.wGrupo(u"/refNFP"_s);
}

// Writes the refECF block inside the NFref opened by the caller. There are no explicit checks
// here; the fixed widths in the rows, 3 for nECF and 6 for nCOO, are the only limits given.
void TNFeW::GerarIdeNFrefRefECF(int i)
{
    const TRefECF &r = NFe.Ide.NFref[i].RefECF;
    Gerador.wGrupo(u"refECF"_s, u"B20j"_s);
    Campo(kRefECF_mod, ECFModRefToStr(r.modelo));
    Campo(kRefECF_nECF, r.nECF);
    Campo(kRefECF_nCOO, r.nCOO);
    Gerador.wGrupo(u"/refECF"_s);
}

// Writes the emitter, with its address between the trade name and the IE, as the layout orders
// them. Only the IE has a check here; the address checks are in GerarEmitEnderEmit.
void TNFeW::GerarEmit()
{
    const TEmit &emitente = NFe.Emit;
    Gerador.wGrupo(u"emit"_s, u"C01"_s);
    Gerador.wCampoCNPJCPF(u"C02"_s, u"C02a"_s, emitente.CNPJCPF);
    Campo(kEmit_xNome, emitente.xNome);
    Campo(kEmit_xFant, emitente.xFant);
    GerarEmitEnderEmit();
    Campo(kEmit_IE, InscricaoEstadual(emitente.IE));
    // A document issued as peAvulsaFisco skips the IE check altogether, even with the option on.
    // Otherwise the stored IE is checked, not the digits-only text just written, against the state
    // derived from ide.cUF and not the one in the address.
    if (Opcoes.ValidarInscricoes && NFe.Ide.procEmi != peAvulsaFisco) {
        if (emitente.IE.isEmpty())
            Alerta(kEmit_IE, kNenhumValor);
        else if (!pcnAuxiliar::ValidarIE(emitente.IE, pcnAuxiliar::CodigoParaUF(NFe.Ide.cUF)))
            Alerta(kEmit_IE, kConteudoInvalido);
    }
    Campo(kEmit_IEST, emitente.IEST);
    Campo(kEmit_IM, emitente.IM);
    // CNAE depends on the municipal registration: without an IM it is left out even when filled.
    if (!emitente.IM.isEmpty())
        Campo(kEmit_CNAE, emitente.CNAE);
    // The tax regime code exists from layout 2.00 on; the row is required, so older versions must
    // not reach it.
    if (Versao() >= 2.00)
        Campo(kEmit_CRT, CRTToStr(emitente.CRT));
    Gerador.wGrupo(u"/emit"_s);
}

// Writes the emitter's address. State and municipality are the values returned by
// AjustarMunicipioUF, and these are also the ones checked, so an alert refers to what is in the
// XML.
void TNFeW::GerarEmitEnderEmit()
{
    const TenderEmit &e = NFe.Emit.EnderEmit;
    QString xUF, xMun;
    int cMun = 0;
    AjustarMunicipioUF(xUF, xMun, cMun, TNFe::kCodigoBrasil, e.UF, e.xMun, e.cMun);

    Gerador.wGrupo(u"enderEmit"_s, u"C05"_s);
    Campo(kEnderEmit_xLgr, e.xLgr);
    Campo(kEnderEmit_nro, e.nro);
    Campo(kEnderEmit_xCpl, e.xCpl);
    Campo(kEnderEmit_xBairro, e.xBairro);
    Campo(kEnderEmit_cMun, cMun);
    if (!pcnAuxiliar::ValidarMunicipio(cMun))
        Alerta(kEnderEmit_cMun, kConteudoInvalido);
    Campo(kEnderEmit_xMun, xMun);
    Campo(kEnderEmit_UF, xUF);
    if (!pcnAuxiliar::ValidarUF(xUF))
        Alerta(kEnderEmit_UF, kConteudoInvalido);
    Campo(kEnderEmit_CEP, e.CEP);
    // The country is the fixed Brazil code, the same one given to AjustarMunicipioUF above; the
    // cPais stored in the address is not read here.
    Campo(kEnderEmit_cPais, TNFe::kCodigoBrasil);
    Campo(kEnderEmit_xPais, e.xPais);
    Campo(kEnderEmit_fone, FisUtil::OnlyNumber(e.fone));
    Gerador.wGrupo(u"/enderEmit"_s);
}

// Writes the avulsa group. Unlike the address writers it uses the stored UF without adjustment,
// and its CNPJ goes through a plain 14-character field because no CPF is possible.
void TNFeW::GerarAvulsa()
{
    const TAvulsa &a = NFe.Avulsa;
    Gerador.wGrupo(u"avulsa"_s, u"D01"_s);
    Campo(kAvulsa_CNPJ, a.CNPJ);
    Campo(kAvulsa_xOrgao, a.xOrgao);
    Campo(kAvulsa_matr, a.matr);
    Campo(kAvulsa_xAgente, a.xAgente);
    Campo(kAvulsa_fone, FisUtil::OnlyNumber(a.fone));
    Campo(kAvulsa_UF, a.UF);
    if (!pcnAuxiliar::ValidarUF(a.UF))
        Alerta(kAvulsa_UF, kConteudoInvalido);
    Campo(kAvulsa_nDAR, a.nDAR);
    Campo(kAvulsa_dEmi, a.dEmi);
    Campo(kAvulsa_vDAR, a.vDAR);
    Campo(kAvulsa_repEmi, a.repEmi);
    Campo(kAvulsa_dPag, a.dPag);
    Gerador.wGrupo(u"/avulsa"_s);
}

void TNFeW::GerarDest()
{
    TDest &dest = NFe.Dest;
    const TenderDest &ender = dest.EnderDest;
    const double versao = Versao();
    const bool nfe = NFe.Ide.modelo == 55;
    // Occurrence given to the name: required for model 55, optional for other models, whose
    // recipient may be unnamed.
    const int ocorrencias = nfe ? 1 : 0;

    QString xUF, xMun;
    int cMun = 0;
    // Done before the group opens because xUF has two uses: the address, and the IE check further
    // down, which needs it even when no address is written.
    AjustarMunicipioUF(xUF, xMun, cMun, ender.cPais, ender.UF, ender.xMun, ender.cMun);

    Gerador.wGrupo(u"dest"_s, u"E01"_s);
    // Before 3.00 the recipient has just a CNPJ or CPF. From 3.00 on that holds when idEstrangeiro
    // is empty and the country is Brazil or 0 (not filled). With another country idEstrangeiro is
    // written even if empty, which its minimum of 0 allows.
    if (versao < 3.00)
        Gerador.wCampoCNPJCPF(u"E02"_s, u"E03"_s, dest.CNPJCPF, nfe);
    else if (dest.idEstrangeiro.isEmpty() && (ender.cPais == 0 || ender.cPais == TNFe::kCodigoBrasil))
        Gerador.wCampoCNPJCPF(u"E02"_s, u"E03"_s, dest.CNPJCPF, nfe);
    else
        Campo(kDest_idEstrangeiro, dest.idEstrangeiro);

    // In the homologation environment the fixed text replaces the recipient's name, so dest.xNome
    // does not reach the XML.
    if (NFe.Ide.tpAmb == taHomologacao)
        Campo(kDest_xNome, ocorrencias, u"NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"_s);
    else
        Campo(kDest_xNome, ocorrencias, dest.xNome);

    // Model 55 gets the address group even when it is blank; other models get it only if the
    // street is filled, whatever the other address fields hold.
    if (nfe || !ender.xLgr.isEmpty())
        GerarDestEnderDest(xUF, xMun, cMun);

    // The indicator is written from 3.10 on. For older layouts it is forced to inContribuinte,
    // since a leftover inIsento would make the next test drop the IE: at 2.00, an item set to
    // inIsento with an IE still has that IE written.
    if (versao >= 3.10)
        Campo(kDest_indIEDest, indIEDestToStr(dest.indIEDest));
    else
        dest.indIEDest = inContribuinte;

    // An exempt recipient gets no IE tag. For the others an empty IE is skipped from 3.00 on,
    // while older layouts receive the tag without content.
    if (dest.indIEDest != inIsento && (!dest.IE.isEmpty() || versao < 3.00)) {
        // Four cases: empty, ISENTO as stored, a number reduced to its digits, and blanks only. An
        // IE of two spaces is not empty, so it reaches the last test: model 65 writes nothing,
        // other models pass on the empty text left after reduction.
        if (dest.IE.isEmpty())
            Campo(kDest_IE, QString());
        else if (Isento(dest.IE))
            Campo(kDest_IE, dest.IE);
        else if (!Trim(dest.IE).isEmpty() || NFe.Ide.modelo != 65)
            Campo(kDest_IE, FisUtil::OnlyNumber(dest.IE));
    }
    // These checks look at the stored values, not at what was written: an IE left out because of
    // inIsento is still checked. Empty values and ISENTO raise no alert, as neither is an error
    // for a recipient.
    if (Opcoes.ValidarInscricoes) {
        if (!dest.IE.isEmpty() && !Isento(dest.IE) && !pcnAuxiliar::ValidarIE(dest.IE, xUF))
            Alerta(kDest_IE, kConteudoInvalido);
        if (!dest.ISUF.isEmpty() && !pcnAuxiliar::ValidarISUF(dest.ISUF))
            Alerta(kDest_ISUF, kConteudoInvalido);
    }
    Campo(kDest_ISUF, dest.ISUF);
    Campo(kDest_IM, dest.IM);
    Campo(kDest_email, dest.Email);
    Gerador.wGrupo(u"/dest"_s);
}

// Takes state and municipality already adjusted by GerarDest instead of working them out again, so
// the address and the IE check there rely on the same state.
void TNFeW::GerarDestEnderDest(const QString &xUF, const QString &xMun, int cMun)
{
    const TenderDest &e = NFe.Dest.EnderDest;
    Gerador.wGrupo(u"enderDest"_s, u"E05"_s);
    Campo(kEnderDest_xLgr, e.xLgr);
    Campo(kEnderDest_nro, e.nro);
    Campo(kEnderDest_xCpl, e.xCpl);
    Campo(kEnderDest_xBairro, e.xBairro);
    Campo(kEnderDest_cMun, cMun);
    if (!pcnAuxiliar::ValidarMunicipio(cMun))
        Alerta(kEnderDest_cMun, kConteudoInvalido);
    Campo(kEnderDest_xMun, xMun);
    Campo(kEnderDest_UF, xUF);
    if (!pcnAuxiliar::ValidarUF(xUF))
        Alerta(kEnderDest_UF, kConteudoInvalido);
    Campo(kEnderDest_CEP, e.CEP);
    // The stored country goes out unchanged, 0 included, in an optional field. The check skips 0,
    // and only a result of exactly 1 from ValidarCodigoPais counts as valid.
    Campo(kEnderDest_cPais, e.cPais);
    if (e.cPais > 0 && pcnAuxiliar::ValidarCodigoPais(e.cPais) != 1)
        Alerta(kEnderDest_cPais, kConteudoInvalido);
    Campo(kEnderDest_xPais, e.xPais);
    Campo(kEnderDest_fone, FisUtil::OnlyNumber(e.fone));
    Gerador.wGrupo(u"/enderDest"_s);
}

// Prepares the pickup place for GerarLocal. The adjustment works from the country of the emitter's
// address, while the cPais that gets written is the place's own.
void TNFeW::GerarRetirada()
{
    const TRetirada &r = NFe.Retirada;
    QString xUF, xMun;
    int cMun = 0;
    AjustarMunicipioUF(xUF, xMun, cMun, NFe.Emit.EnderEmit.cPais, r.UF, r.xMun, r.cMun);
    GerarLocal(r, u'F', u"retirada"_s, xUF, xMun, cMun);
}

// Delivery counterpart of GerarRetirada. State and municipality are passed as stored, with no call
// to AjustarMunicipioUF.
void TNFeW::GerarEntrega()
{
    const TEntrega &e = NFe.Entrega;
    GerarLocal(e, u'G', u"entrega"_s, e.UF, e.xMun, e.cMun);
}

// Common body of retirada and entrega, which differ in group name and ID letter. State and
// municipality come as parameters because the caller may have adjusted them; use those and not the
// fields of local.
void TNFeW::GerarLocal(const TLocalNFe &local, QChar letra, const QString &grupo, const QString &xUF,
                       const QString &xMun, int cMun)
{
    const QString prefixo(letra);
    // Stands in for Campo because the kLocal rows hold incomplete IDs: "03" becomes "F03" for
    // retirada and "G03" for entrega. Passing such a row straight to Campo would lose the letter.
    auto campo = [&](const TCampoLayout &c, const FieldValue &valor) {
        Gerador.wCampo(c.Tipo, prefixo + Texto(c.ID), Texto(c.Tag), c.Min, c.Max, c.Ocorrencias, valor, Texto(c.Descricao));
    };
    // Same prefixing for alerts, so that field and alert name the same ID.
    auto invalido = [&](const TCampoLayout &c) {
        Gerador.wAlerta(prefixo + Texto(c.ID), Texto(c.Tag), Texto(c.Descricao), kConteudoInvalido);
    };

    Gerador.wGrupo(grupo, prefixo + u"01"_s);
    Gerador.wCampoCNPJCPF(prefixo + u"02"_s, prefixo + u"02a"_s, local.CNPJCPF, true, false);
    campo(kLocal_xNome, local.xNome);
    campo(kLocal_xLgr, local.xLgr);
    campo(kLocal_nro, local.nro);
    campo(kLocal_xCpl, local.xCpl);
    campo(kLocal_xBairro, local.xBairro);
    campo(kLocal_cMun, cMun);
    if (!pcnAuxiliar::ValidarMunicipio(cMun))
        invalido(kLocal_cMun);
    campo(kLocal_xMun, xMun);
    campo(kLocal_UF, xUF);
    if (!pcnAuxiliar::ValidarUF(xUF))
        invalido(kLocal_UF);
    campo(kLocal_CEP, local.CEP);
    campo(kLocal_cPais, local.cPais);
    if (local.cPais > 0 && pcnAuxiliar::ValidarCodigoPais(local.cPais) != 1)
        invalido(kLocal_cPais);
    campo(kLocal_xPais, local.xPais);
    campo(kLocal_fone, FisUtil::OnlyNumber(local.fone));
    campo(kLocal_email, local.Email);
    // ISENTO needs the row that accepts it as a required value. Any other IE, an empty one
    // included, is reduced to digits and goes to the optional row.
    if (Isento(local.IE))
        campo(kLocal_IEIsento, local.IE);
    else
        campo(kLocal_IE, FisUtil::OnlyNumber(local.IE));
    Gerador.wFecharGrupo(grupo);
}

// Writes one autXML group per entry, each with a CNPJ (G51) or a CPF (G52).
void TNFeW::GerarautXML()
{
    const int n = NFe.autXML.Count();
    for (int i = 0; i < n; ++i) {
        Gerador.wGrupo(u"autXML"_s, u"G50"_s);
        Gerador.wCampoCNPJCPF(u"G51"_s, u"G52"_s, NFe.autXML[i].CNPJCPF);
        Gerador.wGrupo(u"/autXML"_s);
    }
    // As with NFref, surplus entries are written and then reported: 11 entries give 11 groups and
    // the occurrence alert, 10 give none.
    if (n > 10)
        AlertaOcorrencias(u"G50"_s, u"autXML"_s, QString(), 10);
}

} // namespace pcnNFeW
