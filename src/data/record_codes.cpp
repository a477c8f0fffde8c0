/*
 * Puts the filler that fGeraEspacoCodigo returns for a width in front of the digits, which are
 * themselves never cut.
 */
#include "data/record_codes.h"

#include "data/shared_routines.h"

QString CodigoCadastro(qint64 numero)
{
    return CodigoDigitado(QString::number(numero));
}

QString CodigoDigitado(const QString &digitos)
{
    return SharedRoutines::fGeraEspacoCodigo(digitos, 5, QStringLiteral("0")) + digitos;
}

QString CodigoProduto(const QString &digitos)
{
    return SharedRoutines::fGeraEspacoCodigo(digitos, 13, QStringLiteral(" ")) + digitos;
}
