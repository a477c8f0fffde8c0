// The activity of the NF-e component (TStatusFisNFe) and the classes of the
// authority's answer codes (cStat) by which protocols and query answers are
// judged.
//
//   if (FisNFeCstat::CstatProcessado(prot.cStat)) store(document);
//   FisNFeCstat::CstatCancelada(135);   // true
//   FisNFeCstat::CstatProcessado(135);  // false
#pragma once

#include <algorithm>
#include <array>

enum TStatusFisNFe : int {
    stIdle, stNFeStatusServico, stNFeRecepcao, stNFeRetRecepcao, stNFeConsulta, stNFeCancelamento,
    stNFeInutilizacao, stNFeRecibo, stNFeCadastro, stNFeEmail, stNFeCCe, stNFeEvento, stConsNFeDest,
    stDownloadNFe, stAdmCSCNFCe, stDistDFeInt, stEnvioWebService,
};

namespace FisNFeCstat {

// Authorised (100), authorised out of time (150), denied (110, 301, 302, 303).
inline constexpr std::array<int, 6> kCstatConfirmada = {100, 110, 150, 301, 302, 303};
// Cancelled (101, 151), cancellation event registered (135, 155).
inline constexpr std::array<int, 4> kCstatCancelada = {101, 135, 151, 155};

inline bool CstatConfirmada(int AValue)
{
    return std::find(kCstatConfirmada.begin(), kCstatConfirmada.end(), AValue) != kCstatConfirmada.end();
}
// The same set as the confirmed one.
inline bool CstatProcessado(int AValue)
{
    return CstatConfirmada(AValue);
}
inline bool CstatCancelada(int AValue)
{
    return std::find(kCstatCancelada.begin(), kCstatCancelada.end(), AValue) != kCstatCancelada.end();
}

} // namespace FisNFeCstat
