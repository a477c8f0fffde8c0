// The eighteen receipt data sets and their fields: the contract with the
// report templates, which bind bands and text objects to a data-set name
// and a field name. Each data set is created from its one table here.
//
//   for (const TDataSetRecibo &d : kDataSetsRecibo)   // creation order
//       d.Nome;                                       // u"Identificacao", ...
//   kCamposVolumes[0]                                 // {u"QVol", ftFloat, 0}
#pragma once

#include "platform/dataset/field.h"

#include <span>

// Describes the receipt data sets as compile-time tables: each field has a name, a type and a
// size, and each set has an id, a name and a view of its field table. The enum gives the ids,
// kDataSetsRecibo ties them to the tables in creation order, and kOrdemRelatorio lists the same
// ids in the order of registration. Fillers assign fields by name at run time, so a renamed field
// still compiles and has to be changed in the fillers and templates too. A text longer than its
// field is cut to the size given here.
struct TCampoRecibo {
    const char16_t *Nome;
    TFieldType Tipo;
    // Zero for the numeric, date, Boolean and ftBlob fields. QrCodeCarregado, an ftGraphic, is the
    // one field that has a size without being text.
    int Tamanho;         // characters of a text field
};

// Sizes follow the formatted text, not the raw value. Chave needs 54 characters for 44 digits and
// ten blanks, NNF needs 11 for "000.000.026", and DEmi needs 19 because an NFC-e prints the time
// after the date. DSaiEnt holds just the date, with the time in HoraSaida.
inline constexpr TCampoRecibo kCamposIdentificacao[] = {
    {u"Id", ftString, 44},        {u"Versao", ftFloat, 0},         {u"Chave", ftString, 60},
    {u"cUF", ftString, 2},        {u"cNF", ftString, 9},           {u"NatOp", ftString, 60},
    {u"IndPag", ftString, 1},     {u"Mod_", ftString, 2},          {u"Serie", ftString, 3},
    {u"NNF", ftString, 11},       {u"DEmi", ftString, 19},         {u"DSaiEnt", ftString, 10},
    {u"TpNF", ftString, 1},       {u"CMunFG", ftString, 7},        {u"TpImp", ftString, 1},
    {u"TpEmis", ftString, 1},     {u"CDV", ftString, 1},           {u"TpAmb", ftString, 1},
    {u"FinNFe", ftString, 1},     {u"ProcEmi", ftString, 1},       {u"VerProc", ftString, 6},
    {u"HoraSaida", ftString, 10}, {u"MensagemFiscal", ftString, 200}, {u"URL", ftString, 1000},
};

// CNPJ is sized for the punctuated form, 18 characters as in "06.929.383/0001-63", and CEP for
// "37975-000". DADOS_ENDERECO holds the whole address block with its line breaks, hence the much
// larger size.
inline constexpr TCampoRecibo kCamposEmitente[] = {
    {u"CNPJ", ftString, 18},   {u"XNome", ftString, 60},     {u"XFant", ftString, 60},
    {u"XLgr", ftString, 60},   {u"Nro", ftString, 60},       {u"XCpl", ftString, 60},
    {u"XBairro", ftString, 60}, {u"CMun", ftString, 7},      {u"XMun", ftString, 60},
    {u"UF", ftString, 2},      {u"CEP", ftString, 9},        {u"CPais", ftString, 4},
    {u"XPais", ftString, 60},  {u"Fone", ftString, 17},      {u"IE", ftString, 15},
    {u"IM", ftString, 15},     {u"IEST", ftString, 15},      {u"CRT", ftString, 1},
    {u"DESCR_CST", ftString, 30}, {u"DADOS_ENDERECO", ftString, 1000},
};

// CNPJCPF holds a CPF, a CNPJ or a foreign identity. Consumidor is the ready-made buyer text of an
// NFC-e, with name and address lines in one field, and stays empty for an NF-e.
inline constexpr TCampoRecibo kCamposDestinatario[] = {
    {u"CNPJCPF", ftString, 20}, {u"XNome", ftString, 60}, {u"XLgr", ftString, 60},
    {u"Nro", ftString, 60},     {u"XCpl", ftString, 60},  {u"XBairro", ftString, 60},
    {u"CMun", ftString, 7},     {u"XMun", ftString, 60},  {u"UF", ftString, 2},
    {u"CEP", ftString, 9},      {u"CPais", ftString, 4},  {u"XPais", ftString, 60},
    {u"Fone", ftString, 17},    {u"IE", ftString, 18},    {u"Consumidor", ftString, 400},
};

// Amounts and rates are text of 18 characters here, so they are stored already formatted, while
// QCom, VUnCom, QTrib and vUnTrib remain numbers. VProd is therefore text in this set but a float
// in CalculoImposto, and an expression written for one does not suit the other.
inline constexpr TCampoRecibo kCamposDadosProdutos[] = {
    {u"CProd", ftString, 60},       {u"cEAN", ftString, 60},           {u"XProd", ftString, 120},
    {u"infAdProd", ftString, 1000}, {u"NCM", ftString, 9},             {u"EXTIPI", ftString, 8},
    {u"genero", ftString, 8},       {u"CFOP", ftString, 4},            {u"UCom", ftString, 6},
    {u"QCom", ftFloat, 0},          {u"VUnCom", ftFloat, 0},           {u"VProd", ftString, 18},
    {u"cEANTrib", ftString, 60},    {u"UTrib", ftString, 6},           {u"QTrib", ftFloat, 0},
    {u"vUnTrib", ftFloat, 0},       {u"vFrete", ftString, 18},         {u"vOutro", ftString, 18},
    {u"vSeg", ftString, 18},        {u"vDesc", ftString, 18},          {u"ORIGEM", ftString, 1},
    {u"CST", ftString, 3},          {u"vBC", ftString, 18},            {u"pICMS", ftString, 18},
    {u"vICMS", ftString, 18},       {u"vIPI", ftString, 18},           {u"vIPIDevol", ftString, 18},
    {u"pIPI", ftString, 18},        {u"VTotTrib", ftString, 18},       {u"ChaveNFe", ftString, 50},
    {u"vISSQN", ftString, 18},      {u"vBcISSQN", ftString, 18},       {u"vBcST", ftString, 18},
    {u"pMVAST", ftString, 18},      {u"pICMSST", ftString, 18},        {u"vICMSST", ftString, 18},
    {u"DescricaoProduto", ftString, 2000}, {u"Unidade", ftString, 14}, {u"Quantidade", ftString, 50},
    {u"ValorUnitario", ftString, 50}, {u"ValorLiquido", ftString, 18}, {u"ValorAcrescimos", ftString, 18},
    {u"ValorDescontos", ftString, 18},
};

// One row for the whole receipt. Several switches are one-character texts, but
// ImprimeDescAcrescItem is an integer and ExibeICMSDesoneradoComoDesconto a Boolean, so check the
// type before assigning or testing one. dhRecbto is the one real date-time in these tables; other
// dates are stored as text.
inline constexpr TCampoRecibo kCamposParametros[] = {
    {u"poscanhoto", ftString, 1},             {u"ResumoCanhoto", ftString, 200},
    {u"Mensagem0", ftString, 60},             {u"Imagem", ftString, 256},
    {u"Sistema", ftString, 300},              {u"Usuario", ftString, 60},
    {u"Fax", ftString, 60},                   {u"Site", ftString, 60},
    {u"Email", ftString, 60},                 {u"Desconto", ftString, 60},
    {u"TotalLiquido", ftString, 60},          {u"ChaveAcesso_Descricao", ftString, 90},
    {u"Contingencia_ID", ftString, 36},       {u"Contingencia_Descricao", ftString, 60},
    {u"Contingencia_Valor", ftString, 60},    {u"LinhasPorPagina", ftInteger, 0},
    {u"LogoExpandido", ftString, 1},          {u"DESCR_CST", ftString, 30},
    {u"ConsultaAutenticidade", ftString, 300}, {u"sDisplayFormat", ftString, 25},
    {u"iFormato", ftInteger, 0},              {u"Casas_qCom", ftInteger, 0},
    {u"Casas_vUnCom", ftInteger, 0},          {u"Mask_qCom", ftString, 30},
    {u"Mask_vUnCom", ftString, 30},           {u"LogoCarregado", ftBlob, 0},
    {u"QrCodeCarregado", ftGraphic, 1000},    {u"QrCodeLateral", ftString, 1},
    {u"ImprimeEm1Linha", ftString, 1},        {u"ImprimeEmDuasLinhas", ftString, 1},
    {u"DescricaoViaEstabelec", ftString, 30}, {u"QtdeItens", ftInteger, 0},
    {u"ExpandirDadosAdicionaisAuto", ftString, 1}, {u"ImprimeDescAcrescItem", ftInteger, 0},
    {u"nProt", ftString, 30},                 {u"dhRecbto", ftDateTime, 0},
    {u"poscanhotolayout", ftString, 1},       {u"ExibeICMSDesoneradoComoDesconto", ftBoolean, 0},
};

// ChaveNFe has room for the 44 bare digits, not for the 54 characters of the grouped key.
inline constexpr TCampoRecibo kCamposDuplicatas[] = {
    {u"NDup", ftString, 60}, {u"DVenc", ftString, 10}, {u"VDup", ftFloat, 0}, {u"ChaveNFe", ftString, 50},
};

// Totals stay numeric, so the template does the formatting; VTribFonte is the single text among
// them.
inline constexpr TCampoRecibo kCamposCalculoImposto[] = {
    {u"VBC", ftFloat, 0},        {u"VICMS", ftFloat, 0},     {u"VBCST", ftFloat, 0},
    {u"VST", ftFloat, 0},        {u"VProd", ftFloat, 0},     {u"VFrete", ftFloat, 0},
    {u"VSeg", ftFloat, 0},       {u"VDesc", ftFloat, 0},     {u"vICMSDeson", ftFloat, 0},
    {u"VII", ftFloat, 0},        {u"VIPI", ftFloat, 0},      {u"VPIS", ftFloat, 0},
    {u"VCOFINS", ftFloat, 0},    {u"VOutro", ftFloat, 0},    {u"VNF", ftFloat, 0},
    {u"VTotTrib", ftFloat, 0},   {u"VTribPerc", ftFloat, 0}, {u"VTribFonte", ftString, 100},
    {u"vTotPago", ftFloat, 0},   {u"vTroco", ftFloat, 0},    {u"ValorApagar", ftFloat, 0},
    {u"VFCP", ftFloat, 0},       {u"VFCPST", ftFloat, 0},    {u"VFCPSTRet", ftFloat, 0},
    {u"VIPIDevol", ftFloat, 0},
};

// ModFrete holds the code with its description, as in "9 - SEM FRETE", 13 of the 20 characters.
inline constexpr TCampoRecibo kCamposTransportador[] = {
    {u"ModFrete", ftString, 20}, {u"CNPJCPF", ftString, 18}, {u"XNome", ftString, 60}, {u"IE", ftString, 15},
    {u"XEnder", ftString, 60},   {u"XMun", ftString, 60},    {u"UF", ftString, 2},
};

// The row exists even when the document names no vehicle, so a band bound to this set still has
// one record.
inline constexpr TCampoRecibo kCamposVeiculo[] = {
    {u"PLACA", ftString, 8}, {u"UF", ftString, 2}, {u"RNTC", ftString, 20},
};

// One row for each volume of the document, and none when there are no volumes.
inline constexpr TCampoRecibo kCamposVolumes[] = {
    {u"QVol", ftFloat, 0},   {u"Esp", ftString, 60}, {u"Marca", ftString, 60},
    {u"NVol", ftString, 60}, {u"PesoL", ftFloat, 0}, {u"PesoB", ftFloat, 0},
};

inline constexpr TCampoRecibo kCamposISSQN[] = {
    {u"vSERV", ftFloat, 0}, {u"vBC", ftFloat, 0}, {u"vISS", ftFloat, 0},
    {u"vDescIncond", ftFloat, 0}, {u"vISSRet", ftFloat, 0},
};

// vDesc is a float here but text in DadosProdutos. The set stays empty for a document without an
// invoice.
inline constexpr TCampoRecibo kCamposFatura[] = {
    {u"iForma", ftInteger, 0}, {u"Pagamento", ftString, 20}, {u"nFat", ftString, 60},
    {u"vOrig", ftFloat, 0},    {u"vDesc", ftFloat, 0},       {u"vLiq", ftFloat, 0},
};

// The pick-up and the delivery place.
inline constexpr TCampoRecibo kCamposLocal[] = {
    {u"CNPJ", ftString, 18},   {u"XLgr", ftString, 60},  {u"Nro", ftString, 60},   {u"XCpl", ftString, 60},
    {u"XBairro", ftString, 60}, {u"CMun", ftString, 7},  {u"XMun", ftString, 60},  {u"UF", ftString, 2},
    {u"XNome", ftString, 60},  {u"CEP", ftString, 9},    {u"CPais", ftString, 4},  {u"XPais", ftString, 60},
    {u"Fone", ftString, 17},   {u"IE", ftString, 15},
};

// OBS is the largest text field in these tables; anything beyond 6900 characters is cut.
inline constexpr TCampoRecibo kCamposInformacoesAdicionais[] = {
    {u"OBS", ftString, 6900}, {u"LinhasOBS", ftInteger, 0}, {u"MensagemSEFAZ", ftString, 200},
};

// vTroco also appears in CalculoImposto, as a float in both sets.
inline constexpr TCampoRecibo kCamposPagamento[] = {
    {u"tPag", ftString, 50}, {u"vPag", ftFloat, 0},    {u"vTroco", ftFloat, 0},
    {u"CNPJ", ftString, 50}, {u"tBand", ftString, 50}, {u"cAut", ftString, 20},
};

// The data sets in the order they are created. Eventos and Inutilizacao
// have no fields and stay closed.
enum TDataSetReciboId {
    // Values count up from 0, so drInutilizacao is 17 and drCount is 18. Since drCount is the
    // number of sets and not a set itself, a new id goes before it.
    drIdentificacao, drEmitente, drDestinatario, drDadosProdutos, drParametros, drDuplicatas,
    drCalculoImposto, drTransportador, drVeiculo, drVolumes, drEventos, drISSQN, drFatura,
    drLocalRetirada, drLocalEntrega, drInformacoesAdicionais, drPagamento, drInutilizacao, drCount
};

struct TDataSetRecibo {
    TDataSetReciboId Id;
    const char16_t *Nome;
    // A view, not a copy: it stays valid because the tables are constants with static storage.
    std::span<const TCampoRecibo> Campos;
};

// Rows stand in enum order, so a row's index equals its Id: entry 9 is drVolumes with six fields.
// A new set needs a row here at its enum position and an entry in kOrdemRelatorio. The two places
// share one field table, and an empty span marks a set that is never opened.
inline constexpr TDataSetRecibo kDataSetsRecibo[] = {
    {drIdentificacao, u"Identificacao", kCamposIdentificacao},
    {drEmitente, u"Emitente", kCamposEmitente},
    {drDestinatario, u"Destinatario", kCamposDestinatario},
    {drDadosProdutos, u"DadosProdutos", kCamposDadosProdutos},
    {drParametros, u"Parametros", kCamposParametros},
    {drDuplicatas, u"Duplicatas", kCamposDuplicatas},
    {drCalculoImposto, u"CalculoImposto", kCamposCalculoImposto},
    {drTransportador, u"Transportador", kCamposTransportador},
    {drVeiculo, u"Veiculo", kCamposVeiculo},
    {drVolumes, u"Volumes", kCamposVolumes},
    {drEventos, u"Eventos", {}},
    {drISSQN, u"ISSQN", kCamposISSQN},
    {drFatura, u"Fatura", kCamposFatura},
    {drLocalRetirada, u"LocalRetirada", kCamposLocal},
    {drLocalEntrega, u"LocalEntrega", kCamposLocal},
    {drInformacoesAdicionais, u"InformacoesAdicionais", kCamposInformacoesAdicionais},
    {drPagamento, u"Pagamento", kCamposPagamento},
    {drInutilizacao, u"Inutilizacao", {}},
};

// The order in which the report registers them.
inline constexpr TDataSetReciboId kOrdemRelatorio[] = {
    drIdentificacao, drEmitente, drDestinatario, drDadosProdutos, drCalculoImposto, drTransportador,
    drVeiculo, drVolumes, drEventos, drISSQN, drFatura, drLocalRetirada, drLocalEntrega,
    drInformacoesAdicionais, drPagamento, drParametros, drDuplicatas, drInutilizacao,
};
