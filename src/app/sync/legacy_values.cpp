/*
 * Turns legacy field values into text and reads and writes change stamps. Conversions branch on
 * the variant's stored type; reading follows the global FormatSettings, while writing a stamp does
 * not.
 */
#include "app/sync/legacy_values.h"

#include "fiscal/core/date_format.h"
#include "fiscal/core/fis_consts.h"
#include "fiscal/core/number_format.h"

#include <QDate>
#include <QDateTime>

QString TextoLegado(const QVariant &valor)
{
    // Tested before the type, because a null variant can still carry one: a null double would
    // otherwise come out as zero.
    if (valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::QString:
        return valor.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(valor.toDouble());
    case QMetaType::QDate:
        return FormatDateTime(FormatSettings.ShortDateFormat, FromQDate(valor.toDate()));
    case QMetaType::QDateTime:
        return FormatDateTime(QString(), FromQDateTime(valor.toDateTime()));
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return valor.toString();
    }
}

// The date cases assign resultado before testing validity, so use it only after true.
bool LerDataHora(const QVariant &valor, TDateTime &resultado)
{
    switch (valor.typeId()) {
    case QMetaType::QDateTime:
        resultado = FromQDateTime(valor.toDateTime());
        return valor.toDateTime().isValid();
    case QMetaType::QDate:
        resultado = FromQDate(valor.toDate());
        return valor.toDate().isValid();
    case QMetaType::QString: {
        const QString texto = valor.toString().trimmed();
        return !texto.isEmpty() && TryStrToDateTime(texto, resultado, FormatSettings);
    }
    default:
        return false;
    }
}

QString CarimboDataHora(TDateTime momento)
{
    // Default-built settings, not the global ones, keep workstation changes out of the stamp.
    static const TFormatSettings brasil;
    return FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), momento, brasil);
}
