// The NF-e entry window's item list `cdsItens`: its fields and the ARQ_SAI1
// column each one is loaded from, one table for both.
//
//   TClientDataSet cdsItens;
//   CriaItensNFe(cdsItens);                  // open and empty
//   int n = CarregaItensNFe(cdsItens, qryItens);   // one row per ARQ_SAI1 row
//   auto totais = RecalculaItensNFe(cdsItens, valores, PesosDoCadastro(conexFDB), fs);
#pragma once

#include "issuing/nfe_entry/nfe_tax_calc.h"
#include "platform/dataset/field.h"

#include <span>

class TClientDataSet;
class TZConnection;
class TZQuery;

struct TCampoItemNFe {
    const char *campo;    // the cdsItens field
    TFieldType tipo;
    int tamanho;          // text fields only
    const char *coluna;   // the ARQ_SAI1 column it is loaded from; null: none
};

std::span<const TCampoItemNFe> CamposItensNFe();

// (Re)creates the item list, open and empty.
void CriaItensNFe(TClientDataSet &cdsItens);

// Empties the list and appends one item per row of the open query, which
// holds the ARQ_SAI1 columns and NATU (the nature of the item's CFOP, null
// when COD_FIS lacks it). Returns the number of items.
int CarregaItensNFe(TClientDataSet &cdsItens, TZQuery &qryItens);

// The items recomputed in place by fCalcimpostosNF; the totals' texts.
NfeEntry::NfeTotalTexts RecalculaItensNFe(TClientDataSet &cdsItens, const NfeEntry::NfeValueTexts &valores,
                                          const NfeEntry::NfeWeightLookup &pesos, const TFormatSettings &fs);
// The weights of a product as ITENS holds them (pliqui, pbruto), one read a call.
NfeEntry::NfeWeightLookup PesosDoCadastro(TZConnection &conexao);
