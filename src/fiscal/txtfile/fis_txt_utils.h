// The code tables of the tax situations that the SPED Contribuições writer
// converts its CST enumerations with: one text per value, indexed by the
// value's ordinal, the empty text standing for "none".
//
//   FisTXTUtils::CstPis[0]     // "01"
//   FisTXTUtils::CstPis[33]    // "" (the last value, none)
//   FisTXTUtils::CstIcms[1]    // "000"; CstIcms[0] is ""
#pragma once

#include <QStringView>

namespace FisTXTUtils {

// PIS/PASEP and COFINS: "01" to "99" and an empty last entry (34).
inline constexpr QStringView CstPis[] = {
    u"01", u"02", u"03", u"04", u"05", u"06", u"07", u"08", u"09", u"49", u"50", u"51",
    u"52", u"53", u"54", u"55", u"56", u"60", u"61", u"62", u"63", u"64", u"65", u"66",
    u"67", u"70", u"71", u"72", u"73", u"74", u"75", u"98", u"99", u""};
inline constexpr QStringView CstCofins[] = {
    u"01", u"02", u"03", u"04", u"05", u"06", u"07", u"08", u"09", u"49", u"50", u"51",
    u"52", u"53", u"54", u"55", u"56", u"60", u"61", u"62", u"63", u"64", u"65", u"66",
    u"67", u"70", u"71", u"72", u"73", u"74", u"75", u"98", u"99", u""};

// The situations of the consolidated PIS/COFINS operations (8).
inline constexpr QStringView CstPisCofins[] = {u"01", u"06", u"07", u"08", u"09", u"49", u"99", u""};

// ICMS: empty; the origin digits 0 to 8, each with the eleven situations;
// the ten Simples Nacional situations (110).
#define FIS_TXT_CST_ICMS_ORIGEM(o)                                                                    \
    u"" #o "00", u"" #o "10", u"" #o "20", u"" #o "30", u"" #o "40", u"" #o "41", u"" #o "50",       \
        u"" #o "51", u"" #o "60", u"" #o "70", u"" #o "90"
inline constexpr QStringView CstIcms[] = {
    u"",
    FIS_TXT_CST_ICMS_ORIGEM(0), FIS_TXT_CST_ICMS_ORIGEM(1), FIS_TXT_CST_ICMS_ORIGEM(2),
    FIS_TXT_CST_ICMS_ORIGEM(3), FIS_TXT_CST_ICMS_ORIGEM(4), FIS_TXT_CST_ICMS_ORIGEM(5),
    FIS_TXT_CST_ICMS_ORIGEM(6), FIS_TXT_CST_ICMS_ORIGEM(7), FIS_TXT_CST_ICMS_ORIGEM(8),
    u"101", u"102", u"103", u"201", u"202", u"203", u"300", u"400", u"500", u"900"};
#undef FIS_TXT_CST_ICMS_ORIGEM

// IPI: entries "00" to "49", exits "50" to "99", an empty last entry (15).
inline constexpr QStringView CstIpi[] = {u"00", u"01", u"02", u"03", u"04", u"05", u"49", u"50",
                                         u"51", u"52", u"53", u"54", u"55", u"99", u""};

} // namespace FisTXTUtils
