// The NF-e entry window's item list `cdsItens`: its fields and the ARQ_SAI1
// column each one is loaded from, one table for both.
//
//   TClientDataSet cdsItens;
//   CriaItensNFe(cdsItens);                  // open and empty
//   int n = CarregaItensNFe(cdsItens, qryItens);   // one row per ARQ_SAI1 row
//   auto totais = RecalculaItensNFe(cdsItens, valores, PesosDoCadastro(conexFDB, CodigosDosItens(cdsItens)), fs, "3");
#pragma once

#include "issuing/builder/ibscbs_item.h"
#include "issuing/nfe_entry/nfe_tax_calc.h"
#include "platform/dataset/field.h"

#include <QStringList>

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

// The items recomputed in place by fCalcimpostosNF, each with the bases its
// tax situation carries under the issuer's regime `crt` (the CSOSN of
// CST_SIMPLES for "1", else the CST); the totals' texts.
NfeEntry::NfeTotalTexts RecalculaItensNFe(TClientDataSet &cdsItens, const NfeEntry::NfeValueTexts &valores,
                                          const NfeEntry::NfeWeightLookup &pesos, const TFormatSettings &fs,
                                          const QString &crt);
// The list's items as fCalcimpostosNF reads them (with the bases their tax
// situation carries under `crt`), in order.
std::vector<NfeEntry::NfeTaxItem> ItensDaLista(TClientDataSet &cdsItens, const QString &crt);
// The items' IBS/CBS (n.itens[k] into row k): CST, cClassTrib, base, rates,
// values and rate reductions; the figures 0 for an item whose CST forbids
// them (gIBSCBS), all empty for an item without the group.
void MostraIbsCbsNosItens(TClientDataSet &cdsItens, const TIbsCbsNota &n);
// The products' codes of the list, in order.
QStringList CodigosDosItens(TClientDataSet &cdsItens);
// The weights of the products as ITENS holds them (pliqui, pbruto), read at
// once; a code not read gives {0, 0}.
NfeEntry::NfeWeightLookup PesosDoCadastro(TZConnection &conexao, const QStringList &codigos);
