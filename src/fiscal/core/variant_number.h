// Whether a value held in a QVariant is a number type (integers of any
// width and sign, float, double), as the writers of typed fields ask before
// they format it; a text holding digits is no number type.
//
//   IsNumericVariant(QVariant(42));      // true
//   IsNumericVariant(QVariant("42"));    // false
#pragma once

#include <QVariant>

inline bool IsNumericVariant(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}
