// The goods receipt's rules that need no window: the item list's fields, the
// entry CFOP and the tax codes of a product created from a supplier's XML,
// the running totals of the lines, the fourteen typed invoice totals with
// their sources and columns, and the twelve checks of typed against computed
// totals. Amounts kept as text use the process-wide decimal separator; an
// empty text counts as zero. The totals are added up exactly (Currency) from
// the lines' values.
//
//   CFOPEntrada("6403")                        // "2403"
//   fPerguntaExclusaoEntrada("123", "00003", "ACME")   // "CONFIRMA A EXCLUSÃO DA ENTRADA 123 ..."
//   CodigosProdutoImportado("5102").CSTS       // "102"
//   TTotaisEntrada t = CalculaTotais(cdsItens);   // t.produtos, t.compra, ...
//   for (const TConferencia &c : kConferencias) if (Difere(typed(c), t.*c.calculado)) ... c.mensagem
#pragma once

#include "fiscal/core/currency.h"

#include <QString>

class TClientDataSet;
class TFieldDefs;

// The fields of the item list cdsItens, in order.
void DefineCamposItensEntrada(TFieldDefs &defs);
// The fourteen float fields of the typed invoice totals cdsTotaisNF.
void DefineCamposTotaisNF(TFieldDefs &defs);

// True for the supplier's substitution CFOPs ("5405", "5403", "5401", "6403", "6105").
bool CFOPSubstituicao(const QString &cfop);
// The entry CFOP of an imported line from the supplier's exit CFOP.
QString CFOPEntrada(const QString &cfopFornecedor);

struct TCodigosProduto {
    QString CFOP, CST, CSTS;
};
// The codes of a product created by the XML import: CFOP "5405" always, CST
// and CSOSN by the item's CFOP.
TCodigosProduto CodigosProdutoImportado(const QString &cfopItem);

// An amount kept as text in the field campo: empty (or blank) is 0; read as
// the windows read numbers (ReadCurrency) otherwise, a text that is no
// number raising EConvertError naming the field.
Currency ValorTexto(const QString &texto, const QString &campo);

// The computed totals of the item list.
struct TTotaisEntrada {
    Currency produtos, compra, bcIcms, vIcms, bcIcmsSt, vIcmsSt, bIpi, vIpi;
    Currency frete, seguro, desconto, outras, pis, cofins;
};
// Over every line: products + other + insurance + freight + ST + IPI - discount.
TTotaisEntrada CalculaTotais(TClientDataSet &cdsItens);

// One typed invoice total: its label, the field of cdsTotaisNF, the column
// of COMPRAS_CAP and the header field of the imported XML (cdsNF_Imp).
struct TTotalNF {
    const char *rotulo;
    const char *campo;
    const char *coluna;
    const char *xml;
};
inline constexpr int kQtdTotaisNF = 14;
extern const TTotalNF kTotaisNF[kQtdTotaisNF];

// One check: the typed total (index into kTotaisNF), the computed one and the question.
struct TConferencia {
    int digitado;
    Currency TTotaisEntrada::*calculado;
    const char *mensagem;
};
inline constexpr int kQtdConferencias = 12;
extern const TConferencia kConferencias[kQtdConferencias];

// The two amounts differ once both are rounded to two decimals.
bool Difere(Currency digitado, Currency calculado);

// The question before a whole receipt is deleted: the receipt by its
// document number and supplier, and what deleting it does to the stock.
QString fPerguntaExclusaoEntrada(const QString &documento, const QString &fornecedor, const QString &nome);
