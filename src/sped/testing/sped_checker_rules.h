// Test support: the rules of the practical guide of the EFD ICMS/IPI
// (guia-pratico 3.1.8) that tie a file's records together, beside the
// structure sped_checker.h checks. One message a fault with its line number:
//  - C100: a COD_PART not in 0150 (field 04); an NFC-e (model 65) with
//    COD_PART, ST, IPI, PIS or COFINS values (block C, exception 9); a
//    cancelled, denied or voided document with more than its key fields or
//    with children (exception 1; a voided one without its key); a regular
//    one without C190, whose VL_DOC, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST,
//    VL_ICMS_ST or VL_IPI is not the sum of its C190 (fields 12, 21 to 25);
//    an own NF-e (model 55) with C170 and none of C176, C177, C180, C181
//    (exception 2);
//  - E110: VL_TOT_DEBITOS unlike the ICMS of the exits' C190 (CFOP 5, 6,
//    7); VL_ICMS_RECOLHER plus DEB_ESP unlike the E116 (E116 field 03);
//  - E200: none for a state whose exits' C190 retained ST (the state of the
//    C100's participant by its 0150 COD_MUN, else the 0000's); E210's
//    VL_RETENCAO_ST unlike that ST, fields 11, 13 and 14 unlike their
//    expressions, VL_ICMS_RECOL_ST plus DEB_ESP_ST unlike its E250;
//  - E520: VL_DEB_IPI unlike the exits' E510 VL_IPI; VL_SD_IPI and
//    VL_SC_IPI unlike their expressions;
//  - H005: VL_INV unlike the sum of its H010; an H010 whose COD_ITEM has no 0200.
//
//   QStringList faults = SpedChecker::CheckIcmsIpiRules(lines);
#pragma once

#include <QStringList>

namespace SpedChecker {

QStringList CheckIcmsIpiRules(const QStringList &lines);

} // namespace SpedChecker
