// The code tables behind codes_tax_situation.h, and the list of their
// conversion pairs. Internal: include codes_tax_situation.h to convert.
#pragma once

#include "fiscal/codes/codes_tax_situation.h"
#include "fiscal/codes/conversion.h"

namespace pcnConversao::tables {

// Row order matters: the first row is the fallback, so an unmatched text such as "9" gives
// oeNacional with ok false.
inline constexpr CodeEntry<TpcnOrigemMercadoria> Orig[] = {
    {oeNacional, u"0"},
    {oeEstrangeiraImportacaoDireta, u"1"},
    {oeEstrangeiraAdquiridaBrasil, u"2"},
    {oeNacionalConteudoImportacaoSuperior40, u"3"},
    {oeNacionalProcessosBasicos, u"4"},
    {oeNacionalConteudoImportacaoInferiorIgual40, u"5"},
    {oeEstrangeiraImportacaoDiretaSemSimilar, u"6"},
    {oeEstrangeiraAdquiridaBrasilSemSimilar, u"7"},
    {oeNacionalConteudoImportacaoSuperior70, u"8"},
};

// ICMS CST: the code written, the code read back and the group's ID suffix.
struct CstIcmsRow {
    TpcnCSTIcms value;
    // Not unique: "10", "41" and "60" each stand in two rows and "90" in three, so a value cannot
    // be recovered from this column.
    QStringView code;
    // Unique across the rows, which is what makes reading unambiguous: "10" gives cst10 and
    // "10part" gives cstPart10. Matching ignores case, so a new row needs a text that differs from
    // the others by more than case.
    QStringView read;
    // Several values can share a group, such as cst40, cst41 and cst50 with "06", so this suffix
    // does not identify the value.
    QStringView tagPos;
};

// cstVazio stands first with an empty read text. An empty input therefore matches it with ok true,
// while an unknown one such as "99" falls back to the same value with ok false; only the flag
// tells the two apart.
inline constexpr CstIcmsRow CSTIcms[] = {
    {cstVazio, u"", u"", u""},
    {cst00, u"00", u"00", u"02"},
    {cst10, u"10", u"10", u"03"},
    {cst20, u"20", u"20", u"04"},
    {cst30, u"30", u"30", u"05"},
    {cst40, u"40", u"40", u"06"},
    {cst41, u"41", u"41", u"06"},
    {cst45, u"45", u"45", u""},
    {cst50, u"50", u"50", u"06"},
    {cst51, u"51", u"51", u"07"},
    {cst60, u"60", u"60", u"08"},
    {cst70, u"70", u"70", u"09"},
    {cst80, u"80", u"80", u"10"},
    {cst81, u"81", u"81", u"11"},
    {cst90, u"90", u"90", u"12"},
    {cstICMSOutraUF, u"90", u"91", u""},
    {cstICMSSN, u"SN", u"SN", u""},
    {cstPart10, u"10", u"10part", u"10a"},
    {cstPart90, u"90", u"90part", u"10a"},
    {cstRep41, u"41", u"41rep", u"10b"},
    {cstRep60, u"60", u"60rep", u"10b"},
};

// CSOSN: the code written, the code read back, the group's tag and ID suffixes.
struct CsosnRow {
    TpcnCSOSNIcms value;
    QStringView code;
    // Differs from `code` only for csosnVazio. Its written "0" matches no row, so reading it back
    // still yields csosnVazio, but through the fallback and with ok false.
    QStringView read;
    // Names the group, not the code: csosn103, csosn300 and csosn400 all use "102", and csosn203
    // uses "202".
    QStringView tagPos;
    // Moves in step with tagPos: rows with the same tag suffix carry the same ID, as "102" with
    // "10d". Change both together.
    QStringView id;
};

inline constexpr CsosnRow CSOSNIcms[] = {
    {csosnVazio, u"0", u"", u"", u""},
    {csosn101, u"101", u"101", u"101", u"10c"},
    {csosn102, u"102", u"102", u"102", u"10d"},
    {csosn103, u"103", u"103", u"102", u"10d"},
    {csosn201, u"201", u"201", u"201", u"10e"},
    {csosn202, u"202", u"202", u"202", u"10f"},
    {csosn203, u"203", u"203", u"202", u"10f"},
    {csosn300, u"300", u"300", u"102", u"10d"},
    {csosn400, u"400", u"400", u"102", u"10d"},
    {csosn500, u"500", u"500", u"500", u"10g"},
    {csosn900, u"900", u"900", u"900", u"10h"},
};

// The empty code sits in the last row, so empty text reads as dbiNenhum with ok true, but an
// unknown text such as "4" gives dbiMargemValorAgregado with ok false.
inline constexpr CodeEntry<TpcnDeterminacaoBaseIcms> modBC[] = {
    {dbiMargemValorAgregado, u"0"}, {dbiPauta, u"1"}, {dbiPrecoTabelado, u"2"},
    {dbiValorOperacao, u"3"}, {dbiNenhum, u""},
};

// The digits do not mean the same as in modBC: "0" is dbisPrecoTabelado here and
// dbiMargemValorAgregado there. No row has an empty code, so empty text counts as unknown.
inline constexpr CodeEntry<TpcnDeterminacaoBaseIcmsST> modBCST[] = {
    {dbisPrecoTabelado, u"0"}, {dbisListaNegativa, u"1"}, {dbisListaPositiva, u"2"},
    {dbisListaNeutra, u"3"}, {dbisMargemValorAgregado, u"4"}, {dbisPauta, u"5"},
    {dbisValordaOperacao, u"6"},
};

// The codes jump from "12" to "16" and then to "90", so they cannot be computed from the
// enumerator: mdiOlimpiadaRio2016 has ordinal 12 but code "16". A text in a gap, such as "13",
// gives mdiTaxi with ok false.
inline constexpr CodeEntry<TpcnMotivoDesoneracaoICMS> motDesICMS[] = {
    {mdiTaxi, u"1"}, {mdiDeficienteFisico, u"2"}, {mdiProdutorAgropecuario, u"3"},
    {mdiFrotistaLocadora, u"4"}, {mdiDiplomaticoConsular, u"5"},
    {mdiAmazoniaLivreComercio, u"6"}, {mdiSuframa, u"7"}, {mdiVendaOrgaosPublicos, u"8"},
    {mdiOutros, u"9"}, {mdiDeficienteCondutor, u"10"}, {mdiDeficienteNaoCondutor, u"11"},
    {mdiOrgaoFomento, u"12"}, {mdiOlimpiadaRio2016, u"16"}, {mdiSolicitadoFisco, u"90"},
};

// Rows follow the enumeration, not the numeric order: ipi99 has ordinal 3 and ipi01 comes after
// it. Sorting them would be harmless only while ipi00 stays first as the fallback.
inline constexpr CodeEntry<TpcnCstIpi> CSTIPI[] = {
    {ipi00, u"00"}, {ipi49, u"49"}, {ipi50, u"50"}, {ipi99, u"99"}, {ipi01, u"01"},
    {ipi02, u"02"}, {ipi03, u"03"}, {ipi04, u"04"}, {ipi05, u"05"}, {ipi51, u"51"},
    {ipi52, u"52"}, {ipi53, u"53"}, {ipi54, u"54"}, {ipi55, u"55"},
};

// The codes have gaps after "09", "56", "67" and "75", so pis49 has ordinal 9. An unknown code
// such as "10" gives pis01, a real situation, so ok must be checked before the value is used.
inline constexpr CodeEntry<TpcnCstPis> CSTPIS[] = {
    {pis01, u"01"}, {pis02, u"02"}, {pis03, u"03"}, {pis04, u"04"}, {pis05, u"05"},
    {pis06, u"06"}, {pis07, u"07"}, {pis08, u"08"}, {pis09, u"09"},
    {pis49, u"49"}, {pis50, u"50"}, {pis51, u"51"}, {pis52, u"52"}, {pis53, u"53"},
    {pis54, u"54"}, {pis55, u"55"}, {pis56, u"56"},
    {pis60, u"60"}, {pis61, u"61"}, {pis62, u"62"}, {pis63, u"63"}, {pis64, u"64"},
    {pis65, u"65"}, {pis66, u"66"}, {pis67, u"67"},
    {pis70, u"70"}, {pis71, u"71"}, {pis72, u"72"}, {pis73, u"73"}, {pis74, u"74"},
    {pis75, u"75"}, {pis98, u"98"}, {pis99, u"99"},
};

// Holds the same codes as CSTPIS but for a separate enumeration, so a code added to one table does
// not appear in the other.
inline constexpr CodeEntry<TpcnCstCofins> CSTCOFINS[] = {
    {cof01, u"01"}, {cof02, u"02"}, {cof03, u"03"}, {cof04, u"04"}, {cof05, u"05"},
    {cof06, u"06"}, {cof07, u"07"}, {cof08, u"08"}, {cof09, u"09"},
    {cof49, u"49"}, {cof50, u"50"}, {cof51, u"51"}, {cof52, u"52"}, {cof53, u"53"},
    {cof54, u"54"}, {cof55, u"55"}, {cof56, u"56"},
    {cof60, u"60"}, {cof61, u"61"}, {cof62, u"62"}, {cof63, u"63"}, {cof64, u"64"},
    {cof65, u"65"}, {cof66, u"66"}, {cof67, u"67"},
    {cof70, u"70"}, {cof71, u"71"}, {cof72, u"72"}, {cof73, u"73"}, {cof74, u"74"},
    {cof75, u"75"}, {cof98, u"98"}, {cof99, u"99"},
};

// "0" comes first, so an unknown code reads as itNaoSomaTotalNFe.
inline constexpr CodeEntry<TpcnIndicadorTotal> indTot[] = {
    {itNaoSomaTotalNFe, u"0"}, {itSomaTotalNFe, u"1"},
};

// Empty and unknown text both give ISSQNcSitTribVazio; ok is true for the first and false for the
// second.
inline constexpr CodeEntry<TpcnISSQNcSitTrib> ISSQNcSitTrib[] = {
    {ISSQNcSitTribVazio, u""}, {ISSQNcSitTribNORMAL, u"N"}, {ISSQNcSitTribRETIDA, u"R"},
    {ISSQNcSitTribSUBSTITUTA, u"S"}, {ISSQNcSitTribISENTA, u"I"},
};

// "0" (the last value) comes first, so an unknown code reads as RTISSNenhum.
inline constexpr CodeEntry<TpcnRegTribISSQN> RegTribISSQN[] = {
    {RTISSNenhum, u"0"}, {RTISSMicroempresaMunicipal, u"1"}, {RTISSEstimativa, u"2"},
    {RTISSSociedadeProfissionais, u"3"}, {RTISSCooperativa, u"4"}, {RTISSMEI, u"5"},
    {RTISSMEEPP, u"6"},
};

// Codes run one above the ordinals: iiExigivel is 0 in the enumeration but "1" as text, so a cast
// cannot replace the lookup.
inline constexpr CodeEntry<TpcnindISS> indISS[] = {
    {iiExigivel, u"1"}, {iiNaoIncidencia, u"2"}, {iiIsencao, u"3"}, {iiExportacao, u"4"},
    {iiImunidade, u"5"}, {iiExigSuspDecisaoJudicial, u"6"}, {iiExigSuspProcessoAdm, u"7"},
};

// The negative answer is "2", not "0". Reading "0" finds no row and falls back to iiSim with ok
// false, the opposite of what a caller ignoring the flag might expect.
inline constexpr CodeEntry<TpcnindIncentivo> indIncentivo[] = {
    {iiSim, u"1"}, {iiNao, u"2"},
};

} // namespace pcnConversao::tables

// Tables read back from the same code they write.
// X(enumeration, value-to-code, code-to-value, table)
#define PCN_TAX_SITUATION_CODE_PAIRS(X)                                              \
    X(TpcnOrigemMercadoria, OrigToStr, StrToOrig, Orig)                              \
    X(TpcnDeterminacaoBaseIcms, modBCToStr, StrTomodBC, modBC)                       \
    X(TpcnDeterminacaoBaseIcmsST, modBCSTToStr, StrTomodBCST, modBCST)               \
    X(TpcnMotivoDesoneracaoICMS, motDesICMSToStr, StrTomotDesICMS, motDesICMS)       \
    X(TpcnCstIpi, CSTIPIToStr, StrToCSTIPI, CSTIPI)                                  \
    X(TpcnCstPis, CSTPISToStr, StrToCSTPIS, CSTPIS)                                  \
    X(TpcnCstCofins, CSTCOFINSToStr, StrToCSTCOFINS, CSTCOFINS)                      \
    X(TpcnIndicadorTotal, indTotToStr, StrToindTot, indTot)                          \
    X(TpcnISSQNcSitTrib, ISSQNcSitTribToStr, StrToISSQNcSitTrib, ISSQNcSitTrib)      \
    X(TpcnRegTribISSQN, RegTribISSQNToStr, StrToRegTribISSQN, RegTribISSQN)          \
    X(TpcnindISS, indISSToStr, StrToindISS, indISS)                                  \
    X(TpcnindIncentivo, indIncentivoToStr, StrToindIncentivo, indIncentivo)

// Tables that write the `code` column and read the `read` column.
#define PCN_TAX_SITUATION_READ_WRITE_PAIRS(X)                                        \
    X(TpcnCSTIcms, CSTICMSToStr, StrToCSTICMS, CSTIcms)                              \
    X(TpcnCSOSNIcms, CSOSNIcmsToStr, StrToCSOSNIcms, CSOSNIcms)
