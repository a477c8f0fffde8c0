/*
 * Rounds in integers, on the ten-thousandths of the Currency value, and sets the sign aside so
 * that negative values round as their positive counterparts do.
 */
#include "issuing/builder/rounding.h"

#include "fiscal/core/currency.h"

#include <cstdint>

double ArredondaCentavoPar(double valor)
{
    const int64_t raw = Currency::FromDouble(valor).Raw();
    const int64_t sinal = raw < 0 ? -1 : 1;
    const int64_t absoluto = raw * sinal;
    int64_t centavos = absoluto / 100;
    const int64_t resto = absoluto % 100;
    // 3.335 is raw 33350: 333 cents and 50 over, and the odd 333 goes up to 334. 3.345 leaves 334
    // and 50, and the even 334 stays.
    if (resto > 50 || (resto == 50 && centavos % 2 == 1))
        ++centavos;
    return double(centavos * sinal) / 100.0;
}
