// Whether a document's item owes ICMS to the state's own assessment, as the
// fiscal files carry it: an issuer of the Simples Nacional (CRT 1) pays the
// ICMS of its CSOSN 101, 102, 103, 300, 400 and 500 items with the Simples
// itself, so none of them has ICMS in C190, E110, E116 or Sintegra's 61 and
// 61R; every other item carries the ICMS of its document.
//
//   SemIcmsProprio(u"1"_s, u"102"_s)    // true
//   SemIcmsProprio(u"1"_s, u"0102"_s)   // true: the origin before the CSOSN
//   SemIcmsProprio(u"1"_s, u"900"_s)    // false
//   SemIcmsProprio(u"3"_s, u"102"_s)    // false: origin 1 and CST 02 of a normal regime
#pragma once

#include <QString>

// `crt` the issuer's regime code; `situacao` the item's CST or CSOSN as the
// document stores it (with or without the origin before it).
bool SemIcmsProprio(const QString &crt, const QString &situacao);
