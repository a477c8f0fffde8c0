// The Brazilian states with their IBGE codes.
//
//   int c = pcnConversao::UFtoCUF(QStringLiteral("SP"));  // 35
//   QString uf = pcnConversao::CUFtoUF(53);               // "DF"
#pragma once

#include <QString>
#include <QStringView>

namespace pcnConversao {

// The 27 abbreviations (upper case) and, at the same positions, their codes.
inline constexpr QStringView DFeUF[27] = {
    u"AC", u"AL", u"AP", u"AM", u"BA", u"CE", u"DF", u"ES", u"GO",
    u"MA", u"MT", u"MS", u"MG", u"PA", u"PB", u"PR", u"PE", u"PI",
    u"RJ", u"RN", u"RS", u"RO", u"RR", u"SC", u"SP", u"SE", u"TO",
};
inline constexpr int DFeUFCodigo[27] = {
    12, 27, 16, 13, 29, 23, 53, 32, 52,
    21, 51, 50, 31, 15, 25, 41, 26, 22,
    33, 24, 43, 11, 14, 42, 35, 28, 17,
};

// The code of an abbreviation, compared exactly (case matters); -1 if none.
int UFtoCUF(const QString &UF);
// The abbreviation of a code; empty if none.
QString CUFtoUF(int CUF);

} // namespace pcnConversao
