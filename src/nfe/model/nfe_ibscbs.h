// The IBS and CBS of an item (`TIBSCBS`, the item's IBSCBS group) and of the
// document (`TIBSCBSTot`, the totals' IBSCBSTot group). An optional group is
// a std::optional: absent is not written, present is written even at zero,
// so that a document read and written again keeps its bytes. The model
// computes nothing: whoever fills the items sets the values and the totals.
//
//   TIBSCBS &t = item->Imposto.IBSCBS.emplace();
//   t.CST = u"000"_s;
//   t.cClassTrib = u"000001"_s;
//   TCIBS &g = t.gIBSCBS.emplace();
//   g.vBC = Currency(100);
//   g.gIBSUF.pIBSUF = Currency::FromRaw(1000);   // 0.1000 %
//   g.gIBSUF.vIBSUF = Currency::FromRaw(1000);   // 0.10
//   g.gCBS.pCBS = Currency::FromRaw(9000);       // 0.9000 %
//   g.gCBS.vCBS = Currency::FromRaw(9000);       // 0.90
//   g.vIBS = g.gIBSUF.vIBSUF + g.gIBSMun.vIBSMun;
#pragma once

#include "fiscal/core/currency.h"

#include <QString>

#include <optional>

// Deferral (gDif) of one tax.
struct TIBSCBSDif {
    Currency pDif;
    Currency vDif;
};

// Tax returned to the buyer (gDevTrib).
struct TIBSCBSDevTrib {
    Currency vDevTrib;
};

// Rate reduction by the cClassTrib (gRed).
struct TIBSCBSRed {
    Currency pRedAliq;
    Currency pAliqEfet;
};

// The IBS of the state (gIBSUF).
struct TIBSUF {
    Currency pIBSUF;
    std::optional<TIBSCBSDif> gDif;
    std::optional<TIBSCBSDevTrib> gDevTrib;
    std::optional<TIBSCBSRed> gRed;
    Currency vIBSUF;
};

// The IBS of the municipality (gIBSMun).
struct TIBSMun {
    Currency pIBSMun;
    std::optional<TIBSCBSDif> gDif;
    std::optional<TIBSCBSDevTrib> gDevTrib;
    std::optional<TIBSCBSRed> gRed;
    Currency vIBSMun;
};

// The CBS (gCBS).
struct TCBS {
    Currency pCBS;
    std::optional<TIBSCBSDif> gDif;
    std::optional<TIBSCBSDevTrib> gDevTrib;
    std::optional<TIBSCBSRed> gRed;
    Currency vCBS;
};

// The regular taxation of an operation under a suspensive condition (gTribRegular).
struct TTribRegular {
    QString CSTReg;
    QString cClassTribReg;
    Currency pAliqEfetRegIBSUF;
    Currency vTribRegIBSUF;
    Currency pAliqEfetRegIBSMun;
    Currency vTribRegIBSMun;
    Currency pAliqEfetRegCBS;
    Currency vTribRegCBS;
};

// What a government purchase would owe without its reduction (gTribCompraGov).
struct TTribCompraGov {
    Currency pAliqIBSUF;
    Currency vTribIBSUF;
    Currency pAliqIBSMun;
    Currency vTribIBSMun;
    Currency pAliqCBS;
    Currency vTribCBS;
};

// The IBS and CBS by base and rate (gIBSCBS).
struct TCIBS {
    Currency vBC;
    TIBSUF gIBSUF;
    TIBSMun gIBSMun;
    Currency vIBS;       // vIBSUF + vIBSMun
    TCBS gCBS;
    std::optional<TTribRegular> gTribRegular;
    std::optional<TTribCompraGov> gTribCompraGov;
};

// Single-phase taxation (gIBSCBSMono) and its four parts.
struct TMonoPadrao {
    Currency qBCMono;    // four places
    Currency adRemIBS;
    Currency adRemCBS;
    Currency vIBSMono;
    Currency vCBSMono;
};

struct TMonoReten {
    Currency qBCMonoReten;
    Currency adRemIBSReten;
    Currency vIBSMonoReten;
    Currency adRemCBSReten;
    Currency vCBSMonoReten;
};

struct TMonoRet {
    Currency qBCMonoRet;
    Currency adRemIBSRet;
    Currency vIBSMonoRet;
    Currency adRemCBSRet;
    Currency vCBSMonoRet;
};

struct TMonoDif {
    Currency pDifIBS;
    Currency vIBSMonoDif;
    Currency pDifCBS;
    Currency vCBSMonoDif;
};

struct TIBSCBSMono {
    std::optional<TMonoPadrao> gMonoPadrao;
    std::optional<TMonoReten> gMonoReten;
    std::optional<TMonoRet> gMonoRet;
    std::optional<TMonoDif> gMonoDif;
    Currency vTotIBSMonoItem;
    Currency vTotCBSMonoItem;
};

// Credit transferred (gTransfCred).
struct TTransfCred {
    Currency vIBS;
    Currency vCBS;
};

// Adjustment of the assessment period (gAjusteCompet).
struct TAjusteCompet {
    QString competApur;  // "AAAA-MM"
    Currency vIBS;
    Currency vCBS;
};

// Credit reversed (gEstornoCred), of the item and of the totals.
struct TEstornoCred {
    Currency vIBSEstCred;
    Currency vCBSEstCred;
};

// One presumed credit (gIBSCredPres, gCBSCredPres): either vCredPres or,
// under a suspensive condition, vCredPresCondSus.
struct TCredPres {
    Currency pCredPres;
    Currency vCredPres;
    bool CondicaoSuspensiva = false;   // writes vCredPresCondSus instead of vCredPres
};

// Presumed credit of the operation (gCredPresOper).
struct TCredPresOper {
    Currency vBCCredPres;
    QString cCredPres;
    std::optional<TCredPres> gIBSCredPres;
    std::optional<TCredPres> gCBSCredPres;
};

// Presumed credit of the IBS in the Manaus free zone (gCredPresIBSZFM).
struct TCredPresIBSZFM {
    QString competApur;
    QString tpCredPresIBSZFM;
    Currency vCredPresIBSZFM;
};

// The item's IBSCBS group. At most one of gIBSCBS, gIBSCBSMono, gTransfCred
// and gAjusteCompet, and at most one of gCredPresOper and gCredPresIBSZFM:
// the writer alerts when more are present and writes the first.
struct TIBSCBS {
    QString CST;          // three digits of the CST table
    QString cClassTrib;   // six digits of the cClassTrib table
    bool indDoacao = false;
    std::optional<TCIBS> gIBSCBS;
    std::optional<TIBSCBSMono> gIBSCBSMono;
    std::optional<TTransfCred> gTransfCred;
    std::optional<TAjusteCompet> gAjusteCompet;
    std::optional<TEstornoCred> gEstornoCred;
    std::optional<TCredPresOper> gCredPresOper;
    std::optional<TCredPresIBSZFM> gCredPresIBSZFM;
};

// The totals' IBSCBSTot group (W34).
struct TIBSTotUF {
    Currency vDif;
    Currency vDevTrib;
    Currency vIBSUF;
};

struct TIBSTotMun {
    Currency vDif;
    Currency vDevTrib;
    Currency vIBSMun;
};

struct TIBSTot {
    TIBSTotUF gIBSUF;
    TIBSTotMun gIBSMun;
    Currency vIBS;
    Currency vCredPres;
    Currency vCredPresCondSus;
};

struct TCBSTot {
    Currency vDif;
    Currency vDevTrib;
    Currency vCBS;
    Currency vCredPres;
    Currency vCredPresCondSus;
};

struct TMonoTot {
    Currency vIBSMono;
    Currency vCBSMono;
    Currency vIBSMonoReten;
    Currency vCBSMonoReten;
    Currency vIBSMonoRet;
    Currency vCBSMonoRet;
};

struct TIBSCBSTot {
    Currency vBCIBSCBS;
    std::optional<TIBSTot> gIBS;
    std::optional<TCBSTot> gCBS;
    std::optional<TMonoTot> gMono;
    std::optional<TEstornoCred> gEstornoCred;
};
