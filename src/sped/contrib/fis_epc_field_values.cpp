/*
 * Reads a Variant as a double, with an unset one giving 0.
 */
#include "sped/contrib/fis_epc_field_values.h"

#include "fiscal/core/number_format.h"

namespace FisEPCFieldValues {

double VariantNumber(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return StrToFloat(v.toString());
    default:
        return v.toDouble();
    }
}

} // namespace FisEPCFieldValues
