// The official IBS/CBS code tables, as published: the CST with the groups
// each requires (true) or forbids (false), and the cClassTrib with its CST,
// its rate reductions, the groups it asks, its dates of validity and the
// documents it may appear in. The build embeds the published CSV files; the
// tables are read from them once.
//
//   CstIbsCbs(u"410")->gIBSCBS;                          // false: no gIBSCBS
//   ClassTribIbsCbs(u"200003")->pRedIBS;                  // 100
//   ClassTribsDisponiveis(QDate(2026, 3, 2), 65);         // the codes an NFC-e may carry that day
#pragma once

#include "fiscal/core/currency.h"

#include <QDate>
#include <QString>

#include <string_view>
#include <vector>

struct TCstIbsCbs {
    QString cst, descricao; // cst with three digits
    bool gIBSCBS = false, gIBSCBSMono = false, gRed = false, gDif = false, gTransfCred = false,
         gCredPresIBSZFM = false, gAjusteCompet = false, redutorBC = false;
};

struct TClassTribIbsCbs {
    QString cst, codigo, nome, descricao, tipoAliquota;
    Currency pRedIBS, pRedCBS; // percent
    bool gTribRegular = false, gCredPresOper = false, gMonoPadrao = false, gMonoReten = false, gMonoRet = false,
         gMonoDif = false, gEstornoCred = false;
    QDate inicio, fim; // fim null: still valid
    bool nfe = false, nfce = false;

    bool ValidoEm(QDate emissao) const;
    // Model 55 (NF-e) by indNFe, 65 (NFC-e) by indNFCe.
    bool PermitidoNoModelo(int modelo) const;
};

// The tables of the embedded CSV files, read at the first call.
const std::vector<TCstIbsCbs> &TabelaCstIbsCbs();
const std::vector<TClassTribIbsCbs> &TabelaClassTribIbsCbs();
// The row of a code, null for a code the table lacks.
const TCstIbsCbs *CstIbsCbs(QStringView cst);
const TClassTribIbsCbs *ClassTribIbsCbs(QStringView codigo);
// The codes valid on the date and allowed in the model, in the table's order.
std::vector<const TClassTribIbsCbs *> ClassTribsDisponiveis(QDate emissao, int modelo);

// The tables of a CSV text in the published layout (columns found by their
// header's name). Raises EConvertError for a text that is not that layout.
std::vector<TCstIbsCbs> LerTabelaCstIbsCbs(std::string_view csv);
std::vector<TClassTribIbsCbs> LerTabelaClassTribIbsCbs(std::string_view csv);
