// The ICMS group of an item: one regime-normal group chosen by the CST or
// one Simples Nacional group chosen by the CSOSN, each written from the
// layout's matrix of fields, occurrences and conditions.
#include "nfe/model/nfe_writer_item_tables.h"

#include "nfe/model/nfe.h"

#include <array>
#include <cstdint>

using namespace pcnConversao;
using namespace Qt::StringLiterals;

namespace pcnNFeW {

namespace {

// The fields that an ICMS group can hold, in output order; fPRedBC2 is
// pRedBC in its second place (after vBC).
enum CampoICMS : uint8_t {
    // The position of a name is also its index in kCampos, so a new field needs its table entry at
    // the same place; one out of step would write the wrong tags and values for those after it.
    // fPRedBC is 1 and fPRedBC2 is 3, which is why pRedBC has two entries there. What a group
    // finally writes follows the order of the matrix rows.
    fModBC, fPRedBC, fVBC, fPRedBC2, fPICMS, fVICMSOp, fPDif, fVICMSDif, fVICMS,
    fVBCFCP, fPFCP, fVFCP, fModBCST, fPMVAST, fPRedBCST, fVBCST, fPICMSST, fVICMSST,
    fVBCFCPST, fPFCPST, fVFCPST, fVBCSTRet, fPST, fVICMSSubstituto, fVICMSSTRet,
    fVBCFCPSTRet, fPFCPSTRet, fVFCPSTRet, fVBCSTDest, fVICMSSTDest, fVICMSDeson,
    fMotDesICMS, fPCredSN, fVCredICMSSN, fPRedBCEfet, fVBCEfet, fPICMSEfet, fVICMSEfet,
    fPBCOp, fUFST, kCamposICMS
};

using TCampoICMS = TCampoDe<TICMS>;

// Indexed by CampoICMS. The occurrence comes from the matrices.
const TCampoICMS kCampos[kCamposICMS] = {
    {{u"N13", u"modBC", tcStr, 1, 1, 1, u"Modalidade de determinação da BC do ICMS"},
     [](const TICMS &o) -> FieldValue { return modBCToStr(o.modBC); }},
    {{u"N14", u"pRedBC", tcPercentual, 1, 5, 1, u"Percentual da Redução de BC"}, Ler<&TICMS::pRedBC>},
    {{u"N15", u"vBC", tcDe2, 1, 15, 1, u"Valor da BC do ICMS"}, Ler<&TICMS::vBC>},
    {{u"N14", u"pRedBC", tcPercentual, 1, 5, 1, u"Percentual da Redução de BC"}, Ler<&TICMS::pRedBC>},
    {{u"N16", u"pICMS", tcPercentual, 1, 5, 1, u"Alíquota do imposto"}, Ler<&TICMS::pICMS>},
    {{u"N16a", u"vICMSOp", tcDe2, 1, 15, 1, u"Valor do ICMS"}, Ler<&TICMS::vICMSOp>},
    {{u"N16b", u"pDif", tcPercentual, 1, 5, 1, u"Alíquota do imposto"}, Ler<&TICMS::pDif>},
    {{u"N16c", u"vICMSDif", tcDe2, 1, 15, 1, u"Valor do ICMS"}, Ler<&TICMS::vICMSDif>},
    {{u"N17", u"vICMS", tcDe2, 1, 15, 1, u"Valor do ICMS"}, Ler<&TICMS::vICMS>},
    {{u"N17a", u"vBCFCP", tcDe2, 1, 15, 1, u"Valor da Base de Cálculo do FCP"}, Ler<&TICMS::vBCFCP>},
    {{u"N17b", u"pFCP", tcPercentual, 1, 5, 1,
      u"Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"}, Ler<&TICMS::pFCP>},
    {{u"N17c", u"vFCP", tcDe2, 1, 15, 1, u"Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"},
     Ler<&TICMS::vFCP>},
    {{u"N18", u"modBCST", tcStr, 1, 1, 1, u"Modalidade de determinação da BC do ICMS ST"},
     [](const TICMS &o) -> FieldValue { return modBCSTToStr(o.modBCST); }},
    {{u"N19", u"pMVAST", tcPercentual, 1, 5, 1, u"Percentual da margem de valor Adicionado do ICMS ST"},
     Ler<&TICMS::pMVAST>},
    {{u"N20", u"pRedBCST", tcPercentual, 1, 5, 1, u"Percentual da Redução de BC do ICMS ST"},
     Ler<&TICMS::pRedBCST>},
    {{u"N21", u"vBCST", tcDe2, 1, 15, 1, u"Valor da BC do ICMS ST"}, Ler<&TICMS::vBCST>},
    {{u"N22", u"pICMSST", tcPercentual, 1, 5, 1, u"Alíquota do imposto do ICMS ST"}, Ler<&TICMS::pICMSST>},
    {{u"N23", u"vICMSST", tcDe2, 1, 15, 1, u"Valor do ICMS Substituição Tributaria"}, Ler<&TICMS::vICMSST>},
    {{u"N23a", u"vBCFCPST", tcDe2, 1, 15, 1, u"Valor da Base de Cálculo do FCP por Substituição Tributária"},
     Ler<&TICMS::vBCFCPST>},
    {{u"N23b", u"pFCPST", tcPercentual, 1, 5, 1, u"Percentual do FCP retido por Substituição Tributária"},
     Ler<&TICMS::pFCPST>},
    {{u"N23d", u"vFCPST", tcDe2, 1, 15, 1, u"Valor do FCP retido por Substituição Tributária"},
     Ler<&TICMS::vFCPST>},
    {{u"N26", u"vBCSTRet", tcDe2, 1, 15, 1, u"Valor da BC do ICMS ST Retido"}, Ler<&TICMS::vBCSTRet>},
    {{u"N26a", u"pST", tcPercentual, 1, 5, 1, u"Alíquota suportada pelo Consumidor Final"}, Ler<&TICMS::pST>},
    {{u"N26b", u"vICMSSubstituto", tcDe2, 1, 15, 1, u"Valor do ICMS Substituto"},
     Ler<&TICMS::vICMSSubstituto>},
    {{u"N27", u"vICMSSTRet", tcDe2, 1, 15, 1, u"Valor do ICMS Substituição Tributaria Retido"},
     Ler<&TICMS::vICMSSTRet>},
    {{u"N27a", u"vBCFCPSTRet", tcDe2, 1, 15, 1, u"Valor da Base de Cálculo do FCP por Substituição Tributária"},
     Ler<&TICMS::vBCFCPSTRet>},
    {{u"N27b", u"pFCPSTRet", tcPercentual, 1, 5, 1,
      u"Percentual do FCP retido anteriormente por Substituição Tributária"}, Ler<&TICMS::pFCPSTRet>},
    {{u"N27d", u"vFCPSTRet", tcDe2, 1, 15, 1, u"Valor do FCP retido por Substituição Tributária"},
     Ler<&TICMS::vFCPSTRet>},
    {{u"N31", u"vBCSTDest", tcDe2, 1, 15, 1, u"BC do ICMS ST da UF de destino"}, Ler<&TICMS::vBCSTDest>},
    {{u"N32", u"vICMSSTDest", tcDe2, 1, 15, 1, u"BC do ICMS ST da UF de destino"}, Ler<&TICMS::vICMSSTDest>},
    {{u"N27a", u"vICMSDeson", tcDe2, 1, 15, 1, u"Valor do ICMS Desoneração"}, Ler<&TICMS::vICMSDeson>},
    {{u"N28", u"motDesICMS", tcStr, 1, 2, 1, u"Motivo da desoneração do ICMS"},
     [](const TICMS &o) -> FieldValue { return motDesICMSToStr(o.motDesICMS); }},
    {{u"N29", u"pCredSN", tcPercentual, 1, 5, 1, u"Alíquota aplicável de cálculo do crédito (Simples Nacional)."},
     Ler<&TICMS::pCredSN>},
    {{u"N30", u"vCredICMSSN", tcDe2, 1, 15, 1,
      u"Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)"},
     Ler<&TICMS::vCredICMSSN>},
    {{u"N34", u"pRedBCEfet", tcPercentual, 1, 5, 1, u"Percentual de redução da base de cálculo efetiva"},
     Ler<&TICMS::pRedBCEfet>},
    {{u"N35", u"vBCEfet", tcDe2, 1, 15, 1, u"Valor da base de cálculo efetiva"}, Ler<&TICMS::vBCEfet>},
    {{u"N36", u"pICMSEfet", tcPercentual, 1, 5, 1, u"Alíquota do ICMS efetiva"}, Ler<&TICMS::pICMSEfet>},
    {{u"N37", u"vICMSEfet", tcDe2, 1, 15, 1, u"Valor do ICMS efetivo"}, Ler<&TICMS::vICMSEfet>},
    {{u"N25", u"pBCOp", tcPercentual, 1, 5, 1, u"Percentual da BC operação própria"}, Ler<&TICMS::pBCOp>},
    {{u"N24", u"UFST", tcStr, 2, 2, 1, u"UF para qual é devido o ICMS ST"}, Ler<&TICMS::UFST>},
};

// orig and the CST or CSOSN stand outside the matrices because each group starts with them,
// unconditionally and in this order.
constexpr TCampoLayout kOrig{u"N11", u"orig", tcStr, 1, 1, 1, u"Origem da mercadoria"};
constexpr TCampoLayout kCST{u"N12", u"CST", tcStr, 2, 2, 1, u"Código da situação tributária"};
constexpr TCampoLayout kCSOSN{u"N12a", u"CSOSN", tcStr, 3, 3, 1,
                              u"Código de Situação da Operação – Simples Nacional"};

// Conditions of a matrix cell: the field is written only when all hold.
enum Condicao : uint16_t {
    // One bit per condition, so that a cell's letters and the conditions met by an item can be
    // compared in one operation. A cell "1R4" needs cR and c4, that is 64 + 4096 = 4160.
    cF = 1 << 0,  // from 4.00, an FCP value positive
    cS = 1 << 1,  // from 4.00, an FCP-ST value positive
    cD = 1 << 2,  // vICMSDeson positive, in a layout that has the relief
    cP = 1 << 3,  // UFST or pBCOp filled, or the partilha CST
    cM = 1 << 4,  // modBC is not dbiNenhum
    cV = 1 << 5,  // vICMS positive
    // r is the result of OcorrenciasVICMSSubstituto, so an option can make this condition hold
    // without any retained value.
    cR = 1 << 6,  // a retained ST value positive, or r is 1
    cT = 1 << 7,  // a retained FCP-ST value positive
    cE = 1 << 8,  // an effective-base value positive
    cI = 1 << 9,  // vBC or vICMS positive
    cJ = 1 << 10, // vBCST or vICMSST positive
    cK = 1 << 11, // pCredSN positive
    c4 = 1 << 12, // from 4.00
};

// Occurrences of a cell: kNunca for an empty cell, kR for the rejection-938 one.
constexpr int8_t kNunca = -1;
// A marker and not a count: it lies outside 0 and 1 and is replaced by r just before the field is
// written.
constexpr int8_t kR = 2;

// The defaults describe an empty cell, which the parser leaves untouched when it finds only blanks
// in a column.
struct TCelula {
    int8_t Ocorrencia = kNunca;
    uint16_t Condicoes = 0;
};

// Runs only at compile time, so the throw turns a mistyped letter into a build error. Case
// matters: an upper-case R is a condition here, while a lower-case r is an occurrence and is
// handled by the parser.
consteval uint16_t Letra(char c)
{
    switch (c) {
    case 'F': return cF;
    case 'S': return cS;
    case 'D': return cD;
    case 'P': return cP;
    case 'M': return cM;
    case 'V': return cV;
    case 'R': return cR;
    case 'T': return cT;
    case 'E': return cE;
    case 'I': return cI;
    case 'J': return cJ;
    case 'K': return cK;
    case '4': return c4;
    default: throw "unknown condition letter";
    }
}

// One row of a matrix, its cells written as in the layout's table:
// "1", "0" or "r", then the condition letters; "|" between columns.
template <size_t N>
struct TLinhaMatriz {
    // The field that this row writes; the position of the row in its matrix gives the place in the
    // XML.
    CampoICMS Campo;
    std::array<TCelula, N> Celulas;

    // Parses the text of a row while compiling, so the tables cost nothing at run time and a
    // malformed row doesn't build. For example "1R4" becomes occurrence 1 with cR and c4, and
    // "rR4" becomes kR with the same two conditions.
    consteval TLinhaMatriz(CampoICMS campo, const char *celulas) : Campo(campo), Celulas{}
    {
        size_t coluna = 0;
        for (const char *p = celulas;; ++p) {
            TCelula c;
            // Reads one cell and stops on the bar or on the end of the text. The outer loop's
            // increment then steps over the bar.
            for (; *p && *p != '|'; ++p) {
                if (*p == ' ')
                    continue;
                // The first character that is not blank is the occurrence and all later ones are
                // letters. Blanks are only for alignment.
                if (c.Ocorrencia == kNunca)
                    c.Ocorrencia = *p == '1' ? 1 : *p == '0' ? 0 : *p == 'r' ? kR : throw "bad occurrence";
                else
                    c.Condicoes |= Letra(*p);
            }
            // Tested before storing, so a surplus column stops the build instead of being written
            // past the array.
            if (coluna == N)
                throw "too many cells";
            Celulas[coluna++] = c;
            // Must leave before the outer increment, which would otherwise move the pointer beyond
            // the terminator.
            if (!*p)
                break;
        }
        // A row needs exactly one cell per column: 12 for the regime normal and 5 for the Simples
        // Nacional. Without this test a forgotten bar at the end would leave empty cells
        // unnoticed.
        if (coluna != N)
            throw "too few cells";
    }
};

// The columns of both matrices.
enum Coluna : uint8_t {
    // One numbering serves both matrices, so deviations and conditions can name a column of
    // either. kColunasNormal is 12 and equals kSN101, hence a Simples column must be reduced by
    // kSN101 before indexing: kSN500 is 15 and gives cell 3. New columns go before the end marker
    // of their own matrix, in the order of its cells.
    k00, k10, k20, k30, k40, k40Antes310, k51, k60, k60Antes200, k70, k90, kRep, kColunasNormal,
    kSN101 = kColunasNormal, kSN201, kSN202, kSN500, kSN900, kNenhuma
};

// Regime normal. Columns: 00 | 10, Part10 | 20 | 30 | 40 | 40 before 3.10 |
// 51 | 60 | 60 before 2.00 | 70 | 90, Part90 | Rep41, Rep60.
constexpr TLinhaMatriz<kColunasNormal> kMatrizNormal[] = {
    {fModBC,            "1  |1  |1  |   |   |   |1M |   |   |1  |1I |   "},
    {fPRedBC,           "   |   |1  |   |   |   |1  |   |   |1  |   |   "},
    {fVBC,              "1  |1  |1  |   |   |   |1  |   |   |1  |1I |   "},
    {fPRedBC2,          "   |0P |   |   |   |   |   |   |   |   |0I |   "},
    {fPICMS,            "1  |1  |1  |   |   |   |1  |   |   |1  |1I |   "},
    {fVICMSOp,          "   |   |   |   |   |   |1  |   |   |   |   |   "},
    {fPDif,             "   |   |   |   |   |   |1  |   |   |   |   |   "},
    {fVICMSDif,         "   |   |   |   |   |   |1  |   |   |   |   |   "},
    {fVICMS,            "1  |1  |1  |   |   |0  |1  |   |   |1  |1I |   "},
    {fVBCFCP,           "   |1F |1F |   |   |   |1F |   |   |1F |0F |   "},
    {fPFCP,             "1F |1F |1F |   |   |   |1F |   |   |1F |0F |   "},
    {fVFCP,             "1F |1F |1F |   |   |   |1F |   |   |1F |0F |   "},
    {fModBCST,          "   |1  |   |1  |   |   |   |   |   |1  |1J |   "},
    {fPMVAST,           "   |0  |   |0  |   |   |   |   |   |0  |0J |   "},
    {fPRedBCST,         "   |0  |   |0  |   |   |   |   |   |0  |0J |   "},
    {fVBCST,            "   |1  |   |1  |   |   |   |   |1  |1  |1J |   "},
    {fPICMSST,          "   |1  |   |1  |   |   |   |   |   |1  |1J |   "},
    {fVICMSST,          "   |1  |   |1  |   |   |   |   |1  |1  |1J |   "},
    {fVBCFCPST,         "   |1S |   |1S |   |   |   |   |   |1S |0S |   "},
    {fPFCPST,           "   |1S |   |1S |   |   |   |   |   |1S |0S |   "},
    {fVFCPST,           "   |1S |   |1S |   |   |   |   |   |1S |0S |   "},
    {fVBCSTRet,         "   |   |   |   |   |   |   |1R |   |   |   |1  "},
    {fPST,              "   |   |   |   |   |   |   |1R4|   |   |   |r4 "},
    {fVICMSSubstituto,  "   |   |   |   |   |   |   |rR4|   |   |   |r4 "},
    {fVICMSSTRet,       "   |   |   |   |   |   |   |1R |   |   |   |1  "},
    {fVBCFCPSTRet,      "   |   |   |   |   |   |   |1T4|   |   |   |0T "},
    {fPFCPSTRet,        "   |   |   |   |   |   |   |1T4|   |   |   |0T "},
    {fVFCPSTRet,        "   |   |   |   |   |   |   |1T4|   |   |   |0T "},
    {fVBCSTDest,        "   |   |   |   |   |   |   |   |   |   |   |1  "},
    {fVICMSSTDest,      "   |   |   |   |   |   |   |   |   |   |   |1  "},
    {fVICMSDeson,       "   |   |1D |1D |1D |   |   |   |   |1D |1D |   "},
    {fMotDesICMS,       "   |   |1D |1D |1D |0V |   |   |   |1D |1D |   "},
    {fPRedBCEfet,       "   |   |   |   |   |   |   |1E4|   |   |   |1E "},
    {fVBCEfet,          "   |   |   |   |   |   |   |1E4|   |   |   |1E "},
    {fPICMSEfet,        "   |   |   |   |   |   |   |1E4|   |   |   |1E "},
    {fVICMSEfet,        "   |   |   |   |   |   |   |1E4|   |   |   |1E "},
    {fPBCOp,            "   |1P |   |   |   |   |   |   |   |   |1P |   "},
    {fUFST,             "   |1P |   |   |   |   |   |   |   |   |1P |   "},
};

// Simples Nacional. Columns: 101 | 201 | 202, 203 | 500 | 900.
constexpr TLinhaMatriz<kNenhuma - kSN101> kMatrizSN[] = {
    {fModBC,            "   |   |   |   |1I "},
    {fVBC,              "   |   |   |   |1I "},
    {fPRedBC2,          "   |   |   |   |0I "},
    {fPICMS,            "   |   |   |   |1I "},
    {fVICMS,            "   |   |   |   |1I "},
    {fModBCST,          "   |1  |1  |   |1J "},
    {fPMVAST,           "   |0  |0  |   |0J "},
    {fPRedBCST,         "   |0  |0  |   |0J "},
    {fVBCST,            "   |1  |1  |   |1J "},
    {fPICMSST,          "   |1  |1  |   |1J "},
    {fVICMSST,          "   |1  |1  |   |1J "},
    {fVBCFCPST,         "   |0S |1S |   |1S "},
    {fPFCPST,           "   |0S |1S |   |1S "},
    {fVFCPST,           "   |0S |1S |   |1S "},
    {fVBCSTRet,         "   |   |   |1R |   "},
    {fPST,              "   |   |   |1R4|   "},
    {fVICMSSubstituto,  "   |   |   |rR4|   "},
    {fVICMSSTRet,       "   |   |   |1R |   "},
    {fVBCFCPSTRet,      "   |   |   |1T4|   "},
    {fPFCPSTRet,        "   |   |   |1T4|   "},
    {fVFCPSTRet,        "   |   |   |1T4|   "},
    {fPCredSN,          "1  |1  |   |   |1K "},
    {fVCredICMSSN,      "1  |1  |   |   |1K "},
    {fPRedBCEfet,       "   |   |   |1E4|   "},
    {fVBCEfet,          "   |   |   |1E4|   "},
    {fPICMSEfet,        "   |   |   |1E4|   "},
    {fVICMSEfet,        "   |   |   |1E4|   "},
};

// Where a group writes a field otherwise than the field table says.
struct TDesvio {
    // A deviation applies to one field in one column. An empty ID or Descricao, or a Max of 0,
    // leaves the value of the field table in place.
    Coluna Grupo;
    CampoICMS Campo;
    QStringView ID;
    QStringView Descricao;
    bool Pct2 = false;   // tcDe2 1-5 whatever the layout version
    int Max = 0;
};

// The same field can carry another ID in another group: vICMSDeson is N27a in the field table but
// N13a in the k40 column. Entries name columns and not CSTs, so one for k40 covers CST 40, 41 and
// 50 alike.
const TDesvio kDesvios[] = {
    {k10, fPRedBC2, {}, {}, true},
    {k90, fPMVAST, {}, {}, true},
    {k40, fVICMSDeson, u"N13a", {}},
    {k40, fMotDesICMS, u"N13b", {}},
    {k40Antes310, fMotDesICMS, {}, {}, false, 1},
    {kRep, fVBCSTRet, {}, u"BC do ICMS ST retido"},
    {kRep, fVBCFCPSTRet, {}, u"Valor da Base de Cálculo do FCP"},
    {kRep, fPFCPSTRet, {}, u"Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"},
    {kRep, fVFCPSTRet, u"N27c", u"Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"},
    {kSN500, fPST, u"N26.1", {}},
};

// The regime-normal group of each CST: tag suffix, column from the version
// given and the column before it.
struct TGrupoCST {
    // Several CSTs can share a tag suffix and a column, as 40, 41 and 50 do, while the CST field
    // inside the group still tells them apart.
    TpcnCSTIcms CST;
    QStringView Sufixo;
    Coluna Grupo;
    // With the default of 0 the first column serves for all versions and Antes stays unused.
    double Desde = 0;
    Coluna Antes = kNenhuma;
};

// The entries for 80 and 81 have a suffix but no column: their groups are opened and hold only
// orig and CST. The two Part CSTs share columns with 10 and 90, so rules that differ between them
// are settled in Condicoes.
const TGrupoCST kGruposCST[] = {
    {cst00, u"00", k00},
    {cst10, u"10", k10},
    {cstPart10, u"Part", k10},
    {cst20, u"20", k20},
    {cst30, u"30", k30},
    {cst40, u"40", k40, 3.10, k40Antes310},
    {cst41, u"40", k40, 3.10, k40Antes310},
    {cst50, u"40", k40, 3.10, k40Antes310},
    {cst51, u"51", k51},
    {cst60, u"60", k60, 2.00, k60Antes200},
    {cst70, u"70", k70},
    {cst80, u"80", kNenhuma},
    {cst81, u"81", kNenhuma},
    {cst90, u"90", k90},
    {cstPart90, u"Part", k90},
    {cstRep41, u"ST", kRep},
    {cstRep60, u"ST", kRep},
};

// Returns a pointer into the constant table, which stays valid, or null for a CST that isn't
// listed. Both callers test for null.
const TGrupoCST *GrupoCST(TpcnCSTIcms cst)
{
    for (const TGrupoCST &g : kGruposCST)
        if (g.CST == cst)
            return &g;
    return nullptr;
}

// Tag suffix of the regime-normal group of a CST; empty when the CST has no
// group of its own. cstRep60 is ICMS60 before layout 4.00.
QString BuscaTag(TpcnCSTIcms cst, double versao)
{
    // Comes before the table lookup because the table gives the suffix ST for this CST. Only the
    // tag changes: ColunaCST still answers kRep, so the fields come from that column in either
    // version.
    if (cst == cstRep60 && versao < 4.00)
        return u"60"_s;
    const TGrupoCST *g = GrupoCST(cst);
    return g ? g->Sufixo.toString() : QString();
}

// Chooses the matrix column by CST and layout version. CST 40 gives k40 from 3.10 on and
// k40Antes310 for 2.00; CST 60 gives k60 from 2.00 on. The bound itself belongs to the newer
// column.
Coluna ColunaCST(TpcnCSTIcms cst, double versao)
{
    const TGrupoCST *g = GrupoCST(cst);
    if (!g)
        return kNenhuma;
    return versao >= g->Desde ? g->Grupo : g->Antes;
}

// 202 and 203 have the same fields and share a column. A code without a case here gives kNenhuma,
// and its group then holds only orig and CSOSN.
Coluna ColunaCSOSN(TpcnCSOSNIcms csosn)
{
    switch (csosn) {
    case csosn101: return kSN101;
    case csosn201: return kSN201;
    case csosn202:
    case csosn203: return kSN202;
    case csosn500: return kSN500;
    case csosn900: return kSN900;
    default: return kNenhuma;
    }
}

// The conditions that hold for this group; tested once, as the values do
// not change while the group is written.
uint16_t Condicoes(const TICMS &o, Coluna grupo, TpcnCSTIcms cst, double versao, int r)
{
    // Each test below sets its own bit independently of the others. A bit that no cell of the
    // chosen column asks for has no effect.
    uint16_t c = 0;
    const bool v4 = versao >= 4.00;
    // In the k00 column vBCFCP alone does not count, because that column has no cell for it. With
    // vBCFCP at 100 and both pFCP and vFCP at zero, CST 20 writes its FCP fields and CST 00 writes
    // none.
    if (v4 && (Positivo(o.pFCP) || Positivo(o.vFCP) || (grupo != k00 && Positivo(o.vBCFCP))))
        c |= cF;
    if (v4 && (Positivo(o.vBCFCPST) || Positivo(o.pFCPST) || Positivo(o.vFCPST)))
        c |= cS;
    // The relief starts at layout 3.00 for CST 70 and at 3.10 for the other columns. cstPart90
    // shares column k90 with cst90 but must not carry the relief, so the CST has to be tested
    // besides the column.
    if (Positivo(o.vICMSDeson) && versao >= (grupo == k70 ? 3.00 : 3.10) && !(grupo == k90 && cst == cstPart90))
        c |= cD;
    // For the two Part CSTs the condition holds even with both fields empty, so pBCOp and UFST are
    // still sent to the writer as required. For plain 10 and 90 one filled field is enough to
    // bring in both.
    if (!o.UFST.isEmpty() || !o.pBCOp.IsZero() || (grupo == k10 && cst == cstPart10) ||
        (grupo == k90 && cst == cstPart90))
        c |= cP;
    if (o.modBC != dbiNenhum)
        c |= cM;
    if (Positivo(o.vICMS))
        c |= cV;
    // When r is 1 the whole block of retained ST fields is written for CST 60 and CSOSN 500, with
    // zeros if need be, so that vICMSSubstituto does not appear without its neighbours.
    if (Positivo(o.vBCSTRet) || Positivo(o.pST) || Positivo(o.vICMSSubstituto) || Positivo(o.vICMSSTRet) || r == 1)
        c |= cR;
    if (Positivo(o.vBCFCPSTRet) || Positivo(o.pFCPSTRet) || Positivo(o.vFCPSTRet))
        c |= cT;
    if (Positivo(o.pRedBCEfet) || Positivo(o.vBCEfet) || Positivo(o.pICMSEfet) || Positivo(o.vICMSEfet))
        c |= cE;
    // Either amount brings in the own-operation fields of the 90 and 900 groups together. With
    // both at zero the base, rate and value are all left out, so a group can hold only its ST
    // part.
    if (Positivo(o.vBC) || Positivo(o.vICMS))
        c |= cI;
    // Does the same for the ST part of those groups, independently of cI.
    if (Positivo(o.vBCST) || Positivo(o.vICMSST))
        c |= cJ;
    if (Positivo(o.pCredSN))
        c |= cK;
    if (v4)
        c |= c4;
    return c;
}

// Gives the layout of a field as this column writes it, starting from the field table and then
// applying the matching deviations. For kSN500 and fPST it changes only the ID, to N26.1, and
// keeps type, sizes and description.
TCampoLayout CampoDoGrupo(Coluna grupo, CampoICMS campo)
{
    // A copy, because kCampos is shared by all groups and must keep its general values.
    TCampoLayout c = kCampos[campo].Campo;
    for (const TDesvio &d : kDesvios) {
        if (d.Grupo != grupo || d.Campo != campo)
            continue;
        if (!d.ID.isEmpty())
            c.ID = d.ID;
        if (!d.Descricao.isEmpty())
            c.Descricao = d.Descricao;
        if (d.Pct2)
            c = Pct2(c);
        // Applied after Pct2, so a deviation that sets both keeps its own maximum size.
        if (d.Max > 0)
            c.Max = d.Max;
    }
    return c;
}

} // namespace

// Turns the option for rejection 938 into an occurrence of 0 or 1. The two environment choices
// give 1 only when the document's tpAmb matches, so fgtSomenteProducao gives 0 for a document in
// homologação. The result reaches the matrices twice: as the occurrence of the r cells and as part
// of cR.
int TNFeW::OcorrenciasVICMSSubstituto() const
{
    const TpcnTipoAmbiente amb = NFe.Ide.tpAmb;
    switch (Opcoes.ForcarGerarTagRejeicao938) {
    case fgtSempre: return 1;
    case fgtSomenteProducao: return amb == taProducao ? 1 : 0;
    case fgtSomenteHomologacao: return amb == taHomologacao ? 1 : 0;
    case fgtNunca: break;
    }
    return 0;
}

// Writes the ICMS group of item i, which must be an existing index of NFe.Det. The regime picks
// the matrix, the CST or CSOSN picks the column, and the lambda walks the rows of that column and
// sends the fields whose conditions hold to CampoItem.
void TNFeW::GerarDetImpostoICMS(int i)
{
    const TICMS &icms = NFe.Det[i].Imposto.ICMS;
    const double versao = Versao();

    // The fields of the group's column, in the order of the matrix rows.
    auto matriz = [&](const auto &linhas, Coluna grupo, Coluna primeira) {
        // Must come first: kNenhuma is not a column, and subtracting primeira from it would give
        // an index past the end of a row.
        if (grupo == kNenhuma)
            return;
        const int r = OcorrenciasVICMSSubstituto();
        // The CST is passed for the Simples Nacional too, where it has no influence: Condicoes
        // looks at it only together with columns k10 and k90.
        const uint16_t valem = Condicoes(icms, grupo, icms.CST, versao, r);
        for (const auto &linha : linhas) {
            // Subtracting the first column of the matrix turns the common numbering into a cell
            // index: kSN900 minus kSN101 is 4, the last of the five cells.
            const TCelula &c = linha.Celulas[grupo - primeira];
            // The mask keeps the conditions that the cell asks for and the item lacks; any
            // remaining bit skips the field. A "1R4" cell in layout 3.10 with a retained value has
            // cR met but c4 left over, so it is skipped. A cell without letters leaves no bits and
            // passes.
            if (c.Ocorrencia == kNunca || (c.Condicoes & ~valem) != 0)
                continue;
            // The occurrence comes from the cell and not from the field table. An r cell whose
            // conditions hold is still passed on when r is 0, then with occurrence 0, unlike an
            // empty cell, which is not passed at all.
            CampoItem(CampoDoGrupo(grupo, linha.Campo), c.Ocorrencia == kR ? r : c.Ocorrencia,
                      kCampos[linha.Campo].Valor(icms));
        }
    };

    Gerador.wGrupo(u"ICMS"_s, u"N01"_s);
    // Only crtSimplesNacional leads to the CSOSN groups; any other CRT is written by CST.
    if (NFe.Emit.CRT == crtSimplesNacional) {
        // Kept in a variable because the closing call needs exactly the same name.
        const QString grupo = u"ICMSSN"_s + CSOSNToStrTagPos(icms.CSOSN);
        Gerador.wGrupo(grupo, u"N"_s + CSOSNToStrID(icms.CSOSN));
        CampoItem(kOrig, OrigToStr(icms.orig));
        CampoItem(kCSOSN, CSOSNIcmsToStr(icms.CSOSN));
        matriz(kMatrizSN, ColunaCSOSN(icms.CSOSN), kSN101);
        Gerador.wFecharGrupo(grupo);
    } else {
        // The suffix depends on the version as well as on the CST, so it is worked out once here
        // and reused to close the group.
        const QString grupo = u"ICMS"_s + BuscaTag(icms.CST, versao);
        Gerador.wGrupo(grupo, u"N"_s + CSTICMSToStrTagPos(icms.CST));
        CampoItem(kOrig, OrigToStr(icms.orig));
        CampoItem(kCST, CSTICMSToStr(icms.CST));
        // The version chooses the column here and is tested again through c4 and the other
        // conditions, since one column can serve several layouts.
        matriz(kMatrizNormal, ColunaCST(icms.CST, versao), k00);
        Gerador.wFecharGrupo(grupo);
    }
    // The leading slash closes the ICMS group opened above. It has to follow the closing of the
    // inner group in both branches.
    Gerador.wGrupo(u"/ICMS"_s);
}

} // namespace pcnNFeW
