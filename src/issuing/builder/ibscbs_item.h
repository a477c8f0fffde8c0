// An item's IBS and CBS and the note's totals of them, computed once in exact
// decimal from the item's figures, its CST and cClassTrib (the official
// tables), the rates of the date of issue and the issuer's regime: the base
// (UB16-10), the rate reductions the cClassTrib asks (gRed), each value
// rounded to the cent once, and the totals as the sums of the items
// (W35-10 and after). Shared by the NF-e and NFC-e builders and the entry
// window.
//
//   TItemIbsCbsEntrada item{.cst = "000", .cClassTrib = "000001", .valores = {.vProd = Currency(100)}};
//   TIbsCbsNota n = CalculaIbsCbs({.crt = 3, .modelo = 55, .emissao = QDate(2026, 3, 2)}, {&item, 1});
//   n.itens[0].vBC;             // 100.00
//   n.itens[0].cbs.valor;       // 0.90
//   n.total.vCBS;               // 0.90
#pragma once

#include "fiscal/core/currency.h"
#include "issuing/builder/ibscbs_rates.h"

#include <QDate>
#include <QString>

#include <span>
#include <stdexcept>
#include <vector>

// The item's figures its IBS/CBS base is made of (UB16-10). The PIS and
// COFINS ST are taken off too, unless they add to the note's total
// (indSomaPISST, indSomaCOFINSST).
struct TValoresItemIbsCbs {
    Currency vProd{}, vServ{}, vFrete{}, vSeg{}, vOutro{}, vII{}, vDesc{}, vPIS{}, vCOFINS{}, vICMS{},
        vICMSUFDest{}, vFCP{}, vFCPUFDest{}, vICMSMono{}, vISSQN{}, vIS{};
    Currency vPISST{}, vCOFINSST{};
    bool indSomaPISST = false, indSomaCOFINSST = false;
};

// The base of UB16-10.
Currency BaseIbsCbs(const TValoresItemIbsCbs &v);

struct TItemIbsCbsEntrada {
    QString cst, cClassTrib;
    TValoresItemIbsCbs valores;
};

// The note: the issuer's regime (CRT), the model (55, 65), the date of issue
// and the rates the settings give for years the texts leave open.
struct TNotaIbsCbsEntrada {
    int crt = 3;
    int modelo = 55;
    QDate emissao;
    std::span<const TAliquotaDatada> aliquotasPublicadas{};
};

// One tax of the item (gIBSUF, gIBSMun, gCBS): the rate, the reduction when
// present (gRed: pRedAliq and the effective rate pAliqEfet), the value.
struct TTributoItemIbsCbs {
    Currency aliquota;
    bool gRed = false;
    Currency pRedAliq, pAliqEfet;
    Currency vDif, vDevTrib;
    Currency valor;
};

struct TIbsCbsItem {
    bool grupo = false; // the item carries IBSCBS
    QString cst, cClassTrib;
    bool gIBSCBS = false; // the values' group, when the CST asks it
    Currency vBC;
    TTributoItemIbsCbs uf, mun, cbs;
    Currency vIBS;
};

// The item's IBS reduction: the state's and the municipality's take the same
// one, carried by each whose rate is above zero (gRed); the municipality's
// when the state's carries none.
inline const TTributoItemIbsCbs &IbsComReducao(const TIbsCbsItem &i) { return i.uf.gRed ? i.uf : i.mun; }

// IBSCBSTot: each a sum of the items'.
struct TIbsCbsTotal {
    bool grupo = false;
    Currency vBCIBSCBS;
    Currency vDifUF, vDevTribUF, vIBSUF;
    Currency vDifMun, vDevTribMun, vIBSMun;
    Currency vIBS, vCredPres, vCredPresCondSus;
    Currency vDifCBS, vDevTribCBS, vCBS, vCredPresCBS, vCredPresCondSusCBS;
};

struct TIbsCbsNota {
    std::vector<TIbsCbsItem> itens;
    TIbsCbsTotal total;
};

// A note that cannot carry its IBS/CBS: the message says which item and why.
class EIbsCbs : public std::runtime_error {
public:
    explicit EIbsCbs(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromUtf8(what()); }
};

// Since when a regime's notes carry IBSCBS, as the texts at hand rule it; a
// null date: the texts give no rule for it yet (Simples Nacional, MEI).
QDate InicioIbsCbsDoRegime(int crt);

// The IBS/CBS of each item and the totals. A regime or a date with no group
// gives items and totals without it. Raises EIbsCbs for a CST or cClassTrib
// the tables refuse (UB13-10, UB14-10, UB14-20, UB14-25, validity) or that asks
// a group the program does not fill, and EAliquotaIbsCbs for a year with no
// rate.
TIbsCbsNota CalculaIbsCbs(const TNotaIbsCbsEntrada &nota, std::span<const TItemIbsCbsEntrada> itens);

// vItem (VB01-10): the item's part of vNF, plus its IBS and CBS from 2027
// (in 2025 and 2026 they are not added).
Currency ValorItemIbsCbs(Currency vItemSemIbsCbs, const TIbsCbsItem &item, QDate emissao);
