// The product group of an item (prod) with its details: NVE codes, import
// declarations and additions, exports, batches, new vehicle, medicines,
// weapons and fuel.
#include "nfe/model/nfe_writer_item_tables.h"

#include "nfe/model/nfe.h"

#include "fiscal/validation/access_key.h"
#include "fiscal/validation/dfe_util.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/validation/layout_code_checks.h"
#include "fiscal/validation/postal_code_gtin_validation.h"
#include "fiscal/core/text_trim.h"

using namespace pcnConversao;
using namespace Qt::StringLiterals;

namespace pcnNFeW {

namespace {

// Put in the model from 4.00 where a GTIN is blank, and compared with it to skip the GTIN check.
// When the same model is written again the field already holds this text, so storing and comparing
// must use one spelling.
const QString kSemGTIN = QStringLiteral("SEM GTIN");
const QString kNumeroDoItem = QStringLiteral("Numero do item");
// The one cProdANP for which GerarDetProdComb writes the three shares of kGLP and vPart, and then
// only from 4.00.
constexpr int kProdutoGLP = 210203001;

// prod
constexpr TCampoLayout kcProd{u"I02", u"cProd", tcStr, 1, 60, 1, u"Código do produto ou serviço"};
// Minimum length zero with one occurrence: before 4.00 a blank code is still written, as an empty
// cEAN element, instead of being left out.
constexpr TCampoLayout kcEAN{u"I03", u"cEAN", tcStr, 0, 14, 1, u"Código de Barra do Item"};
constexpr TCampoLayout kxProd{u"I04", u"xProd", tcStr, 1, 120, 1, u"Descrição do Produto ou Serviço"};
// The occurrence given here is not the one used: GerarDetProd passes its own by version. The
// length limits also let through 3 to 7 digits, which is why the digit count is checked there
// separately.
constexpr TCampoLayout kNCM{u"I05", u"NCM", tcStr, 2, 8, 1, u"Código NCM"};
constexpr TCampoLayout kNVE{u"I05a", u"NVE", tcStr, 6, 6, 0, u"Nomenclatura de Valor Aduaneiro e Estatística"};
// CEST has two layouts. This one has zero occurrences, so before 4.00 an empty code leaves the
// field out; kCEST demands the field and is used only once digits are known to exist.
constexpr TCampoLayout kCESTAntes400{u"I05w", u"CEST", tcStr, 7, 7, 0,
                                     u"Código Identificador da Substitução Tributária"};
constexpr TCampoLayout kCEST{u"I05c", u"CEST", tcStr, 7, 7, 1, u"Código Identificador da Substitução Tributária"};
constexpr TCampoLayout kindEscala{u"I05d", u"indEscala", tcStr, 1, 1, 0, u"Indicador de Escala de Produção"};
constexpr TCampoLayout kCNPJFab{u"I05e", u"CNPJFab", tcStr, 14, 14, 0, u"CNPJ do Fabricante da Mercadoria"};
constexpr TCampoLayout kcBenef{u"I05f", u"cBenef", tcStr, 8, 10, 0,
                               u"Código de Benefício Fiscal na UF aplicado ao item"};
constexpr TCampoLayout kcEANTrib{u"I12", u"cEANTrib", tcStr, 0, 14, 1, u"Código de Barra do Item Tributação"};
constexpr TCampoLayout knRECOPI{u"L109", u"nRECOPI", tcStr, 20, 20, 0, u"Número do RECOPI"};
// Takes the place of xProd in the XML only. Its 65 characters fit the 120 that kxProd allows.
const QString kxProdHomologacao =
    QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");

// EXTIPI to vProd.
const TCampoDe<TProd> kProdComercial[] = {
    {{u"I06", u"EXTIPI", tcStr, 2, 3, 0, u"EX_TIPI"}, Ler<&TProd::EXTIPI>},
    {{u"I08", u"CFOP", tcEsp, 4, 4, 1, u"CFOP"},
     [](const TProd &p) -> FieldValue { return FisUtil::OnlyNumber(p.CFOP); }},
    {{u"I09", u"uCom", tcStr, 1, 6, 1, u"Unidade Comercial"}, Ler<&TProd::uCom>},
    {{u"I10", u"qCom", tcDe4, 0, 15, 1, u"Quantidade Comercial"}, Ler<&TProd::qCom>},
    {{u"I10a", u"vUnCom", tcDe10, 0, 21, 1, u"Valor Unitário de Comercialização"}, Ler<&TProd::vUnCom>, 2.00},
    {{u"I10a", u"vUnCom", tcDe4, 0, 21, 1, u"Valor Unitário de Comercialização"}, Ler<&TProd::vUnCom>, 0, 2.00},
    {{u"I11", u"vProd", tcDe2, 0, 15, 1, u"Valor Total Bruto dos Produtos ou Serviços"}, Ler<&TProd::vProd>},
};

// uTrib to indTot.
const TCampoDe<TProd> kProdTributavel[] = {
    {{u"I13", u"uTrib", tcStr, 1, 6, 1, u"Unidade Tributável"}, Ler<&TProd::uTrib>},
    {{u"I14", u"qTrib", tcDe4, 0, 15, 1, u"Quantidade Tributável"}, Ler<&TProd::qTrib>},
    {{u"I14a", u"vUnTrib", tcDe10, 0, 21, 1, u"Valor unitário de Tributação"}, Ler<&TProd::vUnTrib>, 2.00},
    {{u"I14a", u"vUnTrib", tcDe4, 0, 21, 1, u"Valor unitário de Tributação"}, Ler<&TProd::vUnTrib>, 0, 2.00},
    {{u"I15", u"vFrete", tcDe2, 0, 15, 0, u"Valor Total do Frete"}, Ler<&TProd::vFrete>},
    {{u"I16", u"vSeg", tcDe2, 0, 15, 0, u"Valor Total do Seguro"}, Ler<&TProd::vSeg>},
    {{u"I17", u"vDesc", tcDe2, 0, 15, 0, u"Valor do desconto"}, Ler<&TProd::vDesc>},
    {{u"I17a", u"vOutro", tcDe2, 0, 15, 0, u"Outras Despesas Acessórias"}, Ler<&TProd::vOutro>},
    {{u"I17b", u"indTot", tcStr, 1, 1, 1, u"Indicador de soma no total da NFe"},
     [](const TProd &p) -> FieldValue { return indTotToStr(p.IndTot); }, 2.00},
};

// xPed to nFCI.
const TCampoDe<TProd> kProdPedido[] = {
    {{u"I30", u"xPed", tcStr, 1, 15, 0, u"Pedido"}, Ler<&TProd::xPed>},
    {{u"I31", u"nItemPed", tcStr, 1, 6, 0, u"Item do Pedido de Compra da DI – adição"},
     [](const TProd &p) -> FieldValue { return FisUtil::OnlyNumber(p.nItemPed); }},
    {{u"I70", u"nFCI", tcStr, 36, 36, 0, u"Número de Controle da FCI"}, Ler<&TProd::nFCI>},
};

// DI
constexpr TCampoLayout knDI{u"I19", u"nDI", tcStr, 1, 12, 1, u"Numero do Documento de Importação DI/DSI/DA"};
constexpr TCampoLayout kdDI{u"I20", u"dDI", tcDat, 10, 10, 1, u"Data de registro da DI/DSI/DA"};
constexpr TCampoLayout kxLocDesemb{u"I21", u"xLocDesemb", tcStr, 1, 60, 1, u"Local de Desembaraço"};
constexpr TCampoLayout kUFDesemb{u"I22", u"UFDesemb", tcStr, 2, 2, 1,
                                 u"Sigla da UF onde ocorreu o Desembaraço Aduaneiro"};
constexpr TCampoLayout kdDesemb{u"I23", u"dDesemb", tcDat, 10, 10, 1, u"Data do Desembaraço Aduaneiro"};
constexpr TCampoLayout ktpViaTransp{u"I23a", u"tpViaTransp", tcStr, 1, 2, 1, u"Via de Transporte Internacional"};
// The zero occurrence is replaced in GerarDetProdDI, which asks for the field when the goods came
// by sea.
constexpr TCampoLayout kvAFRMM{u"I23b", u"vAFRMM", tcDe2, 0, 15, 0, u"Valor da AFRMM"};
constexpr TCampoLayout ktpIntermedio{u"I23c", u"tpIntermedio", tcStr, 1, 1, 1, u"Forma de Importação"};
constexpr TCampoLayout kDICNPJ{u"I23d", u"CNPJ", tcStr, 14, 14, 0, u"CNPJ(MF)"};
constexpr TCampoLayout kUFTerceiro{u"I23e", u"UFTerceiro", tcStr, 2, 2, 0, u"Sigla da UF"};
constexpr TCampoLayout kcExportador{u"I24", u"cExportador", tcStr, 1, 60, 1, u"Código do exportador"};

// The first three fields have one occurrence, so an addition with only nAdicao set still gets
// nSeqAdic as 0 and an empty cFabricante. A zero discount and a blank nDraw are left out.
const TCampoDe<TAdiCollectionItem> kAdi[] = {
    {{u"I26", u"nAdicao", tcInt, 1, 3, 1, u"Numero da Adição"}, Ler<&TAdiCollectionItem::nAdicao>},
    {{u"I27", u"nSeqAdic", tcInt, 1, 3, 1, u"Numero seqüencial do item dentro da adição"},
     Ler<&TAdiCollectionItem::nSeqAdi>},
    {{u"I28", u"cFabricante", tcStr, 1, 60, 1, u"Fabricante"}, Ler<&TAdiCollectionItem::cFabricante>},
    {{u"I29", u"vDescDI", tcDe2, 0, 15, 0, u"Valor do desconto do item da DI – adição"},
     Ler<&TAdiCollectionItem::vDescDI>},
    {{u"I29a", u"nDraw", tcStr, 9, 11, 0, u"Número do Drawback"}, Ler<&TAdiCollectionItem::nDraw>},
};

// detExport
constexpr TCampoLayout kExportnDraw{u"I51", u"nDraw", tcStr, 9, 11, 0, u"Número do Drawback"};
// May be empty yet must appear: an exportInd opened by its chNFe alone carries an empty nRE
// element.
constexpr TCampoLayout knRE{u"I53", u"nRE", tcStr, 0, 12, 1, u"Número do Registro de Exportação"};
// Only a starting point for the type: GerarDetProddetExport passes this layout through
// ComTipoDaChave together with the cleaned key before writing.
constexpr TCampoLayout kExportchNFe{u"I54", u"chNFe", tcEsp, 44, 44, 1, u"Chave de acesso das NF-e referenciadas"};
constexpr TCampoLayout kqExport{u"I55", u"qExport", tcDe4, 0, 15, 1, u"Qtde Exportada"};

// All but cAgreg are required, so a batch entry writes them whatever their values.
const TCampoDe<TRastroCollectionItem> kRastro[] = {
    {{u"I81", u"nLote", tcStr, 1, 20, 1, u"Número do Lote do medicamento"}, Ler<&TRastroCollectionItem::nLote>},
    {{u"I82", u"qLote", tcDe3, 0, 11, 1, u"Quantidade de produto no Lote do medicamento"},
     Ler<&TRastroCollectionItem::qLote>},
    {{u"I83", u"dFab", tcDat, 10, 10, 1, u"Data de fabricação"}, Ler<&TRastroCollectionItem::dFab>},
    {{u"I84", u"dVal", tcDat, 10, 10, 1, u"Data de validade"}, Ler<&TRastroCollectionItem::dVal>},
    {{u"I85", u"cAgreg", tcStr, 1, 20, 0, u"Código de Agregação"}, Ler<&TRastroCollectionItem::cAgreg>},
};

// Rows are written in table order. cilin/CM3 and CMT/CMKG are pairs reading one member under two
// tags: the limits of 2.00 let just one row of each pair through, so a change to one side must
// keep both limits in step. Every row has one occurrence, hence blank members become empty
// elements. The last three rows do not exist before 2.00.
const TCampoDe<TveicProd> kVeicProd[] = {
    {{u"J02", u"tpOp", tcStr, 1, 1, 1, u"Tipo da operação"},
     [](const TveicProd &v) -> FieldValue { return tpOPToStr(v.tpOP); }},
    {{u"J03", u"chassi", tcStr, 17, 17, 1, u"Número do chassi"}, Ler<&TveicProd::chassi>},
    {{u"J04", u"cCor", tcStr, 1, 4, 1, u"Cor do Veículo"}, Ler<&TveicProd::cCor>},
    {{u"J05", u"xCor", tcStr, 1, 40, 1, u"Descrição da Cor"}, Ler<&TveicProd::xCor>},
    {{u"J06", u"pot", tcStr, 1, 4, 1, u"Potência Motor"}, Ler<&TveicProd::pot>},
    {{u"J07", u"cilin", tcStr, 1, 4, 1, u"Cilindradas"}, Ler<&TveicProd::Cilin>, 2.00},
    {{u"J07", u"CM3", tcStr, 4, 4, 1, u"Cilindradas"}, Ler<&TveicProd::Cilin>, 0, 2.00},
    {{u"J08", u"pesoL", tcStr, 0, 9, 1, u"Peso Líquido (em kg)"}, Ler<&TveicProd::pesoL>},
    {{u"J09", u"pesoB", tcStr, 0, 9, 1, u"Peso Bruto (em kg)"}, Ler<&TveicProd::pesoB>},
    {{u"J10", u"nSerie", tcStr, 0, 9, 1, u"Número de série"}, Ler<&TveicProd::nSerie>},
    {{u"J11", u"tpComb", tcStr, 2, 2, 1, u"Tipo de combustível"}, Ler<&TveicProd::tpComb>},
    {{u"J12", u"nMotor", tcStr, 0, 21, 1, u"Número de Motor"}, Ler<&TveicProd::nMotor>},
    {{u"J13", u"CMT", tcStr, 1, 9, 1, u"Capacidade Máxima de Tração"}, Ler<&TveicProd::CMT>, 2.00},
    {{u"J13", u"CMKG", tcStr, 9, 9, 1, u"Capacidade Máxima de Tração"}, Ler<&TveicProd::CMT>, 0, 2.00},
    {{u"J14", u"dist", tcStr, 0, 4, 1, u"Distância entre os eixos"}, Ler<&TveicProd::dist>},
    {{u"J16", u"anoMod", tcInt, 0, 4, 1, u"Ano do Modelo de Fabricação"}, Ler<&TveicProd::anoMod>},
    {{u"J17", u"anoFab", tcInt, 0, 4, 1, u"Ano de Fabricação"}, Ler<&TveicProd::anoFab>},
    {{u"J18", u"tpPint", tcStr, 0, 1, 1, u"Tipo de Pintura"}, Ler<&TveicProd::tpPint>},
    {{u"J19", u"tpVeic", tcInt, 0, 2, 1, u"Tipo de Veículo"}, Ler<&TveicProd::tpVeic>},
    {{u"J20", u"espVeic", tcInt, 0, 1, 1, u"Espécie de veículo"}, Ler<&TveicProd::espVeic>},
    {{u"J21", u"VIN", tcStr, 0, 1, 1, u"Condição do VIN"}, Ler<&TveicProd::VIN>},
    {{u"J22", u"condVeic", tcStr, 0, 1, 1, u"Condições do Veículo"},
     [](const TveicProd &v) -> FieldValue { return condVeicToStr(v.condVeic); }},
    {{u"J23", u"cMod", tcStr, 0, 6, 1, u"Modelo do Veículo"}, Ler<&TveicProd::cMod>},
    {{u"J24", u"cCorDENATRAN", tcStr, 0, 2, 1, u"Código da Cor DENATRAN"}, Ler<&TveicProd::cCorDENATRAN>, 2.00},
    {{u"J25", u"lota", tcInt, 1, 3, 1, u"Indicador de lotação"}, Ler<&TveicProd::lota>, 2.00},
    {{u"J26", u"tpRest", tcInt, 1, 1, 1, u"Restrição"}, Ler<&TveicProd::tpRest>, 2.00},
};

// med: cProdANVISA (from 4.00, with its own check) comes before these.
constexpr TCampoLayout kcProdANVISA{u"K01a", u"cProdANVISA", tcStr, 6, 13, 1, u"Código de Produto da ANVISA"};
// The two limits of 4.00 meet without overlap: at exactly 4.00 xMotivoIsencao is written and the
// four batch fields are not, as the batch then travels in rastro. vPMC has no limits and goes into
// both forms.
const TCampoDe<TmedCollectionItem> kMed[] = {
    {{u"K01b", u"xMotivoIsencao", tcStr, 1, 255, 0, u"Código de Produto da ANVISA"},
     Ler<&TmedCollectionItem::xMotivoIsencao>, 4.00},
    {{u"K02", u"nLote", tcStr, 1, 20, 1, u"Número do Lote do medicamento"}, Ler<&TmedCollectionItem::nLote>, 0, 4.00},
    {{u"K03", u"qLote", tcDe3, 0, 11, 1, u"Quantidade de produto no Lote do medicamento"},
     Ler<&TmedCollectionItem::qLote>, 0, 4.00},
    {{u"K04", u"dFab", tcDat, 10, 10, 1, u"Data de fabricação"}, Ler<&TmedCollectionItem::dFab>, 0, 4.00},
    {{u"K05", u"dVal", tcDat, 10, 10, 1, u"Data de validade"}, Ler<&TmedCollectionItem::dVal>, 0, 4.00},
    {{u"K06", u"vPMC", tcDe2, 0, 15, 1, u"Preço Máximo ao Consumidor"}, Ler<&TmedCollectionItem::vPMC>},
};

const TCampoDe<TarmaCollectionItem> kArma[] = {
    {{u"L02", u"tpArma", tcStr, 1, 1, 1, u"Indicador do tipo de arma de fogo"},
     [](const TarmaCollectionItem &a) -> FieldValue { return tpArmaToStr(a.tpArma); }},
    {{u"L03", u"nSerie", tcStr, 1, 15, 1, u"Número de série"}, Ler<&TarmaCollectionItem::nSerie>},
    {{u"L04", u"nCano", tcStr, 1, 15, 1, u"Numero de série do cano"}, Ler<&TarmaCollectionItem::nCano>},
    {{u"L05", u"descr", tcStr, 1, 256, 1, u"Descrição completa"}, Ler<&TarmaCollectionItem::descr>},
};

// comb
constexpr TCampoLayout kcProdANP{u"L102", u"cProdANP", tcInt, 9, 9, 1, u"Código do produto ANP"};
// Only before 4.00, in the place descANP takes afterwards. Zero occurrences leave a zero
// percentage out.
constexpr TCampoLayout kpMixGN{u"L102a", u"pMixGN", tcDe4, 0, 6, 0, u"Percentual de Gás Natural"};
constexpr TCampoLayout kdescANP{u"LA03", u"descANP", tcStr, 2, 95, 1, u"Descrição do produto conforme ANP"};
// The LPG shares: 100 with two decimals and left out at zero, any other
// value with four and always written.
constexpr TCampoLayout kGLP[] = {
    {u"LA03a", u"pGLP", tcDe4, 1, 7, 1, u"Percentual do GLP derivado do petróleo no produto GLP"},
    {u"LA03b", u"pGNn", tcDe4, 1, 7, 1, u"Percentual de Gás Natural Nacional – GLGNn para o produto GLP"},
    {u"LA03c", u"pGNi", tcDe4, 1, 7, 1, u"Percentual de Gás Natural Importado – GLGNi para o produto GLP"},
};
constexpr TCampoLayout kvPart{u"LA03d", u"vPart", tcDe2, 1, 15, 1, u"Valor de partida"};
// With minimum zero and one occurrence a blank value would give an empty element, so
// GerarDetProdComb tests for blank before using this layout.
constexpr TCampoLayout kCODIF{u"L103", u"CODIF", tcEsp, 0, 21, 1, u"Código de autorização / registro do CODIF"};
// Required by its occurrence, so the caller must skip a zero quantity itself or 0.0000 would be
// written.
constexpr TCampoLayout kqTemp{u"L104", u"qTemp", tcDe4, 1, 16, 1,
                              u"Quantidade de combustível faturada à temperatura ambiente."};
// Filled from comb.UFcons. The last row of kICMSCons has the same ID and tag but reads the UFcons
// of the ICMSCons record; GerarDetProdComb reaches one or the other, never both.
constexpr TCampoLayout kUFCons{u"L120", u"UFCons", tcStr, 2, 2, 1, u"Sigla da UF de consumo"};

// Once one value opens the group, all three are written, zeros included.
const TCampoDe<TCIDE> kCIDE[] = {
    {{u"L106", u"qBCProd", tcDe4, 1, 16, 1, u"BC da CIDE"}, Ler<&TCIDE::qBCProd>},
    {{u"L107", u"vAliqProd", tcDe4, 1, 15, 1, u"Valor da alíquota (em reais)"}, Ler<&TCIDE::vAliqProd>},
    {{u"L108", u"vCIDE", tcDe2, 1, 15, 1, u"Valor da CIDE"}, Ler<&TCIDE::vCIDE>},
};

// nBomba is the only optional row: with nBico 2, nBomba 0 and nTanque 1 the group holds nBico and
// nTanque but no nBomba.
const TCampoDe<Tencerrante> kEncerrante[] = {
    {{u"LA12", u"nBico", tcInt, 1, 3, 1, u"Número de identificação do bico"}, Ler<&Tencerrante::nBico>},
    {{u"LA13", u"nBomba", tcInt, 1, 3, 0, u"Número de identificação da bomba"}, Ler<&Tencerrante::nBomba>},
    {{u"LA14", u"nTanque", tcInt, 1, 3, 1, u"Número de identificação do tanque"}, Ler<&Tencerrante::nTanque>},
    {{u"LA15", u"vEncIni", tcDe3, 1, 15, 1, u"Valor do Encerrante no início do abastecimento"},
     Ler<&Tencerrante::vEncIni>},
    {{u"LA16", u"vEncFin", tcDe3, 1, 15, 1, u"Valor do Encerrante no final do abastecimento"},
     Ler<&Tencerrante::vEncFin>},
};

// Nothing here is optional: with vICMS 5 alone the other three are written as 0.00.
const TCampoDe<TICMSComb> kICMSComb[] = {
    {{u"L110", u"vBCICMS", tcDe2, 1, 15, 1, u"BC do ICMS"}, Ler<&TICMSComb::vBCICMS>},
    {{u"L111", u"vICMS", tcDe2, 1, 15, 1, u"Valor do ICMS"}, Ler<&TICMSComb::vICMS>},
    {{u"L112", u"vBCICMSST", tcDe2, 1, 15, 1, u"BC do ICMS ST retido"}, Ler<&TICMSComb::vBCICMSST>},
    {{u"L113", u"vICMSST", tcDe2, 1, 15, 1, u"Valor do ICMS Substituição Tributaria"}, Ler<&TICMSComb::vICMSST>},
};

const TCampoDe<TICMSInter> kICMSInter[] = {
    {{u"L115", u"vBCICMSSTDest", tcDe2, 1, 15, 1, u"BC do ICMS ST da UF de destino"},
     Ler<&TICMSInter::vBCICMSSTDest>},
    {{u"L116", u"vICMSSTDest", tcDe2, 1, 15, 1, u"Valor do ICMS Substituição Tributaria da UF de Destino"},
     Ler<&TICMSInter::vICMSSTDest>},
};

const TCampoDe<TICMSCons> kICMSCons[] = {
    {{u"L118", u"vBCICMSSTCons", tcDe2, 1, 15, 1, u"Valor do ICMS ST da UF de consumo"},
     Ler<&TICMSCons::vBCICMSSTCons>},
    {{u"L119", u"vICMSSTCons", tcDe2, 1, 15, 1, u"Valor do ICMS Substituição Tributaria da UF de Consumo"},
     Ler<&TICMSCons::vICMSSTCons>},
    {{u"L120", u"UFCons", tcStr, 2, 2, 1, u"Sigla da UF de consumo"}, Ler<&TICMSCons::UFcons>},
};

} // namespace

// Writes everything between prod and /prod for the item at index i, which must exist in NFe.Det.
// The order of the calls is the order of the elements in the XML, so none may be moved freely.
// Problems found on the way become alerts in Gerador and do not stop the writing. The reference to
// the item is not const because blank GTINs are replaced in the model.
void TNFeW::GerarDetProd(int i)
{
    TProd &prod = NFe.Det[i].Prod;
    const double versao = Versao();

    // A GTIN field: from 4.00 an empty code becomes "SEM GTIN" in the model;
    // any other code is checked.
    auto gtin = [&](QString &codigo, const TCampoLayout &c) {
        // Taken before the replacement below. Read afterwards, a freshly stored SEM GTIN would no
        // longer count as blank.
        const bool vazio = Trim(codigo).isEmpty();
        if (versao >= 4.00 && vazio)
            codigo = kSemGTIN;
        CampoItem(c, codigo);
        // Two ways to skip the check: a code that came in blank, in any version, and one that
        // already holds SEM GTIN, for instance from an earlier generation of the same model.
        if (!vazio && codigo != kSemGTIN)
            Gerador.wAlerta(Texto(c.ID), Texto(c.Tag), Texto(c.Descricao), FisValidador::ValidarGTIN(codigo));
    };

    Gerador.wGrupo(u"prod"_s, u"I01"_s);
    CampoItem(kcProd, prod.cProd);
    gtin(prod.cEAN, kcEAN);
    // Goes by the item's number, not by its index i: if the second item in the list has nItem 1,
    // that one gets the fixed text. Model 55 keeps its own descriptions even in homologation.
    const bool homologacao = prod.nItem == 1 && NFe.Ide.tpAmb == taHomologacao && NFe.Ide.modelo == 65;
    CampoItem(kxProd, homologacao ? kxProdHomologacao : prod.xProd);
    // The explicit count overrides the layout: required from 2.00, optional in 1.10.
    CampoItem(kNCM, versao >= 2.00 ? 1 : 0, prod.NCM);
    // Counting digits alone keeps punctuation from affecting the test: 2202.10.00 counts as eight.
    // Seven digits would raise the alert, though the field has been written by then.
    const qsizetype digitosNCM = FisUtil::OnlyNumber(prod.NCM).size();
    if (digitosNCM != 2 && digitosNCM != 8)
        Gerador.wAlerta(u"I05"_s, u"NCM"_s, u"Código NCM"_s, kConteudoInvalido);
    GerarDetProdNVE(i);

    // Reduced to digits before any decision: 28.038.00 becomes the seven digits 2803800, while a
    // single space becomes empty and, from 4.00, takes the whole CEST block away.
    const QString cest = FisUtil::OnlyNumber(prod.CEST);
    if (versao < 4.00) {
        CampoItem(kCESTAntes400, cest);
    } else if (!cest.isEmpty()) {
        CampoItem(kCEST, cest);
        // Inside the CEST branch on purpose: a scale indicator or a maker's CNPJ without a CEST is
        // not written, even when the model has them.
        CampoItem(kindEscala, IndEscalaToStr(prod.indEscala));
        CampoItem(kCNPJFab, prod.CNPJFab);
    }
    // Outside the CEST branch, so a benefit code is written without a CEST too.
    if (versao >= 4.00)
        CampoItem(kcBenef, prod.cBenef);

    // The flat fields are split into two tables because cEANTrib has to stand between vProd and
    // uTrib and needs the gtin treatment, which a table row cannot give.
    CampoItens(kProdComercial, prod);
    gtin(prod.cEANTrib, kcEANTrib);
    CampoItens(kProdTributavel, prod);

    // Import and export details come before the order fields of kProdPedido; the remaining detail
    // groups follow them.
    GerarDetProdDI(i);
    GerarDetProddetExport(i);
    CampoItens(kProdPedido, prod);
    // The version test is here and not in GerarDetProdRastro, so a new caller would have to repeat
    // it.
    if (versao >= 4.00)
        GerarDetProdRastro(i);
    // These four decide for themselves: a blank chassis, an empty list or a cProdANP of zero
    // writes nothing.
    GerarDetProdVeicProd(i);
    GerarDetProdMed(i);
    GerarDetProdArma(i);
    GerarDetProdComb(i);

    CampoItem(knRECOPI, prod.nRECOPI);
    // A blank RECOPI is normal, as the field is optional, so only a filled one is validated.
    if (!Trim(prod.nRECOPI).isEmpty() && !FisDFeUtil::ValidaRECOPI(prod.nRECOPI))
        Gerador.wAlerta(u"L109"_s, u"nRECOPI"_s, u"Número do RECOPI"_s, kConteudoInvalido);
    Gerador.wGrupo(u"/prod"_s);
}

// Writes one NVE element per code, directly inside prod with no group around them. An invalid code
// is written as well as alerted.
void TNFeW::GerarDetProdNVE(int i)
{
    const TNVECollection &nve = NFe.Det[i].Prod.NVE;
    for (int j = 0; j < nve.Count(); ++j) {
        CampoItem(kNVE, nve[j].NVE);
        if (!FisDFeUtil::ValidaNVE(nve[j].NVE))
            Gerador.wAlerta(u"I05a"_s, u"NVE"_s, Texto(kNVE.Descricao), kConteudoInvalido);
    }
    // Checked after the loop, so the ninth code and later ones are still in the XML; the limit
    // yields one alert and cuts nothing. The other lists of an item treat their limits the same
    // way.
    if (nve.Count() > 8)
        AlertaOcorrencias(u"I05a"_s, u"NVE"_s, kNumeroDoItem, 8);
}

// Writes one DI group per import declaration, with its additions nested inside. Fields about
// transport and the import form exist from 3.00 and sit between dDesemb and cExportador.
void TNFeW::GerarDetProdDI(int i)
{
    const TDICollection &lista = NFe.Det[i].Prod.DI;
    const bool v300 = Versao() >= 3.00;
    for (int j = 0; j < lista.Count(); ++j) {
        const TDICollectionItem &di = lista[j];
        Gerador.wGrupo(u"DI"_s, u"I18"_s);
        CampoItem(knDI, di.nDi);
        CampoItem(kdDI, di.dDi);
        CampoItem(kxLocDesemb, di.xLocDesemb);
        CampoItem(kUFDesemb, di.UFDesemb);
        // No blank test, unlike UFTerceiro below: this field is required, so an empty state is
        // passed to the check too.
        if (!pcnAuxiliar::ValidarUF(di.UFDesemb))
            Gerador.wAlerta(u"I22"_s, u"UFDesemb"_s, Texto(kUFDesemb.Descricao), kConteudoInvalido);
        CampoItem(kdDesemb, di.dDesemb);
        if (v300) {
            CampoItem(ktpViaTransp, TipoViaTranspToStr(di.tpViaTransp));
            // By sea the field is demanded, so a zero is written as 0.00. For other routes the
            // count is 0: a zero is left out, but a value above zero still appears.
            CampoItem(kvAFRMM, di.tpViaTransp == tvMaritima ? 1 : 0, di.vAFRMM);
            CampoItem(ktpIntermedio, TipoIntermedioToStr(di.tpIntermedio));
            CampoItem(kDICNPJ, di.CNPJ);
            CampoItem(kUFTerceiro, di.UFTerceiro);
            if (!di.UFTerceiro.isEmpty() && !pcnAuxiliar::ValidarUF(di.UFTerceiro))
                Gerador.wAlerta(u"I23e"_s, u"UFTerceiro"_s, Texto(kUFTerceiro.Descricao), kConteudoInvalido);
        }
        CampoItem(kcExportador, di.cExportador);
        // Must run while DI is open, after cExportador. It gets the index j, not di, and looks the
        // declaration up again.
        GerarDetProdDIadi(i, j);
        Gerador.wGrupo(u"/DI"_s);
    }
    if (lista.Count() > 100)
        AlertaOcorrencias(u"I18"_s, u"DI"_s, kNumeroDoItem, 100);
}

// Writes the additions of declaration j of item i. It opens adi groups only, relying on the caller
// to have DI open around them.
void TNFeW::GerarDetProdDIadi(int i, int j)
{
    const TAdiCollection &lista = NFe.Det[i].Prod.DI[j].adi;
    for (int k = 0; k < lista.Count(); ++k) {
        const TAdiCollectionItem &adi = lista[k];
        Gerador.wGrupo(u"adi"_s, u"I25"_s);
        CampoItens(kAdi, adi);
        if (!Trim(adi.nDraw).isEmpty() && !FisDFeUtil::ValidaDrawback(adi.nDraw))
            Gerador.wAlerta(u"I29a"_s, u"nDraw"_s, u"Número do Drawback"_s, kConteudoInvalido);
        Gerador.wGrupo(u"/adi"_s);
    }
    // The limit counts per declaration: two declarations of 60 additions each raise no alert.
    if (lista.Count() > 100)
        AlertaOcorrencias(u"I25"_s, u"adi"_s, kNumeroDoItem, 100);
}

// Opens a detExport for every entry, even one with nothing in it, which comes out as an empty
// group. The inner exportInd depends on the entry's numbers.
void TNFeW::GerarDetProddetExport(int i)
{
    const TdetExportCollection &lista = NFe.Det[i].Prod.detExport;
    for (int j = 0; j < lista.Count(); ++j) {
        const TdetExportCollectionItem &e = lista[j];
        Gerador.wGrupo(u"detExport"_s, u"I50"_s);
        CampoItem(kExportnDraw, e.nDraw);
        if (!Trim(e.nDraw).isEmpty() && !FisDFeUtil::ValidaDrawback(e.nDraw))
            Gerador.wAlerta(u"I51"_s, u"nDraw"_s, u"Número do Drawback"_s, kConteudoInvalido);
        // Either number is enough, and then all three inner fields are written: a key alone gives
        // an empty nRE, the key and a qExport of 0.0000. A quantity without nRE or chNFe does not
        // open the group.
        if (!e.nRE.isEmpty() || !e.chNFe.isEmpty()) {
            Gerador.wGrupo(u"exportInd"_s, u"I52"_s);
            CampoItem(knRE, e.nRE);
            if (!FisDFeUtil::ValidaRE(e.nRE))
                Gerador.wAlerta(u"I53"_s, u"nRE"_s, Texto(knRE.Descricao), kConteudoInvalido);
            // The cleaned key is used to choose the layout and to write; the check below receives
            // the text as it stands in the model.
            const QString chave = FisDFeUtil::LimparChave(e.chNFe);
            CampoItem(ComTipoDaChave(kExportchNFe, chave), chave);
            if (!pcnAuxiliar::ValidarChave(e.chNFe))
                Gerador.wAlerta(u"I54"_s, u"chNFe"_s, Texto(kExportchNFe.Descricao), kConteudoInvalido);
            CampoItem(kqExport, e.qExport);
            Gerador.wGrupo(u"/exportInd"_s);
        }
        Gerador.wGrupo(u"/detExport"_s);
    }
    if (lista.Count() > 500)
        AlertaOcorrencias(u"I50"_s, u"detExport"_s, kNumeroDoItem, 500);
}

// One rastro group per batch. Reached only from 4.00, since GerarDetProd holds the version test.
void TNFeW::GerarDetProdRastro(int i)
{
    const TRastroCollection &lista = NFe.Det[i].Prod.rastro;
    for (int j = 0; j < lista.Count(); ++j) {
        Gerador.wGrupo(u"rastro"_s, u"I80"_s);
        CampoItens(kRastro, lista[j]);
        Gerador.wGrupo(u"/rastro"_s);
    }
    if (lista.Count() > 500)
        AlertaOcorrencias(u"I80"_s, u"rastro"_s, kNumeroDoItem, 500);
}

// The vehicle is a single record, not a list, so its chassis tells whether there is one. Without a
// chassis the other vehicle fields are dropped without an alert, and a chassis of spaces counts as
// none.
void TNFeW::GerarDetProdVeicProd(int i)
{
    const TveicProd &veic = NFe.Det[i].Prod.veicProd;
    if (Trim(veic.chassi).isEmpty())
        return;
    Gerador.wGrupo(u"veicProd"_s, u"J01"_s);
    CampoItens(kVeicProd, veic);
    Gerador.wGrupo(u"/veicProd"_s);
}

// The version changes both content and limit: from 4.00 cProdANVISA leads the group, before that
// the batch fields of kMed do.
void TNFeW::GerarDetProdMed(int i)
{
    const TmedCollection &lista = NFe.Det[i].Prod.med;
    const bool v400 = Versao() >= 4.00;
    for (int j = 0; j < lista.Count(); ++j) {
        const TmedCollectionItem &med = lista[j];
        Gerador.wGrupo(u"med"_s, u"K01"_s);
        if (v400) {
            // Kept out of kMed because of its check; it must come before the table, whose first
            // row from 4.00 is xMotivoIsencao.
            CampoItem(kcProdANVISA, med.cProdANVISA);
            // ValidacProdANVISA: a six-character code can only be "ISENTO".
            if (med.cProdANVISA.size() == 6 && med.cProdANVISA != u"ISENTO")
                Gerador.wAlerta(u"K01a"_s, u"cProdANVISA"_s, Texto(kcProdANVISA.Descricao), u"Valor inválido."_s);
        }
        CampoItens(kMed, med);
        Gerador.wGrupo(u"/med"_s);
    }
    // From 4.00 the second medicine already raises the alert; before, only the 501st does. All of
    // them are written either way.
    const int limite = v400 ? 1 : 500;
    if (lista.Count() > limite)
        AlertaOcorrencias(u"K01"_s, u"med"_s, kNumeroDoItem, limite);
}

void TNFeW::GerarDetProdArma(int i)
{
    const TarmaCollection &lista = NFe.Det[i].Prod.arma;
    for (int j = 0; j < lista.Count(); ++j) {
        Gerador.wGrupo(u"arma"_s, u"L01"_s);
        CampoItens(kArma, lista[j]);
        Gerador.wGrupo(u"/arma"_s);
    }
    if (lista.Count() > 500)
        AlertaOcorrencias(u"L01"_s, u"arma"_s, kNumeroDoItem, 500);
}

// Writes the fuel group if the item has an ANP code. Up to qTemp the layout depends on the version
// alone; after that there are two endings, one with UFCons and the pump reading, one with the
// fuel's own ICMS groups.
void TNFeW::GerarDetProdComb(int i)
{
    const TComb &comb = NFe.Det[i].Prod.comb;
    const double versao = Versao();
    // The code is the sole sign of fuel: a description or state without it writes nothing.
    if (comb.cProdANP <= 0)
        return;

    Gerador.wGrupo(u"comb"_s, u"L01"_s);
    CampoItem(kcProdANP, comb.cProdANP);
    if (versao < 4.00) {
        CampoItem(kpMixGN, comb.pMixGN);
    } else {
        CampoItem(kdescANP, comb.descANP);
        if (comb.cProdANP == kProdutoGLP) {
            // Same order as kGLP, since one index k pairs each share with its layout.
            const Currency partes[] = {comb.pGLP, comb.pGNn, comb.pGNi};
            for (int k = 0; k < 3; ++k) {
                if (partes[k] == Currency(100)) {
                    // A copy, because kGLP is constant. The count of 0 below does no harm to the
                    // output, as this branch sees only the value 100, which is written as 100.00;
                    // 60.5 takes the other branch and gives 60.5000.
                    TCampoLayout c = kGLP[k];
                    c.Tipo = tcDe2;
                    CampoItem(c, 0, partes[k]);
                } else {
                    CampoItem(kGLP[k], partes[k]);
                }
            }
            CampoItem(kvPart, comb.vPart);
        }
    }
    if (!Trim(comb.CODIF).isEmpty())
        CampoItem(kCODIF, comb.CODIF);
    if (!comb.qTemp.IsZero())
        CampoItem(kqTemp, comb.qTemp);

    const Currency zero(0);
    // True if at least one of the eight ICMS amounts is above zero. The consumption state does not
    // count, so a UFcons alone in ICMSCons does not choose the old ending.
    const bool icmsComb = comb.ICMS.vBCICMS > zero || comb.ICMS.vICMS > zero || comb.ICMS.vBCICMSST > zero ||
                          comb.ICMS.vICMSST > zero || comb.ICMSInter.vBCICMSSTDest > zero ||
                          comb.ICMSInter.vICMSSTDest > zero || comb.ICMSCons.vBCICMSSTCons > zero ||
                          comb.ICMSCons.vICMSSTCons > zero;
    // From 2.00 this side is taken whatever the ICMS amounts, which are then not written. In 1.10
    // it is taken only when there are none.
    if (versao >= 2.00 || !icmsComb) {
        CampoItem(kUFCons, comb.UFcons);
        if (!pcnAuxiliar::ValidarUF(comb.UFcons))
            Gerador.wAlerta(u"L120"_s, u"UFcons"_s, Texto(kUFCons.Descricao), kConteudoInvalido);
        GerarDetProdCombCIDE(i);
        // nBico decides: a reading with only a tank number is left out.
        if (comb.encerrante.nBico > 0)
            GerarDetProdCombencerrante(i);
    } else {
        // The old ending has neither a direct UFCons nor a pump reading; a state appears only
        // inside ICMSCons.
        GerarDetProdCombCIDE(i);
        GerarDetProdCombICMS(i);
        GerarDetProdCombICMSInter(i);
        GerarDetProdCombICMSCons(i);
    }
    Gerador.wGrupo(u"/comb"_s);
}

// Called from both endings of the fuel group. One positive value out of three opens CIDE.
void TNFeW::GerarDetProdCombCIDE(int i)
{
    const TCIDE &cide = NFe.Det[i].Prod.comb.CIDE;
    if (!Positivo(cide.qBCProd) && !Positivo(cide.vAliqProd) && !Positivo(cide.vCIDE))
        return;
    Gerador.wGrupo(u"CIDE"_s, u"L105"_s);
    CampoItens(kCIDE, cide);
    Gerador.wGrupo(u"/CIDE"_s);
}

// Has no test of its own: the caller checks nBico first, otherwise a group of zeros would be
// written.
void TNFeW::GerarDetProdCombencerrante(int i)
{
    Gerador.wGrupo(u"encerrante"_s, u"LA11"_s);
    CampoItens(kEncerrante, NFe.Det[i].Prod.comb.encerrante);
    Gerador.wGrupo(u"/encerrante"_s);
}

// Also without a test: in the old ending ICMSComb is written even when only the interstate amounts
// brought it about, with four values of 0.00.
void TNFeW::GerarDetProdCombICMS(int i)
{
    Gerador.wGrupo(u"ICMSComb"_s, u"L109"_s);
    CampoItens(kICMSComb, NFe.Det[i].Prod.comb.ICMS);
    Gerador.wGrupo(u"/ICMSComb"_s);
}

// Left out unless one of its two amounts is positive; then both are written.
void TNFeW::GerarDetProdCombICMSInter(int i)
{
    const TICMSInter &inter = NFe.Det[i].Prod.comb.ICMSInter;
    if (!Positivo(inter.vBCICMSSTDest) && !Positivo(inter.vICMSSTDest))
        return;
    Gerador.wGrupo(u"ICMSInter"_s, u"L114"_s);
    CampoItens(kICMSInter, inter);
    Gerador.wGrupo(u"/ICMSInter"_s);
}

// Unlike ICMSInter, a filled state is enough to open the group: UFcons RJ with zero amounts gives
// two 0.00 fields and the state.
void TNFeW::GerarDetProdCombICMSCons(int i)
{
    const TICMSCons &cons = NFe.Det[i].Prod.comb.ICMSCons;
    if (!Positivo(cons.vBCICMSSTCons) && !Positivo(cons.vICMSSTCons) && Trim(cons.UFcons).isEmpty())
        return;
    Gerador.wGrupo(u"ICMSCons"_s, u"L117"_s);
    CampoItens(kICMSCons, cons);
    if (!pcnAuxiliar::ValidarUF(cons.UFcons))
        Gerador.wAlerta(u"L120"_s, u"UFcons"_s, u"Sigla da UF de consumo"_s, kConteudoInvalido);
    Gerador.wGrupo(u"/ICMSCons"_s);
}

} // namespace pcnNFeW
