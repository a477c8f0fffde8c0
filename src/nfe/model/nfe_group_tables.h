// The field tables of the NF-e groups, one per group, in the form of
// nfe_field_tables.h: the XML reader reads a group element by its table, the
// text layout reader the group's record (or the named fields of it, where
// the layout splits a group over records). Rules that only one reader has
// stay beside its reading code. Internal to the readers.
//
//   using namespace pcnNFeR::tabelas;
//   LerCampos(fonte, nfe.compra, kCompra, versao);   // xNEmp, xPed, xCont
#pragma once

#include "nfe/model/nfe.h"
#include "nfe/model/nfe_field_tables.h"

namespace pcnNFeR::tabelas {

namespace cv = pcnConversao;

// Identification. The text layout has no indIntermed, reads indPag only
// below 4.00 and the indicators of 3.10 in every version.
inline constexpr TCampo<TIde> kIde[] = {
    Inteiro(u"cUF", &TIde::cUF),
    Inteiro(u"cNF", &TIde::cNF),
    Texto(u"natOp", &TIde::natOp),
    Codigo<&TIde::indPag, cv::StrToIndpag>(u"indPag").NoTxt(Ate(4)),
    Inteiro(u"mod", &TIde::modelo),
    Inteiro(u"serie", &TIde::serie),
    Inteiro(u"nNF", &TIde::nNF),
    Data(u"dEmi", &TIde::dEmi).Versoes(Ate(3)),
    Data(u"dSaiEnt", &TIde::dSaiEnt).Versoes(Ate(3)),
    Hora(u"hSaiEnt", &TIde::hSaiEnt).Versoes(Ate(3)),
    DataHora(u"dhEmi", &TIde::dEmi).Versoes(Desde(3)),
    DataHora(u"dhSaiEnt", &TIde::dSaiEnt).Versoes(Desde(3)),
    Codigo<&TIde::tpNF, cv::StrToTpNF>(u"tpNF"),
    Codigo<&TIde::idDest, cv::StrToDestinoOperacao>(u"idDest").NoXml(Desde(3)),
    Inteiro(u"cMunFG", &TIde::cMunFG),
    Inteiro(u"cMunFGIBS", &TIde::cMunFGIBS).NoXml(Desde(4)).NoTxt(kNenhuma),
    Codigo<&TIde::tpImp, cv::StrToTpImp>(u"tpImp"),
    Codigo<&TIde::tpEmis, cv::StrToTpEmis>(u"tpEmis"),
    Inteiro(u"cDV", &TIde::cDV).NomeTxt(u"CDV"),
    Codigo<&TIde::tpAmb, cv::StrToTpAmb>(u"tpAmb"),
    Codigo<&TIde::finNFe, cv::StrToFinNFe>(u"finNFe"),
    Texto(u"tpNFDebito", &TIde::tpNFDebito).NoXml(Desde(4)).NoTxt(kNenhuma),
    Texto(u"tpNFCredito", &TIde::tpNFCredito).NoXml(Desde(4)).NoTxt(kNenhuma),
    Codigo<&TIde::indFinal, cv::StrToConsumidorFinal>(u"indFinal").NoXml(Desde(3)),
    Codigo<&TIde::indPres, cv::StrToPresencaComprador>(u"indPres").NoXml(Desde(3)),
    Codigo<&TIde::indIntermed, cv::StrToIndIntermed>(u"indIntermed").NoXml(Desde(4)).NoTxt(kNenhuma),
    Codigo<&TIde::procEmi, cv::StrToprocEmi>(u"procEmi"),
    Texto(u"verProc", &TIde::verProc),
    DataHora(u"dhCont", &TIde::dhCont),
    Texto(u"xJust", &TIde::xJust),
};

// Referenced documents (the producer note's CNPJ or CPF is read apart).
inline constexpr TCampo<TRefNF> kRefNF[] = {
    Inteiro(u"cUF", &TRefNF::cUF), Bruto(u"AAMM", &TRefNF::AAMM),   Bruto(u"CNPJ", &TRefNF::CNPJ),
    Inteiro(u"mod", &TRefNF::modelo), Inteiro(u"serie", &TRefNF::serie), Inteiro(u"nNF", &TRefNF::nNF),
};
// The quoted name is what the document carries and the member pointer is where the value goes.
// TipoNoTxt gives IE and mod another type in the text layout, so one table serves both readers
// although they treat these two fields differently. The model is a text in this struct, while
// kRefNF reads its own as an integer.
inline constexpr TCampo<TRefNFP> kRefNFP[] = {
    Inteiro(u"cUF", &TRefNFP::cUF),
    Bruto(u"AAMM", &TRefNFP::AAMM),
    Bruto(u"IE", &TRefNFP::IE).TipoNoTxt(TTipo::Texto),
    NumeroTexto(u"mod", &TRefNFP::modelo).TipoNoTxt(TTipo::Texto),
    Inteiro(u"serie", &TRefNFP::serie),
    Inteiro(u"nNF", &TRefNFP::nNF),
};
// The two numbers are texts, so a coupon number such as "000123" keeps its zeros. Only the model
// goes through a converter, which turns the document's code into the enum. With no version limit
// on an entry, both readers take the three fields in every layout version.
inline constexpr TCampo<TRefECF> kRefECF[] = {
    Codigo<&TRefECF::modelo, cv::StrToECFModRef>(u"mod"),
    Texto(u"nECF", &TRefECF::nECF),
    Texto(u"nCOO", &TRefECF::nCOO),
};

// Issuer (its CNPJ or CPF is read apart).
inline constexpr TCampo<TEmit> kEmit[] = {
    Texto(u"xNome", &TEmit::xNome), Texto(u"xFant", &TEmit::xFant), Texto(u"IE", &TEmit::IE),
    Texto(u"IEST", &TEmit::IEST),   Texto(u"IM", &TEmit::IM),       Texto(u"CNAE", &TEmit::CNAE),
    Codigo<&TEmit::CRT, cv::StrToCRT>(u"CRT"),
};

// The fields that addresses and places share, xLgr to fone.
template <class G>
inline constexpr TCampo<G> kLogradouro[] = {
    Texto(u"xLgr", &G::xLgr),   Texto(u"nro", &G::nro),   Texto(u"xCpl", &G::xCpl), Texto(u"xBairro", &G::xBairro),
    Inteiro(u"cMun", &G::cMun), Texto(u"xMun", &G::xMun), Texto(u"UF", &G::UF),     Inteiro(u"CEP", &G::CEP),
    Inteiro(u"cPais", &G::cPais), Texto(u"xPais", &G::xPais), Texto(u"fone", &G::fone),
};
// A reference to the shared table for this struct, not a second copy of it. TLocalNFe uses the
// same template, so a field added to kLogradouro must exist under the same member name in both
// structs, or one of the two stops compiling.
inline constexpr auto &kEndereco = kLogradouro<TEnderecoNFe>;

// Pick-up and delivery places: the text layout has the name in a record of its own.
inline constexpr TCampo<TLocalNFe> kLocalNome[] = {Texto(u"xNome", &TLocalNFe::xNome).NoTxt(kNenhuma)};
// Kept apart from the name because these two fields follow the address in the joined table,
// whereas the name comes before it. The XML name is lower-case email and the member is Email; the
// quoted spelling is the one that must match the document.
inline constexpr TCampo<TLocalNFe> kLocalContato[] = {Texto(u"email", &TLocalNFe::Email), Texto(u"IE", &TLocalNFe::IE)};
// Joined at compile time from 1 + 11 + 2 fields, 14 in all, in the order name, address, contact. A
// change to the shared address fields therefore reaches the places without an edit here. The type
// is left to auto, since it follows from the lengths of the parts.
inline constexpr auto kLocal = Juntar(kLocalNome, kLogradouro<TLocalNFe>, kLocalContato);

// The note issued by a tax office on its own form. Its dates are days without a time, unlike the
// dhEmi of kIde, and the document number nDAR is a text, so leading zeros survive. None of the
// fields is limited to some versions.
inline constexpr TCampo<TAvulsa> kAvulsa[] = {
    Texto(u"CNPJ", &TAvulsa::CNPJ), Texto(u"xOrgao", &TAvulsa::xOrgao), Texto(u"matr", &TAvulsa::matr),
    Texto(u"xAgente", &TAvulsa::xAgente), Texto(u"fone", &TAvulsa::fone), Texto(u"UF", &TAvulsa::UF),
    Texto(u"nDAR", &TAvulsa::nDAR), Texto(u"repEmi", &TAvulsa::repEmi), Data(u"dEmi", &TAvulsa::dEmi),
    Valor(u"vDAR", &TAvulsa::vDAR), Data(u"dPag", &TAvulsa::dPag),
};

// Recipient (its CNPJ or CPF is read apart; the text layout has the
// foreigner's id in a record of its own).
inline constexpr TCampo<TDest> kDest[] = {
    Texto(u"idEstrangeiro", &TDest::idEstrangeiro).NoXml(Desde(3)).NoTxt(kNenhuma),
    Texto(u"xNome", &TDest::xNome),
    Codigo<&TDest::indIEDest, cv::StrToindIEDest>(u"indIEDest").NoXml(Desde(3)),
    Texto(u"IE", &TDest::IE),
    Texto(u"ISUF", &TDest::ISUF),
    Texto(u"IM", &TDest::IM).NoXml(Desde(3)),
    Texto(u"email", &TDest::Email),
};

// Product. The text layout has CEST and nRECOPI in records of their own.
inline constexpr TCampo<TProd> kProd[] = {
    Texto(u"cProd", &TProd::cProd),
    Texto(u"cEAN", &TProd::cEAN),
    Texto(u"xProd", &TProd::xProd),
    Texto(u"NCM", &TProd::NCM),
    Texto(u"CEST", &TProd::CEST).NoTxt(kNenhuma),
    Texto(u"EXTIPI", &TProd::EXTIPI),
    Bruto(u"CFOP", &TProd::CFOP),
    Texto(u"uCom", &TProd::uCom),
    Valor(u"qCom", &TProd::qCom),
    Real(u"vUnCom", &TProd::vUnCom),
    Valor(u"vProd", &TProd::vProd),
    Texto(u"cEANTrib", &TProd::cEANTrib),
    Texto(u"uTrib", &TProd::uTrib),
    Valor(u"qTrib", &TProd::qTrib),
    Real(u"vUnTrib", &TProd::vUnTrib),
    Valor(u"vFrete", &TProd::vFrete),
    Valor(u"vSeg", &TProd::vSeg),
    Valor(u"vDesc", &TProd::vDesc),
    Valor(u"vOutro", &TProd::vOutro),
    // An absent indTot reads as 0: not summed into the total.
    CodigoInteiro<&TProd::IndTot, cv::StrToindTot>(u"indTot"),
    Texto(u"xPed", &TProd::xPed),
    Texto(u"nItemPed", &TProd::nItemPed),
    Texto(u"nRECOPI", &TProd::nRECOPI).NoTxt(kNenhuma),
    Texto(u"nFCI", &TProd::nFCI),
    Codigo<&TProd::indEscala, cv::StrToIndEscala>(u"indEscala").Versoes(Desde(4)),
    Texto(u"CNPJFab", &TProd::CNPJFab).Versoes(Desde(4)),
    Texto(u"cBenef", &TProd::cBenef).Versoes(Desde(4)),
};

// Import declaration: the XML reader takes the CNPJ as CNPJ or CPF.
inline constexpr TCampo<TDICollectionItem> kDI[] = {
    Texto(u"nDI", &TDICollectionItem::nDi),
    Data(u"dDI", &TDICollectionItem::dDi),
    Texto(u"xLocDesemb", &TDICollectionItem::xLocDesemb),
    Texto(u"UFDesemb", &TDICollectionItem::UFDesemb),
    Data(u"dDesemb", &TDICollectionItem::dDesemb),
    CodigoInteiro<&TDICollectionItem::tpViaTransp, cv::StrToTipoViaTransp>(u"tpViaTransp"),
    Valor(u"vAFRMM", &TDICollectionItem::vAFRMM).NoTxt(Desde(3)),
    CodigoInteiro<&TDICollectionItem::tpIntermedio, cv::StrToTipoIntermedio>(u"tpIntermedio").NoTxt(Desde(3)),
    Texto(u"CNPJ", &TDICollectionItem::CNPJ).NoXml(kNenhuma).NoTxt(Desde(3)),
    Texto(u"UFTerceiro", &TDICollectionItem::UFTerceiro).NoTxt(Desde(3)),
    Texto(u"cExportador", &TDICollectionItem::cExportador),
};
// One entry for each addition of an import declaration; kDI leaves the additions out because they
// repeat and have a struct of their own. The name nSeqAdic is stored in nSeqAdi, one letter
// shorter, so do not derive one from the other. The drawback number nDraw is kept as text, not as
// a number.
inline constexpr TCampo<TAdiCollectionItem> kAdi[] = {
    Inteiro(u"nAdicao", &TAdiCollectionItem::nAdicao),   Inteiro(u"nSeqAdic", &TAdiCollectionItem::nSeqAdi),
    Texto(u"cFabricante", &TAdiCollectionItem::cFabricante), Valor(u"vDescDI", &TAdiCollectionItem::vDescDI),
    Texto(u"nDraw", &TAdiCollectionItem::nDraw),
};
// The indirect export of a detExport.
inline constexpr TCampo<TdetExportCollectionItem> kExportInd[] = {
    Texto(u"nRE", &TdetExportCollectionItem::nRE),
    Texto(u"chNFe", &TdetExportCollectionItem::chNFe),
    Valor(u"qExport", &TdetExportCollectionItem::qExport),
};
// Batch tracking of a product, one entry per batch. kMed has the same four batch names, nLote,
// qLote, dFab and dVal, for medicines, but they go into another struct; a change to one table does
// not reach the other. The batch number is a text because it may hold letters, and the quantity is
// a decimal value.
inline constexpr TCampo<TRastroCollectionItem> kRastro[] = {
    Texto(u"nLote", &TRastroCollectionItem::nLote), Valor(u"qLote", &TRastroCollectionItem::qLote),
    Data(u"dFab", &TRastroCollectionItem::dFab),    Data(u"dVal", &TRastroCollectionItem::dVal),
    Texto(u"cAgreg", &TRastroCollectionItem::cAgreg),
};

// Weights, power, displacement and the like are texts, so "1200.000" is kept with its three
// decimals instead of being turned into a number. Years, vehicle type, species and seating are
// integers. Two members differ from their document names only in case, tpOp in tpOP and cilin in
// Cilin. Only tpOp and condVeic need a converter to an enum.
inline constexpr TCampo<TveicProd> kVeicProd[] = {
    Codigo<&TveicProd::tpOP, cv::StrTotpOP>(u"tpOp"),
    Texto(u"chassi", &TveicProd::chassi),
    Texto(u"cCor", &TveicProd::cCor),
    Texto(u"xCor", &TveicProd::xCor),
    Texto(u"pot", &TveicProd::pot),
    Texto(u"cilin", &TveicProd::Cilin),
    Texto(u"pesoL", &TveicProd::pesoL),
    Texto(u"pesoB", &TveicProd::pesoB),
    Texto(u"nSerie", &TveicProd::nSerie),
    Texto(u"tpComb", &TveicProd::tpComb),
    Texto(u"nMotor", &TveicProd::nMotor),
    Texto(u"CMT", &TveicProd::CMT),
    Texto(u"dist", &TveicProd::dist),
    Inteiro(u"anoMod", &TveicProd::anoMod),
    Inteiro(u"anoFab", &TveicProd::anoFab),
    Texto(u"tpPint", &TveicProd::tpPint),
    Inteiro(u"tpVeic", &TveicProd::tpVeic),
    Inteiro(u"espVeic", &TveicProd::espVeic),
    Texto(u"VIN", &TveicProd::VIN),
    Codigo<&TveicProd::condVeic, cv::StrTocondVeic>(u"condVeic"),
    Texto(u"cMod", &TveicProd::cMod),
    Texto(u"cCorDENATRAN", &TveicProd::cCorDENATRAN),
    Inteiro(u"lota", &TveicProd::lota),
    Inteiro(u"tpRest", &TveicProd::tpRest),
};

// Medicine: the text layout has the batch below 4.00, the ANVISA fields from 4.00.
inline constexpr TCampo<TmedCollectionItem> kMed[] = {
    Texto(u"cProdANVISA", &TmedCollectionItem::cProdANVISA).NoTxt(Desde(4)),
    Texto(u"xMotivoIsencao", &TmedCollectionItem::xMotivoIsencao).NoTxt(Desde(4)),
    Texto(u"nLote", &TmedCollectionItem::nLote).NoTxt(Ate(4)),
    Valor(u"qLote", &TmedCollectionItem::qLote).NoTxt(Ate(4)),
    Data(u"dFab", &TmedCollectionItem::dFab).NoTxt(Ate(4)),
    Data(u"dVal", &TmedCollectionItem::dVal).NoTxt(Ate(4)),
    Valor(u"vPMC", &TmedCollectionItem::vPMC),
};

// Serial numbers are texts: letters and leading zeros are kept.
inline constexpr TCampo<TarmaCollectionItem> kArma[] = {
    Codigo<&TarmaCollectionItem::tpArma, cv::StrTotpArma>(u"tpArma"),
    Texto(u"nSerie", &TarmaCollectionItem::nSerie),
    Texto(u"nCano", &TarmaCollectionItem::nCano),
    Texto(u"descr", &TarmaCollectionItem::descr),
};

// Fuel: the text layout has the gas mix below 4.00 and the 4.00 fields from 4.00.
inline constexpr TCampo<TComb> kComb[] = {
    Inteiro(u"cProdANP", &TComb::cProdANP),
    Texto(u"descANP", &TComb::descANP).NoTxt(Desde(4)),
    Valor(u"qMixGN", &TComb::pMixGN).NomeTxt(u"pMixGN").NoTxt(Ate(4)),
    Valor(u"pGLP", &TComb::pGLP).NoTxt(Desde(4)),
    Valor(u"pGNn", &TComb::pGNn).NoTxt(Desde(4)),
    Valor(u"pGNi", &TComb::pGNi).NoTxt(Desde(4)),
    Valor(u"vPart", &TComb::vPart).NoTxt(Desde(4)),
    Bruto(u"CODIF", &TComb::CODIF),
    Valor(u"qTemp", &TComb::qTemp),
    Texto(u"UFCons", &TComb::UFcons),
};
// A table's member pointers reach one struct only, so the CIDE inside TComb needs its own table,
// applied to comb.CIDE. The amount is read as the document gives it, not worked out from the other
// two: a quantity of 13 at 0.1 should arrive with 1.3 beside it.
inline constexpr TCampo<TCIDE> kCIDE[] = {
    Valor(u"qBCProd", &TCIDE::qBCProd), Valor(u"vAliqProd", &TCIDE::vAliqProd), Valor(u"vCIDE", &TCIDE::vCIDE),
};
// The meter readings of a fuel pump, before and after the supply: 1000.5 and 1013.5 stand for 13
// units sold. The difference is not a field, so code that wants the volume must subtract. Nozzle,
// pump and tank are plain integers, which do not raise when absent.
inline constexpr TCampo<Tencerrante> kEncerrante[] = {
    Inteiro(u"nBico", &Tencerrante::nBico),   Inteiro(u"nBomba", &Tencerrante::nBomba),
    Inteiro(u"nTanque", &Tencerrante::nTanque), Valor(u"vEncIni", &Tencerrante::vEncIni),
    Valor(u"vEncFin", &Tencerrante::vEncFin),
};
// The name vICMS also stands in kICMS and kICMSTot, with another struct behind it each time. The
// table does not say which group it is reading, so the reader must hand it the source of this very
// group, or it would pick up another group's amount.
inline constexpr TCampo<TICMSComb> kICMSComb[] = {
    Valor(u"vBCICMS", &TICMSComb::vBCICMS), Valor(u"vICMS", &TICMSComb::vICMS),
    Valor(u"vBCICMSST", &TICMSComb::vBCICMSST), Valor(u"vICMSST", &TICMSComb::vICMSST),
};
// Base and amount of the tax substitution owed to the destination state. The name vICMSSTDest is
// found in kICMS too, where it fills the item's TICMS; here it fills TICMSInter, and neither
// reading sets the other.
inline constexpr TCampo<TICMSInter> kICMSInter[] = {
    Valor(u"vBCICMSSTDest", &TICMSInter::vBCICMSSTDest), Valor(u"vICMSSTDest", &TICMSInter::vICMSSTDest),
};
// The consumption state comes with its tax base and amount. UFCons is stored in UFcons, with a
// small c, and kComb has an entry of the same name for the state of the fuel itself, so the two
// must be read from their own groups.
inline constexpr TCampo<TICMSCons> kICMSCons[] = {
    Valor(u"vBCICMSSTCons", &TICMSCons::vBCICMSSTCons), Valor(u"vICMSSTCons", &TICMSCons::vICMSSTCons),
    Texto(u"UFCons", &TICMSCons::UFcons),
};

// Every field of every ICMS situation: a situation's element or record
// holds some of them and the others read as empty or zero. The text layout
// has the poverty fund and effective rate fields from 4.00.
inline constexpr TCampo<TICMS> kICMS[] = {
    Codigo<&TICMS::orig, cv::StrToOrig>(u"orig"),
    Codigo<&TICMS::CST, cv::StrToCSTICMS>(u"CST"),
    CodigoInteiro<&TICMS::CSOSN, cv::StrToCSOSNIcms>(u"CSOSN"),
    Codigo<&TICMS::modBC, cv::StrTomodBC>(u"modBC"),
    Valor(u"pRedBC", &TICMS::pRedBC),
    Valor(u"vBC", &TICMS::vBC),
    Valor(u"pICMS", &TICMS::pICMS),
    Valor(u"vICMSOp", &TICMS::vICMSOp),
    Valor(u"pDif", &TICMS::pDif),
    Valor(u"vICMSDif", &TICMS::vICMSDif),
    Valor(u"vICMS", &TICMS::vICMS),
    Codigo<&TICMS::modBCST, cv::StrTomodBCST>(u"modBCST"),
    Valor(u"pMVAST", &TICMS::pMVAST),
    Valor(u"pRedBCST", &TICMS::pRedBCST),
    Valor(u"vBCST", &TICMS::vBCST),
    Valor(u"pICMSST", &TICMS::pICMSST),
    Valor(u"vICMSST", &TICMS::vICMSST),
    Texto(u"UFST", &TICMS::UFST),
    Valor(u"pBCOp", &TICMS::pBCOp),
    Valor(u"vBCSTRet", &TICMS::vBCSTRet),
    Valor(u"vICMSSTRet", &TICMS::vICMSSTRet),
    Codigo<&TICMS::motDesICMS, cv::StrTomotDesICMS>(u"motDesICMS"),
    Valor(u"pCredSN", &TICMS::pCredSN),
    Valor(u"vCredICMSSN", &TICMS::vCredICMSSN),
    Valor(u"vBCSTDest", &TICMS::vBCSTDest),
    Valor(u"vICMSSTDest", &TICMS::vICMSSTDest),
    Valor(u"vICMSDeson", &TICMS::vICMSDeson),
    Valor(u"pFCP", &TICMS::pFCP).NoTxt(Desde(4)),
    Valor(u"vFCP", &TICMS::vFCP).NoTxt(Desde(4)),
    Valor(u"vBCFCP", &TICMS::vBCFCP).NoTxt(Desde(4)),
    Valor(u"vBCFCPST", &TICMS::vBCFCPST).NoTxt(Desde(4)),
    Valor(u"pFCPST", &TICMS::pFCPST).NoTxt(Desde(4)),
    Valor(u"vFCPST", &TICMS::vFCPST).NoTxt(Desde(4)),
    Valor(u"pST", &TICMS::pST).NoTxt(Desde(4)),
    Valor(u"vICMSSubstituto", &TICMS::vICMSSubstituto).NoTxt(Desde(4)),
    Valor(u"vBCFCPSTRet", &TICMS::vBCFCPSTRet).NoTxt(Desde(4)),
    Valor(u"pFCPSTRet", &TICMS::pFCPSTRet).NoTxt(Desde(4)),
    Valor(u"vFCPSTRet", &TICMS::vFCPSTRet).NoTxt(Desde(4)),
    Valor(u"pRedBCEfet", &TICMS::pRedBCEfet).NoTxt(Desde(4)),
    Valor(u"vBCEfet", &TICMS::vBCEfet).NoTxt(Desde(4)),
    Valor(u"pICMSEfet", &TICMS::pICMSEfet).NoTxt(Desde(4)),
    Valor(u"vICMSEfet", &TICMS::vICMSEfet).NoTxt(Desde(4)),
};

// The split of an interstate sale's ICMS between the destination and the origin state. Only the
// base of the poverty fund is limited, and only for the text layout, which has it from 4.00; the
// XML reader takes it in every version. Rates and amounts are both read, with no check that they
// agree. The sums over the items are the vFCPUFDest, vICMSUFDest and vICMSUFRemet of kICMSTot.
inline constexpr TCampo<TICMSUFDest> kICMSUFDest[] = {
    Valor(u"vBCUFDest", &TICMSUFDest::vBCUFDest),
    Valor(u"vBCFCPUFDest", &TICMSUFDest::vBCFCPUFDest).NoTxt(Desde(4)),
    Valor(u"pFCPUFDest", &TICMSUFDest::pFCPUFDest),
    Valor(u"vFCPUFDest", &TICMSUFDest::vFCPUFDest),
    Valor(u"pICMSUFDest", &TICMSUFDest::pICMSUFDest),
    Valor(u"pICMSInter", &TICMSUFDest::pICMSInter),
    Valor(u"pICMSInterPart", &TICMSUFDest::pICMSInterPart),
    Valor(u"vICMSUFDest", &TICMSUFDest::vICMSUFDest),
    Valor(u"vICMSUFRemet", &TICMSUFDest::vICMSUFRemet),
};

// IPI: the frame, and the fields of the taxed situation (IPITrib).
inline constexpr TCampo<TIPI> kIPI[] = {
    Texto(u"clEnq", &TIPI::clEnq).NoTxt(Ate(4)), Texto(u"CNPJProd", &TIPI::CNPJProd),
    Texto(u"cSelo", &TIPI::cSelo),               Inteiro(u"qSelo", &TIPI::qSelo),
    Texto(u"cEnq", &TIPI::cEnq),
};
// Fills the same TIPI as kIPI, so the two tables complete one object and neither should be given a
// fresh one. The situation code is only here: the frame alone leaves CST unset. The tax may come
// as a rate on a value, 15.00 at 5 percent being 0.75, or as an amount per unit; both pairs are
// listed so that one table fits either form.
inline constexpr TCampo<TIPI> kIPITrib[] = {
    Codigo<&TIPI::CST, cv::StrToCSTIPI>(u"CST"),
    Valor(u"vBC", &TIPI::vBC), Valor(u"qUnid", &TIPI::qUnid), Valor(u"vUnid", &TIPI::vUnid),
    Valor(u"pIPI", &TIPI::pIPI), Valor(u"vIPI", &TIPI::vIPI),
};

// Import tax of an item. The base is stored in vBc, spelled with a small c in this struct,
// although the document name is vBC as in the other taxes. The four amounts are read in every
// version by both readers.
inline constexpr TCampo<TII> kII[] = {
    Valor(u"vBC", &TII::vBc), Valor(u"vDespAdu", &TII::vDespAdu), Valor(u"vII", &TII::vII), Valor(u"vIOF", &TII::vIOF),
};

// PIS and COFINS: every field of every situation; the text layout's records
// each name the fields of theirs.
inline constexpr TCampo<TPIS> kPIS[] = {
    Codigo<&TPIS::CST, cv::StrToCSTPIS>(u"CST"),
    Valor(u"vBC", &TPIS::vBC),         Valor(u"pPIS", &TPIS::pPIS),           Valor(u"vPIS", &TPIS::vPIS),
    Valor(u"qBCProd", &TPIS::qBCProd), Valor(u"vAliqProd", &TPIS::vAliqProd),
};
// PIS by tax substitution has no situation code, hence no CST entry as in kPIS. The struct spells
// two members differently from the document, vBc for vBC and pPis for pPIS, so entries copied from
// kPIS would not compile here. Both the rate and the per-quantity fields are present, and those
// that a document does not use stay without a value.
inline constexpr TCampo<TPISST> kPISST[] = {
    Valor(u"vBC", &TPISST::vBc),           Valor(u"pPIS", &TPISST::pPis), Valor(u"qBCProd", &TPISST::qBCProd),
    Valor(u"vAliqProd", &TPISST::vAliqProd), Valor(u"vPIS", &TPISST::vPIS),
};
// The counterpart of kPIS for COFINS: a rate on a value through vBC and pCOFINS, or an amount per
// unit through qBCProd and vAliqProd. A base of 100.00 at 7.6 percent comes with 7.60 in vCOFINS,
// which is read and not recalculated. The quantity names are shared with kPIS and kCIDE, so the
// source must be the COFINS group itself.
inline constexpr TCampo<TCOFINS> kCOFINS[] = {
    Codigo<&TCOFINS::CST, cv::StrToCSTCOFINS>(u"CST"),
    Valor(u"vBC", &TCOFINS::vBC),             Valor(u"pCOFINS", &TCOFINS::pCOFINS),
    Valor(u"qBCProd", &TCOFINS::qBCProd),     Valor(u"vAliqProd", &TCOFINS::vAliqProd),
    Valor(u"vCOFINS", &TCOFINS::vCOFINS),
};
// Substitution again has no situation code. Its names match those of kCOFINS apart from the
// missing CST, yet a separate table is needed because a pointer to a TCOFINS member cannot address
// a TCOFINSST.
inline constexpr TCampo<TCOFINSST> kCOFINSST[] = {
    Valor(u"vBC", &TCOFINSST::vBC),             Valor(u"pCOFINS", &TCOFINSST::pCOFINS),
    Valor(u"qBCProd", &TCOFINSST::qBCProd),     Valor(u"vAliqProd", &TCOFINSST::vAliqProd),
    Valor(u"vCOFINS", &TCOFINSST::vCOFINS),
};

// Service tax of an item. Two municipality codes are present and must not be swapped: cMunFG is
// where the taxable event took place, cMun where the service is subject to the tax. No entry has a
// version limit, in contrast to kISSQNtot, so in a document of an older version the fields it does
// not have are simply not found. The list code cListServ is a text, which keeps a form such as
// "14.01" intact.
inline constexpr TCampo<TISSQN> kISSQN[] = {
    Valor(u"vBC", &TISSQN::vBC),
    Valor(u"vAliq", &TISSQN::vAliq),
    Valor(u"vISSQN", &TISSQN::vISSQN),
    Inteiro(u"cMunFG", &TISSQN::cMunFG),
    Texto(u"cListServ", &TISSQN::cListServ),
    Valor(u"vDeducao", &TISSQN::vDeducao),
    Valor(u"vOutro", &TISSQN::vOutro),
    Valor(u"vDescIncond", &TISSQN::vDescIncond),
    Valor(u"vDescCond", &TISSQN::vDescCond),
    Valor(u"vISSRet", &TISSQN::vISSRet),
    Codigo<&TISSQN::indISS, cv::StrToindISS>(u"indISS"),
    Texto(u"cServico", &TISSQN::cServico),
    Inteiro(u"cMun", &TISSQN::cMun),
    Inteiro(u"cPais", &TISSQN::cPais),
    Texto(u"nProcesso", &TISSQN::nProcesso),
    Codigo<&TISSQN::indIncentivo, cv::StrToindIncentivo>(u"indIncentivo"),
    Codigo<&TISSQN::cSitTrib, cv::StrToISSQNcSitTrib>(u"cSitTrib"),
};

// Totals. The text layout has the destination state's shares in records of their own.
inline constexpr TCampo<TICMSTot> kICMSTot[] = {
    Valor(u"vBC", &TICMSTot::vBC),
    Valor(u"vICMS", &TICMSTot::vICMS),
    Valor(u"vICMSDeson", &TICMSTot::vICMSDeson),
    Valor(u"vFCPUFDest", &TICMSTot::vFCPUFDest).NoTxt(kNenhuma),
    Valor(u"vICMSUFDest", &TICMSTot::vICMSUFDest).NoTxt(kNenhuma),
    Valor(u"vICMSUFRemet", &TICMSTot::vICMSUFRemet).NoTxt(kNenhuma),
    Valor(u"vFCP", &TICMSTot::vFCP),
    Valor(u"vBCST", &TICMSTot::vBCST),
    Valor(u"vST", &TICMSTot::vST),
    Valor(u"vFCPST", &TICMSTot::vFCPST),
    Valor(u"vFCPSTRet", &TICMSTot::vFCPSTRet),
    Valor(u"vProd", &TICMSTot::vProd),
    Valor(u"vFrete", &TICMSTot::vFrete),
    Valor(u"vSeg", &TICMSTot::vSeg),
    Valor(u"vDesc", &TICMSTot::vDesc),
    Valor(u"vII", &TICMSTot::vII),
    Valor(u"vIPI", &TICMSTot::vIPI),
    Valor(u"vIPIDevol", &TICMSTot::vIPIDevol),
    Valor(u"vPIS", &TICMSTot::vPIS),
    Valor(u"vCOFINS", &TICMSTot::vCOFINS),
    Valor(u"vOutro", &TICMSTot::vOutro),
    Valor(u"vNF", &TICMSTot::vNF),
    Valor(u"vTotTrib", &TICMSTot::vTotTrib),
};
// The text layout reads the 3.10 fields in every version.
inline constexpr TCampo<TISSQNtot> kISSQNtot[] = {
    Valor(u"vServ", &TISSQNtot::vServ),
    Valor(u"vBC", &TISSQNtot::vBC),
    Valor(u"vISS", &TISSQNtot::vISS),
    Valor(u"vPIS", &TISSQNtot::vPIS),
    Valor(u"vCOFINS", &TISSQNtot::vCOFINS),
    Data(u"dCompet", &TISSQNtot::dCompet).NoXml(Desde(3)),
    Valor(u"vDeducao", &TISSQNtot::vDeducao).NoXml(Desde(3)),
    Valor(u"vOutro", &TISSQNtot::vOutro).NoXml(Desde(3)),
    Valor(u"vDescIncond", &TISSQNtot::vDescIncond).NoXml(Desde(3)),
    Valor(u"vDescCond", &TISSQNtot::vDescCond).NoXml(Desde(3)),
    Valor(u"vISSRet", &TISSQNtot::vISSRet).NoXml(Desde(3)),
    Codigo<&TISSQNtot::cRegTrib, cv::StrToRegTribISSQN>(u"cRegTrib").NoXml(Desde(3)),
};
// Taxes withheld at the source, over the whole document. Income tax and social security come with
// their bases, vBCIRRF and vBCRetPrev; PIS, COFINS and CSLL give the amount alone. The withheld
// vRetPIS and vRetCOFINS are separate from the vPIS and vCOFINS of kICMSTot and are not taken off
// them here.
inline constexpr TCampo<TretTrib> kRetTrib[] = {
    Valor(u"vRetPIS", &TretTrib::vRetPIS), Valor(u"vRetCOFINS", &TretTrib::vRetCOFINS),
    Valor(u"vRetCSLL", &TretTrib::vRetCSLL), Valor(u"vBCIRRF", &TretTrib::vBCIRRF),
    Valor(u"vIRRF", &TretTrib::vIRRF),     Valor(u"vBCRetPrev", &TretTrib::vBCRetPrev),
    Valor(u"vRetPrev", &TretTrib::vRetPrev),
};

// Transport. The text layout has each of these three in a record of its own.
inline constexpr TCampo<TTransp> kTransp[] = {
    Codigo<&TTransp::modFrete, cv::StrTomodFrete>(u"modFrete"),
    Texto(u"vagao", &TTransp::vagao),
    Texto(u"balsa", &TTransp::balsa),
};
// The carrier (its CNPJ or CPF is read apart).
inline constexpr TCampo<TTransporta> kTransporta[] = {
    Texto(u"xNome", &TTransporta::xNome), Texto(u"IE", &TTransporta::IE), Texto(u"xEnder", &TTransporta::xEnder),
    Texto(u"xMun", &TTransporta::xMun),   Texto(u"UF", &TTransporta::UF),
};
// ICMS withheld on the freight. Because the municipality code is strict, apply this table only
// when the document has the group: on an empty source the other tables leave their fields without
// a value, but this one raises. The CFOP is taken in the same way as that of a product in kProd.
inline constexpr TCampo<TretTransp> kRetTransp[] = {
    Valor(u"vServ", &TretTransp::vServ),
    Valor(u"vBCRet", &TretTransp::vBCRet),
    Valor(u"pICMSRet", &TretTransp::pICMSRet),
    Valor(u"vICMSRet", &TretTransp::vICMSRet),
    Bruto(u"CFOP", &TretTransp::CFOP),
    // Unlike the other integers, an absent or non-numeric code raises.
    InteiroEstrito(u"cMunFG", &TretTransp::cMunFG),
};
// A vehicle: the one of the transport and each trailer.
template <class G>
inline constexpr TCampo<G> kVeiculo[] = {Texto(u"placa", &G::placa), Texto(u"UF", &G::UF), Texto(u"RNTC", &G::RNTC)};
// One entry per group of volumes. The count qVol is an integer, but the numbering nVol is a text
// because it can be a range such as "1-3". The seals are a collection inside each volume and are
// not in this table, so they have to be read separately for every volume.
inline constexpr TCampo<TVolCollectionItem> kVol[] = {
    Inteiro(u"qVol", &TVolCollectionItem::qVol), Texto(u"esp", &TVolCollectionItem::esp),
    Texto(u"marca", &TVolCollectionItem::marca), Texto(u"nVol", &TVolCollectionItem::nVol),
    Valor(u"pesoL", &TVolCollectionItem::pesoL), Valor(u"pesoB", &TVolCollectionItem::pesoB),
};

// Billing.
inline constexpr TCampo<TFat> kFat[] = {
    Texto(u"nFat", &TFat::nFat), Valor(u"vOrig", &TFat::vOrig), Valor(u"vDesc", &TFat::vDesc),
    Valor(u"vLiq", &TFat::vLiq),
};
// One entry per instalment. The number is a text, so "001" does not become 1, and the due date is
// a day without a time. That the instalments add up to the vLiq of kFat is not checked by either
// table.
inline constexpr TCampo<TDupCollectionItem> kDup[] = {
    Texto(u"nDup", &TDupCollectionItem::nDup), Data(u"dVenc", &TDupCollectionItem::dVenc),
    Valor(u"vDup", &TDupCollectionItem::vDup),
};

// Payment, and its card. The text layout has no xPag; below 4.00 its
// payment record gives the integration type as "card".
inline constexpr TCampo<TpagCollectionItem> kPag[] = {
    Codigo<&TpagCollectionItem::indPag, cv::StrToIndpag>(u"indPag"),
    Codigo<&TpagCollectionItem::tPag, cv::StrToFormaPagamento>(u"tPag"),
    Texto(u"xPag", &TpagCollectionItem::xPag).NoTxt(kNenhuma),
    Valor(u"vPag", &TpagCollectionItem::vPag),
};
// Fills the same payment object as kPag; the card is a second table because in the XML it is an
// element nested in the payment. The CNPJ is that of the card's acquirer, not of the issuer or
// buyer. The authorisation code is a text because it can mix letters and digits, as in "A1B2C3".
inline constexpr TCampo<TpagCollectionItem> kCartao[] = {
    Codigo<&TpagCollectionItem::tpIntegra, cv::StrTotpIntegra>(u"tpIntegra").NomeTxt(u"card"),
    Texto(u"CNPJ", &TpagCollectionItem::CNPJ),
    Codigo<&TpagCollectionItem::tBand, cv::StrToBandeiraCartao>(u"tBand"),
    Texto(u"cAut", &TpagCollectionItem::cAut),
};

// The intermediary of a sale, such as a marketplace. Its CNPJ is an ordinary text entry, unlike
// that of the issuer, recipient and carrier, where a CPF may stand instead and the reading is done
// apart. Whether the sale had an intermediary is told by indIntermed in kIde, not by this group.
inline constexpr TCampo<TinfIntermed> kInfIntermed[] = {
    Texto(u"CNPJ", &TinfIntermed::CNPJ), Texto(u"idCadIntTran", &TinfIntermed::idCadIntTran),
};
// Only the two free texts of the group. The taxpayer's notes and the referenced processes are
// repeated elements held in collections of TInfAdic, so they cannot be single entries here; the
// processes have kProcRef.
inline constexpr TCampo<TInfAdic> kInfAdic[] = {
    Texto(u"infAdFisco", &TInfAdic::infAdFisco), Texto(u"infCpl", &TInfAdic::infCpl),
};
// One entry per process cited by the document. The number stays a text, as such numbers may carry
// letters, dots or slashes, and indProc is converted from its code to the enum that tells where
// the process comes from.
inline constexpr TCampo<TprocRefCollectionItem> kProcRef[] = {
    Texto(u"nProc", &TprocRefCollectionItem::nProc),
    Codigo<&TprocRefCollectionItem::indProc, cv::StrToindProc>(u"indProc"),
};
// Holds both pairs of names for the place of departure: UFEmbarq with xLocEmbarq, and UFSaidaPais
// with xLocExporta. Neither is tied to a version, so a document fills the pair it uses and the
// other stays empty; code that needs the place must look at both. UFEmbarq is stored in UFembarq,
// with a small e.
inline constexpr TCampo<TExporta> kExporta[] = {
    Texto(u"UFEmbarq", &TExporta::UFembarq),       Texto(u"xLocEmbarq", &TExporta::xLocEmbarq),
    Texto(u"UFSaidaPais", &TExporta::UFSaidaPais), Texto(u"xLocExporta", &TExporta::xLocExporta),
    Texto(u"xLocDespacho", &TExporta::xLocDespacho),
};
// Purchase data of the whole document. kProd also has an xPed, which is the order of one item, so
// the two are independent and can differ. All three are texts, so an order number may contain
// letters.
inline constexpr TCampo<TCompra> kCompra[] = {
    Texto(u"xNEmp", &TCompra::xNEmp), Texto(u"xPed", &TCompra::xPed), Texto(u"xCont", &TCompra::xCont),
};

// Sugar cane, its daily supplies (the XML reader takes the day from the
// attribute) and its deductions.
inline constexpr TCampo<TCana> kCana[] = {
    Texto(u"safra", &TCana::safra),   Texto(u"ref", &TCana::ref),         Real(u"qTotMes", &TCana::qTotMes),
    Real(u"qTotAnt", &TCana::qTotAnt), Real(u"qTotGer", &TCana::qTotGer), Valor(u"vFor", &TCana::vFor),
    Valor(u"vTotDed", &TCana::vTotDed), Valor(u"vLiqFor", &TCana::vLiqFor),
};
// The day is needed here for the text layout alone: dropping its entry would lose it there while
// the XML still read correctly. kNenhuma switches an entry off in every version. The daily
// quantity is a Valor, whereas the month's totals in kCana are Real, so summing the days into
// qTotMes mixes two numeric types.
inline constexpr TCampo<TForDiaCollectionItem> kForDia[] = {
    Inteiro(u"dia", &TForDiaCollectionItem::dia).NoXml(kNenhuma),
    Valor(u"qtde", &TForDiaCollectionItem::qtde),
};
// One entry per deduction, with its description and amount. Their sum arrives ready as vTotDed in
// kCana and is not built from these entries, so code that changes a deduction must update that
// total and vLiqFor itself.
inline constexpr TCampo<TDeducCollectionItem> kDeduc[] = {
    Texto(u"xDed", &TDeducCollectionItem::xDed), Valor(u"vDed", &TDeducCollectionItem::vDed),
};

// Technical responsible: the text layout has the CSRT in a record of its own.
inline constexpr TCampo<TinfRespTec> kRespTec[] = {
    Texto(u"CNPJ", &TinfRespTec::CNPJ),
    Texto(u"xContato", &TinfRespTec::xContato),
    Texto(u"email", &TinfRespTec::email),
    Texto(u"fone", &TinfRespTec::fone),
    Texto(u"hashCSRT", &TinfRespTec::hashCSRT).NoTxt(kNenhuma),
    Inteiro(u"idCSRT", &TinfRespTec::idCSRT).NoTxt(kNenhuma),
};

// The authorisation protocol (XML only).
inline constexpr TCampo<TProcNFe> kProtNFe[] = {
    Codigo<&TProcNFe::tpAmb, cv::StrToTpAmb>(u"tpAmb"),
    Texto(u"verAplic", &TProcNFe::verAplic),
    Texto(u"chNFe", &TProcNFe::chNFe),
    DataHora(u"dhRecbto", &TProcNFe::dhRecbto),
    Texto(u"nProt", &TProcNFe::nProt),
    Texto(u"digVal", &TProcNFe::digVal),
    Inteiro(u"cStat", &TProcNFe::cStat),
    Texto(u"xMotivo", &TProcNFe::xMotivo),
    Inteiro(u"cMsg", &TProcNFe::cMsg),
    Texto(u"xMsg", &TProcNFe::xMsg),
};

} // namespace pcnNFeR::tabelas
