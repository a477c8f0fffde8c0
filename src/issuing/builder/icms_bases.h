// Which ICMS bases an item's tax situation carries: its own ICMS base
// (vBC, pICMS, vICMS) and an ST base (vBCST, vICMSST). The document's
// totals, the stored items and the receipts follow it, so that no total
// carries a base its items do not have.
//
//   BasesIcmsDaSituacao(u"1"_s, u"102"_s);   // {icms = false, st = false}
//   BasesIcmsDaSituacao(u"1"_s, u"202"_s);   // {false, true}
//   BasesIcmsDaSituacao(u"3"_s, u"020"_s);   // CST 20 (origin 0): {true, false}
//   BasesIcms(pcnConversao::csosn900);       // {true, true}
#pragma once

#include "fiscal/codes/codes_tax_situation.h"

#include <QString>

struct TBasesIcms {
    bool icms = false;   // its own ICMS base and value
    bool st = false;     // an ST base and value charged on the document
    bool operator==(const TBasesIcms &) const = default;
};

// CST of the normal regime: 00, 10, 20, 51, 70 and 90 carry the ICMS
// base; 10, 30, 70 and 90 the ST base; the others (exempt, suspended,
// deferred whole, ST charged before) neither.
TBasesIcms BasesIcms(pcnConversao::TpcnCSTIcms cst);
// CSOSN of the Simples Nacional: only 900 carries the ICMS base; 201, 202,
// 203 and 900 the ST base.
TBasesIcms BasesIcms(pcnConversao::TpcnCSOSNIcms csosn);

// The same of the texts the registers and the note hold: CRT "1" (Simples
// Nacional): the CSOSN ("102"); any other: the CST after its origin digit
// ("020") or alone ("20"). A text that is no code reads as the builder
// reads it: the empty situation, no base.
TBasesIcms BasesIcmsDaSituacao(const QString &crt, const QString &situacao);

// Whether the CST (origin digit first, or alone) is one whose base the law
// reduces by a percentage (20 and 70): such an item needs its reduction.
bool CstComReducaoDeBase(const QString &cst);
