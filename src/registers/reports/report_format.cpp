/*
 * Turns numbers, keys, dates and times into report text through small independent functions, which
 * can be called in any order.
 */
#include "registers/reports/report_format.h"

#include "fiscal/core/date_format.h"
#include "fiscal/core/date_time.h"
#include "fiscal/core/number_format.h"
#include "fiscal/util/fis_util_date.h"

#include <QStringList>

namespace Relatorios {

QString Numero(double valor, const QString &mascara)
{
    static const TFormatSettings fs;
    return FormatFloat(mascara, valor, fs);
}

QString ChaveEmGrupos(const QString &chave)
{
    QStringList grupos;
    // mid shortens the last group: 10 characters give 4, 4 and 2.
    for (qsizetype i = 0; i < chave.size(); i += 4)
        grupos << chave.mid(i, 4);
    return grupos.join(u'.');
}

QString DataBr(const QDate &data) { return FisUtil::FormatDateBrOrEmpty(FromQDate(data)); }

QString HoraBr(const QTime &hora) { return hora.isValid() ? hora.toString(QStringLiteral("HH:mm:ss")) : QString(); }

bool DataVazia(const QString &texto)
{
    // Digits alone decide, so "12/  /2024" is not blank.
    for (QChar c : texto)
        if (c.isDigit())
            return false;
    return true;
}

} // namespace Relatorios
