/*
 * Both lookups scan the same 27 positions of two parallel arrays, so a state's abbreviation and
 * code must share one index.
 */
#include "fiscal/codes/states.h"

namespace pcnConversao {

int UFtoCUF(const QString &UF)
{
    for (int i = 0; i < 27; ++i)
        if (DFeUF[i] == UF)
            return DFeUFCodigo[i];
    return -1;
}

QString CUFtoUF(int CUF)
{
    for (int i = 0; i < 27; ++i)
        if (DFeUFCodigo[i] == CUF)
            return DFeUF[i].toString();
    return QString();
}

} // namespace pcnConversao
