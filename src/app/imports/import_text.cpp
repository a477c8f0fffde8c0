/*
 * Converts numbers and codes for the imports, with one shared FormatSettings for writing and
 * reading, so that text written here reads back under the same separator.
 */
#include "app/imports/import_text.h"

#include "data/record_codes.h"

#include "fiscal/core/currency.h"
#include "fiscal/core/fis_consts.h"
#include "fiscal/core/number_format.h"

namespace Importacao {

QString NumeroTexto(Currency value)
{
    return FloatToStr(value.ToDouble(), FormatSettings);
}

QString NumeroTexto(double value)
{
    return FloatToStr(value, FormatSettings);
}

double TextoNumero(const QString &text)
{
    return StrToFloat(text, FormatSettings);
}

double TextoNumeroOuZero(const QString &text)
{
    // Blank text is caught before the conversion, which would raise on it.
    return text.trimmed().isEmpty() ? 0.0 : TextoNumero(text);
}

QString CodigoProduto(qint64 numero)
{
    return ::CodigoProduto(QString::number(numero));
}

QString CodigoFornecedor(qint64 numero)
{
    return CodigoCadastro(numero);
}

} // namespace Importacao
