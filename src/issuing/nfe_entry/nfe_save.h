// Storing an NF-e of the entry window: the header row (ARQ_SAI) inserted
// or updated from its columns, the item rows (ARQ_SAI1) written from the
// item list with the products' stock moved, and the ICMS and ST figures
// the header takes. Values are bound, never written into the statement.
//
//   std::vector<TColunaNFe> colunas = {{"CODIGO", "00007"}, {"VR_ICM", QVariant::fromValue(Currency(18))}, ...};
//   fInsereCabecalhoNFe(conexFDB, "000042", colunas, erro);   // SERIE "001", ESPE "N.F."
//   QStringList erros = pGravaItensNFe(conexFDB, {"000042", "55", saida}, cdsItens);
//   // the stock of each product down by its item's quantity
#pragma once

#include "fiscal/core/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class TClientDataSet;
class TZConnection;

// One header column and its value (text, Currency or date).
struct TColunaNFe {
    QString coluna;
    QVariant valor;
};

// The items' sums of the ICMS and ST figures.
struct TSomasICMS {
    Currency bIcms, vIcms, bSt, vSt;
};
TSomasICMS fSomasItensICMS(TClientDataSet &cdsItens);
// The figures the header stores: those shown when the ICMS value shown is
// the items' sum (to the cent), else the items' sums.
TSomasICMS fICMSGravar(const TSomasICMS &mostrados, const TSomasICMS &itens);

// A new note's header: the columns plus NR_NF, SERIE "001", ESPE "N.F.",
// PROTO, OBS, SERVICO and OBSIS empty, IS_IPI 0, PERIODO today. False with
// the database's message in `erro` when it fails.
bool fInsereCabecalhoNFe(TZConnection &conexao, const QString &numero, const std::vector<TColunaNFe> &colunas,
                         QString &erro);
// An altered note's header (NR_NF, SERIE "001"): the same columns, but
// NR_NF, SERIE, ESPE and PROTO, are updated.
bool fAtualizaCabecalhoNFe(TZConnection &conexao, const QString &numero, const std::vector<TColunaNFe> &colunas,
                           QString &erro);

struct TItensGravar {
    QString numero;
    QString modelo;
    QDate saida;
};
// The stored items of the note give their quantities back to their
// products and are deleted; then each item of the list, in order, takes its
// quantity off its product's stock and is inserted (the two in one
// transaction). Returns "Erro: " and the database's message of each item
// that failed; the others are written. Raises the error of the first step.
QStringList pGravaItensNFe(TZConnection &conexao, const TItensGravar &nota, TClientDataSet &cdsItens);
