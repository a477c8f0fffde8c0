// General helpers of the layout unit used for every field: the layout's
// date-time form, zero filling that keeps the rightmost digits, the choice
// helper and two search helpers.
//
//   pcnAuxiliar::IntToStrZero(12345, 3)                   // "345"
//   pcnAuxiliar::DateTimeTodh(dt)                         // "2021-03-05T08:07:06"
//   pcnAuxiliar::SubStrEmSubStr("infNFe versao", "|NFe|infNFe|")   // true
#pragma once

#include "fiscal/core/date_time.h"

#include <QString>

#include <cstdint>
#include <type_traits>

namespace pcnAuxiliar {

// "YYYY-MM-DDThh:nn:ss", without a UTC offset.
QString DateTimeTodh(TDateTime dataHora);
// `width` zeros followed by the number, of which only the rightmost `width`
// characters are kept; a width of 0 or less gives an empty text.
QString IntToStrZero(int64_t numero, int width);
// A copy of `verdadeiro` when the condition holds, else of `falso`.
template <typename T>
T IIf(bool condicao, const T &verdadeiro, const std::type_identity_t<T> &falso)
{
    return condicao ? verdadeiro : falso;
}
// True when "|" + some item of the list "|item|item|...|" occurs in "|" + texto.
// Empty items are skipped; a last item without a closing "|" is not tried.
bool SubStrEmSubStr(const QString &texto, const QString &lista);
// Position (from 1) of subStr in texto searched from `inicio`; 0 when absent,
// when subStr is empty or when `inicio` lies beyond the text.
int RetornarPosEx(const QString &subStr, const QString &texto, int inicio = 1);
// Not empty and digits only.
bool ValidarNumeros(const QString &texto);

} // namespace pcnAuxiliar
